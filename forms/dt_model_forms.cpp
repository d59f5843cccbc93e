/*  The nine datum-model sub-forms (see dt_model_forms.h).
 *
 *  Each form is a row of one table: its label, file, help key and title,
 *  its direction radios, its value gadgets (shown with their formatter,
 *  keyed with the model's key-in), and, where it has them, the lists it
 *  fills and the gadgets it handles on its own. One initialiser and one
 *  notification routine run every row.
 *
 *  Source: the program's own forms.
 *  Deviations (each mends a fault of the original forms):
 *    - The two polynomial forms keep their own title (0x8e88245) at every
 *      notification; the original switched to the common title at the
 *      first one.
 *    - The Molodensky form shows the stored ellipsoid after an entry, not
 *      the text as it was typed, so a refused name does not stay in the
 *      field as if it had been taken.
 *    - The Canadian grid form takes the first word of the from-datum text
 *      within its eight characters; the original read it with an unbounded
 *      "%s" into a fixed buffer.
 *    - The regression and complex-polynomial forms open on a model number
 *      0 (what choosing the model in the datum form leaves) with no row
 *      matching; the original ended the initialiser with the catalogue's
 *      "no such entry", so a model chosen afresh could never get its
 *      catalogue model. Any other number the catalogue lacks still keeps
 *      the form from opening.
 *    - A sub-form whose initialiser fails is deleted and button 14 of the
 *      datum form set off (form_framework.h).
 */
#include "forms/dt_model_forms.h"

#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "common/orv.h"
#include "forms/unit_lists.h"
#include "model/catalogues.h"
#include "model/coord_text.h"
#include "model/dt_params.h"
#include "model/uom_rec.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_grid.h"
#include "platform/cg/cg_text.h"
#include "qor/status_dt_forms.h"
#include "services/services.h"

