/*  Transverse Mercator: UTM, the UK national grid, Gauss-Krueger and the
 *  state plane transverse Mercator zones.
 *
 *  Source: Krueger's series in the third flattening n (Krueger 1912), to
 *  sixth order as given by Karney (2011, J. Geodesy 85, eqs. 35-36): the
 *  conformal sphere, the spherical transverse Mercator on it, then
 *  zeta = zeta' + sum alpha_j sin 2j zeta' (complex), and back with beta_j.
 *  The conformal latitude comes from its own sixth-order series in n, and
 *  sin and cos of |x| <= 90 deg from their Taylor series in plain
 *  arithmetic, so that the point loops vectorise; atan is the vectorising
 *  one of point_loop.h. A forward point costs one log of the mathematics
 *  library, an inverse point one exp.
 *  Deviations: the inverse receives the footpoint coefficients of the older
 *  series (c1, c2, c3) and ignores them; its series coefficients come from
 *  ecc at each call. Longitudes further than 60 deg from the central
 *  meridian are refused (CG_E_PROJ_DOMAIN): there the sixth-order series
 *  departs from the exact mapping by more than a millimetre, and at 90 deg
 *  on the equator the projection is singular.
 *  Accuracy: against the exact transverse Mercator, better than 10 nm within
 *  30 deg of the central meridian; scale factor to 1e-12.
 *  Domain: all latitudes, |lon - lon0| <= 60 deg.
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

constexpr double kMaxDlon = 60.0 * kPi / 180;

struct TmSeries {
  Series chi_phi, alpha;
};

inline TmSeries tm_series(double n) {
  return {series_at(kChiMinusPhi, n), series_at(kKruegerAlpha, n)};
}

// Gauss-Krueger (xi, eta) of (phi, lam); lam already relative, |lam| < 90 deg.
struct Zeta {
  double xi, eta;
  double s2, c2, sh2, ch2;  // of 2 xi', 2 eta'
  double q;                 // cos chi sin lam
  double schi, cchi;
};
inline Zeta to_zeta_prime(const TmSeries& t, double sphi, double cphi, double slam, double clam) {
  Zeta z;
  conformal_from_geodetic(t.chi_phi, sphi, cphi, z.schi, z.cchi);
  const double q = z.cchi * slam;
  const double cc = z.cchi * clam;
  const double d = (1 - q) * (1 + q);  // = sin^2 chi + cos^2 chi cos^2 lam
  z.q = q;
  z.xi = std::atan2(z.schi, cc);
  z.eta = 0.5 * std::log((1 + q) / (1 - q));
  z.s2 = 2 * z.schi * cc / d;
  z.c2 = (cc - z.schi) * (cc + z.schi) / d;
  z.sh2 = 2 * q / d;
  z.ch2 = (1 + q * q) / d;
  return z;
}

double origin_arc(const TmSeries& t, double A, double lat0) {
  double schi, cchi;
  conformal_from_geodetic(t.chi_phi, std::sin(lat0), std::cos(lat0), schi, cchi);
  const double chi = std::atan2(schi, cchi);
  return A * (chi + clenshaw_sin(t.alpha, 2 * schi * cchi, (cchi - schi) * (cchi + schi)));
}

}  // namespace

extern "C" {

void CGt_merc_c(double ecc, double /*lon0*/, double lat0, double* c344, double* c352,
                double* c360, double* c384, double* c392, double* c400, double* scratch1,
                double* scratch2, double* scratch3, qor_status* status) {
  if (status == nullptr) return;
  if (!c344 || !c352 || !c360 || !c384 || !c392 || !c400 || !scratch1 || !scratch2 ||
      !scratch3) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!(ecc >= 0 && ecc < 1) || !(std::fabs(lat0) <= kHalfPi)) {
    *status = CG_E_PROJ_PARAMS;
    return;
  }
  const double n = third_flattening(ecc);
  const TmSeries t = tm_series(n);
  const Series beta = series_at(kKruegerBeta, n);
  const double A = rectifying_radius(n);
  *c344 = A;
  *c352 = n;
  *c360 = t.alpha.c[0];
  *c384 = t.alpha.c[1];
  *c392 = t.alpha.c[2];
  *c400 = origin_arc(t, A, lat0);
  *scratch1 = beta.c[0];
  *scratch2 = beta.c[1];
  *scratch3 = beta.c[2];
  *status = CG_S_SUCCESS;
}

