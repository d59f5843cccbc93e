// Chamberlin trimetric against PROJ's chamb: the classic placement and the
// azimuth form with its centre and azimuth reproduce PROJ's plane; the
// centre search goes through the program's forward callback.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/cg/cg_proj_special.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

struct cham_rec {
  double pts[9] = {};
  double A[3] = {}, B[3] = {}, c1112[10] = {};
  double lon0 = 0, lat0 = 0, az = 0;
  int calls = 0;
};

// The program's forward as the library sees it: the record's constants.
void forward_cb(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status) {
  auto* r = reinterpret_cast<cham_rec*>(rec);
  ++r->calls;
  CGchamtri_f(0, r->pts, r->A, r->B, r->c1112, count, in, out, status);
}

qor_status make(cham_rec& r, std::int16_t in_type, const double* head) {
  for (int i = 0; i < 3; ++i) {
    r.pts[3 * i] = head[2 * i] * kDeg;
    r.pts[3 * i + 1] = head[2 * i + 1] * kDeg;
    r.pts[3 * i + 2] = 0;
  }
  qor_status s = 0;
  CGchamtri_c(forward_cb, reinterpret_cast<cs_rec*>(&r), in_type, 0.08, r.pts, r.A, r.B, r.c1112,
              &r.lon0, &r.lat0, &r.az, &s);
  return s;
}

