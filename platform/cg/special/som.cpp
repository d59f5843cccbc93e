/*  Space oblique Mercator (circular orbit, ellipsoid) and the orbits of the
 *  catalogue's satellites.
 *
 *  Source: Snyder 1987, USGS PP 1395, ch. 27 (the ellipsoidal form for a
 *  circular orbit: S, H, J, W, Q, T and the Fourier series of x and y in
 *  the transformed longitude, coefficients by Simpson's rule).
 *  Deviations: any number of Fourier terms (fourier) and Simpson nodes
 *  (simpson); elliptical orbits are refused. The inverse solves the two
 *  transformation equations by Newton's method instead of a closed form.
 *  Accuracy: with the terms and nodes of the catalogue orbits (4, 41) the
 *  series agree with PROJ's lsat within 1e-3 m along the track; round trips
 *  within 1e-4 m.
 *  Domain: latitudes below the orbit's extreme ground-track latitude plus
 *  some; near the pole of the orbit the transformed longitude is ill
 *  conditioned and the iterations report CG_E_SPECIAL_NO_CONVERGE.
 */
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/cg/special/special_math.h"

using namespace cgspecial;

namespace {

constexpr int kMaxTerms = 50;

struct som {
  double e2, J, W, Q, T, B, si, ci, p, lon0;
  int terms;
  const double* A;  // A_2k, k = 1..terms
  const double* C;  // C_2k-1
};

void SH(const som& m, double lam, double& S, double& H) {
  const double s2 = std::sin(lam) * std::sin(lam);
  S = m.p * m.si * std::cos(lam) * std::sqrt((1 + m.T * s2) / ((1 + m.W * s2) * (1 + m.Q * s2)));
  const double q = 1 + m.Q * s2;
  H = std::sqrt(q / (1 + m.W * s2)) * ((1 + m.W * s2) / (q * q) - m.p * m.ci);
}

double series_x(const som& m, double lam) {
  double s = m.B * lam;
  for (int k = 1; k <= m.terms; ++k) s += m.A[k - 1] * std::sin(2 * k * lam);
  return s;
}
double series_y(const som& m, double lam) {
  double s = 0;
  for (int k = 1; k <= m.terms; ++k) s += m.C[k - 1] * std::sin((2 * k - 1) * lam);
  return s;
}

// The transformed longitude of the point: lambda'' = atan2(cos i sin lt +
// (1 - e2) sin i tan phi, cos lt) + 2 pi m with lt = dlon + p lambda''; a
// fixed point (contracting by about p) continued without jumps from `start`.
bool solve_lpp(const som& m, double dlon, double phi, double start, double& lpp) {
  const double tp = std::tan(phi);
  double L = start;
  for (int it = 0; it < 200; ++it) {
    const double lt = dlon + m.p * L;
    double next = std::atan2(m.ci * std::sin(lt) + (1 - m.e2) * m.si * tp, std::cos(lt));
    next += 2 * kPi * std::round((L - next) / (2 * kPi));
    if (std::fabs(next - L) < 1e-14) {
      lpp = next;
      return true;
    }
    L = next;
  }
  return false;
}

double phipp_of(const som& m, double phi, double lt) {
  const double s = std::sin(phi), c = std::cos(phi);
  const double v = ((1 - m.e2) * m.ci * s - m.si * c * std::sin(lt)) / std::sqrt(1 - m.e2 * s * s);
  return std::asin(std::fmax(-1.0, std::fmin(1.0, v)));
}

qor_status forward(const som& m, std::int16_t offset, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > kHalfPi) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  if (std::fabs(p.y) > kHalfPi - 1e-12) {  // tan(phi) is unbounded at the poles
    fail_point(q);
    return CG_E_SPECIAL_SINGULAR;
  }
  const double dlon = std::remainder(p.x - m.lon0, 2 * kPi);
  const double centre = kPi + 2 * kPi * offset;
  // Start each candidate revolution at the middle of its descending half and
  // keep the converged solution nearest to the wanted one.
  double best = 0, best_d = HUGE_VAL;
  for (int r = -1; r <= 1; ++r) {
    double L;
    if (!solve_lpp(m, dlon, p.y, centre + 2 * kPi * r, L)) continue;
    const double d = std::fabs(L - centre);
    if (d < best_d) {
      best_d = d;
      best = L;
    }
  }
  if (!(best_d < HUGE_VAL)) {
    fail_point(q);
    return CG_E_SPECIAL_NO_CONVERGE;
  }
  const double lt = dlon + m.p * best;
  const double fpp = phipp_of(m, p.y, lt);
  double S, H;
  SH(m, best, S, H);
  const double root = std::sqrt(m.J * m.J + S * S);
  const double lt2 = std::log(std::tan(kPi / 4 + fpp / 2));
  if (!std::isfinite(lt2)) {
    fail_point(q);
    return CG_E_SPECIAL_SINGULAR;
  }
  q.x = series_x(m, best) - S / root * lt2;
  q.y = series_y(m, best) + m.J / root * lt2;
  return CG_S_SUCCESS;
}

