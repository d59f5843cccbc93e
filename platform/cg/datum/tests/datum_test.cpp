#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/cg/cg_datum.h"
#include "platform/cg/tests/refdata.h"

namespace {

using cgtest::angle_diff;
using cgtest::kDeg;
using cgtest::read_rows;

std::string data(const char* name) { return std::string(QOR_TEST_SOURCE_DIR) + "/testdata/" + name; }
constexpr double kArcsec = kDeg / 3600;

// The matrix a row of bursa_wolf.txt asks for: the small-angle matrix of
// CGcalc_matrix, or the orthogonal product Rx Ry Rz (as a stored record may
// hold it) handed in as it stands.
void row_matrix(const cgtest::RefRow& r, bool exact, double* m) {
  const double wx = r.head[3] * kArcsec, wy = r.head[4] * kArcsec, wz = r.head[5] * kArcsec;
  if (!exact) {
    CGcalc_matrix(wx, wy, wz, m);
    return;
  }
  const double cx = std::cos(wx), sx = std::sin(wx), cy = std::cos(wy), sy = std::sin(wy);
  const double cz = std::cos(wz), sz = std::sin(wz);
  const double rot[9] = {cy * cz,  -cy * sz, sy, sx * sy * cz + cx * sz, -sx * sy * sz + cx * cz,
                         -sx * cy, -cx * sy * cz + sx * sz, cx * sy * sz + sx * cz, cx * cy};
  for (int i = 0; i < 9; ++i) m[i] = rot[i];
}

// cct helmert, position-vector convention: forward rows (cct) through
// CGbw_f, reverse rows (cct -I) through CGbw_i, copying and in place.
TEST(BursaWolf, MatchesPROJHelmertBothWays) {
  const auto rows = read_rows(data("bursa_wolf.txt"));
  ASSERT_GT(rows.size(), 100u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.head.size(), 7u);
    const std::string head = r.line.substr(0, r.line.find('|'));
    const bool exact = head.find(" exact") != std::string::npos;
    const bool inverse = head.find(" inv") != std::string::npos;
    double m[9];
    row_matrix(r, exact, m);
    const double s = r.head[6] * 1e-6;
    const point_rec in{r.in[0], r.in[1], r.in[2]};
    const double tol = 2e-9 + 4e-16 * std::hypot(in.x, in.y, in.z);
    auto* const fn = inverse ? CGbw_i : CGbw_f;
    point_rec out{};
    qor_status st = 0;
    fn(1, &in, s, m, r.head[0], r.head[1], r.head[2], &out, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(out.x, r.out[0], tol);
    EXPECT_NEAR(out.y, r.out[1], tol);
    EXPECT_NEAR(out.z, r.out[2], tol);
    point_rec p = in;  // in place: the same result
    fn(1, &p, s, m, r.head[0], r.head[1], r.head[2], &p, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_EQ(p.x, out.x);
    EXPECT_EQ(p.y, out.y);
    EXPECT_EQ(p.z, out.z);
  }
}

// The small-angle matrix of CGcalc_matrix, element by element; a positive
// rotation about z turns the position vector from x towards y.
TEST(BursaWolf, CalcMatrixIsTheSmallAngleRotation) {
  double m[9];
  CGcalc_matrix(1e-5, -2e-5, 3e-5, m);
  const double want[9] = {1, -3e-5, -2e-5, 3e-5, 1, -1e-5, 2e-5, 1e-5, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], want[i]) << i;
  CGcalc_matrix(0, 0, 1e-3, m);
  const point_rec in{1000, 0, 0};
  point_rec out{};
  qor_status st = 0;
  CGbw_f(1, &in, 0, m, 0, 0, 0, &out, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_EQ(out.x, 1000);
  EXPECT_NEAR(out.y, 1, 1e-12);
}

TEST(BursaWolf, RefusesDegenerateParameters) {
  double m[9];
  CGcalc_matrix(1e-5, 2e-5, 3e-5, m);
  const double singular[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
  struct Case {
    const char* source;
    double s;
    const double* matrix;
    bool inverse;
  };
  const Case cases[] = {
      {"scale difference -1, forward", -1.0, m, false},
      {"scale difference -1, inverse", -1.0, m, true},
      {"singular matrix, inverse", 0.0, singular, true},
      {"NaN scale", std::nan(""), m, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const point_rec in{4e6, 3e6, 4e6};
    point_rec out{};
    qor_status st = 0;
    (c.inverse ? CGbw_i : CGbw_f)(1, &in, c.s, c.matrix, 1, 2, 3, &out, &st);
    EXPECT_EQ(st, CG_E_DT_DOMAIN);
    EXPECT_EQ(out.x, HUGE_VAL);
    EXPECT_EQ(out.z, HUGE_VAL);
  }
}

// cct molodensky: the forward against the recorded output; the inverse (our
// exact inverse) maps the recorded output back onto the recorded input.
TEST(Molodensky, MatchesPROJAndInvertsExactly) {
  const auto rows = read_rows(data("molodensky.txt"));
  ASSERT_GT(rows.size(), 15u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.head.size(), 7u);
    const double a = r.head[0], f = 1 / r.head[1];
    const double ecc = std::sqrt(f * (2 - f));
    const point_rec in{r.in[0] * kDeg, r.in[1] * kDeg, r.in[2]};
    const point_rec ref{r.out[0] * kDeg, r.out[1] * kDeg, r.out[2]};
    point_rec out{};
    qor_status st = 0;
    CGmol_std_f(a, ecc, r.head[2], r.head[3], r.head[4], r.head[5], r.head[6], 1, &in, &out, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(angle_diff(out.x, ref.x), 0, 1e-14);
    EXPECT_NEAR(out.y, ref.y, 1e-14);
    EXPECT_NEAR(out.z, ref.z, 1e-8);
    point_rec back{};
    CGmol_std_i(a, ecc, r.head[2], r.head[3], r.head[4], r.head[5], r.head[6], 1, &ref, &back, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(angle_diff(back.x, in.x), 0, 1e-14);
    EXPECT_NEAR(back.y, in.y, 1e-14);
    EXPECT_NEAR(back.z, in.z, 1e-8);
  }
}

TEST(Molodensky, RefusesLatitudeBeyondThePole) {
  const point_rec in[] = {{0.1, 0.2, 0}, {0.1, 1.6, 0}};
  point_rec out[2];
  qor_status st = 0;
  CGmol_std_f(6378137, 0.08, -23, 1e-7, 1, 2, 3, 2, in, out, &st);
  EXPECT_EQ(st, CG_E_DT_DOMAIN);
  EXPECT_TRUE(std::isfinite(out[0].y));
  EXPECT_EQ(out[1].x, HUGE_VAL);
  EXPECT_EQ(out[1].y, HUGE_VAL);
}

// Plane models with coefficients whose results are worked by hand.
TEST(PlaneModels, HandWorkedValues) {
  struct Case {
    const char* source;
    int model;  // 5 complex, 6 conformal, 7 general
    point_rec in, expect;
  };
  // Conformal: x0 1, y0 2, sx = sy = 0.5, A0 = 100 + 200i, A1 = i, A2 = 1:
  // (7, 10) -> z = 3 + 4i; 100 + 200i + i z + z^2 = 100 + 200i + (-4 + 3i)
  // + (-7 + 24i) = 89 + 227i.
  // Complex, n 4, coefficients 5 + 0i, 2 + 0i, 0, 0 + 1i, origin 0, scale 1:
  // (1, 1) -> 5 + 2(1 + i) + i (1 + i)^3 = 5 + 2 + 2i - 2 - 2i = 5 + 0i.
  // General: x0 100, y0 200, sx = sy = 0.1, a = 10 2 0.5 0.01 0.02 0.03,
  // b = 20 3 0.25 0.04 0.05 0.06: (110, 220) -> u 1, v 2;
  // x' = 10 + 2 + 1 + 0.01 + 0.04 + 0.12 = 13.17,
  // y' = 20 + 6 + 0.25 + 0.16 + 0.1 + 0.06 = 26.57.
  const Case cases[] = {
      {"conformal, rotation and square term", 6, {7, 10, 5}, {89, 227, 5}},
      {"complex polynomial of degree 3", 5, {1, 1, -3}, {5, 0, -3}},
      {"general second-degree polynomial", 7, {110, 220, 9}, {13.17, 26.57, 9}},
  };
  const double cpx[8] = {5, 0, 2, 0, 0, 0, 0, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    point_rec out{};
    qor_status st = 0;
    switch (c.model) {
      case 5:
        CGcomplexpol_f(4, 0, 0, 1, 1, cpx, 1, &c.in, &out, &st);
        break;
      case 6:
        CGconform2_f(1, 2, 0.5, 0.5, 100, 0, 1, 200, 1, 0, 1, &c.in, &out, &st);
        break;
      default:
        CGpoly2deg_f(100, 200, 0.1, 0.1, 10, 2, 0.5, 0.01, 0.02, 0.03, 20, 3, 0.25, 0.04, 0.05,
                     0.06, 1, &c.in, &out, &st);
    }
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(out.x, c.expect.x, 1e-12);
    EXPECT_NEAR(out.y, c.expect.y, 1e-12);
    EXPECT_EQ(out.z, c.expect.z);
    if (c.model == 5) continue;  // the cubic has other roots; see the next test
    point_rec back = out;
    if (c.model == 6)
      CGconform2_i(1, 2, 0.5, 0.5, 100, 0, 1, 200, 1, 0, 1, &back, &back, &st);
    else
      CGpoly2deg_i(100, 200, 0.1, 0.1, 10, 2, 0.5, 0.01, 0.02, 0.03, 20, 3, 0.25, 0.04, 0.05, 0.06,
                   1, &back, &back, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(back.x, c.in.x, 1e-10);
    EXPECT_NEAR(back.y, c.in.y, 1e-10);
  }
}

// Projected coordinates with a realistic model (a similarity with small
// higher terms, normalised about a centre): the inverse closes on the
// forward below 1e-9 m, and the record defaults are the identity.
TEST(PlaneModels, InversesCloseOnTheForward) {
  const double cpx[10] = {500123.4, 4200567.8, 1000.2, -0.35, 0.012, -0.004, 0.0007, 0.0002,
                          -1e-5, 3e-5};
  const point_rec pts[] = {{512345.6, 4187654.3, 1}, {480000, 4250000, 2}, {500000, 4200000, 3}};
  for (const auto& p : pts) {
    point_rec f{}, b{};
    qor_status st = 0;
    CGcomplexpol_f(5, 500000, 4200000, 1e-3, 1e-3, cpx, 1, &p, &f, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    CGcomplexpol_i(5, 500000, 4200000, 1e-3, 1e-3, cpx, 1, &f, &b, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(b.x, p.x, 1e-9);
    EXPECT_NEAR(b.y, p.y, 1e-9);
    CGpoly2deg_f(500000, 4200000, 1e-3, 1e-3, 500100, 1000.1, 0.3, 0.01, -0.02, 0.005, 4200200,
                 999.9, -0.3, 0.02, 0.01, -0.003, 1, &p, &f, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    CGpoly2deg_i(500000, 4200000, 1e-3, 1e-3, 500100, 1000.1, 0.3, 0.01, -0.02, 0.005, 4200200,
                 999.9, -0.3, 0.02, 0.01, -0.003, 1, &f, &b, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(b.x, p.x, 1e-9);
    EXPECT_NEAR(b.y, p.y, 1e-9);
    // Defaults of the record: conformal a1 = 1, general a1 = b1 = 1.
    CGconform2_f(0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, &p, &f, &st);
    EXPECT_EQ(f.x, p.x);
    EXPECT_EQ(f.y, p.y);
    CGpoly2deg_i(0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, &p, &f, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(f.x, p.x, 1e-9);
    EXPECT_NEAR(f.y, p.y, 1e-9);
  }
}

TEST(PlaneModels, RefusesBadModels) {
  const double cpx[4] = {1, 2, 3, 4};
  const point_rec in{1, 2, 3};
  point_rec out{};
  qor_status st = 0;
  CGcomplexpol_f(0, 0, 0, 1, 1, cpx, 1, &in, &out, &st);
  EXPECT_EQ(st, CG_E_DT_BAD_MODEL);
  CGcomplexpol_f(41, 0, 0, 1, 1, cpx, 1, &in, &out, &st);
  EXPECT_EQ(st, CG_E_DT_BAD_MODEL);
  EXPECT_EQ(out.x, HUGE_VAL);
  CGconform2_f(0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, &in, &out, &st);  // sx = 0
  EXPECT_EQ(st, CG_E_DT_DOMAIN);
  // A general polynomial whose linear part is singular everywhere.
  CGpoly2deg_i(0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, &in, &out, &st);
  EXPECT_EQ(st, CG_E_DT_NO_CONVERGENCE);
  EXPECT_EQ(out.y, HUGE_VAL);
  EXPECT_EQ(out.z, 3);
}

// Multiple regression equations with terms worked by hand:
// K 1, lat_m 0.5, lon_m 0.1; at lat 0.7, lon 0.3: U = V = 0.2;
// dlat = 1.5 + 2.0 U = 1.9", dlon = -3.0 V = -0.6", dh = 10 U V = 0.4 m.
TEST(Mre, HandWorkedShiftsAndTheirReverse) {
  const double lat_terms[] = {0, 0, 1.5, 1, 0, 2.0};
  const double lon_terms[] = {0, 1, -3.0};
  const double h_terms[] = {1, 1, 10.0};
  point_rec p[] = {{0.3, 0.7, 100}};
  qor_status st = 0;
  CGmre(1, 1, 2, 2, 1, 1, 0.5, 0.1, 1.0, lat_terms, lon_terms, h_terms, p, p, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_NEAR(p[0].y, 0.7 + 1.9 * kArcsec, 1e-15);
  EXPECT_NEAR(p[0].x, 0.3 - 0.6 * kArcsec, 1e-15);
  EXPECT_NEAR(p[0].z, 100.4, 1e-12);
  CGmre(1, 0, 2, 2, 1, 1, 0.5, 0.1, 1.0, lat_terms, lon_terms, h_terms, p, p, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_NEAR(p[0].y, 0.7, 1e-14);
  EXPECT_NEAR(p[0].x, 0.3, 1e-14);
  EXPECT_NEAR(p[0].z, 100, 1e-8);
  // No height terms: the height is kept.
  CGmre(1, 1, 2, 2, 1, 0, 0.5, 0.1, 1.0, lat_terms, lon_terms, nullptr, p, p, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_NEAR(p[0].z, 100, 1e-8);
}

TEST(Mre, RefusesBadCoefficients) {
  const double over_power[] = {3, 0, 1.0};
  const double frac_power[] = {1.5, 0, 1.0};
  const double ok[] = {1, 0, 1.0};
  struct Case {
    const char* source;
    std::int32_t flag;
    std::int16_t max_power;
    std::int32_t n;
    const double* terms;
  };
  const Case cases[] = {
      {"power above the stated maximum", 1, 2, 1, over_power},
      {"fractional power", 1, 2, 1, frac_power},
      {"more terms than a buffer holds", 1, 2, 27, ok},
      {"negative term count", 1, 2, -1, ok},
      {"maximum power above 9", 1, 10, 1, ok},
      {"flag other than 0 and 1", 2, 2, 1, ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const point_rec in{0.3, 0.7, 1};
    point_rec out{};
    qor_status st = 0;
    CGmre(1, c.flag, c.max_power, c.n, 0, 0, 0.5, 0.1, 1.0, c.terms, nullptr, nullptr, &in, &out, &st);
    EXPECT_EQ(st, CG_E_DT_BAD_MODEL);
    EXPECT_EQ(out.x, HUGE_VAL);
  }
}

}  // namespace
