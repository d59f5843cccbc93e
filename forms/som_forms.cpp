/*  The space oblique Mercator forms: "prm_l.frm" (118), the orbit of type
 *  47 keyed field by field and the read-only review of a satellite's orbit;
 *  "prm_t.frm" (126), type 48 by a satellite of "satell.pf" with its path
 *  and row, and 113 the review of the orbit they give.
 *
 *  Source: the program's own forms.
 *  Deviations:
 *    - An unknown satellite name (or a catalogue that cannot be read) shows
 *      its status, and the field shows the stored satellite's name again
 *      instead of the text that stored nothing.
 *    - The orbit review is one at a time and goes with prm_t.frm
 *      (param_form_kit.h); its close sets prm_t.frm's button 113 off, the
 *      button that opened it.
 */
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/orv.h"
#include "forms/param_form_kit.h"
#include "forms/prm_forms.h"
#include "model/origin_params.h"
#include "model/som_params.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_proj_special.h"
#include "qor/status_pforms.h"
#include "services/services.h"

namespace {

// Shows a satellite orbit record in form fields and turns form events into key-ins that change it.
// The init routines copy state->subform_cs into the gadgets; the notify routines find the same
// record again through QORbegin_notify, so nothing is kept here between events. show_orbit draws
// both the editable orbit form and its review, and QORprm_l_notify serves both. The satellite form
// works by name: a name becomes a number through the catalogue, the number goes through the
// ordinary key-in, and the name shown is read back from the record.
constexpr std::int32_t kNorth = 11, kSouth = 58;
constexpr std::int32_t kSatellite = 110, kPath = 111, kRow = 112, kOrbitReview = 113;

// One row for each gadget of prm_l.frm that takes keyed text. Latitude 52 is shown but has no row,
// so an event from it changes nothing.
struct orbit_value {
  std::int32_t gadget;
  qor_key_in_fn key;
  std::int32_t partner;  // rewritten after the key-in ("%.10f"), 0 none
};
// The partners are not symmetric: a new P1 or P2 rewrites the ratio in 103, while a new ratio
// rewrites P2 in 102 and leaves P1 as shown.
constexpr orbit_value kOrbit[] = {
    {51, QORkey_in_lon0, 0},
    {100, QORkey_in_som_orbit_offset, 0},
    {101, QORkey_in_som_p1, 103},
    {102, QORkey_in_som_p2, 103},
    {103, QORkey_in_som_p2byp1, 102},
    {104, QORkey_in_som_incl, 0},
    {105, QORkey_in_som_a_orbit, 0},
    {106, QORkey_in_som_e_orbit, 0},
    {107, QORkey_in_som_arg_perig, 0},
    {108, QORkey_in_som_fourier, 0},
    {109, QORkey_in_som_simpson, 0},
};

// A number other than 101 or 102 reads as the ratio. The partner column holds just 102 and 103, so
// a new partner needs its own case here.
double orbit_double(const cs_tp_som& s, std::int32_t gadget) {
  return gadget == 101 ? s.P1 : gadget == 102 ? s.P2 : s.P2byP1;
}

// The orbit into the form; periods, ratio and eccentricity with decimals
// decimals (10, the review 12).
void show_orbit(forms_form form, const cs_rec& rec, int decimals, qor_status* status) {
  const cs_tp_som& s = rec.type_prm.som;
  // For 10 decimals this makes "%.10f", six bytes with its terminator; a number of three digits
  // would still fit the eight.
  char format[8];
  std::snprintf(format, sizeof format, "%%.%df", decimals);
  QORput_int_field(form, 100, s.orbit_offset);
  QORput_int_field(form, 108, s.fourier);
  QORput_int_field(form, 109, s.simpson);
  // North is stored as -1; whatever else the record holds presses South.
  QORset_radio(form, s.som_hemi == -1 ? kNorth : kSouth);
  QORput_kind_field(form, 51, qor_text_kind::longitude, rec.lon0, &rec.fmt, status);
  QORput_kind_field(form, 52, qor_text_kind::latitude, rec.lat0, &rec.fmt, status);
  QORput_real_field(form, 101, format, s.P1);
  QORput_real_field(form, 102, format, s.P2);
  QORput_real_field(form, 103, format, s.P2byP1);
  QORput_kind_field(form, 104, qor_text_kind::angle, s.i, &rec.fmt, status);
  QORput_kind_field(form, 105, qor_text_kind::distance, s.a_orbit, &rec.fmt, status);
  // The editable form shows the eccentricity with the six decimals of "%f", the review with its
  // 12.
  QORput_real_field(form, 106, decimals == 10 ? "%f" : format, s.e_orbit);
  QORput_kind_field(form, 107, qor_text_kind::angle, s.arg_perig, &rec.fmt, status);
}

// The path is looked up again at each use. On false the reason is in status, which the callers
// pass on.
bool satellite_catalogue(std::string* path, qor_status* status) {
  return QORget_pf_path("satell.pf", path, status);
}

// The stored satellite's name into 110, its list row selected.
void show_satellite(forms_form form, const std::string& path, const cs_rec& rec) {
  char name[CG_CAT_NAME_SIZE] = {};
  // A status of its own: a stored number the catalogue does not know gives an empty name and does
  // not fail the form's init.
  qor_status st = QOR_S_SUCCESS;
  CGsomps_id2name(path.c_str(), rec.type_prm.som.satellite, name, &st);
  QORshow_list_value(form, kSatellite, qor_ok(st) ? name : "", &st);
}

}  // namespace

