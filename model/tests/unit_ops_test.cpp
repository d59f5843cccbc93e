// Working and paper units: into the primary, and their unit fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/fmt_unit.h"
#include "model/tests/test_units.h"
#include "model/unit_ops.h"

namespace {

// Checks how paper and working units are carried into the live primary record, and how keyed texts
// change a unit record or are refused. The fixture points the global QORprimary at its own record,
// and two helpers build a paper or a working record of known resolution, so the expected numbers
// can be worked by hand. Results depend on the type and map scale of the primary, so tests set
// these before the call. The key-in calls also rewrite the caller's text, which is compared as
// well as the status. Several refusals are checked byte by byte against a copy taken beforehand.
constexpr double kInch = 0.0254;
// Times pi/180 this is 3600000 UORs per degree, the round figure the geographic tests work with.
constexpr double kUorPerRadian = 206264806.24709636;  // one UOR is 0.001 arc second

// Points QORprimary at a record for the life of the fixture.
class UnitOps : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = QORprimary;
    prim = cs_rec{};
    // Type 1 with algorithm 1 serves as the projected primary; tests switch to 18 for geographic
    // and 17 for geocentric. Working resolutions are divided by the map scale, so 1.0 leaves them
    // as they are.
    prim.cs_type = 1;
    prim.proj_alg = 1;
    prim.map_scale = 1.0;
    QORprimary = &prim;
  }
  void TearDown() override { QORprimary = saved; }

  // Paper units in inches, 1000 UORs per inch, scale 1:1.
  pu_rec inch_pu() {
    pu_rec pu{};
    std::strcpy(pu.unit_name, "in");
    pu.unit_code = 4;
    pu.scale = 1.0;
    // Resolution is held per metre of paper, not per unit: 1000 / 0.0254 = 39370.0787. Multiply by
    // kInch to get back to the 1000 per inch that the key-in limits apply to.
    pu.uor_per_m = 1000.0 / kInch;
    set_fmt(pu.fmt, FMT_SLOT_PROJ, "in");
    return pu;
  }
  // Working units in metres, 1000 UORs per metre on every axis.
  wu_rec metre_wu() {
    wu_rec wu{};
    std::strcpy(wu.xy_label, "m");
    std::strcpy(wu.z_label, "m");
    wu.xy_unit_code = 1;
    wu.z_unit_code = 1;
    wu.hgt_store = 1;
    wu.x_res = wu.y_res = wu.z_res = 1000.0;
    // Plane and height distances have a slot each, because the xy and z units can be changed
    // separately.
    set_fmt(wu.fmt, FMT_SLOT_PROJ, "m");
    set_fmt(wu.fmt, FMT_SLOT_HGT, "m");
    return wu;
  }
  // Takes the name through a local buffer because the call wants writable text and its size. A
  // failed ASSERT returns from this helper alone, so the test that called it still runs on.
  static void set_fmt(cs_fmt_rec& f, std::int16_t slot, const char* name) {
    char buf[FMT_UNIT_NAME_SIZE];
    std::strcpy(buf, name);
    qor_status st = 0;
    QORset_fmt_unit(slot, buf, sizeof buf, &f, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS) << name;
  }

  shipped_units units;
  cs_rec prim{};
  cs_rec* saved = nullptr;
};

// ---- into the primary -------------------------------------------------------------

