// The coordinate-system element against the generator's reference elements
// (data/elem, tools/dgn/make_cs_elements.py): the writer's bytes and the
// reader's record for every cs_type, every upgrade and refusal, and the
// display units of old readers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/tests/test_units.h"
#include "storage/cs_elem.h"
#include "storage/tests/dgn_fixtures.h"

namespace {

constexpr std::size_t kCase = CS_ELEM_SIZE + 32 + sizeof(cs_fmt_rec) + 2 * CS_ELEM_SIZE;

std::string elem_data(const std::string& name) {
  return std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/elem/" + name;
}

std::vector<std::vector<std::string>> tsv(const std::string& name) {
  std::ifstream in(elem_data(name));
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> row;
    std::istringstream f(line);
    std::string cell;
    while (std::getline(f, cell, '\t')) row.push_back(cell);
    rows.push_back(row);
  }
  return rows;
}

// The first byte at which a and b differ, or -1.
long first_difference(const unsigned char* a, const unsigned char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

struct roundtrip_case {
  int cs_type;
  std::int32_t sub, uor;
  std::int16_t unit_code;
  cs_rec rec;                                  // as the writer leaves it
  unsigned char elem[CS_ELEM_SIZE];            // what the writer must make
  unsigned char back[CS_ELEM_SIZE];            // what the reader must make of it
};

std::vector<roundtrip_case> roundtrip_cases() {
  const auto rows = tsv("roundtrip.tsv");
  const auto blob = read_bytes(elem_data("roundtrip.bin"));
  EXPECT_EQ(blob.size(), rows.size() * kCase);
  std::vector<roundtrip_case> cases;
  for (std::size_t i = 0; i < rows.size() && (i + 1) * kCase <= blob.size(); ++i) {
    const unsigned char* p = blob.data() + i * kCase;
    roundtrip_case c{};
    c.cs_type = std::stoi(rows[i][1]);
    c.sub = std::stoi(rows[i][2]);
    c.uor = std::stoi(rows[i][3]);
    c.unit_code = static_cast<std::int16_t>(std::stoi(rows[i][4]));
    std::memcpy(QORcs_bytes(c.rec).data(), p, CS_ELEM_SIZE);
    std::memcpy(&c.rec.dgn_hdr_info, p + CS_ELEM_SIZE, 32);
    std::memcpy(&c.rec.fmt, p + CS_ELEM_SIZE + 32, sizeof(cs_fmt_rec));
    std::memcpy(c.elem, p + CS_ELEM_SIZE + 32 + sizeof(cs_fmt_rec), CS_ELEM_SIZE);
    std::memcpy(c.back, p + 2 * CS_ELEM_SIZE + 32 + sizeof(cs_fmt_rec), CS_ELEM_SIZE);
    cases.push_back(c);
  }
  return cases;
}

// Every cs_type with random field values: the writer's element is the
// generator's byte for byte, and the reader gives back the record byte for
// byte (slots 54 and 58 included), with only the element's header word and
// old readers' display units taken from the element.
TEST(CsElem, EveryTypeWritesTheReferenceElementAndReadsBackUnchanged) {
  shipped_units units;
  const auto cases = roundtrip_cases();
  ASSERT_EQ(cases.size(), 49u);
  for (const roundtrip_case& c : cases) {
    cs_rec rec = c.rec;
    rec.elem_words = 254;  // the writer stamps 766
    cs_elem elem{};
    qor_status st = 0;
    QORcs_to_elem(&rec, &elem, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS) << c.cs_type;
    EXPECT_EQ(-1, first_difference(elem.bytes, c.elem, CS_ELEM_SIZE)) << "cs_type " << c.cs_type;
    EXPECT_EQ(-1, first_difference(QORcs_bytes(rec).data(), QORcs_bytes(c.rec).data(), CS_REC_SIZE))
        << "the writer changed the record, cs_type " << c.cs_type;

    cs_rec back{};
    QORelem_to_cs(std::span<const unsigned char>(elem.bytes), CS_ELEM_PRIMARY,
                  &c.rec.dgn_hdr_info, c.sub, c.uor, "m", c.unit_code, &back, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS) << "cs_type " << c.cs_type;
    EXPECT_EQ(-1, first_difference(QORcs_bytes(back).data(), c.back, CS_ELEM_SIZE))
        << "cs_type " << c.cs_type;
    EXPECT_EQ(0, std::memcmp(&back.dgn_hdr_info, &c.rec.dgn_hdr_info, 32)) << c.cs_type;
    EXPECT_EQ(-1, first_difference(reinterpret_cast<const unsigned char*>(&back.fmt),
                                   reinterpret_cast<const unsigned char*>(&c.rec.fmt),
                                   sizeof(cs_fmt_rec)))
        << "fmt, cs_type " << c.cs_type;
    EXPECT_EQ(back.elem_words, CS_ELEM_WORDS);
    EXPECT_EQ(back.elem_hdr, (c.rec.elem_hdr & 0x3f) | 0x3800) << "type 56, level kept, not deleted";
    if (c.cs_type == 47 || c.cs_type == 48) {
      EXPECT_NE(back.som_consts[0], 0.0) << c.cs_type;
    }
  }
}

std::vector<unsigned char> hex_bytes(const std::string& hex) {
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// One "offset:type=value" check of a record.
void check_field(const std::string& name, const cs_rec& rec, const std::string& spec) {
  const std::size_t colon = spec.find(':'), eq = spec.find('=');
  ASSERT_TRUE(colon != std::string::npos && eq != std::string::npos) << spec;
  const std::size_t off = std::stoul(spec.substr(0, colon));
  const std::string type = spec.substr(colon + 1, eq - colon - 1);
  const std::string value = spec.substr(eq + 1);
  const unsigned char* b = QORcs_bytes(rec).data();
  ASSERT_LT(off, CS_REC_SIZE) << spec;
  if (type == "i16") {
    std::int16_t v;
    std::memcpy(&v, b + off, 2);
    EXPECT_EQ(v, std::stoi(value)) << name << " " << spec;
  } else if (type == "i32") {
    std::int32_t v;
    std::memcpy(&v, b + off, 4);
    EXPECT_EQ(v, std::stol(value)) << name << " " << spec;
  } else if (type == "f64") {
    double v;
    std::memcpy(&v, b + off, 8);
    EXPECT_EQ(v, double_from_bits(value)) << name << " " << spec;
  } else if (type == "hex") {
    const auto want = hex_bytes(value);
    ASSERT_LE(off + want.size(), CS_REC_SIZE);
    EXPECT_EQ(-1, first_difference(b + off, want.data(), want.size())) << name << " " << spec;
  } else if (type == "txt") {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + off)), value) << name << " " << spec;
  } else {
    ADD_FAILURE() << "unknown check type " << spec;
  }
}

