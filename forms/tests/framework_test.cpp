// The form framework and the coordinate-system form through the fake host:
// entries refused and accepted on the working copy, the backup and reset,
// sub-forms opened, placed, accepted and cancelled, lists, value fields and
// message lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/defcs_form.h"
#include "forms/form_framework.h"
#include "forms/tests/forms_fixture.h"
#include "model/catalogues.h"
#include "model/cs_types.h"
#include "model/projection_select.h"
#include "platform/msgfile/msgfile.h"
#include "services/services.h"

namespace {

using namespace formstest;

// The test sub-form (901): accept writes a description into subform_cs.
bool g_fail_init = false;
// Initialiser of the test sub-form. The value QORbegin_form_init returns has to be carried over to
// QORfinish_form_init, and that second call is made only on success. With g_fail_init set, the
// opener gets QOR_E_NO_PROJECTION back instead.
void sub_init(forms_form form, cs_form_rec* s, qor_status* st) {
  const bool hooks = QORbegin_form_init(form, s, s->cs_form, "test0", true);
  *st = g_fail_init ? QOR_E_NO_PROJECTION : QOR_S_SUCCESS;
  if (qor_ok(*st)) QORfinish_form_init(form, hooks, st);
}
// Gadgets other than accept and cancel do nothing. On accept the description goes into subform_cs
// before the close, because closing with true is what carries the sub-form's copy over into cs;
// closing with false drops it.
void sub_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* s = static_cast<cs_form_rec*>(QORbegin_notify(form));
  if (gadget == GADGET_ACCEPT) {
    std::strcpy(s->subform_cs.description, "from the sub-form");
    QORclose_cs_subform(form, s, true);
  } else if (gadget == GADGET_CANCEL) {
    QORclose_cs_subform(form, s, false);
  }
}
constexpr std::int32_t kSubButton = DEFCS_SPHMDL;
// A row of the same type as the real sub-forms use: the opening button, the form's label and file,
// the two callbacks, and the code shown when the file can't be found. The tests send their
// messages for the sub-form to label 901.
const qor_subform<cs_form_rec> kSub = {kSubButton, 901, "sub.frm", sub_init, sub_notify,
                                       QOR_E_NO_SPHMDL_FORM, false};

class Framework : public FormsTest {
 protected:
  // The order matters. The base class loads the design, so it has to run before QORprimary is
  // read, and the record has to be filled before QORdefcs_init puts it into the form. A failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    FormsTest::SetUp();
    // A global outlives the test that set it; left on, it would make the sub-form fail to open in
    // later tests.
    g_fail_init = false;
    state_ = cs_form_rec{};
    state_.cs = *QORprimary;
    state_.dgn_hdr = QORprimary->dgn_hdr_info;
    state_.mode = CS_FORM_PRIMARY;
    ASSERT_EQ(forms_new_form(DEFCS_FORM_LABEL, DEFCS_FORM_FILE, QORdefcs_notify, &form_), FORMS_OK);
    qor_status st = 0;
    QORdefcs_init(form_, &state_, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    QORshow_form_near(form_, 0);
    // Taken after the initialiser has run, so anything it settles in the copy counts as unchanged.
    original_ = state_.cs;
  }
  // Compares the whole record byte by byte, so a change to a field the form does not show is
  // noticed as well.
  bool cs_unchanged() const { return std::memcmp(&state_.cs, &original_, sizeof original_) == 0; }
  std::string message() const { return text(form_, GADGET_MESSAGE); }
  forms_form form_ = 0;
  cs_form_rec state_{};
  cs_rec original_{};
};

