/*  Origin, false origin, scale factor, latitude of true scale, standard
 *  parallels, zone and hemisphere of a cs_rec, with the definition
 *  recomputes of the oblique constructions (local space rectangular, RSO,
 *  oblique Lambert, Chamberlin trimetric) that a new origin re-runs.
 *
 *  Source:     Mercator scale relation: the scale of the parallel phi on the
 *              ellipsoid, k = cos(phi) / sqrt(1 - e^2 sin^2(phi)) (checked
 *              against PROJ's +lat_ts); the stereographic relations, zone
 *              tables and grid parameters are the coordinate-geometry
 *              library's.
 *  Deviations: every refusal leaves the record as it was, except where a
 *              value is stored before a dependent computation that may fail
 *              (polar stereographic srf and lat_t_s, lat0 of types 42 and 45).
 *              A Mercator srf above 1 is refused (no latitude has that
 *              scale). A missing or damaged state plane catalogue answers
 *              with the library's status instead of "no such zone".
 *  Accuracy:   the Mercator relations are closed forms, exact to rounding.
 *  Domain:     cs_type 1..49; latitudes within +-90 degrees.
 */
#include "model/origin_params.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "model/cs_types.h"
#include "model/oblique_params.h"
#include "model/sphere_params.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_geod.h"
#include "platform/cg/cg_proj_a.h"
#include "platform/cg/cg_proj_b.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/cg/cg_text.h"
#include "platform/cg/cg_zone.h"
#include "services/services.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kImwMaxLat = 1.5009831567152232;  // 86 degrees
constexpr const char* kSpcsFile = "spcs.pf";

qor_status library_result(qor_status st) {
  if (!qor_ok(st)) return st;
  return qor_warning(st) ? st : QOR_S_SUCCESS;
}

// ---- Mercator relations ---------------------------------------------------------

double merc_srf_from_lat(double lat, double e_sq) {
  const double s = std::sin(lat);
  return std::cos(lat) / std::sqrt(1.0 - e_sq * s * s);
}

// False when k has no latitude of true scale (k above 1).
bool merc_lat_from_srf(double k, double e_sq, double lat0, double* lat) {
  const double num = 1.0 - k * k;
  const double den = 1.0 - k * k * e_sq;
  if (num < 0.0 || !(den > 0.0)) return false;
  const double phi = std::asin(std::sqrt(num / den));
  *lat = lat0 < 0.0 ? -phi : phi;
  return true;
}

// ---- stereographic relations -------------------------------------------------------

struct stereo_consts {
  double c344 = 0, c400 = 0, c352 = 0;
};

qor_status stereo_consts_at(double ecc, double lat, stereo_consts* c) {
  qor_status st = 0;
  CGstereo_c(ecc, lat, &c->c344, &c->c400, &c->c352, &st);
  return st;
}

void store_stereo_consts(const stereo_consts& c, cs_rec* rec) {
  QORcs_set_f64<344>(*rec, c.c344);
  QORcs_set_f64<400>(*rec, c.c400);
  QORcs_set_f64<352>(*rec, c.c352);
}

// Scale factor from latitude of true scale, and back, at the origin latitude.
qor_status stereo_srf(const cs_rec* rec, double lat_org, const stereo_consts& c, double lat_ts,
                      double* srf) {
  qor_status st = 0;
  CGstereo_latTs(rec->ecc, rec->lon0, lat_org, c.c344, c.c400, c.c352, lat_ts, srf, &st);
  return st;
}
qor_status stereo_lat_ts(const cs_rec* rec, double lat_org, const stereo_consts& c, double srf,
                         double* lat_ts) {
  qor_status st = 0;
  CGstereo_sTlat(rec->ecc, rec->lon0, lat_org, c.c344, c.c400, c.c352, srf, lat_ts, &st);
  return st;
}

double polar_lat(std::int16_t cs_type) {
  return cs_type == CS_TYPE_POLAR_STEREO_N ? kHalfPi : -kHalfPi;
}

