/*  American polyconic (ellipsoid).
 *
 *  Source: Snyder (1987), USGS PP 1395, eqs. 18-1 to 18-3 (forward),
 *  18-17 to 18-25 (inverse: Newton's iteration on the latitude); the
 *  meridian arc is Helmert's series in n (fourth order, 5e-6 m).
 *  Deviations: the inverse iterates to 1e-14 rad with a cap of 40 steps
 *  (CG_E_PROJ_NO_CONVERGE beyond it).
 *  Accuracy: below 5e-6 m against PROJ (the meridian series) within 30 deg of
 *  the central meridian; round trip 2e-8 m.
 *  Domain: the whole ellipsoid for the forward; the inverse covers the
 *  image of |lon - lon0| <= 90 deg. Scale factors (fourth-order
 *  differences of the forward) are singular at the poles.
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

bool poly_point(const Meridian& m, double e2, double m0, double phi, double lam, double& x,
                double& y) {
  if (!(std::fabs(phi) <= kHalfPi) || !std::isfinite(lam)) return false;
  if (std::fabs(phi) < 1e-12) {
    x = lam;
    y = -m0;
    return true;
  }
  const double s = std::sin(phi), c = std::cos(phi);
  const double ncot = c / (std::sqrt(1 - e2 * s * s) * s);  // nu cot phi / a
  const double E = lam * s;
  x = ncot * std::sin(E);
  const double h = std::sin(E / 2);  // 1 - cos E without cancellation
  y = meridian_arc(m.c0, m.s, phi) - m0 + ncot * 2 * h * h;
  return true;
}

}  // namespace

extern "C" {

void CGpolycon_c(double ecc, double lat0, double* c400) {
  if (c400 == nullptr) return;
  const Meridian m = meridian_coefs(ecc);
  *c400 = meridian_arc(m.c0, m.s, lat0);
}

void CGpolycon_f(double ecc, double lon0, double c400, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Meridian m = meridian_coefs(ecc);
  const double e2 = ecc * ecc;
  for (std::int32_t i = 0; i < count; ++i) {
    double x, y;
    if (!poly_point(m, e2, c400, in[i].y, wrap_pi(in[i].x - lon0), x, y)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    out[i].x = x;
    out[i].y = y;
  }
}

void CGpolycon_i(double ecc, double lon0, double c400, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Meridian m = meridian_coefs(ecc);
  const double e2 = ecc * ecc;
  for (std::int32_t i = 0; i < count; ++i) {
    const double x = in[i].x, A = c400 + in[i].y;
    if (!std::isfinite(x) || !std::isfinite(A)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    if (std::fabs(A) < 1e-15) {
      out[i].y = 0;
      out[i].x = wrap_pi(lon0 + x);
      continue;
    }
    const double B = x * x + A * A;
    double phi = A;
    bool done = false;
    for (int it = 0; it < 40 && !done; ++it) {
      const double s = std::sin(phi), w = std::sqrt(1 - e2 * s * s);
      const double C = w * std::tan(phi);
      const double Mn = meridian_arc(m.c0, m.s, phi);
      const double Ma = (1 - e2) / (w * w * w);
      const double s2 = std::sin(2 * phi);
      const double num = A * (C * Mn + 1) - Mn - 0.5 * (Mn * Mn + B) * C;
      const double den = e2 * s2 * (Mn * Mn + B - 2 * A * Mn) / (4 * C) +
                         (A - Mn) * (C * Ma - 2 / s2) - Ma;
      const double d = num / den;
      phi -= d;
      if (!std::isfinite(phi) || std::fabs(phi) > kHalfPi) break;
      done = std::fabs(d) < 1e-14;
    }
    if (!done) {
      fail_point(out[i]);
      *status = CG_E_PROJ_NO_CONVERGE;
      continue;
    }
    const double s = std::sin(phi);
    const double C = std::sqrt(1 - e2 * s * s) * std::tan(phi);
    const double xc = x * C;
    if (!(std::fabs(xc) <= 1)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    out[i].y = phi;
    out[i].x = wrap_pi(lon0 + std::asin(xc) / s);
  }
}

void CGpolycon_s(double ecc, double lon0, double srf, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const Meridian m = meridian_coefs(ecc);
  const double e2 = ecc * ecc;
  auto fwd = [&](double phi, double lam, double& x, double& y) {
    return poly_point(m, e2, 0.0, phi, lam, x, y);
  };
  numeric_scales_points(fwd, lam_from(lon0), e2, srf, count, in, out, status);
}

}  // extern "C"
