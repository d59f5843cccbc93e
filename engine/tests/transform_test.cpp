// The transformation chain between two systems and the read-out spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine_fixture.h"
#include "model/dt_rec.h"
#include "model/live_records.h"
#include "qor/status_services.h"

using namespace etest;

namespace {

dt_rec make_dt(std::int16_t model) {
  dt_rec d;
  std::memset(static_cast<void*>(&d), 0, sizeof d);
  d.model = model;
  d.use_dir = DT_USE_FORWARD;
  return d;
}

cs_rec geographic(std::int16_t heights_type, double undulation) {
  cs_rec r = make_rec(18, WGS84, 0, 0, 1, 0, 0);
  r.uor_per_m = 1e7;
  r.heights_type = heights_type;
  r.undul_model = 1;
  r.undulation = undulation;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  return r;
}

cs_rec utm(double lon0_deg) {
  cs_rec r = make_rec(8, WGS84, lon0_deg, 0, 0.9996, 500000, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  return r;
}

TEST(TransformChain, SameSystemIgnoresTheDatumTransformation) {
  cs_rec f = utm(15);
  dt_rec d = make_dt(99);
  const point_rec g{15.5 * deg, 50 * deg, 10};
  point_rec p{}, q{};
  qor_status st = 0;
  QORtransform_points(&f, &f, &d, 1, QOR_SEL_GEOGRAPHIC, &g, QOR_SEL_PROJECTED, &p, &st);
  ASSERT_TRUE(qor_ok(st));
  QORtransform_points(&f, nullptr, nullptr, 1, QOR_SEL_GEOGRAPHIC, &g, QOR_SEL_PROJECTED, &q, &st);
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
}

TEST(TransformChain, NoTransformationCarriesOrthometricHeightsUnchanged) {
  cs_rec f = geographic(1, 30.0), t = geographic(1, 10.0);
  const point_rec g{0.2, 0.8, 100.0};
  point_rec q{};
  qor_status st = 0;
  QORtransform_points(&f, &t, nullptr, 1, QOR_SEL_GEOGRAPHIC, &g, QOR_SEL_GEOGRAPHIC, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(q.x, g.x);
  EXPECT_EQ(q.y, g.y);
  EXPECT_EQ(q.z, 100.0);
  // One end ellipsoidal: that end's undulation converts.
  t.heights_type = 0;
  QORtransform_points(&f, &t, nullptr, 1, QOR_SEL_GEOGRAPHIC, &g, QOR_SEL_GEOGRAPHIC, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(q.z, 130.0);
}

TEST(TransformChain, BursaWolfKeepsOrthometricHeightsAtBothEnds) {
  cs_rec f = geographic(1, 0.0), t = geographic(1, 0.0);
  dt_rec d = make_dt(DT_BURSA_WOLF);
  d.prm.bw.delta_z = 100.0;
  d.prm.bw.rot[0] = d.prm.bw.rot[4] = d.prm.bw.rot[8] = 1.0;
  const point_rec g{0.2, 0.8, 55.0};
  point_rec q{};
  qor_status st = 0;
  QORtransform_points(&f, &t, &d, 1, QOR_SEL_GEOGRAPHIC, &g, QOR_SEL_GEOGRAPHIC, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(q.z, 55.0);               // carried, not transformed
  EXPECT_GT(std::fabs(q.y - g.y), 1e-7);  // the shift moved the point
  // Ellipsoidal heights at the far end are transformed: about 100 sin(lat) up.
  t.heights_type = 0;
  QORtransform_points(&f, &t, &d, 1, QOR_SEL_GEOGRAPHIC, &g, QOR_SEL_GEOGRAPHIC, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(q.z, 55.0 + 100.0 * std::sin(0.8), 0.01);
}

TEST(TransformChain, DesignSourceWithOrthometricElevationsKeepsMetres) {
  cs_rec f = utm(15);
  f.dgn_hgt_ortho = 1;
  f.undul_model = 1;
  f.undulation = 30.0;
  cs_rec t = geographic(1, 0.0);
  dt_rec d = make_dt(4);  // Molodensky, a null shift on the same ellipsoid
  d.prm.mol.a = WGS84.a;
  d.prm.mol.ecc = f.ecc;
  const point_rec g{15.2 * deg, 48 * deg, 130.0};  // ellipsoidal
  point_rec dp{}, q{};
  qor_status st = 0;
  QORcs_to_dgn(&f, 1, COORD_GEOGRAPHIC, &g, &dp, &st);
  ASSERT_TRUE(qor_ok(st));
  QORtransform_points(&f, &t, &d, 1, QOR_SEL_DESIGN, &dp, QOR_SEL_GEOGRAPHIC, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(q.z, 100.0, 1e-9);  // orthometric metres, not UORs
  EXPECT_NEAR(q.x, g.x, 1e-11);
  EXPECT_NEAR(q.y, g.y, 1e-11);
}

TEST(TransformChain, PlaneModelWorksOnProjectedCoordinates) {
  cs_rec f = utm(15), t = utm(9);
  dt_rec d = make_dt(6);
  d.prm.con2.sx = d.prm.con2.sy = 1.0;
  d.prm.con2.a[0] = 100.0;
  d.prm.con2.b[0] = -50.0;
  d.prm.con2.a[1] = 1.0;
  const point_rec e{512345.0, 5456789.0, 7.0};
  point_rec q{};
  qor_status st = 0;
  QORtransform_points(&f, &t, &d, 1, QOR_SEL_PROJECTED, &e, QOR_SEL_PROJECTED, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(q.x, e.x + 100.0, 1e-6);
  EXPECT_NEAR(q.y, e.y - 50.0, 1e-6);
  EXPECT_EQ(q.z, 7.0);
}

TEST(TransformChain, ModelAboveNineConvertsNothing) {
  cs_rec f = utm(15), t = geographic(0, 0);
  dt_rec d = make_dt(10);
  const point_rec e{512345.0, 5456789.0, 7.0};
  point_rec q{-1, -2, -3};
  qor_status st = 0;
  QORtransform_points(&f, &t, &d, 1, QOR_SEL_PROJECTED, &e, QOR_SEL_GEOGRAPHIC, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(q.x, -1.0);
  EXPECT_EQ(q.z, -3.0);
}

TEST(TransformChain, InPlaceBetweenTwoSystems) {
  cs_rec f = utm(15), t = utm(9);
  f.heights_type = t.heights_type = 1;
  dt_rec d = make_dt(DT_BURSA_WOLF);
  d.prm.bw.delta_x = 3;
  d.prm.bw.rot[0] = d.prm.bw.rot[4] = d.prm.bw.rot[8] = 1.0;
  point_rec in[2] = {{500000, 5e6, 10}, {520000, 5.3e6, -4}};
  point_rec copied[2];
  qor_status st = 0;
  QORtransform_points(&f, &t, &d, 2, QOR_SEL_PROJECTED, in, QOR_SEL_GEOGRAPHIC, copied, &st);
  ASSERT_TRUE(qor_ok(st));
  QORtransform_points(&f, &t, &d, 2, QOR_SEL_PROJECTED, in, QOR_SEL_GEOGRAPHIC, in, &st);
  ASSERT_TRUE(qor_ok(st));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(in[i].x, copied[i].x);
    EXPECT_EQ(in[i].y, copied[i].y);
    EXPECT_EQ(in[i].z, copied[i].z);
  }
  EXPECT_EQ(copied[0].z, 10.0);
}

// The read-out spaces work on the live records.
class ReadoutSpaces : public ::testing::Test {
 protected:
  void SetUp() override {
    prim_ = utm(15);
    sec_ = geographic(0, 0);
    dt_ = make_dt(DT_NONE);
    dt_.use_dir = 7;
    QORprimary = &prim_;
    QORsecondary = &sec_;
    QORp_to_s_dt = &dt_;
  }
  void TearDown() override {
    QORprimary = QORsecondary = nullptr;
    QORp_to_s_dt = nullptr;
  }
  cs_rec prim_, sec_;
  dt_rec dt_;
};

TEST_F(ReadoutSpaces, SecondarySpacesSetTheDirectionOfUse) {
  const point_rec g{15.3 * deg, 47.0 * deg, 20.0};
  point_rec dp{}, sll{}, back{};
  qor_status st = 0;
  QORcs_to_dgn(&prim_, 1, COORD_GEOGRAPHIC, &g, &dp, &st);
  QORdgn_to_space(&dp, 1, 3, &sll, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(dt_.use_dir, DT_USE_FORWARD);
  EXPECT_NEAR(sll.x, g.x, 1e-12);
  EXPECT_NEAR(sll.y, g.y, 1e-12);
  QORspace_to_dgn(&sll, 1, 3, &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(dt_.use_dir, DT_USE_REVERSE);
  EXPECT_NEAR(back.x, dp.x, 1e-3);
  EXPECT_NEAR(back.y, dp.y, 1e-3);
  point_rec enh{};
  QORdgn_to_space(&dp, 1, 1, &enh, &st);
  ASSERT_TRUE(qor_ok(st));
  point_rec want{};
  QORllh_to_enh(&prim_, 1, &g, &want, &st);
  EXPECT_NEAR(enh.x, want.x, 1e-6);
  EXPECT_NEAR(enh.y, want.y, 1e-6);
}

TEST_F(ReadoutSpaces, HeadingOnlySpacesAreRefused) {
  const point_rec p{1, 2, 3};
  point_rec q{};
  qor_status st = 0;
  for (coord_space s : {6, 7, -1}) {
    QORdgn_to_space(&p, 1, s, &q, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << s;
    QORspace_to_dgn(&p, 1, s, &q, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << s;
  }
  EXPECT_EQ(dt_.use_dir, 7);
}

}  // namespace