namespace {

constexpr std::int32_t kModelButton = 14;  // of "defdt.frm"
constexpr std::int32_t kTextMax = 80;      // characters read from a field

// ---- value gadgets ------------------------------------------------------------------

enum class shown { distance, angle, plain, datum1, datum2 };
using value_key_in = void (*)(char*, dt_rec*, const cs_fmt_rec*, qor_status*);

struct value_gadget {
  std::int32_t gadget;
  shown how;
  value_key_in key_in;
  double (*value)(const dt_rec&);
};

#define QOR_VALUE(gadget, how, key, field) \
  value_gadget { gadget, shown::how, QORkey_in_dt_##key, [](const dt_rec& r) { return r.field; } }

const value_gadget kBwValues[] = {
    QOR_VALUE(16, distance, dx, prm.bw.delta_x),
    QOR_VALUE(17, distance, dy, prm.bw.delta_y),
    QOR_VALUE(18, distance, dz, prm.bw.delta_z),
    QOR_VALUE(23, angle, omega_x, prm.bw.omega_x),
    QOR_VALUE(24, angle, omega_y, prm.bw.omega_y),
    QOR_VALUE(25, angle, omega_z, prm.bw.omega_z),
    QOR_VALUE(27, plain, scale_diff, prm.bw.scale_diff),
};
// In the order the initialiser shows them.
const value_gadget kMolValues[] = {
    QOR_VALUE(24, distance, delta_a, prm.mol.delta_a),
    QOR_VALUE(25, plain, delta_f, prm.mol.delta_f),
    QOR_VALUE(16, distance, dx, prm.mol.delta_x),
    QOR_VALUE(17, distance, dy, prm.mol.delta_y),
    QOR_VALUE(18, distance, dz, prm.mol.delta_z),
};
const value_gadget kConValues[] = {
    QOR_VALUE(44, datum1, x0, prm.con2.x0),   QOR_VALUE(56, datum1, y0, prm.con2.y0),
    QOR_VALUE(50, plain, sx, prm.con2.sx),    QOR_VALUE(59, plain, sy, prm.con2.sy),
    QOR_VALUE(47, datum2, a0, prm.con2.a[0]), QOR_VALUE(53, datum2, a1, prm.con2.a[1]),
    QOR_VALUE(62, datum2, a2, prm.con2.a[2]), QOR_VALUE(65, datum2, b0, prm.con2.b[0]),
    QOR_VALUE(68, datum2, b1, prm.con2.b[1]), QOR_VALUE(71, datum2, b2, prm.con2.b[2]),
};
const value_gadget kGenValues[] = {
    QOR_VALUE(44, datum1, x0, prm.poly2.x0),    QOR_VALUE(56, datum1, y0, prm.poly2.y0),
    QOR_VALUE(50, plain, sx, prm.poly2.sx),     QOR_VALUE(59, plain, sy, prm.poly2.sy),
    QOR_VALUE(47, datum2, a0, prm.poly2.a[0]),  QOR_VALUE(53, datum2, a1, prm.poly2.a[1]),
    QOR_VALUE(62, datum2, a2, prm.poly2.a[2]),  QOR_VALUE(83, datum2, a3, prm.poly2.a[3]),
    QOR_VALUE(86, datum2, a4, prm.poly2.a[4]),  QOR_VALUE(89, datum2, a5, prm.poly2.a[5]),
    QOR_VALUE(65, datum2, b0, prm.poly2.b[0]),  QOR_VALUE(68, datum2, b1, prm.poly2.b[1]),
    QOR_VALUE(71, datum2, b2, prm.poly2.b[2]),  QOR_VALUE(74, datum2, b3, prm.poly2.b[3]),
    QOR_VALUE(77, datum2, b4, prm.poly2.b[4]),  QOR_VALUE(80, datum2, b5, prm.poly2.b[5]),
};
#undef QOR_VALUE

// The stored value in its formatter's text; the formatter's status (the
// field is written only on success).
void show_value(forms_form form, const value_gadget& v, const dt_form_rec& s,
                qor_status* status) {
  const double value = v.value(s.model_dt);
  char text[QOR_DT_TEXT_SIZE] = {};
  switch (v.how) {
    case shown::distance: QORformat_distance(value, &s.fmt, text, status); break;
    case shown::angle: QORformat_angle(value, &s.fmt, text, status); break;
    case shown::plain: {
      std::int16_t prec = 0;
      CGget_prec(&value, &prec, status);
      if (qor_ok(*status)) CGscalr_to_asc(value, prec, text, status);
      break;
    }
    case shown::datum1: QORformat_dt_datum1_value(value, &s.model_dt, text, status); break;
    case shown::datum2: QORformat_dt_datum2_value(value, &s.model_dt, text, status); break;
  }
  if (qor_ok(*status)) forms_set_field_text(form, v.gadget, 0, 0, text, 0);
}

bool show_values(forms_form form, std::span<const value_gadget> values, const dt_form_rec& s,
                 qor_status* status) {
  for (const value_gadget& v : values) {
    show_value(form, v, s, status);
    if (!qor_ok(*status)) return false;
  }
  return true;
}

// The entry of a value gadget: key-in on model_dt, status, the stored text back.
void key_value(forms_form form, const value_gadget& v, dt_form_rec* s) {
  char text[QOR_DT_TEXT_SIZE] = {};
  forms_get_field_text(form, v.gadget, 0, 0, kTextMax, text, nullptr, nullptr);
  qor_status st = QOR_S_SUCCESS;
  v.key_in(text, &s->model_dt, &s->fmt, &st);
  qor_status shown_st = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_MESSAGE, st, &shown_st);
  forms_set_field_text(form, v.gadget, 0, 0, text, 0);
}

// ---- the forms ----------------------------------------------------------------------

struct model_form {
  std::int16_t model;
  std::int32_t label;
  const char* file;
  const char* help_key;  // null: none
  qor_status title;
  std::int32_t radio0, radio1;  // the direction radios of flags 0 and 1; 0: none
  bool radios_last;             // set after the fill rather than before it
  std::span<const value_gadget> values;
  // The gadgets beyond the values: filled (null: none) before the values,
  // and entries handled (true when the gadget was one of them).
  void (*fill)(forms_form, dt_form_rec*, qor_status*);
  bool (*entry)(forms_form, dt_form_rec*, std::int32_t gadget);
};

// The model's own direction flag (models with radios only).
std::int16_t stored_direction(const dt_rec& dt) {
  switch (dt.model) {
    case DT_MRE: return dt.prm.mre.direction;
    case DT_COMPLEX_POLY: return dt.prm.cpx.direction;
    case DT_CONFORMAL2: return dt.prm.con2.direction;
    case DT_POLY2: return dt.direction;
    default: return dt.prm.grid.direction;  // 3, 8, 9
  }
}

void set_radios(forms_form form, const model_form& mf, const dt_rec& dt) {
  if (mf.radio0 == 0) return;
  forms_set_gadget_on(form, stored_direction(dt) == 0 ? mf.radio0 : mf.radio1);
}

// ---- catalogue models (mre.frm, cpx.frm) ---------------------------------------------

constexpr std::int32_t kCatalogueField = 20;

struct catalogue {
  const char* file;
  void (*count)(const char*, std::int32_t*, qor_status*);
  void (*names)(const char*, char*, std::int32_t, qor_status*);
  void (*name)(const char*, std::int16_t, char*, qor_status*);
  void (*key_in)(const char*, dt_rec*, qor_status*);
  std::int16_t (*model_num)(const dt_rec&);
};

const catalogue kMre{"mre.pf", CGmre_cnt, CGmre_names, CGmre_nam, QORkey_in_dt_mre_model,
                     [](const dt_rec& r) { return r.prm.mre.model_num; }};
const catalogue kCpx{"cpx.pf", CGcpx_cnt, CGcpx_names, CGcpx_nam, QORkey_in_dt_cpx_model,
                     [](const dt_rec& r) { return r.prm.cpx.model_num; }};

struct block_free {
  void operator()(void* p) const { ORVfree(p); }
};

// The catalogue's names one a row of field 20; the row of the record's
// model active and selected (row 0 when none matches).
void fill_catalogue(const catalogue& cat, forms_form form, const dt_rec& dt, qor_status* status) {
  std::string path;
  if (!QORget_pf_path(cat.file, &path, status)) return;
  std::int32_t count = 0;
  cat.count(path.c_str(), &count, status);
  if (!qor_ok(*status)) return;
  std::unique_ptr<char, block_free> names;
  if (count > 0) {
    names.reset(static_cast<char*>(ORVcalloc(static_cast<std::size_t>(count), CG_CAT_NAME_SIZE)));
    if (!names) {
      *status = QOR_E_LIST_MEMORY;
      return;
    }
    cat.names(path.c_str(), names.get(), count, status);
    if (!qor_ok(*status)) return;
  }
  char name[CG_CAT_NAME_SIZE] = {};
  const std::int16_t num = cat.model_num(dt);
  cat.name(path.c_str(), num, name, status);
  if (!qor_ok(*status)) {
    if (num != 0) return;
    *status = QOR_S_SUCCESS;  // no model chosen yet: no row matches
    name[0] = '\0';
  }
  std::int32_t active = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* row = names.get() + static_cast<std::size_t>(i) * CG_CAT_NAME_SIZE;
    const std::string text(row, ::strnlen(row, CG_CAT_NAME_SIZE));
    forms_set_field_text(form, kCatalogueField, i, 0, text.c_str(), 0);
    if (active == 0 && name[0] != '\0' && text == name) active = i;
  }
  if (count > 0) {
    forms_set_field_active_row(form, kCatalogueField, active, 0);
    forms_select_field_cell(form, kCatalogueField, active, 0, 1);
  }
}

