// The coordinate systems of the command tests, the key-in fuzz target and
// the transcript fixtures, built through the model's projection selection
// and the engine's constants (the systems of tools/refdata/commands.sh):
//   primary   UTM zone 15 north on GRS 80
//   secondary UTM zone 15 north on Clarke 1866
//   datum     Bursa-Wolf, geocentric translation +8 -160 -176 m
// Display formats: degrees with 9 decimals, metres with 4, angles with 7.
#pragma once

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/proj_engine.h"
#include "model/cs_rec.h"
#include "model/cs_types.h"
#include "model/dt_rec.h"
#include "model/projection_select.h"

namespace cmdsys {

inline constexpr double kDeg = std::numbers::pi / 180.0;
inline constexpr double kGrs80A = 6378137.0;
inline constexpr double kGrs80B = 6378137.0 * (1 - 1 / 298.257222101);
inline constexpr double kClarke66A = 6378206.4;
inline constexpr double kClarke66B = 6356583.8;

inline void set_slot(cs_fmt_rec& f, int slot, const char* name, double factor) {
  std::strcpy(f.slot_name[slot], name);
  f.slot_factor[slot] = factor;
}

// A UTM zone 15 north record on the ellipsoid (a, b) with uor_per_m design
// units per metre; mode is that of QORcalc_cs_constants. The status is the
// first failure, if any.
inline cs_rec utm15(double a, double b, double uor_per_m, std::int16_t mode, qor_status* status) {
  cs_rec r{};
  r.cs_type = CS_TYPE_GEOGRAPHIC;
  r.proj_alg = CS_TYPE_GEOGRAPHIC;
  r.a = a;
  r.ecc_sq = 1.0 - (b / a) * (b / a);
  r.ecc = std::sqrt(r.ecc_sq);
  r.R = a;
  r.srf = 1.0;
  r.map_scale = 1.0;
  set_slot(r.fmt, FMT_SLOT_GEO, "deg", kDeg);
  set_slot(r.fmt, FMT_SLOT_PROJ, "m", 1.0);
  set_slot(r.fmt, FMT_SLOT_HGT, "m", 1.0);
  set_slot(r.fmt, FMT_SLOT_XYZ, "m", 1.0);
  set_slot(r.fmt, FMT_SLOT_DIS, "m", 1.0);
  set_slot(r.fmt, FMT_SLOT_ANG, "deg", kDeg);
  r.fmt.geo_prec = 9;
  r.fmt.proj_prec = 4;
  r.fmt.hgt_prec = 3;
  r.fmt.xyz_prec = 4;
  r.fmt.dis_prec = 4;
  r.fmt.ang_prec = 7;
  QORselect_projection(CS_TYPE_UTM, &r, status);
  if (!qor_ok(*status)) return r;
  r.uor_per_m = uor_per_m;
  r.uor_per_m_z = uor_per_m;
  r.dgn_unit_code = 1;    // master units: the first linear unit, metres
  r.sub_per_master = static_cast<std::int32_t>(uor_per_m);  // centimetres for 100
  r.uor_per_sub = 1;
  r.dgn_z_unit_code = 1;  // heights in the design file: metres
  QORcalc_cs_constants(&r, mode, status);
  return r;
}

// The datum transformation from the primary to the secondary.
inline dt_rec bursa_wolf() {
  dt_rec d{};
  d.model = DT_BURSA_WOLF;
  d.space = DT_SPACE_GEOCENTRIC;
  d.prm.bw.delta_x = 8;
  d.prm.bw.delta_y = -160;
  d.prm.bw.delta_z = -176;
  d.prm.bw.rot[0] = d.prm.bw.rot[4] = d.prm.bw.rot[8] = 1.0;
  return d;
}

}  // namespace cmdsys
