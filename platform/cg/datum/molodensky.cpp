// Standard Molodensky transformation of geographic coordinates.
#include <cmath>
#include <numbers>

#include "platform/cg/datum/datum_internal.h"

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
constexpr int kMaxIter = 20;

struct Mol {
  double a, e2, f, da, df, dx, dy, dz;
};

bool mol_ok(const Mol& m, double ecc) {
  return std::isfinite(m.a) && m.a > 0 && std::isfinite(ecc) && ecc >= 0 && ecc < 1 &&
         std::isfinite(m.da) && std::isfinite(m.df) && std::isfinite(m.dx) && std::isfinite(m.dy) &&
         std::isfinite(m.dz);
}

// Shifts of (lon, lat, h) at p.
point_rec shift(const Mol& m, const point_rec& p) {
  const double sphi = std::sin(p.y), cphi = std::fabs(p.y) == kHalfPi ? 0.0 : std::cos(p.y);
  const double slam = std::sin(p.x), clam = std::cos(p.x);
  const double w2 = 1 - m.e2 * sphi * sphi;
  const double rn = m.a / std::sqrt(w2);
  const double rm = m.a * (1 - m.e2) / (w2 * std::sqrt(w2));
  const double b_a = 1 - m.f;  // b / a
  const double dphi = (-m.dx * sphi * clam - m.dy * sphi * slam + m.dz * cphi +
                       m.da * (rn * m.e2 * sphi * cphi) / m.a +
                       m.df * (rm / b_a + rn * b_a) * sphi * cphi) /
                      (rm + p.z);
  // At a pole longitude has no meaning and keeps its value.
  const double dlam = cphi == 0 ? 0.0 : (-m.dx * slam + m.dy * clam) / ((rn + p.z) * cphi);
  const double dh = m.dx * cphi * clam + m.dy * cphi * slam + m.dz * sphi - m.da * m.a / rn +
                    m.df * b_a * rn * sphi * sphi;
  return {dlam, dphi, dh};
}

bool point_ok(const point_rec& p) { return cgdatum::finite3(p) && std::fabs(p.y) <= kHalfPi; }

void run(bool inverse, double a, double ecc, double da, double df, double dx, double dy, double dz,
         std::int32_t count, const point_rec* in, point_rec* out, qor_status* status) {
  if (!cgdatum::start(count, in, out, status)) return;
  const Mol m{a, ecc * ecc, ecc * ecc / (1 + std::sqrt(1 - ecc * ecc)), da, df, dx, dy, dz};
  const bool good = mol_ok(m, ecc);
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    if (!good || !point_ok(p)) {
      cgdatum::fail_xy(p, &out[i], status, CG_E_DT_DOMAIN);
      continue;
    }
    if (!inverse) {
      const point_rec d = shift(m, p);
      out[i] = {p.x + d.x, std::fmax(-kHalfPi, std::fmin(kHalfPi, p.y + d.y)), p.z + d.z};
      continue;
    }
    // Find q with q + shift(q) = p, the latitude kept on the sphere.
    point_rec q;
    const bool closed = cgdatum::reverse_shift(
        [&m](const point_rec& at) { return shift(m, at); }, p, kMaxIter,
        [](point_rec& at) {
          at.y = std::fmax(-kHalfPi, std::fmin(kHalfPi, at.y));
          return true;
        },
        q);
    if (!closed) {
      cgdatum::fail_xy(p, &out[i], status, CG_E_DT_NO_CONVERGENCE);
      continue;
    }
    out[i] = q;
  }
}

}  // namespace

void CGmol_std_f(double a, double ecc, double delta_a, double delta_f, double dx, double dy,
                 double dz, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status, true);
  run(false, a, ecc, delta_a, delta_f, dx, dy, dz, count, in, out, status);
}

void CGmol_std_i(double a, double ecc, double delta_a, double delta_f, double dx, double dy,
                 double dz, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_DT_DOMAIN, status, true);
  run(true, a, ecc, delta_a, delta_f, dx, dy, dz, count, in, out, status);
}
