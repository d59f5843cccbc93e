// The projection-parameter forms through the fake host: every cs_type opens
// its form from button 22 of the coordinate-system form; refused and
// accepted entries; the fields that follow an entry; the zone form by
// number, name and list row for both editions with its review; the two
// definitions of the oblique forms; the perspective's groups; the space
// oblique Mercator forms and the orbit review.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/geodesy.h"
#include "forms/param_form_kit.h"
#include "forms/prm_forms.h"
#include "forms/tests/subform_fixture.h"
#include "model/cs_types.h"
#include "model/oblique_params.h"
#include "model/persp_params.h"
#include "model/origin_params.h"
#include "model/som_params.h"
#include "qor/status_pforms.h"
#include "qor/status_proj_params.h"

namespace {

using namespace formstest;

// Drives the parameter forms as a user would, with simulated presses, radios, field entries and
// list picks, and then reads back gadgets and records. open_type() fills the working copy
// state_.cs with a type's defaults and opens the form, which edits its own copy,
// state_.subform_cs. Accept carries that copy into state_.cs, and cancel leaves state_.cs as it
// was when the form opened. The tests therefore look at the form's copy while the form is up and
// at the working copy after it closes. Those that go through several forms close each one before
// opening the next.
class PrmForms : public SubformTest {
 protected:
  // The working copy of the given type (with its defaults), then its form.
  forms_form open_type(std::int16_t type, std::int32_t label) {
    qor_status st = 0;
    // The local space system needs a 3-D design.
    if (type == CS_TYPE_LSR) state_.cs.dgn_hdr_info.is_3d = 1;
    // The selection itself changes state_.cs, so it has to come before open(); cs_as_opened() then
    // compares with the defaults and not with the type that was there before.
    QORselect_projection(type, &state_.cs, &st);
    EXPECT_TRUE(qor_ok(st)) << type << " " << std::hex << st;
    // The result is 0 when the form could not be shown, and the reason is then in the message
    // field of the parent form.
    return open(DEFCS_PARAMETERS, label);
  }
  // Expected texts come from the library's own formatter with the working copy's format settings,
  // so the tests do not depend on particular units or decimals. The status is dropped; if nothing
  // is written, the result is an empty string.
  std::string formatted(qor_text_kind kind, double v) const {
    char t[QOR_PARAM_TEXT_SIZE] = {};
    qor_status st = 0;
    QORformat_text_kind(kind, v, &state_.cs.fmt, t, &st);
    return t;
  }
};

// Each row pairs a cs_type with the label of the form it must open. Some types share a form: 1 and
// 3 both open 110, and 10 and 21 both open 109.
TEST_F(PrmForms, EveryTypeOpensItsFormAndCancelLeavesTheWorkingCopy) {
  const struct {
    std::int16_t type;
    std::int32_t label;
  } rows[] = {{1, 110},  {2, 106},  {3, 110},  {6, 108},  {8, 107},  {10, 109}, {13, 111},
              {14, 112}, {21, 109}, {22, 113}, {32, 114}, {33, 115}, {35, 116}, {36, 120},
              {37, 121}, {38, 122}, {39, 123}, {40, 125}, {43, 124}, {44, 119}, {45, 117},
              {47, 118}, {48, 126}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    forms_form f = open_type(r.type, r.label);
    ASSERT_NE(f, 0) << text(defcs_, GADGET_MESSAGE);
    EXPECT_FALSE(view(f, GADGET_HELP).visible);
    EXPECT_EQ(message(f), "");
    // prm_n closes only on accept, which copies nothing back.
    act(WINDOW_MSG_PRESS, r.label, r.type == 44 ? GADGET_ACCEPT : GADGET_CANCEL);
    EXPECT_EQ(forms_find_displayed(r.label), 0);
    // For type 44, which is closed with accept, this also proves that accept wrote nothing to the
    // working copy.
    EXPECT_TRUE(cs_as_opened());
    parent_back(DEFCS_PARAMETERS);
  }
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(PrmForms, ARefusedEntryShowsTheOldValueAndAcceptTakesTheGoodOnes) {
  forms_form f = open_type(CS_TYPE_LAMBERT, 106);
  ASSERT_NE(f, 0);
  const std::string lat0 = text(f, 52);
  // A latitude cannot go beyond 90 degrees, so 95 is refused, and the field goes back to the text
  // saved above.
  act(WINDOW_MSG_FIELD, 106, 52, "95");
  EXPECT_EQ(message(f), text_of(QOR_E_LAT0));
  EXPECT_EQ(text(f, 52), lat0);
  // The form's copy began as a copy of state_.cs, so equal bytes show that the refused entry left
  // no trace in any member.
  EXPECT_EQ(std::memcmp(&state_.subform_cs, &state_.cs, sizeof state_.cs), 0);
  act(WINDOW_MSG_FIELD, 106, 53, "33.5");
  // An entry may carry its own unit: 2 km is stored as 2000 and shown again in the form's own
  // format.
  act(WINDOW_MSG_FIELD, 106, 55, "2 km");
  EXPECT_EQ(message(f), text_of(QOR_S_SUCCESS));
  EXPECT_EQ(text(f, 55), formatted(qor_text_kind::proj_distance, 2000.0));
  EXPECT_TRUE(cs_as_opened()) << "only the form's copy changed";
  act(WINDOW_MSG_PRESS, 106, GADGET_ACCEPT);
  EXPECT_EQ(state_.cs.false_east, 2000.0);
  EXPECT_NEAR(state_.cs.prj.conic.stp1, 33.5 * M_PI / 180, 1e-15);
  // The refused latitude must not come through with the two good entries when accept copies the
  // record.
  EXPECT_EQ(state_.cs.lat0, opened_.lat0);
  parent_back(DEFCS_PARAMETERS);
}

TEST_F(PrmForms, DependentFieldsFollowTheirEntry) {
  // UTM: the hemisphere sets the false northing, the zone the meridian.
  forms_form f = open_type(CS_TYPE_UTM, 107);
  ASSERT_NE(f, 0);
  EXPECT_TRUE(view(f, 55).review);
  // Radio 58 is South and gives a false northing of 10,000,000 m; radio 11 is North and gives 0.
  act(WINDOW_MSG_RADIO, 107, 58);
  EXPECT_EQ(text(f, 56), formatted(qor_text_kind::proj_distance, 10000000.0));
  EXPECT_EQ(message(f), "") << "the hemisphere's status is not shown";
  act(WINDOW_MSG_RADIO, 107, 11);
  EXPECT_EQ(text(f, 56), formatted(qor_text_kind::proj_distance, 0.0));
  // UTM zones are 6 degrees wide, and the central meridian is 6 * zone - 183: for zone 33, 198 -
  // 183 = 15 degrees east.
  act(WINDOW_MSG_FIELD, 107, 21, "33");
  EXPECT_EQ(text(f, 51), formatted(qor_text_kind::longitude, 15 * M_PI / 180));
  // Zones run from 1 to 60, so 61 is the first number past the end.
  act(WINDOW_MSG_FIELD, 107, 21, "61");
  EXPECT_EQ(text(f, 21), "33") << "a refused zone shows the stored one";
  act(WINDOW_MSG_PRESS, 107, GADGET_CANCEL);
  // Mercator: scale factor and latitude of true scale follow each other.
  f = open_type(CS_TYPE_MERCATOR, 110);
  ASSERT_NE(f, 0);
  EXPECT_FALSE(view(f, 12).visible);
  act(WINDOW_MSG_FIELD, 110, 60, "30");
  // A reference, so the checks below read the form's copy as it stands after each entry.
  const cs_rec& s = state_.subform_cs;
  const double sn = std::sin(s.lat_t_s);
  // The scale on the equator that makes the scale true at latitude phi is cos(phi) / sqrt(1 - e^2
  // sin^2(phi)). On a sphere, 30 degrees would give 0.8660; the eccentricity raises this slightly.
  EXPECT_NEAR(s.srf, std::cos(s.lat_t_s) / std::sqrt(1 - s.ecc_sq * sn * sn), 1e-15);
  EXPECT_EQ(text(f, 57), formatted(qor_text_kind::scale_factor, s.srf));
  // The same relation backwards: a scale factor of 1 is reached only at the equator, so the
  // latitude of true scale becomes 0.
  act(WINDOW_MSG_FIELD, 110, 57, "1");
  EXPECT_EQ(text(f, 60), formatted(qor_text_kind::latitude, 0.0));
  act(WINDOW_MSG_PRESS, 110, GADGET_CANCEL);
  // Gauss-Krueger: the zone sets the meridian and the false easting.
  f = open_type(CS_TYPE_GAUSS_KRUGER, 124);
  // The zones are 3 degrees wide and the zone number leads the false easting: zone 4 gives the
  // meridian 4 * 3 = 12 degrees and 4 * 1,000,000 + 500,000 = 4,500,000 m.
  act(WINDOW_MSG_FIELD, 124, 12, "4");
  EXPECT_EQ(text(f, 55), formatted(qor_text_kind::proj_distance, 4500000.0));
  EXPECT_EQ(text(f, 51), formatted(qor_text_kind::longitude, 12 * M_PI / 180));
  act(WINDOW_MSG_PRESS, 124, GADGET_CANCEL);
  // IMW polyconic: the sheet's parallels follow the origin.
  f = open_type(CS_TYPE_IMW_POLYCONIC, 120);
  // A sheet covers 4 degrees of latitude, so an origin at 44 puts the other parallel at 48.
  act(WINDOW_MSG_FIELD, 120, 52, "44");
  EXPECT_EQ(text(f, 54), formatted(qor_text_kind::latitude, 48 * M_PI / 180));
  act(WINDOW_MSG_PRESS, 120, GADGET_CANCEL);
  EXPECT_TRUE(cs_as_opened());
}

TEST_F(PrmForms, StereographicAspectAndTheParallelOfTypeThirtyNineFollowTheOrigin) {
  forms_form f = open_type(CS_TYPE_STEREOGRAPHIC, 113);
  ASSERT_NE(f, 0);
  // An origin between equator and pole gives the oblique aspect; the 90 entered next is exactly
  // the pole, and the two groups of gadgets change places.
  act(WINDOW_MSG_FIELD, 113, 52, "40");
  EXPECT_TRUE(view(f, 18).visible) << "oblique";
  EXPECT_FALSE(view(f, 24).visible);
  act(WINDOW_MSG_FIELD, 113, 52, "90");
  EXPECT_FALSE(view(f, 18).visible) << "polar";
  EXPECT_TRUE(view(f, 24).visible);
  EXPECT_EQ(text(f, 57), formatted(qor_text_kind::scale_factor, state_.subform_cs.srf));
  EXPECT_EQ(text(f, 60), formatted(qor_text_kind::latitude, state_.subform_cs.lat_t_s));
  act(WINDOW_MSG_PRESS, 113, GADGET_CANCEL);
  f = open_type(CS_TYPE_EQUIRECT_STP, 123);
  ASSERT_NE(f, 0);
  EXPECT_FALSE(view(f, GADGET_5).visible);
  // The parallel goes in first, as a positive 30, so that the southern origin entered next has a
  // sign to turn.
  act(WINDOW_MSG_FIELD, 123, 53, "30");
  act(WINDOW_MSG_FIELD, 123, 52, "-10");
  EXPECT_EQ(text(f, 53), formatted(qor_text_kind::latitude, state_.subform_cs.prj.t39.stp));
  EXPECT_LT(state_.subform_cs.prj.t39.stp, 0.0) << "the parallel takes the sign of lat0";
  act(WINDOW_MSG_PRESS, 123, GADGET_CANCEL);
  EXPECT_TRUE(cs_as_opened());
}

TEST_F(PrmForms, AReviewWhoseFormCannotBeLoadedShowsTheCode) {
  forms_form f = open_type(CS_TYPE_SPCS83, 109);
  ASSERT_NE(f, 0);
  // The review is opened by a direct call here and not by a press, so the button has to be set by
  // hand for the check that a failure springs it back.
  forms_set_gadget_on(f, 22);
  EXPECT_FALSE(QORopen_prm_review(&QORzone_review, f, &state_, 22, 108, "missing.frm",
                                  QORprm_c_notify, QORprm_c_review_init));
  EXPECT_EQ(message(f), text_of(QOR_E_NO_PRM_FORM));
  EXPECT_FALSE(on(f, 22));
  // The failed open must leave no handle behind: 0 stands for no review, and the cancel below
  // still has to close the zone form without trouble.
  EXPECT_EQ(QORzone_review.form, 0);
  act(WINDOW_MSG_PRESS, 109, GADGET_CANCEL);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(PrmForms, FixedSystemsCannotBeChanged) {
  forms_form f = open_type(CS_TYPE_UK_NATIONAL_GRID, 108);
  ASSERT_NE(f, 0);
  // These fields are for display only, and accept is dimmed, so the fixed parameters cannot be
  // edited or taken over.
  for (const std::int32_t g : {51, 52, 55, 56, 57}) EXPECT_TRUE(view(f, g).review) << g;
  EXPECT_FALSE(view(f, GADGET_ACCEPT).sensitive);
  act(WINDOW_MSG_PRESS, 108, GADGET_CANCEL);
  // UPS: the South pole opens on the South radio.
  f = open_type(CS_TYPE_UPS, 115);
  act(WINDOW_MSG_RADIO, 115, 58);
  EXPECT_EQ(text(f, 52), formatted(qor_text_kind::latitude, -M_PI / 2));
  act(WINDOW_MSG_PRESS, 115, GADGET_ACCEPT);
  ASSERT_LT(state_.cs.lat0, 0.0);
  // open() and not open_type(), which would select the type again and replace the accepted South
  // pole with the defaults.
  f = open(DEFCS_PARAMETERS, 115);
  EXPECT_TRUE(on(f, 58));
  EXPECT_FALSE(on(f, 11));
  act(WINDOW_MSG_PRESS, 115, GADGET_CANCEL);
  // A North pole stored a rounding away from pi/2 still opens on North.
  state_.cs.lat0 = 1.5707963267948;
  // The stored value is about 1e-13 below pi/2, so a test for exact equality with the pole would
  // miss it.
  f = open(DEFCS_PARAMETERS, 115);
  EXPECT_TRUE(on(f, 11));
  act(WINDOW_MSG_PRESS, 115, GADGET_CANCEL);
  // NZ map grid: accept does nothing, cancel closes.
  f = open_type(CS_TYPE_NZ_MAP_GRID, 112);
  EXPECT_FALSE(view(f, GADGET_ACCEPT).sensitive);
  act(WINDOW_MSG_PRESS, 112, GADGET_CANCEL);
  EXPECT_EQ(forms_find_displayed(112), 0);
}

// ---- the zone form --------------------------------------------------------------------------

TEST_F(PrmForms, ZoneByNumberNameAndListRowInBothEditions) {
  // The zones used here have the same numbers and names in both editions, so one body serves for
  // both.
  for (const std::int16_t type : {CS_TYPE_SPCS27, CS_TYPE_SPCS83}) {
    SCOPED_TRACE(type);
    forms_form f = open_type(type, 109);
    ASSERT_NE(f, 0);
    act(WINDOW_MSG_FIELD, 109, 12, "101");
    EXPECT_EQ(text(f, 13), "Alabama East");
    EXPECT_EQ(text(f, 15), "Transverse Mercator");
    // Starts at -1, which is no row, so a call that sets nothing cannot pass for row 0. The row is
    // kept for the pick further down.
    std::int32_t row = -1;
    forms_get_field_active_row(f, 17, &row, nullptr);
    EXPECT_EQ(text(f, 17, row), "101");
    // The same row by name.
    act(WINDOW_MSG_FIELD, 109, 13, "Arkansas North");
    EXPECT_EQ(state_.subform_cs.variant, 301);
    EXPECT_EQ(text(f, 12), "301");
    EXPECT_EQ(text(f, 15), "Lambert Conformal Conic");
    std::int32_t by_name = -1;
    forms_get_field_active_row(f, 17, &by_name, nullptr);
    // Going to 101 first moves the active row away from 301. Without this step the row found by
    // name would still be active, and the comparison would prove nothing.
    act(WINDOW_MSG_FIELD, 109, 12, "101");
    act(WINDOW_MSG_FIELD, 109, 12, "301");
    std::int32_t by_number = -1;
    forms_get_field_active_row(f, 17, &by_number, nullptr);
    EXPECT_EQ(by_name, by_number);
    // A row picked from the list.
    act(WINDOW_MSG_PICK, 109, 17, "", row);
    EXPECT_EQ(state_.subform_cs.variant, 101);
    EXPECT_EQ(text(f, 13), "Alabama East");
    // Refusals keep the zone.
    act(WINDOW_MSG_FIELD, 109, 13, "Atlantis");
    EXPECT_EQ(message(f), text_of(QOR_E_ZONE));
    EXPECT_EQ(state_.subform_cs.variant, 101);
    act(WINDOW_MSG_FIELD, 109, 12, "9999");
    // Number and name show the same zone, so after a refusal both must still agree with the stored
    // 101.
    EXPECT_EQ(text(f, 12), "101");
    EXPECT_EQ(text(f, 13), "Alabama East");
    act(WINDOW_MSG_PRESS, 109, GADGET_ACCEPT);
    EXPECT_EQ(state_.cs.variant, 101);
    // The projection comes with the zone: 101 is a Transverse Mercator zone, where 301 would give
    // a Lambert one.
    EXPECT_EQ(state_.cs.proj_alg, CS_TYPE_TRANSV_MERCATOR);
  }
}

TEST_F(PrmForms, AZoneReviewIsOneAtATimeAndGoesWithTheZoneForm) {
  forms_form f = open_type(CS_TYPE_SPCS83, 109);
  ASSERT_NE(f, 0);
  act(WINDOW_MSG_FIELD, 109, 12, "101");
  // The review uses the parameter form of the zone's own projection, filled in and locked: 108 for
  // this Transverse Mercator zone, 111 for the oblique one below.
  act(WINDOW_MSG_PRESS, 109, 22);
  forms_form review = forms_find_displayed(108);
  ASSERT_NE(review, 0) << message(f);
  for (const std::int32_t g : {51, 52, 55, 56, 57}) EXPECT_TRUE(view(review, g).review) << g;
  EXPECT_FALSE(view(review, GADGET_ACCEPT).sensitive);
  // The scale on this zone's central meridian is reduced by 1 part in 25,000: 1 - 0.00004 =
  // 0.99996.
  EXPECT_EQ(text(review, 57), formatted(qor_text_kind::scale_factor, 0.99996));
  // Cancel of the review springs the zone form's button back.
  act(WINDOW_MSG_PRESS, 108, GADGET_CANCEL);
  EXPECT_EQ(forms_find_displayed(108), 0);
  EXPECT_FALSE(on(f, 22));
  // An oblique zone shows the azimuth form; a second press replaces it.
  act(WINDOW_MSG_FIELD, 109, 12, "5001");
  act(WINDOW_MSG_PRESS, 109, 22);
  // If the second press left the first review up, a form 111 would still be found after the zone
  // form has closed.
  act(WINDOW_MSG_PRESS, 109, 22);
  review = forms_find_displayed(111);
  ASSERT_NE(review, 0) << message(f);
  EXPECT_TRUE(on(review, 11));
  EXPECT_FALSE(view(review, 66).visible);
  EXPECT_FALSE(view(review, 12).sensitive);
  EXPECT_EQ(text(review, 63), formatted(qor_text_kind::angle, 323.130102361111 * M_PI / 180));
  // The zone form's close takes the review with it.
  act(WINDOW_MSG_PRESS, 109, GADGET_CANCEL);
  EXPECT_EQ(forms_find_displayed(111), 0);
  EXPECT_EQ(forms_find_displayed(109), 0);
  EXPECT_TRUE(cs_as_opened());
  EXPECT_TRUE(notes().empty()) << notes().front();
}

// ---- the forms with two definitions -----------------------------------------------------------

TEST_F(PrmForms, ObliqueMercatorDefinitionsConvertToEachOther) {
  forms_form f = open_type(CS_TYPE_OBLIQUE_MERCATOR, 111);
  ASSERT_NE(f, 0);
  act(WINDOW_MSG_RADIO, 111, 11);
  act(WINDOW_MSG_FIELD, 111, 64, "-100");
  act(WINDOW_MSG_FIELD, 111, 65, "40");
  act(WINDOW_MSG_FIELD, 111, 63, "30");
  ASSERT_EQ(message(f), text_of(QOR_S_SUCCESS));
  // A reference to the live copy: it follows each entry, and the test also writes through it to
  // put the two points on one spot.
  cs_rec& s = state_.subform_cs;
  ASSERT_EQ(s.variant, 1);
  // To the two-point form: with point 2 on point 1 the points do not define
  // it, so point 2 goes 1000 m from point 1 along the azimuth, which stays.
  s.prj.omerc_2pt.lon2 = s.prj.omerc_2pt.lon1;
  s.prj.omerc_2pt.lat2 = s.prj.omerc_2pt.lat1;
  act(WINDOW_MSG_RADIO, 111, 12);
  EXPECT_TRUE(view(f, 66).visible);
  EXPECT_TRUE(view(f, 63).review);
  double az1 = 0, az2 = 0, dist = 0;
  qor_status st = 0;
  QORgeodesic_inv(&s, {s.prj.omerc_2pt.lon1, s.prj.omerc_2pt.lat1, 0},
                  {s.prj.omerc_2pt.lon2, s.prj.omerc_2pt.lat2, 0}, &az1, &az2, &dist, &st);
  // The inverse geodesic measures the line between the two stored points independently of the
  // form: 1000 m long, leaving point 1 at 30 degrees.
  EXPECT_NEAR(dist, 1000.0, 1e-6);
  EXPECT_NEAR(az1, 30 * M_PI / 180, 1e-9);
  EXPECT_EQ(text(f, 63), formatted(qor_text_kind::angle, 30 * M_PI / 180));
  // The centre latitude makes it the two-point form, with its own azimuth.
  act(WINDOW_MSG_FIELD, 111, 62, "40");
  EXPECT_EQ(message(f), text_of(QOR_S_SUCCESS));
  EXPECT_EQ(s.variant, 2);
  EXPECT_EQ(text(f, 63), formatted(qor_text_kind::angle, s.prj.omerc_2pt.az));
  const double two_point_az = s.prj.omerc_2pt.az;
  // 1e-4 radians is about 0.006 degrees, far wider than the 1e-9 above, because this azimuth is
  // worked out anew from the points and is not the 30 that was entered.
  EXPECT_NEAR(two_point_az, 30 * M_PI / 180, 1e-4) << "the azimuth of the short line";
  // Back to the azimuth form with the derived azimuth.
  act(WINDOW_MSG_RADIO, 111, 11);
  EXPECT_EQ(s.variant, 1);
  EXPECT_FALSE(view(f, 66).visible);
  EXPECT_FALSE(view(f, 63).review);
  // Compared exactly: the derived azimuth is carried over as it is, not computed again.
  EXPECT_EQ(s.prj.omerc_az.az, two_point_az);
  // A refused azimuth shows the one stored.
  act(WINDOW_MSG_FIELD, 111, 63, "90");
  EXPECT_EQ(message(f), text_of(QOR_E_AZIMUTH));
  EXPECT_EQ(s.prj.omerc_az.az, two_point_az);
  act(WINDOW_MSG_PRESS, 111, GADGET_CANCEL);
  EXPECT_TRUE(cs_as_opened());
}

TEST_F(PrmForms, LocalSpaceAndObliqueLambertSwapTheirDerivedValues) {
  forms_form f = open_type(CS_TYPE_LSR, 114);
  ASSERT_NE(f, 0);
  // Starting from the azimuth choice makes the field hidden first, so the next press has to bring
  // it back.
  act(WINDOW_MSG_RADIO, 114, 12);
  EXPECT_FALSE(view(f, 64).visible);
  act(WINDOW_MSG_RADIO, 114, 61);
  EXPECT_TRUE(view(f, 64).visible);
  EXPECT_TRUE(view(f, 63).review);
  // Origin and point 1 are both at 10 east, 50 north; point 2 is 0.01 degrees further east on the
  // same parallel.
  for (const auto& [g, t] : {std::pair{51, "10"}, {52, "50"}, {64, "10"}, {65, "50"},
                              {66, "10.01"}, {67, "50"}}) {
    act(WINDOW_MSG_FIELD, 114, g, t);
    // Checked after each entry, since the points are incomplete until the last one and the steps
    // in between must be accepted too.
    EXPECT_EQ(message(f), text_of(QOR_S_SUCCESS)) << g;
  }
  const cs_rec& s = state_.subform_cs;
  EXPECT_EQ(text(f, 63), formatted(qor_text_kind::angle, s.type_prm.lsr.Az));
  // A geodesic between two points on a parallel leaves slightly to the pole side of east, here by
  // half of 0.01 * sin(50), about 0.004 degrees or 7e-5 radians, well inside the tolerance.
  EXPECT_NEAR(s.type_prm.lsr.Az, M_PI / 2, 1e-3) << "about east";
  act(WINDOW_MSG_PRESS, 114, GADGET_CANCEL);
  f = open_type(CS_TYPE_OBLIQUE_LAMBERT, 121);
  ASSERT_NE(f, 0);
  const std::string az = text(f, 63), p1 = text(f, 64);
  act(WINDOW_MSG_FIELD, 121, 51, "5");
  // Which of the two is derived depends on the definition the defaults use, so a change in either
  // one is enough.
  EXPECT_TRUE(text(f, 63) != az || text(f, 64) != p1) << "the derived one follows the origin";
  act(WINDOW_MSG_PRESS, 121, GADGET_CANCEL);
  EXPECT_TRUE(cs_as_opened());
}

TEST_F(PrmForms, ChamberlinShowsItsControlPointsAndRefusesABadTriangle) {
  forms_form f = open_type(CS_TYPE_CHAMBERLIN, 122);
  ASSERT_NE(f, 0) << text(defcs_, GADGET_MESSAGE);
  // These six fields are computed from the control points and cannot be typed into; an empty one
  // would mean the values were not worked out before the form was shown.
  for (const std::int32_t g : {40, 41, 42, 43, 44, 45}) {
    EXPECT_TRUE(view(f, g).review);
    EXPECT_NE(text(f, g), "") << g;
  }
  const std::string e1 = text(f, 40);
  act(WINDOW_MSG_FIELD, 122, 64, "-101");
  EXPECT_NE(text(f, 40), e1) << "the eastings follow the points";
  act(WINDOW_MSG_PRESS, 122, GADGET_CANCEL);
  // Three points on one spot: the initialiser fails, nothing is shown and
  // the working copy stays.
  cs_tp_chamtri& c = state_.cs.type_prm.chamtri;
  // Written straight into the working copy, because the bad triangle must be there before the form
  // opens. The open below uses open(), since open_type() would bring the defaults back.
  c.lam2 = c.lam3 = c.lam1;
  c.phi2 = c.phi3 = c.phi1;
  // Taken after the points were changed, so the comparison shows what the failed open did and not
  // what the test did.
  const cs_rec before = state_.cs;
  EXPECT_EQ(open(DEFCS_PARAMETERS, 122), 0);
  EXPECT_NE(text(defcs_, GADGET_MESSAGE), "");
  EXPECT_EQ(std::memcmp(&before, &state_.cs, sizeof before), 0);
  EXPECT_FALSE(on(defcs_, DEFCS_PARAMETERS));
}

// ---- perspective ------------------------------------------------------------------------------

TEST_F(PrmForms, PerspectiveGroupsFollowTheirChoices) {
  forms_form f = open_type(CS_TYPE_PERSPECTIVE, 125);
  ASSERT_NE(f, 0) << text(defcs_, GADGET_MESSAGE);
  act(WINDOW_MSG_RADIO, 125, 58);
  EXPECT_TRUE(view(f, 109).sensitive);
  EXPECT_TRUE(view(f, 46).visible);
  EXPECT_TRUE(view(f, 40).visible);
  EXPECT_FALSE(view(f, 79).visible);
  act(WINDOW_MSG_RADIO, 125, 110);
  EXPECT_EQ(state_.subform_cs.type_prm.persp.ang_orient_type, 1);
  EXPECT_TRUE(view(f, 84).visible);
  EXPECT_FALSE(view(f, 64).visible);
  // Dimming group 109 is not enough: the choice made under it must also return to 0, or the copy
  // would keep an orientation type whose fields are no longer shown.
  act(WINDOW_MSG_RADIO, 125, 31);
  EXPECT_EQ(state_.subform_cs.type_prm.persp.ang_orient_type, 0) << "rotations with geographic";
  EXPECT_FALSE(view(f, 109).sensitive);
  EXPECT_TRUE(view(f, 64).visible);
  EXPECT_TRUE(view(f, 79).visible);
  act(WINDOW_MSG_RADIO, 125, 116);
  EXPECT_TRUE(view(f, 87).visible);
  EXPECT_FALSE(view(f, 15).visible);
  // Choice 116 swapped field 15 for 87; after 117, field 15 must show the focal length held in the
  // form's copy.
  act(WINDOW_MSG_RADIO, 125, 117);
  char want[QOR_PARAM_TEXT_SIZE];
  qor_status st = 0;
  QORformat_persp_foc_lgh(&state_.subform_cs, want, &st);
  EXPECT_EQ(text(f, 15), want);
  act(WINDOW_MSG_PRESS, 125, GADGET_CANCEL);
  EXPECT_TRUE(cs_as_opened());
}

// ---- space oblique Mercator -------------------------------------------------------------------

TEST_F(PrmForms, OrbitPeriodsFollowEachOther) {
  forms_form f = open_type(CS_TYPE_SOM, 118);
  ASSERT_NE(f, 0);
  act(WINDOW_MSG_FIELD, 118, 101, "1440");
  act(WINDOW_MSG_FIELD, 118, 103, "0.0686");
  char want[32];
  // Field 102 was not typed in: it has to follow from the entries in 101 and 103, and it shows the
  // stored P2 with ten decimals.
  std::snprintf(want, sizeof want, "%.10f", state_.subform_cs.type_prm.som.P2);
  EXPECT_EQ(text(f, 102), want);
  // Simpson's rule takes its intervals in pairs and so needs an odd number of points. An even 40
  // is not refused but raised to 41, with an informational message.
  act(WINDOW_MSG_FIELD, 118, 109, "40");
  EXPECT_EQ(state_.subform_cs.type_prm.som.simpson, 41);
  EXPECT_EQ(message(f), text_of(QOR_I_SOM_SIMPSON_ODD));
  act(WINDOW_MSG_RADIO, 118, 58);
  EXPECT_EQ(state_.subform_cs.type_prm.som.som_hemi, 1);
  act(WINDOW_MSG_PRESS, 118, GADGET_ACCEPT);
  EXPECT_EQ(state_.cs.type_prm.som.som_hemi, 1);
  // Opened again without selecting the type, so the radio has to be set from the accepted
  // som_hemi.
  f = open(DEFCS_PARAMETERS, 118);
  EXPECT_TRUE(on(f, 58));
}

TEST_F(PrmForms, SatelliteEntriesAndTheOrbitReview) {
  forms_form f = open_type(CS_TYPE_SOM_SATELLITE, 126);
  ASSERT_NE(f, 0) << text(defcs_, GADGET_MESSAGE);
  const std::string stored = text(f, 110);
  ASSERT_NE(stored, "");
  act(WINDOW_MSG_FIELD, 126, 110, "Sputnik");
  EXPECT_EQ(message(f), text_of(QOR_E_SOM_SATELLITE));
  EXPECT_EQ(text(f, 110), stored) << "the stored satellite again";
  // The row number itself is stored as the satellite, so row 4 gives satellite 4.
  act(WINDOW_MSG_PICK, 126, 110, "", 4);
  const std::string picked = list_text(f, 110, 4);
  EXPECT_EQ(text(f, 110), picked);
  EXPECT_EQ(state_.subform_cs.type_prm.som.satellite, 4);
  act(WINDOW_MSG_FIELD, 126, 111, "10");
  act(WINDOW_MSG_PRESS, 126, 113);
  forms_form review = forms_find_displayed(118);
  ASSERT_NE(review, 0) << message(f);
  // This button springs back as soon as the review is up, unlike button 22 of the zone form, which
  // is released when its review closes.
  EXPECT_FALSE(on(f, 113));
  EXPECT_TRUE(view(review, 101).review);
  EXPECT_FALSE(view(review, GADGET_ACCEPT).sensitive);
  char want[32];
  // The review shows P2 with twelve decimals, where the entry form shows ten.
  std::snprintf(want, sizeof want, "%.12f", state_.subform_cs.type_prm.som.P2);
  EXPECT_EQ(text(review, 102), want);
  // A second review replaces the first; the satellite form's close takes it.
  act(WINDOW_MSG_PRESS, 126, 113);
  act(WINDOW_MSG_PRESS, 126, GADGET_ACCEPT);
  // Accept, like cancel on the zone form, must leave no review open without the form it belongs
  // to.
  EXPECT_EQ(forms_find_displayed(118), 0);
  EXPECT_EQ(state_.cs.type_prm.som.satellite, 4);
  EXPECT_EQ(state_.cs.type_prm.som.path, 10);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

}  // namespace
