/*  The projection-parameter forms of the projections with two definitions:
 *  the oblique Mercator ("prm_f.frm" 111: azimuth or two points), the local
 *  space rectangular system ("prm_m.frm" 114: azimuth or two points), the
 *  oblique Lambert ("prm_p.frm" 121: azimuth or point) and the Chamberlin
 *  trimetric ("prm_q.frm" 122: origin and azimuth keyed or computed). The
 *  radios key the definition; the values the chosen way derives are
 *  rewritten after each key-in that changes them.
 *
 *  Source: the program's own forms.
 *  Deviations:
 *    - prm_f, radios 11 and 12: the stored azimuth and centre latitude are
 *      set as values, not keyed again from their display text, so switching
 *      the definition does not round them to the display precision.
 *    - prm_f, radio 12: point 2 is placed 1000 m along the azimuth only when
 *      the centre latitude's key-in fails; a success with a warning keeps
 *      the two points it accepted.
 *    - prm_q: the Chamberlin constants are recomputed through the model,
 *      which leaves the record as it was when the library refuses it; the
 *      initialiser then ends with that status and the form is not shown
 *      (instead of six slots written from outputs the library did not set).
 */
#include <cstddef>

#include "engine/geodesy.h"
#include "engine/proj_engine.h"
#include "forms/param_form_kit.h"
#include "forms/prm_forms.h"
#include "forms/prm_values.h"
#include "model/oblique_params.h"
#include "model/origin_params.h"