// ---- prm_l.frm -----------------------------------------------------------------------------------

void QORprm_l_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  show_orbit(form, state->subform_cs, 10, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_l_review_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  QORset_review(form, {51, 52, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109}, true);
  // The hemisphere buttons and accept are not in the field list above, so they are disabled one by
  // one. Cancel is left alone and closes the review.
  forms_disable_gadget(form, kNorth);
  forms_disable_gadget(form, kSouth);
  forms_disable_gadget(form, GADGET_ACCEPT);
  show_orbit(form, state->subform_cs, 12, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_l_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* state = static_cast<cs_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  if (gadget == GADGET_ACCEPT || gadget == GADGET_CANCEL) {
    QORclose_prm_form(form, state, gadget == GADGET_ACCEPT);
    return;
  }
  // The press is keyed in as the word a user would type, so the record changes by the key-in
  // routine and not by a store made here.
  if (gadget == kNorth || gadget == kSouth) {
    QORkey_text(QORkey_in_hemisphere, gadget == kNorth ? "North" : "South", &rec);
    QORfocus_field(form, 100);
    return;
  }
  for (const orbit_value& v : kOrbit)
    if (v.gadget == gadget) {
      // The key-in must come before the partner is written, because the partner's text is taken
      // from the record it has just changed. Keying P2 into 102, for example, rewrites 103 from
      // P2byP1.
      QORedit_field(form, gadget, v.key, &rec, false);
      // A new period or ratio changes its partner.
      if (v.partner != 0)
        QORput_real_field(form, v.partner, "%.10f", orbit_double(rec.type_prm.som, v.partner));
      return;
    }
}

// ---- prm_t.frm -----------------------------------------------------------------------------------

void QORprm_t_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  const cs_rec& rec = state->subform_cs;
  std::string path;
  if (!satellite_catalogue(&path, status)) return;
  std::int32_t count = 0;
  CGsomps_cnt(path.c_str(), &count, status);
  // An empty catalogue counts as an unreadable one, since the form would have no satellite to
  // offer.
  if (!qor_ok(*status) || count <= 0) {
    *status = QOR_E_SAT_CATALOGUE;
    return;
  }
  qor_block rows = QORalloc_rows(count, CG_SAT_ROW_SIZE);
  if (!rows) {
    *status = QOR_E_LIST_MEMORY;
    return;
  }
  CGsomps_get_all(path.c_str(), rows.get(), count, status);
  if (!qor_ok(*status)) {
    *status = QOR_E_SAT_CATALOGUE;
    return;
  }
  for (std::int32_t r = 0; r < count; ++r) {
    // A row's name starts two bytes in. The index is widened before the multiplication, so the
    // offset is computed in size_t.
    const char* name =
        reinterpret_cast<const char*>(rows.get() + static_cast<std::size_t>(r) * CG_SAT_ROW_SIZE + 2);
    // A name may fill its row without a terminator; strnlen stops at the row's end and the string
    // adds the missing null.
    const std::string text(name, ::strnlen(name, CG_SAT_ROW_SIZE - 2));
    forms_set_list_text(form, kSatellite, r, 0, text.c_str(), 0);
  }
  rows.reset();
  // This has to follow the filling of the list, because it selects the row that matches the stored
  // name.
  show_satellite(form, path, rec);
  QORput_int_field(form, kPath, rec.type_prm.som.path);
  QORput_int_field(form, kRow, rec.type_prm.som.row);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_t_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* state = static_cast<cs_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  qor_status shown = QOR_S_SUCCESS;
  switch (gadget) {
    case GADGET_ACCEPT:
    case GADGET_CANCEL:
      QORclose_prm_form(form, state, gadget == GADGET_ACCEPT);
      return;
    case kSatellite: {
      char name[81] = {};
      // At most 80 characters are read, which leaves the last of the 81 zeroed bytes as
      // terminator.
      forms_get_field_text(form, gadget, 0, 0, 80, name, nullptr, nullptr);
      std::string path;
      qor_status st = QOR_S_SUCCESS;
      if (!satellite_catalogue(&path, &st)) {
        QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
        return;
      }
      std::int16_t satellite = 0;
      CGsomps_name2id(path.c_str(), name, &satellite, &st);
      if (qor_ok(st)) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", satellite);
        // The number goes through the key-in as text, and the key-in's status replaces that of the
        // lookup: a name found in the catalogue can still be refused here.
        st = QORkey_text(QORkey_in_som_satellite, number, &rec);
      } else {
        st = QOR_E_SOM_SATELLITE;
      }
      // Shown on success too, so the message field follows the latest entry.
      QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
      show_satellite(form, path, rec);
      return;
    }
    case kPath:
      QORedit_field(form, gadget, QORkey_in_som_path, &rec, false);
      return;
    case kRow:
      QORedit_field(form, gadget, QORkey_in_som_row, &rec, false);
      return;
    case kOrbitReview:
      // When no review opens, the button is set off here, as there is no review whose close would
      // do it.
      if (QORopen_prm_review(&QORorbit_review, form, state, kOrbitReview, 118, "prm_l.frm",
                             QORprm_l_notify, QORprm_l_review_init))
        forms_set_gadget_off(form, kOrbitReview);
      return;
    default:
      return;
  }
}
