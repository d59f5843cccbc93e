// The units forms through the fake host: the display units and decimals,
// the paper units and the working units with their range rule, refused
// units and resolutions, the 3-D, geographic and fitted cases; and their
// commands, which store an accepted form and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/define_commands.h"
#include "forms/tests/forms_fixture.h"
#include "forms/units_forms.h"
#include "model/fmt_unit.h"
#include "model/unit_ops.h"
#include "model/uom.h"
#include "qor/status_units.h"
#include "storage/live_load.h"
#include "storage/units.h"

namespace {

using namespace formstest;

// The largest signed 32-bit value, 2^31 - 1. The plane checks use it with both signs, so the span
// they expect is symmetric about zero and leaves out -2147483648.
constexpr double kLimit = 2147483647.0;

// The forms edit the caller's record in place: a test opens a form on a record, sends events with
// act(), then reads results from that same record. The record therefore has to stay alive while
// its form is up, which is why the working-units record is a member and the others are declared
// before their form is opened.
class UnitsForms : public FormsTest {
 protected:
  // Opens a form on a state as its command does.
  template <typename State>
  forms_form open(std::int32_t label, const char* file, void (*init)(forms_form, State*, qor_status*),
                  forms_notify_fn notify, State* state, qor_status want = QOR_S_SUCCESS) {
    forms_form f = 0;
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so cannot be
    // used in a function that returns the form.
    EXPECT_EQ(forms_new_form(label, file, notify, &f), FORMS_OK);
    qor_status st = 0;
    init(f, state, &st);
    // The form is shown whatever status comes back. A test that expects another initialiser status
    // passes it as the last argument.
    EXPECT_EQ(st, want) << std::hex << st;
    QORshow_form_near(f, 0);
    return f;
  }
  // The record is cleared and filled anew at each call, and the filling looks at the primary. A
  // test that wants a frozen, 3-D or geographic primary must set that up before calling this.
  forms_form open_wu() {
    wu_ = wu_rec{};
    qor_status st = 0;
    QORinit_wu_rec(&wu_, &st);
    EXPECT_TRUE(qor_ok(st)) << std::hex << st;
    return open(DEFWU_FORM_LABEL, DEFWU_FORM_FILE, QORdefwu_init, QORdefwu_notify, &wu_);
  }
  // A gadget that cannot be inspected counts as not visible, so false covers both a hidden gadget
  // and one the form does not have.
  static bool visible(forms_form f, std::int32_t g) {
    forms_gadget_view v{};
    return forms_inspect_gadget(f, g, &v) && v.visible;
  }
  static bool sensitive(forms_form f, std::int32_t g) {
    forms_gadget_view v{};
    return forms_inspect_gadget(f, g, &v) && v.sensitive;
  }
  // Reads column 0 of the rows from top to bottom, so an index into the result is the row number
  // that WINDOW_MSG_PICK takes.
  static std::vector<std::string> list_of(forms_form f, std::int32_t g) {
    std::int32_t n = 0;
    forms_get_list_num_rows(f, g, 0, &n);
    std::vector<std::string> rows;
    for (std::int32_t r = 0; r < n; ++r) rows.push_back(list_text(f, g, r));
    return rows;
  }
  // The design plane spans exactly -2147483647 .. 2147483647 UORs on an axis.
  static void spans_the_plane(double min, double org, double max, double res, double go) {
    // A design position is value * res + go. With 1000 UORs per metre and a global origin of 0 the
    // ends are -2147483.647 and 2147483.647 m; moving the origin to 250.5 m makes go -250500 and
    // shifts both ends by 250.5. The tolerance of 1e-6 UOR is only about four steps of a double of
    // this size, so a rounded or approximate end fails.
    EXPECT_NEAR(min * res + go, -kLimit, 1e-6);
    EXPECT_NEAR(org * res + go, 0.0, 1e-6);
    EXPECT_NEAR(max * res + go, kLimit, 1e-6);
  }
  wu_rec wu_{};
};

// ---- display units ---------------------------------------------------------------------------

TEST_F(UnitsForms, DisplayUnitsAndDecimalsAreKeyedIntoTheFormsCopy) {
  // The form gets a copy of the primary's format. Edits stay in the copy until a command stores
  // it, and the zero-initialised record starts with accepted at 0.
  fmt_form_rec s{};
  s.fmt = QORprimary->fmt;
  const forms_form f =
      open(DEFMUP_FORM_LABEL, DEFMUP_FORM_FILE, QORdefmup_init, QORdefmup_notify, &s);
  EXPECT_TRUE(visible(f, GADGET_HELP)) << "help stays";
  EXPECT_EQ(text(f, 83), QORfmt_slot_name(&s.fmt, FMT_SLOT_DIS));
  EXPECT_EQ(text(f, 81), QORfmt_slot_name(&s.fmt, FMT_SLOT_ANG));
  EXPECT_EQ(text(f, 82), std::to_string(s.fmt.dis_prec));
  EXPECT_EQ(text(f, 19), std::to_string(s.fmt.vol_prec));
  const struct {
    std::int32_t gadget;
    std::int32_t rows;
  } lists[] = {{83, 18}, {81, 6}, {25, 15}, {20, 12}};
  for (const auto& l : lists) {
    EXPECT_EQ(static_cast<std::int32_t>(list_of(f, l.gadget).size()), l.rows) << l.gadget;
    // A list without a selection stops the test here, before a negative row number is used to read
    // a text.
    ASSERT_GE(selected_row(f, l.gadget), 0) << l.gadget;
    EXPECT_EQ(list_text(f, l.gadget, selected_row(f, l.gadget)), text(f, l.gadget)) << l.gadget;
  }
  // In the area list the row number is the stored index itself. The pick of row 4 further down
  // relies on this when it expects area_index 4.
  EXPECT_EQ(selected_row(f, 25), s.fmt.area_index);

  // The snapshot serves both the refused decimals and the refused unit name: its distance slot
  // stays unchanged until "ft" is accepted.
  const cs_fmt_rec before = s.fmt;
  // Decimals: 0..16 only; the stored value comes back.
  for (const char* bad : {"17", "-1", "two", "3.5"}) {
    // The four inputs are one above the range, one below it, no number at all, and a number that
    // is not whole. Each must give the same status.
    act(WINDOW_MSG_FIELD, 601, 82, bad);
    EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_E_FMT_PREC)) << bad;
    EXPECT_EQ(text(f, 82), std::to_string(before.dis_prec)) << bad;
  }
  // Comparing the whole record also catches a refused key-in that changes some other slot, which
  // the text checks above would not notice.
  EXPECT_EQ(std::memcmp(&s.fmt, &before, sizeof before), 0);
  act(WINDOW_MSG_FIELD, 601, 80, "2");
  EXPECT_EQ(s.fmt.ang_prec, 2);
  EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_S_SUCCESS));
  // Units: a refused name shows the stored one again.
  act(WINDOW_MSG_FIELD, 601, 83, "furlong");
  // Pins only that the name is refused, not with which status.
  EXPECT_NE(text(f, GADGET_MESSAGE), text_of(QOR_S_SUCCESS));
  EXPECT_EQ(text(f, 83), QORfmt_slot_name(&before, FMT_SLOT_DIS));
  act(WINDOW_MSG_FIELD, 601, 83, "ft");
  EXPECT_STREQ(QORfmt_slot_name(&s.fmt, FMT_SLOT_DIS), "ft");
  // The factor is metres per unit and must be exactly 0.3048, so the comparison has no tolerance.
  EXPECT_EQ(*QORfmt_slot_factor(&s.fmt, FMT_SLOT_DIS), 0.3048);
  EXPECT_EQ(list_text(f, 83, selected_row(f, 83)), "ft");
  act(WINDOW_MSG_PICK, 601, 25, "", 4);  // ha
  // Picking a row must have the same effect as keying the name: the index and the slot's name
  // change together.
  EXPECT_EQ(s.fmt.area_index, 4);
  EXPECT_STREQ(QORfmt_slot_name(&s.fmt, FMT_SLOT_AREA), "ha");
  act(WINDOW_MSG_FIELD, 601, 20, "sq_m");
  EXPECT_NE(text(f, GADGET_MESSAGE), text_of(QOR_S_SUCCESS)) << "an area is no volume";
  // None of the edits so far, accepted or refused, may set the flag; only the press of the accept
  // button does.
  EXPECT_EQ(s.accepted, 0);
  act(WINDOW_MSG_PRESS, 601, GADGET_ACCEPT);
  EXPECT_EQ(s.accepted, 1);
  // Accepting also takes the form down, so nothing is left on display.
  EXPECT_EQ(forms_any_displayed(), 0);
}