namespace {

using qorprm::kAz408;
using qorprm::kFalseEast;
using qorprm::kFalseNorth;
using qorprm::kLat0;
using qorprm::kLon0;
using qorprm::kSrf;

// Builds one table row: the gadget number, the kind of text it shows, and the byte offset of its
// value from the start of cs_rec. It is undefined again after the last table.
#define QOR_SHOWN(g, kind, off) \
  qor_shown_value { g, qor_text_kind::kind, off }

// ---- prm_f ------------------------------------------------------------------------------------

constexpr std::int32_t kAzForm = 11, kTwoPoint = 12;
// Offsets count from the start of the whole record, not of the projection block, because
// QORput_shown_values is given the record.
constexpr std::size_t kPt1Lon = CS_PRJ_OFFSET + offsetof(cs_prj_omerc_2pt, lon1);
constexpr std::size_t kPt1Lat = CS_PRJ_OFFSET + offsetof(cs_prj_omerc_2pt, lat1);
constexpr std::size_t kPt2Lon = CS_PRJ_OFFSET + offsetof(cs_prj_omerc_2pt, lon2);
constexpr std::size_t kPt2Lat = CS_PRJ_OFFSET + offsetof(cs_prj_omerc_2pt, lat2);
// Gadgets 64 and 65 have one row each for both definitions: point 1 in the two-point form and the
// map centre in the azimuth form. This works only while both structures keep these values at the
// same place, so a layout change stops the build here.
static_assert(kPt1Lon == CS_PRJ_OFFSET + offsetof(cs_prj_omerc_az, lon_mapctr));
static_assert(kPt1Lat == CS_PRJ_OFFSET + offsetof(cs_prj_omerc_az, lat_mapctr));

// Holds the fields of both definitions. Callers name the gadgets they want through put(), so that
// fields of the definition not in use can be left out.
const qor_shown_value kF[] = {
    QOR_SHOWN(55, proj_distance, kFalseEast), QOR_SHOWN(56, proj_distance, kFalseNorth),
    QOR_SHOWN(57, scale_factor, kSrf),        QOR_SHOWN(63, angle, kAz408),
    QOR_SHOWN(64, longitude, kPt1Lon),        QOR_SHOWN(65, latitude, kPt1Lat),
    QOR_SHOWN(62, latitude, kLat0),           QOR_SHOWN(66, longitude, kPt2Lon),
    QOR_SHOWN(67, latitude, kPt2Lat),
};

// Rewrites just the named gadgets from the record, in the order given; a number without a row in
// the table is skipped silently. A failed field does not stop the next ones. With a status pointer
// the first failure is kept and returned, and a failure already there on entry stays; without one,
// failures are dropped.
template <std::size_t N>
void put(forms_form form, const cs_rec& rec, const qor_shown_value (&v)[N],
         std::initializer_list<std::int32_t> gadgets, qor_status* status = nullptr) {
  for (const std::int32_t g : gadgets)
    for (const auto& e : v)
      if (e.gadget == g) {
        // Each row starts with its own success status, so an earlier failure held in *status
        // cannot keep this field from being written.
        qor_status st = QOR_S_SUCCESS;
        QORput_shown_values(form, &rec, &e, 1, &st);
        if (status != nullptr && qor_ok(*status)) *status = st;
      }
}

// Switches both ways, showing one set and hiding the other, so it can be called on every radio
// event whatever the form showed before. The azimuth stays visible in both definitions but is
// review only with two points, where it is derived.
void omerc_gadgets(forms_form form, bool two_point) {
  QORshow_gadgets(form, {62, 66, 67, 26, 28, 22, 30, 32}, two_point);
  QORshow_gadgets(form, {29, 27}, !two_point);
  QORset_review(form, {63}, two_point);
}

// Common start of the notify functions. Null means there is nothing left to do: either the form
// has no state, or accept or cancel has just closed it. The caller must then return without
// touching the form or the record.
cs_form_rec* begin(forms_form form, std::int32_t gadget) {
  auto* state = static_cast<cs_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return nullptr;
  if (gadget == GADGET_ACCEPT || gadget == GADGET_CANCEL) {
    // Accept and cancel take the same way out; the last argument is true only for accept.
    QORclose_prm_form(form, state, gadget == GADGET_ACCEPT);
    return nullptr;
  }
  return state;
}

// A field keyed on the record: QORedit_field, its status.
qor_status edit(forms_form form, std::int32_t gadget, qor_key_in_fn key, cs_rec* rec) {
  return QORedit_field(form, gadget, key, rec, false);
}

// ---- prm_m ------------------------------------------------------------------------------------

constexpr std::size_t kLsr = offsetof(cs_rec, type_prm);
// The offsets add a cs_tp_lsr member to the start of type_prm, so they are right only while that
// structure begins exactly there. The Chamberlin table relies on the same for its own structure.
const qor_shown_value kM[] = {
    QOR_SHOWN(63, angle, kLsr + offsetof(cs_tp_lsr, Az)),
    QOR_SHOWN(51, longitude, kLon0),
    QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(110, height, kLsr + offsetof(cs_tp_lsr, h0)),
    QOR_SHOWN(64, longitude, kLsr + offsetof(cs_tp_lsr, lonP1)),
    QOR_SHOWN(65, latitude, kLsr + offsetof(cs_tp_lsr, latP1)),
    QOR_SHOWN(111, height, kLsr + offsetof(cs_tp_lsr, h1)),
    QOR_SHOWN(66, longitude, kLsr + offsetof(cs_tp_lsr, lonP2)),
    QOR_SHOWN(67, latitude, kLsr + offsetof(cs_tp_lsr, latP2)),
    QOR_SHOWN(112, height, kLsr + offsetof(cs_tp_lsr, h2)),
};
// The radio numbers are particular to each form: here 12 is the azimuth, while in prm_f 12 is the
// two-point definition.
constexpr std::int32_t kLsrAz = 12, kLsrTwoPoint = 61;

// Shows or hides the six point fields together with the gadgets that go with them. The azimuth
// field 63 is not in the list, since it is visible in both definitions.
void lsr_points(forms_form form, bool shown) {
  QORshow_gadgets(form, {64, 65, 111, 66, 67, 112, 26, 28, 22, 30, 32, 29}, shown);
}

// ---- prm_p ------------------------------------------------------------------------------------

const qor_shown_value kP[] = {
    QOR_SHOWN(51, longitude, kLon0),
    QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(53, angle, CS_PRJ_OFFSET + offsetof(cs_prj_olam, dstp1)),
    QOR_SHOWN(54, angle, CS_PRJ_OFFSET + offsetof(cs_prj_olam, dstp2)),
    QOR_SHOWN(63, angle, CS_PRJ_OFFSET + offsetof(cs_prj_olam, Az)),
    QOR_SHOWN(64, longitude, CS_PRJ_OFFSET + offsetof(cs_prj_olam, lonP1)),
    QOR_SHOWN(65, latitude, CS_PRJ_OFFSET + offsetof(cs_prj_olam, latP1)),
    QOR_SHOWN(55, proj_distance, kFalseEast),
    QOR_SHOWN(56, proj_distance, kFalseNorth),
};
// The same numbers as in prm_m with the meanings swapped: here 12 is the point and 61 the azimuth.
constexpr std::int32_t kOlamPoint = 12, kOlamAz = 61;

// Keeps one rule: of the azimuth and point 1, one can be keyed and the other, which is derived, is
// review only.
void olam_form(forms_form form, bool azimuth) {
  QORset_review(form, {63}, !azimuth);
  QORset_review(form, {64, 65}, azimuth);
}

// ---- prm_q ------------------------------------------------------------------------------------

const qor_shown_value kQ[] = {
    QOR_SHOWN(64, longitude, kLsr + offsetof(cs_tp_chamtri, lam1)),
    QOR_SHOWN(65, latitude, kLsr + offsetof(cs_tp_chamtri, phi1)),
    QOR_SHOWN(66, longitude, kLsr + offsetof(cs_tp_chamtri, lam2)),
    QOR_SHOWN(67, latitude, kLsr + offsetof(cs_tp_chamtri, phi2)),
    QOR_SHOWN(68, longitude, kLsr + offsetof(cs_tp_chamtri, lam3)),
    QOR_SHOWN(69, latitude, kLsr + offsetof(cs_tp_chamtri, phi3)),
    QOR_SHOWN(51, longitude, kLon0),
    QOR_SHOWN(52, latitude, kLat0),
    QOR_SHOWN(63, angle, kLsr + offsetof(cs_tp_chamtri, Az)),
};
constexpr std::int32_t kChamKeyed = 11, kChamComputed = 12;

// The eastings and northings of the three control points (40..45) from
// their plane positions in the derived block; the first failure ends it.
void control_points(forms_form form, cs_rec& rec, qor_status* status) {
  // Six values in x, y pairs: c[0] and c[1] are point 1, c[4] and c[5] point 3. They are only as
  // recent as the last recomputation of the Chamberlin constants.
  const double* c = rec.type_prm.chamtri.derived_1112;
  // A status that has already failed on entry writes nothing, so the caller must pass in a
  // successful one.
  for (int i = 0; i < 3 && qor_ok(*status); ++i) {
    const point_rec plane{c[2 * i], c[2 * i + 1], 0.0};
    point_rec en{};
    QORplane_to_enh(&rec, 1, &plane, &en, status);
    if (!qor_ok(*status)) return;
    // The gadgets run in pairs with the points: for i = 2 the easting goes to 44 and the northing
    // to 45.
    QORput_kind_field(form, 40 + 2 * i, qor_text_kind::proj_distance, en.x, &rec.fmt, status);
    if (qor_ok(*status))
      QORput_kind_field(form, 41 + 2 * i, qor_text_kind::proj_distance, en.y, &rec.fmt, status);
  }
}

// R: the origin, the azimuth and the control points' eastings and northings.
void chamberlin_redisplay(forms_form form, cs_rec& rec) {
  // The keyed points 64 to 69 are left out, as edit() looks after the field that was keyed.
  // Failures are not reported here: a later field simply keeps its earlier text.
  put(form, rec, kQ, {51, 52, 63});
  qor_status st = QOR_S_SUCCESS;
  control_points(form, rec, &st);
}

#undef QOR_SHOWN

}  // namespace

