/*  Projection codes and selection: the keyword table, the parse of a
 *  projection text, the catalogue names, and the defaults of every code.
 *
 *  Source:     the program's code table; default zones, grids and orbits
 *              from the coordinate-geometry library's parameter routines.
 *  Deviations: a number must fill the text (blanks around it allowed), and
 *              0 or a name of number 0 is refused as no projection, since 0
 *              is no code.
 *  Accuracy:   defaults are stored as given, degrees turned into radians.
 *  Domain:     cs_type 1..49.
 */
#include "model/projection_select.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <numbers>
#include <string>

#include "model/catalogues.h"
#include "model/cs_types.h"
#include "model/coord_text.h"
#include "model/live_records.h"
#include "model/oblique_params.h"
#include "model/origin_params.h"
#include "model/param_pattern.h"
#include "model/som_params.h"
#include "model/sphere_params.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_proj_a.h"
#include "platform/cg/cg_proj_b.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/cg/cg_zone.h"
#include "services/services.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

bool needs_3d(std::int16_t code) { return code == CS_TYPE_GEOCENTRIC || code == CS_TYPE_LSR; }


// The keyword table on the first three upper-cased characters (0 past the end).
qor_status keyword_code(char c1, char c2, char c3, std::int16_t* code) {
  auto found = [code](std::int16_t c) {
    *code = c;
    return QOR_S_SUCCESS;
  };
  switch (c1) {
    case 'A':
      if (c2 == 'E' || c2 == 'Z') return found(CS_TYPE_AZ_EQUIDISTANT);
      if (c2 == 'L') return found(CS_TYPE_ALBERS);
      if (c2 == 'O') return found(CS_TYPE_ORTHOGRAPHIC);
      break;
    case 'C': return found(CS_TYPE_CASSINI);
    case 'E': return found(CS_TYPE_AZ_EQUIDISTANT);
    case 'G':
      if (c2 == 'E') {
        const bool is_3d = QORprimary && QORprimary->dgn_hdr_info.is_3d != 0;
        if (!is_3d) return QOR_E_NEEDS_3D;
        return found(CS_TYPE_GEOCENTRIC);
      }
      if (c2 == 'N') return found(CS_TYPE_GNOMONIC);
      break;
    case 'I': return found(CS_TYPE_IND_PHED);
    case 'L':
      if (c2 == 'A' && c3 == 'B') return found(CS_TYPE_LABORDE);
      if (c2 == 'E' || c2 == 'I') return found(CS_TYPE_EQUIRECT);
      if (c2 == 'L') return found(CS_TYPE_GEOGRAPHIC);
      if (c2 == 'O') {
        if (c3 == 'N') return found(CS_TYPE_GEOGRAPHIC);
        if (c3 == 'C') return found(CS_TYPE_LSR);
        break;
      }
      if (c2 == 'S') {
        if (c3 == 'R') return found(CS_TYPE_LSR);
        break;
      }
      return found(CS_TYPE_LAMBERT);
    case 'M': return found(CS_TYPE_MERCATOR);
    case 'N':
      if (c2 == 'E' || c2 == 'Z') return found(CS_TYPE_NZ_MAP_GRID);
      if (c2 == 'O' || c2 == 'P') return found(CS_TYPE_POLAR_STEREO_N);
      break;
    case 'O':
      if (c2 == 'B' || c2 == 'M') return found(CS_TYPE_OBLIQUE_MERCATOR);
      if (c2 == 'R') return found(CS_TYPE_ORTHOGRAPHIC);
      break;
    case 'P': return found(CS_TYPE_POLYCONIC);
    case 'R': return found(CS_TYPE_ROBINSON);
    case 'S':
      if (c2 == 'O') return found(CS_TYPE_POLAR_STEREO_S);
      if (c2 == 'P') return found(c3 == 'C' ? CS_TYPE_SPCS83 : CS_TYPE_POLAR_STEREO_S);
      if (c2 == 'T') return found(c3 == 'E' ? CS_TYPE_STEREOGRAPHIC : CS_TYPE_SPCS27);
      break;
    case 'T': return found(CS_TYPE_TRANSV_MERCATOR);
    case 'U': return found(CS_TYPE_UTM);
    case 'V': return found(CS_TYPE_VAN_DER_GRINTEN);
    default: break;
  }
  return QOR_E_NO_PROJECTION;
}

