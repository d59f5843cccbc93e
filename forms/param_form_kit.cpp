/*  The shared steps of the detail and projection-parameter sub-forms (see
 *  param_form_kit.h).
 *
 *  Deviations: a review is one at a time and goes with its parent (the
 *  parent's close closes it), so its own close never reaches a form that is
 *  gone; a failing formatter empties its field.
 */
#include "forms/param_form_kit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/orv.h"
#include "services/services.h"

// Fills parameter form fields from a coordinate-system record, mostly through tables giving
// gadget, value kind and byte offset, and runs two process-wide review forms next to their parent.
// A review works on its own copy of the parent's state, and its form label is 0 while it is not
// up. Opening a review first closes the one in the same record, and closing the parent closes its
// reviews. The result of QORbegin_prm_init has to be handed on to QORfinish_prm_init.
qor_prm_review QORzone_review{};
qor_prm_review QORorbit_review{};

void qor_block_free::operator()(void* p) const { ORVfree(p); }

// The count must not be negative, as the cast would turn it into a huge size. The block is null
// when the allocation fails, so callers must test it.
qor_block QORalloc_rows(std::int32_t count, std::size_t size) {
  return qor_block(static_cast<unsigned char*>(ORVcalloc(static_cast<std::size_t>(count), size)));
}

void QORput_kind_field(forms_form form, std::int32_t gadget, qor_text_kind kind, double value,
                       const cs_fmt_rec* fmt, qor_status* status) {
  char text[QOR_PARAM_TEXT_SIZE] = {};
  QORformat_text_kind(kind, value, fmt, text, status);
  if (!qor_ok(*status)) text[0] = '\0';
  forms_set_field_text(form, gadget, 0, 0, text, 0);
}

void QORput_int_field(forms_form form, std::int32_t gadget, long value) {
  // Enough for the longest 64-bit value, 20 characters with its sign, and the NUL.
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  forms_set_field_text(form, gadget, 0, 0, text, 0);
}

// The format must contain exactly one conversion, and that for a double. NaN, infinities and
// magnitudes from 1e100 upwards give an empty field instead of a number.
void QORput_real_field(forms_form form, std::int32_t gadget, const char* format, double value) {
  char text[QOR_PARAM_TEXT_SIZE] = {};
  // A value that would not fit the text is not written (the field empties).
  if (std::isfinite(value) && std::fabs(value) < 1e100)
    std::snprintf(text, sizeof text, format, value);
  else
    text[0] = '\0';
  forms_set_field_text(form, gadget, 0, 0, text, 0);
}

namespace {

double value_at(const cs_rec* rec, const qor_shown_value& v) {
  const auto* base = reinterpret_cast<const unsigned char*>(rec) + v.offset;
  if (v.kind == qor_text_kind::integer16) {
    std::int16_t i = 0;
    // Copied bytewise because the offset comes from a table and the address need not be typed or
    // aligned as a 16-bit integer. The widening to double is exact.
    std::memcpy(&i, base, sizeof i);
    return i;
  }
  // Stays 0.0 if the accessor does not write a value.
  double d = 0.0;
  QORcs_get_f64(*rec, v.offset, &d);
  return d;
}

}  // namespace

void QORput_shown_values(forms_form form, const cs_rec* rec, const qor_shown_value* values,
                         std::size_t count, qor_status* status) {
  // A failure does not stop the loop: that field is emptied and the remaining ones are still
  // written. With a count of 0 the status is left as it was.
  for (std::size_t i = 0; i < count; ++i)
    QORput_kind_field(form, values[i].gadget, values[i].kind, value_at(rec, values[i]), &rec->fmt,
                      status);
}

bool QORput_shown_value(forms_form form, const cs_rec* rec, const qor_shown_value* values,
                        std::size_t count, std::int32_t gadget) {
  for (std::size_t i = 0; i < count; ++i)
    if (values[i].gadget == gadget) {
      // The formatter's status is dropped here; true only says that the table has a row for this
      // gadget.
      qor_status st = QOR_S_SUCCESS;
      QORput_shown_values(form, rec, &values[i], 1, &st);
      return true;
    }
  return false;
}

