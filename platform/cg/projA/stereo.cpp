/*  Stereographic: oblique and equatorial aspects on the conformal sphere,
 *  and the polar aspects (UPS among them).
 *
 *  Source: Snyder (1987), USGS PP 1395, eqs. 21-24 to 21-27 (oblique:
 *  conformal latitude chi, A = 2 a k0 m1 / (cos chi1 (1 + sin chi1 sin chi +
 *  cos chi1 cos chi cos dlam))), 21-33 to 21-36 (polar, rho = 2 a k0 t /
 *  sqrt((1+e)^(1+e) (1-e)^(1-e))) and 21-37 to 21-41 (inverse); the
 *  conformal latitude and its inverse come from the sixth-order series in n.
 *  The polar aspect is used when |lat0| is within 1e-10 rad of 90 deg.
 *  Deviations: in the oblique aspect the "latitude of true scale" is the
 *  angular radius c of the circle of true scale, srf = (1 + cos c) / 2 (the
 *  relation of the conformal sphere).
 *  Accuracy: rounding only (1e-8 m against PROJ).
 *  Domain: the whole ellipsoid except the antipode of the centre (oblique)
 *  or the opposite pole (polar), which are singular (CG_E_PROJ_SINGULAR).
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {

using namespace cgpa;

constexpr double kPoleTol = 1e-10;

double polar_c(double e) {
  return 2 / (std::pow(1 + e, (1 + e) / 2) * std::pow(1 - e, (1 - e) / 2));
}

// rho / m of the polar aspect (rho in units of a k0, m = cos phi / W),
// p = +1 north, -1 south; written without 0/0 at the pole. Infinite at the
// opposite pole.
double polar_rho_over_m(double e, double p, double s) {
  const double ps = p * s;
  if (!(1 + ps > 0)) return HUGE_VAL;
  return polar_c(e) * std::sqrt(1 - e * e * s * s) / (1 + ps) *
         std::pow((1 + e * ps) / (1 - e * ps), e / 2);
}

// cos chi / m = W cos chi / cos phi, finite at the poles (see t_merc.cpp).
double conformal_ratio(double e, double sphi) {
  const double s = std::fabs(sphi), c = e * std::atanh(e * s);
  return std::sqrt(1 - e * e * s * s) * std::exp(c) * 2 / ((1 + s) + std::exp(2 * c) * (1 - s));
}

}  // namespace

extern "C" {

void CGstereo_c(double ecc, double lat0, double* c344, double* c400, double* c352,
                qor_status* status) {
  if (status == nullptr) return;
  if (!c344 || !c400 || !c352) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!(ecc >= 0 && ecc < 1) || !(std::fabs(lat0) <= kHalfPi)) {
    *status = CG_E_PROJ_PARAMS;
    return;
  }
  if (std::fabs(lat0) > kHalfPi - kPoleTol) {
    const double p = lat0 > 0 ? 1.0 : -1.0;
    *c344 = p * polar_c(ecc);
    *c400 = p * kHalfPi;
    *c352 = 0;
  } else {
    const Series chi_phi = series_at(kChiMinusPhi, third_flattening(ecc));
    const double sphi = std::sin(lat0), cphi = std::cos(lat0);
    double schi, cchi;
    conformal_from_geodetic(chi_phi, sphi, cphi, schi, cchi);
    const double m1 = cphi / std::sqrt(1 - ecc * ecc * sphi * sphi);
    *c344 = 0;
    *c400 = std::atan2(schi, cchi);
    *c352 = 2 * m1 / cchi;
  }
  *status = CG_S_SUCCESS;
}

void CGstereo_f(double ecc, double lon0, double /*lat0*/, double c344, double c400, double c352,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Series chi_phi = series_at(kChiMinusPhi, third_flattening(ecc));
  const double s1 = std::sin(c400), c1 = std::cos(c400);
  const double p = c344 > 0 ? 1.0 : -1.0, C = std::fabs(c344);
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y, lam = wrap_pi(in[i].x - lon0);
    if (!(std::fabs(phi) <= kHalfPi) || !std::isfinite(lam)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    const double sl = std::sin(lam), cl = std::cos(lam);
    if (c344 != 0) {
      if (p * phi < -(kHalfPi - kPoleTol)) {
        fail_point(out[i]);
        *status = CG_E_PROJ_SINGULAR;
        continue;
      }
      const double rho =
          p * phi > kHalfPi - kPoleTol ? 0.0 : C * std::exp(-p * isometric(std::sin(phi), ecc));
      out[i].x = rho * sl;
      out[i].y = -p * rho * cl;
      continue;
    }
    double schi, cchi;
    conformal_from_geodetic(chi_phi, std::sin(phi), std::cos(phi), schi, cchi);
    const double d = 1 + s1 * schi + c1 * cchi * cl;
    if (!(d > 1e-10)) {  // the antipode of the centre
      fail_point(out[i]);
      *status = CG_E_PROJ_SINGULAR;
      continue;
    }
    const double A = c352 / d;
    out[i].x = A * cchi * sl;
    out[i].y = A * (c1 * schi - s1 * cchi * cl);
  }
}