// ---- prm_f: oblique Mercator ----------------------------------------------------------------------

void QORprm_f_init(forms_form form, cs_form_rec* state, qor_status* status) {
  // The returned flag must reach QORfinish_prm_init at the end; the two calls enclose the filling
  // of the form.
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  // The form shows and edits the sub-form's own record, not the parent's cs, so cancelling has
  // nothing to restore there.
  const cs_rec& rec = state->subform_cs;
  const bool two_point = rec.variant == 2;
  QORset_radio(form, two_point ? kTwoPoint : kAzForm);
  put(form, rec, kF, {55, 56, 57}, status);
  if (two_point) QORset_review(form, {63}, true);
  put(form, rec, kF, {63, 64, 65}, status);
  if (two_point) {
    // The centre latitude and point 2 are written only here, because in the azimuth form their
    // gadgets are hidden and the record need not define them.
    put(form, rec, kF, {62, 66, 67}, status);
    // Only hides the other definition's gadgets and shows none, so it counts on a newly made form
    // with both sets visible. Later switches go through omerc_gadgets().
    QORshow_gadgets(form, {29, 27}, false);
  } else {
    QORshow_gadgets(form, {62, 66, 67, 26, 28, 22, 30, 32}, false);
  }
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_f_review_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  // The azimuth layout is used whatever the record's variant is, unlike in QORprm_f_init.
  QORset_radio(form, kAzForm);
  put(form, state->subform_cs, kF, {55, 56, 57, 63, 64, 65}, status);
  QORshow_gadgets(form, {62, 66, 67, 26, 28, 22, 30, 32}, false);
  QORset_review(form, {55, 56, 57, 63, 64, 65}, true);
  // With the fields in review and accept and both radios disabled, no event from this form can
  // change the record; cancel is left as the way to close it.
  forms_disable_gadget(form, GADGET_ACCEPT);
  forms_disable_gadget(form, kAzForm);
  forms_disable_gadget(form, kTwoPoint);
  QORfinish_prm_init(form, hooks, status);
}

