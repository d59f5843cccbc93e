/*  Modified polyconic of the International Map of the World.
 *
 *  Source: the construction of the IMW sheets (Lallemand; Snyder 1987, USGS
 *  PP 1395, ch. 18 on the polyconic and its IMW modification): edge
 *  parallels as polyconic circles, straight meridians, two true-scale
 *  meridians; the meridian arc by its series in the third flattening (to
 *  n^4, 1e-7 m).
 *  Deviations: the sheet is the 4 deg band from lat0 northwards.
 *  Accuracy: closed form forward; the inverse by Newton's method to 1e-13
 *  rad. Against PROJ's imw_p within 1e-3 m over the sheet.
 *  Domain: within 90 deg of longitude of the central meridian; the poles
 *  are singular.
 */
#include <cmath>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

constexpr double kSheet = 4 * kPi / 180;

// Meridian arc from the equator, in units of a, for the third flattening n.
double arc(double n, double phi) {
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  return (1 + n2 / 4 + n4 / 64) / (1 + n) *
         (phi - (1.5 * n - 9.0 / 16 * n3) * std::sin(2 * phi) +
          (15.0 / 16 * n2 - 15.0 / 32 * n4) * std::sin(4 * phi) - 35.0 / 48 * n3 * std::sin(6 * phi) +
          315.0 / 512 * n4 * std::sin(8 * phi));
}

double true_scale_meridian(double lat1, double lat2) {
  const double m = std::fmax(std::fabs(lat1), std::fabs(lat2));
  return (m <= 60 * kPi / 180 + 1e-12 ? 2 : m <= 76 * kPi / 180 + 1e-12 ? 4 : 8) * kPi / 180;
}

struct imw {
  double e2, lon0, p1, p2, d, y2, m1, m2, n;
  double R1, R2;
  double b1x, b1y, b2x, b2y;  // the true-scale meridian on the edge parallels
};

double nu(double e2, double phi) {
  const double s = std::sin(phi);
  return 1 / std::sqrt(1 - e2 * s * s);
}

// Point of longitude l on the polyconic circle of the edge parallel p at
// central-meridian height y0.
void edge_point(double e2, double p, double y0, double l, double& x, double& y) {
  if (std::fabs(p) < 1e-14) {
    x = l;
    y = y0;
    return;
  }
  const double R = nu(e2, p) / std::tan(p), t = l * std::sin(p);
  x = R * std::sin(t);
  y = y0 + R * (1 - std::cos(t));
}

imw make(double ecc, double lon0, double p1, double p2, double d, double y2, double m1, double m2,
         double n) {
  imw s{ecc * ecc, lon0, p1, p2, d, y2, m1, m2, n, 0, 0, 0, 0, 0, 0};
  edge_point(s.e2, p1, 0, d, s.b1x, s.b1y);
  edge_point(s.e2, p2, y2, d, s.b2x, s.b2y);
  return s;
}

qor_status forward(const imw& s, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  if (std::fabs(p.y) > kHalfPi - 1e-10) {
    fail_point(q);
    return CG_E_SPECIAL_SINGULAR;
  }
  const double l = std::remainder(p.x - s.lon0, 2 * kPi);
  if (std::fabs(l) > kHalfPi) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  // The point of latitude phi on the true-scale meridian.
  const double t = (arc(s.n, p.y) - s.m1) / (s.m2 - s.m1);
  const double ax = s.b1x + t * (s.b2x - s.b1x), ay = s.b1y + t * (s.b2y - s.b1y);
  // The meridian of the point: the line through its edge points.
  double q1x, q1y, q2x, q2y;
  edge_point(s.e2, s.p1, 0, l, q1x, q1y);
  edge_point(s.e2, s.p2, s.y2, l, q2x, q2y);
  const double dx = q2x - q1x, dy = q2y - q1y;
  double u;
  if (std::fabs(p.y) < 1e-14) {  // the equator: a straight parallel y = ay
    if (!(std::fabs(dy) > 1e-300)) {
      fail_point(q);
      return CG_E_SPECIAL_DOMAIN;
    }
    u = (ay - q1y) / dy;
  } else {
    const double R = nu(s.e2, p.y) / std::tan(p.y);
    const double disc0 = R * R - ax * ax;
    if (!(disc0 >= 0)) {
      fail_point(q);
      return CG_E_SPECIAL_DOMAIN;
    }
    const double cy = ay + (R > 0 ? 1 : -1) * std::sqrt(disc0);  // centre on the central meridian
    const double wx = q1x, wy = q1y - cy;
    const double A = dx * dx + dy * dy, B = 2 * (wx * dx + wy * dy), C = wx * wx + wy * wy - R * R;
    const double disc = B * B - 4 * A * C;
    if (!(disc >= 0) || !(A > 0)) {
      fail_point(q);
      return CG_E_SPECIAL_DOMAIN;
    }
    const double r1 = (-B - std::sqrt(disc)) / (2 * A), r2 = (-B + std::sqrt(disc)) / (2 * A);
    u = std::fabs(r1 - t) < std::fabs(r2 - t) ? r1 : r2;
  }
  q.x = q1x + u * dx;
  q.y = q1y + u * dy;
  return CG_S_SUCCESS;
}

