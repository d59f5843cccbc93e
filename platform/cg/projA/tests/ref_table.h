// Reference tables of the projection tests: rows recorded by
// tools/refdata/projA.py from PROJ and GeographicLib, and the checks that
// compare the library against them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cg/cg_proj_a.h"
#include "platform/cg/tests/refdata.h"

namespace projtest {

inline constexpr double kDeg = 3.14159265358979323846 / 180;

struct Ellipsoid {
  double a, f;
  double ecc() const { return std::sqrt(f * (2 - f)); }
};
inline constexpr Ellipsoid kWGS84{6378137.0, 1 / 298.257223563};
inline constexpr Ellipsoid kGRS80{6378137.0, 1 / 298.257222101};
inline constexpr Ellipsoid kClarke66{6378206.4, 1 / 294.978698214};
inline constexpr Ellipsoid kAiry{6377563.396, 1 / 299.3249646};
inline constexpr Ellipsoid kBessel{6377397.155, 1 / 299.1528128};
inline constexpr Ellipsoid kIntl{6378388.0, 1 / 297.0};

using PointFn = void (*)(const void* ctx, std::int32_t count, const point_rec* in, point_rec* out,
                         qor_status* st);

// One projection as the engine would drive it: constants computed, point
// routines bound, and the scaling E = fe + r u, N = fn + r v.
struct Bound {
  double a = 0, ecc = 0, r = 0, fe = 0, fn = 0;
  double c[16] = {};  // constants, family-specific
  void (*fwd)(const Bound&, std::int32_t, const point_rec*, point_rec*, qor_status*) = nullptr;
  void (*inv)(const Bound&, std::int32_t, const point_rec*, point_rec*, qor_status*) = nullptr;
  void (*scl)(const Bound&, std::int32_t, const point_rec*, point_rec*, qor_status*) = nullptr;
  double srf = 1, lon0 = 0, lat0 = 0;
};

// The frame of a binding: ellipsoid, scale factor srf (r = srf a), false
// easting and northing, origin in degrees. The family's constants and
// routines are the binder's to fill in.
inline Bound frame(const Ellipsoid& el, double lon0_deg, double lat0_deg, double srf, double fe,
                   double fn) {
  Bound b;
  b.a = el.a;
  b.ecc = el.ecc();
  b.srf = srf;
  b.r = srf * el.a;
  b.fe = fe;
  b.fn = fn;
  b.lon0 = lon0_deg * kDeg;
  b.lat0 = lat0_deg * kDeg;
  return b;
}

struct Row {
  double lon, lat, E, N, k, h, s;
  bool has_scale;
};

inline std::vector<Row> load_rows(const char* file, std::string_view command) {
  std::vector<Row> rows;
  for (const std::string& line :
       cgtest::data_lines(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/" + file)) {
    const auto tab = line.find('\t');
    if (line.compare(0, tab, command) != 0 || tab != command.size()) continue;
    std::istringstream ss(line.substr(tab + 1));
    Row r{};
    std::string k, h, s;
    ss >> r.lon >> r.lat >> r.E >> r.N >> k >> h >> s;
    r.has_scale = k != "-";
    if (r.has_scale) {
      r.k = std::stod(k);
      r.h = std::stod(h);
      r.s = std::stod(s);
    }
    rows.push_back(r);
  }
  return rows;
}

struct Tolerances {
  double fwd = 1e-3;     // metres
  double inv = 1e-3;     // metres, inverse of the reference plane point
  double round = 1e-4;   // metres, inverse of our own forward
  double scale = 1e-9;
  // Compare after the one translation that takes the first reference row
  // onto ours: for a reference whose false origin differs by an unknown
  // constant (PROJ's two-point oblique Mercator puts its origin at the
  // centre); every further row still checks the mapping.
  bool translate_to_first = false;
};

// Ground distance (metres) between two geographic points close together.
inline double ground_error(const Ellipsoid& el, double lon1, double lat1, double lon2,
                           double lat2) {
  const double e2 = el.f * (2 - el.f);
  const double s = std::sin(lat1), w2 = 1 - e2 * s * s;
  const double rho = el.a * (1 - e2) / (w2 * std::sqrt(w2)), nu = el.a / std::sqrt(w2);
  double dl = lon2 - lon1;
  dl = std::remainder(dl, 2 * 3.14159265358979323846);
  return std::hypot((lat2 - lat1) * rho, dl * nu * std::cos(lat1));
}

// Checks every row of `command` in `file` against the bound projection.
inline void check_table(const char* file, std::string_view command, const Ellipsoid& el,
                        const Bound& b, const Tolerances& tol = {}) {
  const std::vector<Row> rows = load_rows(file, command);
  ASSERT_FALSE(rows.empty()) << "no reference rows for " << command;
  double max_f = 0, max_i = 0, max_r = 0, max_s = 0;
  double dE = 0, dN = 0;
  if (tol.translate_to_first) {
    point_rec g{rows[0].lon * kDeg, rows[0].lat * kDeg, 0}, p{};
    qor_status st = 0;
    b.fwd(b, 1, &g, &p, &st);
    dE = b.fe + b.r * p.x - rows[0].E;
    dN = b.fn + b.r * p.y - rows[0].N;
  }
  for (Row row : rows) {
    row.E += dE;
    row.N += dN;
    SCOPED_TRACE(::testing::Message() << command << " at lon " << row.lon << " lat " << row.lat);
    point_rec g{row.lon * kDeg, row.lat * kDeg, 0};
    point_rec p{};
    qor_status st = 0;
    b.fwd(b, 1, &g, &p, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    const double E = b.fe + b.r * p.x, N = b.fn + b.r * p.y;
    const double ef = std::hypot(E - row.E, N - row.N);
    EXPECT_LE(ef, tol.fwd) << "E " << E << " ref " << row.E << " N " << N << " ref " << row.N;
    max_f = std::max(max_f, ef);

    point_rec q{(row.E - b.fe) / b.r, (row.N - b.fn) / b.r, 0}, gi{};
    b.inv(b, 1, &q, &gi, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    const double ei = ground_error(el, g.x, g.y, gi.x, gi.y);
    EXPECT_LE(ei, tol.inv);
    max_i = std::max(max_i, ei);

    point_rec gr{};
    b.inv(b, 1, &p, &gr, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    const double er = ground_error(el, g.x, g.y, gr.x, gr.y);
    EXPECT_LE(er, tol.round);
    max_r = std::max(max_r, er);

    if (row.has_scale && b.scl != nullptr) {
      point_rec sc{};
      b.scl(b, 1, &g, &sc, &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st;
      // relative to the factor where it exceeds 1
      const double dk = std::fabs(sc.x - row.k) / std::max(1.0, std::fabs(row.k));
      const double dh = std::fabs(sc.y - row.h) / std::max(1.0, std::fabs(row.h));
      const double ds = std::fabs(sc.z - row.s) / std::max(1.0, std::fabs(row.s));
      EXPECT_LE(dk, tol.scale) << "k " << sc.x << " ref " << row.k;
      EXPECT_LE(dh, tol.scale) << "h " << sc.y << " ref " << row.h;
      EXPECT_LE(ds, tol.scale) << "s " << sc.z << " ref " << row.s;
      max_s = std::max({max_s, dk, dh, ds});
    }
  }
  std::printf("[ accuracy ] %-90.90s rows %3zu fwd %.2e m inv %.2e m round %.2e m scale %.2e\n",
              std::string(command).c_str(), rows.size(), max_f, max_i, max_r, max_s);
}

}  // namespace projtest
