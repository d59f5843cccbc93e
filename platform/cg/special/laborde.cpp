/*  Laborde oblique Mercator (Madagascar).
 *
 *  Source: Laborde's construction as the EPSG guidance on coordinate
 *  operations gives it (Gauss's sphere, rotation to the oblique equator,
 *  Mercator, complex cubic correction).
 *  Deviations: none.
 *  Accuracy: closed form forward; the inverse solves the cubic by Newton's
 *  method and the latitude by fixed-point iteration, both to 1e-15. Scale
 *  factors by a central difference along the parallel (relative error about
 *  1e-10). Against PROJ's labrd within 1e-3 m up to 250 km east or west of
 *  the centre; beyond, PROJ's power series in the longitude departs from the
 *  closed form by up to about 2 cm at 400 km.
 *  Domain: everything off the poles of the oblique sphere.
 */
#include <cmath>
#include <complex>
#include <initializer_list>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

using cplx = std::complex<double>;

struct lab {
  double e, B, C, sphis, cphis, lon0;
  cplx G;
};

bool sane(const lab& m) {
  return std::isfinite(m.e) && m.e >= 0 && m.e < 1 && m.B > 0 && std::isfinite(m.C) &&
         std::isfinite(m.sphis) && std::isfinite(m.cphis) && std::isfinite(m.lon0) &&
         std::isfinite(m.G.real()) && std::isfinite(m.G.imag());
}

double iso(double e, double phi) {
  const double s = std::sin(phi);
  return std::log(std::tan(kPi / 4 + phi / 2) * std::pow((1 - e * s) / (1 + e * s), e / 2));
}

qor_status forward(const lab& m, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const double L = m.B * std::remainder(p.x - m.lon0, 2 * kPi);
  double P;
  if (std::fabs(p.y) >= kHalfPi)
    P = p.y;
  else
    P = 2 * std::atan(std::exp(m.C + m.B * iso(m.e, p.y))) - kHalfPi;
  const double U = std::cos(P) * std::cos(L) * m.cphis + std::sin(P) * m.sphis;
  const double V = std::cos(P) * std::cos(L) * m.sphis - std::sin(P) * m.cphis;
  const double W = std::cos(P) * std::sin(L);
  const double d = std::hypot(U, V);
  if (!(d > 1e-12)) {  // a pole of the oblique sphere
    fail_point(q);
    return CG_E_SPECIAL_SINGULAR;
  }
  const double Lp = std::atan2(V, U), Pp = std::atan2(W, d);
  const cplx H(-Lp, std::log(std::tan(kPi / 4 + Pp / 2)));
  const cplx w = H + m.G * H * H * H;
  q.x = w.imag();
  q.y = w.real();
  return CG_S_SUCCESS;
}

qor_status inverse(const lab& m, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  const cplx z(p.y, p.x);
  cplx H = z;
  bool done = false;
  for (int it = 0; it < 50 && !done; ++it) {
    const cplx step = (H + m.G * H * H * H - z) / (1.0 + 3.0 * m.G * H * H);
    H -= step;
    done = std::abs(step) < 1e-15 * (1 + std::abs(H));
  }
  if (!done) {
    fail_point(q);
    return CG_E_SPECIAL_NO_CONVERGE;
  }
  const double Lp = -H.real(), Pp = 2 * std::atan(std::exp(H.imag())) - kHalfPi;
  const double U = std::cos(Pp) * std::cos(Lp), V = std::cos(Pp) * std::sin(Lp), W = std::sin(Pp);
  const double X1 = m.cphis * U + m.sphis * V, X3 = m.sphis * U - m.cphis * V, X2 = W;
  const double P = std::atan2(X3, std::hypot(X1, X2)), L = std::atan2(X2, X1);
  // The geodetic latitude of the isometric value (ln tan(pi/4 + P/2) - C)/B.
  const double target = (std::log(std::tan(kPi / 4 + P / 2)) - m.C) / m.B;
  double phi = 2 * std::atan(std::exp(target)) - kHalfPi;
  done = std::fabs(P) > kHalfPi - 1e-15;
  for (int it = 0; it < 60 && !done; ++it) {
    const double s = std::sin(phi);
    const double next =
        2 * std::atan(std::exp(target) * std::pow((1 + m.e * s) / (1 - m.e * s), m.e / 2)) - kHalfPi;
    done = std::fabs(next - phi) < 1e-15;
    phi = next;
  }
  if (!done) {
    fail_point(q);
    return CG_E_SPECIAL_NO_CONVERGE;
  }
  q.x = std::remainder(m.lon0 + L / m.B, 2 * kPi);
  q.y = std::fabs(P) > kHalfPi - 1e-15 ? P : phi;
  return CG_S_SUCCESS;
}

}  // namespace

