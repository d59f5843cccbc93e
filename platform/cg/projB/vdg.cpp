/*  Van der Grinten (I), sphere.
 *
 *  Source: Snyder, USGS PP 1395 (1987), eqs. 29-1 to 29-9 (forward) and
 *  29-10 to 29-19 (inverse), pp. 241-243.
 *  Deviations: the forward's two square-root expressions are rewritten
 *  with their conjugates, which removes the cancellation of the printed form
 *  near the central meridian and the equator (there it loses up to half the
 *  digits):
 *    x = pi sgn(dlon) (P^2 - G^2) / (A (P^2 - G) + sqrt(A^2 (G - P^2)^2 +
 *        (P^2 + A^2)(P^2 - G^2))),
 *    y = pi sgn(lat) (A^2 (2G - 1) + G^2) / (P Q + A sqrt((A^2 + 1)(P^2 + A^2) - Q^2)),
 *  evaluated with 1/A in place of A when A > 1, and sin t + cos t - 1 taken
 *  as sin t - sin^2 t / (1 + cos t). The inverse starts from Snyder's
 *  trigonometric solution of the cubic and polishes it with Newton steps on
 *  the forward (at most 8, to 1e-15). The scale factors come from the
 *  forward by Richardson-extrapolated central differences (steps 1e-3,
 *  5e-4, 2.5e-4 rad; one-sided within 4e-3 rad of the equator and of the
 *  central meridian, where the formulas, which go through |lat| and |dlon|,
 *  have a kink; error below 1e-10). y is measured from lat0.
 *  Reference note: PROJ's vandg evaluates the printed formulas and is off by
 *  up to 6 mm near the central meridian; the tests there use the formulas
 *  evaluated in 60-digit arithmetic.
 *  Accuracy: forward and inverse within 1e-15 of R (2e-8 m measured).
 *  Domain: the whole sphere (the map is a disc); the inverse refuses points
 *  off the disc; the scale is undefined at the poles and within 0.23 degrees
 *  of them, and on the bounding meridian.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {

// Plane coordinates (over R) of a point dl from the central meridian.
void vdg_xy(double dl, double phi, double& x, double& y) {
  const double s = std::min(1.0, 2 * std::fabs(phi) / pi);  // sin t
  if (std::fabs(phi) < 1e-14) {
    x = dl;
    y = 0;
    return;
  }
  const double ct = std::sqrt((1 - s) * (1 + s));
  if (std::fabs(dl) < 1e-300 || s >= 1) {
    x = 0;
    y = std::copysign(pi * s / (1 + ct), phi);  // pi tan(t/2)
    return;
  }
  const double g = ct / (s - s * s / (1 + ct));
  const double pp = g * (2 / s - 1);
  const double p2 = pp * pp, g2 = g * g;
  const double aa = 0.5 * std::fabs(pi / dl - dl / pi);
  double xn = 0, yn = 0;
  if (aa <= 1) {
    const double a2 = aa * aa, q = a2 + g;
    xn = (p2 - g2) / (aa * (p2 - g) + std::sqrt(a2 * (g - p2) * (g - p2) + (p2 + a2) * (p2 - g2)));
    yn = (a2 * (2 * g - 1) + g2) /
         (pp * q + aa * std::sqrt(a2 * (p2 + 1 - 2 * g) + p2 - g2));
  } else {
    const double ia = 2 * pi * std::fabs(dl) / std::fabs(pi * pi - dl * dl), ia2 = ia * ia;
    xn = ia * (p2 - g2) / ((p2 - g) + std::sqrt((g - p2) * (g - p2) + (ia2 * p2 + 1) * (p2 - g2)));
    yn = ((2 * g - 1) + g2 * ia2) /
         (pp * (1 + g * ia2) + std::sqrt((p2 + 1 - 2 * g) + (p2 - g2) * ia2));
  }
  x = std::copysign(pi * xn, dl);
  y = std::copysign(pi * yn, phi);
}

// Snyder's closed-form inverse (X, Y over pi R): the starting point.
void vdg_closed_inverse(double xx, double yy, double& dl, double& phi) {
  const double x2 = xx * xx, y2 = yy * yy, r2 = x2 + y2;
  if (std::fabs(yy) < 1e-12) {
    phi = 0;
    dl = pi * xx;
    return;
  }
  const double c1 = -std::fabs(yy) * (1 + r2);
  const double c2 = c1 - 2 * y2 + x2;
  const double c3 = -2 * c1 + 1 + 2 * y2 + r2 * r2;
  const double d = y2 / c3 + (2 * c2 * c2 * c2 / (c3 * c3 * c3) - 9 * c1 * c2 / (c3 * c3)) / 27;
  const double a1 = (c1 - c2 * c2 / (3 * c3)) / c3;
  const double m1 = 2 * std::sqrt(std::max(0.0, -a1 / 3));
  const double th = std::acos(std::clamp(3 * d / (a1 * m1), -1.0, 1.0)) / 3;
  phi = std::copysign(pi * (-m1 * std::cos(th + pi / 3) - c2 / (3 * c3)), yy);
  phi = std::clamp(phi, -half_pi, half_pi);
  if (std::fabs(xx) < 1e-15) {
    dl = 0;
  } else {
    dl = pi * (r2 - 1 + std::sqrt(std::max(0.0, 1 + 2 * (x2 - y2) + r2 * r2))) / (2 * xx);
  }
}

}  // namespace

extern "C" {

void CGvdg_c(double lat0, double* y0) {
  if (y0 == nullptr) return;
  double x = 0;
  vdg_xy(0, std::clamp(lat0, -half_pi, half_pi), x, *y0);
}

void CGvdg_f(double lon0, double y0, std::int32_t count, const point_rec* in, point_rec* out,
             qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    vdg_xy(wrap_lon(p.x - lon0), std::clamp(p.y, -half_pi, half_pi), x, y);
    y -= y0;
    return CG_S_SUCCESS;
  });
}

void CGvdg_i(double lon0, double y0, std::int32_t count, const point_rec* in, point_rec* out,
             qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    const double px = p.x, py = p.y + y0;
    if (std::hypot(px, py) > pi * (1 + 1e-14)) return CG_E_OUTSIDE_DOMAIN;
    double dl = 0, phi = 0;
    vdg_closed_inverse(px / pi, py / pi, dl, phi);
    if (!std::isfinite(dl) || !std::isfinite(phi)) {
      dl = px;
      phi = py / 2;
    }
    // Newton polish on the forward.
    for (int it = 0; it < 8; ++it) {
      double fx = 0, fy = 0;
      vdg_xy(dl, phi, fx, fy);
      const double rx = fx - px, ry = fy - py;
      if (std::fabs(rx) < 1e-15 && std::fabs(ry) < 1e-15) break;
      const double h = 1e-7;
      const double dls = std::fabs(dl) + h > pi ? -h * (dl > 0 ? 1 : -1) : h;
      const double phs = std::fabs(phi) + h > half_pi ? -h * (phi > 0 ? 1 : -1) : h;
      double ax = 0, ay = 0, bx = 0, by = 0;
      vdg_xy(dl + dls, phi, ax, ay);
      vdg_xy(dl, phi + phs, bx, by);
      const double j00 = (ax - fx) / dls, j10 = (ay - fy) / dls;
      const double j01 = (bx - fx) / phs, j11 = (by - fy) / phs;
      const double det = j00 * j11 - j01 * j10;
      if (!(std::fabs(det) > 1e-300)) break;
      dl = std::clamp(dl - (j11 * rx - j01 * ry) / det, -pi, pi);
      phi = std::clamp(phi - (-j10 * rx + j00 * ry) / det, -half_pi, half_pi);
    }
    x = wrap_lon(lon0 + dl);
    y = phi;
    return CG_S_SUCCESS;
  });
}

void CGvdg_s(double srf, double lon0, std::int32_t count, const point_rec* in, point_rec* out,
             qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    const double dl = wrap_lon(p.x - lon0), phi = p.y;
    constexpr double h0 = 1e-3;
    if (std::fabs(phi) + 4 * h0 > half_pi || std::fabs(dl) + 4 * h0 > pi)
      return CG_E_SCALE_UNDEFINED;
    // The formulas go through |lat| and |dlon|: the meridian scale has a kink
    // at the equator, and the parallel one at the central meridian, so a
    // difference must not straddle them. Away from them central differences
    // at h, h/2, h/4, extrapolated to sixth order; near them one-sided ones
    // on the point's side at h .. h/8, extrapolated to fourth order.
    auto eval = [&](bool along_lon, double t, double& x, double& y) {
      if (along_lon) vdg_xy(dl + t, phi, x, y); else vdg_xy(dl, phi + t, x, y);
    };
    auto deriv = [&](bool along_lon, double& dx, double& dy) {
      const double c = along_lon ? dl : phi;
      if (std::fabs(c) >= 4 * h0) {
        double ex[3], ey[3];
        for (int i = 0; i < 3; ++i) {
          const double h = h0 / (1 << i);
          double x1, y1, x2, y2;
          eval(along_lon, h, x1, y1);
          eval(along_lon, -h, x2, y2);
          ex[i] = (x1 - x2) / (2 * h);
          ey[i] = (y1 - y2) / (2 * h);
        }
        auto rich = [](const double v[3]) {
          const double r1 = (4 * v[1] - v[0]) / 3, r2 = (4 * v[2] - v[1]) / 3;
          return (16 * r2 - r1) / 15;
        };
        dx = rich(ex);
        dy = rich(ey);
        return;
      }
      const double sg = c < 0 ? -1.0 : 1.0;
      double x0, y0;
      eval(along_lon, 0, x0, y0);
      double ex[4], ey[4];
      for (int i = 0; i < 4; ++i) {
        const double h = sg * h0 / (1 << i);
        double x1, y1;
        eval(along_lon, h, x1, y1);
        ex[i] = (x1 - x0) / h;
        ey[i] = (y1 - y0) / h;
      }
      // Richardson for an error series in h, h^2, h^3.
      for (int lvl = 1, f = 2; lvl < 4; ++lvl, f *= 2)
        for (int i = 3; i >= lvl; --i) {
          ex[i] = (f * ex[i] - ex[i - 1]) / (f - 1);
          ey[i] = (f * ey[i] - ey[i - 1]) / (f - 1);
        }
      dx = ex[3];
      dy = ey[3];
    };
    double xl, yl, xp, yp;
    deriv(true, xl, yl);
    deriv(false, xp, yp);
    return scales_from_partials(xl, yl, xp, yp, std::cos(phi), 1, srf, r);
  });
}

}  // extern "C"
