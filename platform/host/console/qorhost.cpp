/*  qorhost: the console CAD host. Opens a design file, starts the program
 *  beside itself with the key of the link in MSGKEY, serves the program's
 *  host calls over the link, and feeds it the user's input lines.
 *
 *    qorhost DESIGN_FILE [SCRIPT]
 *
 *  Every change of a message field is printed as "[N] text". The program's
 *  standard error passes through. The console ends at the end of the input
 *  or on exit, with the program's exit status.
 */
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "platform/host/host.h"
#include "platform/host/host_core.h"
#include "platform/host/link_protocol.h"

namespace {

using qorlink::Reader;
using qorlink::Writer;

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: qorhost DESIGN_FILE [SCRIPT]\n"
               "Starts the program (qor beside qorhost, or $QOR_PROGRAM) on the design file and\n"
               "serves it as its host. QORDIR passes to the program from the environment.\n"
               "The program reads and writes the design file's elements through the host:\n"
               "the scan by type, raw reads, appends before the end marker and writes in\n"
               "place, each on the disk before it is answered (see docs/host-link.md).\n"
               "The host key-in \"file design\" writes the unit settings into its header.\n"
               "The colour table is the design file's colour-table element, else the default\n"
               "table of 256 colours.\n"

               "Each run gives the program a TCBKEY of its own and removes the program's\n"
               "shared records of that key at its end; a TCBKEY set in the environment\n"
               "passes on unchanged and its records stay.\n\n%s",
               qorhost::input_lines_help());
}

// State of one run, shared by main, the request handler and the hooks. The flags filter, on_exit
// and on_new_design say which callbacks the program has asked for; hooks_of and end_program leave
// a callback out while its flag is false.
struct Session {
  int fd = -1;
  pid_t child = -1;
  bool gone = false;  // the program closed the link
  bool filter = false, on_exit = false, on_new_design = false;
  bool input_ended = false;
  std::set<int> notify;  // notification kinds the program subscribed to
  std::string prompt = "> ";
  qorhost::HostCore* core = nullptr;
};

// Declared early because callback and handle_request call each other.
bool handle_request(Session& s, std::uint16_t op, Reader& in);

// Sends a callback and serves the program's requests until its answer.
bool callback(Session& s, const Writer& cb, std::vector<unsigned char>& answer) {
  // Once gone is set, nothing more is sent and every later callback fails at once.
  if (s.gone || !qorlink::send_frame(s.fd, cb.bytes())) {
    s.gone = true;
    return false;
  }
  std::vector<unsigned char> frame;
  for (;;) {
    if (!qorlink::recv_frame(s.fd, frame)) {
      s.gone = true;
      return false;
    }
    // While the program works out its answer it may make host calls of its own, so the loop serves
    // those until a CB_REPLY frame comes. Such a call can start another callback, and the
    // innermost one then takes the next answer.
    Reader in(frame);
    const std::uint16_t kind = in.u16();
    if (kind == qorlink::CB_REPLY) {
      answer.assign(frame.begin() + 2, frame.end());
      return true;
    }
    if (!handle_request(s, kind, in)) {
      s.gone = true;
      return false;
    }
  }
}

// Built anew for each wait from the flags in force then, so a filter or new-design handler
// registered by one request takes effect at the next wait. The lambdas keep a reference to the
// session, which must outlive them.
qorhost::HostHooks hooks_of(Session& s, bool idle_given) {
  qorhost::HostHooks h;
  if (idle_given)
    h.idle = [&s] {
      std::vector<unsigned char> a;
      if (!callback(s, Writer(qorlink::CB_IDLE), a)) return INPUT_IDLE;
      Reader in(a);
      const int r = in.i32();
      return in.failed() ? INPUT_IDLE : r;
    };
  if (s.filter)
    h.filter = [&s](input_rec& rec, const std::string& text) {
      std::vector<unsigned char> a;
      if (!callback(s, Writer(qorlink::CB_KEY_IN_FILTER).text(text), a)) return -1;
      Reader in(a);
      const int r = in.i32();
      const auto bytes = in.blob();
      if (in.failed()) return -1;
      // An empty answer (a program that fills no record) copies nothing.
      std::memset(rec.bytes, 0, sizeof rec.bytes);
      // The copy is cut to the size of the record, and a shorter answer leaves zeros behind it.
      if (!bytes.empty())
        std::memcpy(rec.bytes, bytes.data(), std::min(bytes.size(), sizeof rec.bytes));
      return r;
    };
  if (s.on_new_design)
    h.on_new_design = [&s] {
      std::vector<unsigned char> a;
      callback(s, Writer(qorlink::CB_NEW_DESIGN), a);
    };
  // Installed without a condition, since the program can subscribe or unsubscribe while a wait is
  // running; the set is looked up at each event.
  h.notify = [&s](int kind, std::int32_t arg, const std::vector<std::uint32_t>& values) {
    if (s.notify.count(kind) == 0) return;
    std::vector<unsigned char> a;
    callback(s,
             Writer(qorlink::CB_NOTIFY).i32(kind).i32(arg).blob(values.data(), 4 * values.size()),
             a);
  };
  h.gone = [&s] { return s.gone; };
  return h;
}

