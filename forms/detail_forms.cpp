/*  The six detail sub-forms of the coordinate-system form (see
 *  detail_forms.h).
 *
 *  Source: the program's own forms.
 *  Deviations:
 *    - "grnoff.frm" asks whether the projection fixes the offset by keying
 *      the shown text into a scratch copy of the record, so opening the form
 *      never rounds the working copy's offset to the display precision.
 *    - "vd_hgt.frm" opens for every undulation model: the constant
 *      undulation field is shown for model 1 and hidden for every other
 *      (the catalogue offers grid models beyond 2).
 *    - The choice lists of "unit_f.frm" get their rows from the message
 *      file (a form file holds no list rows).
 */
#include "forms/detail_forms.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/orv.h"
#include "forms/param_form_kit.h"
#include "model/fmt_unit.h"
#include "model/live_records.h"
#include "model/recalc_params.h"
#include "model/sphere_params.h"
#include "model/uom.h"
#include "platform/cg/cg_cat.h"
#include "qor/status_pforms.h"
#include "services/services.h"

namespace {

// ---- sphmdl.frm ------------------------------------------------------------------------------

constexpr std::int32_t kGaussLat = 70, kRadius = 71, kGaussLabel = 28;
// Radio buttons of the sphere models 0..4.
constexpr std::int32_t kModelRadio[] = {76, 75, 74, 73, 72};

// Reads the radius from the record each time, so the callers run it again after a latitude or
// model entry to bring the field into line with rec.R.
void show_radius(forms_form form, const cs_rec& rec, qor_status* st) {
  QORput_kind_field(form, kRadius, qor_text_kind::distance, rec.R, &rec.fmt, st);
}

// The fields a model shows: the Gaussian latitude for model 3, the radius
// editable for model 4.
void sphere_model_fields(forms_form form, std::int16_t model) {
  // The latitude and its label are switched together, so the label never stands beside a hidden
  // field.
  QORshow_gadgets(form, {kGaussLat, kGaussLabel}, model == SPHER_MODEL_GAUSSIAN);
  QORset_review(form, {kRadius}, model != SPHER_MODEL_KEYED);
}

// ---- csdesc.frm ---------------------------------------------------------------------------

constexpr std::int32_t kDescription = 20;
// Must agree with the literal 39 in the "%-39s" of QORcsdesc_notify: the text is joined there and
// split here at the same column.
constexpr std::size_t kDescRow = 39;  // characters of each of the two rows

// Splits the stored text at column 39. A text of 45 characters puts 39 in row 0 and the last 6 in
// row 1; one of 39 or fewer writes an empty row 1, which clears what an earlier, longer text left
// there.
void show_description(forms_form form, const cs_rec& rec) {
  char text[CS_DESCRIPTION_SIZE] = {};
  qor_status st = QOR_S_SUCCESS;
  QORget_description(&rec, text, &st);
  forms_set_field_text(form, kDescription, 0, 0, text, 0);  // the cell keeps 39 characters
  forms_set_field_text(form, kDescription, 1, 0, std::strlen(text) > kDescRow ? text + kDescRow : "",
                       0);
}

// ---- vd_hgt.frm ---------------------------------------------------------------------------

constexpr std::int32_t kOrtho = 11, kEllipsoidal = 14, kUndlModel = 20, kVd = 21;
constexpr std::int32_t kUndulation = 78, kUndulationLabel = 24;

// A list filled from a catalogue's names: count and names from the
// library, every row in catalogue order.
void fill_catalogue_list(forms_form form, std::int32_t gadget, const char* file,
                         void (*count_fn)(const char*, std::int32_t*, qor_status*),
                         void (*names_fn)(const char*, char*, std::int32_t, qor_status*),
                         qor_status* status) {
  // A false return ends the fill with whatever QORget_pf_path left in the caller's status.
  std::string path;
  if (!QORget_pf_path(file, &path, status)) return;
  std::int32_t count = 0;
  count_fn(path.c_str(), &count, status);
  // A catalogue without entries is no failure: the status stays good, the list gets no rows and
  // the form still opens.
  if (!qor_ok(*status) || count <= 0) return;
  // Rows lie CG_CAT_NAME_SIZE bytes apart, and QORfill_list below is told the same width; the two
  // must change together.
  qor_block names = QORalloc_rows(count, CG_CAT_NAME_SIZE);
  if (!names) {
    *status = QOR_E_LIST_MEMORY;
    return;
  }
  char* block = reinterpret_cast<char*>(names.get());
  names_fn(path.c_str(), block, count, status);
  if (!qor_ok(*status)) return;
  QORfill_list(form, gadget, block, CG_CAT_NAME_SIZE, count);
}

// The constant undulation is shown for the constant model only.
void undulation_field(forms_form form, const cs_rec& rec) {
  // Works from the record and not from the gadget just pressed, so it can be called after any
  // model entry, accepted or refused, and shows what the record then holds.
  const bool constant = rec.undul_model == UNDL_MODEL_CONSTANT;
  QORshow_gadgets(form, {kUndulation, kUndulationLabel}, constant);
  if (constant) {
    char text[QOR_PARAM_TEXT_SIZE] = {};
    // A local status: trouble in formatting the constant does not reach the caller and does not
    // stop the form from opening.
    qor_status st = QOR_S_SUCCESS;
    QORformat_undl_const(&rec, text, &st);
    forms_set_field_text(form, kUndulation, 0, 0, text, 0);
  }
}

// ---- unit_f.frm ----------------------------------------------------------------------------

struct unit_slot {
  // The FMT_SLOT_ value under which the fmt_unit routines find this quantity's unit and precision
  // in a cs_fmt_rec.
  std::int16_t slot;
  std::int32_t unit_gadget, prec_gadget;
};
// Drives both the initialiser and the notify routine of "unit_f.frm": a row added here is filled,
// preselected and served without further code. Its slot must be one for which QORfmt_slot_prec
// returns a pointer, since the result is dereferenced unchecked.
constexpr unit_slot kUnitSlots[] = {
    {FMT_SLOT_GEO, 94, 92}, {FMT_SLOT_PROJ, 91, 89}, {FMT_SLOT_HGT, 88, 86},
    {FMT_SLOT_XYZ, 85, 84}, {FMT_SLOT_DIS, 83, 82},  {FMT_SLOT_ANG, 81, 80},
};
constexpr std::int32_t kGeoOrder = 75, kProjOrder = 44, kAngleStyle = 26, kShowHeights = 87;

// Picks the unit table for a slot: geographic and angle slots list angular units, the other four
// linear ones.
bool angular_slot(std::int16_t slot) { return slot == FMT_SLOT_GEO || slot == FMT_SLOT_ANG; }

// Fills one unit list row by row from the loaded unit table; without a table the list stays empty
// and the field still shows its unit name. The index base differs by kind: row 0 is index 0 for an
// angular list but index 1 for a linear one.
void fill_unit_list(forms_form form, std::int32_t gadget, bool angular) {
  if (QORunits == nullptr) return;
  const std::int32_t count = angular ? QORunits->ang_count : QORunits->lin_count;
  for (std::int32_t i = 0; i < count; ++i) {
    // Linear indices are 1-based, angular ones 0-based.
    std::int16_t index = static_cast<std::int16_t>(angular ? i : i + 1);
    char name[UOM_NAME_SIZE] = {};
    qor_status st = QOR_S_SUCCESS;
    if (angular)
      QORfind_ang_unit(UOM_BY_INDEX, &index, name, nullptr, &st);
    else
      QORfind_lin_unit(UOM_BY_INDEX, &index, name, nullptr, &st);
    // A failed lookup leaves its row unset and does not move the later ones up, so row i keeps
    // matching unit i of the table.
    if (qor_ok(st)) forms_set_list_text(form, gadget, i, 0, name, 0);
  }
}

// A choice list's rows from consecutive texts, then the row the format
// names written into the gadget and selected.
void fill_choice(forms_form form, std::int32_t gadget, qor_status first, std::int32_t rows,
                 std::int32_t row) {
  // Consecutive messages are 8 apart in their status value, so row 2 takes its text from first +
  // 16. The texts must therefore stand in the message file in row order. A missing text gives a
  // blank row, which keeps the row numbers right.
  for (std::int32_t r = 0; r < rows; ++r) {
    char text[QOR_MSG_TEXT_MAX] = {};
    qor_status st = QOR_S_SUCCESS;
    QORget_msg_text(first + static_cast<qor_status>(r) * 8u, text, &st);
    forms_set_list_text(form, gadget, r, 0, qor_ok(st) ? text : "", 0);
  }
  // The field text is read back from the list, so field and selected row agree even when the row
  // came out blank. This has to follow the loop that writes the rows.
  char text[81] = {};
  forms_get_list_text(form, gadget, row, 0, 80, text, nullptr);
  forms_set_field_text(form, gadget, 0, 0, text, 0);
  forms_set_list_select(form, gadget, row, 0, 1);
}

// The last selected row of a choice list of rows rows, 0 when none.
std::int32_t chosen_row(forms_form form, std::int32_t gadget, std::int32_t rows) {
  // Row 0 doubles as the answer for no selection, so callers cannot tell the two apart and treat
  // both as the first choice.
  std::int32_t chosen = 0;
  for (std::int32_t r = 0; r < rows; ++r) {
    std::int32_t sel = 0;
    forms_get_list_select(form, gadget, r, 0, &sel);
    if (sel) chosen = r;
  }
  return chosen;
}

// ---- e_prm.frm ---------------------------------------------------------------------------

constexpr std::int32_t kA = 99, kB = 98, kE = 97, kF = 96, kInvF = 95;

// Lets CGget_prec choose the decimals for this value, since eccentricity and flattening have no
// precision of their own in the format. When the conversion fails the field is blanked and the
// failure stays in *status.
void show_scalar(forms_form form, std::int32_t gadget, double value, qor_status* status) {
  std::int16_t prec = 0;
  qor_status st = QOR_S_SUCCESS;
  CGget_prec(&value, &prec, &st);
  char text[CG_TEXT_SIZE] = {};
  CGscalr_to_asc(value, prec, text, status);
  if (!qor_ok(*status)) text[0] = '\0';
  forms_set_field_text(form, gadget, 0, 0, text, 0);
}

// Derives all five fields from the semi-major axis and the eccentricity alone. With s = sqrt(1 -
// e*e), the semi-minor axis is a*s and the flattening 1 - s: for a = 10 and e = 0.6, s is 0.8, b
// is 8, f is 0.2 and 1/f is 5. The first failure ends the sequence and leaves the later fields as
// they were.
void show_ellipsoid(forms_form form, const cs_rec& rec, qor_status* status) {
  const double e = rec.ecc, s = std::sqrt(1.0 - e * e);
  QORput_kind_field(form, kA, qor_text_kind::distance, rec.a, &rec.fmt, status);
  if (qor_ok(*status))
    QORput_kind_field(form, kB, qor_text_kind::distance, rec.a * s, &rec.fmt, status);
  if (qor_ok(*status)) show_scalar(form, kE, e, status);
  const double f = 1.0 - s;
  if (qor_ok(*status)) show_scalar(form, kF, f, status);
  if (!qor_ok(*status)) return;
  // A sphere has no inverse flattening, so a text replaces the division by zero. The exact
  // comparison also catches a tiny eccentricity: for e = 1e-9, 1 - e*e rounds to 1 and f is
  // exactly 0.
  if (f == 0.0)
    QORshow_form_msg(form, kInvF, QOR_T_INV_F_SPHERE, status);
  else
    show_scalar(form, kInvF, 1.0 / f, status);
}

// One number of the whole text ("%lf" with nothing after it).
bool one_number(const char* text, double* v) {
  // The %c catches anything but blanks after the number: "0.5" converts one item and passes,
  // "0.5x" converts two and is refused, and an empty text converts none. The finite test is needed
  // because %lf also reads "inf" and "nan".
  char rest = 0;
  return std::sscanf(text, "%lf %c", v, &rest) == 1 && std::isfinite(*v);
}

// The entry of one of the five fields: the eccentricity it gives, or a
// refusal; a semi-major axis is stored at once.
qor_status ellipsoid_entry(std::int32_t gadget, const char* text, cs_rec* rec) {
  double v = 0.0;
  qor_status st = QOR_S_SUCCESS;
  // A placeholder that is never stored: each case that reaches the end of the switch sets e first,
  // and the others return.
  double e = -1.0;
  switch (gadget) {
    case kA:
      QORparse_distance(text, &rec->fmt, &v, &st);
      if (!qor_ok(st)) return st;
      // Written as a negated comparison so that a NaN is refused as well; the range tests below do
      // the same.
      if (!(v > 0.0)) return QOR_E_ELLIP_A;
      rec->a = v;
      // Returns before the eccentricity is stored, so a new semi-major axis keeps the shape and
      // the semi-minor axis shown changes in proportion.
      return QOR_S_SUCCESS;
    case kB:
      QORparse_distance(text, &rec->fmt, &v, &st);
      if (!qor_ok(st)) return st;
      // Equality is allowed and gives a sphere, e = 0. A larger value would make the root below
      // negative inside. The test uses the semi-major axis now in the record, so a larger
      // ellipsoid needs that axis entered first.
      if (!(v > 0.0 && v <= rec->a)) return QOR_E_ELLIP_B;
      // For a = 10 and b = 8 this is sqrt(1 - 64/100) = 0.6, the inverse of what show_ellipsoid
      // computes.
      e = std::sqrt(1.0 - (v * v) / (rec->a * rec->a));
      break;
    case kE:
      if (!one_number(text, &v) || !(v >= 0.0 && v < 1.0)) return QOR_E_ELLIP_E;
      e = v;
      break;
    case kF:
      if (!one_number(text, &v) || !(v >= 0.0 && v < 1.0)) return QOR_E_ELLIP_F;
      // Follows from b/a = 1 - f: e*e = 1 - (1 - f)*(1 - f) = f*(2 - f). For f = 0.2 that is 0.36,
      // so e = 0.6.
      e = std::sqrt(v * (2.0 - v));
      break;
    case kInvF:
      // The value 1 is excluded because it means f = 1, an ellipsoid with no semi-minor axis. A
      // sphere cannot be entered here, having no finite inverse flattening; 0 in the eccentricity
      // or flattening field gives one.
      if (!one_number(text, &v) || !(v > 1.0)) return QOR_E_ELLIP_INV_F;
      e = std::sqrt((2.0 - 1.0 / v) / v);
      // The flattening formula with f = 1/v: for v = 5 it is (2 - 0.2)/5 = 0.36, so e = 0.6.
      break;
    default:
      return QOR_S_SUCCESS;
  }
  // The eccentricity and its square are stored as a pair and must never be changed singly.
  // Refusals have returned above, so a refused entry leaves the record as it was.
  rec->ecc = e;
  rec->ecc_sq = e * e;
  return QOR_S_SUCCESS;
}

// The result can be null, so each notify routine tests it before it calls detail_close, which
// passes the state on.
cs_form_rec* detail_state(forms_form form) {
  return static_cast<cs_form_rec*>(QORbegin_notify(form));
}

// Accept and cancel of every detail form; true when the gadget was one.
bool detail_close(forms_form form, cs_form_rec* state, std::int32_t gadget) {
  // Once this returns true the form has been handed to QORclose_prm_form, and the notify routines
  // return at once without touching the form or the state again.
  if (gadget != GADGET_ACCEPT && gadget != GADGET_CANCEL) return false;
  QORclose_prm_form(form, state, gadget == GADGET_ACCEPT);
  return true;
}

// Steps of every detail initialiser: help skipped with the parent on
// screen, help hidden (and gadget 5), state, title, message line.
bool begin_detail(forms_form form, cs_form_rec* state, const char* help, bool hide5,
                  qor_status* status) {
  *status = QOR_S_SUCCESS;
  // The value returned has to be kept by the initialiser and given to QORfinish_form_init as its
  // last step but status.
  const bool hooks = QORbegin_form_init(form, state, state->cs_form, help, true);
  if (hide5) forms_erase_gadget(form, GADGET_5);
  return hooks;
}

}  // namespace