// The recompute of a type whose definition the library evaluates, on a
// copy with one input replaced; the copy is kept only on success.
bool has_definition_recompute(std::int16_t cs_type) {
  return cs_type == CS_TYPE_LSR || cs_type == CS_TYPE_RSO || cs_type == CS_TYPE_OBLIQUE_LAMBERT ||
         cs_type == CS_TYPE_CHAMBERLIN;
}

// ---- checks ---------------------------------------------------------------------------

qor_status verify_lat(double* lat, qor_status bad) {
  qor_status st = 0;
  double checked = *lat;
  CGverify_lat(*lat, &checked, &st);
  if (!qor_ok(st)) return bad;
  *lat = checked;
  return QOR_S_SUCCESS;
}

qor_status check_lon0(double* lon, const cs_rec*) {
  qor_status st = 0;
  double checked = *lon;
  CGverify_lon(*lon, &checked, &st);
  if (!qor_ok(st)) return QOR_E_LON0;
  *lon = checked;
  return QOR_S_SUCCESS;
}

qor_status check_lat0(double* lat, const cs_rec* rec) {
  const qor_status st = verify_lat(lat, QOR_E_LAT0);
  if (!qor_ok(st)) return st;
  if (rec->cs_type == CS_TYPE_IMW_POLYCONIC && *lat > kImwMaxLat) return QOR_E_LAT0;
  return QOR_S_SUCCESS;
}

qor_status check_srf(double* k, const cs_rec*) { return *k > 0.0 ? QOR_S_SUCCESS : QOR_E_SRF; }

qor_status check_lat_t_s(double* lat, const cs_rec* rec) {
  const qor_status st = verify_lat(lat, QOR_E_LAT_T_S);
  if (!qor_ok(st)) return st;
  if (rec->cs_type == CS_TYPE_POLAR_STEREO_N && !(*lat > 0.0)) return QOR_E_LAT_T_S;
  if (rec->cs_type == CS_TYPE_POLAR_STEREO_S && !(*lat < 0.0)) return QOR_E_LAT_T_S;
  return QOR_S_SUCCESS;
}

qor_status check_stp1(double* lat, const cs_rec*) { return verify_lat(lat, QOR_E_STP1); }
qor_status check_stp2(double* lat, const cs_rec*) { return verify_lat(lat, QOR_E_STP2); }

qor_status check_zone(double* z, const cs_rec* rec) {
  switch (rec->cs_type) {
    case CS_TYPE_UTM: return *z >= 1 && *z <= 60 ? QOR_S_SUCCESS : QOR_E_ZONE;
    case CS_TYPE_GAUSS_KRUGER: return *z >= 0 && *z <= 5 ? QOR_S_SUCCESS : QOR_E_ZONE;
    default: return QOR_S_SUCCESS;  // state plane: the catalogue decides
  }
}

// ---- stores ------------------------------------------------------------------------------

qor_status store_lon0(double lon, cs_rec* rec) {
  if (!has_definition_recompute(rec->cs_type)) {
    rec->lon0 = lon;
    return QOR_S_SUCCESS;
  }
  cs_rec work = *rec;
  work.lon0 = lon;
  const qor_status st = QORdefinition_recompute(&work);
  if (!qor_ok(st)) return st;
  *rec = work;
  return library_result(st);
}

qor_status store_lat0_stereo(double lat, cs_rec* rec) {
  cs_rec work = *rec;
  work.lat0 = lat;
  const bool was_polar = rec->prj.stereo.polar_const != 0.0;
  stereo_consts c;
  qor_status st = stereo_consts_at(work.ecc, work.lat0, &c);
  if (!qor_ok(st)) return st;
  const bool now_polar = c.c344 != 0.0;
  if (work.variant == 0) {
    double lat_ts = work.lat_t_s;
    if (!qor_ok(stereo_lat_ts(&work, work.lat0, c, work.srf, &lat_ts))) return QOR_E_SRF;
    work.lat_t_s = lat_ts;
  } else {
    double v = work.lat_t_s;
    if (was_polar && !now_polar) {
      v = kHalfPi - std::fabs(v);
    } else if (!was_polar && now_polar) {
      const bool north = lat > 0.0;
      work.lat0 = north ? kHalfPi : -kHalfPi;
      v = north ? kHalfPi - v : v - kHalfPi;
      st = stereo_consts_at(work.ecc, work.lat0, &c);
      if (!qor_ok(st)) return st;
    }
    double srf = work.srf;
    if (!qor_ok(stereo_srf(&work, work.lat0, c, v, &srf))) return QOR_E_LAT_T_S;
    work.srf = srf;
    work.lat_t_s = v;
  }
  store_stereo_consts(c, &work);
  *rec = work;
  return QOR_S_SUCCESS;
}

