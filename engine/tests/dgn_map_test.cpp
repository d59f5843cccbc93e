// Design-file mapping and conversions between the kinds of one system.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "qor/status_engine.h"

using namespace etest;

namespace {

// A UTM 33 primary of a 3-D design file: global origin (1e6, -2e6, 5e4)
// UORs, map scale 1:2000, 1000 UORs a metre.
cs_rec utm_primary(double fe = 500000) {
  cs_rec r = make_rec(8, WGS84, 15, 0, 0.9996, fe, 0);
  r.map_scale = 1.0 / 2000;
  r.dgn_hdr_info.is_3d = 1;
  r.dgn_hdr_info.global_origin[0] = 1e6;
  r.dgn_hdr_info.global_origin[1] = -2e6;
  r.dgn_hdr_info.global_origin[2] = 5e4;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  return r;
}

TEST(DesignMapping, BuiltMappingPlacesEastingsFromTheGlobalOriginWhateverTheFalseEasting) {
  for (double fe : {0.0, 500000.0, -123456.5}) {
    cs_rec r = utm_primary(fe);
    EXPECT_EQ(r.dgn_z0, 5e4);
    const point_rec enh{fe + 1234.5, 5.4e6, 10.0};
    point_rec d{};
    qor_status st = 0;
    QORcs_to_dgn(&r, 1, COORD_PROJECTED, &enh, &d, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(d.x, 1e6 + r.map_scale * 1000 * enh.x, 1e-6) << fe;
    EXPECT_NEAR(d.y, -2e6 + r.map_scale * 1000 * enh.y, 1e-6) << fe;
    EXPECT_NEAR(d.z, 5e4 + 1000 * 10.0, 1e-9);
    point_rec back{};
    QORdgn_to_cs(&r, 1, &d, COORD_PROJECTED, &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.x, enh.x, 1e-7);
    EXPECT_NEAR(back.y, enh.y, 1e-7);
    EXPECT_NEAR(back.z, enh.z, 1e-12);
  }
}

TEST(DesignMapping, FittedMatrixAndPlaneOffsetsApply) {
  cs_rec r = utm_primary();
  // A rotated fit: plane (u, v) -> design through a general matrix.
  const double m00 = 3e9, m10 = 1e8, m01 = -2e8, m11 = 2.9e9;
  const double det = m00 * m11 - m01 * m10;
  r.dgn_matrix[0] = m00; r.dgn_matrix[1] = m10; r.dgn_matrix[2] = m01; r.dgn_matrix[3] = m11;
  r.dgn_matrix_inv[0] = m11 / det; r.dgn_matrix_inv[1] = -m10 / det;
  r.dgn_matrix_inv[2] = -m01 / det; r.dgn_matrix_inv[3] = m00 / det;
  r.plane_p0 = 0.001;
  r.plane_q0 = -0.002;
  const point_rec uv{0.01, 0.8, 2.0};
  point_rec d{}, back{};
  qor_status st = 0;
  QORplane_to_dgn(&r, 1, &uv, &d, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_DOUBLE_EQ(d.x, r.dgn_x0 + m00 * (0.01 - 0.001) + m01 * (0.8 + 0.002));
  EXPECT_DOUBLE_EQ(d.y, r.dgn_y0 + m10 * (0.01 - 0.001) + m11 * (0.8 + 0.002));
  QORdgn_to_plane(&r, 1, &d, &back, &st);
  EXPECT_NEAR(back.x, uv.x, 1e-15);
  EXPECT_NEAR(back.y, uv.y, 1e-15);
  EXPECT_NEAR(back.z, uv.z, 1e-12);
}

TEST(DesignMapping, GeographicSystemMapsRadiansByUorsIndependentOfMapScale) {
  for (double scale : {1.0, 1.0 / 50000}) {
    cs_rec r = make_rec(18, WGS84, 0, 0, 1, 0, 0);
    r.uor_per_m = 1e7;  // UORs per radian
    r.map_scale = scale;
    qor_status st = 0;
    QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
    const point_rec g{0.3, -0.2, 12.0};
    point_rec d{}, back{};
    QORcs_to_dgn(&r, 1, COORD_GEOGRAPHIC, &g, &d, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_DOUBLE_EQ(d.x, r.dgn_x0 + 1e7 * 0.3);
    EXPECT_DOUBLE_EQ(d.y, r.dgn_y0 - 1e7 * 0.2);
    QORdgn_to_cs(&r, 1, &d, COORD_GEOGRAPHIC, &back, &st);
    EXPECT_NEAR(back.x, g.x, 1e-15);
    EXPECT_NEAR(back.z, g.z, 1e-12);
  }
}

TEST(DesignMapping, GeocentricSystemAgainstRecordedGeocentricCoordinates) {
  cs_rec r = make_rec(17, WGS84, 0, 0, 1, 0, 0);
  r.map_scale = 0.5;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  for (const auto& row : read_tsv(QOR_TEST_SOURCE_DIR "/tests/data/engine_geocent.tsv")) {
    const point_rec g{std::stod(row[0]) * deg, std::stod(row[1]) * deg, std::stod(row[2])};
    const double X = std::stod(row[3]), Y = std::stod(row[4]), Z = std::stod(row[5]);
    point_rec d{}, back{};
    QORcs_to_dgn(&r, 1, COORD_GEOGRAPHIC, &g, &d, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(d.x, r.dgn_x0 + X * 0.5 * 1000, 1.0);  // 2 mm
    EXPECT_NEAR(d.y, r.dgn_y0 + Y * 0.5 * 1000, 1.0);
    EXPECT_NEAR(d.z, r.dgn_z0 + Z * 0.5 * 1000, 1.0);
    QORdgn_to_cs(&r, 1, &d, COORD_GEOGRAPHIC, &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.y, g.y, 1e-12);
    EXPECT_NEAR(back.z, g.z, 1e-6);
  }
}

TEST(DesignMapping, LegacyRecordCarriesThePrimeMeridianIntoTheDesign) {
  const double delta = -1.25 * deg;
  cs_rec cur = utm_primary();
  cs_rec old = cur;
  old.version = 1;
  old.grnwich_offset = delta;
  const point_rec g{13.0 * deg, 52.0 * deg, 40.0};
  const point_rec gs{g.x + delta, g.y, g.z};
  point_rec a{}, b{}, back{};
  qor_status st = 0;
  QORcs_to_dgn(&old, 1, COORD_GEOGRAPHIC, &g, &a, &st);
  ASSERT_TRUE(qor_ok(st));
  QORcs_to_dgn(&cur, 1, COORD_GEOGRAPHIC, &gs, &b, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(a.x, b.x, 1e-6);
  EXPECT_NEAR(a.y, b.y, 1e-6);
  EXPECT_NEAR(a.z, b.z, 1e-9);
  QORdgn_to_cs(&old, 1, &a, COORD_GEOGRAPHIC, &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(back.x, g.x, 1e-12);
  EXPECT_NEAR(back.y, g.y, 1e-12);
  EXPECT_NEAR(back.z, g.z, 1e-9);
  // Projected coordinates of the legacy record are those of the current
  // record at the shifted longitude.
  point_rec e_old{}, e_cur{};
  QORdgn_to_cs(&old, 1, &a, COORD_PROJECTED, &e_old, &st);
  ASSERT_TRUE(qor_ok(st));
  QORcs_to_dgn(&cur, 1, COORD_GEOGRAPHIC, &gs, &b, &st);
  QORdgn_to_cs(&cur, 1, &b, COORD_PROJECTED, &e_cur, &st);
  EXPECT_NEAR(e_old.x, e_cur.x, 1e-6);
  EXPECT_NEAR(e_old.y, e_cur.y, 1e-6);
}

TEST(DesignMapping, LegacyRecordProjectsFromItsStoredOriginCopies) {
  // The legacy mapping of a Mercator takes the longitude of origin from the
  // copy at 88 made by the constants computation, not from lon0.
  cs_rec cur = make_rec(1, WGS84, 10, 0, 1, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&cur, QOR_CONST_PRIMARY, &st);
  cs_rec old = cur;
  old.version = 1;
  old.lon0 = 20 * deg;  // edited after the constants: not used by the legacy mapping
  const point_rec g{12 * deg, 40 * deg, 0};
  point_rec a{}, b{};
  QORcs_to_dgn(&old, 1, COORD_GEOGRAPHIC, &g, &a, &st);
  ASSERT_TRUE(qor_ok(st));
  QORcs_to_dgn(&cur, 1, COORD_GEOGRAPHIC, &g, &b, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(a.x, b.x, 1e-6);
  EXPECT_NEAR(a.y, b.y, 1e-6);
  // Algorithms outside the legacy set are refused.
  cs_rec sinu = make_rec(26, WGS84, 0, 0, 1, 0, 0);
  QORcalc_cs_constants(&sinu, QOR_CONST_PRIMARY, &st);
  sinu.version = 1;
  QORcs_to_dgn(&sinu, 1, COORD_GEOGRAPHIC, &g, &a, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

TEST(DesignMapping, RefusalsAndCopies) {
  cs_rec geo = make_rec(18, WGS84, 0, 0, 1, 0, 0);
  cs_rec utm = utm_primary();
  const point_rec p{1, 2, 3};
  point_rec q{9, 9, 9};
  qor_status st = 0;
  struct rcase {
    const char* source;
    cs_rec* rec;
    coord_kind kind;
  };
  rcase refused[] = {{"projected kind of a geographic system", &geo, COORD_PROJECTED},
                     {"paper kind of a geographic system", &geo, COORD_PAPER_ORTHO},
                     {"kind 5", &utm, 5},
                     {"kind 18", &utm, 18}};
  for (auto& c : refused) {
    QORcs_to_dgn(c.rec, 1, c.kind, &p, &q, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << c.source;
    QORdgn_to_cs(c.rec, 1, &p, c.kind, &q, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << c.source;
  }
  EXPECT_EQ(q.x, 9.0);
  QORplane_to_dgn(&geo, 1, &p, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORgeocentric_to_dgn(&utm, 1, &p, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORgeographic_to_dgn(&utm, 1, &p, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORdgn_to_cs(&utm, 1, &p, COORD_DESIGN, &q, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(q.x, 1.0);
  EXPECT_EQ(q.y, 2.0);
  EXPECT_EQ(q.z, 3.0);
}

TEST(DesignMapping, OrthometricDesignHeightsThroughTheUndulation) {
  cs_rec r = utm_primary();
  r.dgn_hgt_ortho = 1;
  r.undul_model = 1;
  r.undulation = 30.0;
  const point_rec g{15.5 * deg, 45 * deg, 130.0};  // ellipsoidal
  point_rec d{}, back{};
  qor_status st = 0;
  QORcs_to_dgn(&r, 1, COORD_GEOGRAPHIC, &g, &d, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(d.z, 5e4 + 1000 * 100.0, 1e-9);
  QORdgn_to_cs(&r, 1, &d, COORD_GEOGRAPHIC_ORTHO, &back, &st);
  EXPECT_NEAR(back.z, 100.0, 1e-12);
  QORdgn_to_cs(&r, 1, &d, COORD_GEOGRAPHIC, &back, &st);
  EXPECT_NEAR(back.z, 130.0, 1e-12);
}

// ---- kinds of one system ----------------------------------------------------

TEST(ConvertKind, ConstantUndulationBothWays) {
  cs_rec r = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  r.undul_model = 1;
  r.undulation = 30.0;
  const point_rec o{0.2, 0.7, 100.0};
  point_rec e{}, back{};
  qor_status st = 0;
  QORortho_to_ellip(&r, 0, 1, &o, &e, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(e.z, 130.0);
  EXPECT_EQ(e.x, 0.2);
  QORellip_to_ortho(&r, 1, 1, &e, &back, &st);
  EXPECT_EQ(back.z, 100.0);
  QORellip_to_ortho(&r, 2, 1, &e, &back, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  r.undul_model = 4;
  QORortho_to_ellip(&r, 0, 1, &o, &e, &st);
  EXPECT_EQ(st, QOR_E_UNDL_MODEL);
}

TEST(ConvertKind, PaperScalingAndItsPlaceInTheChain) {
  cs_rec r = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  r.map_scale = 2.0;
  r.undul_model = 1;
  r.undulation = 30.0;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  struct kcase {
    const char* source;
    coord_kind from, to;
    point_rec in, want;
  };
  const kcase cases[] = {
      {"32 to 48 halves x and y, keeps z", 32, 48, {400000, 5e6, 7}, {200000, 2.5e6, 7}},
      {"48 to 33 scales, then the height", 48, 33, {200000, 2.5e6, 130}, {400000, 5e6, 100}},
      {"48 to 49 scales back after the height", 48, 49, {200000, 2.5e6, 130}, {200000, 2.5e6, 100}},
      {"49 to 33 only scales", 49, 33, {200000, 2.5e6, 100}, {400000, 5e6, 100}},
      {"33 to 49 only scales", 33, 49, {400000, 5e6, 100}, {200000, 2.5e6, 100}},
      {"33 to 32 adds the undulation", 33, 32, {400000, 5e6, 100}, {400000, 5e6, 130}},
  };
  for (const auto& c : cases) {
    point_rec out{};
    QORconvert_kind(&r, 1, c.from, &c.in, c.to, &out, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
    EXPECT_NEAR(out.x, c.want.x, 1e-9) << c.source;
    EXPECT_NEAR(out.y, c.want.y, 1e-9) << c.source;
    EXPECT_NEAR(out.z, c.want.z, 1e-9) << c.source;
  }
}

TEST(ConvertKind, GeographicSystemRefusesPlanarKindsEvenForACopy) {
  cs_rec r = make_rec(18, WGS84, 0, 0, 1, 0, 0);
  point_rec p{1, 2, 3}, q{};
  qor_status st = 0;
  QORconvert_kind(&r, 1, 32, &p, 32, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORconvert_kind(&r, 1, 16, &p, 48, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORconvert_kind(&r, 1, 16, &p, 3, &q, &st);  // design is not a kind here
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

TEST(ConvertKind, EveryPairInPlaceEqualsCopying) {
  cs_rec r = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  r.map_scale = 0.25;
  r.undul_model = 1;
  r.undulation = -12.0;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  constexpr coord_kind kinds[] = {2, 16, 17, 32, 33, 48, 49};
  // One point in every kind, from a geographic point.
  const point_rec g[2] = {{14.2 * deg, 47.1 * deg, 300.0}, {16.9 * deg, -33.0 * deg, -20.0}};
  for (coord_kind from : kinds) {
    point_rec in[2];
    QORconvert_kind(&r, 2, 16, g, from, in, &st);
    ASSERT_TRUE(qor_ok(st)) << from;
    for (coord_kind to : kinds) {
      point_rec copied[2], inplace[2] = {in[0], in[1]};
      const point_rec keep[2] = {in[0], in[1]};
      QORconvert_kind(&r, 2, from, in, to, copied, &st);
      ASSERT_TRUE(qor_ok(st)) << from << " to " << to;
      QORconvert_kind(&r, 2, from, inplace, to, inplace, &st);
      ASSERT_TRUE(qor_ok(st)) << from << " to " << to;
      EXPECT_EQ(std::memcmp(in, keep, sizeof in), 0) << from << " to " << to;
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(copied[i].x, inplace[i].x) << from << " to " << to;
        EXPECT_EQ(copied[i].y, inplace[i].y) << from << " to " << to;
        EXPECT_EQ(copied[i].z, inplace[i].z) << from << " to " << to;
      }
      // And back to geographic: the original point.
      point_rec g2[2];
      QORconvert_kind(&r, 2, to, copied, 16, g2, &st);
      ASSERT_TRUE(qor_ok(st)) << from << " to " << to;
      for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(g2[i].x, g[i].x, 1e-11) << from << " to " << to;
        EXPECT_NEAR(g2[i].y, g[i].y, 1e-11) << from << " to " << to;
        EXPECT_NEAR(g2[i].z, g[i].z, 1e-6) << from << " to " << to;
      }
    }
  }
}

TEST(TransformChain, SelectorsAndOneSystem) {
  cs_rec r = utm_primary();
  r.heights_type = 1;
  coord_kind k = 0;
  qor_status st = 0;
  struct scase {
    coord_sel sel;
    coord_kind want;
  };
  constexpr scase sels[] = {{0, 17}, {1, 33}, {2, 2}, {3, 3}, {4, 49}};
  for (const auto& c : sels) {
    QORsel_to_kind(&r, c.sel, &k, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_EQ(k, c.want) << c.sel;
  }
  QORsel_to_kind(&r, 5, &k, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  r.heights_type = 0;
  QORsel_to_kind(&r, 0, &k, &st);
  EXPECT_EQ(k, 16);
  const point_rec g{15 * deg, 45 * deg, 1.0};
  point_rec q{};
  QORtransform_points(&r, nullptr, nullptr, 1, 0, &g, 7, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

}  // namespace
