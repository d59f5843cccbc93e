/*  The projection-parameter forms whose behaviour is a list of fields
 *  (prm_a, b, c, e, g, h, i, j, k, k2, n, o, s) and the review initialisers
 *  of prm_a and prm_c (see prm_forms.h).
 *
 *  Source: the program's own forms.
 *  Deviations:
 *    - prm_j turns its North radio on for a pole in the northern hemisphere
 *      (lat0 > 0) rather than for lat0 equal to pi/2 exactly, so a pole
 *      stored a rounding away from pi/2 still opens on its own hemisphere.
 *    - prm_g (no accept) and prm_n (no cancel) have the button they do not
 *      act on disabled in their form files.
 */
#include "forms/prm_forms.h"

#include <cstddef>

#include "forms/param_form_kit.h"
#include "model/cs_types.h"
#include "model/origin_params.h"
#include "model/oblique_params.h"
#include "platform/cg/cg_proj_special.h"

#include "forms/prm_values.h"

namespace {

using qorprm::kFalseEast;
using qorprm::kFalseNorth;
using qorprm::kLat0;
using qorprm::kLatTs;
using qorprm::kLon0;
using qorprm::kSrf;
using qorprm::kStp1;
using qorprm::kStp2;
using qorprm::kVariant;
using qorprm::kAz408;

// Builds one row from a gadget, a bare text kind name and a byte offset into cs_rec. The kind also
// decides how the bytes are read: integer16 as a 16-bit value, the others as a double. It must
// therefore match the type of the field at that offset.
#define QOR_SHOWN(g, kind, off) \
  qor_shown_value { g, qor_text_kind::kind, off }

// This and the tables below only say what a form shows. What may be keyed is decided by the list
// each notification routine gives to qorprm::edit_std, so a new editable field needs an entry in
// both places.
const qor_shown_value kA[] = {
    QOR_SHOWN(51, longitude, kLon0),         QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(53, latitude, kStp1),          QOR_SHOWN(54, latitude, kStp2),
    QOR_SHOWN(55, proj_distance, kFalseEast), QOR_SHOWN(56, proj_distance, kFalseNorth),
};
// Gadget 21 shows the variant, which this form keys as the zone. The other rows are display only,
// since the notification routine acts on the zone and the hemisphere radios alone.
const qor_shown_value kB[] = {
    QOR_SHOWN(21, integer16, kVariant),      QOR_SHOWN(51, longitude, kLon0),
    QOR_SHOWN(52, latitude, kLat0),          QOR_SHOWN(55, proj_distance, kFalseEast),
    QOR_SHOWN(56, proj_distance, kFalseNorth), QOR_SHOWN(57, scale_factor, kSrf),
};
const qor_shown_value kC[] = {
    QOR_SHOWN(51, longitude, kLon0),          QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(55, proj_distance, kFalseEast), QOR_SHOWN(56, proj_distance, kFalseNorth),
    QOR_SHOWN(57, scale_factor, kSrf),
};
// Shared by prm_e, prm_h and prm_j, so a row added or removed here changes all three forms.
const qor_shown_value kE[] = {
    QOR_SHOWN(51, longitude, kLon0),          QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(60, latitude, kLatTs),          QOR_SHOWN(55, proj_distance, kFalseEast),
    QOR_SHOWN(56, proj_distance, kFalseNorth), QOR_SHOWN(57, scale_factor, kSrf),
};
// Shared by prm_g and prm_o; the latter adds its calculated parallels and meridians through
// imw_parallels.
const qor_shown_value kG[] = {
    QOR_SHOWN(51, longitude, kLon0),
    QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(55, proj_distance, kFalseEast),
    QOR_SHOWN(56, proj_distance, kFalseNorth),
};
const qor_shown_value kI[] = {
    QOR_SHOWN(51, longitude, kLon0),          QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(55, proj_distance, kFalseEast), QOR_SHOWN(56, proj_distance, kFalseNorth),
    QOR_SHOWN(53, latitude, kStp1),
};
// Gadget 63 is the azimuth, an angle taken from the projection's own constants rather than a
// longitude or latitude.
const qor_shown_value kK[] = {
    QOR_SHOWN(51, longitude, kLon0),          QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(63, angle, kAz408),             QOR_SHOWN(55, proj_distance, kFalseEast),
    QOR_SHOWN(56, proj_distance, kFalseNorth), QOR_SHOWN(57, scale_factor, kSrf),
};
// The points A and B are kept among the projection constants, so their offsets add the start of
// that block to the member's place in cs_prj_bipolar. They are meaningful only while the record
// holds a bipolar projection.
const qor_shown_value kN[] = {
    QOR_SHOWN(51, longitude, kLon0),
    QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(55, proj_distance, kFalseEast),
    QOR_SHOWN(56, proj_distance, kFalseNorth),
    QOR_SHOWN(64, longitude, CS_PRJ_OFFSET + offsetof(cs_prj_bipolar, lonA)),
    QOR_SHOWN(65, latitude, CS_PRJ_OFFSET + offsetof(cs_prj_bipolar, latA)),
    QOR_SHOWN(66, longitude, CS_PRJ_OFFSET + offsetof(cs_prj_bipolar, lonB)),
    QOR_SHOWN(67, latitude, CS_PRJ_OFFSET + offsetof(cs_prj_bipolar, latB)),
    QOR_SHOWN(53, latitude, kStp1),
    QOR_SHOWN(54, latitude, kStp2),
    QOR_SHOWN(57, scale_factor, kSrf),
};
// The variant is the zone here as on prm_b, but its gadget is 12 instead of 21.
const qor_shown_value kS[] = {
    QOR_SHOWN(12, integer16, kVariant),      QOR_SHOWN(51, longitude, kLon0),
    QOR_SHOWN(52, latitude, kLat0),          QOR_SHOWN(55, proj_distance, kFalseEast),
    QOR_SHOWN(56, proj_distance, kFalseNorth), QOR_SHOWN(57, scale_factor, kSrf),
};
#undef QOR_SHOWN

// N is deduced from the array itself, so the count cannot drift from the table when rows are
// added.
template <std::size_t N>
void put_all(forms_form form, const cs_rec& rec, const qor_shown_value (&v)[N],
             qor_status* status) {
  QORput_shown_values(form, &rec, v, N, status);
}
// Whether the gadget was found is not passed on: one that is missing from the table is simply not
// rewritten. Callers must name a gadget that their own table holds.
template <std::size_t N>
void put_one(forms_form form, const cs_rec& rec, const qor_shown_value (&v)[N],
             std::int32_t gadget) {
  QORput_shown_value(form, &rec, v, N, gadget);
}

// The hemisphere radios, with the same numbers on prm_b and prm_j.
constexpr std::int32_t kNorth = 11, kSouth = 58;

// The common opening of a parameter-form notification: the state, or null
// (also after accept or cancel, which closed the form).
cs_form_rec* begin(forms_form form, std::int32_t gadget, bool accept_copies = true,
                   bool accept = true, bool cancel = true) {
  auto* state = static_cast<cs_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return nullptr;
  // A button whose flag is off is not consumed: the form stays up and the state is returned as for
  // any other gadget. With accept off, as prm_g passes it, GADGET_ACCEPT closes nothing.
  if ((gadget == GADGET_ACCEPT && accept) || (gadget == GADGET_CANCEL && cancel)) {
    // With accept_copies off, an accept closes the form in the way a cancel does, and the
    // coordinate system keeps its values.
    QORclose_prm_form(form, state, gadget == GADGET_ACCEPT && accept_copies);
    // The form no longer exists here, so null tells the caller to stop at once.
    return nullptr;
  }
  return state;
}

// The North / South radios key their hemisphere; the status is not shown.
bool hemisphere(std::int32_t gadget, cs_rec* rec) {
  // False means the gadget is not a hemisphere radio, which lets callers use the call itself as
  // the test.
  if (gadget != kNorth && gadget != kSouth) return false;
  // True is returned even if the key-in fails. The callers then rewrite their fields from the
  // record, so the form shows what is really stored.
  QORkey_text(QORkey_in_hemisphere, gadget == kNorth ? "North" : "South", rec);
  return true;
}

// These four values are not read from the record but calculated from lon0 and lat0, so they have
// to be worked out again whenever either changes. They go into gadgets 15, 16, 53 and 54, which
// have no row in kG.
void imw_parallels(forms_form form, const cs_rec& rec, qor_status* status) {
  double lon_a = 0, lon_b = 0, lat_a = 0, lat_b = 0;
  CGIMWmodP_stp(rec.lon0, rec.lat0, &lon_a, &lon_b, &lat_a, &lat_b, status);
  // Without this check, the zeros the variables start with could be shown as if they were results.
  if (!qor_ok(*status)) return;
  QORput_kind_field(form, 15, qor_text_kind::longitude, lon_a, &rec.fmt, status);
  QORput_kind_field(form, 16, qor_text_kind::longitude, lon_b, &rec.fmt, status);
  QORput_kind_field(form, 53, qor_text_kind::latitude, lat_a, &rec.fmt, status);
  QORput_kind_field(form, 54, qor_text_kind::latitude, lat_b, &rec.fmt, status);
}

// prm_h: gadget 18 stands for the polar aspect (the stereographic constant
// at 344 non-zero), 24 for the oblique one.
void stereo_aspect(forms_form form, const cs_rec& rec) {
  // The two calls below take opposite values, so exactly one of the gadgets is visible, and a
  // repeated call after an edit replaces the earlier choice.
  const bool polar = rec.prj.stereo.polar_const != 0.0;
  QORshow_gadgets(form, {18}, !polar);
  QORshow_gadgets(form, {24}, polar);
}

}  // namespace

