/*  Mollweide, sphere.
 *
 *  Source: Snyder, USGS PP 1395 (1987), eqs. 31-1 to 31-3 and the inverse
 *  31-4 to 31-6 (pp. 251-252): x = (2 sqrt2 / pi) dlon cos t, y = sqrt2 sin t,
 *  2t + sin 2t = pi sin lat.
 *  Deviations: the auxiliary angle t is found by safeguarded Newton steps;
 *  within 30 degrees of a pole the equation is solved for d = pi/2 - |t| in
 *  the form 2d - sin 2d = pi (1 - sin|lat|), whose terms are computed without
 *  cancellation, so that x (which goes as d) keeps full relative precision.
 *  y is measured from the parallel lat0.
 *  Accuracy: t to 1e-15 rad (at most 50 steps, else 0x9a48612).
 *  Domain: the whole sphere; the inverse refuses points off the ellipse.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {

constexpr double sqrt2 = std::numbers::sqrt2;
constexpr double cx = 2 * std::numbers::sqrt2 / std::numbers::pi;
constexpr int max_iter = 50;
constexpr double tol = 1e-15;

// sin t and cos t of the auxiliary angle of lat.
bool aux(double phi, double& st, double& ct) {
  return aux_angle(
      phi, pi,
      [](double v, double& d) {
        const double c = std::cos(v);
        d = 4 * c * c;
        return 2 * v + std::sin(2 * v);
      },
      [](double v, double& d) {
        const double s = std::sin(v);
        d = 4 * s * s;
        return x_minus_sin(2 * v);
      },
      [](double rhs) { return std::cbrt(0.75 * rhs); }, tol, max_iter, st, ct);
}

}  // namespace

extern "C" {

void CGmollweide_c(double lat0, double* y0, qor_status* status) {
  set_up_y0(lat0, y0, status, [](double lat, double& y) {
    double st = 0, ct = 0;
    if (!aux(lat, st, ct)) return CG_E_NO_CONVERGENCE;
    y = sqrt2 * st;
    return CG_S_SUCCESS;
  });
}

void CGmollweide_f(double lon0, double y0, std::int32_t count, const point_rec* in,
                   point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    double st = 0, ct = 0;
    if (!aux(std::clamp(p.y, -half_pi, half_pi), st, ct)) return CG_E_NO_CONVERGENCE;
    x = cx * wrap_lon(p.x - lon0) * ct;
    y = sqrt2 * st - y0;
    return CG_S_SUCCESS;
  });
}

void CGmollweide_i(double lon0, double y0, std::int32_t count, const point_rec* in,
                   point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    const double v = std::fabs(p.y + y0) / sqrt2;  // |sin t|
    if (v > 1 + 1e-15) return CG_E_OUTSIDE_DOMAIN;
    double phi_abs = 0, ct = 0;
    if (v < 0.5) {
      const double t = std::asin(v);
      ct = std::cos(t);
      phi_abs = std::asin(std::min(1.0, (2 * t + std::sin(2 * t)) / pi));
    } else {
      const double dlt = 2 * std::asin(std::sqrt(std::max(0.0, 1 - v) / 2));  // pi/2 - |t|
      ct = std::sin(dlt);
      phi_abs = abs_lat_from_one_minus_sin(x_minus_sin(2 * dlt) / pi);
    }
    double dl = 0;
    if (ct > 1e-15) {
      dl = p.x / (cx * ct);
    } else if (std::fabs(p.x) > 1e-12) {
      return CG_E_OUTSIDE_DOMAIN;
    }
    if (std::fabs(dl) > pi * (1 + 1e-9)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(lon0 + dl);
    y = std::copysign(phi_abs, p.y + y0);
    return CG_S_SUCCESS;
  });
}

}  // extern "C"
