// Geographic (longitude, latitude, ellipsoidal height) <-> geocentric X, Y, Z.
#include <cmath>
#include <numbers>

#include "platform/cg/cg_geod.h"
#include "platform/cg/point_loop.h"

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kPi = std::numbers::pi;
// pi and pi / 2 less their nearest doubles.
constexpr double kPiLo = 1.2246467991473532e-16;
constexpr double kHalfPiLo = 6.123233995736766e-17;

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

namespace {

// One point of the inverse outside the block path's domain: the foot point
// by bracketed Newton, converging everywhere.
qor_status xyz_to_llh_point(double a, double b, const point_rec& q, point_rec* o) {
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
      fail_point(o);
      return CG_E_GEOD_NO_CONVERGENCE;
    }
    const double su = std::sin(u), cu = std::cos(u);
    // Normal direction at the foot point: (b cos u, a sin u) normalised.
    lat = std::atan2(a * su, b * cu);
    const double sl = std::sin(lat), cl = std::cos(lat);
    h = (p - a * cu) * cl + (az - b * su) * sl;
  }
  if (!std::isfinite(lon) || !std::isfinite(lat) || !std::isfinite(h)) {
    fail_point(o);
    return CG_E_GEOD_DOMAIN;
  }
  o->x = lon;
  o->y = std::copysign(lat, q.z);
  o->z = h;
  return CG_S_SUCCESS;
}

// The block path: eccentricities up to kBlockEcc and distances from the
// centre between kBlockRmin a and kBlockRmax, off the polar axis. There one
// Bowring step from atan(a z / (b p)) and one Newton step on g(u) reach
// the foot point to rounding (checked against a quadruple-precision
// solution, every latitude, heights from -0.2 a to 1e10 m, e from 0 to
// 0.12); elsewhere the bracketed Newton above.
constexpr double kBlockEcc = 0.125;
constexpr double kBlockRmin = 0.8, kBlockRmax = 1e15;

}  // namespace

