// Hotine oblique Mercator (natural origin) against PROJ: azimuth form,
// two-point form and the state plane zone Alaska 1 (NAD83, EPSG:26931).
#include "platform/cg/projA/tests/ref_table.h"

namespace {

using namespace projtest;

struct Case {
  const char* source;
  Ellipsoid el;
  std::int16_t variant;  // 1 azimuth form, 2 two-point form, 5001 the state plane zone
  double lon1, lat1, lon2, lat2, latc, az, k0, fe, fn;
};
constexpr Case kCases[] = {
    {"+proj=omerc +no_uoff +lat_0=57 +lonc=-133.6666666666667 +alpha=323.1301023611111 "
     "+gamma=323.1301023611111 +k=0.9999 +x_0=5000000 +y_0=-5000000 +ellps=GRS80",
     kGRS80, 5001, -133.6666666666667, 57, 0, 0, 57, 323.1301023611111 - 360, 0.9999, 5000000,
     -5000000},
    {"+proj=omerc +no_uoff +lat_0=45 +lonc=10 +alpha=30 +gamma=30 +k=1 +ellps=WGS84", kWGS84, 1,
     10, 45, 0, 0, 45, 30, 1, 0, 0},
    {"+proj=omerc +no_uoff +lat_0=-30 +lonc=140 +alpha=-20 +gamma=-20 +k=0.9996 +ellps=GRS80",
     kGRS80, 1, 140, -30, 0, 0, -30, -20, 0.9996, 0, 0},
    {"+proj=omerc +no_uoff +lat_0=40 +lat_1=47.5 +lon_1=-122.3 +lat_2=25.7 +lon_2=-80.2 "
     "+k=0.9996 +ellps=clrk66",
     kClarke66, 2, -122.3, 47.5, -80.2, 25.7, 40, 0, 0.9996, 0, 0},
};

Bound bind(const Case& c) {
  Bound b = frame(c.el, 0, 0, c.k0, c.fe, c.fn);  // its routines take no lon0, lat0
  // c: 0 [336] 1 [408] 2 [392] 3 [384] 4 [416] 5 [328] 6 [400]
  b.c[0] = c.latc * kDeg;
  b.c[1] = c.az * kDeg;
  qor_status st = 0;
  CGo_merc_c(c.variant, b.ecc, c.lon1 * kDeg, c.lat1 * kDeg, c.lon2 * kDeg, c.lat2 * kDeg, &b.c[0],
             &b.c[1], &b.c[2], &b.c[3], &b.c[4], &b.c[5], &b.c[6], &st);
  EXPECT_TRUE(qor_ok(st)) << c.source;
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGo_merc_f(b.ecc, b.c[1], b.c[6], b.c[5], b.c[4], b.c[2], b.c[3], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGo_merc_i(b.ecc, b.c[1], b.c[6], b.c[5], b.c[4], b.c[2], b.c[3], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGo_merc_s(b.ecc, b.srf, b.c[1], b.c[6], b.c[5], b.c[4], b.c[2], b.c[3], n, i, o, s);
  };
  return b;
}

TEST(ObliqueMercator, MatchesReferenceTables) {
  for (const Case& c : kCases) {
    Tolerances tol;
    tol.translate_to_first = c.variant == 2;  // PROJ ignores +no_uoff in the two-point form
    check_table("o_merc.tsv", c.source, c.el, bind(c), tol);
  }
}

TEST(ObliqueMercator, TwoPointFormDerivesTheAzimuthAtTheCentre) {
  const Bound b = bind(kCases[3]);
  // both defining points lie on the central line: v = 0 before rotation
  point_rec g[] = {{-122.3 * kDeg, 47.5 * kDeg, 0}, {-80.2 * kDeg, 25.7 * kDeg, 0}};
  qor_status st = 0;
  b.fwd(b, 2, g, g, &st);
  ASSERT_TRUE(qor_ok(st));
  const double ca = std::cos(b.c[1]), sa = std::sin(b.c[1]);
  for (const point_rec& p : g) EXPECT_NEAR(p.x * ca - p.y * sa, 0, 1e-12);
}

// The two singular points lie 90 deg from the central line on the
// aposphere: B (lon - lambda0) = -pi/2 and E exp(B psi) = exp(atanh(sin
// gamma0)), psi the isometric latitude.
double latitude_of_isometric(double psi, double e) {
  double phi = 2 * std::atan(std::exp(psi)) - kDeg * 90;
  for (int i = 0; i < 30; ++i) {
    const double s = std::sin(phi);
    phi = 2 * std::atan(std::exp(psi) * std::pow((1 + e * s) / (1 - e * s), e / 2)) - kDeg * 90;
  }
  return phi;
}

TEST(ObliqueMercator, SingularPointsAndBadDefinitions) {
  const Bound b = bind(kCases[1]);
  {
    const double B = b.c[6], l0 = b.c[5], g0 = b.c[4], E = b.c[2];
    const double psi = (std::atanh(std::sin(g0)) - std::log(E)) / B;
    point_rec sing[] = {{l0 - kDeg * 90 / B, latitude_of_isometric(psi, b.ecc), 0},
                        {10 * kDeg, 45 * kDeg, 0}};
    qor_status st = 0;
    b.fwd(b, 2, sing, sing, &st);
    EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
    EXPECT_EQ(sing[0].x, HUGE_VAL);
    EXPECT_TRUE(std::isfinite(sing[1].x));
  }
  double c[7] = {45 * kDeg, 0, 0, 0, 0, 0, 0};
  qor_status st = 0;
  CGo_merc_c(1, b.ecc, 0, 45 * kDeg, 0, 0, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &st);
  EXPECT_EQ(st, CG_E_PROJ_PARAMS);  // azimuth 0: the central line is a meridian
  c[1] = 90 * kDeg;
  CGo_merc_c(1, b.ecc, 0, 45 * kDeg, 0, 0, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &st);
  EXPECT_EQ(st, CG_E_PROJ_PARAMS);
  point_rec poles[] = {{0, 90 * kDeg, 0}, {0, -90 * kDeg, 0}};
  b.fwd(b, 2, poles, poles, &st);
  ASSERT_TRUE(qor_ok(st));  // the geographic poles are ordinary points
  b.inv(b, 2, poles, poles, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(poles[0].y, 90 * kDeg, 1e-12);
  EXPECT_NEAR(poles[1].y, -90 * kDeg, 1e-12);
}

}  // namespace