bool reply(Session& s, const Writer& w) { return qorlink::send_frame(s.fd, w.bytes()); }

// Ends the program: the exit hook when it has one, else the link closes.
void end_program(Session& s) {
  // With gone already set there is no one to call. Setting it afterwards ends the loop in main,
  // which closes the link.
  if (s.on_exit && !s.gone) {
    std::vector<unsigned char> a;
    callback(s, Writer(qorlink::CB_EXIT), a);
  }
  s.gone = true;
}

// Reads the arguments in the order they lie in the frame, calls the core and sends one reply.
// False ends the session: the program was ended, the request was unknown or malformed, or the
// reply could not be sent.
bool handle_request(Session& s, std::uint16_t op, Reader& in) {
  qorhost::HostCore& core = *s.core;
  // Starts as a bare reply, so an operation with no result still answers and the program is not
  // left waiting.
  Writer out(qorlink::REPLY);
  switch (op) {
    case qorlink::OP_ATTACH: {
      // These fields are not used but must be read to reach the prompt behind them.
      in.i32();
      in.text();
      in.text();
      const std::string prompt = in.text();
      if (!prompt.empty()) s.prompt = prompt + " ";
      out.i16(0);
      break;
    }
    case qorlink::OP_DETACH:
    case qorlink::OP_ENABLE_INPUT_DELIVERY:
    case qorlink::OP_START_COMMAND:
      break;
    case qorlink::OP_END_INPUT:
      s.input_ended = true;
      break;
    case qorlink::OP_SET_TASK_ID:
      core.set_task_id(in.text());
      break;
    case qorlink::OP_GET_TCB_VAR: {
      const std::string name = in.text();
      const int words = in.i32();
      // A count outside 1..512 gives status 2 without asking the core. Otherwise the buffer is two
      // bytes a word, at most 1024.
      std::vector<unsigned char> v(words > 0 && words <= 512 ? static_cast<std::size_t>(words) * 2
                                                             : 0);
      std::int16_t st = words > 0 && words <= 512 ? core.get_setting(name, words, v.data()) : 2;
      // A successful answer has the length of the setting, not the length asked for: 4 words asked
      // make an 8-byte buffer, and a setting of 6 bytes sends 6.
      if (st == 0) {
        const auto held = core.setting(name);
        v.resize(held ? held->size() : 0);
      }
      out.i16(st).blob(v.data(), st == 0 ? v.size() : 0);
      break;
    }
    case qorlink::OP_SET_TCB_VAR: {
      const std::string name = in.text();
      const int words = in.i32();
      auto bytes = in.blob();
      if (words > 0 && words <= 512) {
        // Makes the data exactly as long as the core is told: for 3 words, 2 bytes sent are filled
        // up with zeros to 6, and 10 are cut to 6.
        bytes.resize(static_cast<std::size_t>(words) * 2);
        out.i16(core.set_setting(name, words, bytes.data()));
      } else {
        out.i16(2);
      }
      break;
    }
    case qorlink::OP_LOAD_COMMAND_TABLE:
      out.i16(core.load_command_table(in.text()));
      break;
    case qorlink::OP_SET_KEY_IN_FILTER:
      s.filter = in.i32() != 0;
      break;
    case qorlink::OP_SET_EXIT_HANDLER:
      s.on_exit = in.i32() != 0;
      break;
    case qorlink::OP_SET_NEW_DESIGN_HANDLER:
      s.on_new_design = in.i32() != 0;
      break;
    case qorlink::OP_SET_COMMAND_CLASS_MASK: {
      // Two statements, because C++ does not fix the order in which the arguments of one call are
      // evaluated, and the words could be swapped.
      const std::uint32_t w0 = in.u32();
      const std::uint32_t w1 = in.u32();
      core.set_class_mask(w0, w1);
      break;
    }
    case qorlink::OP_SET_INPUT_WAKE_MASK:
      in.i32();
      break;
    case qorlink::OP_WAIT_TOP_LEVEL_INPUT:
    case qorlink::OP_WAIT_COMMAND_INPUT: {
      const bool idle_given = in.i32() != 0;  // form lines reach the program only then
      const bool top = op == qorlink::OP_WAIT_TOP_LEVEL_INPUT;
      input_rec rec{};
      char sender[16] = {};
      auto h = hooks_of(s, idle_given);
      // The wait can run hooks, which send callbacks over this same link before the reply below
      // goes out; that is why callback has to serve nested requests.
      const int r = s.input_ended ? qorhost::WAIT_END : core.wait(top, rec, sender, h);
      if (r == qorhost::WAIT_END) {
        end_program(s);
        return false;
      }
      out.i32(r).blob(rec.bytes, sizeof rec.bytes);
      if (top) out.text(sender);
      break;
    }
    case qorlink::OP_BEGIN_COMMAND:
    case qorlink::OP_END_COMMAND:
      in.text();
      break;
    case qorlink::OP_FINISH_COMMAND: {
      const int result = in.i32();
      auto rec = in.blob();
      // The core gets a bare pointer without a length, so the record is brought to full size
      // first.
      rec.resize(INPUT_REC_SIZE);
      core.finish_command(result, rec.data());
      break;
    }
    case qorlink::OP_QUEUE_INPUT: {
      const auto rec = in.blob();
      out.i16(core.queue_input(rec.data(), static_cast<int>(rec.size())));
      break;
    }
    case qorlink::OP_SEND_KEY_IN:
      out.i16(core.send_key_in(in.text()));
      break;
    case qorlink::OP_SHOW_MESSAGE: {
      const std::int16_t field = in.i16();
      out.i16(core.show_message(field, in.text()));
      break;
    }
    case qorlink::OP_SHOW_MSG_BOX: {
      const std::string caption = in.text();
      const std::string text = in.text();
      out.i32(core.show_msg_box(caption, text, in.i32()));
      break;
    }
    case qorlink::OP_RESET_INPUT_STATE:
      core.reset_input_state();
      break;
    case qorlink::OP_GET_COLOR_TABLE: {
      const int screen = in.i32();
      const qorhost::ColorTable& t = core.colors();
      if (screen != 0) {
        // Screen 0 is the one with a table. The refusal still carries three blobs, empty, so the
        // reply keeps the same fields.
        out.i16(1).blob(nullptr, 0).blob(nullptr, 0).blob(nullptr, 0);
        break;
      }
      out.i16(0).blob(t.rgb, sizeof t.rgb).blob(t.index, sizeof t.index)
          .blob(t.palette, sizeof t.palette);
      break;
    }
    case qorlink::OP_FILE_DIALOG: {
      qorhost::FileDialog d;
      d.kind = in.i32();
      d.title = in.text();
      const auto filters = in.blob();
      d.filters = qorhost::decode_filters(reinterpret_cast<const char*>(filters.data()),
                                          filters.size());
      d.folder = in.text();
      d.ext = in.text();
      d.x = in.i32();
      d.y = in.i32();
      // Checked before the dialog opens, so a cut-off request does not put a question to the user;
      // the check after the switch then ends the session.
      if (in.failed()) break;
      const int r = core.file_dialog(d);
      out.i16(static_cast<std::int16_t>(r)).text(d.folder).text(r == HOST_DIALOG_OK ? d.name : "");
      break;
    }
    case qorlink::OP_GET_SCREEN_METRICS:
      out.i32(qorhost::DESKTOP_WIDTH).i32(qorhost::DESKTOP_HEIGHT).i32(qorhost::FILE_DIALOG_WIDTH)
          .i32(qorhost::FILE_DIALOG_HEIGHT);
      break;
    case qorlink::OP_SET_NOTIFY_HANDLER: {
      const int kind = in.i32();
      if (in.i32() != 0)
        s.notify.insert(kind);
      else
        s.notify.erase(kind);
      break;
    }
    case qorlink::OP_PEEK_WINDOW_MESSAGE: {
      window_msg m{};
      if (!core.peek_window_message(m, in.i32() != 0)) {
        out.i32(0);
        break;
      }
      // strnlen stops at the given limit, so a text without a terminator is not read past it.
      out.i32(1).i32(m.action).i32(m.form).i32(m.gadget).i32(m.row).f64(m.value)
          .text(std::string(m.text, ::strnlen(m.text, WINDOW_MSG_TEXT_MAX)));
      break;
    }
    case qorlink::OP_START_ELEMENT_SCAN: {
      const std::uint16_t block = in.u16(), byte_offset = in.u16();
      std::uint16_t mask[4];
      for (auto& m : mask) m = in.u16();
      out.i16(core.start_element_scan(block, byte_offset, mask, in.text()));
      break;
    }
    case qorlink::OP_READ_NEXT_ELEMENT: {
      const int words = in.i32();
      // A count out of range gets a two-byte buffer and is passed on unchanged, so the status for
      // it comes from the core.
      std::vector<unsigned char> buf(
          words > 0 && words <= HOST_ELEM_MAX_WORDS ? static_cast<std::size_t>(words) * 2 : 2);
      qorhost::HostCore::ElementRead r;
      const std::int16_t st = core.read_next_element(buf.data(), words, r);
      out.i16(st).u16(r.block).u16(r.word_offset).i32(r.words_to_follow).blob(buf.data(), r.copied);
      break;
    }
    case qorlink::OP_END_ELEMENT_SCAN:
      core.end_element_scan();
      break;
    case qorlink::OP_READ_DESIGN_ELEMENT: {
      const std::uint16_t block = in.u16(), byte_offset = in.u16();
      const int words = in.i32();
      std::vector<unsigned char> buf(
          words > 0 && words <= HOST_ELEM_MAX_WORDS ? static_cast<std::size_t>(words) * 2 : 2);
      const std::int16_t st = core.read_design_element(block, byte_offset, words, buf.data());
      out.i16(st).blob(buf.data(), st == HOST_ELEM_DONE ? static_cast<std::size_t>(words) * 2 : 0);
      break;
    }
    case qorlink::OP_WRITE_DESIGN_ELEMENT: {
      const std::uint16_t block = in.u16(), byte_offset = in.u16();
      const int raw = in.i32();
      const auto element = in.blob();
      // The element must hold what the write takes from it.
      std::size_t need = raw > 0 ? static_cast<std::size_t>(raw) : 4;
      // With raw at 0 the element gives its own length: bytes 2 and 3, low byte first, count the
      // words after the first four bytes. A count of 10 needs 2 * 10 + 4 = 24 bytes, and a shorter
      // blob is refused before the core reads it.
      if (raw == 0 && element.size() >= 4)
        need = 2 * static_cast<std::size_t>(element[2] | (element[3] << 8)) + 4;
      out.i16(element.size() < need
                  ? static_cast<std::int16_t>(HOST_ELEM_BAD_LENGTH)
                  : core.write_design_element(block, byte_offset, raw, element.data()));
      break;
    }
    default:
      std::fprintf(stderr, "qorhost: unknown request %u from the program\n", op);
      return false;
  }
  if (in.failed()) {
    std::fprintf(stderr, "qorhost: malformed request %u from the program\n", op);
    return false;
  }
  return reply(s, out);
}

