// Direct and inverse geodesic problems on an oblate ellipsoid, by the method of
// the auxiliary sphere with series in the third flattening (Karney 2013).
//
// Notation: beta reduced latitude, sigma arc length on the auxiliary sphere,
// omega spherical longitude, alpha azimuth, alpha0 the azimuth at the node,
// k^2 = e'^2 cos^2 alpha0 and eps = (sqrt(1+k^2)-1)/(sqrt(1+k^2)+1).
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/cg/cg_geod.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2;
constexpr int kOrder = 6;  // order of the series in eps
constexpr double kTol0 = DBL_EPSILON;
const double kTol1 = 200 * kTol0;
const double kTol2 = std::sqrt(kTol0);
const double kTolB = kTol0 * kTol2;
const double kXThresh = 1000 * kTol2;
const double kTiny = std::sqrt(DBL_MIN);
constexpr int kMaxNewton = 20;
constexpr int kMaxIter = kMaxNewton + DBL_MANT_DIG + 10;
// Largest eccentricity accepted: f just below 1/100, where the sixth-order
// series still give full double precision without a correction step.
constexpr double kMaxEcc = 0.14;

using Coeffs = std::array<double, kOrder + 1>;  // index 1..kOrder used

inline double sq(double x) { return x * x; }

inline void norm2(double& s, double& c) {
  const double r = std::hypot(s, c);
  s /= r;
  c /= r;
}

// sum_{l=1}^{n} c[l] sin(2 l sigma) by Clenshaw's recurrence, from sin and cos
// of sigma.
double sin_series(double s, double c, const double* coef, int n) {
  const double cos2 = 2 * (c - s) * (c + s);  // 2 cos(2 sigma)
  double b1 = 0, b2 = 0;
  for (int l = n; l >= 1; --l) {
    const double b0 = coef[l] + cos2 * b1 - b2;
    b2 = b1;
    b1 = b0;
  }
  return 2 * s * c * b1;  // b1 sin(2 sigma)
}

// A1 - 1 and the C1 coefficients (distance integral I1).
double a1m1(double e) {
  const double e2 = e * e;
  const double t = e2 * (1.0 / 4 + e2 * (1.0 / 64 + e2 / 256));
  return (t + e) / (1 - e);
}
void c1(double e, Coeffs& c) {
  const double e2 = e * e;
  double d = e;
  c[1] = d * (-1.0 / 2 + e2 * (3.0 / 16 - e2 / 32));
  d *= e;
  c[2] = d * (-1.0 / 16 + e2 * (1.0 / 32 - e2 * 9.0 / 2048));
  d *= e;
  c[3] = d * (-1.0 / 48 + e2 * 3.0 / 256);
  d *= e;
  c[4] = d * (-5.0 / 512 + e2 * 3.0 / 512);
  d *= e;
  c[5] = d * (-7.0 / 1280);
  d *= e;
  c[6] = d * (-7.0 / 2048);
}
// Coefficients of the reverted series sigma = tau + sum C1'_l sin(2 l tau).
void c1p(double e, Coeffs& c) {
  const double e2 = e * e;
  double d = e;
  c[1] = d * (1.0 / 2 + e2 * (-9.0 / 32 + e2 * 205.0 / 1536));
  d *= e;
  c[2] = d * (5.0 / 16 + e2 * (-37.0 / 96 + e2 * 1335.0 / 4096));
  d *= e;
  c[3] = d * (29.0 / 96 - e2 * 75.0 / 128);
  d *= e;
  c[4] = d * (539.0 / 1536 - e2 * 2391.0 / 2560);
  d *= e;
  c[5] = d * (3467.0 / 7680);
  d *= e;
  c[6] = d * (38081.0 / 61440);
}
// A2 - 1 and the C2 coefficients (integral I2 of the reduced length).
double a2m1(double e) {
  const double e2 = e * e;
  const double t = e2 * (-3.0 / 4 + e2 * (-7.0 / 64 - e2 * 11.0 / 256));
  return (t - e) / (1 + e);
}
void c2(double e, Coeffs& c) {
  const double e2 = e * e;
  double d = e;
  c[1] = d * (1.0 / 2 + e2 * (1.0 / 16 + e2 / 32));
  d *= e;
  c[2] = d * (3.0 / 16 + e2 * (1.0 / 32 + e2 * 35.0 / 1024));
  d *= e;
  c[3] = d * (5.0 / 48 + e2 * 5.0 / 256);
  d *= e;
  c[4] = d * (35.0 / 512 + e2 * 7.0 / 512);
  d *= e;
  c[5] = d * (63.0 / 1280);
  d *= e;
  c[6] = d * (77.0 / 2048);
}

