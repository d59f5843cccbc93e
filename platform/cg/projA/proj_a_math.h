/*  Shared mathematics of the projection families in this folder: series in
 *  the third flattening n, their Horner and Clenshaw evaluation, auxiliary
 *  latitudes, meridian arc, longitude wrapping and the numerical scale
 *  factors. Header-only so that the point loops inline it.
 *
 *  Series (coefficients of n^1..n^6, sixth order; truncation error below
 *  1e-19 rad for the earth's n ~ 1.7e-3):
 *  - conformal latitude chi - phi and phi - chi (Karney 2011, "Transverse
 *    Mercator with an accuracy of a few nanometers", J. Geodesy 85, eq. 10
 *    and its reversion);
 *  - Krueger's alpha (rectifying -> Gauss-Krueger) and beta (reverse)
 *    coefficients (same paper, eqs. 35 and 36);
 *  - rectifying radius A = a / (1 + n) (1 + n^2/4 + n^4/64 + n^6/256).
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/cg/cg_proj_a.h"
#include "platform/cg/point_loop.h"

namespace cgpa {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr int kOrder = 6;

// One row per harmonic j = 1..6; entry k is the coefficient of n^(k+1).
using SeriesTable = double[kOrder][kOrder];

inline constexpr SeriesTable kChiMinusPhi = {
    {-2.0, 2.0 / 3, 4.0 / 3, -82.0 / 45, 32.0 / 45, 4642.0 / 4725},
    {0, 5.0 / 3, -16.0 / 15, -13.0 / 9, 904.0 / 315, -1522.0 / 945},
    {0, 0, -26.0 / 15, 34.0 / 21, 8.0 / 5, -12686.0 / 2835},
    {0, 0, 0, 1237.0 / 630, -12.0 / 5, -24832.0 / 14175},
    {0, 0, 0, 0, -734.0 / 315, 109598.0 / 31185},
    {0, 0, 0, 0, 0, 444337.0 / 155925},
};
inline constexpr SeriesTable kPhiMinusChi = {
    {2.0, -2.0 / 3, -2.0, 116.0 / 45, 26.0 / 45, -2854.0 / 675},
    {0, 7.0 / 3, -8.0 / 5, -227.0 / 45, 2704.0 / 315, 2323.0 / 945},
    {0, 0, 56.0 / 15, -136.0 / 35, -1262.0 / 105, 73814.0 / 2835},
    {0, 0, 0, 4279.0 / 630, -332.0 / 35, -399572.0 / 14175},
    {0, 0, 0, 0, 4174.0 / 315, -144838.0 / 6237},
    {0, 0, 0, 0, 0, 601676.0 / 22275},
};
inline constexpr SeriesTable kKruegerAlpha = {
    {1.0 / 2, -2.0 / 3, 5.0 / 16, 41.0 / 180, -127.0 / 288, 7891.0 / 37800},
    {0, 13.0 / 48, -3.0 / 5, 557.0 / 1440, 281.0 / 630, -1983433.0 / 1935360},
    {0, 0, 61.0 / 240, -103.0 / 140, 15061.0 / 26880, 167603.0 / 181440},
    {0, 0, 0, 49561.0 / 161280, -179.0 / 168, 6601661.0 / 7257600},
    {0, 0, 0, 0, 34729.0 / 80640, -3418889.0 / 1995840},
    {0, 0, 0, 0, 0, 212378941.0 / 319334400},
};
inline constexpr SeriesTable kKruegerBeta = {
    {1.0 / 2, -2.0 / 3, 37.0 / 96, -1.0 / 360, -81.0 / 512, 96199.0 / 604800},
    {0, 1.0 / 48, 1.0 / 15, -437.0 / 1440, 46.0 / 105, -1118711.0 / 3870720},
    {0, 0, 17.0 / 480, -37.0 / 840, -209.0 / 4480, 5569.0 / 90720},
    {0, 0, 0, 4397.0 / 161280, -11.0 / 504, -830251.0 / 7257600},
    {0, 0, 0, 0, 4583.0 / 161280, -108847.0 / 3991680},
    {0, 0, 0, 0, 0, 20648693.0 / 638668800},
};
// A / a * (1 + n): coefficients of n^0, n^2, n^4, n^6 as a polynomial in n^2.
inline constexpr double kRectifying[4] = {1.0, 1.0 / 4, 1.0 / 64, 1.0 / 256};

using cgpt::horner;

struct Series {
  double c[kOrder];
};

// The coefficients of one table at third flattening n.
inline Series series_at(const SeriesTable& t, double n) {
  Series s{};
  for (int j = 0; j < kOrder; ++j) s.c[j] = n * horner(t[j], kOrder, n);
  return s;
}

inline double third_flattening(double ecc) {
  const double b = std::sqrt(1 - ecc * ecc);
  return (1 - b) / (1 + b);
}

inline double rectifying_radius(double n) {  // A / a
  return horner(kRectifying, 4, n * n) / (1 + n);
}

// Sum c_j sin(2 j x), j = 1..6, from sin 2x and cos 2x (Clenshaw).
inline double clenshaw_sin(const Series& s, double sin2x, double cos2x) {
  const double w = 2 * cos2x;
  double b1 = 0, b2 = 0;
  for (int j = kOrder - 1; j >= 0; --j) {
    const double b0 = s.c[j] + w * b1 - b2;
    b2 = b1;
    b1 = b0;
  }
  return b1 * sin2x;
}

// Complex Clenshaw on zeta = xi + i eta, from sin 2xi, cos 2xi, sinh 2eta,
// cosh 2eta: (re, im) of sum c_j sin(2 j zeta), and, when wanted, of the
// derivative factor 1 + sum 2 j c_j cos(2 j zeta).
struct ComplexSum {
  double re, im, dre, dim;
};
template <bool Derivative>
inline ComplexSum clenshaw_complex(const Series& s, double s2, double c2, double sh2,
                                   double ch2) {
  // w = 2 cos 2zeta
  const double wr = 2 * c2 * ch2, wi = -2 * s2 * sh2;
  double b1r = 0, b1i = 0, b2r = 0, b2i = 0;
  double d1r = 0, d1i = 0, d2r = 0, d2i = 0;
  for (int j = kOrder - 1; j >= 0; --j) {
    const double b0r = s.c[j] + (wr * b1r - wi * b1i) - b2r;
    const double b0i = (wr * b1i + wi * b1r) - b2i;
    b2r = b1r;
    b2i = b1i;
    b1r = b0r;
    b1i = b0i;
    if constexpr (Derivative) {
      const double cj = 2.0 * (j + 1) * s.c[j];
      const double d0r = cj + (wr * d1r - wi * d1i) - d2r;
      const double d0i = (wr * d1i + wi * d1r) - d2i;
      d2r = d1r;
      d2i = d1i;
      d1r = d0r;
      d1i = d0i;
    }
  }
  // sin 2zeta = s2 ch2 + i c2 sh2; cos 2zeta = c2 ch2 - i s2 sh2
  const double sr = s2 * ch2, si = c2 * sh2;
  ComplexSum r{b1r * sr - b1i * si, b1r * si + b1i * sr, 1, 0};
  if constexpr (Derivative) {
    const double cr = c2 * ch2, ci = -s2 * sh2;
    r.dre = 1 + (d1r * cr - d1i * ci) - d2r;
    r.dim = (d1r * ci + d1i * cr) - d2i;
  }
  return r;
}

// sin and cos of x + d for a small d (|d| < 0.02), by Taylor series of d.
inline void rotate_small(double s, double c, double d, double& so, double& co) {
  const double d2 = d * d;
  const double sd = d * (1 - d2 / 6 * (1 - d2 / 20 * (1 - d2 / 42)));
  const double cd = 1 - d2 / 2 * (1 - d2 / 12 * (1 - d2 / 30 * (1 - d2 / 56)));
  so = s * cd + c * sd;
  co = c * cd - s * sd;
}


using cgpt::sincos_half_pi;
using cgpt::atan_arith;

// Conformal latitude from geodetic sin, cos: writes sin chi, cos chi.
inline void conformal_from_geodetic(const Series& chi_phi, double sphi, double cphi,
                                    double& schi, double& cchi) {
  const double d = clenshaw_sin(chi_phi, 2 * sphi * cphi, (cphi - sphi) * (cphi + sphi));
  rotate_small(sphi, cphi, d, schi, cchi);
}

// Geodetic latitude from conformal sin, cos.
inline double geodetic_from_conformal(const Series& phi_chi, double schi, double cchi) {
  const double chi = std::atan2(schi, cchi);
  return chi + clenshaw_sin(phi_chi, 2 * schi * cchi, (cchi - schi) * (cchi + schi));
}

// Isometric latitude psi = atanh(sin phi) - e atanh(e sin phi).
inline double isometric(double sphi, double e) {
  return std::atanh(sphi) - e * std::atanh(e * sphi);
}

// Geodetic latitude from isometric latitude psi.
inline double geodetic_from_isometric(const Series& phi_chi, double psi) {
  // chi = gd(psi): sin chi = tanh psi, cos chi = sech psi
  const double schi = std::tanh(psi), cchi = 1 / std::cosh(psi);
  return geodetic_from_conformal(phi_chi, schi, cchi);
}


// Authalic q (Snyder 3-12): (1 - e^2) (s / (1 - e^2 s^2) + atanh(e s) / e).
inline double authalic_q(double s, double e) {
  if (e < 1e-12) return 2 * s;
  const double e2 = e * e;
  return (1 - e2) * (s / (1 - e2 * s * s) + std::atanh(e * s) / e);
}

// Latitude of authalic q: series start (Snyder 3-18) then Newton on q
// (Snyder 3-16) to 1e-15 rad, at most 8 steps; |q| >= qp gives the pole.
// Returns false when |q| exceeds qp by more than rounding or no convergence.
inline bool latitude_of_q(double q, double qp, double e, double& phi) {
  const double r = q / qp;
  if (!(std::fabs(r) <= 1 + 1e-12)) return false;
  if (std::fabs(r) >= 1 - 1e-16) {
    phi = r > 0 ? kHalfPi : -kHalfPi;
    return true;
  }
  const double beta = std::asin(r), e2 = e * e, e4 = e2 * e2, e6 = e4 * e2;
  phi = beta + (e2 / 3 + 31 * e4 / 180 + 517 * e6 / 5040) * std::sin(2 * beta) +
        (23 * e4 / 360 + 251 * e6 / 3780) * std::sin(4 * beta) +
        761 * e6 / 45360 * std::sin(6 * beta);
  if (e < 1e-12) return true;
  for (int it = 0; it < 8; ++it) {
    const double s = std::sin(phi), c = std::cos(phi), w = 1 - e2 * s * s;
    if (c < 1e-9) return true;  // a step from the pole is below 1e-15 rad
    const double d = w * w / (2 * c) * (q / (1 - e2) - s / w - std::atanh(e * s) / e);
    phi += d;
    if (std::fabs(d) < 1e-15) return true;
  }
  return std::fabs(phi) <= kHalfPi;
}

// Longitude difference wrapped to [-pi, pi].
inline double wrap_pi(double x) {
  if (x >= -kPi && x <= kPi) return x;
  x = std::remainder(x, 2 * kPi);
  return x;
}

inline void fail_point(point_rec& p) {
  p.x = HUGE_VAL;
  p.y = HUGE_VAL;
}

inline bool bad_args(std::int32_t count, const point_rec* in, point_rec* out, qor_status* st) {
  if (st == nullptr) return true;
  if (count < 0 || (count > 0 && (in == nullptr || out == nullptr))) {
    *st = CG_E_BAD_ARGUMENT;
    return true;
  }
  *st = CG_S_SUCCESS;
  return false;
}

// Meridian arc (Helmert, fourth order in n; error below 1e-5 m on the
// earth): M / a = c0 phi + sum c_2j sin 2 j phi.
struct Meridian {
  double c0;     // rectifying radius / a
  double s[4];   // coefficients of sin 2phi, 4phi, 6phi, 8phi
};
inline Meridian meridian_coefs(double ecc) {
  const double n = third_flattening(ecc), n2 = n * n;
  Meridian m{};
  m.c0 = (1 + n2 / 4 + n2 * n2 / 64) / (1 + n);
  const double g = 1 / (1 + n);
  m.s[0] = -g * 1.5 * (n - n2 * n / 8);
  m.s[1] = g * 15.0 / 16 * (n2 - n2 * n2 / 4);
  m.s[2] = -g * 35.0 / 48 * n2 * n;
  m.s[3] = g * 315.0 / 512 * n2 * n2;
  return m;
}
inline double meridian_arc(double c0, const double* s, double phi) {
  const double s2 = std::sin(2 * phi), c2 = std::cos(2 * phi);
  // Clenshaw on the four sine terms
  const double w = 2 * c2;
  double b1 = 0, b2 = 0;
  for (int j = 3; j >= 0; --j) {
    const double b0 = s[j] + w * b1 - b2;
    b2 = b1;
    b1 = b0;
  }
  return c0 * phi + b1 * s2;
}
// Footpoint coefficients (the same series as the program's own):
// phi = mu + f0 sin 2mu + f1 sin 4mu + f2 sin 6mu + f3 sin 8mu.
inline void footpoint_coefs(double ecc, double* f) {
  const double n = third_flattening(ecc), n2 = n * n;
  f[0] = 1.5 * n - 27.0 / 32 * n2 * n;
  f[1] = 21.0 / 16 * n2 - 55.0 / 32 * n2 * n2;
  f[2] = 151.0 / 96 * n2 * n;
  f[3] = 1097.0 / 512 * n2 * n2;
}
// Latitude of meridian arc m (= M / a): footpoint series, then Newton on
// the arc itself so the result inverts meridian_arc to full precision.
inline double latitude_of_arc(double c0, const double* s, const double* f, double m) {
  const double mu = m / c0;
  double phi = mu;
  {
    const double s2 = std::sin(2 * mu), c2 = std::cos(2 * mu), w = 2 * c2;
    double b1 = 0, b2 = 0;
    for (int j = 3; j >= 0; --j) {
      const double b0 = f[j] + w * b1 - b2;
      b2 = b1;
      b1 = b0;
    }
    phi += b1 * s2;
  }
  for (int it = 0; it < 3; ++it) {  // derivative of the arc: c0 + sum 2j s_j cos 2j phi
    double d = c0;
    for (int j = 0; j < 4; ++j) d += 2.0 * (j + 1) * s[j] * std::cos(2.0 * (j + 1) * phi);
    phi -= (meridian_arc(c0, s, phi) - m) / d;
  }
  return phi;
}

// Scale factors from the derivatives of a forward f(phi, lam) -> (x, y) in
// units of the scale radius: fourth-order central differences, step 1e-4
// rad (truncation ~1e-15, rounding ~1e-12). Fails at the poles, where the
// parallel has no length.
struct Scales {
  double k, h, s;
  bool ok;
};
template <class Fwd>
inline Scales numeric_scales(Fwd&& fwd, double phi, double lam, double e2, double srf) {
  constexpr double h = 1e-4;
  const double cphi = std::cos(phi);
  if (std::fabs(phi) > kHalfPi - 2.5 * h || cphi <= 0) return {0, 0, 0, false};
  double xs[4], ys[4], xl[4], yl[4];
  constexpr double off[4] = {-2, -1, 1, 2};
  for (int i = 0; i < 4; ++i) {
    if (!fwd(phi + off[i] * h, lam, xs[i], ys[i])) return {0, 0, 0, false};
    if (!fwd(phi, lam + off[i] * h, xl[i], yl[i])) return {0, 0, 0, false};
  }
  auto d = [](const double* v) { return (v[0] - 8 * v[1] + 8 * v[2] - v[3]) / (12 * h); };
  const double xp = d(xs), yp = d(ys), xlam = d(xl), ylam = d(yl);
  const double sphi = std::sin(phi);
  const double w2 = 1 - e2 * sphi * sphi, w = std::sqrt(w2);
  const double rho_m = (1 - e2) / (w2 * w);  // meridian radius / a
  const double nu_c = cphi / w;              // parallel radius / a
  Scales r;
  r.h = srf * std::hypot(xp, yp) / rho_m;
  r.k = srf * std::hypot(xlam, ylam) / nu_c;
  r.s = srf * srf * std::fabs(xp * ylam - xlam * yp) / (rho_m * nu_c);
  r.ok = std::isfinite(r.h) && std::isfinite(r.k) && std::isfinite(r.s);
  return r;
}

// The longitude from the central meridian lon0 of an input point, wrapped.
inline auto lam_from(double lon0) {
  return [lon0](const point_rec& p) { return wrap_pi(p.x - lon0); };
}

// Numerical scale factors of each input point into out (x = k, y = h,
// z = s): lon_of gives the longitude fwd takes from an input point. A point
// where they cannot be formed gets HUGE_VAL and CG_E_PROJ_SINGULAR; the
// others are still done.
template <class Fwd, class LonOf>
inline void numeric_scales_points(Fwd&& fwd, LonOf&& lon_of, double e2, double srf,
                                  std::int32_t count, const point_rec* in, point_rec* out,
                                  qor_status* status) {
  for (std::int32_t i = 0; i < count; ++i) {
    const Scales s = numeric_scales(fwd, in[i].y, lon_of(in[i]), e2, srf);
    if (!s.ok) {
      fail_point(out[i]);
      out[i].z = HUGE_VAL;
      *status = CG_E_PROJ_SINGULAR;
      continue;
    }
    out[i].x = s.k;
    out[i].y = s.h;
    out[i].z = s.s;
  }
}

}  // namespace cgpa
