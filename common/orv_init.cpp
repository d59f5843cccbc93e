/*  Start-up and exit of the common runtime library: ORVinit, ORVexit_handler,
 *  the signal and exit handlers and the application number.
 *
 *  Signals (POSIX). The library's signal numbers are the system's own. The
 *  range 2..22 is installed with sigaction except the signals whose default
 *  action is not to end the process (SIGCHLD, SIGCONT, SIGTSTP, SIGTTIN,
 *  SIGTTOU; SIGKILL and SIGSTOP cannot be caught): ending the program when a
 *  child exits or the terminal stops it would turn harmless events into
 *  failures. The named signals are SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGTERM,
 *  SIGABRT and SIGQUIT (the keyboard's quit key, in place of the break key's
 *  signal); every other number is " (Unknown) ".
 *
 *  What runs inside a signal handler. ORVexit_handler formats messages,
 *  allocates, calls registered code and unloads message files, none of which
 *  is safe inside a handler. So the handler that ORVinit installs
 *  (signal_exit) does only what is async-signal-safe and leaves nothing
 *  visible undone:
 *    - the line naming the signal is formatted in the normal path, when
 *      ORVinit has loaded the message files, one per signal number, and the
 *      handler only write(2)s it to standard error, followed by the pending
 *      lines of the message stack, newest first, exactly as
 *      ORVprint_msg_stack would print them (skipped when the signal arrived
 *      while a stack operation was moving lines); in display mode 2 (never
 *      selected in this system) it writes to standard error all the same,
 *      since no message box can be shown from a handler;
 *    - signals are set to be ignored with sigaction, temporary files are
 *      removed with unlink(2), and the process ends with _exit(sig);
 *    - registered exit handlers are not called (they are arbitrary code;
 *      nothing in this system registers one) and the message files are not
 *      unloaded (the process ends; nothing of that can be seen).
 *  A direct call of ORVexit_handler runs every step in order.
 */
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "platform/msgfile/msgfile.h"

namespace {

constexpr int kFirstSignal = 2;
constexpr int kLastSignal = 22;
constexpr int kSignalNames = 23;  // 0..22
constexpr std::size_t kProgNameMax = 14;
constexpr std::size_t kSignalLineMax = MSGFILE_TEXT_MAX;

struct signal_name_row {
  int sig;
  qor_status code;
  const char* fallback;
};
constexpr signal_name_row kSignalNameRows[] = {
    {SIGINT, ORV_T_SIGINT, "SIGINT"},   {SIGQUIT, ORV_T_SIGBREAK, "SIGQUIT"},
    {SIGILL, ORV_T_SIGILL, "SIGILL"},   {SIGABRT, ORV_T_SIGABRT, "SIGABRT"},
    {SIGFPE, ORV_T_SIGFPE, "SIGFPE"},   {SIGSEGV, ORV_T_SIGSEGV, "SIGSEGV"},
    {SIGTERM, ORV_T_SIGTERM, "SIGTERM"},
};
static_assert(SIGTERM <= kLastSignal && SIGSEGV <= kLastSignal);

// Process-wide state (one instance).
volatile std::sig_atomic_t g_initialised = 0;
std::int16_t g_app_num = 1;
std::time_t g_start_time = 0;
char g_prog_name[kProgNameMax + 1] = "";
volatile std::sig_atomic_t g_signal_msg = 0;
// Option flags: cleared by ORVinit and switched on by nothing in this system.
bool g_opt_line_prefix = false;
bool g_opt_elapsed = false;
bool g_opt_print_elapsed = false;
bool g_opt_wait_return = false;

orv_exit_fn* g_exit_handlers = nullptr;
int g_exit_count = 0;
char** g_temp_files = nullptr;
int g_temp_count = 0;
char** g_msg_files = nullptr;
int g_msg_file_count = 0;

std::string g_signal_names[kSignalNames];
// The line naming each signal, formatted before any signal can need it;
// not read while they are being formatted.
char g_signal_lines[kSignalNames][kSignalLineMax] = {};
volatile std::sig_atomic_t g_signal_lines_ready = 0;

bool caught_here(int sig) {
  switch (sig) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGCONT:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      return false;
    default:
      return true;
  }
}

