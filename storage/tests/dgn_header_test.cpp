// Design-file header values: the fixtures against the generator's decoding,
// the master-unit label to unit code, the active-file variants and the
// refusals of damaged headers.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "model/tests/test_units.h"
#include "storage/active_file.h"
#include "storage/dgn_header.h"
#include "storage/tests/dgn_fixtures.h"

namespace {

// Gives the first two bytes as four lower-case hex digits, the form of the label_hex column: "ft"
// becomes 6674 and 'm' with a NUL 6d00. The casts keep a byte above 0x7f from being sign-extended
// to more than two digits.
std::string label_hex(const char* l) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "%02x%02x", static_cast<unsigned char>(l[0]),
                static_cast<unsigned char>(l[1]));
  return buf;
}

TEST(DgnHeader, EveryFixtureReadsAsTheGeneratorDecodesIt) {
  const auto rows = decoded_headers();
  // Without a readable header.tsv the map is empty, and the loop below would pass having compared
  // nothing.
  ASSERT_GE(rows.size(), 15u);
  for (const auto& [name, h] : rows) {
    dgn_hdr_values v{};
    qor_status st = 0;
    QORread_dgn_header(dgn_fixture(name).c_str(), &v, &st);
    // Whether a file is to be accepted follows from the generator's row alone: 766 words is the
    // least that passes, and a unit count of 0 or below fails.
    const bool good = h.type == 9 && h.words >= 766 && h.sub_per_master > 0 && h.uor_per_sub > 0;
    if (!good) {
      EXPECT_FALSE(qor_ok(st)) << name;
      continue;
    }
    ASSERT_EQ(st, QOR_S_SUCCESS) << name;
    EXPECT_EQ(v.dim_code, h.dim_code) << name;
    EXPECT_EQ(v.sub_per_master, h.sub_per_master) << name;
    EXPECT_EQ(v.uor_per_sub, h.uor_per_sub) << name;
    EXPECT_EQ(label_hex(v.master_label), h.label_hex) << name;
    EXPECT_EQ(v.word_1188, h.word1188) << name;
    EXPECT_EQ(v.word_1286, h.word1286) << name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v.global_origin[i], h.origin[i]) << name << " axis " << i;
  }
}

struct units_case {
  const char* file;
  qor_status status;
  std::int16_t code;
  const char label[3];
  std::int32_t sub, uor;
  std::int16_t is_3d;
  double origin[3];
};

// Codes of the shipped linear units: m 1, ft 5.
const units_case kUnitCases[] = {
    {"seed_2d.dgn", QOR_S_SUCCESS, 5, "ft", 10, 12, 0, {-249879416.0, -669487710.0, 0.0}},
    {"seed_3d.dgn", QOR_S_SUCCESS, 1, {'m', 0, 0}, 1000, 1, 1, {0, 0, 0}},
    {"m_mm_2d.dgn", QOR_S_SUCCESS, 1, {'m', 0, 0}, 1000, 10, 0, {0, 0, 0}},
    {"m_mm_3d_offset.dgn", QOR_S_SUCCESS, 1, {'m', 0, 0}, 1000, 10, 1,
     {-1234567890.0, -987654321.0, -50000.0}},
    {"dg_mn_2d.dgn", QOR_S_SUCCESS, 0, "DG", 60, 60000, 0, {0, 0, 0}},
    {"label_m_blank_2d.dgn", QOR_S_SUCCESS, 1, "m ", 1000, 10, 0, {0, 0, 0}},
    {"label_M_nul_2d.dgn", QOR_S_SUCCESS, 1, {'M', 0, 0}, 1000, 10, 0, {0, 0, 0}},
    {"label_FT_2d.dgn", QOR_S_SUCCESS, 5, "FT", 12, 1000, 0, {0, 0, 0}},
    {"label_xx_2d.dgn", QOR_W_DGN_LABEL_UNKNOWN, 1, "xx", 1000, 10, 0, {0, 0, 0}},
    {"uor70000_3d.dgn", QOR_S_SUCCESS, 1, {'m', 0, 0}, 10, 70000, 1, {0, 0, 0}},
};

TEST(DgnHeader, UnitsLabelCodeAndSummaryOfEachFixture) {
  shipped_units units;
  for (const units_case& c : kUnitCases) {
    // Start values that no row expects, so an output the call leaves unset shows up as a mismatch.
    std::int32_t sub = -7, uor = -7;
    char label[3] = {'?', '?', '?'};
    std::int16_t code = -7;
    dgn_hdr_info info{};
    info.unused_0 = 4242;
    qor_status st = 0;
    QORget_dgn_units(dgn_fixture(c.file).c_str(), &sub, &uor, label, &code, &info, &st);
    EXPECT_EQ(st, c.status) << c.file;
    EXPECT_EQ(code, c.code) << c.file;
    // All three bytes are compared: a string compare would stop at the NUL after 'm' and miss a
    // third byte still holding '?'.
    EXPECT_EQ(0, std::memcmp(label, c.label, 3)) << c.file;
    EXPECT_EQ(sub, c.sub) << c.file;
    EXPECT_EQ(uor, c.uor) << c.file;
    EXPECT_EQ(info.is_3d, c.is_3d) << c.file;
    EXPECT_EQ(info.unused_0, 4242) << c.file << ": the first word is not set";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(info.global_origin[i], c.origin[i]) << c.file;
  }
}