struct Ellipsoid {
  double a, f, f1, e2, ep2, n, b, etol2;
  // A3 as a polynomial in eps (coefficients 0..5) and C3_l (l = 1..5) as
  // polynomials in eps (coefficients 1..5), both depending on n only.
  double a3x[6];
  double c3x[6][6];

  Ellipsoid(double a_, double ecc) : a(a_) {
    e2 = ecc * ecc;
    f1 = std::sqrt(1 - e2);
    f = e2 / (1 + f1);  // 1 - sqrt(1 - e^2) without cancellation
    ep2 = e2 / (1 - e2);
    n = f / (2 - f);
    b = a * f1;
    etol2 = 0.1 * kTol2 / std::sqrt(std::max(0.001, f) * std::min(1.0, 1 - f / 2) / 2);
    const double nn = n * n;
    a3x[0] = 1;
    a3x[1] = -(1.0 / 2 - n / 2);
    a3x[2] = -(1.0 / 4 + n / 8 - 3 * nn / 8);
    a3x[3] = -(1.0 / 16 + 3 * n / 16 + nn / 16);
    a3x[4] = -(3.0 / 64 + n / 32);
    a3x[5] = -3.0 / 128;
    for (auto& row : c3x) std::fill(std::begin(row), std::end(row), 0.0);
    c3x[1][1] = 1.0 / 4 - n / 4;
    c3x[1][2] = 1.0 / 8 - nn / 8;
    c3x[1][3] = 3.0 / 64 + 3 * n / 64 - nn / 64;
    c3x[1][4] = 5.0 / 128 + n / 64;
    c3x[1][5] = 3.0 / 128;
    c3x[2][2] = 1.0 / 16 - 3 * n / 32 + nn / 32;
    c3x[2][3] = 3.0 / 64 - n / 32 - 3 * nn / 64;
    c3x[2][4] = 3.0 / 128 + n / 128;
    c3x[2][5] = 5.0 / 256;
    c3x[3][3] = 5.0 / 192 - 3 * n / 64 + 5 * nn / 192;
    c3x[3][4] = 3.0 / 128 - 5 * n / 192;
    c3x[3][5] = 7.0 / 512;
    c3x[4][4] = 7.0 / 512 - 7 * n / 256;
    c3x[4][5] = 7.0 / 512;
    c3x[5][5] = 21.0 / 2560;
  }

  double a3(double e) const {
    double s = 0;
    for (int j = 5; j >= 0; --j) s = s * e + a3x[j];
    return s;
  }
  void c3(double e, Coeffs& c) const {
    c[0] = c[6] = 0;
    for (int l = 1; l <= 5; ++l) {
      double s = 0;
      for (int j = 5; j >= 1; --j) s = s * e + c3x[l][j];
      c[l] = s * e;
    }
  }
};

double eps_of_k2(double k2) { return k2 / (2 * (1 + std::sqrt(1 + k2)) + k2); }

