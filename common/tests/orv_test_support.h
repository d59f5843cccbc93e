/*  Shared fixture of the common runtime library's tests: the library's
 *  message file and a test message file loaded, an empty message stack, a
 *  UTF-8 character type, and a recording message-box display.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/orv.h"
#include "platform/host/host.h"
#include "platform/msgfile/msgfile.h"

namespace orv_test {

// One message box as the host was asked to show it.
struct box {
  std::string caption;
  std::string text;
  int buttons;
};
std::vector<box>& boxes();
// Answers given to the next boxes, in order; when none is left a box is
// answered with its default button (OK or Yes).
std::vector<int>& answers();

// Test codes (facility 0x777, outside every facility of the system).
inline constexpr qor_status T_PLAIN = qor_make_code(0x777, 1, 1);      // "plain text"
inline constexpr qor_status T_ONE = qor_make_code(0x777, 2, 1);        // "one <%s>"
inline constexpr qor_status T_THREE = qor_make_code(0x777, 3, 1);      // "<%s|%s|%s>"
inline constexpr qor_status T_MISSING = qor_make_code(0x777, 99, 2);   // no text

inline std::string orv_msg_file() {
  return std::string(QOR_TEST_QORDIR) + "/cfg/orvdpmsg.msg";
}

inline std::string test_msg_file() {
  const auto dir = std::filesystem::temp_directory_path() / "qor_common_tests";
  std::filesystem::create_directories(dir);
  // One file per process: tests run in parallel processes.
  const auto path = dir / ("orvtest." + std::to_string(::getpid()) + ".msg");
  if (std::filesystem::exists(path)) return path.string();
  std::ofstream(path) << "0x7778009 plain text\n"
                         "0x7778011 one <%s>\n"
                         "0x7778019 <%s|%s|%s>\n";
  return path.string();
}

// Pops every line, newest first.
inline std::vector<std::string> drain() {
  std::vector<std::string> lines;
  while (ORVcount_msg_stack() > 0) {
    lines.emplace_back(ORVtop_msg());
    ORVpop_msg(nullptr);
  }
  return lines;
}

// The text of a code as the library would post it without arguments.
inline std::string text_of(qor_status code, const char* arg = nullptr) {
  char buf[MSGFILE_TEXT_MAX];
  if (!(msgfile_get_text(buf, code, "%s%s", arg, nullptr) & 1)) return "<no text>";
  return buf;
}

// Message files loaded, an empty stack, the shipped product file (ORVPRD)
// and no project (ACTIVEPROJECT, ORVPRJFILE).
class OrvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // ORVinit reads the shipped product file and no project.
    setenv("ORVPRD", (std::string(QOR_TEST_QORDIR) + "/cfg/orv.prd").c_str(), 1);
    unsetenv("ACTIVEPROJECT");
    unsetenv("ORVPRJFILE");
    ASSERT_TRUE(msgfile_open(orv_msg_file().c_str(), MSGFILE_OPT_SKIP_LOADED) & 1)
        << msgfile_last_error();
    ASSERT_TRUE(msgfile_open(test_msg_file().c_str(), MSGFILE_OPT_SKIP_LOADED) & 1)
        << msgfile_last_error();
    ORVclear_msg_stack();
    boxes().clear();
    answers().clear();
  }
  void TearDown() override { ORVclear_msg_stack(); }
};

}  // namespace orv_test
