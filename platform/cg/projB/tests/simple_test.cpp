// Miller, Van der Grinten, Mollweide and Eckert IV (sphere) against PROJ.
#include "platform/cg/projB/tests/ref_table.h"

using namespace pbtest;

namespace {

constexpr double R = 6371000;

struct lon0_case {
  const char* source;  // case name in the family's table
  double lon0;         // degrees
};

TEST(MillerCyl, MatchesReferenceTables) {
  constexpr lon0_case cases[] = {{"greenwich", 0}, {"lon0_m100", -100}};
  for (const auto& c : cases) {
    const double l0 = c.lon0 * deg;
    check_against(
        "miller_cyl.tsv", c.source, R,
        [&](auto n, auto i, auto o, auto s) { CGmiller_cyl_f(l0, 0.0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGmiller_cyl_i(l0, 0.0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGmiller_cyl_s(1.0, n, i, o, s); });
  }
}

TEST(MillerCyl, SnyderNumericalExample) {
  // Snyder, Map Projections - A Working Manual (USGS PP 1395, 1987),
  // Appendix A, Miller cylindrical, sphere: R = 1, lon0 = 0, (50 N, 75 W):
  // x = -1.3089969, y = 0.9536371, h = 1.3054073, k = 1.5557238.
  point_rec p{-75 * deg, 50 * deg, 0}, xy, ks;
  qor_status st = 0;
  CGmiller_cyl_f(0, 0, 1, &p, &xy, &st);
  EXPECT_NEAR(xy.x, -1.3089969, 5e-8);
  EXPECT_NEAR(xy.y, 0.9536371, 5e-8);
  CGmiller_cyl_s(1.0, 1, &p, &ks, &st);
  EXPECT_NEAR(ks.x, 1.5557238, 5e-8);
  EXPECT_NEAR(ks.y, 1.3054073, 5e-8);
}

TEST(VanDerGrinten, MatchesReferenceTables) {
  // PROJ's own rounding (up to 3.5e-7 m at 10 degrees from the central
  // meridian, against the 60-digit evaluation) limits the scale factors
  // differenced from its output to about 5e-9; the strict check of the
  // scale is against vdg_hp.tsv below.
  tolerances tol;
  tol.scale = 5e-9;
  constexpr lon0_case cases[] = {{"greenwich", 0}, {"lon0_150", 150}};
  for (const auto& c : cases) {
    const double l0 = c.lon0 * deg;
    check_against(
        "vdg.tsv", c.source, R,
        [&](auto n, auto i, auto o, auto s) { CGvdg_f(l0, 0.0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGvdg_i(l0, 0.0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGvdg_s(1.0, l0, n, i, o, s); }, tol);
  }
}

TEST(VanDerGrinten, MatchesSnyderFormulasNearTheAxes) {
  // Near the central meridian and the equator, where PROJ's evaluation of
  // the printed formulas cancels, the reference is those formulas evaluated
  // in 60-digit arithmetic (vdg_hp.tsv).
  check_against(
      "vdg_hp.tsv", "snyder_hp", R,
      [&](auto n, auto i, auto o, auto s) { CGvdg_f(0.0, 0.0, n, i, o, s); },
      [&](auto n, auto i, auto o, auto s) { CGvdg_i(0.0, 0.0, n, i, o, s); },
      [&](auto n, auto i, auto o, auto s) { CGvdg_s(1.0, 0.0, n, i, o, s); });
}

TEST(VanDerGrinten, TrueScaleAlongTheEquator) {
  // Snyder 1987, Van der Grinten: the equator is true to scale, so the
  // parallel scale k there is 1 at every longitude.
  for (double lon : {-170.0, -90.0, -20.0, 5.0, 60.0, 140.0}) {
    point_rec p{lon * deg, 0, 0}, ks;
    qor_status st = 0;
    CGvdg_s(1.0, 0.0, 1, &p, &ks, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(ks.x, 1.0, 1e-11) << lon;
  }
}

TEST(Mollweide, PolesArePoints) {
  // The poles map to (0, +-sqrt2) on the unit sphere, whatever the longitude.
  for (double lon : {-2.0, 0.5, 3.0}) {
    point_rec p[2] = {{lon, std::numbers::pi / 2, 0}, {lon, -std::numbers::pi / 2, 0}};
    qor_status st = 0;
    CGmollweide_f(0, 0, 2, p, p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_EQ(p[0].x, 0);
    EXPECT_NEAR(p[0].y, std::numbers::sqrt2, 1e-15);
    EXPECT_NEAR(p[1].y, -std::numbers::sqrt2, 1e-15);
  }
}

TEST(Mollweide, MatchesReferenceTables) {
  constexpr lon0_case cases[] = {{"greenwich", 0}, {"lon0_m70", -70}};
  for (const auto& c : cases) {
    const double l0 = c.lon0 * deg;
    check_against(
        "mollweide.tsv", c.source, R,
        [&](auto n, auto i, auto o, auto s) { CGmollweide_f(l0, 0.0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGmollweide_i(l0, 0.0, n, i, o, s); }, nullptr);
  }
}

TEST(EckertIV, MatchesReferenceTables) {
  constexpr lon0_case cases[] = {{"greenwich", 0}, {"lon0_m70", -70}};
  for (const auto& c : cases) {
    const double l0 = c.lon0 * deg;
    check_against(
        "eckert_iv.tsv", c.source, R,
        [&](auto n, auto i, auto o, auto s) { CGeckertIV_f(l0, 0.0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGeckertIV_i(l0, 0.0, n, i, o, s); }, nullptr);
  }
}

// The constants routines give the plane y of lat0, which the forward
// subtracts, so the origin maps to (0, 0) and every y moves by the same amount.
TEST(PseudoCylindrical, LatitudeOfOriginShiftsY) {
  using c_fn = void (*)(double, double*, qor_status*);
  using f_fn = void (*)(double, double, std::int32_t, const point_rec*, point_rec*, qor_status*);
  struct fam {
    const char* source;
    c_fn c;
    f_fn f, i;
  };
  const fam fams[] = {{"Miller", CGmiller_cyl_c, CGmiller_cyl_f, CGmiller_cyl_i},
                      {"Mollweide", CGmollweide_c, CGmollweide_f, CGmollweide_i},
                      {"Eckert IV", CGeckertIV_c, CGeckertIV_f, CGeckertIV_i}};
  for (const auto& f : fams) {
    SCOPED_TRACE(f.source);
    double y0 = 0;
    qor_status st = 0;
    f.c(-35 * deg, &y0, &st);
    ASSERT_TRUE(qor_ok(st));
    point_rec pts[2] = {{0.3, -35 * deg, 0}, {1.0, 50 * deg, 0}}, a[2], b[2], back[2];
    f.f(0.3, y0, 2, pts, a, &st);
    ASSERT_TRUE(qor_ok(st));
    f.f(0.3, 0.0, 2, pts, b, &st);
    EXPECT_NEAR(a[0].x, 0, 1e-15);
    EXPECT_NEAR(a[0].y, 0, 1e-15);
    EXPECT_NEAR(a[1].y, b[1].y - y0, 1e-15);
    f.i(0.3, y0, 2, a, back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back[1].x, 1.0, 1e-14);
    EXPECT_NEAR(back[1].y, 50 * deg, 1e-14);
  }
  double y0 = 0;
  CGvdg_c(-35 * deg, &y0);
  point_rec o{0.3, -35 * deg, 0};
  qor_status st = 0;
  CGvdg_f(0.3, y0, 1, &o, &o, &st);
  EXPECT_NEAR(o.y, 0, 1e-15);
}

TEST(PseudoCylindrical, PointsOffTheMapFail) {
  // Beyond the outline (x past the edge, y past the pole): HUGE_VAL and the
  // failure status; the good point in the same call is still converted.
  point_rec q[3] = {{3.2, 0, 0}, {0, 1.5, 0}, {0.1, 0.1, 0}};
  point_rec o[3];
  qor_status st = 0;
  CGmollweide_i(0, 0, 3, q, o, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(o[0].x, HUGE_VAL);
  EXPECT_EQ(o[1].y, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(o[2].x));
  CGeckertIV_i(0, 0, 3, q, o, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(o[0].x, HUGE_VAL);
  EXPECT_EQ(o[1].y, HUGE_VAL);
  point_rec far{3.2, 0, 0};
  CGvdg_i(0, 0, 1, &far, o, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  CGmiller_cyl_i(0, 0, 1, q + 1, o, &st);
  EXPECT_TRUE(qor_ok(st));  // 1.5 is inside Miller's 2.30 of the pole line
  point_rec beyond{0, 2.31, 0};
  CGmiller_cyl_i(0, 0, 1, &beyond, o, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(o[0].y, HUGE_VAL);

  // Scale factors at a pole are undefined (the parallel has no length).
  point_rec pole{0.2, -std::numbers::pi / 2, 0}, ks;
  CGmiller_cyl_s(1.0, 1, &pole, &ks, &st);
  EXPECT_EQ(st, CG_E_SCALE_UNDEFINED);
  EXPECT_EQ(ks.x, HUGE_VAL);
  CGvdg_s(1.0, 0, 1, &pole, &ks, &st);
  EXPECT_EQ(st, CG_E_SCALE_UNDEFINED);
}

}  // namespace
