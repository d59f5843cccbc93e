// The projection dispatcher end to end from the record: constants, forward
// and inverse with the plane scaling and false origin, against PROJ output
// recorded by tools/refdata/engine.py; and the engine's own rules.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/robinson.h"
#include "engine_fixture.h"
#include "qor/status_services.h"

using namespace etest;

namespace {

struct ref_case {
  const char* source;  // case name of engine_ref.tsv
  cs_rec rec;
  double tol_m;
};

std::map<std::string, ref_case> ref_cases() {
  std::map<std::string, ref_case> m;
  m["utm33"] = {"UTM zone 33 north, WGS 84", make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0), 1e-3};
  cs_rec ca = make_rec(2, GRS80, -120.5, 36.5, 1.0, 2000000, 500000);
  set_parallels(ca, 38.43333333333333, 37.06666666666667);
  m["spcs_ca3"] = {"state plane NAD 83 California 3 (Lambert)", ca, 1e-3};
  m["spcs_al_e"] = {"state plane NAD 83 Alabama East (transverse Mercator)",
                    make_rec(6, GRS80, -85.83333333333333, 30.5, 0.99996, 200000, 0), 1e-3};
  m["merc"] = {"Mercator", make_rec(1, WGS84, 10, 0, 1.0, 0, 0), 1e-3};
  cs_rec aea = make_rec(12, GRS80, -96, 23, 1.0, 0, 0);
  set_parallels(aea, 29.5, 45.5);
  m["albers"] = {"Albers conterminous US", aea, 1e-3};
  m["nzmg"] = {"New Zealand map grid", make_rec(14, INTL, 173, -41, 1.0, 2510000, 6023150), 1e-3};
  // PROJ's Robinson rounds its coefficients (see the library's Robinson
  // tests); here only the sphere radius and sign through the dispatcher
  // are checked, with the y factor rescaled to the program's.
  cs_rec rob = make_rec(24, ellipsoid{6371000.0, 0.0}, 0, 0, 1.0, 0, 0);
  m["robin"] = {"Robinson, sphere 6371000", rob, 1.0};
  return m;
}

