// The detail sub-forms of the coordinate-system form through the fake host:
// each opened by its button, entries refused and accepted on the sub-form's
// copy, the fields that follow an entry, accept into the working copy and
// cancel leaving it bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "forms/detail_forms.h"
#include "model/catalogues.h"
#include "model/cs_types.h"
#include "forms/tests/subform_fixture.h"
#include "model/sphere_params.h"
#include "qor/status_pforms.h"

namespace {

using namespace formstest;

using DetailForms = SubformTest;

// Follows one copy of the coordinate system through refused and accepted entries: the radio
// buttons decide which fields show and which are review-only, and the working copy changes at
// accept alone.
TEST_F(DetailForms, SphereModelShowsTheFieldsOfEachModel) {
  forms_form f = open(DEFCS_SPHMDL, 203);
  ASSERT_NE(f, 0);
  EXPECT_FALSE(view(defcs_, GADGET_ACCEPT).sensitive) << "the opener waits";
  EXPECT_FALSE(view(f, GADGET_HELP).visible);
  EXPECT_FALSE(view(f, GADGET_5).visible);
  // The button that should be on is worked out from the record, not fixed to the sample: the
  // gadget is 76 less the model number, so model 3 is button 73 and model 4 is button 72.
  EXPECT_TRUE(on(f, 76 - state_.cs.spher_model));
  EXPECT_TRUE(view(f, 71).review);
  act(WINDOW_MSG_RADIO, 203, 72);  // keyed radius
  EXPECT_EQ(state_.subform_cs.spher_model, SPHER_MODEL_KEYED);
  EXPECT_FALSE(view(f, 71).review);
  EXPECT_FALSE(view(f, 70).visible);
  act(WINDOW_MSG_FIELD, 203, 71, "6371000");
  EXPECT_EQ(state_.subform_cs.R, 6371000.0);
  // A refused radius has three effects to check: the message is no longer the success text, the
  // stored radius stays, and the field is rewritten from it. The last is a prefix test, so
  // decimals or a unit after 6371000 do not matter.
  act(WINDOW_MSG_FIELD, 203, 71, "-5");
  EXPECT_NE(message(f), text_of(QOR_S_SUCCESS));
  EXPECT_EQ(state_.subform_cs.R, 6371000.0) << "refused";
  EXPECT_EQ(text(f, 71).rfind("6371000", 0), 0u) << text(f, 71);
  act(WINDOW_MSG_RADIO, 203, 73);  // Gaussian sphere
  EXPECT_TRUE(view(f, 70).visible);
  EXPECT_TRUE(view(f, 28).visible);
  EXPECT_TRUE(view(f, 71).review);
  act(WINDOW_MSG_FIELD, 203, 70, "45");
  // A reference, so the checks that follow read whatever the latest entry left in the sub-form's
  // copy.
  const cs_rec& s = state_.subform_cs;
  // The Gaussian radius sqrt(M N) at 45 degrees.
  const double e2 = s.ecc_sq, sn = std::sin(s.gauss_lat);
  // With M = a(1 - e2)/w^1.5 and N = a/w^0.5, where w = 1 - e2 sin^2, the root of the product is a
  // sqrt(1 - e2)/w. At 45 degrees sin^2 is 0.5, so w is 1 - e2/2.
  const double gauss = s.a * std::sqrt(1 - e2) / (1 - e2 * sn * sn);
  EXPECT_NEAR(s.R, gauss, 1e-6);
  char want[QOR_PARAM_TEXT_SIZE];
  qor_status st = 0;
  // Formatted with the copy's own units and precision, so the comparison does not depend on how
  // the sample displays distances.
  QORformat_distance(s.R, &s.fmt, want, &st);
  EXPECT_EQ(text(f, 71), want) << "the radius follows the latitude";
  EXPECT_TRUE(cs_as_opened()) << "only the sub-form's copy changed";
  // Taken by value before accept, so the check on the working copy does not lean on the sub-form's
  // copy after the form has closed.
  const double r = s.R;
  act(WINDOW_MSG_PRESS, 203, GADGET_ACCEPT);
  EXPECT_EQ(forms_find_displayed(203), 0);
  EXPECT_EQ(state_.cs.R, r);
  EXPECT_EQ(state_.cs.spher_model, SPHER_MODEL_GAUSSIAN);
  parent_back(DEFCS_SPHMDL);
}

TEST_F(DetailForms, CancelLeavesTheWorkingCopyBitForBit) {
  // Each form, an entry it takes, then cancel.
  const struct {
    // With typed text the entry goes to a field; with null text and a gadget it sets a radio
    // button; with gadget 0 the form is opened and cancelled without an entry.
    std::int32_t button, label, gadget;
    const char* typed;
  } cases[] = {{DEFCS_SPHMDL, 203, 72, nullptr},
               {DEFCS_CSDESC, 202, 20, "changed"},
               {DEFCS_VD_HGT, 104, 14, nullptr},
               {DEFCS_UNIT_F, 105, 92, "3"},
               {DEFCS_E_PRM, 102, 0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    forms_form f = open(c.button, c.label);
    ASSERT_NE(f, 0);
    if (c.typed)
      act(WINDOW_MSG_FIELD, c.label, c.gadget, c.typed);
    else if (c.gadget)
      act(WINDOW_MSG_RADIO, c.label, c.gadget);
    // The two sides must differ: "copies are equal" against "an entry was made". Radio 72 needs
    // unequal copies, gadget 0 needs equal ones. Without this, an entry that did nothing would let
    // the cancel check pass for no reason.
    EXPECT_NE(std::memcmp(&state_.subform_cs, &state_.cs, sizeof state_.cs) == 0, c.gadget != 0);
    act(WINDOW_MSG_PRESS, c.label, GADGET_CANCEL);
    EXPECT_EQ(forms_find_displayed(c.label), 0);
    EXPECT_TRUE(cs_as_opened());
    parent_back(c.button);
  }
  EXPECT_TRUE(notes().empty()) << notes().front();
}

// The second row starts at index 39, so "short" (5 characters) is padded with 34 blanks before it.
// The transformation form in dt_forms_test.cpp splits its description at index 40 instead; the two
// widths must not be mixed up.
TEST_F(DetailForms, DescriptionKeepsItsSecondRowAtCharacterForty) {
  forms_form f = open(DEFCS_CSDESC, 202);
  ASSERT_NE(f, 0);
  act(WINDOW_MSG_FIELD, 202, 20, "short");
  act(WINDOW_MSG_FIELD, 202, 20, "second row", 1);
  EXPECT_EQ(std::string(state_.subform_cs.description),
            std::string("short") + std::string(34, ' ') + "second row");
  EXPECT_EQ(text(f, 20, 0), "short" + std::string(34, ' '));
  EXPECT_EQ(text(f, 20, 1), "second row");
  act(WINDOW_MSG_PRESS, 202, GADGET_ACCEPT);
  EXPECT_EQ(std::string(state_.cs.description).substr(39), "second row");
  // Opened again: the two rows come from the stored text.
  f = open(DEFCS_CSDESC, 202);
  EXPECT_EQ(text(f, 20, 1), "second row");
}

// The UTM case comes first, where both the field and accept are insensitive; the projection is
// then changed to one whose offset can be edited.
TEST_F(DetailForms, PrimeMeridianFixedByTheZoneIsReadOnlyAndOpeningRoundsNothing) {
  ASSERT_EQ(state_.cs.cs_type, CS_TYPE_UTM);
  forms_form f = open(DEFCS_GRNOFF, 103);
  ASSERT_NE(f, 0);
  EXPECT_FALSE(view(f, 69).sensitive);
  EXPECT_FALSE(view(f, GADGET_ACCEPT).sensitive);
  act(WINDOW_MSG_PRESS, 103, GADGET_CANCEL);
  // A projection that takes an offset: one the display precision would round.
  projection("Transverse Mercator");
  qor_status st = 0;
  // More digits than the form displays. If opening keyed the shown text back into the copy, the
  // value would be rounded and the byte comparison below would fail.
  QORset_grnwich_offset(0.0412345678901234, &state_.cs, &st);
  ASSERT_TRUE(qor_ok(st));
  f = open(DEFCS_GRNOFF, 103);
  ASSERT_NE(f, 0);
  EXPECT_TRUE(view(f, 69).sensitive);
  EXPECT_EQ(std::memcmp(&state_.subform_cs, &state_.cs, sizeof state_.cs), 0)
      << "opening keyed nothing into a copy";
  act(WINDOW_MSG_PRESS, 103, GADGET_CANCEL);
  EXPECT_EQ(state_.cs.grnwich_offset, 0.0412345678901234);
  f = open(DEFCS_GRNOFF, 103);
  act(WINDOW_MSG_FIELD, 103, 69, "2.5");
  act(WINDOW_MSG_PRESS, 103, GADGET_ACCEPT);
  // The entry is in degrees and the record in radians: 2.5 degrees is about 0.0436332.
  EXPECT_NEAR(state_.cs.grnwich_offset, 2.5 * M_PI / 180, 1e-15);
}

TEST_F(DetailForms, HeightsFormOpensForEveryUndulationModel) {
  // EGM96 (model 3) is in the catalogue: the form opens with no constant.
  char text3[QOR_PARAM_TEXT_SIZE] = "3";
  qor_status st = 0;
  QORkey_in_undl_model(text3, &state_.cs, &st);
  ASSERT_EQ(state_.cs.undul_model, UNDL_MODEL_EGM96) << std::hex << st;
  forms_form f = open(DEFCS_VD_HGT, 104);
  ASSERT_NE(f, 0);
  EXPECT_FALSE(view(f, 78).visible);
  EXPECT_FALSE(view(f, 24).visible);
  // The selected list row and the text in the field must name the same thing; this is checked for
  // both lists of the form.
  EXPECT_EQ(list_text(f, 20, selected_row(f, 20)), text(f, 20));
  EXPECT_EQ(list_text(f, 21, selected_row(f, 21)), text(f, 21));
  act(WINDOW_MSG_FIELD, 104, 20, "Constant undulation");
  EXPECT_EQ(state_.subform_cs.undul_model, UNDL_MODEL_CONSTANT);
  EXPECT_TRUE(view(f, 78).visible);
  act(WINDOW_MSG_FIELD, 104, 78, "31.5");
  EXPECT_EQ(state_.subform_cs.undulation, 31.5);
  EXPECT_EQ(message(f), "") << "the constant's status is not shown";
  act(WINDOW_MSG_FIELD, 104, 20, "No Such Model");
  EXPECT_EQ(state_.subform_cs.undul_model, UNDL_MODEL_CONSTANT);
  EXPECT_EQ(text(f, 20), "Constant undulation");
  act(WINDOW_MSG_PICK, 104, 20, "", 2);
  EXPECT_EQ(state_.subform_cs.undul_model, UNDL_MODEL_GRID);
  EXPECT_FALSE(view(f, 78).visible);
  // The button depends on the type held now, and the resulting type is read back instead of
  // assumed, so the accept check compares with what the radio really stored.
  act(WINDOW_MSG_RADIO, 104, state_.subform_cs.heights_type == 1 ? 14 : 11);
  const std::int16_t heights = state_.subform_cs.heights_type;
  act(WINDOW_MSG_PRESS, 104, GADGET_ACCEPT);
  EXPECT_EQ(state_.cs.undul_model, UNDL_MODEL_GRID);
  EXPECT_EQ(state_.cs.heights_type, heights);
}

TEST_F(DetailForms, DisplayUnitsChoicesPrecisionsAndUnits) {
  forms_form f = open(DEFCS_UNIT_F, 105);
  ASSERT_NE(f, 0);
  // The style sits in bits 1 to 4 of geo_order and another choice in bit 0. Style 3 with bit 0 set
  // is 7: 7 >> 1 is 3 and 7 & 1 is 1. The style texts have status codes 8 apart, hence the factor.
  EXPECT_EQ(text(f, 26), text_of(QOR_T_STYLE_0 + 8u * ((state_.cs.fmt.geo_order >> 1) & 15)));
  EXPECT_EQ(text(f, 94), state_.cs.fmt.slot_name[0]);
  EXPECT_EQ(list_text(f, 91, selected_row(f, 91)), state_.cs.fmt.slot_name[1]);
  const cs_fmt_rec& fmt = state_.subform_cs.fmt;
  act(WINDOW_MSG_PICK, 105, 26, "", 3);
  EXPECT_EQ((fmt.geo_order >> 1) & 15, 3);
  act(WINDOW_MSG_PICK, 105, 75, "", 1);
  EXPECT_EQ(fmt.geo_order & 1, 1);
  EXPECT_EQ((fmt.geo_order >> 1) & 15, 3) << "the other bits kept";
  act(WINDOW_MSG_PICK, 105, 44, "", 1);
  EXPECT_EQ(fmt.proj_order, 1);
  const std::int16_t prec = fmt.proj_prec;
  // 17 is out of range, so the old precision stays and is shown again. The later " 2 " is taken
  // despite its blanks, and the field is rewritten as plain "2".
  act(WINDOW_MSG_FIELD, 105, 89, "17");
  EXPECT_EQ(message(f), text_of(QOR_E_FMT_PREC));
  EXPECT_EQ(fmt.proj_prec, prec);
  EXPECT_EQ(text(f, 89), std::to_string(prec));
  act(WINDOW_MSG_FIELD, 105, 89, " 2 ");
  EXPECT_EQ(fmt.proj_prec, 2);
  EXPECT_EQ(text(f, 89), "2");
  // A string copy is needed: fmt refers to the live sub-form copy, and comparing its slot name
  // with itself would prove nothing.
  const std::string unit = fmt.slot_name[1];
  act(WINDOW_MSG_FIELD, 105, 91, "furlong-ish");
  EXPECT_EQ(std::string(fmt.slot_name[1]), unit);
  EXPECT_EQ(text(f, 91), unit);
  EXPECT_EQ(message(f), text_of(QOR_E_FMT_PROJ_UNIT));
  act(WINDOW_MSG_FIELD, 105, 91, "ft");
  EXPECT_EQ(std::string(fmt.slot_name[1]), "ft");
  act(WINDOW_MSG_TOGGLE, 105, 87);
  const std::int16_t shown = fmt.dsply_hgt;
  act(WINDOW_MSG_PRESS, 105, GADGET_ACCEPT);
  EXPECT_EQ(std::string(state_.cs.fmt.slot_name[1]), "ft");
  EXPECT_EQ(state_.cs.fmt.dsply_hgt, shown);
}

TEST_F(DetailForms, EllipsoidParametersOfAKeyedEllipsoid) {
  // A catalogue ellipsoid: every value review-only and no accept.
  forms_form f = open(DEFCS_E_PRM, 102);
  ASSERT_NE(f, 0);
  for (const std::int32_t g : {99, 98, 97, 96, 95}) EXPECT_TRUE(view(f, g).review) << g;
  EXPECT_FALSE(view(f, GADGET_ACCEPT).sensitive);
  act(WINDOW_MSG_PRESS, 102, GADGET_CANCEL);
  parent_back(DEFCS_E_PRM);
  // No datum, the keyed ellipsoid.
  state_.cs.datum_num = 0;
  char e21[QOR_PARAM_TEXT_SIZE] = "21";
  qor_status st = 0;
  QORkey_in_ellipsoid(e21, &state_.cs, &st);
  ASSERT_EQ(state_.cs.ellip_num, ELLIPSOID_USER) << std::hex << st;
  f = open(DEFCS_E_PRM, 102);
  ASSERT_NE(f, 0);
  EXPECT_FALSE(view(f, 97).review);
  const cs_rec& s = state_.subform_cs;
  act(WINDOW_MSG_FIELD, 102, 99, "6378137");
  act(WINDOW_MSG_FIELD, 102, 95, "298.257223563");
  // From 1/f = 298.257223563, e2 = 2f - f^2 gives 0.00669438 and b = a(1 - f) gives 6356752.314,
  // the start of the text expected in field 98.
  EXPECT_NEAR(s.ecc_sq, 0.00669437999014, 1e-14);  // WGS 84
  // Exact equality is intended: the square has to be the product of the stored e, not a separately
  // rounded value.
  EXPECT_EQ(s.ecc_sq, s.ecc * s.ecc);
  EXPECT_EQ(text(f, 95).rfind("298.257223563", 0), 0u) << text(f, 95);
  EXPECT_EQ(text(f, 98).rfind("6356752.314", 0), 0u) << text(f, 98);
  // Refusals keep e and show the code.
  const struct {
    std::int32_t gadget;
    const char* typed;
    qor_status code;
  } bad[] = {{99, "0", QOR_E_ELLIP_A},          {98, "6400000", QOR_E_ELLIP_B},
             {97, "1", QOR_E_ELLIP_E},          {96, "-0.1", QOR_E_ELLIP_F},
             {95, "1", QOR_E_ELLIP_INV_F},      {95, "300 x", QOR_E_ELLIP_INV_F}};
  // Here a is 6378137, so a b of 6400000 is larger than a, while e = 1 or 1/f = 1 would bring b
  // down to zero. "300 x" has a good number followed by rest text and is refused as well.
  for (const auto& b : bad) {
    const double e = s.ecc, a = s.a;
    act(WINDOW_MSG_FIELD, 102, b.gadget, b.typed);
    EXPECT_EQ(message(f), text_of(b.code)) << b.typed;
    EXPECT_EQ(s.ecc, e);
    EXPECT_EQ(s.a, a);
  }
  // b = a: a sphere.
  act(WINDOW_MSG_FIELD, 102, 98, "6378137");
  EXPECT_EQ(s.ecc, 0.0);
  // Only zeros and a point may appear, which holds for whatever number of decimals the form shows.
  EXPECT_EQ(text(f, 96).find_first_not_of("0."), std::string::npos) << text(f, 96);
  // With f = 0 the inverse has no value, so the field carries a text in place of a number.
  EXPECT_EQ(text(f, 95), text_of(QOR_T_INV_F_SPHERE));
  act(WINDOW_MSG_FIELD, 102, 97, "0.1");
  act(WINDOW_MSG_PRESS, 102, GADGET_ACCEPT);
  EXPECT_EQ(state_.cs.ecc, 0.1);
  EXPECT_EQ(state_.cs.ecc_sq, 0.1 * 0.1);
}

}  // namespace
