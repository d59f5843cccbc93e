// Layout checks beyond the static_asserts: the typed views of the byte ranges
// that change meaning by cs_type land on the bytes other readers expect, and
// a value-initialised record is all zero.
#include <gtest/gtest.h>

#include <cstring>

#include "model/ang_fmt_rec.h"
#include "model/cs_rec.h"
#include "model/pu_rec.h"
#include "model/uom_rec.h"
#include "model/wu_rec.h"

namespace {

double f64_at(const unsigned char* base, std::size_t off) {
  double v;
  std::memcpy(&v, base + off, sizeof v);
  return v;
}

TEST(CsRecLayout, ValueInitialisedRecordIsAllZero) {
  cs_rec rec{};
  auto bytes = QORcs_bytes(rec);
  for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0u) << "byte " << i;
}


TEST(CsRecLayout, ProjectionViewsWriteTheirRecordOffsets) {
  // Each typed field written through its view shows up as the double at its
  // record offset, read by the memcpy accessor.
  cs_rec rec{};
  rec.prj.conic.stp1 = 1.5;
  EXPECT_EQ(QORcs_f64<312>(rec), 1.5);
  rec.prj.omerc_2pt.lon2 = 2.5;
  EXPECT_EQ(QORcs_f64<368>(rec), 2.5);
  rec.prj.omerc_2pt.lat2 = 3.5;
  EXPECT_EQ(QORcs_f64<376>(rec), 3.5);
  rec.prj.persp.tilt = 4.5;
  EXPECT_EQ(QORcs_f64<360>(rec), 4.5);
  rec.prj.olam.Az = 5.5;
  EXPECT_EQ(QORcs_f64<408>(rec), 5.5);
  rec.prj.bipolar.latB = 6.5;
  EXPECT_EQ(QORcs_f64<352>(rec), 6.5);
  rec.prj.stereo.polar_const = 7.5;
  EXPECT_EQ(QORcs_f64<344>(rec), 7.5);
  for (std::size_t i = 0; i < CS_PRJ_DOUBLES; ++i) {
    double v;
    ASSERT_TRUE(QORcs_get_f64(rec, CS_PRJ_OFFSET + 8 * i, &v));
    EXPECT_EQ(std::memcmp(&v, &rec.prj.d[i], sizeof v), 0) << "prj.d[" << i << "]";
  }
}

TEST(CsRecLayout, TypeParameterViewsWriteTheirRecordOffsets) {
  cs_rec rec{};
  rec.type_prm.lsr.h2 = 12.0;
  EXPECT_EQ(QORcs_f64<1184>(rec), 12.0);
  rec.type_prm.chamtri.phi3 = 0.25;
  EXPECT_EQ(QORcs_f64<1096>(rec), 0.25);
  rec.type_prm.persp.gp_LHSoriginz = 99.0;
  EXPECT_EQ(QORcs_f64<1048>(rec), 99.0);

  cs_rec som{};
  som.type_prm.som.som_orbit_given = 1;
  som.type_prm.som.som_hemi = -1;
  const unsigned char* b = QORcs_bytes(som).data();
  std::int16_t given, hemi;
  std::memcpy(&given, b + 1094, 2);
  std::memcpy(&hemi, b + 1080, 2);
  EXPECT_EQ(given, 1);
  EXPECT_EQ(hemi, -1);

  cs_rec olam{};
  olam.type_prm.olam.o_lam_in_type = 0x01020304;
  std::int32_t in_type;
  std::memcpy(&in_type, QORcs_bytes(olam).data() + 1048, 4);
  EXPECT_EQ(in_type, 0x01020304);
}

TEST(CsRecLayout, RunTimeAccessorRefusesOffsetsOutsideDoubleSlots) {
  struct {
    const char* source;
    std::size_t off;
    bool ok;
  } constexpr cases[] = {
      {"first double", 24, true},
      {"last double of the record", CS_REC_SIZE - 8, true},
      {"not a multiple of 8", 26, false},
      {"past the end", CS_REC_SIZE, false},
      {"straddles the end", CS_REC_SIZE - 4, false},
      {"huge", static_cast<std::size_t>(-8), false},
  };
  cs_rec rec{};
  for (const auto& c : cases) {
    double v = -1.0;
    EXPECT_EQ(QORcs_get_f64(rec, c.off, &v), c.ok) << c.source;
    EXPECT_EQ(QORcs_put_f64(rec, c.off, 2.0), c.ok) << c.source;
    if (!c.ok) {
      EXPECT_EQ(v, -1.0) << c.source;
    }
  }
  EXPECT_EQ(rec.fmt.reserved_408[0], 0u);
  double last;
  ASSERT_TRUE(QORcs_get_f64(rec, CS_REC_SIZE - 8, &last));
  EXPECT_EQ(last, 2.0);
}

TEST(CsRecLayout, FormatSitsAt4080AndSlotsAtTheirBytes) {
  cs_rec rec{};
  std::strcpy(rec.fmt.slot_name_x[13 - 6], "m3");
  rec.fmt.slot_factor_x[14 - 6] = 8.0;
  rec.fmt.slot_prec_x[14 - 9] = 5;
  const unsigned char* b = QORcs_bytes(rec).data();
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 4080 + 176 + 16 * 7), "m3");
  EXPECT_EQ(f64_at(b, 4080 + 336 + 8 * 8), 8.0);
  std::int16_t p;
  std::memcpy(&p, b + 4080 + 418 + 2 * 5, 2);
  EXPECT_EQ(p, 5);
  rec.dgn_hdr_info.global_origin[2] = -7.0;
  EXPECT_EQ(QORcs_f64<4072>(rec), -7.0);
}

TEST(UomRecLayout, TablesStartAtTheirEntries) {
  uom_rec u{};
  std::strcpy(u.ang[0].name, "rad");
  u.area[0].factor = 1.0;
  u.vol[19].factor = 3.0;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&u);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 16 + 40 * 24), "rad");
  EXPECT_EQ(f64_at(b, 16 + 70 * 24 + 16), 1.0);
  EXPECT_EQ(f64_at(b, 16 + 109 * 24 + 16), 3.0);
}

}  // namespace