// The program's shared records are named after TCBKEY ("/QOR_<key>" and
// these suffixes); the console gives each run its own key and removes the
// records of that key when the run ends.
constexpr const char* kRecordSuffixes[] = {"-prim_cs",     "-sec_cs",      "-p_to_s_dt",
                                           "-uom_tables",  "-active_file", "-load_gen"};

// Joins the process id and the time in nanoseconds, both in hex, so that runs side by side, or
// later ones with a reused id, get different keys. Process 6699 gives a key that starts with
// qh1a2b and a dot.
std::string make_run_key() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  char key[40];
  std::snprintf(key, sizeof key, "qh%x.%llx", static_cast<unsigned>(::getpid()),
                static_cast<unsigned long long>(t.tv_sec) * 1000000000ull +
                    static_cast<unsigned long long>(t.tv_nsec));
  return key;
}

void remove_records(const std::string& key) {
  // The result is ignored, since the program need not have made each record; unlinking a name that
  // does not exist just fails.
  for (const char* s : kRecordSuffixes) ::shm_unlink(("/QOR_" + key + s).c_str());
}

// QOR_PROGRAM wins unless it is empty, then comes qor in the folder of this executable. The bare
// name is the last resort, and execl does not search PATH, so it means the current folder.
std::string program_path() {
  if (const char* p = std::getenv("QOR_PROGRAM"); p != nullptr && *p != '\0') return p;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "qor";
  return (self.parent_path() / "qor").string();
}

}  // namespace

