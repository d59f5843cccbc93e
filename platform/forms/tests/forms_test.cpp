// The forms-library stand-in: what each start-up operation was given, and
// the forms, fields and gadgets with the rules of forms.h.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/forms_console.h"
#include "platform/forms/forms_log.h"

namespace {

// Adds one to the colour, so a call through the stored pointer shows itself: 4 comes back as 5.
int color_hook(int, int color) { return color + 1; }

// The log keeps accepted calls in order. The null path and the icon of width 0 return FORMS_E_ARG
// and leave no entry, so four calls remain out of six.
TEST(FormsStartUp, RecordsPathsIconAndCalls) {
  forms_log_reset();
  EXPECT_EQ(forms_start(), FORMS_OK);
  EXPECT_EQ(forms_add_form_path("/a/forms/15;/b/forms/15"), FORMS_OK);
  EXPECT_EQ(forms_add_symbol_path("/a/sym"), FORMS_OK);
  EXPECT_EQ(forms_add_form_path(nullptr), FORMS_E_ARG);
  const unsigned char pixels[4] = {1, 2, 3, 4};
  const forms_icon icon{16, 16, 4, pixels};
  EXPECT_EQ(forms_set_icon(&icon), FORMS_OK);
  const forms_icon bad{0, 16, 4, pixels};
  EXPECT_EQ(forms_set_icon(&bad), FORMS_E_ARG) << "an icon needs a size";

  const forms_record& r = forms_log();
  EXPECT_EQ(r.starts, 1);
  EXPECT_EQ(r.form_paths, std::vector<std::string>{"/a/forms/15;/b/forms/15"});
  EXPECT_EQ(r.symbol_paths, std::vector<std::string>{"/a/sym"});
  EXPECT_TRUE(r.has_icon);
  EXPECT_EQ(r.icon_bytes, (std::vector<unsigned char>{1, 2, 3, 4})) << "copied";
  EXPECT_EQ(r.calls, (std::vector<std::string>{"forms_start",
                                               "forms_add_form_path /a/forms/15;/b/forms/15",
                                               "forms_add_symbol_path /a/sym",
                                               "forms_set_icon 16x16"}));
}

TEST(FormsStartUp, HooksByKind) {
  forms_log_reset();
  // Starts out non-null, so that the null found next must have been written by forms_get_hook.
  forms_hook_fn got = reinterpret_cast<forms_hook_fn>(&color_hook);
  EXPECT_EQ(forms_get_hook(FORMS_HOOK_COLOR, &got), FORMS_OK);
  EXPECT_EQ(got, nullptr) << "none installed yet";
  forms_set_hook(FORMS_HOOK_COLOR, reinterpret_cast<forms_hook_fn>(&color_hook));
  forms_get_hook(FORMS_HOOK_COLOR, &got);
  ASSERT_NE(got, nullptr);
  // The hook is stored as a generic function pointer and must be cast back to its real type before
  // the call; C++ leaves a call through another type undefined.
  EXPECT_EQ(reinterpret_cast<forms_color_hook_fn>(got)(0, 4), 5);
  forms_get_hook(2, &got);
  EXPECT_EQ(got, nullptr) << "another kind";
  forms_set_hook(FORMS_HOOK_COLOR, nullptr);
  forms_get_hook(FORMS_HOOK_COLOR, &got);
  EXPECT_EQ(got, nullptr) << "removed";
  EXPECT_EQ(forms_get_hook(FORMS_HOOK_COLOR, nullptr), FORMS_E_ARG);
}

}  // namespace

// ---- Forms, fields and gadgets ------------------------------------------------