CG_POINT_LOOP void CGt_merc_f(double ecc, double lon0, double c344, double c352, double /*c360*/,
                double /*c384*/, double /*c392*/, double c400, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  (void)ecc;
  if (bad_args(count, in, out, status)) return;
  const TmSeries t = tm_series(c352);
  const double A = c344, m0 = c400;
  // Blocks of points in separate arrays: the library calls run in their own
  // loops and the series loops between them vectorise across points. The
  // whole block is read before any of it is written (in may be out).
  constexpr int kB = 64;
  alignas(64) double sp[kB], cp[kB], sl[kB], cl[kB], xi[kB], eta[kB], sc[kB], cc[kB], rq[kB];
  bool ok[kB];
  for (std::int32_t b0 = 0; b0 < count; b0 += kB) {
    const int m = static_cast<int>(count - b0 < kB ? count - b0 : kB);
    for (int k = 0; k < m; ++k) {
      double phi = in[b0 + k].y;
      double lam = wrap_pi(in[b0 + k].x - lon0);
      ok[k] = std::fabs(phi) <= kHalfPi && std::fabs(lam) <= kMaxDlon;
      if (!ok[k]) phi = lam = 0;
      sp[k] = phi;
      sl[k] = lam;
    }
    for (int k = 0; k < m; ++k) {
      sincos_half_pi(sp[k], sp[k], cp[k]);
      sincos_half_pi(sl[k], sl[k], cl[k]);
    }
    for (int k = 0; k < m; ++k) {
      double schi, cchi;
      conformal_from_geodetic(t.chi_phi, sp[k], cp[k], schi, cchi);
      const double q = cchi * sl[k];
      sc[k] = schi;
      cc[k] = cchi * cl[k];
      rq[k] = q;
    }
    for (int k = 0; k < m; ++k) xi[k] = atan_arith(sc[k] / cc[k]);  // cc >= 0; +-inf at a pole
    for (int k = 0; k < m; ++k) eta[k] = 0.5 * std::log((1 + rq[k]) / (1 - rq[k]));
    for (int k = 0; k < m; ++k) {
      const double q = rq[k], d = (1 - q) * (1 + q);
      const double s2 = 2 * sc[k] * cc[k] / d, c2 = (cc[k] - sc[k]) * (cc[k] + sc[k]) / d;
      const ComplexSum f = clenshaw_complex<false>(t.alpha, s2, c2, 2 * q / d, (1 + q * q) / d);
      xi[k] = A * (xi[k] + f.re) - m0;
      eta[k] = A * (eta[k] + f.im);
    }
    for (int k = 0; k < m; ++k) {
      if (ok[k]) {
        out[b0 + k].x = eta[k];
        out[b0 + k].y = xi[k];
      } else {
        fail_point(out[b0 + k]);
        *status = CG_E_PROJ_DOMAIN;
      }
    }
  }
}

