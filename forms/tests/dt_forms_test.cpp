// The datum-transformation form and its nine model sub-forms through the
// fake host: the model list and the two-row description, the backup and
// reset, every sub-form's accepted and refused entries on its own copy,
// accept into the form's working copy only, cancel, the catalogue and
// ellipsoid lists, the polynomial units and the Canadian grid's datums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "forms/defdt_form.h"
#include "forms/dt_model_forms.h"
#include "forms/tests/forms_fixture.h"
#include "model/catalogues.h"
#include "model/coord_text.h"
#include "model/dt_params.h"
#include "platform/cg/cg_cat.h"
#include "qor/status_dt.h"
#include "qor/status_dt_forms.h"
#include "services/services.h"

namespace {

using namespace formstest;
namespace fs = std::filesystem;

bool same(const dt_rec& a, const dt_rec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Equal to pi / (180 * 3600). An entry of 1.5 sec is therefore stored as about 7.27e-6 radians,
// and 3600 * kSec is one degree.
constexpr double kSec = 4.84813681109536e-06;  // radians per arc second

// Three levels of the transformation meet here: the live record behind QORp_to_s_dt, the form's
// working copy state_.dt, and the sub-form's copy state_.model_dt. Accept in a sub-form moves the
// last into the second; the live record must stay as it was throughout.
class DtForms : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    open();
  }
  // Starts from a fresh record and can be called again once the form has been closed. The ASSERT
  // macros return from this function only, so a failure here does not by itself end the calling
  // test.
  void open() {
    state_ = dt_form_rec{};
    state_.dt = *QORp_to_s_dt;
    state_.fmt = QORprimary->fmt;
    ASSERT_EQ(forms_new_form(DEFDT_FORM_LABEL, DEFDT_FORM_FILE, QORdefdt_notify, &form_), FORMS_OK);
    qor_status st = 0;
    QORdefdt_init(form_, &state_, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    QORshow_form_near(form_, 0);
    // Taken after init, so the reset and cancel tests compare with the record as the opened form
    // holds it. A test that edits state_.dt by hand must renew this copy if it compares with it
    // later.
    original_ = state_.dt;
  }
  std::string message(forms_form f = 0) const { return text(f ? f : form_, GADGET_MESSAGE); }
  // The model chosen in field 13 by its catalogue name.
  void choose(const char* model) {
    // The model is entered as text, the way a user would type it, and the success message is
    // demanded. Choosing also writes the model's defaults, so values that a test plants in the
    // record must be set after this call.
    ASSERT_EQ(act(WINDOW_MSG_FIELD, DEFDT_FORM_LABEL, DEFDT_MODEL, model), FORMS_OK);
    ASSERT_EQ(message(), text_of(QOR_S_SUCCESS)) << model;
  }
  // Button 14 pressed: the sub-form of that label, or 0.
  forms_form open_model(std::int32_t label) {
    // The dispatch result is not asserted because some tests expect no sub-form to open; the
    // caller has to check for 0.
    act(WINDOW_MSG_PRESS, DEFDT_FORM_LABEL, DEFDT_PARAMETERS);
    return forms_find_displayed(label);
  }
  bool button_on(std::int32_t g) const {
    // Starts at -1, which counts as on: if the query wrote nothing, a check that the button is off
    // would fail and not pass by chance.
    std::int32_t on = -1;
    forms_get_gadget_state(form_, g, &on);
    return on != 0;
  }
  forms_form form_ = 0;
  dt_form_rec state_{};
  dt_rec original_{};
};

TEST_F(DtForms, TheFormOpensWithTheModelListAndTheDescription) {
  char name[CG_CAT_NAME_SIZE];
  qor_status st = 0;
  QORformat_dt_type(&state_.dt, name, &st);
  EXPECT_EQ(text(form_, DEFDT_MODEL), name);
  std::int32_t count = 0, rows = 0;
  QORcount_dt_catalogue(&count, &st);
  forms_get_list_num_rows(form_, DEFDT_MODEL, 0, &rows);
  EXPECT_EQ(rows, count);
  // Ten rows, counted from 0: "None" and the nine models that have a sub-form.
  EXPECT_EQ(count, 10);
  EXPECT_EQ(list_text(form_, DEFDT_MODEL, selected_row(form_, DEFDT_MODEL)), name);
  EXPECT_EQ(list_text(form_, DEFDT_MODEL, 1), "Bursa-Wolf");
  forms_gadget_view v{};
  ASSERT_TRUE(forms_inspect_gadget(form_, GADGET_HELP, &v));
  EXPECT_FALSE(v.visible);
  EXPECT_EQ(text(form_, GADGET_TITLE), text_of(QOR_T_FORM_TITLE));
  // A name of more than 40 characters: row 1 from the 41st on.
  const std::string desc = std::string(40, 'a') + "tail of it";
  std::strcpy(state_.dt.description, desc.c_str());
  // Init on the form that is already open fills its fields again from the changed record. The 50
  // characters split at index 40, which leaves ten for row 1.
  QORdefdt_init(form_, &state_, &st);
  EXPECT_EQ(text(form_, DEFDT_DESCRIPTION, 0), std::string(40, 'a'));
  EXPECT_EQ(text(form_, DEFDT_DESCRIPTION, 1), "tail of it");
}

TEST_F(DtForms, AModelIsChosenByNameWithItsDefaults) {
  std::strcpy(state_.dt.description, "old name");
  // The description was changed directly in the record, so the baseline has to be renewed before
  // the refused name is checked against it.
  original_ = state_.dt;
  const std::string before = text(form_, DEFDT_MODEL);
  ASSERT_EQ(act(WINDOW_MSG_FIELD, 300, DEFDT_MODEL, "No Such Model"), FORMS_OK);
  EXPECT_TRUE(same(state_.dt, original_));
  EXPECT_EQ(text(form_, DEFDT_MODEL), before);
  EXPECT_NE(message(), text_of(QOR_S_SUCCESS));
  EXPECT_NE(message(), "");
  // Choosing the model: its defaults and an empty name.
  state_.dt.prm.con2.sx = 7.0;
  choose("2-D Conformal Polynomial");
  EXPECT_EQ(state_.dt.model, DT_CONFORMAL2);
  EXPECT_EQ(state_.dt.space, DT_SPACE_PROJECTED);
  // The 7.0 planted above must be gone. This shows that choosing a model writes its defaults over
  // old values.
  EXPECT_EQ(state_.dt.prm.con2.sx, 1.0);
  EXPECT_EQ(state_.dt.prm.con2.a[1], 1.0);
  EXPECT_STREQ(state_.dt.description, "");
  EXPECT_EQ(text(form_, DEFDT_DESCRIPTION, 0), "");
  EXPECT_EQ(list_text(form_, DEFDT_MODEL, selected_row(form_, DEFDT_MODEL)),
            "2-D Conformal Polynomial");
  // A row picked from the list.
  ASSERT_EQ(act(WINDOW_MSG_PICK, 300, DEFDT_MODEL, "", 9), FORMS_OK);
  // Row 9 is the last of the ten rows counted from 0, and matches model number 9, whose sub-form
  // is 309.
  EXPECT_EQ(state_.dt.model, DT_HARN);
}

TEST_F(DtForms, TheDescriptionIsTypedInTwoRows) {
  // A short first row: the second stays at character 41.
  act(WINDOW_MSG_FIELD, 300, DEFDT_DESCRIPTION, "short");
  // No padding is stored while the second row is empty; the blanks come in only when row 1 gets
  // text.
  EXPECT_STREQ(state_.dt.description, "short");
  EXPECT_EQ(text(form_, DEFDT_DESCRIPTION, 1), "");
  // Built by hand and kept, so that the later steps can send it to row 1 again with only the text
  // changed.
  window_msg m{};
  m.action = WINDOW_MSG_FIELD;
  m.form = 300;
  m.gadget = DEFDT_DESCRIPTION;
  m.row = 1;
  std::strcpy(m.text, "second row");
  ASSERT_EQ(forms_dispatch_message(&m), FORMS_OK);
  // 5 characters and 35 blanks make 40, so the second row begins at index 40. Row 0 then shows the
  // padding too.
  EXPECT_EQ(std::string(state_.dt.description), "short" + std::string(35, ' ') + "second row");
  EXPECT_EQ(text(form_, DEFDT_DESCRIPTION, 0), "short" + std::string(35, ' '));
  EXPECT_EQ(text(form_, DEFDT_DESCRIPTION, 1), "second row");
  EXPECT_EQ(message(), text_of(QOR_S_SUCCESS));
  // Two full rows: the name is cut to 79 characters.
  std::strcpy(m.text, std::string(60, 'b').c_str());  // the cell holds 40
  ASSERT_EQ(forms_dispatch_message(&m), FORMS_OK);
  act(WINDOW_MSG_FIELD, 300, DEFDT_DESCRIPTION, std::string(40, 'a').c_str());
  // Row 0 was typed after row 1, yet the b's are still there: the name is put together from both
  // rows at each entry. The cell kept 40 of the 60 b's, and 40 + 39 = 79 leaves room for only 39
  // of them.
  EXPECT_EQ(std::string(state_.dt.description), std::string(40, 'a') + std::string(39, 'b'));
  EXPECT_EQ(text(form_, DEFDT_DESCRIPTION, 1), std::string(39, 'b'));
  // An empty second row: the first alone.
  m.text[0] = '\0';
  ASSERT_EQ(forms_dispatch_message(&m), FORMS_OK);
  EXPECT_EQ(std::string(state_.dt.description), std::string(40, 'a'));
}

TEST_F(DtForms, ResetAndCancelReturnTheTransformationFromBeforeTheFirstAction) {
  // A picture of the whole form, so that reset has to redraw the fields and the list, not just
  // restore the record.
  const std::string opened = forms_render(form_);
  ASSERT_EQ(act(WINDOW_MSG_PRESS, 300, GADGET_RESET), FORMS_OK);
  EXPECT_TRUE(same(state_.dt, original_));
  EXPECT_EQ(forms_render(form_), opened);
  choose("Bursa-Wolf");
  act(WINDOW_MSG_FIELD, 300, DEFDT_DESCRIPTION, "edited");
  const forms_form bw = open_model(301);
  ASSERT_NE(bw, 0);
  act(WINDOW_MSG_FIELD, 301, 16, "25");
  act(WINDOW_MSG_PRESS, 301, GADGET_ACCEPT);
  // Makes sure the value accepted from the sub-form reached the working copy; otherwise the resets
  // below would have less to undo than they claim to test.
  ASSERT_EQ(state_.dt.prm.bw.delta_x, 25.0);
  // Two passes, because one reset must not use up the backup: after NADCON is chosen, the second
  // reset has to give the same original. The last choice also leaves a change for cancel to undo.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(act(WINDOW_MSG_PRESS, 300, GADGET_RESET), FORMS_OK);
    EXPECT_TRUE(same(state_.dt, original_)) << "reset " << i;
    EXPECT_EQ(forms_render(form_), opened) << "reset " << i;
    choose("NADCON");
  }
  // The flag is still 0 after both resets and is 1 after the cancel below. Raising it on reset
  // would alter when the backup is renewed.
  EXPECT_EQ(dt_backup_pending, 0) << "reset leaves the flag";
  ASSERT_EQ(act(WINDOW_MSG_PRESS, 300, GADGET_CANCEL), FORMS_OK);
  EXPECT_TRUE(same(state_.dt, original_));
  EXPECT_EQ(state_.accepted, 0);
  EXPECT_EQ(dt_backup_pending, 1);
  EXPECT_EQ(forms_any_displayed(), 0);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(DtForms, ModelsWithoutAFormAndMissingFormsShowTheirCodes) {
  choose("None");
  ASSERT_EQ(act(WINDOW_MSG_PRESS, 300, DEFDT_PARAMETERS), FORMS_OK);
  EXPECT_EQ(message(), text_of(QOR_T_NO_DT_MODEL_FORM));
  EXPECT_FALSE(button_on(DEFDT_PARAMETERS)) << "the button pops up";
  // The valid numbers are 1 to 9. The probes are the "None" model, a negative number, the first
  // number past the end, and one far outside.
  for (const std::int16_t m : {0, -1, 10, 99}) EXPECT_EQ(QORdt_model_subform(m), nullptr) << m;
  // Indexed by model number less one. The labels do not follow the model order: model 2 has form
  // 303 and model 3 has form 302.
  const std::int32_t labels[] = {301, 303, 302, 304, 305, 306, 307, 308, 309};
  for (std::int16_t m = 1; m <= 9; ++m) {
    ASSERT_NE(QORdt_model_subform(m), nullptr);
    EXPECT_EQ(QORdt_model_subform(m)->label, labels[m - 1]) << m;
    EXPECT_EQ(QORdt_model_subform(m)->button, DEFDT_PARAMETERS);
  }
  // The model forms' files are not on the form path: the button stays set.
  QORclose_form(form_);
  forms_log_reset();
  // This folder holds defdt.frm alone, so the main form can still be opened while the file of form
  // 301 is not found.
  const fs::path only = fs::path(dir_) / "only_defdt";
  fs::create_directories(only);
  fs::copy_file(fs::path(QOR_TEST_QORDIR) / "forms/15/defdt.frm", only / "defdt.frm");
  forms_add_form_path(only.c_str());
  open();
  choose("Bursa-Wolf");
  EXPECT_EQ(open_model(301), 0);
  EXPECT_EQ(message(), text_of(QOR_E_NO_DT_MODEL_FORM));
  EXPECT_TRUE(button_on(DEFDT_PARAMETERS));
  forms_gadget_view v{};
  forms_inspect_gadget(form_, DEFDT_MODEL, &v);
  // A form that has opened a sub-form waits insensitive. Here no sub-form came up, so nothing
  // would ever wake the form again if it had been put to wait.
  EXPECT_TRUE(v.sensitive) << "the form stays sensitive";
}

// ---- the model sub-forms ------------------------------------------------------------------

struct entry {
  std::int32_t gadget;
  const char* typed;  // null: the radio button is set
  // True if the entry must be stored; false if it must be refused with a message, the copy
  // unchanged and the old text back in the field.
  bool taken;
  // Called only for entries that are taken. The refused ones carry nullptr, which makes an empty
  // function that must not be called.
  std::function<bool(const dt_rec&)> check;  // of model_dt after the entry; may be empty
};
struct model_case {
  const char* model;
  std::int32_t label;
  // Applied in this order to one open form, so each entry starts from the values the earlier ones
  // left.
  std::vector<entry> entries;
};

// Lengths are stored in metres, so "-3 ft" must give -0.9144; the check adds 0.9144 and allows
// 1e-12. The direction is not kept in one place: the general polynomial has it in the record
// itself, the other models within their own parameters. The Canadian grid is left out because its
// form needs a grid file; it has its own fixture below.
const std::vector<model_case>& model_cases() {
  static const std::vector<model_case> cases = {
      {"Bursa-Wolf",
       301,
       {{16, "12.5", true, [](const dt_rec& d) { return d.prm.bw.delta_x == 12.5; }},
        {16, "abc", false, nullptr},
        {18, "-3 ft", true, [](const dt_rec& d) { return std::fabs(d.prm.bw.delta_z + 0.9144) < 1e-12; }},
        {23, "1.5 sec", true,
         [](const dt_rec& d) { return std::fabs(d.prm.bw.omega_x - 1.5 * kSec) < 1e-18; }},
        {25, "north", false, nullptr},
        {27, "-1", false, nullptr},
        {27, "3.2e-6", true, [](const dt_rec& d) { return d.prm.bw.scale_diff == 3.2e-6; }}}},
      {"Standard Molodensky",
       304,
       {{24, "-69.4", true, [](const dt_rec& d) { return d.prm.mol.delta_a == -69.4; }},
        {25, "-1", false, nullptr},
        {25, "-0.37264639e-4", true,
         [](const dt_rec& d) { return d.prm.mol.delta_f == -0.37264639e-4; }},
        {17, "x", false, nullptr},
        {17, "160", true, [](const dt_rec& d) { return d.prm.mol.delta_y == 160.0; }},
        {34, "Clarke 1866", true,
         [](const dt_rec& d) { return d.prm.mol.a == 6378206.4 && d.prm.mol.ecc > 0.08; }},
        {34, "No Such Ellipsoid", false, nullptr}}},
      {"2-D Conformal Polynomial",
       306,
       {{44, "100", true, [](const dt_rec& d) { return d.prm.con2.x0 == 100.0; }},
        {50, "abc", false, nullptr},
        {59, "0.5", true, [](const dt_rec& d) { return d.prm.con2.sy == 0.5; }},
        {71, "2", true, [](const dt_rec& d) { return d.prm.con2.b[2] == 2.0; }},
        {31, "furlong", false, nullptr},
        {201, nullptr, true, [](const dt_rec& d) { return d.prm.con2.direction == 1; }}}},
      {"2-D General Polynomial",
       307,
       {{89, "0.25", true, [](const dt_rec& d) { return d.prm.poly2.a[5] == 0.25; }},
        {80, "", false, nullptr},
        {56, "-7", true, [](const dt_rec& d) { return d.prm.poly2.y0 == -7.0; }},
        {201, nullptr, true, [](const dt_rec& d) { return d.direction == 1; }}}},
      {"Multiple Regression Equations",
       303,
       {{11, nullptr, true,
         [](const dt_rec& d) { return d.prm.mre.direction == 0 && d.prm.mre.mre_code == 16; }}}},
      {"Complex Polynomial",
       305,
       {{16, nullptr, true, [](const dt_rec& d) { return d.prm.cpx.direction == 1; }}}},
      {"NADCON", 302, {{12, nullptr, true, [](const dt_rec& d) {
                          // NADCON and HARN share the grid parameters, so the same button number
                          // in two different forms sets the same member.
                          return d.prm.grid.direction == 1;
                        }}}},
      {"HARN", 309, {{12, nullptr, true, [](const dt_rec& d) {
                        return d.prm.grid.direction == 1;
                      }}}},
  };
  return cases;
}

TEST_F(DtForms, EachModelFormKeysItsValuesOnItsOwnCopy) {
  for (const model_case& c : model_cases()) {
    SCOPED_TRACE(c.model);
    choose(c.model);
    // The expected working copy while entries are made and after cancel, compared whole with
    // same().
    const dt_rec chosen = state_.dt;
    // Cancel comes first, so the accept pass starts again from the untouched choice, and the same
    // entries serve for both outcomes.
    for (const bool accept : {false, true}) {
      const forms_form sub = open_model(c.label);
      ASSERT_NE(sub, 0) << message();
      // On the second pass this also shows that the entries cancelled in the first are gone:
      // opening makes a new copy from the working record.
      EXPECT_TRUE(same(state_.model_dt, state_.dt));
      EXPECT_EQ(state_.dt_form, form_);
      for (const entry& e : c.entries) {
        SCOPED_TRACE(e.gadget);
        const dt_rec before = state_.model_dt;
        // Read before the entry, since a refused text must be replaced by exactly what the field
        // showed earlier. Radio entries have no text to compare.
        const std::string shown = e.typed ? text(sub, e.gadget) : "";
        ASSERT_EQ(act(e.typed ? WINDOW_MSG_FIELD : WINDOW_MSG_RADIO, c.label, e.gadget,
                      e.typed ? e.typed : ""),
                  FORMS_OK);
        if (e.taken) {
          EXPECT_EQ(message(sub), text_of(QOR_S_SUCCESS));
          if (e.check) {
            EXPECT_TRUE(e.check(state_.model_dt));
          }
        } else {
          EXPECT_NE(message(sub), text_of(QOR_S_SUCCESS));
          EXPECT_NE(message(sub), "");
          // The whole record is compared, so a refused entry may not disturb any other value
          // either.
          EXPECT_TRUE(same(state_.model_dt, before));
          EXPECT_EQ(text(sub, e.gadget), shown) << "the stored value back";
        }
      }
      EXPECT_TRUE(same(state_.dt, chosen)) << "entries touch the sub-form's copy only";
      // Saved before the button is pressed, so the outcome of accept is judged against the entries
      // as they stood in the open form.
      const dt_rec edited = state_.model_dt;
      ASSERT_EQ(act(WINDOW_MSG_PRESS, c.label, accept ? GADGET_ACCEPT : GADGET_CANCEL), FORMS_OK);
      EXPECT_EQ(forms_find_displayed(c.label), 0);
      EXPECT_FALSE(button_on(DEFDT_PARAMETERS));
      EXPECT_TRUE(same(state_.dt, accept ? edited : chosen));
      EXPECT_TRUE(same(*QORp_to_s_dt, original_)) << "the live record waits for the command";
    }
  }
  EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(DtForms, ValueFormsOpenWithTheStoredValues) {
  choose("Bursa-Wolf");
  state_.dt.prm.bw.delta_y = -125.157;
  // One degree, written as 3600 arc seconds. It is formatted below through the same record of
  // units that the form uses, so the expected text follows the design's angle style.
  state_.dt.prm.bw.omega_z = 3600 * kSec;
  state_.dt.prm.bw.scale_diff = -20.489e-6;
  forms_form bw = open_model(301);
  ASSERT_NE(bw, 0);
  char want[QOR_VALUE_TEXT_SIZE];
  qor_status st = 0;
  QORformat_distance(-125.157, &state_.fmt, want, &st);
  EXPECT_EQ(text(bw, 17), want);
  QORformat_angle(3600 * kSec, &state_.fmt, want, &st);
  EXPECT_EQ(text(bw, 25), want);
  // The scale appears in plain decimals, not with an exponent, and without trailing zeros:
  // -20.489e-6 is -0.000020489.
  EXPECT_EQ(text(bw, 27), "-0.000020489");
  EXPECT_EQ(text(bw, GADGET_TITLE), text_of(QOR_T_FORM_TITLE));
  act(WINDOW_MSG_PRESS, 301, GADGET_CANCEL);
  // A fresh conformal model: sx = sy = 1, a1 = 1, the rest 0; its own title
  // also after an entry.
  choose("2-D Conformal Polynomial");
  const forms_form con = open_model(306);
  ASSERT_NE(con, 0);
  // Field and expected text. The fields that show 1 are 50 and 59 (sx and sy) and 53 (a1); 31 and
  // 39 are the units of datum 1 and datum 2.
  const std::pair<std::int32_t, const char*> shown[] = {
      {44, "0"}, {56, "0"}, {50, "1"}, {59, "1"}, {47, "0"}, {53, "1"},
      {62, "0"}, {65, "0"}, {68, "0"}, {71, "0"}, {31, "m"}, {39, "m"}};
  for (const auto& [g, t] : shown) EXPECT_EQ(text(con, g), t) << g;
  EXPECT_EQ(list_text(con, 39, selected_row(con, 39)), "m");
  std::int32_t on = 0;
  forms_get_gadget_state(con, 200, &on);
  EXPECT_EQ(on, 1) << "direction 0";
  EXPECT_EQ(text(con, GADGET_TITLE), text_of(QOR_T_POLY_FORM_TITLE));
  act(WINDOW_MSG_FIELD, 306, 44, "5");
  EXPECT_EQ(text(con, GADGET_TITLE), text_of(QOR_T_POLY_FORM_TITLE)) << "one title";
  act(WINDOW_MSG_PRESS, 306, GADGET_CANCEL);
}

TEST_F(DtForms, ANewUnitOfDatum2RewritesTheTwelveCoefficients) {
  choose("2-D General Polynomial");
  const forms_form gen = open_model(307);
  ASSERT_NE(gen, 0);
  // In the order a[0] to a[5], then b[0] to b[5]; the gadget numbers themselves are not in
  // sequence. For example 89, the sixth entry, is a[5].
  const std::int32_t coefs[] = {47, 53, 62, 83, 86, 89, 65, 68, 71, 74, 77, 80};
  std::int32_t k = 0;
  for (const std::int32_t g : coefs) {
    // Each coefficient gets its own value, so two fields that were swapped would show. The first
    // is 3.048 m, which is 10 ft; the twelfth is 36.048 m, about 118.27 ft.
    const std::string t = std::to_string(++k * 3) + ".048";  // metres
    ASSERT_EQ(act(WINDOW_MSG_FIELD, 307, g, t.c_str()), FORMS_OK);
    ASSERT_EQ(message(gen), text_of(QOR_S_SUCCESS)) << g;
  }
  act(WINDOW_MSG_FIELD, 307, 44, "1234.5");
  act(WINDOW_MSG_FIELD, 307, 50, "0.75");
  // Only the unit is entered; the coefficients must keep their size in metres, and the twelve
  // fields are shown anew in feet.
  ASSERT_EQ(act(WINDOW_MSG_FIELD, 307, 39, "ft"), FORMS_OK);
  EXPECT_EQ(message(gen), text_of(QOR_S_SUCCESS));
  EXPECT_EQ(list_text(gen, 39, selected_row(gen, 39)), "ft");
  k = 0;
  for (const std::int32_t g : coefs) {
    // The expected feet are worked out from the typed metres, not read from the record, so a wrong
    // conversion in the form cannot hide.
    const double ft = (++k * 3 + 0.048) / 0.3048;
    char want[QOR_DT_TEXT_SIZE];
    qor_status st = 0;
    QORformat_dt_datum2_value(ft * 0.3048, &state_.model_dt, want, &st);
    EXPECT_EQ(text(gen, g), want) << g;
    // The text above comes from the formatter that the program itself uses, so the number is
    // checked once more independently of it.
    EXPECT_NEAR(std::stod(text(gen, g)), ft, 1e-9) << g;
  }
  EXPECT_EQ(text(gen, 44), "1234.5") << "x0 is in the unit of datum 1";
  EXPECT_EQ(text(gen, 50), "0.75") << "sx is a plain number";
  // An unknown unit keeps the old one and rewrites nothing.
  ASSERT_EQ(act(WINDOW_MSG_FIELD, 307, 31, "cubit"), FORMS_OK);
  // The refused unit must leave both the unit field and the values that depend on it as they were,
  // since a half-made change would show metres under another unit's name.
  EXPECT_EQ(message(gen), text_of(QOR_E_DT_DATUM1_UNITS));
  EXPECT_EQ(text(gen, 31), "m");
  EXPECT_EQ(text(gen, 44), "1234.5");
  // Datum 1 in feet: x0 and y0 shown in feet.
  ASSERT_EQ(act(WINDOW_MSG_FIELD, 307, 31, "ft"), FORMS_OK);
  // 1234.5 m is about 4050.19685 ft.
  EXPECT_NEAR(std::stod(text(gen, 44)), 1234.5 / 0.3048, 1e-9);
  // The record holds the unit as a number, and "ft" is 5 here.
  EXPECT_EQ(state_.model_dt.datum_1_units, 5);
  act(WINDOW_MSG_PRESS, 307, GADGET_CANCEL);
}

TEST_F(DtForms, CatalogueModelsAreListedAndPicked) {
  choose("Multiple Regression Equations");
  // A model chosen afresh has no catalogue model yet: the form opens on row 0.
  ASSERT_EQ(state_.dt.prm.mre.model_num, 0);
  forms_form mre = open_model(303);
  ASSERT_NE(mre, 0) << message();
  char name[CG_CAT_NAME_SIZE];
  qor_status st = 0;
  char dir[QOR_PATH_MAX];
  QORget_pf_dir(dir, &st);
  const std::string path = std::string(dir) + "mre.pf";
  // Catalogue models are numbered from 1 and rows from 0, so model n is in row n - 1. The names
  // are read straight from the catalogue file, apart from the form.
  for (std::int16_t n = 1; n <= 8; ++n) {
    CGmre_nam(path.c_str(), n, name, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_EQ(text(mre, 20, n - 1), name);
  }
  // A value no row can have, so the check for row 0 fails if the call does not write it.
  std::int32_t row = -1;
  forms_get_field_active_row(mre, 20, &row, nullptr);
  EXPECT_EQ(row, 0);
  std::int32_t on = 0;
  forms_get_gadget_state(mre, 12, &on);
  EXPECT_EQ(on, 1) << "the default direction 1";
  ASSERT_EQ(act(WINDOW_MSG_PICK, 303, 20, "", 5), FORMS_OK);
  // Row 5 counted from 0 is model 6. The pick is stored in the sub-form's copy and reaches the
  // working copy only with the accept further down.
  EXPECT_EQ(state_.model_dt.prm.mre.model_num, 6);
  EXPECT_EQ(state_.model_dt.prm.mre.mre_code, 0);
  EXPECT_EQ(message(mre), text_of(QOR_S_SUCCESS));
  // A name the catalogue does not know, typed into a row.
  ASSERT_EQ(act(WINDOW_MSG_FIELD, 303, 20, "Not A Model"), FORMS_OK);
  EXPECT_EQ(state_.model_dt.prm.mre.model_num, 6);
  EXPECT_EQ(message(mre), text_of(CG_E_CAT_NO_ENTRY));
  act(WINDOW_MSG_PRESS, 303, GADGET_ACCEPT);
  ASSERT_EQ(state_.dt.prm.mre.model_num, 6);
  // Opened again: the row of the stored model is active and selected.
  mre = open_model(303);
  ASSERT_NE(mre, 0);
  forms_get_field_active_row(mre, 20, &row, nullptr);
  // Model 6 less one: the row follows from the stored number, not from the last pick.
  EXPECT_EQ(row, 5);
  act(WINDOW_MSG_PRESS, 303, GADGET_CANCEL);
  // A number the catalogue lacks keeps the form from opening.
  state_.dt.prm.mre.model_num = 42;
  // The number was planted directly in the record, since the form itself refuses unknown models.
  // The button pops up again here, unlike the case of a missing form file, where it stays set.
  EXPECT_EQ(open_model(303), 0);
  EXPECT_EQ(message(), text_of(CG_E_CAT_NO_ENTRY));
  EXPECT_FALSE(button_on(DEFDT_PARAMETERS));

  choose("Complex Polynomial");
  const forms_form cpx = open_model(305);
  ASSERT_NE(cpx, 0);
  ASSERT_EQ(act(WINDOW_MSG_PICK, 305, 20, "", 1), FORMS_OK);
  EXPECT_EQ(state_.model_dt.prm.cpx.model_num, 2);
  act(WINDOW_MSG_PRESS, 305, GADGET_ACCEPT);
  EXPECT_EQ(state_.dt.prm.cpx.model_num, 2);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(DtForms, TheMolodenskyEllipsoidListAndEntry) {
  choose("Standard Molodensky");
  const forms_form mol = open_model(304);
  ASSERT_NE(mol, 0);
  std::int32_t count = 0, rows = 0;
  qor_status st = 0;
  QORcount_ellipsoids(&count, &st);
  // Counted first and then filled, because the list call writes into an array that the caller has
  // to provide in the right size.
  std::vector<ellip_row> all(static_cast<std::size_t>(count));
  QORlist_ellipsoids(all.data(), count, &st);
  std::vector<std::string> want;
  for (const auto& e : all)
    if (e.ellip_num != 0) want.emplace_back(e.ellip_name);
  // The list leaves out the catalogue row numbered 0, so its rows are compared with the filtered
  // names and not with the raw count.
  forms_get_list_num_rows(mol, 34, 0, &rows);
  ASSERT_EQ(rows, static_cast<std::int32_t>(want.size()));
  for (std::int32_t r = 0; r < rows; ++r) EXPECT_EQ(list_text(mol, 34, r), want[r]) << r;
  char name[QOR_CAT_ROW_NAME_SIZE];
  // The ellipsoid that a freshly chosen Molodensky model starts with; the field and the selected
  // list row must both name it.
  QORget_ellipsoid_name(ELLIPSOID_MOLODENSKY, name, &st);
  EXPECT_EQ(text(mol, 34), name);
  EXPECT_EQ(list_text(mol, 34, selected_row(mol, 34)), name);
  // Keyed by number: the field shows the stored ellipsoid's name.
  ASSERT_EQ(act(WINDOW_MSG_FIELD, 304, 34, "5"), FORMS_OK);
  QORget_ellipsoid_name(5, name, &st);
  EXPECT_EQ(text(mol, 34), name);
  double a = 0, e = 0, e2 = 0;
  QORget_ellipsoid_axes(5, &a, &e, &e2, &st);
  // Entering the ellipsoid also copies its axis and eccentricity into the parameters. They are
  // copied, not computed, so they must match exactly.
  EXPECT_EQ(state_.model_dt.prm.mol.a, a);
  EXPECT_EQ(state_.model_dt.prm.mol.ecc, e);
  // Refused: 21 and unknown names; the stored one stays shown.
  for (const char* bad : {"21", "Clarke 1867"}) {
    // 21 is the number that selects the keyed ellipsoid in the coordinate-system forms, but this
    // field does not take it. "Clarke 1867" is one digit away from a real name, so a loose match
    // would be noticed.
    ASSERT_EQ(act(WINDOW_MSG_FIELD, 304, 34, bad), FORMS_OK);
    EXPECT_EQ(text(mol, 34), name) << bad;
    EXPECT_EQ(state_.model_dt.prm.mol.ellip_num, 5) << bad;
  }
  act(WINDOW_MSG_PRESS, 304, GADGET_CANCEL);
  // An unknown ellipsoid number keeps the form from opening.
  state_.dt.prm.mol.ellip_num = 999;
  EXPECT_EQ(open_model(304), 0);
  EXPECT_EQ(message(), text_of(QOR_E_NO_ELLIPSOID));
}

// A configuration folder of the shipped files with a Canadian grid whose
// from-datum and to-datum texts are given.
class CanadaGrid : public DtForms {
 protected:
  // Can be called again in one test: the links are then already there and are skipped, and the
  // grid file is written anew.
  void with_grid(const char* from, const char* to) {
    root_ = fs::path(dir_) / "qordir";
    // The canada folder is made before the loop so that it exists as a real folder and is not
    // linked. Otherwise the altered grid would be written through the link into the shipped
    // configuration.
    fs::create_directories(root_ / "cfg" / "canada");
    for (const auto& e : fs::directory_iterator(fs::path(QOR_TEST_QORDIR) / "cfg"))
      if (!fs::exists(root_ / "cfg" / e.path().filename()))
        fs::create_symlink(e.path(), root_ / "cfg" / e.path().filename());
    std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/data/grid/small.gsb", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 0x70u);
    // The header keeps an 8-character key followed by its 8-character value. The value is padded
    // with blanks or cut to 8, so the replacement has the same length and nothing after it moves:
    // "X" becomes X and seven blanks.
    const auto put = [&](const char* key, const char* value) {
      const std::size_t at = bytes.find(key);
      ASSERT_NE(at, std::string::npos) << key;
      std::string v(value);
      v.resize(8, ' ');
      bytes.replace(at + 8, 8, v);
    };
    put("SYSTEM_F", from);
    put("SYSTEM_T", to);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before a form opens it.
    std::ofstream(root_ / "cfg" / "canada" / "grid.gsb", std::ios::binary) << bytes;
  }
  fs::path root_;
};

TEST_F(CanadaGrid, TheGridFilesDatumsAreShown) {
  choose("Canadian National Grid");
  with_grid("NAD27 CA", "NAD83 CS");
  {
    // Holds for this block only; once it ends, the setting no longer points to the folder with the
    // grid, which the last step relies on.
    livetest::env_scope qordir("QORDIR", root_.c_str());
    const forms_form grid = open_model(308);
    ASSERT_NE(grid, 0) << message();
    // The two datums are shown differently: the from-datum "NAD27 CA" is cut at its first blank,
    // while the to-datum keeps both of its words.
    EXPECT_EQ(text(grid, 14), "NAD27") << "the first word";
    EXPECT_EQ(text(grid, 15), "NAD83 CS");
    std::int32_t on = 0;
    forms_get_gadget_state(grid, 16, &on);
    EXPECT_EQ(on, 1);
    act(WINDOW_MSG_RADIO, 308, 17);
    // Button 16 stands for direction 0 and 17 for direction 1, unlike the NADCON and HARN forms,
    // where button 12 sets 1.
    EXPECT_EQ(state_.model_dt.prm.grid.direction, 1);
    act(WINDOW_MSG_PRESS, 308, GADGET_ACCEPT);
    EXPECT_EQ(state_.dt.prm.grid.direction, 1);
    // A from-datum filling its eight characters is shown whole.
    with_grid("ABCDEFGH", "X");
    // The grid was replaced while the form was closed, so this opening has to read the file again
    // and not show the earlier names.
    ASSERT_NE(open_model(308), 0);
    // With all eight characters used there is no blank to stop at, so the name has to end with the
    // width of the field.
    EXPECT_EQ(text(forms_find_displayed(308), 14), "ABCDEFGH");
    act(WINDOW_MSG_PRESS, 308, GADGET_CANCEL);
  }
  // Without a grid file the form does not open.
  EXPECT_EQ(open_model(308), 0);
  EXPECT_NE(message(), "");
  EXPECT_FALSE(button_on(DEFDT_PARAMETERS));
}

}  // namespace
