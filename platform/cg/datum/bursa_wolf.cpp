// Bursa-Wolf seven-parameter similarity transformation of geocentric
// coordinates, position-vector convention, in the form of EPSG methods 9606
// and 9607 (cg_datum.h).
#include <cmath>

#include "platform/cg/datum/datum_internal.h"

namespace {

// Whether a 3x3 matrix row by row is singular (or not finite).
bool singular(const double* m) {
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) + m[1] * (m[5] * m[6] - m[3] * m[8]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  double norm = 0;
  for (int i = 0; i < 9; ++i) norm = std::fmax(norm, std::fabs(m[i]));
  return !std::isfinite(det) || std::fabs(det) <= 1e-12 * norm * norm * norm;
}
bool params_ok(double scale_diff, const double* m, double dx, double dy, double dz) {
  if (!std::isfinite(scale_diff) || scale_diff == -1 || !std::isfinite(dx) || !std::isfinite(dy) ||
      !std::isfinite(dz))
    return false;
  for (int i = 0; i < 9; ++i)
    if (!std::isfinite(m[i])) return false;
  return true;
}

// out = t + f * m * p for every point.
void apply(std::int32_t count, const point_rec* in, double f, const double* m, const double* t,
           bool translate_first, point_rec* out, qor_status* status) {
  for (std::int32_t i = 0; i < count; ++i) {
    point_rec p = in[i];
    if (!cgdatum::finite3(p)) {
      out[i].x = out[i].y = out[i].z = HUGE_VAL;
      if (qor_ok(*status)) *status = CG_E_DT_DOMAIN;
      continue;
    }
    if (translate_first) {
      p.x += t[0];
      p.y += t[1];
      p.z += t[2];
    }
    point_rec q{f * (m[0] * p.x + m[1] * p.y + m[2] * p.z), f * (m[3] * p.x + m[4] * p.y + m[5] * p.z),
                f * (m[6] * p.x + m[7] * p.y + m[8] * p.z)};
    if (!translate_first) {
      q.x += t[0];
      q.y += t[1];
      q.z += t[2];
    }
    out[i] = q;
  }
}

}  // namespace

void CGcalc_matrix(double wx, double wy, double wz, double* m) {
  if (m == nullptr) return;
  // The small-angle rotation for which published parameters are fitted
  // (EPSG 9606; PROJ's helmert without +exact and +towgs84). The orthogonal
  // product Rx Ry Rz differs from it by about w^2 |X|: 2 mm at 5 arc
  // seconds on the Earth's surface.
  const double lin[9] = {1, -wz, wy, wz, 1, -wx, -wy, wx, 1};
  for (int i = 0; i < 9; ++i) m[i] = lin[i];
}

void CGbw_f(std::int32_t count, const point_rec* in, double scale_diff, const double* matrix,
            double dx, double dy, double dz, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status, true);
  if (!cgdatum::start(count, in, out, status)) return;
  if (matrix == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!params_ok(scale_diff, matrix, dx, dy, dz)) {
    *status = CG_E_DT_DOMAIN;
    for (std::int32_t i = 0; i < count; ++i) out[i].x = out[i].y = out[i].z = HUGE_VAL;
    return;
  }
  const double t[3] = {dx, dy, dz};
  apply(count, in, 1 + scale_diff, matrix, t, false, out, status);
}

void CGbw_i(std::int32_t count, const point_rec* in, double scale_diff, const double* matrix,
            double dx, double dy, double dz, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status, true);
  if (!cgdatum::start(count, in, out, status)) return;
  if (matrix == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!params_ok(scale_diff, matrix, dx, dy, dz) || singular(matrix)) {
    *status = CG_E_DT_DOMAIN;
    for (std::int32_t i = 0; i < count; ++i) out[i].x = out[i].y = out[i].z = HUGE_VAL;
    return;
  }
  // X1 = M^T (X2 - T) / (1 + s): the reverse of EPSG 9606/9607 as PROJ's
  // helmert computes it. For an orthogonal M (a stored record whose matrix
  // is the exact product Rx Ry Rz) it is the exact inverse; for the
  // small-angle matrix it is the published reverse, which closes on the
  // forward only to about w^2 |X|.
  const double mt[9] = {matrix[0], matrix[3], matrix[6], matrix[1], matrix[4],
                        matrix[7], matrix[2], matrix[5], matrix[8]};
  const double t[3] = {-dx, -dy, -dz};
  apply(count, in, 1 / (1 + scale_diff), mt, t, true, out, status);
}
