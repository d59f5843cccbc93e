/*  "prm_r.frm" (form 125): the general perspective (type 40). Three choices,
 *  each with its own group of fields: the frame of the perspective centre
 *  (radios 31, 57, 58: geographic, geocentric, local horizontal), the
 *  attitude (109, 110: rotations, or tilt, swing and azimuth) and the
 *  picture plane (117, 116: by focal length, by its height). A radio sets
 *  its choice and swaps the groups; a value keyed shows only itself again.
 *
 *  Source: the program's own form.
 */
#include <cstdint>

#include "forms/param_form_kit.h"
#include "forms/prm_forms.h"
#include "model/oblique_params.h"
#include "model/origin_params.h"
#include "model/persp_params.h"

namespace {

using format_fn = void (*)(const cs_rec*, char*, qor_status*);

// One row ties a field to the routine that writes its text and the routine that keys it in, so
// showing and editing work from a single table. put looks rows up by gadget to fill fields, and
// the default case of QORprm_r_notify looks them up to edit one. A gadget without a row is skipped
// by both.
struct persp_value {
  std::int32_t gadget;
  format_fn format;
  qor_key_in_fn key;
};
// Each gadget may have one row only: put would write every match in turn, while the notification
// routine stops at the first. The order of the rows has no effect on the display, because put
// follows the order of its caller's list.
constexpr persp_value kValues[] = {
    {79, QORformat_lon0, QORkey_in_lon0},
    {80, QORformat_lat0, QORkey_in_lat0},
    {81, QORformat_persp_hpcentr, QORkey_in_persp_hpcentr},
    {51, QORformat_persp_geoc_x, QORkey_in_persp_geoc_x},
    {52, QORformat_persp_geoc_y, QORkey_in_persp_geoc_y},
    {53, QORformat_persp_geoc_z, QORkey_in_persp_geoc_z},
    {46, QORformat_persp_lhs_e, QORkey_in_persp_lhs_e},
    {47, QORformat_persp_lhs_n, QORkey_in_persp_lhs_n},
    {50, QORformat_persp_lhs_u, QORkey_in_persp_lhs_u},
    {40, QORformat_pt1_lon, QORkey_in_pt1_lon},
    {41, QORformat_pt1_lat, QORkey_in_pt1_lat},
    {42, QORformat_pt1_h, QORkey_in_pt1_h},
    {64, QORformat_persp_rot_x, QORkey_in_persp_rot_x},
    {65, QORformat_persp_rot_y, QORkey_in_persp_rot_y},
    {63, QORformat_persp_rot_z, QORkey_in_persp_rot_z},
    {84, QORformat_persp_tilt, QORkey_in_persp_tilt},
    {85, QORformat_persp_swing, QORkey_in_persp_swing},
    {86, QORformat_persp_az_up_tilt, QORkey_in_persp_az_up_tilt},
    {15, QORformat_persp_foc_lgh, QORkey_in_persp_foc_lgh},
    {87, QORformat_persp_height_pp, QORkey_in_persp_height_pp},
    {55, QORformat_false_east, QORkey_in_false_east},
    {56, QORformat_false_north, QORkey_in_false_north},
};

// Groups of the centre (geographic, geocentric, local horizontal and its
// origin), of the attitude and of the picture plane.
constexpr std::int32_t kGeographic = 82, kGeocentric = 17, kLocal = 66, kLocalOrigin = 62;
// These numbers are whole groups that are shown or hidden at one stroke; the fields inside them
// are filled separately by put.
constexpr std::int32_t kRotations = 83, kTiltSwing = 78, kFocal = 67, kPlaneHeight = 88;
// Radios.
constexpr std::int32_t kRefGeo = 31, kRefGeoc = 57, kRefLocal = 58;
constexpr std::int32_t kOrientRot = 109, kOrientTilt = 110, kPlaneFocal = 117, kPlaneHgt = 116;

// Writes the values of the gadgets from the record's formatters; the status
// of the last.
void put(forms_form form, const cs_rec& rec, std::initializer_list<std::int32_t> gadgets,
         qor_status* status = nullptr) {
  // The outer loop runs over the request, so the status left behind is that of the last gadget
  // asked for: 81 for the list 79, 80, 81.
  for (const std::int32_t g : gadgets)
    for (const persp_value& v : kValues)
      if (v.gadget == g) {
        char text[QOR_PARAM_TEXT_SIZE] = {};
        qor_status st = QOR_S_SUCCESS;
        v.format(&rec, text, &st);
        // A failing formatter blanks the field, so text from an earlier state of the record does
        // not stay on screen.
        forms_set_field_text(form, g, 0, 0, qor_ok(st) ? text : "", 0);
        // The radio handlers pass no status; a formatter that fails there shows only as an empty
        // field.
        if (status != nullptr) *status = st;
      }
}

// The geographic and geocentric frames offer the attitude as rotations only, so both attitude
// radios are locked and the rotation fields filled afresh. Only the form is changed here; the
// record's choice must already have been set through set_choice.
void rotations_only(forms_form form, const cs_rec& rec) {
  QORset_radio(form, kOrientRot);
  forms_disable_gadget(form, kOrientRot);
  forms_disable_gadget(form, kOrientTilt);
  QORshow_gadgets(form, {kTiltSwing}, false);
  QORshow_gadgets(form, {kRotations}, true);
  put(form, rec, {64, 65, 63});
}

// The setters take the value by address. Passing this function's own copy lets callers give a
// constant.
void set_choice(void (*setter)(std::int16_t*, cs_rec*, qor_status*), std::int16_t value,
                cs_rec* rec) {
  qor_status st = QOR_S_SUCCESS;  // not shown: the form passes valid values only
  setter(&value, rec, &st);
}

}  // namespace

