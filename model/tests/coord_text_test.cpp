// Text of coordinates and values in a display format: round trips through
// every slot and angle style, unit words, refusals, and the readout headings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/coord_text.h"
#include "model/live_records.h"
#include "services/services.h"

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kGrad = 0.015707963267948967;
constexpr double kFoot = 0.3048;

void add(uom_entry* rows, std::int32_t* count, const char* name, double factor) {
  std::strcpy(rows[*count].name, name);
  rows[*count].factor = factor;
  ++*count;
}

void set_slot(cs_fmt_rec& f, int slot, const char* name, double factor) {
  std::strcpy(f.slot_name[slot], name);
  f.slot_factor[slot] = factor;
}

double ulp(double v) {
  const double a = std::fabs(v);
  return std::nextafter(a, HUGE_VAL) - a;
}

class CoordText : public testing::Test {
 protected:
  void SetUp() override {
    units_ = {};
    add(units_.lin, &units_.lin_count, "m", 1.0);
    add(units_.lin, &units_.lin_count, "ft", kFoot);
    add(units_.lin, &units_.lin_count, "km", 1000.0);
    add(units_.lin, &units_.lin_count, "us_ft", 1200.0 / 3937.0);
    add(units_.ang, &units_.ang_count, "rad", 1.0);
    add(units_.ang, &units_.ang_count, "grad", kGrad);
    add(units_.ang, &units_.ang_count, "deg", kDeg);
    QORunits = &units_;
    fmt_ = {};
    set_slot(fmt_, FMT_SLOT_GEO, "deg", kDeg);
    set_slot(fmt_, FMT_SLOT_PROJ, "m", 1.0);
    set_slot(fmt_, FMT_SLOT_HGT, "m", 1.0);
    set_slot(fmt_, FMT_SLOT_XYZ, "m", 1.0);
    set_slot(fmt_, FMT_SLOT_DIS, "m", 1.0);
    set_slot(fmt_, FMT_SLOT_ANG, "deg", kDeg);
    fmt_.geo_prec = 6;
    fmt_.proj_prec = 3;
    fmt_.hgt_prec = 3;
    fmt_.xyz_prec = 3;
    fmt_.dis_prec = 2;
    fmt_.ang_prec = 4;
  }
  void TearDown() override {
    QORunits = nullptr;
    QORprimary = nullptr;
    QORsecondary = nullptr;
  }
  uom_rec units_{};
  cs_fmt_rec fmt_{};
};

// ---- Round trips through every slot and angle style ------------------------

// Values in degrees for angles; lengths are these numbers in kilometres.
struct RoundTripCase {
  double v;
  const char* source;
};
constexpr RoundTripCase kValues[] = {
    {0.0, "zero"},
    {-0.0, "negative zero"},
    {180.0, "+180"},
    {-180.0, "-180"},
    {90.0, "north pole"},
    {-90.0, "south pole"},
    {10.0 + 59.0 / 60 + 59.9999995 / 3600, "59.9999995\" rounds into the next degree"},
    {-(10.0 + 59.0 / 60 + 59.9999995 / 3600), "negative carry"},
    {10.0 + 59.99999995 / 60, "59.99999995' rounds into the next degree"},
    {-33.865143, "ordinary"},
    {6.378137, "earth radius in thousands of km"},
};
constexpr std::int16_t kPrecs[] = {0, 1, 3, 6, 9, 12, 16};

double last_field(std::int16_t style) {
  if (style == CG_ANG_DMS || style == CG_ANG_DMS_HEMI) return 1.0 / 3600;
  if (style == CG_ANG_DM || style == CG_ANG_DM_HEMI) return 1.0 / 60;
  return 1.0;
}

// Tolerance: half a unit of the last decimal, plus the rounding nudge and
// the conversions (32 units in the last place of the value).
double tol(double unit_of_last_decimal, double value) {
  return 0.5 * unit_of_last_decimal + 32 * ulp(value);
}

