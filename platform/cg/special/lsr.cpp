/*  Local space rectangular systems and the local horizontal frame.
 *
 *  Source: the geocentric frame rotated to the origin's east, north and up
 *  directions (the topocentric frame), then about up by the azimuth of x.
 *  Deviations: the forward writes z in metres and the inverse takes z/a (see
 *  cg_proj_special.h); srf is 1 for these systems.
 *  Accuracy: closed form forward; the inverse's geodetic latitude iterates
 *  to 1e-15 rad. Against PROJ's topocentric conversion within 1e-6 m.
 *  Domain: any point with a direction from the Earth's centre; the centre
 *  itself is refused by the inverse.
 */
#include <cmath>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

bool valid_shape(double a, double ecc) {
  return std::isfinite(a) && a > 0 && std::isfinite(ecc) && ecc >= 0 && ecc < 1;
}
bool valid_geo(double lon, double lat, double h) {
  return std::isfinite(lon) && std::isfinite(lat) && std::isfinite(h) && std::fabs(lat) <= kHalfPi;
}

// Rows: the local axes in geocentric components (x at azimuth az, y at az -
// 90 deg, z up).
void axes(double lon, double lat, double az, double m[9]) {
  const double sl = std::sin(lon), cl = std::cos(lon), sp = std::sin(lat), cp = std::cos(lat);
  const double E[3] = {-sl, cl, 0}, N[3] = {-sp * cl, -sp * sl, cp}, U[3] = {cp * cl, cp * sl, sp};
  const double sa = std::sin(az), ca = std::cos(az);
  for (int k = 0; k < 3; ++k) {
    m[k] = sa * E[k] + ca * N[k];
    m[3 + k] = -ca * E[k] + sa * N[k];
    m[6 + k] = U[k];
  }
}

struct frame {
  double a, e2, o[3], m[9];
};

void to_local(const frame& f, const point_rec& p, double l[3]) {
  double x[3];
  llh_to_xyz(f.a, f.e2, p.x, p.y, p.z, x);
  const double d[3] = {x[0] - f.o[0], x[1] - f.o[1], x[2] - f.o[2]};
  for (int r = 0; r < 3; ++r) l[r] = f.m[3 * r] * d[0] + f.m[3 * r + 1] * d[1] + f.m[3 * r + 2] * d[2];
}

bool to_geo(const frame& f, const double l[3], point_rec& q) {
  double x[3];
  for (int c = 0; c < 3; ++c) x[c] = f.o[c] + f.m[c] * l[0] + f.m[3 + c] * l[1] + f.m[6 + c] * l[2];
  double lon, lat, h;
  if (!xyz_to_llh(f.a, f.e2, x, lon, lat, h)) return false;
  q.x = lon;
  q.y = lat;
  q.z = h;
  return true;
}

frame frame_of(double a, double ecc, double lon, double lat, double h, double az) {
  frame f;
  f.a = a;
  f.e2 = ecc * ecc;
  llh_to_xyz(a, f.e2, lon, lat, h, f.o);
  axes(lon, lat, az, f.m);
  return f;
}

qor_status fail3(point_rec& q, qor_status s) {
  fail_point3(q);
  return s;
}

}  // namespace

