// Fuzz target: the console's input lines and command table, through the
// host's waits.
//
// Input: a mode byte, the command table text up to the first NUL, then the
// input lines.
// Contracts: a table that loads has entries of at least one lower-case
// word; what find_command leaves of a key-in is its end; a data point
// line gives finite coordinates; a form line gives a known action, labels
// that are not negative and a terminated text of its limit; every wait ends with an input kind the
// program knows, a record whose length word fits the record, and ends at
// the end of the lines.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "platform/host/fuzz/console_fuzz.h"
#include "qor/window_msg.h"
#include "platform/host/host_core.h"

namespace {

std::string g_design;  // a copy of the sample design file

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string bytes = console_fuzz::sample_design_bytes();
  g_design = qor_fuzz_write("design.dgn", bytes.data(), bytes.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const auto mode = in.take<std::uint8_t>();
  const std::string table_text = in.take_until('\0');
  const std::vector<std::string> lines = console_fuzz::split_lines(in.rest(), 200);

  // The table on its own.
  const std::string table_path = qor_fuzz_write("qorcmds.rsc", table_text.data(), table_text.size());
  std::vector<qorhost::CommandEntry> table;
  std::string error;
  if (qorhost::load_command_table(table_path, table, error)) {
    for (const auto& e : table) {
      QOR_FUZZ_REQUIRE(!e.words.empty(), "entry 0x%x without words", unsigned(e.number));
      for (const auto& w : e.words)
        for (char c : w) QOR_FUZZ_REQUIRE(!(c >= 'A' && c <= 'Z'), "word %s not lower case", w.c_str());
    }
  } else {
    QOR_FUZZ_REQUIRE(!error.empty(), "a refused table without a reason");
  }

  // Each line on its own.
  for (const std::string& line : lines) {
    const qorhost::InputLine l = qorhost::parse_input_line(line);
    if (l.kind == qorhost::InputLine::Point)
      QOR_FUZZ_REQUIRE(std::isfinite(l.xyz[0]) && std::isfinite(l.xyz[1]) && std::isfinite(l.xyz[2]),
                       "point line '%s'", line.c_str());
    if (l.kind == qorhost::InputLine::Form)
      QOR_FUZZ_REQUIRE(l.form.action >= WINDOW_MSG_FIELD && l.form.action <= WINDOW_MSG_FORMS &&
                           l.form.form >= 0 && l.form.gadget >= 0 && l.form.row >= 0 &&
                           std::isfinite(l.form.value) &&
                           std::memchr(l.form.text, 0, sizeof l.form.text) != nullptr,
                       "form line '%s'", line.c_str());
    if (l.kind == qorhost::InputLine::KeyIn) {
      std::string rest;
      if (qorhost::find_command(table, l.text, rest))
        QOR_FUZZ_REQUIRE(rest.size() <= l.text.size() &&
                             l.text.compare(l.text.size() - rest.size(), rest.size(), rest) == 0,
                         "rest '%s' of '%s'", rest.c_str(), l.text.c_str());
    }
  }

  // The lines through the host's waits, as the console serves them.
  std::size_t next = 0;
  qorhost::HostCore core([](const std::string&) {},
                         console_fuzz::line_source(lines, next, g_design),
                         [](const std::string&) {});
  core.interactive = (mode & 1) != 0;
  QOR_FUZZ_REQUIRE(core.open_design(g_design, error), "sample design: %s", error.c_str());
  core.load_command_table(table_path);
  core.set_task_id("QOR132");
  qorhost::HostHooks hooks;
  int filter_calls = 0;
  if (mode & 2)
    hooks.filter = [&](input_rec& rec, const std::string& text) {
      // Every third key-in is the program's: a coordinate key-in record.
      if (++filter_calls % 3 != 0) return -1;
      rec_set_i16(rec.bytes, 0, 550);
      rec_set_i16(rec.bytes, 2, static_cast<std::int16_t>(60 + std::min<std::size_t>(text.size(), 300)));
      return 0;
    };
  hooks.on_new_design = [] {};
  // A program that pumps its window messages in the idle hook (every other
  // wait has it when mode bit 4 is set).
  int pumped = 0;
  const auto idle = [&] {
    window_msg m{};
    while (core.peek_window_message(m, true)) ++pumped;
    return INPUT_IDLE;
  };
  for (int waits = 0; waits < 1000; ++waits) {
    input_rec rec{};
    char sender[16];
    const bool top = ((mode >> 2) + waits) % 2 == 0;
    hooks.idle = nullptr;
    if ((mode & 16) && waits % 2 == 0) hooks.idle = idle;
    const int r = core.wait(top, rec, sender, hooks);
    if (r == qorhost::WAIT_END) break;
    QOR_FUZZ_REQUIRE(r == INPUT_COMMAND || r == INPUT_DATA_POINT || r == INPUT_RESET ||
                         r == INPUT_KEY_IN || r == INPUT_OTHER || (r == INPUT_IDLE && hooks.idle),
                     "wait answered %d", r);
    window_msg left{};
    QOR_FUZZ_REQUIRE(!core.peek_window_message(left, false), "a window message left after the hook");
    QOR_FUZZ_REQUIRE(std::memchr(sender, 0, sizeof sender) != nullptr, "sender not terminated");
    const int len = rec_get_i16(rec.bytes, INPUT_REC_LEN_OFFSET);
    QOR_FUZZ_REQUIRE(len >= 0 && len <= static_cast<int>(INPUT_REC_SIZE), "record length %d", len);
    // A command that arrives while a command prompts goes back to the queue.
    if (r == INPUT_COMMAND && (mode & 8)) {
      QOR_FUZZ_REQUIRE(core.queue_input(rec.bytes, len > 0 ? len : 60) == 0 || len > 400,
                       "queue refused a record of %d bytes", len);
    }
    QOR_FUZZ_REQUIRE(next <= lines.size(), "read past the lines");
  }
  QOR_FUZZ_REQUIRE(pumped <= static_cast<int>(lines.size()), "%d window messages", pumped);
  return 0;
}
