// Display formats: a slot's unit by name and its precision from text.
#include <gtest/gtest.h>

#include <cstring>

#include "model/fmt_unit.h"
#include "model/tests/test_units.h"

namespace {

// A format with recognisable contents in every slot.
cs_fmt_rec sample_fmt() {
  cs_fmt_rec f{};
  for (std::int16_t s = 0; s < FMT_SLOT_COUNT; ++s) {
    std::snprintf(QORfmt_slot_name(&f, s), FMT_UNIT_NAME_SIZE, "old%d", s);
    *QORfmt_slot_factor(&f, s) = 100.0 + s;
    *QORfmt_slot_prec(&f, s) = 3;
  }
  f.area_index = 7;
  f.vol_index = 8;
  return f;
}

TEST(FmtUnit, EachSlotLooksInItsOwnTable) {
  shipped_units units;
  constexpr struct {
    const char* source;
    std::int16_t slot;
    const char* name;
    qor_status status;
  } cases[] = {
      {"geographic takes an angular unit", 0, "deg", QOR_S_SUCCESS},
      {"geographic refuses a linear unit", 0, "m", QOR_E_FMT_GEO_UNIT},
      {"projection", 1, "ft", QOR_S_SUCCESS},
      {"projection refuses an angle", 1, "deg", QOR_E_FMT_PROJ_UNIT},
      {"height, letter case counts", 2, "FT", QOR_E_FMT_HGT_UNIT},
      {"geocentric", 3, "km", QOR_S_SUCCESS},
      {"geocentric refuses an area", 3, "sq_m", QOR_E_FMT_XYZ_UNIT},
      {"distance", 4, "x", QOR_E_FMT_DIS_UNIT},
      {"angle", 5, "sec", QOR_S_SUCCESS},
      {"angle refuses a length", 5, "m", QOR_E_FMT_ANG_UNIT},
      {"area", 6, "ha", QOR_S_SUCCESS},
      {"area refuses a volume", 6, "m3", QOR_E_FMT_AREA_UNIT},
      {"volume", 7, "l", QOR_S_SUCCESS},
      {"volume refuses an area", 7, "sq_m", QOR_E_FMT_VOL_UNIT},
      {"paper distance shares the distance code", 8, "deg", QOR_E_FMT_DIS_UNIT},
      {"further lengths", 9, "cm", QOR_S_SUCCESS},
      {"further lengths refuse", 11, "deg", QOR_E_FMT_OTHER_UNIT},
      {"further angles", 12, "deg", QOR_S_SUCCESS},
      {"further angles refuse", 12, "m", QOR_E_FMT_OTHER_UNIT},
      {"further areas", 13, "sq_m", QOR_S_SUCCESS},
      {"further areas refuse", 13, "m", QOR_E_FMT_AREA_UNIT},
      {"further volumes", 14, "m3", QOR_S_SUCCESS},
      {"further volumes refuse", 14, "m", QOR_E_FMT_VOL_UNIT},
      {"name longer than a unit name", 1, "abcdefghijklmnopqrstuvwxyz", QOR_E_FMT_PROJ_UNIT},
  };
  for (const auto& c : cases) {
    cs_fmt_rec f = sample_fmt();
    const cs_fmt_rec before = f;
    char text[40];
    std::strcpy(text, c.name);
    qor_status st = 0;
    QORset_fmt_unit(c.slot, text, sizeof text, &f, &st);
    EXPECT_EQ(st, c.status) << c.source;
    if (qor_ok(c.status)) {
      EXPECT_STREQ(QORfmt_slot_name(&f, c.slot), c.name) << c.source;
      EXPECT_NE(*QORfmt_slot_factor(&f, c.slot), 100.0 + c.slot) << c.source;
      EXPECT_STREQ(text, c.name) << c.source;
    } else {
      EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0) << c.source << ": format changed";
      EXPECT_STREQ(text, QORfmt_slot_name(&before, c.slot)) << c.source << ": old name shown";
    }
  }
}