TEST(ProjEngineReference, ForwardAndInverseThroughTheRecordMatchProj) {
  auto cases = ref_cases();
  for (auto& [name, c] : cases) {
    qor_status st = 0;
    QORcalc_cs_constants(&c.rec, QOR_CONST_SECONDARY, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
  }
  const auto rows = read_tsv(QOR_TEST_SOURCE_DIR "/tests/data/engine_ref.tsv");
  ASSERT_GT(rows.size(), 20u);
  for (const auto& row : rows) {
    ref_case& c = cases.at(row[0]);
    const double lon = std::stod(row[1]), lat = std::stod(row[2]);
    double E = std::stod(row[3]), N = std::stod(row[4]);
    if (row[0] == "robin") N *= 1.3523319842835606 / 1.3523;
    point_rec g{lon * deg, lat * deg, 12.5}, p{}, back{};
    qor_status st = 0;
    QORllh_to_enh(&c.rec, 1, &g, &p, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source << " " << lon << " " << lat;
    EXPECT_NEAR(p.x, E, c.tol_m) << c.source << " " << lon << " " << lat;
    EXPECT_NEAR(p.y, N, c.tol_m) << c.source << " " << lon << " " << lat;
    EXPECT_EQ(p.z, 12.5) << c.source;
    // Inverse from PROJ's own E, N.
    point_rec q{E, N, 3.0};
    QORenh_to_llh(&c.rec, 1, &q, &back, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
    const double tol = (c.tol_m < 0.01 ? 1e-3 : c.tol_m) / 6.4e6;  // metres on the ground
    EXPECT_NEAR(back.x, g.x, tol / std::cos(g.y)) << c.source << " " << lon << " " << lat;
    EXPECT_NEAR(back.y, g.y, tol) << c.source << " " << lon << " " << lat;
    EXPECT_EQ(back.z, 3.0);
    // Round trip of our own forward: 0.1 mm.
    QORenh_to_llh(&c.rec, 1, &p, &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.x * std::cos(g.y) * 6.4e6, g.x * std::cos(g.y) * 6.4e6, 1e-4) << c.source;
    EXPECT_NEAR(back.y * 6.4e6, g.y * 6.4e6, 1e-4) << c.source;
  }
}

TEST(ProjEngineReference, GeographicToDesignAndProjectedThroughTheChain) {
  // UTM 33 as the primary of a design file with global origin (1e6, 2e6,
  // 0) UORs, 1000 UORs a metre: geographic -> design -> projected.
  cs_rec r = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  r.dgn_hdr_info.global_origin[0] = 1e6;
  r.dgn_hdr_info.global_origin[1] = 2e6;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  const point_rec g[] = {{12.1 * deg, 47.3 * deg, 100.0}, {17.9 * deg, 61.0 * deg, -5.0}};
  const point_rec enh[] = {{280770.355361, 5242581.962943, 100.0},
                           {656813.437766, 6766259.387866, -5.0}};  // engine_ref.tsv
  point_rec d[2], p[2];
  QORtransform_points(&r, nullptr, nullptr, 2, QOR_SEL_GEOGRAPHIC, g, QOR_SEL_DESIGN, d, &st);
  ASSERT_TRUE(qor_ok(st));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(d[i].x, 1e6 + 1000 * enh[i].x, 1.0);  // 1 mm
    EXPECT_NEAR(d[i].y, 2e6 + 1000 * enh[i].y, 1.0);
    EXPECT_NEAR(d[i].z, 1000 * g[i].z, 1e-9);
  }
  QORtransform_points(&r, &r, nullptr, 2, QOR_SEL_DESIGN, d, QOR_SEL_PROJECTED, p, &st);
  ASSERT_TRUE(qor_ok(st));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(p[i].x, enh[i].x, 1e-3);
    EXPECT_NEAR(p[i].y, enh[i].y, 1e-3);
    EXPECT_NEAR(p[i].z, g[i].z, 1e-9);
  }
  QORtransform_points(&r, nullptr, nullptr, 2, QOR_SEL_DESIGN, d, QOR_SEL_GEOGRAPHIC, p, &st);
  ASSERT_TRUE(qor_ok(st));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(p[i].x, g[i].x, 1e-11);
    EXPECT_NEAR(p[i].y, g[i].y, 1e-11);
  }
}

