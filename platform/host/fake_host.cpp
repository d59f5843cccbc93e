/*  The in-process fake host: host.h implemented on HostCore, for unit tests.
 *
 *  Source: our own test stand-in; behaves as the qorhost console does, but
 *  a wait that finds no more input returns FAKE_HOST_END at the top level
 *  and INPUT_RESET to a command.
 */
#include "platform/host/fake_host.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "platform/host/host_core.h"

namespace {

// Keeps one process-wide state object behind two sets of functions: the host_* calls the program
// makes, and the fake_host_* calls with which a test supplies input and answers and reads back
// what happened. The host_* calls that do real work log themselves and then forward to a HostCore,
// which pulls its input from the deque here and appends its output to the line list through
// callbacks installed at reset. A wait assembles its hooks afresh from the function pointers the
// program registered earlier, so registration has to come before the wait that should use it.
struct Fake {
  std::deque<std::string> input;
  std::vector<std::string> lines;
  std::vector<std::string> calls;
  // Null until the first reset; fake() takes a null core as the sign that the state is not set up
  // yet.
  std::unique_ptr<qorhost::HostCore> core;
  host_key_in_filter_fn filter = nullptr;
  host_hook_fn on_exit = nullptr;
  host_hook_fn on_new_design = nullptr;
  std::string table_path;
  std::uint32_t mask[2] = {0, 0};
  // Recorded for the test only: neither this nor input_enabled is passed to the core, so they do
  // not influence a wait.
  int wake_mask = 0;
  bool input_enabled = false;
  std::map<int, host_notify_fn> notify;
  // A nonzero value here, or in dialog_status, is returned by the matching host call before it
  // looks at its arguments.
  std::int16_t color_status = 0;
  std::int16_t dialog_status = 0;
  host_request_hook_fn request_hook = nullptr;
  std::map<std::string, std::int16_t> refused_settings;  // name -> status of its writes
};

// Gives the state without checking the core. fake_host_reset must use this one, because fake()
// calls the reset while the core is null and the two would recurse without end.
Fake& storage() {
  static Fake f;
  return f;
}

// Sets the state up on first use, so a test may start with any call. References stay valid across
// a reset, which assigns into the same static object.
Fake& fake() {
  Fake& f = storage();
  if (!f.core) fake_host_reset();
  return f;
}

// Every host_* call is a request: the program's request hook runs first.
void before_request() {
  // The pointer is copied before the call, so a hook may replace or clear itself. Nothing masks
  // the hook while it runs: a logged host call made inside it enters here again.
  if (host_request_hook_fn hook = fake().request_hook; hook != nullptr) hook();
}

// The hook runs before the entry is added, so calls made by the hook are listed ahead of the call
// that triggered it.
void log_call(const std::string& c) {
  before_request();
  fake().calls.push_back(c);
}

// The filter and the new-design hook are copied by value, so one registered while a wait runs is
// first used by the next wait. Notify handlers are looked up when the notification arrives, so
// changes to them apply at once.
qorhost::HostHooks hooks() {
  Fake& f = fake();
  qorhost::HostHooks h;
  if (f.filter)
    h.filter = [fn = f.filter](input_rec& rec, const std::string& text) {
      return fn(rec.bytes, text.c_str());
    };
  if (f.on_new_design) h.on_new_design = [fn = f.on_new_design] { fn(); };
  h.notify = [](int kind, std::int32_t arg, const std::vector<std::uint32_t>& values) {
    const auto it = fake().notify.find(kind);
    // A kind without a handler is dropped silently. With no values the data pointer may be null,
    // so a handler has to go by the count.
    if (it != fake().notify.end())
      it->second(kind, arg, values.data(), static_cast<int>(values.size()));
  };
  return h;
}

// Serves both waits. The request hook runs, but the wait is not added to the call list, so a test
// will not find it in fake_host_calls.
int do_wait(bool top, input_rec* rec, char* sender, host_idle_fn idle) {
  before_request();
  Fake& f = fake();
  auto h = hooks();
  if (idle != nullptr) h.idle = [idle] { return idle(); };
  // The core's wait fills a record by reference; this one takes its place when the caller passed
  // null, and is then discarded.
  input_rec local{};
  const int r = f.core->wait(top, rec != nullptr ? *rec : local, sender, h);
  if (r != qorhost::WAIT_END) return r;
  // A command that waits is reset, so its handler returns and the test's
  // input loop then meets the end.
  return top ? FAKE_HOST_END : INPUT_RESET;
}

}  // namespace

