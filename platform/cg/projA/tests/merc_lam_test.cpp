// Mercator and Lambert conformal conic (with the polar stereographic
// aspects) against PROJ and Snyder's worked examples.
#include "platform/cg/projA/tests/ref_table.h"

namespace {

using namespace projtest;

Bound bind_merc(const Ellipsoid& el, double lon0, double lat0, double srf, double fe, double fn) {
  Bound b = frame(el, lon0, lat0, srf, fe, fn);
  qor_status st = 0;
  CGmerc_c(b.ecc, b.lat0, &b.c[0], &st);
  EXPECT_TRUE(qor_ok(st));
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGmerc_f(b.ecc, b.lon0, b.c[0], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGmerc_i(b.ecc, b.lon0, b.c[0], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGmerc_s(b.ecc, b.srf, n, i, o, s);
  };
  return b;
}

// Mercator scale factor of a latitude of true scale (the setters' rule).
double merc_srf(const Ellipsoid& el, double lat_ts) {
  const double s = std::sin(lat_ts * kDeg);
  return std::cos(lat_ts * kDeg) / std::sqrt(1 - el.f * (2 - el.f) * s * s);
}

TEST(Mercator, MatchesReferenceTables) {
  check_table("merc.tsv", "+proj=merc +lon_0=0 +ellps=WGS84", kWGS84,
              bind_merc(kWGS84, 0, 0, 1, 0, 0));
  check_table("merc.tsv", "+proj=merc +lon_0=100 +lat_ts=30 +x_0=1000000 +y_0=-200000 +ellps=intl",
              kIntl, bind_merc(kIntl, 100, 0, merc_srf(kIntl, 30), 1000000, -200000));
}

// Snyder (1987) PP 1395, Appendix A, Mercator, ellipsoid: Clarke 1866,
// lon0 180 W, (35 N, 75 W) -> x 11688673.7 m, y 4139145.6 m, k 1.2194146.
TEST(Mercator, SnyderWorkedExample) {
  const Bound b = bind_merc(kClarke66, -180, 0, 1, 0, 0);
  point_rec g{-75 * kDeg, 35 * kDeg, 0}, p{}, k{};
  qor_status st = 0;
  b.fwd(b, 1, &g, &p, &st);
  EXPECT_NEAR(b.r * p.x, 11688673.7, 0.05);
  EXPECT_NEAR(b.r * p.y, 4139145.6, 0.1);  // published to 0.1 m from a hand computation
  b.scl(b, 1, &g, &k, &st);
  EXPECT_NEAR(k.x, 1.2194146, 5e-8);
}

TEST(Mercator, OriginLatitudeShiftsNorthing) {
  const Bound b = bind_merc(kWGS84, 0, 30, 1, 0, 0);
  point_rec g{0.3, 30 * kDeg, 0};
  qor_status st = 0;
  b.fwd(b, 1, &g, &g, &st);
  EXPECT_EQ(g.y, 0.0);
  EXPECT_NEAR(g.x, 0.3, 1e-16);
}

TEST(Mercator, PolesAreSingular) {
  const Bound b = bind_merc(kWGS84, 0, 0, 1, 0, 0);
  point_rec pts[] = {{0, 90 * kDeg, 0}, {1, -90 * kDeg, 0}, {1, 2.0, 0}, {1, 0.5, 0}};
  qor_status st = 0;
  b.fwd(b, 4, pts, pts, &st);
  EXPECT_FALSE(qor_ok(st));
  for (int i : {0, 1, 2}) EXPECT_EQ(pts[i].y, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(pts[3].y));
  point_rec k{0, 90 * kDeg, 0};
  b.scl(b, 1, &k, &k, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
  EXPECT_EQ(k.x, HUGE_VAL);
}

struct LamCase {
  const char* source;
  Ellipsoid el;
  double lon0, lat0, stp1, stp2, srf, fe, fn;
};
constexpr LamCase kLamCases[] = {
    {"+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=clrk66", kClarke66, -96, 23, 33,
     45, 1, 0, 0},
    {"+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80",
     kGRS80, 3, 46.5, 49, 44, 1, 700000, 6600000},
    {"+proj=lcc +lat_1=18 +lat_0=18 +lon_0=-77 +k_0=0.99 +x_0=250000 +y_0=150000 +ellps=clrk66",
     kClarke66, -77, 18, 18, 18, 0.99, 250000, 150000},
    {"+proj=lcc +lat_1=-30 +lat_2=-20 +lat_0=-25 +lon_0=135 +ellps=GRS80", kGRS80, 135, -25, -30,
     -20, 1, 0, 0},
    {"+proj=stere +lat_0=90 +lat_ts=90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84",
     kWGS84, 0, 90, 90, 90, 0.994, 2000000, 2000000},
    {"+proj=stere +lat_0=-90 +lat_ts=-90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 "
     "+ellps=WGS84",
     kWGS84, 0, -90, -90, -90, 0.994, 2000000, 2000000},
};

Bound bind_lam(const LamCase& c) {
  Bound b = frame(c.el, c.lon0, c.lat0, c.srf, c.fe, c.fn);
  qor_status st = 0;
  CGlam_c(b.ecc, b.lon0, b.lat0, c.stp1 * kDeg, c.stp2 * kDeg, &b.c[0], &b.c[1], &b.c[2], &st);
  EXPECT_TRUE(qor_ok(st));
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGlam_f(b.ecc, b.lon0, b.c[0], b.c[1], b.c[2], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGlam_i(b.ecc, b.lon0, b.c[0], b.c[1], b.c[2], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGlam_s(b.ecc, b.srf, b.c[0], b.c[1], n, i, o, s);
  };
  return b;
}

TEST(LambertConformalConic, MatchesReferenceTables) {
  for (const LamCase& c : kLamCases) check_table("lam.tsv", c.source, c.el, bind_lam(c));
}

// Within centimetres of the apex, where sin phi rounds to 1, the map still
// spreads the points over metres: the cone's distance comes from the
// colatitude.
TEST(LambertConformalConic, NearTheApex) {
  check_table("lam_apex.tsv", kLamCases[0].source, kLamCases[0].el, bind_lam(kLamCases[0]));
  check_table("lam_apex.tsv", kLamCases[5].source, kLamCases[5].el, bind_lam(kLamCases[5]));
}

// Snyder (1987) PP 1395, Appendix A, Lambert conformal conic, ellipsoid:
// Clarke 1866, parallels 33 and 45, origin 23 N 96 W; (35 N, 75 W) ->
// x 1894410.9 m, y 1564649.5 m, k 0.9970171.
TEST(LambertConformalConic, SnyderWorkedExample) {
  const Bound b = bind_lam(kLamCases[0]);
  point_rec g{-75 * kDeg, 35 * kDeg, 0}, p{}, k{};
  qor_status st = 0;
  b.fwd(b, 1, &g, &p, &st);
  EXPECT_NEAR(b.r * p.x, 1894410.9, 0.05);
  EXPECT_NEAR(b.r * p.y, 1564649.5, 0.05);
  b.scl(b, 1, &g, &k, &st);
  EXPECT_NEAR(k.x, 0.9970171, 5e-8);
}

TEST(LambertConformalConic, SingularPointsAndSector) {
  const Bound b = bind_lam(kLamCases[0]);
  point_rec pts[] = {{0, -90 * kDeg, 0}, {0, 90 * kDeg, 0}, {0.2, 10 * kDeg, 0}};
  qor_status st = 0;
  b.fwd(b, 3, pts, pts, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
  EXPECT_EQ(pts[0].x, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(pts[1].y));  // the apex is a point of the map
  // a plane point behind the apex, outside the cone's sector
  point_rec q{0, b.c[2] + 0.5, 0};
  b.inv(b, 1, &q, &q, &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);
  EXPECT_EQ(q.y, HUGE_VAL);
  point_rec k{0, 90 * kDeg, 0};
  b.scl(b, 1, &k, &k, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
  // the polar stereographic aspect keeps its scale at the pole
  const Bound ps = bind_lam(kLamCases[4]);
  point_rec kp{1, 90 * kDeg, 0};
  ps.scl(ps, 1, &kp, &kp, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(kp.x, 0.994, 1e-15);
}

TEST(LambertConformalConic, ParallelsThatDefineNoCone) {
  double F, n, rho0;
  qor_status st = 0;
  CGlam_c(0.08, 0, 0, 30 * kDeg, -30 * kDeg, &F, &n, &rho0, &st);
  EXPECT_EQ(st, CG_E_PROJ_PARAMS);
  CGlam_c(0.08, 0, 0, 90 * kDeg, 45 * kDeg, &F, &n, &rho0, &st);
  EXPECT_EQ(st, CG_E_PROJ_PARAMS);
}

}  // namespace
