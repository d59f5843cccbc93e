/*  Rectified skew orthomorphic (Hotine oblique Mercator, rectified to true
 *  north at the centre), ellipsoid.
 *
 *  Source: IOGP Guidance Note 7-2 (2019), Hotine oblique Mercator, variant
 *  B (origin at the projection centre), with the rectification angle equal
 *  to the skew angle gamma0 at the centre; Snyder, USGS PP 1395 (1987),
 *  eqs. 9-25 to 9-47 (pp. 72-75) and the scale 9-49 (p. 74).
 *  Constants: B, D (with the sign of the centre latitude), E and the
 *  longitude lon0n of the natural origin. The forward, which is given
 *  neither the centre nor A, recovers cos^2 of the centre latitude from D
 *  and B by the stable root of e^2 c^4 + (1 - e^2) c^2 - B^2 (1 - e^2)/D^2 = 0,
 *  and from it A/B = sqrt(1 - e^2)/(1 - e^2 + e^2 c^2), gamma0 = asin(sin az / D)
 *  and the centre's u, uc = |(A/B) atan(sqrt(D^2 - 1)/cos az)| sgn(lat0).
 *  The inverse's latitude from the conformal latitude by fixed-point steps
 *  (at most 30, to 1e-15).
 *  Deviations: none.
 *  Accuracy: to rounding (1e-15 of a).
 *  Domain: the ellipsoid less the two poles of the oblique aposphere, where
 *  the projection goes to infinity (|U| = 1); usual use within 15 degrees
 *  of the initial line.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {

double tfn(double e, double phi) {
  const double s = std::sin(phi);
  return std::tan(pi / 4 - phi / 2) / std::pow((1 - e * s) / (1 + e * s), e / 2);
}

struct rso_k {
  double B, D, E, lon0n, ArB, sg, cg, uc;
};

bool derive(double ecc, double az, double B, double Ds, double E, double lon0n, rso_k& k) {
  const double e2 = ecc * ecc, D = std::fabs(Ds);
  if (!(B > 0) || !(D >= 1) || !(E > 0)) return false;
  const double K = B * B * (1 - e2) / (D * D);
  const double c2 = 2 * K / ((1 - e2) + std::sqrt((1 - e2) * (1 - e2) + 4 * e2 * K));
  k.B = B;
  k.D = D;
  k.E = E;
  k.lon0n = lon0n;
  k.ArB = std::sqrt(1 - e2) / (1 - e2 + e2 * c2);
  const double g0 = std::asin(std::clamp(std::sin(az) / D, -1.0, 1.0));
  k.sg = std::sin(g0);
  k.cg = std::cos(g0);
  k.uc = std::copysign(std::fabs(k.ArB * std::atan(std::sqrt(std::max(0.0, D * D - 1)) / std::cos(az))),
                       Ds);
  return true;
}

}  // namespace

extern "C" {

void CGrso_param(double* lon0, double* lat0, double* az, double* false_east, double* false_north,
                 double* srf, qor_status* status) {
  if (status == nullptr) return;
  if (!lon0 || !lat0 || !az || !false_east || !false_north || !srf) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  // The Borneo RSO (Timbalai 1948): centre 4 N 115 E, initial line
  // 53 18 56.9537, scale 0.99984, centre at (590476.87, 442857.65).
  constexpr double d = pi / 180;
  *lon0 = 115 * d;
  *lat0 = 4 * d;
  *az = (53 + 18 / 60.0 + 56.9537 / 3600) * d;
  *false_east = 590476.87;
  *false_north = 442857.65;
  *srf = 0.99984;
  *status = CG_S_SUCCESS;
}

void CGrso_c(double ecc, double lon0, double lat0, double az, double* c384, double* c392,
             double* c416, double* c400, qor_status* status) {
  if (status == nullptr) return;
  if (!c384 || !c392 || !c416 || !c400) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!(ecc >= 0 && ecc < 1) || !(std::fabs(lat0) < half_pi - 1e-9) ||
      !(std::fabs(std::fabs(std::remainder(az, pi)) - half_pi) > 1e-9)) {
    *status = CG_E_BAD_PROJ_PARAM;  // centre at a pole, or initial line along the parallel
    return;
  }
  const double e2 = ecc * ecc, sp = std::sin(lat0), cp = std::cos(lat0);
  const double B = std::sqrt(1 + e2 * cp * cp * cp * cp / (1 - e2));
  double D = B * std::sqrt(1 - e2) / (cp * std::sqrt(1 - e2 * sp * sp));
  if (D < 1) D = 1;
  const double sgn = lat0 < 0 ? -1.0 : 1.0;
  const double F = D + sgn * std::sqrt(D * D - 1);
  const double E = F * std::pow(tfn(ecc, lat0), B);
  const double G = (F - 1 / F) / 2;
  const double g0 = std::asin(std::sin(az) / D);
  *c384 = B;
  *c392 = sgn * D;
  *c416 = E;
  *c400 = lon0 - std::asin(std::clamp(G * std::tan(g0), -1.0, 1.0)) / B;
  *status = CG_S_SUCCESS;
}

void CGrso_f(double c400, double az, double c384, double c392, double c416, double ecc,
             std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  rso_k k{};
  const bool good = derive(ecc, az, c384, c392, c416, c400, k);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!good) return CG_E_BAD_PROJ_PARAM;
    if (!lat_ok(p.y) || std::fabs(p.y) >= half_pi) return CG_E_OUTSIDE_DOMAIN;
    const double q = k.E / std::pow(tfn(ecc, p.y), k.B);
    const double S = (q - 1 / q) / 2, T = (q + 1 / q) / 2;
    const double bl = k.B * wrap_lon(p.x - k.lon0n);
    const double V = std::sin(bl);
    const double U = (-V * k.cg + S * k.sg) / T;
    if (!(std::fabs(U) < 1 - 1e-14)) return CG_E_OUTSIDE_DOMAIN;
    const double v = k.ArB * std::log((1 - U) / (1 + U)) / 2;
    const double u = k.ArB * std::atan2(S * k.cg + V * k.sg, std::cos(bl)) - k.uc;
    x = v * k.cg + u * k.sg;
    y = u * k.cg - v * k.sg;
    return CG_S_SUCCESS;
  });
}

void CGrso_i(double c400, double az, double c384, double c392, double c416, double ecc,
             std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  rso_k k{};
  const bool good = derive(ecc, az, c384, c392, c416, c400, k);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!good) return CG_E_BAD_PROJ_PARAM;
    const double v = p.x * k.cg - p.y * k.sg;
    const double u = p.y * k.cg + p.x * k.sg + k.uc;
    const double q = std::exp(-v / k.ArB);
    const double S = (q - 1 / q) / 2, T = (q + 1 / q) / 2;
    const double V = std::sin(u / k.ArB);
    const double U = (V * k.cg + S * k.sg) / T;
    if (std::fabs(U) >= 1 - 1e-15) {
      y = std::copysign(half_pi, U);
      x = wrap_lon(k.lon0n);
      return CG_S_SUCCESS;
    }
    const double t = std::pow(k.E / std::sqrt((1 + U) / (1 - U)), 1 / k.B);
    double phi = half_pi - 2 * std::atan(t);
    bool conv = ecc == 0;
    for (int it = 0; it < 30 && !conv; ++it) {
      const double s = std::sin(phi);
      const double nphi =
          half_pi - 2 * std::atan(t * std::pow((1 - ecc * s) / (1 + ecc * s), ecc / 2));
      conv = std::fabs(nphi - phi) <= 1e-15;
      phi = nphi;
    }
    if (!conv) return CG_E_NO_CONVERGENCE;
    x = wrap_lon(k.lon0n - std::atan2(S * k.cg - V * k.sg, std::cos(u / k.ArB)) / k.B);
    y = phi;
    return CG_S_SUCCESS;
  });
}

void CGrso_s(double ecc, double srf, double /*lat0*/, double /*lon0*/, double az, double c400,
             double c384, double c392, double c416, std::int32_t count, const point_rec* in,
             point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  rso_k k{};
  const bool good = derive(ecc, az, c384, c392, c416, c400, k);
  const double e2 = ecc * ecc;
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    if (!good) return CG_E_BAD_PROJ_PARAM;
    const double q = k.E / std::pow(tfn(ecc, p.y), k.B);
    const double S = (q - 1 / q) / 2;
    const double bl = k.B * wrap_lon(p.x - k.lon0n);
    const double cbl = std::cos(bl);
    const double u = k.ArB * std::atan2(S * k.cg + std::sin(bl) * k.sg, cbl);
    const double par = par_radius(e2, p.y);
    if (!(std::fabs(cbl) > 1e-12) || !(par > 1e-15)) return CG_E_SCALE_UNDEFINED;
    // Conformal: k = h = A cos(B u / A) / (N cos lat cos(B dlon)), over a.
    const double kk = k.ArB * k.B * std::cos(u / k.ArB) / (par * cbl);
    r = {srf * kk, srf * kk, srf * srf * kk * kk};
    return CG_S_SUCCESS;
  });
}

}  // extern "C"