qor_status store_lat0(double lat, cs_rec* rec) {
  switch (rec->cs_type) {
    case CS_TYPE_STEREOGRAPHIC:
      return store_lat0_stereo(lat, rec);
    case CS_TYPE_LSR:
    case CS_TYPE_OBLIQUE_LAMBERT:
    case CS_TYPE_RSO:
    case CS_TYPE_CHAMBERLIN: {
      cs_rec work = *rec;
      work.lat0 = lat;
      const qor_status st = QORdefinition_recompute(&work);
      if (!qor_ok(st)) {
        const bool own = rec->cs_type == CS_TYPE_RSO || rec->cs_type == CS_TYPE_CHAMBERLIN;
        return own ? QOR_E_LAT0 : st;
      }
      *rec = work;
      return library_result(st);
    }
    case CS_TYPE_EQUIRECT_STP:
      rec->lat0 = lat;
      rec->prj.t39.stp = lat >= 0.0 ? std::fabs(rec->prj.t39.stp) : -std::fabs(rec->prj.t39.stp);
      return QOR_S_SUCCESS;
    case CS_TYPE_STEREO3:
    case CS_TYPE_LABORDE: {
      // lat0 stays stored even when the Gaussian sphere cannot follow it.
      rec->lat0 = lat;
      double g = lat;
      qor_status st = 0;
      QORcalc_gauss_radius(&g, rec, &st);
      return st;
    }
    default:
      rec->lat0 = lat;
      return QOR_S_SUCCESS;
  }
}

qor_status store_srf(double k, cs_rec* rec) {
  switch (rec->cs_type) {
    case CS_TYPE_MERCATOR: {
      double lat = 0.0;
      if (!merc_lat_from_srf(k, rec->ecc_sq, rec->lat0, &lat)) return QOR_E_SRF;
      rec->srf = k;
      rec->variant = 0;
      rec->lat_t_s = lat;
      return QOR_S_SUCCESS;
    }
    case CS_TYPE_POLAR_STEREO_N:
    case CS_TYPE_POLAR_STEREO_S: {
      rec->srf = k;
      rec->variant = 0;
      const double pole = polar_lat(rec->cs_type);
      stereo_consts c;
      qor_status st = stereo_consts_at(rec->ecc, pole, &c);
      if (!qor_ok(st)) return st;
      double lat = rec->lat_t_s;
      st = stereo_lat_ts(rec, pole, c, k, &lat);
      if (!qor_ok(st)) return st;
      rec->lat_t_s = lat;
      return library_result(st);
    }
    case CS_TYPE_STEREOGRAPHIC: {
      stereo_consts c;
      if (!qor_ok(stereo_consts_at(rec->ecc, rec->lat0, &c))) return QOR_E_SRF;
      double lat = rec->lat_t_s;
      if (!qor_ok(stereo_lat_ts(rec, rec->lat0, c, k, &lat))) return QOR_E_SRF;
      store_stereo_consts(c, rec);
      rec->srf = k;
      rec->lat_t_s = lat;
      rec->variant = 0;
      return QOR_S_SUCCESS;
    }
    default:
      rec->srf = k;
      return QOR_S_SUCCESS;
  }
}