// Async-signal-safe.
void ignore_signals() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  for (int sig = kFirstSignal; sig <= kLastSignal; ++sig)
    if (caught_here(sig)) sigaction(sig, &sa, nullptr);
}

void fill_signal_names() {
  std::string unknown;
  if (!orv::code_text(ORV_T_SIG_UNKNOWN, unknown)) unknown = " (Unknown) ";
  for (auto& name : g_signal_names) name = unknown;
  for (const auto& row : kSignalNameRows) {
    std::string name;
    g_signal_names[row.sig] = orv::code_text(row.code, name) ? name : row.fallback;
  }
}

void prepare_signal_lines() {
  g_signal_lines_ready = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  for (int sig = 0; sig < kSignalNames; ++sig) {
    std::string line;
    g_signal_lines[sig][0] = '\0';
    if (orv::post_line(ORV_E_SIGNAL_CAUGHT, line, "%s", g_signal_names[sig].c_str()))
      std::snprintf(g_signal_lines[sig], kSignalLineMax, "%s", line.c_str());
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_signal_lines_ready = 1;
}

void write_all(const char* s, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void write_line(const char* s) {
  if (g_opt_line_prefix && s[0] != '\0' && s[0] != '*') {
    write_all(g_prog_name, std::strlen(g_prog_name));
    write_all(": ", 2);
  }
  write_all(s, std::strlen(s));
  write_all("\n", 1);
}

// The handler ORVinit installs; see the file comment for why it differs from
// a call of ORVexit_handler. Only async-signal-safe calls from here on.
void signal_exit(int sig) {
  g_initialised = 0;
  ignore_signals();
  if (g_signal_msg && g_signal_lines_ready && sig >= 1 && sig < kSignalNames &&
      g_signal_lines[sig][0] != '\0')
    write_line(g_signal_lines[sig]);
  if (!orv::stack_busy) {
    char* const* slots = orv::stack_slots();
    for (int i = orv::stack_top(); i >= 1; --i)
      if (slots[i] != nullptr) write_line(slots[i]);
  }
  for (int i = 0; i < g_temp_count; ++i)
    if (g_temp_files[i] != nullptr && g_temp_files[i][0] != '\0') ::unlink(g_temp_files[i]);
  ::_exit(sig);
}

// The variable is set to a text that is not empty (taken through wide characters).
bool project_named(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return false;
  wchar_t first = 0;
  return ORVmb_char_to_wide(&first, v, std::strlen(v)) > 0;
}

void release_path_list(char**& list, int& count) {
  for (int i = 0; i < count; ++i) ORVfree(list[i]);
  ORVfree(list);
  list = nullptr;
  count = 0;
}

// First blank-separated word of the command line, its file-name part without
// folder and extension, at most 14 characters.
void take_prog_name() {
  std::string word;
  if (FILE* f = std::fopen("/proc/self/cmdline", "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\0' && c != ' ' && c != '\t') word.push_back(char(c));
    std::fclose(f);
  }
  const std::size_t slash = word.find_last_of('/');
  if (slash != std::string::npos) word.erase(0, slash + 1);
  const std::size_t dot = word.find_last_of('.');
  if (dot != std::string::npos && dot > 0) word.erase(dot);
  std::snprintf(g_prog_name, sizeof g_prog_name, "%s", word.c_str());
}

void show_stack(int sig) {
  int mode = ORV_DISP_PRINT;
  if (!qor_ok(ORVget_msg_disp_mode(&mode, nullptr))) mode = ORV_DISP_PRINT;
  if (mode == ORV_DISP_LOG_BOX)
    ORVflush_error_log(static_cast<std::uint32_t>(sig), nullptr);
  else
    ORVprint_msg_stack(nullptr);
}

void report_elapsed() {
  if (g_opt_print_elapsed) std::fputc('\n', stderr);
  const long secs = static_cast<long>(std::difftime(std::time(nullptr), g_start_time));
  std::tm t{};
  t.tm_hour = static_cast<int>(secs / 3600);  // hours not limited to 24
  t.tm_min = static_cast<int>(secs / 60 % 60);
  t.tm_sec = static_cast<int>(secs % 60);
  std::string format;
  if (!orv::code_text(ORV_T_ELAPSED_FORMAT, format)) {
    ORVclear_msg_stack();
    format = "%H:%M:%S";
  }
  char text[50] = "";
  std::strftime(text, sizeof text, format.c_str(), &t);
  if (g_opt_print_elapsed) ORVprint_msg(ORV_T_ELAPSED, "%s", text);
}

}  // namespace

namespace orv {
const char* prog_name() { return g_prog_name; }
bool line_prefix() { return g_opt_line_prefix; }
}  // namespace orv

void ORVset_app_num(std::int16_t num) { g_app_num = num; }
int ORVapp_num_is_943() { return g_app_num == ORV_APP_NUM_QOR ? 1 : 0; }

qor_status ORVset_signal_handler(orv_signal_fn handler, int first, int last, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  if (first == 0 && last == 0) {
    first = kFirstSignal;
    last = kLastSignal;
  }
  if (last < first) {
    ORVpost_msg(ORV_E_SIGNAL_RANGE, "");
    s = ORV_E_SIGNAL_RANGE;
  } else {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigfillset(&sa.sa_mask);  // no second signal while the handler runs
    sa.sa_flags = SA_RESTART;
    for (int sig = first; sig <= last; ++sig)
      if (caught_here(sig)) sigaction(sig, &sa, nullptr);  // unknown numbers: ignored
  }
  if (st) *st = s;
  return s;
}

qor_status ORVadd_exit_handler(orv_exit_fn fn, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  bool listed = false;
  for (int i = 0; i < g_exit_count; ++i) listed = listed || g_exit_handlers[i] == fn;
  if (!listed) {
    const std::size_t bytes = sizeof(orv_exit_fn) * static_cast<std::size_t>(g_exit_count + 1);
    void* grown = g_exit_count == 0 ? ORVmalloc(bytes) : ORVrealloc(g_exit_handlers, bytes);
    if (grown == nullptr) {
      ORVfree(g_exit_handlers);
      g_exit_handlers = nullptr;
      g_exit_count = 0;
      ORVpost_msg(ORV_E_EXIT_HANDLER_MEMORY, "");
      s = ORV_E_EXIT_HANDLER_MEMORY;
    } else {
      g_exit_handlers = static_cast<orv_exit_fn*>(grown);
      g_exit_handlers[g_exit_count++] = fn;
    }
  }
  if (st) *st = s;
  return s;
}

qor_status ORVinit(int take_name, const char (*paths)[ORV_PATH_SLOT], int n, qor_status* st) {
  qor_status result = ORV_S_SUCCESS;
  if (st) *st = result;
  if (g_initialised) return result;

  auto fail = [&](qor_status code) {
    if (st) *st = code;
    return code;
  };

  if (std::setlocale(LC_CTYPE, "") == nullptr || std::setlocale(LC_MONETARY, "") == nullptr ||
      std::setlocale(LC_TIME, "") == nullptr) {
    ORVpush_msg_lines("Error setting the locale");
    return fail(ORV_E_LOCALE);
  }

  g_start_time = std::time(nullptr);
  std::fflush(stdout);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);

  fill_signal_names();
  prepare_signal_lines();
  ORVset_signal_handler(signal_exit, 0, 0, nullptr);

  g_opt_line_prefix = g_opt_elapsed = g_opt_print_elapsed = g_opt_wait_return = false;
  ORVfree(g_exit_handlers);
  g_exit_handlers = nullptr;
  g_exit_count = 0;
  release_path_list(g_temp_files, g_temp_count);
  release_path_list(g_msg_files, g_msg_file_count);
  orv::clear_project_tables();
  g_signal_msg = 1;
  ORVclear_msg_stack();

  g_prog_name[0] = '\0';
  if (take_name != 0) take_prog_name();

  if (n > 0) {
    if (paths == nullptr) {
      ORVpost_msg(ORV_E_NULL_ARG, "%d%s", 2, "ORVinit");
      return fail(ORV_E_NULL_ARG);
    }
    g_msg_files = static_cast<char**>(ORVcalloc(static_cast<std::size_t>(n), sizeof(char*)));
    if (g_msg_files == nullptr) {
      ORVpost_msg(ORV_E_NO_MEMORY, "");
      return fail(ORV_E_NO_MEMORY);
    }
    for (int i = 0; i < n; ++i) {
      const std::string path(paths[i], strnlen(paths[i], ORV_PATH_SLOT));
      const int r = msgfile_open(path.c_str(), MSGFILE_OPT_SKIP_LOADED | 1);
      if (r == MSGFILE_ALREADY_LOADED) continue;
      if (r != MSGFILE_LOADED) {
        // The files loaded so far stay on the list, so that the exit handler
        // unloads them.
        std::string line;
        if (!orv::format_text(ORV_E_MSG_FILE_LOAD, line, "%s", path.c_str()))
          line = "Error initializing message file '" + path + "'";
        ORVpush_msg_lines(line.c_str());
        return fail(ORV_E_MSG_FILE_LOAD);
      }
      char* copy = orv::copy_text(path);
      if (copy == nullptr) {
        msgfile_close(path.c_str());
        ORVpost_msg(ORV_E_NO_MEMORY, "");
        return fail(ORV_E_NO_MEMORY);
      }
      g_msg_files[g_msg_file_count++] = copy;
    }
  }

  // 8. The product file, for its effects (the cache, the product variables).
  {
    prd_rec* products = nullptr;
    int count = 0;
    qor_status ps = ORV_S_SUCCESS;
    if (!qor_ok(ORVget_all_prds(&products, &count, &ps))) {
      if (ps != ORV_E_PRODUCT_FILE) ORVpost_msg(ORV_E_PRODUCT_FILE, "");
      return fail(ORV_E_PRODUCT_FILE);
    }
    orv::free_prds(products, count);
  }

  // 9. The project definition file and the project tables.
  if (project_named("ORVPRJFILE") || project_named("ACTIVEPROJECT")) {
    qor_status ls = ORV_S_SUCCESS;
    ORVload_prj_def(&ls);
    if (ls == ORV_E_PRJ_NO_SCHEMA)
      result = ORV_S_NO_SCHEMA;
    else if (ls == ORV_E_NO_PROJECT)
      result = ORV_E_NO_PROJECT;
    else if (!qor_ok(ls)) {
      ORVpost_msg(ORV_E_PRJ_FILE, "");
      result = ORV_E_PRJ_FILE;
    }
    if (ORVis_admin_schema(nullptr) && !ORVapp_num_is_943()) {
      ORVpost_msg(ORV_E_ADMIN_SCHEMA, "");
      return fail(ORV_E_ADMIN_SCHEMA);
    }
    result = orv::read_project_tables(result);
    if (result == ORV_E_OWN_TEXT_MISSING) return fail(result);
  }

  fill_signal_names();
  prepare_signal_lines();
  g_initialised = 1;
  if (st) *st = result;
  return result;
}

int ORVexit_handler(int sig) {
  g_initialised = 0;
  fill_signal_names();
  ignore_signals();

  if (g_signal_msg) {
    if (sig < 0)
      ORVpost_msg(ORV_E_UNKNOWN_SIGNAL, "%d", sig);
    else if (sig >= 1 && sig <= kLastSignal)
      ORVpost_msg(ORV_E_SIGNAL_CAUGHT, "%s", g_signal_names[sig].c_str());
  }

  // Last registered first; the list is taken first so that a handler that
  // registers again cannot make this loop run for ever.
  orv_exit_fn* handlers = g_exit_handlers;
  const int count = g_exit_count;
  g_exit_handlers = nullptr;
  g_exit_count = 0;
  for (int i = count - 1; i >= 0; --i) handlers[i]();
  ORVfree(handlers);

  for (int i = 0; i < g_temp_count; ++i)
    if (g_temp_files[i] != nullptr && g_temp_files[i][0] != '\0') std::remove(g_temp_files[i]);
  release_path_list(g_temp_files, g_temp_count);

  show_stack(sig);

  if (g_opt_elapsed) report_elapsed();

  for (int i = 0; i < g_msg_file_count; ++i) {
    if (g_msg_files[i] == nullptr || g_msg_files[i][0] == '\0') continue;
    const int r = msgfile_close(g_msg_files[i]);
    if (r != 1) ORVpost_msg(ORV_E_MSG_FILE_UNLOAD, "%d%s", r, g_msg_files[i]);
  }
  release_path_list(g_msg_files, g_msg_file_count);

  show_stack(sig);

  if (g_opt_wait_return) ORVwait_for_return(nullptr, nullptr);

  if (sig >= 1 && sig <= kLastSignal) std::exit(sig);
  return sig;
}
