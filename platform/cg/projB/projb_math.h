/*  Shared mathematics of the second projection group: point loops, angle
 *  helpers, the meridian arc series and scale factors from partial
 *  derivatives. Internal to the library.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/cg/cg_proj_b.h"

namespace cg_pb {

inline constexpr double pi = std::numbers::pi;
inline constexpr double half_pi = std::numbers::pi / 2;
inline constexpr double two_pi = 2 * std::numbers::pi;

// Longitude difference in [-pi, pi]; values already inside are kept, so +pi
// and -pi stay the two edges of a world map.
inline double wrap_lon(double d) {
  if (std::fabs(d) > pi) d = std::remainder(d, two_pi);
  return d;
}

// Latitude inside [-pi/2, pi/2], allowing rounding of a few ulps at the poles.
inline bool lat_ok(double phi) { return std::fabs(phi) <= half_pi * (1 + 4e-16); }

// True when a point routine must stop at once: no status word, or (with
// CG_E_BAD_ARGUMENT) a negative count or missing arrays.
inline bool bad_args(std::int32_t count, const point_rec* in, const point_rec* out,
                     qor_status* status) {
  if (status == nullptr) return true;
  if (count < 0 || (count > 0 && (in == nullptr || out == nullptr))) {
    *status = CG_E_BAD_ARGUMENT;
    return true;
  }
  return false;
}

// Runs f(in point, out x, out y) -> status for every point. A failing point
// gets HUGE_VAL in x and y; the call's status is the first failure.
template <class F>
void for_points(std::int32_t count, const point_rec* in, point_rec* out, qor_status* status, F f) {
  if (bad_args(count, in, out, status)) return;
  qor_status st = CG_S_SUCCESS;
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    double x = HUGE_VAL, y = HUGE_VAL;
    qor_status ps = CG_E_OUTSIDE_DOMAIN;
    if (std::isfinite(p.x) && std::isfinite(p.y)) ps = f(p, x, y);
    if (!qor_ok(ps) || !std::isfinite(x) || !std::isfinite(y)) {
      if (qor_ok(ps)) ps = CG_E_OUTSIDE_DOMAIN;
      x = y = HUGE_VAL;
      if (qor_ok(st)) st = ps;
    }
    out[i].x = x;
    out[i].y = y;
  }
  *status = st;
}

// The same for scale routines, which write k, h, s into x, y, z.
template <class F>
void for_scales(std::int32_t count, const point_rec* in, point_rec* out, qor_status* status, F f) {
  if (bad_args(count, in, out, status)) return;
  qor_status st = CG_S_SUCCESS;
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    point_rec r{HUGE_VAL, HUGE_VAL, HUGE_VAL};
    qor_status ps = CG_E_OUTSIDE_DOMAIN;
    if (std::isfinite(p.x) && std::isfinite(p.y) && lat_ok(p.y)) ps = f(p, r);
    if (!qor_ok(ps) || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) {
      if (qor_ok(ps)) ps = CG_E_SCALE_UNDEFINED;
      r = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
      if (qor_ok(st)) st = ps;
    }
    out[i] = r;
  }
  *status = st;
}

// Scale factors from the partial derivatives of the plane coordinates
// (already in the units of the radii) with respect to longitude (xl, yl) and
// latitude (xp, yp); par = radius of the parallel (N cos phi), mer = radius
// of curvature of the meridian (M). Writes k, h, s times srf.
inline qor_status scales_from_partials(double xl, double yl, double xp, double yp, double par,
                                       double mer, double srf, point_rec& r) {
  if (!(par > 1e-14 * mer)) return CG_E_SCALE_UNDEFINED;  // at a pole
  const double k = std::hypot(xl, yl) / par;
  const double h = std::hypot(xp, yp) / mer;
  const double s = std::fabs(xl * yp - xp * yl) / (par * mer);
  r = {srf * k, srf * h, srf * srf * s};
  return CG_S_SUCCESS;
}

// Meridian arc on the ellipsoid of third flattening n, over a:
//   M(phi)/a = b0 (mu), mu = phi + sum f_k sin 2k phi (rectifying latitude),
//   phi = mu + sum i_k sin 2k mu,
// series to n^4 (Helmert; error below 1e-13 of the arc for the Earth).
struct meridian {
  double b0;
  double f[4];
  double i[4];
};

inline double third_flattening(double e2) {
  const double s = std::sqrt(1 - e2);
  return e2 / ((1 + s) * (1 + s));
}

inline meridian make_meridian(double e2) {
  const double n = third_flattening(e2);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  meridian m{};
  m.b0 = (1 + n2 / 4 + n4 / 64) / (1 + n);
  m.f[0] = -1.5 * n + 9.0 / 16 * n3;
  m.f[1] = 15.0 / 16 * n2 - 15.0 / 32 * n4;
  m.f[2] = -35.0 / 48 * n3;
  m.f[3] = 315.0 / 512 * n4;
  m.i[0] = 1.5 * n - 27.0 / 32 * n3;
  m.i[1] = 21.0 / 16 * n2 - 55.0 / 32 * n4;
  m.i[2] = 151.0 / 96 * n3;
  m.i[3] = 1097.0 / 512 * n4;
  return m;
}

// sum c_k sin 2k x, k = 1..4 (Clenshaw).
inline double sin_series(const double c[4], double x) {
  const double s2 = std::sin(2 * x), c2 = std::cos(2 * x);
  const double t = 2 * c2;
  double b1 = 0, b2 = 0;
  for (int k = 3; k >= 0; --k) {
    const double b0 = t * b1 - b2 + c[k];
    b2 = b1;
    b1 = b0;
  }
  return b1 * s2;
}

inline double arc(const meridian& m, double phi) { return m.b0 * (phi + sin_series(m.f, phi)); }
inline double arc_lat(const meridian& m, double arc_over_a) {
  const double mu = arc_over_a / m.b0;
  return mu + sin_series(m.i, mu);
}

// M and N cos(phi) over a.
inline double mer_radius(double e2, double phi) {
  const double s = std::sin(phi);
  const double w = 1 - e2 * s * s;
  return (1 - e2) / (w * std::sqrt(w));
}
inline double par_radius(double e2, double phi) {
  const double s = std::sin(phi);
  return std::cos(phi) / std::sqrt(1 - e2 * s * s);
}

}  // namespace cg_pb

namespace cg_pb {

// x - sin x without cancellation for small x.
inline double x_minus_sin(double x) {
  if (std::fabs(x) >= 1) return x - std::sin(x);
  const double x2 = x * x;
  double term = x * x2 / 6, sum = 0;
  for (int k = 1; k <= 8; ++k) {
    sum += term;
    term *= -x2 / ((2 * k + 2) * (2 * k + 3));
  }
  return sum;
}

// 1 - sin|phi| without cancellation near the poles.
inline double one_minus_sin_abs(double phi) {
  const double h = std::sin(pi / 4 - std::fabs(phi) / 2);
  return 2 * h * h;
}

// Latitude magnitude from 1 - sin|phi| = w (0 <= w <= 1).
inline double abs_lat_from_one_minus_sin(double w) {
  return half_pi - 2 * std::asin(std::sqrt(std::clamp(w, 0.0, 2.0) / 2));
}

// Safeguarded Newton for an increasing g on [lo, hi] with g(lo) <= 0 <= g(hi):
// the root to |step| <= tol, at most max_iter steps. Returns false when it
// does not converge.
template <class G>
bool newton_root(G g, double x, double lo, double hi, double tol, int max_iter, double& root) {
  for (int it = 0; it < max_iter; ++it) {
    double d = 0;
    const double f = g(x, d);
    if (f == 0) {
      root = x;
      return true;
    }
    if (f < 0) lo = std::max(lo, x); else hi = std::min(hi, x);
    double nx = (d > 0) ? x - f / d : 0.5 * (lo + hi);
    if (std::fabs(nx - x) <= tol) {  // a Newton step this small: done
      root = std::clamp(nx, lo, hi);
      return true;
    }
    if (!(nx > lo && nx < hi)) nx = 0.5 * (lo + hi);  // keep inside the bracket
    if (std::fabs(nx - x) <= tol) {
      root = nx;
      return true;
    }
    x = nx;
  }
  return false;
}

// Sine and cosine of the auxiliary angle t of a pseudocylindrical
// projection: the root in [0, pi/2] of F(|t|) = c sin|lat|, given the sign of
// lat. Within 30 degrees of a pole it solves for d = pi/2 - |t| instead,
// G(d) = c (1 - sin|lat|), whose terms are formed without cancellation.
// f(t, dF) and g(d, dG) return F and G with their derivatives; d_start(rhs)
// is the first guess for d. Safeguarded Newton to tol, at most max_iter steps;
// false when it does not converge.
template <class F, class G, class DStart>
bool aux_angle(double phi, double c, F f, G g, DStart d_start, double tol, int max_iter,
               double& st, double& ct) {
  const double a = std::fabs(phi);
  if (a >= half_pi) {
    st = phi > 0 ? 1 : -1;
    ct = 0;
    return true;
  }
  if (a < pi / 3) {
    const double target = c * std::sin(a);
    double t = 0;
    if (!newton_root([&](double v, double& d) { return f(v, d) - target; }, target / 4, 0,
                     half_pi, tol, max_iter, t))
      return false;
    st = std::copysign(std::sin(t), phi);
    ct = std::cos(t);
    return true;
  }
  const double target = c * one_minus_sin_abs(a);
  double dlt = 0;
  if (!newton_root([&](double v, double& d) { return g(v, d) - target; }, d_start(target), 0,
                   half_pi, tol, max_iter, dlt))
    return false;
  st = std::copysign(std::cos(dlt), phi);
  ct = std::sin(dlt);
  return true;
}

// The set-up of a projection whose one constant is y0, the plane y of the
// parallel lat0: y_of(lat0, y) -> status; y0 is written only on success.
template <class Y>
void set_up_y0(double lat0, double* y0, qor_status* status, Y y_of) {
  if (status == nullptr) return;
  if (y0 == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!lat_ok(lat0)) {
    *status = CG_E_BAD_PROJ_PARAM;
    return;
  }
  double y = 0;
  const qor_status st = y_of(lat0, y);
  if (qor_ok(st)) *y0 = y;
  *status = st;
}

}  // namespace cg_pb