// The input is scripted: ":field form gadget text" keys a field and ":press form gadget" presses a
// button, where 4 cancels and 1 accepts. The lines must be queued before the command is called,
// since its results are checked as soon as it returns.
TEST_F(UnitsForms, TheDisplayUnitsCommandStoresOnlyAnAcceptedForm) {
  const auto file = bytes_of(design_);
  const cs_rec before = *QORprimary;
  for (const auto& l : {":field 601 83 km", ":field 601 82 1"}) fake_host_input(l);
  fake_host_input(":press 601 4");
  input_rec rec{};
  qor_status st = 0;
  QORcmd_define_display_format(&rec, pump, &st);
  // The cancelled run had valid edits, so an unchanged primary and file show that the cancel
  // dropped them, not that they were refused.
  EXPECT_EQ(std::memcmp(QORprimary, &before, sizeof before), 0);
  EXPECT_EQ(bytes_of(design_), file);
  // The edits are queued again because the cancelled form's copy is gone; the second run starts
  // from the stored format.
  for (const auto& l : {":field 601 83 km", ":field 601 82 1", ":press 601 1"}) fake_host_input(l);
  QORcmd_define_display_format(&rec, pump, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS) << fake_host_field(6);
  EXPECT_STREQ(QORfmt_slot_name(&QORprimary->fmt, FMT_SLOT_DIS), "km");
  EXPECT_EQ(QORprimary->fmt.dis_prec, 1);
  // Read back from the file into a fresh record, so the test proves that the design file was
  // written as well as the primary in memory.
  cs_rec back{};
  QORload_primary_cs(design_.c_str(), &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(QORfmt_slot_name(&back.fmt, FMT_SLOT_DIS), "km");
  EXPECT_EQ(back.fmt.dis_prec, 1);
  EXPECT_EQ(fake_host_field(3), "");
}

// ---- paper units -------------------------------------------------------------------------------

TEST_F(UnitsForms, PaperUnitsOfferShortNamesAndRewriteTheirFields) {
  pu_rec pu{};
  qor_status st = 0;
  QORinit_pu_rec(&pu, &st);
  ASSERT_TRUE(qor_ok(st)) << std::hex << st;
  const forms_form f = open(DEFPU_FORM_LABEL, DEFPU_FORM_FILE, QORdefpu_init, QORdefpu_notify, &pu);
  const std::vector<std::string> names = list_of(f, 21);
  // The limit of two characters applies to the names offered here; the display-units list has
  // longer ones such as "sq_m" for areas in its own form.
  EXPECT_EQ(names.size(), 16u);
  for (const auto& n : names) EXPECT_LE(n.size(), 2u) << n;
  EXPECT_EQ(text(f, 21), pu.unit_name);
  char want[400];
  // Expected texts come from the model's formatter on the same record. The check is that field and
  // record agree, so it holds whatever units the test design starts with.
  QORformat_pu_resolution(&pu, want, sizeof want, &st);
  EXPECT_EQ(text(f, 20), want);
  QORformat_pu_plane_min(&pu, want, sizeof want, &st);
  EXPECT_EQ(text(f, 28), want);
  // Gadgets 28 and 31 show the same minimum, and 29 and 30 below the same maximum, because the
  // paper plane has one range for both axes.
  EXPECT_EQ(text(f, 31), want);
  forms_gadget_view v{};
  forms_inspect_gadget(f, 28, &v);
  EXPECT_TRUE(v.review) << "the plane is shown only";

  // A refused resolution: the stored one comes back.
  const pu_rec before = pu;
  act(WINDOW_MSG_FIELD, 400, 20, "0");
  EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_E_PU_RESOLUTION));
  // Formatting the record again after the refusal and then comparing its bytes separates two
  // promises: the field shows the stored value, and the stored value has not moved.
  QORformat_pu_resolution(&pu, want, sizeof want, &st);
  EXPECT_EQ(text(f, 20), want);
  EXPECT_EQ(std::memcmp(&pu, &before, sizeof pu), 0);
  // A new resolution moves the plane.
  act(WINDOW_MSG_FIELD, 400, 20, "2000");
  EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_S_SUCCESS));
  QORformat_pu_plane_max(&pu, want, sizeof want, &st);
  EXPECT_EQ(text(f, 29), want);
  EXPECT_EQ(text(f, 30), want);
  // The plane's end times the UORs per metre must again be the full span, so doubling the
  // resolution has to halve plane_max.
  EXPECT_NEAR(pu.plane_max * pu.uor_per_m, kLimit, 1e-6);
  // A new unit rewrites the resolution and the scale.
  act(WINDOW_MSG_FIELD, 400, 21, "cm");
  EXPECT_STREQ(pu.unit_name, "cm");
  QORformat_pu_resolution(&pu, want, sizeof want, &st);
  EXPECT_EQ(text(f, 20), want);
  QORformat_pu_scale(&pu, want, sizeof want, &st);
  EXPECT_EQ(text(f, 15), want);
  act(WINDOW_MSG_FIELD, 400, 21, "furlong");
  EXPECT_EQ(text(f, 21), "cm");
  act(WINDOW_MSG_FIELD, 400, 15, "24000");
  EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_S_SUCCESS));
  // The field takes the denominator while the record holds the ratio: 24000 is stored as 1/24000,
  // about 0.0000417.
  EXPECT_NEAR(1.0 / pu.scale, 24000.0, 1e-6);
  act(WINDOW_MSG_PRESS, 400, GADGET_CANCEL);
  // Cancel does not undo the edits in the record. What keeps them from being stored is accepted,
  // which stays 0 and which the command has to honour.
  EXPECT_EQ(pu.accepted, 0);
}