CG_POINT_LOOP void CGt_merc_i(double ecc, double lon0, double /*lat0*/, double c344, double c400,
                double /*c1*/, double /*c2*/, double /*c3*/, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const double n = third_flattening(ecc);
  const Series beta = series_at(kKruegerBeta, n);
  const Series phi_chi = series_at(kPhiMinusChi, n);
  const double A = c344, m0 = c400;
  constexpr int kB = 64;
  alignas(64) double sx[kB], cx[kB], ex[kB], a1[kB], a2[kB], a3[kB], a4[kB], a5[kB];
  bool ok[kB];
  for (std::int32_t b0 = 0; b0 < count; b0 += kB) {
    const int m = static_cast<int>(count - b0 < kB ? count - b0 : kB);
    for (int k = 0; k < m; ++k) {
      double xi = (in[b0 + k].y + m0) / A, eta = in[b0 + k].x / A;
      // |eta| beyond 1.4 lies more than 60 deg from the central meridian.
      // beyond |xi| = pi/2 lies beyond a pole
      ok[k] = std::fabs(xi) <= kHalfPi + 1e-9 && std::fabs(eta) <= 1.4;
      if (!ok[k]) xi = eta = 0;
      sx[k] = xi;
      ex[k] = std::exp(eta);
    }
    for (int k = 0; k < m; ++k) sincos_half_pi(sx[k], sx[k], cx[k]);
    for (int k = 0; k < m; ++k) {
      const double sxi = sx[k], cxi = cx[k], e = ex[k], ie = 1 / e;
      const double sh = 0.5 * (e - ie), ch = 0.5 * (e + ie);
      const ComplexSum f = clenshaw_complex<false>(beta, 2 * sxi * cxi,
                                                   (cxi - sxi) * (cxi + sxi), 2 * sh * ch,
                                                   1 + 2 * sh * sh);
      // xi' = xi - f.re, eta' = eta - f.im, both corrections below 0.01 here
      double s, c;
      rotate_small(sxi, cxi, -f.re, s, c);
      const double d = f.im, d2 = d * d;
      const double shd = d * (1 + d2 / 6 * (1 + d2 / 20 * (1 + d2 / 42)));
      const double chd = 1 + d2 / 2 * (1 + d2 / 12 * (1 + d2 / 30 * (1 + d2 / 56)));
      const double she = sh * chd - ch * shd, che = ch * chd - sh * shd;
      a1[k] = she;
      a2[k] = c;
      a5[k] = c;  // cos xi' <= 0 lies beyond 90 deg from the central meridian
      a3[k] = s / che;                             // sin chi
      a4[k] = std::sqrt(she * she + c * c) / che;  // cos chi
    }
    for (int k = 0; k < m; ++k) {
      // cos xi' > 0 and cos chi >= 0 within 60 deg of the central meridian
      // 0/0 at a pole, where sinh eta' = 0: the longitude is then 0
      const double t = a1[k] / (a2[k] + (a1[k] == 0 ? 1.0 : 0.0));
      a1[k] = atan_arith(t);
      a2[k] = atan_arith(a3[k] / a4[k]);
    }
    for (int k = 0; k < m; ++k) {
      const double s = a3[k], c = a4[k];
      a2[k] += clenshaw_sin(phi_chi, 2 * s * c, (c - s) * (c + s));
    }
    for (int k = 0; k < m; ++k) {
      if (ok[k] && a5[k] > -1e-12 && std::fabs(a1[k]) <= kMaxDlon + 1e-9) {
        out[b0 + k].y = a2[k];
        out[b0 + k].x = wrap_pi(lon0 + a1[k]);
      } else {
        fail_point(out[b0 + k]);
        *status = CG_E_PROJ_DOMAIN;
      }
    }
  }
}

void CGt_merc_s(double ecc, double srf, double lon0, std::int32_t count, const point_rec* in,
                point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const double n = third_flattening(ecc), e2 = ecc * ecc;
  const TmSeries t = tm_series(n);
  const double A = rectifying_radius(n);
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y;
    const double lam = wrap_pi(in[i].x - lon0);
    if (!(std::fabs(phi) <= kHalfPi) || !(std::fabs(lam) <= kMaxDlon)) {
      fail_point(out[i]);
      out[i].z = HUGE_VAL;
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    const double sphi = std::sin(phi), cphi = std::cos(phi);
    const Zeta z = to_zeta_prime(t, sphi, cphi, std::sin(lam), std::cos(lam));
    const ComplexSum f = clenshaw_complex<true>(t.alpha, z.s2, z.c2, z.sh2, z.ch2);
    // ellipsoid -> conformal sphere: cos chi / cos phi * W, written without
    // the 0/0 at the poles: e^c 2 / ((1 + s) + e^2c (1 - s)), s = |sin phi|.
    const double s = std::fabs(sphi);
    const double c = ecc * std::atanh(ecc * s);
    const double k1 = std::sqrt(1 - e2 * s * s) * std::exp(c) * 2 /
                      ((1 + s) + std::exp(2 * c) * (1 - s));
    const double k2 = 1 / std::sqrt((1 - z.q) * (1 + z.q));
    const double k = srf * A * k1 * k2 * std::hypot(f.dre, f.dim);
    out[i].x = k;
    out[i].y = k;
    out[i].z = k * k;
  }
}

}  // extern "C"
