#include <gtest/gtest.h>

#include "qor/status.h"

TEST(StatusWord, KindBitsAndFields) {
  struct Case {
    qor_status code;
    bool ok, warning;
    std::uint32_t facility, number;
  };
  const Case cases[] = {
      {0x8848009u, true, false, 0x884, 1},   // plain program success
      {0x8c88009u, true, false, 0x8c8, 1},   // plain runtime-library success
      {0x884803bu, true, true, 0x884, 7},    // primary from a seed file: notice
      {0x884808au, false, false, 0x884, 17}, // does not apply
      {0x8e88306u, false, false, 0x8e8, 96}, // banner text (kind 6)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(qor_ok(c.code), c.ok);
    EXPECT_EQ(qor_warning(c.code), c.warning);
    EXPECT_EQ(qor_facility(c.code), c.facility);
    EXPECT_EQ(qor_number(c.code), c.number);
  }
}