// Every path works on subform_cs directly. A switch of definition goes through the model's setters
// first and redraws afterwards, because the gadgets and texts shown depend on what the setters
// left in the record.
void QORprm_f_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  // Receives the status of displaying a message, which nothing here acts on. The status of the
  // key-in itself is kept apart in st.
  qor_status shown = QOR_S_SUCCESS;
  std::int32_t two = 0;
  switch (gadget) {
    case kAzForm: {
      // The stored azimuth itself, not its text: the form changes, the
      // azimuth stays to the last bit.
      qor_status st = QOR_S_SUCCESS;
      QORset_azimuth(rec.prj.omerc_az.az, &rec, &st);
      // Warnings are shown as well as failures, since the test is for anything but plain success.
      if (st != QOR_S_SUCCESS) QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
      omerc_gadgets(form, false);
      put(form, rec, kF, {63});
      QORfocus_field(form, 55);
      return;
    }
    case kTwoPoint: {
      // Taken before QORset_latcp gets the record, so that the fallback below still has the
      // azimuth from before the switch.
      const double az = rec.prj.omerc_az.az;
      qor_status st = QOR_S_SUCCESS;
      // Passes the centre latitude already stored back through its setter; the value is not the
      // point, the switch to the two-point definition is.
      QORset_latcp(rec.lat0, &rec, &st);
      if (!qor_ok(st)) {
        // The points do not define the two-point form: point 2 goes 1000 m
        // from point 1 along the azimuth, which stays.
        const point_rec p1{rec.prj.omerc_2pt.lon1, rec.prj.omerc_2pt.lat1, 0.0};
        point_rec p2{};
        double az2 = 0.0;
        qor_status g = QOR_S_SUCCESS;
        QORgeodesic_dir(&rec, p1, az, 1000.0, &p2, &az2, &g);
        if (qor_ok(g)) {
          // The three setters work on a copy, and the record takes it only if all of them succeed.
          // Point 2 therefore never arrives with a new longitude and an old latitude, or without
          // its azimuth.
          cs_rec work = rec;
          qor_status s1 = QOR_S_SUCCESS, s2 = QOR_S_SUCCESS, s3 = QOR_S_SUCCESS;
          QORset_pt2_lon(p2.x, &work, &s1);
          QORset_pt2_lat(p2.y, &work, &s2);
          QORset_azimuth(az, &work, &s3);
          if (qor_ok(s1) && qor_ok(s2) && qor_ok(s3)) rec = work;
        }
      }
      // The gadgets are switched before the fields are written, and in either outcome of the
      // fallback, so the form always matches the radio that was pressed.
      omerc_gadgets(form, true);
      put(form, rec, kF, {66, 67, 63, 62});
      QORfocus_field(form, 55);
      return;
    }
    case 55:
    case 56:
    case 63:
      // None of these three makes another field change, so the plain edit is enough.
      edit(form, gadget, gadget == 55   ? QORkey_in_false_east
                         : gadget == 56 ? QORkey_in_false_north
                                        : QORkey_in_azimuth,
           &rec);
      return;
    case 57:
      edit(form, gadget, QORkey_in_srf, &rec);
      forms_get_gadget_state(form, kTwoPoint, &two);
      // With two points the azimuth cannot be keyed, so the focus goes straight to the longitude
      // of point 1.
      if (two) QORfocus_field(form, 64);
      return;
    case 62:
    case 64:
    case 65:
    case 66:
    case 67: {
      // Indexed by gadget - 62: 62 gives the centre latitude, 64 the longitude of point 1, 67 the
      // latitude of point 2. The empty slot is 63, the azimuth, which has its own case above and
      // never gets here.
      static constexpr qor_key_in_fn kKeys[] = {QORkey_in_latcp, nullptr, QORkey_in_pt1_lon,
                                                QORkey_in_pt1_lat, QORkey_in_pt2_lon,
                                                QORkey_in_pt2_lat};
      // The buffer must hold both the 80 characters read below with their terminator and the
      // longest text a key-in function may put back, so the larger size is used.
      char text[QOR_PARAM_TEXT_SIZE > 81 ? QOR_PARAM_TEXT_SIZE : 81] = {};
      forms_get_field_text(form, gadget, 0, 0, 80, text, nullptr, nullptr);
      qor_status st = QOR_S_SUCCESS;
      kKeys[gadget - 62](text, &rec, &st);
      QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
      if (qor_ok(st)) put(form, rec, kF, {63});  // the two-point form derives it
      // Done on failure too: the key-in function works on this buffer, and what it leaves there is
      // what the user sees in the field.
      forms_set_field_text(form, gadget, 0, 0, text, 0);
      if (gadget == 65) {
        forms_get_gadget_state(form, kTwoPoint, &two);
        // In the azimuth form 66 and 67 are hidden, so the latitude is the last field and the
        // focus returns to the first.
        if (!two) QORfocus_field(form, 55);
      }
      return;
    }
    default:
      return;
  }
}

