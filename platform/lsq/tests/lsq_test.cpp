// The least-squares stand-in: exact similarities recovered at the size of
// design coordinates, a noisy fit against numpy's lstsq (recorded by
// tools/refdata/lls_noisy.py), the refusals, and the matrix inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lsq/lsq.h"

namespace {

struct freer {
  void operator()(double* p) const { std::free(p); }
};
using owned = std::unique_ptr<double, freer>;

lls_row row(double x, double y, double u, double v, double sigma = 1.0) {
  lls_row r{};
  r.x = x;
  r.y = y;
  r.u = u;
  r.v = v;
  r.sigma_u = r.sigma_v = sigma;
  r.one = 1;
  return r;
}

struct fit_result {
  qor_status status = 0;
  owned c;
  double sigma0 = -1.0;
  std::int32_t redundancy = -1;
};

fit_result fit(std::vector<lls_row>& rows, std::int32_t mode = LLS_AFFINE_2D) {
  fit_result f;
  f.status = LSQ_S_SUCCESS;
  double* c = nullptr;
  solve_LLS(rows.data(), static_cast<std::int16_t>(rows.size()), mode, &c, &f.sigma0,
            &f.redundancy, &f.status);
  f.c.reset(c);
  return f;
}

// Design points from plane points by a similarity: design = k R(rot) plane + t.
struct similarity {
  double k, rot, tx, ty;
  void design(double u, double v, double* x, double* y) const {
    *x = k * (std::cos(rot) * u - std::sin(rot) * v) + tx;
    *y = k * (std::sin(rot) * u + std::cos(rot) * v) + ty;
  }
  // The coefficients of the inverse map, design to plane.
  std::vector<double> coefficients() const {
    const double c = std::cos(rot) / k, s = std::sin(rot) / k;
    return {c, s, -(c * tx + s * ty), -s, c, -(-s * tx + c * ty)};
  }
};

TEST(SolveLls, AnExactSimilarityIsRecoveredAtTheSizeOfDesignCoordinates) {
  // Plane coordinates of a projection (about 0.1, over the scale radius) to
  // design coordinates near 2^31.
  const double r = 6378137.0;
  const similarity sim{5000.0 * r, 12.0 * M_PI / 180.0, 2.0e9, -1.9e9};
  std::vector<lls_row> rows;
  for (int i = 0; i < 8; ++i) {
    const double u = (500000.0 + 137.0 * i * i) / r, v = (4500000.0 + 911.0 * i) / r;
    double x, y;
    sim.design(u, v, &x, &y);
    rows.push_back(row(x, y, u, v));
  }
  const fit_result f = fit(rows);
  ASSERT_EQ(f.status, LSQ_S_SUCCESS);
  const std::vector<double> want = sim.coefficients();
  for (int i = 0; i < 6; ++i) {
    const double scale = (i == 2 || i == 5) ? std::fabs(want[static_cast<std::size_t>(i)]) : 1.0 / (5000.0 * r);
    EXPECT_NEAR(f.c.get()[i], want[static_cast<std::size_t>(i)], 1e-12 * scale) << "c" << i;
  }
  for (const lls_row& q : rows) {
    EXPECT_LT(std::fabs(q.res_u) * r, 1e-6) << "metres";
    EXPECT_LT(std::fabs(q.res_v) * r, 1e-6);
  }
  EXPECT_EQ(f.redundancy, 10);
}

TEST(SolveLls, ThreePointsFitExactlyWithoutRedundancy) {
  std::vector<lls_row> rows = {row(0, 0, 10, 20), row(1000, 0, 11, 20.5), row(0, 1000, 9.5, 21)};
  const fit_result f = fit(rows);
  ASSERT_EQ(f.status, LSQ_S_SUCCESS);
  EXPECT_EQ(f.redundancy, 0);
  EXPECT_EQ(f.sigma0, 0.0);
  const double want[6] = {0.001, -0.0005, 10, 0.0005, 0.001, 20};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(f.c.get()[i], want[i], 1e-12) << i;
  for (const lls_row& q : rows) EXPECT_NEAR(q.res_u, 0.0, 1e-12);
}

// The recorded reference: points, then the fit and residuals of each weighting.
struct reference {
  std::vector<lls_row> unit_rows, weighted_rows;
  std::vector<double> unit_c, weighted_c;
  double unit_s0 = 0, weighted_s0 = 0;
  std::vector<std::pair<double, double>> unit_res, weighted_res;
};

reference read_reference() {
  reference ref;
  std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/lls_noisy20.txt");
  EXPECT_TRUE(in.good());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string kind;
    w >> kind;
    if (kind == "point") {
      double x, y, e, n, s;
      w >> x >> y >> e >> n >> s;
      ref.unit_rows.push_back(row(x, y, e, n));
      ref.weighted_rows.push_back(row(x, y, e, n, s));
    } else if (kind == "fit") {
      std::string name;
      w >> name;
      std::vector<double> c(6);
      for (double& ci : c) w >> ci;
      double s0;
      w >> s0;
      (name == "unit" ? ref.unit_c : ref.weighted_c) = c;
      (name == "unit" ? ref.unit_s0 : ref.weighted_s0) = s0;
    } else if (kind == "res") {
      std::string name;
      int i;
      double re, rn;
      w >> name >> i >> re >> rn;
      (name == "unit" ? ref.unit_res : ref.weighted_res).emplace_back(re, rn);
    }
  }
  return ref;
}

