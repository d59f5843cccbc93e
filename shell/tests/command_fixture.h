// Fixture of the command tests: the fake host on the sample design file, the
// shipped message files and units, and the live records of test_systems.h
// with 100 design units per metre.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "model/projection_select.h"
#include "model/tests/test_units.h"
#include "platform/host/fake_host.h"
#include "qor/status_services.h"
#include "qor/status_shell.h"
#include "services/services.h"
#include "shell/commands.h"
#include "shell/tests/test_systems.h"
#include "storage/active_file.h"

namespace cmdtest {

inline constexpr double kUorPerM = 100.0;

inline const std::string kDesign = std::string(QOR_TEST_SOURCE_DIR) + "/../samples/sample_2d.dgn";

// The design file the live records were loaded from.
inline void set_active_file(const std::string& path) {
  static char record[QOR_ACTIVE_FILE_SIZE];
  std::memset(record, 0, sizeof record);
  std::strncpy(record, path.c_str(), sizeof record - 1);
  QORactive_file = record;
}

// The first text lookup loads the message files, as the start-up does.
inline void load_message_files() {
  char t[QOR_MSG_TEXT_MAX];
  qor_status st = 0;
  QORget_msg_text(QOR_S_SUCCESS, t, &st);
  ASSERT_TRUE(qor_ok(st));
}

// A command-table record of the number with the argument text.
inline command_rec table_record(std::int32_t number, const char* args = "") {
  command_rec c{};
  c.type = COMMAND_REC_TYPE;
  c.length = static_cast<std::int16_t>(COMMAND_REC_HEADER + std::strlen(args));
  c.one = 1;
  std::strcpy(c.dest_task, "QOR132");
  c.cmd_class = 1;
  c.number = number;
  std::strcpy(c.task_id, "QOR132");
  std::strcpy(c.text, args);
  return c;
}
// Lines of one message field ("[N] text" without the prefix; "" = cleared),
// from the console line `from` on.
inline std::vector<std::string> field_lines(int n, std::size_t from = 0) {
  std::vector<std::string> out;
  const std::string tag = "[" + std::to_string(n) + "]";
  const auto lines = fake_host_lines();
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(tag, 0) == 0)
      out.push_back(lines[i].size() > tag.size() ? lines[i].substr(tag.size() + 1) : "");
  return out;
}
// Texts shown in field 1 (clearings left out).
inline std::vector<std::string> results() {
  std::vector<std::string> out;
  for (const auto& t : field_lines(1))
    if (!t.empty()) out.push_back(t);
  return out;
}
inline std::string text_of(qor_status code) {
  char t[QOR_MSG_TEXT_MAX] = "";
  qor_status st = 0;
  QORget_msg_text(code, t, &st);
  EXPECT_TRUE(qor_ok(st)) << std::hex << code;
  return t;
}

// The host's input lines, then the command: a command-table record of the
// number with the argument text, run by the dispatcher; the record as it
// came back and the dispatcher's status.
inline int dispatch_command(std::int32_t number, const std::vector<std::string>& lines,
                            const char* args = "", command_rec* out = nullptr,
                            qor_status* status = nullptr) {
  for (const auto& l : lines) fake_host_input(l);
  command_rec c = table_record(number, args);
  int result = 0;
  qor_status st = 0;
  QORdispatch_command(&c, &result, &st);
  if (out != nullptr) *out = c;
  if (status != nullptr) *status = st;
  return result;
}

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_host_reset();
    ASSERT_TRUE(fake_host_open_design(kDesign));
    setenv("QORDIR", QOR_TEST_QORDIR, 1);
    unsetenv("ORVREADONLY");
    load_message_files();
    host_set_key_in_filter(QORfilter_key_in);
    qor_status st = QOR_S_SUCCESS;
    prim_ = cmdsys::utm15(cmdsys::kGrs80A, cmdsys::kGrs80B, kUorPerM, QOR_CONST_PRIMARY, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    sec_ = cmdsys::utm15(cmdsys::kClarke66A, cmdsys::kClarke66B, kUorPerM, QOR_CONST_SECONDARY,
                         &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    dt_ = cmdsys::bursa_wolf();
    QORprimary = &prim_;
    QORsecondary = &sec_;
    QORp_to_s_dt = &dt_;
    set_active_file(kDesign);
  }
  void TearDown() override {
    QORprimary = nullptr;
    QORsecondary = nullptr;
    QORp_to_s_dt = nullptr;
    QORactive_file = nullptr;
    qor_status st;
    QORclose_message_files(&st);
    unsetenv("ORVREADONLY");
  }

  static int run_command(std::int32_t number, const std::vector<std::string>& lines,
                         command_rec* out = nullptr, const char* args = "") {
    return dispatch_command(number, lines, args, out);
  }
  // A coordinate key-in as the filter makes it, run by its dispatcher.
  static int run_key_in(const std::string& key_in, const std::vector<std::string>& lines,
                        command_rec* out, qor_status* status = nullptr) {
    for (const auto& l : lines) fake_host_input(l);
    command_rec c{};
    EXPECT_EQ(QORfilter_key_in(&c, key_in.c_str()), 0) << key_in;
    int result = 0;
    qor_status st = 0;
    QORdispatch_point_key_in(&c, &result, &st);
    if (out != nullptr) *out = c;
    if (status != nullptr) *status = st;
    return result;
  }
  // The design point of a data_point_rec.
  static std::vector<std::int32_t> point_of(const command_rec& c) {
    return {rec_get_i32(&c, 56), rec_get_i32(&c, 60), rec_get_i32(&c, 64)};
  }
  static std::string point_line(std::int32_t x, std::int32_t y) {
    return ":point " + std::to_string(x) + " " + std::to_string(y);
  }

  shipped_units units_;
  cs_rec prim_{}, sec_{};
  dt_rec dt_{};
};

// The numbers of a result text ("a, b, c" with optional unit words).
inline std::vector<double> numbers(const std::string& text) {
  std::vector<double> v;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) v.push_back(std::strtod(part.c_str(), nullptr));
  return v;
}

// Rows of shell/tests/data/commands_ref.txt: case, input numbers, output numbers.
struct ref_row {
  std::string name;
  std::vector<double> in, out;
};
inline std::vector<ref_row> reference(const std::string& name) {
  std::ifstream f(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/commands_ref.txt");
  std::vector<ref_row> rows;
  std::string line;
  const auto nums = [](const std::string& s) {
    std::vector<double> v;
    std::istringstream in(s);
    double d;
    while (in >> d) v.push_back(d);
    return v;
  };
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream in(line);
    std::string c, a, b;
    std::getline(in, c, '|');
    std::getline(in, a, '|');
    std::getline(in, b, '|');
    if (c == name) rows.push_back({c, nums(a), nums(b)});
  }
  EXPECT_FALSE(rows.empty()) << name;
  return rows;
}

}  // namespace cmdtest
