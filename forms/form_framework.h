/*  The form framework: what every definition form of the program shares.
 *
 *  Protocol (every form):
 *    - Initialiser (form, state, status): QORbegin_form_init (help key
 *      unless the parent is on screen, help gadget hidden, state attached,
 *      title, message line cleared), fill every field and list from the
 *      state, QORfinish_form_init. A failing lookup ends it with its status;
 *      a main form is then shown as far as it was filled, a sub-form not at
 *      all.
 *    - Notification routine (form label, gadget, value, form):
 *      QORbegin_cs_notify / QORbegin_dt_notify / QORbegin_notify (the
 *      state; for the coordinate-system and datum-transformation forms the
 *      backup of the first action; title again; message line cleared), then
 *      act on the gadget; labels the form does not handle are ignored. A
 *      field entry is QORedit_field: read, the model's key-in on the
 *      working copy, its status in the message line, the normalised text
 *      written back (and its list row selected).
 *    - Sub-forms work on the opener's state (subform_cs / model_dt), are
 *      opened by QORopen_cs_subform / QORopen_dt_subform from the opener's
 *      table row and closed by QORclose_cs_subform / QORclose_dt_subform
 *      from their own accept and cancel.
 *    - A form is closed only from its own notification routine (accept or
 *      cancel), always erased before it is deleted.
 *
 *  Messages: QORshow_form_msg shows a code's text in a form's title or
 *  message line; a code without a text shows "message 0x%08x", so a refusal
 *  is never silent; a form without the gadget sends failures to the error
 *  log and a message box.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "forms/form_states.h"
#include "model/param_pattern.h"
#include "platform/forms/forms.h"
#include "qor/status_forms.h"

// ---- the operations every form shares --------------------------------------------------

// Places the form at its parent's position moved by the parent's sub-form
// offset on both axes (forms_get_form_frame), when there is a parent, then
// shows it.
void QORshow_form_near(forms_form form, forms_form parent);

// The text of code into gadget (title or message line), see above. Status
// QOR_S_SUCCESS, or the text lookup's failure (the gadget then shows
// "message 0x%08x").
void QORshow_form_msg(forms_form form, std::int32_t gadget, qor_status code, qor_status* status);
// An empty message line.
void QORclear_form_msg(forms_form form);

// Selects the first row of the gadget's list whose text (read with at most
// 100 characters) equals text exactly, case included; QOR_E_NOT_APPLICABLE
// when none does, and then no row is selected.
void QORselect_list_row(forms_form form, std::int32_t gadget, const char* text,
                        qor_status* status);

// Slots of the value fields: FMT_SLOT_PROJ (1) a projected distance,
// FMT_SLOT_HGT (2) a height, FMT_SLOT_ANG (5) an angle; any other slot is
// QOR_E_NOT_APPLICABLE and nothing is written or read.
// The value formatted into the field (row 0, column 0), whatever the
// formatter reported; a formatter that fails leaves the field empty. Its
// status is the result.
void QORput_value_field(forms_form form, std::int32_t gadget, double value, std::int16_t slot,
                        const cs_fmt_rec* fmt, qor_status* status);
// The field (at most 80 characters) parsed by the slot's parser, value and
// unit word; *value is written only on success.
void QORget_value_field(forms_form form, std::int32_t gadget, std::int16_t slot,
                        const cs_fmt_rec* fmt, double* value, qor_status* status);

// The tail of every initialiser: QOR_S_SUCCESS and the help flag (no
// visible effect).
void QORend_form_init(forms_form form, qor_status* status);
void QORhelp_enabled(std::int16_t* flag, qor_status* status);

// "<QORDIR>/forms/15/" into folder (QOR_PATH_MAX bytes); QOR_E_NO_QORDIR when
// QORDIR is not set, QOR_E_QORDIR_TOO_LONG when it is too long (the folder is
// untouched then).
void QORget_forms_dir(char* folder, qor_status* status);

// ---- initialisers and notifications -----------------------------------------------------

// True when parent is a form on screen (forms_inq_form_displayed bit 0).
bool QORparent_on_screen(forms_form parent);
// Steps 1 to 4 of an initialiser: the help key (none when null) to the
// help-topic hook unless parent is on screen, GADGET_HELP hidden when hide_help, the state
// attached, the title, the message line cleared. Returns whether the help
// hooks run (then QORfinish_form_init runs QORend_form_init).
bool QORbegin_form_init(forms_form form, void* state, forms_form parent, const char* help_key,
                        bool hide_help);
void QORfinish_form_init(forms_form form, bool hooks, qor_status* status);

// Steps 1 to 3 of a notification: the state, title, message line cleared.
void* QORbegin_notify(forms_form form);
// The same with step 2 of the coordinate-system and datum-transformation
// forms: while the kind's backup is pending, the working copy goes into it
// and the flag is cleared. Null when the form has no state.
cs_form_rec* QORbegin_cs_notify(forms_form form);
dt_form_rec* QORbegin_dt_notify(forms_form form);

// The common field entry: the text of field gadget (row 0, column 0, at most
// 80 characters) to key_in on rec, which stores a valid value and rewrites
// the text from the stored one; the status into the message line; the text
// back into the field and, for a list field, its row selected. Returns the
// key-in's status.
template <typename Rec>
qor_status QORedit_field(forms_form form, std::int32_t gadget,
                         void (*key_in)(char* text, Rec* rec, qor_status* status), Rec* rec,
                         bool list_field);

// A list filled from a block of count names of stride bytes each (each
// NUL-terminated within its stride), one row at a time in block order.
void QORfill_list(forms_form form, std::int32_t gadget, const char* names, std::size_t stride,
                  std::int32_t count);
// A list filled from a catalogue of CG_CAT_NAME_SIZE-byte names: its count,
// then its names into a block of that many (released after the fill), all
// but the last leave_out of them written in catalogue order. The
// catalogue's failure, QOR_E_LIST_MEMORY, or QOR_S_SUCCESS; an empty
// catalogue gives an empty list.
void QORfill_catalogue_list(forms_form form, std::int32_t gadget,
                            void (*count)(std::int32_t* count, qor_status* status),
                            void (*list)(char* names, std::int32_t room, qor_status* status),
                            std::int32_t leave_out, qor_status* status);
// The list of gadget := the ellipsoid names of the catalogue in catalogue
// order, leaving out the rows numbered 0 so that the list has no gaps. The
// catalogue's failure, QOR_E_LIST_MEMORY, or QOR_S_SUCCESS; an empty
// catalogue gives an empty list.
void QORfill_ellipsoid_list(forms_form form, std::int32_t gadget, qor_status* status);
// A list field shows text and the row of that text is selected; the
// selection's status (QOR_E_NOT_APPLICABLE when no row matches).
void QORshow_list_value(forms_form form, std::int32_t gadget, const char* text,
                        qor_status* status);

// Erases and deletes a main form (its accept or cancel); the flags are the
// caller's.
void QORclose_form(forms_form form);

// ---- sub-forms ------------------------------------------------------------------------------

// One sub-form an opener offers: the button that opens it, its form label
// and file, its routines (null while the form is not part of the program:
// then it counts as a missing form file), the code the opener shows when
// its file cannot be loaded, and whether the button is set off then.
template <typename State>
struct qor_subform {
  std::int32_t button;
  std::int32_t label;
  const char* file;
  void (*init)(forms_form form, State* state, qor_status* status);
  forms_notify_fn notify;
  qor_status missing_code;
  bool off_when_missing;
};

// Opening (from the opener's notification): subform_cs := cs and cs_form :=
// opener (model_dt := dt, dt_form := opener), the sub-form loaded, its
// initialiser run; on success the sub-form is shown near the opener and the
// opener made insensitive. A missing form file shows missing_code in the
// opener's message line (and sets the button off when the row says so); an
// initialiser that fails shows its status there, and the sub-form is
// deleted unshown and the button set off. False when nothing was opened.
bool QORopen_cs_subform(forms_form opener, cs_form_rec* state, const qor_subform<cs_form_rec>& sub);
bool QORopen_dt_subform(forms_form opener, dt_form_rec* state, const qor_subform<dt_form_rec>& sub);
// Closing (from the sub-form's accept or cancel): on accept subform_cs into
// cs (model_dt into dt); then the sub-form erased, the opener sensitive
// again, its button set off, the sub-form deleted.
void QORclose_cs_subform(forms_form sub, cs_form_rec* state, bool accept);
void QORclose_dt_subform(forms_form sub, dt_form_rec* state, bool accept);

// ---- template definitions ---------------------------------------------------------------------

template <typename Rec>
qor_status QORedit_field(forms_form form, std::int32_t gadget,
                         void (*key_in)(char* text, Rec* rec, qor_status* status), Rec* rec,
                         bool list_field) {
  // The key-in rewrites the text with the stored value: room for its longest.
  char text[QOR_PARAM_TEXT_SIZE > 81 ? QOR_PARAM_TEXT_SIZE : 81] = {};
  forms_get_field_text(form, gadget, 0, 0, 80, text, nullptr, nullptr);
  qor_status st = QOR_S_SUCCESS;
  key_in(text, rec, &st);
  qor_status shown = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
  if (list_field)
    QORshow_list_value(form, gadget, text, &shown);
  else
    forms_set_field_text(form, gadget, 0, 0, text, 0);
  return st;
}
