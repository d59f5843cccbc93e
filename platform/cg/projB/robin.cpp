/*  Robinson, sphere, from the program's tables.
 *
 *  Source: Robinson (1974), "A New Map Projection: Its Development and
 *  Characteristics", International Yearbook of Cartography 14: x = 0.8487 R
 *  X(lat) dlon, y = 0.5072 pi 0.8487 R Y(lat) (the central meridian 0.5072
 *  of the equator's length), X and Y tabulated every 5 degrees and
 *  interpolated by the caller's cubic pieces.
 *  Deviations: the y factor is 0.5072 pi 0.8487 = 1.3523319842835606, the
 *  program's constant, where PROJ and Snyder round it to 1.3523. y is
 *  measured from lat0 (y0 = plane y of lat0). The inverse solves the Y cubic
 *  of its piece by safeguarded Newton steps (at most 50, to 1e-15).
 *  Scale: from the cubic pieces' derivatives, against the ellipsoid (a, ecc)
 *  with the plane radius R.
 *  Accuracy: the tables' interpolation to rounding.
 *  Domain: the whole sphere; the inverse refuses points off the outline.
 */
#include "platform/cg/projB/projb_math.h"

using namespace cg_pb;

namespace {

constexpr double fxc = 0.8487;
constexpr double fyc = 0.5072 * std::numbers::pi * 0.8487;  // 1.3523319842835606

std::int32_t piece_of(double x, const double* nodes, std::int32_t n) {
  std::int32_t i = 0;
  while (i < n - 1 && x >= nodes[i + 1]) ++i;
  return i;
}

// Value and derivative of a table at x (clamped).
double table_eval(double x, const double* nodes, const double* t, std::int32_t n, double* deriv) {
  x = std::clamp(x, nodes[0], nodes[n - 1]);
  const std::int32_t i = piece_of(x, nodes, n);
  const double* r = t + 4 * i;
  const double u = x - nodes[i];
  if (deriv != nullptr) *deriv = r[1] + u * (2 * r[2] + 3 * u * r[3]);
  return r[0] + u * (r[1] + u * (r[2] + u * r[3]));
}

constexpr std::int32_t table_rows = 19;

}  // namespace

extern "C" {

double CGrobin_cseval(double x, const double* nodes, const double* table, std::int32_t n,
                      std::int32_t* piece) {
  if (nodes == nullptr || table == nullptr || n < 1) return HUGE_VAL;
  const double xc = std::clamp(x, nodes[0], nodes[n - 1]);
  if (piece != nullptr) *piece = piece_of(xc, nodes, n);
  return table_eval(xc, nodes, table, n, nullptr);
}

void CGrobin_f(const double* nodes, const double* y_table, const double* x_table, double lon0,
               double y0, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  if (status != nullptr && (nodes == nullptr || y_table == nullptr || x_table == nullptr)) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    if (!lat_ok(p.y)) return CG_E_OUTSIDE_DOMAIN;
    const double a = std::min(std::fabs(p.y), half_pi);
    const double X = table_eval(a, nodes, x_table, table_rows, nullptr);
    const double Y = table_eval(a, nodes, y_table, table_rows, nullptr);
    x = fxc * X * wrap_lon(p.x - lon0);
    y = std::copysign(fyc * Y, p.y) - y0;
    return CG_S_SUCCESS;
  });
}

void CGrobin_i(const double* nodes, const double* y_table, const double* x_table, double lon0,
               double y0, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status);
  if (status != nullptr && (nodes == nullptr || y_table == nullptr || x_table == nullptr)) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  const double ymax = y_table[4 * (table_rows - 1)];
  for_points(count, in, out, status, [&](const point_rec& p, double& x, double& y) {
    const double Y = std::fabs(p.y + y0) / fyc;
    if (Y > ymax * (1 + 1e-15)) return CG_E_OUTSIDE_DOMAIN;
    // The piece whose values bracket Y (the Y table increases).
    std::int32_t i = 0;
    while (i < table_rows - 2 && Y >= y_table[4 * (i + 1)]) ++i;
    const double* r = y_table + 4 * i;
    const double h = nodes[i + 1] - nodes[i];
    double t = 0;
    const double target = Y - r[0];
    if (!newton_root(
            [&](double u, double& d) {
              d = r[1] + u * (2 * r[2] + 3 * u * r[3]);
              return u * (r[1] + u * (r[2] + u * r[3])) - target;
            },
            h * target / (y_table[4 * (i + 1)] - r[0]), 0, h, 1e-15, 50, t))
      return CG_E_NO_CONVERGENCE;
    const double phi = std::min(nodes[i] + t, half_pi);
    const double X = table_eval(phi, nodes, x_table, table_rows, nullptr);
    const double dl = p.x / (fxc * X);
    if (std::fabs(dl) > pi * (1 + 1e-9)) return CG_E_OUTSIDE_DOMAIN;
    x = wrap_lon(lon0 + dl);
    y = std::copysign(phi, p.y + y0);
    return CG_S_SUCCESS;
  });
}

void CGrobin_s(const double* nodes, const double* y_table, const double* x_table, double lon0,
               double R, double a, double ecc, double srf, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_OUTSIDE_DOMAIN, status, true);
  if (status != nullptr && (nodes == nullptr || y_table == nullptr || x_table == nullptr)) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  const double e2 = ecc * ecc;
  for_scales(count, in, out, status, [&](const point_rec& p, point_rec& r) {
    if (!(R > 0) || !(a > 0)) return CG_E_BAD_PROJ_PARAM;
    const double ap = std::fabs(p.y);
    double dX = 0, dY = 0;
    const double X = table_eval(ap, nodes, x_table, table_rows, &dX);
    table_eval(ap, nodes, y_table, table_rows, &dY);
    const double dl = wrap_lon(p.x - lon0);
    const double sg = p.y < 0 ? -1.0 : 1.0;
    return scales_from_partials(R * fxc * X, 0, R * fxc * dX * sg * dl, R * fyc * dY,
                                a * par_radius(e2, p.y), a * mer_radius(e2, p.y), srf, r);
  });
}

}  // extern "C"
