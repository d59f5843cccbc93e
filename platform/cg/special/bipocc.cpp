/*  Bipolar oblique conic conformal (Miller and Briesemeister's map of the
 *  Americas).
 *
 *  Source: Snyder 1987, USGS PP 1395, ch. 17, eqs. 17-1 to 17-53: two
 *  oblique Lambert conics of the sphere about the poles A and B, the
 *  great circle through A and B dividing them (A serves the side to the
 *  right of the arc from A to B); near the arc the radius is divided by
 *  cos(alpha - theta) so that the two conics meet along it; the plane is
 *  turned by the azimuth Az_c of the arc at the point at z_c from A.
 *  Deviations: the pole frames are built from unit vectors (the side of the
 *  arc and the transformed azimuth come from dot products) instead of
 *  Snyder's arctangent tests; the result is the same. Plane coordinates are
 *  in units of R without the scale factor k0: the constants routine writes
 *  k0 into srf, so the program's scale radius srf R gives Snyder's F = k0 F0.
 *  Points farther than the pole distance from their pole are refused (the
 *  adjustment is not defined there; they lie far outside the map).
 *  Accuracy: closed form forward; the inverse iterates the polar distance
 *  (Snyder's eqs. 17-39 to 17-41) to 1e-15 rad. The scale routine
 *  differentiates the adjusted radius in closed form.
 *  Domain: each pole's side of the dividing circle within the pole
 *  distance of that pole.
 */
#include <array>
#include <cmath>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

using vec3 = std::array<double, 3>;

