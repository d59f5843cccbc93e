/*  Datum-transformation record: models and their defaults, catalogue names,
 *  description, direction, catalogue models, ellipsoid, units and values.
 *
 *  The value key-ins are rows of one table (key, text kind, per model the
 *  offset and bad-entry status); one routine runs them all.
 *
 *  Source:     the program's own record and catalogues.
 *  Deviations: a model whose defaults cannot be completed (the Molodensky
 *              default ellipsoid not in the catalogue) is refused and the
 *              record stays as it was; numbers must fill their text
 *              ("12abc" is refused, not read as 12).
 *  Accuracy:   values of models 6 and 7 are stored in metres: keyed value
 *              times the unit's factor; shown back divided by it, with the
 *              fewest decimals that read back as the same double.
 *  Domain:     models 0..9.
 */
#include "model/dt_params.h"

#include <cstring>
#include <string>

#include "model/catalogues.h"
#include "model/uom.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_text.h"
#include "services/services.h"

namespace {

constexpr const char* kDtFile = "dt.pf";
constexpr const char* kMreFile = "mre.pf";
constexpr const char* kCpxFile = "cpx.pf";

void copy_bounded(char* dest, std::size_t size, const char* src) {
  const std::size_t n = strnlen(src, size - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

template <class T>
T read_at(const dt_rec* rec, std::size_t off) {
  T v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(rec) + off, sizeof v);
  return v;
}
template <class T>
void write_at(dt_rec* rec, std::size_t off, T v) {
  std::memcpy(reinterpret_cast<unsigned char*>(rec) + off, &v, sizeof v);
}

// Field offsets of the unit indices and the direction flag, by model; 0 none.
std::size_t units_offset(std::int16_t model, int which) {
  switch (model) {
    case DT_CONFORMAL2: return which == 1 ? 98 : 100;
    case DT_POLY2: return which == 1 ? 8 : 10;
    default: return 0;
  }
}

// The factor of unit 1 or 2 of the record; false when the model has none or
// the units table does not hold the index.
bool unit_factor(const dt_rec* rec, int which, double* factor) {
  const std::size_t off = units_offset(rec->model, which);
  if (!off) return false;
  std::int16_t index = read_at<std::int16_t>(rec, off);
  char name[UOM_NAME_SIZE] = {};
  qor_status st = 0;
  QORfind_lin_unit(UOM_BY_INDEX, &index, name, factor, &st);
  return qor_ok(st) && *factor > 0.0;
}

void parse_datum_value(int which, const char* text, const dt_rec* rec, double* value,
                       qor_status* status) {
  *status = QOR_S_SUCCESS;
  double factor = 0.0;
  if (!unit_factor(rec, which, &factor)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  double v = 0.0;
  if (!QORparse_plain(text, &v)) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  *value = v * factor;
}

// A plain number with the fewest decimals that read back as the same value.
void format_plain(double value, char* text, qor_status* status) {
  std::int16_t prec = 0;
  qor_status st = 0;
  CGget_prec(&value, &prec, &st);
  if (!qor_ok(st)) {
    *status = st;
    return;
  }
  char buf[CG_TEXT_SIZE] = {};
  CGscalr_to_asc(value, prec, buf, status);
  if (qor_ok(*status)) copy_bounded(text, QOR_DT_TEXT_SIZE, buf);
}

void format_datum_value(int which, double value, const dt_rec* rec, char* text,
                        qor_status* status) {
  *status = QOR_S_SUCCESS;
  double factor = 0.0;
  if (!unit_factor(rec, which, &factor)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  format_plain(value / factor, text, status);
}

// ---- value key-ins ---------------------------------------------------------------

enum class dt_kind { distance, angle, plain, unit1, unit2 };

struct dt_slot {
  std::int16_t model = 0;  // 0: unused slot
  std::uint16_t offset = 0;
  qor_status bad = 0;
};

struct dt_value {
  const char* key;
  dt_kind kind;
  dt_slot slots[2];
  bool refuse_minus_one = false;  // -1 is not a value (scale differences)
  bool plain_success = false;     // a parser's warning does not survive
};

constexpr dt_value kDx{"delta_x", dt_kind::distance,
                       {{DT_BURSA_WOLF, 120, QOR_E_DT_BW_DX}, {DT_MOLODENSKY, 104, QOR_E_DT_MOL_DX}}};
constexpr dt_value kDy{"delta_y", dt_kind::distance,
                       {{DT_BURSA_WOLF, 128, QOR_E_DT_BW_DY}, {DT_MOLODENSKY, 112, QOR_E_DT_MOL_DY}}};
constexpr dt_value kDz{"delta_z", dt_kind::distance,
                       {{DT_BURSA_WOLF, 136, QOR_E_DT_BW_DZ}, {DT_MOLODENSKY, 120, QOR_E_DT_MOL_DZ}}};
constexpr dt_value kOmegaX{"omega_x", dt_kind::angle, {{DT_BURSA_WOLF, 96, QOR_E_DT_BW_OMEGA_X}},
                           false, true};
constexpr dt_value kOmegaY{"omega_y", dt_kind::angle, {{DT_BURSA_WOLF, 104, QOR_E_DT_BW_OMEGA_Y}},
                           false, true};
constexpr dt_value kOmegaZ{"omega_z", dt_kind::angle, {{DT_BURSA_WOLF, 112, QOR_E_DT_BW_OMEGA_Z}},
                           false, true};
constexpr dt_value kScaleDiff{"scale_diff", dt_kind::plain,
                              {{DT_BURSA_WOLF, 144, QOR_E_DT_BW_SCALE}}, true};
constexpr dt_value kDeltaA{"delta_a", dt_kind::distance, {{DT_MOLODENSKY, 144, QOR_E_DT_MOL_DA}},
                           false, true};
constexpr dt_value kDeltaF{"delta_f", dt_kind::plain, {{DT_MOLODENSKY, 152, QOR_E_DT_MOL_DF}},
                           true};
constexpr dt_value kX0{"x0", dt_kind::unit1,
                       {{DT_CONFORMAL2, 104, QOR_E_DT_X0}, {DT_POLY2, 96, QOR_E_DT_X0}}};
constexpr dt_value kY0{"y0", dt_kind::unit1,
                       {{DT_CONFORMAL2, 112, QOR_E_DT_Y0}, {DT_POLY2, 104, QOR_E_DT_Y0}}};
constexpr dt_value kSx{"sx", dt_kind::plain,
                       {{DT_CONFORMAL2, 120, QOR_E_DT_SX}, {DT_POLY2, 112, QOR_E_DT_SX}}};
constexpr dt_value kSy{"sy", dt_kind::plain,
                       {{DT_CONFORMAL2, 128, QOR_E_DT_SY}, {DT_POLY2, 120, QOR_E_DT_SY}}};
constexpr dt_value kA0{"a0", dt_kind::unit2,
                       {{DT_CONFORMAL2, 136, QOR_E_DT_A0}, {DT_POLY2, 128, QOR_E_DT_A0}}};
constexpr dt_value kA1{"a1", dt_kind::unit2,
                       {{DT_CONFORMAL2, 144, QOR_E_DT_A1}, {DT_POLY2, 136, QOR_E_DT_A1}}};
constexpr dt_value kA2{"a2", dt_kind::unit2,
                       {{DT_CONFORMAL2, 152, QOR_E_DT_A2}, {DT_POLY2, 144, QOR_E_DT_A2}}};
constexpr dt_value kA3{"a3", dt_kind::unit2, {{DT_POLY2, 152, QOR_E_DT_A3}}};
constexpr dt_value kA4{"a4", dt_kind::unit2, {{DT_POLY2, 160, QOR_E_DT_A4}}};
constexpr dt_value kA5{"a5", dt_kind::unit2, {{DT_POLY2, 168, QOR_E_DT_A5}}};
constexpr dt_value kB0{"b0", dt_kind::unit2,
                       {{DT_CONFORMAL2, 160, QOR_E_DT_B0}, {DT_POLY2, 176, QOR_E_DT_B0}}};
constexpr dt_value kB1{"b1", dt_kind::unit2,
                       {{DT_CONFORMAL2, 168, QOR_E_DT_B1}, {DT_POLY2, 184, QOR_E_DT_B1}}};
constexpr dt_value kB2{"b2", dt_kind::unit2,
                       {{DT_CONFORMAL2, 176, QOR_E_DT_B2}, {DT_POLY2, 192, QOR_E_DT_B2}}};
constexpr dt_value kB3{"b3", dt_kind::unit2, {{DT_POLY2, 200, QOR_E_DT_B3}}};
constexpr dt_value kB4{"b4", dt_kind::unit2, {{DT_POLY2, 208, QOR_E_DT_B4}}};
constexpr dt_value kB5{"b5", dt_kind::unit2, {{DT_POLY2, 216, QOR_E_DT_B5}}};

const dt_slot* slot_of(const dt_value& v, std::int16_t model) {
  for (const dt_slot& s : v.slots)
    if (s.model != 0 && s.model == model) return &s;
  return nullptr;
}

void format_value(const dt_value& v, double value, const dt_rec* rec, const cs_fmt_rec* fmt,
                  char* text, qor_status* status) {
  char buf[QOR_DT_TEXT_SIZE] = {};
  switch (v.kind) {
    case dt_kind::distance: QORformat_distance(value, fmt, buf, status); break;
    case dt_kind::angle: QORformat_angle(value, fmt, buf, status); break;
    case dt_kind::plain: format_plain(value, buf, status); break;
    case dt_kind::unit1: format_datum_value(1, value, rec, buf, status); break;
    case dt_kind::unit2: format_datum_value(2, value, rec, buf, status); break;
  }
  if (qor_ok(*status)) copy_bounded(text, QOR_DT_TEXT_SIZE, buf);
}

void key_in_value(const dt_value& v, char* text, dt_rec* rec, const cs_fmt_rec* fmt,
                  qor_status* status) {
  *status = QOR_S_SUCCESS;
  const dt_slot* slot = slot_of(v, rec->model);
  const bool needs_fmt = v.kind == dt_kind::distance || v.kind == dt_kind::angle;
  if (!slot || (needs_fmt && !fmt)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  double value = 0.0;
  qor_status parsed = 0;
  if (!text) {
    parsed = QOR_E_BAD_TEXT;
  } else {
    switch (v.kind) {
      case dt_kind::distance: QORparse_distance(text, fmt, &value, &parsed); break;
      case dt_kind::angle: QORparse_angle(text, fmt, &value, &parsed); break;
      case dt_kind::plain:
        parsed = QORparse_plain(text, &value) ? QOR_S_SUCCESS : QOR_E_BAD_TEXT;
        break;
      case dt_kind::unit1: QORparse_dt_datum1_value(text, rec, &value, &parsed); break;
      case dt_kind::unit2: QORparse_dt_datum2_value(text, rec, &value, &parsed); break;
    }
  }
  if (!qor_ok(parsed) || (v.refuse_minus_one && value == -1.0)) {
    *status = slot->bad;
  } else {
    write_at(rec, slot->offset, value);
    *status = v.plain_success ? QOR_S_SUCCESS : parsed;
  }
  if (!text) return;
  qor_status own = 0;
  format_value(v, read_at<double>(rec, slot->offset), rec, fmt, text, &own);
}

// ---- units ---------------------------------------------------------------------------

void key_in_units(int which, qor_status bad, char* text, dt_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const std::size_t off = units_offset(rec->model, which);
  if (!off) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  char name[UOM_NAME_SIZE] = {};
  std::int16_t index = 0;
  double factor = 0.0;
  qor_status st = QOR_E_NOT_APPLICABLE;
  if (text && strnlen(text, UOM_NAME_SIZE) < UOM_NAME_SIZE) {
    std::memcpy(name, text, std::strlen(text) + 1);
    QORfind_lin_unit(UOM_BY_NAME, &index, name, &factor, &st);
  }
  if (qor_ok(st)) {
    write_at(rec, off, index);
  } else {
    *status = bad;
  }
  if (!text) return;
  std::int16_t stored = read_at<std::int16_t>(rec, off);
  char stored_name[UOM_NAME_SIZE] = {};
  QORfind_lin_unit(UOM_BY_INDEX, &stored, stored_name, &factor, &st);
  if (qor_ok(st)) copy_bounded(text, QOR_DT_TEXT_SIZE, stored_name);
}

// ---- models -----------------------------------------------------------------------------

// The record with model n and its defaults; false (and the status) when the
// defaults cannot be completed.
bool apply_defaults(std::int16_t n, dt_rec* r, qor_status* status) {
  r->model = n;
  r->use_dir = DT_USE_FORWARD;
  std::memset(r->description, 0, sizeof r->description);
  r->space = n == DT_BURSA_WOLF ? DT_SPACE_GEOCENTRIC
             : (n == DT_COMPLEX_POLY || n == DT_CONFORMAL2 || n == DT_POLY2) ? DT_SPACE_PROJECTED
                                                                             : DT_SPACE_GEOGRAPHIC;
  switch (n) {
    case DT_NONE:
      break;
    case DT_BURSA_WOLF:  // the rotation matrix stays until it is recomputed
      std::memset(r->prm.bytes, 0, offsetof(dt_prm_bursa_wolf, rot));
      break;
    case DT_MRE:  // mre_code stays for readers of old elements
      r->prm.mre.model_num = 0;
      r->prm.mre.direction = 1;
      break;
    case DT_NADCON:
    case DT_CANADA_GRID:
    case DT_HARN:
      r->prm.grid.direction = 0;
      break;
    case DT_MOLODENSKY: {
      double a = 0.0, e = 0.0, e_sq = 0.0;
      QORget_ellipsoid_axes(ELLIPSOID_MOLODENSKY, &a, &e, &e_sq, status);
      if (!qor_ok(*status)) return false;
      r->prm.mol.ellip_num = ELLIPSOID_MOLODENSKY;
      r->prm.mol.a = a;
      r->prm.mol.ecc = e;
      r->prm.mol.delta_x = r->prm.mol.delta_y = r->prm.mol.delta_z = 0.0;
      r->prm.mol.delta_a = r->prm.mol.delta_f = 0.0;
      break;
    }
    case DT_COMPLEX_POLY:
      r->prm.cpx.model_num = 0;
      r->prm.cpx.direction = 0;
      break;
    case DT_CONFORMAL2: {
      dt_prm_conformal2& c = r->prm.con2;
      c.direction = 0;
      c.datum_1_units = c.datum_2_units = 1;
      c.x0 = c.y0 = 0.0;
      c.sx = c.sy = 1.0;
      c.a[0] = 0.0, c.a[1] = 1.0, c.a[2] = 0.0;
      c.b[0] = c.b[1] = c.b[2] = 0.0;
      break;
    }
    case DT_POLY2: {
      dt_prm_poly2& p = r->prm.poly2;
      r->direction = 0;
      r->datum_1_units = r->datum_2_units = 1;
      p.x0 = p.y0 = 0.0;
      p.sx = p.sy = 1.0;
      for (int i = 0; i < 6; ++i) p.a[i] = p.b[i] = 0.0;
      p.a[1] = p.b[1] = 1.0;
      break;
    }
    default:
      *status = QOR_E_DT_MODEL;
      return false;
  }
  return true;
}

// Catalogue model key-in of models 2 and 5: a name, else a number the
// catalogue holds.
template <class ByName, class ByNum>
bool catalogue_model(const char* file, const char* text, ByName by_name, ByNum by_num,
                     std::int16_t* num, qor_status* status) {
  std::string path;
  QORget_pf_path(file, &path, status);
  if (!qor_ok(*status)) return false;
  if (!text) {
    *status = CG_E_BAD_ARGUMENT;
    return false;
  }
  std::int16_t n = 0;
  by_name(path.c_str(), text, &n, status);
  if (qor_ok(*status)) {
    *num = n;
    return true;
  }
  long v = 0;
  if (!QORparse_whole(text, INT16_MIN, INT16_MAX, &v)) return false;  // the lookup's status stays
  char name[CG_CAT_NAME_SIZE] = {};
  by_num(path.c_str(), static_cast<std::int16_t>(v), name, status);
  if (!qor_ok(*status)) return false;
  *num = static_cast<std::int16_t>(v);
  return true;
}

std::int16_t mre_code(std::int16_t model_num, std::int16_t direction) {
  std::int16_t code = 16;
  qor_status st = 0;
  QORmre_model_to_code(model_num, direction, &code, &st);
  return code;
}

}  // namespace

void QORmre_model_to_code(std::int16_t model_num, std::int16_t direction, std::int16_t* code,
                          qor_status* status) {
  static constexpr std::int16_t kForward[8] = {5, 3, 4, 6, 7, 0, 1, 2};    // direction 1
  static constexpr std::int16_t kReverse[8] = {13, 11, 12, 14, 15, 8, 9, 10};  // direction 0
  *status = QOR_S_SUCCESS;
  if (model_num < 1 || model_num > 8) {
    *code = 16;
    return;
  }
  *code = direction != 0 ? kForward[model_num - 1] : kReverse[model_num - 1];
}

void QORget_dt_by_number(std::int16_t number, char* name, qor_status* status) {
  std::string path;
  QORget_pf_path(kDtFile, &path, status);
  if (qor_ok(*status)) CGnum_to_dt(path.c_str(), number, name, status);
}

void QORget_dt_type_num(const char* name, std::int16_t* number, qor_status* status) {
  std::string path;
  QORget_pf_path(kDtFile, &path, status);
  if (qor_ok(*status)) CGdt_to_num(path.c_str(), name, number, status);
}

void QORlist_dt_catalogue(char* names, std::int32_t room, qor_status* status) {
  std::string path;
  QORget_pf_path(kDtFile, &path, status);
  if (qor_ok(*status)) CGget_dt_names(path.c_str(), QOR_DT_LIST_FORM, names, room, status);
}

void QORcount_dt_catalogue(std::int32_t* count, qor_status* status) {
  std::string path;
  QORget_pf_path(kDtFile, &path, status);
  if (qor_ok(*status)) CGget_dt_cnt(path.c_str(), QOR_DT_LIST_FORM, count, status);
}

void QORformat_dt_type(const dt_rec* rec, char* text, qor_status* status) {
  QORget_dt_by_number(rec->model, text, status);
  if (*status == CG_E_CAT_NO_ENTRY) {
    qor_status st = 0;
    QORget_dt_by_number(DT_NONE, text, &st);
  }
}

void QORkey_in_dt_type(char* text, dt_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::int16_t n = -1;
  if (!text)
    *status = CG_E_BAD_ARGUMENT;
  else
    QORget_dt_type_num(text, &n, status);
  if (qor_ok(*status)) {
    dt_rec next = *rec;
    if (apply_defaults(n, &next, status)) {
      *rec = next;
      *status = QOR_S_SUCCESS;
    }
  }
  if (!text) return;
  char name[CG_CAT_NAME_SIZE] = {};
  qor_status st = 0;
  QORformat_dt_type(rec, name, &st);
  if (name[0] || qor_ok(st)) copy_bounded(text, CG_CAT_NAME_SIZE, name);
}

void QORget_dt_name(const dt_rec* rec, char* text, qor_status* status) {
  *status = QOR_S_SUCCESS;
  copy_bounded(text, DT_DESCRIPTION_SIZE, rec->description);
}

void QORset_dt_name(char* text, dt_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!text) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  char stored[DT_DESCRIPTION_SIZE] = {};
  copy_bounded(stored, sizeof stored, text);
  std::memcpy(rec->description, stored, sizeof stored);
  // The stored text is a prefix of the caller's, so it fits the caller's buffer.
  std::memcpy(text, stored, std::strlen(stored) + 1);
}

void QORset_dt_direction(std::int16_t* flag, dt_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::size_t off = 0;
  qor_status bad = 0;
  switch (rec->model) {
    case DT_MRE: off = 100, bad = QOR_E_DT_DIR_MRE; break;
    case DT_NADCON:
    case DT_HARN: off = 96, bad = QOR_E_DT_DIR_GRID; break;
    case DT_COMPLEX_POLY: off = 98, bad = QOR_E_DT_DIR_CPX; break;
    case DT_CONFORMAL2:
    case DT_CANADA_GRID: off = 96, bad = QOR_E_DT_DIR_POLY; break;
    case DT_POLY2: off = 6, bad = QOR_E_DT_DIR_POLY; break;
    default: return;  // models without a direction of their own
  }
  if (*flag != 0 && *flag != 1) {
    *status = bad;
    *flag = read_at<std::int16_t>(rec, off);
    return;
  }
  write_at(rec, off, *flag);
  if (rec->model == DT_MRE)
    rec->prm.mre.mre_code = mre_code(rec->prm.mre.model_num, rec->prm.mre.direction);
}

void QORkey_in_dt_mre_model(const char* text, dt_rec* rec, qor_status* status) {
  std::int16_t n = 0;
  if (!catalogue_model(kMreFile, text, CGmre_num, CGmre_nam, &n, status)) return;
  rec->prm.mre.model_num = n;
  rec->prm.mre.mre_code = mre_code(n, rec->prm.mre.direction);
  *status = QOR_S_SUCCESS;
}

void QORkey_in_dt_cpx_model(const char* text, dt_rec* rec, qor_status* status) {
  std::int16_t n = 0;
  if (!catalogue_model(kCpxFile, text, CGcpx_num, CGcpx_nam, &n, status)) return;
  rec->prm.cpx.model_num = n;
  *status = QOR_S_SUCCESS;
}

void QORkey_in_dt_ellipsoid(const char* text, dt_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (rec->model != DT_MOLODENSKY) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (!text) {
    *status = QOR_E_NO_ELLIPSOID;
    return;
  }
  std::int16_t n = 0;
  long v = 0;
  if (QORparse_whole(text, INT16_MIN, INT16_MAX, &v)) {
    n = static_cast<std::int16_t>(v);
  } else {
    QORget_ellipsoid_num(text, &n, status);
    if (!qor_ok(*status)) return;
  }
  double a = 0.0, e = 0.0, e_sq = 0.0;
  QORget_ellipsoid_axes(n, &a, &e, &e_sq, status);  // refuses 21
  if (!qor_ok(*status)) return;
  rec->prm.mol.ellip_num = n;
  rec->prm.mol.a = a;
  rec->prm.mol.ecc = e;
}

void QORparse_dt_datum1_value(const char* text, const dt_rec* rec, double* value,
                              qor_status* status) {
  parse_datum_value(1, text, rec, value, status);
}
void QORparse_dt_datum2_value(const char* text, const dt_rec* rec, double* value,
                              qor_status* status) {
  parse_datum_value(2, text, rec, value, status);
}
void QORformat_dt_datum1_value(double value, const dt_rec* rec, char* text, qor_status* status) {
  format_datum_value(1, value, rec, text, status);
}
void QORformat_dt_datum2_value(double value, const dt_rec* rec, char* text, qor_status* status) {
  format_datum_value(2, value, rec, text, status);
}

void QORkey_in_dt_datum1_units(char* text, dt_rec* rec, qor_status* status) {
  key_in_units(1, QOR_E_DT_DATUM1_UNITS, text, rec, status);
}
void QORkey_in_dt_datum2_units(char* text, dt_rec* rec, qor_status* status) {
  key_in_units(2, QOR_E_DT_DATUM2_UNITS, text, rec, status);
}

#define QOR_DT_VALUE(name, row)                                                             \
  void QORkey_in_dt_##name(char* text, dt_rec* rec, const cs_fmt_rec* fmt, qor_status* status) { \
    key_in_value(row, text, rec, fmt, status);                                              \
  }
QOR_DT_VALUE(dx, kDx)
QOR_DT_VALUE(dy, kDy)
QOR_DT_VALUE(dz, kDz)
QOR_DT_VALUE(omega_x, kOmegaX)
QOR_DT_VALUE(omega_y, kOmegaY)
QOR_DT_VALUE(omega_z, kOmegaZ)
QOR_DT_VALUE(scale_diff, kScaleDiff)
QOR_DT_VALUE(delta_a, kDeltaA)
QOR_DT_VALUE(delta_f, kDeltaF)
QOR_DT_VALUE(x0, kX0)
QOR_DT_VALUE(y0, kY0)
QOR_DT_VALUE(sx, kSx)
QOR_DT_VALUE(sy, kSy)
QOR_DT_VALUE(a0, kA0)
QOR_DT_VALUE(a1, kA1)
QOR_DT_VALUE(a2, kA2)
QOR_DT_VALUE(a3, kA3)
QOR_DT_VALUE(a4, kA4)
QOR_DT_VALUE(a5, kA5)
QOR_DT_VALUE(b0, kB0)
QOR_DT_VALUE(b1, kB1)
QOR_DT_VALUE(b2, kB2)
QOR_DT_VALUE(b3, kB3)
QOR_DT_VALUE(b4, kB4)
QOR_DT_VALUE(b5, kB5)
#undef QOR_DT_VALUE

void QORget_canada_grid_dir(char* folder, qor_status* status) {
  char cfg[QOR_PATH_MAX] = {};
  QORget_cfg_dir(cfg, status);
  if (!qor_ok(*status)) return;
  const std::string dir = std::string(cfg) + "canada/";
  if (dir.size() >= QOR_PATH_MAX) {
    *status = QOR_E_QORDIR_TOO_LONG;
    return;
  }
  std::memcpy(folder, dir.c_str(), dir.size() + 1);
}
