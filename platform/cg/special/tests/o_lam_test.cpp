// Oblique Lambert conformal conic and Krovak: PROJ references (Krovak on the
// Bessel ellipsoid, the spherical Lambert conic as the normal aspect), round
// trips, conformality of oblique aspects, singular points.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cg/cg_proj_special.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

struct olam_rec {
  double lon0 = 0, lat0 = 0, ecc = 0;
  double c1024 = 0, c1032 = 0, c1040 = 0, c416 = 0, c352 = 0, c344 = 0, c360 = 0, c384 = 0,
         c392 = 0;
  double lonP1 = 0, latP1 = 0, az = 0;
};

qor_status make(bool krovak, olam_rec& r, double dstp1, double dstp2, std::int32_t in_type) {
  qor_status s = 0;
  (krovak ? CGkrovak_c : CGo_lam_c)(r.ecc, r.lon0, r.lat0, dstp1, dstp2, r.az, in_type, &r.lonP1,
                                    &r.latP1, &r.c1024, &r.c1032, &r.c1040, &r.c416, &r.c352,
                                    &r.c344, &r.c360, &r.c384, &r.c392, &s);
  return s;
}
qor_status fwd(const olam_rec& r, point_rec* p, int n = 1) {
  qor_status s = 0;
  CGo_lam_f(r.ecc, r.lon0, r.c1024, r.c352, r.c344, r.c360, r.c1032, r.c1040, r.az, r.c416,
            r.c384, r.c392, n, p, p, &s);
  return s;
}
qor_status inv(const olam_rec& r, point_rec* p, int n = 1) {
  qor_status s = 0;
  CGo_lam_i(r.ecc, r.lon0, r.c1024, r.c352, r.c344, r.c360, r.c1032, r.c1040, r.az, r.c416,
            r.c384, r.c392, n, p, p, &s);
  return s;
}

// Bessel 1841, the Krovak's ellipsoid.
constexpr double kBesselA = 6377397.155, kBesselRf = 299.1528128;
double bessel_ecc() {
  const double f = 1 / kBesselRf;
  return std::sqrt(f * (2 - f));
}
// Radius of Gauss's sphere at phi: sqrt(M N).
double gauss_R(double a, double e, double phi) {
  const double s = std::sin(phi);
  return a * std::sqrt(1 - e * e) / (1 - e * e * s * s);
}

olam_rec krovak_rec() {
  olam_rec r;
  r.ecc = bessel_ecc();
  r.lon0 = 0.433423430911925;  // 24 deg 50'
  r.lat0 = 49.5 * kDeg;
  return r;
}

TEST(Krovak, ForwardAndInverseAgainstProj) {
  olam_rec r = krovak_rec();
  ASSERT_TRUE(qor_ok(make(true, r, 0, 0, 1)));
  const double scale = 0.9999 * gauss_R(kBesselA, r.ecc, r.lat0);  // srf R, as the program scales
  const auto rows = spectest::read_rows("krovak.txt");
  ASSERT_GE(rows.size(), 8u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
    ASSERT_TRUE(qor_ok(fwd(r, &p)));
    EXPECT_NEAR(p.x * scale, row.out[0], 1e-3);
    EXPECT_NEAR(p.y * scale, row.out[1], 1e-3);
    // The inverse of the reference's plane point: within 1 mm (1.6e-10 rad).
    point_rec q{row.out[0] / scale, row.out[1] / scale, 0};
    ASSERT_TRUE(qor_ok(inv(r, &q)));
    EXPECT_NEAR(q.x, row.in[0] * kDeg, 1.6e-10);
    EXPECT_NEAR(q.y, row.in[1] * kDeg, 1.6e-10);
    // Round trip: within 0.1 mm (1.6e-11 rad).
    ASSERT_TRUE(qor_ok(inv(r, &p)));
    EXPECT_NEAR(p.x, row.in[0] * kDeg, 1.6e-11);
    EXPECT_NEAR(p.y, row.in[1] * kDeg, 1.6e-11);
  }
}

TEST(Krovak, AzimuthFormGivesThePoleAsPointOne) {
  olam_rec r = krovak_rec();
  ASSERT_TRUE(qor_ok(make(true, r, 0, 0, 1)));
  EXPECT_NEAR(r.lonP1, r.lon0, 1e-14);
  // The pole on Gauss's sphere lies at 59 deg 42' 42.6969"; on the ellipsoid a little north.
  EXPECT_GT(r.latP1, 59.7 * kDeg);
  EXPECT_LT(r.latP1, 59.9 * kDeg);
  // The point form leaves point 1 as given.
  olam_rec q = krovak_rec();
  q.lonP1 = q.lon0;
  q.latP1 = 60 * kDeg;
  ASSERT_TRUE(qor_ok(make(true, q, 0, 0, 0)));
  EXPECT_EQ(q.latP1, 60 * kDeg);
  EXPECT_EQ(q.c344, r.c344);
}

TEST(ObliqueLambert, NormalAspectOnTheSphereAgainstProj) {
  const auto rows = spectest::read_rows("lcc_sphere.txt");
  ASSERT_GE(rows.size(), 12u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    olam_rec r;
    r.lon0 = row.head[0] * kDeg;
    r.lat0 = row.head[1] * kDeg;
    const double d1 = row.head[2] * kDeg - r.lat0, d2 = row.head[3] * kDeg - r.lat0;
    ASSERT_TRUE(qor_ok(make(false, r, d1, d2, 1)));
    EXPECT_NEAR(r.latP1, 90 * kDeg, 1e-12);
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
    ASSERT_TRUE(qor_ok(fwd(r, &p)));
    // Unit sphere: 1e-3 m at 6.4e6 m is 1.6e-10.
    EXPECT_NEAR(p.x, row.out[0], 1.6e-10);
    EXPECT_NEAR(p.y, row.out[1], 1.6e-10);
  }
}

