/*  Eckert IV, sphere.
 *
 *  Source: Snyder, USGS PP 1395 (1987), p. 256 (eqs. 32-1 to 32-3 and the
 *  inverse 32-4 to 32-6): x = 2 / sqrt(pi (4 + pi)) dlon (1 + cos t),
 *  y = 2 sqrt(pi / (4 + pi)) sin t, t + sin t cos t + 2 sin t = (2 + pi/2) sin lat.
 *  Deviations: t by safeguarded Newton steps; within 30 degrees of a pole the
 *  equation is solved for d = pi/2 - |t| as 4 sin^2(d/2) + (2d - sin 2d)/2 =
 *  (2 + pi/2)(1 - sin|lat|), free of cancellation. y is measured from lat0.
 *  Accuracy: t to 1e-15 rad (at most 50 steps, else 0x9a48612).
 *  Domain: the whole sphere; the inverse refuses points off the outline.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {

const double cx = 2 / std::sqrt(pi * (4 + pi));
const double cy = 2 * std::sqrt(pi / (4 + pi));
constexpr double cp = 2 + pi / 2;
constexpr int max_iter = 50;
constexpr double tol = 1e-15;

// 4 sin^2(d/2) + (2d - sin 2d)/2
double g_delta(double d) {
  const double h = std::sin(d / 2);
  return 4 * h * h + x_minus_sin(2 * d) / 2;
}

// sin t and cos t of the auxiliary angle of lat.
bool aux(double phi, double& st, double& ct) {
  return aux_angle(
      phi, cp,
      [](double v, double& d) {
        const double c = std::cos(v), s = std::sin(v);
        d = 2 * c * (1 + c);
        return v + s * c + 2 * s;
      },
      [](double v, double& d) {
        const double s = std::sin(v);
        d = 2 * s * (1 + s);
        return g_delta(v);
      },
      [](double rhs) { return std::sqrt(rhs); }, tol, max_iter, st, ct);
}

}  // namespace

extern "C" {

void CGeckertIV_c(double lat0, double* y0, qor_status* status) {
  set_up_y0(lat0, y0, status, [](double lat, double& y) {
    double st = 0, ct = 0;
    if (!aux(lat, st, ct)) return CG_E_NO_CONVERGENCE;
    y = cy * st;
    return CG_S_SUCCESS;
  });
}

void CGeckertIV_f(double lon0, double y0, std::int32_t count, const point_rec* in,
                  point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    double st = 0, ct = 0;
    if (!aux(std::clamp(p.y, -half_pi, half_pi), st, ct)) return CG_E_NO_CONVERGENCE;
    x = cx * wrap_lon(p.x - lon0) * (1 + ct);
    y = cy * st - y0;
    return CG_S_SUCCESS;
  });
}

void CGeckertIV_i(double lon0, double y0, std::int32_t count, const point_rec* in,
                  point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    const double v = std::fabs(p.y + y0) / cy;  // |sin t|
    if (v > 1 + 1e-15) return CG_E_OUTSIDE_DOMAIN;
    double phi_abs = 0, ct = 0;
    if (v < 0.5) {
      const double t = std::asin(v);
      ct = std::cos(t);
      phi_abs = std::asin(std::min(1.0, (t + v * ct + 2 * v) / cp));
    } else {
      const double dlt = 2 * std::asin(std::sqrt(std::max(0.0, 1 - v) / 2));
      ct = std::sin(dlt);
      phi_abs = abs_lat_from_one_minus_sin(g_delta(dlt) / cp);
    }
    const double dl = p.x / (cx * (1 + ct));
    if (std::fabs(dl) > pi * (1 + 1e-9)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(lon0 + dl);
    y = std::copysign(phi_abs, p.y + y0);
    return CG_S_SUCCESS;
  });
}

}  // extern "C"