TEST_F(CoordText, GeographicSlotRoundTripsInEveryStyle) {
  const double factors[] = {kDeg, kGrad};
  for (double factor : factors)
    for (std::int16_t style = 0; style < CG_ANG_STYLE_COUNT; ++style)
      for (std::int16_t prec : kPrecs)
        for (std::size_t i = 0; i < std::size(kValues); ++i) {
          const auto& c = kValues[i];
          if (std::fabs(c.v) > 90.0) continue;  // latitudes; longitudes below
          SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ") style " << style
                                          << " prec " << prec << " factor " << factor);
          set_slot(fmt_, FMT_SLOT_GEO, factor == kDeg ? "deg" : "grad", factor);
          fmt_.geo_order = static_cast<std::int16_t>(style << 1 | (i & 1));
          fmt_.geo_prec = prec;
          fmt_.dsply_hgt = 1;
          fmt_.hgt_prec = prec;
          const point_rec p{(c.v * 2) * kDeg, c.v * kDeg, c.v * 1000};  // lon up to +-180
          char text[QOR_VALUE_TEXT_SIZE];
          qor_status st = 0;
          QORformat_llh(&p, &fmt_, text, &st);
          ASSERT_TRUE(qor_ok(st));
          point_rec back{HUGE_VAL, HUGE_VAL, HUGE_VAL};
          QORparse_llh(text, &fmt_, &back, &st);
          ASSERT_TRUE(qor_ok(st)) << text;
          const double unit = std::pow(10.0, -prec) * last_field(style) * factor;
          EXPECT_NEAR(back.x, p.x, tol(unit, p.x)) << text;
          EXPECT_NEAR(back.y, p.y, tol(unit, p.y)) << text;
          EXPECT_NEAR(back.z, p.z, tol(std::pow(10.0, -prec), p.z)) << text;
        }
}

// Each value formatter with its unit appended reads back through its parser:
// the unit word names the slot's own unit.
TEST_F(CoordText, ValueSlotsRoundTripWithTheirUnitWord) {
  using format_fn = void (*)(double, const cs_fmt_rec*, char*, qor_status*);
  using parse_fn = void (*)(const char*, const cs_fmt_rec*, double*, qor_status*);
  struct Slot {
    int slot;
    format_fn format;
    parse_fn parse;
    std::int16_t cs_fmt_rec::*prec;
    bool angle;
  };
  const Slot slots[] = {
      {FMT_SLOT_PROJ, QORformat_proj_distance, QORparse_proj_distance, &cs_fmt_rec::proj_prec, false},
      {FMT_SLOT_HGT, QORformat_height, QORparse_height, &cs_fmt_rec::hgt_prec, false},
      {FMT_SLOT_DIS, QORformat_distance, QORparse_distance, &cs_fmt_rec::dis_prec, false},
      {FMT_SLOT_ANG, QORformat_angle, QORparse_angle, &cs_fmt_rec::ang_prec, true},
  };
  for (const Slot& s : slots)
    for (int u = 0; u < 3; ++u)
      for (std::int16_t prec : kPrecs)
        for (std::size_t i = 0; i < std::size(kValues); ++i) {
          const auto& c = kValues[i];
          const uom_entry& unit = s.angle ? units_.ang[u] : units_.lin[u + 1];  // ft, km, us_ft
          set_slot(fmt_, s.slot, unit.name, unit.factor);
          fmt_.*s.prec = prec;
          const double value = s.angle ? c.v * kDeg : c.v * 1000.0;
          SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ") slot " << s.slot
                                          << " unit " << unit.name << " prec " << prec);
          char text[QOR_VALUE_TEXT_SIZE];
          qor_status st = 0;
          s.format(value, &fmt_, text, &st);
          ASSERT_EQ(st, QOR_S_SUCCESS);
          ASSERT_NE(std::strstr(text, (std::string(" ") + unit.name).c_str()), nullptr) << text;
          double back = HUGE_VAL;
          s.parse(text, &fmt_, &back, &st);
          ASSERT_EQ(st, QOR_S_SUCCESS) << text;
          EXPECT_NEAR(back, value, tol(std::pow(10.0, -prec) * unit.factor, value)) << text;
        }
}