// Opens the form from the three choices stored in the record, one switch for each. Groups are only
// hidden here and never shown, so the form file must bring them all up visible. Only the fields of
// the current choices are filled; the others get their text when a radio shows their group.
void QORprm_r_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  const cs_rec& rec = state->subform_cs;
  const cs_tp_persp& p = rec.type_prm.persp;
  // A stored value outside 0 to 2 sets no radio and hides no group of the centre.
  switch (p.ref_cs_type) {
    case 0:
    case 1:
      QORset_radio(form, p.ref_cs_type == 0 ? kRefGeo : kRefGeoc);
      // Value 0 hides the geocentric group (17) and value 1 the geographic one (82); the local
      // groups and tilt and swing go in both cases.
      QORshow_gadgets(form, {p.ref_cs_type == 0 ? kGeocentric : kGeographic, kLocal, kLocalOrigin,
                             kTiltSwing},
                      false);
      QORset_radio(form, kOrientRot);
      // The same lock that rotations_only applies later; choosing the local frame lifts it.
      forms_disable_gadget(form, kOrientRot);
      forms_disable_gadget(form, kOrientTilt);
      if (p.ref_cs_type == 0)
        put(form, rec, {79, 80, 81}, status);
      else
        put(form, rec, {51, 52, 53}, status);
      break;
    case 2:
      QORset_radio(form, kRefLocal);
      QORshow_gadgets(form, {kGeographic, kGeocentric}, false);
      put(form, rec, {46, 47, 50, 40, 41, 42}, status);
      break;
    default:
      break;
  }
  // This switch fills the attitude fields for every frame. For frames 0 and 1 with rotations
  // stored, it repeats the radio and the hiding done above, which does no harm.
  switch (p.ang_orient_type) {
    case 0:
      QORset_radio(form, kOrientRot);
      QORshow_gadgets(form, {kTiltSwing}, false);
      put(form, rec, {64, 65, 63}, status);
      break;
    case 1:
      QORset_radio(form, kOrientTilt);
      QORshow_gadgets(form, {kRotations}, false);
      put(form, rec, {84, 85, 86}, status);
      break;
    default:
      break;
  }
  switch (p.plane_loc_type) {
    case 0:
      QORset_radio(form, kPlaneFocal);
      QORshow_gadgets(form, {kPlaneHeight}, false);
      put(form, rec, {15}, status);
      break;
    case 1:
      QORset_radio(form, kPlaneHgt);
      QORshow_gadgets(form, {kFocal}, false);
      put(form, rec, {87}, status);
      break;
    default:
      break;
  }
  // The false origin belongs to no choice, so it is written whatever the switches did. As the last
  // put, it leaves the status that QORfinish_prm_init receives.
  put(form, rec, {55, 56}, status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_r_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* state = static_cast<cs_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  switch (gadget) {
    case GADGET_ACCEPT:
    case GADGET_CANCEL:
      // The form is deleted by this call, so the routine must return without touching it again.
      QORclose_prm_form(form, state, gadget == GADGET_ACCEPT);
      return;
    case kRefGeo:
    case kRefGeoc:
    case kRefLocal: {
      // Radio 31 gives 0, 57 gives 1 and 58 gives 2, the same values the initialiser switches on.
      const std::int16_t ref = gadget == kRefGeo ? 0 : gadget == kRefGeoc ? 1 : 2;
      // The setter has to run before any put below, because the formatters read the record it
      // changes.
      set_choice(QORset_persp_ref_cs_type, ref, &rec);
      // Hiding all four groups first means the previous frame need not be known; the branch below
      // shows only what the new one needs.
      QORshow_gadgets(form, {kGeographic, kGeocentric, kLocal, kLocalOrigin}, false);
      forms_move_gadget(form, GADGET_MESSAGE, 60, 625, 165);
      if (ref == 0) {
        QORshow_gadgets(form, {kGeographic}, true);
        QORfocus_field(form, 79);
        put(form, rec, {79, 80, 81});
      } else if (ref == 1) {
        QORshow_gadgets(form, {kGeocentric}, true);
        QORfocus_field(form, 51);
        put(form, rec, {51, 52, 53});
      } else {
        QORshow_gadgets(form, {kLocal, kLocalOrigin}, true);
        // The attitude radios may still be locked from a geographic or geocentric frame, so they
        // are released here.
        forms_enable_gadget(form, kOrientRot);
        forms_enable_gadget(form, kOrientTilt);
        QORfocus_field(form, 46);
        put(form, rec, {46, 47, 50, 40, 41, 42});
      }
      if (ref != 2) {
        rotations_only(form, rec);
      } else {
        // The setter chose the rotations for the new frame.
        QORset_radio(form, kOrientRot);
        QORshow_gadgets(form, {kTiltSwing}, false);
        QORshow_gadgets(form, {kRotations}, true);
        put(form, rec, {64, 65, 63});
      }
      return;
    }
    case kOrientRot:
    case kOrientTilt: {
      const bool tilt = gadget == kOrientTilt;
      // The record changes first, then the groups swap, so the fields shown are formatted under
      // the new choice.
      set_choice(QORset_persp_ang_orient_type, tilt ? 1 : 0, &rec);
      QORshow_gadgets(form, {tilt ? kRotations : kTiltSwing}, false);
      QORshow_gadgets(form, {tilt ? kTiltSwing : kRotations}, true);
      QORfocus_field(form, tilt ? 84 : 64);
      if (tilt)
        put(form, rec, {84, 85, 86});
      else
        put(form, rec, {64, 65, 63});
      return;
    }
    case kPlaneFocal:
    case kPlaneHgt: {
      const bool height = gadget == kPlaneHgt;
      // Focal length is stored as 0 and height as 1; the group hidden and the group shown are
      // always opposite ones.
      set_choice(QORset_persp_plane_loc_type, height ? 1 : 0, &rec);
      QORshow_gadgets(form, {height ? kFocal : kPlaneHeight}, false);
      QORshow_gadgets(form, {height ? kPlaneHeight : kFocal}, true);
      QORfocus_field(form, height ? 87 : 15);
      put(form, rec, {height ? 87 : 15});
      return;
    }
    default:
      // Whatever is neither a button nor a radio is looked up as a value field; a gadget without a
      // row is ignored.
      for (const persp_value& v : kValues)
        if (v.gadget == gadget) {
          QORedit_field(form, gadget, v.key, &rec, false);
          return;
        }
      return;
  }
}
