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
};

// The library's state: what it was given since the last reset.
const forms_record& forms_log();
// Starts afresh: not started, no paths, icon or hooks.
void forms_log_reset();
