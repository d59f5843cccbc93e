// Geographic (longitude, latitude, ellipsoidal height) <-> geocentric X, Y, Z.
#include <cmath>
#include <numbers>

#include "platform/cg/cg_geod.h"

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

bool shape_ok(double a, double ecc) {
  return std::isfinite(a) && a > 0 && std::isfinite(ecc) && ecc >= 0 && ecc < 1;
}

void fail_point(point_rec* p) { p->x = p->y = p->z = HUGE_VAL; }

// Foot point of (p, z), p >= 0, z >= 0, on the meridian ellipse with axes a, b:
// the parametric latitude u in [0, pi/2] where the ellipse normal passes
// through the point: the root of g(u) = -(a^2 - b^2) sin u cos u + a p sin u
// - b z cos u, half the derivative of the squared distance. Newton on g(u), bracketed so that it cannot leave
// [lo, hi]; g(0) <= 0 <= g(pi/2).
bool foot_point(double a, double b, double p, double z, double* u_out) {
  const double c = a * a - b * b;
  double lo = 0, hi = kHalfPi;
  double u = std::atan2(a * z, b * p);
  for (int it = 0; it < 100; ++it) {
    const double s = std::sin(u), co = std::cos(u);
    const double gu = -c * s * co + a * p * s - b * z * co;
    if (gu == 0) break;
    if (gu < 0) lo = u; else hi = u;
    const double dg = -c * (co * co - s * s) + a * p * co + b * z * s;
    double next = (dg != 0) ? u - gu / dg : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    // Converged when the step no longer changes u beyond rounding.
    if (std::fabs(next - u) <= 1e-15) {
      u = next;
      *u_out = u;
      return true;
    }
    u = next;
    if (hi - lo <= 4e-16) break;
  }
  *u_out = u;
  return std::isfinite(u);
}

}  // namespace

void CGllh_to_xyz(double a, double ecc, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GEOD_DOMAIN, status, true);
  if (status == nullptr) return;
  if (count < 0 || (count > 0 && (in == nullptr || out == nullptr))) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_S_SUCCESS;
  const bool good_shape = shape_ok(a, ecc);
  const double e2 = ecc * ecc;
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec q = in[i];
    if (!good_shape || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
        std::fabs(q.y) > kHalfPi * (1 + 1e-15)) {
      fail_point(&out[i]);
      *status = CG_E_GEOD_DOMAIN;
      continue;
    }
    const double phi = std::fabs(q.y) > kHalfPi ? std::copysign(kHalfPi, q.y) : q.y;
    const double sphi = std::sin(phi);
    const double cphi = std::fabs(phi) == kHalfPi ? 0.0 : std::cos(phi);
    const double n = a / std::sqrt(1 - e2 * sphi * sphi);
    const double r = (n + q.z) * cphi;
    out[i].x = r * std::cos(q.x);
    out[i].y = r * std::sin(q.x);
    out[i].z = (n * (1 - e2) + q.z) * sphi;
  }
}

void CGxyz_to_llh(double a, double ecc, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GEOD_DOMAIN, status, true);
  if (status == nullptr) return;
  if (count < 0 || (count > 0 && (in == nullptr || out == nullptr))) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_S_SUCCESS;
  const bool good_shape = shape_ok(a, ecc);
  const double b = a * std::sqrt(1 - ecc * ecc);
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec q = in[i];
    if (!good_shape || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
      fail_point(&out[i]);
      *status = CG_E_GEOD_DOMAIN;
      continue;
    }
    const double p = std::hypot(q.x, q.y);
    const double az = std::fabs(q.z);
    double lon = (p == 0) ? 0.0 : std::atan2(q.y, q.x);
    double lat, h;
    if (p == 0) {
      // On the polar axis (the centre included, which is taken as the pole).
      if (az == 0) {
        lat = 0;
        h = -a;
      } else {
        lat = kHalfPi;
        h = az - b;
      }
    } else {
      double u;
      if (!foot_point(a, b, p, az, &u)) {
        fail_point(&out[i]);
        *status = CG_E_GEOD_NO_CONVERGENCE;
        continue;
      }
      const double su = std::sin(u), cu = std::cos(u);
      // Normal direction at the foot point: (b cos u, a sin u) normalised.
      lat = std::atan2(a * su, b * cu);
      const double sl = std::sin(lat), cl = std::cos(lat);
      h = (p - a * cu) * cl + (az - b * su) * sl;
    }
    out[i].x = lon;
    out[i].y = std::copysign(lat, q.z);
    out[i].z = h;
  }
}