TEST_F(UnitsForms, ThePaperUnitsCommandStoresAnAcceptedForm) {
  const auto file = bytes_of(design_);
  fake_host_input(":field 400 20 2000");
  fake_host_input(":press 400 4");
  input_rec rec{};
  qor_status st = 0;
  QORcmd_define_pu(&rec, pump, &st);
  EXPECT_EQ(bytes_of(design_), file);
  // Read after the cancelled run, so the later difference can only come from the accepted one.
  const double scale = QORprimary->map_scale;
  fake_host_input(":field 400 15 24000");
  fake_host_input(":press 400 1");
  QORcmd_define_pu(&rec, pump, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS) << std::hex << st << " " << fake_host_field(6);
  EXPECT_NE(QORprimary->map_scale, scale);
  EXPECT_NE(bytes_of(design_), file);
  pu_rec pu{};
  // The record is built again from what was stored, which checks the whole way from the typed
  // scale to the primary and back to a form's record.
  QORinit_pu_rec(&pu, &st);
  EXPECT_NEAR(1.0 / pu.scale, 24000.0, 1e-6) << "the stored units come back";
}

// ---- working units -------------------------------------------------------------------------------

TEST_F(UnitsForms, WorkingUnitsOpenWithTheirRangesAndShortUnits) {
  const forms_form f = open_wu();
  char want[400];
  qor_status st = 0;
  QORformat_wu_xy_res(&wu_, want, sizeof want, &st);
  EXPECT_EQ(text(f, 20), want);
  EXPECT_EQ(text(f, 21), wu_.xy_label);
  for (const auto& n : list_of(f, 21)) EXPECT_LE(n.size(), 2u) << n;
  EXPECT_EQ(list_text(f, 21, selected_row(f, 21)), wu_.xy_label);
  QORformat_proj_distance(wu_.min_x, &wu_.fmt, want, &st);
  EXPECT_EQ(text(f, 28), want);
  QORformat_proj_distance(wu_.max_y, &wu_.fmt, want, &st);
  EXPECT_EQ(text(f, 30), want);
  EXPECT_TRUE(visible(f, GADGET_HELP));
  // Gadget 11 stands only in the 2-D layout; the 3-D test below expects it hidden and the z
  // gadgets visible.
  EXPECT_TRUE(visible(f, 11)) << "a 2-D design";
  // These are the z gadgets and, as the last one, the geographic label 49. Neither belongs to a
  // projected 2-D design.
  for (const std::int32_t g : {12, 22, 34, 23, 32, 44, 55, 49}) EXPECT_FALSE(visible(f, g)) << g;
  EXPECT_TRUE(sensitive(f, GADGET_ACCEPT));
  act(WINDOW_MSG_PRESS, 100, GADGET_CANCEL);
  EXPECT_EQ(wu_.accepted, 0);
}

