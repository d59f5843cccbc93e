// Fuzz target: the program's side of the link, decoding what the host sends
// back (replies, and callbacks inside a request) for the host_* calls.
//
// Input: a count of calls (1..8), then per call an operation byte and a
// 16-bit size (the caller's buffer: words, bytes or characters), then the
// raw byte stream the host sends (32-bit little-endian lengths and payloads,
// as send_frame writes them).
// Contracts: no stream, however malformed, makes a call read or write
// outside the caller's buffers (each exactly its size, on the heap) or
// misbehave (AddressSanitizer and UBSan); texts handed back are terminated
// within their buffers. Where the program would end its process (a lost or
// malformed link) the client compiled here throws instead, which ends the
// input.

#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_util.h"
#include "platform/host/fuzz/link_fuzz.h"

#define QOR_LINK_CLIENT_FUZZ 1
#include "platform/host/link_client.cpp"

namespace {

int filter_stub(void* rec, const char* key_in) {
  const std::size_t n = std::strlen(key_in);
  std::memcpy(rec, key_in, n < 64 ? n : 64);
  return n % 2 == 0 ? 0 : -1;
}
int hook_stub() { return 0; }
int idle_stub() { return INPUT_IDLE; }
int notify_stub(int, std::int32_t, const std::uint32_t* values, int count) {
  std::uint32_t sum = 0;
  for (int i = 0; i < count; ++i) sum += values[i];  // every value the host says it sent
  return static_cast<int>(sum & 1);
}

// A caller's buffer of exactly n bytes, so that a write past it is caught.
std::unique_ptr<unsigned char[]> buffer(std::size_t n) {
  auto p = std::make_unique<unsigned char[]>(n);
  std::memset(p.get(), 0xA5, n);
  return p;
}

bool terminated(const char* s, std::size_t size) { return std::memchr(s, '\0', size) != nullptr; }

void one_call(std::uint8_t op, std::uint16_t size) {
  std::int16_t st = 0;
  switch (op % 14) {
    case 0: {
      auto rec = std::make_unique<input_rec>();
      auto sender = buffer(16);
      host_wait_top_level_input(rec.get(), reinterpret_cast<char*>(sender.get()), idle_stub);
      QOR_FUZZ_REQUIRE(terminated(reinterpret_cast<char*>(sender.get()), 16), "sender");
      break;
    }
    case 1: {
      auto rec = std::make_unique<input_rec>();
      host_wait_command_input(rec.get(), 0, (size & 1) != 0 ? idle_stub : nullptr);
      break;
    }
    case 2: {
      const int words = size % 300;
      auto value = buffer(2 * static_cast<std::size_t>(words));
      host_get_tcb_var("DGNNAM", words, value.get(), &st);
      break;
    }
    case 3: {
      const int words = size % 1200;
      auto element = buffer(2 * static_cast<std::size_t>(words));
      std::uint16_t block = 0, offset = 0;
      std::int32_t follow = 0;
      host_read_next_element(element.get(), words, &st, &block, &offset, &follow);
      break;
    }
    case 4: {
      const int words = size % 1200;
      auto element = buffer(2 * static_cast<std::size_t>(words));
      host_read_design_element(0, 0, words, element.get(), &st);
      break;
    }
    case 5: {
      auto rgb = buffer(3 * HOST_COLORS);
      auto index = std::make_unique<std::int32_t[]>(HOST_COLORS);
      auto palette = buffer(4 * HOST_COLORS);
      host_get_color_table(0, rgb.get(), index.get(), palette.get());
      break;
    }
    case 6: {
      const std::size_t folder_size = 1 + size % 300, name_size = 1 + (size / 300) % 300;
      auto folder = buffer(folder_size);
      auto name = buffer(name_size);
      folder[0] = name[0] = '\0';
      const char filters[] = "Text\0*.txt\0";
      const std::int16_t r = host_file_dialog(1, "title", filters, sizeof filters, "/tmp", "txt",
                                              0, 0, reinterpret_cast<char*>(folder.get()),
                                              folder_size, reinterpret_cast<char*>(name.get()),
                                              name_size);
      if (r == HOST_DIALOG_OK) {
        QOR_FUZZ_REQUIRE(terminated(reinterpret_cast<char*>(folder.get()), folder_size), "folder");
        QOR_FUZZ_REQUIRE(terminated(reinterpret_cast<char*>(name.get()), name_size), "name");
      }
      break;
    }
    case 7: {
      int w[4];
      host_get_screen_metrics(&w[0], &w[1], &w[2], &w[3]);
      break;
    }
    case 8: {
      auto msg = std::make_unique<window_msg>();
      if (host_peek_window_message(msg.get(), size & 1) != 0)
        QOR_FUZZ_REQUIRE(terminated(msg->text, sizeof msg->text), "window message text");
      break;
    }
    case 9:
      host_show_msg_box("caption", "text", size % 4);
      break;
    case 10:
      host_attach(0, "a", "b", "prompt", 0, 0, 0);
      break;
    case 11:
      host_show_message(static_cast<std::int16_t>(size % 7), nullptr, "text", &st);
      break;
    case 12: {
      std::uint16_t start[2] = {0, 0}, mask[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
      host_start_element_scan(start, 0, mask, nullptr, nullptr, nullptr, nullptr, "", &st,
                              nullptr);
      break;
    }
    default:
      host_end_input();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::signal(SIGPIPE, SIG_IGN);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const int calls = 1 + in.take<std::uint8_t>() % 8;
  std::uint8_t ops[8];
  std::uint16_t sizes[8];
  for (int i = 0; i < calls; ++i) {
    ops[i] = in.take<std::uint8_t>();
    sizes[i] = in.take<std::uint16_t>();
  }
  const std::string stream = in.rest();

  link_fuzz::stream_peer peer(stream);
  Client& c = client();
  c = Client{};
  c.fd = peer.fd();
  c.tried = true;
  c.filter = filter_stub;
  c.on_exit = hook_stub;
  c.on_new_design = hook_stub;
  c.notify[3] = notify_stub;
  c.notify[22] = notify_stub;
  try {
    for (int i = 0; i < calls; ++i) one_call(ops[i], sizes[i]);
  } catch (const link_lost_error&) {
    // The program would have ended here; so does this input.
  }
  c = Client{};
  return 0;
}