TEST(SolveLls, ANoisyFitAgreesWithNumpysLstsq) {
  reference ref = read_reference();
  ASSERT_EQ(ref.unit_rows.size(), 20u);
  ASSERT_EQ(ref.unit_res.size(), 20u);
  ASSERT_EQ(ref.weighted_res.size(), 20u);
  struct weighting {
    std::vector<lls_row>* rows;
    const std::vector<double>* c;
    double s0;
    const std::vector<std::pair<double, double>>* res;
  };
  for (const weighting& wt : {weighting{&ref.unit_rows, &ref.unit_c, ref.unit_s0, &ref.unit_res},
                              weighting{&ref.weighted_rows, &ref.weighted_c, ref.weighted_s0,
                                        &ref.weighted_res}}) {
    const fit_result f = fit(*wt.rows);
    ASSERT_EQ(f.status, LSQ_S_SUCCESS);
    for (int i = 0; i < 6; ++i) {
      const double want = (*wt.c)[static_cast<std::size_t>(i)];
      // Translations in metres to 1e-6 m; the linear terms (metres a design
      // unit, about 2e-4) relatively to 1e-9.
      EXPECT_NEAR(f.c.get()[i], want, (i == 2 || i == 5) ? 1e-6 : 1e-9 * 2e-4) << "c" << i;
    }
    for (std::size_t i = 0; i < wt.rows->size(); ++i) {
      EXPECT_NEAR((*wt.rows)[i].res_u, (*wt.res)[i].first, 1e-7) << i;
      EXPECT_NEAR((*wt.rows)[i].res_v, (*wt.res)[i].second, 1e-7) << i;
    }
    EXPECT_NEAR(f.sigma0, wt.s0, 1e-8);
    EXPECT_EQ(f.redundancy, 34);
  }
  // The noise was 5 cm: the unit-weight fit estimates it.
  const fit_result f = fit(ref.unit_rows);
  EXPECT_GE(f.sigma0, 0.6 * 0.05);
  EXPECT_LE(f.sigma0, 1.4 * 0.05);
}

