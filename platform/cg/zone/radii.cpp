/*  Sphere radii of an ellipsoid (formulas in cg_zone.h): closed forms, no
 *  series, so the radius is exact to rounding for every eccentricity below 1.
 */
#include <cmath>
#include <numbers>

#include "platform/cg/cg_zone.h"

namespace {

bool valid_ellipsoid(double a, double ecc) {
  return std::isfinite(a) && a > 0 && std::isfinite(ecc) && ecc >= 0 && ecc < 1;
}

}  // namespace

extern "C" {

void CGeq_surf_R(double a, double ecc, double* R, qor_status* status) {
  if (!status) return;
  if (!R) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!valid_ellipsoid(a, ecc)) {
    *status = CG_E_ELLIPSOID;
    return;
  }
  const double e2 = ecc * ecc;
  // atanh(e) / e tends to 1 + e^2/3 as e tends to 0; at 0 it is 1.
  const double ratio = ecc > 0 ? std::atanh(ecc) / ecc : 1.0;
  const double qp = 1.0 + (1.0 - e2) * ratio;
  *R = a * std::sqrt(qp / 2.0);
  *status = CG_S_SUCCESS;
}

void CGeq_vol_R(double a, double ecc, double* R, qor_status* status) {
  if (!status) return;
  if (!R) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!valid_ellipsoid(a, ecc)) {
    *status = CG_E_ELLIPSOID;
    return;
  }
  *R = a * std::cbrt(std::sqrt(1.0 - ecc * ecc));
  *status = CG_S_SUCCESS;
}

void CGgaussian_R(double a, double ecc, double lat, double* R, qor_status* status) {
  if (!status) return;
  if (!R) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!valid_ellipsoid(a, ecc)) {
    *status = CG_E_ELLIPSOID;
    return;
  }
  // A latitude a rounding beyond the pole (a value converted from degrees)
  // still counts as the pole.
  if (!std::isfinite(lat) || std::fabs(lat) > std::numbers::pi / 2 * (1 + 1e-15)) {
    *status = CG_E_RADIUS_LAT;
    return;
  }
  const double e2 = ecc * ecc;
  const double s = std::sin(lat);
  *R = a * std::sqrt(1.0 - e2) / (1.0 - e2 * s * s);
  *status = CG_S_SUCCESS;
}

}  // extern "C"