// ---- sphmdl.frm ------------------------------------------------------------------------------

void QORsphmdl_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = begin_detail(form, state, "qorsm0", true, status);
  const cs_rec& rec = state->subform_cs;
  QORput_kind_field(form, kGaussLat, qor_text_kind::latitude, rec.gauss_lat, &rec.fmt, status);
  if (qor_ok(*status)) show_radius(form, rec, status);
  // An early return like this one skips QORfinish_form_init and leaves the failure in *status for
  // the caller.
  if (!qor_ok(*status)) return;
  sphere_model_fields(form, rec.spher_model);
  // The range test guards the table index; a model outside 0 to 4 opens the form with no button
  // set.
  if (rec.spher_model >= 0 && rec.spher_model <= 4) QORset_radio(form, kModelRadio[rec.spher_model]);
  QORfinish_form_init(form, hooks, status);
}

// Entries go into state->subform_cs, the record the initialiser displayed; whether they are kept
// is decided at accept or cancel in detail_close.
void QORsphmdl_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = detail_state(form);
  if (state == nullptr || detail_close(form, state, gadget)) return;
  cs_rec& rec = state->subform_cs;
  qor_status st = QOR_S_SUCCESS;
  if (gadget == kGaussLat) {
    // The radius is shown again only after an accepted latitude; a refused one gives no reason to
    // redraw it.
    if (qor_ok(QORedit_field(form, gadget, QORkey_in_gauss_lat, &rec, false)))
      show_radius(form, rec, &st);
    return;
  }
  if (gadget == kRadius) {
    QORedit_field(form, gadget, QORkey_in_sphere_radius, &rec, false);
    return;
  }
  for (std::int16_t model = 0; model <= 4; ++model) {
    // The position in the table is the model number: gadget 74 stands at index 2, so "2" is keyed
    // in, just as if the user had typed the model.
    if (kModelRadio[model] != gadget) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%d", model);
    QORshow_form_msg(form, GADGET_MESSAGE, QORkey_text(QORkey_in_spher_model, text, &rec), &st);
    sphere_model_fields(form, model);
    show_radius(form, rec, &st);
    return;
  }
}

