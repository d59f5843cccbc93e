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

std::string design_name() {
  char name[260] = {};
  std::int16_t st = -1;
  host_get_tcb_var("DGNNAM", 130, name, &st);
  return "st=" + std::to_string(st) + " " + std::filesystem::path(name).filename().string();
}

int filter(void* rec, const char* text) {
  if (std::strncmp(text, "ll=", 3) != 0) return -1;
  auto* b = static_cast<unsigned char*>(rec);
  rec_set_i16(b, 0, 550);
  rec_set_i16(b, 2, static_cast<std::int16_t>(60 + std::strlen(text + 3)));
  rec_set_i32(b, 28, 12);
  rec_set_i32(b, 36, 0x02010000);
  std::strncpy(reinterpret_cast<char*>(b + 56), text + 3, 400);
  return 0;
}

int on_exit_hook() {
  std::fprintf(stderr, "probe: exit hook\n");
  std::_Exit(3);
}

std::string rgb_text(const unsigned char* p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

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

}  // namespace

int main() {
  host_attach(1, "", "", "PROBE>", 0, 1, 1);
  host_set_task_id("QOR132");
  show(1, "dgnnam " + design_name());
  std::int32_t v = 5, back = 0;
  std::int16_t st = -1;
  host_set_tcb_var("EU.MU", 2, &v, &st);
  host_get_tcb_var("EU.MU", 2, &back, &st);
  show(2, "EU.MU " + std::to_string(back) + " st=" + std::to_string(st));
  host_get_tcb_var("NOSUCH", 2, &back, &st);
  show(3, "NOSUCH st=" + std::to_string(st));
  const std::string t61(61, 'x');
  show(4, "long refused " + std::to_string(host_show_message(6, nullptr, t61.c_str(), &st)));
  show(4, "answer " + std::to_string(host_show_msg_box("Probe", "Go on?\nSecond line",
                                                        HOST_BOX_YES_NO)));
  show(4, "answer " + std::to_string(host_show_msg_box("Probe", "Default", HOST_BOX_OK_CANCEL)));
  char task[16] = {};
  show(3, "key-in " + std::to_string(host_send_key_in(task, "set parseall off")) + " " +
              std::to_string(host_send_key_in(task, "no such key-in")));
  const char* qordir = std::getenv("QORDIR");
  host_load_command_table((std::string(qordir != nullptr ? qordir : ".") + "/cfg/qorcmds.rsc").c_str());
  host_set_key_in_filter(filter);
  host_set_exit_handler(on_exit_hook);
  host_set_new_design_handler(on_new_design);
  host_set_command_class_mask(nullptr, 0x02000002u, 0x00020000u);
  host_enable_input_delivery();
  host_set_input_wake_mask(255);
  host_reset_input_state();
  unsigned char rgb[3 * HOST_COLORS], palette[4 * HOST_COLORS];
  std::int32_t index[HOST_COLORS];
  const std::int16_t cs = host_get_color_table(0, rgb, index, palette);
  // Colour 11: its RGB, palette index and palette entry; then screen 1.
  show(5, "colors st=" + std::to_string(cs) + " 11=" + rgb_text(rgb + 33) + "/" +
              std::to_string(index[11]) + "/" + rgb_text(palette + 44) + " st1=" +
              std::to_string(host_get_color_table(1, rgb, index, palette)));
  host_set_notify_handler(HOST_NOTIFY_PALETTE, on_palette);

  for (;;) {
    input_rec rec{};
    char sender[16] = {};
    const int r = host_wait_top_level_input(&rec, sender, nullptr);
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
    host_finish_command(k == INPUT_COMMAND ? INPUT_COMMAND : CMD_DONE, in.bytes);
  }
}
