/*  Azimuthal equidistant (ellipsoid): the plane point of a geographic point
 *  is its geodesic distance s and azimuth alpha from the centre,
 *  (u, v) = s / a (sin alpha, cos alpha).
 *
 *  Source: the polar aspects from the meridian arc (Snyder 1987, USGS PP
 *  1395, eqs. 25-15 to 25-17); the oblique and equatorial aspects by
 *  Vincenty's inverse (forward projection) and direct (inverse projection)
 *  geodesic solutions (Vincenty 1975, Survey Review 23), iterated to 1e-13
 *  rad with a cap of 200 steps.
 *  Deviations: the scale routine receives no ellipsoid: it gives the
 *  factors of the sphere (fourth-order differences of the spherical
 *  forward), which depart from the ellipsoid's by up to about e^2 (0.7 %).
 *  Accuracy: 0.1 mm against PROJ's geodesic solution (Vincenty's series);
 *  round trip 1e-8 m.
 *  Domain: the whole ellipsoid except the antipode of the centre, and, in
 *  the oblique aspects, points so near it that the iteration does not
 *  converge (CG_E_PROJ_NO_CONVERGE); plane points further than half a
 *  meridian from the centre are CG_E_PROJ_DOMAIN.
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

struct Vin {
  double f, bfac;  // flattening, b / a
};

inline void ab_series(double u2, double& A, double& B) {
  A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
  B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
}

// Distance (units of a) and azimuth from (lat1) to (lat2, L); false when
// the iteration does not converge.
bool vincenty_inverse(const Vin& v, double lat1, double lat2, double L, double& s, double& az) {
  const double f = v.f;
  const double U1 = std::atan((1 - f) * std::tan(lat1)), U2 = std::atan((1 - f) * std::tan(lat2));
  const double sU1 = std::sin(U1), cU1 = std::cos(U1), sU2 = std::sin(U2), cU2 = std::cos(U2);
  double lam = L, sl = 0, cl = 1, ss = 0, cs = 1, sig = 0, c2a = 1, c2sm = 0, sa = 0;
  bool conv = false;
  for (int it = 0; it < 200; ++it) {
    sl = std::sin(lam);
    cl = std::cos(lam);
    const double t1 = cU2 * sl, t2 = cU1 * sU2 - sU1 * cU2 * cl;
    ss = std::sqrt(t1 * t1 + t2 * t2);
    if (ss == 0) {  // coincident points
      s = 0;
      az = 0;
      return true;
    }
    cs = sU1 * sU2 + cU1 * cU2 * cl;
    sig = std::atan2(ss, cs);
    sa = cU1 * cU2 * sl / ss;
    c2a = 1 - sa * sa;
    c2sm = c2a != 0 ? cs - 2 * sU1 * sU2 / c2a : 0.0;
    const double C = f / 16 * c2a * (4 + f * (4 - 3 * c2a));
    const double prev = lam;
    lam = L + (1 - C) * f * sa * (sig + C * ss * (c2sm + C * cs * (-1 + 2 * c2sm * c2sm)));
    if (!std::isfinite(lam) || std::fabs(lam) > kPi + 1e-9) return false;
    if (std::fabs(lam - prev) < 1e-13) {
      conv = true;
      break;
    }
  }
  if (!conv) return false;
  sl = std::sin(lam);
  cl = std::cos(lam);
  const double b2 = v.bfac * v.bfac;
  const double u2 = c2a * (1 - b2) / b2;
  double A, B;
  ab_series(u2, A, B);
  const double ds = B * ss * (c2sm + B / 4 * (cs * (-1 + 2 * c2sm * c2sm) -
                                               B / 6 * c2sm * (-3 + 4 * ss * ss) *
                                                   (-3 + 4 * c2sm * c2sm)));
  s = v.bfac * A * (sig - ds);
  az = std::atan2(cU2 * sl, cU1 * sU2 - sU1 * cU2 * cl);
  return true;
}

bool vincenty_direct(const Vin& v, double lat1, double az1, double s, double& lat2, double& L) {
  const double f = v.f;
  const double U1 = std::atan((1 - f) * std::tan(lat1));
  const double sU1 = std::sin(U1), cU1 = std::cos(U1);
  const double sa1 = std::sin(az1), ca1 = std::cos(az1);
  const double sig1 = std::atan2(sU1, cU1 * ca1);
  const double sa = cU1 * sa1, c2a = 1 - sa * sa;
  const double b2 = v.bfac * v.bfac;
  double A, B;
  ab_series(c2a * (1 - b2) / b2, A, B);
  const double s0 = s / (v.bfac * A);
  double sig = s0, ss = 0, cs = 1, c2sm = 0;
  bool conv = false;
  for (int it = 0; it < 200; ++it) {
    c2sm = std::cos(2 * sig1 + sig);
    ss = std::sin(sig);
    cs = std::cos(sig);
    const double ds = B * ss * (c2sm + B / 4 * (cs * (-1 + 2 * c2sm * c2sm) -
                                                 B / 6 * c2sm * (-3 + 4 * ss * ss) *
                                                     (-3 + 4 * c2sm * c2sm)));
    const double prev = sig;
    sig = s0 + ds;
    if (std::fabs(sig - prev) < 1e-13) {
      conv = true;
      break;
    }
  }
  if (!conv) return false;
  ss = std::sin(sig);
  cs = std::cos(sig);
  c2sm = std::cos(2 * sig1 + sig);
  const double t = sU1 * ss - cU1 * cs * ca1;
  lat2 = std::atan2(sU1 * cs + cU1 * ss * ca1, (1 - f) * std::sqrt(sa * sa + t * t));
  const double lam = std::atan2(ss * sa1, cU1 * cs - sU1 * ss * ca1);
  const double C = f / 16 * c2a * (4 + f * (4 - 3 * c2a));
  L = lam - (1 - C) * f * sa * (sig + C * ss * (c2sm + C * cs * (-1 + 2 * c2sm * c2sm)));
  return true;
}

Vin vin_from(double ecc) {
  const double b = std::sqrt(1 - ecc * ecc);
  return {1 - b, b};
}

}  // namespace

extern "C" {

void CGaz_eq_c(double ecc, double lat0, double* c384, double* c392) {
  if (!c384 || !c392) return;
  const Meridian m = meridian_coefs(ecc);
  *c384 = meridian_arc(m.c0, m.s, kHalfPi);
  *c392 = meridian_arc(m.c0, m.s, lat0);
}

void CGaz_eq_f(double ecc, double lon0, double lat0, double c384, double /*c392*/,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Meridian m = meridian_coefs(ecc);
  const Vin v = vin_from(ecc);
  const bool polar = std::fabs(lat0) > kHalfPi - 1e-10;
  const double p = lat0 > 0 ? 1.0 : -1.0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y, lam = wrap_pi(in[i].x - lon0);
    if (!(std::fabs(phi) <= kHalfPi) || !std::isfinite(lam)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    if (polar) {
      if (p * phi < -(kHalfPi - 1e-10)) {
        fail_point(out[i]);
        *status = CG_E_PROJ_SINGULAR;
        continue;
      }
      const double rho = c384 - p * meridian_arc(m.c0, m.s, phi);
      out[i].x = rho * std::sin(lam);
      out[i].y = -p * rho * std::cos(lam);
      continue;
    }
    double s, az;
    if (!vincenty_inverse(v, lat0, phi, lam, s, az)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_NO_CONVERGE;
      continue;
    }
    out[i].x = s * std::sin(az);
    out[i].y = s * std::cos(az);
  }
}