// ---- csdesc.frm ------------------------------------------------------------------------------

void QORcsdesc_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = begin_detail(form, state, "qord0", true, status);
  forms_set_field_column_width(form, kDescription, 0, static_cast<std::int32_t>(kDescRow));
  forms_set_field_num_rows(form, kDescription, 2);
  forms_set_field_column_chars(form, kDescription, 0, static_cast<std::int32_t>(kDescRow));
  forms_set_field_visible_rows(form, kDescription, 2);
  forms_set_field_type(form, kDescription, 3);
  // The low four attribute bits: the field's own input checks, which a
  // free text must not have.
  std::uint32_t attr = 0;
  // The attributes are read first so that only the low four bits are cleared and the others
  // survive.
  forms_get_field_column_attr(form, kDescription, 0, &attr);
  forms_set_field_column_attr(form, kDescription, 0, attr & ~0xfu);
  show_description(form, state->cs);
  forms_display_gadget(form, kDescription);
  QORfinish_form_init(form, hooks, status);
}

void QORcsdesc_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = detail_state(form);
  if (state == nullptr || detail_close(form, state, gadget)) return;
  if (gadget != kDescription) return;
  char row0[kDescRow + 1] = {}, row1[kDescRow + 1] = {};
  forms_get_field_text(form, kDescription, 0, 0, kDescRow, row0, nullptr, nullptr);
  forms_get_field_text(form, kDescription, 1, 0, kDescRow, row1, nullptr, nullptr);
  // Holds two full rows of 39 characters and the terminator, 79 bytes.
  char text[2 * kDescRow + 1] = {};
  // With a second row in use the first is padded to 39 characters, so that show_description splits
  // at the same place: "ABC" and "DEF" are stored with 36 blanks between them. Without the padding
  // "DEF" would move up into row 0. A lone first row is stored without trailing blanks.
  if (row1[0] != '\0')
    std::snprintf(text, sizeof text, "%-39s%s", row0, row1);
  else
    std::snprintf(text, sizeof text, "%s", row0);
  qor_status st = QOR_S_SUCCESS;
  QORset_description(text, &state->subform_cs, &st);
  QORshow_form_msg(form, GADGET_MESSAGE, st, &st);
  // Shows the record and not the typed text, so after a refusal the field returns to the
  // description still held.
  show_description(form, state->subform_cs);
}

