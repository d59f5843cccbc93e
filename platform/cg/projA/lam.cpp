/*  Lambert conformal conic with one or two standard parallels; with both
 *  parallels at a pole it is the polar stereographic projection of that
 *  pole (types 3 and 4), true scale at the pole times srf.
 *
 *  Source: Snyder (1987), USGS PP 1395, eqs. 15-1 to 15-11 and 14-4 (cone
 *  constant n, F, rho = F t^n), with t^n written as exp(-n psi), psi the
 *  isometric latitude; the inverse takes psi = -ln(rho / F) / n and the
 *  latitude from the conformal-latitude series (sixth order in n). Both
 *  work in blocks of points whose arithmetic vectorises: the forward calls
 *  one log and one exp of the mathematics library per point (atanh |sin phi|
 *  = ln((1 + |sin phi|) / cos phi), sin and cos near the poles from the
 *  colatitude, e atanh(e sin phi) by its series), the inverse one log, one
 *  expm1 (sinh psi = tan chi) and two atan in plain arithmetic (chi, and
 *  theta by octant).
 *  Deviations: none in the formulas. Parallels symmetric about the equator
 *  (n = 0) or one parallel at a pole and the other not give
 *  CG_E_PROJ_PARAMS.
 *  Accuracy: rounding only (1e-9 m against PROJ).
 *  Domain: the whole ellipsoid except the pole opposite the apex, which is
 *  singular (CG_E_PROJ_SINGULAR); a plane point outside the cone's sector
 *  has no geographic point (CG_E_PROJ_DOMAIN). Scale factors are singular
 *  at both poles except at the centre of the polar stereographic aspects.
 */
#include <cmath>
#include <limits>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

constexpr double kPoleTol = 1e-10;  // radians from a pole counted as the pole
constexpr double kQuarterPi = kPi / 4;
// pi and pi / 2 less their nearest doubles.
constexpr double kPiLo = 1.2246467991473532e-16;
constexpr double kHalfPiLo = 6.123233995736766e-17;

// atanh(x) / x = sum x^2k / (2k + 1): 12 terms reach 1e-19 for |x| <= 0.15,
// that is for e <= kSeriesEcc.
constexpr double kSeriesEcc = 0.15;
constexpr int kAtanhTerms = 12;
// Plane coordinates (units of a) up to which the inverse's blocks square them.
constexpr double kHuge = 1e150;
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr double kAtanhSeries[kAtanhTerms] = {1.0,      1.0 / 3,  1.0 / 5,  1.0 / 7,
                                              1.0 / 9,  1.0 / 11, 1.0 / 13, 1.0 / 15,
                                              1.0 / 17, 1.0 / 19, 1.0 / 21, 1.0 / 23};

// m = cos phi / W and t = exp(-psi) of a standard parallel.
double m_of(double phi, double e) {
  const double s = std::sin(phi);
  return std::cos(phi) / std::sqrt(1 - e * e * s * s);
}

// Limit of m / t at the north pole: 2 / ((1+e)^((1+e)/2) (1-e)^((1-e)/2)).
double polar_c(double e) {
  return 2 / (std::pow(1 + e, (1 + e) / 2) * std::pow(1 - e, (1 - e) / 2));
}

// One plane point of the inverse by the closed form in library calls: the
// points the block path leaves (the apex, coordinates beyond 1e150).
qor_status lam_i_point(const Series& phi_chi, double lon0, double F, double n, double rho0,
                       const point_rec& p, point_rec& o) {
  const double sgn = n > 0 ? 1.0 : -1.0;
  const double x = p.x, dy = rho0 - p.y;
  const double rho = sgn * std::hypot(x, dy);
  if (rho == 0) {
    o.x = lon0;
    o.y = sgn * kHalfPi;
    return CG_S_SUCCESS;
  }
  const double lam = std::atan2(sgn * x, sgn * dy) / n;
  if (!(std::fabs(lam) <= kPi + 1e-12)) {  // outside the sector the cone covers
    fail_point(o);
    return CG_E_PROJ_DOMAIN;
  }
  const double psi = -std::log(rho / F) / n;
  o.y = geodetic_from_isometric(phi_chi, psi);
  o.x = wrap_pi(lon0 + lam);
  return CG_S_SUCCESS;
}

}  // namespace

