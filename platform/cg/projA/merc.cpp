/*  Mercator (normal aspect, ellipsoid).
 *
 *  Source: Snyder (1987), USGS PP 1395, eqs. 7-7, 7-9 (x = lam, y = psi,
 *  psi the isometric latitude) with the origin latitude's psi subtracted;
 *  the inverse takes the latitude from the conformal-latitude series (sixth
 *  order in n) of chi = gd(psi).
 *  Deviations: none.
 *  Accuracy: rounding only (below 1e-8 m against PROJ).
 *  Domain: |lat| < 90 deg; the poles are singular (CG_E_PROJ_SINGULAR).
 *  The scale factor srf is applied by the caller's scale radius; the scale
 *  routine includes it.
 */
#include <cmath>

#include "platform/cg/projA/proj_a_math.h"

namespace {
using namespace cgpa;
constexpr double kPoleTol = 1e-10;
}  // namespace

extern "C" {

void CGmerc_c(double ecc, double lat0, double* c400, qor_status* status) {
  if (status == nullptr) return;
  if (c400 == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!(ecc >= 0 && ecc < 1) || !(std::fabs(lat0) < kHalfPi - kPoleTol)) {
    *status = CG_E_PROJ_PARAMS;
    return;
  }
  *c400 = isometric(std::sin(lat0), ecc);
  *status = CG_S_SUCCESS;
}

void CGmerc_f(double ecc, double lon0, double c400, std::int32_t count, const point_rec* in,
              point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y, lam = wrap_pi(in[i].x - lon0);
    if (!(std::fabs(phi) < kHalfPi - kPoleTol) || !std::isfinite(lam)) {
      fail_point(out[i]);
      *status = std::fabs(phi) <= kHalfPi ? CG_E_PROJ_SINGULAR : CG_E_PROJ_DOMAIN;
      continue;
    }
    out[i].x = lam;
    out[i].y = isometric(std::sin(phi), ecc) - c400;
  }
}

void CGmerc_i(double ecc, double lon0, double c400, std::int32_t count, const point_rec* in,
              point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status);
  if (bad_args(count, in, out, status)) return;
  const Series phi_chi = series_at(kPhiMinusChi, third_flattening(ecc));
  for (std::int32_t i = 0; i < count; ++i) {
    const double u = in[i].x, psi = in[i].y + c400;
    if (!std::isfinite(u) || !std::isfinite(psi)) {
      fail_point(out[i]);
      *status = CG_E_PROJ_DOMAIN;
      continue;
    }
    out[i].y = geodetic_from_isometric(phi_chi, psi);
    out[i].x = wrap_pi(lon0 + u);
  }
}

void CGmerc_s(double ecc, double srf, std::int32_t count, const point_rec* in, point_rec* out,
              qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_PROJ_DOMAIN, status, true);
  if (bad_args(count, in, out, status)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    const double phi = in[i].y;
    if (!(std::fabs(phi) < kHalfPi - kPoleTol)) {
      fail_point(out[i]);
      out[i].z = HUGE_VAL;
      *status = std::fabs(phi) <= kHalfPi ? CG_E_PROJ_SINGULAR : CG_E_PROJ_DOMAIN;
      continue;
    }
    const double s = std::sin(phi);
    const double k = srf * std::sqrt(1 - ecc * ecc * s * s) / std::cos(phi);
    out[i].x = k;
    out[i].y = k;
    out[i].z = k * k;
  }
}

}  // extern "C"
