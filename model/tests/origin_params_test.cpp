// Origin, false origin, scale factor, latitude of true scale, parallels,
// zones and hemisphere: refusals and rewrites as a table, the relations the
// setters keep, and the recompute after the ellipsoid changed.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "model/cs_types.h"
#include "model/origin_params.h"
#include "model/projection_select.h"
#include "model/sphere_params.h"
#include "model/tests/select_fixture.h"

namespace {

class Origin : public testing::Test {
 protected:
  shipped_units units_;
};

using key_in_fn = void (*)(char*, cs_rec*, qor_status*);

// ---- refusals: the status, the record untouched, the text shown -------------------------

struct refusal_case {
  const char* source;
  key_in_fn key_in;
  std::int16_t cs_type;
  const char* text;
  qor_status status;
  const char* shown;  // nullptr: the text stays as typed
};

constexpr refusal_case kRefusals[] = {
    {"lon0 without a number", QORkey_in_lon0, 6, "east", QOR_E_LON0, "0.000000 deg"},
    {"lon0 fixed by UTM", QORkey_in_lon0, 8, "10", QOR_I_FIXED, "-93.000000 deg"},
    {"lon0 fixed by state plane", QORkey_in_lon0, 10, "10", QOR_I_FIXED, "-85.833333 deg"},
    {"lon0 fixed by geographic", QORkey_in_lon0, 18, "10", QOR_I_FIXED, "0.000000 deg"},
    {"lat0 without a number", QORkey_in_lat0, 6, "", QOR_E_LAT0, "0.000000 deg"},
    {"lat0 beyond the pole", QORkey_in_lat0, 6, "91", QOR_E_LAT0, "0.000000 deg"},
    {"lat0 fixed by SOM", QORkey_in_lat0, 47, "10", QOR_I_FIXED, "0.000000 deg"},
    {"lat0 IMW above 86", QORkey_in_lat0, 36, "86.0001", QOR_E_LAT0, "0.000000 deg"},
    {"false east fixed by UTM", QORkey_in_false_east, 8, "1", QOR_I_FIXED, "500000.000 m"},
    {"false east garbage", QORkey_in_false_east, 6, "far", QOR_E_FALSE_EAST, "0.000 m"},
    {"false north garbage", QORkey_in_false_north, 6, "x", QOR_E_FALSE_NORTH, "0.000 m"},
    {"false north fixed by UK grid", QORkey_in_false_north, 30, "1", QOR_I_FIXED,
     "-100000.000 m"},
    {"srf zero", QORkey_in_srf, 6, "0", QOR_E_SRF, nullptr},
    {"srf negative", QORkey_in_srf, 6, "-1", QOR_E_SRF, nullptr},
    {"srf garbage", QORkey_in_srf, 6, "big", QOR_E_SRF, nullptr},
    {"srf fixed by UTM, whatever the value", QORkey_in_srf, 8, "-1", QOR_I_FIXED, nullptr},
    {"srf Mercator above 1", QORkey_in_srf, 1, "1.5", QOR_E_SRF, nullptr},
    {"lat_t_s south polar positive", QORkey_in_lat_t_s, 4, "30", QOR_E_LAT_T_S,
     "-90.000000 deg"},
    {"lat_t_s north polar negative", QORkey_in_lat_t_s, 3, "-30", QOR_E_LAT_T_S,
     "90.000000 deg"},
    {"lat_t_s not used by TM", QORkey_in_lat_t_s, 6, "30", QOR_E_NOT_APPLICABLE, "30"},
    {"stp1 beyond the pole", QORkey_in_stp1, 2, "95", QOR_E_STP1, "45.000000 deg"},
    {"stp1 not used by Mercator", QORkey_in_stp1, 1, "95", QOR_E_NOT_APPLICABLE, "95"},
    {"stp2 not used by type 39", QORkey_in_stp2, 39, "10", QOR_E_NOT_APPLICABLE, "10"},
    {"stp2 garbage", QORkey_in_stp2, 12, "north", QOR_E_STP2, "45.000000 deg"},
    {"UTM zone 0", QORkey_in_zone, 8, "0", QOR_E_ZONE, "15"},
    {"UTM zone 61", QORkey_in_zone, 8, "61", QOR_E_ZONE, "15"},
    {"UTM zone garbage", QORkey_in_zone, 8, "15N", QOR_E_ZONE, "15"},
    {"Gauss-Kruger zone 6", QORkey_in_zone, 43, "6", QOR_E_ZONE, "0"},
    {"state plane zone the catalogue lacks", QORkey_in_zone, 21, "5400", QOR_E_ZONE, "101"},
    {"Guam 1927, none of the kinds", QORkey_in_zone, 10, "5400", QOR_E_ZONE, "101"},
    {"zone not used by TM", QORkey_in_zone, 6, "3", QOR_E_NOT_APPLICABLE, "3"},
};

TEST_F(Origin, RefusalsLeaveTheRecordAndShowTheStoredValue) {
  for (const auto& c : kRefusals) {
    cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
    r.dgn_hdr_info.is_3d = 1;
    qor_status st = 0;
    QORselect_projection(c.cs_type, &r, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
    const cs_rec before = r;
    char text[QOR_PARAM_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s", c.text);
    c.key_in(text, &r, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_TRUE(same_rec(r, before)) << c.source;
    if (c.shown) {
      EXPECT_STREQ(text, c.shown) << c.source;
    } else {
      double srf = 0;
      EXPECT_EQ(std::sscanf(text, "%lf", &srf), 1) << c.source << ": " << text;
      EXPECT_DOUBLE_EQ(srf, r.srf) << c.source;
    }
  }
}

// ---- zones ---------------------------------------------------------------------------------

TEST_F(Origin, UtmZones) {
  cs_rec r = grs80_rec(CS_TYPE_UTM);
  qor_status st = 0;
  QORset_zone(31, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(r.lon0, 3.0 * kDeg);
  EXPECT_EQ(r.srf, 0.9996);
  EXPECT_EQ(r.false_east, 500000.0);
  QORset_zone(1, &r, &st);
  EXPECT_DOUBLE_EQ(r.lon0, -177.0 * kDeg);
  QORset_zone(60, &r, &st);
  EXPECT_DOUBLE_EQ(r.lon0, 177.0 * kDeg);
  std::int16_t z = 0;
  QORget_zone(&r, &z, &st);
  EXPECT_EQ(z, 60);
}

TEST_F(Origin, GaussKrugerZones) {
  cs_rec r = grs80_rec(CS_TYPE_GAUSS_KRUGER);
  qor_status st = 0;
  QORset_zone(0, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.lon0, 0.0);
  EXPECT_EQ(r.false_east, 500000.0);
  EXPECT_EQ(r.proj_alg, CS_TYPE_TRANSV_MERCATOR);
  QORset_zone(5, &r, &st);
  EXPECT_DOUBLE_EQ(r.lon0, 15.0 * kDeg);
  EXPECT_EQ(r.false_east, 5500000.0);
  EXPECT_EQ(r.srf, 1.0);
  // lon0 is the user's for Gauss-Kruger.
  char text[QOR_PARAM_TEXT_SIZE] = "16";
  QORkey_in_lon0(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(r.lon0, 16.0 * kDeg);
  EXPECT_STREQ(text, "16.000000 deg");
}

TEST_F(Origin, ObliqueStatePlaneZone) {
  cs_rec r = grs80_rec(CS_TYPE_SPCS83);
  qor_status st = 0;
  QORset_zone(5001, &r, &st);  // Alaska zone 1, Hotine oblique Mercator
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.proj_alg, CS_TYPE_OBLIQUE_MERCATOR);
  EXPECT_NEAR(r.lat0, 57.0 * kDeg, 1e-12);
  EXPECT_EQ(r.lat0, QORcs_f64<320>(r));
  char name[QOR_PARAM_TEXT_SIZE] = {};
  QORformat_zone_name(&r, name, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(name, "Alaska Zone No. 1");
}

TEST_F(Origin, ZoneNameOfUtmIsTheNumber) {
  cs_rec r = grs80_rec(CS_TYPE_UTM);
  char text[QOR_PARAM_TEXT_SIZE] = "33";
  qor_status st = 0;
  QORkey_in_zone_name(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.variant, 33);
  QORformat_zone_name(&r, text, &st);
  EXPECT_STREQ(text, "33");
  cs_rec tm = grs80_rec(CS_TYPE_TRANSV_MERCATOR);
  QORkey_in_zone_name(text, &tm, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

TEST_F(Origin, UnknownZoneNameKeepsTheZone) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_SPCS27, &r, &st);
  const cs_rec before = r;
  char text[QOR_PARAM_TEXT_SIZE] = "alabama east";  // names compare exactly
  QORkey_in_zone_name(text, &r, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_TRUE(same_rec(r, before));
  EXPECT_STREQ(text, "alabama east");
}

// ---- hemisphere ----------------------------------------------------------------------------

TEST_F(Origin, HemisphereFirstLetter) {
  const struct {
    const char* source;
    const char* text;
    double false_north;
  } cases[] = {
      {"S", "S", 10000000.0},      {"s", "south", 10000000.0}, {"N", "N", 0.0},
      {"other letter", "x", 0.0},  {"empty", "", 0.0},         {"blank then S", " S", 0.0},
  };
  for (const auto& c : cases) {
    cs_rec r = grs80_rec(CS_TYPE_UTM);
    r.false_north = 5.0;
    char text[QOR_PARAM_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s", c.text);
    qor_status st = 0;
    QORkey_in_hemisphere(text, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << c.source;
    EXPECT_EQ(r.false_north, c.false_north) << c.source;
    EXPECT_STREQ(text, c.text) << c.source << ": never rewritten";
  }
  cs_rec som = grs80_rec(CS_TYPE_SOM);
  qor_status st = 0;
  QORset_hemisphere(1, &som, &st);
  EXPECT_EQ(som.type_prm.som.som_hemi, 1);
  cs_rec sat = grs80_rec(CS_TYPE_SOM_SATELLITE);
  QORset_hemisphere(1, &sat, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

TEST_F(Origin, UpsSouth) {
  cs_rec r = grs80_rec(CS_TYPE_UPS);
  char text[QOR_PARAM_TEXT_SIZE] = "s";
  qor_status st = 0;
  QORkey_in_hemisphere(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(r.lat0, -90.0 * kDeg);
  EXPECT_EQ(r.srf, 0.994);
  EXPECT_EQ(r.false_east, 2000000.0);
  EXPECT_EQ(r.false_north, 2000000.0);
  EXPECT_NE(r.prj.stereo.polar_const, 0.0);
  // k0 0.994 at the pole puts true scale at 81 06' 52.3" (DMA TM 8358.2,
  // the UPS definition); within half a second of arc on this ellipsoid.
  EXPECT_NEAR(r.lat_t_s, -(81.0 + 6.0 / 60.0 + 52.3 / 3600.0) * kDeg, 0.5 / 3600.0 * kDeg);
}

// The oblique stereographic keeps the radius of its standard circle where
// the latitude of true scale goes, and its key-in takes it as a latitude: a
// scale factor whose circle lies beyond 90 degrees from the centre is
// refused, so every stored definition can be keyed in again (found by the
// sections' fuzz target: such a definition was saved and then not read).
TEST_F(Origin, ObliqueStereographicScaleKeepsItsRadiusALatitude) {
  cs_rec r = grs80_rec(CS_TYPE_STEREOGRAPHIC);
  qor_status st = 0;
  QORset_lat0(0.0, &r, &st);
  ASSERT_TRUE(qor_ok(st));
  ASSERT_EQ(r.prj.stereo.polar_const, 0.0);
  QORset_srf(0.75, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NEAR(r.lat_t_s, 60.0 * kDeg, 1e-12);
  const cs_rec before = r;
  QORset_srf(0.4915, &r, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << "the record changed";
}

// ---- Mercator relations ------------------------------------------------------------------

TEST_F(Origin, MercatorScaleAndTrueScale) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  r.lat_t_s = 0.3;
  r.variant = 1;
  qor_status st = 0;
  QORset_srf(1.0, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.lat_t_s, 0.0);
  EXPECT_EQ(r.variant, 0);
  QORset_lat_t_s(0.0, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.srf, 1.0);
  EXPECT_EQ(r.variant, 1);

  // On a sphere the scale factor is cos(lat_t_s): 60 degrees gives 1/2.
  cs_rec s = grs80_rec(CS_TYPE_MERCATOR);
  s.ecc = s.ecc_sq = 0.0;
  QORset_lat_t_s(60.0 * kDeg, &s, &st);
  EXPECT_NEAR(s.srf, 0.5, 1e-15);
  QORset_srf(0.5, &s, &st);
  EXPECT_NEAR(s.lat_t_s, 60.0 * kDeg, 1e-12);
  s.lat0 = -0.1;  // the sign follows lat0
  QORset_srf(0.5, &s, &st);
  EXPECT_NEAR(s.lat_t_s, -60.0 * kDeg, 1e-12);
}

// PROJ's Mercator with +lat_ts on GRS 1980 (tools/refdata/merc_true_scale.sh):
// the equator is drawn at k0, so x of longitude 1 degree is k0 a pi / 180.
TEST_F(Origin, MercatorTrueScaleAgainstProj) {
  const auto lines =
      cgtest::data_lines(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/merc_true_scale.txt");
  ASSERT_GE(lines.size(), 8u);
  for (const auto& line : lines) {
    const auto cells = cgtest::split(line, '|');
    ASSERT_GE(cells.size(), 3u) << line;  // the command itself holds a pipe
    const double lat = std::stod(cells[0]) * kDeg;
    const double k0 = std::stod(cells[1]) / (6378137.0 * kDeg);
    cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
    qor_status st = 0;
    QORset_lat_t_s(lat, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << line;
    EXPECT_NEAR(r.srf, k0, 1e-10) << line;
    if (lat == 0.0) continue;  // k0 = 1 - 1e-12 from rounding has no stable inverse there
    cs_rec back = grs80_rec(CS_TYPE_MERCATOR);
    QORset_srf(k0, &back, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << line;
    EXPECT_NEAR(back.lat_t_s, lat, 1e-9) << line;
  }
}

TEST_F(Origin, MercatorRecomputeAfterTheEllipsoidChanged) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORset_lat_t_s(45.0 * kDeg, &r, &st);
  const double grs80_k = r.srf;
  r.ecc = r.ecc_sq = 0.0;  // the ellipsoid became a sphere
  QORrecalc_dependent_params(&r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NEAR(r.srf, std::cos(45.0 * kDeg), 1e-15);
  EXPECT_NE(r.srf, grs80_k);
  EXPECT_NEAR(r.lat_t_s, 45.0 * kDeg, 1e-15);
}

TEST_F(Origin, RecomputeFollowsTheSphereModel) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_ROBINSON, &r, &st);
  ASSERT_EQ(r.spher_model, 1);
  const double grs80_R = r.R;
  r.a = 6378206.4;  // Clarke 1866
  r.ecc_sq = 0.006768657997291094;
  r.ecc = std::sqrt(r.ecc_sq);
  QORrecalc_dependent_params(&r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NE(r.R, grs80_R);
  EXPECT_LT(r.R, r.a);
}

// ---- stereographic relations ----------------------------------------------------------------

TEST_F(Origin, StereographicOriginToThePole) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_STEREOGRAPHIC, &r, &st);
  ASSERT_TRUE(qor_ok(st));
  QORset_lat0(45.0 * kDeg, &r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  ASSERT_EQ(r.prj.stereo.polar_const, 0.0);
  QORset_lat_t_s(10.0 * kDeg, &r, &st);  // radius of the standard circle
  ASSERT_EQ(st, QOR_S_SUCCESS);
  ASSERT_EQ(r.variant, 1);
  QORset_lat0(90.0 * kDeg, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NE(r.prj.stereo.polar_const, 0.0);
  EXPECT_EQ(r.lat0, std::numbers::pi / 2);
  EXPECT_NEAR(r.lat_t_s, 80.0 * kDeg, 1e-12);
}

TEST_F(Origin, PolarStereographicScaleAndTrueScaleAgree) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_POLAR_STEREO_S, &r, &st);
  char text[QOR_PARAM_TEXT_SIZE] = "-71";
  QORkey_in_lat_t_s(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.variant, 1);
  const double k = r.srf;
  EXPECT_LT(k, 1.0);
  QORset_srf(k, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_EQ(r.variant, 0);
  EXPECT_NEAR(r.lat_t_s, -71.0 * kDeg, 1e-9);
}

// ---- parallels ---------------------------------------------------------------------------------

TEST_F(Origin, EquirectangularParallelFollowsTheSignOfLat0) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_EQUIRECT_STP, &r, &st);
  QORset_lat0(-10.0 * kDeg, &r, &st);
  char text[QOR_PARAM_TEXT_SIZE] = "30";
  QORkey_in_stp1(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(r.prj.t39.stp, -30.0 * kDeg);
  EXPECT_STREQ(text, "-30.000000 deg");
  std::snprintf(text, sizeof text, "5");
  QORkey_in_lat0(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(r.prj.t39.stp, 30.0 * kDeg);
}

TEST_F(Origin, ImwPolyconicTakes86Degrees) {
  cs_rec r = grs80_rec(CS_TYPE_IMW_POLYCONIC);
  qor_status st = 0;
  QORset_lat0(1.5009831567152232, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.lat0, 1.5009831567152232);
}

// A new origin re-runs the construction of the types the library defines:
// the constants change with it and come back with the old origin.
TEST_F(Origin, OriginOfObliqueConstructionsRecomputesTheirConstants) {
  for (std::int16_t code : {CS_TYPE_OBLIQUE_LAMBERT, CS_TYPE_RSO}) {
    cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
    qor_status st = 0;
    QORselect_projection(code, &r, &st);
    ASSERT_TRUE(qor_ok(st)) << code;
    QORset_lat0(r.lat0, &r, &st);  // the constants of the default origin
    ASSERT_EQ(st, QOR_S_SUCCESS) << code;
    const cs_rec before = r;
    QORset_lat0(r.lat0 + 2.0 * kDeg, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << code;
    EXPECT_NE(std::memcmp(&r.prj, &before.prj, sizeof r.prj), 0) << code << ": constants kept";
    cs_rec again = r;
    QORset_lat0(before.lat0, &again, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << code;
    for (std::size_t off = 312; off < 424; off += 8) {
      double now = 0, was = 0;
      ASSERT_TRUE(QORcs_get_f64(again, off, &now) && QORcs_get_f64(before, off, &was));
      EXPECT_NEAR(now, was, 1e-9) << code << " double at " << off;
    }
  }
}

TEST_F(Origin, GettersAnswerForTheirTypes) {
  cs_rec r = grs80_rec(CS_TYPE_TRANSV_MERCATOR);
  double v = -1.0;
  qor_status st = 0;
  QORget_stp1(&r, &v, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(v, -1.0);
  QORget_lat_t_s(&r, &v, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  r.srf = 0.75;
  QORget_srf(&r, &v, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(v, 0.75);
  cs_rec g = grs80_rec(CS_TYPE_GEOGRAPHIC);
  g.lon0 = 0.25;
  QORget_lon0(&g, &v, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(v, 0.25);
}

}  // namespace
