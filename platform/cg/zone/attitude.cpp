/*  Camera attitude: tilt, swing and azimuth to and from sequential
 *  rotations, in the local horizontal or the geocentric frame (matrices and
 *  conventions in cg_zone.h).
 *
 *  Glossary: M the 3x3 rotation matrix row by row, m[i][j]; t tilt, s swing,
 *  a azimuth; w omega, p phi, k kappa; R the geocentric-to-local rotation.
 */
#include <cmath>
#include <numbers>

#include "platform/cg/cg_zone.h"

namespace {

using mat = double[3][3];

constexpr double kTwoPi = 2 * std::numbers::pi;
// Below this, sin(phi) or sin(tilt) of a rotation matrix is taken as 0: the
// two angles about the same axis then cannot be told apart.
constexpr double kGimbal = 1e-15;

double wrap_2pi(double x) {
  x = std::fmod(x, kTwoPi);
  if (x < 0) x += kTwoPi;
  return x >= kTwoPi ? 0.0 : x;
}

void tsa_matrix(double t, double s, double a, mat m) {
  const double ct = std::cos(t), st = std::sin(t), cs = std::cos(s), ss = std::sin(s),
               ca = std::cos(a), sa = std::sin(a);
  m[0][0] = -cs * ca - ss * ct * sa;
  m[0][1] = cs * sa - ss * ct * ca;
  m[0][2] = -ss * st;
  m[1][0] = ss * ca - cs * ct * sa;
  m[1][1] = -ss * sa - cs * ct * ca;
  m[1][2] = -cs * st;
  m[2][0] = -st * sa;
  m[2][1] = -st * ca;
  m[2][2] = ct;
}

void opk_matrix(double w, double p, double k, mat m) {
  const double cw = std::cos(w), sw = std::sin(w), cp = std::cos(p), sp = std::sin(p),
               ck = std::cos(k), sk = std::sin(k);
  m[0][0] = cp * ck;
  m[0][1] = sw * sp * ck + cw * sk;
  m[0][2] = -cw * sp * ck + sw * sk;
  m[1][0] = -cp * sk;
  m[1][1] = -sw * sp * sk + cw * ck;
  m[1][2] = cw * sp * sk + sw * ck;
  m[2][0] = sp;
  m[2][1] = -sw * cp;
  m[2][2] = cw * cp;
}

void matrix_to_opk(const mat m, double* w, double* p, double* k) {
  // atan2 rather than asin: exact to rounding also next to +-90 degrees.
  const double cp = std::hypot(m[2][1], m[2][2]);
  *p = std::atan2(m[2][0], cp);
  if (cp < kGimbal) {
    // phi at +-90 degrees: m01 = sin(k +- w), m11 = cos(k +- w).
    *w = 0;
    *k = std::atan2(m[0][1], m[1][1]);
  } else {
    *w = std::atan2(-m[2][1], m[2][2]);
    *k = std::atan2(-m[1][0], m[0][0]);
  }
}

void matrix_to_tsa(const mat m, double* t, double* s, double* a) {
  // atan2 rather than acos: exact to rounding also next to 0 and 180 degrees.
  const double st = std::hypot(m[0][2], m[1][2]);
  *t = std::atan2(st, m[2][2]);
  if (st < kGimbal) {
    // Tilt 0: m00 = -cos(s - a), m01 = -sin(s - a); tilt 180 degrees:
    // m00 = -cos(s + a), m01 = sin(s + a).
    *a = 0;
    *s = m[2][2] > 0 ? std::atan2(-m[0][1], -m[0][0]) : std::atan2(m[0][1], -m[0][0]);
  } else {
    *s = std::atan2(-m[0][2], -m[1][2]);
    *a = std::atan2(-m[2][0], -m[2][1]);
  }
  *s = wrap_2pi(*s);
  *a = wrap_2pi(*a);
}

// Geocentric to local horizontal at (lon0, lat0): rows east, north, up.
void local_frame(double lon0, double lat0, mat r) {
  const double cl = std::cos(lon0), sl = std::sin(lon0), cp = std::cos(lat0),
               sp = std::sin(lat0);
  r[0][0] = -sl, r[0][1] = cl, r[0][2] = 0;
  r[1][0] = -sp * cl, r[1][1] = -sp * sl, r[1][2] = cp;
  r[2][0] = cp * cl, r[2][1] = cp * sl, r[2][2] = sp;
}

// out = a b, or a b^T with `transpose`.
void product(const mat a, const mat b, bool transpose, mat out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int n = 0; n < 3; ++n) sum += a[i][n] * (transpose ? b[j][n] : b[n][j]);
      out[i][j] = sum;
    }
}

bool finite(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

}  // namespace

extern "C" {

void CGtsa_to_opk(double tilt, double swing, double azimuth, double* omega, double* phi,
                  double* kappa, qor_status* status) {
  if (!status) return;
  if (!omega || !phi || !kappa) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!finite(tilt, swing, azimuth)) {
    *status = CG_E_ATTITUDE;
    return;
  }
  mat m;
  tsa_matrix(tilt, swing, azimuth, m);
  matrix_to_opk(m, omega, phi, kappa);
  *status = CG_S_SUCCESS;
}

void CGopk_to_tsa(double omega, double phi, double kappa, double* tilt, double* swing,
                  double* azimuth, qor_status* status) {
  if (!status) return;
  if (!tilt || !swing || !azimuth) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!finite(omega, phi, kappa)) {
    *status = CG_E_ATTITUDE;
    return;
  }
  mat m;
  opk_matrix(omega, phi, kappa, m);
  matrix_to_tsa(m, tilt, swing, azimuth);
  *status = CG_S_SUCCESS;
}

void CGtsa_toWxWyWz(double tilt, double swing, double azimuth, double lon0, double lat0,
                    double* wx, double* wy, double* wz, qor_status* status) {
  if (!status) return;
  if (!wx || !wy || !wz) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!finite(tilt, swing, azimuth) || !finite(lon0, lat0, 0)) {
    *status = CG_E_ATTITUDE;
    return;
  }
  mat local, r, geo;
  tsa_matrix(tilt, swing, azimuth, local);
  local_frame(lon0, lat0, r);
  product(local, r, false, geo);
  matrix_to_opk(geo, wx, wy, wz);
  *status = CG_S_SUCCESS;
}

void CGWxWyWzto_tsa(double wx, double wy, double wz, double lon0, double lat0, double* tilt,
                    double* swing, double* azimuth, qor_status* status) {
  if (!status) return;
  if (!tilt || !swing || !azimuth) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!finite(wx, wy, wz) || !finite(lon0, lat0, 0)) {
    *status = CG_E_ATTITUDE;
    return;
  }
  mat geo, r, local;
  opk_matrix(wx, wy, wz, geo);
  local_frame(lon0, lat0, r);
  product(geo, r, true, local);
  matrix_to_tsa(local, tilt, swing, azimuth);
  *status = CG_S_SUCCESS;
}

}  // extern "C"
