/*  Sinusoidal, ellipsoid (sphere with ecc 0).
 *
 *  Source: Snyder, USGS PP 1395 (1987), eqs. 30-8, 30-9 and the inverse
 *  (p. 247): x = dlon cos lat / sqrt(1 - e^2 sin^2 lat), y = M(lat) - M(lat0),
 *  with the meridian arc as the series in the third flattening of
 *  projb_math.h. Scale: k = 1, h = sqrt(1 + dlon^2 sin^2 lat), s = 1 (the
 *  projection is equal-area with true parallels).
 *  Deviations: none.
 *  Accuracy: below 1e-13 of the radius (series of the arc).
 *  Domain: the whole ellipsoid; the inverse refuses points off the map.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

extern "C" {

void CGsinusoidal_c(double ecc, double lat0, double* ecc_sq, double* m0, qor_status* status) {
  if (status == nullptr) return;
  if (ecc_sq == nullptr || m0 == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!lat_ok(lat0) || !(ecc >= 0 && ecc < 1)) {
    *status = CG_E_BAD_PROJ_PARAM;
    return;
  }
  *ecc_sq = ecc * ecc;
  *m0 = arc(make_meridian(*ecc_sq), lat0);
  *status = CG_S_SUCCESS;
}

void CGsinusoidal_f(double lon0, double /*lat0*/, double /*ecc*/, double ecc_sq, double m0,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  const meridian m = make_meridian(ecc_sq);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(p.x - lon0) * par_radius(ecc_sq, p.y);
    y = arc(m, p.y) - m0;
    return CG_S_SUCCESS;
  });
}

void CGsinusoidal_i(double lon0, double /*lat0*/, double /*ecc*/, double ecc_sq, double m0,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  const meridian m = make_meridian(ecc_sq);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    const double arcv = p.y + m0;
    if (std::fabs(arcv / m.b0) > half_pi * (1 + 1e-12)) return CG_E_OUTSIDE_DOMAIN;
    const double phi = std::clamp(arc_lat(m, arcv), -half_pi, half_pi);
    const double par = par_radius(ecc_sq, phi);
    double dl = 0;
    if (par > 1e-15) {
      dl = p.x / par;
    } else if (std::fabs(p.x) > 1e-12) {
      return CG_E_OUTSIDE_DOMAIN;
    }
    if (std::fabs(dl) > pi * (1 + 1e-9)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(lon0 + dl);
    y = phi;
    return CG_S_SUCCESS;
  });
}

void CGsinusoidal_s(double srf, double lon0, double /*ecc_sq*/, std::int32_t count,
                    const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    const double dl = wrap_lon(p.x - lon0), sp = std::sin(p.y);
    r = {srf, srf * std::sqrt(1 + dl * dl * sp * sp), srf * srf};
    return CG_S_SUCCESS;
  });
}

}  // extern "C"
