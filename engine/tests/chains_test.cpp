// Whole chains between two projected systems against PROJ's cct pipelines
// (tools/refdata/chains.sh, tests/data/chains.txt): the seven-parameter
// transformation in both conventions, the standard Molodensky and a grid,
// a projection at each end, heights included, both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/tests/datum_test_util.h"
#include "engine/tests/engine_fixture.h"
#include "model/dt_rec.h"
#include "platform/cg/cg_datum.h"

namespace {

using etest::ellipsoid;

constexpr ellipsoid kBessel{6377397.155, 1 / 299.1528128};
constexpr ellipsoid kClarke66{6378206.4, (6378206.4 - 6356583.8) / 6378206.4};

cs_rec projected(std::int16_t alg, ellipsoid el, double lon0, double k0, double fe, double fn,
                 double lat0 = 0) {
  cs_rec r = etest::make_rec(alg, el, lon0, lat0, k0, fe, fn);
  if (alg == 2) etest::set_parallels(r, 49, 46);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  EXPECT_TRUE(qor_ok(st));
  return r;
}

// EPSG parameters (m, arc seconds, ppm) into a model-1 record; the record
// holds the position-vector convention, so a coordinate-frame
// transformation is entered with its rotations negated.
dt_rec seven_parameter(const double (&p)[7], bool coordinate_frame) {
  dt_rec d = dttest::blank_dt(DT_BURSA_WOLF);
  auto& bw = d.prm.bw;
  const double sign = coordinate_frame ? -1 : 1;
  bw.delta_x = p[0];
  bw.delta_y = p[1];
  bw.delta_z = p[2];
  bw.omega_x = sign * p[3] * dttest::kArcsec;
  bw.omega_y = sign * p[4] * dttest::kArcsec;
  bw.omega_z = sign * p[5] * dttest::kArcsec;
  bw.scale_diff = p[6] * 1e-6;
  CGcalc_matrix(bw.omega_x, bw.omega_y, bw.omega_z, bw.rot);
  return d;
}

struct Chain {
  cs_rec from, to;
  dt_rec dt;
  bool fwd_only;  // PROJ's reverse differs by design (the Molodensky)
};

Chain chain(const std::string& name) {
  if (name == "bw_mgi")
    return {projected(2, kBessel, 13.333333333333333, 1.0, 400000, 400000, 47.5),
            projected(8, etest::WGS84, 15, 0.9996, 500000, 0),
            seven_parameter({577.326, 90.129, 463.919, 5.137, 1.474, 5.297, 2.4232}, false),
            false};
  if (name == "bw_rt90")
    return {projected(6, kBessel, 15.808277777777777, 1.0, 1500000, 0),
            projected(8, etest::WGS84, 15, 0.9996, 500000, 0),
            seven_parameter({414.1, 41.3, 603.1, 0.855, -2.141, 7.023, 0}, true), false};
  if (name == "molodensky") {
    dt_rec d = dttest::blank_dt(DT_MOLODENSKY);
    auto& m = d.prm.mol;
    m.a = kClarke66.a;
    m.ecc = std::sqrt(kClarke66.f * (2 - kClarke66.f));
    m.delta_a = -69.4;
    m.delta_f = -0.37264639e-4;
    m.delta_x = -8;
    m.delta_y = 160;
    m.delta_z = 176;
    return {projected(8, kClarke66, -99, 0.9996, 500000, 0),
            projected(8, etest::WGS84, -99, 0.9996, 500000, 0), d, true};
  }
  // The Canadian grid of the tests' installation folder, its forward.
  return {projected(6, kClarke66, -75, 0.9999, 304800, 0),
          projected(8, etest::GRS80, -75, 0.9996, 500000, 0), dttest::blank_dt(DT_CANADA_GRID),
          false};
}

TEST(WholeChains, ProjectedToProjectedMatchProj) {
  const auto rows = dttest::read_rows("chains.txt");
  ASSERT_EQ(rows.size(), 20u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    Chain c = chain(r.head);
    c.dt.use_dir = r.inverse ? DT_USE_REVERSE : DT_USE_FORWARD;
    cs_rec* from = r.inverse ? &c.to : &c.from;
    cs_rec* to = r.inverse ? &c.from : &c.to;
    const point_rec in{r.in[0], r.in[1], r.in[2]};
    point_rec out{};
    qor_status st = 0;
    QORtransform_points(from, to, &c.dt, 1, QOR_SEL_PROJECTED, &in, QOR_SEL_PROJECTED, &out, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    EXPECT_NEAR(out.x, r.out[0], 1e-6);
    EXPECT_NEAR(out.y, r.out[1], 1e-6);
    EXPECT_NEAR(out.z, r.out[2], 1e-6);
    if (!c.fwd_only) continue;
    // The program's reverse Molodensky is the exact inverse of its forward:
    // it takes PROJ's output back onto the input.
    c.dt.use_dir = DT_USE_REVERSE;
    const point_rec ref{r.out[0], r.out[1], r.out[2]};
    point_rec back{};
    QORtransform_points(&c.to, &c.from, &c.dt, 1, QOR_SEL_PROJECTED, &ref, QOR_SEL_PROJECTED,
                        &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.x, in.x, 1e-6);
    EXPECT_NEAR(back.y, in.y, 1e-6);
    EXPECT_NEAR(back.z, in.z, 1e-6);
  }
}

}  // namespace