// ---- prm_m: local space rectangular ----------------------------------------------------------------

void QORprm_m_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  const cs_rec& rec = state->subform_cs;
  // 1 stands for the azimuth and 2 for two points, the same values the radios key in
  // QORprm_m_notify.
  const std::int16_t in_type = rec.type_prm.lsr.lsr_in_type;
  if (in_type == 1) {
    lsr_points(form, false);
    QORset_radio(form, kLsrAz);
  } else {
    QORset_radio(form, kLsrTwoPoint);
  }
  if (in_type == 2) QORset_review(form, {63}, true);
  // Writes the whole table, the hidden point fields included.
  QORput_shown_values(form, &rec, kM, std::size(kM), status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_m_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  switch (gadget) {
    case kLsrAz:
      // Keyed as text, so the radio takes the same route through the model as typed input and the
      // record's type is changed in one place only.
      QORkey_text(QORkey_in_input_type, "1", &rec);
      QORset_review(form, {63}, false);
      QORshow_gadgets(form, {63}, true);
      lsr_points(form, false);
      QORfocus_field(form, 63);
      return;
    case kLsrTwoPoint:
      QORkey_text(QORkey_in_input_type, "2", &rec);
      QORset_review(form, {63}, true);
      // Written while the point fields may still be hidden, so they already hold the record's
      // values when lsr_points() shows them.
      put(form, rec, kM, {63, 64, 65, 111, 66, 67, 112});
      lsr_points(form, true);
      QORfocus_field(form, 51);
      return;
    case 51:
    case 52:
    case 64:
    case 65:
    case 66:
    case 67:
    case 111: {
      // The last branch stands for 111, the only case label not named in the chain. A new label
      // added above needs its own branch, or it would be keyed as the height of point 1.
      const qor_key_in_fn key = gadget == 51   ? QORkey_in_lon0
                                : gadget == 52 ? QORkey_in_lat0
                                : gadget == 64 ? QORkey_in_pt1_lon
                                : gadget == 65 ? QORkey_in_pt1_lat
                                : gadget == 66 ? QORkey_in_pt2_lon
                                : gadget == 67 ? QORkey_in_pt2_lat
                                               : QORkey_in_pt1_h;
      edit(form, gadget, key, &rec);
      // With two points the azimuth depends on the origin and the points, so it is rewritten after
      // each of them. In the azimuth form this just shows the stored value again.
      put(form, rec, kM, {63});
      return;
    }
    case 63:
      edit(form, gadget, QORkey_in_azimuth, &rec);
      return;
    case 110:
      edit(form, gadget, QORkey_in_lsr_h0, &rec);
      // The point fields are hidden in the azimuth form, so the azimuth is the next field to key.
      if (rec.type_prm.lsr.lsr_in_type == 1) QORfocus_field(form, 63);
      return;
    case 112:
      edit(form, gadget, QORkey_in_pt2_h, &rec);
      put(form, rec, kM, {63});
      // This is the last point field, so the focus goes back to the start: the azimuth if it can
      // be keyed, otherwise the longitude of the origin.
      QORfocus_field(form, rec.type_prm.lsr.lsr_in_type == 1 ? 63 : 51);
      return;
    default:
      return;
  }
}

