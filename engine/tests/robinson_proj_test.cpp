// The Robinson routines of the coordinate-geometry library with the
// program's tables, against PROJ's robin (tables in platform/cg/projB).
#define PBTEST_DATA_DIR QOR_TEST_SOURCE_DIR "/../platform/cg/projB/tests/data/"
#include "platform/cg/projB/tests/ref_table.h"

#include "engine/robinson.h"

using namespace pbtest;

namespace {

constexpr double R = 6371000;
// PROJ's robin uses 1.3523 for the y factor; the program's is
// 0.5072 pi 0.8487 = 1.3523319842835606 (the central meridian 0.5072 of the
// equator, Robinson 1974). The reference y is rescaled by their ratio.
constexpr double y_ratio = 1.3523319842835606 / 1.3523;

auto fwd(double l0, double y0) {
  return [=](std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGrobin_f(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, l0, y0, n, i, o, s);
  };
}
auto inv(double l0, double y0) {
  return [=](std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGrobin_i(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, l0, y0, n, i, o, s);
  };
}
auto scl(double l0) {
  return [=](std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGrobin_s(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, l0, R, R, 0.0, 1.0, n,
              i, o, s);
  };
}

TEST(RobinsonProjection, ReproducesThePublishedTableOnTheTabulatedParallels) {
  // Robinson (1974), in Snyder and Voxland, USGS PP 1453 (1989), pp. 222-223:
  // on each tabulated parallel x = 0.8487 R X dlon and y = 1.3523319842835606 R Y.
  struct row {
    double lat, X, Y;
  };
  constexpr row rows[] = {{0, 1.0, 0.0},      {15, 0.9900, 0.1860}, {40, 0.9216, 0.4958},
                          {-55, 0.8350, -0.6769}, {75, 0.6732, 0.8936}, {-90, 0.5322, -1.0}};
  for (const auto& r : rows) {
    for (double lon : {-180.0, -37.0, 101.5}) {
      point_rec p{lon * deg, r.lat * deg, 0}, q;
      qor_status st = 0;
      fwd(0, 0)(1, &p, &q, &st);
      ASSERT_TRUE(qor_ok(st));
      EXPECT_NEAR(q.x * R, 0.8487 * r.X * lon * deg * R, 1e-6) << r.lat << " " << lon;
      EXPECT_NEAR(q.y * R, 1.3523319842835606 * r.Y * R, 1e-6) << r.lat << " " << lon;
    }
  }
}

TEST(RobinsonProjection, MatchesReferenceAtTheTabulatedParallels) {
  // On the tabulated parallels both use Robinson's values, and the parallel
  // scale k depends on X alone. PROJ's coefficients are rounded to six
  // figures, so its own nodes are off by up to 0.5 m (at 85 and 90 south,
  // where it evaluates the piece below at its end); hence 1 m here, with the
  // exact check above. h and s depend on the interpolation's slopes, which
  // the two choose apart.
  tolerances tol;
  tol.fwd_m = 1.0;
  tol.inv_m = 1.0;
  tol.scale = 5e-8;  // PROJ's k, from its rounded X, is off by up to 3e-8
  tol.ref_y_factor = y_ratio;
  tol.check_h_s = false;
  check_against("robin.tsv", "nodes", R, fwd(0, 0), inv(0, 0), scl(0), tol);
}

TEST(RobinsonProjection, BetweenTheParallelsWithinTheInterpolationDifference) {
  // Between the tabulated parallels the program interpolates by its clamped
  // spline and PROJ by its own cubics (the projection is defined only at the
  // nodes): within 62 degrees they differ by less than 14 m on the map, and
  // the scale factors by less than 6e-5.
  tolerances tol;
  tol.ref_y_factor = y_ratio;
  tol.fwd_m = 20;
  tol.inv_m = 20;
  tol.scale = 1e-4;
  check_against("robin.tsv", "between", R, fwd(20 * deg, 0), inv(20 * deg, 0), scl(20 * deg), tol);
}

TEST(RobinsonProjection, RoundTripAndLatitudeOfOrigin) {
  double y0 = 0;
  qor_status st = 0;
  QORcalc_robinson_const(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, -12 * deg,
                         &y0, &st);
  point_rec pts[4] = {{0.3, -12 * deg, 0}, {-2.9, 67.3 * deg, 0}, {3.1, -88 * deg, 0},
                      {1.0, 2.5 * deg, 0}};
  point_rec p[4], back[4];
  fwd(0.3, y0)(4, pts, p, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(p[0].x, 0, 1e-15);
  EXPECT_NEAR(p[0].y, 0, 1e-15);
  inv(0.3, y0)(4, p, back, &st);
  ASSERT_TRUE(qor_ok(st));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(back[i].x, pts[i].x, 1e-13) << i;
    EXPECT_NEAR(back[i].y, pts[i].y, 1e-13) << i;
  }
  // Off the outline: past the pole line, and past the edge.
  point_rec off[2] = {{0, 1.36, 0}, {2.75, 0, 0}}, o[2];
  inv(0, 0)(2, off, o, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(o[0].x, HUGE_VAL);
  EXPECT_EQ(o[1].y, HUGE_VAL);
}

TEST(RobinsonProjection, ScaleAgainstTheEllipsoid) {
  // CGrobin_s measures against the ellipsoid (a, ecc) with the plane radius R:
  // on the parallel k = R 0.8487 X / (N cos lat).
  const double a = 6378137, e2 = 0.00669438002290, ecc = std::sqrt(e2);
  for (double lat : {0.0, 25.0, 40.0, -65.0}) {
    point_rec p{0.4, lat * deg, 0}, ks;
    qor_status st = 0;
    CGrobin_s(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, 0, R, a, ecc, 1.0, 1, &p,
              &ks, &st);
    ASSERT_TRUE(qor_ok(st));
    const double X = CGrobin_cseval(std::fabs(lat) * deg, QORrobinson_nodes, QORrobinson_x_table,
                                    19, nullptr);
    const double s = std::sin(lat * deg);
    const double N = a / std::sqrt(1 - e2 * s * s);
    EXPECT_NEAR(ks.x, R * 0.8487 * X / (N * std::cos(lat * deg)), 1e-12) << lat;
  }
}

}  // namespace
