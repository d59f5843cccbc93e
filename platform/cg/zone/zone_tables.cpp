/*  Zone tables and the fixed parameters of the national and regional grids
 *  (sources and deviations in cg_zone.h).
 *
 *  The state plane zones come from the catalogue at every call; the other
 *  grids are published constants. Outputs are written only when the whole
 *  answer is known, so a failure leaves the caller's record as it was.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <string>

#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_zone.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Degrees, minutes, seconds to radians (the sign applies to the whole).
constexpr double dms(double d, double m, double s) {
  return (d < 0 ? -1 : 1) * ((d < 0 ? -d : d) + m / 60.0 + s / 3600.0) * kDeg;
}

// The zone number of a text such as "%d" writes: blanks around an optional
// sign and digits, within 16 bits.
bool parse_zone(const char* text, std::int16_t* zone) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(start, &end, 10);
  if (errno != 0 || v < INT16_MIN || v > INT16_MAX) return false;
  for (p = end; *p == ' ' || *p == '\t'; ++p) {
  }
  if (*p != '\0') return false;
  *zone = static_cast<std::int16_t>(v);
  return true;
}

qor_status zone_lookup(const char* path, std::int16_t edition, const char* text,
                       std::int16_t* kind, double* lon0, double* lat0, double* false_east,
                       double* false_north, double* srf, double* stp1, double* stp2,
                       double* stp1b, double* stp2b, double* az) {
  if (!kind || !lon0 || !lat0 || !false_east || !false_north || !srf || !stp1 || !stp2 ||
      !stp1b || !stp2b || !az)
    return CG_E_BAD_ARGUMENT;
  std::int16_t zone = 0;
  if (!parse_zone(text, &zone)) return CG_E_ZONE_TEXT;
  cg_spcs_prm p{};
  qor_status s = 0;
  CGspcs_zone_prm(path, edition, zone, &p, &s);
  if (!qor_ok(s)) return s;
  // The pair of the zone kind: parallels, centre, or nothing.
  double first = 0, second = 0;
  if (p.kind == CG_SPCS_LAMBERT) {
    first = p.stp1 * kDeg;
    second = p.stp2 * kDeg;
  } else if (p.kind == CG_SPCS_OBLIQUE) {
    first = p.lon0 * kDeg;
    second = p.lat0 * kDeg;
  }
  *kind = p.kind;
  *lon0 = p.lon0 * kDeg;
  *lat0 = p.lat0 * kDeg;
  *false_east = p.false_east;
  *false_north = p.false_north;
  *srf = p.k0;
  *stp1 = first;
  *stp2 = second;
  *stp1b = first;
  *stp2b = second;
  *az = p.kind == CG_SPCS_OBLIQUE ? p.azimuth * kDeg : 0.0;
  return CG_S_SUCCESS;
}

// The catalogue of the installation folder named by QORDIR.
qor_status installed_zone(std::int16_t edition, const char* text, std::int16_t* kind,
                          double* lon0, double* lat0, double* false_east, double* false_north,
                          double* srf, double* stp1, double* stp2, double* stp1b,
                          double* stp2b, double* az) {
  const char* dir = std::getenv("QORDIR");
  if (!dir || !*dir) return CG_E_ZONE_FOLDER;
  const std::string path = std::string(dir) + "/cfg/pf/spcs.pf";
  return zone_lookup(path.c_str(), edition, text, kind, lon0, lat0, false_east, false_north,
                     srf, stp1, stp2, stp1b, stp2b, az);
}

template <class F>
void guarded(qor_status* status, F&& f) {
  if (!status) return;
  try {
    *status = f();
  } catch (const std::bad_alloc&) {
    *status = CG_E_NO_MEMORY;
  }
}

}  // namespace

extern "C" {

void CGspcs27(const char* zone, std::int16_t* kind, double* lon0, double* lat0,
              double* false_east, double* false_north, double* srf, double* stp1, double* stp2,
              double* stp1b, double* stp2b, double* az, qor_status* status) {
  guarded(status, [&] {
    return installed_zone(0, zone, kind, lon0, lat0, false_east, false_north, srf, stp1, stp2,
                          stp1b, stp2b, az);
  });
}

void CGspcs83(const char* zone, std::int16_t* kind, double* lon0, double* lat0,
              double* false_east, double* false_north, double* srf, double* stp1, double* stp2,
              double* stp1b, double* stp2b, double* az, qor_status* status) {
  guarded(status, [&] {
    return installed_zone(1, zone, kind, lon0, lat0, false_east, false_north, srf, stp1, stp2,
                          stp1b, stp2b, az);
  });
}

void CGspcs_zone(const char* path, std::int16_t edition, const char* zone, std::int16_t* kind,
                 double* lon0, double* lat0, double* false_east, double* false_north,
                 double* srf, double* stp1, double* stp2, double* stp1b, double* stp2b,
                 double* az, qor_status* status) {
  guarded(status, [&] {
    return zone_lookup(path, edition, zone, kind, lon0, lat0, false_east, false_north, srf,
                       stp1, stp2, stp1b, stp2b, az);
  });
}

void CGups(std::int16_t south, double* lon0, double* lat0, double* false_east,
           double* false_north, double* srf, qor_status* status) {
  if (!status) return;
  if (!lon0 || !lat0 || !false_east || !false_north || !srf) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (south != 0 && south != 1) {
    *status = CG_E_ZONE_HEMI;
    return;
  }
  *lon0 = 0;
  *lat0 = south ? -std::numbers::pi / 2 : std::numbers::pi / 2;
  *false_east = 2000000;
  *false_north = 2000000;
  *srf = 0.994;
  *status = CG_S_SUCCESS;
}

void CGuk_n_grid(double* lon0, double* lat0, double* false_east, double* false_north,
                 double* srf, qor_status* status) {
  if (!status) return;
  if (!lon0 || !lat0 || !false_east || !false_north || !srf) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *lon0 = -2 * kDeg;
  *lat0 = 49 * kDeg;
  *false_east = 400000;
  *false_north = -100000;
  *srf = 0.9996012717;
  *status = CG_S_SUCCESS;
}

void CGn_zeal_param(double* lon0, double* lat0, double* false_east, double* false_north,
                    double* srf, qor_status* status) {
  if (!status) return;
  if (!lon0 || !lat0 || !false_east || !false_north || !srf) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *lon0 = 173 * kDeg;
  *lat0 = -41 * kDeg;
  *false_east = 2510000;
  *false_north = 6023150;
  *srf = 1.0;
  *status = CG_S_SUCCESS;
}

void CGlab_param(double* lon0, double* lat0, double* az, double* false_east,
                 double* false_north, double* srf, qor_status* status) {
  if (!status) return;
  if (!lon0 || !lat0 || !az || !false_east || !false_north || !srf) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *lon0 = dms(46, 26, 14.025);
  *lat0 = dms(-18, 54, 0);
  *az = dms(18, 54, 0);
  *false_east = 400000;
  *false_north = 800000;
  *srf = 0.9995;
  *status = CG_S_SUCCESS;
}

void CGbipocc_param(double* lon_a, double* lat_a, double* lat_b, double* pole_dist,
                    double* stp1, double* stp2, double* false_east, double* false_north,
                    double* lon0, double* lat0, qor_status* status) {
  if (!status) return;
  if (!lon_a || !lat_a || !lat_b || !pole_dist || !stp1 || !stp2 || !false_east ||
      !false_north || !lon0 || !lat0) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  const double la = -110 * kDeg, pa = -20 * kDeg;
  const double lb = dms(-19, 59, 36), pb = 45 * kDeg;
  // The point halfway along the great circle from A to B: the normalised
  // sum of the two unit vectors.
  const double x = std::cos(pa) * std::cos(la) + std::cos(pb) * std::cos(lb);
  const double y = std::cos(pa) * std::sin(la) + std::cos(pb) * std::sin(lb);
  const double z = std::sin(pa) + std::sin(pb);
  *lon_a = la;
  *lat_a = pa;
  *lat_b = pb;
  *pole_dist = 104 * kDeg;
  *stp1 = 31 * kDeg;
  *stp2 = 73 * kDeg;
  *false_east = 0;
  *false_north = 0;
  *lon0 = std::atan2(y, x);
  *lat0 = std::atan2(z, std::hypot(x, y));
  *status = CG_S_SUCCESS;
}

}  // extern "C"
