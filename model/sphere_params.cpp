/*  Sphere, description, prime meridian and heights of a cs_rec.
 *
 *  Source:     radii from the coordinate-geometry library (cg_zone.h).
 *  Deviations: a sphere-model or Gaussian-radius computation that fails
 *              leaves R, gauss_lat and the model all as they were; a plain
 *              library success is reported as the program's plain success
 *              (warnings are kept).
 *  Accuracy:   that of the library's radii.
 *  Domain:     every cs_type; sphere models 0..4; undulation models 0..2.
 */
#include "model/sphere_params.h"

#include <cstring>
#include <string>

#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_text.h"
#include "platform/cg/cg_zone.h"
#include "services/services.h"

namespace {

constexpr const char* kVdFile = "vertdatm.pf";
constexpr const char* kUndlFile = "undulatn.pf";
constexpr std::size_t kCatName = 100;  // catalogue names, as the library may write them

void copy_text(char* dest, const char* src) {
  const std::size_t n = strnlen(src, QOR_PARAM_TEXT_SIZE - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

qor_status library_result(qor_status st) { return qor_warning(st) ? st : QOR_S_SUCCESS; }

// ---- sphere model -----------------------------------------------------------------

qor_status check_spher_model(double* m, const cs_rec*) {
  return *m >= 0 && *m <= 4 ? QOR_S_SUCCESS : QOR_E_SPHER_MODEL;
}

qor_status store_spher_model(double value, cs_rec* rec) {
  const auto m = static_cast<std::int16_t>(value);
  double R = rec->R;
  qor_status st = QOR_S_SUCCESS;
  switch (m) {
    case SPHER_MODEL_A: R = rec->a; break;
    case SPHER_MODEL_SURFACE: CGeq_surf_R(rec->a, rec->ecc, &R, &st); break;
    case SPHER_MODEL_VOLUME: CGeq_vol_R(rec->a, rec->ecc, &R, &st); break;
    case SPHER_MODEL_GAUSSIAN: CGgaussian_R(rec->a, rec->ecc, rec->gauss_lat, &R, &st); break;
    case SPHER_MODEL_KEYED: if (!(R > 0.0)) R = rec->a; break;
    default: return QOR_E_SPHER_MODEL;
  }
  if (!qor_ok(st)) return st;
  rec->R = R;
  rec->spher_model = m;
  return library_result(st);
}

constexpr qor_param kSpherModel{
    "spher_model", qor_text_kind::integer16, offsetof(cs_rec, spher_model), qor_field::i16,
    QOR_TYPES_ALL, QOR_TYPES_NONE, QOR_TYPES_ALL, QOR_E_SPHER_MODEL,
    nullptr, check_spher_model, store_spher_model};

// ---- sphere radius --------------------------------------------------------------------

qor_status keyed_sphere_only(const cs_rec* rec) {
  return rec->spher_model == SPHER_MODEL_KEYED ? QOR_S_SUCCESS : QOR_E_SPHER_MODEL;
}
qor_status check_radius(double* r, const cs_rec*) {
  return *r > 0.0 ? QOR_S_SUCCESS : QOR_E_SPHERE_RADIUS;
}

constexpr qor_param kSphereRadius{
    "R", qor_text_kind::distance, offsetof(cs_rec, R), qor_field::f64,
    QOR_TYPES_ALL, QOR_TYPES_NONE, QOR_TYPES_ALL, QOR_E_SPHERE_RADIUS,
    keyed_sphere_only, check_radius, nullptr};

// ---- Gaussian latitude (key-in and formatter only) ---------------------------------------

qor_status gaussian_sphere_only(const cs_rec* rec) {
  return rec->spher_model == SPHER_MODEL_GAUSSIAN ? QOR_S_SUCCESS : QOR_E_SPHER_MODEL;
}
qor_status store_gauss_lat(double lat, cs_rec* rec) {
  qor_status st = 0;
  QORcalc_gauss_radius(&lat, rec, &st);
  return st;
}
// The rewrite shows gauss_lat whatever the sphere model.
constexpr qor_param kGaussLatShown{
    "gauss_lat", qor_text_kind::latitude, offsetof(cs_rec, gauss_lat), qor_field::f64,
    QOR_TYPES_ALL, QOR_TYPES_NONE, QOR_TYPES_ALL, 0};

// ---- prime meridian -------------------------------------------------------------------------

qor_status check_lon(double* lon, const cs_rec*) {
  qor_status st = 0;
  CGverify_lon(*lon, lon, &st);
  return qor_ok(st) ? QOR_S_SUCCESS : QOR_E_GRNWICH_OFFSET;
}
constexpr qor_param kGrnwichOffset{
    "grnwich_offset", qor_text_kind::longitude, offsetof(cs_rec, grnwich_offset), qor_field::f64,
    QOR_TYPES_ALL, qor_types({8, 10, 14, 17, 18, 21, 30, 43}), QOR_TYPES_ALL,
    QOR_E_GRNWICH_OFFSET, nullptr, check_lon, nullptr};

// ---- constant undulation ------------------------------------------------------------------------

qor_status constant_undulation_only(const cs_rec* rec) {
  return rec->undul_model == UNDL_MODEL_CONSTANT ? QOR_S_SUCCESS : QOR_E_UNDL_MODEL;
}
constexpr qor_param kUndlConst{
    "undulation", qor_text_kind::distance, offsetof(cs_rec, undulation), qor_field::f64,
    QOR_TYPES_ALL, QOR_TYPES_NONE, QOR_TYPES_ALL, QOR_E_UNDL_CONST,
    constant_undulation_only, nullptr, nullptr};

}  // namespace

QOR_PARAM_ROUTINES(spher_model, std::int16_t, kSpherModel)
QOR_PARAM_ROUTINES(sphere_radius, double, kSphereRadius)
QOR_PARAM_ROUTINES(grnwich_offset, double, kGrnwichOffset)

void QORkey_in_gauss_lat(char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  double lat = 0.0;
  qor_status parsed = 0;
  QORparse_text_kind(qor_text_kind::latitude, text, &rec->fmt, &lat, &parsed);
  if (!qor_ok(gaussian_sphere_only(rec)))
    *status = QOR_E_SPHER_MODEL;
  else if (!qor_ok(parsed))
    *status = parsed;
  else
    *status = store_gauss_lat(lat, rec);
  if (!text) return;
  qor_status own = 0;
  QORparam_format(kGaussLatShown, rec, text, &own);
}

void QORcalc_gauss_radius(double* latitude, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (rec->spher_model != SPHER_MODEL_GAUSSIAN) {
    *status = QOR_E_SPHER_MODEL;
  } else {
    double checked = rec->gauss_lat;
    CGverify_lat(*latitude, &checked, status);
    double R = rec->R;
    if (qor_ok(*status)) CGgaussian_R(rec->a, rec->ecc, checked, &R, status);
    if (qor_ok(*status)) {
      rec->gauss_lat = checked;
      rec->R = R;
      *status = library_result(*status);
    }
  }
  *latitude = rec->gauss_lat;
}

void QORget_description(const cs_rec* rec, char* text, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const std::size_t n = strnlen(rec->description, CS_DESCRIPTION_SIZE - 1);
  std::memcpy(text, rec->description, n);
  text[n] = '\0';
}

void QORset_description(char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!text) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  char stored[CS_DESCRIPTION_SIZE] = {};
  const std::size_t n = strnlen(text, CS_DESCRIPTION_SIZE - 1);
  std::memcpy(stored, text, n);
  std::memcpy(rec->description, stored, sizeof stored);
  text[n] = '\0';  // the stored text is a prefix of the caller's
}

void QORset_vd(std::int16_t number, cs_rec* rec, qor_status* status) {
  std::string path;
  QORget_pf_path(kVdFile, &path, status);
  if (!qor_ok(*status)) return;
  char name[kCatName] = {};
  CGnum_to_vd(path.c_str(), number, name, status);
  if (!qor_ok(*status)) return;
  rec->v_datum = number;
  *status = QOR_S_SUCCESS;
}

void QORkey_in_vd(char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  long v = 0;
  if (text && QORparse_whole(text, INT16_MIN, INT16_MAX, &v)) {
    QORset_vd(static_cast<std::int16_t>(v), rec, status);
  } else {
    std::string path;
    QORget_pf_path(kVdFile, &path, status);
    std::int16_t n = 0;
    if (qor_ok(*status)) CGvd_to_num(path.c_str(), text, &n, status);
    if (qor_ok(*status)) QORset_vd(n, rec, status);
  }
  if (!text) return;
  qor_status own = 0;
  QORformat_cs_vd(rec, text, &own);
}

void QORget_cs_vd(const cs_rec* rec, std::int16_t* number, qor_status* status) {
  *status = QOR_S_SUCCESS;
  *number = rec->v_datum;
}

void QORformat_cs_vd(const cs_rec* rec, char* text, qor_status* status) {
  std::string path;
  QORget_pf_path(kVdFile, &path, status);
  if (!qor_ok(*status)) return;
  char name[kCatName] = {};
  CGnum_to_vd(path.c_str(), rec->v_datum, name, status);
  if (!qor_ok(*status)) {
    qor_status st = 0;
    CGnum_to_vd(path.c_str(), 0, name, &st);
    if (!qor_ok(st)) return;
  }
  copy_text(text, name);
}

void QORkey_in_undl_model(char* text, cs_rec* rec, qor_status* status) {
  std::string path;
  QORget_pf_path(kUndlFile, &path, status);
  if (!qor_ok(*status)) return;
  std::int16_t n = 0;
  long v = 0;
  char name[kCatName] = {};
  if (text && QORparse_whole(text, INT16_MIN, INT16_MAX, &v)) {
    n = static_cast<std::int16_t>(v);
    CGnum_to_undl(path.c_str(), n, name, status);
  } else {
    CGundl_to_num(path.c_str(), text, &n, status);
  }
  if (qor_ok(*status)) {
    *status = QOR_S_SUCCESS;
    rec->undul_model = n;
    switch (n) {
      case UNDL_MODEL_NONE:
        rec->undul_inp_type = 4;
        break;
      case UNDL_MODEL_CONSTANT:
        rec->undul_inp_type = 4;
        rec->undulation = 0.0;
        rec->reserved_712 = 0.0;
        break;
      case UNDL_MODEL_GRID:
      case UNDL_MODEL_EGM96:
        rec->undul_inp_type = 0;
        break;
      default:  // catalogued, but not a model the program computes
        rec->undul_model = UNDL_MODEL_NONE;
        rec->undul_inp_type = 4;
        *status = QOR_E_UNDL_MODEL;
        break;
    }
  }
  if (!text) return;
  qor_status own = 0;
  QORformat_undl_model(rec, text, &own);
}

void QORformat_undl_model(const cs_rec* rec, char* text, qor_status* status) {
  std::string path;
  QORget_pf_path(kUndlFile, &path, status);
  if (!qor_ok(*status)) return;
  char name[kCatName] = {};
  CGnum_to_undl(path.c_str(), rec->undul_model, name, status);
  if (!qor_ok(*status)) {
    qor_status st = 0;
    CGnum_to_undl(path.c_str(), UNDL_MODEL_NONE, name, &st);
    if (!qor_ok(st)) return;
  }
  copy_text(text, name);
}

void QORkey_in_undl_const(char* text, cs_rec* rec, qor_status* status) {
  QORparam_key_in(kUndlConst, text, rec, status);
}

void QORformat_undl_const(const cs_rec* rec, char* text, qor_status* status) {
  QORparam_format(kUndlConst, rec, text, status);
}
