/*  What the forms-library stand-in was given, for tests (see forms.h). */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

struct forms_record {
  int starts = 0;                          // forms_start calls
  std::vector<std::string> form_paths;     // forms_add_form_path arguments, in order
  std::vector<std::string> symbol_paths;   // forms_add_symbol_path arguments
  bool has_icon = false;                   // the last forms_set_icon gave an icon
  int icon_width = 0, icon_height = 0;
  std::vector<unsigned char> icon_bytes;
  int icon_calls = 0;
  std::map<int, forms_hook_fn> hooks;      // installed hooks by kind
  std::vector<std::string> calls;          // every call, e.g. "forms_set_hook 1"
  struct gadget_box { int x, y, width, height; };
  struct form_place {
    int x = 0, y = 0;
    std::map<int, gadget_box> gadgets;
  };
  std::map<forms_form, form_place> forms;  // where forms and gadgets are
};

// The library's state: what it was given since the last reset.
const forms_record& forms_log();
// Starts afresh: not started, no paths, icon, hooks or forms.
void forms_log_reset();
// Places a form, and a gadget of it, on the screen (until the form
// framework makes forms of its own, tests put them here).
void forms_log_place_form(forms_form form, int x, int y);
void forms_log_place_gadget(forms_form form, int label, int x, int y, int width, int height);