CG_POINT_LOOP void CGxyz_to_llh(double a, double ecc, std::int32_t count, const point_rec* in,
                                point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GEOD_DOMAIN, status, true);
  if (status == nullptr) return;
  if (count < 0 || (count > 0 && (in == nullptr || out == nullptr))) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_S_SUCCESS;
  if (!shape_ok(a, ecc)) {
    for (std::int32_t i = 0; i < count; ++i) fail_point(&out[i]);
    if (count > 0) *status = CG_E_GEOD_DOMAIN;
    return;
  }
  const double b = a * std::sqrt(1 - ecc * ecc);
  const auto note = [status](qor_status s) {
    if (!qor_ok(s) && qor_ok(*status)) *status = s;
  };
  const auto failed = [](const point_rec& q) {
    return !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z);
  };
  if (ecc > kBlockEcc) {
    for (std::int32_t i = 0; i < count; ++i) {
      const point_rec q = in[i];
      if (failed(q)) {
        fail_point(&out[i]);
        note(CG_E_GEOD_DOMAIN);
      } else {
        note(xyz_to_llh_point(a, b, q, &out[i]));
      }
    }
    return;
  }
  const double c = (a - b) * (a + b), ca = c / a, cb = c / b;
  const double rmin2 = kBlockRmin * kBlockRmin * a * a, rmax2 = kBlockRmax * kBlockRmax;
  // Blocks of points in separate arrays: the arithmetic loop vectorises
  // across points, the two library calls run in their own loops. The whole
  // block is read before any of it is written (in may be out).
  constexpr int kB = 64;
  alignas(64) double X[kB], Y[kB], Z[kB], T[kB], H[kB], L[kB], O[kB], Olo[kB];
  bool ok[kB];
  for (std::int32_t b0 = 0; b0 < count; b0 += kB) {
    const int m = static_cast<int>(count - b0 < kB ? count - b0 : kB);
    for (int k = 0; k < m; ++k) {
      X[k] = in[b0 + k].x;
      Y[k] = in[b0 + k].y;
      Z[k] = in[b0 + k].z;
    }
    for (int k = 0; k < m; ++k) {
      // p = hypot(x, y) in two parts, ph + pl: the square root of x^2 + y^2
      // (itself held in two parts) and its Newton correction.
      const double x = X[k], y = Y[k];
      const double xx = x * x, yy = y * y, ss = xx + yy, bb = ss - xx;
      const double lo2 = ((xx - (ss - bb)) + (yy - bb)) + (std::fma(x, x, -xx) + std::fma(y, y, -yy));
      const double p0 = std::sqrt(ss), z0 = std::fabs(Z[k]);
      const double r2 = ss + z0 * z0;
      ok[k] = p0 > 0 && r2 >= rmin2 && r2 <= rmax2;  // false for NaN
      // Points outside the block path compute a stand-in and are redone.
      const double ph = ok[k] ? p0 : a, z = ok[k] ? z0 : 0.0;
      const double pl = ok[k] ? (std::fma(-p0, p0, ss) + lo2) / (2 * ph) : 0.0;
      const double p = ph + pl;
      // Bowring's step: the normal at the start u0 through the evolute
      // point gives tan u1 = (b / a) tan phi1.
      double C = b * p, S = a * z, r = std::sqrt(C * C + S * S);
      double cu = C / r, su = S / r;
      C = a * (p - ca * cu * cu * cu);
      S = b * (z + cb * su * su * su);
      r = std::sqrt(C * C + S * S);
      cu = C / r;
      su = S / r;
      // Newton's step on g(u) = -c sin u cos u + a p sin u - b z cos u,
      // the rotation by du to first order (du^2 is below 1e-19).
      const double g = -c * su * cu + a * p * su - b * z * cu;
      const double dg = -c * (cu - su) * (cu + su) + a * p * cu + b * z * su;
      const double du = -g / dg;
      C = cu - su * du;
      S = su + cu * du;
      r = std::sqrt(C * C + S * S);
      cu = C / r;
      su = S / r;
      // Latitude from the normal (b cos u, a sin u); height along it.
      const double cn = b * cu, sn = a * su, rn = std::sqrt(cn * cn + sn * sn);
      const double cl = cn / rn, sl = sn / rn;
      T[k] = sn / cn;
      // Foot point F = (a cos u, b sin u): its distance, signed by the
      // normal's side; then F's own radial rounding, cos^2 u + sin^2 u - 1
      // from exact squares, moved back onto the ellipse.
      const double dp = std::fma(-a, cu, ph) + pl, dz = std::fma(-b, su, z);
      const double along = dp * cl + dz * sl;
      const double dist = std::sqrt(std::fma(dp, dp, dz * dz));
      const double c2 = cu * cu, s2 = su * su;
      const double c2e = std::fma(cu, cu, -c2), s2e = std::fma(su, su, -s2);
      const double hi = c2 > s2 ? c2 : s2, lo = c2 > s2 ? s2 : c2;
      const double off = ((hi - 1) + lo) + (c2e + s2e);
      H[k] = (std::fabs(along) < 1 ? along : std::copysign(dist, along)) +
             0.5 * off * (a * cu * cl + b * su * sl);
    }
    // Longitude as atan2(y, x), from one atan of |t| <= 1 and a multiple of
    // pi / 2 held in two parts.
    for (int k = 0; k < m; ++k) {
      const double x = X[k], y = Y[k];
      const bool steep = std::fabs(y) > std::fabs(x);
      L[k] = steep ? -x / y : (x != 0 ? y / x : 0.0);
      O[k] = steep ? std::copysign(kHalfPi, y) : (x < 0 ? std::copysign(kPi, y) : 0.0);
      Olo[k] = steep ? std::copysign(kHalfPiLo, y) : (x < 0 ? std::copysign(kPiLo, y) : 0.0);
    }
    for (int k = 0; k < m; ++k) T[k] = cgpt::atan_arith(T[k]);
    for (int k = 0; k < m; ++k) L[k] = cgpt::atan_arith(L[k]);
    for (int k = 0; k < m; ++k) {
      point_rec& o = out[b0 + k];
      const point_rec q{X[k], Y[k], Z[k]};
      if (ok[k] && std::isfinite(T[k]) && std::isfinite(H[k])) {
        o.x = O[k] + (L[k] + Olo[k]);
        o.y = std::copysign(T[k], q.z);
        o.z = H[k];
      } else if (failed(q)) {
        fail_point(&o);
        note(CG_E_GEOD_DOMAIN);
      } else {
        note(xyz_to_llh_point(a, b, q, &o));
      }
    }
  }
}