TEST_F(UnitOps, PaperUnitsIntoThePrimary) {
  // Inches at 39370.07874015748 UORs per metre of paper: 1000 sub-units of
  // one UOR per master unit.
  pu_rec pu = inch_pu();
  pu.uor_per_m = 39370.07874015748;
  // The scale must end up in map_scale without touching the split into sub-units: 39370.0787 x
  // 0.0254 is 1000 per inch whatever the scale is.
  pu.scale = 1.0 / 2400.0;
  qor_status st = 0;
  QORset_primary_units_from_pu(&pu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(prim.dgn_unit_code, 4);
  // Exact equality, since the resolution is carried over as it is and not rebuilt from the rounded
  // sub-unit count.
  EXPECT_EQ(prim.uor_per_m, 39370.07874015748);
  EXPECT_EQ(prim.sub_per_master, 1000);
  EXPECT_EQ(prim.uor_per_sub, 1);
  EXPECT_EQ(prim.map_scale, 1.0 / 2400.0);
}

// 4294966240 is above 2147483647, the largest signed 32-bit value. Seen as signed, the same 32
// bits read -1056, so a reader of sub_per_master has to cast to unsigned to get the count back.
TEST_F(UnitOps, PaperResolutionAbove31BitsKeepsItsUnsignedValue) {
  pu_rec pu = inch_pu();
  pu.uor_per_m = 4294966240.0 / kInch;
  qor_status st = 0;
  QORset_primary_units_from_pu(&pu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(static_cast<std::uint32_t>(prim.sub_per_master), 4294966240u);
}

// The master unit is the degree. 3600000 / 60 = 60000 is whole, so there are 60 minutes of 60000
// UORs; 1000001 / 60 is not, so there are 1000001 sub-units of one UOR. In both, sub_per_master
// times uor_per_sub gives back the UORs per degree.
TEST_F(UnitOps, GeographicWorkingUnitsChooseTheMinuteWhenItDivides) {
  constexpr struct {
    const char* source;
    double uor_per_degree;
    std::int32_t sub_per_master;
    std::int32_t uor_per_sub;
  } cases[] = {
      {"3600000 UORs per degree: minutes of 60000", 3600000.0, 60, 60000},
      {"1000001 UORs per degree: single UORs", 1000001.0, 1000001, 1},
      {"60 UORs per degree", 60.0, 60, 1},
  };
  const double deg = std::numbers::pi / 180.0;
  for (const auto& c : cases) {
    SetUp();
    prim.cs_type = 18;
    prim.proj_alg = 18;
    wu_rec wu = metre_wu();
    // Geographic resolutions are held per radian, so the figure per degree is divided by pi/180.
    wu.x_res = wu.y_res = c.uor_per_degree / deg;
    // Puts the written-out constant on the x axis for this case while y keeps the quotient. The
    // checks below compare with x_res, the axis the primary takes its value from.
    if (c.uor_per_degree == 3600000.0) wu.x_res = kUorPerRadian;
    wu.xy_unit_code = 0;
    qor_status st = 0;
    QORset_primary_units_from_wu(&wu, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS) << c.source;
    EXPECT_EQ(prim.uor_per_m, wu.x_res) << c.source;
    EXPECT_EQ(prim.sub_per_master, c.sub_per_master) << c.source;
    EXPECT_EQ(prim.uor_per_sub, c.uor_per_sub) << c.source;
    EXPECT_EQ(prim.dgn_unit_code, 0) << c.source;
  }
}

// Follows one record through a 2-D, a 3-D and a geocentric primary. The plane resolution is
// divided by the map scale, 1000 / 0.5 = 2000, and stays unrounded in uor_per_m, while the
// sub-units per foot are rounded from 609.6 to 610.
TEST_F(UnitOps, ProjectedWorkingUnitsAtAMapScale) {
  prim.map_scale = 0.5;
  wu_rec wu = metre_wu();
  set_fmt(wu.fmt, FMT_SLOT_PROJ, "ft");
  wu.xy_unit_code = 5;
  wu.global_origin[0] = 10.0;
  wu.global_origin[1] = 20.0;
  wu.global_origin[2] = 30.0;
  wu.z_unit_code = 5;
  wu.hgt_store = 1;
  wu.z_res = 500.0;
  qor_status st = 0;
  QORset_primary_units_from_wu(&wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(prim.uor_per_m, 2000.0);
  EXPECT_EQ(prim.sub_per_master, 610);  // 1000 x 0.3048 / 0.5 = 609.6
  EXPECT_EQ(prim.uor_per_sub, 1);
  EXPECT_EQ(prim.dgn_unit_code, 5);
  EXPECT_EQ(prim.dgn_hdr_info.global_origin[0], 10.0);
  EXPECT_EQ(prim.dgn_hdr_info.global_origin[1], 20.0);
  // 2-D design: z is left alone.
  EXPECT_EQ(prim.dgn_hdr_info.global_origin[2], 0.0);
  EXPECT_EQ(prim.dgn_z_unit_code, 0);
  EXPECT_EQ(prim.uor_per_m_z, 0.0);

  // The same working units now fill the z fields too. z_res stays 500 although the map scale is
  // 0.5, because heights of a projected primary are not scaled.
  prim.dgn_hdr_info.is_3d = 1;
  QORset_primary_units_from_wu(&wu, &st);
  EXPECT_EQ(prim.dgn_hdr_info.global_origin[2], 30.0);
  EXPECT_EQ(prim.dgn_z_unit_code, 5);
  EXPECT_EQ(prim.dgn_hgt_ortho, 1);
  EXPECT_EQ(prim.uor_per_m_z, 500.0);

  // Geocentric axes are alike, so z is divided as x and y are: 500 / 0.5 = 1000.
  prim.cs_type = 17;  // geocentric: z at the map scale too
  QORset_primary_units_from_wu(&wu, &st);
  EXPECT_EQ(prim.uor_per_m_z, 1000.0);
}

// The map scale is a divisor, so zero has to be refused before anything is stored. Comparing the
// whole record would also show a partial write.
TEST_F(UnitOps, WorkingUnitsRefuseAPrimaryWithoutAMapScale) {
  prim.map_scale = 0.0;
  const cs_rec before = prim;
  wu_rec wu = metre_wu();
  qor_status st = 0;
  QORset_primary_units_from_wu(&wu, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(std::memcmp(&prim, &before, sizeof prim), 0);
}

TEST_F(UnitOps, NoLivePrimary) {
  QORprimary = nullptr;
  pu_rec pu = inch_pu();
  wu_rec wu = metre_wu();
  qor_status st = 0;
  QORset_primary_units_from_pu(&pu, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORset_primary_units_from_wu(&wu, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  // Even a change to the working record alone needs a primary, because its type decides whether xy
  // takes a linear unit or DG.
  char name[] = "ft";
  QORset_wu_xy_unit(name, sizeof name, &wu, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

// ---- working-unit fields ------------------------------------------------------------

TEST_F(UnitOps, ZUnitKeepsTheUorsPerDisplayUnit) {
  wu_rec wu = metre_wu();
  wu.global_origin[2] = 1000.0;
  char name[] = "ft";
  qor_status st = 0;
  QORset_wu_z_unit(name, sizeof name, &wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(wu.z_res, 1000.0 / 0.3048);  // still 1000 UORs per foot
  EXPECT_STREQ(wu.z_label, "ft");
  EXPECT_EQ(wu.z_unit_code, 5);
  EXPECT_STREQ(wu.fmt.slot_name[FMT_SLOT_HGT], "ft");
  EXPECT_EQ(wu.fmt.slot_factor[FMT_SLOT_HGT], 0.3048);
  // The range is derived from the origin and resolution, (-2147483647 - origin) / z_res up to
  // (2147483647 - origin) / z_res, so it has to be worked out again after either changes.
  EXPECT_DOUBLE_EQ(wu.min_z, (-1000.0 - 2147483647.0) / wu.z_res);
  EXPECT_DOUBLE_EQ(wu.org_z, -1000.0 / wu.z_res);
  EXPECT_DOUBLE_EQ(wu.max_z, (2147483647.0 - 1000.0) / wu.z_res);
}

// The two setters differ in what they leave in the text: a refused z name stays as typed, a
// refused xy name is replaced by the label still in force. "smi" and "sch" are units in the
// shipped tables, so it is their three letters that rule them out as labels.
TEST_F(UnitOps, RefusedUnitsLeaveTheWorkingUnitsAlone) {
  constexpr struct {
    const char* source;
    bool z;
    const char* name;
    const char* shown;  // text afterwards
  } cases[] = {
      {"z: letter case", true, "FT", "FT"},
      {"z: angular unit", true, "deg", "deg"},
      {"z: longer than the label", true, "smi", "smi"},
      {"xy: unknown, old label shown", false, "zz", "m"},
      {"xy: longer than the label", false, "sch", "m"},
  };
  for (const auto& c : cases) {
    wu_rec wu = metre_wu();
    const wu_rec before = wu;
    // Larger than any name in the table, so a refusal for length comes from the label field and
    // not from this buffer.
    char name[16];
    std::strcpy(name, c.name);
    qor_status st = 0;
    if (c.z)
      QORset_wu_z_unit(name, sizeof name, &wu, &st);
    else
      QORset_wu_xy_unit(name, sizeof name, &wu, &st);
    EXPECT_EQ(st, QOR_E_WU_UNIT) << c.source;
    EXPECT_STREQ(name, c.shown) << c.source;
    EXPECT_EQ(std::memcmp(&wu, &before, sizeof wu), 0) << c.source;
  }
}

TEST_F(UnitOps, XyUnitOfAProjectedPrimary) {
  wu_rec wu = metre_wu();
  wu.global_origin[0] = 5000.0;
  wu.global_origin[1] = -5000.0;
  char name[] = "ft";
  qor_status st = 0;
  QORset_wu_xy_unit(name, sizeof name, &wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(wu.xy_label, "ft");
  EXPECT_EQ(wu.xy_unit_code, 5);
  // One name sets both plane axes. With the origin at -5000 UORs, org_y is 5000 / 3280.84 = 1.524
  // m, which is five feet at 1000 UORs per foot.
  EXPECT_DOUBLE_EQ(wu.x_res, 1000.0 / 0.3048);
  EXPECT_EQ(wu.y_res, wu.x_res);
  EXPECT_STREQ(wu.fmt.slot_name[FMT_SLOT_PROJ], "ft");
  EXPECT_DOUBLE_EQ(wu.min_x, (-5000.0 - 2147483647.0) / wu.x_res);
  EXPECT_DOUBLE_EQ(wu.org_y, 5000.0 / wu.y_res);
  EXPECT_DOUBLE_EQ(wu.max_y, (2147483647.0 + 5000.0) / wu.y_res);
}

// For a geographic primary "dg" is taken in lower case and written back as "DG", unlike linear
// names, where letter case counts. The resolution is already per radian and must come through
// unchanged, with code 0.
TEST_F(UnitOps, XyUnitOfAGeographicPrimaryIsDg) {
  prim.cs_type = 18;
  prim.proj_alg = 18;
  wu_rec wu = metre_wu();
  wu.x_res = wu.y_res = kUorPerRadian;
  char dg[] = "dg";
  qor_status st = 0;
  QORset_wu_xy_unit(dg, sizeof dg, &wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(dg, "DG");
  EXPECT_STREQ(wu.xy_label, "DG");
  EXPECT_EQ(wu.xy_unit_code, 0);
  EXPECT_EQ(wu.x_res, kUorPerRadian);
  // In radians, about 10.41, or 596.5 degrees at 3600000 UORs per degree.
  EXPECT_DOUBLE_EQ(wu.max_x, 2147483647.0 / kUorPerRadian);

  const wu_rec before = wu;
  char m[] = "m";
  QORset_wu_xy_unit(m, sizeof m, &wu, &st);
  EXPECT_EQ(st, QOR_E_WU_UNIT);
  EXPECT_EQ(std::memcmp(&wu, &before, sizeof wu), 0);
}

// ---- paper units ----------------------------------------------------------------------

TEST_F(UnitOps, PaperScaleKeepsTheUorsPerGroundMetre) {
  constexpr struct {
    const char* source;
    const char* text;
    bool exact;  // the UORs per paper unit come out whole: scale is exactly 1/x
  } cases[] = {
      {"1:2400", "2400", true},
      {"1:24000 with blanks", " 24000 ", true},
      {"1:1.0001", "1.0001", false},
      {"1:333.3333", "333.3333", false},
  };
  for (const auto& c : cases) {
    pu_rec pu = inch_pu();
    const double ground = pu.uor_per_m * pu.scale;
    char text[40];
    std::strcpy(text, c.text);
    qor_status st = 0;
    QORkey_in_pu_scale(text, sizeof text, &pu, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS) << c.source;
    const double per_unit = pu.uor_per_m * kInch;
    // The stored value is per metre, so the way back to inches leaves a rounding error; a strict
    // test for a whole number could fail on it.
    EXPECT_NEAR(per_unit, std::round(per_unit), 1e-6) << c.source;
    EXPECT_NEAR(pu.uor_per_m * pu.scale, ground, ground * 1e-14) << c.source;
    if (c.exact) {
      EXPECT_EQ(pu.scale, 1.0 / std::atof(c.text)) << c.source;
    }
    EXPECT_DOUBLE_EQ(pu.plane_max, 2147483647.0 / pu.uor_per_m) << c.source;
    EXPECT_DOUBLE_EQ(pu.plane_min, -pu.plane_max) << c.source;
    EXPECT_EQ(pu.plane_centre, 0.0) << c.source;
    char shown[40];
    qor_status fst = 0;
    QORformat_pu_scale(&pu, shown, sizeof shown, &fst);
    // The keyed text has been replaced by the scale as stored, in the formatter's own form, so
    // what the user sees is what was kept.
    EXPECT_STREQ(text, shown) << c.source;
  }
}

// Unreadable and non-positive texts get one status, readable scales whose resolution falls outside
// the limits another. In each case the record stays and the text goes back to the old scale.
TEST_F(UnitOps, PaperScaleRefusals) {
  constexpr struct {
    const char* source;
    const char* text;
    qor_status status;
  } cases[] = {
      {"zero", "0", QOR_E_PU_SCALE},
      {"negative", "-100", QOR_E_PU_SCALE},
      {"not a number", "abc", QOR_E_PU_SCALE},
      {"trailing junk", "2400x", QOR_E_PU_SCALE},
      {"empty", "", QOR_E_PU_SCALE},
      {"nan", "nan", QOR_E_PU_SCALE},
      {"too many UORs per inch", "1e10", QOR_E_PU_SCALE_RANGE},
      {"too few UORs per inch", "0.0005", QOR_E_PU_SCALE_RANGE},
  };
  for (const auto& c : cases) {
    pu_rec pu = inch_pu();
    // Leaves 1000 / 500 = 2 UORs per ground inch. A scale of 1e10 would then need 2e10 per paper
    // inch, above the highest 4294966240, and 0.0005 would need 0.001, below the lowest of 1.
    pu.scale = 1.0 / 500.0;
    const pu_rec before = pu;
    char text[40];
    std::strcpy(text, c.text);
    qor_status st = 0;
    QORkey_in_pu_scale(text, sizeof text, &pu, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_EQ(std::memcmp(&pu, &before, sizeof pu), 0) << c.source;
    EXPECT_STREQ(text, "500.00") << c.source << ": the stored scale is shown";
  }
}

// The text is the reciprocal of the scale, so zero has none and is shown as 1. The second part
// needs five bytes for "1.00" with its terminator and offers three.
TEST_F(UnitOps, PaperScaleTextOfAnUnsetScaleIsOne) {
  pu_rec pu = inch_pu();
  pu.scale = 0.0;
  char text[40];
  qor_status st = 0;
  QORformat_pu_scale(&pu, text, sizeof text, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(text, "1.00");
  char tiny[3];
  QORformat_pu_scale(&pu, tiny, sizeof tiny, &st);
  EXPECT_FALSE(qor_ok(st)) << "a text that does not fit is refused";
}

// The limits 1 and 4294966240 are themselves accepted. The text counts UORs per paper inch, so
// storing it means dividing by 0.0254. After a refusal it shows the stored 1000 again.
TEST_F(UnitOps, PaperResolution) {
  constexpr struct {
    const char* source;
    const char* text;
    qor_status status;
    const char* shown;
  } cases[] = {
      {"2000 per inch", "2000", QOR_S_SUCCESS, "2000"},
      {"lowest", "1", QOR_S_SUCCESS, "1"},
      {"highest", "4294966240", QOR_S_SUCCESS, "4294966240"},
      {"below 1", "0.5", QOR_E_PU_RESOLUTION, "1000"},
      {"above the highest", "4294966241", QOR_E_PU_RESOLUTION, "1000"},
      {"not a number", "many", QOR_E_PU_RESOLUTION, "1000"},
  };
  for (const auto& c : cases) {
    pu_rec pu = inch_pu();
    char text[40];
    std::strcpy(text, c.text);
    qor_status st = 0;
    QORkey_in_pu_resolution(text, sizeof text, &pu, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_STREQ(text, c.shown) << c.source;
    if (qor_ok(c.status)) {
      EXPECT_DOUBLE_EQ(pu.uor_per_m, std::atof(c.text) / kInch) << c.source;
      EXPECT_DOUBLE_EQ(pu.plane_max, 2147483647.0 / pu.uor_per_m) << c.source;
    }
  }
}

// Without a factor for the unit there is no figure per unit to show, so the text is left as it
// was.
TEST_F(UnitOps, PaperResolutionOfAnUnknownUnitWritesNothing) {
  pu_rec pu = inch_pu();
  std::strcpy(pu.unit_name, "zz");
  char text[] = "keep";
  qor_status st = 0;
  QORformat_pu_resolution(&pu, text, sizeof text, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_STREQ(text, "keep");
}

// 39370.0787 x 0.01 gives 393.70 UORs per centimetre, rounded to 394, or 39400 per metre. The
// scale then moves from 1:1000 to about 1:1000.76, which keeps the ground resolution.
TEST_F(UnitOps, PaperUnitKeepsWholeUorsPerUnit) {
  pu_rec pu = inch_pu();  // 1000 UORs per inch = 39370.0787... per metre
  pu.scale = 1.0 / 1000.0;
  const double ground = pu.uor_per_m * pu.scale;
  char cm[] = "cm";
  qor_status st = 0;
  QORkey_in_pu_unit(cm, sizeof cm, &pu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(pu.unit_name, "cm");
  EXPECT_EQ(pu.unit_code, 2);
  EXPECT_STREQ(pu.fmt.slot_name[FMT_SLOT_PROJ], "cm");
  EXPECT_EQ(pu.fmt.slot_factor[FMT_SLOT_PROJ], 0.01);
  EXPECT_DOUBLE_EQ(pu.uor_per_m * 0.01, 394.0);  // 393.70... rounded
  EXPECT_DOUBLE_EQ(pu.uor_per_m * pu.scale, ground);
  EXPECT_DOUBLE_EQ(pu.plane_max, 2147483647.0 / pu.uor_per_m);

  // Whole already: nothing but the unit changes.
  pu = inch_pu();
  // 1000 per metre is exactly one UOR per millimetre, so nothing is rounded and both values must
  // stay bit for bit.
  pu.uor_per_m = 1000.0;
  const double scale = pu.scale;
  char mm[] = "mm";
  QORkey_in_pu_unit(mm, sizeof mm, &pu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(pu.uor_per_m, 1000.0);
  EXPECT_EQ(pu.scale, scale);
}

// The range cases follow from the factor: 1e7 x 1000 is 1e10 UORs per kilometre, too many, and 10
// x 0.001 is 0.01 per millimetre, too few. When paper units do not apply to the primary, the typed
// text is left alone instead of showing the old unit.
TEST_F(UnitOps, PaperUnitRefusals) {
  constexpr struct {
    const char* source;
    std::int16_t proj_alg;
    double uor_per_m;
    const char* name;
    qor_status status;
    const char* shown;
  } cases[] = {
      {"unknown unit", 1, 1000.0 / kInch, "yards", QOR_E_PU_UNIT, "in"},
      {"letter case", 1, 1000.0 / kInch, "CM", QOR_E_PU_UNIT, "in"},
      {"longer than the paper unit field", 1, 1000.0 / kInch, "grad", QOR_E_PU_UNIT, "in"},
      {"too many UORs per unit", 1, 1e7, "km", QOR_E_PU_UNIT_RANGE, "in"},
      {"too few UORs per unit", 1, 10.0, "mm", QOR_E_PU_UNIT_RANGE, "in"},
      {"geographic primary", 18, 1000.0 / kInch, "cm", QOR_E_NOT_APPLICABLE, "cm"},
      {"geocentric primary", 17, 1000.0 / kInch, "cm", QOR_E_NOT_APPLICABLE, "cm"},
  };
  for (const auto& c : cases) {
    // cs_type stays 1 throughout, so the geographic and geocentric refusals hinge on proj_alg.
    prim.proj_alg = c.proj_alg;
    pu_rec pu = inch_pu();
    pu.uor_per_m = c.uor_per_m;
    const pu_rec before = pu;
    char text[16];
    std::strcpy(text, c.name);
    qor_status st = 0;
    QORkey_in_pu_unit(text, sizeof text, &pu, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_STREQ(text, c.shown) << c.source;
    EXPECT_EQ(std::memcmp(&pu, &before, sizeof pu), 0) << c.source;
  }
}

TEST_F(UnitOps, PaperPlaneExtentIsAProjectionDistance) {
  pu_rec pu = inch_pu();
  pu.fmt.proj_prec = 3;
  // Set by hand, in metres: 54.5 / 0.0254 = 2145.669 inches, with three decimals from proj_prec.
  pu.plane_min = -54.5;
  pu.plane_centre = 0.0;
  pu.plane_max = 54.5;
  char text[64];
  qor_status st = 0;
  QORformat_pu_plane_max(&pu, text, sizeof text, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(text, "2145.669 in");
  QORformat_pu_plane_min(&pu, text, sizeof text, &st);
  EXPECT_STREQ(text, "-2145.669 in");
  QORformat_pu_plane_centre(&pu, text, sizeof text, &st);
  EXPECT_STREQ(text, "0.000 in");
  // "2145.669 in" needs 12 bytes with its terminator. The text must stay whole rather than be cut
  // short.
  char small[8] = "keep";
  QORformat_pu_plane_max(&pu, small, sizeof small, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_STREQ(small, "keep");
}

// ---- resolutions and ranges of the working-units form ---------------------------------

TEST_F(UnitOps, ResolutionsAreUorsPerDisplayedUnit) {
  wu_rec wu = metre_wu();
  char text[64];
  qor_status st = 0;
  QORformat_wu_xy_res(&wu, text, sizeof text, &st);
  EXPECT_STREQ(text, "1000.0000000000");
  // The quotient by the map scale decides: at 1:24000, 100000 UORs a metre
  // is 2.4e9 UORs per master unit of the design, 200000 too many.
  prim.map_scale = 1.0 / 24000.0;
  // 200000 x 24000 is 4.8e9, more than 32 bits hold, while 100000 x 24000 is 2.4e9 and fits. The
  // quotient is just for the check; x_res keeps the keyed value.
  std::strcpy(text, "200000");
  QORkey_in_wu_xy_res(text, sizeof text, &wu, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  EXPECT_STREQ(text, "1000.0000000000") << "the stored value back";
  EXPECT_EQ(wu.x_res, 1000.0);
  std::strcpy(text, "100000");
  QORkey_in_wu_xy_res(text, sizeof text, &wu, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(wu.x_res, 100000.0);
  EXPECT_EQ(wu.y_res, 100000.0);
  EXPECT_DOUBLE_EQ(wu.max_x, 2147483647.0 / 100000.0);
  // A geographic primary: UORs per degree.
  prim.cs_type = prim.proj_alg = 18;
  wu.x_res = wu.y_res = kUorPerRadian;
  QORformat_wu_xy_res(&wu, text, sizeof text, &st);
  EXPECT_STREQ(text, "3600000.0000000000");
  // z: a negative value taken positive, 0 refused.
  std::strcpy(text, "-2.5");
  QORkey_in_wu_z_res(text, sizeof text, &wu, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(wu.z_res, 2.5);
  EXPECT_STREQ(text, "2.5000000000");
  std::strcpy(text, "0");
  QORkey_in_wu_z_res(text, sizeof text, &wu, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  EXPECT_EQ(wu.z_res, 2.5);
  // The xy text needs the primary to choose between UORs per unit and per degree.
  QORprimary = nullptr;
  QORformat_wu_xy_res(&wu, text, sizeof text, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

// Keying one point of an axis moves the global origin and leaves the resolution, so the width
// stays 2 x 2147483647 / 1000 metres. With 1000 UORs per metre, a maximum of 50 puts the origin at
// 2147483647 - 50000, and an origin of 12.5 puts it at -12500.
TEST_F(UnitOps, ARangePointMovesTheGlobalOrigin) {
  wu_rec wu = metre_wu();
  qor_status st = 0;
  QORset_wu_range(0, qor_wu_point::minimum, -1000.0, &wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(wu.global_origin[0], -2147483647.0 + 1000.0 * 1000.0);
  EXPECT_DOUBLE_EQ(wu.min_x, -1000.0);
  EXPECT_DOUBLE_EQ(wu.max_x - wu.min_x, 2.0 * 2147483647.0 / 1000.0);
  QORset_wu_range(2, qor_wu_point::maximum, 50.0, &wu, &st);
  EXPECT_DOUBLE_EQ(wu.global_origin[2], 2147483647.0 - 50000.0);
  EXPECT_DOUBLE_EQ(wu.org_z, -wu.global_origin[2] / 1000.0);
  QORset_wu_range(1, qor_wu_point::origin, 12.5, &wu, &st);
  EXPECT_DOUBLE_EQ(wu.global_origin[1], -12500.0);
  // Taken after the three accepted moves, so the refusals below must preserve those too.
  const wu_rec before = wu;
  QORset_wu_range(3, qor_wu_point::origin, 1.0, &wu, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  // Finite as keyed, but 1e308 x 1000 overflows a double, so the product has to be checked and not
  // just the input.
  QORset_wu_range(0, qor_wu_point::origin, 1e308, &wu, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  QORset_wu_range(0, qor_wu_point::maximum, std::nan(""), &wu, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  EXPECT_EQ(std::memcmp(&wu, &before, sizeof wu), 0);
}

}  // namespace