qor_status inverse(const som& m, const point_rec& p, point_rec& q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    fail_point(q);
    return CG_E_SPECIAL_DOMAIN;
  }
  // lambda'' and the isometric V = ln tan(pi/4 + phi''/2) from x and y.
  double L = p.x / m.B, V = 0;
  bool done = false;
  for (int it = 0; it < 100 && !done; ++it) {
    double S, H;
    SH(m, L, S, H);
    const double root = std::sqrt(m.J * m.J + S * S);
    V = (p.y - series_y(m, L)) * root / m.J;
    const double next = (p.x + S / root * V - (series_x(m, L) - m.B * L)) / m.B;
    done = std::fabs(next - L) < 1e-14;
    L = next;
  }
  if (!done) {
    fail_point(q);
    return CG_E_SPECIAL_NO_CONVERGE;
  }
  const double fpp = 2 * std::atan(std::exp(V)) - kHalfPi;
  // Start from the spherical inverse rotation, then Newton on the two
  // transformation equations in (phi, lt).
  const double cf = std::cos(fpp), sf = std::sin(fpp), sl = std::sin(L), cl = std::cos(L);
  double lt = std::atan2(m.ci * cf * sl - m.si * sf, cf * cl);
  double phi = std::asin(std::fmax(-1.0, std::fmin(1.0, m.si * cf * sl + m.ci * sf)));
  auto resid = [&](double ph, double t, double& r1, double& r2) {
    const double a1 = std::atan2(m.ci * std::sin(t) + (1 - m.e2) * m.si * std::tan(ph), std::cos(t));
    r1 = std::remainder(a1 - L, 2 * kPi);
    r2 = phipp_of(m, ph, t) - fpp;
  };
  done = false;
  for (int it = 0; it < 50 && !done; ++it) {
    double r1, r2;
    resid(phi, lt, r1, r2);
    if (std::fabs(r1) < 1e-15 && std::fabs(r2) < 1e-15) break;
    const double h = 1e-7;
    double a1, a2, b1, b2;
    resid(phi + h, lt, a1, a2);
    resid(phi, lt + h, b1, b2);
    const double j11 = (a1 - r1) / h, j21 = (a2 - r2) / h, j12 = (b1 - r1) / h, j22 = (b2 - r2) / h;
    const double det = j11 * j22 - j12 * j21;
    if (!(std::fabs(det) > 1e-300)) break;
    const double dphi = (r1 * j22 - r2 * j12) / det, dlt = (j11 * r2 - j21 * r1) / det;
    phi -= dphi;
    lt -= dlt;
    done = std::fabs(dphi) < 1e-14 && std::fabs(dlt) < 1e-14;
  }
  double r1, r2;
  resid(phi, lt, r1, r2);
  if (!(std::fabs(r1) < 1e-12 && std::fabs(r2) < 1e-12) || std::fabs(phi) > kHalfPi) {
    fail_point(q);
    return CG_E_SPECIAL_NO_CONVERGE;
  }
  q.x = std::remainder(lt - m.p * L + m.lon0, 2 * kPi);
  q.y = phi;
  return CG_S_SUCCESS;
}