// Must not be called from a hook during a wait: the assignment destroys the HostCore in which that
// wait is still executing.
void fake_host_reset() {
  Fake& f = storage();
  // Drops everything a test or the program has set, including the request hook, forced statuses
  // and refused settings.
  f = Fake{};
  // The three callbacks are, in order, the output line, the input source and the note. Notes share
  // the list of output lines, so a note "x" shows up there as "note: x".
  f.core = std::make_unique<qorhost::HostCore>(
      [](const std::string& l) {
        Fake& g = fake();
        g.lines.push_back(l);
      },
      [](std::string& line) {
        Fake& g = fake();
        // False means no more input, and line is left untouched. The source does not remember
        // having ended: lines added later are handed out when it is asked again.
        if (g.input.empty()) return false;
        line = g.input.front();
        g.input.pop_front();
        return true;
      },
      [](const std::string& note) { fake().lines.push_back("note: " + note); });
}

// The reason for a failure is dropped; the test only learns that the file did not open.
bool fake_host_open_design(const std::string& path) {
  std::string error;
  return fake().core->open_design(path, error);
}
void fake_host_input(const std::string& line) { fake().input.push_back(line); }
void fake_host_box_answer(int answer) { fake().core->add_box_answer(answer); }
void fake_host_queue_from(const std::string& sender, const void* record, int nbytes) {
  fake().core->queue_from(sender, record, nbytes);
}
std::string fake_host_field(int n) { return fake().core->field(n); }
// Returns a copy, as the other list getters do, so a result taken earlier does not grow with later
// calls.
std::vector<std::string> fake_host_lines() { return fake().lines; }
std::vector<std::string> fake_host_calls() { return fake().calls; }
std::vector<std::vector<unsigned char>> fake_host_queued() { return fake().core->queued_log; }
std::vector<std::string> fake_host_key_ins() { return fake().core->key_in_log; }
std::vector<fake_host_box> fake_host_boxes() {
  std::vector<fake_host_box> out;
  for (const auto& b : fake().core->box_log) out.push_back({b.caption, b.text, b.buttons, b.answer});
  return out;
}
bool fake_host_parseall() { return fake().core->parseall(); }
std::string fake_host_command_table() { return fake().table_path; }
std::string fake_host_task_id() { return fake().core->task_id(); }
void fake_host_class_mask(std::uint32_t& w0, std::uint32_t& w1) {
  w0 = fake().mask[0];
  w1 = fake().mask[1];
}
int fake_host_wake_mask() { return fake().wake_mask; }
bool fake_host_input_enabled() { return fake().input_enabled; }
// Goes straight to the core, so it is not logged and works even for a name whose program writes
// are refused.
void fake_host_set_setting(const std::string& name, const void* bytes, std::size_t n) {
  fake().core->put_setting(name, bytes, n);
}
void fake_host_set_setting_text(const std::string& name, const std::string& text) {
  fake().core->put_setting_text(name, text);
}
void fake_host_remove_setting(const std::string& name) { fake().core->remove_setting(name); }
std::optional<std::vector<unsigned char>> fake_host_setting(const std::string& name) {
  return fake().core->setting(name);
}
host_key_in_filter_fn fake_host_key_in_filter() { return fake().filter; }
// The fake stores this handler but does not run it; a test that wants the exit path fetches the
// pointer and calls it.
host_hook_fn fake_host_exit_handler() { return fake().on_exit; }
host_hook_fn fake_host_new_design_handler() { return fake().on_new_design; }
void fake_host_color_table_status(std::int16_t status) { fake().color_status = status; }
void fake_host_file_dialog_status(std::int16_t status) { fake().dialog_status = status; }
std::vector<fake_host_dialog> fake_host_dialogs() {
  std::vector<fake_host_dialog> out;
  for (const auto& d : fake().core->dialog_log)
    out.push_back({d.kind, d.title, d.folder, d.ext, d.filters, d.x, d.y, d.status, d.name});
  return out;
}
void fake_host_refuse_setting(const std::string& name, std::int16_t status) {
  // Zero erases the entry instead of storing it, because host_set_tcb_var treats the mere presence
  // of a name as a refusal. A stored 0 would report success while changing nothing.
  if (status == 0)
    fake().refused_settings.erase(name);
  else
    fake().refused_settings[name] = status;
}
host_notify_fn fake_host_notify_handler(int kind) {
  // Uses find because operator[] would insert a null handler, which the notify callback would then
  // call.
  const auto it = fake().notify.find(kind);
  return it != fake().notify.end() ? it->second : nullptr;
}