qor_status QORkey_text(qor_key_in_fn key_in, const char* text, cs_rec* rec) {
  char buf[QOR_PARAM_TEXT_SIZE] = {};
  // The key-in takes a writable text, so it works on a copy and the caller's text stays unchanged.
  // A longer text is cut to fit.
  std::snprintf(buf, sizeof buf, "%s", text);
  qor_status st = QOR_S_SUCCESS;
  key_in(buf, rec, &st);
  return st;
}

void QORset_review(forms_form form, std::initializer_list<std::int32_t> gadgets, bool review) {
  for (const std::int32_t g : gadgets)
    forms_set_field_mode(form, g, 0, review ? FORMS_MODE_REVIEW : FORMS_MODE_EDIT);
}

void QORshow_gadgets(forms_form form, std::initializer_list<std::int32_t> gadgets, bool shown) {
  for (const std::int32_t g : gadgets) {
    if (shown)
      forms_display_gadget(form, g);
    else
      forms_erase_gadget(form, g);
  }
}

void QORfocus_field(forms_form form, std::int32_t gadget) {
  forms_set_field_focus(form, gadget, 0, 0, 0, 0, 0, 0);
}

bool QORbegin_prm_init(forms_form form, cs_form_rec* state, bool hide5, qor_status* status) {
  *status = QOR_S_SUCCESS;
  // The parent is read from the state, so cs_form must be set beforehand; both QORopen_cs_subform
  // and QORopen_prm_review do that before calling the initialiser.
  const bool hooks = QORbegin_form_init(form, state, state->cs_form, "qorsp0", true);
  if (hide5) forms_erase_gadget(form, GADGET_5);
  return hooks;
}

void QORfinish_prm_init(forms_form form, bool hooks, qor_status* status) {
  // QORend_form_init sets the status to success, so it must not run after a failure or the
  // initialiser's error would be lost.
  if (qor_ok(*status)) QORfinish_form_init(form, hooks, status);
}

void QORclose_prm_review(qor_prm_review* review) {
  if (review->form == 0) return;
  const forms_form form = review->form;
  // Cleared before the form is destroyed, so a repeated call returns at the test above instead of
  // deleting the form twice.
  review->form = 0;
  forms_erase_form(form);
  forms_delete_form(form);
}

void QORclose_prm_form(forms_form form, cs_form_rec* state, bool accept) {
  for (qor_prm_review* r : {&QORzone_review, &QORorbit_review}) {
    // Here the closing form is the parent, and its review must go first because it still names
    // that form as its opener.
    if (r->form != 0 && r->copy.cs_form == form) QORclose_prm_review(r);  // its parent goes
    // Here the closing form is itself a review, recognised by the address of its state. The label
    // is only cleared, since QORclose_cs_subform below erases and deletes the form.
    if (state == &r->copy) {
      r->form = 0;
      accept = false;  // a review hands nothing on
    }
  }
  QORclose_cs_subform(form, state, accept);
}

bool QORopen_prm_review(qor_prm_review* review, forms_form parent, const cs_form_rec* state,
                        std::int32_t button, std::int32_t label, const char* file,
                        forms_notify_fn notify,
                        void (*init)(forms_form, cs_form_rec*, qor_status*)) {
  // The old form has the copy attached as its state, so it must be gone before the copy is
  // overwritten.
  QORclose_prm_review(review);
  review->copy = *state;
  // These two fields let QORclose_prm_form treat the review like a sub-form: its close finds the
  // parent here and sets this button off.
  review->copy.cs_form = parent;
  review->copy.subform_button = button;
  qor_status shown = QOR_S_SUCCESS;
  forms_form form = 0;
  if (forms_new_form(label, file, notify, &form) != FORMS_OK) {
    QORshow_form_msg(parent, GADGET_MESSAGE, QOR_E_NO_PRM_FORM, &shown);
    forms_set_gadget_off(parent, button);
    return false;
  }
  qor_status st = QOR_S_SUCCESS;
  init(form, &review->copy, &st);
  // On failure the record's form label is still 0, so no later close touches the deleted form.
  if (!qor_ok(st)) {
    QORshow_form_msg(parent, GADGET_MESSAGE, st, &shown);
    forms_delete_form(form);
    forms_set_gadget_off(parent, button);
    return false;
  }
  review->form = form;
  // Unlike open_subform, this leaves the parent enabled, so it can be used, or closed, while the
  // review is up.
  QORshow_form_near(form, parent);
  return true;
}
