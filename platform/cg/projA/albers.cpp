/*  Albers equal-area conic with one or two standard parallels.
 *
 *  Source: Snyder (1987), USGS PP 1395, eqs. 14-3 to 14-6 and 14-9 to 14-12
 *  (n, C, rho = a sqrt(C - n q) / n), the latitude of q by Newton's method
 *  (eq. 3-16) from the series start of eq. 3-18.
 *  Deviations: the constants routine has no status: parallels that define
 *  no cone (n = 0) store n = 0, and every point of such a record fails with
 *  CG_E_PROJ_PARAMS.
 *  Accuracy: rounding only (below 1e-8 m against PROJ); inverse to 1e-15 rad.
 *  Domain: the whole ellipsoid; scale factors are singular at the poles.
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {
using namespace cgpa;
double m_of(double phi, double e) {
  const double s = std::sin(phi);
  return std::cos(phi) / std::sqrt(1 - e * e * s * s);
}
}  // namespace

extern "C" {

void CGalbers_c(double ecc, double /*lon0*/, double lat0, double stp1, double stp2, double* c352,
                double* c384, double* c360) {
  if (!c352 || !c384 || !c360) return;
  *c352 = *c384 = *c360 = 0;
  if (!(ecc >= 0 && ecc < 1) || !(std::fabs(stp1) < kHalfPi) || !(std::fabs(stp2) < kHalfPi) ||
      !(std::fabs(lat0) <= kHalfPi))
    return;
  const double m1 = m_of(stp1, ecc), q1 = authalic_q(std::sin(stp1), ecc);
  double n;
  if (std::fabs(stp1 - stp2) < 1e-10) {
    n = std::sin(stp1);
  } else {
    const double m2 = m_of(stp2, ecc), q2 = authalic_q(std::sin(stp2), ecc);
    n = (m1 * m1 - m2 * m2) / (q2 - q1);
  }
  if (!(std::fabs(n) > 1e-10)) return;
  const double C = m1 * m1 + n * q1;
  const double r0 = C - n * authalic_q(std::sin(lat0), ecc);
  *c384 = n;
  *c352 = C;
  *c360 = std::sqrt(std::fmax(r0, 0.0)) / n;
}

void CGalbers_f(double ecc, double lon0, double c352, double c384, double c360,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const double C = c352, n = c384, rho0 = c360;
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y, lam = wrap_pi(in[i].x - lon0);
    if (!(std::fabs(n) > 1e-10)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_PARAMS;
      continue;
    }
    const double r2 = C - n * authalic_q(std::sin(phi), ecc);
    if (!(std::fabs(phi) <= kHalfPi) || !std::isfinite(lam) || !(r2 >= -1e-15)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    const double rho = std::sqrt(std::fmax(r2, 0.0)) / n, th = n * lam;
    out[i].x = rho * std::sin(th);
    out[i].y = rho0 - rho * std::cos(th);
  }
}

void CGalbers_i(double ecc, double lon0, double c352, double c384, double c360,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const double C = c352, n = c384, rho0 = c360, sgn = n > 0 ? 1.0 : -1.0;
  const double qp = authalic_q(1.0, ecc);
  for (std::int32_t i = 0; i < count; ++i) {
    const double x = in[i].x, dy = rho0 - in[i].y;
    double phi = 0;
    if (!(std::fabs(n) > 1e-10)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_PARAMS;
      continue;
    }
    const double rho = std::hypot(x, dy);
    const double th = rho == 0 ? 0.0 : std::atan2(sgn * x, sgn * dy);
    const double lam = th / n;
    const double q = (C - rho * rho * n * n) / n;
    if (!std::isfinite(rho) || !(std::fabs(lam) <= kPi + 1e-12) ||
        !latitude_of_q(q, qp, ecc, phi)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    out[i].y = phi;
    out[i].x = wrap_pi(lon0 + lam);
  }
}

void CGalbers_s(double ecc, double srf, double c384, double c352, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const double n = c384, C = c352;
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y;
    const double r2 = C - n * authalic_q(std::sin(phi), ecc);
    if (!(std::fabs(n) > 1e-10) || !(std::fabs(phi) < kHalfPi - 1e-10) || !(r2 > 0)) {
      fail_point(out[i]);
      out[i].z = HUGE_VAL;
      *status = std::fabs(phi) <= kHalfPi ? CG_E_PROJ_SINGULAR : CG_E_PROJ_DOMAIN;
      continue;
    }
    const double k1 = std::sqrt(r2) / m_of(phi, ecc);  // rho n / m
    out[i].x = srf * k1;
    out[i].y = srf / k1;
    out[i].z = srf * srf;
  }
}

}  // extern "C"
