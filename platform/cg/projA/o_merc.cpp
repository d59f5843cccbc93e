/*  Hotine oblique Mercator, natural origin (u measured from the point where
 *  the central line crosses the equator of the aposphere): the azimuth form
 *  (centre and azimuth of the central line), the two-point form (two points
 *  on the central line and the centre latitude), and the state plane oblique
 *  zone (Alaska zone 1), which uses the azimuth form.
 *
 *  Source: Snyder (1987), USGS PP 1395, eqs. 9-11 to 9-35 (B, A, t0, D, E,
 *  gamma0, lambda0; two-point form eqs. 9-21 to 9-26), the forward and
 *  inverse as in eqs. 9-31 to 9-47, with the rectified grid turned by the
 *  azimuth of the central line at the centre (alpha_c).
 *  Deviations: the centre's D is taken as 1 when rounding makes it smaller.
 *  Scale factors come from fourth-order differences of the forward (1e-12).
 *  Accuracy: rounding only (1e-8 m against PROJ).
 *  Domain: the whole ellipsoid except the two points 90 deg from the
 *  central line on the aposphere, where U = +-1 (CG_E_PROJ_SINGULAR).
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

struct Hom {
  double e, gc, B, l0, g0, E, A;
  double sgc, cgc, sg0, cg0;
};

Hom hom_from(double ecc, double c408, double c400, double c328, double c416, double c392,
             double c384) {
  Hom h{ecc, c408, c400, c328, c416, c392, c384, std::sin(c408), std::cos(c408), std::sin(c416),
        std::cos(c416)};
  return h;
}

bool hom_point(const Hom& h, double phi, double lon, double& x, double& y, qor_status& why) {
  if (!(std::fabs(phi) <= kHalfPi) || !std::isfinite(lon)) {
    why = CG_E_PROJ_DOMAIN;
    return false;
  }
  const double dl = wrap_pi(lon - h.l0);
  const double V = std::sin(h.B * dl), cbl = std::cos(h.B * dl);
  double U, u;
  if (std::fabs(phi) > kHalfPi - 1e-10) {
    const double p = phi > 0 ? 1.0 : -1.0;
    U = p * h.sg0;
    u = p * h.A * kHalfPi / h.B;
  } else {
    const double Q = h.E * std::exp(h.B * isometric(std::sin(phi), h.e));
    const double S = 0.5 * (Q - 1 / Q), T = 0.5 * (Q + 1 / Q);
    U = (S * h.sg0 - V * h.cg0) / T;
    u = h.A / h.B * std::atan2(S * h.cg0 + V * h.sg0, cbl);
  }
  if (!(std::fabs(U) < 1 - 1e-14)) {
    why = CG_E_PROJ_SINGULAR;
    return false;
  }
  const double v = 0.5 * h.A / h.B * std::log((1 - U) / (1 + U));
  x = v * h.cgc + u * h.sgc;
  y = u * h.cgc - v * h.sgc;
  return true;
}

}  // namespace

extern "C" {

void CGo_merc_c(std::int16_t variant, double ecc, double lon1, double lat1, double lon2,
                double lat2, double* c336, double* c408, double* c392, double* c384, double* c416,
                double* c328, double* c400, qor_status* status) {
  if (status == nullptr) return;
  if (!c336 || !c408 || !c392 || !c384 || !c416 || !c328 || !c400) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_E_PROJ_PARAMS;
  const bool two_point = variant == 2;
  const double latc = two_point ? *c336 : lat1;
  if (!(ecc >= 0 && ecc < 1) || !(std::fabs(latc) < kHalfPi - 1e-10) ||
      !(std::fabs(lat1) <= kHalfPi))
    return;
  const double e2 = ecc * ecc, sc = std::sin(latc), cc = std::cos(latc);
  const double B = std::sqrt(1 + e2 * cc * cc * cc * cc / (1 - e2));
  const double A = B * std::sqrt(1 - e2) / (1 - e2 * sc * sc);
  const double t0 = std::exp(-isometric(sc, ecc));
  double D = B * std::sqrt(1 - e2) / (cc * std::sqrt(1 - e2 * sc * sc));
  if (D < 1) D = 1;
  double F = std::sqrt(D * D - 1);
  if (latc < 0) F = -F;
  F += D;
  const double E = F * std::pow(t0, B);
  double g0, l0, alpha;
  if (!two_point) {
    alpha = *c408;
    if (!(std::fabs(alpha) > 1e-12) || !(std::fabs(std::fabs(alpha) - kHalfPi) > 1e-9)) return;
    const double G = 0.5 * (F - 1 / F);
    g0 = std::asin(std::sin(alpha) / D);
    l0 = lon1 - std::asin(G * std::tan(g0)) / B;
  } else {
    if (!(std::fabs(lat2) <= kHalfPi) || !(std::fabs(lat1) < kHalfPi - 1e-10) ||
        !(std::fabs(lat2) < kHalfPi - 1e-10))
      return;
    const double H = std::pow(std::exp(-isometric(std::sin(lat1), ecc)), B);
    const double L = std::pow(std::exp(-isometric(std::sin(lat2), ecc)), B);
    const double Fp = E / H, J = (E * E - L * H) / (E * E + L * H), P = (L - H) / (L + H);
    double l2 = lon2;
    if (lon1 - l2 < -kPi) l2 -= 2 * kPi;
    if (lon1 - l2 > kPi) l2 += 2 * kPi;
    if (P == 0) return;
    l0 = wrap_pi(0.5 * (lon1 + l2) - std::atan(J * std::tan(0.5 * B * (lon1 - l2)) / P) / B);
    g0 = std::atan(2 * std::sin(B * wrap_pi(lon1 - l0)) / (Fp - 1 / Fp));
    const double sa = D * std::sin(g0);
    if (!(std::fabs(sa) <= 1)) return;
    alpha = std::asin(sa);
  }
  if (!std::isfinite(l0) || !std::isfinite(g0)) return;
  *c336 = latc;
  *c408 = alpha;
  *c392 = E;
  *c384 = A;
  *c416 = g0;
  *c328 = wrap_pi(l0);
  *c400 = B;
  *status = CG_S_SUCCESS;
}

void CGo_merc_f(double ecc, double c408, double c400, double c328, double c416, double c392,
                double c384, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Hom h = hom_from(ecc, c408, c400, c328, c416, c392, c384);
  for (std::int32_t i = 0; i < count; ++i) {
    double x, y;
    qor_status why = CG_S_SUCCESS;
    if (!hom_point(h, in[i].y, in[i].x, x, y, why)) {
      fail_point(out[i]);
      *status = why;
      continue;
    }
    out[i].x = x;
    out[i].y = y;
  }
}

void CGo_merc_i(double ecc, double c408, double c400, double c328, double c416, double c392,
                double c384, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Hom h = hom_from(ecc, c408, c400, c328, c416, c392, c384);
  const Series phi_chi = series_at(kPhiMinusChi, third_flattening(ecc));
  for (std::int32_t i = 0; i < count; ++i) {
    const double x = in[i].x, y = in[i].y;
    if (!std::isfinite(x) || !std::isfinite(y)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    const double v = x * h.cgc - y * h.sgc, u = y * h.cgc + x * h.sgc;
    const double Q = std::exp(-h.B * v / h.A);
    const double S = 0.5 * (Q - 1 / Q), T = 0.5 * (Q + 1 / Q);
    const double V = std::sin(h.B * u / h.A);
    const double U = (V * h.cg0 + S * h.sg0) / T;
    if (!std::isfinite(U)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    if (std::fabs(U) >= 1 - 1e-15) {
      out[i].y = U > 0 ? kHalfPi : -kHalfPi;
      out[i].x = h.l0;
      continue;
    }
    // t = (E / sqrt((1 + U) / (1 - U)))^(1/B), psi = -ln t
    const double psi = -(std::log(h.E) - 0.5 * std::log((1 + U) / (1 - U))) / h.B;
    out[i].y = geodetic_from_isometric(phi_chi, psi);
    out[i].x =
        wrap_pi(h.l0 - std::atan2(S * h.cg0 - V * h.sg0, std::cos(h.B * u / h.A)) / h.B);
  }
}

void CGo_merc_s(double ecc, double srf, double c408, double c400, double c328, double c416,
                double c392, double c384, std::int32_t count, const point_rec* in,
                point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const Hom h = hom_from(ecc, c408, c400, c328, c416, c392, c384);
  auto fwd = [&h](double phi, double lon, double& x, double& y) {
    qor_status why;
    return hom_point(h, phi, lon, x, y, why);
  };
  // hom_point takes the geographic longitude itself
  numeric_scales_points(fwd, [](const point_rec& p) { return p.x; }, ecc * ecc, srf, count, in,
                        out, status);
}

}  // extern "C"