// ---- grnoff.frm ------------------------------------------------------------------------------

void QORgrnoff_init(forms_form form, cs_form_rec* state, qor_status* status) {
  constexpr std::int32_t kOffset = 69;
  const bool hooks = begin_detail(form, state, "qorgo0", false, status);
  const cs_rec& rec = state->cs;
  char text[QOR_PARAM_TEXT_SIZE] = {};
  QORformat_text_kind(qor_text_kind::longitude, rec.grnwich_offset, &rec.fmt, text, status);
  if (!qor_ok(*status)) return;
  forms_set_field_text(form, kOffset, 0, 0, text, 0);
  // Whether the projection or zone fixes the offset, asked of a scratch copy.
  cs_rec scratch = rec;
  // Kept apart from *status: the probe only answers a question, and no outcome of it may make the
  // initialiser fail.
  qor_status probe = QOR_S_SUCCESS;
  QORkey_in_grnwich_offset(text, &scratch, &probe);
  if (probe == QOR_I_FIXED) {
    // With the offset fixed there is nothing to accept, so the accept button goes together with
    // the field and cancel remains.
    forms_disable_gadget(form, kOffset);
    forms_disable_gadget(form, GADGET_ACCEPT);
  }
  QORfinish_form_init(form, hooks, status);
}