TEST_F(UnitsForms, KeyingAMinimumOriginOrMaximumKeepsThePlaneSpan) {
  const forms_form f = open_wu();
  // The pointers aim into wu_, so the table must be built after open_wu(). The rows build on each
  // other: the keyed origin in the second row moves the minimum keyed in the first, which is why
  // each value is checked inside the loop and not at the end.
  const struct {
    std::int32_t gadget;
    const char* typed;
    int axis;
    const double* keyed;
    double want;
  } cases[] = {{28, "-1000", 0, &wu_.min_x, -1000.0},
               {17, "250.5", 0, &wu_.org_x, 250.5},
               {30, "123456", 1, &wu_.max_y, 123456.0},
               {18, "-2 km", 1, &wu_.org_y, -2000.0}};  // a unit word overrides the display unit
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gadget);
    ASSERT_EQ(act(WINDOW_MSG_FIELD, 100, c.gadget, c.typed), FORMS_OK);
    // This form differs from the display and paper units forms, which write the text of
    // QOR_S_SUCCESS into the message line.
    EXPECT_EQ(text(f, GADGET_MESSAGE), "") << "success leaves the line empty";
    // The keyed value is kept and the rest of its axis moves. At 1000 UORs per metre a minimum of
    // -1000 gives a global origin of -2147483647 + 1000000 = -2146483647 and a maximum of
    // 4293967.294 m.
    EXPECT_NEAR(*c.keyed, c.want, 1e-9);
    if (c.axis == 0)
      spans_the_plane(wu_.min_x, wu_.org_x, wu_.max_x, wu_.x_res, wu_.global_origin[0]);
    else
      spans_the_plane(wu_.min_y, wu_.org_y, wu_.max_y, wu_.y_res, wu_.global_origin[1]);
  }
  char want[400];
  qor_status st = 0;
  // All six fields are compared with the record after the last key-in, so a field that was moved
  // by another one and not rewritten is found here.
  for (const auto& [g, v] : {std::pair{28, wu_.min_x}, {17, wu_.org_x}, {29, wu_.max_x},
                             {31, wu_.min_y}, {18, wu_.org_y}, {30, wu_.max_y}}) {
    QORformat_proj_distance(v, &wu_.fmt, want, &st);
    EXPECT_EQ(text(f, g), want) << g;
  }
  // Refused: the stored value back, the failure in the message line.
  const wu_rec before = wu_;
  const std::string shown = text(f, 17);
  act(WINDOW_MSG_FIELD, 100, 17, "east");
  EXPECT_NE(text(f, GADGET_MESSAGE), "");
  EXPECT_EQ(text(f, 17), shown);
  // The text is a valid number, but multiplied by a resolution such as 1000 it exceeds what a
  // double can hold. The refusal must come before anything is written, as the comparison below
  // checks.
  act(WINDOW_MSG_FIELD, 100, 29, "1e308");
  EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_E_BAD_TEXT)) << "no finite global origin";
  EXPECT_EQ(std::memcmp(&wu_, &before, sizeof before), 0);
  act(WINDOW_MSG_PRESS, 100, GADGET_ACCEPT);
  // Earlier refusals do not block the accept button, because the record never took the refused
  // values.
  EXPECT_EQ(wu_.accepted, 1);
}

