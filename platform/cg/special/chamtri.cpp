/*  Chamberlin trimetric.
 *
 *  Source: Chamberlin's construction (Snyder 1987, USGS PP 1395, p. 12;
 *  Christensen 1992): the control points at their true spherical distances
 *  in the plane, each point the mean of the three pairwise circle
 *  intersections.
 *  Deviations: the plane is placed by the centre and azimuth of the record
 *  (in_type 1) or, in the classic placement, midway between P1 and P2 and level
 *  with P3 (in_type 0). The azimuth is an angle on the plane: from the image
 *  of the centre's meridian (north) clockwise to the plane's x axis, so the
 *  classic placement's own azimuth puts the plane back where it is. The
 *  image of the meridian's direction is differentiated in closed form (a
 *  finite difference would turn the plane by 1e-11 rad, 0.1 mm at the
 *  Earth's radius), except at a control point, where the map is not smooth.
 *  Accuracy: closed form; against PROJ's chamb, positions and orientation,
 *  within 1e-13 of the radius on two triangles, for the classic placement
 *  and for the azimuth form with the classic centre and azimuth (the
 *  record's defaults). No inverse of its own (the program's generic one).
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

// Direction (radians, anticlockwise from the x axis of the triangle's frame
// Q) of the image of the unit tangent dir at X, from the derivatives of
// image(): with the distances d_i to P_i (d(d_i) = -P_i.dir / sin d_i) and
// cos A_i = (s^2 + d_i^2 - d_j^2) / (2 s d_i), each pair's intersection
// Q_i + d_i (cos A_i u + side sin A_i n) moves by
// d(d_i) (cos A_i u + side sin A_i n) + d_i (d(cos A_i) u + side d(sin A_i) n).
// At a control point the map is not smooth, but each pair's image leaves it
// at the angle on the sphere between dir and the pair's great circle: that
// one-sided derivative is taken there. False where no derivative exists:
// X on the great circle through a pair, between or beyond its points.
bool image_direction(const tri& t, const v3& X, const v3& dir, double* angle) {
  double sx = 0, sy = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const double ux0 = t.Q[2 * j] - t.Q[2 * i], uy0 = t.Q[2 * j + 1] - t.Q[2 * i + 1];
    const double s = std::hypot(ux0, uy0);
    const double ux = ux0 / s, uy = uy0 / s;
    const double di = dist(t.P[i], X), dj = dist(t.P[j], X);
    if (di <= 1e-9 || dj <= 1e-9) {
      // X on P_i (on P_j): g the tangent there towards the other point; the
      // image leaves Q_i along u (Q_j along -u) turned by the angle from g
      // to dir.
      const v3& at = di <= 1e-9 ? t.P[i] : t.P[j];
      const v3& to = di <= 1e-9 ? t.P[j] : t.P[i];
      const double c = dot(at, to);
      v3 g{to.x - c * at.x, to.y - c * at.y, to.z - c * at.z};
      const double gl = std::sqrt(dot(g, g));
      g = {g.x / gl, g.y / gl, g.z / gl};
      const double ca = dot(g, dir), sa = dot(at, cross(g, dir));
      // The plane keeps the sphere's orientation (seen from outside), so the
      // signed angle carries over.
      const double bx = di <= 1e-9 ? ux : -ux, by = di <= 1e-9 ? uy : -uy;
      sx += ca * bx - sa * by;
      sy += ca * by + sa * bx;
      continue;
    }
    const double ddi = -dot(t.P[i], dir) / std::sin(di), ddj = -dot(t.P[j], dir) / std::sin(dj);
    const double c_raw = (s * s + di * di - dj * dj) / (2 * s * di);
    const double side = dot(cross(t.P[i], t.P[j]), X) >= 0 ? 1.0 : -1.0;
    double cA, sA, dcA = 0, dsA = 0;
    if (std::fabs(c_raw) >= 1) {  // the circles do not meet: the nearest point of the line
      cA = c_raw > 0 ? 1.0 : -1.0;
      sA = 0;
    } else {
      cA = c_raw;
      sA = std::sqrt(1 - cA * cA);
      if (sA < 1e-9) return false;
      dcA = (di * ddi - dj * ddj) / (s * di) - cA * ddi / di;
      dsA = -cA * dcA / sA;
    }
    sx += ddi * (cA * ux - side * sA * uy) + di * (dcA * ux - side * dsA * uy);
    sy += ddi * (cA * uy + side * sA * ux) + di * (dcA * uy + side * dsA * ux);
  }
  if (!(std::hypot(sx, sy) > 0)) return false;
  *angle = std::atan2(sy, sx);
  return true;
}

// Direction in the frame Q of the image of the meridian (north) at
// (lon, lat): in closed form, else (at a control point) by central
// differences of the images of two points 1e-5 rad north and south.
double north_image_direction(const tri& t, double lon, double lat) {
  const v3 X = unit(lon, lat);
  const v3 north{-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
  double angle = 0;
  if (image_direction(t, X, north, &angle)) return angle;
  double la1, lo1, la2, lo2, x1, y1, x2, y2;
  sphere_direct(lat, lon, 0, 1e-5, la2, lo2);
  sphere_direct(lat, lon, kPi, 1e-5, la1, lo1);
  image(t, unit(lo2, la2), x2, y2);
  image(t, unit(lo1, la1), x1, y1);
  return std::atan2(y2 - y1, x2 - x1);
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
    // The x axis az clockwise from the image of the meridian.
    th = north_image_direction(t, *lon0, *lat0) - *az;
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
  // The classic placement does not turn the frame Q: the azimuth is the
  // direction of the meridian's image there.
  if (!done) {
    *status = CG_E_SPECIAL_NO_CONVERGE;
    return;
  }
  const double alpha = north_image_direction(t, lon, lat);
  *lon0 = std::remainder(lon, 2 * kPi);
  *lat0 = lat;
  *az = std::remainder(alpha, 2 * kPi);
  *status = CG_S_SUCCESS;
}

}  // extern "C"
