// The forms-library stand-in at the console: forms shown as text at fixed
// points, the user's actions applied and notified, refusals, and the road of
// a form line through the host's wait and the idle hook.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/forms_console.h"
#include "platform/forms/forms_log.h"
#include "platform/host/fake_host.h"

namespace {

// Acts as the user of one form and compares what the library writes, notes and notifies in answer.
// The library reports through plain function pointers, so free functions collect each kind of
// report in a static vector that the tests read. The fixture empties these vectors, loads form
// 900, fills two of its lists and displays it before each test. The action tests pass window
// messages straight to forms_dispatch_message, while the last test types lines at the fake host,
// whose wait calls pump to hand them on.
const std::string kData = std::string(QOR_TEST_SOURCE_DIR) + "/tests/data";

struct notified {
  std::int32_t form, gadget;
  double value;
};
std::vector<notified>& calls() {
  static std::vector<notified> c;
  return c;
}
std::vector<std::string>& painted() {
  static std::vector<std::string> p;
  return p;
}
std::vector<std::string>& notes() {
  static std::vector<std::string> n;
  return n;
}
void on_notify(std::int32_t form, std::int32_t gadget, double value, forms_form) {
  calls().push_back({form, gadget, value});
}
void keep_paint(const std::string& t) { painted().push_back(t); }
void keep_note(const std::string& t) { notes().push_back(t); }

window_msg msg(std::int32_t action, std::int32_t form, std::int32_t gadget, std::int32_t row = 0,
               const char* text = "", double value = 0) {
  window_msg m{};
  m.action = action;
  m.form = form;
  m.gadget = gadget;
  m.row = row;
  m.value = value;
  std::strncpy(m.text, text, WINDOW_MSG_TEXT_MAX);
  return m;
}

class Console : public ::testing::Test {
 protected:
  // The sinks are set before the form is loaded, so that notes from loading are collected too.
  // Displaying alone paints nothing: the first forms_paint of a test finds the form not yet shown.
  void SetUp() override {
    forms_log_reset();
    calls().clear();
    painted().clear();
    notes().clear();
    forms_set_paint_sink(keep_paint);
    forms_set_note_sink(keep_note);
    forms_add_form_path(kData.c_str());
    ASSERT_EQ(forms_new_form(900, "every_kind.frm", on_notify, &f), FORMS_OK);
    for (int r = 0; r < 3; ++r)
      forms_set_list_text(f, 21, r, 0, ("P" + std::to_string(r)).c_str(), 0);
    forms_set_list_text(f, 22, 0, 0, "East, North", 0);
    forms_set_list_text(f, 22, 1, 0, "North, East", 0);
    forms_display_form(f);
  }
  void TearDown() override {
    // The sinks belong to the library and not to the fixture, so they would stay set for whatever
    // runs next.
    forms_set_paint_sink(nullptr);
    forms_set_note_sink(nullptr);
  }
  int act(const window_msg& m) {
    const int r = forms_dispatch_message(&m);
    return r;
  }
  forms_form f = 0;
};

TEST_F(Console, RendersEveryVisibleGadget) {
  // Cell text and list selection are separate state and are set one by one: the first gives =
  // "P1", the second the star before "P1" in the list.
  forms_set_field_text(f, 21, 0, 0, "P1", 0);
  forms_set_list_select(f, 21, 1, 0, 1);
  forms_set_field_text(f, 23, 1, 1, "b\"1", 0);
  EXPECT_EQ(forms_render(f),
            "form 900 \"Every kind\"\n"
            "  1 button \"Accept\"\n"
            "  4 button \"Cancel\"\n"
            "  9 text \"title\"\n"
            "  10 text \"\"\n"
            "  20 field \"Name\" = \"\"\n"
            "  21 list \"Projection\" = \"P1\"; list \"P0\" *\"P1\" \"P2\"\n"
            "  22 choice \"Order\" = \"\"; list \"East, North\" \"North, East\"\n"
            "  23 field \"Rows\" = \"\" \"\" / \"\" \"b\\\"1\" / \"\" \"\"\n"
            "  24 field \"Review\" = \"\" (review)\n"
            "  30 toggle \"Show heights\" off\n"
            "  40 group \"Heights\"\n"
            "    41 radio \"Orthometric\" on\n"
            "    42 radio \"Ellipsoidal\" off\n"
            "    43 field \"Undulation\" = \"\"\n"
            "  50 slider \"Scale\" = 5 (0..10)\n"
            "  61 button \"Disabled\" (disabled)\n");
  // Long lists by their count and selection; an insensitive form says so.
  for (int r = 3; r < 20; ++r) forms_set_list_text(f, 21, r, 0, "more", 0);
  // Only the group 40 is erased, yet its member 41 must vanish with it. Label 0 in the next call
  // stands for the form itself, whose first line then says insensitive.
  forms_erase_gadget(f, 40);
  forms_disable_gadget(f, 0);
  const std::string text = forms_render(f);
  EXPECT_EQ(text.substr(0, text.find('\n')), "form 900 \"Every kind\" (insensitive)");
  EXPECT_NE(text.find("list 20 rows, row 1 selected\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("41 radio"), std::string::npos) << "members of a hidden group";
}

TEST_F(Console, PaintWritesChangedFormsAndErasures) {
  forms_paint();
  ASSERT_EQ(painted().size(), 1u);
  EXPECT_EQ(painted()[0].rfind("form 900 \"Every kind\"\n", 0), 0u);
  forms_paint();
  EXPECT_EQ(painted().size(), 1u) << "nothing changed";
  // The text as a whole is compared with the one last shown, so a change undone before the paint
  // leaves no trace.
  forms_set_field_text(f, 20, 0, 0, "x", 0);
  forms_set_field_text(f, 20, 0, 0, "", 0);
  forms_paint();
  EXPECT_EQ(painted().size(), 1u) << "changed back before it was shown";
  forms_set_gadget_on(f, 30);
  forms_paint();
  ASSERT_EQ(painted().size(), 2u);
  EXPECT_NE(painted()[1].find("30 toggle \"Show heights\" on"), std::string::npos);
  forms_erase_form(f);
  forms_paint();
  ASSERT_EQ(painted().size(), 3u);
  EXPECT_EQ(painted()[2], "form 900 erased\n");
  // :forms shows every displayed form, changed or not.
  forms_display_form(f);
  // The form reads as it did before the erasure, yet it is written again, because displaying it
  // anew forgets the text last shown.
  forms_paint();
  // The form and gadget labels are 0, as this message names no form. It writes the same text once
  // more although nothing changed, which makes the fifth entry.
  act(msg(WINDOW_MSG_FORMS, 0, 0));
  ASSERT_EQ(painted().size(), 5u);
  EXPECT_EQ(painted()[3], painted()[4]);
  forms_erase_form(f);
  painted().clear();
  act(msg(WINDOW_MSG_FORMS, 0, 0));
  EXPECT_EQ(painted().front(), "no form is displayed\n");
}

TEST_F(Console, ActionsChangeTheFormAndNotify) {
  EXPECT_EQ(act(msg(WINDOW_MSG_FIELD, 900, 20, 0, "Transverse Mercator")), FORMS_OK);
  char buf[81];
  forms_get_field_text(f, 20, 0, 0, 80, buf, nullptr, nullptr);
  EXPECT_STREQ(buf, "Transverse") << "cut at the field's 10 characters";
  EXPECT_EQ(act(msg(WINDOW_MSG_FIELD, 900, 23, 2, "r2")), FORMS_OK);
  forms_get_field_text(f, 23, 2, 0, 80, buf, nullptr, nullptr);
  EXPECT_STREQ(buf, "r2");
  // Typing into a list field clears its selection.
  forms_set_list_select(f, 21, 0, 0, 1);
  act(msg(WINDOW_MSG_FIELD, 900, 21, 0, "P0"));
  std::int32_t sel = 1;
  forms_get_list_select(f, 21, 0, 0, &sel);
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(act(msg(WINDOW_MSG_PICK, 900, 22, 1)), FORMS_OK);
  forms_get_field_text(f, 22, 0, 0, 80, buf, nullptr, nullptr);
  EXPECT_STREQ(buf, "North, East");
  forms_get_list_select(f, 22, 1, 0, &sel);
  EXPECT_EQ(sel, 1);
  EXPECT_EQ(act(msg(WINDOW_MSG_PICK, 900, 23, 1)), FORMS_OK);
  std::int32_t row = -1;
  forms_get_field_active_row(f, 23, &row, nullptr);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(act(msg(WINDOW_MSG_PRESS, 900, 1)), FORMS_OK);
  EXPECT_EQ(act(msg(WINDOW_MSG_TOGGLE, 900, 30)), FORMS_OK);
  // Button 41 is on when the form is loaded, and turning on 42 must turn it off. The going off is
  // not notified, or the count below would be ten.
  EXPECT_EQ(act(msg(WINDOW_MSG_RADIO, 900, 42)), FORMS_OK);
  forms_get_gadget_state(f, 41, &sel);
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(act(msg(WINDOW_MSG_SLIDE, 900, 50, 0, "", 7.5)), FORMS_OK);
  ASSERT_EQ(calls().size(), 9u);
  // Typing notifies 0 even for row 2 of gadget 23. The two picks of row 1 give 1, as do the press,
  // the toggle now on and the radio button, and the slider gives its new value.
  const double values[] = {0, 0, 0, 1, 1, 1, 1, 1, 7.5};
  const std::int32_t gadgets[] = {20, 23, 21, 22, 23, 1, 30, 42, 50};
  for (std::size_t i = 0; i < calls().size(); ++i) {
    EXPECT_EQ(calls()[i].form, 900) << i;
    EXPECT_EQ(calls()[i].gadget, gadgets[i]) << i;
    EXPECT_EQ(calls()[i].value, values[i]) << i;
  }
  EXPECT_TRUE(notes().empty());
  EXPECT_FALSE(painted().empty()) << "each action is followed by a paint";
}

TEST_F(Console, RefusedActionsNotifyNothing) {
  // Each case breaks one rule, and the expected note is compared whole, numbers included. The
  // cases rest on the form of SetUp: list 21 has rows 0 to 2, so row 3 is the first refused, and
  // the slider ends at 10, so 11 is refused.
  const struct {
    window_msg m;
    const char* note;
  } cases[] = {
      {msg(WINDOW_MSG_PRESS, 901, 1), ":press 901 1 refused: no form 901 is displayed"},
      {msg(WINDOW_MSG_PRESS, 900, 77), ":press 900 77 refused: form 900 has no gadget 77"},
      {msg(WINDOW_MSG_PRESS, 900, 60), ":press 900 60 refused: gadget 60 is hidden"},
      {msg(WINDOW_MSG_PRESS, 900, 61), ":press 900 61 refused: gadget 61 is disabled"},
      {msg(WINDOW_MSG_FIELD, 900, 24, 0, "x"), ":field 900 24 refused: gadget 24 is review only"},
      {msg(WINDOW_MSG_FIELD, 900, 22, 0, "x"),
       ":field 900 22 refused: gadget 22 is a choice, not a field to type into"},
      {msg(WINDOW_MSG_FIELD, 900, 20, 1, "x"), ":field 900 20 refused: gadget 20 has 1 rows"},
      {msg(WINDOW_MSG_PICK, 900, 21, 3), ":pick 900 21 refused: gadget 21's list has 3 rows"},
      {msg(WINDOW_MSG_TOGGLE, 900, 41), ":toggle 900 41 refused: gadget 41 is a radio, not a toggle"},
      {msg(WINDOW_MSG_PRESS, 900, 30), ":press 900 30 refused: gadget 30 is a toggle, not a button"},
      {msg(WINDOW_MSG_SLIDE, 900, 50, 0, "", 11), ":slide 900 50 refused: gadget 50 takes 0..10"},
  };
  for (const auto& c : cases) {
    notes().clear();
    EXPECT_NE(act(c.m), FORMS_OK) << c.note;
    ASSERT_EQ(notes().size(), 1u) << c.note;
    EXPECT_EQ(notes()[0], c.note);
  }
  forms_set_field_mode(f, 20, 0, FORMS_MODE_REVIEW);
  // Gadget 42 is not hidden itself; it is refused below through its group.
  forms_erase_gadget(f, 40);
  EXPECT_NE(act(msg(WINDOW_MSG_FIELD, 900, 20, 0, "x")), FORMS_OK);
  EXPECT_NE(act(msg(WINDOW_MSG_RADIO, 900, 42)), FORMS_OK) << "in a hidden group";
  forms_disable_gadget(f, 0);
  notes().clear();
  EXPECT_NE(act(msg(WINDOW_MSG_PRESS, 900, 1)), FORMS_OK);
  EXPECT_EQ(notes()[0], ":press 900 1 refused: form 900 is insensitive while its sub-form is up");
  // calls is not cleared after SetUp, so this covers each refusal in the test.
  EXPECT_TRUE(calls().empty());
}

// The road of a form line: the host queues it as a window message during a
// wait that has the idle hook and calls the hook, which pumps the queue.
int pump() {
  window_msg m{};
  while (host_peek_window_message(&m, 1) != 0) forms_dispatch_message(&m);
  return INPUT_IDLE;
}

TEST_F(Console, FormLinesReachTheFormOnlyThroughAWaitWithTheIdleHook) {
  fake_host_reset();
  host_set_request_hook(forms_paint);
  fake_host_input(":field 900 20 North, East ");
  fake_host_input(":press 900 1");
  input_rec rec{};
  // This wait ends after the first line alone. The press is still waiting at the console, which
  // the single notification below shows.
  EXPECT_EQ(host_wait_command_input(&rec, 0, pump), INPUT_IDLE);
  char buf[81];
  forms_get_field_text(f, 20, 0, 0, 80, buf, nullptr, nullptr);
  EXPECT_STREQ(buf, "North, Eas") << "the text as typed, commas kept, cut at 10";
  ASSERT_EQ(calls().size(), 1u);
  // Without the idle hook the console refuses form lines with a note.
  fake_host_input(":reset");
  // The waiting :press comes first and is refused with a note, since no hook is given; only then
  // does :reset end the wait.
  EXPECT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_RESET);
  EXPECT_EQ(calls().size(), 1u);
  const auto lines = fake_host_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "note: form line ignored: the program does not serve its forms during this wait: "
            ":press 900 1");
  window_msg m{};
  EXPECT_EQ(host_peek_window_message(&m, 0), 0) << "nothing was queued";
  // The request hook showed the form before the waits.
  ASSERT_FALSE(painted().empty());
  EXPECT_EQ(painted()[0].rfind("form 900 ", 0), 0u);
  // TearDown restores the sinks but not this hook, which would otherwise go on calling forms_paint
  // for later tests.
  host_set_request_hook(nullptr);
}

}  // namespace
