/*  Double stereographic: Gauss's conformal sphere, then the oblique
 *  stereographic projection of the sphere.
 *
 *  Source: Snyder 1987, USGS PP 1395, ch. 21 (oblique stereographic of the
 *  sphere) on the conformal sphere of the Krovak and Roussilhe formulations.
 *  Deviations: none.
 *  Accuracy: closed form forward; the inverse iterates the conformal
 *  latitude to 1e-15 rad. Against PROJ's sterea within 1e-6 m.
 *  Domain: everything but the antipode of the origin.
 */
#include <cmath>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

struct st3 {
  gauss_sphere g;
  double lon0, s0, c0, two;
};

bool sane(const st3& m) {
  return std::isfinite(m.g.e) && m.g.e >= 0 && m.g.e < 1 && m.g.expo > 0 && m.g.k > 0 &&
         std::isfinite(m.lon0) && std::isfinite(m.s0) && std::isfinite(m.c0) && m.two > 0;
}

}  // namespace

extern "C" {

void CGstereo3_c(double ecc, double lat0, double* c360, double* c384, double* c392, double* c344,
                 double* c400, double* c352, qor_status* status) {
  if (!status) return;
  if (!c360 || !c384 || !c392 || !c344 || !c400 || !c352) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!std::isfinite(ecc) || ecc < 0 || ecc >= 1 || !std::isfinite(lat0) || std::fabs(lat0) > kHalfPi) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const gauss_sphere g = make_gauss(ecc, lat0);
  const double chi0 = gauss_lat(g, lat0);
  *c360 = g.expo;
  *c384 = g.k;
  *c392 = chi0;
  *c344 = std::sin(chi0);
  *c400 = std::cos(chi0);
  *c352 = 2;
  *status = CG_S_SUCCESS;
}

void CGstereo3_f(double ecc, double lon0, double c360, double c384, double /*c392*/, double c344,
                 double c400, double c352, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  const st3 m{{ecc, c360, c384}, lon0, c344, c400, c352};
  if (!sane(m)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi) {
      fail_point(q);
      return CG_E_SPECIAL_DOMAIN;
    }
    const double chi = gauss_lat(m.g, p.y);
    const double dl = m.g.expo * std::remainder(p.x - m.lon0, 2 * kPi);
    const double sc = std::sin(chi), cc = std::cos(chi), cd = std::cos(dl);
    const double den = 1 + m.s0 * sc + m.c0 * cc * cd;
    if (!(den > 1e-10)) {  // the antipode of the origin
      fail_point(q);
      return CG_E_SPECIAL_SINGULAR;
    }
    q.x = m.two * cc * std::sin(dl) / den;
    q.y = m.two * (m.c0 * sc - m.s0 * cc * cd) / den;
    return CG_S_SUCCESS;
  });
}

void CGstereo3_i(double ecc, double lon0, double c360, double c384, double c392, double c344,
                 double c400, double c352, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  const st3 m{{ecc, c360, c384}, lon0, c344, c400, c352};
  if (!sane(m) || !std::isfinite(c392)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      fail_point(q);
      return CG_E_SPECIAL_DOMAIN;
    }
    const double rho = std::hypot(p.x, p.y);
    double chi = c392, dl = 0;
    if (rho > 0) {
      const double c = 2 * std::atan(rho / m.two), sc = std::sin(c), cc = std::cos(c);
      chi = std::asin(std::fmax(-1.0, std::fmin(1.0, cc * m.s0 + p.y * sc * m.c0 / rho)));
      dl = std::atan2(p.x * sc, rho * m.c0 * cc - p.y * m.s0 * sc);
    }
    double lat = 0;
    if (!gauss_inv_lat(m.g, chi, lat)) {
      fail_point(q);
      return CG_E_SPECIAL_NO_CONVERGE;
    }
    q.x = std::remainder(m.lon0 + dl / m.g.expo, 2 * kPi);
    q.y = lat;
    return CG_S_SUCCESS;
  });
}

}  // extern "C"