TEST(FmtUnit, FactorsAndAreaVolumeIndicesFollowTheRow) {
  shipped_units units;
  cs_fmt_rec f = sample_fmt();
  qor_status st = 0;
  char ha[] = "ha";
  QORset_fmt_unit(FMT_SLOT_AREA, ha, sizeof ha, &f, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  std::int16_t ha_index = -1;
  QORfind_area_unit(UOM_BY_NAME, &ha_index, ha, nullptr, &st);
  EXPECT_EQ(f.area_index, ha_index);
  EXPECT_EQ(f.slot_factor_x[0], 10000.0);

  char acre[] = "acre";
  QORset_fmt_unit(13, acre, sizeof acre, &f, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(f.area_index, ha_index) << "slot 13 changes no index";

  char litre[] = "l";
  QORset_fmt_unit(FMT_SLOT_VOL, litre, sizeof litre, &f, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(f.slot_factor_x[1], 0.001);
  std::int16_t l_index = -1;
  QORfind_vol_unit(UOM_BY_NAME, &l_index, litre, nullptr, &st);
  EXPECT_EQ(f.vol_index, l_index);
  char m3[] = "m3";
  QORset_fmt_unit(14, m3, sizeof m3, &f, &st);
  EXPECT_EQ(f.vol_index, l_index) << "slot 14 changes no index";

  char sf[] = "sf";
  QORset_fmt_unit(FMT_SLOT_PROJ, sf, sizeof sf, &f, &st);
  EXPECT_EQ(f.slot_factor[1], 1200.0 / 3937.0);
}

TEST(FmtUnit, SlotOutsideTheFormatChangesNothing) {
  shipped_units units;
  for (std::int16_t slot : {std::int16_t{-1}, std::int16_t{15}, std::int16_t{32767}}) {
    cs_fmt_rec f = sample_fmt();
    const cs_fmt_rec before = f;
    char text[] = "bogus";
    qor_status st = 0;
    QORset_fmt_unit(slot, text, sizeof text, &f, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << slot;
    EXPECT_STREQ(text, "bogus") << slot;
    EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0) << slot;
    QORkey_in_fmt_prec(slot, text, sizeof text, &f, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << slot;
    EXPECT_STREQ(text, "bogus") << slot;
    EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0) << slot;
  }
}

TEST(FmtUnit, RefusalRewritesOnlyWithinTheCallersBuffer) {
  shipped_units units;
  cs_fmt_rec f = sample_fmt();
  std::strcpy(f.slot_name[1], "abcdefghijklmno");  // 15 characters
  char buf[8 + 4];
  std::memset(buf, '#', sizeof buf);
  std::memcpy(buf, "zz", 3);
  qor_status st = 0;
  QORset_fmt_unit(FMT_SLOT_PROJ, buf, 8, &f, &st);
  EXPECT_EQ(st, QOR_E_FMT_PROJ_UNIT);
  EXPECT_STREQ(buf, "abcdefg");
  EXPECT_EQ(std::string(buf + 8, 4), "####");

  // A name without a terminator inside its buffer is refused, never read past.
  char unterminated[4] = {'f', 't', 'x', 'y'};
  QORset_fmt_unit(FMT_SLOT_PROJ, unterminated, sizeof unterminated, &f, &st);
  EXPECT_EQ(st, QOR_E_FMT_PROJ_UNIT);
  EXPECT_STREQ(unterminated, "abc");
}

TEST(FmtPrecision, OneWholeNumberFrom0To16) {
  constexpr struct {
    const char* source;
    const char* text;
    qor_status status;
    const char* shown;  // text afterwards
  } cases[] = {
      {"zero", "0", QOR_S_SUCCESS, "0"},
      {"sixteen", "16", QOR_S_SUCCESS, "16"},
      {"blanks around", "  7 ", QOR_S_SUCCESS, "7"},
      {"plus sign", "+5", QOR_S_SUCCESS, "5"},
      {"leading zeros", "007", QOR_S_SUCCESS, "7"},
      {"seventeen", "17", QOR_E_FMT_PREC, "3"},
      {"minus one", "-1", QOR_E_FMT_PREC, "3"},
      {"empty", "", QOR_E_FMT_PREC, "3"},
      {"blank", "   ", QOR_E_FMT_PREC, "3"},
      {"trailing junk", "5x", QOR_E_FMT_PREC, "3"},
      {"two numbers", "5 6", QOR_E_FMT_PREC, "3"},
      {"fraction", "5.5", QOR_E_FMT_PREC, "3"},
      {"beyond 16 bits", "65541", QOR_E_FMT_PREC, "3"},
      {"beyond 64 bits", "99999999999999999999999", QOR_E_FMT_PREC, "3"},
  };
  for (std::int16_t slot = 0; slot < FMT_SLOT_COUNT; ++slot) {
    for (const auto& c : cases) {
      cs_fmt_rec f = sample_fmt();
      cs_fmt_rec expected = f;
      if (qor_ok(c.status)) *QORfmt_slot_prec(&expected, slot) = static_cast<std::int16_t>(
                                std::atoi(c.shown));
      char text[32];
      std::strcpy(text, c.text);
      qor_status st = 0;
      QORkey_in_fmt_prec(slot, text, sizeof text, &f, &st);
      EXPECT_EQ(st, c.status) << c.source << " slot " << slot;
      EXPECT_STREQ(text, c.shown) << c.source << " slot " << slot;
      EXPECT_EQ(std::memcmp(&f, &expected, sizeof f), 0) << c.source << " slot " << slot;
    }
  }
}

TEST(FmtPrecision, SlotsReachTheirOwnFields) {
  constexpr struct {
    const char* source;
    std::int16_t slot;
    std::size_t offset;
  } cases[] = {
      {"geo_prec", 0, 148},     {"proj_prec", 1, 150}, {"hgt_prec", 2, 152},
      {"xyz_prec", 3, 154},     {"dis_prec", 4, 156},  {"ang_prec", 5, 158},
      {"area_prec", 6, 164},    {"vol_prec", 7, 168},  {"pap_dis_prec", 8, 416},
      {"slot 9", 9, 418},       {"slot 14", 14, 428},
  };
  for (const auto& c : cases) {
    cs_fmt_rec f{};
    char text[] = "11";
    qor_status st = 0;
    QORkey_in_fmt_prec(c.slot, text, sizeof text, &f, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS) << c.source;
    std::int16_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&f) + c.offset, 2);
    EXPECT_EQ(v, 11) << c.source;
  }
}

TEST(FmtPrecision, UnterminatedTextIsRefusedAndRewrittenInBounds) {
  cs_fmt_rec f = sample_fmt();
  char text[2] = {'1', '2'};
  qor_status st = 0;
  QORkey_in_fmt_prec(FMT_SLOT_DIS, text, sizeof text, &f, &st);
  EXPECT_EQ(st, QOR_E_FMT_PREC);
  EXPECT_STREQ(text, "3");
  EXPECT_EQ(f.dis_prec, 3);
}

}  // namespace