// Distance s12 / b and reduced length m12 / b between sigma1 and sigma2.
void lengths(double e, double sig12, double ssig1, double csig1, double dn1, double ssig2,
             double csig2, double dn2, double* s12b, double* m12b) {
  Coeffs ca{}, cb{};
  c1(e, ca);
  c2(e, cb);
  const double a1 = a1m1(e), a2 = a2m1(e);
  const double b1 = sin_series(ssig2, csig2, ca.data(), kOrder) - sin_series(ssig1, csig1, ca.data(), kOrder);
  const double b2 = sin_series(ssig2, csig2, cb.data(), kOrder) - sin_series(ssig1, csig1, cb.data(), kOrder);
  if (s12b) *s12b = (1 + a1) * (sig12 + b1);
  if (m12b) {
    const double j12 = (a1 - a2) * sig12 + ((1 + a1) * b1 - (1 + a2) * b2);
    *m12b = dn2 * (csig1 * ssig2) - dn1 * (ssig1 * csig2) - csig1 * csig2 * j12;
  }
}

// The positive root k of k^4 + 2k^3 - (x^2 + y^2 - 1) k^2 - 2 y^2 k - y^2 = 0.
double astroid(double x, double y) {
  const double p = sq(x), q = sq(y), r = (p + q - 1) / 6;
  if (q == 0 && r <= 0) return 0;
  const double s = p * q / 4, r2 = sq(r), r3 = r * r2;
  const double disc = s * (s + 2 * r3);
  double u = r;
  if (disc >= 0) {
    double t3 = s + r3;
    t3 += t3 < 0 ? -std::sqrt(disc) : std::sqrt(disc);
    const double t = std::cbrt(t3);
    u += t + (t != 0 ? r2 / t : 0);
  } else {
    const double ang = std::atan2(std::sqrt(-disc), -(s + r3));
    u += 2 * r * std::cos(ang / 3);
  }
  const double v = std::sqrt(sq(u) + q);
  const double uv = u < 0 ? q / (v - u) : u + v;
  const double w = (uv - q) / (2 * v);
  return uv / (std::sqrt(uv + sq(w)) + w);
}

struct LambdaOut {
  double salp2, calp2, sig12, ssig1, csig1, ssig2, csig2, eps, dlam12;
};

// lambda12(alpha1) minus the wanted lambda12 (given by its sine and cosine),
// and its derivative with respect to alpha1.
double lambda12(const Ellipsoid& el, double sbet1, double cbet1, double dn1, double sbet2,
                double cbet2, double dn2, double salp1, double calp1, double slam120,
                double clam120, LambdaOut& o) {
  if (sbet1 == 0 && calp1 == 0) calp1 = -kTiny;  // off the equator, into the south
  const double salp0 = salp1 * cbet1;
  const double calp0 = std::hypot(calp1, salp1 * sbet1);
  o.ssig1 = sbet1;
  const double somg1 = salp0 * sbet1;
  o.csig1 = calp1 * cbet1;
  const double comg1 = o.csig1;
  norm2(o.ssig1, o.csig1);
  o.salp2 = cbet2 != cbet1 ? salp0 / cbet2 : salp1;
  o.calp2 = (cbet2 != cbet1 || std::fabs(sbet2) != -sbet1)
                ? std::sqrt(sq(calp1 * cbet1) + (cbet1 < -sbet1 ? (cbet2 - cbet1) * (cbet1 + cbet2)
                                                                : (sbet1 - sbet2) * (sbet1 + sbet2))) /
                      cbet2
                : std::fabs(calp1);
  o.ssig2 = sbet2;
  const double somg2 = salp0 * sbet2;
  o.csig2 = o.calp2 * cbet2;
  const double comg2 = o.csig2;
  norm2(o.ssig2, o.csig2);
  o.sig12 = std::atan2(std::max(0.0, o.csig1 * o.ssig2 - o.ssig1 * o.csig2),
                       o.csig1 * o.csig2 + o.ssig1 * o.ssig2);
  const double somg12 = std::max(0.0, comg1 * somg2 - somg1 * comg2);
  const double comg12 = comg1 * comg2 + somg1 * somg2;
  const double eta = std::atan2(somg12 * clam120 - comg12 * slam120, comg12 * clam120 + somg12 * slam120);
  o.eps = eps_of_k2(sq(calp0) * el.ep2);
  Coeffs c{};
  el.c3(o.eps, c);
  const double b312 = sin_series(o.ssig2, o.csig2, c.data(), kOrder - 1) -
                      sin_series(o.ssig1, o.csig1, c.data(), kOrder - 1);
  const double domg12 = -el.f * el.a3(o.eps) * salp0 * (o.sig12 + b312);
  if (o.calp2 == 0) {
    o.dlam12 = -2 * el.f1 * dn1 / sbet1;
  } else {
    double m12b;
    lengths(o.eps, o.sig12, o.ssig1, o.csig1, dn1, o.ssig2, o.csig2, dn2, nullptr, &m12b);
    o.dlam12 = m12b * el.f1 / (o.calp2 * cbet2);
  }
  return eta + domg12;
}