TEST_F(Framework, TheFormOpensFilledWithTitleAndListsSelected) {
  EXPECT_EQ(text(form_, GADGET_TITLE), text_of(QOR_T_FORM_TITLE));
  EXPECT_EQ(message(), "");
  forms_gadget_view v{};
  ASSERT_TRUE(forms_inspect_gadget(form_, GADGET_HELP, &v));
  EXPECT_FALSE(v.visible) << "help hidden";
  for (const std::int32_t g : {DEFCS_PROJECTION, DEFCS_DATUM, DEFCS_ELLIPSOID}) {
    const int row = selected_row(form_, g);
    ASSERT_GE(row, 0) << g;
    EXPECT_EQ(list_text(form_, g, row), text(form_, g)) << g;
  }
  EXPECT_EQ(text(form_, DEFCS_PROJECTION), "Universal Transverse Mercator");
  // The projection list leaves out the catalogue's last entry.
  std::int32_t count = 0, rows = 0;
  qor_status st = 0;
  QORcount_system_cs(&count, &st);
  forms_get_list_num_rows(form_, DEFCS_PROJECTION, 0, &rows);
  EXPECT_EQ(rows, count - 1);
  std::int32_t listed = 0;
  // Adds 1 for each row with text, so the totals agree only when no row is blank: one blank among
  // 40 rows would give 39.
  for (std::int32_t r = 0; r < rows; ++r) listed += list_text(form_, DEFCS_PROJECTION, r) != "";
  EXPECT_EQ(listed, rows);
}

// The refusal does not show in the dispatch result: act still returns FORMS_OK, and only the
// message line tells the user. The record, the field and the list selection all have to be as they
// were.
TEST_F(Framework, ARefusedEntryLeavesTheCopyAndShowsTheOldValue) {
  const struct {
    std::int32_t gadget;
    const char* typed;
  } cases[] = {{DEFCS_PROJECTION, "xyzzy"}, {DEFCS_DATUM, "No Such Datum"},
               {DEFCS_ELLIPSOID, "No Such Ellipsoid"}};
  for (const auto& c : cases) {
    const std::string before = text(form_, c.gadget);
    const int row = selected_row(form_, c.gadget);
    ASSERT_EQ(act(WINDOW_MSG_FIELD, 101, c.gadget, c.typed), FORMS_OK);
    EXPECT_TRUE(cs_unchanged()) << c.typed;
    EXPECT_EQ(text(form_, c.gadget), before) << c.typed;
    EXPECT_EQ(selected_row(form_, c.gadget), row) << c.typed;
    EXPECT_NE(message(), "") << c.typed;
    EXPECT_NE(message(), text_of(QOR_S_SUCCESS)) << c.typed;
  }
  // An accepted entry: the message line shows plain success.
  ASSERT_EQ(act(WINDOW_MSG_FIELD, 101, DEFCS_PROJECTION, "Lambert Conformal Conic"), FORMS_OK);
  EXPECT_EQ(state_.cs.cs_type, CS_TYPE_LAMBERT);
  EXPECT_EQ(message(), text_of(QOR_S_SUCCESS));
  EXPECT_EQ(list_text(form_, DEFCS_PROJECTION, selected_row(form_, DEFCS_PROJECTION)),
            "Lambert Conformal Conic");
}

TEST_F(Framework, AProjectionBringsItsDatumAndEllipsoid) {
  std::int32_t rows = 0;
  forms_get_list_num_rows(form_, DEFCS_PROJECTION, 0, &rows);
  int grid = -1;
  // The row is searched for by its words, because the pick below needs a row number and the
  // catalogue's order is not assumed.
  for (std::int32_t r = 0; r < rows; ++r)
    if (list_text(form_, DEFCS_PROJECTION, r).find("National Grid") != std::string::npos &&
        list_text(form_, DEFCS_PROJECTION, r).find("UK") != std::string::npos)
      grid = r;
  ASSERT_GE(grid, 0) << "the UK national grid in the list";
  const std::string datum = text(form_, DEFCS_DATUM), ellipsoid = text(form_, DEFCS_ELLIPSOID);
  ASSERT_EQ(act(WINDOW_MSG_PICK, 101, DEFCS_PROJECTION, "", grid), FORMS_OK);
  EXPECT_EQ(state_.cs.cs_type, CS_TYPE_UK_NATIONAL_GRID);
  EXPECT_NE(text(form_, DEFCS_DATUM), datum);
  EXPECT_NE(text(form_, DEFCS_ELLIPSOID), ellipsoid);
  char name[QOR_CAT_ROW_NAME_SIZE];
  qor_status st = 0;
  QORformat_cs_ellipsoid(&state_.cs, name, &st);
  EXPECT_EQ(text(form_, DEFCS_ELLIPSOID), name);
  EXPECT_EQ(list_text(form_, DEFCS_ELLIPSOID, selected_row(form_, DEFCS_ELLIPSOID)), name);
}