extern "C" {

void CGlaborde_c(double ecc, double lon0, double lat0, double az, double* c416, double* c368,
                 double* c376, double* scratch, double* c344, double* c352, double* c360,
                 double* c384, double* c392, double* c400, double* c1024, double* c1032,
                 double* c1040, double* c312, double* c320, double* c328, double* c336,
                 qor_status* status) {
  if (!status) return;
  double* outs[] = {c416, c368, c376, scratch, c344, c352, c360, c384, c392, c400,
                    c1024, c1032, c1040, c312, c320, c328, c336};
  for (double* o : outs)
    if (!o) {
      *status = CG_E_BAD_ARGUMENT;
      return;
    }
  if (!std::isfinite(ecc) || ecc < 0 || ecc >= 1 || !std::isfinite(lon0) || !std::isfinite(lat0) ||
      !std::isfinite(az) || std::fabs(lat0) >= kHalfPi) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const double e2 = ecc * ecc, c = std::cos(lat0);
  const double B = std::sqrt(1 + e2 * c * c * c * c / (1 - e2));
  const double phis = std::asin(std::sin(lat0) / B);
  const double C = std::log(std::tan(kPi / 4 + phis / 2)) - B * iso(ecc, lat0);
  for (double* o : outs) *o = 0;
  *c416 = 1e-15;
  *c368 = B;
  *c376 = C;
  *c344 = std::sin(phis);
  *c400 = std::cos(phis);
  *c352 = phis;
  *c360 = az;
  *c384 = std::cos(2 * az);
  *c392 = std::sin(2 * az);
  *c312 = (1 - std::cos(2 * az)) / 12;
  *c320 = std::sin(2 * az) / 12;
  *status = CG_S_SUCCESS;
}

void CGlaborde_f(double ecc, double lon0, double c368, double c376, double c344, double /*c352*/,
                 double /*c360*/, double /*c384*/, double /*c392*/, double c400, double c312,
                 double c320, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  const lab m{ecc, c368, c376, c344, c400, lon0, cplx(c312, c320)};
  if (!sane(m)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) { return forward(m, p, q); });
}

void CGlaborde_i(double ecc, double lon0, double /*c416*/, double c368, double c376, double c344,
                 double c400, double, double, double, std::int16_t, double c312, double c320,
                 double, double, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  const lab m{ecc, c368, c376, c344, c400, lon0, cplx(c312, c320)};
  if (!sane(m)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) { return inverse(m, p, q); });
}

void CGlaborde_s(double ecc, double lon0, double c368, double c376, double R_by_a, double c344,
                 double /*c352*/, double /*c360*/, double /*c384*/, double /*c392*/, double c400,
                 double c312, double c320, double srf, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status, true);
  if (!status) return;
  const lab m{ecc, c368, c376, c344, c400, lon0, cplx(c312, c320)};
  if (!sane(m) || !(R_by_a > 0) || !(srf > 0)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi - 1e-9) {
      fail_point(q);
      q.z = HUGE_VAL;
      return std::isfinite(p.y) && std::fabs(p.y) <= kHalfPi ? CG_E_SPECIAL_SINGULAR : CG_E_SPECIAL_DOMAIN;
    }
    // Conformal: the scale along the parallel is the scale in every direction.
    const double h = 1e-5;
    point_rec a{p.x - h, p.y, 0}, b{p.x + h, p.y, 0};
    const qor_status s1 = forward(m, a, a), s2 = forward(m, b, b);
    if (!qor_ok(s1) || !qor_ok(s2)) {
      fail_point(q);
      q.z = HUGE_VAL;
      return CG_E_SPECIAL_SINGULAR;
    }
    const double sn = std::sin(p.y);
    const double ground = 2 * h * std::cos(p.y) / std::sqrt(1 - ecc * ecc * sn * sn);  // over a
    const double k = srf * R_by_a * std::hypot(b.x - a.x, b.y - a.y) / ground;
    q.x = k;
    q.y = k;
    q.z = k * k;
    return CG_S_SUCCESS;
  });
}

}  // extern "C"