TEST_F(UnitsForms, ANewMasterUnitKeepsTheResolutionNumberAndRescalesTheRanges) {
  const forms_form f = open_wu();
  // An origin away from zero gives a global origin other than 0; without it the rescaling of org_x
  // below would not show.
  act(WINDOW_MSG_FIELD, 100, 17, "1000");
  const std::string res = text(f, 20);
  const double x_res = wu_.x_res, go = wu_.global_origin[0];
  // Example at 1000 UORs per metre: the number 1000 stays and now counts per foot, so x_res
  // becomes 1000 / 0.3048, about 3280.84 per metre. The global origin stays -1000000, and the
  // origin becomes 1000000 / 3280.84 = 304.8 m, which is 1000 ft.
  ASSERT_EQ(act(WINDOW_MSG_FIELD, 100, 21, "ft"), FORMS_OK);
  EXPECT_EQ(text(f, GADGET_MESSAGE), "");
  EXPECT_STREQ(wu_.xy_label, "ft");
  EXPECT_EQ(wu_.xy_unit_code, 5);
  EXPECT_EQ(text(f, 20), res) << "UORs per displayed unit stay";
  EXPECT_NEAR(wu_.x_res, x_res / 0.3048, 1e-9);
  EXPECT_EQ(wu_.y_res, wu_.x_res);
  // Compared exactly, because a change of unit must not recompute the global origin at all.
  EXPECT_EQ(wu_.global_origin[0], go);
  EXPECT_NEAR(wu_.org_x, 1000.0 * 0.3048, 1e-9) << "the same design point, in metres";
  char want[400];
  qor_status st = 0;
  QORformat_proj_distance(wu_.org_x, &wu_.fmt, want, &st);
  EXPECT_EQ(text(f, 17), want);
  // The display format has to follow the new unit too, or the ranges would still be shown in the
  // old one.
  EXPECT_NE(std::string(want).find(" ft"), std::string::npos) << want;
  spans_the_plane(wu_.min_x, wu_.org_x, wu_.max_x, wu_.x_res, wu_.global_origin[0]);
  // A name of more than two characters, though a unit, and an unknown one.
  const wu_rec before = wu_;
  for (const char* bad : {"smi", "furlong"}) {
    act(WINDOW_MSG_FIELD, 100, 21, bad);
    EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_E_WU_UNIT)) << bad;
    EXPECT_EQ(text(f, 21), "ft") << bad;
    EXPECT_EQ(std::memcmp(&wu_, &before, sizeof before), 0) << bad;
  }
  act(WINDOW_MSG_PRESS, 100, GADGET_CANCEL);
}