// ---- prm_p: oblique Lambert conformal conic --------------------------------------------------------

void QORprm_p_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  const cs_rec& rec = state->subform_cs;
  // Any value other than 0 means that the azimuth is keyed and point 1 derived; the radios
  // themselves key only "1" and "0".
  const bool azimuth = rec.type_prm.olam.o_lam_in_type != 0;
  QORset_radio(form, azimuth ? kOlamAz : kOlamPoint);
  olam_form(form, azimuth);
  QORput_shown_values(form, &rec, kP, std::size(kP), status);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_p_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  switch (gadget) {
    case kOlamPoint:
    case kOlamAz:
      QORkey_text(QORkey_in_input_type, gadget == kOlamAz ? "1" : "0", &rec);
      // The review states must change along with the input type, or the user could key the value
      // that the model now derives.
      olam_form(form, gadget == kOlamAz);
      // All three are rewritten, since the switch changes which of them is derived.
      put(form, rec, kP, {63, 64, 65});
      QORshow_gadgets(form, {63, 64, 65}, true);
      QORfocus_field(form, 51);
      return;
    case 51:
    case 52:
      // A new origin changes whichever of azimuth and point 1 is derived.
      edit(form, gadget, gadget == 51 ? QORkey_in_lon0 : QORkey_in_lat0, &rec);
      put(form, rec, kP, {63, 64, 65});
      return;
    case 63:
      edit(form, gadget, QORkey_in_azimuth, &rec);
      // Point 1 follows from the keyed azimuth; the case below is the reverse. The two cannot
      // compete, as the review states leave only one of them open to keying.
      put(form, rec, kP, {64, 65});
      return;
    case 64:
    case 65:
      edit(form, gadget, gadget == 64 ? QORkey_in_pt1_lon : QORkey_in_pt1_lat, &rec);
      put(form, rec, kP, {63});
      return;
    case 53:
    case 54:
    case 55:
    case 56: {
      const qor_key_in_fn key = gadget == 53   ? QORkey_in_dstp1
                                : gadget == 54 ? QORkey_in_dstp2
                                : gadget == 55 ? QORkey_in_false_east
                                               : QORkey_in_false_north;
      // Nothing else on the form is redrawn for the standard parallels and the false origin,
      // unlike for the origin above.
      edit(form, gadget, key, &rec);
      return;
    }
    default:
      return;
  }
}

