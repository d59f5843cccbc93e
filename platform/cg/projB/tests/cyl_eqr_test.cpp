// Equirectangular against PROJ's eqc on the sphere.
#include "platform/cg/projB/tests/ref_table.h"

using namespace pbtest;

namespace {

struct eqr_case {
  const char* source;  // case name in cyl_eqr.tsv
  double lon0, lat0, stp;  // degrees
};
constexpr eqr_case eqr_cases[] = {
    {"plate", 0, 0, 0},
    {"stp30", -60, 10, 30},
    {"stp_s45", 100, -20, -45},
};
constexpr double R = 6371000;

TEST(CylEqr, MatchesReferenceTables) {
  for (const auto& c : eqr_cases) {
    SCOPED_TRACE(c.source);
    double cs = 0;
    qor_status st = 0;
    CGcyl_eqr_c(c.stp * deg, &cs, &st);
    ASSERT_TRUE(qor_ok(st));
    const double l0 = c.lon0 * deg, p0 = c.lat0 * deg;
    check_against(
        "cyl_eqr.tsv", c.source, R,
        [&](auto n, auto i, auto o, auto s) { CGcyl_eqr_f(l0, p0, cs, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGcyl_eqr_i(l0, p0, cs, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGcyl_eqr_s(1.0, cs, n, i, o, s); });
  }
}

TEST(CylEqr, PlateCarreeWithoutConstants) {
  // Type 5 passes 1.0 for the cosine; the plane coordinates are the angles.
  point_rec p[2] = {{0.5, -0.25, 9}, {-3.0, 1.5, 9}};
  qor_status st = 0;
  CGcyl_eqr_f(0.1, 0.0, 1.0, 2, p, p, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_DOUBLE_EQ(p[0].x, 0.4);
  EXPECT_DOUBLE_EQ(p[1].x, -3.1);
  EXPECT_DOUBLE_EQ(p[1].y, 1.5);
  EXPECT_EQ(p[0].z, 9);  // z is the caller's
}

TEST(CylEqr, EdgesAndSingularPoints) {
  qor_status st = 0;
  double cs = 0;
  CGcyl_eqr_c(90 * deg, &cs, &st);
  EXPECT_EQ(st, CG_E_BAD_PROJ_PARAM);

  // Beyond the edge of the map, and a latitude past the pole: refused.
  point_rec q[3] = {{3.5, 0, 0}, {0, 1.6, 0}, {0.2, 0.1, 0}};
  point_rec o[3];
  CGcyl_eqr_i(0, 0, 1.0, 3, q, o, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(o[0].x, HUGE_VAL);
  EXPECT_EQ(o[1].y, HUGE_VAL);
  EXPECT_DOUBLE_EQ(o[2].x, 0.2);  // the good point is still computed

  // The parallel scale at a pole is undefined.
  point_rec pole{0.3, std::numbers::pi / 2, 0}, ks;
  CGcyl_eqr_s(1.0, 1.0, 1, &pole, &ks, &st);
  EXPECT_EQ(st, CG_E_SCALE_UNDEFINED);
  EXPECT_EQ(ks.x, HUGE_VAL);
  EXPECT_EQ(ks.z, HUGE_VAL);

  point_rec nanp{NAN, 0, 0};
  CGcyl_eqr_f(0, 0, 1.0, 1, &nanp, &nanp, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_EQ(nanp.x, HUGE_VAL);

  CGcyl_eqr_f(0, 0, 1.0, -1, q, o, &st);
  EXPECT_EQ(st, CG_E_BAD_ARGUMENT);
}

}  // namespace
