/*  Equidistant conic, ellipsoid (one or two standard parallels).
 *
 *  Source: Snyder, USGS PP 1395 (1987), eqs. 14-15 and 16-1 to 16-5, and the
 *  inverse 16-11 and 14-10, 14-11 (pp. 113-115): n = (m1 - m2)/(M2 - M1)
 *  (n = sin stp1 when the parallels coincide), G = m1/n + M1,
 *  rho = a (G - M), x = rho sin(n dlon), y = rho0 - rho cos(n dlon).
 *  Deviations: the meridian arc and its inverse are the series in the third
 *  flattening (projb_math.h) instead of the e^2 series of eq. 3-21 and the
 *  footpoint series of 3-26, whose constants the record carries: b0 and
 *  f1..f4 for the forward and scale, i1..i4 for the inverse.
 *  Accuracy: below 1e-13 of the radius.
 *  Domain: the whole ellipsoid; parallels symmetric about the equator
 *  (n = 0) define no cone. The parallel scale is undefined at a pole that is
 *  not the apex.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {

meridian series(double b0, double f1, double f2, double f3, double f4) {
  meridian m{};
  m.b0 = b0;
  m.f[0] = f1;
  m.f[1] = f2;
  m.f[2] = f3;
  m.f[3] = f4;
  return m;
}

}  // namespace

extern "C" {

void CGconic_c(double ecc, double lat0, double stp1, double stp2, double* n, double* G,
               double* rho0, double* b0, double* f1, double* f2, double* f3, double* f4,
               double* i1, double* i2, double* i3, double* i4, qor_status* status) {
  if (status == nullptr) return;
  double* outs[] = {n, G, rho0, b0, f1, f2, f3, f4, i1, i2, i3, i4};
  for (double* o : outs)
    if (o == nullptr) {
      *status = CG_E_BAD_ARGUMENT;
      return;
    }
  if (!lat_ok(lat0) || !lat_ok(stp1) || !lat_ok(stp2) || !(ecc >= 0 && ecc < 1)) {
    *status = CG_E_BAD_PROJ_PARAM;
    return;
  }
  const double e2 = ecc * ecc;
  const meridian m = make_meridian(e2);
  const double m1 = par_radius(e2, stp1), m2 = par_radius(e2, stp2);
  const double a1 = arc(m, stp1), a2 = arc(m, stp2);
  const double nn = std::fabs(stp1 - stp2) < 1e-10 ? std::sin(stp1) : (m1 - m2) / (a2 - a1);
  if (!(std::fabs(nn) > 1e-10)) {
    *status = CG_E_BAD_PROJ_PARAM;
    return;
  }
  const double g = m1 / nn + a1;
  *n = nn;
  *G = g;
  *rho0 = g - arc(m, lat0);
  *b0 = m.b0;
  *f1 = m.f[0];
  *f2 = m.f[1];
  *f3 = m.f[2];
  *f4 = m.f[3];
  *i1 = m.i[0];
  *i2 = m.i[1];
  *i3 = m.i[2];
  *i4 = m.i[3];
  *status = CG_S_SUCCESS;
}

void CGconic_f(double lon0, double n, double G, double rho0, double b0, double f1, double f2,
               double f3, double f4, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  const meridian m = series(b0, f1, f2, f3, f4);
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    const double rho = G - arc(m, std::clamp(p.y, -half_pi, half_pi));
    const double th = n * wrap_lon(p.x - lon0);
    x = rho * std::sin(th);
    y = rho0 - rho * std::cos(th);
    return CG_S_SUCCESS;
  });
}

void CGconic_i(double lon0, double n, double G, double rho0, double b0, double i1, double i2,
               double i3, double i4, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  meridian m{};
  m.b0 = b0;
  m.i[0] = i1;
  m.i[1] = i2;
  m.i[2] = i3;
  m.i[3] = i4;
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!(std::fabs(n) > 0) || !(b0 > 0)) return CG_E_BAD_PROJ_PARAM;
    const double sg = n > 0 ? 1.0 : -1.0;
    const double dy = rho0 - p.y;
    const double rho = sg * std::hypot(p.x, dy);
    const double th = rho != 0 ? std::atan2(sg * p.x, sg * dy) : 0.0;
    const double arcv = G - rho;
    if (std::fabs(arcv / b0) > half_pi * (1 + 1e-12)) return CG_E_OUTSIDE_DOMAIN;
    const double dl = th / n;
    if (std::fabs(dl) > pi * (1 + 1e-9)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(lon0 + dl);
    y = std::clamp(arc_lat(m, arcv), -half_pi, half_pi);
    return CG_S_SUCCESS;
  });
}

void CGconic_s(double ecc, double srf, double n, double G, double b0, double f1, double f2,
               double f3, double f4, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  const meridian m = series(b0, f1, f2, f3, f4);
  const double e2 = ecc * ecc;
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    const double rho = G - arc(m, p.y);
    const double mer = mer_radius(e2, p.y);
    // Along the meridian through the y axis: d(x, y)/dlon = (n rho, 0), d/dlat = (0, M).
    return scales_from_partials(n * rho, 0, 0, mer, par_radius(e2, p.y), mer, srf, r);
  });
}

}  // extern "C"
