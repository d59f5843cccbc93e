// Double stereographic against PROJ's sterea; round trips; the antipode.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cg/cg_proj_special.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

struct st3_rec {
  double ecc = 0, lon0 = 0, k[6] = {};
};

double gauss_R(double a, double e, double phi) {
  const double s = std::sin(phi);
  return a * std::sqrt(1 - e * e) / (1 - e * e * s * s);
}

TEST(DoubleStereographic, AgainstProjAndRoundTrips) {
  const auto rows = spectest::read_rows("sterea.txt");
  ASSERT_GE(rows.size(), 9u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    st3_rec r;
    const double f = 1 / row.head[3];
    r.ecc = std::sqrt(f * (2 - f));
    r.lon0 = row.head[0] * kDeg;
    const double lat0 = row.head[1] * kDeg;
    qor_status s = 0;
    CGstereo3_c(r.ecc, lat0, &r.k[0], &r.k[1], &r.k[2], &r.k[3], &r.k[4], &r.k[5], &s);
    ASSERT_TRUE(qor_ok(s));
    const double R = gauss_R(row.head[2], r.ecc, lat0);
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
    CGstereo3_f(r.ecc, r.lon0, r.k[0], r.k[1], r.k[2], r.k[3], r.k[4], r.k[5], 1, &p, &p, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(p.x * R, row.out[0], 1e-3);
    EXPECT_NEAR(p.y * R, row.out[1], 1e-3);
    point_rec q{row.out[0] / R, row.out[1] / R, 0};
    CGstereo3_i(r.ecc, r.lon0, r.k[0], r.k[1], r.k[2], r.k[3], r.k[4], r.k[5], 1, &q, &q, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(q.x, row.in[0] * kDeg, 1.6e-10);
    EXPECT_NEAR(q.y, row.in[1] * kDeg, 1.6e-10);
    CGstereo3_i(r.ecc, r.lon0, r.k[0], r.k[1], r.k[2], r.k[3], r.k[4], r.k[5], 1, &p, &p, &s);
    EXPECT_NEAR(p.x, row.in[0] * kDeg, 1.6e-11);
    EXPECT_NEAR(p.y, row.in[1] * kDeg, 1.6e-11);
  }
}

TEST(DoubleStereographic, AntipodeIsSingular) {
  // On the sphere Gauss's mapping is the identity: the antipode of the
  // origin (0.2, 0.6) is (0.2 + pi, -0.6).
  st3_rec r;
  r.lon0 = 0.2;
  qor_status s = 0;
  CGstereo3_c(0, 0.6, &r.k[0], &r.k[1], &r.k[2], &r.k[3], &r.k[4], &r.k[5], &s);
  ASSERT_TRUE(qor_ok(s));
  point_rec p[2] = {{0.2 + M_PI, -0.6, 0}, {0.2 + M_PI, -0.59, 0}};
  CGstereo3_f(0, r.lon0, r.k[0], r.k[1], r.k[2], r.k[3], r.k[4], r.k[5], 2, p, p, &s);
  EXPECT_EQ(s, CG_E_SPECIAL_SINGULAR);
  EXPECT_EQ(p[0].x, HUGE_VAL);
  EXPECT_EQ(p[0].y, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(p[1].y));
}

}  // namespace
