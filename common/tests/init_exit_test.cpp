// Start-up and exit: ORVinit's message files and its second call, the exit
// handler's signal messages and exit handlers, and real signals.
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/orv_internal.h"
#include "common/tests/orv_test_support.h"

namespace {

using orv_test::drain;
using orv_test::OrvTest;
using Strings = std::vector<std::string>;

using path_slot = char[ORV_PATH_SLOT];

std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}
void handler_a() { calls().push_back("a"); }
void handler_b() { calls().push_back("b"); }
void handler_c() { calls().push_back("c"); }

class OrvInitTest : public OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    // The fixture loaded the library's file; ORVinit is to load it itself.
    msgfile_close(orv_test::orv_msg_file().c_str());
    calls().clear();
    std::snprintf(paths_[0], ORV_PATH_SLOT, "%s", orv_test::orv_msg_file().c_str());
  }
  void TearDown() override {
    ORVexit_handler(0);
    OrvTest::TearDown();
  }
  path_slot paths_[3] = {};
};

TEST_F(OrvInitTest, SecondInitDoesNothingUntilTheExitHandlerRan) {
  qor_status st = 0;
  EXPECT_EQ(ORVinit(0, paths_, 1, &st), ORV_S_SUCCESS);
  EXPECT_EQ(st, ORV_S_SUCCESS);
  // Loaded once: the second call does not ask the message library again, so
  // a second copy of the same path is not even looked at.
  ORVpush_msg_lines("kept");
  std::snprintf(paths_[1], ORV_PATH_SLOT, "/nonexistent/x.msg");
  EXPECT_EQ(ORVinit(0, paths_, 2, &st), ORV_S_SUCCESS);
  EXPECT_EQ(drain(), (Strings{"kept"})) << "the stack is not emptied again";

  testing::internal::CaptureStderr();
  EXPECT_EQ(ORVexit_handler(23), 23);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(orv_test::text_of(ORV_T_SIGINT), "SIGINT") << "unloaded at exit";
  // After the exit handler it starts over and loads the file again.
  EXPECT_EQ(ORVinit(0, paths_, 1, &st), ORV_S_SUCCESS);
  EXPECT_EQ(orv_test::text_of(ORV_T_SIGINT), "SIGINT");
}