// The active row's text keyed as the catalogue model; the list stays.
bool key_catalogue(const catalogue& cat, forms_form form, dt_form_rec* s, std::int32_t gadget) {
  if (gadget != kCatalogueField) return false;
  std::int32_t row = -1;
  forms_get_field_active_row(form, kCatalogueField, &row, nullptr);
  char text[kTextMax + 1] = {};
  if (row >= 0) forms_get_field_text(form, kCatalogueField, row, 0, kTextMax, text, nullptr, nullptr);
  qor_status st = QOR_S_SUCCESS;
  cat.key_in(text, &s->model_dt, &st);
  qor_status shown_st = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_MESSAGE, st, &shown_st);
  return true;
}

// ---- Molodensky's ellipsoid ------------------------------------------------------------

constexpr std::int32_t kEllipsoidField = 34;

void show_ellipsoid(forms_form form, const dt_rec& dt, qor_status* status) {
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  QORget_ellipsoid_name(dt.prm.mol.ellip_num, name, status);
  if (qor_ok(*status)) QORshow_list_value(form, kEllipsoidField, name, status);
}

void fill_molodensky(forms_form form, dt_form_rec* s, qor_status* status) {
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  QORget_ellipsoid_name(s->model_dt.prm.mol.ellip_num, name, status);
  if (!qor_ok(*status)) return;
  forms_set_field_text(form, kEllipsoidField, 0, 0, name, 0);
  QORfill_ellipsoid_list(form, kEllipsoidField, status);
  if (!qor_ok(*status)) return;
  qor_status sel = QOR_S_SUCCESS;
  QORselect_list_row(form, kEllipsoidField, name, &sel);
}

