// The coordinate-system records of the engine's benchmarks: a zeroed record
// of one projection on one ellipsoid, 1000 design units per metre, with the
// constants of a primary.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/proj_engine.h"
#include "model/cs_rec.h"

inline cs_rec bench_record(std::int16_t alg, double a, double f, double lon0_deg, double lat0_deg,
                           double srf, double fe, double stp1_deg = 0, double stp2_deg = 0) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  cs_rec r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.cs_type = r.proj_alg = alg;
  r.a = r.R = a;
  r.ecc_sq = f * (2 - f);
  r.ecc = std::sqrt(r.ecc_sq);
  r.srf = srf;
  r.map_scale = 1.0;
  r.lon0 = lon0_deg * kDeg;
  r.lat0 = lat0_deg * kDeg;
  r.false_east = fe;
  r.uor_per_m = r.uor_per_m_z = 1000.0;
  r.version = CS_REC_VERSION;
  QORcs_set_f64<312>(r, stp1_deg * kDeg);
  QORcs_set_f64<320>(r, stp2_deg * kDeg);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  return r;
}
