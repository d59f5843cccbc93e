// The design-file double conversions against the generator's vectors
// (data/doubles.tsv, tools/dgn/dgn_doubles.py).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hvrt/hvrt.h"

namespace {

struct vector_row {
  std::string direction, input, expected, note;
  int line;
};

std::vector<vector_row> load_rows() {
  std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/doubles.tsv");
  EXPECT_TRUE(in.good());
  std::vector<vector_row> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    vector_row r;
    r.line = line;
    std::getline(fields, r.direction, '\t');
    std::getline(fields, r.input, '\t');
    std::getline(fields, r.expected, '\t');
    std::getline(fields, r.note);
    rows.push_back(r);
  }
  return rows;
}

// 16 hex digits as a binary64 bit pattern, stored in host order.
void ieee_from_hex(const std::string& hex, unsigned char out[8]) {
  const std::uint64_t v = std::stoull(hex, nullptr, 16);
  std::memcpy(out, &v, 8);
}
// 16 hex digits as 8 bytes in file order.
void bytes_from_hex(const std::string& hex, unsigned char out[8]) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
}

TEST(HvrtDoubles, MatchTheGeneratorInBothDirectionsAndInPlace) {
  const auto rows = load_rows();
  ASSERT_GT(rows.size(), 100u);
  for (const auto& r : rows) {
    unsigned char in[8], want[8], out[8];
    const bool to_vax = r.direction == "ieee2vax";
    ASSERT_TRUE(to_vax || r.direction == "vax2ieee") << "line " << r.line;
    if (to_vax) {
      ieee_from_hex(r.input, in);
      bytes_from_hex(r.expected, want);
      HVRT_ieee_dbl_to_vax_dbl(1, in, out);
    } else {
      bytes_from_hex(r.input, in);
      ieee_from_hex(r.expected, want);
      HVRT_vax_dbl_to_ieee_dbl(1, in, out);
    }
    EXPECT_EQ(0, std::memcmp(out, want, 8)) << "line " << r.line << ": " << r.note;
    // Source and destination the same buffer.
    std::memcpy(out, in, 8);
    if (to_vax)
      HVRT_ieee_dbl_to_vax_dbl(1, out, out);
    else
      HVRT_vax_dbl_to_ieee_dbl(1, out, out);
    EXPECT_EQ(0, std::memcmp(out, want, 8)) << "in place, line " << r.line << ": " << r.note;
  }
}

TEST(HvrtDoubles, ConvertsCountValuesAtUnalignedAddresses) {
  const double values[3] = {1.0, -50000.0, 0.1};
  unsigned char buf[1 + 24], vax[24];
  std::memcpy(buf + 1, values, 24);
  HVRT_ieee_dbl_to_vax_dbl(3, buf + 1, buf + 1);
  std::memcpy(vax, buf + 1, 24);
  const unsigned char want0[8] = {0x80, 0x40, 0, 0, 0, 0, 0, 0};
  const unsigned char want1[8] = {0x43, 0xc8, 0x00, 0x50, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(vax, want0, 8));
  EXPECT_EQ(0, std::memcmp(vax + 8, want1, 8));
  HVRT_vax_dbl_to_ieee_dbl(3, buf + 1, buf + 1);
  double back[3];
  std::memcpy(back, buf + 1, 24);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], values[i]) << i;
  HVRT_ieee_dbl_to_vax_dbl(0, values, vax);  // count 0 writes nothing
  EXPECT_EQ(0, std::memcmp(vax, want0, 8));
}

// Whatever the input bits, the writer never produces the reserved operand
// (sign set, exponent 0), and every D-float it writes reads back as the
// double it came from when that double lies in the D-float span.
TEST(HvrtDoubles, NeverWritesTheReservedOperandAndRoundTripsTheSpan) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    unsigned char vax[8];
    HVRT_ieee_dbl_to_vax_dbl(1, &bits, vax);
    const bool sign = vax[1] & 0x80;
    const int e = ((vax[1] & 0x7f) << 1) | (vax[0] >> 7);
    ASSERT_FALSE(sign && e == 0) << std::hex << bits;
    const int E = static_cast<int>((bits >> 52) & 0x7ff);
    if (E >= 895 && E <= 1149) {
      std::uint64_t back = 0;
      HVRT_vax_dbl_to_ieee_dbl(1, vax, &back);
      ASSERT_EQ(back, bits);
    }
  }
}

}  // namespace