// Resets three times: with nothing changed, after two entries and a sub-form accept, and after one
// more entry. The rendered form is compared along with the record, so the fields and lists have to
// follow the data back.
TEST_F(Framework, ResetReturnsTheDefinitionFromBeforeTheFirstAction) {
  const std::string opened = forms_render(form_);
  ASSERT_EQ(act(WINDOW_MSG_PRESS, 101, GADGET_RESET), FORMS_OK);
  EXPECT_TRUE(cs_unchanged());
  EXPECT_EQ(forms_render(form_), opened) << "reset at once leaves the form as opened";
  act(WINDOW_MSG_FIELD, 101, DEFCS_PROJECTION, "Lambert Conformal Conic");
  act(WINDOW_MSG_FIELD, 101, DEFCS_DATUM, "NAD 27");
  // A sub-form's accept reaches the working copy, and reset takes it back.
  ASSERT_TRUE(QORopen_cs_subform(form_, &state_, kSub));
  ASSERT_EQ(act(WINDOW_MSG_PRESS, 901, GADGET_ACCEPT), FORMS_OK);
  EXPECT_STREQ(state_.cs.description, "from the sub-form");
  EXPECT_FALSE(cs_unchanged());
  // The second turn follows the ellipsoid entry that ends the first, so it fails if a reset used
  // up the backup or replaced it with changed data.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(act(WINDOW_MSG_PRESS, 101, GADGET_RESET), FORMS_OK);
    EXPECT_TRUE(cs_unchanged()) << "reset " << i;
    EXPECT_EQ(forms_render(form_), opened) << "reset " << i;
    act(WINDOW_MSG_FIELD, 101, DEFCS_ELLIPSOID, "Clarke 1866");
  }
  // The fixture sets the flag to 1 and the first action clears it. A reset does not set it again,
  // whereas a cancel does, as the next test expects.
  EXPECT_EQ(cs_backup_pending, 0) << "reset leaves the flag";
}

