/*  New Zealand map grid (International ellipsoid, origin 41 S 173 E).
 *
 *  Source: Reilly (1973), "A conformal mapping projection with minimum scale
 *  error", Survey Review 22, as published by Land Information New Zealand:
 *  dpsi = sum A_n dphi^n (dphi in units of 1e5 seconds of arc), zeta = dpsi
 *  + i dlam, z = sum B_n zeta^n, N - N0 = a Re z, E - E0 = a Im z; inverse by
 *  the C_n series and Newton steps, dphi from the D_n series.
 *  Deviations: the inverse refines both published reverse series by Newton
 *  steps on the forward series (zeta to 1e-15, at most 10 steps; dphi to
 *  1e-15, at most 10), so that it inverts the forward exactly rather than to
 *  the published series' 0.1 mm.
 *  Accuracy: the forward equals PROJ's to 1e-8 m; round trip 1e-9 m.
 *  Domain: within 12 deg of the origin in latitude and longitude (New
 *  Zealand and its waters; the series are meaningless beyond),
 *  CG_E_PROJ_DOMAIN outside.
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

constexpr double kA[10] = {0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                           -0.0055161,   0.0026906,     -0.001333,   0.00067,     -0.00034};
constexpr double kBr[6] = {0.7557853228, 0.249204646, -0.001541739, -0.10162907, -0.26623489,
                           -0.6870983};
constexpr double kBi[6] = {0.0, 0.003371507, 0.041058560, 0.01727609, -0.36249218, -1.1651967};
constexpr double kCr[6] = {1.3231270439, -0.577245789, 0.508307513, -0.15094762, 1.01418179,
                           1.9660549};
constexpr double kCi[6] = {0.0, -0.007809598, -0.112208952, 0.18200602, 1.64497696, 2.5127645};
constexpr double kD[9] = {1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                          0.007317,     0.01220,      0.00394,     -0.0013};
constexpr double kMaxOff = 12.0 * kPi / 180;

// sum c_n t^n, n = 1..len, and its derivative
inline double series_real(const double* c, int len, double t, double* d) {
  double v = 0, dv = 0;
  for (int j = len - 1; j >= 0; --j) {
    dv = dv * t + (j + 1) * c[j];
    v = v * t + c[j];
  }
  if (d) *d = dv;
  return v * t;
}

// complex sum (cr + i ci)_n w^n, n = 1..6, and the derivative
inline void series_cplx(const double* cr, const double* ci, double wr, double wi, double& vr,
                        double& vi, double& dr, double& di) {
  vr = vi = dr = di = 0;
  for (int j = 5; j >= 0; --j) {
    // d = d w + (j+1) c_j ; v = v w + c_j
    const double ndr = dr * wr - di * wi + (j + 1) * cr[j];
    const double ndi = dr * wi + di * wr + (j + 1) * ci[j];
    dr = ndr;
    di = ndi;
    const double nvr = vr * wr - vi * wi + cr[j];
    const double nvi = vr * wi + vi * wr + ci[j];
    vr = nvr;
    vi = nvi;
  }
  const double tr = vr * wr - vi * wi, ti = vr * wi + vi * wr;
  vr = tr;
  vi = ti;
}

bool nz_point(double lon0, double lat0, double k, double phi, double lon, double& x, double& y,
              double* zr_d = nullptr, double* zi_d = nullptr, double* dpsi_d = nullptr) {
  const double dphi = phi - lat0, dlam = wrap_pi(lon - lon0);
  if (!(std::fabs(dphi) <= kMaxOff) || !(std::fabs(dlam) <= kMaxOff)) return false;
  double dA;
  const double dpsi = series_real(kA, 10, dphi * k, &dA);
  double zr, zi, dr, di;
  series_cplx(kBr, kBi, dpsi, dlam, zr, zi, dr, di);
  y = zr;
  x = zi;
  if (zr_d) *zr_d = dr;
  if (zi_d) *zi_d = di;
  if (dpsi_d) *dpsi_d = dA * k;
  return true;
}

}  // namespace

extern "C" {

void CGn_zeal_c(double /*ecc*/, double /*lat0*/, double* k, qor_status* status) {
  if (status == nullptr) return;
  if (k == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *k = 180.0 * 3600.0 / kPi * 1e-5;
  *status = CG_S_SUCCESS;
}

void CGn_zeal_f(double /*ecc*/, double lon0, double lat0, double k, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    double x, y;
    if (!nz_point(lon0, lat0, k, in[i].y, in[i].x, x, y)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    out[i].x = x;
    out[i].y = y;
  }
}

void CGn_zeal_i(double /*ecc*/, double lon0, double lat0, double k, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    const double zr = in[i].y, zi = in[i].x;
    if (!std::isfinite(zr) || !std::isfinite(zi) || std::hypot(zr, zi) > 0.5) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    double wr, wi, dr, di;
    series_cplx(kCr, kCi, zr, zi, wr, wi, dr, di);
    bool done = false;
    for (int it = 0; it < 10 && !done; ++it) {
      double vr, vi;
      series_cplx(kBr, kBi, wr, wi, vr, vi, dr, di);
      // w -= (f(w) - z) / f'(w)
      const double er = vr - zr, ei = vi - zi, den = dr * dr + di * di;
      const double sr = (er * dr + ei * di) / den, si = (ei * dr - er * di) / den;
      wr -= sr;
      wi -= si;
      done = std::hypot(sr, si) < 1e-15;
    }
    const double dpsi = wr;
    double t = series_real(kD, 9, dpsi, nullptr);
    bool done2 = false;
    for (int it = 0; it < 10 && !done2; ++it) {
      double d;
      const double v = series_real(kA, 10, t, &d);
      const double step = (v - dpsi) / d;
      t -= step;
      done2 = std::fabs(step) < 1e-15;
    }
    const double phi = lat0 + t / k, lam = wi;
    if (!done || !done2 || !(std::fabs(phi - lat0) <= kMaxOff) || !(std::fabs(lam) <= kMaxOff)) {
      fail_point(out[i]);
      *status = done && done2 ? CG_E_PROJ_DOMAIN : CG_E_PROJ_NO_CONVERGE;
      continue;
    }
    out[i].y = phi;
    out[i].x = wrap_pi(lon0 + lam);
  }
}

void CGn_zeal_s(double ecc, double lon0, double lat0, double k, double srf, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const double e2 = ecc * ecc;
  for (std::int32_t i = 0; i < count; ++i) {
    double x, y, dr, di, dpsi;
    const double phi = in[i].y;
    if (!nz_point(lon0, lat0, k, phi, in[i].x, x, y, &dr, &di, &dpsi)) {
      fail_point(out[i]);
      out[i].z = HUGE_VAL;
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    const double s = std::sin(phi), w2 = 1 - e2 * s * s;
    const double rho_m = (1 - e2) / (w2 * std::sqrt(w2)), nu_c = std::cos(phi) / std::sqrt(w2);
    const double zd = std::hypot(dr, di);
    const double h = srf * zd * dpsi / rho_m, kk = srf * zd / nu_c;
    out[i].x = kk;
    out[i].y = h;
    out[i].z = h * kk;
  }
}

}  // extern "C"