TEST_F(UnitsForms, TheResolutionRule) {
  const forms_form f = open_wu();
  // The limits below are pinned for a map scale of 1. With another scale the test stops here
  // instead of failing row by row.
  ASSERT_EQ(QORprimary->map_scale, 1.0);
  const wu_rec before = wu_;
  const std::string shown = text(f, 20);
  // Zero, a negative number, one below the minimum of 1, one above the maximum of 4294966240,
  // trailing letters and an empty text all give the same status.
  for (const char* bad : {"0", "-100", "0.5", "4294966241", "12abc", ""}) {
    act(WINDOW_MSG_FIELD, 100, 20, bad);
    EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_E_BAD_TEXT)) << bad;
    EXPECT_EQ(text(f, 20), shown) << bad;
    EXPECT_EQ(std::memcmp(&wu_, &before, sizeof before), 0) << bad;
  }
  // Both ends of the range are allowed. 1000 has to come last, since the checks after the loop
  // expect it to be in force.
  for (const char* good : {"1", "4294966240", "1000"}) {
    act(WINDOW_MSG_FIELD, 100, 20, good);
    EXPECT_EQ(text(f, GADGET_MESSAGE), "") << good;
  }
  EXPECT_EQ(text(f, 20), "1000.0000000000");
  // Exact equality also shows that the unit of this design is the metre: UORs per unit and UORs
  // per metre are the same number.
  EXPECT_EQ(wu_.x_res, 1000.0);
  EXPECT_EQ(wu_.y_res, 1000.0);
  spans_the_plane(wu_.min_x, wu_.org_x, wu_.max_x, wu_.x_res, wu_.global_origin[0]);
  spans_the_plane(wu_.min_y, wu_.org_y, wu_.max_y, wu_.y_res, wu_.global_origin[1]);
  act(WINDOW_MSG_PRESS, 100, GADGET_CANCEL);
}

