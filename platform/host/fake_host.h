/*  Control of the in-process fake host (qor_host_fake) for unit tests.
 *
 *  The fake implements every host_* call of host.h in the test process, with
 *  the behaviour of the qorhost console: the same input lines (see
 *  qorhost --help), message fields, settings, command table and waits. It
 *  calls the program's hooks directly. When the input runs out, or on an
 *  exit line, the top-level wait returns FAKE_HOST_END instead of calling the
 *  exit hook, so a test can end the program's input loop; a command's wait
 *  returns INPUT_RESET then, so a command that waits ends.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"

inline constexpr int FAKE_HOST_END = -100;

struct fake_host_box {
  std::string caption, text;
  int buttons, answer;
};

// Starts afresh: no design file, no input, fields empty, hooks unset.
void fake_host_reset();
// Opens a design file as the console does (DGNNAM and the unit settings follow it).
bool fake_host_open_design(const std::string& path);
// Appends input lines, as the console reads them from a script.
void fake_host_input(const std::string& line);
// Queues a record as if the task `sender` had sent it (the waits then name
// that sender).
void fake_host_queue_from(const std::string& sender, const void* record, int nbytes);
// Queues the answer of the next message box (HOST_ANSWER_*).
void fake_host_box_answer(int answer);

// What the program did.
std::string fake_host_field(int n);
std::vector<std::string> fake_host_lines();  // every line the console would print
std::vector<std::string> fake_host_calls();  // host_* calls made, e.g. "host_set_task_id QOR132"
std::vector<std::vector<unsigned char>> fake_host_queued();  // host_queue_input records
std::vector<std::string> fake_host_key_ins();                // host_send_key_in texts
std::vector<fake_host_box> fake_host_boxes();
bool fake_host_parseall();
std::string fake_host_command_table();  // path handed to host_load_command_table
std::string fake_host_task_id();
void fake_host_class_mask(std::uint32_t& w0, std::uint32_t& w1);
int fake_host_wake_mask();
bool fake_host_input_enabled();

// A file dialog the program asked for, and the answer it got.
struct fake_host_dialog {
  int kind;
  std::string title, folder, ext;
  std::vector<std::pair<std::string, std::string>> filters;
  int x, y;
  int status;
  std::string name;
};
std::vector<fake_host_dialog> fake_host_dialogs();
// Makes host_file_dialog answer status without showing a dialog (0: show them again).
void fake_host_file_dialog_status(std::int16_t status);

// Makes host_get_color_table answer status (0: the table again).
void fake_host_color_table_status(std::int16_t status);

// Settings.
void fake_host_set_setting(const std::string& name, const void* bytes, std::size_t n);
void fake_host_set_setting_text(const std::string& name, const std::string& text);
void fake_host_remove_setting(const std::string& name);
std::optional<std::vector<unsigned char>> fake_host_setting(const std::string& name);
// Makes every host_set_tcb_var of the setting answer status and change
// nothing (0: its writes are taken again).
void fake_host_refuse_setting(const std::string& name, std::int16_t status);

// The hooks the program registered (null when none).
host_key_in_filter_fn fake_host_key_in_filter();
host_hook_fn fake_host_exit_handler();
host_hook_fn fake_host_new_design_handler();
host_notify_fn fake_host_notify_handler(int kind);
