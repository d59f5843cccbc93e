// Bursa-Wolf seven-parameter similarity transformation of geocentric
// coordinates, position-vector convention.
#include <cmath>

#include "platform/cg/datum/datum_internal.h"

namespace {

// Inverse of a 3x3 matrix row by row; false when it is singular.
bool invert3(const double* m, double* r) {
  const double c00 = m[4] * m[8] - m[5] * m[7];
  const double c01 = m[5] * m[6] - m[3] * m[8];
  const double c02 = m[3] * m[7] - m[4] * m[6];
  const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  double norm = 0;
  for (int i = 0; i < 9; ++i) norm = std::fmax(norm, std::fabs(m[i]));
  if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * norm * norm * norm) return false;
  r[0] = c00 / det;
  r[1] = (m[2] * m[7] - m[1] * m[8]) / det;
  r[2] = (m[1] * m[5] - m[2] * m[4]) / det;
  r[3] = c01 / det;
  r[4] = (m[0] * m[8] - m[2] * m[6]) / det;
  r[5] = (m[2] * m[3] - m[0] * m[5]) / det;
  r[6] = c02 / det;
  r[7] = (m[1] * m[6] - m[0] * m[7]) / det;
  r[8] = (m[0] * m[4] - m[1] * m[3]) / det;
  return true;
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
  const double cx = std::cos(wx), sx = std::sin(wx);
  const double cy = std::cos(wy), sy = std::sin(wy);
  const double cz = std::cos(wz), sz = std::sin(wz);
  // Rx(wx) * Ry(wy) * Rz(wz)
  m[0] = cy * cz;
  m[1] = -cy * sz;
  m[2] = sy;
  m[3] = sx * sy * cz + cx * sz;
  m[4] = -sx * sy * sz + cx * cz;
  m[5] = -sx * cy;
  m[6] = -cx * sy * cz + sx * sz;
  m[7] = cx * sy * sz + sx * cz;
  m[8] = cx * cy;
}

void CGbw_f(std::int32_t count, const point_rec* in, double scale_diff, const double* matrix,
            double dx, double dy, double dz, point_rec* out, qor_status* status) {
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
  if (!cgdatum::start(count, in, out, status)) return;
  if (matrix == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  double inv[9];
  if (!params_ok(scale_diff, matrix, dx, dy, dz) || !invert3(matrix, inv)) {
    *status = CG_E_DT_DOMAIN;
    for (std::int32_t i = 0; i < count; ++i) out[i].x = out[i].y = out[i].z = HUGE_VAL;
    return;
  }
  // X1 = M^-1 (X2 - T) / (1 + s)
  const double t[3] = {-dx, -dy, -dz};
  apply(count, in, 1 / (1 + scale_diff), inv, t, true, out, status);
}