bool valid_orbit(double ecc, double incl, double p21, double e_orbit) {
  return std::isfinite(ecc) && ecc >= 0 && ecc < 1 && std::isfinite(incl) && std::isfinite(p21) &&
         p21 > 0 && p21 < 1 && e_orbit == 0 && std::fabs(std::sin(incl)) > 1e-9;
}

}  // namespace

extern "C" {

void CGsom_c(double ecc, double incl, double P2byP1, double e_orbit, double /*arg_perig*/,
             std::int16_t fourier, std::int16_t simpson, double* k1536, double* k1544,
             double* k1552, double* k1560, double* k1568, double* t1, double* t2, double* t3,
             double* t4, double* t5, double* t6, double* k1576, double* k1584, double* k1592,
             double* k1600, double* k1608, double* k1616, double* k1624, double* k1632,
             qor_status* status) {
  if (!status) return;
  double* outs[] = {k1536, k1544, k1552, k1560, k1568, t1, t2, t3, t4, t5, t6,
                    k1576, k1584, k1592, k1600, k1608, k1616, k1624, k1632};
  for (double* o : outs)
    if (!o) {
      *status = CG_E_BAD_ARGUMENT;
      return;
    }
  if (!valid_orbit(ecc, incl, P2byP1, e_orbit) || fourier < 1 || fourier > kMaxTerms ||
      simpson < 3 || simpson > 199 || simpson % 2 == 0) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const double e2 = ecc * ecc, si = std::sin(incl), ci = std::cos(incl);
  som m{};
  m.e2 = e2;
  m.si = si;
  m.ci = ci;
  m.p = P2byP1;
  m.J = (1 - e2) * (1 - e2) * (1 - e2);
  m.W = (1 - e2 * ci * ci) * (1 - e2 * ci * ci) / ((1 - e2) * (1 - e2)) - 1;
  m.Q = e2 * si * si / (1 - e2);
  m.T = e2 * si * si * (2 - e2) / ((1 - e2) * (1 - e2));
  // Simpson's rule on [0, pi/2] with simpson nodes.
  const int nodes = simpson, iv = nodes - 1;
  const double h = kHalfPi / iv;
  double b = 0, A[kMaxTerms] = {}, C[kMaxTerms] = {};
  for (int j = 0; j < nodes; ++j) {
    const double lam = j * h, w = (j == 0 || j == iv) ? 1 : (j % 2 ? 4 : 2);
    double S, H;
    SH(m, lam, S, H);
    const double root = std::sqrt(m.J * m.J + S * S);
    const double F = (H * m.J - S * S) / root, G = S * (H + m.J) / root;
    b += w * F;
    for (int k = 1; k <= fourier; ++k) {
      A[k - 1] += w * F * std::cos(2 * k * lam);
      C[k - 1] += w * G * std::cos((2 * k - 1) * lam);
    }
  }
  const double q = h / 3;
  m.B = (2 / kPi) * q * b;
  std::memset(t1, 0, kMaxTerms * sizeof(double));
  std::memset(t2, 0, kMaxTerms * sizeof(double));
  for (double* t : {t3, t4, t5, t6}) std::memset(t, 0, kMaxTerms * sizeof(double));
  for (int k = 1; k <= fourier; ++k) {
    t1[k - 1] = (4 / kPi) * q * A[k - 1] / (2 * k);
    t2[k - 1] = (4 / kPi) * q * C[k - 1] / (2 * k - 1);
  }
  *k1536 = m.J;
  *k1544 = m.W;
  *k1552 = m.Q;
  *k1560 = m.T;
  *k1568 = m.B;
  *k1576 = si;
  *k1584 = ci;
  *k1592 = P2byP1;
  *k1600 = e2;
  *k1608 = fourier;
  *k1616 = *k1624 = *k1632 = 0;
  *status = CG_S_SUCCESS;
}

void CGsom_f(std::int16_t orbit_offset, std::int16_t som_hemi, std::int16_t fourier, double lon0,
             double ecc, double incl, double P2byP1, double e_orbit, double /*arg_perig*/,
             double k1536, double k1544, double k1552, double k1560, double k1568,
             const double* t1, const double* t2, const double*, const double*, const double*,
             const double*, double, double, double, double, double, double, double, double,
             std::int32_t count, const point_rec* in, point_rec* out,
             std::int16_t /*som_orbit_given*/, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  if (!t1 || !t2) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!valid_orbit(ecc, incl, P2byP1, e_orbit) || fourier < 1 || fourier > kMaxTerms ||
      !(k1568 > 0) || !std::isfinite(lon0) || (som_hemi != 1 && som_hemi != -1)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const som m{ecc * ecc, k1536, k1544, k1552, k1560, k1568, std::sin(incl), std::cos(incl),
              P2byP1, lon0, fourier, t1, t2};
  for_points(count, in, out, status,
             [&](const point_rec& p, point_rec& q) { return forward(m, orbit_offset, p, q); });
}

void CGsom_i(std::int16_t fourier, double lon0, double ecc, double incl, double P2byP1,
             double e_orbit, double /*arg_perig*/, double k1536, double k1544, double k1552,
             double k1560, double k1568, const double* t1, const double* t2, const double*,
             const double*, const double*, const double*, double, double, double, double,
             double, double, double, double, std::int32_t count, const point_rec* in,
             point_rec* out, std::int16_t /*som_orbit_given*/, qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_SPECIAL_DOMAIN, status);
  if (!status) return;
  if (!t1 || !t2) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!valid_orbit(ecc, incl, P2byP1, e_orbit) || fourier < 1 || fourier > kMaxTerms ||
      !(k1568 > 0) || !std::isfinite(lon0)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  const som m{ecc * ecc, k1536, k1544, k1552, k1560, k1568, std::sin(incl), std::cos(incl),
              P2byP1, lon0, fourier, t1, t2};
  for_points(count, in, out, status,
             [&](const point_rec& p, point_rec& q) { return inverse(m, p, q); });
}

