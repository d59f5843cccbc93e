/*  The forms-library stand-in's own state, shared by forms.cpp (the
 *  operations) and forms_console.cpp (showing and acting).
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/forms_console.h"
#include "platform/forms/forms_file.h"

namespace qorforms {

struct cell {
  std::string text;
  bool selected = false;
};

struct column {
  int chars = 80;           // characters a cell holds
  int width = 80;           // display width
  std::int32_t mode = FORMS_MODE_EDIT;
  std::uint32_t attr = 0;
};

struct gadget {
  std::int32_t label = 0;
  gadget_kind kind = gadget_kind::text;
  std::string caption;
  std::int32_t group = 0;          // the group gadget it belongs to, 0 none
  bool hidden = false, disabled = false;
  bool on = false;                 // toggle, radio, button
  double low = 0, high = 100, value = 0;  // slider
  std::string text;                // text gadget
  std::vector<std::vector<cell>> rows;    // field cells, rows x columns
  std::vector<column> columns;     // field columns (one for other kinds)
  std::int32_t visible_rows = 1, field_type = 0, active_row = -1;
  std::int32_t scroll_row = 0, scroll_char = 0;
  std::vector<cell> list;          // pull-down list rows (list, choice)
  std::int32_t x = 0, y = 0, w = 0, h = 0;
};

struct form {
  forms_form handle = 0;
  std::int32_t label = 0;
  std::string file, title;
  forms_notify_fn notify = nullptr;
  void* user_data = nullptr;
  bool displayed = false;
  bool enabled = true;
  std::int32_t x = 0, y = 0;
  std::uint64_t display_seq = 0;   // order of display, for the label's latest form
  std::string last_shown;          // the text last written for it, "" not since displayed
  std::int32_t focus = 0;          // gadget with the text cursor, 0 none
  std::vector<gadget> gadgets;     // in file order
  std::map<std::int32_t, std::size_t> index;  // label -> position in gadgets
};

struct library {
  std::map<forms_form, form> forms;
  forms_form next_handle = 1;
  std::uint64_t display_counter = 0;
  std::vector<std::string> pending;  // "form N erased" lines not written yet
  forms_text_sink paint_sink = nullptr;
  forms_text_sink note_sink = nullptr;
};

library& lib();
// A note on standard error (or the note sink), prefixed "forms: ".
void note(const std::string& text);
// The form of a handle; null (and a note naming op) when bad or deleted.
form* find_form(forms_form handle, const char* op);
gadget* find_gadget(form& f, std::int32_t label);
// The group gadget g belongs to, null when none.
const gadget* group_of(const form& f, const gadget& g);
bool visible(const form& f, const gadget& g);
bool sensitive(const form& f, const gadget& g);
// Text cut to a cell's characters.
std::string cut(const std::string& text, int chars);
void select_exclusive(std::vector<cell>& cells, std::size_t which, bool select);
// Radio g set on: the others of its group go off.
void set_on(form& f, gadget& g, bool on);

}  // namespace qorforms