// Datums of the zone systems and national grids.
constexpr std::int16_t kDatumNzgd49 = 6;
constexpr std::int16_t kDatumNad27 = 9;
constexpr std::int16_t kDatumNad83 = 10;
constexpr std::int16_t kDatumOsgb36 = 11;
constexpr std::int16_t kDatumSJtsk = 26;

qor_status set_datum(std::int16_t datum, cs_rec* rec) {
  qor_status st = 0;
  QORset_datum_num(datum, rec, &st);
  return st;
}

// Keys a text into a parameter routine as a form would.
qor_status key_in(void (*routine)(char*, cs_rec*, qor_status*), const char* value, cs_rec* rec) {
  char text[QOR_PARAM_TEXT_SIZE] = {};
  std::snprintf(text, sizeof text, "%s", value);
  qor_status st = 0;
  routine(text, rec, &st);
  return st;
}

void origin0(cs_rec* rec) {
  rec->lon0 = 0.0;
  rec->lat0 = 0.0;
}

void som_defaults(cs_rec* rec) {
  cs_tp_som& s = rec->type_prm.som;
  s.som_orbit_given = 1;
  s.P1 = 1440.0;
  s.P2 = 98.884;
  s.P2byP1 = 16.0 / 233.0;  // the orbit's repeat ratio, not P2 / P1
  s.i = 98.2 * kDeg;
  s.a_orbit = 7081000.0;
  s.e_orbit = 0.0;
  s.arg_perig = 0.0;
  s.orbit_offset = 0;
  s.fourier = 4;
  s.simpson = 41;
  s.som_hemi = -1;
  rec->lat0 = 0.0;
  rec->lon0 = 2.229744262282833;
}