TEST(ProjEngineScales, PointScalesOfDesignPointsMatchReference) {
  // k, h, s of the library's reference tables (PROJ, differentiated by
  // tools/refdata/projA.py), reached from design points of the primary.
  struct scase {
    const char* source;
    const char* file;
    const char* command;
    cs_rec rec;
  };
  cs_rec l93 = make_rec(2, GRS80, 3, 46.5, 1.0, 700000, 6600000);
  set_parallels(l93, 49, 44);
  scase cases[] = {
      {"UTM 31 north", "t_merc.tsv", "+proj=utm +zone=31 +ellps=WGS84",
       make_rec(8, WGS84, 3, 0, 0.9996, 500000, 0)},
      {"Lambert 93", "lam.tsv",
       "+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80",
       l93},
  };
  for (auto& c : cases) {
    qor_status st = 0;
    QORcalc_cs_constants(&c.rec, QOR_CONST_PRIMARY, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
    int n = 0;
    for (const auto& row :
         read_tsv(std::string(QOR_TEST_SOURCE_DIR "/../platform/cg/projA/tests/data/") + c.file)) {
      if (row[0] != c.command || row[5] == "-") continue;
      const double lat = std::stod(row[2]);
      if (std::fabs(lat) > 84) continue;
      point_rec g{std::stod(row[1]) * deg, lat * deg, 0}, d{}, k{};
      QORcs_to_dgn(&c.rec, 1, COORD_GEOGRAPHIC, &g, &d, &st);
      ASSERT_TRUE(qor_ok(st)) << c.source;
      QORcalc_point_scales(&c.rec, 1, &d, &k, &st);
      ASSERT_TRUE(qor_ok(st)) << c.source;
      EXPECT_NEAR(k.x, std::stod(row[5]), 1e-9) << c.source << " " << row[1] << " " << row[2];
      EXPECT_NEAR(k.y, std::stod(row[6]), 1e-9) << c.source << " " << row[1] << " " << row[2];
      EXPECT_NEAR(k.z, std::stod(row[7]), 2e-9) << c.source << " " << row[1] << " " << row[2];
      ++n;
    }
    EXPECT_GT(n, 5) << c.source;
  }
}

TEST(ProjEngineScales, JacobianRouteForAProjectionWithoutScaleRoutine) {
  // Mollweide has no scale routine: k h s from the numerical Jacobian. It
  // is equal-area, so s = 1 on its sphere; on the equator at the central
  // meridian h = k, and k = 2 sqrt(2) / pi (Snyder, PP 1395, p. 251).
  cs_rec r = make_rec(31, ellipsoid{6371000.0, 0.0}, 0, 0, 1.0, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  const point_rec g[] = {{0, 0, 0}, {40 * deg, 30 * deg, 0}};
  point_rec d[2], k[2];
  QORcs_to_dgn(&r, 2, COORD_GEOGRAPHIC, g, d, &st);
  ASSERT_TRUE(qor_ok(st));
  QORcalc_point_scales(&r, 2, d, k, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(k[0].x, 2 * std::sqrt(2.0) / M_PI, 1e-8);
  EXPECT_NEAR(k[0].z, 1.0, 1e-8);
  EXPECT_NEAR(k[1].z, 1.0, 1e-8);
}

TEST(ProjEngineRules, VersionTwoRecordsCarryThePrimeMeridian) {
  const double delta = 2.5 * deg;
  cs_rec cur = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&cur, QOR_CONST_SECONDARY, &st);
  cs_rec old = cur;
  old.version = 2;
  old.grnwich_offset = delta;
  const point_rec g{11.0 * deg, 48.0 * deg, 7.0};
  const point_rec gs{g.x + delta, g.y, g.z};
  point_rec a{}, b{}, back{};
  QORproj_forward(&old, 1, &g, &a, &st);
  ASSERT_TRUE(qor_ok(st));
  QORproj_forward(&cur, 1, &gs, &b, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_DOUBLE_EQ(a.x, b.x);
  EXPECT_DOUBLE_EQ(a.y, b.y);
  EXPECT_EQ(a.z, 7.0);
  QORproj_inverse(&old, 1, &a, &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(back.x, g.x, 1e-13);
  EXPECT_NEAR(back.y, g.y, 1e-13);
  EXPECT_EQ(back.z, 7.0);
}

TEST(ProjEngineRules, NewZealandScaleRadiusCarriesTheGridFactor) {
  cs_rec r = make_rec(14, INTL, 173, -41, 1.0, 2510000, 6023150);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(r.scale_matrix[0], 1.0 * INTL.a * 0.7558038420787426);
  EXPECT_EQ(r.scale_matrix[3], r.scale_matrix[0]);
  EXPECT_EQ(r.scale_matrix_inv[0], 1.0 / r.scale_matrix[0]);
}

TEST(ProjEngineRules, SphereProjectionsScaleBySphereRadius) {
  // Sphere model 4 keeps the keyed radius; model 0 re-applies R = a.
  cs_rec r = make_rec(28, WGS84, 0, 0, 0.5, 0, 0);
  r.spher_model = 4;
  r.R = 6371007.0;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  EXPECT_EQ(r.scale_matrix[0], 0.5 * 6371007.0);
  r.spher_model = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  EXPECT_EQ(r.R, WGS84.a);
  EXPECT_EQ(r.scale_matrix[0], 0.5 * WGS84.a);
  cs_rec t = make_rec(8, WGS84, 0, 0, 0.9996, 0, 0);
  QORcalc_cs_constants(&t, QOR_CONST_SECONDARY, &st);
  EXPECT_EQ(t.scale_matrix[0], 0.9996 * WGS84.a);
}

TEST(ProjEngineRules, GeocentricSystemScalesAreExactlyOne) {
  cs_rec r = make_rec(17, WGS84, 0, 0, 1.0, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  const point_rec d[] = {{6378137e3, 0, 0}, {0, 6378137e3, 1e6}};
  point_rec k[2];
  QORcalc_point_scales(&r, 2, d, k, &st);
  ASSERT_TRUE(qor_ok(st));
  for (const auto& p : k) {
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 1.0);
    EXPECT_EQ(p.z, 1.0);
  }
}

TEST(ProjEngineRules, LambertRhoAtThePoleAndTheEquator) {
  double rho = -1;
  QORlambert_rho(0.0818191908426, M_PI / 2 - 1e-8, 1.7, 0.6, &rho);
  EXPECT_EQ(rho, 0.0);
  QORlambert_rho(0.0818191908426, -M_PI / 2 + 1e-8, 1.7, -0.6, &rho);
  EXPECT_EQ(rho, 0.0);
  QORlambert_rho(0.0818191908426, 0.0, 1.7, 0.6, &rho);
  EXPECT_DOUBLE_EQ(rho, 1.7);
}

TEST(ProjEngineRules, FootpointCoefficients) {
  double c1 = 1, c2 = 1, c3 = 1;
  QORtm_footpoint_coefs(0.0, &c1, &c2, &c3);
  EXPECT_EQ(c1, 0.0);
  EXPECT_EQ(c2, 0.0);
  EXPECT_EQ(c3, 0.0);
  // Clarke 1866, Snyder PP 1395 p. 64 (e1 = 0.001697916).
  QORtm_footpoint_coefs(0.00676866, &c1, &c2, &c3);
  EXPECT_NEAR(c1, 1.5 * 0.001697916 - 27.0 / 32 * std::pow(0.001697916, 3), 1e-9);
}

TEST(ProjEngineRules, RobinsonConstantIsOddInLatitude) {
  cs_rec n = make_rec(24, ellipsoid{6371000.0, 0}, 0, 30, 1.0, 0, 0);
  cs_rec s = make_rec(24, ellipsoid{6371000.0, 0}, 0, -30, 1.0, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&n, QOR_CONST_SECONDARY, &st);
  QORcalc_cs_constants(&s, QOR_CONST_SECONDARY, &st);
  EXPECT_NE(QORcs_f64<400>(n), 0.0);
  EXPECT_EQ(QORcs_f64<400>(s), -QORcs_f64<400>(n));
}

TEST(ProjEngineRules, ForwardCopyKeepsHeightsAndLeavesInput) {
  struct fcase {
    const char* source;
    cs_rec rec;
  };
  fcase cases[] = {{"transverse Mercator", make_rec(6, WGS84, 9, 0, 0.9996, 500000, 0)},
                   {"Mercator", make_rec(1, WGS84, 0, 0, 1, 0, 0)},
                   {"New Zealand map grid", make_rec(14, INTL, 173, -41, 1, 0, 0)}};
  for (auto& c : cases) {
    qor_status st = 0;
    QORcalc_cs_constants(&c.rec, QOR_CONST_SECONDARY, &st);
    const point_rec in[] = {{c.rec.lon0 + 0.01, c.rec.lat0 + 0.02, 11.0},
                            {c.rec.lon0 - 0.02, c.rec.lat0 - 0.01, -4.5}};
    point_rec copy[2];
    std::memcpy(copy, in, sizeof in);
    point_rec out[2] = {};
    QORproj_forward(&c.rec, 2, in, out, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
    EXPECT_EQ(std::memcmp(copy, in, sizeof in), 0) << c.source;
    EXPECT_EQ(out[0].z, 11.0) << c.source;
    EXPECT_EQ(out[1].z, -4.5) << c.source;
    // In place gives the same plane coordinates.
    QORproj_forward(&c.rec, 2, copy, copy, &st);
    EXPECT_EQ(copy[0].x, out[0].x) << c.source;
    EXPECT_EQ(copy[1].y, out[1].y) << c.source;
  }
}

TEST(ProjEngineRules, ConstantsModes) {
  cs_rec base = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  base.dgn_matrix[0] = base.dgn_matrix[3] = 42.0;
  base.dgn_matrix_inv[0] = base.dgn_matrix_inv[3] = 1 / 42.0;
  base.dgn_x0 = 5.0;
  base.dgn_y0 = 6.0;
  base.version = 1;
  qor_status st = 0;

  cs_rec sec = base;
  QORcalc_cs_constants(&sec, QOR_CONST_SECONDARY, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(sec.dgn_matrix[0], 42.0);
  EXPECT_EQ(sec.dgn_x0, 5.0);
  EXPECT_EQ(sec.dgn_y0, 6.0);
  EXPECT_EQ(sec.dgn_matrix_frozen, 0);
  EXPECT_EQ(sec.version, 7);

  cs_rec fit = base;
  QORcalc_cs_constants(&fit, QOR_CONST_FITTED, &st);
  EXPECT_EQ(fit.dgn_matrix[0], 42.0);
  EXPECT_EQ(fit.dgn_x0, 5.0);
  EXPECT_EQ(fit.dgn_matrix_frozen, 1);
  // A frozen primary keeps its fitted mapping.
  QORcalc_cs_constants(&fit, QOR_CONST_PRIMARY, &st);
  EXPECT_EQ(fit.dgn_matrix[0], 42.0);
  EXPECT_EQ(fit.dgn_y0, 6.0);

  cs_rec prim = base;
  QORcalc_cs_constants(&prim, QOR_CONST_PRIMARY, &st);
  EXPECT_DOUBLE_EQ(prim.dgn_matrix[0], 1000.0 * 0.9996 * WGS84.a);
  EXPECT_EQ(prim.dgn_x0, 1000.0 * 500000);
  EXPECT_EQ(prim.version, 7);

  QORcalc_cs_constants(&prim, 0, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

TEST(ProjEngineRules, AlgorithmsWithoutRoutinesAreRefused) {
  struct rcase {
    const char* source;
    std::int16_t alg;
  };
  constexpr rcase cases[] = {{"unused code 7", 7}, {"unused code 30", 30}, {"code 0", 0},
                             {"code 50", 50}, {"paper-only 33", 33}};
  for (const auto& c : cases) {
    cs_rec r = make_rec(c.alg, WGS84, 0, 0, 1, 0, 0);
    qor_status st = 0;
    QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << c.source;
    EXPECT_EQ(r.version, 7) << c.source;
    EXPECT_EQ(r.scale_matrix[0], WGS84.a) << c.source;
  }
  for (std::int16_t alg : {7, 17, 18, 34, 48, 50}) {
    cs_rec r = make_rec(alg, WGS84, 0, 0, 1, 0, 0);
    point_rec p{0.1, 0.1, 0}, q{};
    qor_status st = 0;
    QORproj_forward(&r, 1, &p, &q, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << alg;
    QORproj_inverse(&r, 1, &p, &q, &st);
    EXPECT_FALSE(qor_ok(st)) << alg;
  }
}

TEST(ProjEngineRules, ForwardFailureIsReportedNotANumber) {
  // Mercator at the pole: the failure status, never a finite wrong value.
  cs_rec r = make_rec(1, WGS84, 0, 0, 1, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  point_rec p{0.1, M_PI / 2, 0}, q{};
  QORproj_forward(&r, 1, &p, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_FALSE(std::isfinite(q.y) && std::fabs(q.y) < 1e6);
}

}  // namespace
