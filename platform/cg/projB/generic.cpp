/*  Iterative inverse, numerical Jacobian and scale factors from a Jacobian,
 *  for projections known to the library only through the program's forward
 *  function.
 *
 *  Source: Newton's method with finite-difference Jacobians; the scale
 *  factors from the first fundamental forms (Snyder, USGS PP 1395 (1987),
 *  eqs. 4-12 to 4-14 with the ellipsoid's radii 4-18, 4-19).
 *  Deviations: none (the differentiation and the derivation of k, h, s are
 *  the library's choice).
 *  Domain: whatever the callback accepts; at a pole the parallel scale is
 *  undefined (CG_E_SCALE_UNDEFINED).
 *
 *  CGgeneric_i: damped Newton iteration on (lon, lat) with the Jacobian of
 *  the forward by central differences (step 1e-6 rad, one-sided at a pole);
 *  each step is halved (at most 30 times) until the plane residual drops and
 *  the forward accepts the point; a step of zero ends the iteration (it
 *  cannot improve). Starts from `start`; a point that does not
 *  converge from there is retried from a coarse set of starts (every 30
 *  degrees of latitude and 45 of longitude about the start). Converged when
 *  the residual is at most CG_GENERIC_I_TOL and the last step below 1e-12
 *  rad (or no step can lower the residual); at most CG_GENERIC_I_MAX_ITER
 *  iterations from each start, else CG_E_NO_CONVERGENCE.
 *  CGget_jacobian: central differences at the steps d and d/2, extrapolated
 *  (error O(d^4)); when a neighbour lies past a pole or the function refuses
 *  it, second-order one-sided differences on the other side.
 *  CGJ_to_scales: k = |dP/dlon| / (N cos lat), h = |dP/dlat| / M,
 *  s = |det| / (M N cos lat), P the projected (E, N).
 *  Accuracy: with the steps of the scale readout (1.5e-5 rad, 100 m) the
 *  scale factors are within about 1e-11 of the exact ones away from poles.
 */
#include <array>

#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {

bool eval(cg_point_fn fn, cs_rec* rec, double lon, double lat, double z, point_rec& out) {
  const point_rec in{lon, lat, z};
  qor_status st = 0;
  out = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  fn(rec, 1, &in, &out, &st);
  return qor_ok(st) && std::isfinite(out.x) && std::isfinite(out.y);
}

struct solve_result {
  bool ok;
  double lon, lat;
  double resid;
};

solve_result newton(cg_point_fn fwd, cs_rec* rec, double u, double v, double lon, double lat) {
  point_rec f{};
  if (!eval(fwd, rec, lon, lat, 0, f)) return {false, lon, lat, HUGE_VAL};
  double rx = f.x - u, ry = f.y - v;
  double res = std::hypot(rx, ry);
  double step = HUGE_VAL;
  for (int it = 0; it < CG_GENERIC_I_MAX_ITER; ++it) {
    // Near a pole the plane residual says little about the latitude, so the
    // Newton steps must also have become negligible.
    if (res <= CG_GENERIC_I_TOL && step <= 1e-12) break;
    constexpr double h = 1e-6;
    point_rec a{}, b{}, c{}, d{};
    double hl = h, hp = h;
    // Longitude derivative (central).
    if (!eval(fwd, rec, lon + hl, lat, 0, a) || !eval(fwd, rec, lon - hl, lat, 0, b))
      return {false, lon, lat, res};
    // Latitude derivative: central unless next to a pole.
    double j01, j11;
    if (lat + hp <= half_pi && lat - hp >= -half_pi && eval(fwd, rec, lon, lat + hp, 0, c) &&
        eval(fwd, rec, lon, lat - hp, 0, d)) {
      j01 = (c.x - d.x) / (2 * hp);
      j11 = (c.y - d.y) / (2 * hp);
    } else {
      const double sg = lat > 0 ? -1.0 : 1.0;
      if (!eval(fwd, rec, lon, lat + sg * hp, 0, c)) return {false, lon, lat, res};
      j01 = (c.x - f.x) / (sg * hp);
      j11 = (c.y - f.y) / (sg * hp);
    }
    const double j00 = (a.x - b.x) / (2 * hl), j10 = (a.y - b.y) / (2 * hl);
    const double det = j00 * j11 - j01 * j10;
    if (!(std::fabs(det) > 1e-300)) return {false, lon, lat, res};
    double dlon = -(j11 * rx - j01 * ry) / det;
    double dlat = -(-j10 * rx + j00 * ry) / det;
    bool moved = false;
    for (int half = 0; half < 30; ++half) {
      const double nlon = lon + dlon;
      const double nlat = std::clamp(lat + dlat, -half_pi, half_pi);
      point_rec g{};
      if (eval(fwd, rec, nlon, nlat, 0, g)) {
        const double nrx = g.x - u, nry = g.y - v, nres = std::hypot(nrx, nry);
        if (nres < res || nres <= CG_GENERIC_I_TOL) {
          step = std::max(std::fabs(nlon - lon), std::fabs(nlat - lat));
          lon = nlon;
          lat = nlat;
          rx = nrx;
          ry = nry;
          res = nres;
          f = g;
          moved = true;
          break;
        }
      }
      dlon /= 2;
      dlat /= 2;
    }
    if (!moved) break;
  }
  // Where the forward is flat in latitude (a pole line), the residual floor
  // leaves the latitude off by up to its square root; the pole itself is
  // the answer when it fits at least as well.
  if (std::fabs(lat) > half_pi - 1e-6) {
    // At the pole, with the longitude re-solved there (a pole line's x
    // depends on it alone).
    const double plat = std::copysign(half_pi, lat);
    double plon = lon, pres = HUGE_VAL;
    point_rec g{}, gh{};
    for (int it = 0; it < 8; ++it) {
      if (!eval(fwd, rec, plon, plat, 0, g)) break;
      pres = std::hypot(g.x - u, g.y - v);
      constexpr double h = 1e-6;
      if (!eval(fwd, rec, plon + h, plat, 0, gh)) break;
      const double d = (gh.x - g.x) / h;
      if (!(std::fabs(d) > 1e-12)) break;  // the pole is a point: any longitude
      const double dl = -(g.x - u) / d;
      plon += dl;
      if (std::fabs(dl) < 1e-15) break;
    }
    if (eval(fwd, rec, plon, plat, 0, g)) pres = std::hypot(g.x - u, g.y - v);
    if (pres <= std::max(res, CG_GENERIC_I_TOL)) {
      lon = plon;
      lat = plat;
      res = pres;
    }
  }
  return {res <= CG_GENERIC_I_TOL, lon, lat, res};
}

}  // namespace

