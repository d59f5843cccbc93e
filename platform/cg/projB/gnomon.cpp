/*  Gnomonic, sphere, any aspect.
 *
 *  Source: Snyder, USGS PP 1395 (1987), eqs. 22-2 to 22-5 and the inverse
 *  20-14, 20-15, 22-16 (pp. 164-167).
 *  Deviations: none.
 *  Accuracy: exact to rounding.
 *  Domain: the open hemisphere centred on the origin; a point whose angular
 *  distance from the centre reaches 90 degrees (cos c <= 1e-10) has no
 *  image and fails.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {
constexpr double min_cos_c = 1e-10;
}

extern "C" {

void CGgnomon_c(double lat0, double* sin_lat0, double* cos_lat0, qor_status* status) {
  if (status == nullptr) return;
  if (sin_lat0 == nullptr || cos_lat0 == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!lat_ok(lat0)) {
    *status = CG_E_BAD_PROJ_PARAM;
    return;
  }
  *sin_lat0 = std::sin(lat0);
  *cos_lat0 = std::cos(lat0);
  *status = CG_S_SUCCESS;
}

void CGgnomon_f(double lon0, double /*lat0*/, double sin_lat0, double cos_lat0,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    const double dl = p.x - lon0;
    const double sp = std::sin(p.y), cp = std::cos(p.y), cl = std::cos(dl);
    const double cosc = sin_lat0 * sp + cos_lat0 * cp * cl;
    if (!(cosc > min_cos_c)) return CG_E_OUTSIDE_DOMAIN;
    x = cp * std::sin(dl) / cosc;
    y = (cos_lat0 * sp - sin_lat0 * cp * cl) / cosc;
    return CG_S_SUCCESS;
  });
}

void CGgnomon_i(double lon0, double /*lat0*/, double sin_lat0, double cos_lat0,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    const double rho = std::hypot(p.x, p.y);
    if (rho == 0) {
      x = wrap_lon(lon0);
      y = std::atan2(sin_lat0, cos_lat0);
      return CG_S_SUCCESS;
    }
    const double c = std::atan(rho), sc = std::sin(c), cc = std::cos(c);
    y = std::asin(std::clamp(cc * sin_lat0 + p.y * sc * cos_lat0 / rho, -1.0, 1.0));
    x = wrap_lon(lon0 + std::atan2(p.x * sc, rho * cos_lat0 * cc - p.y * sin_lat0 * sc));
    return CG_S_SUCCESS;
  });
}

void CGgnomon_s(double lon0, double /*lat0*/, double srf, double sin_lat0, double cos_lat0,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    const double dl = p.x - lon0;
    const double sp = std::sin(p.y), cp = std::cos(p.y), cl = std::cos(dl), sl = std::sin(dl);
    const double d = sin_lat0 * sp + cos_lat0 * cp * cl;
    if (!(d > min_cos_c)) return CG_E_OUTSIDE_DOMAIN;
    const double xn = cp * sl, yn = cos_lat0 * sp - sin_lat0 * cp * cl;
    const double dd_l = -cos_lat0 * cp * sl, dd_p = sin_lat0 * cp - cos_lat0 * sp * cl;
    const double xn_l = cp * cl, xn_p = -sp * sl;
    const double yn_l = sin_lat0 * cp * sl, yn_p = cos_lat0 * cp + sin_lat0 * sp * cl;
    const double d2 = d * d;
    return scales_from_partials((xn_l * d - xn * dd_l) / d2, (yn_l * d - yn * dd_l) / d2,
                                (xn_p * d - xn * dd_p) / d2, (yn_p * d - yn * dd_p) / d2, cp, 1,
                                srf, r);
  });
}

}  // extern "C"