// ---- prm_a: conic projections ---------------------------------------------------------------

void QORprm_a_init(forms_form form, cs_form_rec* state, qor_status* status) {
  // The pattern of the initialisers in this file: begin prepares the form and says whether the
  // help hooks run, the values are written, and finish comes last because it acts on the status
  // those steps left.
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  put_all(form, state->subform_cs, kA, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_a_review_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  // The review shares QORprm_a_notify with the editable form, so it is kept read-only by the state
  // of its gadgets: the fields are set to review and Accept is disabled. Cancel still closes it.
  QORset_review(form, {51, 52, 53, 54, 55, 56}, true);
  forms_disable_gadget(form, GADGET_ACCEPT);
  put_all(form, state->subform_cs, kA, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_a_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  // The result is not needed, since no other field on this form has to follow an edit.
  qorprm::edit_std(form, gadget, {51, 52, 53, 54, 55, 56}, &state->subform_cs);
}

// ---- prm_b: UTM -----------------------------------------------------------------------------

void QORprm_b_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  const cs_rec& rec = state->subform_cs;
  // UTM has a false northing of 0 in the north and 10,000,000 m in the south, so any value other
  // than zero means the southern hemisphere.
  QORset_radio(form, rec.false_north != 0.0 ? kSouth : kNorth);
  put_all(form, rec, kB, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_b_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  if (gadget == 21) {
    // The origin depends on the zone, so longitude and latitude are rewritten after the edit. In
    // UTM, zone 31 has its central meridian at 3 degrees east and zone 32 at 9 degrees east.
    QORedit_field(form, gadget, QORkey_in_zone, &rec, false);
    put_one(form, rec, kB, 51);
    put_one(form, rec, kB, 52);
  } else if (hemisphere(gadget, &rec)) {
    // Only the false northing is rewritten after a change of hemisphere; the cursor then goes back
    // to the zone field.
    put_one(form, rec, kB, 56);
    QORfocus_field(form, 21);
  }
}

// ---- prm_c: projections of origin, false origin and scale -------------------------------------

void QORprm_c_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  // The parameters of the national grid are fixed by its definition, so the ordinary form opens
  // read-only for this type. The fields and Accept are locked just as in the review initialiser,
  // and Cancel is left to close it.
  if (state->subform_cs.cs_type == CS_TYPE_UK_NATIONAL_GRID) {
    QORset_review(form, {51, 52, 55, 56, 57}, true);
    forms_disable_gadget(form, GADGET_ACCEPT);
  }
  put_all(form, state->subform_cs, kC, status);
  QORfinish_prm_init(form, hooks, status);
}

// Locks the form whatever the cs_type, where QORprm_c_init does so for one type only.
void QORprm_c_review_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  QORset_review(form, {51, 52, 55, 56, 57}, true);
  forms_disable_gadget(form, GADGET_ACCEPT);
  put_all(form, state->subform_cs, kC, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_c_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  // Fields locked for review are listed here too; the initialisers, not this list, keep them from
  // being edited.
  qorprm::edit_std(form, gadget, {51, 52, 55, 56, 57}, &state->subform_cs);
}

// ---- prm_e: Mercator and polar stereographic ---------------------------------------------------

void QORprm_e_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  const std::int16_t type = state->subform_cs.cs_type;
  // One form serves several types: Mercator loses gadget 12, either polar stereographic loses
  // gadget 30, and any other type keeps both.
  if (type == CS_TYPE_MERCATOR) forms_erase_gadget(form, 12);
  if (type == CS_TYPE_POLAR_STEREO_N || type == CS_TYPE_POLAR_STEREO_S) forms_erase_gadget(form, 30);
  put_all(form, state->subform_cs, kE, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_e_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  // Leaves for any gadget that is not an editable field, so the partner below is rewritten only
  // after an edit has run.
  if (!qorprm::edit_std(form, gadget, {51, 52, 55, 56, 57, 60}, &rec)) return;
  // The scale factor and the latitude of true scale follow each other.
  if (gadget == 57) put_one(form, rec, kE, 60);
  // Only the partner needs writing, as the field just keyed is dealt with by QORedit_field.
  if (gadget == 60) put_one(form, rec, kE, 57);
}

// ---- prm_g: New Zealand map grid (nothing editable) -----------------------------------------

void QORprm_g_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  put_all(form, state->subform_cs, kG, status);
  QORfinish_prm_init(form, hooks, status);
}

