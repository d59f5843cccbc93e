// Oblique, two-point and local space parameters: refusals by type and value,
// the recompute of each construction with one input replaced, and the
// record left as it was when the library refuses.
#include "model/oblique_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/proj_engine.h"
#include "model/origin_params.h"
#include "model/sphere_params.h"
#include "model/tests/proj_params_fixture.h"
#include "platform/cg/cg_geod.h"
#include "platform/cg/cg_proj_a.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/cg/cg_zone.h"
#include "platform/msgfile/msgfile.h"
#include "platform/cg/tests/refdata.h"

namespace {

using namespace proj_params_test;
constexpr double kPi = std::numbers::pi;

// Oblique Mercator with its constants from the library.
cs_rec omerc(std::int16_t form) {
  cs_rec r = grs80(13);
  r.variant = form;
  r.prj.omerc_2pt.lon1 = -10 * kDeg;
  r.prj.omerc_2pt.lat1 = 40 * kDeg;
  r.prj.omerc_2pt.lon2 = 10 * kDeg;
  r.prj.omerc_2pt.lat2 = 50 * kDeg;
  r.prj.omerc_az.az = 30 * kDeg;
  double c[7] = {45 * kDeg, 30 * kDeg, 0, 0, 0, 0, 0};
  qor_status st = 0;
  CGo_merc_c(form, r.ecc, r.prj.omerc_2pt.lon1, r.prj.omerc_2pt.lat1, r.prj.omerc_2pt.lon2,
             r.prj.omerc_2pt.lat2, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &st);
  EXPECT_TRUE(qor_ok(st));
  QORcs_set_f64<336>(r, c[0]);
  QORcs_set_f64<408>(r, c[1]);
  QORcs_set_f64<392>(r, c[2]);
  QORcs_set_f64<384>(r, c[3]);
  QORcs_set_f64<416>(r, c[4]);
  QORcs_set_f64<328>(r, c[5]);
  QORcs_set_f64<400>(r, c[6]);
  r.lat0 = c[0];
  return r;
}

// Local space rectangular system, azimuth form, at (10 E, 50 N, 100 m).
cs_rec lsr() {
  cs_rec r = grs80(32);
  r.lon0 = 10 * kDeg;
  r.lat0 = 50 * kDeg;
  cs_tp_lsr& t = r.type_prm.lsr;
  t.lsr_in_type = 1;
  t.h0 = 100;
  t.Az = 60 * kDeg;
  qor_status st = 0;
  QORset_azimuth(60 * kDeg, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  return r;
}

// Oblique Lambert at (20 E, 50 N), parallels -2 and +2, azimuth form.
cs_rec olam() {
  cs_rec r = grs80(37);
  r.lon0 = 20 * kDeg;
  r.lat0 = 50 * kDeg;
  r.spher_model = 3;
  r.prj.olam.dstp1 = -2 * kDeg;
  r.prj.olam.dstp2 = 2 * kDeg;
  r.type_prm.olam.o_lam_in_type = 1;
  qor_status st = 0;
  QORset_azimuth(30 * kDeg, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  return r;
}

// An origin at the pole defines no oblique cone.
cs_rec olam_at_pole() {
  cs_rec r = olam();
  r.lat0 = 90 * kDeg;
  return r;
}

cs_rec rso() {
  cs_rec r = grs80(35);
  r.lon0 = 115 * kDeg;
  r.lat0 = 4 * kDeg;
  qor_status st = 0;
  QORset_azimuth(53.3 * kDeg, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  return r;
}

cs_rec chamberlin() {
  cs_rec r = grs80(38);
  cs_tp_chamtri& t = r.type_prm.chamtri;
  t.lam1 = -120 * kDeg;
  t.phi1 = 30 * kDeg;
  t.lam2 = -80 * kDeg;
  t.phi2 = 35 * kDeg;
  t.lam3 = -100 * kDeg;
  t.phi3 = 60 * kDeg;
  qor_status st = 0;
  QORset_input_type(0, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  return r;
}

using ObliqueParams = ProjParams;

// ---- refusals: the record stays, the text shows the stored value (or stays as typed) ----

struct refusal {
  const char* source;
  cs_rec (*make)();
  key_in_fn key_in;
  format_fn format;
  const char* text;
  qor_status status;
  bool as_typed;  // the type does not use the value: the text stays
};

cs_rec omerc_2pt() { return omerc(2); }
cs_rec omerc_az() { return omerc(1); }
cs_rec mercator() { return grs80(1); }
cs_rec laborde() { return grs80(45); }

constexpr refusal kRefusals[] = {
    {"azimuth, not a number", omerc_az, QORkey_in_azimuth, QORformat_azimuth, "east",
     QOR_E_BAD_TEXT, false},
    {"azimuth 0 for the oblique Mercator", omerc_2pt, QORkey_in_azimuth, QORformat_azimuth, "0",
     QOR_E_AZIMUTH, false},
    {"azimuth 90 for the oblique Mercator", omerc_2pt, QORkey_in_azimuth, QORformat_azimuth, "90",
     QOR_E_AZIMUTH, false},
    {"azimuth -90 for the oblique Mercator", omerc_az, QORkey_in_azimuth, QORformat_azimuth, "-90",
     QOR_E_AZIMUTH, false},
    {"azimuth for a Mercator", mercator, QORkey_in_azimuth, QORformat_azimuth, "30",
     QOR_E_NOT_APPLICABLE, true},
    {"azimuth text for a Mercator", mercator, QORkey_in_azimuth, QORformat_azimuth, "xx",
     QOR_E_NOT_APPLICABLE, true},
    {"lat1 equal to lat2, two-point form", omerc_2pt, QORkey_in_pt1_lat, QORformat_pt1_lat, "50",
     QOR_E_PT_LAT, false},
    {"lat1 0", omerc_2pt, QORkey_in_pt1_lat, QORformat_pt1_lat, "0", QOR_E_PT_LAT, false},
    {"lat1 at the pole", omerc_az, QORkey_in_pt1_lat, QORformat_pt1_lat, "90", QOR_E_PT_LAT, false},
    {"lat1 beyond the pole", omerc_az, QORkey_in_pt1_lat, QORformat_pt1_lat, "91", QOR_E_PT_LAT,
     false},
    {"lat1 not a number", omerc_2pt, QORkey_in_pt1_lat, QORformat_pt1_lat, "north", QOR_E_BAD_TEXT,
     false},
    {"lat2 equal to lat1, azimuth form", omerc_az, QORkey_in_pt2_lat, QORformat_pt2_lat, "40",
     QOR_E_PT_LAT, false},
    {"lat2 at the south pole", omerc_2pt, QORkey_in_pt2_lat, QORformat_pt2_lat, "-90", QOR_E_PT_LAT,
     false},
    {"lon1 equal to lon2", omerc_2pt, QORkey_in_pt1_lon, QORformat_pt1_lon, "10", QOR_E_PT_LON,
     false},
    {"lon1 on lon2's antimeridian", omerc_2pt, QORkey_in_pt1_lon, QORformat_pt1_lon, "-170",
     QOR_E_PT_LON, false},
    {"lon2 equal to lon1 + 180", omerc_2pt, QORkey_in_pt2_lon, QORformat_pt2_lon, "170",
     QOR_E_PT_LON, false},
    {"lon1 beyond 360", omerc_2pt, QORkey_in_pt1_lon, QORformat_pt1_lon, "400", QOR_E_PT_LON,
     false},
    {"point 2 height for an oblique Mercator", omerc_2pt, QORkey_in_pt2_h, QORformat_pt2_h, "5",
     QOR_E_NOT_APPLICABLE, true},
    {"h0 not a height", lsr, QORkey_in_lsr_h0, QORformat_lsr_h0, "high", QOR_E_BAD_TEXT, false},
    {"point 1 height not a height", lsr, QORkey_in_pt1_h, QORformat_pt1_h, "5 parsecs",
     QOR_E_FMT_HGT_UNIT, false},
    {"lonP1 not a longitude (oblique Lambert)", olam, QORkey_in_pt1_lon, QORformat_pt1_lon, "-361",
     QOR_E_PT_LON, false},
    {"latP1 not a latitude (oblique Lambert)", olam, QORkey_in_pt1_lat, QORformat_pt1_lat, "95",
     QOR_E_PT_LAT, false},
    {"dstp1 not a latitude", olam, QORkey_in_dstp1, QORformat_dstp1, "100", QOR_E_DSTP1, false},
    {"dstp1 not a number", olam, QORkey_in_dstp1, QORformat_dstp1, "x", QOR_E_DSTP1, false},
    {"dstp2 not a latitude", olam, QORkey_in_dstp2, QORformat_dstp2, "-100", QOR_E_DSTP2, false},
    {"dstp2 for an oblique Mercator", omerc_2pt, QORkey_in_dstp2, QORformat_dstp2, "1",
     QOR_E_NOT_APPLICABLE, true},
    {"latcp not a latitude", omerc_2pt, QORkey_in_latcp, QORformat_pt1_lat, "x", QOR_E_BAD_TEXT,
     false},
    {"latcp for a local space system", lsr, QORkey_in_latcp, QORformat_pt1_lat, "45",
     QOR_E_NOT_APPLICABLE, true},
    {"point 3 for a Mercator", mercator, QORkey_in_pt3_lat, QORformat_pt3_lat, "10",
     QOR_E_NOT_APPLICABLE, true},
    {"oblique Lambert azimuth the library refuses", olam_at_pole, QORkey_in_azimuth,
     QORformat_azimuth, "40", QOR_E_AZIMUTH, false},
    {"RSO azimuth of 90 degrees, refused by the library", rso, QORkey_in_azimuth,
     QORformat_azimuth, "90", QOR_E_AZIMUTH, false},
    {"Chamberlin point 3 beyond the pole", chamberlin, QORkey_in_pt3_lat, QORformat_pt3_lat, "91",
     QOR_E_PT_LAT, false},
    {"Laborde azimuth not a number", laborde, QORkey_in_azimuth, QORformat_azimuth, "",
     QOR_E_BAD_TEXT, false},
};

TEST_F(ObliqueParams, RefusalsLeaveTheRecordAndShowTheStoredValue) {
  for (const refusal& c : kRefusals) {
    SCOPED_TRACE(c.source);
    cs_rec r = c.make();
    const cs_rec before = r;
    std::string text;
    EXPECT_EQ(key(c.key_in, c.text, &r, &text), c.status);
    EXPECT_TRUE(same(r, before));
    if (c.as_typed) {
      EXPECT_EQ(text, c.text);
    } else if (c.key_in != QORkey_in_latcp) {
      EXPECT_EQ(text, shown(c.format, r));
    }
  }
}

// ---- oblique Mercator -------------------------------------------------------------------

TEST_F(ObliqueParams, SecondLatitudeZeroIsTakenAndTheConstantsFollow) {
  cs_rec r = omerc(2);
  EXPECT_EQ(key(QORkey_in_pt2_lat, "0", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.prj.omerc_2pt.lat2, 0.0);
  const cs_rec expected = [] {
    cs_rec e = omerc(2);
    e.prj.omerc_2pt.lat2 = 0.0;
    double c[7] = {QORcs_f64<336>(e), QORcs_f64<408>(e)};
    qor_status st = 0;
    CGo_merc_c(2, e.ecc, e.prj.omerc_2pt.lon1, e.prj.omerc_2pt.lat1, 10 * kDeg, 0.0, &c[0], &c[1],
               &c[2], &c[3], &c[4], &c[5], &c[6], &st);
    EXPECT_TRUE(qor_ok(st));
    QORcs_set_f64<336>(e, c[0]);
    QORcs_set_f64<408>(e, c[1]);
    QORcs_set_f64<392>(e, c[2]);
    QORcs_set_f64<384>(e, c[3]);
    QORcs_set_f64<416>(e, c[4]);
    QORcs_set_f64<328>(e, c[5]);
    QORcs_set_f64<400>(e, c[6]);
    return e;
  }();
  EXPECT_TRUE(same(r, expected)) << "the seven results at 336, 408, 392, 384, 416, 328, 400";
}

TEST_F(ObliqueParams, FirstLongitudeIsBroughtWithinHalfATurnOfTheSecond) {
  cs_rec r = omerc(2);
  r.prj.omerc_2pt.lon2 = -170 * kDeg;
  std::string text;
  EXPECT_TRUE(qor_ok(key(QORkey_in_pt1_lon, "170", &r, &text)));
  EXPECT_NEAR(r.prj.omerc_2pt.lon1, -190 * kDeg, 1e-12);
  // Azimuth form: the centre longitude is stored as given, nothing else.
  cs_rec a = omerc(1);
  const cs_rec before = a;
  EXPECT_EQ(key(QORkey_in_pt1_lon, "170", &a), QOR_S_SUCCESS);
  a.prj.omerc_az.lon_mapctr = before.prj.omerc_az.lon_mapctr;
  EXPECT_TRUE(same(a, before));
}

TEST_F(ObliqueParams, AzimuthSwitchesToTheAzimuthFormAtTheMapCentre) {
  cs_rec r = omerc(2);
  EXPECT_EQ(key(QORkey_in_azimuth, "25", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.variant, 1);
  EXPECT_NEAR(r.prj.omerc_az.az, 25 * kDeg, 1e-15);
  EXPECT_EQ(r.lat0, r.prj.omerc_az.lat_mapctr);
  EXPECT_EQ(QORcs_f64<336>(r), r.prj.omerc_az.lat_mapctr);
}

TEST_F(ObliqueParams, CentreLatitudeMakesTheTwoPointForm) {
  cs_rec r = omerc(1);
  r.prj.omerc_2pt.lon2 = 350 * kDeg;  // normalised in place by the setter
  qor_status st = 0;
  QORset_latcp(44 * kDeg, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.variant, 2);
  EXPECT_NEAR(r.prj.omerc_2pt.lon2, -10 * kDeg, 1e-12);
  EXPECT_EQ(r.lat0, QORcs_f64<336>(r));
  std::string text;
  EXPECT_EQ(key(QORkey_in_latcp, "44", &r, &text), QOR_S_SUCCESS);
  char lat0[QOR_PARAM_TEXT_SIZE] = {};
  QORformat_text_kind(qor_text_kind::latitude, r.lat0, &r.fmt, lat0, &st);
  EXPECT_EQ(text, lat0);
}

TEST_F(ObliqueParams, DefaultTwoPointDefinitionTakesItsCentreLatitude) {
  // The default two-point oblique Mercator: (-122.3, 47.5) to (-80.2, 25.7), centre latitude 40.
  cs_rec r = grs80(13);
  r.variant = 2;
  r.prj.omerc_2pt.lon1 = -122.3 * kDeg;
  r.prj.omerc_2pt.lat1 = 47.5 * kDeg;
  r.prj.omerc_2pt.lon2 = -80.2 * kDeg;
  r.prj.omerc_2pt.lat2 = 25.7 * kDeg;
  std::string text;
  EXPECT_EQ(key(QORkey_in_latcp, "40", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(r.variant, 2);
  EXPECT_NEAR(r.lat0, 40 * kDeg, 1e-12);
  EXPECT_EQ(r.lat0, QORcs_f64<336>(r));
  // The central line runs from the first point towards the second: south-east
  // (or its reverse, north-west; a line's azimuth is known to half a turn).
  const double az = r.prj.omerc_2pt.az < 0 ? r.prj.omerc_2pt.az + kPi : r.prj.omerc_2pt.az;
  EXPECT_GT(az, 90 * kDeg);
  EXPECT_LT(az, 180 * kDeg);
}

// ---- local space rectangular ------------------------------------------------------------

TEST_F(ObliqueParams, LocalSpaceAzimuthGivesTheAxesOfTheFrame) {
  cs_rec r = lsr();
  EXPECT_EQ(key(QORkey_in_azimuth, "90", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.lsr.lsr_in_type, 1);
  EXPECT_NEAR(r.type_prm.lsr.Az, kPi / 2, 1e-15);
  // x points east: the first row of the rotation is the east unit vector.
  const double* m = r.type_prm.lsr.derived_1048;
  const double lon = r.lon0;
  EXPECT_NEAR(m[0], -std::sin(lon), 1e-12);
  EXPECT_NEAR(m[1], std::cos(lon), 1e-12);
  EXPECT_NEAR(m[2], 0.0, 1e-12);
  // The origin's geocentric position, h0 included.
  point_rec o{r.lon0, r.lat0, 100.0};
  qor_status st = 0;
  CGllh_to_xyz(r.a, r.ecc, 1, &o, &o, &st);
  EXPECT_NEAR(r.type_prm.lsr.derived_1120[0], o.x, 1e-6);
  EXPECT_NEAR(r.type_prm.lsr.derived_1120[2], o.z, 1e-6);
}

TEST_F(ObliqueParams, LocalSpaceTwoPointFormStartsAtTheOrigin) {
  cs_rec r = lsr();
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);  // as a form's working copy has them
  ASSERT_TRUE(qor_ok(st));
  QORset_input_type(2, &r, &st);  // two points: origin and a point 100 km along x
  cs_tp_lsr& t = r.type_prm.lsr;
  EXPECT_EQ(t.lonP1, r.lon0);
  EXPECT_EQ(t.latP1, r.lat0);
  EXPECT_EQ(t.h1, 100.0);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(t.lsr_in_type, 2);
  double az1 = 0, az2 = 0, s = 0;
  CGgeodesic_inv(point_rec{t.lonP1, t.latP1, 0}, point_rec{t.lonP2, t.latP2, 0}, r.a, r.ecc, &az1,
                 &az2, &s, &st);
  EXPECT_NEAR(az1, 60 * kDeg, 1e-6);
  EXPECT_NEAR(s, 100000.0, 10.0);
}

// On a record as the selection leaves it, before its derived constants were
// ever computed: point 2 is the point at local (100000, 0, 0), against
// PROJ's inverse topocentric conversion (tools/refdata/lsr_two_point.sh).
TEST_F(ObliqueParams, LocalSpaceTwoPointFormOnAFreshRecord) {
  const auto lines =
      cgtest::data_lines(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/lsr_two_point.txt");
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const auto f = cgtest::split(line, '|');
    ASSERT_GE(f.size(), 3u);
    const auto o = cgtest::numbers(f[0]), want = cgtest::numbers(f[2]);
    ASSERT_EQ(o.size(), 4u);
    ASSERT_EQ(want.size(), 3u);
    cs_rec r = grs80(32);
    r.lon0 = o[0] * kDeg;
    r.lat0 = o[1] * kDeg;
    r.type_prm.lsr.h0 = o[2];
    qor_status st = 0;
    QORset_azimuth(o[3] * kDeg, &r, &st);
    ASSERT_TRUE(qor_ok(st));
    ASSERT_EQ(r.scale_matrix_inv[0], 0.0) << "no derived constants yet";
    const cs_rec before = r;
    QORset_input_type(2, &r, &st);
    ASSERT_TRUE(qor_ok(st));
    const cs_tp_lsr& t = r.type_prm.lsr;
    EXPECT_EQ(t.lsr_in_type, 2);
    EXPECT_EQ(t.lonP1, r.lon0);
    EXPECT_EQ(t.latP1, r.lat0);
    EXPECT_EQ(t.h1, o[2]);
    EXPECT_NEAR(t.lonP2 / kDeg, want[0], 1e-10);
    EXPECT_NEAR(t.latP2 / kDeg, want[1], 1e-10);
    EXPECT_NEAR(t.h2, want[2], 1e-5);
    EXPECT_NEAR(t.Az, o[3] * kDeg, 1e-9) << "the azimuth of the two points is the one keyed";
    // Only the type parameters changed.
    cs_rec rest = r;
    rest.type_prm = before.type_prm;
    EXPECT_TRUE(same(rest, before));
  }
}

TEST_F(ObliqueParams, LocalSpaceTwoPointFormNeedsItsSecondPoint) {
  cs_rec r = lsr();
  r.proj_alg = 7;  // an algorithm without an inverse: the second point cannot be computed
  const cs_rec before = r;
  qor_status st = 0;
  QORset_input_type(2, &r, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_TRUE(same(r, before));
}

// Under a scale factor of 8e14, projected (100000, 0) lies 1e-10 m from the
// origin: two points that define no direction are refused, not stored.
TEST_F(ObliqueParams, LocalSpaceTwoPointFormRefusesCoincidentPoints) {
  cs_rec r = lsr();
  qor_status st = 0;
  QORset_srf(8.1e14, &r, &st);
  ASSERT_TRUE(qor_ok(st));
  const cs_rec before = r;
  QORset_input_type(2, &r, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_TRUE(same(r, before));
}

TEST_F(ObliqueParams, LocalSpaceTwoPointFormTakesItsAzimuthFromThePoints) {
  cs_rec r = lsr();
  cs_tp_lsr& t = r.type_prm.lsr;
  t.lsr_in_type = 2;
  t.lonP1 = r.lon0;
  t.latP1 = r.lat0;
  t.h1 = 100;
  t.lonP2 = r.lon0;
  t.latP2 = r.lat0 + 0.01;
  t.h2 = 100;
  qor_status st = 0;
  QORset_pt2_lat(r.lat0 + 0.01, &r, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(t.Az, 0.0, 1e-9) << "point 2 due north";
  // Point 2 on point 1: no direction; the library refuses, nothing changes.
  const cs_rec before = r;
  QORset_pt2_lat(r.lat0, &r, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_TRUE(same(r, before));
  // Straight above point 1: no horizontal direction either.
  t.latP2 = r.lat0;
  t.h2 = 100;
  const cs_rec above = r;
  QORset_pt2_h(500, &r, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_TRUE(same(r, above));
}

TEST_F(ObliqueParams, LocalSpaceFormByFirstCharacterWithoutRewrite) {
  cs_rec r = lsr();
  std::string text;
  key(QORkey_in_input_type, "1 azimuth", &r, &text);
  EXPECT_EQ(r.type_prm.lsr.lsr_in_type, 1);
  EXPECT_EQ(text, "1 azimuth");
  cs_rec other = rso();
  EXPECT_EQ(key(QORkey_in_input_type, "2", &other, &text), QOR_E_NOT_APPLICABLE);
}

// ---- oblique Lambert --------------------------------------------------------------------

TEST_F(ObliqueParams, ObliqueLambertAzimuthComputesPointOneAndKeepsTheForm) {
  cs_rec r = olam();
  r.type_prm.olam.o_lam_in_type = 0;
  EXPECT_TRUE(qor_ok(key(QORkey_in_azimuth, "0", &r)));
  EXPECT_EQ(r.type_prm.olam.o_lam_in_type, 0);
  // Azimuth 0 is the normal aspect: the cone's pole is the north pole.
  EXPECT_NEAR(r.prj.olam.latP1, kPi / 2, 1e-9);
}

TEST_F(ObliqueParams, ObliqueLambertPointGivesTheAzimuthTowardsIt) {
  cs_rec r = olam();
  EXPECT_EQ(key(QORkey_in_pt1_lat, "80", &r), QOR_S_SUCCESS);
  const double lon = r.prj.olam.lonP1;
  EXPECT_EQ(key(QORkey_in_pt1_lon, "20", &r), QOR_S_SUCCESS);
  (void)lon;
  EXPECT_NEAR(r.prj.olam.latP1, 80 * kDeg, 1e-15);
  EXPECT_NEAR(r.prj.olam.Az, 0.0, 1e-12) << "point 1 due north of the origin";
  EXPECT_EQ(key(QORkey_in_pt1_lon, "30", &r), QOR_S_SUCCESS);
  EXPECT_GT(r.prj.olam.Az, 0.0);
  EXPECT_LT(r.prj.olam.Az, kPi / 2);
}

TEST_F(ObliqueParams, ParallelsSetTheGaussianSphere) {
  cs_rec r = olam();
  std::string text;
  EXPECT_EQ(key(QORkey_in_dstp1, "-3", &r, &text), QOR_S_SUCCESS);
  EXPECT_NEAR(r.prj.olam.dstp1, -3 * kDeg, 1e-15);
  EXPECT_NEAR(r.gauss_lat, 49.5 * kDeg, 1e-15);
  double R = 0;
  qor_status st = 0;
  CGgaussian_R(r.a, r.ecc, 49.5 * kDeg, &R, &st);
  EXPECT_EQ(r.R, R);
  // Another sphere model: the parallel is stored, the radius refused.
  r.spher_model = 0;
  EXPECT_EQ(key(QORkey_in_dstp2, "4", &r), QOR_E_SPHER_MODEL);
  EXPECT_NEAR(r.prj.olam.dstp2, 4 * kDeg, 1e-15);
  EXPECT_EQ(r.R, R);
  // The parallels are angles: read in the angle unit, not the geographic one.
  std::strcpy(r.fmt.slot_name[FMT_SLOT_ANG], "rad");
  r.fmt.slot_factor[FMT_SLOT_ANG] = 1.0;
  r.spher_model = 3;
  EXPECT_EQ(key(QORkey_in_dstp1, "0.05", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(r.prj.olam.dstp1, 0.05);
  EXPECT_NE(text.find("rad"), std::string::npos) << text;
}

TEST_F(ObliqueParams, FormZeroTakesTheAzimuthFromPointOne) {
  cs_rec r = olam();
  r.prj.olam.lonP1 = 20 * kDeg;
  r.prj.olam.latP1 = 70 * kDeg;
  std::string text = "0 point";
  EXPECT_TRUE(qor_ok(key(QORkey_in_input_type, "0 point", &r, &text)));
  EXPECT_EQ(r.type_prm.olam.o_lam_in_type, 0);
  EXPECT_NEAR(r.prj.olam.Az, 0.0, 1e-12);
  EXPECT_EQ(text, "0 point");
}

// ---- rectified skew orthomorphic, Laborde -----------------------------------------------

TEST_F(ObliqueParams, RsoAndLabordeAzimuth) {
  cs_rec r = rso();
  EXPECT_NEAR(r.prj.t35.Az, 53.3 * kDeg, 1e-15);
  EXPECT_NE(QORcs_f64<384>(r), 0.0);
  cs_rec l = grs80(45);
  EXPECT_EQ(key(QORkey_in_azimuth, "18.9", &l), QOR_S_SUCCESS);
  EXPECT_NEAR(l.prj.t45.az, 18.9 * kDeg, 1e-15);
}

// ---- Chamberlin trimetric ---------------------------------------------------------------

// Great-circle distance on the unit sphere (haversine).
double arc(double lam1, double phi1, double lam2, double phi2) {
  const double s1 = std::sin((phi2 - phi1) / 2), s2 = std::sin((lam2 - lam1) / 2);
  return 2 * std::asin(std::sqrt(s1 * s1 + std::cos(phi1) * std::cos(phi2) * s2 * s2));
}

TEST_F(ObliqueParams, ChamberlinTriangleHasTheGreatCircleSides) {
  cs_rec r = chamberlin();
  EXPECT_EQ(key(QORkey_in_pt3_lat, "55", &r), QOR_S_SUCCESS);
  const cs_tp_chamtri& t = r.type_prm.chamtri;
  EXPECT_NEAR(t.phi3, 55 * kDeg, 1e-15);
  const double* xy = t.derived_1112;
  auto side = [&](int i, int j) {
    return std::hypot(xy[2 * i] - xy[2 * j], xy[2 * i + 1] - xy[2 * j + 1]);
  };
  EXPECT_NEAR(side(0, 1), arc(t.lam1, t.phi1, t.lam2, t.phi2), 1e-12);
  EXPECT_NEAR(side(1, 2), arc(t.lam2, t.phi2, t.lam3, t.phi3), 1e-12);
  EXPECT_NEAR(side(2, 0), arc(t.lam3, t.phi3, t.lam1, t.phi1), 1e-12);
  // The sides are kept at 336, 344, 352 (d23, d31, d12).
  EXPECT_NEAR(QORcs_f64<336>(r), arc(t.lam2, t.phi2, t.lam3, t.phi3), 1e-12);
  EXPECT_NEAR(QORcs_f64<352>(r), arc(t.lam1, t.phi1, t.lam2, t.phi2), 1e-12);
}

TEST_F(ObliqueParams, ChamberlinRefusedPointShowsThePreviousCoordinate) {
  cs_rec r = chamberlin();
  const cs_rec before = r;
  std::string text;
  // Point 2 on point 1: no triangle.
  r.type_prm.chamtri.lam2 = r.type_prm.chamtri.lam1;
  const cs_rec one_moved = r;
  const qor_status st = key(QORkey_in_pt2_lat, "30", &r, &text);  // point 1's latitude
  EXPECT_FALSE(qor_ok(st));
  EXPECT_TRUE(same(r, one_moved));
  EXPECT_EQ(text, shown(QORformat_pt2_lat, before));
  r = before;
  EXPECT_EQ(key(QORkey_in_pt1_lon, "400", &r), QOR_E_PT_LON);
  EXPECT_TRUE(same(r, before));
  // With the centre and azimuth given, the azimuth is part of the definition.
  EXPECT_TRUE(qor_ok(key(QORkey_in_input_type, "1", &r, &text)));
  EXPECT_EQ(r.type_prm.chamtri.chamtri_in_type, 1);
  EXPECT_TRUE(qor_ok(key(QORkey_in_azimuth, "80", &r)));
  EXPECT_NEAR(r.type_prm.chamtri.Az, 80 * kDeg, 1e-15);
}

TEST_F(ObliqueParams, ChamberlinCentreMapsToTheOrigin) {
  cs_rec r = chamberlin();
  qor_status st = 0;
  QORset_input_type(1, &r, &st);
  ASSERT_TRUE(qor_ok(st));
  r.lon0 = -95 * kDeg;  // as an origin setter leaves it before the recompute
  r.lat0 = 42 * kDeg;
  EXPECT_EQ(QORchamtri_recompute(&r), QOR_S_SUCCESS);
  point_rec p{r.lon0, r.lat0, 0}, q{};
  QORproj_forward(&r, 1, &p, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(q.x, 0.0, 1e-12);
  EXPECT_NEAR(q.y, 0.0, 1e-12);
  cs_rec m = grs80(1);
  EXPECT_EQ(QORchamtri_recompute(&m), QOR_E_NOT_APPLICABLE);
}

TEST(ObliqueMessages, EveryCodeHasAText) {
  const std::string path = std::string(QOR_TEST_QORDIR) + "/cfg/qormsg.msg";
  ASSERT_EQ(msgfile_open(path.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr qor_status kCodes[] = {QOR_E_PT_LON,
                                   QOR_E_PT_LAT,
                                   QOR_E_AZIMUTH,
                                   QOR_E_DSTP1,
                                   QOR_E_DSTP2,
                                   QOR_E_PERSP_LHS_E,
                                   QOR_E_PERSP_LHS_N,
                                   QOR_E_PERSP_LHS_U,
                                   QOR_E_PERSP_TILT,
                                   QOR_E_PERSP_SWING,
                                   QOR_E_PERSP_ROT_X,
                                   QOR_E_PERSP_ROT_Y,
                                   QOR_E_PERSP_ROT_Z,
                                   QOR_E_PERSP_HEIGHT,
                                   QOR_E_PERSP_FOC_LGH,
                                   QOR_E_PERSP_GEOC_X,
                                   QOR_E_PERSP_GEOC_Y,
                                   QOR_E_PERSP_GEOC_Z,
                                   QOR_E_PERSP_REF_CS,
                                   QOR_E_PERSP_PLANE_LOC,
                                   QOR_E_PERSP_ANG_ORIENT,
                                   QOR_I_SOM_SIMPSON_ODD,
                                   QOR_E_SOM_ORBIT_OFFSET,
                                   QOR_E_SOM_FOURIER,
                                   QOR_E_SOM_SIMPSON,
                                   QOR_E_SOM_P1,
                                   QOR_E_SOM_P2,
                                   QOR_E_SOM_P2BYP1,
                                   QOR_E_SOM_INCL,
                                   QOR_E_SOM_ARG_PERIG,
                                   QOR_E_SOM_A_ORBIT,
                                   QOR_E_SOM_E_ORBIT,
                                   QOR_E_SOM_SATELLITE,
                                   QOR_E_SOM_PATH,
                                   QOR_E_SOM_ROW};
  for (qor_status c : kCodes) {
    char text[1024] = {};
    EXPECT_TRUE(msgfile_check_code(text, c, 0, 0, 0, 0) & 1) << std::hex << c;
  }
  msgfile_close(path.c_str());
}

}  // namespace
