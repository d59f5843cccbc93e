/*  Oblique Lambert conformal conic and Krovak.
 *
 *  Source: Gauss's conformal sphere (Krovak's formulation, as in the EPSG
 *  guidance on the Krovak projection), a rotation to the cone's pole done
 *  with unit vectors (no singular case at the geographic poles), and the
 *  spherical Lambert conic (Snyder 1987, USGS PP 1395, ch. 15).
 *  Deviations: the Krovak uses its defining pole distance and pseudo
 *  standard parallel; dstp1 and dstp2 do not apply to it. Plane coordinates
 *  are east and north.
 *  Accuracy: the conformal sphere and the conic are closed forms; the
 *  inverse iterates the conformal latitude to 1e-15 rad. Krovak against
 *  PROJ within 1e-6 m, round trips within 1e-9 m.
 *  Domain: everything but the far pole of the cone (oblique latitude -90 deg
 *  for a cone opening to the north), which is singular; the oblique
 *  antimeridian D = 180 deg is the cut.
 */
#include <cmath>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

constexpr double kKrovakPoleColat = (30.0 + 17.0 / 60 + 17.3031 / 3600) * kPi / 180;
constexpr double kKrovakParallel = 78.5 * kPi / 180;

double wrap(double a) { return std::remainder(a, 2 * kPi); }

