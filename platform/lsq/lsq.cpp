/*  The least-squares library stand-in (see lsq.h). */
#include "platform/lsq/lsq.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

bool is_finite(double v) { return std::isfinite(v); }

// A column-major n x k matrix.
struct matrix {
  std::size_t n, k;
  std::vector<double> a;
  matrix(std::size_t rows, std::size_t cols) : n(rows), k(cols), a(rows * cols, 0.0) {}
  double& at(std::size_t i, std::size_t j) { return a[j * n + i]; }
};

// Householder QR in place: afterwards the upper triangle of the first k rows
// is R, and rhs holds Q^T rhs. False when a column is zero (rank deficient).
bool householder_qr(matrix& m, std::vector<double>* rhs) {
  for (std::size_t j = 0; j < m.k; ++j) {
    double norm = 0.0;
    for (std::size_t i = j; i < m.n; ++i) norm = std::hypot(norm, m.at(i, j));
    if (!(norm > 0.0)) return false;
    const double alpha = m.at(j, j) > 0.0 ? -norm : norm;
    // v = x - alpha e1, stored in column j below the diagonal (v_j apart).
    const double vj = m.at(j, j) - alpha;
    double vnorm2 = vj * vj;
    for (std::size_t i = j + 1; i < m.n; ++i) vnorm2 += m.at(i, j) * m.at(i, j);
    m.at(j, j) = alpha;
    if (vnorm2 == 0.0) continue;
    auto reflect = [&](auto get) {
      double dot = vj * get(j);
      for (std::size_t i = j + 1; i < m.n; ++i) dot += m.at(i, j) * get(i);
      const double f = 2.0 * dot / vnorm2;
      get(j) -= f * vj;
      for (std::size_t i = j + 1; i < m.n; ++i) get(i) -= f * m.at(i, j);
    };
    for (std::size_t c = j + 1; c < m.k; ++c)
      reflect([&](std::size_t i) -> double& { return m.at(i, c); });
    if (rhs != nullptr) reflect([&](std::size_t i) -> double& { return (*rhs)[i]; });
    for (std::size_t i = j + 1; i < m.n; ++i) m.at(i, j) = 0.0;
  }
  return true;
}

// The ratio of the smaller to the larger singular value of the design points
// less their mean, divided by scale: 0 when they coincide.
double singular_ratio(const lls_row* rows, std::size_t n, double xm, double ym, double scale) {
  matrix p(n, 2);
  for (std::size_t i = 0; i < n; ++i) {
    p.at(i, 0) = (rows[i].x - xm) / scale;
    p.at(i, 1) = (rows[i].y - ym) / scale;
  }
  if (!householder_qr(p, nullptr)) return 0.0;
  const double a = p.at(0, 0), b = p.at(0, 1), d = p.at(1, 1);
  // Singular values of [[a, b], [0, d]]: s1 s2 = |a d|, s1^2 + s2^2 = a^2 + b^2 + d^2.
  const double s = a * a + b * b + d * d;
  const double det = std::fabs(a * d);
  const double smax = std::sqrt((s + std::sqrt(std::fmax(s * s - 4.0 * det * det, 0.0))) / 2.0);
  return smax > 0.0 ? (det / smax) / smax : 0.0;
}

// One coordinate of the fit: p (3 values) of obs - om = p0 a + p1 b + p2 in
// the centred, scaled design, each equation divided by its sigma.
bool fit_one(const std::vector<double>& a, const std::vector<double>& b,
             const std::vector<double>& obs, const std::vector<double>& sigma, double om,
             double p[3]) {
  const std::size_t n = a.size();
  matrix m(n, 3);
  std::vector<double> l(n);
  for (std::size_t i = 0; i < n; ++i) {
    m.at(i, 0) = a[i] / sigma[i];
    m.at(i, 1) = b[i] / sigma[i];
    m.at(i, 2) = 1.0 / sigma[i];
    l[i] = (obs[i] - om) / sigma[i];
  }
  if (!householder_qr(m, &l)) return false;
  for (int j = 2; j >= 0; --j) {
    double s = l[static_cast<std::size_t>(j)];
    for (int c = j + 1; c < 3; ++c) s -= m.at(static_cast<std::size_t>(j), static_cast<std::size_t>(c)) * p[c];
    const double r = m.at(static_cast<std::size_t>(j), static_cast<std::size_t>(j));
    if (r == 0.0) return false;
    p[j] = s / r;
  }
  return is_finite(p[0]) && is_finite(p[1]) && is_finite(p[2]);
}

double mean(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return s / static_cast<double>(v.size());
}

void fail(qor_status code, double** result, qor_status* status) {
  if (result != nullptr) *result = nullptr;
  if (status != nullptr) *status = code;
}

}  // namespace