TEST_F(UnitsForms, AFittedPlaneTransformationOpensReviewOnly) {
  // Set in memory before the form is opened, because the review state is decided while the form is
  // initialised.
  QORprimary->dgn_matrix_frozen = 1;
  const forms_form f = open_wu();
  for (const std::int32_t g : {20, 21, 28, 31, 17, 18, 29, 30}) {
    forms_gadget_view v{};
    forms_inspect_gadget(f, g, &v);
    EXPECT_TRUE(v.review) << g;
  }
  EXPECT_FALSE(sensitive(f, GADGET_ACCEPT));
  // The event itself fails on a review field and on a disabled button, so neither reaches the
  // record. Cancel stays usable as the way out.
  EXPECT_NE(act(WINDOW_MSG_FIELD, 100, 20, "1000"), FORMS_OK);
  EXPECT_NE(act(WINDOW_MSG_PRESS, 100, GADGET_ACCEPT), FORMS_OK);
  act(WINDOW_MSG_PRESS, 100, GADGET_CANCEL);
  EXPECT_EQ(wu_.accepted, 0);
}

TEST_F(UnitsForms, AThreeDimensionalDesignShowsTheZPart) {
  open_design(std::string(QOR_TEST_QORDIR) + "/../storage/tests/data/dgn/m_mm_3d.dgn");
  ASSERT_NE(QORprimary->dgn_hdr_info.is_3d, 0);
  const forms_form f = open_wu();
  for (const std::int32_t g : {12, 22, 34, 23, 32, 42, 48, 44, 55, 56, 64})
    EXPECT_TRUE(visible(f, g)) << g;
  EXPECT_FALSE(visible(f, 11));
  std::int32_t on = 0;
  // The radio to look at follows from the record: 44 for a stored height flag other than 0, 55 for
  // 0. The radio events further down check the same pairing in the other direction.
  forms_get_gadget_state(f, wu_.hgt_store != 0 ? 44 : 55, &on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(text(f, 12), wu_.z_label);
  // A negative z resolution is taken positive; the z range follows it.
  act(WINDOW_MSG_FIELD, 100, 22, "-250");
  EXPECT_EQ(text(f, GADGET_MESSAGE), "");
  // Only z drops the sign; the x/y resolution refuses "-100" in the rule test. Zero is refused for
  // both.
  EXPECT_EQ(text(f, 22), "250.0000000000");
  spans_the_plane(wu_.min_z, wu_.org_z, wu_.max_z, wu_.z_res, wu_.global_origin[2]);
  act(WINDOW_MSG_FIELD, 100, 22, "0");
  EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_E_BAD_TEXT));
  act(WINDOW_MSG_FIELD, 100, 34, "-10");
  EXPECT_NEAR(wu_.min_z, -10.0, 1e-9);
  spans_the_plane(wu_.min_z, wu_.org_z, wu_.max_z, wu_.z_res, wu_.global_origin[2]);
  // A new z unit keeps the UORs per z unit.
  act(WINDOW_MSG_FIELD, 100, 12, "ft");
  EXPECT_STREQ(wu_.z_label, "ft");
  EXPECT_EQ(text(f, 22), "250.0000000000");
  act(WINDOW_MSG_FIELD, 100, 12, "smi");
  EXPECT_EQ(text(f, GADGET_MESSAGE), text_of(QOR_E_WU_UNIT));
  EXPECT_EQ(text(f, 12), "ft");
  // The height storage radios.
  act(WINDOW_MSG_RADIO, 100, 55);
  EXPECT_EQ(wu_.hgt_store, 0);
  act(WINDOW_MSG_RADIO, 100, 44);
  EXPECT_EQ(wu_.hgt_store, 1);
  act(WINDOW_MSG_PRESS, 100, GADGET_CANCEL);
}

