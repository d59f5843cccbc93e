// Bipolar oblique conic conformal: Snyder's constants, PROJ's bipc outside
// the adjustment band, the junction along the axis, round trips, scale
// factors against a finite-difference Jacobian, and the refused points.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cg/cg_proj_special.h"
#include "platform/cg/cg_zone.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

struct bip_rec {
  double lonA = 0, latA = 0, lonB = 0, latB = 0, dist = 0, stp1 = 0, stp2 = 0, srf = 1;
  double n = 0, F0 = 0, T = 0, az_ab = 0, cAz = 0, sAz = 0, az_ba = 0, rc = 0;
  double lon0 = 0, lat0 = 0;
  qor_status status = 0;

  void constants() {
    CGbipocc_c(lonA, latA, latB, dist, stp1, stp2, &lonB, &n, &srf, &F0, &T, &az_ab, &cAz, &sAz,
               &az_ba, &rc, &status);
  }
  qor_status fwd(int count, const point_rec* in, point_rec* out) const {
    qor_status s = 0;
    CGbipocc_f(lonA, latA, lonB, latB, T, az_ab, rc, n, stp1, stp2, cAz, sAz, dist, F0, count, in,
               out, &s);
    return s;
  }
  qor_status inv(int count, const point_rec* in, point_rec* out) const {
    qor_status s = 0;
    CGbipocc_i(lonA, latA, lonB, latB, T, az_ab, rc, n, cAz, sAz, dist, F0, lon0, count, in, out,
               &s);
    return s;
  }
  qor_status scale(int count, const point_rec* in, point_rec* out) const {
    qor_status s = 0;
    CGbipocc_s(lon0, lat0, srf, lonA, latA, lonB, latB, n, F0, T, count, in, out, &s);
    return s;
  }
};

// The record as the system's defaults set it.
bip_rec americas() {
  bip_rec r;
  double fe = 0, fn = 0;
  qor_status s = 0;
  CGbipocc_param(&r.lonA, &r.latA, &r.latB, &r.dist, &r.stp1, &r.stp2, &fe, &fn, &r.lon0, &r.lat0,
                 &s);
  EXPECT_EQ(s, CG_S_SUCCESS);
  r.constants();
  EXPECT_EQ(r.status, CG_S_SUCCESS);
  return r;
}

TEST(BipolarObliqueConic, ConstantsOfSnydersMap) {
  // Snyder 1987, PP 1395, ch. 17, eqs. 17-1 to 17-13 (R = 1).
  const bip_rec r = americas();
  EXPECT_NEAR(r.lonB / kDeg, -(19 + 59 / 60.0 + 36 / 3600.0), 0.5 / 3600);
  EXPECT_NEAR(r.n, 0.63056, 5e-6);
  EXPECT_NEAR(r.F0, 1.83376, 5e-6);
  EXPECT_NEAR(r.srf, 1.03462, 5e-6);  // k0
  EXPECT_NEAR(r.srf * r.F0, 1.89725, 5e-6);
  EXPECT_NEAR(r.az_ab / kDeg, 46.78203, 5e-6);
  EXPECT_NEAR(r.az_ba / kDeg, 104.42834, 5e-6);
  EXPECT_NEAR(r.T, 1.27247, 5e-6);
  EXPECT_NEAR(r.srf * r.rc, 1.20709, 5e-6);
  EXPECT_NEAR(std::atan2(r.sAz, r.cAz) / kDeg, 45.81997, 5e-6);
}

TEST(BipolarObliqueConic, SnydersNumericalExample) {
  // Snyder 1987, PP 1395, appendix A (p. 301): R = 6,370,997 m, 40 N 90 W
  // -> x = -1,427,776.8 m, y = 2,533,454.4 m, k = 0.9652723 (B's conic,
  // outside the band). The example carries B's longitude rounded to 1"
  // (-19.9933333 deg, 0.06" east of where 104 deg puts it, which moves this
  // point by 0.7 m): give the library the pole distance of that pole; k0 is
  // that of the map, as the example's F.
  const bip_rec map = americas();
  bip_rec r = map;
  const double lonB = -19.9933333 * kDeg;
  r.dist = std::acos(std::sin(r.latA) * std::sin(r.latB) +
                     std::cos(r.latA) * std::cos(r.latB) * std::cos(lonB - r.lonA));
  r.constants();
  ASSERT_EQ(r.status, CG_S_SUCCESS);
  r.srf = map.srf;
  // The example's Az_c, 45.8199707 deg, is 2e-6 deg off what its own
  // eq. 17-13 gives from unrounded values (0.1 m here).
  EXPECT_NEAR(std::atan2(r.sAz, r.cAz) / kDeg, 45.8199707, 2.5e-6);
  const double R = 6370997.0;
  point_rec p{-90 * kDeg, 40 * kDeg, 0}, k{};
  ASSERT_TRUE(qor_ok(r.scale(1, &p, &k)));
  ASSERT_TRUE(qor_ok(r.fwd(1, &p, &p)));
  EXPECT_NEAR(p.x * R * r.srf, -1427776.8, 0.2);
  EXPECT_NEAR(p.y * R * r.srf, 2533454.4, 0.2);
  EXPECT_NEAR(k.x, 0.9652723, 1e-7);
  EXPECT_NEAR(k.y, 0.9652723, 1e-7);
  ASSERT_TRUE(qor_ok(r.inv(1, &p, &p)));
  EXPECT_NEAR(p.x, -90 * kDeg, 1e-14);
  EXPECT_NEAR(p.y, 40 * kDeg, 1e-14);
}

