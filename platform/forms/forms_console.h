/*  The forms-library stand-in at the console: forms shown as text, and the
 *  user's actions applied as window messages.
 *
 *  Showing. At fixed points, before each request the program makes to its
 *  host (the library installs forms_paint as the host's request hook when
 *  it starts) and after each dispatched action, every displayed form whose
 *  text differs from the one last shown is written to the program's output
 *  (standard output, flushed), so a transcript is deterministic:
 *
 *    form 101 "Coordinate system"
 *      9 text "QOR coordinate system"
 *      21 list "Projection" = "Transverse Mercator"; list 48 rows, row 27 selected
 *      24 list "Datum" = "NAD 83"; list "NAD 27" *"NAD 83" "WGS 84"
 *      22 button "Projection parameters" on
 *      40 group "Heights"
 *        44 radio "Store heights" off
 *
 *  One line a visible gadget, in the order of the form file (members of a
 *  group indented below it): label, kind, caption, then by kind the text
 *  (cells of a row separated by blanks, rows by " / "), the list (up to
 *  eight rows, the selected one marked '*'; longer lists by their number of
 *  rows and the selected row), on / off, a slider's value and range; and
 *  " (disabled)" or " (review)". Hidden gadgets are left out. A form made
 *  insensitive as a whole says so on its first line; a form that was shown
 *  and is erased gives "form N erased". Texts are quoted with \" \\ and
 *  \xNN for control characters.
 *
 *  Acting. forms_dispatch_message applies one user action to the displayed
 *  form of that label (the one displayed last when several are) and calls
 *  the form's notification routine. Actions on a form made insensitive, on
 *  hidden or disabled gadgets, typing into a review-only field or a choice,
 *  rows out of range and actions of the wrong kind are refused with a note
 *  on standard error and notify nothing.
 */
#pragma once

#include <string>

#include "platform/forms/forms.h"
#include "qor/window_msg.h"

extern "C" {
// The window procedure of the library's forms: applies the action (see
// above). FORMS_OK when it was applied and notified; FORMS_E_* when refused.
int forms_dispatch_message(const window_msg* msg);
// Writes every displayed form that changed since it was last written.
void forms_paint();
}

// Where the stand-in writes (tests capture): shown forms, and notes of
// refused actions and program errors. Null restores standard output /
// standard error.
using forms_text_sink = void (*)(const std::string& text);
void forms_set_paint_sink(forms_text_sink sink);
void forms_set_note_sink(forms_text_sink sink);

// Inspection for tests and the console.
// The form's text as forms_paint writes it ("" for a bad handle).
std::string forms_render(forms_form form);
// The displayed form of that label shown last, 0 when none.
forms_form forms_find_displayed(std::int32_t label);
// What a user sees of a gadget: false when the form or gadget is unknown.
struct forms_gadget_view {
  bool visible;    // neither it nor its group is hidden
  bool sensitive;  // neither it, its group nor the form is disabled
  bool review;     // column 0 review only
};
bool forms_inspect_gadget(forms_form form, std::int32_t label, forms_gadget_view* view);