int main(int argc, char** argv) {
  // Writing to a link the program has closed must fail with an error that sets gone, not kill the
  // console. An ignored signal stays ignored across exec, so the program starts with it ignored
  // too.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  if (argc < 2 || argc > 3) {
    usage(stderr);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  std::ifstream script;
  if (argc == 3) {
    script.open(argv[2]);
    if (!script) {
      std::fprintf(stderr, "qorhost: cannot open script %s\n", argv[2]);
      return 2;
    }
  }
  std::istream& input = argc == 3 ? static_cast<std::istream&>(script) : std::cin;
  const bool interactive = argc == 2 && ::isatty(STDIN_FILENO);

  Session s;
  // The core reaches the outside through three functions: one prints a line, one reads the next
  // input line and returns false at the end, one writes notes to standard error. The reader holds
  // s and input by reference, so both must outlive the core.
  qorhost::HostCore core(
      [](const std::string& line) { std::printf("%s\n", line.c_str()); },
      [&](std::string& line) {
        if (interactive) {
          std::printf("%s", s.prompt.c_str());
          std::fflush(stdout);
        }
        return static_cast<bool>(std::getline(input, line));
      },
      [](const std::string& note) { std::fprintf(stderr, "qorhost: %s\n", note.c_str()); });
  core.interactive = interactive;
  s.core = &core;

  std::string error;
  if (!core.open_design(argv[1], error)) {
    std::fprintf(stderr, "qorhost: cannot open design file %s: %s\n", argv[1], error.c_str());
    return 2;
  }
  std::printf("design: %s (%s)\n", std::filesystem::path(argv[1]).filename().c_str(),
              core.design().is_3d ? "3-D" : "2-D");

  // A TCBKEY given to the console is the caller's: it passes on and its
  // records stay. Otherwise this run has a key of its own.
  std::string run_key;
  if (const char* k = std::getenv("TCBKEY"); k == nullptr || *k == '\0') {
    run_key = make_run_key();
    ::setenv("TCBKEY", run_key.c_str(), 1);
  }

  int fds[2];
  // Both ends close on exec, so the program does not inherit the console's end, which could keep
  // the link open after the console closes it.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    std::perror("qorhost: socketpair");
    return 2;
  }
  const std::string program = program_path();
  // Text still buffered would be copied by the fork and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("qorhost: fork");
    return 2;
  }
  if (child == 0) {
    // The program's end of the link survives exec; its number is the key.
    const int keep = ::dup(fds[1]);
    // dup gives a descriptor without the close-on-exec flag. _exit skips the exit handlers copied
    // from the parent, and 127 is the shell's status for a command that cannot be started.
    if (keep < 0) _exit(127);
    ::setenv("MSGKEY", std::to_string(keep).c_str(), 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::fprintf(stderr, "qorhost: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    _exit(127);
  }
  ::close(fds[1]);
  // With the console's copy of the program's end closed, recv_frame can see the link end when the
  // program exits, and the loop below stops.
  s.fd = fds[0];
  s.child = child;

  std::vector<unsigned char> frame;
  while (!s.gone && qorlink::recv_frame(s.fd, frame)) {
    Reader in(frame);
    const std::uint16_t op = in.u16();
    if (!handle_request(s, op, in)) break;
  }
  ::close(s.fd);
  // The link was closed first, so a program still reading from it gets the end of file and can
  // leave; waiting with it open could block both sides.
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Comes after the wait, because the program may use the records until it exits.
  if (!run_key.empty()) remove_records(run_key);
  // Exit status 3 returns 3; an end by signal 11 returns 139, as shells report it.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}
