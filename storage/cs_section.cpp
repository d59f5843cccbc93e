/*  The coordinate-system section: the key writer and reader, groups 1 to 4
 *  and the section as a whole (keys in cs_section.h; group 5 in
 *  cs_section_proj.cpp).
 *
 *  Deviations from the plain key list:
 *   - Values travel exactly: angles and lengths as the shortest texts that
 *     read back as the same double (section_text.h), with their unit word,
 *     not in the display precision; plain numbers handed to key-ins as their
 *     shortest exact decimal.
 *   - The writer makes every lookup and every text first; a formatter or
 *     lookup that fails, or a value that is not finite, fails the section
 *     before anything is added.
 *   - The reader answers its first failure, not its last step, and changes
 *     the caller's record only when it succeeds. Values stored without a
 *     key-in are checked against the writer's limits; a user ellipsoid needs
 *     a > 0 and an inverse flattening of 0 or at least 1.
 *   - With a datum set, the saved ellipsoid must be the datum's (it is not
 *     keyed in: the ellipsoid key-in refuses while a datum is set).
 *   - A user ellipsoid's eccentricity comes from the ecc key when it agrees
 *     with f_inv (exact), else from f_inv.
 *   - undul_attached 0 ends the height keys only, with undulation model 0.
 */
#include "storage/cs_section.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "model/catalogues.h"
#include "model/fmt_unit.h"
#include "model/projection_select.h"
#include "model/sphere_params.h"
#include "platform/cg/cg_cat.h"
#include "services/services.h"
#include "model/cs_types.h"
#include "storage/cs_section_internal.h"
#include "storage/section_text.h"

