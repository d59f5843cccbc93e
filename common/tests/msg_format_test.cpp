// Message formatting: the type strings, the 300-byte argument rule, the
// replacement lines of the three front ends.
#include <string>
#include <vector>

#include "common/tests/orv_test_support.h"

namespace {

using orv_test::drain;
using orv_test::OrvTest;
using orv_test::T_MISSING;
using orv_test::T_ONE;
using orv_test::T_PLAIN;
using orv_test::T_THREE;
using Strings = std::vector<std::string>;

std::string get(qor_status code, const char* types, auto... args) {
  char* text = ORVget_msg_text(code, types, args...);
  if (text == nullptr) return "<null>";
  std::string s = text;
  ORVfree(text);
  return s;
}

TEST_F(OrvTest, EachConversionLetterMakesItsText) {
  struct row {
    const char* source;
    std::string got;
    const char* expected;
  };
  const row rows[] = {
      {"%d signed", get(T_ONE, "%d", -42), "one <-42>"},
      {"%u unsigned", get(T_ONE, "%u", 4000000000u), "one <4000000000>"},
      {"%x eight hex digits", get(T_ONE, "%x", 0x8c8u), "one <0x000008c8>"},
      {"%f six decimals", get(T_ONE, "%f", 2.5), "one <2.500000>"},
      {"%c a character", get(T_ONE, "%c", 'Q'), "one <Q>"},
      {"%s a multibyte string", get(T_ONE, "%s", "Krüger"), "one <Krüger>"},
      {"%S a wide string", get(T_ONE, "%S", L"Gauß"), "one <Gauß>"},
      {"%C a wide character", get(T_ONE, "%C", static_cast<wint_t>(L'ß')), "one <ß>"},
      {"%s null string is empty", get(T_ONE, "%s", static_cast<const char*>(nullptr)),
       "one <>"},
      {"text around conversions is ignored", get(T_THREE, "x%d, y %s: %u!", 1, "two", 3u),
       "<1|two|3>"},
      {"no type string", get(T_PLAIN, nullptr), "plain text"},
      {"fewer arguments than the text takes", get(T_THREE, "%s", "a"), "<a||>"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.expected) << r.source;
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

TEST_F(OrvTest, BackslashesOfStringArgumentsReachTheLibraryDoubled) {
  EXPECT_EQ(get(T_ONE, "%s", "C:\\qor\\cfg"), "one <C:\\\\qor\\\\cfg>");
  EXPECT_EQ(get(T_ONE, "%S", L"a\\b"), "one <a\\\\b>");
  EXPECT_EQ(get(T_ONE, "%C", static_cast<wint_t>(L'\\')), "one <\\\\>");
}

TEST_F(OrvTest, StringOf301BytesIsPushedOnItsOwnBeforeTheMessage) {
  // 300 bytes after doubling: used as it is (the message library then bounds
  // the whole text to its 255 bytes).
  const std::string fits = std::string(298, 'a') + "\\";
  EXPECT_EQ(ORVpost_msg(T_ONE, "%s", fits.c_str()), ORV_S_SUCCESS);
  const Strings one = drain();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], ("one <" + std::string(298, 'a')).substr(0, MSGFILE_TEXT_MAX - 1));

  // 301 bytes after doubling: pushed first, the message carries the notice.
  const std::string longer = std::string(299, 'b') + "\\";
  EXPECT_EQ(ORVpost_msg(T_ONE, "%s", longer.c_str()), ORV_S_SUCCESS);
  EXPECT_EQ(drain(), (Strings{"one <" + orv_test::text_of(ORV_T_ARG_TOO_LONG) + ">",
                              std::string(299, 'b') + "\\\\"}));
}

TEST_F(OrvTest, LongMultiLineArgumentIsPushedAsItsLines) {
  const std::string text = std::string(200, 'x') + "\n" + std::string(200, 'y');
  ORVpost_msg(T_ONE, "%s", text.c_str());
  const Strings lines = drain();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], std::string(200, 'x'));
  EXPECT_EQ(lines[2], std::string(200, 'y'));
}

TEST_F(OrvTest, BadLetterGivesTheFormatReplacement) {
  for (const char* types : {"%q", "%s%z", "%", "%D"}) {
    EXPECT_EQ(ORVpost_msg(T_ONE, types, "a"), ORV_E_BAD_ARG_FORMAT) << types;
    EXPECT_EQ(drain(), (Strings{orv_test::text_of(ORV_E_BAD_ARG_FORMAT)})) << types;
  }
  EXPECT_EQ(get(T_ONE, "%q", 1), "<null>");
  EXPECT_EQ(drain(), (Strings{orv_test::text_of(ORV_E_BAD_ARG_FORMAT)}));
}

TEST_F(OrvTest, MoreThanTenConversionsAreRefused) {
  EXPECT_EQ(ORVpost_msg(T_ONE, "%d%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11),
            ORV_E_BAD_ARG_FORMAT);
}

TEST_F(OrvTest, MissingCodeGivesTheNotFoundLineWithTheCode) {
  EXPECT_EQ(ORVpost_msg(T_MISSING, ""), ORV_E_CODE_NOT_FOUND);
  EXPECT_EQ(drain(), (Strings{orv_test::text_of(ORV_E_CODE_NOT_FOUND, "0x0777831a")}));
}

TEST_F(OrvTest, NotFoundLineFallsBackToTheBuiltInText) {
  // With the library's own file unloaded its texts cannot be had.
  ASSERT_TRUE(msgfile_close(orv_test::orv_msg_file().c_str()) & 1);
  ORVpost_msg(T_MISSING, "");
  ORVpost_msg(T_ONE, "%y", 1);
  EXPECT_EQ(drain(), (Strings{"The specified message argument format is invalid",
                              "Error code 0x0777831a was not found in RQM"}));
}

TEST_F(OrvTest, PrintMsgWritesTheTextOrTheReplacement) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(ORVprint_msg(T_ONE, "%s", "zone"), ORV_S_SUCCESS);
  EXPECT_EQ(ORVprint_msg(T_MISSING, ""), ORV_E_CODE_NOT_FOUND);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "one <zone>\n" + orv_test::text_of(ORV_E_CODE_NOT_FOUND, "0x0777831a") + "\n");
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

TEST_F(OrvTest, FormatMsgTakesAnArgumentListAndLeavesNullOnFailure) {
  auto call = [](qor_status code, const char* types, char** out, ...) {
    va_list ap;
    va_start(ap, out);
    char scratch[ORV_SCRATCH_SIZE];
    qor_status st = 0;
    const qor_status r = ORVformat_msg(code, types, ap, out, scratch, &st);
    va_end(ap);
    EXPECT_EQ(r, st);
    return r;
  };
  char* out = reinterpret_cast<char*>(1);
  EXPECT_EQ(call(T_THREE, "%s%d%x", &out, "a", 2, 3u), ORV_S_SUCCESS);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "<a|2|0x00000003>");
  ORVfree(out);
  EXPECT_EQ(call(T_MISSING, "%d", &out, 1), ORV_E_CODE_NOT_FOUND);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ORVcount_msg_stack(), 0) << "the engine itself posts nothing";
}

}  // namespace
