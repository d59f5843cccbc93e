// Plane polynomial models: the complex polynomial, its second-degree
// conformal form and the general second-degree polynomial.
#include <cmath>
#include <complex>

#include "platform/cg/datum/datum_internal.h"

namespace {

using cplx = std::complex<double>;
constexpr int kMaxIter = 50;

// Step size, in normalised units, below which Newton's method has closed.
inline double step_tol(double u, double v) { return 1e-14 * (1 + std::fabs(u) + std::fabs(v)); }

struct Norm {
  double x0, y0, sx, sy;
  bool ok() const {
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(sx) && std::isfinite(sy) &&
           sx != 0 && sy != 0;
  }
};

// Complex polynomial sum c_k z^k (c as re, im pairs) and its derivative.
cplx cpoly(const double* c, int n, cplx z, cplx* deriv) {
  cplx p(0, 0), d(0, 0);
  for (int k = n - 1; k >= 0; --k) {
    d = d * z + p;
    p = p * z + cplx(c[2 * k], c[2 * k + 1]);
  }
  if (deriv) *deriv = d;
  return p;
}

bool all_finite(const double* c, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(c[i])) return false;
  return true;
}

void run_cpx(bool inverse, int n, const Norm& nm, const double* c, std::int32_t count,
             const point_rec* in, point_rec* out, qor_status* status) {
  if (!cgdatum::start(count, in, out, status)) return;
  if (c == nullptr && n > 0) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  qor_status bad = 0;
  if (n < 1 || n > CG_CPX_MAX_TERMS)
    bad = CG_E_DT_BAD_MODEL;
  else if (!nm.ok() || !all_finite(c, 2 * n))
    bad = CG_E_DT_DOMAIN;
  else if (inverse && n < 2)
    bad = CG_E_DT_DOMAIN;  // a constant is not invertible
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    if (bad != 0 || !std::isfinite(p.x) || !std::isfinite(p.y)) {
      cgdatum::fail_xy(p, &out[i], status, bad != 0 ? bad : CG_E_DT_DOMAIN);
      continue;
    }
    if (!inverse) {
      const cplx w = cpoly(c, n, cplx(nm.sx * (p.x - nm.x0), nm.sy * (p.y - nm.y0)), nullptr);
      out[i] = {w.real(), w.imag(), p.z};
      continue;
    }
    // Solve P(z) = w by Newton's method from the linear solution.
    const cplx w(p.x, p.y);
    const cplx c1 = n > 1 ? cplx(c[2], c[3]) : cplx(0, 0);
    cplx z = c1 != cplx(0, 0) ? (w - cplx(c[0], c[1])) / c1 : cplx(0, 0);
    bool closed = false;
    for (int it = 0; it < kMaxIter; ++it) {
      cplx d;
      const cplx r = cpoly(c, n, z, &d) - w;
      if (d == cplx(0, 0) || !std::isfinite(d.real()) || !std::isfinite(d.imag())) break;
      const cplx step = r / d;
      z -= step;
      if (std::abs(step) <= step_tol(z.real(), z.imag())) {
        closed = true;
        break;
      }
    }
    if (!closed) {
      cgdatum::fail_xy(p, &out[i], status, CG_E_DT_NO_CONVERGENCE);
      continue;
    }
    out[i] = {nm.x0 + z.real() / nm.sx, nm.y0 + z.imag() / nm.sy, p.z};
  }
}

struct Poly2 {
  double a[6], b[6];
  void eval(double u, double v, double* x, double* y) const {
    *x = a[0] + a[1] * u + a[2] * v + a[3] * u * u + a[4] * u * v + a[5] * v * v;
    *y = b[0] + b[1] * v + b[2] * u + b[3] * v * v + b[4] * u * v + b[5] * u * u;
  }
  // Jacobian [[dx/du, dx/dv], [dy/du, dy/dv]].
  void jac(double u, double v, double* j) const {
    j[0] = a[1] + 2 * a[3] * u + a[4] * v;
    j[1] = a[2] + a[4] * u + 2 * a[5] * v;
    j[2] = b[2] + b[4] * v + 2 * b[5] * u;
    j[3] = b[1] + 2 * b[3] * v + b[4] * u;
  }
};

