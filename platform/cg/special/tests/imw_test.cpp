// IMW modified polyconic against PROJ's imw_p on sheets of both hemispheres,
// the equator and the 60-76 deg band; round trips; the sheet routine.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cg/cg_proj_special.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

struct imw_rec {
  double ecc = 0, lon0 = 0, lat0 = 0, c[7] = {};
};
qor_status make(imw_rec& r) {
  qor_status s = 0;
  CGIMWmodPoly_c(r.ecc, r.lon0, r.lat0, &r.c[0], &r.c[1], &r.c[2], &r.c[3], &r.c[4], &r.c[5],
                 &r.c[6], &s);
  return s;
}
qor_status fwd(const imw_rec& r, point_rec* p) {
  qor_status s = 0;
  CGIMWmodPoly_f(r.ecc, r.lon0, r.lat0, r.c[0], r.c[1], r.c[2], r.c[3], r.c[4], r.c[5], r.c[6], 1,
                 p, p, &s);
  return s;
}
qor_status inv(const imw_rec& r, point_rec* p) {
  qor_status s = 0;
  CGIMWmodPoly_i(r.ecc, r.lon0, r.lat0, r.c[0], r.c[1], r.c[2], r.c[3], r.c[4], r.c[5], r.c[6], 1,
                 p, p, &s);
  return s;
}

TEST(ImwPolyconic, AgainstProjAndRoundTrips) {
  const auto rows = spectest::read_rows("imw_p.txt");
  ASSERT_GE(rows.size(), 12u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    imw_rec r;
    const double a = row.head[2], f = 1 / row.head[3];
    r.ecc = std::sqrt(f * (2 - f));
    r.lon0 = row.head[0] * kDeg;
    r.lat0 = row.head[1] * kDeg;
    ASSERT_TRUE(qor_ok(make(r)));
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
    ASSERT_TRUE(qor_ok(fwd(r, &p)));
    EXPECT_NEAR(p.x * a, row.out[0], 1e-3);
    EXPECT_NEAR(p.y * a, row.out[1], 1e-3);
    point_rec q{row.out[0] / a, row.out[1] / a, 0};
    ASSERT_TRUE(qor_ok(inv(r, &q)));
    EXPECT_NEAR(q.x, row.in[0] * kDeg, 1.6e-10);
    EXPECT_NEAR(q.y, row.in[1] * kDeg, 1.6e-10);
    ASSERT_TRUE(qor_ok(inv(r, &p)));
    EXPECT_NEAR(p.x, row.in[0] * kDeg, 1.6e-11);
    EXPECT_NEAR(p.y, row.in[1] * kDeg, 1.6e-11);
  }
}

TEST(ImwPolyconic, SheetRoutineAndRefusals) {
  double la, lb, pa, pb;
  qor_status s = 0;
  CGIMWmodP_stp(10 * kDeg, 40 * kDeg, &la, &lb, &pa, &pb, &s);
  ASSERT_TRUE(qor_ok(s));
  EXPECT_NEAR(la, 8 * kDeg, 1e-15);
  EXPECT_NEAR(lb, 12 * kDeg, 1e-15);
  EXPECT_NEAR(pa, 40 * kDeg, 1e-15);
  EXPECT_NEAR(pb, 44 * kDeg, 1e-15);
  CGIMWmodP_stp(0, 64 * kDeg, &la, &lb, &pa, &pb, &s);
  EXPECT_NEAR(lb, 4 * kDeg, 1e-15);
  CGIMWmodP_stp(0, 80 * kDeg, &la, &lb, &pa, &pb, &s);
  EXPECT_NEAR(lb, 8 * kDeg, 1e-15);
  CGIMWmodP_stp(0, 87 * kDeg, &la, &lb, &pa, &pb, &s);
  EXPECT_EQ(s, CG_E_SPECIAL_PARAMS);  // the sheet would reach the pole
  imw_rec r;
  r.ecc = 0.08;
  r.lat0 = 40 * kDeg;
  ASSERT_TRUE(qor_ok(make(r)));
  point_rec p{0, 90 * kDeg, 0};
  EXPECT_EQ(fwd(r, &p), CG_E_SPECIAL_SINGULAR);
  EXPECT_EQ(p.x, HUGE_VAL);
  point_rec w{2.0, 0.7, 0};
  EXPECT_EQ(fwd(r, &w), CG_E_SPECIAL_DOMAIN);
}

}  // namespace
