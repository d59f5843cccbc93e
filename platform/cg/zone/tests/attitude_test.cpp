#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "platform/cg/cg_zone.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

struct M3 {
  double m[3][3];
};
M3 mul(const M3& a, const M3& b) {
  M3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int n = 0; n < 3; ++n) r.m[i][j] += a.m[i][n] * b.m[n][j];
  return r;
}
// The photogrammetric definitions as products of single-axis rotations.
M3 about_x(double w) {
  return {{{1, 0, 0}, {0, std::cos(w), std::sin(w)}, {0, -std::sin(w), std::cos(w)}}};
}
M3 about_y(double p) {
  return {{{std::cos(p), 0, -std::sin(p)}, {0, 1, 0}, {std::sin(p), 0, std::cos(p)}}};
}
M3 about_z(double k) {
  return {{{std::cos(k), std::sin(k), 0}, {-std::sin(k), std::cos(k), 0}, {0, 0, 1}}};
}
M3 opk(double w, double p, double k) { return mul(about_z(k), mul(about_y(p), about_x(w))); }
M3 tsa(double t, double s, double a) {
  const M3 ma{{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
  const M3 ms{{{-std::cos(s), -std::sin(s), 0}, {std::sin(s), -std::cos(s), 0}, {0, 0, 1}}};
  return mul(ms, mul(about_x(t), ma));
}
// Geocentric to local horizontal: east, north and up as unit vectors.
M3 local(double lon, double lat) {
  const double cl = std::cos(lon), sl = std::sin(lon), cp = std::cos(lat), sp = std::sin(lat);
  return {{{-sl, cl, 0}, {-sp * cl, -sp * sl, cp}, {cp * cl, cp * sl, sp}}};
}
void expect_same(const M3& a, const M3& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-14) << i << j;
}

struct Attitude {
  double t, s, a;
  const char* source;
};
constexpr Attitude kAttitudes[] = {
    {0, 180 * kDeg, 0, "the selection default: vertical, swing 180"},
    {2 * kDeg, 175 * kDeg, 30 * kDeg, "near-vertical photograph"},
    {60 * kDeg, 10 * kDeg, 300 * kDeg, "high oblique"},
    {90 * kDeg, 0, 90 * kDeg, "horizontal camera looking east"},
    {120 * kDeg, 250 * kDeg, 200 * kDeg, "camera looking upward"},
    {0, 33 * kDeg, 0, "vertical: swing and azimuth share one axis"},
    {180 * kDeg, 33 * kDeg, 0, "straight up: swing and azimuth share one axis"},
};

TEST(Attitude, RotationsDescribeTheSameMatrixInTheLocalFrame) {
  for (const auto& c : kAttitudes) {
    SCOPED_TRACE(c.source);
    double w = 9, p = 9, k = 9;
    qor_status s = 0;
    CGtsa_to_opk(c.t, c.s, c.a, &w, &p, &k, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_LE(std::fabs(p), std::numbers::pi / 2);
    expect_same(opk(w, p, k), tsa(c.t, c.s, c.a));
    double t = 9, sw = 9, az = 9;
    CGopk_to_tsa(w, p, k, &t, &sw, &az, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    expect_same(tsa(t, sw, az), tsa(c.t, c.s, c.a));
    EXPECT_GE(t, 0);
    EXPECT_LE(t, std::numbers::pi);
    EXPECT_GE(sw, 0);
    EXPECT_LT(sw, 2 * std::numbers::pi);
    EXPECT_GE(az, 0);
    EXPECT_LT(az, 2 * std::numbers::pi);
    // The stored attitude comes back where it is not degenerate.
    if (std::sin(c.t) > 1e-6) {
      EXPECT_NEAR(t, c.t, 1e-12);
      EXPECT_NEAR(sw, c.s, 1e-12);
      EXPECT_NEAR(az, c.a, 1e-12);
    }
  }
}

TEST(Attitude, GeocentricRotationsCarryTheLocalFrame) {
  struct Origin {
    double lon, lat;
    const char* source;
  };
  constexpr Origin origins[] = {
      {-100 * kDeg, 40 * kDeg, "the selection default centre"},
      {0, 0, "equator and prime meridian"},
      {170 * kDeg, -45 * kDeg, "southern hemisphere, far east"},
      {30 * kDeg, 89.9 * kDeg, "near the pole"},
  };
  for (const auto& o : origins) {
    for (const auto& c : kAttitudes) {
      SCOPED_TRACE(std::string(o.source) + ", " + c.source);
      double wx = 9, wy = 9, wz = 9;
      qor_status s = 0;
      CGtsa_toWxWyWz(c.t, c.s, c.a, o.lon, o.lat, &wx, &wy, &wz, &s);
      ASSERT_EQ(s, CG_S_SUCCESS);
      expect_same(opk(wx, wy, wz), mul(tsa(c.t, c.s, c.a), local(o.lon, o.lat)));
      double t = 9, sw = 9, az = 9;
      CGWxWyWzto_tsa(wx, wy, wz, o.lon, o.lat, &t, &sw, &az, &s);
      ASSERT_EQ(s, CG_S_SUCCESS);
      expect_same(tsa(t, sw, az), tsa(c.t, c.s, c.a));
    }
    // A vertical camera's axis (third row) is the local up vector.
    double wx, wy, wz;
    qor_status s = 0;
    CGtsa_toWxWyWz(0, 0, 0, o.lon, o.lat, &wx, &wy, &wz, &s);
    const M3 m = opk(wx, wy, wz);
    EXPECT_NEAR(m.m[2][0], std::cos(o.lat) * std::cos(o.lon), 1e-14);
    EXPECT_NEAR(m.m[2][1], std::cos(o.lat) * std::sin(o.lon), 1e-14);
    EXPECT_NEAR(m.m[2][2], std::sin(o.lat), 1e-14);
  }
}

TEST(Attitude, TheCameraLooksTowardsItsAzimuth) {
  // Tilt 30, azimuth 60: the looking direction, minus the camera axis, is
  // sin 30 (sin 60, cos 60) east and north and cos 30 down.
  double w, p, k;
  qor_status s = 0;
  CGtsa_to_opk(30 * kDeg, 0, 60 * kDeg, &w, &p, &k, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  const M3 m = opk(w, p, k);
  EXPECT_NEAR(-m.m[2][0], 0.5 * std::sin(60 * kDeg), 1e-15);
  EXPECT_NEAR(-m.m[2][1], 0.5 * std::cos(60 * kDeg), 1e-15);
  EXPECT_NEAR(-m.m[2][2], -std::cos(30 * kDeg), 1e-15);
}

TEST(Attitude, NonFiniteAnglesAreRefusedAndOutputsKept) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  double x = 7, y = 7, z = 7;
  qor_status s = 0;
  CGtsa_to_opk(nan, 0, 0, &x, &y, &z, &s);
  EXPECT_EQ(s, CG_E_ATTITUDE);
  CGopk_to_tsa(0, inf, 0, &x, &y, &z, &s);
  EXPECT_EQ(s, CG_E_ATTITUDE);
  CGtsa_toWxWyWz(0, 0, 0, nan, 0, &x, &y, &z, &s);
  EXPECT_EQ(s, CG_E_ATTITUDE);
  CGWxWyWzto_tsa(0, 0, 0, 0, -inf, &x, &y, &z, &s);
  EXPECT_EQ(s, CG_E_ATTITUDE);
  EXPECT_TRUE(x == 7 && y == 7 && z == 7);
  CGtsa_to_opk(0, 0, 0, &x, nullptr, &z, &s);
  EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
}

}  // namespace