void CGstereo_i(double ecc, double lon0, double /*lat0*/, double c344, double c400, double c352,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Series phi_chi = series_at(kPhiMinusChi, third_flattening(ecc));
  const double s1 = std::sin(c400), c1 = std::cos(c400);
  const double p = c344 > 0 ? 1.0 : -1.0, C = std::fabs(c344);
  for (std::int32_t i = 0; i < count; ++i) {
    const double x = in[i].x, y = in[i].y;
    if (!std::isfinite(x) || !std::isfinite(y) || (c344 == 0 && !(c352 > 0))) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    const double rho = std::hypot(x, y);
    if (rho == 0) {
      out[i].x = lon0;
      out[i].y = c344 != 0 ? p * kHalfPi : geodetic_from_conformal(phi_chi, s1, c1);
      continue;
    }
    if (c344 != 0) {
      out[i].y = geodetic_from_isometric(phi_chi, -p * std::log(rho / C));
      out[i].x = wrap_pi(lon0 + std::atan2(x, -p * y));
      continue;
    }
    const double ce = 2 * std::atan(rho / c352);
    const double sc = std::sin(ce), cc = std::cos(ce);
    double schi = cc * s1 + y * sc * c1 / rho;
    schi = std::fmax(-1.0, std::fmin(1.0, schi));
    const double cchi = std::sqrt((1 - schi) * (1 + schi));
    out[i].y = geodetic_from_conformal(phi_chi, schi, cchi);
    out[i].x = wrap_pi(lon0 + std::atan2(x * sc, rho * c1 * cc - y * s1 * sc));
  }
}

void CGstereo_s(double ecc, double srf, double lon0, double /*lat0*/, double c344, double c400,
                double c352, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  const Series chi_phi = series_at(kChiMinusPhi, third_flattening(ecc));
  const double s1 = std::sin(c400), c1 = std::cos(c400);
  const double p = c344 > 0 ? 1.0 : -1.0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y, lam = wrap_pi(in[i].x - lon0);
    double k = HUGE_VAL;
    if (std::fabs(phi) <= kHalfPi && std::isfinite(lam)) {
      const double sphi = std::sin(phi);
      if (c344 != 0) {
        k = p * phi > kHalfPi - kPoleTol
                ? srf
                : (p * phi < -(kHalfPi - kPoleTol) ? HUGE_VAL
                                                    : srf * polar_rho_over_m(ecc, p, sphi));
      } else {
        double schi, cchi;
        conformal_from_geodetic(chi_phi, sphi, std::cos(phi), schi, cchi);
        const double d = 1 + s1 * schi + c1 * cchi * std::cos(lam);
        if (d > 1e-10) k = srf * c352 / d * conformal_ratio(ecc, sphi);
      }
    }
    if (!std::isfinite(k)) {
      fail_point(out[i]);
      out[i].z = HUGE_VAL;
      *status = CG_E_PROJ_SINGULAR;
      continue;
    }
    out[i].x = k;
    out[i].y = k;
    out[i].z = k * k;
  }
}

void CGstereo_latTs(double ecc, double /*lon0*/, double /*lat0*/, double c344, double /*c400*/,
                    double /*c352*/, double lat_ts, double* srf, qor_status* status) {
  if (status == nullptr) return;
  if (srf == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_E_PROJ_PARAMS;
  if (c344 != 0) {
    const double p = c344 > 0 ? 1.0 : -1.0;
    if (!(p * lat_ts > 0 && p * lat_ts <= kHalfPi)) return;
    *srf = 1 / polar_rho_over_m(ecc, p, std::sin(lat_ts));
  } else {
    if (!(lat_ts >= 0 && lat_ts < kPi)) return;
    *srf = (1 + std::cos(lat_ts)) / 2;
  }
  *status = CG_S_SUCCESS;
}

void CGstereo_sTlat(double ecc, double /*lon0*/, double /*lat0*/, double c344, double /*c400*/,
                    double /*c352*/, double srf, double* lat_ts, qor_status* status) {
  if (status == nullptr) return;
  if (lat_ts == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_E_PROJ_PARAMS;
  if (!(srf > 0 && srf <= 1)) return;
  if (c344 == 0) {
    // The radius is taken as a latitude (at most 90 degrees) wherever it is
    // given: a scale factor below 1/2, whose standard circle lies beyond
    // it, has no radius a definition can hold.
    if (srf < 0.5) return;
    *lat_ts = std::acos(2 * srf - 1);
    *status = CG_S_SUCCESS;
    return;
  }
  const double p = c344 > 0 ? 1.0 : -1.0;
  // rho/m rises from 1 at the pole to C at the equator: bisect on |lat|.
  const double target = 1 / srf;
  if (!(target <= polar_rho_over_m(ecc, 1, 0))) return;
  double lo = 0, hi = kHalfPi;  // f(lo) >= target >= f(hi)
  int it = 0;
  for (; it < 200 && hi - lo > 1e-15; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (polar_rho_over_m(ecc, 1, std::sin(mid)) >= target)
      lo = mid;
    else
      hi = mid;
  }
  if (hi - lo > 1e-15) {
    *status = CG_E_PROJ_NO_CONVERGE;
    return;
  }
  *lat_ts = p * 0.5 * (lo + hi);
  *status = CG_S_SUCCESS;
}

}  // extern "C"
