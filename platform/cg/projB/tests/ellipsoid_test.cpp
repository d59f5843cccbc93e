// Sinusoidal, orthographic, gnomonic, equidistant conic, Bonne and the
// rectified skew orthomorphic against PROJ, and published worked examples.
#include "platform/cg/projB/tests/ref_table.h"

using namespace pbtest;

namespace {

constexpr double R = 6371000;
constexpr double a_grs80 = 6378137;
const double e_grs80 = std::sqrt((1 / 298.257222101) * (2 - 1 / 298.257222101));

TEST(Sinusoidal, MatchesReferenceTables) {
  struct c {
    const char* source;
    double a, ecc, lon0;
  };
  const c cases[] = {{"grs80", a_grs80, e_grs80, 0},
                     {"grs80_m90", a_grs80, e_grs80, -90},
                     {"sphere", R, 0.0, 30}};
  for (const auto& k : cases) {
    double e2 = 0, m0 = 1;
    qor_status st = 0;
    CGsinusoidal_c(k.ecc, 0.0, &e2, &m0, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_EQ(m0, 0.0);
    const double l0 = k.lon0 * deg, ecc = k.ecc;
    check_against(
        "sinusoidal.tsv", k.source, k.a,
        [&](auto n, auto i, auto o, auto s) { CGsinusoidal_f(l0, 0, ecc, e2, m0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGsinusoidal_i(l0, 0, ecc, e2, m0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGsinusoidal_s(1.0, l0, e2, n, i, o, s); });
  }
}

TEST(Sinusoidal, SnyderNumericalExample) {
  // Snyder 1987 (USGS PP 1395), Appendix A, sinusoidal, ellipsoid: Clarke
  // 1866, lon0 = 90 W, (50 S, 75 W): x = 1,075,471.5 m, y = -5,540,628.0 m.
  const double a = 6378206.4, e2 = 0.00676866;
  double es = 0, m0 = 0;
  qor_status st = 0;
  CGsinusoidal_c(std::sqrt(e2), 0.0, &es, &m0, &st);
  point_rec p{-75 * deg, -50 * deg, 0}, q;
  CGsinusoidal_f(-90 * deg, 0, std::sqrt(e2), es, m0, 1, &p, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(q.x * a, 1075471.5, 0.05);
  EXPECT_NEAR(q.y * a, -5540628.0, 0.05);
}

TEST(Sinusoidal, LatitudeOfOriginAndEdges) {
  double e2 = 0, m0 = 0;
  qor_status st = 0;
  CGsinusoidal_c(e_grs80, 40 * deg, &e2, &m0, &st);
  point_rec o{0.2, 40 * deg, 0}, q;
  CGsinusoidal_f(0.2, 40 * deg, e_grs80, e2, m0, 1, &o, &q, &st);
  EXPECT_NEAR(q.x, 0, 1e-16);
  EXPECT_NEAR(q.y, 0, 1e-16);
  // Beyond the map's edge (x more than 180 degrees of the parallel) and past
  // the pole: refused.
  point_rec bad[2] = {{3.2, 0, 0}, {0, 1.6, 0}}, out[2];
  CGsinusoidal_i(0, 0, e_grs80, e2, 0.0, 2, bad, out, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(out[0].x, HUGE_VAL);
  EXPECT_EQ(out[1].x, HUGE_VAL);
}

struct centred_case {
  const char* source;
  double a, ecc, lon0, lat0;
};

TEST(Orthographic, MatchesReferenceTables) {
  const centred_case cases[] = {
      {"grs80_45n", a_grs80, e_grs80, 5, 45},
      {"grs80_30s", a_grs80, e_grs80, -60, -30},
      {"grs80_equator", a_grs80, e_grs80, 100, 0},
      {"grs80_north_pole", a_grs80, e_grs80, 0, 90},
      {"sphere_40n", R, 0.0, -100, 40},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.source);
    double c320, c328, c336, c352;
    qor_status st = 0;
    const double l0 = k.lon0 * deg, p0 = k.lat0 * deg, ecc = k.ecc, a = k.a;
    CGortho_c(ecc, l0, p0, &c320, &c328, &c336, &c352, &st);
    ASSERT_TRUE(qor_ok(st));
    // The scale routine is the sphere's: checked only on the sphere.
    const bool sphere = ecc == 0;
    check_against(
        "ortho.tsv", k.source, a,
        [&](auto n, auto i, auto o, auto s) {
          CGortho_f(a, ecc, l0, p0, c320, c328, c336, &c352, n, i, o, s);
        },
        [&](auto n, auto i, auto o, auto s) {
          CGortho_i(a, ecc, l0, p0, c320, c328, c336, &c352, n, i, o, s);
        },
        sphere ? point_fn([&](auto n, auto i, auto o, auto s) { CGortho_s(l0, p0, 1.0, n, i, o, s); })
               : point_fn());
  }
}

TEST(Orthographic, OffTheDiscAndBeyondTheHorizon) {
  double c320, c328, c336, c352;
  qor_status st = 0;
  CGortho_c(e_grs80, 0, 45 * deg, &c320, &c328, &c336, &c352, &st);
  // The antipode and a point just past the limb; the plane point off the disc.
  point_rec g[2] = {{std::numbers::pi, -45 * deg, 0}, {0, -45.001 * deg, 0}}, q[2];
  CGortho_f(1, e_grs80, 0, 45 * deg, c320, c328, c336, &c352, 2, g, q, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(q[0].x, HUGE_VAL);
  EXPECT_EQ(q[1].y, HUGE_VAL);
  point_rec off{0.8, 0.8, 0}, b;
  CGortho_i(1, e_grs80, 0, 45 * deg, c320, c328, c336, &c352, 1, &off, &b, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(b.x, HUGE_VAL);
  point_rec sc;
  CGortho_s(0, 45 * deg, 1.0, 1, g, &sc, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(sc.z, HUGE_VAL);
}

TEST(Gnomonic, MatchesReferenceTables) {
  const centred_case cases[] = {
      {"oblique_40n", R, 0, 10, 40}, {"equator", R, 0, -45, 0}, {"south_pole", R, 0, 0, -90}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.source);
    double s0, c0;
    qor_status st = 0;
    const double l0 = k.lon0 * deg, p0 = k.lat0 * deg;
    CGgnomon_c(p0, &s0, &c0, &st);
    ASSERT_TRUE(qor_ok(st));
    check_against(
        "gnomon.tsv", k.source, R,
        [&](auto n, auto i, auto o, auto s) { CGgnomon_f(l0, p0, s0, c0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGgnomon_i(l0, p0, s0, c0, n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGgnomon_s(l0, p0, 1.0, s0, c0, n, i, o, s); });
  }
}

TEST(Gnomonic, HemisphereEdgeFails) {
  double s0, c0;
  qor_status st = 0;
  CGgnomon_c(0, &s0, &c0, &st);
  // 90 degrees from the centre (on the edge) and the antipode.
  point_rec g[3] = {{std::numbers::pi / 2, 0, 0}, {std::numbers::pi, 0, 0}, {0.1, 0.1, 0}}, q[3];
  CGgnomon_f(0, 0, s0, c0, 3, g, q, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(q[0].x, HUGE_VAL);
  EXPECT_EQ(q[1].y, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(q[2].x));
  CGgnomon_s(0, 0, 1.0, s0, c0, 1, g + 1, q, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
}

TEST(EquidistantConic, MatchesReferenceTables) {
  struct c {
    const char* source;
    double lon0, lat0, stp1, stp2;
  };
  constexpr c cases[] = {{"usa", -96, 40, 20, 60},
                         {"south", 130, -25, -10, -40},
                         {"one_parallel", 10, 30, 45, 45}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.source);
    double n, G, rho0, b0, f[4], iv[4];
    qor_status st = 0;
    CGconic_c(e_grs80, k.lat0 * deg, k.stp1 * deg, k.stp2 * deg, &n, &G, &rho0, &b0, &f[0], &f[1],
              &f[2], &f[3], &iv[0], &iv[1], &iv[2], &iv[3], &st);
    ASSERT_TRUE(qor_ok(st));
    const double l0 = k.lon0 * deg;
    check_against(
        "conic.tsv", k.source, a_grs80,
        [&](auto m, auto i, auto o, auto s) {
          CGconic_f(l0, n, G, rho0, b0, f[0], f[1], f[2], f[3], m, i, o, s);
        },
        [&](auto m, auto i, auto o, auto s) {
          CGconic_i(l0, n, G, rho0, b0, iv[0], iv[1], iv[2], iv[3], m, i, o, s);
        },
        [&](auto m, auto i, auto o, auto s) {
          CGconic_s(e_grs80, 1.0, n, G, b0, f[0], f[1], f[2], f[3], m, i, o, s);
        });
  }
}

TEST(EquidistantConic, ParallelsSymmetricAboutTheEquatorDefineNoCone) {
  double v[12];
  qor_status st = 0;
  CGconic_c(e_grs80, 0, 30 * deg, -30 * deg, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
            &v[7], &v[8], &v[9], &v[10], &v[11], &st);
  EXPECT_EQ(st, CG_E_BAD_PROJ_PARAM);
}

TEST(Bonne, MatchesReferenceTables) {
  struct c {
    const char* source;
    double lon0, lat0;
  };
  constexpr c cases[] = {{"lat45", 10, 45}, {"lat_s30", -60, -30}, {"werner", 0, 90}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.source);
    double lat0 = k.lat0 * deg, e2, c320, c328;
    qor_status st = 0;
    CGbonne_c(e_grs80, &lat0, &e2, &c320, &c328, &st);
    ASSERT_TRUE(qor_ok(st));
    const double l0 = k.lon0 * deg;
    check_against(
        "bonne.tsv", k.source, a_grs80,
        [&](auto m, auto i, auto o, auto s) {
          CGbonne_f(l0, lat0, e_grs80, e2, c320, c328, m, i, o, s);
        },
        [&](auto m, auto i, auto o, auto s) {
          CGbonne_i(l0, lat0, e_grs80, e2, c320, c328, m, i, o, s);
        },
        [&](auto m, auto i, auto o, auto s) { CGbonne_s(1.0, lat0, l0, e2, c328, m, i, o, s); });
  }
}

TEST(Bonne, StandardParallelOnTheEquatorIsRefused) {
  double lat0 = 0, e2, c320, c328;
  qor_status st = 0;
  CGbonne_c(e_grs80, &lat0, &e2, &c320, &c328, &st);
  EXPECT_EQ(st, CG_E_BAD_PROJ_PARAM);
}

struct rso_case {
  const char* source;
  double a, rf, lon0, lat0, az;
};

TEST(RectifiedSkewOrthomorphic, MatchesReferenceTables) {
  const rso_case cases[] = {
      {"borneo", 6377298.556, 300.8017, 115, 4, 53 + 18 / 60.0 + 56.9537 / 3600},
      {"south", a_grs80, 298.257222101, 140, -20, -30},
      {"alpha_120", a_grs80, 298.257222101, -20, 35, 120},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.source);
    const double f = 1 / k.rf, ecc = std::sqrt(f * (2 - f));
    const double l0 = k.lon0 * deg, p0 = k.lat0 * deg, az = k.az * deg;
    double c384, c392, c416, c400;
    qor_status st = 0;
    CGrso_c(ecc, l0, p0, az, &c384, &c392, &c416, &c400, &st);
    ASSERT_TRUE(qor_ok(st));
    check_against(
        "rso.tsv", k.source, k.a,
        [&](auto m, auto i, auto o, auto s) { CGrso_f(c400, az, c384, c392, c416, ecc, m, i, o, s); },
        [&](auto m, auto i, auto o, auto s) { CGrso_i(c400, az, c384, c392, c416, ecc, m, i, o, s); },
        [&](auto m, auto i, auto o, auto s) {
          CGrso_s(ecc, 1.0, p0, l0, az, c400, c384, c392, c416, m, i, o, s);
        });
  }
}

TEST(RectifiedSkewOrthomorphic, DefaultsAndGuidanceNoteExample) {
  // The defaults are the Borneo RSO (Timbalai 1948); its worked example in
  // IOGP Guidance Note 7-2, Hotine oblique Mercator variant B: (5 23 14.1129 N,
  // 115 48 19.8196 E) -> E = 679245.73 m, N = 596562.78 m.
  double lon0, lat0, az, fe, fn, srf;
  qor_status st = 0;
  CGrso_param(&lon0, &lat0, &az, &fe, &fn, &srf, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(srf, 0.99984);
  const double a = 6377298.556, f = 1 / 300.8017, ecc = std::sqrt(f * (2 - f));
  double c384, c392, c416, c400;
  CGrso_c(ecc, lon0, lat0, az, &c384, &c392, &c416, &c400, &st);
  ASSERT_TRUE(qor_ok(st));
  point_rec p{(115 + 48 / 60.0 + 19.8196 / 3600) * deg, (5 + 23 / 60.0 + 14.1129 / 3600) * deg, 0};
  point_rec q;
  CGrso_f(c400, az, c384, c392, c416, ecc, 1, &p, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  const double r = srf * a;
  EXPECT_NEAR(fe + r * q.x, 679245.73, 0.005);
  EXPECT_NEAR(fn + r * q.y, 596562.78, 0.005);
  // The centre maps to the false origin.
  point_rec c{lon0, lat0, 0};
  CGrso_f(c400, az, c384, c392, c416, ecc, 1, &c, &q, &st);
  EXPECT_NEAR(q.x, 0, 1e-15);
  EXPECT_NEAR(q.y, 0, 1e-15);
}

TEST(RectifiedSkewOrthomorphic, BadDefinitionsAndInfinitePoints) {
  double c[4];
  qor_status st = 0;
  CGrso_c(e_grs80, 0, 90 * deg, 0.5, &c[0], &c[1], &c[2], &c[3], &st);
  EXPECT_EQ(st, CG_E_BAD_PROJ_PARAM);  // centre at a pole
  CGrso_c(e_grs80, 0, 10 * deg, 90 * deg, &c[0], &c[1], &c[2], &c[3], &st);
  EXPECT_EQ(st, CG_E_BAD_PROJ_PARAM);  // initial line along the parallel
  CGrso_c(e_grs80, 0, 10 * deg, 30 * deg, &c[0], &c[1], &c[2], &c[3], &st);
  ASSERT_TRUE(qor_ok(st));
  // A pole has no finite image (the conformal sphere's pole goes to infinity).
  point_rec q;
  point_rec pole{0.3, std::numbers::pi / 2, 0};
  CGrso_f(c[3], 30 * deg, c[0], c[1], c[2], e_grs80, 1, &pole, &q, &st);
  EXPECT_EQ(st, CG_E_OUTSIDE_DOMAIN);
  EXPECT_EQ(q.x, HUGE_VAL);
}

}  // namespace