extern "C" {

void solve_LLS(lls_row* rows, std::int16_t count, std::int32_t mode, double** coefficients,
               double* sigma0, std::int32_t* redundancy, qor_status* status) {
  if (rows == nullptr || coefficients == nullptr || status == nullptr)
    return fail(LSQ_E_ARG, coefficients, status);
  *coefficients = nullptr;
  if (mode != LLS_AFFINE_2D) return fail(LSQ_E_MODE, coefficients, status);
  if (count < 3) return fail(LSQ_E_COUNT, coefficients, status);
  const auto n = static_cast<std::size_t>(count);
  try {
    std::vector<double> x(n), y(n), u(n), v(n), su(n), sv(n);
    for (std::size_t i = 0; i < n; ++i) {
      const lls_row& r = rows[i];
      if (r.one != 1 || !is_finite(r.x) || !is_finite(r.y) || !is_finite(r.u) || !is_finite(r.v) ||
          !is_finite(r.sigma_u) || !is_finite(r.sigma_v) || !(r.sigma_u > 0.0) || !(r.sigma_v > 0.0))
        return fail(LSQ_E_ROW, coefficients, status);
      x[i] = r.x;
      y[i] = r.y;
      u[i] = r.u;
      v[i] = r.v;
      su[i] = r.sigma_u;
      sv[i] = r.sigma_v;
    }
    const double xm = mean(x), ym = mean(y), um = mean(u), vm = mean(v);
    double scale = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      scale = std::fmax(scale, std::fmax(std::fabs(x[i] - xm), std::fabs(y[i] - ym)));
    if (!(scale > 0.0) || singular_ratio(rows, n, xm, ym, scale) < LSQ_RANK_RATIO)
      return fail(LSQ_E_RANK, coefficients, status);
    std::vector<double> a(n), b(n);
    for (std::size_t i = 0; i < n; ++i) {
      a[i] = (x[i] - xm) / scale;
      b[i] = (y[i] - ym) / scale;
    }
    double pu[3], pv[3];
    if (!fit_one(a, b, u, su, um, pu) || !fit_one(a, b, v, sv, vm, pv))
      return fail(LSQ_E_RANK, coefficients, status);
    double c[6];
    c[0] = pu[0] / scale;
    c[1] = pu[1] / scale;
    c[2] = um + pu[2] - c[0] * xm - c[1] * ym;
    c[3] = pv[0] / scale;
    c[4] = pv[1] / scale;
    c[5] = vm + pv[2] - c[3] * xm - c[4] * ym;
    std::vector<double> ru(n), rv(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      ru[i] = (u[i] - um) - (pu[0] * a[i] + pu[1] * b[i] + pu[2]);
      rv[i] = (v[i] - vm) - (pv[0] * a[i] + pv[1] * b[i] + pv[2]);
      sum += (ru[i] / su[i]) * (ru[i] / su[i]) + (rv[i] / sv[i]) * (rv[i] / sv[i]);
    }
    const std::int32_t dof = 2 * count - 6;
    const double s0 = dof > 0 ? std::sqrt(sum / dof) : 0.0;
    bool all_finite = is_finite(s0);
    for (double ci : c) all_finite = all_finite && is_finite(ci);
    for (std::size_t i = 0; i < n; ++i) all_finite = all_finite && is_finite(ru[i]) && is_finite(rv[i]);
    if (!all_finite) return fail(LSQ_E_NOT_FINITE, coefficients, status);
    auto* out = static_cast<double*>(std::malloc(sizeof c));
    if (out == nullptr) return fail(LSQ_E_MEMORY, coefficients, status);
    std::memcpy(out, c, sizeof c);
    for (std::size_t i = 0; i < n; ++i) {
      rows[i].res_u = ru[i];
      rows[i].res_v = rv[i];
    }
    *coefficients = out;
    if (sigma0 != nullptr) *sigma0 = s0;
    if (redundancy != nullptr) *redundancy = dof;
    *status = LSQ_S_SUCCESS;
  } catch (const std::bad_alloc&) {
    fail(LSQ_E_MEMORY, coefficients, status);
  }
}

double* invert_SM(const double* matrix_rows, std::int32_t order, qor_status* status) {
  double* none = nullptr;
  if (matrix_rows == nullptr || status == nullptr) {
    fail(LSQ_E_ARG, &none, status);
    return nullptr;
  }
  if (order < 1 || order > LSQ_ORDER_MAX) {
    *status = LSQ_E_ORDER;
    return nullptr;
  }
  const auto n = static_cast<std::size_t>(order);
  std::vector<double> a(matrix_rows, matrix_rows + n * n), inv(n * n, 0.0);
  double norm = 0.0;  // the largest row sum of |a|
  for (std::size_t i = 0; i < n; ++i) {
    double row = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (!is_finite(a[i * n + j])) {
        *status = LSQ_E_NOT_FINITE;
        return nullptr;
      }
      row += std::fabs(a[i * n + j]);
    }
    norm = std::fmax(norm, row);
    inv[i * n + i] = 1.0;
  }
  const double tiny = static_cast<double>(n) * std::numeric_limits<double>::epsilon() * norm;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t piv = c;
    for (std::size_t i = c + 1; i < n; ++i)
      if (std::fabs(a[i * n + c]) > std::fabs(a[piv * n + c])) piv = i;
    if (!(std::fabs(a[piv * n + c]) > tiny)) {
      *status = LSQ_E_SINGULAR;
      return nullptr;
    }
    if (piv != c)
      for (std::size_t j = 0; j < n; ++j) {
        std::swap(a[c * n + j], a[piv * n + j]);
        std::swap(inv[c * n + j], inv[piv * n + j]);
      }
    const double p = a[c * n + c];
    for (std::size_t j = 0; j < n; ++j) {
      a[c * n + j] /= p;
      inv[c * n + j] /= p;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i == c) continue;
      const double f = a[i * n + c];
      if (f == 0.0) continue;
      for (std::size_t j = 0; j < n; ++j) {
        a[i * n + j] -= f * a[c * n + j];
        inv[i * n + j] -= f * inv[c * n + j];
      }
    }
  }
  for (double vi : inv)
    if (!is_finite(vi)) {
      *status = LSQ_E_NOT_FINITE;
      return nullptr;
    }
  auto* out = static_cast<double*>(std::malloc(n * n * sizeof(double)));
  if (out == nullptr) {
    *status = LSQ_E_MEMORY;
    return nullptr;
  }
  std::memcpy(out, inv.data(), n * n * sizeof(double));
  *status = LSQ_S_SUCCESS;
  return out;
}

}  // extern "C"