extern "C" {

void CGlam_c(double ecc, double /*lon0*/, double lat0, double stp1, double stp2, double* c352,
             double* c344, double* scratch, qor_status* status) {
  if (status == nullptr) return;
  if (!c352 || !c344 || !scratch) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_E_PROJ_PARAMS;
  if (!(ecc >= 0 && ecc < 1) || !(std::fabs(stp1) <= kHalfPi) || !(std::fabs(stp2) <= kHalfPi) ||
      !(std::fabs(lat0) <= kHalfPi))
    return;
  const bool pole1 = std::fabs(stp1) > kHalfPi - kPoleTol;
  const bool pole2 = std::fabs(stp2) > kHalfPi - kPoleTol;
  double n, F;
  if (pole1 || pole2) {
    if (!(pole1 && pole2) || stp1 * stp2 < 0) return;
    n = stp1 > 0 ? 1.0 : -1.0;
    F = n * polar_c(ecc);
  } else {
    const double psi1 = isometric(std::sin(stp1), ecc), m1 = m_of(stp1, ecc);
    if (std::fabs(stp1 - stp2) < 1e-10) {
      n = std::sin(stp1);
    } else {
      const double psi2 = isometric(std::sin(stp2), ecc), m2 = m_of(stp2, ecc);
      n = (std::log(m1) - std::log(m2)) / (psi2 - psi1);  // ln t = -psi
    }
    if (!(std::fabs(n) > 1e-10)) return;
    F = m1 / n * std::exp(n * psi1);  // m1 / (n t1^n)
  }
  *c344 = n;
  *c352 = F;
  // rho of the origin, as the program's own rule computes it
  *scratch = std::fabs(std::fabs(lat0) - kHalfPi) < 5e-8
                 ? 0.0
                 : F * std::exp(-n * isometric(std::sin(lat0), ecc));
  *status = CG_S_SUCCESS;
}

CG_POINT_LOOP void CGlam_f(double ecc, double lon0, double F, double n, double rho0,
                           std::int32_t count, const point_rec* in, point_rec* out,
                           qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  if (!(std::fabs(n) > 1e-10 && std::fabs(n) <= 1)) {
    for (std::int32_t i = 0; i < count; ++i) fail_point(out[i]);
    if (count > 0) *status = CG_E_PROJ_PARAMS;
    return;
  }
  const double sgn = n > 0 ? 1.0 : -1.0;
  // e atanh(e sin phi) by its series where e <= kSeriesEcc, else the library.
  const bool series = ecc <= kSeriesEcc;
  // Blocks of points in separate arrays: the arithmetic loops vectorise
  // across points, the library's log and exp run in their own loops. The
  // whole block is read before any of it is written (in may be out).
  constexpr int kB = 64;
  alignas(64) double ph[kB], th[kB], q[kB], ea[kB];
  unsigned char kind[kB];  // 0 a point, 1 the apex, 2 the opposite pole, 3 outside the domain
  for (std::int32_t b0 = 0; b0 < count; b0 += kB) {
    const int m = static_cast<int>(count - b0 < kB ? count - b0 : kB);
    for (int k = 0; k < m; ++k) {
      const double phi = in[b0 + k].y;
      const double lam = wrap_pi(in[b0 + k].x - lon0);
      const bool inside = std::fabs(phi) <= kHalfPi && std::isfinite(lam);
      kind[k] = !inside                              ? 3
                : sgn * phi < -(kHalfPi - kPoleTol)  ? 2
                : sgn * phi >= kHalfPi - kPoleTol    ? 1
                                                     : 0;
      ph[k] = kind[k] == 0 ? phi : 0.0;
      th[k] = kind[k] == 0 ? n * lam : 0.0;
    }
    // Isometric latitude psi = atanh(s) - e atanh(e s), s = sin phi, with
    // atanh |s| = ln((1 + |s|) / cos phi); near the poles sin and cos come
    // from the colatitude, so that cos phi keeps its relative precision.
    for (int k = 0; k < m; ++k) {
      const double aphi = std::fabs(ph[k]);
      const bool polar = aphi > kQuarterPi;
      const double arg = polar ? (kHalfPi - aphi) + kHalfPiLo : aphi;
      double s1, c1;
      sincos_half_pi(arg, s1, c1);
      const double sa = polar ? c1 : s1, ca = polar ? s1 : c1;
      q[k] = (1 + sa) / ca;
      ea[k] = std::copysign(sa, ph[k]);
    }
    for (int k = 0; k < m; ++k) q[k] = std::log(q[k]);
    if (series) {
      for (int k = 0; k < m; ++k) {
        const double x = ecc * ea[k];
        ea[k] = ecc * x * horner(kAtanhSeries, kAtanhTerms, x * x);
      }
    } else {
      for (int k = 0; k < m; ++k) ea[k] = ecc * std::atanh(ecc * ea[k]);
    }
    // rho = F exp(-n psi), psi = sign(phi) ln(...) - e atanh(e s)
    for (int k = 0; k < m; ++k) q[k] = -n * (std::copysign(q[k], ph[k]) - ea[k]);
    for (int k = 0; k < m; ++k) q[k] = F * std::exp(q[k]);
    // sin and cos of theta = n lam, |theta| <= pi: beyond pi / 2 from the
    // supplementary angle, pi held in two parts.
    for (int k = 0; k < m; ++k) {
      const double t = th[k];
      const bool far = std::fabs(t) > kHalfPi;
      const double u = far ? (t - std::copysign(kPi, t)) - std::copysign(kPiLo, t) : t;
      double su, cu;
      sincos_half_pi(u, su, cu);
      th[k] = far ? -su : su;
      ph[k] = far ? -cu : cu;
    }
    for (int k = 0; k < m; ++k) {
      point_rec& o = out[b0 + k];
      switch (kind[k]) {
        case 0:
          o.x = q[k] * th[k];
          o.y = rho0 - q[k] * ph[k];
          if (!std::isfinite(o.x) || !std::isfinite(o.y)) {  // rho overflows
            fail_point(o);
            *status = CG_E_PROJ_DOMAIN;
          }
          break;
        case 1:  // rho = 0
          o.x = 0;
          o.y = rho0;
          break;
        case 2:
          fail_point(o);
          *status = CG_E_PROJ_SINGULAR;
          break;
        default:
          fail_point(o);
          *status = CG_E_PROJ_DOMAIN;
          break;
      }
    }
  }
}

CG_POINT_LOOP void CGlam_i(double ecc, double lon0, double F, double n, double rho0,
                           std::int32_t count, const point_rec* in, point_rec* out,
                           qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  if (!(std::fabs(n) > 1e-10 && std::fabs(n) <= 1) || F == 0) {
    for (std::int32_t i = 0; i < count; ++i) fail_point(out[i]);
    if (count > 0) *status = CG_E_PROJ_PARAMS;
    return;
  }
  const Series phi_chi = series_at(kPhiMinusChi, third_flattening(ecc));
  const double sgn = n > 0 ? 1.0 : -1.0;
  const double sF = sgn * F;  // rho / F = hypot / (sgn F) > 0
  // Blocks as in the forward: the library's log and expm1 in their own
  // loops, the rest (two atan among it) vectorised.
  constexpr int kB = 64;
  alignas(64) double X[kB], D[kB], t[kB], off[kB], off_lo[kB], q[kB];
  unsigned char kind[kB];  // 0 a point, 1 done one by one, 3 not finite
  for (std::int32_t b0 = 0; b0 < count; b0 += kB) {
    const int m = static_cast<int>(count - b0 < kB ? count - b0 : kB);
    for (int k = 0; k < m; ++k) {
      X[k] = in[b0 + k].x;
      D[k] = rho0 - in[b0 + k].y;
    }
    for (int k = 0; k < m; ++k) {
      const double x = sgn * X[k], d = sgn * D[k];
      const double ax = std::fabs(x), ad = std::fabs(d);
      const bool finite = ax <= kMaxDouble && ad <= kMaxDouble;  // false for inf, NaN
      const bool plain = ax <= kHuge && ad <= kHuge && (ax > 0 || ad > 0);
      kind[k] = !finite ? 3 : plain ? 0 : 1;
      // theta = atan2(x, d) from one atan of |t| <= 1 and a multiple of
      // pi / 2 held in two parts.
      const bool steep = ax > ad;
      t[k] = !plain ? 0.0 : steep ? -d / x : x / d;
      off[k] = steep ? std::copysign(kHalfPi, x) : (d < 0 ? std::copysign(kPi, x) : 0.0);
      off_lo[k] = steep ? std::copysign(kHalfPiLo, x) : (d < 0 ? std::copysign(kPiLo, x) : 0.0);
      q[k] = plain ? std::sqrt(x * x + d * d) / sF : 1.0;
    }
    for (int k = 0; k < m; ++k) t[k] = atan_arith(t[k]);
    for (int k = 0; k < m; ++k) q[k] = std::log(q[k]);
    // psi = -ln(rho / F) / n; beyond 40 the conformal latitude is the pole
    // to the last bit. Then sinh psi from expm1, without cancellation.
    for (int k = 0; k < m; ++k) {
      const double psi = -q[k] / n;
      q[k] = psi > 40 ? 40.0 : psi < -40 ? -40.0 : psi;
    }
    for (int k = 0; k < m; ++k) X[k] = std::expm1(std::fabs(q[k]));
    for (int k = 0; k < m; ++k) {
      const double u = X[k];
      X[k] = std::copysign(0.5 * (u + u / (u + 1)), q[k]);  // sinh psi = tan chi
    }
    for (int k = 0; k < m; ++k) q[k] = atan_arith(X[k]);  // chi
    for (int k = 0; k < m; ++k) {
      // sin 2chi and cos 2chi from tan chi
      const double tc = X[k], w = 1 / (1 + tc * tc);
      q[k] += clenshaw_sin(phi_chi, 2 * tc * w, (1 - tc * tc) * w);
      t[k] = (off[k] + (t[k] + off_lo[k])) / n;  // lambda
    }
    for (int k = 0; k < m; ++k) {
      point_rec& o = out[b0 + k];
      if (kind[k] == 0) {
        if (std::fabs(t[k]) <= kPi + 1e-12) {
          o.x = wrap_pi(lon0 + t[k]);
          o.y = q[k];
        } else {  // outside the sector the cone covers
          fail_point(o);
          *status = CG_E_PROJ_DOMAIN;
        }
      } else if (kind[k] == 1) {
        const qor_status s = lam_i_point(phi_chi, lon0, F, n, rho0, in[b0 + k], o);
        if (!qor_ok(s)) *status = s;
      } else {
        fail_point(o);
        *status = CG_E_PROJ_DOMAIN;
      }
    }
  }
}

void CGlam_s(double ecc, double srf, double F, double n, std::int32_t count, const point_rec* in,
             point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const double sgn = n > 0 ? 1.0 : -1.0;
  const bool polar = std::fabs(std::fabs(n) - 1) < 1e-15;
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y;
    double k;
    if (!(std::fabs(phi) <= kHalfPi) || !(std::fabs(n) > 1e-10)) {
      fail_point(out[i]);
      out[i].z = HUGE_VAL;
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    if (std::fabs(phi) > kHalfPi - kPoleTol) {
      if (!(polar && sgn * phi > 0)) {
        fail_point(out[i]);
        out[i].z = HUGE_VAL;
        *status = CG_E_PROJ_SINGULAR;
        continue;
      }
      k = srf * F * sgn / polar_c(ecc);  // = srf with the stored F
    } else {
      const double rho = F * std::exp(-n * isometric(std::sin(phi), ecc));
      k = srf * n * rho / m_of(phi, ecc);
    }
    out[i].x = k;
    out[i].y = k;
    out[i].z = k * k;
  }
}

}  // extern "C"