// ---- prm_q: Chamberlin trimetric ---------------------------------------------------------------------

void QORprm_q_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  cs_rec& rec = state->subform_cs;
  // The constants of the three control points, as the azimuth setter makes them.
  *status = QORchamtri_recompute(&rec);
  if (!qor_ok(*status)) return;
  *status = QOR_S_SUCCESS;
  // The control points' eastings and northings are results in both modes, so they are never open
  // to keying and no notify case handles them.
  QORset_review(form, {40, 41, 42, 43, 44, 45}, true);
  const bool keyed = rec.type_prm.chamtri.chamtri_in_type != 0;
  QORset_radio(form, keyed ? kChamKeyed : kChamComputed);
  // The origin and the azimuth share one state: all three are keyed, or all three are computed
  // from the control points.
  QORset_review(form, {51, 52, 63}, !keyed);
  // From here on each failure returns before QORfinish_prm_init, so a form with only part of its
  // values filled in is not finished.
  put(form, rec, kQ, {64, 65, 66, 67, 68, 69, 51, 52, 63}, status);
  if (!qor_ok(*status)) return;
  control_points(form, rec, status);
  if (!qor_ok(*status)) return;
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_q_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = begin(form, gadget);
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  // The cases break instead of returning, so all of them reach the redisplay at the end. A new
  // case should do the same.
  switch (gadget) {
    case kChamKeyed:
    case kChamComputed:
      QORkey_text(QORkey_in_input_type, gadget == kChamKeyed ? "1" : "0", &rec);
      QORset_review(form, {51, 52, 63}, gadget == kChamComputed);
      QORfocus_field(form, 64);
      break;
    case 51:
    case 52:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69: {
      // Indexed by gadget - 64, longitude and latitude in turn: 64 is the longitude of point 1, 67
      // the latitude of point 2, 69 the latitude of point 3. 51, 52 and 63 must be picked out
      // before the index is used, as they would give a negative one.
      static constexpr qor_key_in_fn kPoints[] = {QORkey_in_pt1_lon, QORkey_in_pt1_lat,
                                                  QORkey_in_pt2_lon, QORkey_in_pt2_lat,
                                                  QORkey_in_pt3_lon, QORkey_in_pt3_lat};
      const qor_key_in_fn key = gadget == 51   ? QORkey_in_lon0
                                : gadget == 52 ? QORkey_in_lat0
                                : gadget == 63 ? QORkey_in_azimuth
                                               : kPoints[gadget - 64];
      edit(form, gadget, key, &rec);
      // 69 is the last point field. In the computed mode the fields after it are review only, so
      // the focus returns to the first point.
      if (gadget == 69 && rec.type_prm.chamtri.chamtri_in_type == 0) QORfocus_field(form, 64);
      break;
    }
    default:
      break;
  }
  // Runs after a refused key-in as well. Any of the keyed values can move the origin, the azimuth
  // or the control points' plane positions, so they are all written again from the record.
  chamberlin_redisplay(form, rec);
}