TEST(BipolarObliqueConic, AgainstProjOutsideTheBand) {
  // PROJ's bipc is the map of the defaults: pole B 104 deg from A.
  const bip_rec r = americas();
  const auto rows = spectest::read_rows("bipc.txt");
  ASSERT_GE(rows.size(), 16u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    const double R = row.head[0] * r.srf;
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
    ASSERT_TRUE(qor_ok(r.fwd(1, &p, &p)));
    // PROJ's skew frame: y' from B towards A.
    const double xs = -(p.x * r.cAz - p.y * r.sAz), ys = -(p.x * r.sAz + p.y * r.cAz);
    EXPECT_NEAR(xs * R, row.out[0], 1e-3);
    EXPECT_NEAR(ys * R, row.out[1], 1e-3);
    ASSERT_TRUE(qor_ok(r.inv(1, &p, &p)));
    EXPECT_NEAR(p.x, row.in[0] * kDeg, 1.6e-11);
    EXPECT_NEAR(p.y, row.in[1] * kDeg, 1.6e-11);
  }
}

// Points on the sphere a distance c from (lat, lon) at azimuth az.
point_rec offset(double lon, double lat, double az, double c) {
  const double lat2 = std::asin(std::sin(lat) * std::cos(c) + std::cos(lat) * std::sin(c) * std::cos(az));
  const double lon2 =
      lon + std::atan2(std::sin(az) * std::sin(c) * std::cos(lat), std::cos(c) - std::sin(lat) * std::sin(lat2));
  return {lon2, lat2, 0};
}

TEST(BipolarObliqueConic, ConicsMeetAlongTheAxis) {
  // Across the axis the adjusted conics join: points 2e-9 rad apart across
  // it map within a few 1e-9 of each other, at the centre and out to the
  // standard circles (PROJ's bipc jumps here by 0.05 R).
  const bip_rec r = americas();
  for (double zA : {20.0, 31.0, 45.0, 52.0387, 60.0, 73.0, 90.0}) {
    SCOPED_TRACE(zA);
    const point_rec on = offset(r.lonA, r.latA, r.az_ab, zA * kDeg);
    const double az = std::atan2(std::sin(r.lonB - on.x) * std::cos(r.latB),
                                 std::cos(on.y) * std::sin(r.latB) -
                                     std::sin(on.y) * std::cos(r.latB) * std::cos(r.lonB - on.x));
    point_rec p[2] = {offset(on.x, on.y, az + M_PI / 2, 1e-9), offset(on.x, on.y, az - M_PI / 2, 1e-9)};
    ASSERT_TRUE(qor_ok(r.fwd(2, p, p)));
    EXPECT_NEAR(p[0].x, p[1].x, 1e-8);
    EXPECT_NEAR(p[0].y, p[1].y, 1e-8);
  }
  // The centre of the axis is the origin.
  point_rec o{0, 0, 0};
  ASSERT_TRUE(qor_ok(r.inv(1, &o, &o)));
  EXPECT_NEAR(o.y / kDeg, 17.25, 0.05);   // about 17d15'N, 73d02'W
  EXPECT_NEAR(o.x / kDeg, -73.03, 0.05);
  ASSERT_TRUE(qor_ok(r.fwd(1, &o, &o)));
  EXPECT_NEAR(o.x, 0, 1e-14);
  EXPECT_NEAR(o.y, 0, 1e-14);
}

TEST(BipolarObliqueConic, RoundTripsInsideTheBand) {
  const bip_rec r = americas();
  for (double zA : {5.0, 31.0, 40.0, 52.0, 65.0, 80.0, 100.0}) {
    for (double side : {-8.0, -1.0, -0.01, 0.01, 1.0, 8.0}) {
      SCOPED_TRACE(zA * 100 + side);
      const point_rec on = offset(r.lonA, r.latA, r.az_ab, zA * kDeg);
      const point_rec g = offset(on.x, on.y, r.az_ab + M_PI / 2, side * kDeg);
      point_rec p = g;
      ASSERT_TRUE(qor_ok(r.fwd(1, &p, &p)));
      ASSERT_EQ(r.inv(1, &p, &p), CG_S_SUCCESS);
      EXPECT_NEAR(p.x, g.x, 1.6e-11);
      EXPECT_NEAR(p.y, g.y, 1.6e-11);
    }
  }
}

