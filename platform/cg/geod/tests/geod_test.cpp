#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cg/cg_geod.h"
#include "platform/cg/tests/refdata.h"

namespace {

using cgtest::angle_diff;
using cgtest::ecc_of_f;
using cgtest::kDeg;
using cgtest::read_rows;

std::string data(const char* name) { return std::string(QOR_TEST_SOURCE_DIR) + "/testdata/" + name; }

constexpr double kWgsA = 6378137.0;
const double kWgsE = ecc_of_f(1 / 298.257223563);

// Recorded GeodSolve -i rows: distance to 1 micrometre; azimuths to 1e-12 rad
// (a micrometre at 1000 km), or on short lines to what the conversion of the
// degree inputs to radians (1e-16 rad, under a nanometre) allows.
TEST(GeodesicInverse, MatchesGeodSolve) {
  const auto rows = read_rows(data("geodesic_inv.txt"));
  ASSERT_GT(rows.size(), 50u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.in.size(), 4u);
    ASSERT_EQ(r.out.size(), 3u);
    const point_rec p1{r.in[1] * kDeg, r.in[0] * kDeg, 0};
    const point_rec p2{r.in[3] * kDeg, r.in[2] * kDeg, 0};
    double az1 = 0, az2 = 0, s12 = 0;
    qor_status st = 0;
    CGgeodesic_inv(p1, p2, r.a, ecc_of_f(r.f), &az1, &az2, &s12, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(s12, r.out[2], 1e-6);
    const double az_tol = std::max(1e-12, 2e-9 / std::max(r.out[2], 1e-3));
    EXPECT_NEAR(angle_diff(az1, r.out[0] * kDeg), 0, az_tol);
    EXPECT_NEAR(angle_diff(az2, r.out[1] * kDeg), 0, az_tol);
  }
}

// Recorded GeodSolve direct rows: end point to 1e-13 rad (under a
// micrometre), azimuth to 1e-12 rad.
TEST(GeodesicDirect, MatchesGeodSolve) {
  const auto rows = read_rows(data("geodesic_dir.txt"));
  ASSERT_GT(rows.size(), 20u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.in.size(), 4u);
    ASSERT_EQ(r.out.size(), 3u);
    const point_rec p1{r.in[1] * kDeg, r.in[0] * kDeg, 12.5};
    point_rec p2{};
    double az2 = 0;
    qor_status st = 0;
    CGgeodesic_dir(p1, r.in[2] * kDeg, r.in[3], r.a, ecc_of_f(r.f), &p2, &az2, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(p2.y, r.out[0] * kDeg, 1e-13);
    // Longitude and azimuth are undefined at a pole; compare them elsewhere.
    if (std::fabs(r.out[0]) < 89.9999999) {
      EXPECT_NEAR(angle_diff(p2.x, r.out[1] * kDeg), 0, 1e-13 / std::cos(p2.y));
      EXPECT_NEAR(angle_diff(az2, r.out[2] * kDeg), 0, 1e-12);
    }
    EXPECT_EQ(p2.z, 12.5);  // the start point's height is carried
    EXPECT_GE(p2.x, -M_PI);
    EXPECT_LT(p2.x, M_PI);
  }
}

// The inverse answers the direct problem it was derived from, including the
// nearly antipodal lines where the inverse's Newton iteration is hardest.
TEST(GeodesicInverse, SolvesTheDirectProblemNearTheAntipode) {
  struct Case {
    const char* source;
    double lat1, az1, s12;
  };
  constexpr Case cases[] = {
      {"equatorial start, just short of the antipode", 0.0, 89.9, 20003000.0},
      {"mid latitude, long line", -30.0, 161.0, 19989000.0},
      {"high latitude, long line", 70.0, 10.0, 19990000.0},
      {"near-meridional, past the pole", 45.0, 0.5, 19900000.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const point_rec p1{0.3, c.lat1 * kDeg, 0};
    point_rec p2{};
    double az2 = 0, a1 = 0, a2 = 0, s = 0;
    qor_status st = 0;
    CGgeodesic_dir(p1, c.az1 * kDeg, c.s12, kWgsA, kWgsE, &p2, &az2, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    CGgeodesic_inv(p1, p2, kWgsA, kWgsE, &a1, &a2, &s, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    // A shortest line of the same length: either this one or, where two
    // exist, another of equal length.
    EXPECT_LE(s, c.s12 + 1e-6);
    if (s > c.s12 - 1e-6) {
      EXPECT_NEAR(angle_diff(a1, c.az1 * kDeg), 0, 1e-9);
    }
  }
}

TEST(Geodesic, RefusesBadInput) {
  struct Case {
    const char* source;
    double lat1, lat2, a, ecc;
  };
  const Case cases[] = {
      {"latitude beyond the pole", 1.6, 0.1, kWgsA, kWgsE},
      {"second latitude beyond the pole", 0.1, -1.6, kWgsA, kWgsE},
      {"NaN latitude", std::nan(""), 0.1, kWgsA, kWgsE},
      {"zero semi-major axis", 0.1, 0.2, 0.0, kWgsE},
      {"eccentricity too large", 0.1, 0.2, kWgsA, 0.5},
      {"negative eccentricity", 0.1, 0.2, kWgsA, -0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    double a1 = 0, a2 = 0, s = 0;
    qor_status st = 0;
    CGgeodesic_inv({0, c.lat1, 0}, {1, c.lat2, 0}, c.a, c.ecc, &a1, &a2, &s, &st);
    EXPECT_EQ(st, CG_E_GEOD_DOMAIN);
    EXPECT_EQ(s, HUGE_VAL);
    point_rec p2{};
    CGgeodesic_dir({0, c.lat1, 0}, 0.5, 1000.0, c.a, c.ecc, &p2, &a2, &st);
    if (std::isfinite(c.lat1) && std::fabs(c.lat1) <= M_PI / 2 && c.a > 0 && c.ecc >= 0 &&
        c.ecc < 0.14)
      continue;  // the direct problem only reads the first latitude
    EXPECT_EQ(st, CG_E_GEOD_DOMAIN);
    EXPECT_EQ(p2.x, HUGE_VAL);
    EXPECT_EQ(p2.y, HUGE_VAL);
  }
  qor_status st = 0;
  CGgeodesic_dir({0, 0, 0}, std::nan(""), 10.0, kWgsA, kWgsE, nullptr, nullptr, &st);
  EXPECT_EQ(st, CG_E_BAD_ARGUMENT);
}

// Found by the non-finite property test: a latitude of 1e-300 gave a NaN
// distance, and longitudes near the largest double an overflowing
// difference. Such points are the equator and their reduced longitudes.
TEST(GeodesicInverse, TinyLatitudesAndHugeLongitudes) {
  constexpr double a = 6378137.0, ecc = 0.0818191910428158;
  const struct {
    point_rec p1, p2, same1, same2;
  } cases[] = {
      {{0, -1e-300, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      {{0, -1e-200, 0}, {1, 1e-310, 0}, {0, 0, 0}, {1, 0, 0}},
      {{8e307, 0.3, 0}, {-9e307, -0.2, 0}, {std::remainder(8e307, 2 * std::numbers::pi), 0.3, 0},
       {std::remainder(-9e307, 2 * std::numbers::pi), -0.2, 0}},
  };
  for (const auto& c : cases) {
    double az1, az2, s, ref1, ref2, ref_s;
    qor_status st = 0, ref_st = 0;
    CGgeodesic_inv(c.p1, c.p2, a, ecc, &az1, &az2, &s, &st);
    CGgeodesic_inv(c.same1, c.same2, a, ecc, &ref1, &ref2, &ref_s, &ref_st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    ASSERT_EQ(ref_st, CG_S_SUCCESS);
    EXPECT_NEAR(s, ref_s, 1e-6);
    EXPECT_NEAR(az1, ref1, 1e-12);
    EXPECT_NEAR(az2, ref2, 1e-12);
  }
}

TEST(GeocentricForward, MatchesCct) {
  const auto rows = read_rows(data("geocentric_fwd.txt"));
  ASSERT_GT(rows.size(), 10u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.out.size(), 3u);
    const point_rec in{r.in[0] * kDeg, r.in[1] * kDeg, r.in[2]};
    point_rec out{};
    qor_status st = 0;
    CGllh_to_xyz(r.a, ecc_of_f(r.f), 1, &in, &out, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    // The reference prints to a nanometre; far out the input's own rounding
    // (1e-16 rad) is worth a few nanometres.
    const double tol = 2e-9 + 1e-16 * std::hypot(out.x, out.y, out.z);
    EXPECT_NEAR(out.x, r.out[0], tol);
    EXPECT_NEAR(out.y, r.out[1], tol);
    EXPECT_NEAR(out.z, r.out[2], tol);
  }
}

TEST(GeocentricInverse, MatchesCartConvert) {
  const auto rows = read_rows(data("geocentric_inv.txt"));
  ASSERT_GT(rows.size(), 10u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.out.size(), 3u);
    const point_rec in{r.in[0], r.in[1], r.in[2]};
    point_rec out{};
    qor_status st = 0;
    CGxyz_to_llh(r.a, ecc_of_f(r.f), 1, &in, &out, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(out.y, r.out[0] * kDeg, 1e-15 + 2e-14 * kDeg);
    if (std::fabs(r.out[0]) < 90) {
      EXPECT_NEAR(angle_diff(out.x, r.out[1] * kDeg), 0, 1e-15 + 2e-14 * kDeg);
    }
    // A few units in the last place of the input coordinates.
    EXPECT_NEAR(out.z, r.out[2], 1e-9 + 5e-16 * std::hypot(in.x, in.y, in.z));
  }
}

// Heights from -10 km to 40,000 km at the poles, near them, on and near the
// equator, on three ellipsoids; each ellipsoid's rows go through in one call,
// in place, so that points of the polar axis and the others share blocks.
TEST(GeocentricInverse, MatchesCartConvertOverAllHeights) {
  const auto rows = read_rows(data("geocentric_range.txt"));
  ASSERT_GT(rows.size(), 300u);
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t last = first;
    while (last < rows.size() && rows[last].a == rows[first].a && rows[last].f == rows[first].f)
      ++last;
    std::vector<point_rec> pts;
    for (std::size_t i = first; i < last; ++i)
      pts.push_back({rows[i].in[0], rows[i].in[1], rows[i].in[2]});
    qor_status st = 0;
    CGxyz_to_llh(rows[first].a, ecc_of_f(rows[first].f), static_cast<std::int32_t>(pts.size()),
                 pts.data(), pts.data(), &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    for (std::size_t i = first; i < last; ++i) {
      const auto& r = rows[i];
      SCOPED_TRACE(r.line);
      const point_rec& o = pts[i - first];
      EXPECT_NEAR(o.y, r.out[0] * kDeg, 1e-15 + 2e-14 * kDeg);
      if (std::fabs(r.out[0]) < 90) {
        EXPECT_NEAR(angle_diff(o.x, r.out[1] * kDeg), 0, 1e-15 + 2e-14 * kDeg);
      }
      EXPECT_NEAR(o.z, r.out[2], 1e-9 + 5e-16 * std::hypot(r.in[0], r.in[1], r.in[2]));
    }
    first = last;
  }
}

// PROJ's closed form (one Bowring step) is itself good to a few micrometres
// within 10 km of the surface, and so is this comparison; the tight reference
// is CartConvert above.
TEST(GeocentricInverse, MatchesCctNearTheSurface) {
  const auto rows = read_rows(data("geocentric_inv_proj.txt"));
  ASSERT_GT(rows.size(), 10u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.out.size(), 3u);
    const point_rec in{r.in[0], r.in[1], r.in[2]};
    point_rec out{};
    qor_status st = 0;
    CGxyz_to_llh(r.a, ecc_of_f(r.f), 1, &in, &out, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(angle_diff(out.x, r.out[0] * kDeg), 0, 1e-14);
    EXPECT_NEAR(out.y, r.out[1] * kDeg, 5e-13);
    EXPECT_NEAR(out.z, r.out[2], 5e-6);
  }
}

// Round trip at every height from -10 km to 40,000 km, at the poles and on
// the equator: llh -> xyz -> llh gives the point back to full precision.
TEST(Geocentric, RoundTripsAtAllHeights) {
  const double heights[] = {-10000.0, -1.0, 0.0, 0.001, 8848.0, 400000.0, 20200000.0, 40000000.0};
  const double lats[] = {-90.0, -89.999999, -45.0, -1e-10, 0.0, 30.0, 60.0, 89.9, 90.0};
  std::vector<point_rec> pts;
  for (double h : heights)
    for (double lat : lats) pts.push_back({-2.5, lat * kDeg, h});
  std::vector<point_rec> work = pts;
  qor_status st = 0;
  CGllh_to_xyz(kWgsA, kWgsE, static_cast<std::int32_t>(work.size()), work.data(), work.data(), &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  CGxyz_to_llh(kWgsA, kWgsE, static_cast<std::int32_t>(work.size()), work.data(), work.data(), &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    SCOPED_TRACE(i);
    const double r = kWgsA + std::fabs(pts[i].z);
    EXPECT_NEAR(work[i].y, pts[i].y, 1e-15);
    if (std::fabs(pts[i].y) < M_PI / 2) {
      EXPECT_NEAR(work[i].x, pts[i].x, 1e-15);
    }
    EXPECT_NEAR(work[i].z, pts[i].z, 5e-16 * r);
  }
}

TEST(Geocentric, PolesAndCentre) {
  const double b = kWgsA * std::sqrt(1 - kWgsE * kWgsE);
  const point_rec in[] = {{0, 0, 0}, {0, 0, b + 5}, {0, 0, -(b + 5)}, {0, 0, 1e-3}};
  point_rec out[4];
  qor_status st = 0;
  CGxyz_to_llh(kWgsA, kWgsE, 4, in, out, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_EQ(out[0].x, 0);
  EXPECT_EQ(out[0].y, 0);
  EXPECT_DOUBLE_EQ(out[0].z, -kWgsA);
  EXPECT_DOUBLE_EQ(out[1].y, M_PI / 2);
  EXPECT_NEAR(out[1].z, 5, 1e-9);
  EXPECT_DOUBLE_EQ(out[2].y, -M_PI / 2);
  EXPECT_NEAR(out[2].z, 5, 1e-9);
  EXPECT_DOUBLE_EQ(out[3].y, M_PI / 2);
  // Every answer maps back onto its input.
  point_rec back[4];
  CGllh_to_xyz(kWgsA, kWgsE, 4, out, back, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(back[i].x, in[i].x, 1e-8);
    EXPECT_NEAR(back[i].y, in[i].y, 1e-8);
    EXPECT_NEAR(back[i].z, in[i].z, 1e-8);
  }
}

TEST(Geocentric, BadPointFailsAloneWithHugeVal) {
  const point_rec in[] = {{0.1, 0.2, 10}, {0.1, 2.0, 10}, {0.1, 0.2, std::nan("")}, {0.3, -0.4, 0}};
  point_rec out[4];
  qor_status st = 0;
  CGllh_to_xyz(kWgsA, kWgsE, 4, in, out, &st);
  EXPECT_EQ(st, CG_E_GEOD_DOMAIN);
  EXPECT_TRUE(std::isfinite(out[0].x));
  EXPECT_EQ(out[1].x, HUGE_VAL);
  EXPECT_EQ(out[1].y, HUGE_VAL);
  EXPECT_EQ(out[2].x, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(out[3].z));
  CGllh_to_xyz(-1.0, kWgsE, 1, in, out, &st);
  EXPECT_EQ(st, CG_E_GEOD_DOMAIN);
  CGxyz_to_llh(kWgsA, kWgsE, -1, in, out, &st);
  EXPECT_EQ(st, CG_E_BAD_ARGUMENT);
  CGxyz_to_llh(kWgsA, kWgsE, 0, nullptr, nullptr, &st);
  EXPECT_EQ(st, CG_S_SUCCESS);
}

}  // namespace