void QORgrnoff_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = detail_state(form);
  if (state == nullptr || detail_close(form, state, gadget)) return;
  // The number repeats kOffset, which is local to QORgrnoff_init; both must change together.
  if (gadget == 69) QORedit_field(form, gadget, QORkey_in_grnwich_offset, &state->subform_cs, false);
}

// ---- vd_hgt.frm ------------------------------------------------------------------------------

void QORvd_hgt_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = begin_detail(form, state, "qorhu0", true, status);
  const cs_rec& rec = state->subform_cs;
  char name[QOR_PARAM_TEXT_SIZE] = {};
  QORformat_cs_vd(&rec, name, status);
  if (!qor_ok(*status)) return;
  forms_set_field_text(form, kVd, 0, 0, name, 0);
  // The list has to be filled before QORselect_list_row can find the current name in it. That name
  // must also be selected before the buffer is used again for the undulation model below.
  fill_catalogue_list(form, kVd, "vertdatm.pf", CGget_vd_cnt, CGget_vd_names, status);
  if (!qor_ok(*status)) return;
  // A separate status, so a current name that is not in the catalogue leaves the list unselected
  // without stopping the form.
  qor_status sel = QOR_S_SUCCESS;
  QORselect_list_row(form, kVd, name, &sel);
  // Any type other than 1 is shown as ellipsoidal, and the notify routine stores just 1 or 0.
  QORset_radio(form, rec.heights_type == 1 ? kOrtho : kEllipsoidal);
  QORformat_undl_model(&rec, name, status);
  if (!qor_ok(*status)) return;
  forms_set_field_text(form, kUndlModel, 0, 0, name, 0);
  fill_catalogue_list(form, kUndlModel, "undulatn.pf", CGget_undl_cnt, CGget_undl_nam, status);
  if (!qor_ok(*status)) return;
  QORselect_list_row(form, kUndlModel, name, &sel);
  undulation_field(form, rec);
  QORfinish_form_init(form, hooks, status);
}