extern "C" {

std::int16_t host_attach(int, const char*, const char*, const char* prompt, int, int, int) {
  log_call(std::string("host_attach ") + (prompt != nullptr ? prompt : ""));
  return 0;
}
void host_detach(std::int16_t r) { log_call("host_detach " + std::to_string(r)); }
void host_end_input() { log_call("host_end_input"); }
// The id must not be null, as it is appended to a string. Logging comes first, so the request hook
// still sees the old task id.
void host_set_task_id(const char* id) {
  log_call(std::string("host_set_task_id ") + id);
  fake().core->set_task_id(id);
}
void host_get_tcb_var(const char* name, int max_words, void* value, std::int16_t* status) {
  log_call(std::string("host_get_tcb_var ") + name);
  const std::int16_t s = fake().core->get_setting(name, max_words, value);
  if (status != nullptr) *status = s;
}
void host_set_tcb_var(const char* name, int max_words, const void* value, std::int16_t* status) {
  log_call(std::string("host_set_tcb_var ") + name);
  // Looked up after logging, so a refused write still appears in the call list and the request
  // hook can change the refusals in time. A refused value does not reach the core.
  const auto refused = fake().refused_settings.find(name);
  const std::int16_t s = refused != fake().refused_settings.end()
                             ? refused->second
                             : fake().core->set_setting(name, max_words, value);
  if (status != nullptr) *status = s;
}
std::int16_t host_load_command_table(const char* path) {
  log_call(std::string("host_load_command_table ") + path);
  // Stored before loading, so the test sees the path even when the load fails.
  fake().table_path = path;
  return fake().core->load_command_table(path);
}
void host_set_key_in_filter(host_key_in_filter_fn hook) {
  log_call("host_set_key_in_filter");
  fake().filter = hook;
}
void host_set_exit_handler(host_hook_fn hook) {
  log_call("host_set_exit_handler");
  fake().on_exit = hook;
}
void host_set_new_design_handler(host_hook_fn hook) {
  log_call("host_set_new_design_handler");
  fake().on_new_design = hook;
}
void host_set_command_class_mask(const void*, std::uint32_t w0, std::uint32_t w1) {
  char buf[64];
  // Both words are padded to eight digits, so 1 and 0 log as "0x00000001 0x00000000". The whole
  // text is 49 characters and fits the buffer.
  std::snprintf(buf, sizeof buf, "host_set_command_class_mask 0x%08x 0x%08x", w0, w1);
  log_call(buf);
  fake().mask[0] = w0;
  fake().mask[1] = w1;
  fake().core->set_class_mask(w0, w1);
}
void host_enable_input_delivery() {
  log_call("host_enable_input_delivery");
  fake().input_enabled = true;
}
void host_set_input_wake_mask(int mask) {
  log_call("host_set_input_wake_mask " + std::to_string(mask));
  fake().wake_mask = mask;
}
int host_wait_top_level_input(input_rec* rec, char* sender, host_idle_fn idle) {
  return do_wait(true, rec, sender, idle);
}
// A command wait has no sender to report, so null is passed on; the integer argument is ignored.
int host_wait_command_input(input_rec* rec, int, host_idle_fn idle) {
  return do_wait(false, rec, nullptr, idle);
}
void host_begin_command(const char* sender) {
  log_call(std::string("host_begin_command ") + (sender != nullptr ? sender : ""));
}
void host_finish_command(int result, void* record) {
  log_call("host_finish_command " + std::to_string(result));
  fake().core->finish_command(result, record);
}
void host_start_command() { log_call("host_start_command"); }
void host_end_command(const char* task) {
  log_call(std::string("host_end_command ") + (task != nullptr ? task : ""));
}
std::int16_t host_queue_input(const void* record, int nbytes) {
  log_call("host_queue_input " + std::to_string(nbytes));
  return fake().core->queue_input(record, nbytes);
}
std::int16_t host_send_key_in(char*, const char* key_in) {
  log_call(std::string("host_send_key_in ") + key_in);
  return fake().core->send_key_in(key_in);
}
// Runs the request hook but adds nothing to the call list; a test checks the outcome with
// fake_host_field.
std::int16_t host_show_message(std::int16_t field, const void*, const char* text,
                               std::int16_t* status) {
  before_request();
  const std::int16_t s = fake().core->show_message(field, text != nullptr ? text : "");
  if (status != nullptr) *status = s;
  return s;
}
// Only the start position, the type mask and the path reach the core; the other arguments are
// ignored. A null start means block 0, offset 0.
void host_start_element_scan(const std::uint16_t start[2], int, const std::uint16_t type_mask[4],
                             const void*, const void*, const void*, const void*, const char* path,
                             std::int16_t* status, const void*) {
  log_call(std::string("host_start_element_scan ") + (path != nullptr ? path : ""));
  static constexpr std::uint16_t kOrigin[2] = {0, 0}, kNone[4] = {0, 0, 0, 0};
  const std::uint16_t* s = start != nullptr ? start : kOrigin;
  const std::int16_t st = fake().core->start_element_scan(
      s[0], s[1], type_mask != nullptr ? type_mask : kNone, path != nullptr ? path : "");
  if (status != nullptr) *status = st;
}
void host_read_next_element(void* buffer, int max_words, std::int16_t* status,
                            std::uint16_t* block, std::uint16_t* word_offset,
                            std::int32_t* words_to_follow) {
  log_call("host_read_next_element");
  qorhost::HostCore::ElementRead r;
  const std::int16_t st = fake().core->read_next_element(buffer, max_words, r);
  if (status != nullptr) *status = st;
  // The outputs are written whatever the status is, so the caller must check the status before
  // using them.
  if (block != nullptr) *block = r.block;
  if (word_offset != nullptr) *word_offset = r.word_offset;
  if (words_to_follow != nullptr) *words_to_follow = r.words_to_follow;
}
void host_end_element_scan() {
  log_call("host_end_element_scan");
  fake().core->end_element_scan();
}
void host_read_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_words,
                              void* buffer, std::int16_t* status) {
  log_call("host_read_design_element " + std::to_string(block) + " " +
           std::to_string(byte_offset) + " " + std::to_string(raw_words));
  const std::int16_t st = fake().core->read_design_element(block, byte_offset, raw_words, buffer);
  if (status != nullptr) *status = st;
}
// The length is in bytes here, while host_read_design_element takes words; the logged numbers
// differ in the same way.
void host_write_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_bytes,
                               const void* element, std::int16_t* status) {
  log_call("host_write_design_element " + std::to_string(block) + " " +
           std::to_string(byte_offset) + " " + std::to_string(raw_bytes));
  const std::int16_t st = fake().core->write_design_element(block, byte_offset, raw_bytes, element);
  if (status != nullptr) *status = st;
}
int host_show_msg_box(const char* caption, const char* text, int buttons) {
  log_call("host_show_msg_box");
  return fake().core->show_msg_box(caption != nullptr ? caption : "", text != nullptr ? text : "",
                                   buttons);
}

