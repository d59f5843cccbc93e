// Parameter-file sections: the read routine and its statuses, the tested
// adds and the platform keys, the date text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "storage/pf_section.h"
#include "storage/tests/storage_fixture.h"

namespace {

// Adds nothing to pf_file_test; it only gives the section tests a suite name of their own.
class PfSection : public pf_file_test {};

// One element holds a value of each type. The refused reads come first, then the same keys are
// read with the right type and size, so a refusal cannot be blamed on a bad add.
TEST_F(PfSection, ReadsRefuseMissingKeysOtherTypesAndShortBuffers) {
  open_new();
  add(prm_desc_text("text_one", "1"));
  add(prm_desc_i16("i16", " ", -7, 60, -1));
  add(prm_desc_i32("i32", " ", 123456, 9999999, 0));
  add(prm_desc_f64("f64", "m", 0.1, 1.0, 0.0));
  add(prm_desc_text("long", "a text of twenty-six chars"));

  struct Case {
    const char* source;
    const char* elem;
    const char* key;
    std::int32_t type;
    std::size_t size;
    qor_status want;
  };
  // Each row breaks one condition. The byte of "1" is 49, so a read that ignored the stored type
  // would hand back a plausible number. A number's size must match exactly: 4 bytes are refused
  // for an i16 although it would fit. The long text has 26 characters, so a 26-byte buffer is one
  // short of holding its terminating null.
  const Case cases[] = {
      {"the text \"1\" asked as an i16 (would be 49)", kElem, "text_one", PF_TYPE_I16, 2,
       QOR_E_NOT_APPLICABLE},
      {"an i16 asked as an i32", kElem, "i16", PF_TYPE_I32, 4, QOR_E_NOT_APPLICABLE},
      {"an i32 asked as a double", kElem, "i32", PF_TYPE_F64, 8, QOR_E_NOT_APPLICABLE},
      {"a double asked as text", kElem, "f64", PF_TYPE_TEXT, 8, QOR_E_NOT_APPLICABLE},
      {"an i16 into 4 bytes", kElem, "i16", PF_TYPE_I16, 4, QOR_E_PF_SIZE},
      {"a text longer than the buffer", kElem, "long", PF_TYPE_TEXT, 26, QOR_E_PF_SIZE},
      {"a key not in the element", kElem, "absent", PF_TYPE_I16, 2, QOR_E_PF_NO_KEY},
      {"an element not in the file", "other", "i16", PF_TYPE_I16, 2, QOR_E_PF_NO_ELEMENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    unsigned char dest[32];
    // The fill pattern makes a stray write visible: after a refusal all 32 bytes must still be
    // 0xa5, those beyond c.size included.
    std::memset(dest, 0xa5, sizeof dest);
    qor_status st = 0;
    QORget_pf_param(c.elem, c.key, c.type, dest, c.size, &st);
    EXPECT_EQ(st, c.want);
    for (unsigned char b : dest) ASSERT_EQ(b, 0xa5) << "destination touched";
  }

  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  double f64 = 0;
  // 26 characters and the terminating null, the smallest size that holds the text whole.
  char text[27] = {};
  qor_status st = 0;
  QORget_pf_i16(kElem, "i16", &i16, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(i16, -7);
  QORget_pf_i32(kElem, "i32", &i32, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(i32, 123456);
  QORget_pf_f64(kElem, "f64", &f64, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // Compared exactly, not within a tolerance: 0.1 has no finite binary form, so the trip through
  // the file must give back the same double.
  EXPECT_EQ(f64, 0.1);
  QORget_pf_text(kElem, "long", text, sizeof text, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(text, "a text of twenty-six chars");
  EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);

  // The same call succeeded above; only the close lies between them.
  QORget_pf_i16(kElem, "i16", &i16, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << "no file is open";
}

TEST_F(PfSection, PlatformKeysOpenTheSectionInOrder) {
  open_new();
  qor_status st = 0;
  ASSERT_TRUE(QORadd_platform_keys(kElem, QOR_SOURCE_PLATFORM, &st));
  // The first call succeeded on kElem, so the element name is what makes this one fail.
  ASSERT_TRUE(QORadd_platform_keys("second", QOR_ARCHIVE_PLATFORM, &st) == false);
  EXPECT_EQ(st, QOR_E_SECTION_ADD) << "no element of that name: the add fails";
  ASSERT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);

  const pf_element e = element_on_disk(kElem);
  // Exactly three keys, checked by position: the failed call for "second" must leave nothing
  // behind in this element.
  ASSERT_EQ(e.params.size(), 3u);
  EXPECT_EQ(e.params[0].key, "source_platform");
  EXPECT_EQ(e.params[0].text, "QOR");
  EXPECT_EQ(e.params[1].key, "platform_version");
  EXPECT_EQ(e.params[1].text, "04.00.02.00");
  EXPECT_EQ(e.params[2].key, "store_date_time");
  // The test passes no time in, so only the length of the date text can be checked.
  EXPECT_EQ(e.params[2].text.size(), 24u);
  for (const auto& p : e.params) {
    EXPECT_EQ(p.type, PF_TYPE_TEXT);
    EXPECT_EQ(p.unit, " ");
  }
}

// ---- the date text ---------------------------------------------------------

class DateText : public testing::Test {
 protected:
  // The expected texts are in UTC while the formatting goes through local time, so the zone is
  // pinned here. tzset makes the C library take up the changed variable.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    if (tz) old_tz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (had_tz_)
      setenv("TZ", old_tz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    // Undoes the German locale for later tests, even when an assertion ends that test early.
    std::setlocale(LC_ALL, "C");
  }
  // Tells an unset TZ from an empty one, so that TearDown restores the right one of the two.
  bool had_tz_ = false;
  std::string old_tz_;
};

TEST_F(DateText, IsTheAsctimeFormWithoutItsNewline) {
  struct Case {
    std::time_t t;
    const char* text;
    const char* source;
  };
  // Seconds since 1970 in UTC (date -u -d @N).
  const Case cases[] = {
      {1641373387, "Wed Jan  5 09:03:07 2022", "the 5th: two blanks before a one-digit day"},
      {951782400, "Tue Feb 29 00:00:00 2000", "leap day at midnight"},
      {1703548799, "Mon Dec 25 23:59:59 2023", "two-digit day, last second of a day"},
      {0, "Thu Jan  1 00:00:00 1970", "the epoch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    char text[QOR_DATE_TIME_SIZE];
    qor_status st = 0;
    QORformat_date_time(c.t, text, sizeof text, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(std::strlen(text), 24u);
  }
}

TEST_F(DateText, StaysEnglishUnderAGermanLocale) {
  const std::string dir = make_german_locale();
  if (dir.empty()) GTEST_SKIP() << "localedef could not build de_DE.UTF-8";
  // Must come before setlocale, which looks in this folder for the locale just built.
  setenv("LOCPATH", dir.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  char german[64];
  const std::time_t t = 1641373387;
  std::tm tm{};
  gmtime_r(&t, &tm);
  // A control: strftime follows the locale, so German names here prove that the English text below
  // is not just the effect of a locale that never took hold.
  std::strftime(german, sizeof german, "%a %b", &tm);
  EXPECT_STREQ(german, "Mi Jan") << "the locale is in force";
  char text[QOR_DATE_TIME_SIZE];
  qor_status st = 0;
  QORformat_date_time(t, text, sizeof text, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(text, "Wed Jan  5 09:03:07 2022");
  unsetenv("LOCPATH");
}

TEST_F(DateText, RefusalsLeaveTheTextAlone) {
  char text[QOR_DATE_TIME_SIZE];
  std::memset(text, 'x', sizeof text);
  qor_status st = 0;
  // Year 10000: asctime would write 25 characters.
  QORformat_date_time(253402300800, text, sizeof text, &st);
  EXPECT_EQ(st, QOR_E_LOCAL_TIME);
  // localtime fails: the year does not fit its int.
  QORformat_date_time(static_cast<std::time_t>(INT64_MAX), text, sizeof text, &st);
  EXPECT_EQ(st, QOR_E_LOCAL_TIME);
  // Time 0 formats correctly in the table above, so the buffer being one byte short is the only
  // cause of this refusal.
  QORformat_date_time(0, text, QOR_DATE_TIME_SIZE - 1, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  // Checked once after all three refusals, since none of them may write even part of a text.
  for (char c : text) EXPECT_EQ(c, 'x');

  QORstore_date_time(text, sizeof text, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(std::strlen(text), 24u);
}

}  // namespace
