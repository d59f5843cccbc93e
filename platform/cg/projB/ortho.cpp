/*  Orthographic, ellipsoid: the parallel projection of the ellipsoid onto
 *  the plane tangent at the origin, along the origin's normal.
 *
 *  Source: forward as IOGP Guidance Note 7-2 (2019), method 9840
 *  "Orthographic": x = nu cos lat sin dlon, y = nu (sin lat cos lat0 - cos
 *  lat sin lat0 cos dlon) + e^2 (nu0 sin lat0 - nu sin lat) cos lat0.
 *  Inverse: the point of the plane is moved along the view direction onto
 *  the ellipsoid (a quadratic in the distance, the root on the near side,
 *  taken in its cancellation-free form), and the geocentric point is turned
 *  into latitude exactly (it lies on the surface).
 *  Scale: the call gives no eccentricity, so CGortho_s gives the factors of
 *  the spherical orthographic (Snyder, USGS PP 1395, eqs. 20-3, 20-4 with
 *  their derivatives); on the ellipsoid they differ by up to about e^2.
 *  Deviations: the forward does not write c352 (the call passes it by
 *  address).
 *  Accuracy: exact to rounding.
 *  Domain: the hemisphere whose normals face the viewer (cos c >= -1e-10,
 *  c the angle between the point's normal and the origin's); beyond it, and
 *  off the projected disc in the inverse, points fail.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {
constexpr double edge_tol = 1e-10;
}

extern "C" {

void CGortho_c(double ecc, double /*lon0*/, double lat0, double* c320, double* c328, double* c336,
               double* c352, qor_status* status) {
  if (status == nullptr) return;
  if (c320 == nullptr || c328 == nullptr || c336 == nullptr || c352 == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!lat_ok(lat0) || !(ecc >= 0 && ecc < 1)) {
    *status = CG_E_BAD_PROJ_PARAM;
    return;
  }
  const double e2 = ecc * ecc, s0 = std::sin(lat0);
  *c320 = s0;
  *c328 = std::cos(lat0);
  *c336 = 1 / std::sqrt(1 - e2 * s0 * s0);
  *c352 = e2 * *c336 * s0;
  *status = CG_S_SUCCESS;
}

void CGortho_f(double /*a*/, double ecc, double lon0, double /*lat0*/, double c320, double c328,
               double /*c336*/, double* c352, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  const double e2 = ecc * ecc;
  const double z0 = c352 != nullptr ? *c352 : 0.0;  // e^2 nu0 sin lat0
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    const double dl = p.x - lon0;
    const double sp = std::sin(p.y), cp = std::cos(p.y), cl = std::cos(dl);
    if (c320 * sp + c328 * cp * cl < -edge_tol) return CG_E_OUTSIDE_DOMAIN;
    const double nu = 1 / std::sqrt(1 - e2 * sp * sp);
    x = nu * cp * std::sin(dl);
    y = nu * (sp * c328 - cp * c320 * cl) + (z0 - e2 * nu * sp) * c328;
    return CG_S_SUCCESS;
  });
}

void CGortho_i(double /*a*/, double ecc, double lon0, double /*lat0*/, double c320, double c328,
               double c336, double* c352, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  const double e2 = ecc * ecc, q = 1 / (1 - e2);
  // Origin, geocentric over a, in the frame of the central meridian.
  const double x0 = c336 * c328, z0 = c336 * (1 - e2) * c320;
  (void)c352;
  const double qa = c328 * c328 + c320 * c320 * q;
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    // The plane point: origin + x east + y north; then along up by t.
    const double px = x0 - p.y * c320, py = p.x, pz = z0 + p.y * c328;
    const double b = 2 * (px * c328 + pz * c320 * q);
    const double c = px * px + py * py + pz * pz * q - 1;
    const double disc = b * b - 4 * qa * c;
    if (!(disc >= 0)) return CG_E_OUTSIDE_DOMAIN;
    const double t = -2 * c / (b + std::sqrt(disc));
    const double gx = px + t * c328, gz = pz + t * c320;
    x = wrap_lon(lon0 + std::atan2(py, gx));
    y = std::atan2(gz, (1 - e2) * std::hypot(gx, py));
    return CG_S_SUCCESS;
  });
}

void CGortho_s(double lon0, double lat0, double srf, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  const double s0 = std::sin(lat0), c0 = std::cos(lat0);
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    const double dl = p.x - lon0;
    const double sp = std::sin(p.y), cp = std::cos(p.y), cl = std::cos(dl), sl = std::sin(dl);
    if (s0 * sp + c0 * cp * cl < -edge_tol) return CG_E_OUTSIDE_DOMAIN;
    return scales_from_partials(cp * cl, s0 * cp * sl, -sp * sl, c0 * cp + s0 * sp * cl, cp, 1,
                                srf, r);
  });
}

}  // extern "C"
