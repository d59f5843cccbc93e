/*  Bonne, ellipsoid; the standard parallel is lat0, which is also the
 *  latitude of the origin (90 degrees gives the Werner).
 *
 *  Source: Snyder, USGS PP 1395 (1987), eqs. 19-1 to 19-4 and the inverse
 *  19-5 to 19-8 (pp. 140-141): rho = a (m1/sin lat1 + M1 - M),
 *  E = a m dlon / rho, x = rho sin E, y = a m1/sin lat1 - rho cos E.
 *  Scale from the exact derivatives: k = 1 and s = 1 (true parallels,
 *  equal-area), h = sqrt(M^2 + rho^2 E_lat^2) / M.
 *  Deviations: meridian arc as the series in the third flattening. A
 *  standard parallel on the equator (the sinusoidal limit) is refused.
 *  Accuracy: below 1e-13 of the radius.
 *  Domain: the whole ellipsoid; the inverse refuses points off the map.
 *  The scale is undefined at the apex of the Werner.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

extern "C" {

void CGbonne_c(double ecc, double* lat0, double* ecc_sq, double* c320, double* c328,
               qor_status* status) {
  if (status == nullptr) return;
  if (lat0 == nullptr || ecc_sq == nullptr || c320 == nullptr || c328 == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  const double p1 = *lat0;
  if (!lat_ok(p1) || !(std::fabs(std::sin(p1)) > 1e-10) || !(ecc >= 0 && ecc < 1)) {
    *status = CG_E_BAD_PROJ_PARAM;
    return;
  }
  const double e2 = ecc * ecc;
  *ecc_sq = e2;
  *c320 = par_radius(e2, p1) / std::sin(p1);
  *c328 = *c320 + arc(make_meridian(e2), p1);
  *status = CG_S_SUCCESS;
}

void CGbonne_f(double lon0, double /*lat0*/, double /*ecc*/, double ecc_sq, double c320,
               double c328, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  const meridian m = make_meridian(ecc_sq);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    const double phi = std::clamp(p.y, -half_pi, half_pi);
    const double rho = c328 - arc(m, phi);
    if (std::fabs(rho) < 1e-15) {  // the apex of the Werner
      x = 0;
      y = c320 - rho;
      return CG_S_SUCCESS;
    }
    const double e = par_radius(ecc_sq, phi) * wrap_lon(p.x - lon0) / rho;
    x = rho * std::sin(e);
    y = c320 - rho * std::cos(e);
    return CG_S_SUCCESS;
  });
}

void CGbonne_i(double lon0, double lat0, double /*ecc*/, double ecc_sq, double c320,
               double c328, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  const meridian m = make_meridian(ecc_sq);
  const double sg = lat0 >= 0 ? 1.0 : -1.0;
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    const double dy = c320 - p.y;
    const double rho = sg * std::hypot(p.x, dy);
    const double arcv = c328 - rho;
    if (std::fabs(arcv / m.b0) > half_pi * (1 + 1e-12)) return CG_E_OUTSIDE_DOMAIN;
    const double phi = std::clamp(arc_lat(m, arcv), -half_pi, half_pi);
    const double par = par_radius(ecc_sq, phi);
    double dl = 0;
    if (par > 1e-15 && rho != 0) {
      dl = rho * std::atan2(sg * p.x, sg * dy) / par;
    } else if (std::fabs(p.x) > 1e-12 && rho != 0 && par <= 1e-15) {
      return CG_E_OUTSIDE_DOMAIN;
    }
    if (std::fabs(dl) > pi * (1 + 1e-9)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(lon0 + dl);
    y = phi;
    return CG_S_SUCCESS;
  });
}

void CGbonne_s(double srf, double /*lat0*/, double lon0, double ecc_sq, double c328,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  const meridian m = make_meridian(ecc_sq);
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    const double rho = c328 - arc(m, p.y);
    if (!(std::fabs(rho) > 1e-12)) return CG_E_SCALE_UNDEFINED;
    const double dl = wrap_lon(p.x - lon0);
    const double mer = mer_radius(ecc_sq, p.y), par = par_radius(ecc_sq, p.y);
    const double e = par * dl / rho;
    // d par/dlat = -M sin lat, d rho/dlat = -M
    const double e_p = dl * (-mer * std::sin(p.y) * rho + par * mer) / (rho * rho);
    const double se = std::sin(e), ce = std::cos(e);
    return scales_from_partials(par * ce, par * se, -mer * se + rho * ce * e_p,
                                mer * ce + rho * se * e_p, par, mer, srf, r);
  });
}

}  // extern "C"