TEST(SolveLls, RefusalsLeaveNoCoefficientsAndTheRowsUnchanged) {
  const auto base = [] {
    return std::vector<lls_row>{row(0, 0, 1, 2), row(100, 0, 2, 2), row(0, 100, 1, 3),
                                row(100, 100, 2, 3)};
  };
  struct refusal {
    const char* what;
    std::vector<lls_row> rows;
    std::int32_t mode;
    qor_status want;
  };
  std::vector<refusal> cases;
  cases.push_back({"collinear", {row(0, 0, 1, 1), row(10, 10, 2, 2), row(20, 20, 3, 3),
                                 row(35, 35, 4, 4)}, LLS_AFFINE_2D, LSQ_E_RANK});
  cases.push_back({"collinear at 2^31", {row(2.1e9, 2.0e9, 1, 1), row(2.1e9 + 3, 2.0e9 + 7, 2, 2),
                                         row(2.1e9 + 6, 2.0e9 + 14, 3, 3)}, LLS_AFFINE_2D, LSQ_E_RANK});
  cases.push_back({"all in one point", {row(5, 5, 1, 1), row(5, 5, 2, 2), row(5, 5, 3, 3)},
                   LLS_AFFINE_2D, LSQ_E_RANK});
  cases.push_back({"three, two of them the same", {row(0, 0, 1, 1), row(9, 4, 2, 2), row(9, 4, 2, 2)},
                   LLS_AFFINE_2D, LSQ_E_RANK});
  cases.push_back({"two points", {row(0, 0, 1, 1), row(9, 4, 2, 2)}, LLS_AFFINE_2D, LSQ_E_COUNT});
  cases.push_back({"another mode", base(), 0x120002, LSQ_E_MODE});
  auto bad = base();
  bad[1].sigma_v = 0.0;
  cases.push_back({"a zero sigma", bad, LLS_AFFINE_2D, LSQ_E_ROW});
  bad = base();
  bad[2].u = std::nan("");
  cases.push_back({"a NaN", bad, LLS_AFFINE_2D, LSQ_E_ROW});
  bad = base();
  bad[3].x = HUGE_VAL;
  cases.push_back({"an infinite design point", bad, LLS_AFFINE_2D, LSQ_E_ROW});
  bad = base();
  bad[0].one = 0;
  cases.push_back({"a row without its 1", bad, LLS_AFFINE_2D, LSQ_E_ROW});
  for (refusal& c : cases) {
    SCOPED_TRACE(c.what);
    for (lls_row& q : c.rows) q.res_u = q.res_v = 77.0;
    const fit_result f = fit(c.rows, c.mode);
    EXPECT_EQ(f.status, c.want);
    EXPECT_EQ(f.c, nullptr);
    for (const lls_row& q : c.rows) EXPECT_EQ(q.res_u, 77.0);
  }
  double* c = reinterpret_cast<double*>(1);
  qor_status st = LSQ_S_SUCCESS;
  solve_LLS(nullptr, 3, LLS_AFFINE_2D, &c, nullptr, nullptr, &st);
  EXPECT_EQ(st, LSQ_E_ARG);
  EXPECT_EQ(c, nullptr);
}

TEST(InvertSm, InversesTimesTheMatrixAreTheIdentity) {
  const std::vector<std::vector<double>> cases = {
      {4},
      {1.9e-10, 4.0e-11, -4.0e-11, 1.9e-10},
      {0, 2, 1, 1, 0, 3, 2, 1, 0},  // needs pivoting
      {2, -1, 0, 0, -1, 2, -1, 0, 0, -1, 2, -1, 0, 0, -1, 2},
  };
  for (const auto& m : cases) {
    const auto n = static_cast<std::size_t>(std::lround(std::sqrt(double(m.size()))));
    qor_status st = 0;
    owned inv(invert_SM(m.data(), static_cast<std::int32_t>(n), &st));
    ASSERT_EQ(st, LSQ_S_SUCCESS) << n;
    ASSERT_NE(inv, nullptr);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) {
        double s = 0;
        for (std::size_t k = 0; k < n; ++k) s += m[i * n + k] * inv.get()[k * n + j];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14) << n << ": " << i << "," << j;
      }
  }
}

TEST(InvertSm, SingularAndMalformedMatricesAreRefused) {
  struct refusal {
    std::vector<double> m;
    std::int32_t order;
    qor_status want;
  };
  const refusal cases[] = {
      {{1, 2, 2, 4}, 2, LSQ_E_SINGULAR},
      {{1e-9, 1e-9, 1e-9, 1e-9 * (1 + 1e-17)}, 2, LSQ_E_SINGULAR},
      {{0, 0, 0, 0}, 2, LSQ_E_SINGULAR},
      {{1, std::nan(""), 0, 1}, 2, LSQ_E_NOT_FINITE},
      {{1}, 0, LSQ_E_ORDER},
      {{1}, LSQ_ORDER_MAX + 1, LSQ_E_ORDER},
  };
  for (const refusal& c : cases) {
    qor_status st = LSQ_S_SUCCESS;
    EXPECT_EQ(invert_SM(c.m.data(), c.order, &st), nullptr);
    EXPECT_EQ(st, c.want);
  }
  qor_status st = LSQ_S_SUCCESS;
  EXPECT_EQ(invert_SM(nullptr, 2, &st), nullptr);
  EXPECT_EQ(st, LSQ_E_ARG);
}

}  // namespace
