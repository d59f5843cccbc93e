/*  Group 5 of the coordinate-system section: the projection keys.
 *
 *  Every type with a projection: proj_units lon0 lat0 false_east false_north
 *  srf. Then by cs_type (written / read back):
 *    1, 3, 4  lat_t_s; merc_in_type or pol_ster_in_typ (variant, 0..1) /
 *             the form (missing: stop), lat_t_s only with form 1
 *    2 12 41  stp1 stp2
 *    8        utm_zone (1..60); utm_hemi (missing: stop)
 *    10, 21   by proj_alg: stp1 stp2 (2) or the oblique keys with the zone in
 *             o_merc_in_type (13); spcs27_zone_s / spcs83_zone_s (the zone's
 *             name in "spcs.pf"); spcs_proj_name_s / only the zone name
 *    13       o_merc_in_type (variant, 1..2); az; form 2: lon2 lat2 latcp
 *             lon1 lat1, form 1: lon_mapctr lat_mapctr / the form (missing:
 *             stop), then form 1: lon_mapctr lat_mapctr az (the centre
 *             first, whose latitude the azimuth makes lat0), form 2: lon1
 *             lat1 latcp lon2 lat2
 *    22       lat_t_s when the double at 344 is not 0, else radius_std_cir;
 *             stereo_in_type (variant) / as type 1
 *    32       lsr_in_type (1..2); h0; Az; form 2: lonP1 latP1 h1 lonP2 latP2
 *             h2 / h0; the form (missing: stop); Az or the six point keys
 *    33       ups_hemi (missing: stop)
 *    35, 45   Az, az
 *    37       o_lam_in_type (i32, 0..1); dstp1 dstp2; Az; lonP1 latP1 / the
 *             form; dstp1 dstp2; Az (form 1) or lonP1 latP1
 *    38       chamtri_in_type (0..1); lam1 phi1 lam2 phi2 lam3 phi3; Az with
 *             form 1 / the form, the six, lon0 and lat0 again, Az
 *    39       stp
 *    40       ref_cs_type, the centre by it; ang_orient_type, the attitude by
 *             it; plane_loc_type, foc_lgh or gp_height_pp / the same, each
 *             group chosen by the selector the record took
 *    43       Gauss_Kruger_Zone (0..5; missing: stop)
 *    44       lonA latA lonB latB stp1 stp2 / nothing
 *    47       som_hemi orbit_offset fourier simpson e_orbit P1 P2 P2byP1
 *             a_orbit arg_perig i / all, after P1 and P2 were set to 1
 *    48       satellite path row / all (row missing: stop), after path and
 *             row were set to 1
 *  A missing form key of type 37 or 38 keeps the form the record has.
 */
#include <cstdio>
#include <cstring>

#include "model/fmt_unit.h"
#include "model/oblique_params.h"
#include "model/origin_params.h"
#include "model/persp_params.h"
#include "model/projection_select.h"
#include "model/som_params.h"
#include "model/sphere_params.h"
#include "platform/cg/cg_cat.h"
#include "model/cs_types.h"
#include "qor/status_units.h"
#include "storage/cs_section_internal.h"
#include "storage/section_text.h"

