// Local space rectangular and the local horizontal frame against PROJ's
// topocentric conversion (rotated by the azimuth), round trips, the
// two-point form and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cg/cg_proj_special.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

constexpr double kA = 6378137, kF = 1 / 298.257222101;
const double kE = std::sqrt(kF * (2 - kF));

struct lsr_rec {
  double az = 0, x0 = 0, y0 = 0, z0 = 0, m[9] = {};
};

qor_status make(lsr_rec& r, std::int16_t form, double lon0, double lat0, double h0,
                const point_rec& p1 = {}, const point_rec& p2 = {}) {
  qor_status s = 0;
  CGlsr_c(form, kA, kE, lon0, lat0, h0, &r.az, &r.x0, &r.y0, &r.z0, p1.x, p1.y, p1.z, p2.x, p2.y,
          p2.z, r.m, &s);
  return s;
}

TEST(LocalSpaceRectangular, ForwardAndInverseAgainstProj) {
  const auto rows = spectest::read_rows("lsr.txt");
  ASSERT_GE(rows.size(), 10u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    lsr_rec r;
    r.az = row.head[3] * kDeg;
    ASSERT_TRUE(qor_ok(make(r, 1, row.head[0] * kDeg, row.head[1] * kDeg, row.head[2])));
    const point_rec g{row.in[0] * kDeg, row.in[1] * kDeg, row.in[2]};
    point_rec p = g;
    qor_status s = 0;
    CGlsr_f(kA, kE, r.x0, r.y0, r.z0, r.m, 1, &p, &p, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(p.x * kA, row.out[0], 1e-3);
    EXPECT_NEAR(p.y * kA, row.out[1], 1e-3);
    EXPECT_NEAR(p.z, row.out[2], 1e-3);
    // The inverse takes z scaled like x and y, as the program passes it.
    point_rec q{row.out[0] / kA, row.out[1] / kA, row.out[2] / kA};
    CGlsr_i(kA, kE, r.x0, r.y0, r.z0, r.m, 1, &q, &q, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(std::remainder(q.x - g.x, 2 * M_PI) * std::cos(g.y), 0, 1.6e-10);
    EXPECT_NEAR(q.y, g.y, 1.6e-10);
    EXPECT_NEAR(q.z, g.z, 1e-3);
    // Round trip from the forward's own output: 0.1 mm.
    point_rec t{p.x, p.y, p.z / kA};
    CGlsr_i(kA, kE, r.x0, r.y0, r.z0, r.m, 1, &t, &t, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(std::remainder(t.x - g.x, 2 * M_PI) * std::cos(g.y), 0, 1.6e-11);
    EXPECT_NEAR(t.y, g.y, 1.6e-11);
    EXPECT_NEAR(t.z, g.z, 1e-4);
  }
}

TEST(LocalSpaceRectangular, LocalHorizontalFrameIsTheAzimuth90Frame) {
  for (const auto& row : spectest::read_rows("lsr.txt")) {
    if (row.head[3] != 90) continue;
    SCOPED_TRACE(row.command);
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, row.in[2]};
    qor_status s = 0;
    CGllh_to_lsr(kA, kE, 0.9996, row.head[0] * kDeg, row.head[1] * kDeg, row.head[2], 1, &p, &p, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(p.x, 0.9996 * row.out[0], 1e-3);
    EXPECT_NEAR(p.y, 0.9996 * row.out[1], 1e-3);
    EXPECT_NEAR(p.z, row.out[2], 1e-3);
    CGlsr_to_llh(kA, kE, 0.9996, row.head[0] * kDeg, row.head[1] * kDeg, row.head[2], 1, &p, &p, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(p.y, row.in[1] * kDeg, 1.6e-11);
    EXPECT_NEAR(p.z, row.in[2], 1e-4);
  }
}

TEST(LocalSpaceRectangular, TwoPointFormTakesTheAzimuthFromPointOneToPointTwo) {
  // Point 2 is the image of local (100000, 0, 0) of an azimuth-form frame:
  // the two-point form through the origin and it gives back that azimuth.
  const double lon0 = 8 * kDeg, lat0 = 50 * kDeg, h0 = 120;
  lsr_rec r;
  r.az = 57 * kDeg;
  ASSERT_TRUE(qor_ok(make(r, 1, lon0, lat0, h0)));
  point_rec p2{100000 / kA, 0, 0};
  qor_status s = 0;
  CGlsr_i(kA, kE, r.x0, r.y0, r.z0, r.m, 1, &p2, &p2, &s);
  ASSERT_TRUE(qor_ok(s));
  lsr_rec t;
  ASSERT_TRUE(qor_ok(make(t, 2, lon0, lat0, h0, {lon0, lat0, h0}, p2)));
  EXPECT_NEAR(t.az, 57 * kDeg, 1e-12);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(t.m[k], r.m[k], 1e-12);
}

TEST(LocalSpaceRectangular, Refusals) {
  lsr_rec r;
  const point_rec p{0.1, 0.2, 0};
  // Point 2 straight above point 1 at the origin: no horizontal direction.
  EXPECT_EQ(make(r, 2, p.x, p.y, 0, p, {0.1, 0.2, 500}), CG_E_SPECIAL_PARAMS);
  EXPECT_EQ(make(r, 3, 0, 0, 0), CG_E_SPECIAL_PARAMS);
  EXPECT_EQ(make(r, 1, 0, 2.0, 0), CG_E_SPECIAL_PARAMS);                    // latitude beyond 90 deg
  r.az = 0;
  ASSERT_TRUE(qor_ok(make(r, 1, 0, 0, 0)));
  // The Earth's centre has no geographic position.
  point_rec c{0, 0, -r.x0 / kA};
  qor_status s = 0;
  CGlsr_i(kA, kE, r.x0, r.y0, r.z0, r.m, 1, &c, &c, &s);
  EXPECT_EQ(s, CG_E_SPECIAL_SINGULAR);
  EXPECT_EQ(c.x, HUGE_VAL);
  EXPECT_EQ(c.z, HUGE_VAL);
  point_rec bad{0, 3.0, 0};
  CGlsr_f(kA, kE, r.x0, r.y0, r.z0, r.m, 1, &bad, &bad, &s);
  EXPECT_EQ(s, CG_E_SPECIAL_DOMAIN);
  EXPECT_EQ(bad.y, HUGE_VAL);
}

}  // namespace