qor_status store_lat_t_s(double lat, cs_rec* rec) {
  switch (rec->cs_type) {
    case CS_TYPE_MERCATOR:
      rec->lat_t_s = lat;
      rec->variant = 1;
      rec->srf = merc_srf_from_lat(lat, rec->ecc_sq);
      return QOR_S_SUCCESS;
    case CS_TYPE_POLAR_STEREO_N:
    case CS_TYPE_POLAR_STEREO_S: {
      rec->lat_t_s = lat;
      rec->variant = 1;
      const double pole = polar_lat(rec->cs_type);
      stereo_consts c;
      qor_status st = stereo_consts_at(rec->ecc, pole, &c);
      if (!qor_ok(st)) return st;
      double srf = rec->srf;
      st = stereo_srf(rec, pole, c, lat, &srf);
      if (!qor_ok(st)) return st;
      rec->srf = srf;
      return library_result(st);
    }
    case CS_TYPE_STEREOGRAPHIC: {
      if (rec->prj.stereo.polar_const != 0.0)
        lat = rec->lat0 > 0.0 ? std::fabs(lat) : -std::fabs(lat);
      stereo_consts c;
      if (!qor_ok(stereo_consts_at(rec->ecc, rec->lat0, &c))) return QOR_E_LAT_T_S;
      double srf = rec->srf;
      if (!qor_ok(stereo_srf(rec, rec->lat0, c, lat, &srf))) return QOR_E_LAT_T_S;
      store_stereo_consts(c, rec);
      rec->srf = srf;
      rec->lat_t_s = lat;
      rec->variant = 1;
      return QOR_S_SUCCESS;
    }
    default:
      return QOR_E_NOT_APPLICABLE;
  }
}

qor_status store_stp1(double lat, cs_rec* rec) {
  if (rec->cs_type == CS_TYPE_EQUIRECT_STP)
    rec->prj.t39.stp = rec->lat0 >= 0.0 ? std::fabs(lat) : -std::fabs(lat);
  else
    rec->prj.conic.stp1 = lat;
  return QOR_S_SUCCESS;
}

qor_status spcs_status(qor_status st) {
  if (st == CG_E_ZONE_FOLDER) return QOR_E_NO_QORDIR;
  if (st == CG_E_CAT_MISSING || st == CG_E_CAT_DAMAGED) return st;
  return QOR_E_ZONE;
}

qor_status store_zone(double value, cs_rec* rec) {
  const auto z = static_cast<std::int16_t>(value);
  switch (rec->cs_type) {
    case CS_TYPE_UTM:
      rec->variant = z;
      rec->lon0 = (6.0 * z - 183.0) * kPi / 180.0;
      rec->lat0 = 0.0;
      rec->false_east = 500000.0;
      rec->srf = 0.9996;
      return QOR_S_SUCCESS;  // false_north follows the hemisphere
    case CS_TYPE_SPCS27:
    case CS_TYPE_SPCS83: {
      char text[16];
      std::snprintf(text, sizeof text, "%d", z);
      cs_rec work = *rec;
      std::int16_t kind = 0;
      qor_status st = 0;
      double d312 = QORcs_f64<312>(work), d320 = QORcs_f64<320>(work);
      double d408 = QORcs_f64<408>(work);
      auto* lookup = rec->cs_type == CS_TYPE_SPCS27 ? CGspcs27 : CGspcs83;
      lookup(text, &kind, &work.lon0, &work.lat0, &work.false_east, &work.false_north, &work.srf,
             &d312, &d320, &d312, &d320, &d408, &st);
      if (!qor_ok(st)) return spcs_status(st);
      // 312, 320: the standard parallels of a Lambert zone, the centre of an
      // oblique one; 408 the azimuth of an oblique zone's initial line.
      QORcs_set_f64<312>(work, d312);
      QORcs_set_f64<320>(work, d320);
      QORcs_set_f64<408>(work, d408);
      work.variant = z;
      if (kind == CG_SPCS_LAMBERT) {
        work.proj_alg = CS_TYPE_LAMBERT;
      } else if (kind == CG_SPCS_TM) {
        work.proj_alg = CS_TYPE_TRANSV_MERCATOR;
      } else {
        work.proj_alg = CS_TYPE_OBLIQUE_MERCATOR;
        work.lat0 = d320;  // the centre latitude of the zone
      }
      *rec = work;
      return QOR_S_SUCCESS;
    }
    case CS_TYPE_GAUSS_KRUGER:
      rec->proj_alg = CS_TYPE_TRANSV_MERCATOR;
      rec->variant = z;
      rec->lon0 = 3.0 * z * kPi / 180.0;
      rec->lat0 = 0.0;
      rec->false_east = z * 1000000.0 + 500000.0;
      rec->false_north = 0.0;
      rec->srf = 1.0;
      return QOR_S_SUCCESS;
    default:
      return QOR_E_NOT_APPLICABLE;
  }
}