// Old versions, old codes, damaged fields and refusals: each crafted element
// with the reader's arguments, the status and the fields the generator
// derived for it.
TEST(CsElem, UpgradesAndRefusalsOfCraftedElements) {
  shipped_units units;
  const auto rows = tsv("upgrades.tsv");
  const auto blob = read_bytes(elem_data("upgrades.bin"));
  ASSERT_GT(rows.size(), 40u);
  for (const auto& r : rows) {
    ASSERT_GE(r.size(), 10u);
    const std::string& name = r[0];
    const std::size_t off = std::stoul(r[1]), len = std::stoul(r[2]);
    ASSERT_LE(off + len, blob.size()) << name;
    dgn_hdr_info hdr{};
    hdr.is_3d = static_cast<std::int16_t>(std::stoi(r[7]));
    hdr.global_origin[2] = double_from_bits(r[8]);
    cs_rec rec{};
    std::memset(&rec, 0x5a, sizeof rec);  // what the reader does not set stays
    rec.dgn_hdr_info.is_3d = 0;
    qor_status st = 0;
    QORelem_to_cs(std::span<const unsigned char>(blob.data() + off, len),
                  static_cast<std::int16_t>(std::stoi(r[3])), &hdr, std::stoi(r[4]), std::stoi(r[5]),
                  "m", static_cast<std::int16_t>(std::stoi(r[6])), &rec, &st);
    EXPECT_EQ(st, std::stoul(r[9], nullptr, 16)) << name;
    if (r.size() < 11) continue;
    std::istringstream checks(r[10]);
    std::string spec;
    while (checks >> spec) check_field(name, rec, spec);
  }
}

