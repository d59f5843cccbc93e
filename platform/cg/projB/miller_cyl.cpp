/*  Miller cylindrical, sphere.
 *
 *  Source: Snyder, USGS PP 1395 (1987), eqs. 11-1, 11-2 and the inverse
 *  11-5, 11-6 (p. 88); y = 1.25 ln tan(pi/4 + 0.4 lat) is written as
 *  1.25 asinh(tan 0.8 lat), and its inverse as 1.25 atan(sinh 0.8 y), which
 *  keep full precision near the equator.
 *  Deviations: y is measured from the parallel lat0 (y0 = plane y of lat0).
 *  Accuracy: exact to rounding.
 *  Domain: the whole sphere (the poles are lines); the parallel scale is
 *  undefined at the poles.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {
double miller_y(double phi) { return 1.25 * std::asinh(std::tan(0.8 * phi)); }
}  // namespace

extern "C" {

void CGmiller_cyl_c(double lat0, double* y0, qor_status* status) {
  set_up_y0(lat0, y0, status, [](double lat, double& y) {
    y = miller_y(lat);
    return CG_S_SUCCESS;
  });
}

void CGmiller_cyl_f(double lon0, double y0, std::int32_t count, const point_rec* in,
                    point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(p.x - lon0);
    y = miller_y(std::clamp(p.y, -half_pi, half_pi)) - y0;
    return CG_S_SUCCESS;
  });
}

void CGmiller_cyl_i(double lon0, double y0, std::int32_t count, const point_rec* in,
                    point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    const double phi = 1.25 * std::atan(std::sinh(0.8 * (p.y + y0)));
    if (!lat_ok(phi) || std::fabs(p.y + y0) > miller_y(half_pi) * (1 + 1e-14) ||
        std::fabs(p.x) > pi * (1 + 1e-9))
      return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(lon0 + p.x);
    y = std::clamp(phi, -half_pi, half_pi);
    return CG_S_SUCCESS;
  });
}

void CGmiller_cyl_s(double srf, std::int32_t count, const point_rec* in, point_rec* out,
                    qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    // dy/dlat = sec(0.8 lat)
    return scales_from_partials(1, 0, 0, 1 / std::cos(0.8 * p.y), std::cos(p.y), 1, srf, r);
  });
}

}  // extern "C"
