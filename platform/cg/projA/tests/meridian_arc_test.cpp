// American polyconic and Cassini-Soldner against PROJ and Snyder's worked
// examples.
#include "platform/cg/projA/tests/ref_table.h"

namespace {

using namespace projtest;

struct Case {
  const char* source;
  Ellipsoid el;
  double lon0, lat0, fe, fn;
};

Bound bind_poly(const Case& c) {
  Bound b = frame(c.el, c.lon0, c.lat0, 1, c.fe, c.fn);
  CGpolycon_c(b.ecc, b.lat0, &b.c[0]);
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGpolycon_f(b.ecc, b.lon0, b.c[0], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGpolycon_i(b.ecc, b.lon0, b.c[0], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGpolycon_s(b.ecc, b.lon0, b.srf, n, i, o, s);
  };
  return b;
}

constexpr Case kPoly[] = {
    {"+proj=poly +lat_0=30 +lon_0=-96 +ellps=clrk66", kClarke66, -96, 30, 0, 0},
    {"+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=GRS80", kGRS80, -54, 0,
     5000000, 10000000},
};

TEST(Polyconic, MatchesReferenceTables) {
  for (const Case& c : kPoly) check_table("polycon.tsv", c.source, c.el, bind_poly(c));
}

// Snyder (1987) PP 1395, Appendix A, polyconic, ellipsoid: Clarke 1866,
// origin 30 N 96 W; (40 N, 75 W) -> x 1776774.5 m, y 1319657.8 m.
TEST(Polyconic, SnyderWorkedExample) {
  const Bound b = bind_poly(kPoly[0]);
  point_rec g{-75 * kDeg, 40 * kDeg, 0}, p{};
  qor_status st = 0;
  b.fwd(b, 1, &g, &p, &st);
  EXPECT_NEAR(b.r * p.x, 1776774.5, 0.1);
  EXPECT_NEAR(b.r * p.y, 1319657.8, 0.1);
}

Bound bind_cass(const Case& c) {
  Bound b = frame(c.el, c.lon0, c.lat0, 1, c.fe, c.fn);
  // c: 0 [344] 1 [352] 2 [360] 3 [384] 4 [392] 5 [400] 6 [312] 7 [320] 8 [328] 9 [336]
  CGcassini_c(b.ecc, b.lon0, b.lat0, &b.c[0], &b.c[1], &b.c[2], &b.c[3], &b.c[4], &b.c[5], &b.c[6],
              &b.c[7], &b.c[8], &b.c[9]);
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGcassini_f(b.ecc, b.lon0, b.c[0], b.c[1], b.c[2], b.c[3], b.c[4], b.c[5], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGcassini_i(b.ecc, b.lon0, b.c[0], b.c[5], b.c[6], b.c[7], b.c[8], b.c[9], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGcassini_s(b.ecc, b.lon0, b.srf, b.c[0], b.c[1], b.c[2], b.c[3], b.c[4], b.c[5], n, i, o,
                s);
  };
  return b;
}

constexpr Case kCass[] = {
    {"+proj=cass +lat_0=40 +lon_0=-75 +ellps=clrk66", kClarke66, -75, 40, 0, 0},
    {"+proj=cass +lat_0=52 +lon_0=13.6 +x_0=40000 +y_0=10000 +ellps=bessel", kBessel, 13.6, 52,
     40000, 10000},
};

TEST(Cassini, MatchesReferenceTables) {
  for (const Case& c : kCass) check_table("cassini.tsv", c.source, c.el, bind_cass(c));
}

// Snyder (1987) PP 1395, Appendix A, Cassini, ellipsoid: Clarke 1866,
// origin 40 N 75 W; (43 N, 73 W) -> x 163071.1 m, y 335127.6 m.
TEST(Cassini, SnyderWorkedExample) {
  const Bound b = bind_cass(kCass[0]);
  point_rec g{-73 * kDeg, 43 * kDeg, 0}, p{};
  qor_status st = 0;
  b.fwd(b, 1, &g, &p, &st);
  EXPECT_NEAR(b.r * p.x, 163071.1, 0.1);
  EXPECT_NEAR(b.r * p.y, 335127.6, 0.1);
}

TEST(Cassini, RefusesLongitudesBeyondTheSeriesRange) {
  const Bound b = bind_cass(kCass[0]);
  point_rec p[] = {{-60 * kDeg, 40 * kDeg, 0}, {-75 * kDeg, 90 * kDeg, 0}};
  qor_status st = 0;
  b.fwd(b, 2, p, p, &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);
  EXPECT_EQ(p[0].x, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(p[1].y));  // the pole itself is a point of the map
}

}  // namespace
