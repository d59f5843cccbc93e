// The oblique Lambert / Krovak and Chamberlin trimetric cases of the
// dispatcher end to end from the record, against the PROJ rows recorded
// with the library's own tests (platform/cg/special/tests/data, each row
// with its command).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine_fixture.h"

using namespace etest;

namespace {

struct bar_row {
  std::string head;
  double in[2], out[2];
  std::string command;
};

// Rows "head|lon lat|x y|command" of a reference file.
std::vector<bar_row> read_bar_rows(const char* name) {
  std::vector<bar_row> rows;
  std::ifstream f(std::string(QOR_TEST_SOURCE_DIR "/../platform/cg/special/tests/data/") + name);
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream ss(line);
    std::string head, in, out, cmd;
    std::getline(ss, head, '|');
    std::getline(ss, in, '|');
    std::getline(ss, out, '|');
    std::getline(ss, cmd);
    bar_row r;
    r.head = head;
    std::stringstream(in) >> r.in[0] >> r.in[1];
    std::stringstream(out) >> r.out[0] >> r.out[1];
    r.command = cmd;
    rows.push_back(r);
  }
  return rows;
}

TEST(SpecialDispatch, KrovakOnTheGaussianSphereOfTheRecord) {
  // Bessel, origin 49.5 N 24 deg 50' E (Ferro-free), k 0.9999, the Gaussian
  // sphere at the origin latitude as the record's sphere model.
  cs_rec r = make_rec(49, ellipsoid{6377397.155, 1 / 299.1528128}, 24.83333333333333, 49.5,
                      0.9999, 0, 0);
  r.spher_model = 3;
  r.gauss_lat = 49.5 * deg;
  r.type_prm.olam.o_lam_in_type = 1;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  ASSERT_NE(r.R, r.a);  // the Gaussian radius
  const auto rows = read_bar_rows("krovak.txt");
  ASSERT_GE(rows.size(), 4u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    const point_rec g{row.in[0] * deg, row.in[1] * deg, 0};
    point_rec p{}, back{};
    QORllh_to_enh(&r, 1, &g, &p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(p.x, row.out[0], 1e-3);
    EXPECT_NEAR(p.y, row.out[1], 1e-3);
    const point_rec e{row.out[0], row.out[1], 0};
    QORenh_to_llh(&r, 1, &e, &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.x, g.x, 1.6e-10);
    EXPECT_NEAR(back.y, g.y, 1.6e-10);
  }
}

TEST(SpecialDispatch, ChamberlinForwardAndTheIterativeInverse) {
  // Unit sphere (a = 1, r = 1): plane coordinates equal PROJ's +R=1 output.
  cs_rec r = make_rec(38, ellipsoid{1.0, 0.0}, 0, 0, 1.0, 0, 0);
  r.type_prm.chamtri.chamtri_in_type = 0;
  const double head[6] = {-150, 55, -35, 55, -90.5, 10};
  double* pts = &r.type_prm.chamtri.lam1;
  for (int i = 0; i < 3; ++i) {
    pts[3 * i] = head[2 * i] * deg;
    pts[3 * i + 1] = head[2 * i + 1] * deg;
    pts[3 * i + 2] = 0;
  }
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  int n = 0;
  for (const auto& row : read_bar_rows("chamb.txt")) {
    if (row.head.rfind("-150 55 -35 55 -90.5 10", 0) != 0) continue;
    SCOPED_TRACE(row.command);
    const point_rec g{row.in[0] * deg, row.in[1] * deg, 0};
    point_rec p{}, back{};
    QORproj_forward(&r, 1, &g, &p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(p.x, row.out[0], 2e-12);
    EXPECT_NEAR(p.y, row.out[1], 2e-12);
    QORproj_inverse(&r, 1, &p, &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.x, g.x, 1e-11);
    EXPECT_NEAR(back.y, g.y, 1e-11);
    ++n;
  }
  EXPECT_GE(n, 3);
}

// Forward within 1 mm of the reference rows whose head starts with `head`,
// inverse of the reference point within 1 mm, through the record.
void check_rows(cs_rec& r, const char* file, const char* head, double tol_m = 1e-3) {
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st)) << file;
  int n = 0;
  for (const auto& row : read_bar_rows(file)) {
    if (row.head.rfind(head, 0) != 0) continue;
    SCOPED_TRACE(row.command);
    const point_rec g{row.in[0] * deg, row.in[1] * deg, 0};
    point_rec p{}, back{};
    QORllh_to_enh(&r, 1, &g, &p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(p.x, row.out[0], tol_m);
    EXPECT_NEAR(p.y, row.out[1], tol_m);
    const point_rec e{row.out[0], row.out[1], 0};
    QORenh_to_llh(&r, 1, &e, &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.x, g.x, tol_m / 6.3e6 / std::max(0.1, std::cos(g.y)));
    EXPECT_NEAR(back.y, g.y, tol_m / 6.3e6);
    ++n;
  }
  EXPECT_GE(n, 2) << file;
}

TEST(SpecialDispatch, ImwModifiedPolyconic) {
  cs_rec r = make_rec(36, GRS80, 0, 40, 1.0, 0, 0);
  check_rows(r, "imw_p.txt", "0 40 6378137 298.257222101 imw_p");
}

TEST(SpecialDispatch, DoubleStereographicOnTheGaussianSphere) {
  cs_rec r = make_rec(42, ellipsoid{6377397.155, 1 / 299.1528128}, 5.387638889, 52.156160556,
                      1.0, 0, 0);
  r.spher_model = 3;
  r.gauss_lat = r.lat0;
  check_rows(r, "sterea.txt", "5.387638889 52.156160556 6377397.155 299.1528128 sterea");
}

TEST(SpecialDispatch, LabordeOnTheGaussianSphere) {
  cs_rec r = make_rec(45, INTL, 46.437229166667, -18.9, 1.0, 0, 0);
  r.spher_model = 3;
  r.gauss_lat = r.lat0;
  QORcs_set_f64<408>(r, 18.9 * deg);
  // PROJ's labrd sums a series in the longitude that departs from the
  // closed form by up to 2 cm 400 km from the centre (the library's
  // Laborde tests); through the dispatcher the same bound holds.
  check_rows(r, "labrd.txt", "46.437229166667 -18.9 18.9 6378388 297 labrd", 2e-2);
}

TEST(SpecialDispatch, VerticalPerspectiveAsNearSidePerspective) {
  // A vertical camera 1000 km above the sphere with the picture plane at
  // the ground: the near-side perspective's tangent-plane coordinates.
  cs_rec r = make_rec(40, ellipsoid{6371000.0, 0.0}, -100, 40, 1.0, 0, 0);
  QORcs_set_f64<312>(r, 0.0);        // picture-plane height
  QORcs_set_f64<320>(r, 1000000.0);  // focal length
  QORcs_set_f64<360>(r, 0.0);        // tilt
  QORcs_set_f64<368>(r, 180 * deg);  // swing
  QORcs_set_f64<408>(r, 0.0);        // azimuth of the principal plane
  check_rows(r, "nsper.txt", "-100 40 1000000 6371000 nsper");
}

TEST(SpecialDispatch, LocalSpaceRectangularCarriesAllThreeCoordinates) {
  // GRS80 frame at 10 E 47 N 500 m, x east (azimuth 90 degrees), true scale.
  cs_rec r = make_rec(32, GRS80, 10, 47, 1.0, 0, 0);
  r.type_prm.lsr.lsr_in_type = 1;
  r.type_prm.lsr.h0 = 500;
  r.type_prm.lsr.Az = 90 * deg;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  int n = 0;
  std::ifstream f(QOR_TEST_SOURCE_DIR "/../platform/cg/special/tests/data/lsr.txt");
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("10 47 500 90 lsr|", 0) != 0) continue;
    std::stringstream ss(line);
    std::string head, in, out, cmd;
    std::getline(ss, head, '|');
    std::getline(ss, in, '|');
    std::getline(ss, out, '|');
    std::getline(ss, cmd);
    SCOPED_TRACE(cmd);
    point_rec g{}, want{};
    std::stringstream(in) >> g.x >> g.y >> g.z;
    std::stringstream(out) >> want.x >> want.y >> want.z;
    g.x *= deg;
    g.y *= deg;
    point_rec p{}, back{};
    QORllh_to_enh(&r, 1, &g, &p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(p.x, want.x, 1e-5);
    EXPECT_NEAR(p.y, want.y, 1e-5);
    EXPECT_NEAR(p.z, want.z, 1e-5);
    QORenh_to_llh(&r, 1, &p, &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.x, g.x, 1e-11);
    EXPECT_NEAR(back.y, g.y, 1e-11);
    EXPECT_NEAR(back.z, g.z, 1e-4);
    ++n;
  }
  EXPECT_GE(n, 3);
}

}  // namespace
