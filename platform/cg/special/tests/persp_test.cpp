// General perspective: a vertical camera against PROJ's near-side
// perspective; tilted cameras by the geometry of the camera axis on a
// sphere; round trips.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cg/cg_proj_special.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

struct cam {
  double a = 6371000, ecc = 0, lon0 = 0, lat0 = 0, hpp = 0, foc = 1, tilt = 0,
         swing = 180 * kDeg, az = 0, c344 = 0, c352 = 0;
};
qor_status make(cam& c) {
  qor_status s = 0;
  CGpersp_c(c.a, c.ecc, c.lat0, c.hpp, c.foc, &c.c344, &c.c352, &s);
  return s;
}
qor_status fwd(const cam& c, point_rec* p, int n = 1) {
  qor_status s = 0;
  CGpersp_f(c.a, c.ecc, c.lon0, c.lat0, c.hpp, c.foc, c.c344, c.c352, c.az, c.tilt, c.swing, n, p,
            p, &s);
  return s;
}
qor_status inv(const cam& c, point_rec* p, int n = 1) {
  qor_status s = 0;
  CGpersp_i(c.a, c.ecc, c.lon0, c.lat0, c.hpp, c.foc, c.c344, c.c352, c.az, c.tilt, c.swing, n, p,
            p, &s);
  return s;
}

TEST(Perspective, VerticalCameraAgainstProjNearSidePerspective) {
  const auto rows = spectest::read_rows("nsper.txt");
  ASSERT_GE(rows.size(), 6u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    cam c;
    c.lon0 = row.head[0] * kDeg;
    c.lat0 = row.head[1] * kDeg;
    c.foc = row.head[2];  // picture plane at height 0: the tangent plane
    c.a = row.head[3];
    ASSERT_TRUE(qor_ok(make(c)));
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
    ASSERT_TRUE(qor_ok(fwd(c, &p)));
    EXPECT_NEAR(p.x * c.a, row.out[0], 1e-3);
    EXPECT_NEAR(p.y * c.a, row.out[1], 1e-3);
    p.z = 0;
    ASSERT_TRUE(qor_ok(inv(c, &p)));
    EXPECT_NEAR(p.x, row.in[0] * kDeg, 1.6e-11);
    EXPECT_NEAR(p.y, row.in[1] * kDeg, 1.6e-11);
  }
}

struct tilt_case {
  const char* source;
  double tilt, az, H;
};
constexpr tilt_case kTilts[] = {
    {"oblique view to the north-east", 30, 45, 20000},
    {"low oblique to the south", 60, 180, 3000},
    {"slight tilt to the west", 5, 270, 800000},
};

TEST(Perspective, TiltedCameraAxisMeetsTheGroundWhereTheGeometrySays) {
  for (const auto& k : kTilts) {
    SCOPED_TRACE(k.source);
    cam c;
    c.lon0 = 10 * kDeg;
    c.lat0 = 50 * kDeg;
    c.foc = k.H;
    c.tilt = k.tilt * kDeg;
    c.az = k.az * kDeg;
    ASSERT_TRUE(qor_ok(make(c)));
    point_rec p{0, 0, 0};  // the principal point
    ASSERT_TRUE(qor_ok(inv(c, &p)));
    // On the sphere: nadir angle t from height H reaches the central angle
    // asin((R + H) sin t / R) - t, at the azimuth of the tilt.
    const double t = c.tilt, R = c.a;
    const double central = std::asin((R + k.H) * std::sin(t) / R) - t;
    const double d = std::acos(std::sin(c.lat0) * std::sin(p.y) +
                               std::cos(c.lat0) * std::cos(p.y) * std::cos(p.x - c.lon0));
    EXPECT_NEAR(d * R, central * R, 1e-3);
    const double azm = std::atan2(std::sin(p.x - c.lon0) * std::cos(p.y),
                                  std::cos(c.lat0) * std::sin(p.y) -
                                      std::sin(c.lat0) * std::cos(p.y) * std::cos(p.x - c.lon0));
    EXPECT_NEAR(std::remainder(azm - c.az, 2 * M_PI), 0, 1e-9);
    // Round trips on the ellipsoid with heights.
    cam e = c;
    e.a = 6378137;
    e.ecc = 0.0818191910428;
    ASSERT_TRUE(qor_ok(make(e)));
    point_rec g{p.x + 0.001, p.y - 0.0005, 250};
    point_rec q = g;
    ASSERT_TRUE(qor_ok(fwd(e, &q)));
    q.z = g.z;
    ASSERT_TRUE(qor_ok(inv(e, &q)));
    EXPECT_NEAR(q.x, g.x, 1.6e-11);
    EXPECT_NEAR(q.y, g.y, 1.6e-11);
  }
}

TEST(Perspective, PointsBehindTheCameraAndMissedRaysFail) {
  cam c;
  c.foc = 1000;
  ASSERT_TRUE(qor_ok(make(c)));
  point_rec p[2] = {{0, 0, 5000}, {0.0001, 0, 0}};  // above the camera; below it
  EXPECT_EQ(fwd(c, p, 2), CG_E_SPECIAL_DOMAIN);
  EXPECT_EQ(p[0].x, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(p[1].x));
  // A ray far outside the disc of the Earth.
  point_rec m{10.0, 0, 0};
  EXPECT_EQ(inv(c, &m), CG_E_SPECIAL_DOMAIN);
  EXPECT_EQ(m.y, HUGE_VAL);
  cam bad;
  bad.foc = 0;
  EXPECT_EQ(make(bad), CG_E_SPECIAL_PARAMS);
}

}  // namespace