// There is nothing to edit, so the state that begin returns is dropped.
void QORprm_g_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  begin(form, gadget, false, false, true);  // closes on cancel only
}

// ---- prm_h: stereographic ----------------------------------------------------------------------

void QORprm_h_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  // The aspect is taken from the record before the values are written, so that put_all leaves the
  // status for the last step.
  stereo_aspect(form, state->subform_cs);
  put_all(form, state->subform_cs, kE, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_h_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  if (!qorprm::edit_std(form, gadget, {51, 52, 55, 56, 57, 60}, &rec)) return;
  // The latitude of origin affects the scale factor, the latitude of true scale and the aspect, so
  // all three are brought up to date. The edit has to come first, because stereo_aspect reads the
  // constant from the record.
  if (gadget == 52) {
    put_one(form, rec, kE, 57);
    put_one(form, rec, kE, 60);
    stereo_aspect(form, rec);
  }
  // As on prm_e, scale factor and latitude of true scale are two views of one setting: keying
  // either rewrites the other.
  if (gadget == 57) put_one(form, rec, kE, 60);
  if (gadget == 60) put_one(form, rec, kE, 57);
}

// ---- prm_i: equirectangular with a standard parallel ---------------------------------------------

void QORprm_i_init(forms_form form, cs_form_rec* state, qor_status* status) {
  // The true argument also hides gadget 5, which only prm_i and prm_j ask for in this file.
  const bool hooks = QORbegin_prm_init(form, state, true, status);
  put_all(form, state->subform_cs, kI, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_i_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  // A new lat0 can change the sign of the standard parallel.
  if (qorprm::edit_std(form, gadget, {51, 52, 53, 55, 56}, &rec) && gadget == 52)
    put_one(form, rec, kI, 53);
}

// ---- prm_j: UPS --------------------------------------------------------------------------------

void QORprm_j_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, true, status);
  const cs_rec& rec = state->subform_cs;
  // A latitude of exactly 0 or below selects South.
  QORset_radio(form, rec.lat0 > 0.0 ? kNorth : kSouth);
  put_all(form, rec, kE, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_j_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  // The hemisphere is the only input of this form. It moves the pole, so the latitude of origin
  // and the latitude of true scale are rewritten; the other fields are left as they were.
  if (hemisphere(gadget, &rec)) {
    put_one(form, rec, kE, 52);
    put_one(form, rec, kE, 60);
  }
}

