/*  What the library's vectorised point loops share (internal to qor_cg):
 *  the build of their routines for two instruction sets, and polynomial
 *  evaluation in plain arithmetic so that loops calling it vectorise.
 *
 *  The point routines that carry CG_POINT_LOOP are built on x86-64 twice,
 *  for the baseline and for AVX2 with FMA, and the loader picks the one the
 *  processor runs (not under the sanitizers, whose run-time does not take
 *  the indirect functions).
 */
#pragma once

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define CG_POINT_LOOP __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define CG_POINT_LOOP
#endif

namespace cgpt {

// Polynomial c[0] + c[1] x + ... + c[len-1] x^(len-1).
inline double horner(const double* c, int len, double x) {
  double r = 0;
  for (int k = len - 1; k >= 0; --k) r = r * x + c[k];
  return r;
}

// sin and cos of |x| <= pi/2 (+1e-6) by their Taylor series to x^23 and
// x^22 (truncation below 1e-20, rounding ~1 ulp): plain arithmetic, so the
// point loops that call it vectorise. Outside that range use std::sin/cos.
inline constexpr double kSinTaylor[12] = {
    1.0, -1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800, 1.0 / 6227020800.0,
    -1.0 / 1307674368000.0, 1.0 / 355687428096000.0, -1.0 / 121645100408832000.0,
    1.0 / 51090942171709440000.0, -1.0 / 25852016738884976640000.0};
inline constexpr double kCosTaylor[12] = {
    1.0, -1.0 / 2, 1.0 / 24, -1.0 / 720, 1.0 / 40320, -1.0 / 3628800, 1.0 / 479001600,
    -1.0 / 87178291200.0, 1.0 / 20922789888000.0, -1.0 / 6402373705728000.0,
    1.0 / 2432902008176640000.0, -1.0 / 1124000727777607680000.0};
inline void sincos_half_pi(double x, double& s, double& c) {
  const double x2 = x * x;
  s = x * horner(kSinTaylor, 12, x2);
  c = horner(kCosTaylor, 12, x2);
}

// atan t in plain arithmetic, so that the loops that call it vectorise:
// |t| reduced to |u| <= tan(pi/16) by atan t = atan c + atan((t - c) /
// (1 + t c)) with c = 0, tan(pi/8), 1, tan(3pi/8) (nearest doubles), or
// atan t = pi/2 + atan(-1/t), the offsets atan c held in two parts; then
// the Taylor series of atan u to u^23 (truncation below 1e-18 relative).
// Against a quadruple-precision atan: within 0.6 units in the last place.
inline constexpr double kAtanTaylor[11] = {-1.0 / 3,  1.0 / 5,  -1.0 / 7,  1.0 / 9,
                                           -1.0 / 11, 1.0 / 13, -1.0 / 15, 1.0 / 17,
                                           -1.0 / 19, 1.0 / 21, -1.0 / 23};
inline double atan_arith(double t) {
  // tan(k pi / 16), k = 1, 3, 5, 7: the bounds of the reductions
  constexpr double kT1 = 0.19891236737965801, kT3 = 0.66817863791929888;
  constexpr double kT5 = 1.4966057626654889, kT7 = 5.0273394921258481;
  constexpr double kC1 = 0.41421356237309503, kC3 = 2.4142135623730949;  // tan pi/8, 3pi/8
  // atan kC1, pi/4, atan kC3, pi/2 as hi + lo
  constexpr double kA1 = 0.39269908169872414, kA1lo = 3.0601321465638914e-18;
  constexpr double kA2 = 0.78539816339744828, kA2lo = 3.061616997868383e-17;
  constexpr double kA3 = 1.1780972450961724, kA3lo = 2.7563998718653792e-17;
  constexpr double kA4 = 1.5707963267948966, kA4lo = 6.123233995736766e-17;
  const double a = std::fabs(t);
  // One select after another (a chain of ?: becomes a branch or a table).
  double c = kC1, off = 0.0, off_lo = 0.0;
  off = a > kT1 ? kA1 : off;
  off_lo = a > kT1 ? kA1lo : off_lo;
  c = a > kT3 ? 1.0 : c;
  off = a > kT3 ? kA2 : off;
  off_lo = a > kT3 ? kA2lo : off_lo;
  c = a > kT5 ? kC3 : c;
  off = a > kT5 ? kA3 : off;
  off_lo = a > kT5 ? kA3lo : off_lo;
  off = a > kT7 ? kA4 : off;
  off_lo = a > kT7 ? kA4lo : off_lo;
  // u = (a - c) / (a c + 1) with numerator, denominator and quotient each
  // carried in two parts (exact sums and products), so that u is good to
  // far below its last place: near the bottom of a reduction |u| is as
  // large as the result.
  const double cc = a > kT1 ? c : 0.0;
  double num = a - cc;
  const double nb = num - a;
  double num_lo = (a - (num - nb)) + (-cc - nb);
  const double p = a * cc, p_lo = std::fma(a, cc, -p);
  double den = p + 1;
  const double db = den - p;
  double den_lo = ((p - (den - db)) + (1 - db)) + p_lo;
  num = a > kT7 ? -1.0 : num;
  num_lo = a > kT7 ? 0.0 : num_lo;
  den = a > kT7 ? a : den;
  den_lo = a > kT7 ? 0.0 : den_lo;
  const double u = num / den;
  // (beyond kT7, |u| is far below the result and needs no second part)
  const double u_lo =
      a > kT7 ? 0.0 : (std::fma(-u, den, num) + num_lo - u * den_lo) / den;
  const double x = u * u;
  // off + u exactly as s + e (|off| >= |u| whenever off is not 0)
  const double s = off + u, e = (off - s) + u;
  const double r = s + (e + (u_lo + (u * x * horner(kAtanTaylor, 11, x) + off_lo)));
  return std::copysign(r, t);  // +-0 and NaN come back as they are
}

}  // namespace cgpt