void QORvd_hgt_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = detail_state(form);
  if (state == nullptr || detail_close(form, state, gadget)) return;
  cs_rec& rec = state->subform_cs;
  switch (gadget) {
    case kOrtho:
      rec.heights_type = 1;
      break;
    case kEllipsoidal:
      rec.heights_type = 0;
      break;
    case kUndlModel:
      QORedit_field(form, gadget, QORkey_in_undl_model, &rec, true);
      // Runs after the entry because a change of model can show or hide the constant, and its
      // value is formatted anew from the record.
      undulation_field(form, rec);
      break;
    case kVd:
      QORedit_field(form, gadget, QORkey_in_vd, &rec, true);
      break;
    case kUndulation: {
      // Its status is not shown.
      char text[QOR_PARAM_TEXT_SIZE] = {};
      forms_get_field_text(form, gadget, 0, 0, 80, text, nullptr, nullptr);
      qor_status st = QOR_S_SUCCESS;
      QORkey_in_undl_const(text, &rec, &st);
      // Puts back the text as the key-in routine left it in the buffer.
      forms_set_field_text(form, gadget, 0, 0, text, 0);
      break;
    }
    default:
      break;
  }
}

// ---- unit_f.frm ------------------------------------------------------------------------------

void QORunit_f_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = begin_detail(form, state, "qoruf0", false, status);
  const cs_fmt_rec& fmt = state->cs.fmt;
  for (const unit_slot& s : kUnitSlots) {
    const char* name = QORfmt_slot_name(&fmt, s.slot);
    forms_set_field_text(form, s.unit_gadget, 0, 0, name, 0);
    QORput_int_field(form, s.prec_gadget, *QORfmt_slot_prec(&fmt, s.slot));
    fill_unit_list(form, s.unit_gadget, angular_slot(s.slot));
    qor_status sel = QOR_S_SUCCESS;
    QORselect_list_row(form, s.unit_gadget, name, &sel);
  }
  // The geo_order word packs two choices: bit 0 is the coordinate order and bits 1 to 4 the angle
  // style. A value of 7 means order row 1 and style row 3.
  fill_choice(form, kGeoOrder, QOR_T_ORDER_LAT_LON, 2, fmt.geo_order & 1);
  fill_choice(form, kProjOrder, QOR_T_ORDER_E_N, 2, fmt.proj_order != 0 ? 1 : 0);
  const std::int32_t style = (fmt.geo_order >> 1) & 15;
  // Four bits can hold up to 15, so a style beyond the list is shown as row 0; the record itself
  // is not altered by this.
  fill_choice(form, kAngleStyle, QOR_T_STYLE_0, CG_ANG_STYLE_COUNT,
              style < CG_ANG_STYLE_COUNT ? style : 0);
  if (fmt.dsply_hgt != 0) forms_set_gadget_on(form, kShowHeights);
  QORfinish_form_init(form, hooks, status);
}

