// Fixture of the sub-form tests: the coordinate-system form up on a working
// copy of the test's primary, its sub-forms opened by their buttons as the
// user opens them, and the checks every sub-form shares.
#pragma once

#include <cstring>
#include <string>

#include "forms/defcs_form.h"
#include "forms/tests/forms_fixture.h"
#include "model/projection_select.h"

namespace formstest {

class SubformTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    state_ = cs_form_rec{};
    state_.cs = *QORprimary;
    state_.dgn_hdr = QORprimary->dgn_hdr_info;
    state_.mode = CS_FORM_PRIMARY;
    ASSERT_EQ(forms_new_form(DEFCS_FORM_LABEL, DEFCS_FORM_FILE, QORdefcs_notify, &defcs_),
              FORMS_OK);
    qor_status st = 0;
    QORdefcs_init(defcs_, &state_, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    QORshow_form_near(defcs_, 0);
  }
  void TearDown() override {
    // Whatever a test left up goes, erased before it is deleted.
    for (std::int32_t label = 100; label < 1000; ++label)
      while (forms_form f = forms_find_displayed(label)) {
        forms_erase_form(f);
        forms_delete_form(f);
      }
    FormsTest::TearDown();
  }
  // The working copy's projection by name or number, as keyed in defcs.frm.
  void projection(const char* name) {
    ASSERT_EQ(act(WINDOW_MSG_FIELD, DEFCS_FORM_LABEL, DEFCS_PROJECTION, name), FORMS_OK);
    ASSERT_EQ(text(defcs_, GADGET_MESSAGE), text_of(QOR_S_SUCCESS)) << name;
  }
  // The sub-form of a button of defcs.frm, opened as the user opens it; 0
  // when it did not come up.
  forms_form open(std::int32_t button, std::int32_t label) {
    act(WINDOW_MSG_PRESS, DEFCS_FORM_LABEL, button);
    opened_ = state_.cs;
    return forms_find_displayed(label);
  }
  bool cs_as_opened() const { return std::memcmp(&state_.cs, &opened_, sizeof opened_) == 0; }
  std::string message(forms_form f) const { return text(f, GADGET_MESSAGE); }
  static forms_gadget_view view(forms_form f, std::int32_t g) {
    forms_gadget_view v{};
    EXPECT_TRUE(forms_inspect_gadget(f, g, &v)) << g;
    return v;
  }
  static bool on(forms_form f, std::int32_t g) {
    std::int32_t s = 0;
    forms_get_gadget_state(f, g, &s);
    return s != 0;
  }
  // The button of defcs.frm sprang back and the form is sensitive again.
  void parent_back(std::int32_t button) {
    EXPECT_FALSE(on(defcs_, button)) << button;
    EXPECT_TRUE(view(defcs_, GADGET_ACCEPT).sensitive);
  }
  forms_form defcs_ = 0;
  cs_form_rec state_{};
  cs_rec opened_{};
};

}  // namespace formstest