void CGaz_eq_i(double ecc, double lon0, double lat0, double c384, std::int32_t count,
               const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Meridian m = meridian_coefs(ecc);
  double f[4];
  footpoint_coefs(ecc, f);
  const Vin v = vin_from(ecc);
  const bool polar = std::fabs(lat0) > kHalfPi - 1e-10;
  const double p = lat0 > 0 ? 1.0 : -1.0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double x = in[i].x, y = in[i].y, rho = std::hypot(x, y);
    if (!std::isfinite(rho) || rho > 2 * c384 * (1 + 1e-15)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    if (rho == 0) {
      out[i].x = lon0;
      out[i].y = lat0;
      continue;
    }
    if (polar) {
      out[i].y = latitude_of_arc(m.c0, m.s, f, p * (c384 - rho));
      out[i].x = wrap_pi(lon0 + std::atan2(x, -p * y));
      continue;
    }
    double lat2, L;
    if (!vincenty_direct(v, lat0, std::atan2(x, y), rho, lat2, L)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_NO_CONVERGE;
      continue;
    }
    out[i].y = lat2;
    out[i].x = wrap_pi(lon0 + L);
  }
}

void CGaz_eq_s(double lon0, double lat0, double srf, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const double s0 = std::sin(lat0), c0 = std::cos(lat0);
  // the azimuthal equidistant of the unit sphere
  auto fwd = [s0, c0](double phi, double lam, double& x, double& y) {
    const double sp = std::sin(phi), cp = std::cos(phi), cl = std::cos(lam);
    const double cc = s0 * sp + c0 * cp * cl;
    const double sx = cp * std::sin(lam), sy = c0 * sp - s0 * cp * cl;
    const double sc = std::hypot(sx, sy), c = std::atan2(sc, cc);
    if (!(c < kPi - 1e-6)) return false;
    const double f = sc < 1e-300 ? 1.0 : c / sc;
    x = f * sx;
    y = f * sy;
    return true;
  };
  numeric_scales_points(fwd, lam_from(lon0), 0.0, srf, count, in, out, status);
}

}  // extern "C"
