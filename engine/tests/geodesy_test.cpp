// Geodesics on the record's ellipsoid against GeodSolve (recorded by
// tools/refdata/engine.py), and the general matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/geodesy.h"
#include "engine_fixture.h"

using namespace etest;

namespace {

TEST(Geodesics, InverseAndDirectOnTheRecordsEllipsoid) {
  const cs_rec r = make_rec(8, WGS84, 0, 0, 1, 0, 0);
  const auto rows = read_tsv(QOR_TEST_SOURCE_DIR "/tests/data/engine_geodesic.tsv");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    const point_rec p1{std::stod(row[1]) * deg, std::stod(row[0]) * deg, 15.0};
    const point_rec p2{std::stod(row[3]) * deg, std::stod(row[2]) * deg, 0.0};
    const double az1 = std::stod(row[4]) * deg, az2 = std::stod(row[5]) * deg;
    const double s12 = std::stod(row[6]);
    double a1 = 0, a2 = 0, s = 0;
    qor_status st = 0;
    QORgeodesic_inv(&r, p1, p2, &a1, &a2, &s, &st);
    ASSERT_TRUE(qor_ok(st)) << row[0];
    EXPECT_NEAR(s, s12, 1e-6) << row[0];
    EXPECT_NEAR(a1, az1, 1e-11) << row[0];
    EXPECT_NEAR(a2, az2, 1e-11) << row[0];
    QORgeodesic_inv_pts(&r, &p1, &p2, &a1, &a2, &s, &st);
    EXPECT_NEAR(s, s12, 1e-6) << row[0];
    point_rec e{};
    double ae = 0;
    QORgeodesic_dir(&r, p1, az1, s12, &e, &ae, &st);
    ASSERT_TRUE(qor_ok(st)) << row[0];
    EXPECT_NEAR(e.y, p2.y, 1e-12) << row[0];
    EXPECT_NEAR(std::remainder(e.x - p2.x, 2 * M_PI), 0.0, 1e-12) << row[0];
    EXPECT_NEAR(ae, az2, 1e-11) << row[0];
    QORgeodesic_dir_pt(&r, &p1, az1, s12, &e, &ae, &st);
    EXPECT_NEAR(e.y, p2.y, 1e-12) << row[0];
  }
}

TEST(GeneralMatrix, SplitGivesTheComposedPartsBack) {
  // Rotation about z by 30 degrees then about x by -10 degrees.
  const double c = std::cos(30 * deg), s = std::sin(30 * deg);
  const double cx = std::cos(-10 * deg), sx = std::sin(-10 * deg);
  const double rz[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  const double rx[9] = {1, 0, 0, 0, cx, -sx, 0, sx, cx};
  double rot[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      rot[3 * i + j] = 0;
      for (int k = 0; k < 3; ++k) rot[3 * i + j] += rx[3 * i + k] * rz[3 * k + j];
    }
  double m[16];
  qor_status st = 0;
  QORmake_gencs_matrix(1e6, -2e5, 30, 1000, 2000, 10, rot, m, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(m[12], 0.0);
  EXPECT_EQ(m[15], 1.0);
  EXPECT_EQ(m[3], 1e6);
  double t[3], sc[3], back[9];
  QORsplit_gencs_matrix(m, &t[0], &t[1], &t[2], &sc[0], &sc[1], &sc[2], back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(t[0], 1e6);
  EXPECT_EQ(t[1], -2e5);
  EXPECT_EQ(t[2], 30.0);
  EXPECT_NEAR(sc[0], 1000, 1e-9);
  EXPECT_NEAR(sc[1], 2000, 1e-9);
  EXPECT_NEAR(sc[2], 10, 1e-12);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back[i], rot[i], 1e-15) << i;
}

TEST(GeneralMatrix, NegativeScaleSplitsIntoPositiveScaleAndFlippedColumn) {
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double m[16], t[3], sc[3], rot[9];
  qor_status st = 0;
  QORmake_gencs_matrix(0, 0, 0, 5, -3, 1, id, m, &st);
  QORsplit_gencs_matrix(m, &t[0], &t[1], &t[2], &sc[0], &sc[1], &sc[2], rot, &st);
  EXPECT_EQ(sc[1], 3.0);
  EXPECT_EQ(rot[4], -1.0);
  EXPECT_EQ(rot[0], 1.0);
  // A zero column: zero scale, zero rotation column, no division by zero.
  QORmake_gencs_matrix(0, 0, 0, 5, 3, 0, id, m, &st);
  QORsplit_gencs_matrix(m, &t[0], &t[1], &t[2], &sc[0], &sc[1], &sc[2], rot, &st);
  EXPECT_EQ(sc[2], 0.0);
  EXPECT_EQ(rot[8], 0.0);
}

}  // namespace