void run_poly2(bool inverse, const Norm& nm, const Poly2& pl, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status) {
  if (!cgdatum::start(count, in, out, status)) return;
  const bool good = nm.ok() && all_finite(pl.a, 6) && all_finite(pl.b, 6);
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    if (!good || !std::isfinite(p.x) || !std::isfinite(p.y)) {
      cgdatum::fail_xy(p, &out[i], status, CG_E_DT_DOMAIN);
      continue;
    }
    if (!inverse) {
      double x, y;
      pl.eval(nm.sx * (p.x - nm.x0), nm.sy * (p.y - nm.y0), &x, &y);
      out[i] = {x, y, p.z};
      continue;
    }
    double u = 0, v = 0;
    bool closed = false;
    for (int it = 0; it < kMaxIter; ++it) {
      double x, y, j[4];
      pl.eval(u, v, &x, &y);
      pl.jac(u, v, j);
      const double det = j[0] * j[3] - j[1] * j[2];
      if (det == 0 || !std::isfinite(det)) break;
      const double rx = x - p.x, ry = y - p.y;
      const double du = (j[3] * rx - j[1] * ry) / det;
      const double dv = (j[0] * ry - j[2] * rx) / det;
      u -= du;
      v -= dv;
      if (std::fabs(du) + std::fabs(dv) <= step_tol(u, v)) {
        closed = true;
        break;
      }
    }
    if (!closed) {
      cgdatum::fail_xy(p, &out[i], status, CG_E_DT_NO_CONVERGENCE);
      continue;
    }
    out[i] = {nm.x0 + u / nm.sx, nm.y0 + v / nm.sy, p.z};
  }
}

}  // namespace

void CGcomplexpol_f(std::int32_t n, double x0, double y0, double sx, double sy, const double* coef,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status);
  run_cpx(false, n, {x0, y0, sx, sy}, coef, count, in, out, status);
}

void CGcomplexpol_i(std::int32_t n, double x0, double y0, double sx, double sy, const double* coef,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status);
  run_cpx(true, n, {x0, y0, sx, sy}, coef, count, in, out, status);
}

void CGconform2_f(double x0, double y0, double sx, double sy, double a0, double a1, double a2,
                  double b0, double b1, double b2, std::int32_t count, const point_rec* in,
                  point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status);
  const double c[6] = {a0, b0, a1, b1, a2, b2};
  run_cpx(false, 3, {x0, y0, sx, sy}, c, count, in, out, status);
}

void CGconform2_i(double x0, double y0, double sx, double sy, double a0, double a1, double a2,
                  double b0, double b1, double b2, std::int32_t count, const point_rec* in,
                  point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status);
  const double c[6] = {a0, b0, a1, b1, a2, b2};
  run_cpx(true, 3, {x0, y0, sx, sy}, c, count, in, out, status);
}

void CGpoly2deg_f(double x0, double y0, double sx, double sy, double a0, double a1, double a2,
                  double a3, double a4, double a5, double b0, double b1, double b2, double b3,
                  double b4, double b5, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status);
  const Poly2 pl{{a0, a1, a2, a3, a4, a5}, {b0, b1, b2, b3, b4, b5}};
  run_poly2(false, {x0, y0, sx, sy}, pl, count, in, out, status);
}

void CGpoly2deg_i(double x0, double y0, double sx, double sy, double a0, double a1, double a2,
                  double a3, double a4, double a5, double b0, double b1, double b2, double b3,
                  double b4, double b5, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status);
  const Poly2 pl{{a0, a1, a2, a3, a4, a5}, {b0, b1, b2, b3, b4, b5}};
  run_poly2(true, {x0, y0, sx, sy}, pl, count, in, out, status);
}