// Step 4: the defaults of one code; *stop is set when a failure ends the
// selection before the sphere model.
qor_status code_defaults(std::int16_t code, cs_rec* rec, bool* stop) {
  qor_status st = QOR_S_SUCCESS;
  auto fail_stops = [stop](qor_status s) {
    if (!qor_ok(s)) *stop = true;
    return s;
  };
  switch (code) {
    case CS_TYPE_MERCATOR:
      origin0(rec);
      rec->lat_t_s = 0.0;
      rec->variant = 0;
      return st;
    case CS_TYPE_LAMBERT:
    case CS_TYPE_ALBERS:
    case CS_TYPE_EQUIDIST_CONIC:
      rec->lon0 = -90.0 * kDeg;
      rec->lat0 = 45.0 * kDeg;
      rec->prj.conic.stp1 = 45.0 * kDeg;
      rec->prj.conic.stp2 = 45.0 * kDeg;
      return st;
    case CS_TYPE_POLAR_STEREO_N:
    case CS_TYPE_POLAR_STEREO_S: {
      const double pole = code == CS_TYPE_POLAR_STEREO_N ? 90.0 * kDeg : -90.0 * kDeg;
      rec->lon0 = 0.0;
      rec->lat0 = pole;
      rec->lat_t_s = pole;
      rec->prj.conic.stp1 = pole;
      rec->prj.conic.stp2 = pole;
      rec->variant = 0;
      return st;
    }
    case CS_TYPE_RESERVED_7:
    case CS_TYPE_RESERVED_16:
    case CS_TYPE_GEOGRAPHIC:
    case CS_TYPE_LOCAL_PLANE:
      return st;  // origin kept
    case CS_TYPE_UTM:
      st = fail_stops(key_in(QORkey_in_zone, "15", rec));
      if (*stop) return st;
      return fail_stops(key_in(QORkey_in_hemisphere, "N", rec));
    case CS_TYPE_SPCS27:
    case CS_TYPE_SPCS83:
      st = fail_stops(set_datum(code == CS_TYPE_SPCS27 ? kDatumNad27 : kDatumNad83, rec));
      if (*stop) return st;
      return key_in(QORkey_in_zone, "101", rec);
    case CS_TYPE_OBLIQUE_MERCATOR:
      rec->variant = 2;
      rec->prj.omerc_2pt.lon1 = -122.3 * kDeg;
      rec->prj.omerc_2pt.lat1 = 47.5 * kDeg;
      rec->prj.omerc_2pt.lon2 = -80.2 * kDeg;
      rec->prj.omerc_2pt.lat2 = 25.7 * kDeg;
      // The centre latitude, 40 degrees in the record's own geographic
      // format, keyed as latcp (which sets lat0); its status is the result.
      {
        char text[QOR_PARAM_TEXT_SIZE] = {};
        QORformat_geo_angle(40.0 * kDeg, CG_AXIS_LAT, &rec->fmt, text, &st);
        if (!qor_ok(st)) return st;
        QORkey_in_latcp(text, rec, &st);
      }
      return st;
    case CS_TYPE_NZ_MAP_GRID:
      st = fail_stops(set_datum(kDatumNzgd49, rec));
      if (*stop) return st;
      CGn_zeal_param(&rec->lon0, &rec->lat0, &rec->false_east, &rec->false_north, &rec->srf, &st);
      return fail_stops(st);
    case CS_TYPE_GEOCENTRIC:
      rec->dgn_hgt_ortho = 0;
      return st;
    case CS_TYPE_STEREOGRAPHIC: {
      origin0(rec);
      rec->lat_t_s = 0.0;
      rec->variant = 0;
      double c344 = 0, c400 = 0, c352 = 0;
      CGstereo_c(rec->ecc, rec->lat0, &c344, &c400, &c352, &st);
      if (!qor_ok(fail_stops(st))) return st;
      QORcs_set_f64<344>(*rec, c344);
      QORcs_set_f64<400>(*rec, c400);
      QORcs_set_f64<352>(*rec, c352);
      return st;
    }
    case CS_TYPE_BONNE:
      rec->lon0 = 0.0;
      rec->lat0 = 90.0 * kDeg;
      return st;
    case CS_TYPE_UK_NATIONAL_GRID:
      st = fail_stops(set_datum(kDatumOsgb36, rec));
      if (*stop) return st;
      CGuk_n_grid(&rec->lon0, &rec->lat0, &rec->false_east, &rec->false_north, &rec->srf, &st);
      if (!qor_ok(fail_stops(st))) return st;
      rec->proj_alg = CS_TYPE_TRANSV_MERCATOR;
      return st;
    case CS_TYPE_LSR: {
      origin0(rec);
      cs_tp_lsr& l = rec->type_prm.lsr;
      l.lsr_in_type = 1;
      l.Az = 90.0 * kDeg;
      l.h0 = 0.0;
      l.lonP1 = l.latP1 = l.h1 = 0.0;
      l.lonP2 = l.latP2 = l.h2 = 0.0;
      return st;
    }
    case CS_TYPE_UPS:
      st = fail_stops(key_in(QORkey_in_hemisphere, "N", rec));
      if (*stop) return st;
      rec->proj_alg = CS_TYPE_STEREOGRAPHIC;
      return st;
    case CS_TYPE_RSO:
      CGrso_param(&rec->lon0, &rec->lat0, &rec->prj.t35.Az, &rec->false_east, &rec->false_north,
                  &rec->srf, &st);
      return st;
    case CS_TYPE_OBLIQUE_LAMBERT:
    case CS_TYPE_KROVAK: {
      cs_prj_olam& p = rec->prj.olam;
      const bool krovak = code == CS_TYPE_KROVAK;
      rec->type_prm.olam.o_lam_in_type = krovak ? 0 : 1;
      rec->lon0 = krovak ? 0.433423430911925 : -90.0 * kDeg;  // Krovak: 24 50' E of Greenwich
      rec->lat0 = (krovak ? 49.5 : 45.0) * kDeg;
      p.dstp1 = 0.0;
      p.dstp2 = 0.0;
      p.Az = 0.0;
      p.lonP1 = krovak ? rec->lon0 : -90.0 * kDeg;
      p.latP1 = (krovak ? 60.0 : 90.0) * kDeg;
      if (krovak) return fail_stops(set_datum(kDatumSJtsk, rec));
      return st;
    }
    case CS_TYPE_CHAMBERLIN: {
      rec->lon0 = -92.7408915389845 * kDeg;
      rec->lat0 = 10.031901145549 * kDeg;
      cs_tp_chamtri& c = rec->type_prm.chamtri;
      c.chamtri_in_type = 1;
      c.Az = 90.39655805120518 * kDeg;
      c.lam1 = -150.0 * kDeg, c.phi1 = 55.0 * kDeg, c.spare1 = 0.0;
      c.lam2 = -35.0 * kDeg, c.phi2 = 55.0 * kDeg, c.spare2 = 0.0;
      c.lam3 = -90.5 * kDeg, c.phi3 = 10.0 * kDeg, c.spare3 = 0.0;
      // The constants (312..352, 1112..) from the library, with the forward
      // projection as its callback; the library may move lon0, lat0 and Az.
      // Its status is the result.
      return QORchamtri_recompute(rec);
    }
    case CS_TYPE_EQUIRECT_STP:
      origin0(rec);
      rec->prj.t39.stp = 0.0;
      return st;
    case CS_TYPE_PERSPECTIVE: {
      cs_tp_persp& t = rec->type_prm.persp;
      cs_prj_persp& p = rec->prj.persp;
      t.ref_cs_type = 2;
      rec->lon0 = -100.0 * kDeg;
      rec->lat0 = 40.0 * kDeg;
      p.gp_height_pp = 0.0;
      p.foc_lgh = 1000000.0;
      t.ang_orient_type = 1;
      t.gp_LHSoriginx = -100.0 * kDeg;
      t.gp_LHSoriginy = 40.0 * kDeg;
      t.gp_LHSoriginz = 0.0;
      p.tilt = 0.0;
      p.swing = 180.0 * kDeg;
      p.az_up_tilt = 0.0;
      t.plane_loc_type = 1;
      return st;
    }
    case CS_TYPE_GAUSS_KRUGER:
      return fail_stops(key_in(QORkey_in_zone, "0", rec));
    case CS_TYPE_BIPOLAR_OBLIQUE: {
      cs_prj_bipolar& b = rec->prj.bipolar;
      CGbipocc_param(&b.lonA, &b.latA, &b.latB, &rec->type_prm.bipolar.lib_prm, &b.stp1, &b.stp2,
                     &rec->false_east, &rec->false_north, &rec->lon0, &rec->lat0, &st);
      double c1032 = 0, c1040 = 0, c1048 = 0, c1056 = 0, c1064 = 0, c1072 = 0, c1080 = 0,
             c1088 = 0;
      double lonB = b.lonB, srf = rec->srf;
      CGbipocc_c(b.lonA, b.latA, b.latB, rec->type_prm.bipolar.lib_prm, b.stp1, b.stp2, &lonB,
                 &c1032, &srf, &c1072, &c1040, &c1048, &c1080, &c1088, &c1064, &c1056, &st);
      if (!qor_ok(st)) return st;  // the sphere model follows whatever happened
      b.lonB = lonB;
      rec->srf = srf;
      QORcs_set_f64<1032>(*rec, c1032);
      QORcs_set_f64<1040>(*rec, c1040);
      QORcs_set_f64<1048>(*rec, c1048);
      QORcs_set_f64<1056>(*rec, c1056);
      QORcs_set_f64<1064>(*rec, c1064);
      QORcs_set_f64<1072>(*rec, c1072);
      QORcs_set_f64<1080>(*rec, c1080);
      QORcs_set_f64<1088>(*rec, c1088);
      return st;
    }
    case CS_TYPE_LABORDE: {
      CGlab_param(&rec->lon0, &rec->lat0, &rec->prj.t45.az, &rec->false_east, &rec->false_north,
                  &rec->srf, &st);
      double scratch = 0.0;
      double c416 = 0, c368 = 0, c376 = 0, c344 = 0, c352 = 0, c360 = 0, c384 = 0, c392 = 0,
             c400 = 0, c1024 = 0, c1032 = 0, c1040 = 0, c312 = 0, c320 = 0, c328 = 0, c336 = 0;
      CGlaborde_c(rec->ecc, rec->lon0, rec->lat0, rec->prj.t45.az, &c416, &c368, &c376, &scratch,
                  &c344, &c352, &c360, &c384, &c392, &c400, &c1024, &c1032, &c1040, &c312,
                  &c320, &c328, &c336, &st);
      if (!qor_ok(st)) return st;
      QORcs_set_f64<416>(*rec, c416);
      QORcs_set_f64<368>(*rec, c368);
      QORcs_set_f64<376>(*rec, c376);
      QORcs_set_f64<344>(*rec, c344);
      QORcs_set_f64<352>(*rec, c352);
      QORcs_set_f64<360>(*rec, c360);
      QORcs_set_f64<384>(*rec, c384);
      QORcs_set_f64<392>(*rec, c392);
      QORcs_set_f64<400>(*rec, c400);
      QORcs_set_f64<1024>(*rec, c1024);
      QORcs_set_f64<1032>(*rec, c1032);
      QORcs_set_f64<1040>(*rec, c1040);
      QORcs_set_f64<312>(*rec, c312);
      QORcs_set_f64<320>(*rec, c320);
      QORcs_set_f64<328>(*rec, c328);
      QORcs_set_f64<336>(*rec, c336);
      return st;
    }
    case CS_TYPE_SOM:
      som_defaults(rec);
      return st;
    case CS_TYPE_SOM_SATELLITE:
      som_defaults(rec);
      rec->type_prm.som.som_orbit_given = 0;
      rec->proj_alg = CS_TYPE_SOM;
      rec->type_prm.som.path = 1;
      rec->type_prm.som.row = 1;
      // Satellite 0: the library fills the orbit from the catalogue's row.
      return fail_stops(key_in(QORkey_in_som_satellite, "0", rec));
    default:  // 5, 6, 9, 11, 15, 19, 20, 23..28, 31, 36, 42, 46
      origin0(rec);
      return st;
  }
}

