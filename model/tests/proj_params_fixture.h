// Records for the construction, perspective and space oblique Mercator
// parameter tests: GRS 1980, display in degrees and metres, xyz in km.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/cs_rec.h"
#include "model/param_pattern.h"
#include "model/tests/test_units.h"

namespace proj_params_test {

constexpr double kDeg = 0.017453292519943295;
constexpr double kA = 6378137.0;
constexpr double kFinv = 298.257222101;

inline cs_rec grs80(std::int16_t cs_type) {
  cs_rec r{};
  r.cs_type = cs_type;
  r.proj_alg = cs_type;
  r.a = kA;
  const double f = 1.0 / kFinv;
  r.ecc_sq = 2 * f - f * f;
  r.ecc = std::sqrt(r.ecc_sq);
  r.srf = 1.0;
  r.R = kA;
  auto slot = [&](std::int16_t s, const char* name, double factor) {
    std::strcpy(r.fmt.slot_name[s], name);
    r.fmt.slot_factor[s] = factor;
  };
  slot(FMT_SLOT_GEO, "deg", kDeg);
  slot(FMT_SLOT_ANG, "deg", kDeg);
  slot(FMT_SLOT_PROJ, "m", 1.0);
  slot(FMT_SLOT_HGT, "m", 1.0);
  slot(FMT_SLOT_DIS, "m", 1.0);
  slot(FMT_SLOT_XYZ, "km", 1000.0);
  r.fmt.geo_prec = 9;
  r.fmt.ang_prec = 9;
  r.fmt.proj_prec = 4;
  r.fmt.hgt_prec = 4;
  r.fmt.dis_prec = 4;
  r.fmt.xyz_prec = 6;
  return r;
}

inline bool same(const cs_rec& a, const cs_rec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using key_in_fn = void (*)(char*, cs_rec*, qor_status*);
using format_fn = void (*)(const cs_rec*, char*, qor_status*);

// The text a formatter writes for the record, or "" when it refuses.
inline std::string shown(format_fn format, const cs_rec& rec) {
  char text[QOR_PARAM_TEXT_SIZE] = {};
  qor_status st = 0;
  format(&rec, text, &st);
  return qor_ok(st) ? text : "";
}

// Keys text into rec; returns the status, leaves the rewritten text in *out.
inline qor_status key(key_in_fn key_in, const char* text, cs_rec* rec, std::string* out = nullptr) {
  char buf[QOR_PARAM_TEXT_SIZE] = {};
  std::strncpy(buf, text, sizeof buf - 1);
  qor_status st = 0;
  key_in(buf, rec, &st);
  if (out) *out = buf;
  return st;
}

class ProjParams : public testing::Test {
 protected:
  shipped_units units_;
};

}  // namespace proj_params_test
