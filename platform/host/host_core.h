/*  The host's own state and behaviour, shared by the qorhost console and the
 *  in-process fake: the six message fields, host settings, the open design
 *  file, the command table, the input queue and the waits that deliver typed
 *  input and queued records to the program.
 *
 *  The program's hooks are reached through HostHooks, so the console calls
 *  them over the link and the fake calls them directly.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "qor/dgn_color.h"
#include "qor/input_rec.h"
#include "qor/window_msg.h"

namespace qorhost {

// A wait ended because the input ended or the user asked to exit.
inline constexpr int WAIT_END = -100;

inline constexpr std::size_t FIELD_MAX = 60;         // characters a message field holds
// A key-in must fit a record after byte 56, and the command record made of it
// (60 bytes and the text) must fit host_queue_input's 400 bytes, so that a
// command that arrives while another prompts can be queued again unchanged.
inline constexpr std::size_t KEY_IN_MAX = 340;
inline constexpr std::size_t QUEUE_RECORD_MAX = 400; // host_queue_input limit
inline constexpr std::int32_t TABLE_COMMAND_CLASS = 1;
inline constexpr const char* PROGRAM_TASK = "QOR132";

// What the design-file header tells the host.
struct DesignInfo {
  std::string path;  // absolute
  bool is_3d = false;
  std::int32_t sub_per_master = 0;
  std::int32_t uor_per_sub = 0;
  std::uint32_t mu_df = 0;  // floor(4294967295 / UORs per master), as stored
  char mu_label[2] = {0, 0};
  char su_label[2] = {0, 0};
  double origin[3] = {0, 0, 0};  // global origin in UORs
  // The design file's colour table, or the default table when it has none.
  qor_color_table colors = qor_default_color_table();
  bool own_colors = false;       // the file has a colour-table element
};
// Reads the settings element at the start of a classic 16-bit-word design
// file. False with a reason when the file is not one.
bool read_design_header(const std::string& path, DesignInfo& info, std::string& error);
// VAX D-float (four little-endian 16-bit words) to a double.
double vax_d_to_double(const unsigned char* bytes8);

// One entry of the command table: its key-in words and command number.
struct CommandEntry {
  std::vector<std::string> words;  // lower case
  std::int32_t number = 0;
};
// Table format: one command a line, "0x<number> <word> [<word>...]", '#'
// comments and blank lines ignored. False with "file:line: reason".
bool load_command_table(const std::string& path, std::vector<CommandEntry>& table,
                        std::string& error);
// The entry whose words begin the key-in (case-insensitive, whole words, the
// longest match wins) and the rest of the key-in after them, leading blanks
// removed.
const CommandEntry* find_command(const std::vector<CommandEntry>& table, const std::string& key_in,
                                 std::string& rest);

// One input line, parsed.
struct InputLine {
  enum Kind { Empty, KeyIn, Point, Reset, Design, Exit, Answer, Color, FileName, Cancel, Form, Bad } kind = Empty;
  std::string text;         // key-in text, design path, answer word, file name, or why Bad
  bool master_units = false;
  double xyz[3] = {0, 0, 0};
  bool has_z = false;
  int color[4] = {0, 0, 0, 0};  // :color N R G B
  window_msg form{};            // a form line (:field, :pick, ..., :forms)
};
InputLine parse_input_line(const std::string& line);
// Describes the input lines, for --help.
const char* input_lines_help();

// Records the host builds.
void make_command_record(input_rec& rec, std::int32_t number, const std::string& args,
                         const std::string& task_id);
void make_data_point_record(input_rec& rec, std::int32_t x, std::int32_t y, std::int32_t z);

struct HostHooks {
  std::function<int(input_rec& rec, const std::string& key_in)> filter;  // 0 filled, -1 not ours
  std::function<void()> on_exit;
  std::function<void()> on_new_design;
  std::function<bool()> gone;  // the program has ended: the wait gives up
  // The wait's idle hook, when the program gave one: a form line queues its
  // window message and calls it, and the wait returns its value. Without it
  // form lines are refused with a note.
  std::function<int()> idle;
  // A host notification (HOST_NOTIFY_*) for the program, when it subscribed.
  std::function<void(int kind, std::int32_t arg, const std::vector<std::uint32_t>& values)> notify;
};

// The host's colour table of screen 0. The console has no display of its
// own: colour c is shown with palette entry c, whose flags are 0.
struct ColorTable {
  unsigned char rgb[3 * 256];
  std::int32_t index[256];
  unsigned char palette[4 * 256];
};

// The filter pairs of a file dialog (display text, patterns) from their
// encoding: terminated texts in pairs, ended by an empty display text.
std::vector<std::pair<std::string, std::string>> decode_filters(const char* data, std::size_t n);

// The console's screen: its desktop and the size of its file dialog, in pixels.
inline constexpr int DESKTOP_WIDTH = 1280, DESKTOP_HEIGHT = 1024;
inline constexpr int FILE_DIALOG_WIDTH = 480, FILE_DIALOG_HEIGHT = 360;

struct FileDialog {
  int kind = 0;  // HOST_DIALOG_SAVE or HOST_DIALOG_OPEN
  std::string title, folder, ext;
  std::vector<std::pair<std::string, std::string>> filters;
  int x = -1, y = -1;
  int status = 0;
  std::string name;  // the answer
};

struct MsgBox {
  std::string caption, text;
  int buttons = 0;
  int answer = 0;
};

class HostCore {
 public:
  // print: one output line (no newline). next_line: the next input line,
  // false at the end. note: a diagnostic of the host itself.
  HostCore(std::function<void(const std::string&)> print,
           std::function<bool(std::string&)> next_line, std::function<void(const std::string&)> note);

  bool open_design(const std::string& path, std::string& error);
  const DesignInfo& design() const { return design_; }

  // Settings by name; values are raw bytes.
  std::int16_t get_setting(const std::string& name, int max_words, void* value) const;
  std::int16_t set_setting(const std::string& name, int max_words, const void* value);
  void put_setting(const std::string& name, const void* bytes, std::size_t n);
  void put_setting_text(const std::string& name, const std::string& text);
  void remove_setting(const std::string& name) { settings_.erase(name); }
  std::optional<std::vector<unsigned char>> setting(const std::string& name) const;

  // Element operations on the open design file; statuses HOST_ELEM_* (host.h).
  struct ElementRead {
    std::uint16_t block = 0, word_offset = 0;  // position of the element
    std::int32_t words_to_follow = 0;
    std::size_t copied = 0;                    // bytes placed in the buffer
  };
  std::int16_t start_element_scan(std::uint16_t block, std::uint16_t byte_offset,
                                  const std::uint16_t mask[4], const std::string& path);
  std::int16_t read_next_element(void* buffer, int max_words, ElementRead& read);
  void end_element_scan() { scanning_ = false; }
  std::int16_t read_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_words,
                                   void* buffer);
  std::int16_t write_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_bytes,
                                    const void* element);
  // The "file design" key-in: the unit settings (MU.CHR, SU.CHR, MU.DF,
  // EU.MU, EU.UOR, GOXUOR, GOYUOR and, in a 3-D file, GOZUOR) into the
  // design file's header. HOST_ELEM_* status.
  std::int16_t file_design();

  std::int16_t show_message(int field, const std::string& text);
  const std::string& field(int n) const { return fields_[n >= 1 && n <= 6 ? n : 0]; }

  std::int16_t load_command_table(const std::string& path);
  void set_task_id(const std::string& id) { task_id_ = id; }
  const std::string& task_id() const { return task_id_; }
  void set_class_mask(std::uint32_t w0, std::uint32_t w1) { mask_[0] = w0; mask_[1] = w1; }
  std::int16_t queue_input(const void* record, int nbytes);
  // A record another task sends: delivered with that sender (tests).
  void queue_from(const std::string& sender, const void* record, int nbytes);
  void finish_command(int result, const void* record);
  std::int16_t send_key_in(const std::string& text);
  int show_msg_box(const std::string& caption, const std::string& text, int buttons);
  void add_box_answer(int answer) { box_answers_.push_back(answer); }
  // Shows a file dialog and takes the user's answer (next :file or :cancel
  // line). Returns HOST_DIALOG_OK with name set, or HOST_DIALOG_CANCEL.
  int file_dialog(FileDialog& d);
  // Forgets the records queued for the program.
  void reset_input_state() { queue_.clear(); }
  const ColorTable& colors() const { return colors_; }
  // The oldest window message for the program (removed when remove).
  bool peek_window_message(window_msg& msg, bool remove);
  // At most this many window messages wait for the program.
  static constexpr std::size_t WINDOW_QUEUE_MAX = 64;
  // The palette entries as the palette notification carries them.
  std::vector<std::uint32_t> palette_values() const;

  // The waits. top_level: host_wait_top_level_input, else host_wait_command_input.
  int wait(bool top_level, input_rec& rec, char* sender16, HostHooks& hooks);

  bool exit_requested() const { return exit_requested_; }
  bool parseall() const { return parseall_; }
  bool interactive = false;  // input comes from a terminal: message boxes read their answer

  // What the program did, for tests and for the console's own checks.
  std::vector<std::vector<unsigned char>> queued_log;
  std::vector<std::string> key_in_log;
  std::vector<MsgBox> box_log;
  std::vector<FileDialog> dialog_log;

 private:
  bool read_line(std::string& line);
  void take_point(const input_rec& rec);        // the host takes a point: noted and printed
  void note_last_point(const input_rec& rec);   // LSTXOR, LSTYOR, LSTZOR
  void set_colors(const qor_color_table& rgb);
  static const char* answer_name(int answer);

  std::function<void(const std::string&)> print_;
  std::function<bool(std::string&)> next_line_;
  std::function<void(const std::string&)> note_;
  std::deque<std::string> pushed_back_;
  struct Queued {
    std::vector<unsigned char> bytes;
    std::string sender;
  };
  std::deque<Queued> queue_;
  std::deque<int> box_answers_;
  std::deque<window_msg> windows_;  // window messages not yet taken by the program
  std::map<std::string, std::vector<unsigned char>> settings_;
  std::string fields_[7];
  std::vector<CommandEntry> table_;
  DesignInfo design_;
  ColorTable colors_{};
  std::string task_id_;
  std::uint32_t mask_[2] = {0, 0};
  bool scanning_ = false;
  std::uint64_t scan_next_ = 0;  // byte offset where the scan goes on
  std::uint16_t scan_mask_[4] = {0, 0, 0, 0};
  bool exit_requested_ = false;
  bool parseall_ = true;
};

}  // namespace qorhost
