#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cg/cg_zone.h"
#include "platform/cg/tests/refdata.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

double ecc_of(double inv_f) {
  const double f = 1.0 / inv_f;
  return std::sqrt(f * (2 - f));
}

struct ref_row {
  std::string ellipsoid, sphere, command;
  double a, inv_f, lat, R;
};
std::vector<ref_row> read_radii() {
  const auto lines =
      cgtest::data_lines(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/radii.tsv");
  std::vector<ref_row> out;
  for (std::size_t l = 1; l < lines.size(); ++l) {  // after the head row
    const std::vector<std::string> c = cgtest::split(lines[l]);
    if (c.size() < 7) continue;
    out.push_back({c[0], c[3], c[6], std::atof(c[1].c_str()), std::atof(c[2].c_str()),
                   std::atof(c[4].c_str()), std::atof(c[5].c_str())});
  }
  return out;
}

TEST(SphereRadii, AgreeWithProjForSixEllipsoids) {
  auto rows = read_radii();
  ASSERT_GE(rows.size(), 60u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.command);
    const double e = ecc_of(r.inv_f);
    double R = 0;
    qor_status s = 0;
    if (r.sphere == "R_A")
      CGeq_surf_R(r.a, e, &R, &s);
    else if (r.sphere == "R_V")
      CGeq_vol_R(r.a, e, &R, &s);
    else
      CGgaussian_R(r.a, e, r.lat * kDeg, &R, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    // PROJ's equal-surface and equal-volume radii are series to e^6 (within
    // 1 mm); its Gaussian radius is the closed form, printed to 1 um.
    EXPECT_NEAR(R, r.R, r.sphere == "R_lat_g" ? 2e-6 : 1e-3);
  }
}

TEST(SphereRadii, PublishedDerivedConstants) {
  struct Case {
    double a, inv_f;
    bool volume;
    double R;
    const char* source;
  };
  constexpr Case cases[] = {
      {6378137, 298.257222101, false, 6371007.1810,
       "GRS 80 R2, Moritz: Geodetic Reference System 1980, J. Geodesy 74 (2000), derived "
       "geometric constants"},
      {6378137, 298.257222101, true, 6371000.7900, "GRS 80 R3, ibid."},
      {6378137, 298.257223563, false, 6371007.1809,
       "WGS 84 radius of equal area, NIMA TR8350.2 (2000), derived geometric constants"},
      {6378137, 298.257223563, true, 6371000.7900, "WGS 84 radius of equal volume, ibid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    double R = 0;
    qor_status s = 0;
    (c.volume ? CGeq_vol_R : CGeq_surf_R)(c.a, ecc_of(c.inv_f), &R, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    // Published to 0.1 mm from series; the closed form is within 0.12 mm of
    // GRS 80's R2.
    EXPECT_NEAR(R, c.R, 2e-4);
  }
}

TEST(SphereRadii, SphereAndNearSphereGiveTheSemiMajorAxis) {
  double R = 0;
  qor_status s = 0;
  CGeq_surf_R(6371000, 0, &R, &s);
  EXPECT_EQ(s, CG_S_SUCCESS);
  EXPECT_EQ(R, 6371000);
  CGeq_vol_R(6371000, 0, &R, &s);
  EXPECT_EQ(R, 6371000);
  CGgaussian_R(6371000, 0, 0.7, &R, &s);
  EXPECT_EQ(R, 6371000);
  // Tiny eccentricity: no cancellation in atanh(e) / e; R = a (1 - e^2/3 ...).
  CGeq_surf_R(6371000, 1e-9, &R, &s);
  EXPECT_EQ(s, CG_S_SUCCESS);
  EXPECT_NEAR(R, 6371000, 1e-6);
}

TEST(SphereRadii, BadEllipsoidsAndLatitudesAreRefused) {
  struct Case {
    double a, ecc, lat;
    qor_status want;
    const char* source;
  };
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr Case cases[] = {
      {0, 0.08, 0, CG_E_ELLIPSOID, "a of 0"},
      {-6378137, 0.08, 0, CG_E_ELLIPSOID, "negative a"},
      {inf, 0.08, 0, CG_E_ELLIPSOID, "infinite a"},
      {6378137, 1, 0, CG_E_ELLIPSOID, "eccentricity 1"},
      {6378137, -0.01, 0, CG_E_ELLIPSOID, "negative eccentricity"},
      {6378137, nan, 0, CG_E_ELLIPSOID, "NaN eccentricity"},
      {6378137, 0.08, 91 * kDeg, CG_E_RADIUS_LAT, "latitude beyond the north pole"},
      {6378137, 0.08, -1.5708, CG_E_RADIUS_LAT, "just beyond the south pole"},
      {6378137, 0.08, nan, CG_E_RADIUS_LAT, "NaN latitude"},
      {6378137, 0.08, 90 * kDeg, CG_S_SUCCESS, "the pole itself"},
      {6378137, 0.08, -std::numbers::pi / 2, CG_S_SUCCESS, "the south pole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    double R = -1;
    qor_status s = 0;
    CGgaussian_R(c.a, c.ecc, c.lat, &R, &s);
    EXPECT_EQ(s, c.want);
    if (c.want != CG_S_SUCCESS) {
      EXPECT_EQ(R, -1);  // untouched
    } else {
      EXPECT_NEAR(R, c.a / std::sqrt(1 - c.ecc * c.ecc), 1e-6);  // polar radius of curvature
    }
    if (c.want == CG_E_ELLIPSOID) {
      CGeq_surf_R(c.a, c.ecc, &R, &s);
      EXPECT_EQ(s, CG_E_ELLIPSOID);
      CGeq_vol_R(c.a, c.ecc, &R, &s);
      EXPECT_EQ(s, CG_E_ELLIPSOID);
      EXPECT_EQ(R, -1);
    }
  }
  qor_status s = 0;
  CGeq_surf_R(6378137, 0.08, nullptr, &s);
  EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
}

}  // namespace