// ---- the rows ------------------------------------------------------------------------------

const qor_type_set kOriginFixed = qor_types({8, 10, 13, 14, 17, 18, 21, 30});
const qor_type_set kFalseFixed = qor_types({8, 10, 14, 17, 18, 21, 30});

const qor_param kLon0{"lon0", qor_text_kind::longitude, offsetof(cs_rec, lon0), qor_field::f64,
                      QOR_TYPES_ALL, kOriginFixed, QOR_TYPES_ALL, QOR_E_LON0,
                      nullptr, check_lon0, store_lon0};
const qor_param kLat0{"lat0", qor_text_kind::latitude, offsetof(cs_rec, lat0), qor_field::f64,
                      QOR_TYPES_ALL, qor_types({8, 10, 13, 14, 17, 18, 21, 30, 47}),
                      QOR_TYPES_ALL, QOR_E_LAT0, nullptr, check_lat0, store_lat0};
const qor_param kFalseEast{"false_east", qor_text_kind::proj_distance,
                           offsetof(cs_rec, false_east), qor_field::f64, QOR_TYPES_ALL,
                           kFalseFixed, QOR_TYPES_ALL, QOR_E_FALSE_EAST};
const qor_param kFalseNorth{"false_north", qor_text_kind::proj_distance,
                            offsetof(cs_rec, false_north), qor_field::f64, QOR_TYPES_ALL,
                            kFalseFixed, QOR_TYPES_ALL, QOR_E_FALSE_NORTH};
const qor_param kSrf{"srf", qor_text_kind::scale_factor, offsetof(cs_rec, srf), qor_field::f64,
                     QOR_TYPES_ALL, qor_types({8, 10, 14, 21, 30}), QOR_TYPES_ALL, QOR_E_SRF,
                     nullptr, check_srf, store_srf};
const qor_param kLatTs{"lat_t_s", qor_text_kind::latitude, offsetof(cs_rec, lat_t_s),
                       qor_field::f64, qor_types({1, 3, 4, 22}), QOR_TYPES_NONE,
                       qor_types({1, 3, 4, 22}), QOR_E_LAT_T_S,
                       nullptr, check_lat_t_s, store_lat_t_s, true};
const qor_param kStp1{"stp1", qor_text_kind::latitude, CS_PRJ_OFFSET + offsetof(cs_prj_conic, stp1),
                      qor_field::f64, qor_types({2, 12, 39, 41}), QOR_TYPES_NONE,
                      qor_types({2, 12, 39, 41}), QOR_E_STP1, nullptr, check_stp1, store_stp1};
const qor_param kStp2{"stp2", qor_text_kind::latitude, CS_PRJ_OFFSET + offsetof(cs_prj_conic, stp2),
                      qor_field::f64, qor_types({2, 12, 41}), QOR_TYPES_NONE,
                      qor_types({2, 12, 41}), QOR_E_STP2, nullptr, check_stp2, nullptr};
const qor_param kZone{"zone", qor_text_kind::integer16, offsetof(cs_rec, variant), qor_field::i16,
                      qor_types({8, 10, 21, 43}), QOR_TYPES_NONE, qor_types({8, 10, 21, 43}),
                      QOR_E_ZONE, nullptr, check_zone, store_zone};