namespace qor_cs_section {

namespace {

std::string bounded(const char* s, std::size_t size) { return std::string(s, strnlen(s, size)); }

}  // namespace

// ---- the key writer ------------------------------------------------------------------

void key_writer::text(const char* key, const std::string& value) {
  if (ok()) QORsection_text(keys, key, value);
}
void key_writer::i16(const char* key, std::int16_t value, std::int16_t upper,
                     std::int16_t lower) {
  if (ok()) QORsection_i16(keys, key, value, upper, lower);
}
void key_writer::i32(const char* key, std::int32_t value, std::int32_t upper,
                     std::int32_t lower) {
  if (ok()) QORsection_i32(keys, key, value, upper, lower);
}
void key_writer::f64(const char* key, const char* unit, double value, double upper,
                     double lower) {
  if (!ok()) return;
  if (!std::isfinite(value)) {
    fail(QOR_E_CS_SAVE_VALUE);
    return;
  }
  QORsection_f64(keys, key, unit, value, upper, lower);
}
void key_writer::value(const char* key, double v, std::int16_t slot) {
  if (!ok()) return;
  if (!std::isfinite(v)) {
    fail(QOR_E_CS_SAVE_VALUE);
    return;
  }
  char t[QOR_SECTION_TEXT_SIZE];
  QORexact_unit_text(v, &rec.fmt, slot, t, sizeof t);
  text(key, t);
}
void key_writer::computed(const char* key, void (*get)(const cs_rec*, double*, qor_status*),
                          std::int16_t slot) {
  if (!ok()) return;
  double v = 0.0;
  qor_status st = 0;
  get(&rec, &v, &st);
  if (!qor_ok(st)) {
    fail(st);
    return;
  }
  value(key, v, slot);
}
void key_writer::number_text(const char* key, double v) {
  if (!ok()) return;
  char t[QOR_SECTION_TEXT_SIZE];
  if (!std::isfinite(v) || !QORexact_value_text(v, 1.0, true, t, sizeof t)) {
    fail(QOR_E_CS_SAVE_VALUE);
    return;
  }
  text(key, t);
}

// ---- the key reader ------------------------------------------------------------------

namespace {

// A read's status: true when read, false when missing (no failure) or failed.
bool read_step(key_reader& r, qor_status st) {
  if (qor_ok(st)) return true;
  if (st != QOR_E_PF_NO_KEY) r.fail(st);
  return false;
}

void copy_text(char* dest, std::size_t size, const char* src) {
  const std::size_t n = strnlen(src, size - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

}  // namespace

bool key_reader::get_text(const char* key, char* text, std::size_t size) {
  qor_status st = 0;
  QORget_pf_text(elem, key, text, size, &st);
  return read_step(*this, st);
}
bool key_reader::get_i16(const char* key, std::int16_t* v) {
  qor_status st = 0;
  QORget_pf_i16(elem, key, v, &st);
  return read_step(*this, st);
}
bool key_reader::get_i32(const char* key, std::int32_t* v) {
  qor_status st = 0;
  QORget_pf_i32(elem, key, v, &st);
  return read_step(*this, st);
}
bool key_reader::get_f64(const char* key, double* v) {
  qor_status st = 0;
  QORget_pf_f64(elem, key, v, &st);
  return read_step(*this, st);
}
bool key_reader::need_i16(const char* key, std::int16_t* v) {
  qor_status st = 0;
  QORget_pf_i16(elem, key, v, &st);
  return step(st);
}
bool key_reader::get_i16_in(const char* key, std::int16_t lower, std::int16_t upper,
                            std::int16_t* v) {
  std::int16_t x = 0;
  if (!get_i16(key, &x)) return false;
  if (x < lower || x > upper) {
    fail(QOR_E_SECTION_RANGE);
    return false;
  }
  *v = x;
  return true;
}

void key_reader::key_in_text(const char* text, key_in_fn fn) {
  char t[QOR_PARAM_TEXT_SIZE] = {};
  copy_text(t, sizeof t, text);
  qor_status st = 0;
  fn(t, rec, &st);
  step(st);
}
void key_reader::key_in(const char* key, key_in_fn fn) {
  char t[QOR_PARAM_TEXT_SIZE] = {};
  if (get_text(key, t, sizeof t)) key_in_text(t, fn);
}
void key_reader::key_in_number(const char* key, key_in_fn fn) {
  double v = 0.0;
  if (!get_f64(key, &v)) return;
  char t[QOR_SECTION_TEXT_SIZE];
  QORexact_value_text(v, 1.0, true, t, sizeof t);  // "nan" and "inf" are refused by the key-in
  key_in_text(t, fn);
}
void key_reader::key_in_i16(const char* key, key_in_fn fn) {
  std::int16_t v = 0;
  if (!get_i16(key, &v)) return;
  char t[16];
  std::snprintf(t, sizeof t, "%hd", v);
  key_in_text(t, fn);
}

namespace {

// ---- group 1: class ----------------------------------------------------------------------

constexpr std::int16_t kCsNumberUpper = 60, kCsNumberLower = -1;

void write_class(key_writer& w) {
  std::string path;
  qor_status st = 0;
  if (!QORget_pf_path(QOR_SYSTEM_FILE, &path, &st)) return w.fail(st);
  char cls[CG_CAT_NAME_SIZE] = {};
  CGnum_to_class(path.c_str(), w.rec.cs_type, cls, &st);
  if (!qor_ok(st)) return w.fail(st);
  w.text("class_name", bounded(cls, sizeof cls));
  w.i16("cs_number", w.rec.cs_type, kCsNumberUpper, kCsNumberLower);
  if (w.ok() && !QORsection_platform(w.keys, QOR_SOURCE_PLATFORM, &st)) w.fail(st);
}

void read_class(key_reader& r) {
  char cls[CG_CAT_NAME_SIZE] = {};
  if (!r.get_text("class_name", cls, sizeof cls)) return r.fail(QOR_E_PF_NO_KEY);
  char name[QOR_PARAM_TEXT_SIZE] = {};
  qor_status st = 0;
  if (std::strcmp(cls, "none") == 0) {
    std::int16_t number = 0;
    if (!r.need_i16("cs_number", &number)) return;
    // Entry 0 of the catalogue is no system.
    if (number < CS_TYPE_FIRST || number > CS_TYPE_LAST) return r.fail(QOR_E_NO_PROJECTION);
    QORget_cs_type_name(number, name, &st);
    if (!r.step(st)) return;
  } else {
    std::string path;
    if (!QORget_pf_path(QOR_SYSTEM_FILE, &path, &st)) return r.fail(st);
    std::int16_t number = -1;
    CGclass_to_num(path.c_str(), cls, &number, &st);
    if (number == -1) return r.fail(QOR_E_NO_PROJECTION);
    if (!r.step(st)) return;
    CGclass_to_cs(path.c_str(), cls, name, &st);
    if (!r.step(st)) return;
  }
  r.key_in_text(name, QORkey_in_projection);
}

// ---- group 2: description ------------------------------------------------------------

void write_description(key_writer& w) {
  w.text("description", bounded(w.rec.description, CS_DESCRIPTION_SIZE - 1));
}

void read_description(key_reader& r) {
  char text[CS_DESCRIPTION_SIZE] = {};
  qor_status st = 0;
  QORget_pf_text_cut(r.elem, "description", text, sizeof text, &st);
  if (qor_ok(st)) QORset_description(text, r.rec, &st);  // this step never fails the section
}

// ---- group 3: display units ------------------------------------------------------------

struct unit_key {
  const char* key;
  std::int16_t slot;
};
constexpr unit_key kUnitKeys[] = {{"geo_units", FMT_SLOT_GEO}, {"hgt_units", FMT_SLOT_HGT},
                                  {"xyz_units", FMT_SLOT_XYZ}, {"dis_units", FMT_SLOT_DIS},
                                  {"ang_units", FMT_SLOT_ANG}, {"area_units", FMT_SLOT_AREA},
                                  {"vol_units", FMT_SLOT_VOL}};

struct number_key {
  const char* key;
  std::int16_t cs_fmt_rec::*field;
  std::int16_t upper, lower;
};
constexpr number_key kNumberKeys[] = {
    {"geo_order", &cs_fmt_rec::geo_order, 32767, -32768},
    {"geo_prec", &cs_fmt_rec::geo_prec, FMT_PREC_MAX, 0},
    {"proj_order", &cs_fmt_rec::proj_order, 1, 0},
    {"proj_prec", &cs_fmt_rec::proj_prec, FMT_PREC_MAX, 0},
    {"hgt_prec", &cs_fmt_rec::hgt_prec, FMT_PREC_MAX, 0},
    {"dsply_hgt", &cs_fmt_rec::dsply_hgt, 1, 0},
    {"xyz_prec", &cs_fmt_rec::xyz_prec, FMT_PREC_MAX, 0},
    {"dis_prec", &cs_fmt_rec::dis_prec, FMT_PREC_MAX, 0},
    {"pap_dis_prec", &cs_fmt_rec::pap_dis_prec, FMT_PREC_MAX, 0},
    {"ang_prec", &cs_fmt_rec::ang_prec, FMT_PREC_MAX, 0},
    {"area_prec", &cs_fmt_rec::area_prec, FMT_PREC_MAX, 0},
    {"vol_prec", &cs_fmt_rec::vol_prec, FMT_PREC_MAX, 0},
};
// Angle styles the text routines know (bits 1..4 of geo_order).
constexpr int kAngleStyles = 6;

void write_units(key_writer& w) {
  for (const unit_key& u : kUnitKeys)
    w.text(u.key, bounded(QORfmt_slot_name(&w.rec.fmt, u.slot), FMT_UNIT_NAME_SIZE - 1));
  for (const number_key& n : kNumberKeys) w.i16(n.key, w.rec.fmt.*n.field, n.upper, n.lower);
}

void read_units(key_reader& r) {
  for (const unit_key& u : kUnitKeys) {
    char name[QOR_PARAM_TEXT_SIZE] = {};
    qor_status st = 0;
    QORget_pf_text(r.elem, u.key, name, sizeof name, &st);
    // A unit these tables lack keeps the slot: the values carry their own units.
    if (qor_ok(st)) QORset_fmt_unit(u.slot, name, sizeof name, &r.rec->fmt, &st);
  }
  for (const number_key& n : kNumberKeys) {
    std::int16_t v = 0;
    if (!r.get_i16_in(n.key, n.lower, n.upper, &v)) continue;
    if (n.field == &cs_fmt_rec::geo_order && ((v >> 1) & 15) >= kAngleStyles) {
      r.fail(QOR_E_SECTION_RANGE);
      continue;
    }
    r.rec->fmt.*n.field = v;
  }
}

// ---- group 4: datum and heights ---------------------------------------------------------

constexpr double kAxisUpper = 9999999.0;
constexpr double kUndulationLimit = 999999999.0;
constexpr std::int16_t kUndulNumberUpper = 9999;

// A catalogue name through a formatter; its failure fails the section.
void formatted_name(key_writer& w, const char* key,
                    void (*format)(const cs_rec*, char*, qor_status*)) {
  if (!w.ok()) return;
  char name[QOR_PARAM_TEXT_SIZE] = {};
  qor_status st = 0;
  format(&w.rec, name, &st);
  if (!qor_ok(st)) return w.fail(st);
  w.text(key, bounded(name, sizeof name));
}

void write_heights(key_writer& w) {
  const cs_rec& rec = w.rec;
  w.i16("heights_type", rec.heights_type, 1, 0);
  w.i16("undul_attached", rec.undul_model != UNDL_MODEL_NONE ? 1 : 0, 1, 0);
  if (!w.ok()) return;
  char model[QOR_PARAM_TEXT_SIZE] = {};
  qor_status st = 0;
  QORformat_undl_model(&rec, model, &st);
  if (!qor_ok(st)) return w.fail(st);
  std::string path;
  if (!QORget_pf_path(kUndulationFile, &path, &st)) return w.fail(st);
  char cls[CG_CAT_NAME_SIZE] = {};
  CGundl_to_clas(path.c_str(), model, cls, &st);
  if (!qor_ok(st)) return w.fail(st);
  w.text("undul_class_name", bounded(cls, sizeof cls));
  w.i16("undul_number", rec.undul_model, kUndulNumberUpper, 0);
  if (rec.undul_model < UNDL_MODEL_NONE || rec.undul_model > UNDL_MODEL_GRID) return;
  w.i16("undul_inp_type", rec.undul_model == UNDL_MODEL_GRID ? rec.undul_inp_type : -1, 2, -1);
  if (rec.undul_model == UNDL_MODEL_CONSTANT)
    w.f64("undulation", "m", rec.undulation, kUndulationLimit, -kUndulationLimit);
}

// 1 - sqrt(1 - e^2), without the cancellation of that form.
double flattening(double ecc) {
  const double e_sq = ecc * ecc;
  return e_sq / (1.0 + std::sqrt(1.0 - e_sq));
}

// 1 / f, or 0 for a sphere; of the doubles next to it, one from which the
// reader's QORfinv_to_ecc gives the record's e and e^2 exactly, when there is
// one (a record whose axes came from an inverse flattening).
double inverse_flattening(const cs_rec& rec) {
  const double f = flattening(rec.ecc);
  if (f == 0.0) return 0.0;
  const double x0 = 1.0 / f;
  double up = x0, down = x0;
  for (int k = 0; k <= 4; ++k) {
    for (double x : {up, down}) {
      double e = 0.0, e_sq = 0.0;
      qor_status st = 0;
      QORfinv_to_ecc(x, &e, &e_sq, &st);
      if (qor_ok(st) && e == rec.ecc && e_sq == rec.ecc_sq) return x;
    }
    up = std::nextafter(up, HUGE_VAL);
    down = std::nextafter(down, -HUGE_VAL);
  }
  return x0;
}

void write_datum(key_writer& w) {
  const cs_rec& rec = w.rec;
  formatted_name(w, "datum_name", QORformat_cs_datum);
  formatted_name(w, "ellipsoid", QORformat_cs_ellipsoid);
  w.lat("gauss_lat", rec.gauss_lat);
  w.lon("grnwich_offset", rec.grnwich_offset);
  formatted_name(w, "v_datum_name", QORformat_cs_vd);
  const double f = flattening(rec.ecc);
  w.f64("a", "m", rec.a, kAxisUpper, 0.0);
  w.f64("f", " ", f, 1.0, 0.0);
  w.f64("f_inv", " ", inverse_flattening(rec), kAxisUpper, 0.0);
  w.f64("ecc", " ", rec.ecc, 1.0, 0.0);
  w.f64("b", "m", rec.a * std::sqrt(1.0 - rec.ecc * rec.ecc), kAxisUpper, 0.0);
  w.f64("R", "m", rec.R, kAxisUpper, 0.0);
  w.i16("spher_model", rec.spher_model, 4, 0);
  write_heights(w);
}

// The axes of a user ellipsoid: a above 0; the eccentricity from f_inv (0
// a sphere, else at least 1), or exactly from ecc when that agrees with it.
void read_user_ellipsoid(key_reader& r) {
  double a = 0.0;
  if (r.get_f64("a", &a)) {
    if (!(std::isfinite(a) && a > 0.0)) return r.fail(QOR_E_CS_USER_ELLIPSOID);
    r.rec->a = a;
  }
  double f_inv = 0.0;
  if (!r.get_f64("f_inv", &f_inv)) return;
  if (!std::isfinite(f_inv) || (f_inv != 0.0 && f_inv < 1.0))
    return r.fail(QOR_E_CS_USER_ELLIPSOID);
  double e = 0.0, e_sq = 0.0;
  qor_status st = 0;
  QORfinv_to_ecc(f_inv, &e, &e_sq, &st);
  if (!r.step(st)) return;
  double ecc = 0.0;
  qor_status est = 0;
  QORget_pf_f64(r.elem, "ecc", &ecc, &est);
  if (qor_ok(est) && std::isfinite(ecc) && ecc >= 0.0 && ecc < 1.0 && ecc != e) {
    const double f = flattening(ecc);
    const double saved_f_inv = f != 0.0 ? 1.0 / f : 0.0;
    if (saved_f_inv == f_inv || std::fabs(saved_f_inv - f_inv) <= 1e-12 * f_inv) {
      e = ecc;
      e_sq = ecc * ecc;
    }
  }
  r.rec->ecc = e;
  r.rec->ecc_sq = e_sq;
}

void read_heights(key_reader& r) {
  cs_rec* rec = r.rec;
  std::int16_t v = 0;
  if (r.get_i16_in("heights_type", 0, 1, &v)) rec->heights_type = v;
  std::int16_t attached = 0;
  if (!r.need_i16("undul_attached", &attached)) return;
  if (attached < 0 || attached > 1) return r.fail(QOR_E_SECTION_RANGE);
  if (attached == 0) {
    // No undulation model: the height keys end here.
    r.key_in_text("0", QORkey_in_undl_model);
    return;
  }
  if (r.get_i16("undul_inp_type", &v)) {
    if (v == -1 || v == 4)
      rec->undul_inp_type = 4;
    else if (v == 0)
      rec->undul_inp_type = 0;
    else if (v != 1 && v != 2)
      r.fail(QOR_E_SECTION_RANGE);
  }
  char cls[CG_CAT_NAME_SIZE] = {};
  if (r.get_text("undul_class_name", cls, sizeof cls)) {
    std::string path;
    qor_status st = 0;
    char name[CG_CAT_NAME_SIZE] = {};
    if (std::strcmp(cls, "none") == 0) {
      std::int16_t number = 0;
      if (r.get_i16("undul_number", &number)) {
        if (!QORget_pf_path(kUndulationFile, &path, &st)) return r.fail(st);
        CGnum_to_undl(path.c_str(), number, name, &st);
        if (r.step(st)) r.key_in_text(name, QORkey_in_undl_model);
      }
    } else {
      if (!QORget_pf_path(kUndulationFile, &path, &st)) return r.fail(st);
      std::int16_t number = 0;
      CGundl_to_parm(path.c_str(), cls, name, &number, &st);
      if (r.step(st)) r.key_in_text(name, QORkey_in_undl_model);
    }
  }
  double undulation = 0.0;
  if (rec->undul_model == UNDL_MODEL_CONSTANT && r.get_f64("undulation", &undulation)) {
    if (!std::isfinite(undulation) || std::fabs(undulation) > kUndulationLimit)
      return r.fail(QOR_E_SECTION_RANGE);
    rec->undulation = undulation;
  }
}

void read_datum(key_reader& r) {
  cs_rec* rec = r.rec;
  r.key_in("datum_name", QORkey_in_datum);
  char ellipsoid[QOR_PARAM_TEXT_SIZE] = {};
  if (r.get_text("ellipsoid", ellipsoid, sizeof ellipsoid)) {
    if (rec->datum_num != DATUM_NONE) {
      // The datum brought its ellipsoid; the section's must be the same.
      char name[QOR_PARAM_TEXT_SIZE] = {};
      qor_status st = 0;
      QORformat_cs_ellipsoid(rec, name, &st);
      if (r.step(st) && std::strcmp(name, ellipsoid) != 0) r.fail(QOR_E_CS_DATUM_ELLIPSOID);
    } else {
      r.key_in_text(ellipsoid, QORkey_in_ellipsoid);
    }
  }
  char gauss[QOR_PARAM_TEXT_SIZE] = {};
  if (r.get_text("gauss_lat", gauss, sizeof gauss)) {
    rec->spher_model = SPHER_MODEL_GAUSSIAN;  // the latitude applies to the Gaussian sphere
    r.key_in_text(gauss, QORkey_in_gauss_lat);
  }
  r.key_in("grnwich_offset", QORkey_in_grnwich_offset);
  if (rec->ellip_num == ELLIPSOID_USER) read_user_ellipsoid(r);
  std::int16_t model = 0;
  if (r.get_i16("spher_model", &model)) {
    char t[16];
    std::snprintf(t, sizeof t, "%d", model);
    r.key_in_text(t, QORkey_in_spher_model);
    double radius = 0.0;
    if (model == SPHER_MODEL_KEYED && r.get_f64("R", &radius)) {
      char text[QOR_SECTION_TEXT_SIZE];
      QORexact_unit_text(radius, &rec->fmt, FMT_SLOT_DIS, text, sizeof text);
      r.key_in_text(text, QORkey_in_sphere_radius);
    }
  }
  r.key_in("v_datum_name", QORkey_in_vd);
  if (!r.failed()) read_heights(r);
}

bool has_projection(std::int16_t cs_type) {
  return cs_type != CS_TYPE_GEOCENTRIC && cs_type != CS_TYPE_GEOGRAPHIC &&
         cs_type != CS_TYPE_KROVAK;
}

// Gathers one group (or all) and adds it.
void write_group(const char* elem, const cs_rec* rec, void (*gather)(key_writer&),
                 qor_status* status) {
  try {
    key_writer w{*rec, {}, QOR_S_SUCCESS};
    gather(w);
    *status = w.status;
    if (w.ok()) QORsection_add_all(elem, w.keys, status);
  } catch (const std::bad_alloc&) {
    *status = QOR_E_SECTION_ADD;
  }
}

void read_group(const char* elem, cs_rec* rec, void (*read)(key_reader&), qor_status* status) {
  key_reader r{elem, rec};
  read(r);
  *status = r.result();
}

void write_all(key_writer& w) {
  write_class(w);
  write_description(w);
  write_units(w);
  write_datum(w);
  if (has_projection(w.rec.cs_type)) write_proj_keys(w);
}

}  // namespace
}  // namespace qor_cs_section

using namespace qor_cs_section;

void QORwrite_cs_section(const char* elem, const cs_rec* rec, qor_status* status) {
  write_group(elem, rec, write_all, status);
}

void QORread_cs_section(const char* elem, cs_rec* rec, qor_status* status) {
  cs_rec* work = nullptr;
  try {
    work = new cs_rec(*rec);
  } catch (const std::bad_alloc&) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  void (*const parts[])(const char*, cs_rec*, qor_status*) = {
      QORread_cs_class_keys, QORread_cs_description, QORread_cs_units_keys,
      QORread_cs_datum_keys, QORread_cs_proj_keys};
  *status = QOR_S_SUCCESS;
  for (auto part : parts) {
    part(elem, work, status);
    if (!qor_ok(*status)) break;
  }
  if (qor_ok(*status)) *rec = *work;
  delete work;
}

void QORwrite_cs_class_keys(const char* elem, const cs_rec* rec, qor_status* status) {
  write_group(elem, rec, write_class, status);
}
void QORwrite_cs_description(const char* elem, const cs_rec* rec, qor_status* status) {
  write_group(elem, rec, write_description, status);
}
void QORwrite_cs_units_keys(const char* elem, const cs_rec* rec, qor_status* status) {
  write_group(elem, rec, write_units, status);
}
void QORwrite_cs_datum_keys(const char* elem, const cs_rec* rec, qor_status* status) {
  write_group(elem, rec, write_datum, status);
}
void QORwrite_cs_proj_keys(const char* elem, const cs_rec* rec, qor_status* status) {
  write_group(elem, rec, write_proj_keys, status);
}

void QORread_cs_class_keys(const char* elem, cs_rec* rec, qor_status* status) {
  read_group(elem, rec, read_class, status);
}
void QORread_cs_description(const char* elem, cs_rec* rec, qor_status* status) {
  read_group(elem, rec, read_description, status);
}
void QORread_cs_units_keys(const char* elem, cs_rec* rec, qor_status* status) {
  read_group(elem, rec, read_units, status);
}
void QORread_cs_datum_keys(const char* elem, cs_rec* rec, qor_status* status) {
  read_group(elem, rec, read_datum, status);
}
void QORread_cs_proj_keys(const char* elem, cs_rec* rec, qor_status* status) {
  // Types without projection keys read none.
  if (!has_projection(rec->cs_type)) {
    *status = QOR_S_SUCCESS;
    return;
  }
  read_group(elem, rec, read_proj_keys, status);
}