namespace qor_cs_section {

namespace {

std::string bounded(const char* s, std::size_t size) { return std::string(s, strnlen(s, size)); }

std::int16_t spcs_edition(std::int16_t cs_type) { return cs_type == CS_TYPE_SPCS27 ? 0 : 1; }

// ---- writing ---------------------------------------------------------------------------

// The keys of the oblique Mercator; form 2 is the two-point form.
void write_omerc(key_writer& w, std::int16_t form) {
  const cs_rec& rec = w.rec;
  w.i16("o_merc_in_type", form, 2, 1);
  w.angle("az", QORcs_f64<408>(rec));
  if (form == 2) {
    w.lon("lon2", QORcs_f64<368>(rec));
    w.lat("lat2", QORcs_f64<376>(rec));
    w.lat("latcp", rec.lat0);
    w.lon("lon1", QORcs_f64<312>(rec));
    w.lat("lat1", QORcs_f64<320>(rec));
  } else {
    w.lon("lon_mapctr", QORcs_f64<312>(rec));
    w.lat("lat_mapctr", QORcs_f64<320>(rec));
  }
}

void write_parallels(key_writer& w) {
  w.lat("stp1", QORcs_f64<312>(w.rec));
  w.lat("stp2", QORcs_f64<320>(w.rec));
}

void write_state_plane(key_writer& w) {
  const cs_rec& rec = w.rec;
  if (rec.proj_alg == CS_TYPE_LAMBERT) write_parallels(w);
  if (rec.proj_alg == CS_TYPE_OBLIQUE_MERCATOR) write_omerc(w, rec.variant);
  if (!w.ok()) return;
  std::string path;
  qor_status st = 0;
  if (!QORget_pf_path(kSpcsFile, &path, &st)) return w.fail(st);
  char zone[CG_ZONE_NAME_SIZE] = {};
  CGsp_num_t_nam(path.c_str(), spcs_edition(rec.cs_type), rec.variant, zone, &st);
  if (!qor_ok(st)) return w.fail(st);
  w.text(rec.cs_type == CS_TYPE_SPCS27 ? "spcs27_zone_s" : "spcs83_zone_s",
         bounded(zone, sizeof zone));
  char name[CG_CAT_NAME_SIZE] = {};
  QORget_cs_type_name(rec.proj_alg, name, &st);
  if (!qor_ok(st)) return w.fail(st);
  w.text("spcs_proj_name_s", bounded(name, sizeof name));
}

void write_perspective(key_writer& w) {
  const cs_tp_persp& sel = w.rec.type_prm.persp;
  const cs_prj_persp& cam = w.rec.prj.persp;
  w.i16("ref_cs_type", sel.ref_cs_type, 2, 0);
  switch (sel.ref_cs_type) {
    case 0:
      w.lon("gp_lon0", w.rec.lon0);
      w.lat("gp_lat0", w.rec.lat0);
      w.computed("gp_Hpcentr", QORget_persp_hpcentr, FMT_SLOT_HGT);
      break;
    case 1:
      w.computed("gp_Xgeoc", QORget_persp_geoc_x, FMT_SLOT_XYZ);
      w.computed("gp_Ygeoc", QORget_persp_geoc_y, FMT_SLOT_XYZ);
      w.computed("gp_Zgeoc", QORget_persp_geoc_z, FMT_SLOT_XYZ);
      break;
    default:
      w.computed("gp_lhsE", QORget_persp_lhs_e, FMT_SLOT_PROJ);
      w.computed("gp_lhsN", QORget_persp_lhs_n, FMT_SLOT_PROJ);
      w.computed("gp_lhsU", QORget_persp_lhs_u, FMT_SLOT_HGT);
      w.lon("gp_LHSoriginx", sel.gp_LHSoriginx);
      w.lat("gp_LHSoriginy", sel.gp_LHSoriginy);
      w.height("gp_LHSoriginz", sel.gp_LHSoriginz);
      break;
  }
  w.i16("ang_orient_type", sel.ang_orient_type, 1, 0);
  if (sel.ang_orient_type == 0) {
    w.computed("gp_rotX", QORget_persp_rot_x, FMT_SLOT_ANG);
    w.computed("gp_rotY", QORget_persp_rot_y, FMT_SLOT_ANG);
    w.computed("gp_rotZ", QORget_persp_rot_z, FMT_SLOT_ANG);
  } else {
    w.angle("tilt", cam.tilt);
    w.angle("swing", cam.swing);
    w.angle("az_up_tilt", cam.az_up_tilt);
  }
  w.i16("plane_loc_type", sel.plane_loc_type, 1, 0);
  if (sel.plane_loc_type == 0)
    w.height("foc_lgh", cam.foc_lgh);
  else
    w.height("gp_height_pp", cam.gp_height_pp);
}

constexpr double kWideUpper = 9999999.0;

void write_type_keys(key_writer& w) {
  const cs_rec& rec = w.rec;
  switch (rec.cs_type) {
    case CS_TYPE_MERCATOR:
      w.lat("lat_t_s", rec.lat_t_s);
      w.i16("merc_in_type", rec.variant, 1, 0);
      break;
    case CS_TYPE_POLAR_STEREO_N:
    case CS_TYPE_POLAR_STEREO_S:
      w.lat("lat_t_s", rec.lat_t_s);
      w.i16("pol_ster_in_typ", rec.variant, 1, 0);
      break;
    case CS_TYPE_LAMBERT:
    case CS_TYPE_ALBERS:
    case CS_TYPE_EQUIDIST_CONIC:
      write_parallels(w);
      break;
    case CS_TYPE_UTM:
      w.i16("utm_zone", rec.variant, 60, 1);
      w.i16("utm_hemi", rec.false_north != 0.0 ? 1 : 0, 1, 0);
      break;
    case CS_TYPE_SPCS27:
    case CS_TYPE_SPCS83:
      write_state_plane(w);
      break;
    case CS_TYPE_OBLIQUE_MERCATOR:
      write_omerc(w, rec.variant);
      break;
    case CS_TYPE_STEREOGRAPHIC:
      w.lat(rec.prj.stereo.polar_const != 0.0 ? "lat_t_s" : "radius_std_cir", rec.lat_t_s);
      w.i16("stereo_in_type", rec.variant, 1, 0);
      break;
    case CS_TYPE_LSR: {
      const cs_tp_lsr& l = rec.type_prm.lsr;
      w.i16("lsr_in_type", l.lsr_in_type, 2, 1);
      w.height("h0", l.h0);
      w.angle("Az", l.Az);
      if (l.lsr_in_type == 2) {
        w.lon("lonP1", l.lonP1);
        w.lat("latP1", l.latP1);
        w.height("h1", l.h1);
        w.lon("lonP2", l.lonP2);
        w.lat("latP2", l.latP2);
        w.height("h2", l.h2);
      }
      break;
    }
    case CS_TYPE_UPS:
      w.i16("ups_hemi", rec.lat0 <= 0.0 ? 1 : 0, 1, 0);
      break;
    case CS_TYPE_RSO:
      w.angle("Az", QORcs_f64<408>(rec));
      break;
    case CS_TYPE_LABORDE:
      w.angle("az", QORcs_f64<408>(rec));
      break;
    case CS_TYPE_OBLIQUE_LAMBERT:
      w.i32("o_lam_in_type", rec.type_prm.olam.o_lam_in_type, 1, 0);
      w.lat("dstp1", rec.prj.olam.dstp1);
      w.lat("dstp2", rec.prj.olam.dstp2);
      w.angle("Az", rec.prj.olam.Az);
      w.lon("lonP1", rec.prj.olam.lonP1);
      w.lat("latP1", rec.prj.olam.latP1);
      break;
    case CS_TYPE_CHAMBERLIN: {
      const cs_tp_chamtri& c = rec.type_prm.chamtri;
      w.i16("chamtri_in_type", c.chamtri_in_type, 1, 0);
      w.lon("lam1", c.lam1);
      w.lat("phi1", c.phi1);
      w.lon("lam2", c.lam2);
      w.lat("phi2", c.phi2);
      w.lon("lam3", c.lam3);
      w.lat("phi3", c.phi3);
      if (c.chamtri_in_type == 1) w.angle("Az", c.Az);
      break;
    }
    case CS_TYPE_EQUIRECT_STP:
      w.lat("stp", rec.prj.t39.stp);
      break;
    case CS_TYPE_PERSPECTIVE:
      write_perspective(w);
      break;
    case CS_TYPE_GAUSS_KRUGER:
      w.i16("Gauss_Kruger_Zone", rec.variant, 5, 0);
      break;
    case CS_TYPE_BIPOLAR_OBLIQUE: {
      const cs_prj_bipolar& b = rec.prj.bipolar;
      w.lon("lonA", b.lonA);
      w.lat("latA", b.latA);
      w.lon("lonB", b.lonB);
      w.lat("latB", b.latB);
      w.lat("stp1", b.stp1);
      w.lat("stp2", b.stp2);
      break;
    }
    case CS_TYPE_SOM: {
      const cs_tp_som& s = rec.type_prm.som;
      w.i16("som_hemi", s.som_hemi, 1, -1);
      w.i16("orbit_offset", s.orbit_offset, 9999, 0);
      w.i16("fourier", s.fourier, 9999, 1);
      w.i16("simpson", s.simpson, 32767, 3);
      w.f64("e_orbit", " ", s.e_orbit, 1.0, 0.0);
      w.f64("P1", " ", s.P1, kWideUpper, 0.0);
      w.f64("P2", " ", s.P2, kWideUpper, 0.0);
      w.f64("P2byP1", " ", s.P2byP1, kWideUpper, 0.0);
      w.distance("a_orbit", s.a_orbit);
      w.angle("arg_perig", s.arg_perig);
      w.angle("i", s.i);
      break;
    }
    case CS_TYPE_SOM_SATELLITE: {
      const cs_tp_som& s = rec.type_prm.som;
      w.i16("satellite", s.satellite, 2000, 0);
      w.i16("path", s.path, 2000, 0);
      w.i16("row", s.row, 248, 0);
      break;
    }
    default:
      break;
  }
}

// ---- reading ---------------------------------------------------------------------------

// A definition form stored in variant: within [lower, upper]. Missing: stop.
bool read_variant_form(key_reader& r, const char* key, std::int16_t lower, std::int16_t upper) {
  std::int16_t form = 0;
  if (!r.need_i16(key, &form)) return false;
  if (form < lower || form > upper) {
    r.fail(QOR_E_SECTION_RANGE);
    return false;
  }
  r.rec->variant = form;
  return true;
}

void read_true_scale(key_reader& r, const char* form_key) {
  if (!read_variant_form(r, form_key, 0, 1)) return;
  if (r.rec->variant == 1) r.key_in("lat_t_s", QORkey_in_lat_t_s);
}

void read_parallels(key_reader& r) {
  r.key_in("stp1", QORkey_in_stp1);
  r.key_in("stp2", QORkey_in_stp2);
}

void read_state_plane(key_reader& r) {
  cs_rec* rec = r.rec;
  char zone[CG_ZONE_NAME_SIZE] = {};
  if (!r.get_text(rec->cs_type == CS_TYPE_SPCS27 ? "spcs27_zone_s" : "spcs83_zone_s", zone,
                  sizeof zone))
    return;
  std::string path;
  qor_status st = 0;
  if (!QORget_pf_path(kSpcsFile, &path, &st)) return r.fail(st);
  std::int16_t number = 0;
  CGsp_nam_t_num(path.c_str(), spcs_edition(rec->cs_type), zone, &number, &st);
  if (!r.step(st)) return;
  char t[16];
  std::snprintf(t, sizeof t, "%hd", number);
  r.key_in_text(t, QORkey_in_zone);
}

void read_omerc(key_reader& r) {
  if (!read_variant_form(r, "o_merc_in_type", 1, 2)) return;
  if (r.rec->variant == 1) {
    // The centre before the azimuth: the azimuth's key-in takes lat0 from it.
    r.key_in("lon_mapctr", QORkey_in_pt1_lon);
    r.key_in("lat_mapctr", QORkey_in_pt1_lat);
    r.key_in("az", QORkey_in_azimuth);
  } else {
    r.key_in("lon1", QORkey_in_pt1_lon);
    r.key_in("lat1", QORkey_in_pt1_lat);
    r.key_in("latcp", QORkey_in_latcp);
    r.key_in("lon2", QORkey_in_pt2_lon);
    r.key_in("lat2", QORkey_in_pt2_lat);
  }
}

void read_lsr(key_reader& r) {
  r.key_in("h0", QORkey_in_lsr_h0);
  std::int16_t form = 0;
  if (!r.need_i16("lsr_in_type", &form)) return;
  char t[16];
  std::snprintf(t, sizeof t, "%hd", form);
  r.key_in_text(t, QORkey_in_input_type);
  if (r.rec->type_prm.lsr.lsr_in_type == 1) {
    r.key_in("Az", QORkey_in_azimuth);
  } else {
    r.key_in("lonP1", QORkey_in_pt1_lon);
    r.key_in("latP1", QORkey_in_pt1_lat);
    r.key_in("h1", QORkey_in_pt1_h);
    r.key_in("lonP2", QORkey_in_pt2_lon);
    r.key_in("latP2", QORkey_in_pt2_lat);
    r.key_in("h2", QORkey_in_pt2_h);
  }
}

// A form flag of type 37 or 38 as the key-in's one character.
void key_in_form(key_reader& r, bool non_zero) {
  r.key_in_text(non_zero ? "1" : "0", QORkey_in_input_type);
}

// A parallel of the oblique Lambert. Its key-in stores the parallel and then
// refuses the Gaussian radius under another sphere model, whose radius
// follows that model: the parallel is read all the same.
void key_in_parallel(key_reader& r, const char* key, key_in_fn fn) {
  char t[QOR_PARAM_TEXT_SIZE] = {};
  if (!r.get_text(key, t, sizeof t)) return;
  qor_status st = 0;
  fn(t, r.rec, &st);
  if (st == QOR_E_SPHER_MODEL && r.rec->spher_model != SPHER_MODEL_GAUSSIAN) st = QOR_S_SUCCESS;
  r.step(st);
}

void read_oblique_lambert(key_reader& r) {
  std::int32_t form = 0;
  if (r.get_i32("o_lam_in_type", &form)) key_in_form(r, form != 0);
  key_in_parallel(r, "dstp1", QORkey_in_dstp1);
  key_in_parallel(r, "dstp2", QORkey_in_dstp2);
  if (r.rec->type_prm.olam.o_lam_in_type == 1) {
    r.key_in("Az", QORkey_in_azimuth);
  } else {
    r.key_in("lonP1", QORkey_in_pt1_lon);
    r.key_in("latP1", QORkey_in_pt1_lat);
  }
}

void read_chamberlin(key_reader& r) {
  std::int16_t form = 0;
  if (r.get_i16("chamtri_in_type", &form)) key_in_form(r, form != 0);
  r.key_in("lam1", QORkey_in_pt1_lon);
  r.key_in("phi1", QORkey_in_pt1_lat);
  r.key_in("lam2", QORkey_in_pt2_lon);
  r.key_in("phi2", QORkey_in_pt2_lat);
  r.key_in("lam3", QORkey_in_pt3_lon);
  r.key_in("phi3", QORkey_in_pt3_lat);
  r.key_in("lon0", QORkey_in_lon0);
  r.key_in("lat0", QORkey_in_lat0);
  if (r.rec->type_prm.chamtri.chamtri_in_type == 1) r.key_in("Az", QORkey_in_azimuth);
}

// A perspective selector through its set routine.
void read_selector(key_reader& r, const char* key,
                   void (*set)(std::int16_t*, cs_rec*, qor_status*)) {
  std::int16_t v = 0;
  if (!r.get_i16(key, &v)) return;
  qor_status st = 0;
  set(&v, r.rec, &st);
  r.step(st);
}

void read_perspective(key_reader& r) {
  const cs_tp_persp& sel = r.rec->type_prm.persp;
  read_selector(r, "ref_cs_type", QORset_persp_ref_cs_type);
  switch (sel.ref_cs_type) {
    case 0:
      r.key_in("gp_lon0", QORkey_in_lon0);
      r.key_in("gp_lat0", QORkey_in_lat0);
      r.key_in("gp_Hpcentr", QORkey_in_persp_hpcentr);
      break;
    case 1:
      r.key_in("gp_Xgeoc", QORkey_in_persp_geoc_x);
      r.key_in("gp_Ygeoc", QORkey_in_persp_geoc_y);
      r.key_in("gp_Zgeoc", QORkey_in_persp_geoc_z);
      break;
    default:
      // The origin first: the centre's E, N, U are taken about it.
      r.key_in("gp_LHSoriginx", QORkey_in_pt1_lon);
      r.key_in("gp_LHSoriginy", QORkey_in_pt1_lat);
      r.key_in("gp_LHSoriginz", QORkey_in_pt1_h);
      r.key_in("gp_lhsE", QORkey_in_persp_lhs_e);
      r.key_in("gp_lhsN", QORkey_in_persp_lhs_n);
      r.key_in("gp_lhsU", QORkey_in_persp_lhs_u);
      break;
  }
  read_selector(r, "ang_orient_type", QORset_persp_ang_orient_type);
  if (sel.ang_orient_type == 0) {
    r.key_in("gp_rotX", QORkey_in_persp_rot_x);
    r.key_in("gp_rotY", QORkey_in_persp_rot_y);
    r.key_in("gp_rotZ", QORkey_in_persp_rot_z);
  } else {
    r.key_in("tilt", QORkey_in_persp_tilt);
    r.key_in("swing", QORkey_in_persp_swing);
    r.key_in("az_up_tilt", QORkey_in_persp_az_up_tilt);
  }
  read_selector(r, "plane_loc_type", QORset_persp_plane_loc_type);
  if (sel.plane_loc_type == 0)
    r.key_in("foc_lgh", QORkey_in_persp_foc_lgh);
  else
    r.key_in("gp_height_pp", QORkey_in_persp_height_pp);
}

void read_som(key_reader& r) {
  cs_tp_som& s = r.rec->type_prm.som;
  s.P1 = 1.0;
  s.P2 = 1.0;
  std::int16_t hemi = 0;
  if (r.get_i16("som_hemi", &hemi)) r.key_in_text(hemi == -1 ? "North" : "South", QORkey_in_hemisphere);
  r.key_in_i16("orbit_offset", QORkey_in_som_orbit_offset);
  r.key_in_i16("fourier", QORkey_in_som_fourier);
  r.key_in_i16("simpson", QORkey_in_som_simpson);
  r.key_in_number("e_orbit", QORkey_in_som_e_orbit);
  r.key_in_number("P1", QORkey_in_som_p1);
  r.key_in_number("P2", QORkey_in_som_p2);
  // The ratio follows P1 and P2; keyed only when the saved one is another
  // (it was keyed last), so P2 keeps its saved value otherwise.
  double ratio = 0.0;
  if (r.get_f64("P2byP1", &ratio) && ratio != s.P2byP1) {
    char t[QOR_SECTION_TEXT_SIZE];
    QORexact_value_text(ratio, 1.0, true, t, sizeof t);
    r.key_in_text(t, QORkey_in_som_p2byp1);
  }
  r.key_in("a_orbit", QORkey_in_som_a_orbit);
  r.key_in("arg_perig", QORkey_in_som_arg_perig);
  r.key_in("i", QORkey_in_som_incl);
}

void read_satellite(key_reader& r) {
  cs_tp_som& s = r.rec->type_prm.som;
  s.path = 1;
  s.row = 1;
  r.key_in_i16("satellite", QORkey_in_som_satellite);
  r.key_in_i16("path", QORkey_in_som_path);
  std::int16_t row = 0;
  if (!r.need_i16("row", &row)) return;
  char t[16];
  std::snprintf(t, sizeof t, "%hd", row);
  r.key_in_text(t, QORkey_in_som_row);
}

void read_type_keys(key_reader& r) {
  cs_rec* rec = r.rec;
  switch (rec->cs_type) {
    case CS_TYPE_MERCATOR:
      read_true_scale(r, "merc_in_type");
      break;
    case CS_TYPE_POLAR_STEREO_N:
    case CS_TYPE_POLAR_STEREO_S:
      read_true_scale(r, "pol_ster_in_typ");
      break;
    case CS_TYPE_LAMBERT:
    case CS_TYPE_ALBERS:
    case CS_TYPE_EQUIDIST_CONIC:
      read_parallels(r);
      break;
    case CS_TYPE_UTM: {
      r.key_in_i16("utm_zone", QORkey_in_zone);
      std::int16_t south = 0;
      if (r.need_i16("utm_hemi", &south))
        r.key_in_text(south != 0 ? "South" : "North", QORkey_in_hemisphere);
      break;
    }
    case CS_TYPE_SPCS27:
    case CS_TYPE_SPCS83:
      read_state_plane(r);
      break;
    case CS_TYPE_OBLIQUE_MERCATOR:
      read_omerc(r);
      break;
    case CS_TYPE_STEREOGRAPHIC:
      if (!read_variant_form(r, "stereo_in_type", 0, 1)) break;
      if (rec->variant == 1)
        r.key_in(rec->prj.stereo.polar_const != 0.0 ? "lat_t_s" : "radius_std_cir",
                 QORkey_in_lat_t_s);
      break;
    case CS_TYPE_LSR:
      read_lsr(r);
      break;
    case CS_TYPE_UPS: {
      std::int16_t south = 0;
      if (r.need_i16("ups_hemi", &south)) r.key_in_text(south != 0 ? "S" : "N", QORkey_in_hemisphere);
      break;
    }
    case CS_TYPE_RSO:
      r.key_in("Az", QORkey_in_azimuth);
      break;
    case CS_TYPE_LABORDE:
      r.key_in("az", QORkey_in_azimuth);
      break;
    case CS_TYPE_OBLIQUE_LAMBERT:
      read_oblique_lambert(r);
      break;
    case CS_TYPE_CHAMBERLIN:
      read_chamberlin(r);
      break;
    case CS_TYPE_EQUIRECT_STP:
      r.key_in("stp", QORkey_in_stp1);
      break;
    case CS_TYPE_PERSPECTIVE:
      read_perspective(r);
      break;
    case CS_TYPE_GAUSS_KRUGER: {
      std::int16_t zone = 0;
      if (!r.need_i16("Gauss_Kruger_Zone", &zone)) break;
      char t[16];
      std::snprintf(t, sizeof t, "%hd", zone);
      r.key_in_text(t, QORkey_in_zone);
      break;
    }
    case CS_TYPE_SOM:
      read_som(r);
      break;
    case CS_TYPE_SOM_SATELLITE:
      read_satellite(r);
      break;
    default:
      break;
  }
}

}  // namespace

void write_proj_keys(key_writer& w) {
  const cs_rec& rec = w.rec;
  w.text("proj_units", bounded(rec.fmt.slot_name[FMT_SLOT_PROJ], FMT_UNIT_NAME_SIZE - 1));
  w.lon("lon0", rec.lon0);
  w.lat("lat0", rec.lat0);
  w.proj_distance("false_east", rec.false_east);
  w.proj_distance("false_north", rec.false_north);
  w.f64("srf", " ", rec.srf, 999.0, 0.0);
  write_type_keys(w);
}

void read_proj_keys(key_reader& r) {
  char unit[QOR_PARAM_TEXT_SIZE] = {};
  qor_status st = 0;
  QORget_pf_text(r.elem, "proj_units", unit, sizeof unit, &st);
  // As the display units: a unit these tables lack keeps the slot.
  if (qor_ok(st)) QORset_fmt_unit(FMT_SLOT_PROJ, unit, sizeof unit, &r.rec->fmt, &st);
  r.key_in("lon0", QORkey_in_lon0);
  r.key_in("lat0", QORkey_in_lat0);
  r.key_in("false_east", QORkey_in_false_east);
  r.key_in("false_north", QORkey_in_false_north);
  r.key_in_number("srf", QORkey_in_srf);
  if (!r.failed()) read_type_keys(r);
}

}  // namespace qor_cs_section
