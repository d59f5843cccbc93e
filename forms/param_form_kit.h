/*  What the detail and projection-parameter sub-forms share beyond the form
 *  framework: values of the working record written into fields by their
 *  text kind, the common steps of their initialisers and notification
 *  routines, their close, and the read-only reviews that the zone and
 *  satellite forms open on a copy of their state.
 *
 *  Every value shown is read from the record; every change goes through the
 *  model's key-in routines (QORedit_field or QORkey_text).
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "forms/form_framework.h"
#include "model/param_pattern.h"

using qor_key_in_fn = void (*)(char* text, cs_rec* rec, qor_status* status);

// The value as text of its kind in the display format, into row 0, column 0
// of gadget; a failing formatter empties the field. The formatter's status.
void QORput_kind_field(forms_form form, std::int32_t gadget, qor_text_kind kind, double value,
                       const cs_fmt_rec* fmt, qor_status* status);
// "%d" into row 0, column 0.
void QORput_int_field(forms_form form, std::int32_t gadget, long value);
// printf-style text of one double ("%.10f", "%.12f") into row 0, column 0.
void QORput_real_field(forms_form form, std::int32_t gadget, const char* format, double value);

// A value of the record that a form shows: its gadget, its text kind and
// the byte offset of the double (or, for kind integer16, the 16-bit value).
struct qor_shown_value {
  std::int32_t gadget;
  qor_text_kind kind;
  std::size_t offset;
};
// Writes each value of the list from rec in the record's display format;
// the status of the last one.
void QORput_shown_values(forms_form form, const cs_rec* rec, const qor_shown_value* values,
                         std::size_t count, qor_status* status);
// The one entry of the list for gadget, rewritten from rec; false when the
// list has none.
bool QORput_shown_value(forms_form form, const cs_rec* rec, const qor_shown_value* values,
                        std::size_t count, std::int32_t gadget);

// A fixed text keyed on rec (radio buttons that stand for a value): the
// key-in's status, which the caller may show or not.
qor_status QORkey_text(qor_key_in_fn key_in, const char* text, cs_rec* rec);

// Review only (FORMS_MODE_REVIEW) or editable, column 0 of each gadget.
void QORset_review(forms_form form, std::initializer_list<std::int32_t> gadgets, bool review);
void QORshow_gadgets(forms_form form, std::initializer_list<std::int32_t> gadgets, bool shown);
// The cursor into a field.
void QORfocus_field(forms_form form, std::int32_t gadget);
// Radio on (and the rest of its group off).
inline void QORset_radio(forms_form form, std::int32_t on) { forms_set_gadget_on(form, on); }

// A block of count rows of size bytes from the runtime library, zeroed;
// null when it cannot be had.
struct qor_block_free {
  void operator()(void* p) const;
};
using qor_block = std::unique_ptr<unsigned char, qor_block_free>;
qor_block QORalloc_rows(std::int32_t count, std::size_t size);

// ---- parameter forms ------------------------------------------------------------------------

// Steps 1 and 2 of every projection-parameter initialiser (the review ones
// too): status plain success, the help key "qorsp0" unless the parent
// (state->cs_form) is on screen, help hidden (and gadget 5 when hide5), the
// state attached, title, message line cleared. Returns whether the help
// hooks run.
bool QORbegin_prm_init(forms_form form, cs_form_rec* state, bool hide5, qor_status* status);
// The last step: QORend_form_init when the hooks run and the status is good.
void QORfinish_prm_init(forms_form form, bool hooks, qor_status* status);

// Accept (subform_cs into cs) or cancel of a parameter or detail form: a
// review the form opened goes first; then the form is erased, its parent
// made sensitive with its button off, the form deleted. For a review form
// (its state is a review copy) nothing reaches the coordinate-system form.
void QORclose_prm_form(forms_form form, cs_form_rec* state, bool accept);

// ---- reviews ----------------------------------------------------------------------------------

// One read-only review of a parent form's working record: a copy of the
// parent's state whose cs_form is the parent, and the review form while it
// is up (0 otherwise). One review at a time: opening another closes the one
// that is up; the parent's close closes it too.
struct qor_prm_review {
  cs_form_rec copy;
  forms_form form;
};
extern qor_prm_review QORzone_review;   // the zone form's, by proj_alg
extern qor_prm_review QORorbit_review;  // the satellite form's orbit

// Opens the review form (label, file, notification routine, initialiser)
// on a copy of state beside parent; button is the parent's button that
// springs back when the review closes. A form file that cannot be loaded
// shows QOR_E_NO_PRM_FORM, a failing initialiser its status, both in the
// parent's message line. True when the review is up.
bool QORopen_prm_review(qor_prm_review* review, forms_form parent, const cs_form_rec* state,
                        std::int32_t button, std::int32_t label, const char* file,
                        forms_notify_fn notify,
                        void (*init)(forms_form, cs_form_rec*, qor_status*));
// Closes the review when it is up (its parent is left as it is).
void QORclose_prm_review(qor_prm_review* review);
