// Laborde oblique Mercator against PROJ's labrd; round trips; scale factors
// against a finite-difference Jacobian computed here.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cg/cg_proj_special.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

struct lab_rec {
  double ecc = 0, lon0 = 0, c[21] = {};
  // slots in CGlaborde_c order: 416 368 376 scratch 344 352 360 384 392 400
  // 1024 1032 1040 312 320 328 336
};
enum { k416, k368, k376, kScr, k344, k352, k360, k384, k392, k400, k1024, k1032, k1040, k312,
       k320, k328, k336 };

qor_status make(lab_rec& r, double lat0, double az) {
  qor_status s = 0;
  double* c = r.c;
  CGlaborde_c(r.ecc, r.lon0, lat0, az, &c[k416], &c[k368], &c[k376], &c[kScr], &c[k344], &c[k352],
              &c[k360], &c[k384], &c[k392], &c[k400], &c[k1024], &c[k1032], &c[k1040], &c[k312],
              &c[k320], &c[k328], &c[k336], &s);
  return s;
}
qor_status fwd(const lab_rec& r, point_rec* p, int n = 1) {
  qor_status s = 0;
  const double* c = r.c;
  CGlaborde_f(r.ecc, r.lon0, c[k368], c[k376], c[k344], c[k352], c[k360], c[k384], c[k392],
              c[k400], c[k312], c[k320], n, p, p, &s);
  return s;
}
qor_status inv(const lab_rec& r, point_rec* p, int n = 1) {
  qor_status s = 0;
  const double* c = r.c;
  CGlaborde_i(r.ecc, r.lon0, c[k416], c[k368], c[k376], c[k344], c[k400], c[k1024], c[k1032],
              c[k1040], 0, c[k312], c[k320], c[k328], c[k336], n, p, p, &s);
  return s;
}

double gauss_R(double a, double e, double phi) {
  const double s = std::sin(phi);
  return a * std::sqrt(1 - e * e) / (1 - e * e * s * s);
}

TEST(Laborde, AgainstProjAndRoundTrips) {
  const auto rows = spectest::read_rows("labrd.txt");
  ASSERT_GE(rows.size(), 6u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    lab_rec r;
    const double f = 1 / row.head[4];
    r.ecc = std::sqrt(f * (2 - f));
    r.lon0 = row.head[0] * kDeg;
    const double lat0 = row.head[1] * kDeg;
    ASSERT_TRUE(qor_ok(make(r, lat0, row.head[2] * kDeg)));
    const double R = gauss_R(row.head[3], r.ecc, lat0);
    point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
    ASSERT_TRUE(qor_ok(fwd(r, &p)));
    // PROJ's labrd sums a power series in the longitude, which departs from
    // the closed form by up to about 2 cm at 400 km east or west of the
    // centre; within 250 km the two agree to 1 mm.
    const double tol = std::fabs(row.out[0]) < 250000 ? 1e-3 : 2e-2;
    EXPECT_NEAR(p.x * R, row.out[0], tol);
    EXPECT_NEAR(p.y * R, row.out[1], tol);
    point_rec q{row.out[0] / R, row.out[1] / R, 0};
    ASSERT_TRUE(qor_ok(inv(r, &q)));
    EXPECT_NEAR(q.x, row.in[0] * kDeg, tol * 1.6e-7);
    EXPECT_NEAR(q.y, row.in[1] * kDeg, tol * 1.6e-7);
    ASSERT_TRUE(qor_ok(inv(r, &p)));
    EXPECT_NEAR(p.x, row.in[0] * kDeg, 1.6e-11);
    EXPECT_NEAR(p.y, row.in[1] * kDeg, 1.6e-11);
  }
}

TEST(Laborde, ScaleFactorsMatchAFiniteDifferenceJacobian) {
  lab_rec r;
  const double a = 6378388, f = 1 / 297.0;
  r.ecc = std::sqrt(f * (2 - f));
  r.lon0 = 46.437229166667 * kDeg;
  const double lat0 = -18.9 * kDeg, R = gauss_R(a, r.ecc, lat0), srf = 0.9995;
  ASSERT_TRUE(qor_ok(make(r, lat0, 18.9 * kDeg)));
  const double pts[][2] = {{44, -20}, {48, -14}, {47, -24}};
  for (const auto& g : pts) {
    point_rec p{g[0] * kDeg, g[1] * kDeg, 0};
    qor_status s = 0;
    const double* c = r.c;
    point_rec k = p;
    CGlaborde_s(r.ecc, r.lon0, c[k368], c[k376], R / a, c[k344], c[k352], c[k360], c[k384],
                c[k392], c[k400], c[k312], c[k320], srf, 1, &k, &k, &s);
    ASSERT_TRUE(qor_ok(s));
    // Scale along the meridian by a central difference of the forward, in metres.
    const double h = 1e-6, sn = std::sin(p.y);
    const double M = a * (1 - r.ecc * r.ecc) / std::pow(1 - r.ecc * r.ecc * sn * sn, 1.5);
    point_rec n[2] = {{p.x, p.y + h, 0}, {p.x, p.y - h, 0}};
    ASSERT_TRUE(qor_ok(fwd(r, n, 2)));
    const double hm = srf * R * std::hypot(n[0].x - n[1].x, n[0].y - n[1].y) / (2 * h * M);
    EXPECT_NEAR(k.x, hm, 1e-9);
    EXPECT_NEAR(k.y, hm, 1e-9);
    EXPECT_NEAR(k.z, hm * hm, 2e-9);
  }
}

TEST(Laborde, PolesOfTheObliqueSphereAreSingular) {
  lab_rec r;
  r.ecc = 0;
  r.lon0 = 0;
  ASSERT_TRUE(qor_ok(make(r, 0, 0.3)));
  // On the sphere with the origin on the equator the oblique poles are the
  // points 90 deg east and west of it.
  point_rec p[2] = {{M_PI / 2, 0, 0}, {0.2, 0.1, 0}};
  EXPECT_EQ(fwd(r, p, 2), CG_E_SPECIAL_SINGULAR);
  EXPECT_EQ(p[0].x, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(p[1].x));
}

}  // namespace
