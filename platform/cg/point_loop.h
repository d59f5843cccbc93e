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

}  // namespace cgpt