bool key_molodensky(forms_form form, dt_form_rec* s, std::int32_t gadget) {
  if (gadget != kEllipsoidField) return false;
  char text[kTextMax + 1] = {};
  forms_get_field_text(form, kEllipsoidField, 0, 0, kTextMax, text, nullptr, nullptr);
  qor_status st = QOR_S_SUCCESS;
  QORkey_in_dt_ellipsoid(text, &s->model_dt, &st);
  qor_status shown_st = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_MESSAGE, st, &shown_st);
  show_ellipsoid(form, s->model_dt, &shown_st);  // the stored one, also after a refusal
  return true;
}

// ---- the polynomial models' units --------------------------------------------------------

constexpr std::int32_t kUnits1Field = 31;
constexpr std::int32_t kUnits2Field = 39;

std::int16_t units_of(const dt_rec& dt, std::int32_t field) {
  if (dt.model == DT_CONFORMAL2)
    return field == kUnits1Field ? dt.prm.con2.datum_1_units : dt.prm.con2.datum_2_units;
  return field == kUnits1Field ? dt.datum_1_units : dt.datum_2_units;
}

void fill_units(forms_form form, dt_form_rec* s, qor_status* status) {
  for (const std::int32_t field : {kUnits1Field, kUnits2Field}) {
    char name[UOM_NAME_SIZE] = {};
    QORunit_name(qor_unit_table::linear, units_of(s->model_dt, field), name, status);
    if (!qor_ok(*status)) return;
    forms_set_field_text(form, field, 0, 0, name, 0);
    QORfill_unit_list(form, field, qor_unit_table::linear, 0);
    qor_status sel = QOR_S_SUCCESS;
    QORselect_list_row(form, field, name, &sel);
  }
}

// A new unit rewrites the values shown in it: x0 and y0 for datum 1, every
// coefficient for datum 2 (sx and sy are plain numbers).
template <std::size_t N>
bool key_units(forms_form form, dt_form_rec* s, std::int32_t gadget,
               const value_gadget (&values)[N]) {
  if (gadget != kUnits1Field && gadget != kUnits2Field) return false;
  const bool first = gadget == kUnits1Field;
  const qor_status st = QORedit_field(form, gadget,
                                      first ? QORkey_in_dt_datum1_units : QORkey_in_dt_datum2_units,
                                      &s->model_dt, true);
  if (!qor_ok(st)) return true;
  qor_status shown_st = QOR_S_SUCCESS;
  for (const value_gadget& v : values)
    if (v.how == (first ? shown::datum1 : shown::datum2)) show_value(form, v, *s, &shown_st);
  return true;
}

// ---- the Canadian grid ------------------------------------------------------------------

constexpr std::int32_t kFromDatum = 14;
constexpr std::int32_t kToDatum = 15;
constexpr std::size_t kFromChars = 8;  // the from-datum's first word is cut to this

