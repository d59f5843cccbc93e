/*  Equirectangular (plate carree, and with a standard parallel), sphere.
 *
 *  Source: Snyder, Map Projections - A Working Manual (USGS PP 1395, 1987),
 *  eqs. 12-1, 12-2 and their inverse (p. 91): x = (lon - lon0) cos stp,
 *  y = lat - lat0.
 *  Deviations: none.
 *  Accuracy: exact to rounding.
 *  Domain: the whole sphere; the inverse refuses |lat| > 90 degrees and
 *  longitudes more than 180 degrees from the central meridian. The parallel
 *  scale is undefined at the poles.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

extern "C" {

void CGcyl_eqr_c(double stp, double* cos_stp, qor_status* status) {
  if (status == nullptr) return;
  if (cos_stp == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  const double c = std::cos(stp);
  if (!lat_ok(stp) || !(c > 1e-12)) {
    *status = CG_E_BAD_PROJ_PARAM;  // a standard parallel at a pole squeezes the map to a line
    return;
  }
  *cos_stp = c;
  *status = CG_S_SUCCESS;
}

void CGcyl_eqr_f(double lon0, double lat0, double cos_stp, std::int32_t count,
                 const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(p.x - lon0) * cos_stp;
    y = p.y - lat0;
    return CG_S_SUCCESS;
  });
}

void CGcyl_eqr_i(double lon0, double lat0, double cos_stp, std::int32_t count,
                 const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!(cos_stp > 0)) return CG_E_BAD_PROJ_PARAM;
    const double dl = p.x / cos_stp;
    const double phi = p.y + lat0;
    if (!lat_ok(phi) || std::fabs(dl) > pi * (1 + 1e-9)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(lon0 + dl);
    y = std::clamp(phi, -half_pi, half_pi);
    return CG_S_SUCCESS;
  });
}

void CGcyl_eqr_s(double srf, double cos_stp, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    // x = lon cos_stp, y = lat on the unit sphere.
    return scales_from_partials(cos_stp, 0, 0, 1, std::cos(p.y), 1, srf, r);
  });
}

}  // extern "C"
