/*  A stand-in program that drives every kind of host call over the link, so
 *  the link client and the console are tested together (transcript
 *  link_probe). It reports what it saw in the message fields.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/host/host.h"

namespace {

void show(int field, const std::string& text) {
  std::int16_t st = 0;
  host_show_message(static_cast<std::int16_t>(field), nullptr, text.c_str(), &st);
}

// The status starts at -1, so a call that leaves it untouched shows up in the report. Only the
// file name is returned, which keeps the text independent of the directory.
std::string design_name() {
  char name[260] = {};
  std::int16_t st = -1;
  host_get_tcb_var("DGNNAM", 130, name, &st);
  return "st=" + std::to_string(st) + " " + std::filesystem::path(name).filename().string();
}

// Turns a key-in "ll=..." into a command record in place; other texts return -1 and leave the
// record alone. For "ll=1,2,3" the text after the prefix has 5 characters, so the value at byte 2
// is 65. The main loop reads back the class at 28, the command number at 36 and the text at 56.
int filter(void* rec, const char* text) {
  if (std::strncmp(text, "ll=", 3) != 0) return -1;
  auto* b = static_cast<unsigned char*>(rec);
  rec_set_i16(b, 0, 550);
  rec_set_i16(b, 2, static_cast<std::int16_t>(60 + std::strlen(text + 3)));
  rec_set_i32(b, 28, 12);
  rec_set_i32(b, 36, 0x02010000);
  // strncpy fills the rest of the 400 bytes with zeros, so the record must have room up to byte
  // 456.
  std::strncpy(reinterpret_cast<char*>(b + 56), text + 3, 400);
  return 0;
}

// _Exit ends the process at once with status 3, without atexit handlers or static destructors, so
// control never returns to the caller.
int on_exit_hook() {
  std::fprintf(stderr, "probe: exit hook\n");
  std::_Exit(3);
}

std::string rgb_text(const unsigned char* p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// Reads entry 5, so values must hold at least six entries. The entry's bytes are taken in memory
// order as red, green and blue.
int on_palette(int kind, std::int32_t, const std::uint32_t* values, int count) {
  unsigned char e[4];
  std::memcpy(e, &values[5], 4);
  show(5, "notify " + std::to_string(kind) + " " + std::to_string(count) + " 5=" + rgb_text(e));
  return 0;
}

int on_new_design() {
  show(5, "new design " + design_name());
  return 0;
}

// Two label bytes, a NUL shown as '.'.
std::string two(const unsigned char* p) {
  // The length is given because a one-letter label contains a NUL, which would otherwise end the
  // string early.
  std::string s(reinterpret_cast<const char*>(p), 2);
  for (auto& c : s)
    if (c == '\0') c = '.';
  return s;
}

// The label is a NUL-terminated string at byte 720 of the element, cut to 12 characters for the
// message field.
std::string label(const unsigned char* e) {
  return std::string(reinterpret_cast<const char*>(e + 720)).substr(0, 12);
}

// The element operations over the link, on a copy of a design file with two
// type-56 elements: the scan, a replace, the deleted bit, an append, raw
// reads and writes, and "file design".
void probe_elements() {
  char dgn[260] = {};
  std::int16_t st = -1;
  host_get_tcb_var("DGNNAM", 130, dgn, &st);
  // The type mask has one bit per element type, counted from type 1. Bit 7 of the fourth word is
  // bit 3 * 16 + 7 = 55, which selects type 56.
  const std::uint16_t start[2] = {0, 0}, mask[4] = {0, 0, 0, 0x0080};
  const auto scan = [&](const char* what) {
    host_start_element_scan(start, 0, mask, nullptr, nullptr, nullptr, nullptr, dgn, &st, nullptr);
    std::string line = std::string(what) + " st=" + std::to_string(st);
    for (;;) {
      unsigned char e[1536] = {};
      std::uint16_t block = 0, word = 0;
      std::int32_t words = 0;
      host_read_next_element(e, 768, &st, &block, &word, &words);
      // Any status but HOST_ELEM_DONE ends the loop, the end of the file as well as an error; the
      // report shows it after "end=".
      if (st != HOST_ELEM_DONE) break;
      line += " " + std::to_string(block) + "/" + std::to_string(word) + ":" + label(e);
    }
    host_end_element_scan();
    show(1, line + " end=" + std::to_string(st));
  };
  scan("scan");
  // A second scan fetches both elements with their positions, which the writes below need.
  host_start_element_scan(start, 0, mask, nullptr, nullptr, nullptr, nullptr, dgn, &st, nullptr);
  unsigned char first[1536], second[1536];
  std::uint16_t b1 = 0, w1 = 0, b2 = 0, w2 = 0;
  host_read_next_element(first, 768, &st, &b1, &w1, nullptr);
  host_read_next_element(second, 768, &st, &b2, &w2, nullptr);
  host_end_element_scan();
  std::strcpy(reinterpret_cast<char*>(second + 720), "replaced");
  // The scan gives the offset within the block in words and the write takes bytes, hence the
  // factor 2.
  host_write_design_element(b2, static_cast<std::uint16_t>(2 * w2), 0, second, &st);
  std::string writes = "writes " + std::to_string(st);
  // The deleted bit is the top bit of byte 1. It is cleared again below, so the appended copy is a
  // live element.
  first[1] |= 0x80;
  host_write_design_element(b1, static_cast<std::uint16_t>(2 * w1), 2, first, &st);
  writes += " " + std::to_string(st);
  first[1] &= 0x7f;
  std::strcpy(reinterpret_cast<char*>(first + 720), "appended");
  host_write_design_element(0, 0, 0, first, &st);
  writes += " " + std::to_string(st);
  // A type-56 (0x38) element of only 8 bytes, offered in place of the much longer second one to
  // report the status for a change of size.
  const unsigned char small[8] = {0x00, 0x38, 0x02, 0x00, 0, 0, 0, 0};
  host_write_design_element(b2, static_cast<std::uint16_t>(2 * w2), 0, small, &st);
  writes += " size " + std::to_string(st);
  show(2, writes);
  scan("rescan");
  unsigned char head[1534] = {};
  // The read counts words and the write below counts bytes: 767 words are 1534 bytes. Reading
  // starts at file byte 2, so head[1118] is file byte 1120.
  host_read_design_element(0, 2, 767, head, &st);
  std::string raw = "header st=" + std::to_string(st) + " " +
                    two(head + 1118);
  head[1118] = 'k';
  head[1119] = 'm';
  host_write_design_element(0, 2, 1534, head, &st);
  raw += " write " + std::to_string(st);
  char task[16] = {};
  // The file now holds "km" from the raw write. Finding "ft" after "file design" shows that the
  // key-in stored the value set here.
  host_set_tcb_var("MU.CHR", 1, "ft", &st);
  raw += " file design " + std::to_string(host_send_key_in(task, "file design"));
  host_read_design_element(0, 2, 767, head, &st);
  raw += " " + two(head + 1118);
  show(3, raw);
}

}  // namespace

int main() {
  host_attach(1, "", "", "PROBE>", 0, 1, 1);
  host_set_task_id("QOR132");
  // An unset or empty variable selects the general run below; the element run ends the link itself
  // and returns.
  if (const char* e = std::getenv("QOR_PROBE_ELEMENTS"); e != nullptr && *e != '\0') {
    probe_elements();
    host_end_input();
    host_detach(0);
    return 0;
  }
  show(1, "dgnnam " + design_name());
  // back starts at 0, so a read that stores nothing cannot pass for the 5 that was set.
  std::int32_t v = 5, back = 0;
  std::int16_t st = -1;
  host_set_tcb_var("EU.MU", 2, &v, &st);
  host_get_tcb_var("EU.MU", 2, &back, &st);
  show(2, "EU.MU " + std::to_string(back) + " st=" + std::to_string(st));
  host_get_tcb_var("NOSUCH", 2, &back, &st);
  show(3, "NOSUCH st=" + std::to_string(st));
  const std::string t61(61, 'x');
  // The text is sent to field 6, but the result of the call is reported in field 4.
  show(4, "long refused " + std::to_string(host_show_message(6, nullptr, t61.c_str(), &st)));
  show(4, "answer " + std::to_string(host_show_msg_box("Probe", "Go on?\nSecond line",
                                                        HOST_BOX_YES_NO)));
  show(4, "answer " + std::to_string(host_show_msg_box("Probe", "Default", HOST_BOX_OK_CANCEL)));
  char task[16] = {};
  // In this order: the operands of + are not sequenced.
  const int off = host_send_key_in(task, "set parseall off");
  const int unknown = host_send_key_in(task, "no such key-in");
  const int on = host_send_key_in(task, "set parseall on");
  show(3, "key-in " + std::to_string(off) + " " + std::to_string(unknown) + " " +
              std::to_string(on));
  const char* qordir = std::getenv("QORDIR");
  host_load_command_table((std::string(qordir != nullptr ? qordir : ".") + "/cfg/qorcmds.rsc").c_str());
  // The filter and handlers are registered before input delivery is enabled, so they are in place
  // for the first input.
  host_set_key_in_filter(filter);
  host_set_exit_handler(on_exit_hook);
  host_set_new_design_handler(on_new_design);
  host_set_command_class_mask(nullptr, 0x02000002u, 0x00020000u);
  host_enable_input_delivery();
  host_set_input_wake_mask(255);
  host_reset_input_state();
  // RGB takes three bytes per colour and a palette entry four, so colour 11 starts at rgb + 33 and
  // palette + 44.
  unsigned char rgb[3 * HOST_COLORS], palette[4 * HOST_COLORS];
  std::int32_t index[HOST_COLORS];
  const std::int16_t cs = host_get_color_table(0, rgb, index, palette);
  // Colour 11: its RGB, palette index and palette entry; then screen 1.
  show(5, "colors st=" + std::to_string(cs) + " 11=" + rgb_text(rgb + 33) + "/" +
              std::to_string(index[11]) + "/" + rgb_text(palette + 44) + " st1=" +
              std::to_string(host_get_color_table(1, rgb, index, palette)));
  host_set_notify_handler(HOST_NOTIFY_PALETTE, on_palette);
  int metrics[4] = {};
  host_get_screen_metrics(&metrics[0], &metrics[1], &metrics[2], &metrics[3]);
  show(5, "screen " + std::to_string(metrics[0]) + "x" + std::to_string(metrics[1]) + " dialog " +
              std::to_string(metrics[2]) + "x" + std::to_string(metrics[3]));
  // Pairs of label and pattern, each ended by a NUL. sizeof also counts the literal's own final
  // NUL, so the list ends in two; strlen would stop after the first label.
  static constexpr char kFilters[] = "Text (*.txt)\0*.txt\0Data (*.dat;*.bin)\0*.dat;*.bin\0";
  for (int i = 0; i < 2; ++i) {
    char folder[64] = "", name[64] = "";
    const std::int16_t ds = host_file_dialog(i == 0 ? HOST_DIALOG_SAVE : HOST_DIALOG_OPEN, "Probe",
                                             kFilters, sizeof kFilters, "rpt", ".txt", 72, 138,
                                             folder, sizeof folder, name, sizeof name);
    show(5, "dialog " + std::to_string(ds) + " '" + folder + "' '" + name + "'");
  }

  // The loop has no exit of its own. Each pass reports one top-level input and, for a command,
  // runs it through begin, one wait for input and finish.
  for (;;) {
    input_rec rec{};
    char sender[16] = {};
    const int r = host_wait_top_level_input(&rec, sender, nullptr);
    // A command record has its text at byte 56, other input at byte 32.
    const auto text_at = [](const input_rec& x, std::size_t off) {
      return std::string(reinterpret_cast<const char*>(x.bytes + off)).substr(0, 20);
    };
    char num[16];
    std::snprintf(num, sizeof num, "0x%08x", static_cast<unsigned>(rec_get_i32(rec.bytes, 36)));
    if (r == INPUT_COMMAND)
      show(1, "top " + std::to_string(r) + " " + sender + " class " +
                  std::to_string(rec_get_i32(rec.bytes, 28)) + " " + num + " '" +
                  text_at(rec, 56) + "'");
    else
      show(1, "top " + std::to_string(r) + " " + sender + " '" + text_at(rec, 32) + "'");
    if (r != INPUT_COMMAND) continue;
    host_begin_command(sender);
    // Prompt: the next input goes to this command.
    input_rec in{};
    const int k = host_wait_command_input(&in, 0, nullptr);
    show(2, "cmd " + std::to_string(k) + " x " + std::to_string(rec_get_i32(in.bytes, 56)) +
                " y " + std::to_string(rec_get_i32(in.bytes, 60)) + " '" +
                (k == INPUT_KEY_IN ? text_at(in, 32) : std::string()) + "'");
    if (k == INPUT_DATA_POINT) {
      // Hand the point back to the host as if the user had entered it.
      host_queue_input(in.bytes, 140);
    }
    // If another command arrived instead of the awaited input, this one finishes with
    // INPUT_COMMAND and hands that record over; otherwise it finishes with CMD_DONE.
    host_finish_command(k == INPUT_COMMAND ? INPUT_COMMAND : CMD_DONE, in.bytes);
  }
}