// The grid file of the Canadian grid folder and its datums: gadget 14 the
// first word of the from-datum (at most eight characters), 15 the to-datum.
void fill_canada(forms_form form, dt_form_rec*, qor_status* status) {
  char folder[QOR_PATH_MAX] = {};
  QORget_canada_grid_dir(folder, status);
  if (!qor_ok(*status)) return;
  char name[QOR_PATH_MAX] = {};
  CGget_cnt_fnam(folder, name, sizeof name, status);
  if (!qor_ok(*status)) return;
  const std::string path = std::string(folder) + name + ".dac";
  char from[CG_TEXT_SIZE] = {};
  char to[CG_TEXT_SIZE] = {};
  CGcnt_to_from(path.c_str(), from, sizeof from, to, sizeof to, status);
  if (!qor_ok(*status)) return;
  const char* p = from;
  while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
  std::size_t n = 0;
  while (n < kFromChars && p[n] != '\0' && !std::isspace(static_cast<unsigned char>(p[n]))) ++n;
  const std::string word(p, n);
  forms_set_gadget_text(form, kFromDatum, word.c_str());
  forms_set_gadget_text(form, kToDatum, to);
}

// ---- the table ------------------------------------------------------------------------------

const model_form kForms[] = {
    {DT_BURSA_WOLF, 301, "bw.frm", "qorbwp0", QOR_T_FORM_TITLE, 0, 0, false, kBwValues, nullptr,
     nullptr},
    {DT_MRE, 303, "mre.frm", "qormrp0", QOR_T_FORM_TITLE, 11, 12, false, {},
     [](forms_form f, dt_form_rec* s, qor_status* st) { fill_catalogue(kMre, f, s->model_dt, st); },
     [](forms_form f, dt_form_rec* s, std::int32_t g) { return key_catalogue(kMre, f, s, g); }},
    {DT_NADCON, 302, "nadcon.frm", "qornp0", QOR_T_FORM_TITLE, 11, 12, false, {}, nullptr,
     nullptr},
    {DT_MOLODENSKY, 304, "molstd.frm", "qorsmp0", QOR_T_FORM_TITLE, 0, 0, false, kMolValues,
     fill_molodensky, key_molodensky},
    {DT_COMPLEX_POLY, 305, "cpx.frm", "qorcpm0", QOR_T_FORM_TITLE, 15, 16, false, {},
     [](forms_form f, dt_form_rec* s, qor_status* st) { fill_catalogue(kCpx, f, s->model_dt, st); },
     [](forms_form f, dt_form_rec* s, std::int32_t g) { return key_catalogue(kCpx, f, s, g); }},
    {DT_CONFORMAL2, 306, "2con.frm", "qor2dcpp0", QOR_T_POLY_FORM_TITLE, 200, 201, false,
     kConValues, fill_units,
     [](forms_form f, dt_form_rec* s, std::int32_t g) { return key_units(f, s, g, kConValues); }},
    {DT_POLY2, 307, "2gen.frm", "qor2dgpp0", QOR_T_POLY_FORM_TITLE, 200, 201, false, kGenValues,
     fill_units,
     [](forms_form f, dt_form_rec* s, std::int32_t g) { return key_units(f, s, g, kGenValues); }},
    {DT_CANADA_GRID, 308, "cadnat.frm", nullptr, QOR_T_FORM_TITLE, 16, 17, true, {}, fill_canada,
     nullptr},
    {DT_HARN, 309, "hpgn.frm", "qornp0", QOR_T_FORM_TITLE, 11, 12, false, {}, nullptr, nullptr},
};
static_assert(std::size(kForms) == DT_MODEL_MAX);

// The row of a model 1..9 (the table is in model order).
const model_form& form_of(std::int16_t model) { return kForms[model - 1]; }