TEST_F(OrvInitTest, InitEmptiesTheStack) {
  ORVpush_msg_lines("left over");
  EXPECT_EQ(ORVinit(0, paths_, 0, nullptr), ORV_S_SUCCESS);
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

TEST_F(OrvInitTest, FileAlreadyLoadedIsSkippedAndNotUnloadedAtExit) {
  // Loaded by someone else before ORVinit: the library's load answers 11.
  ASSERT_EQ(msgfile_open(paths_[0], 0), MSGFILE_LOADED);
  std::snprintf(paths_[1], ORV_PATH_SLOT, "%s", orv_test::test_msg_file().c_str());
  msgfile_close(paths_[1]);
  EXPECT_EQ(ORVinit(0, paths_, 2, nullptr), ORV_S_SUCCESS);
  EXPECT_EQ(ORVcount_msg_stack(), 0) << "skipped silently";
  testing::internal::CaptureStderr();
  ORVexit_handler(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(orv_test::text_of(ORV_T_SIGINT), "SIGINT") << "not the library's to unload";
  EXPECT_EQ(orv_test::text_of(orv_test::T_PLAIN), "<no text>") << "its own file unloaded";
}

TEST_F(OrvInitTest, FailingFileStopsInitAfterTheFilesBeforeIt) {
  std::snprintf(paths_[1], ORV_PATH_SLOT, "/nonexistent/missing.msg");
  std::snprintf(paths_[2], ORV_PATH_SLOT, "%s", orv_test::test_msg_file().c_str());
  msgfile_close(paths_[2]);
  qor_status st = 0;
  EXPECT_EQ(ORVinit(0, paths_, 3, &st), ORV_E_MSG_FILE_LOAD);
  EXPECT_EQ(st, ORV_E_MSG_FILE_LOAD);
  EXPECT_EQ(drain(), (Strings{"Error initializing message file '/nonexistent/missing.msg'"}));
  EXPECT_EQ(orv_test::text_of(orv_test::T_PLAIN), "<no text>") << "files after it not loaded";
  // Not started: the next call runs every step again.
  EXPECT_EQ(ORVinit(0, paths_, 1, &st), ORV_S_SUCCESS);
}

TEST_F(OrvInitTest, FailingFileWithoutTheLibrarysTextsUsesTheBuiltInLine) {
  std::snprintf(paths_[0], ORV_PATH_SLOT, "/nonexistent/orvdpmsg.msg");
  EXPECT_EQ(ORVinit(0, paths_, 1, nullptr), ORV_E_MSG_FILE_LOAD);
  EXPECT_EQ(drain(), (Strings{"Error initializing message file '/nonexistent/orvdpmsg.msg'"}));
}

TEST_F(OrvInitTest, NoProjectVariablesNoProjectRead) {
  unsetenv("ORVPRJFILE");
  setenv("ACTIVEPROJECT", "", 1);
  EXPECT_EQ(ORVinit(0, paths_, 1, nullptr), ORV_S_SUCCESS);
  unsetenv("ACTIVEPROJECT");
}

TEST_F(OrvInitTest, LocaleThatCannotBeSetStopsInit) {
  setenv("LC_ALL", "xx_XX.no-such-charset", 1);
  qor_status st = 0;
  EXPECT_EQ(ORVinit(0, paths_, 1, &st), ORV_E_LOCALE);
  unsetenv("LC_ALL");
  EXPECT_EQ(st, ORV_E_LOCALE);
  EXPECT_EQ(drain(), (Strings{"Error setting the locale"}));
  EXPECT_EQ(ORVinit(0, paths_, 1, &st), ORV_S_SUCCESS) << "not started: tried again";
}

TEST_F(OrvInitTest, CodesOfTheStartFitAMessageField) {
  // The start-up shows ORVinit's failure in field 6 (60 characters).
  ASSERT_EQ(ORVinit(0, paths_, 1, nullptr), ORV_S_SUCCESS);
  for (qor_status code : {ORV_E_LOCALE, ORV_E_MSG_FILE_LOAD, ORV_E_PRODUCT_FILE, ORV_S_NO_SCHEMA,
                          ORV_E_NO_PROJECT, ORV_E_PRJ_FILE, ORV_E_ADMIN_SCHEMA,
                          ORV_E_OWN_TEXT_MISSING, ORV_E_PRJ_TABLE2, ORV_E_PRJ_TABLE3,
                          ORV_E_NO_MEMORY, ORV_E_NULL_ARG}) {
    const std::string text = orv_test::text_of(code);
    EXPECT_NE(text, "<no text>") << std::hex << code;
    EXPECT_LE(text.size(), 60u) << std::hex << code;
  }
}

TEST_F(OrvInitTest, ApplicationNumber) {
  ORVset_app_num(1);
  EXPECT_EQ(ORVapp_num_is_943(), 0);
  ORVset_app_num(943);
  EXPECT_EQ(ORVapp_num_is_943(), 1);
}

TEST_F(OrvInitTest, NormalEndPostsNothingAboutASignalAndReturns) {
  ASSERT_EQ(ORVinit(0, paths_, 1, nullptr), ORV_S_SUCCESS);
  for (int sig : {0, 23, 100}) {
    ORVpush_msg_lines("pending");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ORVexit_handler(sig), sig);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "pending\n") << sig;
    ORVinit(0, paths_, 1, nullptr);
  }
}

TEST_F(OrvInitTest, NegativeSignalIsPostedAsUnidentified) {
  ASSERT_EQ(ORVinit(0, paths_, 1, nullptr), ORV_S_SUCCESS);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ORVexit_handler(-5), -5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unidentified signal -5 caught\n");
}

