// Test helpers for the projection parameters and selection: a record on
// GRS 1980 with a geographic display in degrees, QORDIR for one test, and
// the recorded tab-separated tables.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/cs_rec.h"
#include "model/tests/test_units.h"
#include "platform/cg/tests/refdata.h"

inline constexpr double kDeg = std::numbers::pi / 180.0;

inline cs_rec grs80_rec(std::int16_t cs_type = 6) {
  cs_rec r{};
  r.cs_type = cs_type;
  r.proj_alg = cs_type;
  r.ellip_num = 10;
  r.a = 6378137.0;
  const double f = 1.0 / 298.257222101;
  r.ecc_sq = 2 * f - f * f;
  r.ecc = std::sqrt(r.ecc_sq);
  r.srf = 1.0;
  r.map_scale = 1.0;
  r.R = r.a;
  std::strcpy(r.fmt.slot_name[FMT_SLOT_GEO], "deg");
  r.fmt.slot_factor[FMT_SLOT_GEO] = kDeg;
  r.fmt.geo_prec = 6;
  std::strcpy(r.fmt.slot_name[FMT_SLOT_PROJ], "m");
  r.fmt.slot_factor[FMT_SLOT_PROJ] = 1.0;
  r.fmt.proj_prec = 3;
  std::strcpy(r.fmt.slot_name[FMT_SLOT_DIS], "m");
  r.fmt.slot_factor[FMT_SLOT_DIS] = 1.0;
  r.fmt.dis_prec = 3;
  return r;
}

inline bool same_rec(const cs_rec& a, const cs_rec& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sets QORDIR (or unsets it, for nullptr) for one scope.
class qordir_scope {
 public:
  explicit qordir_scope(const char* value) {
    if (const char* old = std::getenv("QORDIR")) old_ = old, had_ = true;
    if (value)
      ::setenv("QORDIR", value, 1);
    else
      ::unsetenv("QORDIR");
  }
  ~qordir_scope() {
    if (had_)
      ::setenv("QORDIR", old_.c_str(), 1);
    else
      ::unsetenv("QORDIR");
  }
  qordir_scope(const qordir_scope&) = delete;
  qordir_scope& operator=(const qordir_scope&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

// The recorded tables are read with the library tests' reader.
using tsv_row = cgtest::NamedRow;
inline std::vector<tsv_row> read_tsv(const std::string& path) { return cgtest::read_named_tsv(path); }

inline double tsv_num(const std::string& s, double fallback = 0.0) {
  return s.empty() ? fallback : std::strtod(s.c_str(), nullptr);
}
