// Multibyte text utilities in a UTF-8 character type.
#include <cstring>
#include <string>
#include <vector>

#include "common/tests/orv_test_support.h"

namespace {

using orv_test::drain;
using orv_test::OrvTest;

struct ncmp_case {
  const char* source;
  const char* a;
  const char* b;
  std::size_t n;
  int expected;
};
constexpr ncmp_case kNcmpCases[] = {
    {"common first three, n = 3", "abcX", "abcY", 3, 0},
    {"n = 0 for any texts", "abc", "xyz", 0, 0},
    {"both null", nullptr, nullptr, 5, 0},
    {"differs within n", "abd", "abc", 3, 1},
    {"shorter is less", "ab", "abc", 3, -1},
    {"n inside a two-byte character: prefix ends before it", "aßx", "aßy", 2, 0},
    {"whole two-byte character within n", "aß", "as", 3, 1},
    {"a does not convert", "a\xff", "ab", 5, -1},
    {"b does not convert", "ab", "a\xff", 5, 1},
};

TEST_F(OrvTest, MbStrncmp) {
  for (const auto& c : kNcmpCases)
    EXPECT_EQ(ORVmb_strncmp(c.a, c.b, c.n), c.expected) << c.source;
}

struct cmp_case {
  const char* source;
  const char* a;
  const char* b;
  int expected;
};
constexpr cmp_case kCmpCases[] = {
    {"equal", "Krüger", "Krüger", 0},
    {"less", "Kr", "Krüger", -1},
    {"by character, not byte: ü (U+00FC) above z", "ü", "z", 1},
    {"both null", nullptr, nullptr, 0},
    {"a does not convert", "\xc3", "x", -1},
    {"b does not convert", "x", "\xc3", 1},
};

TEST_F(OrvTest, MbStrcmp) {
  for (const auto& c : kCmpCases) EXPECT_EQ(ORVmb_strcmp(c.a, c.b), c.expected) << c.source;
}

TEST_F(OrvTest, ConversionFailureOfAComparisonEmptiesTheStack) {
  const struct {
    const char* source;
    bool (*call)();
  } calls[] = {
      {"strcmp", [] { return ORVmb_strcmp("\xff", "a") == -1; }},
      {"strncmp", [] { return ORVmb_strncmp("a", "\xff", 4) == 1; }},
      {"strchr", [] { return ORVmb_strchr("a\xff/", '/') == nullptr; }},
      {"strrchr", [] { return ORVmb_strrchr("a/\xff", '/') == nullptr; }},
      {"strcspn", [] { return ORVmb_strcspn("ab\xff", "x") == 0; }},
  };
  for (const auto& c : calls) {
    ORVpush_msg_lines("pending line");
    EXPECT_TRUE(c.call()) << c.source;
    EXPECT_EQ(ORVcount_msg_stack(), 0) << c.source;
  }
}

TEST_F(OrvTest, MbStrchrAndStrrchrFindWholeCharacters) {
  const char* path = "/qor/Zürich/cfg/x";
  EXPECT_EQ(ORVmb_strchr(path, '/'), path);
  EXPECT_EQ(ORVmb_strrchr(path, '/'), path + std::strlen(path) - 2);
  EXPECT_EQ(ORVmb_strchr(path, 'q'), path + 1);
  EXPECT_EQ(ORVmb_strchr(path, '#'), nullptr);
  EXPECT_EQ(ORVmb_strrchr(path, '#'), nullptr);
  EXPECT_EQ(ORVmb_strchr(path, '\0'), path + std::strlen(path));
  // 0xbc is the second byte of ü, not a character of its own.
  EXPECT_EQ(ORVmb_strchr(path, 0xbc), nullptr);
  EXPECT_EQ(ORVmb_strchr(nullptr, '/'), nullptr);
}

TEST_F(OrvTest, MbStrcspn) {
  EXPECT_EQ(ORVmb_strcspn("Zürich, 8000", ",;"), std::strlen("Zürich"));
  EXPECT_EQ(ORVmb_strcspn("ab", "ü"), 2u);
  EXPECT_EQ(ORVmb_strcspn("aüb", "ü"), 1u);
  EXPECT_EQ(ORVmb_strcspn(",x", ","), 0u);
  EXPECT_EQ(ORVmb_strcspn(nullptr, ","), 0u);
}

struct cut_case {
  const char* source;
  std::string text;
  int n;
  std::size_t kept;
};

TEST_F(OrvTest, CutMbStringNeverSplitsACharacter) {
  const std::string at499 = std::string(499, 'a') + "ß" + "tail";
  const cut_case cases[] = {
      {"two-byte character at offset 499, n = 500", at499, 500, 499},
      {"n = 501 keeps the character", at499, 501, 501},
      {"n = 0 gives an empty text", "abc", 0, 0},
      {"negative n gives an empty text", "abc", -3, 0},
      {"n beyond the text keeps it", "aß", 10, 3},
      {"three-byte character cut inside", "ab€", 4, 2},
      {"incomplete character at the end goes", "ab\xe2\x82", 10, 2},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    qor_status st = 0;
    EXPECT_EQ(ORVcut_mb_string(t.data(), c.n, &st), ORV_S_SUCCESS) << c.source;
    EXPECT_EQ(st, ORV_S_SUCCESS) << c.source;
    EXPECT_EQ(std::strlen(t.c_str()), c.kept) << c.source;
  }
}

TEST_F(OrvTest, TrimBlanks) {
  const struct {
    const char* source;
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"both ends, every kind of blank", " \t\n\v\f\rzone 3\r\n ", "zone 3"},
      {"inner blanks stay", "  a  b  ", "a  b"},
      {"all blanks", " \t ", ""},
      {"empty", "", ""},
      {"no blanks", "Zürich", "Zürich"},
      {"locale's own space: U+3000 ideographic space", "\u3000ß\u3000", "ß"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(ORVtrim_blanks(t.data()), ORV_S_SUCCESS) << c.source;
    EXPECT_STREQ(t.c_str(), c.trimmed) << c.source;
  }
  std::string bad = " a\xff ";
  EXPECT_EQ(ORVtrim_blanks(bad.data()), ORV_E_NOT_CONVERTIBLE);
  EXPECT_EQ(bad, " a\xff ") << "a failed conversion leaves the text unchanged";
  EXPECT_EQ(drain().size(), 1u);
}

TEST_F(OrvTest, WideConversions) {
  wchar_t* w = nullptr;
  qor_status st = 0;
  EXPECT_EQ(ORVmb_to_wide_alloc("Gauß", &w, &st), ORV_S_SUCCESS);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::wstring(w), L"Gauß");
  char* m = nullptr;
  EXPECT_EQ(ORVwide_to_mb_alloc(w, &m, &st), ORV_S_SUCCESS);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m, "Gauß");
  ORVfree(w);
  ORVfree(m);

  EXPECT_EQ(ORVmb_to_wide_alloc(nullptr, &w, &st), ORV_E_NULL_MB_ARG);
  EXPECT_EQ(st, ORV_E_NULL_MB_ARG);
  EXPECT_EQ(ORVwide_to_mb_alloc(nullptr, &m, &st), ORV_E_NULL_WIDE_ARG);
  EXPECT_EQ(ORVmb_to_wide_alloc("x\xff", &w, &st), ORV_E_NOT_CONVERTIBLE);
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(drain().size(), 3u) << "each failure is posted";

  wchar_t buf[8] = {};
  EXPECT_EQ(ORVmb_to_wide(nullptr, "aß", 8), 3) << "byte length as upper bound";
  EXPECT_EQ(ORVmb_to_wide(buf, "aß", 8), 2);
  EXPECT_EQ(ORVmb_to_wide(buf, "abcdef", 3), 3);
  EXPECT_EQ(ORVmb_to_wide(buf, nullptr, 8), -1);
  EXPECT_EQ(ORVmb_to_wide(buf, "\xff", 8), -1);

  char mb[8] = {};
  EXPECT_EQ(ORVwide_to_mb(nullptr, L"aß", 0), 3) << "exact multibyte length";
  EXPECT_EQ(ORVwide_to_mb(mb, L"ßß", 3), 2) << "whole characters only";
  EXPECT_EQ(ORVwide_to_mb(mb, nullptr, 8), -1);

  wchar_t wc = 0;
  EXPECT_EQ(ORVmb_char_to_wide(&wc, "ßx", 4), 2);
  EXPECT_EQ(wc, L'ß');
  EXPECT_EQ(ORVmb_char_to_wide(&wc, "", 1), 0);
  EXPECT_EQ(ORVmb_char_to_wide(&wc, "ß", 1), -1) << "not whole within max";
  EXPECT_EQ(ORVmb_char_to_wide(&wc, "\xff", 1), -1);
  EXPECT_EQ(ORVmb_char_to_wide(nullptr, "a", 1), -1);

  char one[8] = "zzzzzzz";
  EXPECT_EQ(ORVwide_char_to_mb(one, L'€'), 3);
  EXPECT_EQ(std::string(one, 3), "€");
  EXPECT_EQ(one[3], 'z') << "no terminator";
  EXPECT_EQ(ORVwide_char_to_mb(one, L'\0'), 0);
  EXPECT_EQ(one[0], '\0');
  EXPECT_EQ(ORVwide_char_to_mb(nullptr, L'a'), -1);
  EXPECT_EQ(ORVwide_char_to_mb(one, static_cast<wchar_t>(0xD800)), -1) << "a lone surrogate";
}

TEST_F(OrvTest, CLocaleRefusesWhatUtf8Accepts) {
  std::setlocale(LC_CTYPE, "C");
  wchar_t wc = 0;
  char one[8];
  EXPECT_EQ(ORVwide_char_to_mb(one, L'ß'), -1);
  EXPECT_EQ(ORVmb_char_to_wide(&wc, "a", 1), 1);
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace
