/*  General perspective (camera) projection.
 *
 *  Source: the collinearity equations and the tilt-swing-azimuth rotation
 *  matrix of photogrammetry (the convention of the attitude conversions in
 *  cg_zone.h), on the ellipsoid through geocentric coordinates.
 *  Deviations: none of the sphere's simplifications; the inverse needs the
 *  height of the surface, taken from z.
 *  Accuracy: closed-form forward; the inverse intersects the ray with the
 *  surface by Newton's method to 1e-6 m. Against PROJ's near-side
 *  perspective (vertical camera, sphere) within 1e-6 m.
 *  Domain: points in front of the camera; rays that meet the surface.
 */
#include <cmath>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

using mat = double[9];

void tsa_matrix(double t, double s, double a, mat m) {
  const double ct = std::cos(t), st = std::sin(t), cs = std::cos(s), ss = std::sin(s),
               ca = std::cos(a), sa = std::sin(a);
  m[0] = -cs * ca - ss * ct * sa;
  m[1] = cs * sa - ss * ct * ca;
  m[2] = -ss * st;
  m[3] = ss * ca - cs * ct * sa;
  m[4] = -ss * sa - cs * ct * ca;
  m[5] = -cs * st;
  m[6] = -st * sa;
  m[7] = -st * ca;
  m[8] = ct;
}




// Rows E, N, U of the local frame at (lon, lat) in geocentric components.
void enu(double lon, double lat, mat r) {
  const double sl = std::sin(lon), cl = std::cos(lon), sp = std::sin(lat), cp = std::cos(lat);
  const double v[9] = {-sl, cl, 0, -sp * cl, -sp * sl, cp, cp * cl, cp * sl, sp};
  for (int i = 0; i < 9; ++i) r[i] = v[i];
}

void mul(const mat a, const mat b, mat c) {  // c = a b
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
}

bool finite3(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

struct camera {
  double a, e2, f, C[3], G[9];  // G = M R_enu: geocentric to image frame
};

bool make_camera(double a, double ecc, double lon0, double lat0, double foc, double H,
                 double tilt, double swing, double az, camera& c) {
  if (!(a > 0) || !(ecc >= 0 && ecc < 1) || !finite3(lon0, lat0, foc) || !finite3(H, tilt, swing) ||
      !std::isfinite(az) || std::fabs(lat0) > kHalfPi || !(foc > 0))
    return false;
  c.a = a;
  c.e2 = ecc * ecc;
  c.f = foc;
  llh_to_xyz(a, c.e2, lon0, lat0, H, c.C);
  mat m, r;
  tsa_matrix(tilt, swing, az, m);
  enu(lon0, lat0, r);
  mul(m, r, c.G);
  return true;
}

qor_status persp_forward(const camera& c, const point_rec& p, point_rec& q) {
  if (!finite3(p.x, p.y, p.z) || std::fabs(p.y) > kHalfPi) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  double X[3];
  llh_to_xyz(c.a, c.e2, p.x, p.y, p.z, X);
  const double d[3] = {X[0] - c.C[0], X[1] - c.C[1], X[2] - c.C[2]};
  double u[3];
  for (int i = 0; i < 3; ++i) u[i] = c.G[3 * i] * d[0] + c.G[3 * i + 1] * d[1] + c.G[3 * i + 2] * d[2];
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(u[2] < -1e-12 * len) || len == 0) {  // behind the camera or in its plane
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  q.x = -c.f * u[0] / u[2] / c.a;
  q.y = -c.f * u[1] / u[2] / c.a;
  return CG_S_SUCCESS;
}

qor_status persp_inverse(const camera& c, const point_rec& p, point_rec& q) {
  if (!finite3(p.x, p.y, p.z)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double u[3] = {p.x * c.a, p.y * c.a, -c.f};
  double D[3];
  for (int j = 0; j < 3; ++j) D[j] = c.G[j] * u[0] + c.G[3 + j] * u[1] + c.G[6 + j] * u[2];
  const double n = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
  for (double& v : D) v /= n;
  // First meeting of the ray with the ellipsoid of axes (a + h, b + h).
  const double h = p.z, A = c.a + h, B = c.a * std::sqrt(1 - c.e2) + h;
  if (!(A > 0 && B > 0)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double qa = (D[0] * D[0] + D[1] * D[1]) / (A * A) + D[2] * D[2] / (B * B);
  const double qb = 2 * ((c.C[0] * D[0] + c.C[1] * D[1]) / (A * A) + c.C[2] * D[2] / (B * B));
  const double qc = (c.C[0] * c.C[0] + c.C[1] * c.C[1]) / (A * A) + c.C[2] * c.C[2] / (B * B) - 1;
  const double disc = qb * qb - 4 * qa * qc;
  if (!(disc >= 0)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;  // the ray misses the surface
  }
  double t = (-qb - std::sqrt(disc)) / (2 * qa);
  if (!(t > 0)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  // Refine t so that the geodetic height is h (the offset ellipsoid is not
  // a surface of constant height).
  double lon = 0, lat = 0, hh = 0;
  for (int it = 0; it < 20; ++it) {
    const double X[3] = {c.C[0] + t * D[0], c.C[1] + t * D[1], c.C[2] + t * D[2]};
    if (!xyz_to_llh(c.a, c.e2, X, lon, lat, hh)) break;
    const double err = hh - h;
    if (std::fabs(err) < 1e-7) {
      q.x = lon;
      q.y = lat;
      return CG_S_SUCCESS;
    }
    // d(height)/dt: the ray direction against the normal.
    const double up = std::cos(lat) * std::cos(lon) * D[0] + std::cos(lat) * std::sin(lon) * D[1] +
                      std::sin(lat) * D[2];
    if (!(std::fabs(up) > 1e-12)) break;
    t -= err / up;
  }
  fail_point(q);
  return CG_E_SPECIAL_NO_CONVERGE;
}

}  // namespace

extern "C" {

void CGpersp_c(double a, double ecc, double lat0, double hpp, double foc, double* c344,
               double* c352, qor_status* status) {
  if (!status) return;
  if (!c344 || !c352) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!(a > 0) || !(ecc >= 0 && ecc < 1) || !finite3(lat0, hpp, foc) || std::fabs(lat0) > kHalfPi ||
      !(foc > 0)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const double s = std::sin(lat0);
  *c344 = a / std::sqrt(1 - ecc * ecc * s * s);
  *c352 = hpp + foc;
  *status = CG_S_SUCCESS;
}

void CGpersp_f(double a, double ecc, double lon0, double lat0, double /*hpp*/, double foc,
               double /*c344*/, double c352, double az_up_tilt, double tilt, double swing,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  camera c;
  if (!make_camera(a, ecc, lon0, lat0, foc, c352, tilt, swing, az_up_tilt, c)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) { return persp_forward(c, p, q); });
}

void CGpersp_i(double a, double ecc, double lon0, double lat0, double /*hpp*/, double foc,
               double /*c344*/, double c352, double az_up_tilt, double tilt, double swing,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  camera c;
  if (!make_camera(a, ecc, lon0, lat0, foc, c352, tilt, swing, az_up_tilt, c)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) { return persp_inverse(c, p, q); });
}

}  // extern "C"