TEST(DgnHeader, TheHeaderWordsGoIntoTheSummary) {
  shipped_units units;
  std::int32_t sub = 0, uor = 0;
  char label[3];
  std::int16_t code = 0;
  dgn_hdr_info info{};
  qor_status st = 0;
  QORget_dgn_units(dgn_fixture("seed_3d.dgn").c_str(), &sub, &uor, label, &code, &info, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(info.hdr_word_1188, 0x0871);
  // 0x82a7 has its top bit set and reads as -32089 in a signed 16-bit word; the cast compares the
  // bits without the sign.
  EXPECT_EQ(static_cast<std::uint16_t>(info.hdr_word_1286), 0x82a7);
}

// A unit named like the label wins over the fixed list; without any units
// the fixed list decides, and "m" NUL is still metres without a notice.
TEST(DgnHeader, LabelByUnitNameBeforeTheFixedList) {
  uom_rec own{};
  own.lin_count = 3;
  // ft stands second here, so a match by name gives code 2 and the fixed list gives 5: the code
  // tells which path answered.
  const char* names[3] = {"m", "ft", "yd"};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(own.lin[i].name, names[i]);
    own.lin[i].factor = 1.0 + i;
  }
  uom_rec* saved = QORunits;
  // The global points away from its real record until the last line restores it. The checks in
  // between are EXPECT, because a failing ASSERT would return early and leave the pointer changed
  // for later tests.
  QORunits = &own;
  std::int16_t code = 0;
  bool known = false;
  QORdgn_label_to_code("ft", &code, &known);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(known);
  // Names are matched with their case: FT finds no unit called ft and falls through to the fixed
  // list.
  QORdgn_label_to_code("FT", &code, &known);
  EXPECT_EQ(code, 5);
  QORunits = nullptr;
  QORdgn_label_to_code("ft", &code, &known);
  EXPECT_EQ(code, 5);
  std::int32_t sub = 0, uor = 0;
  char label[3];
  dgn_hdr_info info{};
  qor_status st = 0;
  QORget_dgn_units(dgn_fixture("m_mm_2d.dgn").c_str(), &sub, &uor, label, &code, &info, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(code, 1);
  QORunits = saved;
}

struct refusal_case {
  const char* file;
  qor_status status;
};
const refusal_case kRefusals[] = {
    {"truncated_2d.dgn", QOR_E_DGN_SHORT},
    {"no_such_file.dgn", QOR_E_DGN_READ},
    {"", QOR_E_DGN_READ},  // the folder itself: no file to read
    {"settings_765_words_2d.dgn", QOR_E_DGN_NO_SETTINGS},
    {"first_not_settings_2d.dgn", QOR_E_DGN_NO_SETTINGS},
    {"sub_zero_2d.dgn", QOR_E_DGN_WORKING_UNITS},
    {"uor_negative_2d.dgn", QOR_E_DGN_WORKING_UNITS},
};

TEST(DgnHeader, DamagedHeadersAreRefusedAndNothingIsWritten) {
  shipped_units units;
  for (const refusal_case& c : kRefusals) {
    std::int32_t sub = -7, uor = -7;
    char label[3] = {'?', '?', '?'};
    std::int16_t code = -7;
    dgn_hdr_info info{};
    // Zero is a real answer for is_3d, so the cleared info needs another start value to show a
    // write.
    info.is_3d = -7;
    qor_status st = 0;
    QORget_dgn_units(dgn_fixture(c.file).c_str(), &sub, &uor, label, &code, &info, &st);
    EXPECT_EQ(st, c.status) << c.file;
    EXPECT_EQ(sub, -7) << c.file;
    EXPECT_EQ(uor, -7) << c.file;
    EXPECT_EQ(code, -7) << c.file;
    EXPECT_EQ(label[0], '?') << c.file;
    EXPECT_EQ(info.is_3d, -7) << c.file;
  }
  qor_status st = 0;
  dgn_hdr_values v{};
  QORread_dgn_header(nullptr, &v, &st);
  EXPECT_EQ(st, QOR_E_DGN_READ);
}

// The header block is read whole: every cut of a good block is refused.
TEST(DgnHeader, EveryShortBlockIsRefused) {
  const auto bytes = read_bytes(dgn_fixture("seed_2d.dgn"));
  // Samples the lengths 0, 37, 74 and so on below the full block; n = 0 hands over an empty span.
  // The fixture must hold at least n bytes, since the span does not check.
  for (std::size_t n = 0; n < DGN_HEADER_BLOCK_SIZE; n += 37) {
    dgn_hdr_values v{};
    qor_status st = 0;
    QORparse_dgn_header(std::span<const unsigned char>(bytes.data(), n), &v, &st);
    ASSERT_EQ(st, QOR_E_DGN_SHORT) << n;
  }
}

// Swaps the active-file record for one scope. The destructor puts the old pointer back even when
// an ASSERT returns early; rec must outlive the guard, so the tests declare the buffer first.
struct active_file_guard {
  explicit active_file_guard(char* rec) : saved(QORactive_file) { QORactive_file = rec; }
  ~active_file_guard() { QORactive_file = saved; }
  char* saved;
};

TEST(DgnHeader, ActiveFileVariantsAnswerTheUnknownLabelSilently) {
  shipped_units units;
  char rec[QOR_ACTIVE_FILE_SIZE] = {};
  // Copying at most size - 1 bytes into a cleared buffer keeps the final NUL, without which the
  // record would count as no active file.
  std::strncpy(rec, dgn_fixture("label_xx_2d.dgn").c_str(), sizeof rec - 1);
  active_file_guard g(rec);
  std::int16_t code = 0;
  std::int32_t sub = 0, uor = 0;
  qor_status st = 0;
  QORget_active_dgn_units(&code, &sub, &uor, &st);
  // QORget_dgn_units answers this same file with QOR_W_DGN_LABEL_UNKNOWN; here the notice is
  // dropped and the code is still 1.
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(sub, 1000);
  EXPECT_EQ(uor, 10);

  // The guard still points at rec, so writing a new path into it changes the active file. strncpy
  // fills the rest with NULs, so no tail of the old path remains.
  std::strncpy(rec, dgn_fixture("m_mm_3d_offset.dgn").c_str(), sizeof rec - 1);
  double x = 0, y = 0, z = 0;
  QORget_dgn_global_origin(&x, &y, &z, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(x, -1234567890.0);
  EXPECT_EQ(y, -987654321.0);
  EXPECT_EQ(z, -50000.0);
  // A 2-D file's Z bytes are given as they are; callers drop them.
  std::strncpy(rec, dgn_fixture("m_mm_2d_offset.dgn").c_str(), sizeof rec - 1);
  QORget_dgn_global_origin(&x, &y, &z, &st);
  EXPECT_EQ(z, 123456789.0);
}

TEST(DgnHeader, WithoutAnActiveFileNothingIsRead) {
  std::int16_t code = -7;
  std::int32_t sub = -7, uor = -7;
  double x = -7, y = -7, z = -7;
  qor_status st = 0;
  {
    active_file_guard g(nullptr);
    QORget_active_dgn_units(&code, &sub, &uor, &st);
    EXPECT_EQ(st, QOR_E_NO_ACTIVE_FILE);
  }
  char empty[QOR_ACTIVE_FILE_SIZE] = {};
  {
    active_file_guard g(empty);
    QORget_dgn_global_origin(&x, &y, &z, &st);
    EXPECT_EQ(st, QOR_E_NO_ACTIVE_FILE);
  }
  char full[QOR_ACTIVE_FILE_SIZE];
  std::memset(full, 'a', sizeof full);  // not terminated inside its 260 bytes
  {
    active_file_guard g(full);
    QORget_active_dgn_units(&code, &sub, &uor, &st);
    EXPECT_EQ(st, QOR_E_NO_ACTIVE_FILE);
  }
  EXPECT_EQ(code, -7);
  EXPECT_EQ(sub, -7);
  EXPECT_EQ(x, -7);
}

TEST(DgnHeader, SwapWordsAndRoundClamp) {
  // Swapping the 16-bit halves turns 0x000a0000 into 0x0000000a, which is 10, and 0x11700001 into
  // 0x00011170, which is 70000.
  std::int32_t v = 0x000a0000;
  QORswap_words(&v);
  EXPECT_EQ(v, 10);
  v = static_cast<std::int32_t>(0x11700001u);
  QORswap_words(&v);
  EXPECT_EQ(v, 70000);
  // Halves round up, so 2.5 gives 3. The double just below 0.5 must give 0, though adding 0.5 and
  // taking the floor would give 1. Negative input and NaN give 0, and the top is 4294967294, so
  // 4294967295 comes down by one.
  const struct {
    double in, out;
  } rows[] = {{-1.0, 0.0}, {0.0, 0.0}, {0.49, 0.0}, {0.49999999999999994, 0.0}, {0.5, 1.0},
              {2.5, 3.0}, {1e3 - 0.5, 1e3},
              {4294967293.6, 4294967294.0}, {4294967295.0, 4294967294.0}, {1e300, 4294967294.0},
              {NAN, 0.0}, {-INFINITY, 0.0}, {INFINITY, 4294967294.0}};
  for (const auto& r : rows) EXPECT_EQ(QORround_clamp_u32(r.in), r.out) << r.in;
}

}  // namespace
