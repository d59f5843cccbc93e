/*  The datum-transformation section: writer and reader (keys in
 *  dt_section.h).
 *
 *  Deviations from the plain key list:
 *   - Values travel at full precision. The writer puts numbers as doubles
 *     and the texts of models 6 and 7 as exact decimals in their units; the
 *     reader hands the key-ins texts that read back as the same double
 *     (section_text.h), not texts in the display precision, which lost
 *     small rotations and large deltas.
 *   - A Molodensky model on the user ellipsoid keeps its a and ecc: they
 *     come from the section, as no catalogue holds them.
 *   - The reader stops when the model cannot be taken, so no value is keyed
 *     into the record's old model; a value present but refused fails the
 *     section (pf_section.h, qor_section_steps).
 */
#include "storage/dt_section.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "model/catalogues.h"
#include "model/dt_params.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "platform/cg/cg_cat.h"
#include "services/services.h"
#include "storage/pf_section.h"
#include "storage/section_text.h"

namespace {

constexpr std::int16_t kDtNumberUpper = 60, kDtNumberLower = -1;
constexpr std::int32_t kModelNumUpper = 9999999, kModelNumLower = 0;

std::string bounded(const char* s, std::size_t size) { return std::string(s, strnlen(s, size)); }

// Name and factor of a 1-based linear unit index.
bool lin_unit(std::int16_t index, char* name, double* factor, qor_status* status) {
  QORfind_lin_unit(UOM_BY_INDEX, &index, name, factor, status);
  return qor_ok(*status);
}

std::string exact(double value, double factor) {
  char text[QOR_SECTION_TEXT_SIZE];
  QORexact_value_text(value, factor, true, text, sizeof text);
  return text;
}

// ---- the values of models 6 and 7 -------------------------------------------------

using value_key_in = void (*)(char*, dt_rec*, const cs_fmt_rec*, qor_status*);

struct poly_value {
  const char* key;
  int unit;  // 1, 2, or 0 for a plain number
  value_key_in key_in;
};
constexpr poly_value kPolyValues[] = {
    {"x0", 1, QORkey_in_dt_x0}, {"y0", 1, QORkey_in_dt_y0}, {"sx", 0, QORkey_in_dt_sx},
    {"sy", 0, QORkey_in_dt_sy}, {"a0", 2, QORkey_in_dt_a0}, {"a1", 2, QORkey_in_dt_a1},
    {"a2", 2, QORkey_in_dt_a2}, {"a3", 2, QORkey_in_dt_a3}, {"a4", 2, QORkey_in_dt_a4},
    {"a5", 2, QORkey_in_dt_a5}, {"b0", 2, QORkey_in_dt_b0}, {"b1", 2, QORkey_in_dt_b1},
    {"b2", 2, QORkey_in_dt_b2}, {"b3", 2, QORkey_in_dt_b3}, {"b4", 2, QORkey_in_dt_b4},
    {"b5", 2, QORkey_in_dt_b5},
};
// Keys of model 6 in order: x0 y0 sx sy a0 a1 a2 b0 b1 b2.
constexpr int kConformalKeys[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12};
constexpr int kPoly2Keys[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

double poly_value_of(const dt_rec* rec, int which) {
  if (rec->model == DT_CONFORMAL2) {
    const dt_prm_conformal2& c = rec->prm.con2;
    const double v[16] = {c.x0, c.y0, c.sx, c.sy, c.a[0], c.a[1], c.a[2], 0, 0, 0,
                          c.b[0], c.b[1], c.b[2], 0, 0, 0};
    return v[which];
  }
  const dt_prm_poly2& p = rec->prm.poly2;
  const double v[16] = {p.x0, p.y0, p.sx, p.sy, p.a[0], p.a[1], p.a[2], p.a[3],
                        p.a[4], p.a[5], p.b[0], p.b[1], p.b[2], p.b[3], p.b[4], p.b[5]};
  return v[which];
}

bool poly_keys(const dt_rec* rec, qor_section_keys& keys, qor_status* status) {
  const bool con = rec->model == DT_CONFORMAL2;
  const std::int16_t dir = con ? rec->prm.con2.direction : rec->direction;
  const std::int16_t u1 = con ? rec->prm.con2.datum_1_units : rec->datum_1_units;
  const std::int16_t u2 = con ? rec->prm.con2.datum_2_units : rec->datum_2_units;
  char name1[UOM_NAME_SIZE] = {}, name2[UOM_NAME_SIZE] = {};
  double f1 = 0, f2 = 0;
  if (!lin_unit(u1, name1, &f1, status) || !lin_unit(u2, name2, &f2, status)) return false;
  QORsection_i16(keys, "direction", dir, 1, 0);
  QORsection_text(keys, "datum_1_units", name1);
  QORsection_text(keys, "datum_2_units", name2);
  auto add = [&](int which) {
    const poly_value& v = kPolyValues[which];
    const double factor = v.unit == 1 ? f1 : v.unit == 2 ? f2 : 1.0;
    QORsection_text(keys, v.key, exact(poly_value_of(rec, which), factor));
  };
  if (con)
    for (int w : kConformalKeys) add(w);
  else
    for (int w : kPoly2Keys) add(w);
  return true;
}

bool model_keys(const dt_rec* rec, qor_section_keys& keys, qor_status* status) {
  const dt_prm& p = rec->prm;
  switch (rec->model) {
    case DT_BURSA_WOLF:
      QORsection_f64(keys, "delta_x", "m", p.bw.delta_x);
      QORsection_f64(keys, "delta_y", "m", p.bw.delta_y);
      QORsection_f64(keys, "delta_z", "m", p.bw.delta_z);
      QORsection_f64(keys, "omega_x", "radians", p.bw.omega_x);
      QORsection_f64(keys, "omega_y", "radians", p.bw.omega_y);
      QORsection_f64(keys, "omega_z", "radians", p.bw.omega_z);
      QORsection_f64(keys, "scale_diff", " ", p.bw.scale_diff);
      return true;
    case DT_MRE:
      QORsection_i32(keys, "model_num", p.mre.model_num, kModelNumUpper, kModelNumLower);
      QORsection_i16(keys, "direction", p.mre.direction, 1, 0);
      return true;
    case DT_NADCON:
    case DT_CANADA_GRID:
    case DT_HARN:
      QORsection_i16(keys, "direction", p.grid.direction, 1, 0);
      return true;
    case DT_MOLODENSKY: {
      char name[QOR_CAT_ROW_NAME_SIZE] = {};
      QORget_ellipsoid_name(p.mol.ellip_num, name, status);
      if (!qor_ok(*status)) return false;
      QORsection_f64(keys, "delta_x", "m", p.mol.delta_x);
      QORsection_f64(keys, "delta_y", "m", p.mol.delta_y);
      QORsection_f64(keys, "delta_z", "m", p.mol.delta_z);
      QORsection_f64(keys, "delta_a", "m", p.mol.delta_a);
      QORsection_f64(keys, "delta_f", " ", p.mol.delta_f);
      QORsection_f64(keys, "a", "m", p.mol.a);
      QORsection_f64(keys, "ecc", " ", p.mol.ecc);
      QORsection_text(keys, "ellip_name", bounded(name, sizeof name));
      return true;
    }
    case DT_COMPLEX_POLY:
      QORsection_i32(keys, "model_num", p.cpx.model_num, kModelNumUpper, kModelNumLower);
      QORsection_i16(keys, "direction", p.cpx.direction, 1, 0);
      return true;
    case DT_CONFORMAL2:
    case DT_POLY2:
      return poly_keys(rec, keys, status);
    default:  // 0 and numbers the catalogue named but this record cannot hold
      return true;
  }
}

// ---- reading -------------------------------------------------------------------------

// The display format of the live primary, or metres and radians.
cs_fmt_rec reader_format() {
  if (QORprimary) return QORprimary->fmt;
  cs_fmt_rec f{};
  std::memcpy(f.slot_name[FMT_SLOT_DIS], "m", 2);
  f.slot_factor[FMT_SLOT_DIS] = 1.0;
  std::memcpy(f.slot_name[FMT_SLOT_ANG], "rad", 4);
  f.slot_factor[FMT_SLOT_ANG] = 1.0;
  return f;
}

struct reader {
  const char* elem;
  dt_rec* rec;
  cs_fmt_rec fmt;
  qor_section_steps steps;

  // A double handed to its key-in as a length, an angle or a plain number.
  void value(const char* key, std::int16_t slot, value_key_in key_in) {
    double v = 0;
    qor_status st = 0;
    QORget_pf_f64(elem, key, &v, &st);
    if (!QORsection_step(steps, st)) return;
    char text[QOR_SECTION_TEXT_SIZE];
    if (slot < 0)
      QORexact_value_text(v, 1.0, true, text, sizeof text);
    else
      QORexact_slot_text(v, &fmt, slot, text, sizeof text);
    key_in(text, rec, &fmt, &st);
    QORsection_step(steps, st);
  }
  // A text handed to its key-in.
  template <class KeyIn>
  void text(const char* key, KeyIn key_in) {
    char t[QOR_SECTION_TEXT_SIZE] = {};
    qor_status st = 0;
    QORget_pf_text(elem, key, t, sizeof t, &st);
    if (!QORsection_step(steps, st)) return;
    key_in(t, &st);
    QORsection_step(steps, st);
  }
  void direction() {
    std::int16_t d = 0;
    qor_status st = 0;
    QORget_pf_i16(elem, "direction", &d, &st);
    if (!QORsection_step(steps, st)) return;
    QORset_dt_direction(&d, rec, &st);
    QORsection_step(steps, st);
  }
  void catalogue_model(void (*key_in)(const char*, dt_rec*, qor_status*)) {
    std::int32_t n = 0;
    qor_status st = 0;
    QORget_pf_i32(elem, "model_num", &n, &st);
    if (!QORsection_step(steps, st)) return;
    // 0 is the default of a model whose catalogue entry was never chosen; no
    // catalogue holds it, and the record has it already.
    if (n == 0) return;
    char t[16];
    std::snprintf(t, sizeof t, "%d", static_cast<int>(n));
    key_in(t, rec, &st);
    QORsection_step(steps, st);
  }
  void ellipsoid() {
    char name[QOR_CAT_ROW_NAME_SIZE] = {};
    qor_status st = 0;
    QORget_pf_text(elem, "ellip_name", name, sizeof name, &st);
    if (!QORsection_step(steps, st)) return;
    std::int16_t n = 0;
    QORget_ellipsoid_num(name, &n, &st);
    if (qor_ok(st) && n == ELLIPSOID_USER) {
      // The user ellipsoid has no axes in the catalogue: they are saved here.
      double a = 0, ecc = 0;
      QORget_pf_f64(elem, "a", &a, &st);
      if (!QORsection_step(steps, st)) return;
      QORget_pf_f64(elem, "ecc", &ecc, &st);
      if (!QORsection_step(steps, st)) return;
      if (!(std::isfinite(a) && a > 0 && ecc >= 0 && ecc < 1)) {
        QORsection_step(steps, QOR_E_DT_USER_ELLIPSOID);
        return;
      }
      rec->prm.mol.ellip_num = ELLIPSOID_USER;
      rec->prm.mol.a = a;
      rec->prm.mol.ecc = ecc;
      QORsection_step(steps, QOR_S_SUCCESS);
      return;
    }
    QORkey_in_dt_ellipsoid(name, rec, &st);
    QORsection_step(steps, st);
  }
};

// The catalogue name of the model the section names; false with the status
// when it cannot be known.
bool model_name(const char* elem, char* name, qor_status* status) {
  char cls[CG_CAT_NAME_SIZE] = {};
  QORget_pf_text(elem, "class_name", cls, sizeof cls, status);
  if (!qor_ok(*status)) return false;
  if (std::strcmp(cls, "none") == 0) {
    std::int16_t number = 0;
    QORget_pf_i16(elem, "dt_number", &number, status);
    if (!qor_ok(*status)) return false;
    QORget_dt_by_number(number, name, status);
    return qor_ok(*status);
  }
  std::string path;
  if (!QORget_pf_path("dt.pf", &path, status)) return false;
  std::int16_t number = 0;
  CGdt_cls_t_num(path.c_str(), cls, &number, status);
  if (number == -1) *status = QOR_E_DT_MODEL;
  if (!qor_ok(*status)) return false;
  CGclass_to_dt(path.c_str(), cls, name, status);
  return qor_ok(*status);
}

}  // namespace

void QORwrite_dt_section(const char* elem, const dt_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  try {
    std::string path;
    if (!QORget_pf_path("dt.pf", &path, status)) return;
    char cls[CG_CAT_NAME_SIZE] = {};
    CGdt_num_t_cls(path.c_str(), rec->model, cls, status);
    if (!qor_ok(*status)) return;
    qor_section_keys keys;
    QORsection_text(keys, "class_name", bounded(cls, sizeof cls));
    QORsection_i16(keys, "dt_number", rec->model, kDtNumberUpper, kDtNumberLower);
    if (!QORsection_platform(keys, QOR_SOURCE_PLATFORM, status)) return;
    QORsection_text(keys, "description", bounded(rec->description, DT_DESCRIPTION_SIZE - 1));
    if (!model_keys(rec, keys, status)) return;
    *status = QOR_S_SUCCESS;
    QORsection_add_all(elem, keys, status);
  } catch (const std::bad_alloc&) {
    *status = QOR_E_SECTION_ADD;
  }
}

void QORread_dt_section(const char* elem, dt_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  char name[CG_CAT_NAME_SIZE] = {};
  if (!model_name(elem, name, status)) return;
  char text[QOR_DT_TEXT_SIZE] = {};
  std::memcpy(text, name, sizeof name);
  QORkey_in_dt_type(text, rec, status);
  if (!qor_ok(*status)) return;

  reader r{elem, rec, reader_format(), {}};
  char desc[DT_DESCRIPTION_SIZE] = {};
  qor_status st = 0;
  QORget_pf_text_cut(elem, "description", desc, sizeof desc, &st);
  if (QORsection_step(r.steps, st)) {
    QORset_dt_name(desc, rec, &st);
    QORsection_step(r.steps, st);
  }
  switch (rec->model) {
    case DT_BURSA_WOLF:
      r.value("delta_x", FMT_SLOT_DIS, QORkey_in_dt_dx);
      r.value("delta_y", FMT_SLOT_DIS, QORkey_in_dt_dy);
      r.value("delta_z", FMT_SLOT_DIS, QORkey_in_dt_dz);
      r.value("omega_x", FMT_SLOT_ANG, QORkey_in_dt_omega_x);
      r.value("omega_y", FMT_SLOT_ANG, QORkey_in_dt_omega_y);
      r.value("omega_z", FMT_SLOT_ANG, QORkey_in_dt_omega_z);
      r.value("scale_diff", -1, QORkey_in_dt_scale_diff);
      break;
    case DT_MRE:
      r.catalogue_model(QORkey_in_dt_mre_model);
      r.direction();
      break;
    case DT_NADCON:
    case DT_CANADA_GRID:
    case DT_HARN:
      r.direction();
      break;
    case DT_MOLODENSKY:
      r.value("delta_x", FMT_SLOT_DIS, QORkey_in_dt_dx);
      r.value("delta_y", FMT_SLOT_DIS, QORkey_in_dt_dy);
      r.value("delta_z", FMT_SLOT_DIS, QORkey_in_dt_dz);
      r.value("delta_a", FMT_SLOT_DIS, QORkey_in_dt_delta_a);
      r.value("delta_f", -1, QORkey_in_dt_delta_f);
      r.ellipsoid();
      break;
    case DT_COMPLEX_POLY:
      r.catalogue_model(QORkey_in_dt_cpx_model);
      r.direction();
      break;
    case DT_CONFORMAL2:
    case DT_POLY2: {
      r.direction();
      r.text("datum_1_units", [&](char* t, qor_status* s) { QORkey_in_dt_datum1_units(t, rec, s); });
      r.text("datum_2_units", [&](char* t, qor_status* s) { QORkey_in_dt_datum2_units(t, rec, s); });
      auto keyed = [&](int which) {
        const poly_value& v = kPolyValues[which];
        r.text(v.key, [&](char* t, qor_status* s) { v.key_in(t, rec, nullptr, s); });
      };
      if (rec->model == DT_CONFORMAL2)
        for (int w : kConformalKeys) keyed(w);
      else
        for (int w : kPoly2Keys) keyed(w);
      break;
    }
    default:
      break;
  }
  *status = QORsection_result(r.steps);
}
