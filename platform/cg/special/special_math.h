// Shared mathematics of the special projection families.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/cg/cg_proj_special.h"

namespace cgspecial {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kHalfPi = kPi / 2;

inline void fail_point(point_rec& p) { p.x = p.y = HUGE_VAL; }
inline void fail_point3(point_rec& p) { p.x = p.y = p.z = HUGE_VAL; }

inline bool finite2(const point_rec& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Runs `f(point in, point& out) -> qor_status` over the array; the first
// failure is the call's status, the other points are still computed. Each
// point is read whole before it is written, so in and out may be the same.
template <class F>
void for_points(std::int32_t count, const point_rec* in, point_rec* out, qor_status* status, F&& f) {
  if (!status) return;
  if (count < 0 || (count > 0 && (!in || !out))) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  qor_status s = CG_S_SUCCESS;
  for (std::int32_t k = 0; k < count; ++k) {
    const point_rec p = in[k];
    const qor_status ps = f(p, out[k]);
    if (!qor_ok(ps) && qor_ok(s)) s = ps;
  }
  *status = s;
}

// Geographic to geocentric (metres) and back; the inverse iterates Bowring's
// form to 1e-14 rad (converges in two or three steps for any height within
// the Earth's neighbourhood).
void llh_to_xyz(double a, double e2, double lon, double lat, double h, double xyz[3]);
bool xyz_to_llh(double a, double e2, const double xyz[3], double& lon, double& lat, double& h);

// Gauss's conformal sphere at latitude phic: U = the conformal spherical
// latitude, V = expo (lon - lon0).
struct gauss_sphere {
  double e = 0, expo = 1, k = 1;  // tan(pi/4 + U/2) = k tan^expo(pi/4 + phi/2) ((1-e s)/(1+e s))^(expo e/2)
};
gauss_sphere make_gauss(double e, double phic);
double gauss_lat(const gauss_sphere& g, double phi);
bool gauss_inv_lat(const gauss_sphere& g, double U, double& phi);

// Direct problem on the unit sphere: from (lat, lon) along azimuth az over
// the arc c.
void sphere_direct(double lat, double lon, double az, double c, double& lat2, double& lon2);
// Azimuth at (lat1, lon1) towards (lat2, lon2) on the sphere.
double sphere_azimuth(double lat1, double lon1, double lat2, double lon2);

}  // namespace cgspecial