TEST_F(UnitsForms, AGeographicPrimaryShowsItsDegreeLabel) {
  // The primary is made geographic through its own command, not by setting fields, so the
  // working-units form meets a stored primary that is consistent in itself.
  fake_host_input(":field 101 21 Geographic");
  fake_host_input(":press 101 1");
  input_rec rec{};
  qor_status st = 0;
  QORcmd_define_primary_cs(&rec, pump, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS) << std::hex << st << " " << fake_host_field(6);
  const forms_form f = open_wu();
  // With angles there is no unit to choose, so the list field gives way to a fixed label.
  EXPECT_FALSE(visible(f, 21));
  EXPECT_TRUE(visible(f, 49));
  EXPECT_EQ(text(f, 49), "DG");
  char want[400];
  QORformat_angle(wu_.max_x, &wu_.fmt, want, &st);
  EXPECT_EQ(text(f, 29), want) << "x and y in angles";
  act(WINDOW_MSG_FIELD, 100, 17, "-93");
  // Typed in degrees and stored in radians: -93 becomes about -1.62316. The resolution then counts
  // UORs per radian, and the plane rule below holds unchanged.
  EXPECT_NEAR(wu_.org_x, -93.0 * 0.017453292519943295, 1e-12);
  spans_the_plane(wu_.min_x, wu_.org_x, wu_.max_x, wu_.x_res, wu_.global_origin[0]);
  act(WINDOW_MSG_PRESS, 100, GADGET_CANCEL);
}

TEST_F(UnitsForms, TheWorkingUnitsCommandStoresAllOrNothingAndShowsWhy) {
  const auto file = bytes_of(design_);
  const cs_rec before = *QORprimary;
  const auto mu_df = fake_host_setting("MU.DF");
  // Without this, two missing settings would compare equal below and prove nothing.
  ASSERT_TRUE(mu_df.has_value());
  input_rec rec{};
  qor_status st = 0;
  // Cancel stores nothing.
  fake_host_input(":field 100 20 1000");
  fake_host_input(":press 100 4");
  QORcmd_define_wu(&rec, pump, &st);
  EXPECT_EQ(bytes_of(design_), file);
  // UORs per master unit that are no whole number are refused at the
  // store: shown in field 6, the host's settings, the design file and the
  // primary as they were.
  fake_host_input(":field 100 20 1000.5");
  fake_host_input(":press 100 1");
  // 1000.5 lies within the form's own range and is accepted there; the whole-number rule applies
  // only when the command stores the record.
  QORcmd_define_wu(&rec, pump, &st);
  EXPECT_EQ(st, QOR_E_UOR_NOT_WHOLE) << std::hex << st;
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_UOR_NOT_WHOLE));
  // The command writes to several places, so each is checked separately to show that the refusal
  // left none of them half changed.
  EXPECT_EQ(fake_host_setting("MU.DF"), mu_df);
  EXPECT_EQ(bytes_of(design_), file);
  EXPECT_EQ(std::memcmp(QORprimary, &before, sizeof before), 0);
  // Accepted: into the primary, the header and the host.
  fake_host_input(":field 100 20 1000");
  fake_host_input(":field 100 17 100");
  fake_host_input(":press 100 1");
  QORcmd_define_wu(&rec, pump, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS) << std::hex << st << " " << fake_host_field(6);
  EXPECT_EQ(fake_host_field(3), "");
  EXPECT_NE(fake_host_setting("MU.DF"), mu_df);
  EXPECT_NE(bytes_of(design_), file);
  wu_rec back{};
  QORinit_wu_rec(&back, &st);
  ASSERT_TRUE(qor_ok(st));
  // The resolution is per metre and the slot factor is metres per unit, so the product is the UORs
  // per unit as typed. The origin of 100 units is turned into metres the same way.
  EXPECT_NEAR(back.x_res * back.fmt.slot_factor[FMT_SLOT_PROJ], 1000.0, 1e-9);
  EXPECT_NEAR(back.org_x, 100.0 * back.fmt.slot_factor[FMT_SLOT_PROJ], 1e-6);
  // gtest evaluates the streamed message only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(notes().empty()) << notes().front();
}

}  // namespace
