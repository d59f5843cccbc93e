/*  Cassini-Soldner (ellipsoid).
 *
 *  Source: Snyder (1987), USGS PP 1395, eqs. 13-5 to 13-7 (forward series
 *  in A = dlam cos phi) and 13-8 to 13-12 (inverse from the footpoint
 *  latitude); meridian arc and footpoint from Helmert's series in n.
 *  Deviations: the inverse series is refined by Newton steps on the forward
 *  (at most 6, to 1e-14 rad), so that it inverts the forward exactly
 *  instead of to the millimetres the truncated inverse series leaves a few
 *  degrees from the central meridian.
 *  Accuracy: the forward equals PROJ's to 2e-6 m (meridian series); round trip
 *  below 1e-9 m.
 *  Domain: |lon - lon0| <= 10 deg (the series' range; beyond it
 *  CG_E_PROJ_DOMAIN). Scale factors come from fourth-order differences of
 *  the forward and are singular at the poles.
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

constexpr double kMaxDlon = 10.0 * kPi / 180;

struct Cass {
  double e2, ep2, m0, c0, s[4];
};

bool cass_point(const Cass& c, double phi, double lam, double& x, double& y) {
  if (!(std::fabs(phi) <= kHalfPi) || !(std::fabs(lam) <= kMaxDlon)) return false;
  const double sp = std::sin(phi), cp = std::cos(phi);
  const double N = 1 / std::sqrt(1 - c.e2 * sp * sp);
  const double A = lam * cp, A2 = A * A;
  const double tn = sp / cp;  // infinite only at a pole, where A = 0
  const double T = std::fabs(phi) > kHalfPi - 1e-12 ? 0.0 : tn * tn;
  const double C = c.ep2 * cp * cp;
  x = N * A * (1 - T * A2 / 6 - (8 - T + 8 * C) * T * A2 * A2 / 120);
  const double corr = std::fabs(phi) > kHalfPi - 1e-12
                          ? 0.0
                          : N * tn * A2 * (0.5 + (5 - T + 6 * C) * A2 / 24);
  y = meridian_arc(c.c0, c.s, phi) - c.m0 + corr;
  return true;
}

Cass cass_from(double ecc, double m0) {
  const Meridian m = meridian_coefs(ecc);
  Cass c{};
  c.e2 = ecc * ecc;
  c.ep2 = c.e2 / (1 - c.e2);
  c.m0 = m0;
  c.c0 = m.c0;
  for (int j = 0; j < 4; ++j) c.s[j] = m.s[j];
  return c;
}

}  // namespace

extern "C" {

void CGcassini_c(double ecc, double /*lon0*/, double lat0, double* c344, double* c352, double* c360,
                 double* c384, double* c392, double* c400, double* c312, double* c320,
                 double* c328, double* c336) {
  if (!c344 || !c352 || !c360 || !c384 || !c392 || !c400 || !c312 || !c320 || !c328 || !c336)
    return;
  const Meridian m = meridian_coefs(ecc);
  double f[4];
  footpoint_coefs(ecc, f);
  *c344 = meridian_arc(m.c0, m.s, lat0);
  *c352 = m.s[0];
  *c360 = m.s[1];
  *c384 = m.s[2];
  *c392 = m.s[3];
  *c400 = m.c0;
  *c312 = f[0];
  *c320 = f[1];
  *c328 = f[2];
  *c336 = f[3];
}

void CGcassini_f(double ecc, double lon0, double c344, double c352, double c360, double c384,
                 double c392, double c400, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const double e2 = ecc * ecc;
  const Cass c{e2, e2 / (1 - e2), c344, c400, {c352, c360, c384, c392}};
  for (std::int32_t i = 0; i < count; ++i) {
    double x, y;
    if (!cass_point(c, in[i].y, wrap_pi(in[i].x - lon0), x, y)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    out[i].x = x;
    out[i].y = y;
  }
}

void CGcassini_i(double ecc, double lon0, double c344, double c400, double c312, double c320,
                 double c328, double c336, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  Cass c = cass_from(ecc, c344);
  c.c0 = c400;
  const double f[4] = {c312, c320, c328, c336};
  for (std::int32_t i = 0; i < count; ++i) {
    const double x = in[i].x, y = in[i].y;
    if (!std::isfinite(x) || !std::isfinite(y)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    const double m1 = c344 + y;
    double phi1 = latitude_of_arc(c.c0, c.s, f, m1);
    if (!(std::fabs(phi1) < kHalfPi)) phi1 = std::copysign(kHalfPi - 1e-12, phi1);
    const double s1 = std::sin(phi1), cs1 = std::cos(phi1), w2 = 1 - c.e2 * s1 * s1;
    const double N1 = 1 / std::sqrt(w2), R1 = (1 - c.e2) / (w2 * std::sqrt(w2));
    const double t1 = s1 / cs1, T1 = t1 * t1, D = x / N1, D2 = D * D;
    double phi = phi1 - N1 * t1 / R1 * D2 * (0.5 - (1 + 3 * T1) * D2 / 24);
    double lam = D * (1 - T1 * D2 / 3 + (1 + 3 * T1) * T1 * D2 * D2 / 15) / cs1;
    // Newton on the forward, Jacobian by central differences
    bool done = false;
    for (int it = 0; it < 6 && !done; ++it) {
      double fx, fy, ax, ay, bx, by;
      constexpr double h = 1e-7;
      if (!cass_point(c, phi, lam, fx, fy) || !cass_point(c, phi + h, lam, ax, ay) ||
          !cass_point(c, phi, lam + h, bx, by))
        break;
      const double j11 = (ax - fx) / h, j21 = (ay - fy) / h, j12 = (bx - fx) / h,
                   j22 = (by - fy) / h;
      const double det = j11 * j22 - j12 * j21;
      const double rx = x - fx, ry = y - fy;
      const double dphi = (j22 * rx - j12 * ry) / det, dlam = (j11 * ry - j21 * rx) / det;
      phi += dphi;
      lam += dlam;
      done = std::fabs(dphi) < 1e-14 && std::fabs(dlam) < 1e-14;
    }
    if (!done || !(std::fabs(phi) <= kHalfPi) || !(std::fabs(lam) <= kMaxDlon)) {
      fail_point(out[i]);
      *status = done ? CG_E_PROJ_DOMAIN : CG_E_PROJ_NO_CONVERGE;
      continue;
    }
    out[i].y = phi;
    out[i].x = wrap_pi(lon0 + lam);
  }
}

void CGcassini_s(double ecc, double lon0, double srf, double c344, double c352, double c360,
                 double c384, double c392, double c400, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const double e2 = ecc * ecc;
  const Cass c{e2, e2 / (1 - e2), c344, c400, {c352, c360, c384, c392}};
  auto fwd = [&c](double phi, double lam, double& x, double& y) {
    return cass_point(c, phi, lam, x, y);
  };
  numeric_scales_points(fwd, lam_from(lon0), e2, srf, count, in, out, status);
}

}  // extern "C"