qor_status inverse(const imw& s, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  double phi = s.p1 + p.y / std::sqrt(1 - s.e2), lam = s.lon0;
  phi = std::fmax(-kHalfPi + 1e-6, std::fmin(kHalfPi - 1e-6, phi));
  lam = s.lon0 + p.x * std::sqrt(1 - s.e2 * std::sin(phi) * std::sin(phi)) / std::cos(phi);
  const double h = 1e-7;
  for (int it = 0; it < 40; ++it) {
    point_rec f0{lam, phi, 0}, fl{lam + h, phi, 0}, fp{lam, phi + h, 0};
    if (!qor_ok(forward(s, f0, f0)) || !qor_ok(forward(s, fl, fl)) || !qor_ok(forward(s, fp, fp)))
      break;
    const double rx = f0.x - p.x, ry = f0.y - p.y;
    const double j11 = (fl.x - f0.x) / h, j21 = (fl.y - f0.y) / h, j12 = (fp.x - f0.x) / h,
                 j22 = (fp.y - f0.y) / h;
    const double det = j11 * j22 - j12 * j21;
    if (!(std::fabs(det) > 1e-300)) break;
    const double dl = (rx * j22 - ry * j12) / det, dp = (j11 * ry - j21 * rx) / det;
    lam -= dl;
    phi -= dp;
    if (std::fabs(dl) < 1e-13 && std::fabs(dp) < 1e-13) {
      q.x = std::remainder(lam, 2 * kPi);
      q.y = phi;
      return CG_S_SUCCESS;
    }
  }
  fail_point(q);
  return CG_E_SPECIAL_NO_CONVERGE;
}

bool sane(double ecc, double lon0, double p1, double p2, double d, double y2, double m1, double m2) {
  return std::isfinite(ecc) && ecc >= 0 && ecc < 1 && std::isfinite(lon0) && std::isfinite(p1) &&
         std::isfinite(p2) && std::isfinite(d) && d > 0 && std::isfinite(y2) && std::isfinite(m1) &&
         std::isfinite(m2) && m2 > m1 && std::fabs(p1) < kHalfPi && std::fabs(p2) < kHalfPi;
}

}  // namespace

extern "C" {

void CGIMWmodP_stp(double lon0, double lat0, double* lon_a, double* lon_b, double* lat_a,
                   double* lat_b, qor_status* status) {
  if (!status) return;
  if (!lon_a || !lon_b || !lat_a || !lat_b) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!std::isfinite(lon0) || !std::isfinite(lat0) || lat0 < -kHalfPi || lat0 + kSheet >= kHalfPi) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const double d = true_scale_meridian(lat0, lat0 + kSheet);
  *lon_a = lon0 - d;
  *lon_b = lon0 + d;
  *lat_a = lat0;
  *lat_b = lat0 + kSheet;
  *status = CG_S_SUCCESS;
}

void CGIMWmodPoly_c(double ecc, double lon0, double lat0, double* c368, double* c376,
                    double* c312, double* c392, double* c400, double* c408, double* c416,
                    qor_status* status) {
  if (!status) return;
  if (!c368 || !c376 || !c312 || !c392 || !c400 || !c408 || !c416) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  const double p1 = lat0, p2 = lat0 + kSheet;
  if (!std::isfinite(ecc) || ecc < 0 || ecc >= 1 || !std::isfinite(lon0) || !std::isfinite(lat0) ||
      p1 <= -kHalfPi || p2 >= kHalfPi) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const double e2 = ecc * ecc, n = (1 - std::sqrt(1 - e2)) / (1 + std::sqrt(1 - e2));
  const double d = true_scale_meridian(p1, p2), m1 = arc(n, p1), m2 = arc(n, p2);
  // The northern edge sits where the true-scale meridian between the edges
  // has the length of its arc.
  double x1, y1, x2, y2;
  edge_point(e2, p1, 0, d, x1, y1);
  edge_point(e2, p2, 0, d, x2, y2);
  const double L = m2 - m1, dx = x2 - x1;
  if (!(L > std::fabs(dx))) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  *c368 = p1;
  *c376 = p2;
  *c312 = d;
  *c392 = y1 - y2 + std::sqrt(L * L - dx * dx);
  *c400 = m1;
  *c408 = m2;
  *c416 = n;
  *status = CG_S_SUCCESS;
}

void CGIMWmodPoly_f(double ecc, double lon0, double /*lat0*/, double c368, double c376,
                    double c312, double c392, double c400, double c408, double c416,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  if (!sane(ecc, lon0, c368, c376, c312, c392, c400, c408) || !std::isfinite(c416)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const imw s = make(ecc, lon0, c368, c376, c312, c392, c400, c408, c416);
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) { return forward(s, p, q); });
}

void CGIMWmodPoly_i(double ecc, double lon0, double /*lat0*/, double c368, double c376,
                    double c312, double c392, double c400, double c408, double c416,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  if (!sane(ecc, lon0, c368, c376, c312, c392, c400, c408) || !std::isfinite(c416)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const imw s = make(ecc, lon0, c368, c376, c312, c392, c400, c408, c416);
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) { return inverse(s, p, q); });
}

}  // extern "C"