TEST(BipolarObliqueConic, ScaleFactorsMatchFiniteDifferences) {
  const bip_rec r = americas();
  struct pt {
    double lon, lat;
    const char* source;
  };
  constexpr pt cases[] = {
      {-90, 40, "North America, B's conic"},  {-60, -10, "Brazil, A's conic"},
      {-73.0, 17.3, "the centre, in the band"}, {-85, 5, "in the band, A's side"},
      {-70, 25, "in the band, B's side"},     {-110, -19, "near pole A"},
      {-150, 62, "Alaska"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    point_rec p{c.lon * kDeg, c.lat * kDeg, 0}, s{};
    ASSERT_TRUE(qor_ok(r.scale(1, &p, &s)));
    const double d = 1e-6;
    point_rec q[4] = {{p.x + d, p.y, 0}, {p.x - d, p.y, 0}, {p.x, p.y + d, 0}, {p.x, p.y - d, 0}};
    ASSERT_TRUE(qor_ok(r.fwd(4, q, q)));
    const double xl = (q[0].x - q[1].x) / (2 * d), yl = (q[0].y - q[1].y) / (2 * d);
    const double xp = (q[2].x - q[3].x) / (2 * d), yp = (q[2].y - q[3].y) / (2 * d);
    const double k = r.srf * std::hypot(xl, yl) / std::cos(p.y);
    const double h = r.srf * std::hypot(xp, yp);
    const double a = r.srf * r.srf * std::fabs(xl * yp - yl * xp) / std::cos(p.y);
    EXPECT_NEAR(s.x, k, 1e-8 * k);
    EXPECT_NEAR(s.y, h, 1e-8 * h);
    EXPECT_NEAR(s.z, a, 1e-8 * a);
  }
  // Off the band the map is conformal: Snyder's k = rho n / sin z (17-26).
  point_rec p{-60 * kDeg, -10 * kDeg, 0}, s{};
  ASSERT_TRUE(qor_ok(r.scale(1, &p, &s)));
  EXPECT_NEAR(s.x, s.y, 1e-12);
}

TEST(BipolarObliqueConic, RefusedPointsAndParameters) {
  const bip_rec r = americas();
  // Beyond the pole distance from the serving pole (the Indian Ocean), a
  // NaN, a latitude beyond the pole; the good point between is computed.
  point_rec p[4] = {{70 * kDeg, -10 * kDeg, 0}, {-90 * kDeg, 40 * kDeg, 0}, {NAN, 0, 0}, {0, 2, 0}};
  EXPECT_EQ(r.fwd(4, p, p), CG_E_SPECIAL_DOMAIN);
  for (int i : {0, 2, 3}) {
    EXPECT_EQ(p[i].x, HUGE_VAL);
    EXPECT_EQ(p[i].y, HUGE_VAL);
  }
  EXPECT_TRUE(std::isfinite(p[1].x) && std::isfinite(p[1].y));
  // The inverse: a plane point in the gap of A's cone (straight beyond
  // pole A, away from the axis) and a NaN.
  const double ax = -r.rc * r.sAz, ay = -r.rc * r.cAz;  // pole A's image
  point_rec g[2] = {{ax * 1.5, ay * 1.5, 0}, {NAN, 0, 0}};
  EXPECT_EQ(r.inv(2, g, g), CG_E_SPECIAL_DOMAIN);
  EXPECT_EQ(g[0].x, HUGE_VAL);
  EXPECT_EQ(g[1].y, HUGE_VAL);
  // The scale at pole A is infinite.
  point_rec s{r.lonA, r.latA, 0};
  EXPECT_EQ(r.scale(1, &s, &s), CG_E_SPECIAL_SINGULAR);
  EXPECT_EQ(s.x, HUGE_VAL);
  EXPECT_EQ(s.z, HUGE_VAL);
  // Standard circles out of order, a pole distance that B's latitude
  // cannot reach.
  bip_rec bad = r;
  bad.stp1 = r.stp2;
  bad.stp2 = r.stp1;
  bad.constants();
  EXPECT_EQ(bad.status, CG_E_SPECIAL_PARAMS);
  bad = r;
  bad.latA = -80 * kDeg;
  bad.latB = 80 * kDeg;
  bad.dist = 10 * kDeg;
  bad.constants();
  EXPECT_EQ(bad.status, CG_E_SPECIAL_PARAMS);
  point_rec q{0, 0, 0};
  qor_status st = 0;
  CGbipocc_f(r.lonA, r.latA, r.lonB, r.latB, r.T, r.az_ab, r.rc, 1.5, r.stp1, r.stp2, r.cAz,
             r.sAz, r.dist, r.F0, 1, &q, &q, &st);
  EXPECT_EQ(st, CG_E_SPECIAL_PARAMS);
}

}  // namespace
