// Shared mathematics of the special projection families: geocentric
// conversion, Gauss's conformal sphere, spherical direct problem.
#include "platform/cg/special/special_math.h"

namespace cgspecial {

void llh_to_xyz(double a, double e2, double lon, double lat, double h, double xyz[3]) {
  const double s = std::sin(lat), c = std::cos(lat);
  const double N = a / std::sqrt(1 - e2 * s * s);
  xyz[0] = (N + h) * c * std::cos(lon);
  xyz[1] = (N + h) * c * std::sin(lon);
  xyz[2] = (N * (1 - e2) + h) * s;
}

bool xyz_to_llh(double a, double e2, const double xyz[3], double& lon, double& lat, double& h) {
  const double x = xyz[0], y = xyz[1], z = xyz[2];
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  const double p = std::hypot(x, y);
  lon = (p == 0) ? 0.0 : std::atan2(y, x);
  if (p == 0 && z == 0) return false;  // the centre: no direction
  // Fixed-point iteration on the latitude; contracts by about e2 a step.
  double phi = std::atan2(z, p * (1 - e2));
  for (int it = 0; it < 40; ++it) {
    const double s = std::sin(phi);
    const double N = a / std::sqrt(1 - e2 * s * s);
    const double next = std::atan2(z + e2 * N * s, p);
    if (std::fabs(next - phi) < 1e-15) {
      phi = next;
      break;
    }
    phi = next;
  }
  const double s = std::sin(phi), c = std::cos(phi);
  const double N = a / std::sqrt(1 - e2 * s * s);
  h = (std::fabs(c) > 0.7) ? p / c - N : z / s - N * (1 - e2);
  lat = phi;
  return true;
}

gauss_sphere make_gauss(double e, double phic) {
  gauss_sphere g;
  g.e = e;
  const double e2 = e * e, s = std::sin(phic), c = std::cos(phic);
  g.expo = std::sqrt(1 + e2 * c * c * c * c / (1 - e2));
  const double Uc = std::asin(s / g.expo);
  g.k = std::tan(kPi / 4 + Uc / 2) /
        (std::pow(std::tan(kPi / 4 + phic / 2), g.expo) *
         std::pow((1 - e * s) / (1 + e * s), g.expo * e / 2));
  return g;
}

double gauss_lat(const gauss_sphere& g, double phi) {
  if (phi >= kHalfPi) return kHalfPi;
  if (phi <= -kHalfPi) return -kHalfPi;
  const double s = std::sin(phi);
  const double t = g.k * std::pow(std::tan(kPi / 4 + phi / 2), g.expo) *
                   std::pow((1 - g.e * s) / (1 + g.e * s), g.expo * g.e / 2);
  return 2 * std::atan(t) - kHalfPi;
}

bool gauss_inv_lat(const gauss_sphere& g, double U, double& phi) {
  if (U >= kHalfPi - 1e-15) {
    phi = kHalfPi;
    return true;
  }
  if (U <= -kHalfPi + 1e-15) {
    phi = -kHalfPi;
    return true;
  }
  const double base = std::pow(std::tan(kPi / 4 + U / 2) / g.k, 1 / g.expo);
  // Contracts by about e^2 a step: 1e-15 rad within a dozen steps.
  double p = U;
  for (int it = 0; it < 50; ++it) {
    const double s = std::sin(p);
    const double next = 2 * std::atan(base * std::pow((1 + g.e * s) / (1 - g.e * s), g.e / 2)) - kHalfPi;
    if (std::fabs(next - p) < 1e-15) {
      phi = next;
      return true;
    }
    p = next;
  }
  phi = p;
  return false;
}

void sphere_direct(double lat, double lon, double az, double c, double& lat2, double& lon2) {
  const double sl = std::sin(lat), cl = std::cos(lat);
  const double sc = std::sin(c), cc = std::cos(c);
  const double s2 = sl * cc + cl * sc * std::cos(az);
  const double n = cl * cc - sl * sc * std::cos(az), w = sc * std::sin(az);
  lat2 = std::atan2(s2, std::hypot(n, w));  // full precision near the poles
  lon2 = lon + std::atan2(w * cl, cc - sl * s2);
}

double sphere_azimuth(double lat1, double lon1, double lat2, double lon2) {
  const double dl = lon2 - lon1;
  return std::atan2(std::sin(dl) * std::cos(lat2),
                    std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dl));
}

}  // namespace cgspecial