void QORunit_f_notify(std::int32_t, std::int32_t gadget, double value, forms_form form) {
  cs_form_rec* state = detail_state(form);
  if (state == nullptr || detail_close(form, state, gadget)) return;
  cs_fmt_rec& fmt = state->subform_cs.fmt;
  qor_status st = QOR_S_SUCCESS;
  switch (gadget) {
    case kGeoOrder:
      // Replaces bit 0 alone, so the angle style in the same word is kept: 6 with row 1 chosen
      // becomes 7.
      fmt.geo_order = static_cast<std::int16_t>((fmt.geo_order & ~1) |
                                                (chosen_row(form, gadget, 2) != 0 ? 1 : 0));
      return;
    case kProjOrder:
      fmt.proj_order = chosen_row(form, gadget, 2) != 0 ? 1 : 0;
      return;
    case kAngleStyle:
      // Clears bits 1 to 4 and puts the chosen row there, keeping the order bit: 7 with row 2
      // chosen becomes 5. The row must fit in four bits, so the style list may not grow past 16
      // rows.
      fmt.geo_order = static_cast<std::int16_t>(
          (fmt.geo_order & ~(15 << 1)) | (chosen_row(form, gadget, CG_ANG_STYLE_COUNT) << 1));
      return;
    case kShowHeights:
      fmt.dsply_hgt = value != 0.0 ? 1 : 0;
      return;
    default:
      break;
  }
  for (const unit_slot& s : kUnitSlots) {
    if (gadget == s.prec_gadget) {
      char text[QOR_PARAM_TEXT_SIZE] = {};
      forms_get_field_text(form, gadget, 0, 0, 80, text, nullptr, nullptr);
      QORkey_in_fmt_prec(s.slot, text, sizeof text, &fmt, &st);
      QORshow_form_msg(form, GADGET_MESSAGE, st, &st);
      // Written back from the record, so a refused precision is replaced by the one still in
      // force.
      QORput_int_field(form, gadget, *QORfmt_slot_prec(&fmt, s.slot));
      return;
    }
    if (gadget == s.unit_gadget) {
      char name[QOR_PARAM_TEXT_SIZE] = {};
      forms_get_field_text(form, gadget, 0, 0, 80, name, nullptr, nullptr);
      QORset_fmt_unit(s.slot, name, sizeof name, &fmt, &st);
      // The message call gets its own status so that st still holds the outcome of the unit entry
      // for the test below.
      qor_status shown = QOR_S_SUCCESS;
      QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
      // Compares with QOR_S_SUCCESS itself and not through qor_ok, so any other status, even one
      // that counts as good, rewrites the field from name.
      if (st != QOR_S_SUCCESS) QORshow_list_value(form, gadget, name, &shown);
      return;
    }
  }
}