TEST_F(CoordText, ProjectedAndGeocentricSlotsRoundTrip) {
  const point_rec points[] = {
      {500000.0005, 4649776.2245, -0.0},
      {-0.0, -0.0, -12.3456789},
      {6378137.0, -6356752.314245, 8848.86},
  };
  for (std::int16_t order = 0; order < 2; ++order)
    for (std::int16_t prec : kPrecs)
      for (std::size_t i = 0; i < std::size(points); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i << " order " << order << " prec " << prec);
        const point_rec& p = points[i];
        fmt_.proj_order = order;
        fmt_.proj_prec = prec;
        fmt_.hgt_prec = prec;
        fmt_.xyz_prec = prec;
        fmt_.dsply_hgt = 1;
        set_slot(fmt_, FMT_SLOT_PROJ, "us_ft", 1200.0 / 3937.0);
        set_slot(fmt_, FMT_SLOT_XYZ, "km", 1000.0);
        char text[QOR_VALUE_TEXT_SIZE];
        qor_status st = 0;
        point_rec back{};
        QORformat_enh(&p, &fmt_, text, &st);
        ASSERT_TRUE(qor_ok(st));
        QORparse_enh(text, &fmt_, &back, &st);
        ASSERT_TRUE(qor_ok(st)) << text;
        const double u = std::pow(10.0, -prec);
        EXPECT_NEAR(back.x, p.x, tol(u * 1200.0 / 3937.0, p.x)) << text;
        EXPECT_NEAR(back.y, p.y, tol(u * 1200.0 / 3937.0, p.y)) << text;
        EXPECT_NEAR(back.z, p.z, tol(u, p.z)) << text;
        QORformat_xyz(&p, &fmt_, text, &st);
        ASSERT_TRUE(qor_ok(st));
        QORparse_xyz(text, &fmt_, &back, &st);
        ASSERT_TRUE(qor_ok(st)) << text;
        EXPECT_NEAR(back.x, p.x, tol(u * 1000.0, p.x)) << text;
        EXPECT_NEAR(back.y, p.y, tol(u * 1000.0, p.y)) << text;
        EXPECT_NEAR(back.z, p.z, tol(u * 1000.0, p.z)) << text;
      }
}

// ---- Exact texts and unit words ---------------------------------------------

