// Records and reference tables shared by the engine's tests.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/proj_engine.h"
#include "engine/transform.h"
#include "model/cs_rec.h"
#include "platform/cg/tests/refdata.h"

namespace etest {

constexpr double deg = 3.14159265358979323846 / 180.0;

struct ellipsoid {
  double a, f;
};
constexpr ellipsoid WGS84{6378137.0, 1 / 298.257223563};
constexpr ellipsoid GRS80{6378137.0, 1 / 298.257222101};
constexpr ellipsoid INTL{6378388.0, 1 / 297.0};

// A zeroed record of one projection, design units of 1000 per metre.
inline cs_rec make_rec(std::int16_t alg, ellipsoid el, double lon0_deg, double lat0_deg,
                       double srf, double fe, double fn) {
  cs_rec r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.cs_type = alg;
  r.proj_alg = alg;
  r.a = el.a;
  r.ecc_sq = el.f * (2 - el.f);
  r.ecc = std::sqrt(r.ecc_sq);
  r.R = el.a;
  r.srf = srf;
  r.map_scale = 1.0;
  r.lon0 = lon0_deg * deg;
  r.lat0 = lat0_deg * deg;
  r.false_east = fe;
  r.false_north = fn;
  r.uor_per_m = 1000.0;
  r.uor_per_m_z = 1000.0;
  r.version = CS_REC_VERSION;
  return r;
}

inline void set_parallels(cs_rec& r, double stp1_deg, double stp2_deg) {
  QORcs_set_f64<312>(r, stp1_deg * deg);
  QORcs_set_f64<320>(r, stp2_deg * deg);
}

// Rows of a tab-separated table; '#' lines skipped.
inline std::vector<std::vector<std::string>> read_tsv(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : cgtest::data_lines(path)) rows.push_back(cgtest::split(line));
  return rows;
}

}  // namespace etest