// ---- e_prm.frm --------------------------------------------------------------------------------

void QORe_prm_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = begin_detail(form, state, "qorep0", false, status);
  const cs_rec& rec = state->subform_cs;
  // Only a user-defined ellipsoid may be edited; for any other the form just displays the five
  // values and can only be cancelled.
  if (rec.ellip_num != ELLIPSOID_USER) {
    QORset_review(form, {kA, kB, kE, kF, kInvF}, true);
    forms_disable_gadget(form, GADGET_ACCEPT);
  }
  show_ellipsoid(form, rec, status);
  if (!qor_ok(*status)) return;
  QORfinish_form_init(form, hooks, status);
}

void QORe_prm_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = detail_state(form);
  if (state == nullptr || detail_close(form, state, gadget)) return;
  // Keeps other gadgets from being read as an entry and from setting off the recalculation below.
  if (gadget != kA && gadget != kB && gadget != kE && gadget != kF && gadget != kInvF) return;
  cs_rec& rec = state->subform_cs;
  char text[81] = {};
  forms_get_field_text(form, gadget, 0, 0, 80, text, nullptr, nullptr);
  qor_status st = QOR_S_SUCCESS;
  const qor_status entry = ellipsoid_entry(gadget, text, &rec);
  // A refusal is reported but does not end the routine: the record is unchanged, and showing it
  // again below replaces the refused text with the stored value.
  if (!qor_ok(entry)) QORshow_form_msg(form, GADGET_MESSAGE, entry, &st);
  qor_status recalc = QOR_S_SUCCESS;
  // Must come after the entry, which alters only the axis or the eccentricity pair, so that the
  // values depending on them follow. All five fields are then redrawn, since one entry changes
  // several of them.
  QORrecalc_dependent_params(&rec, &recalc);
  show_ellipsoid(form, rec, &st);
}