TEST_F(Framework, CancelAfterASubformAcceptDiscardsIt) {
  act(WINDOW_MSG_FIELD, 101, DEFCS_PROJECTION, "Lambert Conformal Conic");
  ASSERT_TRUE(QORopen_cs_subform(form_, &state_, kSub));
  act(WINDOW_MSG_PRESS, 901, GADGET_ACCEPT);
  // Checked before the cancel; otherwise the test would also pass if the accept had never reached
  // the copy.
  ASSERT_STREQ(state_.cs.description, "from the sub-form");
  ASSERT_EQ(act(WINDOW_MSG_PRESS, 101, GADGET_CANCEL), FORMS_OK);
  EXPECT_TRUE(cs_unchanged());
  EXPECT_EQ(state_.accepted, 0);
  EXPECT_EQ(forms_any_displayed(), 0);
  EXPECT_EQ(cs_backup_pending, 1);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(Framework, ASubformIsPlacedNearItsOpenerWhichWaitsInsensitive) {
  forms_set_form_location(form_, 100, 50);
  forms_set_gadget_on(form_, kSubButton);  // as the user's press left it
  ASSERT_TRUE(QORopen_cs_subform(form_, &state_, kSub));
  const forms_form sub = forms_find_displayed(901);
  ASSERT_NE(sub, 0);
  std::int32_t x = 0, y = 0, d = 0;
  forms_get_form_location(sub, &x, &y);
  forms_get_form_frame(form_, &d, nullptr, nullptr, nullptr);
  // The sub-form lies right of and below its opener by the first frame value: with the opener at
  // 100, 50 and d equal to 8 it would be at 108, 58. The check that d is above 0 rules out a
  // sub-form lying exactly on its opener.
  EXPECT_EQ(x, 100 + d);
  EXPECT_EQ(y, 50 + d);
  EXPECT_GT(d, 0);
  EXPECT_EQ(state_.cs_form, form_);
  EXPECT_EQ(std::memcmp(&state_.subform_cs, &state_.cs, sizeof state_.cs), 0);
  EXPECT_NE(act(WINDOW_MSG_PRESS, 101, GADGET_ACCEPT), FORMS_OK) << "the opener is insensitive";
  ASSERT_EQ(act(WINDOW_MSG_PRESS, 901, GADGET_CANCEL), FORMS_OK);
  EXPECT_TRUE(cs_unchanged()) << "a cancelled sub-form changes nothing";
  std::int32_t on = 1;
  forms_get_gadget_state(form_, kSubButton, &on);
  EXPECT_EQ(on, 0) << "the opening button pops up";
  EXPECT_EQ(forms_find_displayed(901), 0);
  EXPECT_EQ(act(WINDOW_MSG_PRESS, 101, GADGET_ACCEPT), FORMS_OK) << "sensitive again";
  EXPECT_EQ(state_.accepted, 1);
}

TEST_F(Framework, SubformsThatCannotOpenLeaveTheOpenerSensitive) {
  // Every row of the form's tables with its form file missing.
  const struct {
    std::int32_t button;
    qor_status code;
    bool off;
  } rows[] = {{DEFCS_SPHMDL, QOR_E_NO_SPHMDL_FORM, false},
              {DEFCS_E_PRM, QOR_E_NO_E_PRM_FORM, true},
              {DEFCS_VD_HGT, QOR_E_NO_VD_HGT_FORM, false},
              {DEFCS_UNIT_F, QOR_E_NO_UNIT_F_FORM, false},
              {DEFCS_GRNOFF, QOR_E_NO_GRNOFF_FORM, false},
              {DEFCS_CSDESC, QOR_E_NO_CSDESC_FORM, false},
              {DEFCS_PARAMETERS, QOR_E_NO_PRM_FORM, false}};
  for (const auto& r : rows) {
    // A copy of the table's row, so the file name can be swapped without touching the table. The
    // parameters button has no fixed row: its row is chosen by the projection type of the working
    // copy.
    qor_subform<cs_form_rec> row = r.button == DEFCS_PARAMETERS
                                       ? *QORdefcs_prm_subform(state_.cs.cs_type)
                                       : *QORdefcs_detail_subform(r.button);
    row.file = "missing.frm";
    forms_set_gadget_on(form_, r.button);
    EXPECT_FALSE(QORopen_cs_subform(form_, &state_, row)) << r.button;
    EXPECT_EQ(message(), text_of(r.code)) << r.button;
    std::int32_t on = -1;
    forms_get_gadget_state(form_, r.button, &on);
    // Only the DEFCS_E_PRM row expects its button to be off after the failure; the other six leave
    // it on, so the line below turns it off.
    EXPECT_EQ(on, r.off ? 0 : 1) << r.button;
    forms_set_gadget_off(form_, r.button);
  }
  EXPECT_EQ(forms_any_displayed(), 1);
  EXPECT_TRUE(cs_unchanged());
  // A file that is missing, and an initialiser that fails.
  qor_subform<cs_form_rec> missing = kSub;
  missing.file = "missing.frm";
  forms_set_gadget_on(form_, kSubButton);
  EXPECT_FALSE(QORopen_cs_subform(form_, &state_, missing));
  EXPECT_EQ(message(), text_of(QOR_E_NO_SPHMDL_FORM));
  // Now the file is found but sub_init fails, so a form already exists and has to be closed again.
  // The message is then the initialiser's code and not the one in the row.
  g_fail_init = true;
  EXPECT_FALSE(QORopen_cs_subform(form_, &state_, kSub));
  EXPECT_EQ(message(), text_of(QOR_E_NO_PROJECTION));
  EXPECT_EQ(forms_find_displayed(901), 0) << "not shown";
  std::int32_t on = -1;
  forms_get_gadget_state(form_, kSubButton, &on);
  EXPECT_EQ(on, 0) << "the button pops up after a failed initialiser";
  EXPECT_EQ(act(WINDOW_MSG_PRESS, 101, GADGET_CANCEL), FORMS_OK) << "the opener stays sensitive";
  EXPECT_TRUE(notes().empty()) << "no form left behind: " << notes().front();
}

TEST_F(Framework, ParametersOfASystemWithoutThemShowTheNotice) {
  char geo[QOR_PARAM_TEXT_SIZE] = "18";
  qor_status st = 0;
  QORkey_in_projection(geo, &state_.cs, &st);
  ASSERT_EQ(state_.cs.cs_type, CS_TYPE_GEOGRAPHIC);
  ASSERT_EQ(act(WINDOW_MSG_PRESS, 101, DEFCS_PARAMETERS), FORMS_OK);
  EXPECT_EQ(message(), text_of(QOR_T_NO_PRM_FORM));
  std::int32_t on = 1;
  forms_get_gadget_state(form_, DEFCS_PARAMETERS, &on);
  EXPECT_EQ(on, 0);
  // 0, -3 and 50 probe the ends of the range: the lookup has to give null there too, as it does
  // for types without a parameter form.
  for (const std::int16_t t : {7, 16, 17, 18, 34, 49, 0, -3, 50})
    EXPECT_EQ(QORdefcs_prm_subform(t), nullptr) << t;
  for (const std::int16_t t : {1, 2, 5, 8, 10, 13, 14, 22, 32, 33, 35, 36, 37, 38, 39, 40, 41,
                               42, 43, 44, 45, 46, 47, 48})
    EXPECT_NE(QORdefcs_prm_subform(t), nullptr) << t;
  EXPECT_STREQ(QORdefcs_prm_subform(45)->file, "prm_k2.frm");
  EXPECT_EQ(QORdefcs_prm_subform(31)->label, 108);
}

TEST_F(Framework, AListWhoseTextMatchesNoRowKeepsNoneSelected) {
  ASSERT_GE(selected_row(form_, DEFCS_DATUM), 0);
  qor_status st = 0;
  QORshow_list_value(form_, DEFCS_DATUM, "Not A Datum", &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(selected_row(form_, DEFCS_DATUM), -1);
  // The compare is exact: case counts.
  std::int32_t rows = 0;
  forms_get_list_num_rows(form_, DEFCS_DATUM, 0, &rows);
  std::int32_t row = 0;
  std::string name, upper;
  // Finds the first name that upper-casing changes. A name like NAD 27 stays the same and is
  // skipped, as it could not tell an exact compare from a loose one. The break leaves row, name
  // and upper set for the checks below.
  for (; row < rows; ++row) {
    name = upper = list_text(form_, DEFCS_DATUM, row);
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != name) break;
  }
  ASSERT_LT(row, rows) << "a datum name with lower-case letters";
  // A row is selected first, so the -1 below shows that a failed match clears the selection, and
  // not merely that there was none.
  forms_set_list_select(form_, DEFCS_DATUM, row, 0, 1);
  QORselect_list_row(form_, DEFCS_DATUM, upper.c_str(), &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(selected_row(form_, DEFCS_DATUM), -1);
  QORselect_list_row(form_, DEFCS_DATUM, name.c_str(), &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(selected_row(form_, DEFCS_DATUM), row);
}

TEST_F(Framework, MessageLinesValueFieldsAndTheFormsFolder) {
  // A code without a text is never silent.
  const qor_status no_text = qor_make_code(QOR_FAC_PROGRAM, 0x71f, 2);
  qor_status st = 0;
  QORshow_form_msg(form_, GADGET_MESSAGE, no_text, &st);
  EXPECT_FALSE(qor_ok(st));
  // The code itself is shown in hex. Its low 15 bits can be traced from the arguments: 0x71f
  // shifted left by three is 0x38f8, and adding 2 gives 0x38fa, which is 0xb8fa without its top
  // bit.
  EXPECT_EQ(message(), "message 0x0884b8fa");
  // A form without the gadget: a success is dropped, a failure goes to a
  // message box (when ORVTMP names the error log's folder).
  forms_form plain = 0;
  ASSERT_EQ(forms_new_form(902, "plain.frm", nullptr, &plain), FORMS_OK);
  livetest::env_scope tmp("ORVTMP", dir_.c_str());
  const std::string orv = std::string(QOR_TEST_QORDIR) + "/cfg/orvdpmsg.msg";
  ASSERT_EQ(msgfile_open(orv.c_str(), 0), MSGFILE_LOADED);
  QORshow_form_msg(plain, GADGET_MESSAGE, QOR_S_SUCCESS, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_TRUE(fake_host_boxes().empty());
  QORshow_form_msg(plain, GADGET_MESSAGE, QOR_E_NO_CS_FORM, &st);
  ASSERT_EQ(fake_host_boxes().size(), 1u);
  EXPECT_NE(fake_host_boxes()[0].text.find(text_of(QOR_E_NO_CS_FORM)), std::string::npos)
      << fake_host_boxes()[0].text;
  msgfile_close(orv.c_str());

  // Value fields: slots 1, 2 and 5; any other writes nothing.
  const cs_fmt_rec& fmt = state_.cs.fmt;
  QORput_value_field(plain, 20, 1234.5, FMT_SLOT_PROJ, &fmt, &st);
  EXPECT_TRUE(qor_ok(st));
  char want[QOR_VALUE_TEXT_SIZE];
  // The expected text comes from the formatter with the same fmt, so the check holds whatever
  // units and decimals the design file sets.
  QORformat_proj_distance(1234.5, &fmt, want, &st);
  EXPECT_EQ(text(plain, 20), want);
  double v = 0;
  QORget_value_field(plain, 20, FMT_SLOT_PROJ, &fmt, &v, &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_DOUBLE_EQ(v, 1234.5);
  forms_set_field_text(plain, 20, 0, 0, "2 km", 0);
  QORget_value_field(plain, 20, FMT_SLOT_PROJ, &fmt, &v, &st);
  EXPECT_DOUBLE_EQ(v, 2000.0) << "a unit word overrides the slot's unit";
  forms_set_field_text(plain, 20, 0, 0, "not a number", 0);
  // A marker value: v still holds 2000 from the read above, and the 7 has to survive the failed
  // call.
  v = 7;
  QORget_value_field(plain, 20, FMT_SLOT_HGT, &fmt, &v, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_EQ(v, 7.0) << "written only on success";
  // The field still holds the text typed for the failed read above, which is how the last check
  // tells that nothing was written.
  QORput_value_field(plain, 20, 1.0, FMT_SLOT_XYZ, &fmt, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(text(plain, 20), "not a number") << "nothing written";
  QORget_value_field(plain, 20, 0, &fmt, &v, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  QORput_value_field(plain, 20, 0.5, FMT_SLOT_ANG, &fmt, &st);
  QORformat_angle(0.5, &fmt, want, &st);
  EXPECT_EQ(text(plain, 20), want);
  QORclose_form(plain);

  char folder[QOR_PATH_MAX];
  QORget_forms_dir(folder, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(std::string(folder), std::string(QOR_TEST_QORDIR) + "/forms/15/");
  // Takes QORDIR out of the environment, so it has to come after the lookup that is meant to
  // succeed.
  livetest::env_scope none("QORDIR", nullptr);
  std::strcpy(folder, "untouched");
  QORget_forms_dir(folder, &st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  EXPECT_STREQ(folder, "untouched");
}

}  // namespace