// The reader leaves the caller's record alone when the element's size is
// refused, and a refusal after that is never a success with half a record.
TEST(CsElem, SizeRefusalsLeaveTheRecord) {
  shipped_units units;
  const auto cases = roundtrip_cases();
  ASSERT_FALSE(cases.empty());
  const roundtrip_case& c = cases[4];
  for (std::size_t n : {0u, 3u, 4u, 511u, 1535u}) {
    cs_rec rec{};
    std::memset(&rec, 0x77, sizeof rec);
    const cs_rec before = rec;
    qor_status st = 0;
    QORelem_to_cs(std::span<const unsigned char>(c.elem, n), CS_ELEM_PRIMARY, &c.rec.dgn_hdr_info,
                  c.sub, c.uor, "m", c.unit_code, &rec, &st);
    EXPECT_EQ(st, QOR_E_CS_ELEM_SIZE) << n;
    EXPECT_EQ(0, std::memcmp(&rec, &before, sizeof rec)) << n;
  }
}

// A unit code outside the tables, or no tables at all, is the lookup's
// status, never a record sized by a made-up factor.
TEST(CsElem, UnitLookupsThatFailAreStatuses) {
  const auto cases = roundtrip_cases();
  const roundtrip_case& c = cases[4];  // cs_type 5
  qor_status st = 0;
  cs_rec rec{};
  {
    shipped_units units;
    QORelem_to_cs(std::span<const unsigned char>(c.elem), CS_ELEM_PRIMARY, &c.rec.dgn_hdr_info,
                  c.sub, c.uor, "m", 99, &rec, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  }
  uom_rec* saved = QORunits;
  QORunits = nullptr;
  QORelem_to_cs(std::span<const unsigned char>(c.elem), CS_ELEM_PRIMARY, &c.rec.dgn_hdr_info,
                c.sub, c.uor, "m", 1, &rec, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORunits = saved;
}

// The display units of old readers: the angular index only when it is 0 or
// 1, the linear index only up to 11, the thousands and units digits kept.
TEST(CsElem, LegacyDisplayUnitsPacking) {
  shipped_units units;
  struct pack_case {
    const char* geo;
    const char* proj;
    std::int16_t geo_order, code_in, code_out, lin;
    double factor;
  } rows[] = {
      {"rad", "m", 0, 0, 0, 1, 1.0},
      {"grad", "ft", 1, 4567, 4117, 5, 0.3048},     // 4000 + 7 + 100 + 10
      {"deg", "sk", 0, 1290, 1000, 11, 304.8006096012192},
      {"deg", "mm", 0, 9, 9, 1, 1.0},               // linear 12: the fallback
      {"nope", "nope", 3, -1234, -994, 1, 1.0},      // -1000 - 4 + 0 + 10
  };
  for (const auto& r : rows) {
    cs_elem elem{};
    cs_fmt_rec f{};
    std::strcpy(f.slot_name[FMT_SLOT_GEO], r.geo);
    std::strcpy(f.slot_name[FMT_SLOT_PROJ], r.proj);
    f.geo_order = r.geo_order;
    std::memcpy(&elem.bytes[12], &r.code_in, 2);
    qor_status st = 0;
    QORpack_legacy_units(&elem, reinterpret_cast<const unsigned char*>(&f), &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    std::int16_t code = 0, lin = 0;
    double factor = 0;
    std::memcpy(&code, &elem.bytes[12], 2);
    std::memcpy(&lin, &elem.bytes[18], 2);
    std::memcpy(&factor, &elem.bytes[432], 8);
    EXPECT_EQ(code, r.code_out) << r.geo << " " << r.proj;
    EXPECT_EQ(lin, r.lin) << r.proj;
    EXPECT_EQ(factor, r.factor) << r.proj;
  }
}

TEST(CsElem, MultipleRegressionCodeTable) {
  const std::int16_t models[8] = {6, 7, 8, 2, 3, 1, 4, 5};
  for (std::int16_t code = -2; code <= 17; ++code) {
    std::int16_t model = -1, direction = 9;
    qor_status st = 0;
    QORmre_code_to_model(code, &model, &direction, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    if (code >= 0 && code <= 15) {
      EXPECT_EQ(model, models[code % 8]) << code;
      EXPECT_EQ(direction, code < 8 ? 1 : 0) << code;
    } else {
      EXPECT_EQ(model, 0) << code;
      EXPECT_EQ(direction, 9) << code;
    }
  }
}

}  // namespace