extern "C" {

void CGgeneric_i(cg_point_fn forward, cs_rec* rec, point_rec start, std::int32_t count,
                 const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  if (status == nullptr) return;
  if (forward == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    solve_result r = newton(forward, rec, p.x, p.y, start.x, start.y);
    for (int i = -2; i <= 2 && !r.ok; ++i) {
      for (int j = -4; j <= 4 && !r.ok; ++j) {
        const double lat = std::clamp(start.y + i * pi / 6, -1.5, 1.5);
        const double lon = start.x + j * pi / 4;
        r = newton(forward, rec, p.x, p.y, lon, lat);
      }
    }
    if (!r.ok) return CG_E_NO_CONVERGENCE;
    x = wrap_lon(r.lon);
    y = r.lat;
    return CG_S_SUCCESS;
  });
}

void CGget_jacobian(cg_point_fn fn, cs_rec* rec, double d1, double d2, double d3,
                    std::int32_t count, const point_rec* in, double* jac, qor_status* status) {
  if (status == nullptr) return;
  if (fn == nullptr || count < 0 || (count > 0 && (in == nullptr || jac == nullptr)) ||
      !(d1 > 0 && d2 > 0 && d3 > 0)) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  qor_status st = CG_S_SUCCESS;
  const double steps[3] = {d1, d2, d3};
  for (std::int32_t i = 0; i < count; ++i) {
    double* J = jac + 9 * i;
    bool ok = true;
    point_rec f0{};
    const point_rec p = in[i];
    if (!eval(fn, rec, p.x, p.y, p.z, f0)) ok = false;
    for (int j = 0; j < 3 && ok; ++j) {
      auto at = [&](double t, point_rec& o) {
        point_rec q = p;
        (&q.x)[j] += t;
        if (j == 1 && std::fabs(q.y) > half_pi) return false;
        return eval(fn, rec, q.x, q.y, q.z, o);
      };
      const double h = steps[j];
      point_rec a{}, b{}, c{}, d{};
      std::array<double, 3> col{};
      if (at(h, a) && at(-h, b) && at(h / 2, c) && at(-h / 2, d)) {
        // Richardson: (4 D(h/2) - D(h)) / 3
        col = {(4 * (c.x - d.x) / h - (a.x - b.x) / (2 * h)) / 3,
               (4 * (c.y - d.y) / h - (a.y - b.y) / (2 * h)) / 3,
               (4 * (c.z - d.z) / h - (a.z - b.z) / (2 * h)) / 3};
      } else {
        // One-sided, second order, on whichever side the function accepts.
        bool done = false;
        for (double sg : {1.0, -1.0}) {
          if (at(sg * h, a) && at(sg * 2 * h, b)) {
            col = {(-3 * f0.x + 4 * a.x - b.x) / (2 * sg * h),
                   (-3 * f0.y + 4 * a.y - b.y) / (2 * sg * h),
                   (-3 * f0.z + 4 * a.z - b.z) / (2 * sg * h)};
            done = true;
            break;
          }
        }
        if (!done) ok = false;
      }
      for (int r = 0; r < 3; ++r) J[3 * r + j] = col[r];
    }
    // A derivative that overflowed is no derivative.
    for (int k = 0; k < 9 && ok; ++k) ok = std::isfinite(J[k]);
    if (!ok) {
      for (int k = 0; k < 9; ++k) J[k] = HUGE_VAL;
      if (qor_ok(st)) st = CG_E_CALLBACK_FAILED;
    }
  }
  *status = st;
}

void CGJ_to_scales(double a, double ecc, std::int32_t count, const point_rec* in,
                   const double* jac, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  if (status == nullptr) return;
  if (count > 0 && jac == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (bad_args(count, in, out, status)) return;
  const double e2 = ecc * ecc;
  qor_status st = CG_S_SUCCESS;
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    const double* J = jac + 9 * i;
    point_rec r{HUGE_VAL, HUGE_VAL, HUGE_VAL};
    qor_status ps = CG_E_CALLBACK_FAILED;
    bool finite = std::isfinite(p.y) && lat_ok(p.y);
    for (int k = 0; k < 9; ++k) finite = finite && std::isfinite(J[k]);
    if (finite)
      ps = scales_from_partials(J[0], J[3], J[1], J[4], a * par_radius(e2, p.y),
                                a * mer_radius(e2, p.y), 1.0, r);
    if (!qor_ok(ps)) {
      r = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
      if (qor_ok(st)) st = ps;
    }
    out[i] = r;
  }
  *status = st;
}

}  // extern "C"
