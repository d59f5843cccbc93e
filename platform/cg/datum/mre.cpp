// Multiple regression equations: latitude, longitude and height shifts as
// polynomials in the scaled offsets from a model centre.
#include <cmath>
#include <numbers>

#include "platform/cg/datum/datum_internal.h"

namespace {

constexpr double kArcsec = std::numbers::pi / 648000;
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr int kMaxIter = 50;

struct Terms {
  const double* c;  // (i, j, coefficient) triples
  int n;
  double eval(const double* upow, const double* vpow) const {
    double s = 0;
    for (int t = 0; t < n; ++t)
      s += c[3 * t + 2] * upow[static_cast<int>(c[3 * t])] * vpow[static_cast<int>(c[3 * t + 1])];
    return s;
  }
};

bool terms_ok(const double* c, std::int32_t n, int max_power) {
  if (n < 0 || n > CG_MRE_MAX_TERMS) return false;
  if (n > 0 && c == nullptr) return false;
  for (int t = 0; t < n; ++t) {
    const double i = c[3 * t], j = c[3 * t + 1];
    if (!(i >= 0 && i <= max_power && i == std::floor(i))) return false;
    if (!(j >= 0 && j <= max_power && j == std::floor(j))) return false;
    if (!std::isfinite(c[3 * t + 2])) return false;
  }
  return true;
}

struct Model {
  double lat_m, lon_m, k;
  int max_power;
  Terms lat, lon, h;
  // Shifts (radians, radians, metres) at p.
  point_rec shift(const point_rec& p) const {
    double up[CG_MRE_MAX_POWER + 1], vp[CG_MRE_MAX_POWER + 1];
    const double u = k * (p.y - lat_m), v = k * (p.x - lon_m);
    up[0] = vp[0] = 1;
    for (int e = 1; e <= max_power; ++e) {
      up[e] = up[e - 1] * u;
      vp[e] = vp[e - 1] * v;
    }
    return {lon.eval(up, vp) * kArcsec, lat.eval(up, vp) * kArcsec, h.eval(up, vp)};
  }
};

}  // namespace

void CGmre(std::int32_t count, std::int32_t flag, std::int16_t max_power, std::int32_t n_lat,
           std::int32_t n_lon, std::int32_t n_h, double lat_m, double lon_m, double k,
           const double* coef_lat, const double* coef_lon, const double* coef_h,
           const point_rec* in, point_rec* out, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status, true);
  if (!cgdatum::start(count, in, out, status)) return;
  qor_status bad = 0;
  if ((flag != 0 && flag != 1) || max_power < 0 || max_power > CG_MRE_MAX_POWER ||
      !terms_ok(coef_lat, n_lat, max_power) || !terms_ok(coef_lon, n_lon, max_power) ||
      !terms_ok(coef_h, n_h, max_power))
    bad = CG_E_DT_BAD_MODEL;
  else if (!std::isfinite(lat_m) || !std::isfinite(lon_m) || !std::isfinite(k))
    bad = CG_E_DT_DOMAIN;
  const Model m{lat_m, lon_m, k, max_power, {coef_lat, n_lat}, {coef_lon, n_lon}, {coef_h, n_h}};
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    if (bad != 0 || !cgdatum::finite3(p) || std::fabs(p.y) > kHalfPi) {
      cgdatum::fail_xy(p, &out[i], status, bad != 0 ? bad : CG_E_DT_DOMAIN);
      continue;
    }
    if (flag == 1) {
      const point_rec d = m.shift(p);
      out[i] = {p.x + d.x, p.y + d.y, p.z + d.z};
      continue;
    }
    // Reverse: q + shift(q) = p; an iterate that leaves the finite numbers fails.
    point_rec q;
    const bool closed = cgdatum::reverse_shift(
        [&m](const point_rec& at) { return m.shift(at); }, p, kMaxIter,
        [](point_rec& at) { return cgdatum::finite3(at); }, q);
    if (!closed) {
      cgdatum::fail_xy(p, &out[i], status, CG_E_DT_NO_CONVERGENCE);
      continue;
    }
    out[i] = q;
  }
}
