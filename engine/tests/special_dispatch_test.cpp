// The oblique Lambert / Krovak and Chamberlin trimetric cases of the
// dispatcher end to end from the record, against the PROJ rows recorded
// with the library's own tests (platform/cg/special/tests/data, each row
// with its command).
#include <gtest/gtest.h>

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

}  // namespace