TEST_F(CoordText, ValueTextsCarryTheSlotUnit) {
  char text[QOR_VALUE_TEXT_SIZE];
  qor_status st = 0;
  QORformat_distance(1234.5, &fmt_, text, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(text, "1234.50 m");
  fmt_.geo_order = CG_ANG_DMS_HEMI << 1;
  fmt_.geo_prec = 1;
  QORformat_geo_angle(-33.865143 * kDeg, CG_AXIS_LAT, &fmt_, text, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(text, "33:51:54.5S deg");
  QORformat_geo_angle(151.209444 * kDeg, CG_AXIS_LON, &fmt_, text, &st);
  EXPECT_STREQ(text, "151:12:34.0E deg");
  // Other angles ignore the geographic style: decimal, slot 5's decimals.
  QORformat_angle(-12.5 * kDeg, &fmt_, text, &st);
  EXPECT_STREQ(text, "-12.5000 deg");
  fmt_.dsply_hgt = 1;
  const point_rec p{13.4 * kDeg, 52.5 * kDeg, 34.5};
  QORformat_llh(&p, &fmt_, text, &st);
  EXPECT_STREQ(text, "52:30:00.0N, 13:24:00.0E, 34.500");
  fmt_.geo_order |= 1;
  QORformat_llh(&p, &fmt_, text, &st);
  EXPECT_STREQ(text, "13:24:00.0E, 52:30:00.0N, 34.500");
}

TEST_F(CoordText, FormatterFailureLeavesTheText) {
  char text[QOR_VALUE_TEXT_SIZE] = "old";
  qor_status st = 0;
  fmt_.dis_prec = 17;
  QORformat_distance(1.0, &fmt_, text, &st);
  EXPECT_EQ(st, CG_E_BAD_PREC);
  fmt_.dis_prec = 2;
  QORformat_distance(std::nan(""), &fmt_, text, &st);
  EXPECT_EQ(st, CG_E_NOT_FINITE);
  fmt_.geo_order = 6 << 1;  // no such style
  QORformat_geo_angle(0.0, CG_AXIS_LAT, &fmt_, text, &st);
  EXPECT_EQ(st, CG_E_BAD_STYLE);
  EXPECT_STREQ(text, "old");
}

struct UnitWordCase {
  const char* text;
  int parser;  // 0 distance, 1 height, 2 projected distance, 3 angle
  qor_status status;
  double value;  // metres or radians
  const char* source;
};
const UnitWordCase kUnitWords[] = {
    {"10 ft", 0, QOR_S_SUCCESS, 3.048, "10 ft = 3.048 m whatever the slot unit"},
    {"10 ft", 1, QOR_S_SUCCESS, 3.048, "height"},
    {"10 ft", 2, QOR_S_SUCCESS, 3.048, "projected"},
    {" 2.5  km ", 0, QOR_S_SUCCESS, 2500.0, "blanks around and between"},
    {"7.25", 0, QOR_S_SUCCESS, 7.25, "no unit word: the slot's unit"},
    {"10 furlong", 0, QOR_E_FMT_DIS_UNIT, 0.0, "no such linear unit"},
    {"10 FT", 0, QOR_E_FMT_DIS_UNIT, 0.0, "unit names are case-sensitive"},
    {"10 furlong", 1, QOR_E_FMT_HGT_UNIT, 0.0, "height's unknown unit"},
    {"10 furlong", 2, QOR_E_FMT_PROJ_UNIT, 0.0, "projected distance's unknown unit"},
    {"10 deg", 0, QOR_E_FMT_DIS_UNIT, 0.0, "an angular unit is not linear"},
    {"0.5 rad", 3, QOR_S_SUCCESS, 0.5, "angle in a named unit"},
    {"100 grad", 3, QOR_S_SUCCESS, 100 * kGrad, "grads"},
    {"10 m", 3, QOR_E_FMT_ANG_UNIT, 0.0, "a linear unit is not angular"},
    {"", 0, QOR_E_BAD_TEXT, 0.0, "empty"},
    {"   ", 3, QOR_E_BAD_TEXT, 0.0, "blanks only"},
    {"abc", 0, QOR_E_BAD_TEXT, 0.0, "not a number"},
    {"abc m", 0, QOR_E_BAD_TEXT, 0.0, "not a number, known unit"},
    {"10 ft junk", 0, QOR_E_BAD_TEXT, 0.0, "a third word is not ignored"},
    {"12:60 deg", 3, QOR_E_BAD_TEXT, 0.0, "60 minutes"},
    {"nan", 3, QOR_E_BAD_TEXT, 0.0, "NaN"},
    {"inf m", 0, QOR_E_BAD_TEXT, 0.0, "infinity"},
};

TEST_F(CoordText, ValueParsersHonourUnitWords) {
  using parse_fn = void (*)(const char*, const cs_fmt_rec*, double*, qor_status*);
  const parse_fn parsers[] = {QORparse_distance, QORparse_height, QORparse_proj_distance,
                              QORparse_angle};
  set_slot(fmt_, FMT_SLOT_DIS, "km", 1000.0);  // the unit word must win over these
  set_slot(fmt_, FMT_SLOT_HGT, "km", 1000.0);
  set_slot(fmt_, FMT_SLOT_PROJ, "km", 1000.0);
  set_slot(fmt_, FMT_SLOT_ANG, "deg", kDeg);
  for (std::size_t i = 0; i < std::size(kUnitWords); ++i) {
    const auto& c = kUnitWords[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ") \"" << c.text << "\"");
    double v = -1.0;
    qor_status st = 0;
    parsers[c.parser](c.text, &fmt_, &v, &st);
    EXPECT_EQ(st, c.status);
    if (st == QOR_S_SUCCESS) {
      const double expect = std::string(c.text) == "7.25" ? 7250.0 : c.value;
      EXPECT_NEAR(v, expect, 4 * ulp(expect));
    } else {
      EXPECT_EQ(v, -1.0);  // the result is written only on success
    }
  }
}

TEST_F(CoordText, AngleUnitWordKeepsSlotFiveStyleAndPrecision) {
  // The angle format of slot 5 is decimal (style 0), so a d:m text reads in
  // the named unit: 1:30 rad is 1.5 radians.
  double v = 0.0;
  qor_status st = 0;
  QORparse_angle("1:30 rad", &fmt_, &v, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(v, 1.5);
}

// Words of more than 39 characters are refused with the parser's failure
// status, for the value word and for the unit word alike.
TEST_F(CoordText, LongWordsAreRefused) {
  const std::string fits = std::string(36, '0') + "1.5";   // 39 characters
  const std::string too_long = std::string(37, '0') + "1.5";  // 40
  double v = -1.0;
  qor_status st = 0;
  QORparse_distance((fits + " m").c_str(), &fmt_, &v, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(v, 1.5);
  v = -1.0;
  QORparse_distance((too_long + " m").c_str(), &fmt_, &v, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  QORparse_distance(too_long.c_str(), &fmt_, &v, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  QORparse_angle(too_long.c_str(), &fmt_, &v, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  QORparse_height(("1 " + std::string(40, 'u')).c_str(), &fmt_, &v, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  QORparse_angle(("1 " + std::string(40, 'u')).c_str(), &fmt_, &v, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  // A text of thousands of characters: bounded, refused.
  QORparse_proj_distance(std::string(5000, '1').c_str(), &fmt_, &v, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
  EXPECT_EQ(v, -1.0);
}

TEST_F(CoordText, PointParsersPassTheLibraryStatus) {
  point_rec p{1, 2, 3};
  qor_status st = 0;
  QORparse_llh("95, 10", &fmt_, &p, &st);
  EXPECT_EQ(st, CG_E_LAT_RANGE);
  QORparse_enh("1", &fmt_, &p, &st);
  EXPECT_EQ(st, CG_E_TEXT_SYNTAX);
  QORparse_xyz("1, 2", &fmt_, &p, &st);
  EXPECT_EQ(st, CG_E_TEXT_SYNTAX);
  EXPECT_EQ(p.x, 1.0);
  QORparse_llh("52:30N, 13:24E", &fmt_, &p, &st);
  EXPECT_EQ(st, CG_S_SUCCESS);
  EXPECT_NEAR(p.y, 52.5 * kDeg, 1e-15);
}

TEST_F(CoordText, InverseMapScale) {
  cs_rec cs{};
  cs.map_scale = 1.0 / 2500.0;
  char text[QOR_VALUE_TEXT_SIZE] = "old";
  qor_status st = 0;
  QORformat_inv_map_scale(&cs, text, &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "2500.000000");
  cs.map_scale = 0.0;
  std::strcpy(text, "old");
  QORformat_inv_map_scale(&cs, text, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_STREQ(text, "old");
}

// ---- Column headings ----------------------------------------------------------

struct HeadingCase {
  std::int16_t with_height, space;
  std::int16_t geo_order, proj_order, dsply_hgt, dgn_unit_code;
  const char* heading;
  const char* source;
};
const HeadingCase kHeadings[] = {
    {0, 0, 0, 0, 0, 1, "Latitude, Longitude (deg)", "space 0"},
    {0, 0, 1, 0, 0, 1, "Longitude, Latitude (deg)", "geo_order bit 0 lists 0x8e88026 first"},
    {1, 0, 0, 0, 0, 1, "Latitude, Longitude (deg), Height (ft)", "with height"},
    {0, 0, 0, 0, 1, 1, "Latitude, Longitude (deg), Height (ft)", "dsply_hgt adds the height"},
    {0, 1, 0, 0, 0, 1, "Easting, Northing (m)", "space 1"},
    {0, 1, 0, 1, 0, 1, "Northing, Easting (m)", "proj_order 1"},
    {1, 1, 0, 0, 0, 1, "Easting, Northing (m), Height (ft)", "projected with height"},
    {1, 2, 0, 0, 0, 1, "Geocentric X, Y, Z (km)", "space 2 never has a height"},
    {0, 3, 0, 0, 0, 1, "Secondary Longitude, Latitude (grad)", "space 3: the secondary's order"},
    {1, 4, 0, 0, 0, 1, "Secondary Easting, Northing (us_ft), Height (m)", "space 4"},
    {0, 5, 0, 0, 0, 1, "Secondary Geocentric X, Y, Z (m)", "space 5"},
    {0, 6, 0, 0, 0, 2, "Paper X, Y (ft)", "space 6: master unit row 2"},
    {0, 6, 0, 0, 0, 0, "Paper X, Y", "geographic design: no unit part"},
    {0, 6, 0, 0, 0, 99, "Paper X, Y", "no such row: no unit part"},
    {0, 7, 0, 0, 0, 1, "Design X, Y, Z (UORs)", "space 7"},
};

TEST_F(CoordText, ColumnHeadings) {
  cs_rec prim{}, sec{};
  set_slot(prim.fmt, FMT_SLOT_GEO, "deg", kDeg);
  set_slot(prim.fmt, FMT_SLOT_PROJ, "m", 1.0);
  set_slot(prim.fmt, FMT_SLOT_HGT, "ft", kFoot);
  set_slot(prim.fmt, FMT_SLOT_XYZ, "km", 1000.0);
  set_slot(sec.fmt, FMT_SLOT_GEO, "grad", kGrad);
  set_slot(sec.fmt, FMT_SLOT_PROJ, "us_ft", 1200.0 / 3937.0);
  set_slot(sec.fmt, FMT_SLOT_HGT, "m", 1.0);
  set_slot(sec.fmt, FMT_SLOT_XYZ, "m", 1.0);
  sec.fmt.geo_order = 1;
  QORprimary = &prim;
  QORsecondary = &sec;
  for (std::size_t i = 0; i < std::size(kHeadings); ++i) {
    const auto& c = kHeadings[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ")");
    prim.fmt.geo_order = c.geo_order;
    prim.fmt.proj_order = c.proj_order;
    prim.fmt.dsply_hgt = c.dsply_hgt;
    prim.dgn_unit_code = c.dgn_unit_code;
    char text[QOR_HEADING_SIZE];
    qor_status st = 0;
    QORbuild_coord_heading(c.with_height, c.space, text, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    EXPECT_STREQ(text, c.heading);
  }
  char text[QOR_HEADING_SIZE] = "old";
  qor_status st = 0;
  QORbuild_coord_heading(0, 8, text, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORbuild_coord_heading(0, -1, text, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORsecondary = nullptr;
  QORbuild_coord_heading(0, 3, text, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_STREQ(text, "old");
}

TEST_F(CoordText, Is3dDesignReadsTheLivePrimary) {
  EXPECT_EQ(QORis_3d_design(), 0);
  cs_rec prim{};
  prim.dgn_hdr_info.is_3d = 1;
  QORprimary = &prim;
  EXPECT_EQ(QORis_3d_design(), 1);
}

}  // namespace

namespace {

TEST(CoordTextArguments, MissingArgumentsAreRefused) {
  cs_fmt_rec fmt{};
  char text[QOR_VALUE_TEXT_SIZE] = "old";
  double v = 1.0;
  point_rec p{1, 2, 3};
  qor_status st = 0;
  QORparse_distance(nullptr, &fmt, &v, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORparse_llh("1, 2", nullptr, &p, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORformat_enh(nullptr, &fmt, text, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORformat_angle(1.0, &fmt, nullptr, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_STREQ(text, "old");
  EXPECT_EQ(v, 1.0);
}

}  // namespace
