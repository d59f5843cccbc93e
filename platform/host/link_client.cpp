/*  The program's side of the host interface: every host_* call as a request
 *  over the link to the qorhost console (see docs/host-link.md).
 *
 *  Source: our own transport; the link's socket is inherited from qorhost,
 *  which names its descriptor in MSGKEY.
 *  Deviations: without a usable link the program cannot reach its host at
 *  all, so the first call reports this on standard error and ends the
 *  process with status 1. When the host closes the link while the program
 *  waits for input (the host has ended), the process ends with status 0.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/host/host.h"
#include "platform/host/link_protocol.h"

namespace {

using qorlink::Reader;
using qorlink::Writer;

struct Client {
  int fd = -1;
  bool tried = false;
  int wait_depth = 0;
  host_key_in_filter_fn filter = nullptr;
  host_hook_fn on_exit = nullptr;
  host_hook_fn on_new_design = nullptr;
  host_idle_fn idle = nullptr;  // of the wait in progress
  host_request_hook_fn request_hook = nullptr;
  std::map<int, host_notify_fn> notify;  // by notification kind
};

Client& client() {
  static Client c;
  return c;
}

#ifdef QOR_LINK_CLIENT_FUZZ
// The fuzz target of the replies compiles this file in and needs the end of
// the process as an exception, so that one process decodes many streams.
struct link_lost_error {
  const char* why;
};
#endif

[[noreturn]] void link_lost(const char* why) {
#ifdef QOR_LINK_CLIENT_FUZZ
  throw link_lost_error{why};
#endif
  if (client().wait_depth > 0 && std::strcmp(why, "closed") == 0) std::exit(0);
  std::fprintf(stderr, "qor: host link %s\n", why);
  std::exit(1);
}

int link_fd() {
  Client& c = client();
  if (c.fd >= 0) return c.fd;
  if (!c.tried) {
    c.tried = true;
    const char* key = std::getenv("MSGKEY");
    char* end = nullptr;
    const long fd = key != nullptr ? std::strtol(key, &end, 10) : -1;
    if (key != nullptr && *key != '\0' && *end == '\0' && fd >= 0 && fd < 65536 &&
        ::fcntl(static_cast<int>(fd), F_GETFD) != -1) {
      c.fd = static_cast<int>(fd);
      ::fcntl(c.fd, F_SETFD, FD_CLOEXEC);
      return c.fd;
    }
  }
  std::fprintf(stderr, "qor: MSGKEY does not name a host link; start the program from qorhost\n");
  std::exit(1);
}

void answer_callback(std::uint16_t kind, Reader& in) {
  Client& c = client();
  Writer out(qorlink::CB_REPLY);
  switch (kind) {
    case qorlink::CB_KEY_IN_FILTER: {
      const std::string text = in.text();
      input_rec rec{};
      const int r = c.filter != nullptr ? c.filter(rec.bytes, text.c_str()) : -1;
      out.i32(r).blob(rec.bytes, sizeof rec.bytes);
      break;
    }
    case qorlink::CB_EXIT:
      out.i32(c.on_exit != nullptr ? c.on_exit() : 0);
      break;
    case qorlink::CB_NEW_DESIGN:
      out.i32(c.on_new_design != nullptr ? c.on_new_design() : 0);
      break;
    case qorlink::CB_IDLE:
      out.i32(c.idle != nullptr ? c.idle() : INPUT_IDLE);
      break;
    case qorlink::CB_NOTIFY: {
      const int kind = in.i32();
      const std::int32_t arg = in.i32();
      const auto bytes = in.blob();
      if (in.failed()) link_lost("sent a malformed notification");
      std::vector<std::uint32_t> values(bytes.size() / 4);
      if (!values.empty()) std::memcpy(values.data(), bytes.data(), 4 * values.size());
      const auto it = c.notify.find(kind);
      out.i32(it != c.notify.end()
                  ? it->second(kind, arg, values.data(), static_cast<int>(values.size()))
                  : 0);
      break;
    }
    default:
      link_lost("sent an unknown frame");
  }
  if (!qorlink::send_frame(link_fd(), out.bytes())) link_lost("closed");
}

// Sends a request and returns its reply, answering callbacks meanwhile.
std::vector<unsigned char> call(const Writer& req) {
  if (host_request_hook_fn hook = client().request_hook; hook != nullptr) hook();
  const int fd = link_fd();
  if (!qorlink::send_frame(fd, req.bytes())) link_lost("closed");
  std::vector<unsigned char> frame;
  for (;;) {
    if (!qorlink::recv_frame(fd, frame)) link_lost("closed");
    Reader in(frame);
    const std::uint16_t kind = in.u16();
    if (kind == qorlink::REPLY) {
      frame.erase(frame.begin(), frame.begin() + 2);
      return frame;
    }
    answer_callback(kind, in);
  }
}

std::int16_t call_i16(const Writer& req) {
  auto r = call(req);
  Reader in(r);
  const std::int16_t v = in.i16();
  if (in.failed()) link_lost("sent a short reply");
  return v;
}

void call_void(const Writer& req) { (void)call(req); }

std::string str(const char* s) { return s != nullptr ? s : ""; }

// Copies at most room bytes of a reply's blob to the caller; an empty blob
// copies nothing (its data() may be null).
void copy_out(void* dst, const std::vector<unsigned char>& src, std::size_t room) {
  const std::size_t n = std::min(src.size(), room);
  if (dst != nullptr && n > 0) std::memcpy(dst, src.data(), n);
}

int wait(bool top, input_rec* rec, char* sender, host_idle_fn idle) {
  Client& c = client();
  const host_idle_fn outer = c.idle;
  c.idle = idle;
  ++c.wait_depth;
  Writer req(top ? qorlink::OP_WAIT_TOP_LEVEL_INPUT : qorlink::OP_WAIT_COMMAND_INPUT);
  req.i32(idle != nullptr ? 1 : 0);
  auto reply = call(req);
  --c.wait_depth;
  c.idle = outer;
  Reader in(reply);
  const int result = in.i32();
  const auto bytes = in.blob();
  const std::string from = top ? in.text() : std::string();
  if (in.failed()) link_lost("sent a short reply");
  if (rec != nullptr) {
    std::memset(rec->bytes, 0, sizeof rec->bytes);
    copy_out(rec->bytes, bytes, sizeof rec->bytes);
  }
  if (top && sender != nullptr) {
    std::memset(sender, 0, 16);
    std::memcpy(sender, from.data(), std::min<std::size_t>(from.size(), 15));
  }
  return result;
}

}  // namespace

extern "C" {

std::int16_t host_attach(int mode, const char* a, const char* b, const char* prompt, int c, int d,
                         int e) {
  Writer req(qorlink::OP_ATTACH);
  req.i32(mode).text(str(a)).text(str(b)).text(str(prompt)).i32(c).i32(d).i32(e);
  return call_i16(req);
}

void host_detach(std::int16_t attach_result) {
  call_void(Writer(qorlink::OP_DETACH).i16(attach_result));
}

void host_end_input() { call_void(Writer(qorlink::OP_END_INPUT)); }

void host_set_task_id(const char* task_id) {
  call_void(Writer(qorlink::OP_SET_TASK_ID).text(str(task_id)));
}

void host_get_tcb_var(const char* name, int max_words, void* value, std::int16_t* status) {
  auto r = call(Writer(qorlink::OP_GET_TCB_VAR).text(str(name)).i32(max_words));
  Reader in(r);
  const std::int16_t st = in.i16();
  const auto bytes = in.blob();
  if (in.failed()) link_lost("sent a short reply");
  if (st == 0 && max_words > 0) copy_out(value, bytes, static_cast<std::size_t>(max_words) * 2);
  if (status != nullptr) *status = st;
}

void host_set_tcb_var(const char* name, int max_words, const void* value, std::int16_t* status) {
  const std::size_t n =
      value != nullptr && max_words > 0 ? std::min(static_cast<std::size_t>(max_words) * 2,
                                                   std::size_t{1024})
                                        : 0;
  const std::int16_t st =
      call_i16(Writer(qorlink::OP_SET_TCB_VAR).text(str(name)).i32(max_words).blob(value, n));
  if (status != nullptr) *status = st;
}

std::int16_t host_load_command_table(const char* path) {
  return call_i16(Writer(qorlink::OP_LOAD_COMMAND_TABLE).text(str(path)));
}

void host_set_key_in_filter(host_key_in_filter_fn hook) {
  client().filter = hook;
  call_void(Writer(qorlink::OP_SET_KEY_IN_FILTER).i32(hook != nullptr));
}

void host_set_exit_handler(host_hook_fn hook) {
  client().on_exit = hook;
  call_void(Writer(qorlink::OP_SET_EXIT_HANDLER).i32(hook != nullptr));
}

void host_set_new_design_handler(host_hook_fn hook) {
  client().on_new_design = hook;
  call_void(Writer(qorlink::OP_SET_NEW_DESIGN_HANDLER).i32(hook != nullptr));
}

void host_set_command_class_mask(const void*, std::uint32_t word0, std::uint32_t word1) {
  call_void(Writer(qorlink::OP_SET_COMMAND_CLASS_MASK).u32(word0).u32(word1));
}

void host_enable_input_delivery() { call_void(Writer(qorlink::OP_ENABLE_INPUT_DELIVERY)); }

void host_set_input_wake_mask(int mask) {
  call_void(Writer(qorlink::OP_SET_INPUT_WAKE_MASK).i32(mask));
}

int host_wait_top_level_input(input_rec* rec, char* sender, host_idle_fn idle) {
  return wait(true, rec, sender, idle);
}

int host_wait_command_input(input_rec* rec, int, host_idle_fn idle) {
  return wait(false, rec, nullptr, idle);
}

void host_begin_command(const char* sender) {
  call_void(Writer(qorlink::OP_BEGIN_COMMAND).text(str(sender)));
}

void host_finish_command(int result, void* record) {
  std::size_t n = 0;
  if (record != nullptr) {
    const int len = rec_get_i16(record, INPUT_REC_LEN_OFFSET);
    n = len > 0 ? std::min<std::size_t>(static_cast<std::size_t>(len), INPUT_REC_SIZE)
                : INPUT_REC_SIZE;
  }
  call_void(Writer(qorlink::OP_FINISH_COMMAND).i32(result).blob(record, n));
}

void host_start_command() { call_void(Writer(qorlink::OP_START_COMMAND)); }

void host_end_command(const char* task_name) {
  call_void(Writer(qorlink::OP_END_COMMAND).text(str(task_name)));
}

std::int16_t host_queue_input(const void* record, int nbytes) {
  if (record == nullptr || nbytes <= 0 || nbytes > 400) return 1;
  return call_i16(
      Writer(qorlink::OP_QUEUE_INPUT).blob(record, static_cast<std::size_t>(nbytes)));
}

std::int16_t host_send_key_in(char*, const char* key_in) {
  return call_i16(Writer(qorlink::OP_SEND_KEY_IN).text(str(key_in)));
}

std::int16_t host_show_message(std::int16_t field, const void*, const char* text,
                               std::int16_t* status) {
  const std::int16_t st = call_i16(Writer(qorlink::OP_SHOW_MESSAGE).i16(field).text(str(text)));
  if (status != nullptr) *status = st;
  return st;
}

void host_start_element_scan(const std::uint16_t start[2], int, const std::uint16_t type_mask[4],
                             const void*, const void*, const void*, const void*, const char* path,
                             std::int16_t* status, const void*) {
  Writer req(qorlink::OP_START_ELEMENT_SCAN);
  req.u16(start != nullptr ? start[0] : 0).u16(start != nullptr ? start[1] : 0);
  for (int i = 0; i < 4; ++i) req.u16(type_mask != nullptr ? type_mask[i] : 0);
  const std::int16_t st = call_i16(req.text(str(path)));
  if (status != nullptr) *status = st;
}

void host_read_next_element(void* buffer, int max_words, std::int16_t* status,
                            std::uint16_t* block, std::uint16_t* word_offset,
                            std::int32_t* words_to_follow) {
  auto r = call(Writer(qorlink::OP_READ_NEXT_ELEMENT).i32(buffer != nullptr ? max_words : 0));
  Reader in(r);
  const std::int16_t st = in.i16();
  const std::uint16_t b = in.u16(), w = in.u16();
  const std::int32_t words = in.i32();
  const auto bytes = in.blob();
  if (in.failed()) link_lost("sent a short reply");
  if (st == HOST_ELEM_DONE && max_words > 0)
    copy_out(buffer, bytes, static_cast<std::size_t>(max_words) * 2);
  if (status != nullptr) *status = st;
  if (block != nullptr) *block = b;
  if (word_offset != nullptr) *word_offset = w;
  if (words_to_follow != nullptr) *words_to_follow = words;
}

void host_end_element_scan() { call_void(Writer(qorlink::OP_END_ELEMENT_SCAN)); }

void host_read_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_words,
                              void* buffer, std::int16_t* status) {
  auto r = call(Writer(qorlink::OP_READ_DESIGN_ELEMENT)
                    .u16(block)
                    .u16(byte_offset)
                    .i32(buffer != nullptr ? raw_words : 0));
  Reader in(r);
  const std::int16_t st = in.i16();
  const auto bytes = in.blob();
  if (in.failed()) link_lost("sent a short reply");
  if (st == HOST_ELEM_DONE && raw_words > 0)
    copy_out(buffer, bytes, static_cast<std::size_t>(raw_words) * 2);
  if (status != nullptr) *status = st;
}

void host_write_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_bytes,
                               const void* element, std::int16_t* status) {
  // The bytes to send: raw_bytes, or the whole element by its word 1.
  std::size_t n = 0;
  if (element != nullptr && raw_bytes > 0) n = static_cast<std::size_t>(raw_bytes);
  if (element != nullptr && raw_bytes == 0) {
    const auto* e = static_cast<const unsigned char*>(element);
    n = 2 * static_cast<std::size_t>(e[2] | (e[3] << 8)) + 4;
  }
  if (element == nullptr || raw_bytes < 0 || n > 2 * static_cast<std::size_t>(HOST_ELEM_MAX_WORDS)) {
    if (status != nullptr) *status = HOST_ELEM_BAD_LENGTH;
    return;
  }
  const std::int16_t st = call_i16(Writer(qorlink::OP_WRITE_DESIGN_ELEMENT)
                                       .u16(block)
                                       .u16(byte_offset)
                                       .i32(raw_bytes)
                                       .blob(element, n));
  if (status != nullptr) *status = st;
}

int host_show_msg_box(const char* caption, const char* text, int buttons) {
  auto r = call(Writer(qorlink::OP_SHOW_MSG_BOX).text(str(caption)).text(str(text)).i32(buttons));
  Reader in(r);
  const int answer = in.i32();
  if (in.failed()) link_lost("sent a short reply");
  return answer;
}

void host_reset_input_state() { call_void(Writer(qorlink::OP_RESET_INPUT_STATE)); }

std::int16_t host_get_color_table(int screen, unsigned char rgb[3 * HOST_COLORS],
                                  std::int32_t index[HOST_COLORS],
                                  unsigned char palette[4 * HOST_COLORS]) {
  if (rgb == nullptr || index == nullptr || palette == nullptr) return 1;
  auto r = call(Writer(qorlink::OP_GET_COLOR_TABLE).i32(screen));
  Reader in(r);
  const std::int16_t st = in.i16();
  const auto t = in.blob(), x = in.blob(), p = in.blob();
  if (in.failed()) link_lost("sent a short reply");
  if (st != 0) return st;
  if (t.size() != 3 * HOST_COLORS || x.size() != 4 * HOST_COLORS || p.size() != 4 * HOST_COLORS)
    link_lost("sent a colour table of the wrong size");
  std::memcpy(rgb, t.data(), t.size());
  std::memcpy(index, x.data(), x.size());
  std::memcpy(palette, p.data(), p.size());
  return 0;
}

std::int16_t host_file_dialog(int kind, const char* title, const char* filters,
                              std::size_t filters_size, const char* folder,
                              const char* default_ext, int x, int y, char* folder_out,
                              std::size_t folder_size, char* name_out, std::size_t name_size) {
  if (folder_out == nullptr || name_out == nullptr || folder_size == 0 || name_size == 0)
    return HOST_DIALOG_FAILED;
  auto r = call(Writer(qorlink::OP_FILE_DIALOG)
                    .i32(kind)
                    .text(str(title))
                    .blob(filters, filters != nullptr ? filters_size : 0)
                    .text(str(folder))
                    .text(str(default_ext))
                    .i32(x)
                    .i32(y));
  Reader in(r);
  const std::int16_t st = in.i16();
  const std::string f = in.text(), n = in.text();
  if (in.failed()) link_lost("sent a short reply");
  if (st != HOST_DIALOG_OK) return st;
  if (f.size() + 1 > folder_size || n.size() + 1 > name_size) return HOST_DIALOG_FAILED;
  std::memcpy(folder_out, f.c_str(), f.size() + 1);
  std::memcpy(name_out, n.c_str(), n.size() + 1);
  return HOST_DIALOG_OK;
}

void host_get_screen_metrics(int* desktop_width, int* desktop_height, int* dialog_width,
                             int* dialog_height) {
  auto r = call(Writer(qorlink::OP_GET_SCREEN_METRICS));
  Reader in(r);
  const int v[4] = {in.i32(), in.i32(), in.i32(), in.i32()};
  if (in.failed()) link_lost("sent a short reply");
  int* out[4] = {desktop_width, desktop_height, dialog_width, dialog_height};
  for (int i = 0; i < 4; ++i)
    if (out[i] != nullptr) *out[i] = v[i];
}

void host_set_notify_handler(int kind, host_notify_fn fn) {
  if (fn != nullptr)
    client().notify[kind] = fn;
  else
    client().notify.erase(kind);
  call_void(Writer(qorlink::OP_SET_NOTIFY_HANDLER).i32(kind).i32(fn != nullptr));
}

int host_peek_window_message(window_msg* msg, int remove) {
  auto r = call(Writer(qorlink::OP_PEEK_WINDOW_MESSAGE).i32(remove != 0 ? 1 : 0));
  Reader in(r);
  const std::int32_t found = in.i32();
  window_msg m{};
  if (found != 0) {
    m.action = in.i32();
    m.form = in.i32();
    m.gadget = in.i32();
    m.row = in.i32();
    m.value = in.f64();
    const std::string text = in.text();
    std::memcpy(m.text, text.data(), std::min(text.size(), WINDOW_MSG_TEXT_MAX));
  }
  if (in.failed()) link_lost("sent a short reply");
  if (found != 0 && msg != nullptr) *msg = m;
  return found != 0 ? 1 : 0;
}

void host_set_request_hook(host_request_hook_fn hook) { client().request_hook = hook; }

}  // extern "C"