bool finite_point(const point_rec& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool shape_ok(double a, double ecc) {
  return std::isfinite(a) && a > 0 && std::isfinite(ecc) && ecc >= 0 && ecc <= kMaxEcc;
}

// Sine and cosine of the reduced latitude of phi, the pole exactly at the pole.
// Karney's AngRound: an angle below about 1e-18 radian (well below a
// nanometre on the ground) becomes 0, so that a point next to the equator
// goes the equatorial way; without it a latitude of 1e-300 gave a NaN
// distance.
double ang_round(double x) {
  constexpr double z = 1.0 / 16;
  const double y = std::fabs(x);
  const double w = y < z ? z - (z - y) : y;
  return std::copysign(w, x);
}

void reduced(const Ellipsoid& el, double phi, double& sbet, double& cbet) {
  const double sphi = std::sin(phi);
  const double cphi = std::fabs(phi) == kHalfPi ? 0.0 : std::cos(phi);
  sbet = el.f1 * sphi;
  cbet = cphi;
  norm2(sbet, cbet);
  cbet = std::max(kTiny, cbet);
}

}  // namespace

void CGgeodesic_inv(point_rec p1, point_rec p2, double a, double ecc, double* az1, double* az2,
                    double* s12, qor_status* status) {
  if (status == nullptr) return;
  if (az1 == nullptr || az2 == nullptr || s12 == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *az1 = *az2 = *s12 = HUGE_VAL;
  if (!shape_ok(a, ecc) || !finite_point(p1) || !finite_point(p2) || std::fabs(p1.y) > kHalfPi ||
      std::fabs(p2.y) > kHalfPi) {
    *status = CG_E_GEOD_DOMAIN;
    return;
  }
  const Ellipsoid el(a, ecc);

  // Longitude difference in [0, pi], the two ends and hemispheres arranged so
  // that lat1 <= 0 and |lat2| <= |lat1|; undone at the end.
  // Each longitude is reduced first: the difference of two huge ones would
  // overflow.
  double lon12 =
      std::remainder(std::remainder(p2.x, 2 * kPi) - std::remainder(p1.x, 2 * kPi), 2 * kPi);
  double lonsign = std::signbit(lon12) ? -1 : 1;
  lon12 = std::fabs(lon12);
  double slam12, clam12;
  if (kPi - lon12 <= 4 * DBL_EPSILON) {
    lon12 = kPi;
    slam12 = 0;
    clam12 = -1;
  } else {
    slam12 = std::sin(lon12);
    clam12 = std::cos(lon12);
  }
  double lat1 = ang_round(p1.y), lat2 = ang_round(p2.y);
  const int swapp = std::fabs(lat1) < std::fabs(lat2) ? -1 : 1;
  if (swapp < 0) {
    lonsign = -lonsign;
    std::swap(lat1, lat2);
  }
  const int latsign = lat1 < 0 ? 1 : -1;
  lat1 *= latsign;
  lat2 *= latsign;

  double sbet1, cbet1, sbet2, cbet2;
  reduced(el, lat1, sbet1, cbet1);
  reduced(el, lat2, sbet2, cbet2);
  // Equal |beta| must compare equal exactly for the symmetric cases below.
  if (cbet1 < -sbet1) {
    if (cbet2 == cbet1) sbet2 = std::copysign(sbet1, sbet2);
  } else if (std::fabs(sbet2) == -sbet1) {
    cbet2 = cbet1;
  }
  const double dn1 = std::sqrt(1 + el.ep2 * sq(sbet1));
  const double dn2 = std::sqrt(1 + el.ep2 * sq(sbet2));

  double sig12 = 0, s12x = 0, salp1 = 0, calp1 = 1, salp2 = 0, calp2 = 1;
  bool meridian = lat1 == -kHalfPi || slam12 == 0;
  bool converged = true;

  if (meridian) {
    // Along a meridian (through the pole when lon12 = pi).
    salp1 = slam12;
    calp1 = clam12;
    salp2 = 0;
    calp2 = 1;
    double ssig1 = sbet1, csig1 = calp1 * cbet1;
    double ssig2 = sbet2, csig2 = calp2 * cbet2;
    sig12 = std::atan2(std::max(0.0, csig1 * ssig2 - ssig1 * csig2), csig1 * csig2 + ssig1 * ssig2);
    double s12b, m12b;
    lengths(eps_of_k2(el.ep2), sig12, ssig1, csig1, dn1, ssig2, csig2, dn2, &s12b, &m12b);
    // Only a shortest line when no conjugate point lies between the ends.
    if (sig12 < 1 || m12b >= 0) {
      if (sig12 < 3 * kTiny) sig12 = s12b = 0;
      s12x = el.b * s12b;
    } else {
      meridian = false;
    }
  }

  if (!meridian && sbet1 == 0 && lon12 <= kPi * (1 - el.f)) {
    // Along the equator.
    salp1 = salp2 = 1;
    calp1 = calp2 = 0;
    s12x = el.a * lon12;
  } else if (!meridian) {
    // General case: find alpha1 so that lambda12(alpha1) is the wanted one.
    const double sbet12 = sbet2 * cbet1 - cbet2 * sbet1;
    const double cbet12 = cbet2 * cbet1 + sbet2 * sbet1;
    const double sbet12a = sbet2 * cbet1 + cbet2 * sbet1;
    const bool shortline = cbet12 >= 0 && sbet12 < 0.5 && cbet2 * lon12 < 0.5;
    double somg12 = slam12, comg12 = clam12, dnm = 1;
    if (shortline) {
      double sbetm2 = sq(sbet1 + sbet2);
      sbetm2 /= sbetm2 + sq(cbet1 + cbet2);
      dnm = std::sqrt(1 + el.ep2 * sbetm2);
      const double omg12 = lon12 / (el.f1 * dnm);
      somg12 = std::sin(omg12);
      comg12 = std::cos(omg12);
    }
    salp1 = cbet2 * somg12;
    calp1 = comg12 >= 0 ? sbet12 + cbet2 * sbet1 * sq(somg12) / (1 + comg12)
                        : sbet12a - cbet2 * sbet1 * sq(somg12) / (1 - comg12);
    const double ssig12 = std::hypot(salp1, calp1);
    const double csig12 = sbet1 * sbet2 + cbet1 * cbet2 * comg12;
    bool solved = false;
    if (shortline && ssig12 < el.etol2) {
      // Short line: the great-circle solution on a sphere of the mean radius
      // of curvature is already exact to rounding.
      salp2 = cbet1 * somg12;
      calp2 = sbet12 - cbet1 * sbet2 * (comg12 >= 0 ? sq(somg12) / (1 + comg12) : 1 - comg12);
      norm2(salp2, calp2);
      sig12 = std::atan2(ssig12, csig12);
      s12x = el.b * dnm * sig12;
      solved = true;
    } else if (!(std::fabs(el.n) > 0.1 || csig12 >= 0 ||
                 ssig12 >= 6 * std::fabs(el.n) * kPi * sq(cbet1))) {
      // Nearly antipodal: start from the astroid solution.
      const double lam12x = std::atan2(-slam12, -clam12);  // lon12 - pi
      const double k2 = sq(sbet1) * el.ep2;
      const double e = eps_of_k2(k2);
      const double lamscale = el.f * cbet1 * el.a3(e) * kPi;
      const double betscale = lamscale * cbet1;
      const double x = lam12x / lamscale;
      const double y = sbet12a / betscale;
      if (y > -kTol1 && x > -1 - kXThresh) {
        salp1 = std::min(1.0, -x);
        calp1 = -std::sqrt(1 - sq(salp1));
      } else {
        const double k = astroid(x, y);
        const double omg12a = lamscale * (-x * k / (1 + k));
        somg12 = std::sin(omg12a);
        comg12 = -std::cos(omg12a);
        salp1 = cbet2 * somg12;
        calp1 = sbet12a - cbet2 * sbet1 * sq(somg12) / (1 - comg12);
      }
    }
    if (!solved) {
      if (!(salp1 <= 0)) {
        norm2(salp1, calp1);
      } else {
        salp1 = 1;
        calp1 = 0;
      }
      // Newton's method on alpha1 inside a shrinking bracket (0, pi); a step
      // that would leave it is replaced by bisection.
      double salp1a = kTiny, calp1a = 1, salp1b = kTiny, calp1b = -1;
      bool tripn = false, tripb = false;
      LambdaOut o{};
      converged = false;
      for (int it = 0; it < kMaxIter; ++it) {
        const double v = lambda12(el, sbet1, cbet1, dn1, sbet2, cbet2, dn2, salp1, calp1, slam12,
                                  clam12, o);
        if (tripb || !(std::fabs(v) >= (tripn ? 8 : 1) * kTol0)) {
          converged = true;
          break;
        }
        if (v > 0 && (it > kMaxNewton || calp1 / salp1 > calp1b / salp1b)) {
          salp1b = salp1;
          calp1b = calp1;
        } else if (v < 0 && (it > kMaxNewton || calp1 / salp1 < calp1a / salp1a)) {
          salp1a = salp1;
          calp1a = calp1;
        }
        if (it < kMaxNewton && o.dlam12 > 0) {
          const double dalp1 = -v / o.dlam12;
          if (std::fabs(dalp1) < kPi) {
            const double sd = std::sin(dalp1), cd = std::cos(dalp1);
            const double nsalp1 = salp1 * cd + calp1 * sd;
            if (nsalp1 > 0) {
              calp1 = calp1 * cd - salp1 * sd;
              salp1 = nsalp1;
              norm2(salp1, calp1);
              tripn = std::fabs(v) <= 16 * kTol0;
              continue;
            }
          }
        }
        salp1 = (salp1a + salp1b) / 2;
        calp1 = (calp1a + calp1b) / 2;
        norm2(salp1, calp1);
        tripn = false;
        tripb = (std::fabs(salp1a - salp1) + (calp1a - calp1) < kTolB ||
                 std::fabs(salp1 - salp1b) + (calp1 - calp1b) < kTolB);
      }
      if (converged) {
        double s12b;
        lengths(o.eps, o.sig12, o.ssig1, o.csig1, dn1, o.ssig2, o.csig2, dn2, &s12b, nullptr);
        s12x = el.b * s12b;
        salp2 = o.salp2;
        calp2 = o.calp2;
      }
    }
  }
  if (!converged) {
    *status = CG_E_GEOD_NO_CONVERGENCE;
    return;
  }
  if (swapp < 0) {
    std::swap(salp1, salp2);
    std::swap(calp1, calp2);
  }
  salp1 *= swapp * lonsign;
  calp1 *= swapp * latsign;
  salp2 *= swapp * lonsign;
  calp2 *= swapp * latsign;
  *az1 = std::atan2(salp1, calp1);
  *az2 = std::atan2(salp2, calp2);
  *s12 = s12x;
  *status = CG_S_SUCCESS;
}

void CGgeodesic_dir(point_rec p1, double az1, double s12, double a, double ecc, point_rec* p2,
                    double* az2, qor_status* status) {
  if (status == nullptr) return;
  if (p2 == nullptr || az2 == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  p2->x = p2->y = p2->z = HUGE_VAL;
  *az2 = HUGE_VAL;
  if (!shape_ok(a, ecc) || !finite_point(p1) || std::fabs(p1.y) > kHalfPi || !std::isfinite(az1) ||
      !std::isfinite(s12)) {
    *status = CG_E_GEOD_DOMAIN;
    return;
  }
  const Ellipsoid el(a, ecc);
  double sbet1, cbet1;
  reduced(el, ang_round(p1.y), sbet1, cbet1);
  double salp1 = std::sin(az1), calp1 = std::cos(az1);
  // Azimuths that are whole multiples of 90 degrees exactly.
  if (std::fabs(salp1) < 4 * DBL_EPSILON) salp1 = 0;
  if (std::fabs(calp1) < 4 * DBL_EPSILON) calp1 = 0;
  const double salp0 = salp1 * cbet1;
  const double calp0 = std::hypot(calp1, salp1 * sbet1);
  double ssig1 = sbet1;
  const double somg1 = salp0 * sbet1;
  double csig1 = (sbet1 != 0 || calp1 != 0) ? cbet1 * calp1 : 1;
  const double comg1 = csig1;
  norm2(ssig1, csig1);

  const double e = eps_of_k2(sq(calp0) * el.ep2);
  Coeffs ca{}, cap{}, cc{};
  c1(e, ca);
  c1p(e, cap);
  el.c3(e, cc);
  const double b11 = sin_series(ssig1, csig1, ca.data(), kOrder);
  const double sb = std::sin(b11), cb = std::cos(b11);
  const double stau1 = ssig1 * cb + csig1 * sb;  // tau1 = sigma1 + B1(sigma1)
  const double ctau1 = csig1 * cb - ssig1 * sb;
  const double tau12 = s12 / (el.b * (1 + a1m1(e)));
  const double st = std::sin(tau12), ct = std::cos(tau12);
  const double b12 = -sin_series(stau1 * ct + ctau1 * st, ctau1 * ct - stau1 * st, cap.data(), kOrder);
  const double sig12 = tau12 - (b12 - b11);
  const double ssig12 = std::sin(sig12), csig12 = std::cos(sig12);
  const double ssig2 = ssig1 * csig12 + csig1 * ssig12;
  double csig2 = csig1 * csig12 - ssig1 * ssig12;

  const double sbet2 = calp0 * ssig2;
  double cbet2 = std::hypot(salp0, calp0 * csig2);
  if (cbet2 == 0) cbet2 = csig2 = kTiny;  // at a pole
  const double salp2 = salp0, calp2 = calp0 * csig2;
  const double somg2 = salp0 * ssig2, comg2 = csig2;
  const double sgn = std::copysign(1.0, salp0);
  // Unrolled spherical longitude, so that long lines keep their revolutions.
  const double omg12 = sgn * (sig12 - (std::atan2(ssig2, csig2) - std::atan2(ssig1, csig1)) +
                              (std::atan2(sgn * somg2, comg2) - std::atan2(sgn * somg1, comg1)));
  const double b31 = sin_series(ssig1, csig1, cc.data(), kOrder - 1);
  const double b32 = sin_series(ssig2, csig2, cc.data(), kOrder - 1);
  const double lam12 = omg12 - el.f * el.a3(e) * salp0 * (sig12 + (b32 - b31));

  double lon2 = std::remainder(std::remainder(p1.x, 2 * kPi) + lam12, 2 * kPi);
  if (lon2 >= kPi) lon2 -= 2 * kPi;
  p2->x = lon2;
  p2->y = std::atan2(sbet2, el.f1 * cbet2);
  p2->z = p1.z;
  *az2 = std::atan2(salp2, calp2);
  *status = CG_S_SUCCESS;
}