TEST_F(OrvInitTest, ExitHandlersRunLastRegisteredFirstOnce) {
  ASSERT_EQ(ORVinit(0, paths_, 1, nullptr), ORV_S_SUCCESS);
  qor_status st = 0;
  EXPECT_EQ(ORVadd_exit_handler(handler_a, &st), ORV_S_SUCCESS);
  ORVadd_exit_handler(handler_b, &st);
  ORVadd_exit_handler(handler_a, &st);
  ORVadd_exit_handler(handler_c, &st);
  ORVexit_handler(0);
  EXPECT_EQ(calls(), (Strings{"c", "b", "a"}));
  calls().clear();
  ORVexit_handler(0);
  EXPECT_TRUE(calls().empty()) << "the list is released";
}

TEST_F(OrvInitTest, SignalRangeBelowFirstIsRefused) {
  qor_status st = 0;
  EXPECT_EQ(ORVset_signal_handler(SIG_DFL, 9, 3, &st), ORV_E_SIGNAL_RANGE);
  EXPECT_EQ(st, ORV_E_SIGNAL_RANGE);
  EXPECT_EQ(ORVcount_msg_stack(), 1);
}

using OrvInitDeathTest = OrvInitTest;

TEST_F(OrvInitDeathTest, SignalNumberGivenDirectlyEndsWithThatStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ORVinit(0, paths_, 1, nullptr);
        ORVpush_msg_lines("pending");
        ORVexit_handler(2);
      },
      testing::ExitedWithCode(2), "^Signal SIGINT caught\npending\n$");
}

struct raised_case {
  const char* source;
  int sig;
  const char* name;
};
const raised_case kRaised[] = {
    {"interrupt", SIGINT, "SIGINT"},
    {"termination", SIGTERM, "SIGTERM"},
    {"abort", SIGABRT, "SIGABRT"},
    {"keyboard quit", SIGQUIT, "SIGQUIT"},
    {"user signal: caught, no name", SIGUSR1, "\\(Unknown\\)"},
};

TEST_F(OrvInitDeathTest, RaisedSignalEndsWithTheSameVisibleResult) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& c : kRaised) {
    const std::string expected =
        std::string("^Signal ") + c.name + " caught\nnewest\nolder\n$";
    EXPECT_EXIT(
        {
          ORVinit(0, paths_, 1, nullptr);
          ORVpush_msg_lines("older");
          ORVpush_msg_lines("newest");
          std::raise(c.sig);
          std::_Exit(99);  // not reached
        },
        testing::ExitedWithCode(c.sig), expected)
        << c.source;
  }
}

TEST_F(OrvInitDeathTest, SignalWhileTheStackMovesLeavesTheStackUnread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ORVinit(0, paths_, 1, nullptr);
        ORVpush_msg_lines("half moved");
        orv::stack_busy = 1;
        std::raise(SIGTERM);
      },
      testing::ExitedWithCode(SIGTERM), "^Signal SIGTERM caught\n$");
}

TEST_F(OrvInitDeathTest, SignalLineWithoutTheLibrarysTextsMatchesTheDirectCall) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* line = "^Error code 0x08c894b2 was not found in RQM\n$";
  EXPECT_EXIT(
      {
        ORVinit(0, nullptr, 0, nullptr);
        std::raise(SIGINT);
      },
      testing::ExitedWithCode(SIGINT), line);
  EXPECT_EXIT(
      {
        ORVinit(0, nullptr, 0, nullptr);
        ORVexit_handler(SIGINT);
      },
      testing::ExitedWithCode(SIGINT), line);
}

TEST_F(OrvInitDeathTest, ChildExitDoesNotEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ORVinit(0, paths_, 1, nullptr);
        std::raise(SIGCHLD);
        std::raise(SIGCONT);
        std::_Exit(7);
      },
      testing::ExitedWithCode(7), "^$");
}

}  // namespace