// ---- prm_k (rectified skew orthomorphic), prm_k2 (Laborde) --------------------------------------

void QORprm_k_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  put_all(form, state->subform_cs, kK, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_k_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  // This is the one list here that admits gadget 63, the azimuth.
  qorprm::edit_std(form, gadget, {51, 52, 55, 56, 57, 63}, &state->subform_cs);
}

// Both forms show the same fields, so prm_k2 hands its initialiser and notifications to prm_k, and
// a change to prm_k reaches both.
void QORprm_k2_init(forms_form form, cs_form_rec* state, qor_status* status) {
  QORprm_k_init(form, state, status);
}

void QORprm_k2_notify(std::int32_t label, std::int32_t gadget, double value, forms_form form) {
  QORprm_k_notify(label, gadget, value, form);
}

// ---- prm_n: bipolar oblique conic (nothing editable) ---------------------------------------------

void QORprm_n_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  put_all(form, state->subform_cs, kN, status);
  QORfinish_prm_init(form, hooks, status);
}

// Accept serves here as a plain close button, and the state begin returns for any other gadget is
// ignored.
void QORprm_n_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  begin(form, gadget, false, true, false);  // closes on accept only, copying nothing
}

// ---- prm_o: IMW polyconic -------------------------------------------------------------------------

void QORprm_o_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  put_all(form, state->subform_cs, kG, status);
  // Works from the record, not from the fields just written, and its status is the one
  // QORfinish_prm_init receives.
  imw_parallels(form, state->subform_cs, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_o_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  qor_status st = QOR_S_SUCCESS;
  // Only longitude and latitude of origin enter the calculation, so an edit of the false origin
  // (55, 56) skips it. The status stays local and is not shown.
  if (qorprm::edit_std(form, gadget, {51, 52, 55, 56}, &rec) && (gadget == 51 || gadget == 52))
    imw_parallels(form, rec, &st);
}