vec3 unit_vec(double lon, double lat) {
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}
double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec3 cross(const vec3& a, const vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The unit tangent at q towards p.
vec3 towards(const vec3& q, const vec3& p) {
  const double c = dot(q, p);
  vec3 t{p[0] - c * q[0], p[1] - c * q[1], p[2] - c * q[2]};
  const double m = std::sqrt(dot(t, t));
  for (double& v : t) v /= m;
  return t;
}

// A pole's frame: the pole, the tangent towards the other pole and the
// tangent to its right (seen from outside the sphere).
struct pole_frame {
  vec3 q, u, w;
};

struct bip {
  pole_frame a, b;
  double n, F0, T, rc, dist, cAz, sAz;
};

bool finite_all(std::initializer_list<double> v) {
  for (double x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// Builds the model from the poles and constants; false when they define no
// projection.
bool make_model(double lonA, double latA, double lonB, double latB, double n, double F0, double T,
                double rc, double cAz, double sAz, bip& m) {
  if (!finite_all({lonA, latA, lonB, latB, n, F0, T, rc, cAz, sAz})) return false;
  if (!(n > 0 && n < 1) || !(F0 > 0) || !(T > 0) || !(rc > 0)) return false;
  if (std::fabs(latA) > kHalfPi || std::fabs(latB) > kHalfPi) return false;
  m.a.q = unit_vec(lonA, latA);
  m.b.q = unit_vec(lonB, latB);
  const double c = dot(m.a.q, m.b.q);
  m.dist = std::atan2(std::sqrt(dot(cross(m.a.q, m.b.q), cross(m.a.q, m.b.q))), c);
  if (!(m.dist > 1e-6 && m.dist < kPi - 1e-6)) return false;
  m.a.u = towards(m.a.q, m.b.q);
  m.a.w = cross(m.a.u, m.a.q);
  m.b.u = towards(m.b.q, m.a.q);
  m.b.w = cross(m.b.u, m.b.q);
  m.n = n;
  m.F0 = F0;
  m.T = T;
  m.rc = rc;
  m.cAz = cAz;
  m.sAz = sAz;
  return true;
}

double tau(const bip& m, double z) { return std::pow(std::tan(z / 2), m.n); }

// The angle alpha of the adjustment near the dividing arc (Snyder 17-18).
double adjust_alpha(const bip& m, double z) {
  const double r = (tau(m, z) + tau(m, std::fmax(m.dist - z, 0.0))) / m.T;
  return r >= 1 ? 0.0 : std::acos(r);
}

// Polar coordinates of a point about the pole serving it: the pole frame,
// the polar distance z and the transformed azimuth psi (>= 0, to the right
// of the arc as seen from the pole, or to its left for B).
struct polar {
  const pole_frame* f;
  bool is_a;
  double z, psi;
};

polar to_polar(const bip& m, const vec3& p) {
  const bool is_a = dot(p, m.a.w) >= 0;
  const pole_frame& f = is_a ? m.a : m.b;
  const double pu = dot(p, f.u), pw = dot(p, f.w);
  return {&f, is_a, std::atan2(std::hypot(pu, pw), dot(p, f.q)), std::atan2(pw, pu)};
}

// Skew plane coordinates (origin at the centre of the arc, y' along the arc
// from A to B) from the adjusted radius and theta = n psi.
void skew_xy(const bip& m, bool is_a, double rho, double theta, double& xs, double& ys) {
  if (is_a) {
    xs = rho * std::sin(theta);
    ys = rho * std::cos(theta) - m.rc;
  } else {
    xs = -rho * std::sin(theta);
    ys = m.rc - rho * std::cos(theta);
  }
}

qor_status forward_point(const bip& m, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const polar pp = to_polar(m, unit_vec(p.x, p.y));
  if (!(pp.z <= m.dist + 1e-12)) {  // the far pole itself, to rounding, is in
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double theta = m.n * pp.psi;
  double rho = m.F0 * tau(m, pp.z);
  const double al = adjust_alpha(m, pp.z);
  if (theta < al) rho /= std::cos(al - theta);
  double xs = 0, ys = 0;
  skew_xy(m, pp.is_a, rho, theta, xs, ys);
  q.x = xs * m.cAz + ys * m.sAz;
  q.y = -xs * m.sAz + ys * m.cAz;
  return CG_S_SUCCESS;
}

qor_status inverse_point(const bip& m, double lon0, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double xs = p.x * m.cAz - p.y * m.sAz;
  const double ys = p.x * m.sAz + p.y * m.cAz;
  // On the axis (x' = 0 to rounding) the half of A's conic is y' <= 0.
  const bool is_a = std::fabs(xs) <= 1e-14 ? ys <= 0 : xs > 0;
  const double rho_m = is_a ? std::hypot(xs, ys + m.rc) : std::hypot(xs, m.rc - ys);
  const double theta = is_a ? std::atan2(xs, ys + m.rc) : std::atan2(-xs, m.rc - ys);
  if (theta > m.n * kPi) {  // in the gap of the cone
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  // z from the unadjusted radius, then from the radius the adjustment at
  // that z implies, until z settles. Near the far pole the adjustment
  // changes too fast for that to contract: there bisect the adjusted
  // radius, which grows with z, on [0, pole distance].
  auto z_of = [&](double rho) { return 2 * std::atan(std::pow(rho / m.F0, 1 / m.n)); };
  auto radius = [&](double z) {
    const double al = adjust_alpha(m, z), r = m.F0 * tau(m, z);
    return theta < al ? r / std::cos(al - theta) : r;
  };
  double z = z_of(rho_m);
  bool done = false;
  for (int it = 0; it < 30 && !done && z <= m.dist; ++it) {
    const double al = adjust_alpha(m, z);
    const double z1 = z_of(theta < al ? rho_m * std::cos(al - theta) : rho_m);
    done = std::fabs(z1 - z) <= 1e-15;
    z = z1;
  }
  if (!done) {
    if (!(radius(m.dist) >= rho_m * (1 - 1e-15))) {  // beyond the pole distance
      fail_point(q);
      return CG_E_SPECIAL_DOMAIN;
    }
    double lo = 0, hi = m.dist;
    for (int it = 0; it < 200 && hi - lo > 1e-15; ++it) {
      const double mid = (lo + hi) / 2;
      (radius(mid) < rho_m ? lo : hi) = mid;
    }
    done = hi - lo <= 1e-15;
    z = (lo + hi) / 2;
  }
  if (!done) {
    fail_point(q);
    return CG_E_SPECIAL_NO_CONVERGE;
  }
  if (!(z <= m.dist + 1e-12)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const pole_frame& f = is_a ? m.a : m.b;
  const double psi = theta / m.n, sz = std::sin(z), cz = std::cos(z);
  const double cp = std::cos(psi), sp = std::sin(psi);
  vec3 v;
  for (int i = 0; i < 3; ++i) v[i] = f.q[i] * cz + sz * (f.u[i] * cp + f.w[i] * sp);
  q.x = lon0 + std::remainder(std::atan2(v[1], v[0]) - lon0, 2 * kPi);
  q.y = std::atan2(v[2], std::hypot(v[0], v[1]));
  return CG_S_SUCCESS;
}

// Scale factors: the map in polar form rho = g(z, theta), theta = n psi,
// about the serving pole; its Jacobian in the orthonormal frames (along z,
// along psi) -> (along rho, along theta) is [[g_z, n g_theta / sin z],
// [0, n g / sin z]]. h and k are its lengths along the meridian and the
// parallel, s its determinant.
qor_status scale_point(const bip& m, double srf, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi) {
    fail_point3(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const vec3 P = unit_vec(p.x, p.y);
  const polar pp = to_polar(m, P);
  if (!(pp.z <= m.dist + 1e-12)) {
    fail_point3(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double z = pp.z, sz = std::sin(z);
  if (!(sz > 1e-12)) {  // the cone's pole: infinite scale
    fail_point3(q);
    return CG_E_SPECIAL_SINGULAR;
  }
  const double n = m.n, theta = n * pp.psi;
  const double t = tau(m, z), dt = n * t / sz;
  double C = 1, C_z = 0, C_theta = 0;
  const double al = adjust_alpha(m, z);
  if (theta < al) {
    const double c = std::cos(al - theta), s = std::sin(al - theta);
    C = 1 / c;
    C_theta = -s / (c * c);
    const double zb = m.dist - z, szb = std::sin(zb);
    const double dtb = szb > 0 ? n * tau(m, zb) / szb : 0;
    const double sa = std::sin(al);
    const double dal = sa > 1e-12 ? -(dt - dtb) / (m.T * sa) : 0;
    C_z = s / (c * c) * dal;
  }
  const double g = m.F0 * t * C;
  const double g_z = m.F0 * (dt * C + t * C_z);
  const double j12 = n * m.F0 * t * C_theta / sz, j22 = n * g / sz;
  // Directions along z and psi at P, and north and east.
  const vec3& Q = pp.f->q;
  const double cz = std::cos(z);
  const vec3 ez{(P[0] * cz - Q[0]) / sz, (P[1] * cz - Q[1]) / sz, (P[2] * cz - Q[2]) / sz};
  const vec3 ep = cross(ez, P);
  const double sl = std::sin(p.x), cl = std::cos(p.x), sf = std::sin(p.y), cf = std::cos(p.y);
  const vec3 north{-sf * cl, -sf * sl, cf}, east{-sl, cl, 0};
  auto length = [&](const vec3& d) {
    const double a = dot(d, ez), b = dot(d, ep);
    return std::hypot(g_z * a + j12 * b, j22 * b);
  };
  q.x = srf * length(east);
  q.y = srf * length(north);
  q.z = srf * srf * std::fabs(g_z * j22);
  return CG_S_SUCCESS;
}

}  // namespace

extern "C" {

void CGbipocc_c(double lonA, double latA, double latB, double pole_dist, double stp1, double stp2,
                double* lonB, double* c1032, double* srf, double* c1072, double* c1040,
                double* c1048, double* c1080, double* c1088, double* c1064, double* c1056,
                qor_status* status) {
  if (!status) return;
  if (!lonB || !c1032 || !srf || !c1072 || !c1040 || !c1048 || !c1080 || !c1088 || !c1064 ||
      !c1056) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!finite_all({lonA, latA, latB, pole_dist, stp1, stp2}) || std::fabs(latA) >= kHalfPi ||
      std::fabs(latB) >= kHalfPi || !(pole_dist > 0 && pole_dist < kPi) || !(stp1 > 0) ||
      !(stp2 > stp1) || !(stp2 < kPi)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  // Longitude of B east of A at the pole distance (17-1).
  const double cdl = (std::cos(pole_dist) - std::sin(latA) * std::sin(latB)) /
                     (std::cos(latA) * std::cos(latB));
  if (!(std::fabs(cdl) <= 1)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const double lb = std::remainder(lonA + std::acos(cdl), 2 * kPi);
  // Cone constant, F0, k0, T, rho_c (17-2 to 17-9; rho_c without k0).
  const double n = std::log(std::sin(stp1) / std::sin(stp2)) /
                   std::log(std::tan(stp1 / 2) / std::tan(stp2 / 2));
  const double F0 = std::sin(stp1) / (n * std::pow(std::tan(stp1 / 2), n));
  const double half = pole_dist / 2;
  const double k0 = 2 / (1 + n * F0 * std::pow(std::tan(half / 2), n) / std::sin(half));
  const double T = std::pow(std::tan(stp1 / 2), n) + std::pow(std::tan(stp2 / 2), n);
  const double rc = F0 * T / 2;
  // Azimuths of the arc at its ends (17-6, 17-7) and at the centre point
  // z_c from A, computed as if the arc were not adjusted (17-10 to 17-13).
  const double az_ab = sphere_azimuth(latA, lonA, latB, lb);
  const double az_ba = -sphere_azimuth(latB, lb, latA, lonA);  // west of north
  const double zc = 2 * std::atan(std::pow(T / 2, 1 / n));
  double latc = 0, lonc = 0;
  sphere_direct(latA, lonA, az_ab, zc, latc, lonc);
  const double azc = sphere_azimuth(latc, lonc, latB, lb);
  if (!finite_all({n, F0, k0, T, rc, az_ab, az_ba, azc}) || !(n > 0 && n < 1)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  *lonB = lb;
  *c1032 = n;
  *srf = k0;
  *c1072 = F0;
  *c1040 = T;
  *c1048 = az_ab;
  *c1080 = std::cos(azc);
  *c1088 = std::sin(azc);
  *c1064 = az_ba;
  *c1056 = rc;
  *status = CG_S_SUCCESS;
}

void CGbipocc_f(double lonA, double latA, double lonB, double latB, double c1040, double c1048,
                double c1056, double c1032, double /*stp1*/, double /*stp2*/, double c1080,
                double c1088, double pole_dist, double c1072, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  bip m;
  if (!make_model(lonA, latA, lonB, latB, c1032, c1072, c1040, c1056, c1080, c1088, m) ||
      !std::isfinite(c1048) || !(std::fabs(pole_dist - m.dist) < 1e-6)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status,
             [&](const point_rec& p, point_rec& q) { return forward_point(m, p, q); });
}

void CGbipocc_i(double lonA, double latA, double lonB, double latB, double c1040, double c1048,
                double c1056, double c1032, double c1080, double c1088, double pole_dist,
                double c1072, double lon0, std::int32_t count, const point_rec* in,
                point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  bip m;
  if (!make_model(lonA, latA, lonB, latB, c1032, c1072, c1040, c1056, c1080, c1088, m) ||
      !std::isfinite(c1048) || !std::isfinite(lon0) || !(std::fabs(pole_dist - m.dist) < 1e-6)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status,
             [&](const point_rec& p, point_rec& q) { return inverse_point(m, lon0, p, q); });
}

void CGbipocc_s(double /*lon0*/, double /*lat0*/, double srf, double lonA, double latA,
                double lonB, double latB, double c1032, double c1072, double c1040,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status, true);
  if (!status) return;
  bip m;
  // The rotation and rho_c do not change the scale: placeholders.
  if (!make_model(lonA, latA, lonB, latB, c1032, c1072, c1040, 1.0, 1.0, 0.0, m) ||
      !(std::isfinite(srf) && srf > 0)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status,
             [&](const point_rec& p, point_rec& q) { return scale_point(m, srf, p, q); });
}

}  // extern "C"