// Scale along the meridian and along the parallel by central differences;
// conformal means they agree and the images of the two directions are
// perpendicular.
void expect_conformal(const olam_rec& r, double lon, double lat, double a, double e) {
  const double h = 1e-6;
  point_rec p[4] = {{lon + h, lat, 0}, {lon - h, lat, 0}, {lon, lat + h, 0}, {lon, lat - h, 0}};
  ASSERT_TRUE(qor_ok(fwd(r, p, 4)));
  const double s = std::sin(lat);
  const double N = a / std::sqrt(1 - e * e * s * s), M = N * (1 - e * e) / (1 - e * e * s * s);
  const double ex = (p[0].x - p[1].x) / (2 * h * N * std::cos(lat)),
               ey = (p[0].y - p[1].y) / (2 * h * N * std::cos(lat));
  const double nx = (p[2].x - p[3].x) / (2 * h * M), ny = (p[2].y - p[3].y) / (2 * h * M);
  const double k = std::hypot(ex, ey), hh = std::hypot(nx, ny);
  EXPECT_NEAR(k / hh, 1.0, 1e-7);
  EXPECT_NEAR((ex * nx + ey * ny) / (k * hh), 0.0, 1e-7);
}

struct oblique_case {
  const char* source;
  double lon0, lat0, dstp1, dstp2, az;
  double lon, lat;
};
constexpr oblique_case kOblique[] = {
    {"tilted cone over the Alps", 10, 46, -2, 2, 35, 12, 48},
    {"cone axis across the meridian", -120, 40, 0, 0, 90, -110, 35},
    {"southern origin, large azimuth", 140, -35, -3, 1, 200, 150, -30},
    {"tangent cone, point far away", 0, 60, 0, 0, 10, 40, 20},
};

TEST(ObliqueLambert, ObliqueAspectsAreConformalAndRoundTrip) {
  const double a = 6378137, f = 1 / 298.257222101, e = std::sqrt(f * (2 - f));
  for (const auto& c : kOblique) {
    SCOPED_TRACE(c.source);
    olam_rec r;
    r.ecc = e;
    r.lon0 = c.lon0 * kDeg;
    r.lat0 = c.lat0 * kDeg;
    r.az = c.az * kDeg;
    ASSERT_TRUE(qor_ok(make(false, r, c.dstp1 * kDeg, c.dstp2 * kDeg, 1)));
    const double R = gauss_R(a, e, r.lat0 + (c.dstp1 + c.dstp2) * kDeg / 2);
    // The origin maps to (0, 0).
    point_rec o{r.lon0, r.lat0, 0};
    ASSERT_TRUE(qor_ok(fwd(r, &o)));
    EXPECT_NEAR(o.x * R, 0, 1e-6);
    EXPECT_NEAR(o.y * R, 0, 1e-6);
    expect_conformal(r, c.lon * kDeg, c.lat * kDeg, a / R, e);
    point_rec p{c.lon * kDeg, c.lat * kDeg, 0};
    ASSERT_TRUE(qor_ok(fwd(r, &p)));
    ASSERT_TRUE(qor_ok(inv(r, &p)));
    EXPECT_NEAR(p.x, c.lon * kDeg, 1.6e-11);
    EXPECT_NEAR(p.y, c.lat * kDeg, 1.6e-11);
    // Point form with the pole the azimuth form found gives the same projection.
    olam_rec q = r;
    ASSERT_TRUE(qor_ok(make(false, q, c.dstp1 * kDeg, c.dstp2 * kDeg, 0)));
    EXPECT_NEAR(q.c344, r.c344, 1e-12);
    EXPECT_NEAR(q.c384, r.c384, 1e-12);
  }
}

TEST(ObliqueLambert, FarPoleIsSingularAndParametersAreChecked) {
  olam_rec r;
  r.ecc = 0.08;
  r.lon0 = 0;
  r.lat0 = 45 * kDeg;
  ASSERT_TRUE(qor_ok(make(false, r, 0, 0, 1)));
  point_rec p[2] = {{0.3, -90 * kDeg, 0}, {0.1, 0.7, 0}};
  const qor_status s = fwd(r, p, 2);
  EXPECT_EQ(s, CG_E_SPECIAL_SINGULAR);
  EXPECT_EQ(p[0].x, HUGE_VAL);
  EXPECT_EQ(p[0].y, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(p[1].x));
  point_rec nan_pt{std::nan(""), 0.5, 0};
  EXPECT_EQ(fwd(r, &nan_pt), CG_E_SPECIAL_DOMAIN);
  EXPECT_EQ(nan_pt.x, HUGE_VAL);
  // Standard parallels symmetric about the oblique equator make a cylinder.
  olam_rec c;
  c.lat0 = 0;
  EXPECT_EQ(make(false, c, -10 * kDeg, 10 * kDeg, 1), CG_E_SPECIAL_PARAMS);
  // Point form with point 1 at the origin: no cone axis.
  olam_rec d;
  d.lat0 = 30 * kDeg;
  d.lonP1 = 0;
  d.latP1 = 30 * kDeg;
  EXPECT_EQ(make(false, d, 0, 0, 0), CG_E_SPECIAL_PARAMS);
}

}  // namespace