void host_reset_input_state() {
  log_call("host_reset_input_state");
  fake().core->reset_input_state();
}
std::int16_t host_get_color_table(int screen, unsigned char rgb[3 * HOST_COLORS],
                                  std::int32_t index[HOST_COLORS],
                                  unsigned char palette[4 * HOST_COLORS]) {
  log_call("host_get_color_table " + std::to_string(screen));
  // The forced status wins over the argument checks, so it is returned even for null buffers or
  // another screen.
  if (fake().color_status != 0) return fake().color_status;
  if (screen != 0 || rgb == nullptr || index == nullptr || palette == nullptr) return 1;
  const qorhost::ColorTable& t = fake().core->colors();
  // The caller's arrays must have the full declared sizes, since the language does not enforce
  // array bounds in a parameter list.
  std::memcpy(rgb, t.rgb, sizeof t.rgb);
  std::memcpy(index, t.index, sizeof t.index);
  std::memcpy(palette, t.palette, sizeof t.palette);
  return 0;
}
std::int16_t host_file_dialog(int kind, const char* title, const char* filters,
                              std::size_t filters_size, const char* folder,
                              const char* default_ext, int x, int y, char* folder_out,
                              std::size_t folder_size, char* name_out, std::size_t name_size) {
  log_call("host_file_dialog");
  // Returns before the core is asked, so a dialog answered this way is missing from
  // fake_host_dialogs.
  if (fake().dialog_status != 0) return fake().dialog_status;
  if (folder_out == nullptr || name_out == nullptr) return HOST_DIALOG_FAILED;
  qorhost::FileDialog d;
  d.kind = kind;
  d.title = title != nullptr ? title : "";
  d.filters = qorhost::decode_filters(filters, filters != nullptr ? filters_size : 0);
  d.folder = folder != nullptr ? folder : "";
  d.ext = default_ext != nullptr ? default_ext : "";
  d.x = x;
  d.y = y;
  const int r = fake().core->file_dialog(d);
  if (r != HOST_DIALOG_OK) return static_cast<std::int16_t>(r);
  // The extra one is for the terminator: a folder of 10 characters needs a folder_size of at least
  // 11. Both sizes are checked before either copy, so a result that does not fit leaves both
  // buffers untouched.
  if (d.folder.size() + 1 > folder_size || d.name.size() + 1 > name_size) return HOST_DIALOG_FAILED;
  std::memcpy(folder_out, d.folder.c_str(), d.folder.size() + 1);
  std::memcpy(name_out, d.name.c_str(), d.name.size() + 1);
  return HOST_DIALOG_OK;
}
// Answers from constants without running the request hook or logging; each output may be null.
void host_get_screen_metrics(int* desktop_width, int* desktop_height, int* dialog_width,
                             int* dialog_height) {
  if (desktop_width) *desktop_width = qorhost::DESKTOP_WIDTH;
  if (desktop_height) *desktop_height = qorhost::DESKTOP_HEIGHT;
  if (dialog_width) *dialog_width = qorhost::FILE_DIALOG_WIDTH;
  if (dialog_height) *dialog_height = qorhost::FILE_DIALOG_HEIGHT;
}
void host_set_notify_handler(int kind, host_notify_fn fn) {
  log_call("host_set_notify_handler " + std::to_string(kind));
  // Null removes the entry, which keeps the map free of null pointers; the notify callback relies
  // on that and calls what it finds unchecked.
  if (fn != nullptr)
    fake().notify[kind] = fn;
  else
    fake().notify.erase(kind);
}

int host_peek_window_message(window_msg* msg, int remove) {
  log_call("host_peek_window_message");
  window_msg m{};
  if (!fake().core->peek_window_message(m, remove != 0)) return 0;
  // With a null msg the call still reports whether a message was there, and with remove set that
  // message is taken and lost.
  if (msg != nullptr) *msg = m;
  return 1;
}
// Neither logged nor announced to a hook, so installing one does not trigger it. Null turns the
// hook off.
void host_set_request_hook(host_request_hook_fn hook) { fake().request_hook = hook; }

}  // extern "C"