extern "C" {

void CGlsr_c(std::int16_t in_type, double a, double ecc, double lon0, double lat0, double h0,
             double* az, double* c1120, double* c1128, double* c1136, double lonP1, double latP1,
             double h1, double lonP2, double latP2, double h2, double* c1048,
             qor_status* status) {
  if (!status) return;
  if (!az || !c1120 || !c1128 || !c1136 || !c1048) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_E_SPECIAL_PARAMS;
  if (!valid_shape(a, ecc) || !valid_geo(lon0, lat0, h0)) return;
  double alpha = *az;
  if (in_type == 2) {
    if (!valid_geo(lonP1, latP1, h1) || !valid_geo(lonP2, latP2, h2)) return;
    // The horizontal direction from point 1 to point 2 at the origin.
    const frame f = frame_of(a, ecc, lon0, lat0, h0, kHalfPi);  // x east, y north
    double l1[3], l2[3];
    to_local(f, {lonP1, latP1, h1}, l1);
    to_local(f, {lonP2, latP2, h2}, l2);
    const double dE = l2[0] - l1[0], dN = l2[1] - l1[1];
    if (!(std::hypot(dE, dN) > 1e-6)) return;  // the points coincide in plan
    alpha = std::atan2(dE, dN);
  } else if (in_type != 1 || !std::isfinite(alpha)) {
    return;
  }
  const frame f = frame_of(a, ecc, lon0, lat0, h0, alpha);
  *az = alpha;
  *c1120 = f.o[0];
  *c1128 = f.o[1];
  *c1136 = f.o[2];
  for (int k = 0; k < 9; ++k) c1048[k] = f.m[k];
  *status = CG_S_SUCCESS;
}

void CGlsr_f(double a, double ecc, double c1120, double c1128, double c1136, const double* c1048,
             std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status, true);
  if (!status) return;
  if (!c1048 || !valid_shape(a, ecc)) {
    *status = c1048 ? CG_E_SPECIAL_PARAMS : CG_E_BAD_ARGUMENT;
    return;
  }
  frame f{a, ecc * ecc, {c1120, c1128, c1136}, {}};
  for (int k = 0; k < 9; ++k) f.m[k] = c1048[k];
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) {
    if (!valid_geo(p.x, p.y, p.z)) return fail3(q, CG_E_SPECIAL_DOMAIN);
    double l[3];
    to_local(f, p, l);
    q.x = l[0] / a;
    q.y = l[1] / a;
    q.z = l[2];
    return CG_S_SUCCESS;
  });
}

void CGlsr_i(double a, double ecc, double c1120, double c1128, double c1136, const double* c1048,
             std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status, true);
  if (!status) return;
  if (!c1048 || !valid_shape(a, ecc)) {
    *status = c1048 ? CG_E_SPECIAL_PARAMS : CG_E_BAD_ARGUMENT;
    return;
  }
  frame f{a, ecc * ecc, {c1120, c1128, c1136}, {}};
  for (int k = 0; k < 9; ++k) f.m[k] = c1048[k];
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return fail3(q, CG_E_SPECIAL_DOMAIN);
    const double l[3] = {p.x * a, p.y * a, p.z * a};
    if (!to_geo(f, l, q)) return fail3(q, CG_E_SPECIAL_SINGULAR);
    return CG_S_SUCCESS;
  });
}

void CGllh_to_lsr(double a, double ecc, double srf, double lonO, double latO, double hO,
                  std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status, true);
  if (!status) return;
  if (!valid_shape(a, ecc) || !valid_geo(lonO, latO, hO) || !std::isfinite(srf) || !(srf > 0)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const frame f = frame_of(a, ecc, lonO, latO, hO, kHalfPi);
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) {
    if (!valid_geo(p.x, p.y, p.z)) return fail3(q, CG_E_SPECIAL_DOMAIN);
    double l[3];
    to_local(f, p, l);
    q.x = l[0] * srf;
    q.y = l[1] * srf;
    q.z = l[2];
    return CG_S_SUCCESS;
  });
}

void CGlsr_to_llh(double a, double ecc, double srf, double lonO, double latO, double hO,
                  std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status, true);
  if (!status) return;
  if (!valid_shape(a, ecc) || !valid_geo(lonO, latO, hO) || !std::isfinite(srf) || !(srf > 0)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const frame f = frame_of(a, ecc, lonO, latO, hO, kHalfPi);
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return fail3(q, CG_E_SPECIAL_DOMAIN);
    const double l[3] = {p.x / srf, p.y / srf, p.z};
    if (!to_geo(f, l, q)) return fail3(q, CG_E_SPECIAL_SINGULAR);
    return CG_S_SUCCESS;
  });
}

}  // extern "C"