std::int16_t spcs_edition(const cs_rec* rec) { return rec->cs_type == CS_TYPE_SPCS27 ? 0 : 1; }

}  // namespace

QOR_PARAM_ROUTINES(lon0, double, kLon0)
QOR_PARAM_ROUTINES(lat0, double, kLat0)
QOR_PARAM_ROUTINES(false_east, double, kFalseEast)
QOR_PARAM_ROUTINES(false_north, double, kFalseNorth)
QOR_PARAM_ROUTINES(srf, double, kSrf)
QOR_PARAM_ROUTINES(lat_t_s, double, kLatTs)
QOR_PARAM_ROUTINES(stp1, double, kStp1)
QOR_PARAM_ROUTINES(stp2, double, kStp2)
QOR_PARAM_ROUTINES(zone, std::int16_t, kZone)

void QORkey_in_zone_name(char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  switch (rec->cs_type) {
    case CS_TYPE_UTM:
    case CS_TYPE_GAUSS_KRUGER:
      QORkey_in_zone(text, rec, status);
      return;
    case CS_TYPE_SPCS27:
    case CS_TYPE_SPCS83: {
      std::string path;
      QORget_pf_path(kSpcsFile, &path, status);
      if (!qor_ok(*status)) return;
      if (!text) {
        *status = QOR_E_ZONE;
        return;
      }
      std::int16_t z = 0;
      CGsp_nam_t_num(path.c_str(), spcs_edition(rec), text, &z, status);
      if (!qor_ok(*status)) return;
      QORset_zone(z, rec, status);
      return;
    }
    default:
      *status = QOR_E_NOT_APPLICABLE;
  }
}

void QORformat_zone_name(const cs_rec* rec, char* text, qor_status* status) {
  *status = QOR_S_SUCCESS;
  switch (rec->cs_type) {
    case CS_TYPE_UTM:
    case CS_TYPE_GAUSS_KRUGER:
      QORformat_zone(rec, text, status);
      return;
    case CS_TYPE_SPCS27:
    case CS_TYPE_SPCS83: {
      std::string path;
      QORget_pf_path(kSpcsFile, &path, status);
      if (!qor_ok(*status)) return;
      char name[CG_ZONE_NAME_SIZE] = {};
      CGsp_num_t_nam(path.c_str(), spcs_edition(rec), rec->variant, name, status);
      if (!qor_ok(*status)) return;
      static_assert(CG_ZONE_NAME_SIZE <= QOR_PARAM_TEXT_SIZE);
      std::memcpy(text, name, strnlen(name, sizeof name - 1) + 1);
      *status = QOR_S_SUCCESS;
      return;
    }
    default:
      *status = QOR_E_NOT_APPLICABLE;
  }
}

void QORset_hemisphere(std::int16_t south, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const bool s = south != 0;
  switch (rec->cs_type) {
    case CS_TYPE_UTM:
      rec->false_north = s ? 10000000.0 : 0.0;
      return;
    case CS_TYPE_UPS: {
      qor_status st = 0;
      CGups(s ? 1 : 0, &rec->lon0, &rec->lat0, &rec->false_east, &rec->false_north, &rec->srf,
            &st);
      if (qor_ok(st)) {
        stereo_consts c;
        st = stereo_consts_at(rec->ecc, rec->lat0, &c);
        if (qor_ok(st)) {
          store_stereo_consts(c, rec);
          double lat = rec->lat_t_s;
          st = stereo_lat_ts(rec, rec->lat0, c, rec->srf, &lat);
          if (qor_ok(st)) rec->lat_t_s = lat;
        }
      }
      *status = library_result(st);
      return;
    }
    case CS_TYPE_SOM:
      rec->type_prm.som.som_hemi = s ? 1 : -1;
      return;
    default:
      *status = QOR_E_NOT_APPLICABLE;
  }
}

void QORkey_in_hemisphere(char* text, cs_rec* rec, qor_status* status) {
  const bool south = text && (text[0] == 'S' || text[0] == 's');
  QORset_hemisphere(south ? 1 : 0, rec, status);
}
