// A point that fails in the transformation chain fails alone: it comes out
// as HUGE_VAL and the status reports the failure, while every other point
// of the array is converted exactly as it would be on its own, through every
// datum model and every step of the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/tests/datum_test_util.h"
#include "engine/tests/engine_fixture.h"
#include "model/dt_rec.h"
#include "engine/datum_apply.h"
#include "platform/cg/cg_grid.h"
#include "qor/status_model.h"

namespace {

using etest::deg;

class TestQordir : public ::testing::Environment {
 public:
  void SetUp() override { ::setenv("QORDIR", dttest::test_qordir().c_str(), 1); }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new TestQordir);

cs_rec tm(double lon0_deg) {
  cs_rec r = etest::make_rec(8, etest::GRS80, lon0_deg, 0, 0.9996, 500000, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  EXPECT_TRUE(qor_ok(st));
  return r;
}

// A record of each model whose parameters the library accepts; the table
// models get a small shift (MRE) or the identity (the plane models).
dt_rec model(std::int16_t m) {
  dt_rec d = dttest::blank_dt(m);
  d.use_dir = DT_USE_FORWARD;
  switch (m) {
    case DT_BURSA_WOLF:
      d.prm.bw.delta_x = 12;
      d.prm.bw.delta_z = -7;
      d.prm.bw.rot[0] = d.prm.bw.rot[4] = d.prm.bw.rot[8] = 1;
      break;
    case DT_MRE: {
      d.prm.mre.direction = 1;
      d.info.mre.d[2] = 1;  // K
      d.info.mre.count[0] = 1;
      d.info.mre.code = 1;
      const double term[3] = {0, 0, 0.5};  // half an arc second north
      std::memcpy(d.coef[0], term, sizeof term);
      break;
    }
    case DT_MOLODENSKY:
      d.prm.mol.a = etest::GRS80.a;
      d.prm.mol.ecc = std::sqrt(etest::GRS80.f * (2 - etest::GRS80.f));
      d.prm.mol.delta_x = -8;
      d.prm.mol.delta_y = 160;
      break;
    case DT_COMPLEX_POLY: {
      d.info.cpx.count = 2;
      d.info.cpx.d[2] = d.info.cpx.d[3] = 1;  // sy, sx
      const double c[4] = {10, -20, 1, 0};   // z + (10 - 20i)
      std::memcpy(d.coef[0], c, sizeof c);
      break;
    }
    case DT_CONFORMAL2:
      d.prm.con2.sx = d.prm.con2.sy = 1;
      d.prm.con2.a[0] = 30;
      d.prm.con2.a[1] = 1;
      break;
    case DT_POLY2:
      d.prm.poly2.sx = d.prm.poly2.sy = 1;
      d.prm.poly2.a[1] = d.prm.poly2.b[1] = 1;
      d.prm.poly2.b[0] = -40;
      break;
    default:  // the grid models: direction 0
      break;
  }
  return d;
}

// Where each model's grid lies (the other models are computed there too).
struct Region {
  double lon0, lon[2], lat[2];
};
Region region(std::int16_t m) {
  switch (m) {
    case DT_NADCON: return {-99, {-99.3, -97.6}, {38.7, 39.4}};
    case DT_HARN: return {-99, {-98.2, -96.3}, {31.3, 30.4}};
    default: return {-75, {-75.9, -74.6}, {45.1, 45.8}};
  }
}

// Each point of `pts` through the chain on its own.
std::vector<point_rec> one_by_one(cs_rec* f, cs_rec* t, dt_rec* d, coord_sel fs, coord_sel ts,
                                  const std::vector<point_rec>& pts) {
  std::vector<point_rec> out;
  for (const point_rec& p : pts) {
    point_rec q{};
    qor_status st = 0;
    QORtransform_points(f, t, d, 1, fs, &p, ts, &q, &st);
    out.push_back(q);
  }
  return out;
}

void expect_failed(const point_rec& p) {
  EXPECT_EQ(p.x, HUGE_VAL);
  EXPECT_EQ(p.y, HUGE_VAL);
  EXPECT_EQ(p.z, HUGE_VAL);
}

// Projected to projected through every model, both ways, with a point that
// cannot be converted (NaN) between two good ones; in place and copying.
TEST(ChainPoints, BadPointFailsAloneInEveryModel) {
  for (std::int16_t m = DT_BURSA_WOLF; m <= DT_HARN; ++m) {
    for (const std::int16_t use : {DT_USE_FORWARD, DT_USE_REVERSE}) {
      SCOPED_TRACE(testing::Message() << "model " << m << " use_dir " << use);
      const Region g = region(m);
      cs_rec f = tm(g.lon0), t = tm(g.lon0 + 6);
      dt_rec d = model(m);
      d.use_dir = use;
      std::vector<point_rec> pts;
      for (int i = 0; i < 2; ++i) {
        const point_rec ll{g.lon[i] * deg, g.lat[i] * deg, 50.0 * i};
        point_rec e{};
        qor_status st = 0;
        QORllh_to_enh(&f, 1, &ll, &e, &st);
        ASSERT_TRUE(qor_ok(st));
        pts.push_back(e);
      }
      pts.insert(pts.begin() + 1, point_rec{std::nan(""), 5e6, 0});
      const std::vector<point_rec> alone = one_by_one(&f, &t, &d, 1, 1, pts);
      ASSERT_TRUE(std::isfinite(alone[0].x) && std::isfinite(alone[2].y));
      for (const bool in_place : {false, true}) {
        std::vector<point_rec> out(pts.size()), src = pts;
        qor_status st = 0;
        QORtransform_points(&f, &t, &d, 3, 1, src.data(), 1, in_place ? src.data() : out.data(),
                            &st);
        if (in_place) out = src;
        EXPECT_FALSE(qor_ok(st));
        for (const int i : {0, 2}) {
          EXPECT_EQ(out[i].x, alone[i].x) << i;
          EXPECT_EQ(out[i].y, alone[i].y) << i;
          EXPECT_EQ(out[i].z, alone[i].z) << i;
        }
        expect_failed(out[1]);
      }
    }
  }
}

// A point outside the grid, in the grid models and in the geoid heights of
// the target, fails with the grid's status; its neighbours come out
// projected (not geographic radians) and as on their own.
TEST(ChainPoints, PointOutsideTheGridFailsAlone) {
  struct Case {
    const char* source;
    std::int16_t model;
    bool geoid;   // the target carries orthometric heights by the geoid grid
    double bad[2];  // lon, lat outside the grid
  };
  const Case kCases[] = {
      {"NADCON", DT_NADCON, false, {-90, 38.5}},
      {"HARN", DT_HARN, false, {-98, 35}},
      {"Canadian grid", DT_CANADA_GRID, false, {-75.5, 48}},
      {"geoid heights of the target", DT_BURSA_WOLF, true, {6, 40}},
  };
  for (const Case& c : kCases) {
    for (const std::int16_t use : {DT_USE_FORWARD, DT_USE_REVERSE}) {
      SCOPED_TRACE(testing::Message() << c.source << " use_dir " << use);
      const Region g = c.geoid ? Region{9, {5.3, 7.77}, {44.1, 45.01}} : region(c.model);
      cs_rec f = tm(g.lon0), t = tm(g.lon0 - 3);
      if (c.geoid) {
        t.heights_type = 1;
        t.undul_model = QOR_UNDL_GEOID;
      }
      dt_rec d = model(c.model);
      d.use_dir = use;
      std::vector<point_rec> pts;
      const double lon[3] = {g.lon[0], c.bad[0], g.lon[1]}, lat[3] = {g.lat[0], c.bad[1], g.lat[1]};
      for (int i = 0; i < 3; ++i) {
        const point_rec ll{lon[i] * deg, lat[i] * deg, 10.0};
        point_rec e{};
        qor_status st = 0;
        QORllh_to_enh(&f, 1, &ll, &e, &st);
        ASSERT_TRUE(qor_ok(st));
        pts.push_back(e);
      }
      const std::vector<point_rec> alone = one_by_one(&f, &t, &d, 1, 1, pts);
      std::vector<point_rec> out(3);
      qor_status st = 0;
      QORtransform_points(&f, &t, &d, 3, 1, pts.data(), 1, out.data(), &st);
      EXPECT_EQ(st, CG_E_GRID_OUTSIDE);
      for (const int i : {0, 2}) {
        EXPECT_GT(out[i].x, 1e5) << i;  // metres, not radians
        EXPECT_EQ(out[i].x, alone[i].x) << i;
        EXPECT_EQ(out[i].y, alone[i].y) << i;
        EXPECT_EQ(out[i].z, alone[i].z) << i;
      }
      expect_failed(out[1]);
    }
  }
}

// The last step fails for one point: the target's projection refuses a
// point 84 degrees from its central meridian; geographic source points.
TEST(ChainPoints, TargetProjectionFailsOnePoint) {
  cs_rec f = tm(-75), t = tm(-70);
  dt_rec d = model(DT_BURSA_WOLF);
  const std::vector<point_rec> ll = {
      {-75.1 * deg, 45 * deg, 0}, {14 * deg, 45 * deg, 0}, {-74.9 * deg, 46 * deg, 0}};
  const std::vector<point_rec> alone = one_by_one(&f, &t, &d, 0, 1, ll);
  std::vector<point_rec> out(3);
  qor_status st = 0;
  QORtransform_points(&f, &t, &d, 3, 0, ll.data(), 1, out.data(), &st);
  EXPECT_FALSE(qor_ok(st));
  for (const int i : {0, 2}) {
    ASSERT_TRUE(std::isfinite(alone[i].x)) << i;
    EXPECT_EQ(out[i].x, alone[i].x) << i;
    EXPECT_EQ(out[i].y, alone[i].y) << i;
    EXPECT_EQ(out[i].z, alone[i].z) << i;
  }
  expect_failed(out[1]);
}

// A failure that is no point's own still ends the call and marks no point:
// the target's undulation model is out of range.
TEST(ChainPoints, FailureOfNoPointEndsTheCall) {
  cs_rec f = tm(-75), t = tm(-69);
  t.heights_type = 1;
  t.undul_model = 7;
  dt_rec d = model(DT_BURSA_WOLF);
  const point_rec ll[2] = {{-75.5 * deg, 45.5 * deg, 0}, {-75.2 * deg, 45.1 * deg, 0}};
  point_rec out[2]{};
  qor_status st = 0;
  QORtransform_points(&f, &t, &d, 2, 0, ll, 0, out, &st);
  EXPECT_EQ(st, QOR_E_UNDL_MODEL);
  for (const point_rec& p : out) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
}

}  // namespace