TEST(Chamberlin, ClassicPlacementAgainstProj) {
  const auto rows = spectest::read_rows("chamb.txt");
  ASSERT_GE(rows.size(), 12u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    cham_rec r;
    ASSERT_TRUE(qor_ok(make(r, 0, row.head.data())));
    EXPECT_GT(r.calls, 0);
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
    qor_status s = 0;
    CGchamtri_f(0, r.pts, r.A, r.B, r.c1112, 1, &p, &p, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(p.x, row.out[0], 1.6e-10);  // 1 mm at the Earth's radius
    EXPECT_NEAR(p.y, row.out[1], 1.6e-10);
  }
}

// Positions and orientation against PROJ's chamb in metres, on three
// triangles: the classic placement, and the azimuth form with the centre
// and azimuth the classic placement found, both put the plane where PROJ
// has it to 1e-6 m. The azimuth is thus the angle on the plane from the
// image of the centre's meridian to the x axis.
TEST(Chamberlin, ClassicPlacementAndItsAzimuthFormMatchProjInMetres) {
  constexpr double kR = 6378137;
  const auto rows = spectest::read_rows("chamb_m.txt");
  ASSERT_EQ(rows.size(), 23u);
  const double triangles[3][6] = {
      {-150, 55, -35, 55, -90.5, 10}, {-17, 15, 51, 12, 20, -34}, {-10, 60, 40, 60, 15, 35}};
  for (const auto& head : triangles) {
    SCOPED_TRACE(testing::Message() << "triangle " << head[0] << " " << head[1]);
    cham_rec classic;
    ASSERT_TRUE(qor_ok(make(classic, 0, head)));
    cham_rec az_form;
    az_form.lon0 = classic.lon0;
    az_form.lat0 = classic.lat0;
    az_form.az = classic.az;
    ASSERT_TRUE(qor_ok(make(az_form, 1, head)));
    EXPECT_EQ(az_form.calls, 0) << "the azimuth form needs no callback";
    int used = 0;
    for (const auto& row : rows) {
      if (row.head != std::vector<double>(head, head + 6)) continue;
      SCOPED_TRACE(row.command);
      ++used;
      for (const cham_rec* r : {&classic, &az_form}) {
        point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
        qor_status s = 0;
        CGchamtri_f(0, r->pts, r->A, r->B, r->c1112, 1, &p, &p, &s);
        ASSERT_TRUE(qor_ok(s));
        EXPECT_NEAR(p.x * kR, row.out[0], 1e-6) << (r == &classic ? "classic" : "azimuth form");
        EXPECT_NEAR(p.y * kR, row.out[1], 1e-6) << (r == &classic ? "classic" : "azimuth form");
      }
    }
    EXPECT_GE(used, 6);
  }
}

// The classic placement of the default control points gives the record's
// default centre; its azimuth is the plane angle of the default,
// 90.39655805120518 degrees, which is that angle to 1.6e-9 degrees (the
// angle worked out in quadruple precision is 90.3965580496631 degrees).
TEST(Chamberlin, DefaultTriangleGivesTheDefaultCentreAndAzimuth) {
  const double head[6] = {-150, 55, -35, 55, -90.5, 10};
  cham_rec r;
  ASSERT_TRUE(qor_ok(make(r, 0, head)));
  EXPECT_NEAR(r.lon0, -92.7408915389845 * kDeg, 1e-11);
  EXPECT_NEAR(r.lat0, 10.031901145549 * kDeg, 1e-11);
  EXPECT_NEAR(r.az, 90.3965580496631 * kDeg, 1e-13);
  EXPECT_NEAR(r.az, 90.39655805120518 * kDeg, 1.6e-9 * kDeg);
  // Sides and angles of the plane triangle.
  EXPECT_NEAR(r.B[0] + r.B[1] + r.B[2], M_PI, 1e-12);
  EXPECT_NEAR(std::hypot(r.c1112[2] - r.c1112[0], r.c1112[3] - r.c1112[1]), r.A[2], 1e-12);
}

// The x axis lies az clockwise from the meridian's image, so the image of
// the meridian leaves the centre at az anticlockwise from x.
TEST(Chamberlin, TheMeridianImageLiesAtTheAzimuthFromTheXAxis) {
  const double head[6] = {-150, 55, -35, 55, -90.5, 10};
  for (const double az : {90.0, 100.0, -30.0}) {
    SCOPED_TRACE(az);
    cham_rec r;
    r.lon0 = -92.7408915389845 * kDeg;
    r.lat0 = 10.031901145549 * kDeg;
    r.az = az * kDeg;
    ASSERT_TRUE(qor_ok(make(r, 1, head)));
    point_rec p[2] = {{r.lon0, r.lat0 - 1e-4, 0}, {r.lon0, r.lat0 + 1e-4, 0}};
    qor_status s = 0;
    CGchamtri_f(0, r.pts, r.A, r.B, r.c1112, 2, p, p, &s);
    ASSERT_TRUE(qor_ok(s));
    EXPECT_NEAR(std::atan2(p[1].y - p[0].y, p[1].x - p[0].x), az * kDeg, 1e-8);
  }
}

TEST(Chamberlin, CentreOnAControlPoint) {
  // P3 midway above P1 and P2: the classic placement puts the centre on P3,
  // where the map is not smooth; the centre search once failed to converge
  // there. By the symmetry the centre is P3 and the azimuth 90 degrees.
  const double head[6] = {-120, 30, -80, 30, -100, 60};
  cham_rec r;
  ASSERT_TRUE(qor_ok(make(r, 0, head)));
  EXPECT_NEAR(r.lon0, -100 * kDeg, 1e-12);
  EXPECT_NEAR(r.lat0, 60 * kDeg, 1e-12);
  EXPECT_NEAR(r.az, 90 * kDeg, 1e-7);
  point_rec p{-100 * kDeg, 60 * kDeg, 0};
  qor_status s = 0;
  CGchamtri_f(0, r.pts, r.A, r.B, r.c1112, 1, &p, &p, &s);
  ASSERT_TRUE(qor_ok(s));
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);
}

TEST(Chamberlin, DegenerateControlPointsAreRefused) {
  cham_rec r;
  const double same[6] = {10, 20, 10, 20, 30, 40};
  EXPECT_EQ(make(r, 0, same), CG_E_SPECIAL_PARAMS);
  const double line[6] = {0, 0, 20, 0, 40, 0};  // on the equator
  EXPECT_EQ(make(r, 0, line), CG_E_SPECIAL_PARAMS);
  const double anti[6] = {0, 0, 180, 0, 90, 30};
  EXPECT_EQ(make(r, 0, anti), CG_E_SPECIAL_PARAMS);
  const double ok[6] = {-150, 55, -35, 55, -90.5, 10};
  ASSERT_TRUE(qor_ok(make(r, 0, ok)));
  point_rec p{std::nan(""), 0, 0};
  qor_status s = 0;
  CGchamtri_f(0, r.pts, r.A, r.B, r.c1112, 1, &p, &p, &s);
  EXPECT_EQ(s, CG_E_SPECIAL_DOMAIN);
  EXPECT_EQ(p.x, HUGE_VAL);
}

}  // namespace
