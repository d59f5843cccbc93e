/*  Lambert azimuthal equal-area: oblique, equatorial and polar aspects.
 *
 *  Source: Snyder (1987), USGS PP 1395, eqs. 24-2 to 24-20 (authalic
 *  latitude beta, Rq, D, B) and 24-21 to 24-31 (inverse); the latitude of q
 *  by Newton's method (eq. 3-16).
 *  Deviations: the scale routine gets neither Rq nor D and recomputes them
 *  from lat0 and ecc; its factors come from fourth-order differences of the
 *  forward (1e-12).
 *  Accuracy: rounding only (below 1e-8 m against PROJ).
 *  Domain: the whole ellipsoid except the antipode of the centre (the
 *  opposite pole in the polar aspects), CG_E_PROJ_SINGULAR; plane points
 *  beyond the bounding circle are CG_E_PROJ_DOMAIN.
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

struct Laea {
  double e, qp, Rq, D, aspect, sb1, cb1;
};

bool laea_point(const Laea& c, double phi, double lam, double& x, double& y, qor_status& why) {
  if (!(std::fabs(phi) <= kHalfPi) || !std::isfinite(lam)) {
    why = CG_E_PROJ_DOMAIN;
    return false;
  }
  const double q = authalic_q(std::sin(phi), c.e);
  const double sl = std::sin(lam), cl = std::cos(lam);
  if (c.aspect != 0) {
    const double p = c.aspect;
    if (p * phi < -(kHalfPi - 1e-10)) {
      why = CG_E_PROJ_SINGULAR;
      return false;
    }
    const double rho = std::sqrt(std::fmax(c.qp - p * q, 0.0));
    x = rho * sl;
    y = -p * rho * cl;
    return true;
  }
  const double sb = std::fmax(-1.0, std::fmin(1.0, q / c.qp));
  const double cb = std::sqrt((1 - sb) * (1 + sb));
  const double d = 1 + c.sb1 * sb + c.cb1 * cb * cl;
  if (!(d > 1e-12)) {
    why = CG_E_PROJ_SINGULAR;
    return false;
  }
  const double B = c.Rq * std::sqrt(2 / d);
  x = B * c.D * cb * sl;
  y = B / c.D * (c.cb1 * sb - c.sb1 * cb * cl);
  return true;
}

Laea laea_from(double ecc, double lat0) {
  Laea c{};
  c.e = ecc;
  c.qp = authalic_q(1.0, ecc);
  c.Rq = std::sqrt(c.qp / 2);
  if (std::fabs(lat0) > kHalfPi - 1e-10) {
    c.aspect = lat0 > 0 ? 1.0 : -1.0;
    c.sb1 = c.aspect;
    c.cb1 = 0;
    c.D = 1;
    return c;
  }
  const double s = std::sin(lat0);
  const double q1 = authalic_q(s, ecc);
  c.sb1 = q1 / c.qp;
  c.cb1 = std::sqrt((1 - c.sb1) * (1 + c.sb1));
  const double m1 = std::cos(lat0) / std::sqrt(1 - ecc * ecc * s * s);
  c.D = m1 / (c.Rq * c.cb1);
  return c;
}

}  // namespace

extern "C" {

void CGlam_az_eq_c(double ecc, double /*lon0*/, double lat0, double* ecc_sq, double* c312,
                   double* c320, double* c328, double* c336, double* c344, double* c352,
                   double* c368, double* c376, double* c360, qor_status* status) {
  if (status == nullptr) return;
  if (!ecc_sq || !c312 || !c320 || !c328 || !c336 || !c344 || !c352 || !c368 || !c376 || !c360) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!(ecc >= 0 && ecc < 1) || !(std::fabs(lat0) <= kHalfPi)) {
    *status = CG_E_PROJ_PARAMS;
    return;
  }
  const Laea c = laea_from(ecc, lat0);
  const double s = std::sin(lat0);
  *ecc_sq = ecc * ecc;
  *c312 = authalic_q(s, ecc);
  *c320 = c.qp;
  *c328 = c.Rq;
  *c336 = std::cos(lat0) / std::sqrt(1 - ecc * ecc * s * s);
  *c344 = c.D;
  *c352 = c.aspect;
  *c368 = c.sb1;
  *c376 = c.cb1;
  *c360 = 1 / c.D;
  *status = CG_S_SUCCESS;
}

void CGlam_az_eq_f(double ecc, double lon0, double /*lat0*/, double /*ecc_sq*/, double /*c312*/,
                   double c320, double c328, double /*c336*/, double c344, double c352,
                   double c368, double c376, double /*c360*/, std::int32_t count,
                   const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Laea c{ecc, c320, c328, c344, c352, c368, c376};
  for (std::int32_t i = 0; i < count; ++i) {
    double x, y;
    qor_status why = CG_S_SUCCESS;
    if (!laea_point(c, in[i].y, wrap_pi(in[i].x - lon0), x, y, why)) {
      fail_point(out[i]);
      *status = why;
      continue;
    }
    out[i].x = x;
    out[i].y = y;
  }
}

void CGlam_az_eq_i(double ecc, double lon0, double /*lat0*/, double /*ecc_sq*/, double c320,
                   double c328, double c344, double c352, double c368, double c376,
                   double /*c360*/, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const double qp = c320, Rq = c328, D = c344, p = c352, sb1 = c368, cb1 = c376;
  for (std::int32_t i = 0; i < count; ++i) {
    const double x = in[i].x, y = in[i].y;
    double q = 0, lam = 0, phi = 0;
    bool ok = std::isfinite(x) && std::isfinite(y);
    if (ok && p != 0) {
      const double r2 = x * x + y * y;
      ok = r2 <= 2 * qp * (1 + 1e-15);
      q = p * (qp - r2);
      lam = (x == 0 && y == 0) ? 0.0 : std::atan2(x, -p * y);
    } else if (ok) {
      const double xd = x / D, yd = D * y, rho = std::hypot(xd, yd);
      const double h = rho / (2 * Rq);
      ok = h <= 1 + 1e-15;
      if (ok && rho == 0) {
        q = qp * sb1;
      } else if (ok) {
        const double ce = 2 * std::asin(std::fmin(h, 1.0));
        const double sc = std::sin(ce), cc = std::cos(ce);
        q = qp * (cc * sb1 + D * y * sc * cb1 / rho);
        lam = std::atan2(x * sc, D * rho * cb1 * cc - D * D * y * sb1 * sc);
      }
    }
    if (!ok || !latitude_of_q(q, qp, ecc, phi)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    out[i].y = phi;
    out[i].x = wrap_pi(lon0 + lam);
  }
}

void CGlam_az_eq_s(double lon0, double lat0, double ecc, double ecc_sq, double /*c320*/,
                   double srf, double /*c368*/, double /*c376*/, std::int32_t count,
                   const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const Laea c = laea_from(ecc, lat0);
  auto fwd = [&c](double phi, double lam, double& x, double& y) {
    qor_status why;
    return laea_point(c, phi, lam, x, y, why);
  };
  numeric_scales_points(fwd, lam_from(lon0), ecc_sq, srf, count, in, out, status);
}

}  // extern "C"