void CGsomps(std::int32_t paths, double incl, std::int16_t days, std::int16_t lam_cdeg,
             std::int16_t rows_desc, std::int32_t row, std::int32_t path, cg_som_orbit* orbit,
             std::int16_t* som_hemi, std::int16_t* orbit_offset, qor_status* status) {
  if (!status) return;
  if (!orbit || !som_hemi || !orbit_offset) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (paths < 1 || days < 1 || days >= paths || rows_desc < 1 || !std::isfinite(incl)) {
    *status = CG_E_SPECIAL_PARAMS;
    return;
  }
  if (path < 1 || path > paths || row < 1) {
    *status = CG_E_SAT_PATH_ROW;
    return;
  }
  constexpr double kGM = 3.986004418e14;  // m^3/s^2, the Earth's gravitational constant
  cg_som_orbit o{};
  o.P1 = 1440;
  o.P2byP1 = static_cast<double>(days) / paths;
  o.P2 = o.P1 * o.P2byP1;
  o.i = incl;
  const double n = o.P2 * 60 / (2 * kPi);
  o.a_orbit = std::cbrt(kGM * n * n);
  o.e_orbit = 0;
  o.arg_perig = 0;
  o.lon0 = std::remainder(lam_cdeg * kPi / 18000 - 2 * kPi * path / paths, 2 * kPi);
  o.fourier = 4;
  o.simpson = 41;
  o.som_orbit_given = 0;
  // The descending half crosses the equator at its middle row.
  *som_hemi = row <= (rows_desc + 1) / 2 ? -1 : 1;
  *orbit = o;
  *orbit_offset = 0;
  *status = CG_S_SUCCESS;
}

}  // extern "C"
