/*  Chamberlin trimetric.
 *
 *  Source: Chamberlin's construction (Snyder 1987, USGS PP 1395, p. 12;
 *  Christensen 1992): the control points at their true spherical distances
 *  in the plane, each point the mean of the three pairwise circle
 *  intersections.
 *  Deviations: the plane is placed by the centre and azimuth of the record
 *  (in_type 1) or, in the classic placement, midway between P1 and P2 and level
 *  with P3 (in_type 0).
 *  Accuracy: closed form; against PROJ's chamb within 1e-9 of the radius
 *  (the classic placement, and the record's default centre and azimuth). No inverse of its own (the program's generic one).
 *  Domain: the whole sphere; a point whose circles do not meet takes the
 *  nearest point of the line between their centres.
 */
#include <cmath>
#include <initializer_list>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

struct v3 {
  double x, y, z;
};
v3 unit(double lon, double lat) {
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}
double dot(const v3& a, const v3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
v3 cross(const v3& a, const v3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dist(const v3& a, const v3& b) {
  const v3 c = cross(a, b);
  return std::atan2(std::sqrt(dot(c, c)), dot(a, b));
}

struct tri {
  v3 P[3];
  double Q[6];
};

bool load_points(const double* pts, v3 P[3]) {
  for (int i = 0; i < 3; ++i) {
    const double lon = pts[3 * i], lat = pts[3 * i + 1];
    if (!std::isfinite(lon) || !std::isfinite(lat) || std::fabs(lat) > kHalfPi) return false;
    P[i] = unit(lon, lat);
  }
  return true;
}

void image(const tri& t, const v3& X, double& x, double& y) {
  double sx = 0, sy = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const double qix = t.Q[2 * i], qiy = t.Q[2 * i + 1];
    const double ux0 = t.Q[2 * j] - qix, uy0 = t.Q[2 * j + 1] - qiy;
    const double s = std::hypot(ux0, uy0);
    const double di = dist(t.P[i], X), dj = dist(t.P[j], X);
    if (di < 1e-15) {
      sx += qix;
      sy += qiy;
      continue;
    }
    const double ux = ux0 / s, uy = uy0 / s;
    const double cA = std::fmax(-1.0, std::fmin(1.0, (s * s + di * di - dj * dj) / (2 * s * di)));
    const double sA = std::sqrt(1 - cA * cA);
    const double side = dot(cross(t.P[i], t.P[j]), X) >= 0 ? 1.0 : -1.0;  // left of Pi -> Pj
    sx += qix + di * (cA * ux - side * sA * uy);
    sy += qiy + di * (cA * uy + side * sA * ux);
  }
  x = sx / 3;
  y = sy / 3;
}

}  // namespace

extern "C" {

void CGchamtri_f(double /*ecc*/, const double* points, const double* /*A*/, const double* /*B*/,
                 const double* c1112, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  if (!points || !c1112) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  tri t;
  bool ok = load_points(points, t.P);
  for (int k = 0; k < 6; ++k) {
    t.Q[k] = c1112[k];
    ok = ok && std::isfinite(t.Q[k]);
  }
  if (!ok) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, point_rec& q) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi) {
      fail_point(q);
      return CG_E_SPECIAL_DOMAIN;
    }
    image(t, unit(p.x, p.y), q.x, q.y);
    return CG_S_SUCCESS;
  });
}