namespace {

const std::string kData = std::string(QOR_TEST_SOURCE_DIR) + "/tests/data";

// The notes live in a function-local static, built on first use and shared by the tests; SetUp
// empties it before each test of the fixture.
std::vector<std::string>& notes() {
  static std::vector<std::string> n;
  return n;
}
void keep_note(const std::string& text) { notes().push_back(text); }

// A fresh library with the test forms on its path; notes are collected.
class Forms : public ::testing::Test {
 protected:
  // The first folder does not exist, so a load has to go on to the second. Notes are cleared here
  // because the tests compare exact counts.
  void SetUp() override {
    forms_log_reset();
    notes().clear();
    forms_set_note_sink(keep_note);
    forms_add_form_path(("/nonexistent;" + kData).c_str());
  }
  void TearDown() override { forms_set_note_sink(nullptr); }
  // Label and file must agree, because forms_new_form refuses a file that holds another form.
  // EXPECT is used since ASSERT cannot leave a function that returns a value; a failed load
  // therefore still returns a handle, which the caller may find to be 0.
  forms_form load(std::int32_t label = 900, const char* file = "every_kind.frm") {
    forms_form f = 0;
    EXPECT_EQ(forms_new_form(label, file, nullptr, &f), FORMS_OK);
    return f;
  }
  // Ignores the status and returns what is in the buffer, so a failed read counts on the library
  // writing an empty string, as the FORMS_E_RANGE check on row 1 of field 20 shows. max must stay
  // below 1100 to leave room for the terminator.
  static std::string text(forms_form f, std::int32_t g, std::int32_t row = 0, std::int32_t col = 0,
                          std::int32_t max = 80) {
    char buf[1100];
    forms_get_field_text(f, g, row, col, max, buf, nullptr, nullptr);
    return buf;
  }
};

TEST_F(Forms, LoadShowEraseDeleteAndHandlesNeverUsedAgain) {
  const forms_form a = load();
  ASSERT_NE(a, 0);
  std::int32_t flags = -1;
  EXPECT_EQ(forms_inq_form_displayed(a, &flags), FORMS_OK);
  EXPECT_EQ(flags, 0) << "not shown by new_form";
  EXPECT_EQ(forms_any_displayed(), 0);
  forms_display_form(a);
  forms_inq_form_displayed(a, &flags);
  EXPECT_EQ(flags & 1, 1);
  EXPECT_NE(forms_any_displayed(), 0);
  int state = 7;
  void* data = &state;
  forms_set_user_data(a, data);
  void* back = nullptr;
  forms_get_user_data(a, &back);
  EXPECT_EQ(back, &state);
  forms_erase_form(a);
  EXPECT_EQ(forms_any_displayed(), 0);
  EXPECT_EQ(forms_delete_form(a), FORMS_OK);
  EXPECT_TRUE(notes().empty());

  // A deleted handle is an error return and a note, and is never handed out again.
  EXPECT_EQ(forms_set_field_text(a, 20, 0, 0, "x", 0), FORMS_E_FORM);
  EXPECT_EQ(forms_get_user_data(a, &back), FORMS_E_FORM);
  // The out value is cleared on failure: back still held the address of state from the earlier
  // read.
  EXPECT_EQ(back, nullptr);
  ASSERT_EQ(notes().size(), 2u);
  EXPECT_NE(notes()[0].find("no form " + std::to_string(a)), std::string::npos) << notes()[0];
  const forms_form b = load();
  EXPECT_NE(b, a);
  EXPECT_EQ(forms_display_form(12345), FORMS_E_FORM);
}

TEST_F(Forms, DeletingADisplayedFormErasesItAndSaysSo) {
  const forms_form f = load();
  forms_display_form(f);
  EXPECT_EQ(forms_delete_form(f), FORMS_OK);
  EXPECT_EQ(forms_any_displayed(), 0);
  // Erasing first, as the test above does, leaves no note; skipping it still returns FORMS_OK but
  // adds one.
  ASSERT_EQ(notes().size(), 1u);
  EXPECT_NE(notes()[0].find("deleted while displayed"), std::string::npos);
}

TEST_F(Forms, FileSearchAndRefusals) {
  forms_form f = 99;
  EXPECT_EQ(forms_new_form(900, "missing.frm", nullptr, &f), FORMS_E_NO_FILE);
  // f was 99, so a failed load must set the handle to 0 itself.
  EXPECT_EQ(f, 0);
  EXPECT_TRUE(notes().empty()) << "a missing file is silent";
  EXPECT_EQ(forms_new_form(902, "broken.frm", nullptr, &f), FORMS_E_FILE);
  ASSERT_EQ(notes().size(), 1u);
  EXPECT_EQ(notes()[0], kData + "/broken.frm:3: unknown gadget kind knob");
  // The file's header names form 999, so asking for 998 is a file error, the same code as for a
  // broken file.
  EXPECT_EQ(forms_new_form(998, "other_label.frm", nullptr, &f), FORMS_E_FILE);
  EXPECT_NE(notes().back().find("holds form 999, not form 998"), std::string::npos);
  // The path would lead back to a file that exists, so the refusal comes from the form of the
  // name, not from a failed search.
  EXPECT_EQ(forms_new_form(900, "../data/every_kind.frm", nullptr, &f), FORMS_E_ARG)
      << "a bare name only";
  EXPECT_EQ(forms_new_form(900, nullptr, nullptr, &f), FORMS_E_ARG);
  EXPECT_EQ(forms_any_displayed(), 0);
}

TEST_F(Forms, FieldTextMaximumIsACountOfCharacters) {
  const forms_form f = load();
  EXPECT_EQ(forms_set_field_text(f, 21, 0, 0, "Transverse Mercator", 0), FORMS_OK);
  char buf[11];
  std::memset(buf, 'x', sizeof buf);
  std::int32_t sel = -1, pos = -1;
  EXPECT_EQ(forms_get_field_text(f, 21, 0, 0, 10, buf, &sel, &pos), FORMS_OK);
  EXPECT_STREQ(buf, "Transverse") << "10 characters and the terminator in 11 bytes";
  EXPECT_EQ(text(f, 21, 0, 0, 0), "");
  // A cell holds its column's characters.
  forms_set_field_text(f, 20, 0, 0, "abcdefghijklmnop", 0);
  // Sixteen characters go in and ten stay, the width of column 0 in this field; narrowing the
  // column to 4 then cuts what is read back to abcd.
  EXPECT_EQ(text(f, 20), "abcdefghij");
  forms_set_field_column_chars(f, 20, 0, 4);
  EXPECT_EQ(text(f, 20), "abcd");
  // Rows grow to a written row; reading beyond them fails with "".
  EXPECT_EQ(forms_get_field_text(f, 20, 1, 0, 80, buf, nullptr, nullptr), FORMS_E_RANGE);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(forms_set_field_text(f, 20, 2, 0, "r2", 0), FORMS_OK);
  EXPECT_EQ(text(f, 20, 2), "r2");
  EXPECT_EQ(text(f, 20, 1), "");
  // Columns count from 0, so 2 is the first one past the end.
  EXPECT_EQ(forms_set_field_text(f, 23, 0, 2, "c", 0), FORMS_E_RANGE) << "two columns";
  EXPECT_EQ(forms_set_field_text(f, 30, 0, 0, "c", 0), FORMS_E_KIND) << "a toggle has no text";
  // Title and message lines are text gadgets with one cell.
  forms_set_field_text(f, 10, 0, 0, "message", 0);
  EXPECT_EQ(text(f, 10), "message");
  EXPECT_EQ(forms_set_field_text(f, 777, 0, 0, "x", 0), FORMS_E_GADGET);
  EXPECT_TRUE(notes().empty()) << "a missing gadget is a silent probe";
}

TEST_F(Forms, ListSelectionIsExclusiveAndSettingTheTextClearsIt) {
  const forms_form f = load();
  for (int r = 0; r < 3; ++r)
    forms_set_list_text(f, 21, r, 0, ("row " + std::to_string(r)).c_str(), 0);
  std::int32_t n = 0;
  forms_get_list_num_rows(f, 21, 0, &n);
  EXPECT_EQ(n, 3);
  // Writes the selection as one digit per row, so one comparison checks both the chosen row and
  // the cleared ones: 010 is row 1 alone.
  const auto selected = [&] {
    std::string s;
    for (int r = 0; r < 3; ++r) {
      std::int32_t v = 0;
      forms_get_list_select(f, 21, r, 0, &v);
      s += v ? '1' : '0';
    }
    return s;
  };
  forms_set_list_select(f, 21, 1, 0, 1);
  EXPECT_EQ(selected(), "010");
  forms_set_list_select(f, 21, 2, 0, 1);
  EXPECT_EQ(selected(), "001") << "exclusive";
  // The text equals row 2, the row that was selected, and the selection still goes: the library
  // does not match the text against the rows.
  forms_set_field_text(f, 21, 0, 0, "row 2", 0);
  EXPECT_EQ(selected(), "000") << "a new text clears the selection";
  char row[8];
  std::int32_t sel = 0;
  EXPECT_EQ(forms_get_list_text(f, 21, 1, 0, 7, row, &sel), FORMS_OK);
  EXPECT_STREQ(row, "row 1");
  EXPECT_EQ(forms_get_list_select(f, 21, 3, 0, &sel), FORMS_E_RANGE);
  EXPECT_EQ(forms_get_list_num_rows(f, 20, 0, &n), FORMS_E_KIND) << "a plain field has no list";
  // Field cells select exclusively too.
  forms_select_field_cell(f, 23, 0, 1, 1);
  forms_select_field_cell(f, 23, 2, 0, 1);
  std::int32_t a = 0, b = 0;
  char cell[4];
  forms_get_field_text(f, 23, 0, 1, 3, cell, &a, nullptr);
  forms_get_field_text(f, 23, 2, 0, 3, cell, &b, nullptr);
  // The two cells differ in row and column, so the exclusive choice spans the whole field, not one
  // row or column.
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(Forms, GadgetsStatesValuesGroupsAndSensitivity) {
  const forms_form f = load();
  std::int32_t s = -1;
  forms_get_gadget_state(f, 41, &s);
  EXPECT_EQ(s, 1) << "on in the file";
  // Turning 42 on is enough; the library turns 41 off because both belong to the same group.
  forms_set_gadget_on(f, 42);
  forms_get_gadget_state(f, 41, &s);
  EXPECT_EQ(s, 0) << "radio buttons of a group are exclusive";
  EXPECT_EQ(forms_set_gadget_on(f, 20), FORMS_E_KIND);
  // Sliders keep their value inside their ends.
  forms_set_gadget_value(f, 50, 42.0);
  forms_gadget_view v{};
  // 42 lies above the high end of 10 and is stored as 10 rather than refused.
  EXPECT_NE(forms_render(f).find("50 slider \"Scale\" = 10 (0..10)"), std::string::npos);
  // Low may not equal high, so 10 against a high of 10 fails and low stays 0, as the next render
  // shows.
  EXPECT_EQ(forms_set_gadget_low(f, 50, 10.0), FORMS_E_RANGE) << "low stays below high";
  // Lowering the high end to 4 pulls the value down with it, from 10 to 4.
  forms_set_gadget_high(f, 50, 4.0);
  EXPECT_NE(forms_render(f).find("= 4 (0..4)"), std::string::npos);
  // A hidden group hides its members; a disabled form disables every gadget.
  forms_erase_gadget(f, 40);
  // Erasing group 40 changes the view of its member 43, though no call names 43.
  ASSERT_TRUE(forms_inspect_gadget(f, 43, &v));
  EXPECT_FALSE(v.visible);
  forms_display_gadget(f, 40);
  forms_inspect_gadget(f, 43, &v);
  EXPECT_TRUE(v.visible && v.sensitive);
  // Label 0 stands for the whole form. It cannot clash with a gadget, since form files take labels
  // from 1 up.
  forms_disable_gadget(f, 0);
  forms_inspect_gadget(f, 43, &v);
  EXPECT_FALSE(v.sensitive);
  forms_enable_gadget(f, 0);
  // Review mode is separate from being disabled: the gadget stays sensitive.
  forms_set_field_mode(f, 43, 0, FORMS_MODE_REVIEW);
  forms_inspect_gadget(f, 43, &v);
  EXPECT_TRUE(v.sensitive && v.review);
  // Location, frame and gadget geometry.
  forms_set_form_location(f, 100, 200);
  std::int32_t x = 0, y = 0, d = 0;
  forms_get_form_location(f, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  forms_get_form_frame(f, &d, nullptr, nullptr, nullptr);
  EXPECT_EQ(d, FORMS_FRAME_OFFSET);
  forms_move_gadget(f, 10, 60, 625, 165);
  forms_get_gadget_location(f, 10, &x, &y);
  std::int32_t w = 0, h = 0;
  forms_get_gadget_size(f, 10, &w, &h);
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 625);
  EXPECT_EQ(w, 165);
  // Preset to 1 so that the 0 found below must have been written.
  std::uint32_t attr = 1;
  EXPECT_EQ(forms_get_field_column_attr(f, 9, 0, &attr), FORMS_OK) << "any gadget answers";
  EXPECT_EQ(attr, 0u);
  EXPECT_EQ(forms_get_field_column_attr(f, 8, 0, &attr), FORMS_E_GADGET);
}

}  // namespace
