// Perspective parameters: picture plane and centre height, the attitude in
// both forms, the centre in the local horizontal and geocentric frames, the
// origin of the local frame, and the frame selectors.
#include "model/persp_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/oblique_params.h"
#include "model/tests/proj_params_fixture.h"

namespace {

using namespace proj_params_test;

// A camera 1100 m above (7 E, 46 N): plane at 1000 m, focal length 100 m,
// looking 5 degrees off the vertical; local frame at its foot, 400 m high.
cs_rec camera() {
  cs_rec r = grs80(40);
  r.lon0 = 7 * kDeg;
  r.lat0 = 46 * kDeg;
  r.prj.persp.gp_height_pp = 1000;
  r.prj.persp.foc_lgh = 100;
  r.prj.persp.tilt = 5 * kDeg;
  r.prj.persp.swing = 170 * kDeg;
  r.prj.persp.az_up_tilt = 30 * kDeg;
  r.type_prm.persp.ref_cs_type = 2;
  r.type_prm.persp.ang_orient_type = 1;
  r.type_prm.persp.gp_LHSoriginx = 7 * kDeg;
  r.type_prm.persp.gp_LHSoriginy = 46 * kDeg;
  r.type_prm.persp.gp_LHSoriginz = 400;
  return r;
}
cs_rec mercator() { return grs80(1); }

using PerspParams = ProjParams;

struct refusal {
  const char* source;
  cs_rec (*make)();
  key_in_fn key_in;
  format_fn format;
  const char* text;
  qor_status status;
  bool as_typed;
};

constexpr refusal kRefusals[] = {
    {"focal length", camera, QORkey_in_persp_foc_lgh, QORformat_persp_foc_lgh, "long",
     QOR_E_PERSP_FOC_LGH, false},
    {"plane height", camera, QORkey_in_persp_height_pp, QORformat_persp_height_pp, "",
     QOR_E_PERSP_HEIGHT, false},
    {"centre height", camera, QORkey_in_persp_hpcentr, QORformat_persp_hpcentr, "x",
     QOR_E_PERSP_HEIGHT, false},
    {"tilt", camera, QORkey_in_persp_tilt, QORformat_persp_tilt, "x", QOR_E_PERSP_TILT, false},
    {"swing", camera, QORkey_in_persp_swing, QORformat_persp_swing, "x", QOR_E_PERSP_SWING, false},
    {"azimuth of the up-tilt", camera, QORkey_in_persp_az_up_tilt, QORformat_persp_az_up_tilt, "x",
     QOR_E_AZIMUTH, false},
    {"first rotation", camera, QORkey_in_persp_rot_x, QORformat_persp_rot_x, "x", QOR_E_PERSP_ROT_X,
     false},
    {"second rotation", camera, QORkey_in_persp_rot_y, QORformat_persp_rot_y, "x",
     QOR_E_PERSP_ROT_Y, false},
    {"third rotation", camera, QORkey_in_persp_rot_z, QORformat_persp_rot_z, "1 2 3",
     QOR_E_PERSP_ROT_Z, false},
    {"centre E", camera, QORkey_in_persp_lhs_e, QORformat_persp_lhs_e, "x", QOR_E_PERSP_LHS_E,
     false},
    {"centre N", camera, QORkey_in_persp_lhs_n, QORformat_persp_lhs_n, "x", QOR_E_PERSP_LHS_N,
     false},
    {"centre U", camera, QORkey_in_persp_lhs_u, QORformat_persp_lhs_u, "x", QOR_E_PERSP_LHS_U,
     false},
    {"centre X", camera, QORkey_in_persp_geoc_x, QORformat_persp_geoc_x, "x", QOR_E_PERSP_GEOC_X,
     false},
    {"centre Y", camera, QORkey_in_persp_geoc_y, QORformat_persp_geoc_y, "x", QOR_E_PERSP_GEOC_Y,
     false},
    {"centre Z unknown unit", camera, QORkey_in_persp_geoc_z, QORformat_persp_geoc_z, "1 furlong",
     QOR_E_PERSP_GEOC_Z, false},
    {"origin longitude", camera, QORkey_in_pt1_lon, QORformat_pt1_lon, "east", QOR_E_BAD_TEXT,
     false},
    {"origin latitude beyond the pole", camera, QORkey_in_pt1_lat, QORformat_pt1_lat, "90.5",
     QOR_E_PT_LAT, false},
    {"focal length for a Mercator", mercator, QORkey_in_persp_foc_lgh, QORformat_persp_foc_lgh,
     "100", QOR_E_NOT_APPLICABLE, true},
    {"centre X for a Mercator", mercator, QORkey_in_persp_geoc_x, QORformat_persp_geoc_x, "1",
     QOR_E_NOT_APPLICABLE, true},
    {"centre Y for a Mercator answers its own code", mercator, QORkey_in_persp_geoc_y,
     QORformat_persp_geoc_y, "1", QOR_E_PERSP_GEOC_Y, true},
    {"rotation for a Mercator", mercator, QORkey_in_persp_rot_x, QORformat_persp_rot_x, "1",
     QOR_E_NOT_APPLICABLE, true},
};

TEST_F(PerspParams, RefusalsLeaveTheRecordAndShowTheStoredValue) {
  for (const refusal& c : kRefusals) {
    SCOPED_TRACE(c.source);
    cs_rec r = c.make();
    const cs_rec before = r;
    std::string text;
    EXPECT_EQ(key(c.key_in, c.text, &r, &text), c.status);
    EXPECT_TRUE(same(r, before));
    EXPECT_EQ(text, c.as_typed ? std::string(c.text) : shown(c.format, r));
  }
}

TEST_F(PerspParams, FocalLengthAndPlaneHeightKeepTheCentre) {
  cs_rec r = camera();
  EXPECT_EQ(key(QORkey_in_persp_foc_lgh, "150", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.prj.persp.foc_lgh, 150.0);
  EXPECT_EQ(r.prj.persp.gp_height_pp, 950.0);
  double h = 0;
  qor_status st = 0;
  QORget_persp_hpcentr(&r, &h, &st);
  EXPECT_EQ(h, 1100.0);
  EXPECT_EQ(key(QORkey_in_persp_height_pp, "1000", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.prj.persp.foc_lgh, 100.0);
  // The centre height moves the centre by the focal length.
  std::string text;
  EXPECT_EQ(key(QORkey_in_persp_hpcentr, "1200", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(r.prj.persp.foc_lgh, 200.0);
  EXPECT_EQ(r.prj.persp.gp_height_pp, 1000.0);
  EXPECT_EQ(text, shown(QORformat_persp_hpcentr, r));
}

TEST_F(PerspParams, RotationShownAgainChangesNothing) {
  for (std::int16_t frame : {std::int16_t{2}, std::int16_t{0}}) {
    SCOPED_TRACE(frame);
    cs_rec r = camera();
    r.type_prm.persp.ref_cs_type = frame;
    double rot[3];
    qor_status st = 0;
    QORget_persp_rot_x(&r, &rot[0], &st);
    QORget_persp_rot_y(&r, &rot[1], &st);
    QORget_persp_rot_z(&r, &rot[2], &st);
    const cs_rec before = r;
    QORset_persp_rot_x(rot[0], &r, &st);
    QORset_persp_rot_y(rot[1], &r, &st);
    QORset_persp_rot_z(rot[2], &r, &st);
    EXPECT_TRUE(same(r, before)) << "no drift of tilt, swing and azimuth";
    // A changed rotation is taken; the other two stay.
    QORset_persp_rot_y(rot[1] + 0.01, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    double now[3];
    QORget_persp_rot_x(&r, &now[0], &st);
    QORget_persp_rot_y(&r, &now[1], &st);
    QORget_persp_rot_z(&r, &now[2], &st);
    EXPECT_NEAR(now[0], rot[0], 1e-12);
    EXPECT_NEAR(now[1], rot[1] + 0.01, 1e-12);
    EXPECT_NEAR(now[2], rot[2], 1e-12);
    EXPECT_NE(r.prj.persp.tilt, before.prj.persp.tilt);
  }
}

TEST_F(PerspParams, GeocentricCentreReadInXyzUnitShownInDistanceUnit) {
  cs_rec r = camera();
  r.lon0 = 0;
  r.lat0 = 0;
  r.prj.persp.gp_height_pp = 0;
  r.prj.persp.foc_lgh = 0;
  std::string text;
  EXPECT_EQ(key(QORkey_in_persp_geoc_x, "6379.137", &r, &text), QOR_S_SUCCESS);  // km
  EXPECT_NEAR(r.prj.persp.foc_lgh, 1000.0, 1e-6) << "1 km above the ellipsoid";
  EXPECT_EQ(r.prj.persp.gp_height_pp, 0.0) << "the picture plane stays";
  EXPECT_NEAR(r.lat0, 0.0, 1e-15);
  EXPECT_EQ(text, "6379137.0000 m");
  // A centre that does not convert back leaves everything.
  const cs_rec before = r;
  qor_status st = 0;
  QORset_persp_geoc_x(std::numeric_limits<double>::quiet_NaN(), &r, &st);
  EXPECT_EQ(st, QOR_E_PERSP_GEOC_X);
  EXPECT_TRUE(same(r, before));
}

TEST_F(PerspParams, LocalCentreMovesTheGeographicCentre) {
  cs_rec r = camera();
  double e = 0, n = 0, u = 0;
  qor_status st = 0;
  QORget_persp_lhs_e(&r, &e, &st);
  QORget_persp_lhs_n(&r, &n, &st);
  QORget_persp_lhs_u(&r, &u, &st);
  EXPECT_NEAR(e, 0.0, 1e-6);
  EXPECT_NEAR(n, 0.0, 1e-6);
  EXPECT_NEAR(u, 700.0, 1e-6) << "1100 m centre over a 400 m origin";
  EXPECT_EQ(key(QORkey_in_persp_lhs_n, "1000", &r), QOR_S_SUCCESS);
  QORget_persp_lhs_n(&r, &n, &st);
  EXPECT_NEAR(n, 1000.0, 1e-6);
  EXPECT_GT(r.lat0, 46 * kDeg);
  EXPECT_EQ(r.prj.persp.gp_height_pp, 1000.0);
}

TEST_F(PerspParams, RaisingTheLocalOriginRaisesTheCentre) {
  cs_rec r = camera();
  double e0 = 0, n0 = 0, u0 = 0, h0 = 0;
  qor_status st = 0;
  QORset_persp_lhs_e(250, &r, &st);  // off the origin's normal
  QORget_persp_lhs_e(&r, &e0, &st);
  QORget_persp_lhs_n(&r, &n0, &st);
  QORget_persp_lhs_u(&r, &u0, &st);
  QORget_persp_hpcentr(&r, &h0, &st);
  EXPECT_EQ(key(QORkey_in_pt1_h, "410", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.persp.gp_LHSoriginz, 410.0);
  double e = 0, n = 0, u = 0, h = 0;
  QORget_persp_lhs_e(&r, &e, &st);
  QORget_persp_lhs_n(&r, &n, &st);
  QORget_persp_lhs_u(&r, &u, &st);
  QORget_persp_hpcentr(&r, &h, &st);
  EXPECT_NEAR(e, e0, 1e-6);
  EXPECT_NEAR(n, n0, 1e-6);
  EXPECT_NEAR(u, u0, 1e-6);
  EXPECT_NEAR(h - h0, 10.0, 0.01);
  // Moving the origin east carries the centre east.
  const double lon = r.lon0;
  EXPECT_EQ(key(QORkey_in_pt1_lon, "7.01", &r), QOR_S_SUCCESS);
  EXPECT_NEAR(r.lon0 - lon, 0.01 * kDeg, 1e-9);
}

TEST_F(PerspParams, FrameSelectors) {
  cs_rec r = camera();
  qor_status st = 0;
  std::int16_t v = 2;
  QORset_persp_ref_cs_type(&v, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.persp.ang_orient_type, 1) << "2 leaves the attitude form";
  v = 1;
  QORset_persp_ref_cs_type(&v, &r, &st);
  EXPECT_EQ(r.type_prm.persp.ang_orient_type, 0) << "0 or 1 forces the rotations";
  v = 3;
  QORset_persp_ref_cs_type(&v, &r, &st);
  EXPECT_EQ(st, QOR_E_PERSP_REF_CS);
  EXPECT_EQ(v, 1) << "the stored value written back";
  v = -1;
  QORset_persp_ang_orient_type(&v, &r, &st);
  EXPECT_EQ(st, QOR_E_PERSP_ANG_ORIENT);
  EXPECT_EQ(v, 0);
  v = 1;
  QORset_persp_plane_loc_type(&v, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.persp.plane_loc_type, 1);
  v = 5;
  QORset_persp_plane_loc_type(&v, &r, &st);
  EXPECT_EQ(st, QOR_E_PERSP_PLANE_LOC);
  EXPECT_EQ(v, 5) << "a refused value stays in the caller's variable";
  EXPECT_EQ(r.type_prm.persp.plane_loc_type, 1);
  cs_rec m = grs80(1);
  v = 0;
  QORset_persp_plane_loc_type(&v, &m, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

}  // namespace
