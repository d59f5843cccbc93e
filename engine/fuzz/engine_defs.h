/*  Random coordinate-system definitions and points, for the engine's fuzz
 *  target and its property test: the non-finite contract.
 *
 *  A definition is made only through the model's public routines: a
 *  projection code selected with its defaults, an ellipsoid or datum, a
 *  sphere model, then a run of setter calls with values that are mostly
 *  ordinary and sometimes hostile (huge, tiny, NaN, infinite, at a pole).
 *  Then the constants, and points through every point routine of the
 *  engine: forward and inverse, the plane and projected conversions, the
 *  scale factors, the kinds of one system, the transformation chain to a
 *  second definition through a datum transformation, heights, geodesics.
 *
 *  The contract checked (QOR_FUZZ_REQUIRE): every result is either finite
 *  with a success or warning status, or the call answers a failure; a
 *  definition whose constants were computed with success has finite
 *  constants.
 *
 *  Everything is taken from a qor_fuzz_input, so the fuzz target drives it
 *  with libFuzzer's bytes and the property test with a seeded generator.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/datum_apply.h"
#include "engine/geodesy.h"
#include "engine/proj_engine.h"
#include "engine/transform.h"
#include "model/fuzz/fuzz_units.h"
#include "fuzz/fuzz_util.h"
#include "model/catalogues.h"
#include "model/cs_rec.h"
#include "model/dt_params.h"
#include "model/dt_rec.h"
#include "model/live_records.h"
#include "model/oblique_params.h"
#include "model/origin_params.h"
#include "model/persp_params.h"
#include "model/projection_select.h"
#include "model/som_params.h"
#include "model/sphere_params.h"
#include "model/uom.h"

namespace engine_defs {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// The environment the definitions need, once per process: QORDIR at the
// repository's installation folder and its units tables as the live ones.
inline void init_environment() { qor_fuzz_shipped_units(); }

// A record as the model starts one: GRS 1980, degrees and metres shown,
// 1000 UORs per metre.
inline void base_record(cs_rec& r, bool is_3d) {
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.cs_type = r.proj_alg = 18;
  r.ellip_num = 10;
  r.a = 6378137.0;
  const double f = 1.0 / 298.257222101;
  r.ecc_sq = 2 * f - f * f;
  r.ecc = std::sqrt(r.ecc_sq);
  r.R = r.a;
  r.srf = 1.0;
  r.map_scale = 1.0;
  r.uor_per_m = 1000.0;
  r.uor_per_m_z = 1000.0;
  r.version = CS_REC_VERSION;
  r.dgn_hdr_info.is_3d = is_3d ? 1 : 0;
  std::strcpy(r.fmt.slot_name[FMT_SLOT_GEO], "deg");
  r.fmt.slot_factor[FMT_SLOT_GEO] = kDeg;
  r.fmt.geo_prec = 6;
  std::strcpy(r.fmt.slot_name[FMT_SLOT_ANG], "deg");
  r.fmt.slot_factor[FMT_SLOT_ANG] = kDeg;
  r.fmt.ang_prec = 6;
  for (int s : {FMT_SLOT_PROJ, FMT_SLOT_HGT, FMT_SLOT_XYZ, FMT_SLOT_DIS}) {
    std::strcpy(r.fmt.slot_name[s], "m");
    r.fmt.slot_factor[s] = 1.0;
  }
  r.fmt.proj_prec = r.fmt.hgt_prec = r.fmt.xyz_prec = r.fmt.dis_prec = 3;
}

using set_f64 = void (*)(double, cs_rec*, qor_status*);
struct f64_setter {
  const char* name;
  set_f64 set;
  double scale;  // of its ordinary values
};
inline constexpr double kHalfPi = kPi / 2;
inline const f64_setter kF64Setters[] = {
    {"lon0", QORset_lon0, kPi},
    {"lat0", QORset_lat0, kHalfPi},
    {"false_east", QORset_false_east, 1e6},
    {"false_north", QORset_false_north, 1e7},
    {"srf", QORset_srf, 1.0},
    {"lat_t_s", QORset_lat_t_s, kHalfPi},
    {"stp1", QORset_stp1, kHalfPi},
    {"stp2", QORset_stp2, kHalfPi},
    {"azimuth", QORset_azimuth, kPi},
    {"pt1_lon", QORset_pt1_lon, kPi},
    {"pt1_lat", QORset_pt1_lat, kHalfPi},
    {"pt1_h", QORset_pt1_h, 1e3},
    {"pt2_lon", QORset_pt2_lon, kPi},
    {"pt2_lat", QORset_pt2_lat, kHalfPi},
    {"pt2_h", QORset_pt2_h, 1e3},
    {"pt3_lon", QORset_pt3_lon, kPi},
    {"pt3_lat", QORset_pt3_lat, kHalfPi},
    {"lsr_h0", QORset_lsr_h0, 1e3},
    {"dstp1", QORset_dstp1, kHalfPi},
    {"dstp2", QORset_dstp2, kHalfPi},
    {"latcp", QORset_latcp, kHalfPi},
    {"persp_foc_lgh", QORset_persp_foc_lgh, 1e4},
    {"persp_height_pp", QORset_persp_height_pp, 1e5},
    {"persp_hpcentr", QORset_persp_hpcentr, 1e5},
    {"persp_tilt", QORset_persp_tilt, kPi},
    {"persp_swing", QORset_persp_swing, kPi},
    {"persp_az_up_tilt", QORset_persp_az_up_tilt, kPi},
    {"persp_rot_x", QORset_persp_rot_x, kPi},
    {"persp_rot_y", QORset_persp_rot_y, kPi},
    {"persp_rot_z", QORset_persp_rot_z, kPi},
    {"persp_lhs_e", QORset_persp_lhs_e, 1e5},
    {"persp_lhs_n", QORset_persp_lhs_n, 1e5},
    {"persp_lhs_u", QORset_persp_lhs_u, 1e5},
    {"persp_geoc_x", QORset_persp_geoc_x, 1e7},
    {"persp_geoc_y", QORset_persp_geoc_y, 1e7},
    {"persp_geoc_z", QORset_persp_geoc_z, 1e7},
    {"som_p1", QORset_som_p1, 1e3},
    {"som_p2", QORset_som_p2, 1e2},
    {"som_p2byp1", QORset_som_p2byp1, 0.1},
    {"som_incl", QORset_som_incl, kPi},
    {"som_a_orbit", QORset_som_a_orbit, 1e7},
    {"som_e_orbit", QORset_som_e_orbit, 0.5},
    {"som_arg_perig", QORset_som_arg_perig, kPi},
    {"sphere_radius", QORset_sphere_radius, 1e7},
    {"grnwich_offset", QORset_grnwich_offset, kPi},
};

// One call of a setter that takes a whole number, a selection or a model.
inline void int_setter(int which, long v, cs_rec& r, qor_status* st) {
  auto i16 = static_cast<std::int16_t>(v);
  switch (which) {
    case 0: QORset_zone(i16, &r, st); break;
    case 1: QORset_hemisphere(i16, &r, st); break;
    case 2: QORset_spher_model(i16, &r, st); break;
    case 3: QORset_ellipsoid(i16, &r, st); break;
    case 4: QORset_datum(i16, &r, st); break;
    case 5: QORset_input_type(i16, &r, st); break;
    case 6: QORset_som_fourier(i16, &r, st); break;
    case 7: QORset_som_simpson(i16, &r, st); break;
    case 8: QORset_som_orbit_offset(i16, &r, st); break;
    case 9: QORset_som_satellite(i16, &r, st); break;
    case 10: QORset_som_path(static_cast<std::int32_t>(v), &r, st); break;
    case 11: QORset_som_row(static_cast<std::int32_t>(v), &r, st); break;
    case 12: QORset_persp_ref_cs_type(&i16, &r, st); break;
    case 13: QORset_persp_ang_orient_type(&i16, &r, st); break;
    case 14: QORset_persp_plane_loc_type(&i16, &r, st); break;
    default: QORset_vd(i16, &r, st); break;
  }
}
inline constexpr int kIntSetters = 16;

// A definition through the public routines. The statuses of the setters
// are not looked at: a refused value simply leaves the record as it was.
inline void build(qor_fuzz_input& in, cs_rec& r) {
  const bool is_3d = in.take_bool();
  base_record(r, is_3d);
  cs_rec* saved = QORprimary;
  QORprimary = &r;  // the selection asks the primary's design file for 3-D
  qor_status st = 0;
  QORselect_projection(static_cast<std::int16_t>(in.take_in(1, 49)), &r, &st);
  const long steps = in.take_in(0, 10);
  for (long k = 0; k < steps && in.left() > 0; ++k) {
    const auto sel = in.take<std::uint8_t>();
    if (sel < 200) {
      const f64_setter& s = kF64Setters[sel % std::size(kF64Setters)];
      s.set(in.take_double(s.scale), &r, &st);
    } else if (sel < 250) {
      int_setter(sel % kIntSetters, in.take_in(-3, 70), r, &st);
    } else {
      double lat = in.take_double(kHalfPi);
      QORcalc_gauss_radius(&lat, &r, &st);
    }
  }
  QORprimary = saved;
}

// A datum transformation: a model with its defaults, then values keyed in
// as the transformation form passes them.
inline void build_dt(qor_fuzz_input& in, dt_rec& dt, const cs_fmt_rec* fmt) {
  std::memset(static_cast<void*>(&dt), 0, sizeof dt);
  char text[QOR_DT_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%ld", in.take_in(0, 9));
  qor_status st = 0;
  QORkey_in_dt_type(text, &dt, &st);
  using key_in = void (*)(char*, dt_rec*, const cs_fmt_rec*, qor_status*);
  static const key_in kKeyIns[] = {
      QORkey_in_dt_dx, QORkey_in_dt_dy, QORkey_in_dt_dz, QORkey_in_dt_omega_x,
      QORkey_in_dt_omega_y, QORkey_in_dt_omega_z, QORkey_in_dt_scale_diff, QORkey_in_dt_delta_a,
      QORkey_in_dt_delta_f, QORkey_in_dt_x0, QORkey_in_dt_y0, QORkey_in_dt_sx, QORkey_in_dt_sy,
      QORkey_in_dt_a0, QORkey_in_dt_a1, QORkey_in_dt_a2, QORkey_in_dt_b0, QORkey_in_dt_b1,
      QORkey_in_dt_b2};
  const long steps = in.take_in(0, 4);
  for (long k = 0; k < steps; ++k) {
    const key_in f = kKeyIns[in.take_in(0, long(std::size(kKeyIns)) - 1)];
    std::snprintf(text, sizeof text, "%.17g", in.take_double(100.0));
    f(text, &dt, fmt, &st);
  }
  dt.use_dir = in.take_bool() ? -1 : 0;
}

inline point_rec take_geo(qor_fuzz_input& in) {
  return {in.take_double(kPi), in.take_double(kHalfPi), in.take_double(1e4)};
}
inline point_rec take_scaled(qor_fuzz_input& in, double scale) {
  return {in.take_double(scale), in.take_double(scale), in.take_double(1e4)};
}

inline void finite_or_failed(const char* what, const cs_rec& r, qor_status st,
                             const std::vector<point_rec>& out) {
  char label[160];
  std::snprintf(label, sizeof label, "%s (cs_type %d, proj_alg %d)", what, int(r.cs_type),
                int(r.proj_alg));
  qor_fuzz_finite_or_failed(label, st, static_cast<std::int32_t>(out.size()), out.data(), true);
}

// The constants a successful computation leaves: all finite.
inline void check_constants(const cs_rec& r, qor_status st) {
  if (!qor_ok(st)) return;
  const double* groups[] = {r.scale_matrix, r.scale_matrix_inv, r.dgn_matrix, r.dgn_matrix_inv,
                            r.prj.d};
  const int sizes[] = {4, 4, 4, 4, int(CS_PRJ_DOUBLES)};
  for (int g = 0; g < 5; ++g)
    for (int i = 0; i < sizes[g]; ++i)
      QOR_FUZZ_REQUIRE(std::isfinite(groups[g][i]),
                       "constants of cs_type %d with success 0x%x: group %d [%d] = %.17g",
                       int(r.cs_type), unsigned(st), g, i, groups[g][i]);
  for (double v : {r.dgn_x0, r.dgn_y0, r.dgn_z0, r.lon0, r.lat0, r.false_east, r.false_north,
                   r.srf, r.a, r.ecc, r.R})
    QOR_FUZZ_REQUIRE(std::isfinite(v), "cs_type %d with success 0x%x: a field is %.17g",
                     int(r.cs_type), unsigned(st), v);
}

// Points through every point routine of one definition (and a second one
// with a datum transformation for the chain).
inline void check_points(qor_fuzz_input& in, cs_rec& r, cs_rec& other, dt_rec& dt) {
  const std::size_t n = static_cast<std::size_t>(in.take_in(1, 4));
  std::vector<point_rec> geo(n), plane(n), enh(n), dgn(n), xyz(n), out(n);
  for (std::size_t i = 0; i < n; ++i) {
    geo[i] = take_geo(in);
    plane[i] = take_scaled(in, 2.0);
    enh[i] = take_scaled(in, 1e7);
    dgn[i] = take_scaled(in, 2e9);
    xyz[i] = take_scaled(in, 7e6);
  }
  const auto cnt = static_cast<std::int32_t>(n);
  qor_status st = 0;
  auto run = [&](const char* what, auto fn, std::vector<point_rec>& src) {
    out = src;
    fn(&r, cnt, src.data(), out.data(), &st);
    finite_or_failed(what, r, st, out);
    // In place as well.
    std::vector<point_rec> same = src;
    fn(&r, cnt, same.data(), same.data(), &st);
    finite_or_failed(what, r, st, same);
    return out;
  };
  std::vector<point_rec> fwd = run("forward", QORproj_forward, geo);
  run("inverse of the forward", QORproj_inverse, fwd);
  run("inverse", QORproj_inverse, plane);
  run("llh to enh", QORllh_to_enh, geo);
  run("enh to llh", QORenh_to_llh, enh);
  run("plane to enh", QORplane_to_enh, plane);
  run("enh to plane", QORenh_to_plane, enh);
  run("llh to xyz", QORllh_to_xyz, geo);
  run("xyz to llh", QORxyz_to_llh, xyz);
  run("point scales", QORcalc_point_scales, dgn);
  run("enh to paper", QORenh_to_pu, enh);
  run("paper to enh", QORpu_to_enh, plane);

  static constexpr coord_kind kKinds[] = {2, 3, 16, 17, 32, 33, 48, 49};
  const coord_kind from = kKinds[in.take_in(0, 7)], to = kKinds[in.take_in(0, 7)];
  const std::vector<point_rec>& src = from == 2 ? xyz : from == 3 ? dgn : from < 32 ? geo : enh;
  out = src;
  QORconvert_kind(&r, cnt, from, src.data(), to, out.data(), &st);
  char what[64];
  std::snprintf(what, sizeof what, "kind %d to %d", int(from), int(to));
  finite_or_failed(what, r, st, out);

  for (int flag : {0, 1}) {
    const std::vector<point_rec>& h = flag == 0 ? geo : enh;
    out = h;
    QORortho_to_ellip(&r, static_cast<std::int16_t>(flag), cnt, h.data(), out.data(), &st);
    finite_or_failed("ortho to ellip", r, st, out);
    out = h;
    QORellip_to_ortho(&r, static_cast<std::int16_t>(flag), cnt, h.data(), out.data(), &st);
    finite_or_failed("ellip to ortho", r, st, out);
  }

  out = geo;
  QORapply_dt(&dt, cnt, geo.data(), out.data(), &st);
  finite_or_failed("datum transformation", r, st, out);

  const coord_sel fs = static_cast<coord_sel>(in.take_in(0, 4));
  const coord_sel ts = static_cast<coord_sel>(in.take_in(0, 4));
  const std::vector<point_rec>& tsrc = fs == 0 ? geo : fs == 1 ? enh : fs == 2 ? xyz : fs == 3 ? dgn : plane;
  out = tsrc;
  QORtransform_points(&r, &other, &dt, cnt, fs, tsrc.data(), ts, out.data(), &st);
  std::snprintf(what, sizeof what, "chain %d to %d", int(fs), int(ts));
  finite_or_failed(what, r, st, out);

  double az1 = 0, az2 = 0, dist = 0;
  QORgeodesic_inv(&r, geo[0], geo[n - 1], &az1, &az2, &dist, &st);
  QOR_FUZZ_REQUIRE(!qor_ok(st) || (std::isfinite(az1) && std::isfinite(az2) && std::isfinite(dist)),
                   "geodesic inverse 0x%x: %.17g %.17g %.17g from (%.17g, %.17g) to (%.17g, %.17g), a %.17g e %.17g",
                   unsigned(st), az1, az2, dist, geo[0].x, geo[0].y, geo[n - 1].x, geo[n - 1].y, r.a, r.ecc);
  point_rec p2{};
  QORgeodesic_dir(&r, geo[0], in.take_double(kPi), in.take_double(1e7), &p2, &az2, &st);
  QOR_FUZZ_REQUIRE(!qor_ok(st) || (std::isfinite(p2.x) && std::isfinite(p2.y) && std::isfinite(az2)),
                   "geodesic direct 0x%x: %.17g %.17g %.17g", unsigned(st), p2.x, p2.y, az2);
}

// One whole case: two definitions, their constants, a datum
// transformation, then points.
inline void run_case(qor_fuzz_input& in) {
  cs_rec r, other;
  build(in, r);
  build(in, other);
  qor_status st = 0;
  const std::int16_t mode = in.take_bool() ? QOR_CONST_PRIMARY : QOR_CONST_SECONDARY;
  QORcalc_cs_constants(&r, mode, &st);
  check_constants(r, st);
  QORcalc_cs_constants(&other, QOR_CONST_SECONDARY, &st);
  check_constants(other, st);
  dt_rec dt;
  build_dt(in, dt, &r.fmt);
  cs_rec* saved_p = QORprimary;
  cs_rec* saved_s = QORsecondary;
  dt_rec* saved_dt = QORp_to_s_dt;
  QORprimary = &r;
  QORsecondary = &other;
  QORp_to_s_dt = &dt;
  check_points(in, r, other, dt);
  QORprimary = saved_p;
  QORsecondary = saved_s;
  QORp_to_s_dt = saved_dt;
}

}  // namespace engine_defs
