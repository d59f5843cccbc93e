// Albers equal-area conic and Lambert azimuthal equal-area against PROJ
// and Snyder's worked examples.
#include "platform/cg/projA/tests/ref_table.h"

namespace {

using namespace projtest;

struct AlbersCase {
  const char* source;
  Ellipsoid el;
  double lon0, lat0, stp1, stp2, fe, fn;
};
constexpr AlbersCase kAlbers[] = {
    {"+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +ellps=clrk66", kClarke66, -96, 23,
     29.5, 45.5, 0, 0},
    {"+proj=aea +lat_1=-18 +lat_2=-36 +lat_0=0 +lon_0=132 +ellps=GRS80", kGRS80, 132, 0, -18, -36,
     0, 0},
};

Bound bind_albers(const AlbersCase& c) {
  Bound b = frame(c.el, c.lon0, c.lat0, 1, c.fe, c.fn);
  CGalbers_c(b.ecc, b.lon0, b.lat0, c.stp1 * kDeg, c.stp2 * kDeg, &b.c[0], &b.c[1], &b.c[2]);
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGalbers_f(b.ecc, b.lon0, b.c[0], b.c[1], b.c[2], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGalbers_i(b.ecc, b.lon0, b.c[0], b.c[1], b.c[2], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGalbers_s(b.ecc, b.srf, b.c[1], b.c[0], n, i, o, s);
  };
  return b;
}

TEST(Albers, MatchesReferenceTables) {
  for (const AlbersCase& c : kAlbers) check_table("albers.tsv", c.source, c.el, bind_albers(c));
}

// Snyder (1987) PP 1395, Appendix A, Albers, ellipsoid: Clarke 1866,
// parallels 29.5 and 45.5, origin 23 N 96 W; (35 N, 75 W) -> x 1885472.7 m,
// y 1535925.0 m, k 0.9915546, h 1.0085173.
TEST(Albers, SnyderWorkedExample) {
  const Bound b = bind_albers(kAlbers[0]);
  point_rec g{-75 * kDeg, 35 * kDeg, 0}, p{}, k{};
  qor_status st = 0;
  b.fwd(b, 1, &g, &p, &st);
  EXPECT_NEAR(b.r * p.x, 1885472.7, 0.1);
  EXPECT_NEAR(b.r * p.y, 1535925.0, 0.1);
  b.scl(b, 1, &g, &k, &st);
  EXPECT_NEAR(k.x, 0.9915546, 1e-7);
  EXPECT_NEAR(k.y, 1.0085173, 1e-7);
  EXPECT_NEAR(k.z, 1.0, 1e-15);
}

TEST(Albers, ParallelsThatDefineNoConeFailEveryPoint) {
  double C, n, rho0;
  CGalbers_c(0.08, 0, 0, 20 * kDeg, -20 * kDeg, &C, &n, &rho0);
  EXPECT_EQ(n, 0.0);
  point_rec p{0.1, 0.1, 0};
  qor_status st = 0;
  CGalbers_f(0.08, 0, C, n, rho0, 1, &p, &p, &st);
  EXPECT_EQ(st, CG_E_PROJ_PARAMS);
  EXPECT_EQ(p.x, HUGE_VAL);
  const Bound b = bind_albers(kAlbers[0]);
  point_rec pole{0, 90 * kDeg, 0};
  b.scl(b, 1, &pole, &pole, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
}

struct LaeaCase {
  const char* source;
  Ellipsoid el;
  double lon0, lat0, fe, fn;
};
constexpr LaeaCase kLaea[] = {
    {"+proj=laea +lat_0=40 +lon_0=-100 +ellps=clrk66", kClarke66, -100, 40, 0, 0},
    {"+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", kGRS80, 10, 52,
     4321000, 3210000},
    {"+proj=laea +lat_0=90 +lon_0=0 +ellps=WGS84", kWGS84, 0, 90, 0, 0},
    {"+proj=laea +lat_0=-90 +lon_0=0 +ellps=WGS84", kWGS84, 0, -90, 0, 0},
    {"+proj=laea +lat_0=0 +lon_0=0 +ellps=WGS84", kWGS84, 0, 0, 0, 0},
};

Bound bind_laea(const LaeaCase& c) {
  Bound b = frame(c.el, c.lon0, c.lat0, 1, c.fe, c.fn);
  qor_status st = 0;
  // c: 0 ecc_sq, 1 [312], 2 [320], 3 [328], 4 [336], 5 [344], 6 [352], 7 [368], 8 [376], 9 [360]
  CGlam_az_eq_c(b.ecc, b.lon0, b.lat0, &b.c[0], &b.c[1], &b.c[2], &b.c[3], &b.c[4], &b.c[5],
                &b.c[6], &b.c[7], &b.c[8], &b.c[9], &st);
  EXPECT_TRUE(qor_ok(st));
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGlam_az_eq_f(b.ecc, b.lon0, b.lat0, b.c[0], b.c[1], b.c[2], b.c[3], b.c[4], b.c[5], b.c[6],
                  b.c[7], b.c[8], b.c[9], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGlam_az_eq_i(b.ecc, b.lon0, b.lat0, b.c[0], b.c[2], b.c[3], b.c[5], b.c[6], b.c[7], b.c[8],
                  b.c[9], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGlam_az_eq_s(b.lon0, b.lat0, b.ecc, b.c[0], b.c[2], b.srf, b.c[7], b.c[8], n, i, o, s);
  };
  return b;
}

TEST(LambertAzimuthalEqualArea, MatchesReferenceTables) {
  for (const LaeaCase& c : kLaea) check_table("lam_az_eq.tsv", c.source, c.el, bind_laea(c));
}

// Snyder (1987) PP 1395, Appendix A, Lambert azimuthal equal-area,
// ellipsoid: Clarke 1866, centre 40 N 100 W; (30 N, 110 W) -> x -965932.1 m,
// y -1056814.9 m.
TEST(LambertAzimuthalEqualArea, SnyderWorkedExample) {
  const Bound b = bind_laea(kLaea[0]);
  point_rec g{-110 * kDeg, 30 * kDeg, 0}, p{};
  qor_status st = 0;
  b.fwd(b, 1, &g, &p, &st);
  EXPECT_NEAR(b.r * p.x, -965932.1, 0.1);
  EXPECT_NEAR(b.r * p.y, -1056814.9, 0.1);
}

TEST(LambertAzimuthalEqualArea, AntipodeIsSingularAndBoundIsEnforced) {
  const Bound b = bind_laea(kLaea[0]);
  point_rec pts[] = {{80 * kDeg, -40 * kDeg, 0}, {-100 * kDeg, 40 * kDeg, 0}};
  qor_status st = 0;
  b.fwd(b, 2, pts, pts, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
  EXPECT_EQ(pts[0].x, HUGE_VAL);
  EXPECT_EQ(pts[1].x, 0.0);
  point_rec far{2.1, 0, 0};  // beyond the circle 2 Rq
  b.inv(b, 1, &far, &far, &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);
  EXPECT_EQ(far.y, HUGE_VAL);
  const Bound np = bind_laea(kLaea[2]);
  point_rec s{0, -90 * kDeg, 0};
  np.fwd(np, 1, &s, &s, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
}

}  // namespace
