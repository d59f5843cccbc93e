// The forms-library stand-in records what each start-up operation was given.
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/forms_log.h"

namespace {

int color_hook(int, int color) { return color + 1; }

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
  forms_hook_fn got = reinterpret_cast<forms_hook_fn>(&color_hook);
  EXPECT_EQ(forms_get_hook(FORMS_HOOK_COLOR, &got), FORMS_OK);
  EXPECT_EQ(got, nullptr) << "none installed yet";
  forms_set_hook(FORMS_HOOK_COLOR, reinterpret_cast<forms_hook_fn>(&color_hook));
  forms_get_hook(FORMS_HOOK_COLOR, &got);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(reinterpret_cast<forms_color_hook_fn>(got)(0, 4), 5);
  forms_get_hook(2, &got);
  EXPECT_EQ(got, nullptr) << "another kind";
  forms_set_hook(FORMS_HOOK_COLOR, nullptr);
  forms_get_hook(FORMS_HOOK_COLOR, &got);
  EXPECT_EQ(got, nullptr) << "removed";
  EXPECT_EQ(forms_get_hook(FORMS_HOOK_COLOR, nullptr), FORMS_E_ARG);
}

}  // namespace

namespace {

TEST(FormsGeometry, PlacedFormsAndGadgets) {
  forms_log_reset();
  int x = -1, y = -1;
  EXPECT_EQ(forms_get_form_location(3, &x, &y), FORMS_E_NO_FORM);
  forms_log_place_form(3, 10, 20);
  forms_log_place_gadget(3, 9, 1, 2, 30, 40);
  EXPECT_EQ(forms_get_form_location(3, &x, &y), FORMS_OK);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(forms_get_gadget_location(3, 9, &x, &y), FORMS_OK);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(forms_get_gadget_size(3, 9, &x, &y), FORMS_OK);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(forms_get_gadget_size(3, 8, &x, &y), FORMS_E_NO_FORM);
  EXPECT_EQ(forms_get_gadget_location(3, 9, nullptr, &y), FORMS_E_ARG);
}

}  // namespace