void CGchamtri_c(cg_point_fn fn, cs_rec* rec, std::int16_t in_type, double /*ecc*/,
                 double* points, double* A, double* B, double* c1112, double* lon0, double* lat0,
                 double* az, qor_status* status) {
  if (!status) return;
  if (!points || !A || !B || !c1112 || !lon0 || !lat0 || !az || (in_type == 0 && !fn)) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_E_SPECIAL_PARAMS;
  tri t;
  if (!load_points(points, t.P)) return;
  const double d12 = dist(t.P[0], t.P[1]), d23 = dist(t.P[1], t.P[2]), d31 = dist(t.P[2], t.P[0]);
  for (double d : {d12, d23, d31})
    if (!(d > 1e-6 && d < kPi - 1e-6)) return;
  const double c1 = (d12 * d12 + d31 * d31 - d23 * d23) / (2 * d12 * d31);
  if (!(std::fabs(c1) < 1 - 1e-12)) return;  // the three points in a line
  const double orient = dot(cross(t.P[0], t.P[1]), t.P[2]) > 0 ? 1.0 : -1.0;
  const double s1 = orient * std::sqrt(1 - c1 * c1);
  double Q[6] = {0, 0, d12, 0, d31 * c1, d31 * s1};
  for (int k = 0; k < 6; ++k) t.Q[k] = Q[k];

  double cx = 0, cy = 0, th = 0;
  if (in_type != 0) {
    if (!std::isfinite(*lon0) || !std::isfinite(*lat0) || !std::isfinite(*az) ||
        std::fabs(*lat0) >= kHalfPi)
      return;
    image(t, unit(*lon0, *lat0), cx, cy);
    // Direction of the image of the azimuth, by central differences.
    double la1, lo1, la2, lo2, x1, y1, x2, y2;
    sphere_direct(*lat0, *lon0, *az, 1e-5, la2, lo2);
    sphere_direct(*lat0, *lon0, *az + kPi, 1e-5, la1, lo1);
    image(t, unit(lo2, la2), x2, y2);
    image(t, unit(lo1, la1), x1, y1);
    th = std::atan2(y2 - y1, x2 - x1);
  } else {
    cx = Q[2] / 2;  // midway between P1 and P2, level with P3
    cy = Q[5];
  }
  const double ct = std::cos(th), st = std::sin(th);
  for (int i = 0; i < 3; ++i) {
    const double x = Q[2 * i] - cx, y = Q[2 * i + 1] - cy;
    c1112[2 * i] = ct * x + st * y;
    c1112[2 * i + 1] = -st * x + ct * y;
  }
  c1112[6] = orient;
  c1112[7] = c1112[8] = c1112[9] = 0;
  A[0] = d23;
  A[1] = d31;
  A[2] = d12;
  B[0] = std::acos(c1);
  B[1] = std::acos(std::fmax(-1.0, std::fmin(1.0, (d12 * d12 + d23 * d23 - d31 * d31) / (2 * d12 * d23))));
  B[2] = kPi - B[0] - B[1];
  if (in_type != 0) {
    *status = CG_S_SUCCESS;
    return;
  }
  // The centre: the point that maps to (0, 0), by Newton's method on the
  // program's forward (which now reads the new constants), from the
  // spherical centroid of the control points.
  auto f = [&](double lon, double lat, double& x, double& y) {
    point_rec p{lon, lat, 0}, q{};
    qor_status s = 0;
    fn(rec, 1, &p, &q, &s);
    x = q.x;
    y = q.y;
    return qor_ok(s) && std::isfinite(q.x) && std::isfinite(q.y);
  };
  const v3 g{t.P[0].x + t.P[1].x + t.P[2].x, t.P[0].y + t.P[1].y + t.P[2].y,
             t.P[0].z + t.P[1].z + t.P[2].z};
  double lon = std::atan2(g.y, g.x), lat = std::atan2(g.z, std::hypot(g.x, g.y));
  const double h = 1e-7;
  bool done = false;
  // When P3 sits midway above P1 and P2 the centre is P3 itself. The image
  // is not smooth at a control point (which side of a pair's great circle a
  // point lies on flips there), so Newton's method only wanders at the
  // 1e-9 level around it: take the control point.
  for (int k = 0; k < 3 && !done; ++k) {
    if (std::hypot(c1112[2 * k], c1112[2 * k + 1]) < 1e-12) {
      lon = std::atan2(t.P[k].y, t.P[k].x);
      lat = std::atan2(t.P[k].z, std::hypot(t.P[k].x, t.P[k].y));
      done = true;
    }
  }
  for (int it = 0; it < 30 && !done; ++it) {
    double x, y, xl, yl, xp, yp;
    if (!f(lon, lat, x, y) || !f(lon + h, lat, xl, yl) || !f(lon, lat + h, xp, yp)) {
      *status = CG_E_SPECIAL_NO_CONVERGE;
      return;
    }
    const double j11 = (xl - x) / h, j21 = (yl - y) / h, j12 = (xp - x) / h, j22 = (yp - y) / h;
    const double det = j11 * j22 - j12 * j21;
    if (!(std::fabs(det) > 1e-300)) break;
    const double dl = (x * j22 - y * j12) / det, dp = (j11 * y - j21 * x) / det;
    lon -= dl;
    lat -= dp;
    done = std::fabs(dl) < 1e-14 && std::fabs(dp) < 1e-14;
  }
  // Ground azimuth whose image runs along +x, from the images of the north
  // and east directions by central differences.
  const double st5 = 1e-5;
  double xs, ys, xn, yn, xw, yw, xe, ye;
  if (!done || !f(lon, lat - st5, xs, ys) || !f(lon, lat + st5, xn, yn) ||
      !f(lon - st5 / std::cos(lat), lat, xw, yw) || !f(lon + st5 / std::cos(lat), lat, xe, ye)) {
    *status = CG_E_SPECIAL_NO_CONVERGE;
    return;
  }
  double alpha = std::atan2(-(yn - ys), ye - yw);
  if (std::cos(alpha) * (xn - xs) + std::sin(alpha) * (xe - xw) < 0) alpha += kPi;
  *lon0 = std::remainder(lon, 2 * kPi);
  *lat0 = lat;
  *az = std::remainder(alpha, 2 * kPi);
  *status = CG_S_SUCCESS;
}

}  // extern "C"