// Step 5: the sphere model of the code.
qor_status sphere_defaults(std::int16_t code, cs_rec* rec, qor_status last) {
  const cs_type_row* row = QORcs_type_row(code);
  if (!row || row->sphere == CS_SPHERE_NONE) return last;
  char text[QOR_PARAM_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%hd", row->sphere);
  qor_status st = 0;
  QORkey_in_spher_model(text, rec, &st);
  if (row->sphere != CS_SPHERE_GAUSSIAN || !qor_ok(st)) return st;
  double lat = rec->lat0;
  if (code == CS_TYPE_OBLIQUE_LAMBERT || code == CS_TYPE_KROVAK)
    lat = (rec->prj.olam.dstp1 + rec->prj.olam.dstp2) / 2.0 + rec->lat0;
  else if (code == CS_TYPE_BIPOLAR_OBLIQUE)
    lat = 38.54 * kDeg;
  QORcalc_gauss_radius(&lat, rec, &st);
  return st;
}

static_assert(CG_CAT_NAME_SIZE <= QOR_PARAM_TEXT_SIZE, "a catalogue name fits a key-in text");

void copy_name(char* dest, const char* src) {
  const std::size_t n = strnlen(src, CG_CAT_NAME_SIZE - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

}  // namespace

void QORparse_proj_keyword(const char* text, std::int16_t* code, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!text) {
    *status = QOR_E_NO_PROJECTION;
    return;
  }
  std::string upper;
  try {
    upper.assign(text, strnlen(text, 3));
  } catch (const std::bad_alloc&) {
    *status = QOR_E_KEYWORD_MEMORY;
    return;
  }
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  upper.resize(3, '\0');
  std::int16_t found = 0;
  *status = keyword_code(upper[0], upper[1], upper[2], &found);
  if (qor_ok(*status)) *code = found;
}

void QORget_cs_type_num(const char* name, std::int16_t* code, qor_status* status) {
  std::string path;
  QORget_pf_path(QOR_SYSTEM_FILE, &path, status);
  if (!qor_ok(*status)) return;
  CGcs_to_num(path.c_str(), name, code, status);
}

void QORget_cs_type_name(std::int16_t code, char* name, qor_status* status) {
  std::string path;
  QORget_pf_path(QOR_SYSTEM_FILE, &path, status);
  if (!qor_ok(*status)) return;
  CGnum_to_cs(path.c_str(), code, name, status);
}

void QORparse_cs_type(const char* text, std::int16_t is_3d, std::int16_t* code,
                      qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::int16_t found = 0;
  qor_status st = 0;
  if (text) QORget_cs_type_num(text, &found, &st);
  if (!text || !qor_ok(st)) {
    QORparse_proj_keyword(text, &found, &st);
    if (!qor_ok(st)) {
      long v = 0;
      if (text && QORparse_whole(text, INT16_MIN, INT16_MAX, &v)) {
        if (v <= 0) {
          *status = QOR_E_NO_PROJECTION;
          return;
        }
        char name[CG_CAT_NAME_SIZE] = {};
        qor_status named = 0;
        QORget_cs_type_name(static_cast<std::int16_t>(v), name, &named);
        if (!qor_ok(named)) {
          *status = named;
          return;
        }
        found = static_cast<std::int16_t>(v);
      } else {
        *status = st;  // the keyword parser's answer
        return;
      }
    }
  }
  if (found < CS_TYPE_FIRST || found > CS_TYPE_LAST) {
    *status = QOR_E_NO_PROJECTION;
    return;
  }
  if (needs_3d(found) && is_3d == 0) {
    *status = QOR_E_NEEDS_3D;
    return;
  }
  *code = found;
}

void QORselect_projection(std::int16_t code, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (code == rec->cs_type) return;
  if (code < CS_TYPE_FIRST || code > CS_TYPE_LAST) {
    *status = QOR_E_NO_PROJECTION;
    return;
  }
  if (rec->dgn_hdr_info.is_3d == 0 && needs_3d(code)) {
    *status = QOR_E_NEEDS_3D;
    return;
  }
  rec->cs_type = code;
  rec->proj_alg = code;
  rec->false_east = 0.0;
  rec->false_north = 0.0;
  rec->srf = 1.0;
  rec->map_scale = 1.0;
  rec->dgn_matrix_frozen = 0;
  rec->grnwich_offset = 0.0;
  bool stop = false;
  const qor_status st = code_defaults(code, rec, &stop);
  *status = stop ? st : sphere_defaults(code, rec, st);
}

void QORkey_in_projection(char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::int16_t code = 0;
  QORparse_cs_type(text, rec->dgn_hdr_info.is_3d, &code, status);
  if (qor_ok(*status)) QORselect_projection(code, rec, status);
  if (!text) return;
  qor_status own = 0;
  QORformat_cs_projection(rec, text, &own);
}

void QORformat_cs_projection(const cs_rec* rec, char* name, qor_status* status) {
  std::string path;
  QORget_pf_path(QOR_SYSTEM_FILE, &path, status);
  if (!qor_ok(*status)) return;
  char found[CG_CAT_NAME_SIZE] = {};
  CGnum_to_cs(path.c_str(), rec->cs_type, found, status);
  if (*status == CG_E_CAT_NO_NUMBER) {
    qor_status st = 0;
    CGnum_to_cs(path.c_str(), 0, found, &st);
    if (!qor_ok(st)) return;
  } else if (!qor_ok(*status)) {
    return;
  }
  copy_name(name, found);
}

void QORget_cs_type(const cs_rec* rec, std::int16_t* code, qor_status* status) {
  *status = QOR_S_SUCCESS;
  *code = rec->cs_type;
}

void QORlist_system_cs(char* names, std::int32_t room, qor_status* status) {
  std::string path;
  QORget_pf_path(QOR_SYSTEM_FILE, &path, status);
  if (!qor_ok(*status)) return;
  CGget_cs_names(path.c_str(), QOR_SYSTEM_CS_LIST, names, room, status);
}

void QORcount_system_cs(std::int32_t* count, qor_status* status) {
  std::string path;
  QORget_pf_path(QOR_SYSTEM_FILE, &path, status);
  if (!qor_ok(*status)) return;
  CGget_cs_cnt(path.c_str(), QOR_SYSTEM_CS_LIST, count, status);
}