void model_init(const model_form& mf, forms_form form, dt_form_rec* s, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const bool hooks = QORbegin_form_init(form, s, s->dt_form, mf.help_key, true);
  if (mf.title != QOR_T_FORM_TITLE) {
    qor_status shown_st = QOR_S_SUCCESS;
    QORshow_form_msg(form, GADGET_TITLE, mf.title, &shown_st);
  }
  if (!mf.radios_last) set_radios(form, mf, s->model_dt);
  if (mf.fill != nullptr) {
    mf.fill(form, s, status);
    if (!qor_ok(*status)) return;
  }
  if (!show_values(form, mf.values, *s, status)) return;
  if (mf.radios_last) set_radios(form, mf, s->model_dt);
  QORfinish_form_init(form, hooks, status);
}

void model_notify(const model_form& mf, std::int32_t gadget, forms_form form) {
  auto* s = static_cast<dt_form_rec*>(QORbegin_notify(form));
  if (s == nullptr) return;
  qor_status st = QOR_S_SUCCESS;
  if (mf.title != QOR_T_FORM_TITLE) QORshow_form_msg(form, GADGET_TITLE, mf.title, &st);
  if (gadget == GADGET_ACCEPT || gadget == GADGET_CANCEL) {
    QORclose_dt_subform(form, s, gadget == GADGET_ACCEPT);
    return;
  }
  if (mf.radio0 != 0 && (gadget == mf.radio0 || gadget == mf.radio1)) {
    std::int16_t flag = gadget == mf.radio0 ? 0 : 1;
    QORset_dt_direction(&flag, &s->model_dt, &st);
    qor_status shown_st = QOR_S_SUCCESS;
    QORshow_form_msg(form, GADGET_MESSAGE, st, &shown_st);
    return;
  }
  for (const value_gadget& v : mf.values)
    if (v.gadget == gadget) {
      key_value(form, v, s);
      return;
    }
  if (mf.entry != nullptr) mf.entry(form, s, gadget);
}

}  // namespace

#define QOR_MODEL_FORM(name, model)                                                   \
  void QOR##name##_init(forms_form form, dt_form_rec* state, qor_status* status) {   \
    model_init(form_of(model), form, state, status);                                 \
  }                                                                                   \
  void QOR##name##_notify(std::int32_t, std::int32_t gadget, double, forms_form form) { \
    model_notify(form_of(model), gadget, form);                                       \
  }
QOR_MODEL_FORM(bw, DT_BURSA_WOLF)
QOR_MODEL_FORM(mre, DT_MRE)
QOR_MODEL_FORM(nadcon, DT_NADCON)
QOR_MODEL_FORM(molstd, DT_MOLODENSKY)
QOR_MODEL_FORM(cpx, DT_COMPLEX_POLY)
QOR_MODEL_FORM(2con, DT_CONFORMAL2)
QOR_MODEL_FORM(2gen, DT_POLY2)
QOR_MODEL_FORM(cadnat, DT_CANADA_GRID)
QOR_MODEL_FORM(hpgn, DT_HARN)
#undef QOR_MODEL_FORM

const qor_subform<dt_form_rec>* QORdt_model_subform(std::int16_t model) {
  using init_fn = void (*)(forms_form, dt_form_rec*, qor_status*);
  static const init_fn kInits[] = {QORbw_init,    QORmre_init,  QORnadcon_init,
                                   QORmolstd_init, QORcpx_init, QOR2con_init,
                                   QOR2gen_init,   QORcadnat_init, QORhpgn_init};
  static const forms_notify_fn kNotifies[] = {QORbw_notify,    QORmre_notify,  QORnadcon_notify,
                                              QORmolstd_notify, QORcpx_notify, QOR2con_notify,
                                              QOR2gen_notify,   QORcadnat_notify, QORhpgn_notify};
  static const auto kSubforms = [] {
    std::array<qor_subform<dt_form_rec>, DT_MODEL_MAX> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
      rows[i] = {kModelButton, kForms[i].label, kForms[i].file, kInits[i], kNotifies[i],
                 QOR_E_NO_DT_MODEL_FORM, false};
    return rows;
  }();
  if (model < 1 || model > DT_MODEL_MAX) return nullptr;
  return &kSubforms[static_cast<std::size_t>(model - 1)];
}
