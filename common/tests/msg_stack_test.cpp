// The message stack: line order, the 511-line bound, popping, printing and
// the display mode.
#include <string>
#include <vector>

#include "common/tests/orv_test_support.h"

namespace {

using orv_test::drain;
using orv_test::OrvTest;
using Strings = std::vector<std::string>;

struct push_case {
  const char* source;
  const char* text;
  Strings popped;  // newest first
};
const push_case kPushCases[] = {
    {"two lines ending with a newline: a on top of b", "a\nb\n", {"a", "b"}},
    {"two lines without the final newline", "a\nb", {"a", "b"}},
    {"an empty text pushes one empty line", "", {""}},
    {"a lone newline is one empty line", "\n", {""}},
    {"an empty line in the middle is kept", "a\n\nc", {"a", "", "c"}},
    {"only the very last newline is ignored", "a\n\n", {"a", ""}},
    {"multibyte characters pass whole", "Gauß–Krüger\nzone 3", {"Gauß–Krüger", "zone 3"}},
};

TEST_F(OrvTest, PushSplitsLinesFirstLineOnTop) {
  for (const auto& c : kPushCases) {
    ORVclear_msg_stack();
    EXPECT_EQ(ORVpush_msg_lines(c.text), static_cast<int>(c.popped.size())) << c.source;
    EXPECT_EQ(drain(), c.popped) << c.source;
  }
}

TEST_F(OrvTest, TextThatDoesNotConvertIsStillPushed) {
  // 0xff starts no UTF-8 character: the lines are kept as they stand.
  EXPECT_EQ(ORVpush_msg_lines("bad \xff here\nnext"), 2);
  EXPECT_EQ(drain(), (Strings{"bad \xff here", "next"}));
}

TEST_F(OrvTest, LaterTextsGoAboveEarlierOnes) {
  ORVpush_msg_lines("old");
  ORVpush_msg_lines("new 1\nnew 2");
  EXPECT_EQ(drain(), (Strings{"new 1", "new 2", "old"}));
}

TEST_F(OrvTest, FullStackKeepsThe511Newest) {
  for (int i = 0; i < 600; ++i) {
    ORVpush_msg_lines(("line " + std::to_string(i)).c_str());
    ASSERT_LE(ORVcount_msg_stack(), ORV_MSG_STACK_LINES);
  }
  EXPECT_EQ(ORVcount_msg_stack(), 511);
  const Strings lines = drain();
  ASSERT_EQ(lines.size(), 511u);
  EXPECT_EQ(lines.front(), "line 599");
  EXPECT_EQ(lines.back(), "line 89");
}

TEST_F(OrvTest, MultiLineTextOnAFullStackDropsTheOldest) {
  for (int i = 0; i < 511; ++i) ORVpush_msg_lines("x");
  EXPECT_EQ(ORVpush_msg_lines("a\nb"), 511);
  EXPECT_STREQ(ORVtop_msg(), "a");
}

TEST_F(OrvTest, PopOnEmptyStackGivesEmptyText) {
  char buf[8] = "junk";
  EXPECT_EQ(ORVtop_msg(), nullptr);
  EXPECT_EQ(ORVpop_msg(buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(ORVpop_msg(nullptr), 0);
}

TEST_F(OrvTest, PopCopiesTheNewestAndCountsTheRest) {
  ORVpush_msg_lines("first\nsecond");
  const std::string top = ORVtop_msg();
  std::vector<char> buf(top.size() + 1);
  EXPECT_EQ(ORVpop_msg(buf.data()), 1);
  EXPECT_STREQ(buf.data(), "first");
}

TEST_F(OrvTest, PrintStackWritesNewestFirstAndEmptiesIt) {
  ORVpush_msg_lines("older");
  ORVpush_msg_lines("newer\n*starred");
  testing::internal::CaptureStderr();
  qor_status st = 0;
  EXPECT_EQ(ORVprint_msg_stack(&st), ORV_S_SUCCESS);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "newer\n*starred\nolder\n");
  EXPECT_EQ(st, ORV_S_SUCCESS);
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

struct mode_case {
  const char* source;
  int operation;
  int value;
  qor_status status;
  int mode_after;
};
constexpr mode_case kModeCases[] = {
    {"set 2", 2, 2, ORV_S_SUCCESS, 2},
    {"set 1", 2, 1, ORV_S_SUCCESS, 1},
    {"set 3 refused", 2, 3, ORV_E_BAD_DISP_MODE, 1},
    {"set 0 refused", 2, 0, ORV_E_BAD_DISP_MODE, 1},
    {"operation 3 refused", 3, 2, ORV_E_BAD_DISP_OPERATION, 1},
    {"operation 0 refused", 0, 2, ORV_E_BAD_DISP_OPERATION, 1},
};

TEST_F(OrvTest, DisplayModeManager) {
  for (const auto& c : kModeCases) {
    int one = 1;
    ORVmsg_disp_func_mgr(2, &one, nullptr);
    ORVclear_msg_stack();
    int v = c.value;
    qor_status st = 0;
    EXPECT_EQ(ORVmsg_disp_func_mgr(c.operation, &v, &st), c.status) << c.source;
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_EQ(ORVcount_msg_stack(), qor_ok(c.status) ? 0 : 1) << c.source;
    int mode = 0;
    ORVclear_msg_stack();
    EXPECT_EQ(ORVget_msg_disp_mode(&mode, nullptr), ORV_S_SUCCESS) << c.source;
    EXPECT_EQ(mode, c.mode_after) << c.source;
  }
  int one = 1;
  ORVmsg_disp_func_mgr(2, &one, nullptr);
}

TEST_F(OrvTest, DisplayModeNullValueIsPostedWithArgumentAndName) {
  EXPECT_EQ(ORVmsg_disp_func_mgr(1, nullptr, nullptr), ORV_E_NULL_ARG);
  EXPECT_EQ(drain(), (Strings{"Argument 2 of ORVmsg_disp_func_mgr is null"}));
  EXPECT_EQ(ORVget_msg_disp_mode(nullptr, nullptr), ORV_E_DISP_MODE_READ);
  EXPECT_EQ(drain().front(), orv_test::text_of(ORV_E_DISP_MODE_READ));
}

TEST_F(OrvTest, WaitForReturnCentresThePrompt) {
  struct wait_case {
    const char* source;
    std::string prompt;
    std::string printed;
  };
  const std::string p73(73, 'p');
  const wait_case cases[] = {
      {"73 characters: one blank", p73, "\n\n " + p73},
      {"default prompt: (73 - 24) / 2 + 1 = 25 blanks", "",
       "\n\n" + std::string(25, ' ') + "Press RETURN to continue"},
      {"71 characters: two blanks", std::string(71, 'q'), "\n\n  " + std::string(71, 'q')},
  };
  for (const auto& c : cases) {
    FILE* in = std::tmpfile();
    std::fputs("typed line\nleft\n", in);
    std::rewind(in);
    FILE* saved = stdin;
    stdin = in;
    testing::internal::CaptureStdout();
    qor_status st = 0;
    ORVwait_for_return(c.prompt.empty() ? nullptr : c.prompt.c_str(), &st);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.source;
    EXPECT_EQ(st, ORV_S_SUCCESS) << c.source;
    char rest[16] = "";
    EXPECT_NE(std::fgets(rest, sizeof rest, stdin), nullptr);
    EXPECT_STREQ(rest, "left\n") << c.source << ": exactly one line is read";
    stdin = saved;
    std::fclose(in);
  }
}

}  // namespace
