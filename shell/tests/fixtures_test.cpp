// The transcripts' design files read back as the load reads them: the header
// gives 100 design units a metre, and the first and second type-56 elements
// give the primary and the secondary with no notice.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/tests/command_fixture.h"
#include "storage/cs_elem.h"
#include "storage/dgn_header.h"

using namespace cmdtest;

namespace {

// The type-56 elements of a design file, in file order.
std::vector<std::vector<unsigned char>> cs_elements(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  std::vector<std::vector<unsigned char>> out;
  std::size_t at = 0;
  while (at + 4 <= b.size()) {
    const unsigned w0 = b[at] | (b[at + 1] << 8), w1 = b[at + 2] | (b[at + 3] << 8);
    if (w0 == 0xffff) break;
    const std::size_t n = 2 * w1 + 4;
    if (((w0 >> 8) & 0x7f) == 56 && at + n <= b.size())
      out.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  return out;
}

cs_rec load(const std::string& path, const std::vector<unsigned char>& elem, std::int16_t mode) {
  std::int32_t sub = 0, uor = 0;
  char label[DGN_LABEL_SIZE];
  std::int16_t code = 0;
  dgn_hdr_info info{};
  qor_status st = 0;
  QORget_dgn_units(path.c_str(), &sub, &uor, label, &code, &info, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(sub * uor, 100);
  cs_rec r{};
  QORelem_to_cs(elem, mode, &info, sub, uor, label, code, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << std::hex << st;
  return r;
}

class Fixtures : public Commands {};

TEST_F(Fixtures, StoredPairReadsBackAsTheTestSystems) {
  const std::string path = std::string(QOR_CMD_FIXTURES) + "/cmd_utm_2d.dgn";
  const auto elems = cs_elements(path);
  ASSERT_EQ(elems.size(), 2u);
  const cs_rec p = load(path, elems[0], CS_ELEM_PRIMARY);
  const cs_rec s = load(path, elems[1], CS_ELEM_SECONDARY);
  for (const auto& [got, want] : {std::pair{&p, &prim_}, std::pair{&s, &sec_}}) {
    EXPECT_EQ(got->cs_type, CS_TYPE_UTM);
    EXPECT_EQ(got->a, want->a);
    EXPECT_EQ(got->ecc, want->ecc);
    EXPECT_EQ(got->lon0, want->lon0);
    EXPECT_EQ(got->srf, want->srf);
    EXPECT_EQ(got->uor_per_m, kUorPerM);
    EXPECT_EQ(std::memcmp(&got->fmt, &want->fmt, FMT_IMAGE_SIZE), 0);
  }
  dt_rec d{};
  std::memcpy(&d, p.dt_head, sizeof p.dt_head);
  EXPECT_EQ(d.model, DT_BURSA_WOLF);
  EXPECT_EQ(d.prm.bw.delta_y, -160.0);
  const auto local = cs_elements(std::string(QOR_CMD_FIXTURES) + "/cmd_local_2d.dgn");
  ASSERT_EQ(local.size(), 2u);
  EXPECT_EQ(load(path, local[0], CS_ELEM_PRIMARY).cs_type, CS_TYPE_LOCAL_PLANE);
}

// The console's sample with stored definitions is the UTM fixture as the
// program writes it today. When the record format changes, copy
// build/shell/fixtures/cmd_utm_2d.dgn over samples/utm15_2d.dgn.
TEST(Sample, IsTheCurrentFixture) {
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  };
  const auto sample = read(std::string(QOR_TEST_SOURCE_DIR) + "/../samples/utm15_2d.dgn");
  ASSERT_FALSE(sample.empty());
  EXPECT_TRUE(sample == read(std::string(QOR_CMD_FIXTURES) + "/cmd_utm_2d.dgn"));
}

}  // namespace