struct vec3 {
  double x, y, z;
};
vec3 unit(double U, double V) { return {std::cos(U) * std::cos(V), std::cos(U) * std::sin(V), std::sin(U)}; }
double dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec3 cross(const vec3& a, const vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The oblique frame: p the cone's pole, e1 towards the origin (D = 0), e2
// towards D = +90 deg (east in the normal aspect).
struct frame {
  vec3 p, e1, e2;
  bool ok = false;
};
frame make_frame(double Up, double Vp, double U0) {
  frame f;
  f.p = unit(Up, Vp);
  const vec3 o = unit(U0, 0);
  const double d = dot(o, f.p);
  vec3 e{o.x - d * f.p.x, o.y - d * f.p.y, o.z - d * f.p.z};
  const double len = std::sqrt(dot(e, e));
  if (!(len > 1e-12)) return f;
  f.e1 = {e.x / len, e.y / len, e.z / len};
  f.e2 = cross(f.p, f.e1);
  f.ok = true;
  return f;
}

struct olam {
  gauss_sphere g;
  double lon0, n, F, y0;
  frame fr;
};

bool valid_ecc(double ecc) { return std::isfinite(ecc) && ecc >= 0 && ecc < 1; }

olam from_constants(double ecc, double lon0, double expo, double k, double n, double F,
                    double Up, double U0, double Vp, double y0) {
  olam o;
  o.g.e = ecc;
  o.g.expo = expo;
  o.g.k = k;
  o.lon0 = lon0;
  o.n = n;
  o.F = F;
  o.y0 = y0;
  const bool sane = valid_ecc(ecc) && std::isfinite(lon0) && expo > 0 && k > 0 &&
                    std::isfinite(n) && n != 0 && std::isfinite(F) && std::isfinite(y0);
  if (sane) o.fr = make_frame(Up, Vp, U0);
  return o;
}

qor_status forward(const olam& o, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi * (1 + 1e-15)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double U = gauss_lat(o.g, p.y);
  const double V = o.g.expo * wrap(p.x - o.lon0);
  const vec3 X = unit(U, V);
  const double xe1 = dot(X, o.fr.e1), xe2 = dot(X, o.fr.e2);
  const double T = std::atan2(dot(X, o.fr.p), std::hypot(xe1, xe2));
  // The cone's far pole is at infinity.
  if ((o.n > 0 && T < -kHalfPi + 1e-9) || (o.n < 0 && T > kHalfPi - 1e-9)) {
    fail_point(q);
    return CG_E_SPECIAL_SINGULAR;
  }
  const double D = std::atan2(xe2, xe1);
  const double rho = o.F / std::pow(std::tan(kPi / 4 + T / 2), o.n);
  const double th = o.n * D;
  q.x = rho * std::sin(th);
  q.y = o.y0 - rho * std::cos(th);
  return CG_S_SUCCESS;
}

qor_status inverse(const olam& o, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double sg = o.n > 0 ? 1.0 : -1.0;
  const double dy = o.y0 - p.y;
  const double rho = sg * std::hypot(p.x, dy);
  const double th = std::atan2(sg * p.x, sg * dy);
  const double D = th / o.n;
  if (std::fabs(D) > kPi * (1 + 1e-12)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double T = (rho == 0) ? sg * kHalfPi : 2 * std::atan(std::pow(o.F / rho, 1 / o.n)) - kHalfPi;
  const double cT = std::cos(T), sT = std::sin(T), cD = std::cos(D), sD = std::sin(D);
  const frame& f = o.fr;
  const vec3 X{sT * f.p.x + cT * (cD * f.e1.x + sD * f.e2.x),
               sT * f.p.y + cT * (cD * f.e1.y + sD * f.e2.y),
               sT * f.p.z + cT * (cD * f.e1.z + sD * f.e2.z)};
  const double U = std::atan2(X.z, std::hypot(X.x, X.y));
  const double V = std::atan2(X.y, X.x);
  double lat = 0;
  if (!gauss_inv_lat(o.g, U, lat)) {
    fail_point(q);
    return CG_E_SPECIAL_NO_CONVERGE;
  }
  q.x = wrap(o.lon0 + V / o.g.expo);
  q.y = lat;
  return CG_S_SUCCESS;
}

void constants(bool krovak, double ecc, double lon0, double lat0, double dstp1, double dstp2,
               double az, std::int32_t in_type, double* lonP1, double* latP1, double* c1024,
               double* c1032, double* c1040, double* c416, double* c352, double* c344,
               double* c360, double* c384, double* c392, qor_status* status) {
  if (!status) return;
  if (!lonP1 || !latP1 || !c1024 || !c1032 || !c1040 || !c416 || !c352 || !c344 || !c360 ||
      !c384 || !c392) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_E_SPECIAL_PARAMS;
  if (!valid_ecc(ecc) || !std::isfinite(lon0) || !std::isfinite(lat0) || !std::isfinite(az) ||
      std::fabs(lat0) >= kHalfPi)
    return;
  if (!krovak && (!std::isfinite(dstp1) || !std::isfinite(dstp2))) return;
  const double phic = krovak ? lat0 : lat0 + (dstp1 + dstp2) / 2;
  if (!(std::fabs(phic) < kHalfPi)) return;
  const gauss_sphere g = make_gauss(ecc, phic);
  const double U0 = gauss_lat(g, lat0);
  const bool azimuth_form = krovak || in_type != 0;
  double Up = 0, Vp = 0;
  if (azimuth_form) {
    const double c = krovak ? (kHalfPi - kKrovakPoleColat) - U0 : kHalfPi - U0;
    sphere_direct(U0, 0, az, c, Up, Vp);
  } else {
    if (!std::isfinite(*lonP1) || !std::isfinite(*latP1) || std::fabs(*latP1) > kHalfPi) return;
    Up = gauss_lat(g, *latP1);
    Vp = g.expo * wrap(*lonP1 - lon0);
  }
  const frame fr = make_frame(Up, Vp, U0);
  if (!fr.ok) return;  // the origin at the cone's pole
  const vec3 o = unit(U0, 0);
  const double T0 = std::atan2(dot(o, fr.p), std::hypot(dot(o, fr.e1), dot(o, fr.e2)));
  double n, F, y0;
  if (krovak) {
    n = std::sin(kKrovakParallel);
    F = std::cos(kKrovakParallel) * std::pow(std::tan(kPi / 4 + kKrovakParallel / 2), n) / n;
    y0 = 0;
  } else {
    const double T1 = T0 + dstp1, T2 = T0 + dstp2;
    const double lim = kHalfPi - 1e-10;
    if (std::fabs(T1) >= lim || std::fabs(T2) >= lim) return;
    if (std::fabs(T1 - T2) < 1e-10)
      n = std::sin(T1);
    else
      n = std::log(std::cos(T1) / std::cos(T2)) /
          std::log(std::tan(kPi / 4 + T2 / 2) / std::tan(kPi / 4 + T1 / 2));
    if (!(std::fabs(n) > 1e-10) || !std::isfinite(n)) return;  // a cylinder, not a cone
    F = std::cos(T1) * std::pow(std::tan(kPi / 4 + T1 / 2), n) / n;
    y0 = F / std::pow(std::tan(kPi / 4 + T0 / 2), n);
  }
  if (azimuth_form && (!krovak || in_type != 0)) {
    double lat = 0;
    if (!gauss_inv_lat(g, Up, lat)) {
      *status = CG_E_SPECIAL_NO_CONVERGE;
      return;
    }
    *latP1 = lat;
    *lonP1 = wrap(lon0 + Vp / g.expo);
  }
  *c1024 = g.expo;
  *c352 = g.k;
  *c344 = n;
  *c360 = F;
  *c1032 = Up;
  *c1040 = U0;
  *c416 = Vp;
  *c384 = y0;
  *c392 = T0;
  *status = CG_S_SUCCESS;
}

}  // namespace

extern "C" {

void CGo_lam_c(double ecc, double lon0, double lat0, double dstp1, double dstp2, double az,
               std::int32_t in_type, double* lonP1, double* latP1, double* c1024, double* c1032,
               double* c1040, double* c416, double* c352, double* c344, double* c360,
               double* c384, double* c392, qor_status* status) {
  constants(false, ecc, lon0, lat0, dstp1, dstp2, az, in_type, lonP1, latP1, c1024, c1032, c1040,
            c416, c352, c344, c360, c384, c392, status);
}

void CGkrovak_c(double ecc, double lon0, double lat0, double dstp1, double dstp2, double az,
                std::int32_t in_type, double* lonP1, double* latP1, double* c1024, double* c1032,
                double* c1040, double* c416, double* c352, double* c344, double* c360,
                double* c384, double* c392, qor_status* status) {
  constants(true, ecc, lon0, lat0, dstp1, dstp2, az, in_type, lonP1, latP1, c1024, c1032, c1040,
            c416, c352, c344, c360, c384, c392, status);
}

void CGo_lam_f(double ecc, double lon0, double c1024, double c352, double c344, double c360,
               double c1032, double c1040, double /*az*/, double c416, double c384, double /*c392*/,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  const olam o = from_constants(ecc, lon0, c1024, c352, c344, c360, c1032, c1040, c416, c384);
  if (status && !o.fr.ok) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) { return forward(o, p, q); });
}

void CGo_lam_i(double ecc, double lon0, double c1024, double c352, double c344, double c360,
               double c1032, double c1040, double /*az*/, double c416, double c384, double /*c392*/,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  const olam o = from_constants(ecc, lon0, c1024, c352, c344, c360, c1032, c1040, c416, c384);
  if (status && !o.fr.ok) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) { return inverse(o, p, q); });
}

}  // extern "C"