// ---- prm_s: Gauss-Krueger -------------------------------------------------------------------------

void QORprm_s_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  put_all(form, state->subform_cs, kS, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_s_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  // begin must run before the gadget is tested, because it also handles accept and cancel. After
  // that, the zone is the only gadget acted on.
  if (state == nullptr || gadget != 12) return;
  cs_rec& rec = state->subform_cs;
  // Central meridian and false easting both depend on the zone and are rewritten after the edit.
  // In the German 3-degree system, for example, zone 3 has its meridian at 9 degrees east and a
  // false easting of 3,500,000 m.
  QORedit_field(form, gadget, QORkey_in_zone, &rec, false);
  put_one(form, rec, kS, 51);
  put_one(form, rec, kS, 55);
}

// ---- the standard gadgets ------------------------------------------------------------------------

bool qorprm::edit_std(forms_form form, std::int32_t gadget,
                      std::initializer_list<std::int32_t> allowed, cs_rec* rec) {
  // One table serves all the forms, so these gadget numbers must stand for the same parameter on
  // every form that allows them.
  static constexpr struct {
    std::int32_t gadget;
    qor_key_in_fn key;
  } kKeys[] = {{51, QORkey_in_lon0},       {52, QORkey_in_lat0},        {53, QORkey_in_stp1},
               {54, QORkey_in_stp2},       {55, QORkey_in_false_east},  {56, QORkey_in_false_north},
               {57, QORkey_in_srf},        {60, QORkey_in_lat_t_s},     {63, QORkey_in_azimuth}};
  bool ok = false;
  for (const std::int32_t g : allowed) ok = ok || g == gadget;
  // The list matters even for gadgets that have a key-in routine. On prm_o, gadget 53 shows a
  // calculated latitude; as that form does not list it, it can never be keyed as a standard
  // parallel.
  if (!ok) return false;
  for (const auto& k : kKeys)
    if (k.gadget == gadget) {
      QORedit_field(form, gadget, k.key, rec, false);
      // True means that the edit was run, not that the value was accepted. Callers refresh
      // dependent fields from the record, which is right in either case.
      return true;
    }
  // Reached when a form allows a gadget that has no row in kKeys.
  return false;
}
