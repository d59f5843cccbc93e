// Transverse Mercator against PROJ (UTM, UK grid, Gauss-Krueger, state plane)
// and GeographicLib's exact transverse Mercator out to 69 deg from the
// central meridian.
#include <vector>

#include "platform/cg/projA/tests/ref_table.h"

namespace {

using namespace projtest;

Bound bind_tm(const Ellipsoid& el, double lon0_deg, double lat0_deg, double k0, double fe,
              double fn) {
  Bound b = frame(el, lon0_deg, lat0_deg, k0, fe, fn);
  double s1, s2, s3;
  qor_status st = 0;
  CGt_merc_c(b.ecc, b.lon0, b.lat0, &b.c[0], &b.c[1], &b.c[2], &b.c[3], &b.c[4], &b.c[5], &s1, &s2,
             &s3, &st);
  EXPECT_TRUE(qor_ok(st));
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGt_merc_f(b.ecc, b.lon0, b.c[0], b.c[1], b.c[2], b.c[3], b.c[4], b.c[5], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGt_merc_i(b.ecc, b.lon0, b.lat0, b.c[0], b.c[5], 0.1, 0.2, 0.3, n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGt_merc_s(b.ecc, b.srf, b.lon0, n, i, o, s);
  };
  return b;
}

struct TmCase {
  const char* source;
  Ellipsoid el;
  double lon0, lat0, k0, fe, fn;
};
constexpr TmCase kTmCases[] = {
    {"+proj=utm +zone=31 +ellps=WGS84", kWGS84, 3, 0, 0.9996, 500000, 0},
    {"+proj=utm +zone=60 +south +ellps=GRS80", kGRS80, 177, 0, 0.9996, 500000, 10000000},
    {"+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy", kAiry,
     -2, 49, 0.9996012717, 400000, -100000},
    {"+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel", kBessel, 9, 0, 1,
     3500000, 0},
    {"+proj=tmerc +lat_0=30.5 +lon_0=-85.8333333333333 +k=0.99996 +x_0=200000 +y_0=0 "
     "+ellps=GRS80",
     kGRS80, -85.8333333333333, 30.5, 0.99996, 200000, 0},
    {"TransverseMercatorProj -t -l 3 -k 0.9996 -e 6378137 0.0033528106647474805 -p 9", kWGS84, 3,
     0, 0.9996, 0, 0},
};

TEST(TransverseMercator, MatchesReferenceTables) {
  for (const TmCase& c : kTmCases) {
    check_table("t_merc.tsv", c.source, c.el, bind_tm(c.el, c.lon0, c.lat0, c.k0, c.fe, c.fn));
  }
}

// Snyder (1987), Map Projections: A Working Manual, USGS PP 1395, numerical
// example of the ellipsoidal transverse Mercator: Clarke 1866, lon0 -75,
// k0 0.9996, (40.5 N, 73.5 W) -> x 127106.5 m, y 4484124.4 m, k 0.9997989.
TEST(TransverseMercator, SnyderWorkedExample) {
  const Bound b = bind_tm(kClarke66, -75, 0, 0.9996, 0, 0);
  point_rec g{-73.5 * kDeg, 40.5 * kDeg, 0}, p{}, k{};
  qor_status st = 0;
  b.fwd(b, 1, &g, &p, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(b.r * p.x, 127106.5, 0.05);
  EXPECT_NEAR(b.r * p.y, 4484124.4, 0.05);
  b.scl(b, 1, &g, &k, &st);
  EXPECT_NEAR(k.x, 0.9997989, 5e-8);
}

// Points the series cannot serve are refused with HUGE_VAL, the rest of the
// array still computed; the status of the call is the failure.
TEST(TransverseMercator, RefusesPointsOutsideDomain) {
  const Bound b = bind_tm(kWGS84, 3, 0, 0.9996, 500000, 0);
  point_rec pts[] = {{3 * kDeg, 45 * kDeg, 7},
                     {93 * kDeg, 0, 7},            // the singular point
                     {80 * kDeg, 10 * kDeg, 7},    // beyond the domain
                     {3 * kDeg, 95 * kDeg, 7},     // not a latitude
                     {std::nan(""), 0, 7},
                     {4 * kDeg, -30 * kDeg, 7}};
  qor_status st = 0;
  b.fwd(b, 6, pts, pts, &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);
  for (int i : {1, 2, 3, 4}) {
    EXPECT_EQ(pts[i].x, HUGE_VAL);
    EXPECT_EQ(pts[i].y, HUGE_VAL);
  }
  EXPECT_TRUE(std::isfinite(pts[0].x) && std::isfinite(pts[5].y));
  EXPECT_EQ(pts[0].z, 7);  // z is the caller's
  point_rec plane[] = {{0, 0, 0}, {3.5, 0, 0}, {std::nan(""), 0, 0}};
  b.inv(b, 3, plane, plane, &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);
  EXPECT_EQ(plane[1].x, HUGE_VAL);
  EXPECT_EQ(plane[2].y, HUGE_VAL);
  EXPECT_NEAR(plane[0].x, 3 * kDeg, 1e-15);
}

TEST(TransverseMercator, PolesAndInPlaceArrays) {
  const Bound b = bind_tm(kWGS84, 3, 0, 0.9996, 500000, 0);
  point_rec pts[] = {{40 * kDeg, 90 * kDeg, 0}, {-20 * kDeg, -90 * kDeg, 0}};
  qor_status st = 0;
  b.fwd(b, 2, pts, pts, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(pts[0].x, 0, 1e-15);
  EXPECT_NEAR(b.r * pts[0].y, 0.9996 * 10001965.729, 1e-3);  // quarter meridian of WGS84
  b.inv(b, 2, pts, pts, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(pts[0].y, 90 * kDeg, 1e-15);
  EXPECT_NEAR(pts[1].y, -90 * kDeg, 1e-15);
  point_rec k{3 * kDeg, 90 * kDeg, 0};
  b.scl(b, 1, &k, &k, &st);
  EXPECT_NEAR(k.x, 0.9996, 1e-12);
}

TEST(TransverseMercator, BadArguments) {
  qor_status st = 0;
  CGt_merc_f(0.08, 0, 1, 0, 0, 0, 0, 0, -1, nullptr, nullptr, &st);
  EXPECT_EQ(st, CG_E_BAD_ARGUMENT);
  double c[9];
  CGt_merc_c(1.5, 0, 0, c, c + 1, c + 2, c + 3, c + 4, c + 5, c + 6, c + 7, c + 8, &st);
  EXPECT_EQ(st, CG_E_PROJ_PARAMS);
}

}  // namespace

namespace {

using namespace projtest;

// Arrays longer than the routines' blocks, in place, with failing points
// among them: every point equals the same point computed alone.
TEST(TransverseMercator, LongArraysInPlaceMatchSinglePoints) {
  const Bound b = bind_tm(kWGS84, 3, 0, 0.9996, 500000, 0);
  std::vector<point_rec> pts(203);
  for (std::size_t i = 0; i < pts.size(); ++i)
    pts[i] = {(3 + 0.37 * (static_cast<double>(i % 17) - 8)) * kDeg,
              (-80 + 0.79 * static_cast<double>(i)) * kDeg, static_cast<double>(i)};
  pts[70].x = 100 * kDeg;  // outside the domain
  const std::vector<point_rec> orig = pts;
  qor_status st = 0;
  b.fwd(b, static_cast<std::int32_t>(pts.size()), pts.data(), pts.data(), &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    point_rec one{};
    qor_status s1 = 0;
    b.fwd(b, 1, &orig[i], &one, &s1);
    EXPECT_EQ(pts[i].x, one.x) << i;
    EXPECT_EQ(pts[i].y, one.y) << i;
    EXPECT_EQ(pts[i].z, orig[i].z);
  }
  std::vector<point_rec> back = pts;
  b.inv(b, static_cast<std::int32_t>(back.size()), back.data(), back.data(), &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);  // the failed point stays failed
  for (std::size_t i = 0; i < back.size(); ++i) {
    if (i == 70) {
      EXPECT_EQ(back[i].x, HUGE_VAL);
      continue;
    }
    EXPECT_NEAR(back[i].x, orig[i].x, 1e-14) << i;
    EXPECT_NEAR(back[i].y, orig[i].y, 1e-14) << i;
  }
}

}  // namespace

namespace {

using namespace projtest;

// Within 30 deg of the central meridian the sixth-order series stays within
// nanometres of GeographicLib's exact transverse Mercator; a wrong series
// coefficient of any order up to the fourth shows here.
TEST(TransverseMercator, NanometresFromTheExactMappingWithin30Degrees) {
  const Bound b = bind_tm(kWGS84, 3, 0, 0.9996, 0, 0);
  int n = 0;
  for (const Row& r : load_rows("t_merc.tsv", kTmCases[5].source)) {
    if (std::fabs(r.lon - 3) > 30) continue;
    point_rec g{r.lon * kDeg, r.lat * kDeg, 0}, p{};
    qor_status st = 0;
    b.fwd(b, 1, &g, &p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(b.r * p.x, r.E, 2e-8) << r.lon << " " << r.lat;
    EXPECT_NEAR(b.r * p.y, r.N, 2e-8) << r.lon << " " << r.lat;
    ++n;
  }
  EXPECT_NE(n, 0);  // the filter kept rows
}

}  // namespace
