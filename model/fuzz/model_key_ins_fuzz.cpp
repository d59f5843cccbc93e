// Fuzz target: the model's key-in routines on a record, and its coordinate
// and value texts.
//
// Input: a 3-D flag, a projection code, then key-ins: a selector byte and
// the text up to the next newline, each handed to one key-in routine of a
// coordinate-system record (origin, scale, parallels, zones, the oblique,
// perspective and orbit parameters, ellipsoid, datum, sphere, heights,
// magnetic model), of a datum transformation, or to the value and point
// parsers of the record's display format.
// Contracts: no routine writes past its caller's text buffer (of exactly
// QOR_PARAM_TEXT_SIZE bytes, so AddressSanitizer sees any overrun) or
// leaves it unterminated; the record's values stay finite numbers; a value
// or point text that parses gives finite values and formats back into the
// buffer; the definition's points are finite or failures.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/fuzz/engine_defs.h"
#include "model/coord_text.h"
#include "model/mag_params.h"
#include "model/param_pattern.h"
#include "model/uom.h"

namespace {

using cs_key_in = void (*)(char*, cs_rec*, qor_status*);
const cs_key_in kCsKeyIns[] = {
    QORkey_in_lon0, QORkey_in_lat0, QORkey_in_false_east, QORkey_in_false_north, QORkey_in_srf,
    QORkey_in_lat_t_s, QORkey_in_stp1, QORkey_in_stp2, QORkey_in_zone, QORkey_in_zone_name,
    QORkey_in_hemisphere, QORkey_in_azimuth, QORkey_in_pt1_lon, QORkey_in_pt1_lat, QORkey_in_pt1_h,
    QORkey_in_pt2_lon, QORkey_in_pt2_lat, QORkey_in_pt2_h, QORkey_in_pt3_lon, QORkey_in_pt3_lat,
    QORkey_in_lsr_h0, QORkey_in_input_type, QORkey_in_dstp1, QORkey_in_dstp2, QORkey_in_latcp,
    QORkey_in_projection, QORkey_in_ellipsoid, QORkey_in_datum, QORkey_in_spher_model,
    QORkey_in_sphere_radius, QORkey_in_gauss_lat, QORkey_in_grnwich_offset, QORkey_in_vd,
    QORkey_in_undl_model, QORkey_in_undl_const, QORkey_in_mag_model, QORkey_in_mag_epoch,
    QORkey_in_mag_degree,
    QORkey_in_persp_foc_lgh, QORkey_in_persp_height_pp, QORkey_in_persp_hpcentr,
    QORkey_in_persp_tilt, QORkey_in_persp_swing, QORkey_in_persp_az_up_tilt,
    QORkey_in_persp_rot_x, QORkey_in_persp_rot_y, QORkey_in_persp_rot_z, QORkey_in_persp_lhs_e,
    QORkey_in_persp_lhs_n, QORkey_in_persp_lhs_u, QORkey_in_persp_geoc_x,
    QORkey_in_persp_geoc_y, QORkey_in_persp_geoc_z,
    QORkey_in_som_p1, QORkey_in_som_p2, QORkey_in_som_p2byp1, QORkey_in_som_incl,
    QORkey_in_som_a_orbit, QORkey_in_som_e_orbit, QORkey_in_som_arg_perig, QORkey_in_som_fourier,
    QORkey_in_som_simpson, QORkey_in_som_orbit_offset, QORkey_in_som_path, QORkey_in_som_row,
    QORkey_in_som_satellite,
};

using dt_value_key_in = void (*)(char*, dt_rec*, const cs_fmt_rec*, qor_status*);
const dt_value_key_in kDtValueKeyIns[] = {
    QORkey_in_dt_dx, QORkey_in_dt_dy, QORkey_in_dt_dz, QORkey_in_dt_omega_x, QORkey_in_dt_omega_y,
    QORkey_in_dt_omega_z, QORkey_in_dt_scale_diff, QORkey_in_dt_delta_a, QORkey_in_dt_delta_f,
    QORkey_in_dt_x0, QORkey_in_dt_y0, QORkey_in_dt_sx, QORkey_in_dt_sy, QORkey_in_dt_a0,
    QORkey_in_dt_a1, QORkey_in_dt_a2, QORkey_in_dt_a3, QORkey_in_dt_a4, QORkey_in_dt_a5,
    QORkey_in_dt_b0, QORkey_in_dt_b1, QORkey_in_dt_b2, QORkey_in_dt_b3, QORkey_in_dt_b4,
    QORkey_in_dt_b5};

// The caller's buffer: exactly QOR_PARAM_TEXT_SIZE bytes on the heap.
struct text_buffer {
  std::unique_ptr<char[]> p{new char[QOR_PARAM_TEXT_SIZE]};
  void set(const std::string& t) { qor_fuzz_copy(p.get(), QOR_PARAM_TEXT_SIZE, t); }
  void check(const char* what) const {
    QOR_FUZZ_REQUIRE(std::memchr(p.get(), 0, QOR_PARAM_TEXT_SIZE) != nullptr,
                     "%s left its text unterminated", what);
  }
};

void check_record(const cs_rec& r, const char* what) {
  for (double x : QORdefinition_doubles(r))
    QOR_FUZZ_REQUIRE(std::isfinite(x), "%s left a field at %.17g", what, x);
  for (double x : r.prj.d) QOR_FUZZ_REQUIRE(std::isfinite(x), "%s left a parameter at %.17g", what, x);
}

void value_texts(const std::string& t, std::uint8_t sel, const cs_fmt_rec* fmt) {
  using parse_fn = void (*)(const char*, const cs_fmt_rec*, double*, qor_status*);
  using format_fn = void (*)(double, const cs_fmt_rec*, char*, qor_status*);
  static const parse_fn kParse[] = {QORparse_angle, QORparse_distance, QORparse_height,
                                    QORparse_proj_distance};
  static const format_fn kFormat[] = {QORformat_angle, QORformat_distance, QORformat_height,
                                      QORformat_proj_distance};
  text_buffer out;  // a refused format leaves it as it was: empty
  out.set("");
  qor_status st = 0;
  if (sel % 7 < 4) {
    double v = -7;
    kParse[sel % 7](t.c_str(), fmt, &v, &st);
    if (!qor_ok(st)) return;
    QOR_FUZZ_REQUIRE(std::isfinite(v), "value text '%s' read as %.17g", t.c_str(), v);
    kFormat[sel % 7](v, fmt, out.p.get(), &st);
    out.check("a value format");
    return;
  }
  using parse_pt = void (*)(const char*, const cs_fmt_rec*, point_rec*, qor_status*);
  using format_pt = void (*)(const point_rec*, const cs_fmt_rec*, char*, qor_status*);
  static const parse_pt kParsePt[] = {QORparse_xyz, QORparse_enh, QORparse_llh};
  static const format_pt kFormatPt[] = {QORformat_xyz, QORformat_enh, QORformat_llh};
  point_rec p{};
  kParsePt[sel % 7 - 4](t.c_str(), fmt, &p, &st);
  if (!qor_ok(st)) return;
  QOR_FUZZ_REQUIRE(qor_fuzz_point_finite(p, true), "point text '%s' read as %.17g %.17g %.17g",
                   t.c_str(), p.x, p.y, p.z);
  kFormatPt[sel % 7 - 4](&p, fmt, out.p.get(), &st);
  out.check("a point format");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine_defs::init_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  cs_rec r;
  engine_defs::base_record(r, in.take_bool());
  cs_rec* saved = QORprimary;
  QORprimary = &r;
  qor_status st = 0;
  QORselect_projection(static_cast<std::int16_t>(in.take_in(1, 49)), &r, &st);
  dt_rec dt;
  std::memset(static_cast<void*>(&dt), 0, sizeof dt);
  text_buffer text;
  for (int k = 0; k < 24 && in.left() > 0; ++k) {
    const auto sel = in.take<std::uint8_t>();
    const std::string t = in.take_until('\n');
    text.set(t);
    if (sel < 160) {
      kCsKeyIns[sel % std::size(kCsKeyIns)](text.p.get(), &r, &st);
      text.check("a key-in of the record");
      check_record(r, "a key-in");
    } else if (sel < 200) {
      kDtValueKeyIns[sel % std::size(kDtValueKeyIns)](text.p.get(), &dt, &r.fmt, &st);
      text.check("a key-in of the transformation");
    } else if (sel < 215) {
      switch (sel % 5) {
        case 0: QORkey_in_dt_type(text.p.get(), &dt, &st); break;
        case 1: QORkey_in_dt_datum1_units(text.p.get(), &dt, &st); break;
        case 2: QORkey_in_dt_datum2_units(text.p.get(), &dt, &st); break;
        case 3: QORkey_in_dt_mre_model(text.p.get(), &dt, &st); break;
        default: QORkey_in_dt_ellipsoid(text.p.get(), &dt, &st); break;
      }
      text.check("a key-in of the transformation");
    } else {
      value_texts(t, sel, &r.fmt);
    }
  }
  // What the key-ins made still computes, or fails, as the contract says.
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  engine_defs::check_constants(r, st);
  const point_rec pts[] = {{0.1, 0.7, 0}, {r.lon0, r.lat0, 100}, {-3.0, -1.5, -50}};
  point_rec out[3], back[3];
  QORproj_forward(&r, 3, pts, out, &st);
  qor_fuzz_finite_or_failed("forward", st, 3, out, true);
  QORproj_inverse(&r, 3, out, back, &st);
  qor_fuzz_finite_or_failed("inverse", st, 3, back, true);
  QORprimary = saved;
  return 0;
}
