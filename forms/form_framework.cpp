/*  The form framework (see form_framework.h).
 *
 *  Source: the program's own forms layer over the forms library.
 *  Deviations:
 *    - A code without a message text shows "message 0x%08x" in the form
 *      instead of leaving the line as it was, so a refusal is never silent.
 *    - QORput_value_field starts from an empty text, so a formatter that
 *      fails empties the field instead of writing whatever the buffer held.
 *    - QORselect_list_row deselects every row when none matches.
 *    - A sub-form whose initialiser fails is deleted (never shown) and its
 *      button set off, so the opener is not left with a pressed button and
 *      an orphan form.
 *    - The forms folder is "<QORDIR>/forms/15/" ('/' separators).
 */
#include "forms/form_framework.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/orv.h"
#include "model/catalogues.h"
#include "platform/cg/cg_cat.h"
#include "model/coord_text.h"
#include "services/services.h"

// Each form carries a pointer to its state as user data: initialisers attach it and reset the
// title and message line, and notifications fetch it back before acting. Sub-forms edit a separate
// copy inside the opener's state, filled when they open and copied back only on accept. The
// backups and their pending flags are process-wide, so all forms of a kind share one backup. It is
// taken by the first notification that finds both a state and a nonzero flag, and the flag has to
// be set again before another is taken.
cs_rec cs_form_backup{};
std::int16_t cs_backup_pending = 1;
dt_rec dt_form_backup{};
std::int16_t dt_backup_pending = 1;

namespace {

// A text longer than this can never match, because the row read for comparison is cut at 100
// characters.
constexpr std::int32_t kListCompareMax = 100;  // characters of a list row compared

// The low three bits of codes that are no failure: success, prompt, caption.
bool dropped_without_gadget(qor_status code) {
  // Only the lowest three bits count: 9 gives kind 1 and is dropped, while 12 gives kind 4 and
  // goes on to the log.
  const unsigned kind = code & 7u;
  return kind == 1 || kind == 5 || kind == 6;
}

}  // namespace

void QORshow_form_near(forms_form form, forms_form parent) {
  if (parent != 0) {
    std::int32_t x = 0, y = 0, d = 0;
    // Both lookups must succeed before the form is moved; otherwise it is shown wherever it
    // already stands. With the parent at (100, 50) and an offset of 20, the form goes to (120,
    // 70).
    if (forms_get_form_location(parent, &x, &y) == FORMS_OK &&
        forms_get_form_frame(parent, &d, nullptr, nullptr, nullptr) == FORMS_OK)
      forms_set_form_location(form, x + d, y + d);
  }
  forms_display_form(form);
}

void QORshow_form_msg(forms_form form, std::int32_t gadget, qor_status code, qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::uint32_t attr = 0;
  // The attribute itself is not used; the call only finds out whether the form has this gadget.
  if (forms_get_field_column_attr(form, gadget, 0, &attr) == FORMS_OK) {
    char text[QOR_MSG_TEXT_MAX] = {};
    QORget_msg_text(code, text, status);
    // The substitute text does not reset the status, so the caller still learns that the lookup
    // failed. Callers that must keep their own result pass a separate status variable.
    if (!qor_ok(*status)) std::snprintf(text, sizeof text, "message 0x%08x", code);
    forms_set_field_text(form, gadget, 0, 0, text, 0);
    return;
  }
  if (dropped_without_gadget(code)) return;
  // Older entries are cleared first so that the flush reports this code alone.
  ORVclear_msg_stack();
  ORVpost_msg(code, "");
  // The flush gets its own status, which leaves the caller's at success on this path.
  qor_status flushed = 0;
  ORVflush_error_log(0, &flushed);
}

void QORclear_form_msg(forms_form form) { forms_set_field_text(form, GADGET_MESSAGE, 0, 0, "", 0); }

void QORselect_list_row(forms_form form, std::int32_t gadget, const char* text,
                        qor_status* status) {
  *status = QOR_E_NOT_APPLICABLE;
  // Starts at 0 so that a count that is not delivered makes both loops do nothing and leaves the
  // status at not applicable.
  std::int32_t rows = 0;
  forms_get_list_num_rows(form, gadget, 0, &rows);
  for (std::int32_t r = 0; r < rows; ++r) {
    char row[kListCompareMax + 1];
    // The row buffer is not initialised, so a row that cannot be read must be skipped before the
    // comparison.
    if (forms_get_list_text(form, gadget, r, 0, kListCompareMax, row, nullptr) != FORMS_OK)
      continue;
    if (std::strcmp(row, text) == 0) {
      forms_set_list_select(form, gadget, r, 0, 1);
      *status = QOR_S_SUCCESS;
      return;
    }
  }
  // Without a match an earlier selection would contradict the text shown in the field, so it is
  // taken away.
  for (std::int32_t r = 0; r < rows; ++r) forms_set_list_select(form, gadget, r, 0, 0);
}

void QORput_value_field(forms_form form, std::int32_t gadget, double value, std::int16_t slot,
                        const cs_fmt_rec* fmt, qor_status* status) {
  char text[QOR_VALUE_TEXT_SIZE] = {};
  switch (slot) {
    case FMT_SLOT_PROJ:
      QORformat_proj_distance(value, fmt, text, status);
      break;
    case FMT_SLOT_HGT:
      QORformat_height(value, fmt, text, status);
      break;
    case FMT_SLOT_ANG:
      QORformat_angle(value, fmt, text, status);
      break;
    default:
      *status = QOR_E_NOT_APPLICABLE;
      return;
  }
  // A formatter may have written part of a text before failing; cutting it here keeps fragments
  // out of the field.
  if (!qor_ok(*status)) text[0] = '\0';
  forms_set_field_text(form, gadget, 0, 0, text, 0);
}

void QORget_value_field(forms_form form, std::int32_t gadget, std::int16_t slot,
                        const cs_fmt_rec* fmt, double* value, qor_status* status) {
  // The slot is checked before the field is read, which is why the last branch below can take the
  // angle for granted.
  if (slot != FMT_SLOT_PROJ && slot != FMT_SLOT_HGT && slot != FMT_SLOT_ANG) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  // Room for 80 characters and a NUL. Zeroed so that a read that delivers nothing is parsed as an
  // empty text.
  char text[81] = {};
  forms_get_field_text(form, gadget, 0, 0, 80, text, nullptr, nullptr);
  if (slot == FMT_SLOT_PROJ)
    QORparse_proj_distance(text, fmt, value, status);
  else if (slot == FMT_SLOT_HGT)
    QORparse_height(text, fmt, value, status);
  else
    QORparse_angle(text, fmt, value, status);
}

void QORhelp_enabled(std::int16_t* flag, qor_status* status) {
  if (flag != nullptr) *flag = 1;
  *status = QOR_S_SUCCESS;
}

void QORend_form_init(forms_form, qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::int16_t flag = 0;
  QORhelp_enabled(&flag, status);
}

void QORget_forms_dir(char* folder, qor_status* status) {
  char cfg[QOR_PATH_MAX];
  // Read into a local buffer, so the caller's folder stays untouched when the lookup fails.
  QORget_cfg_dir(cfg, status);  // "<QORDIR>/cfg/", QORDIR checked
  if (!qor_ok(*status)) return;
  // Dropping four characters removes "cfg/": "/q/cfg/" becomes "/q/", and the result is
  // "/q/forms/15/". This relies on the path ending in exactly that component, slash included.
  std::string dir(cfg, std::strlen(cfg) - 4);  // "<QORDIR>/"
  dir += "forms/15/";
  // The extra byte copies the terminating NUL.
  std::memcpy(folder, dir.c_str(), dir.size() + 1);  // fits: QORDIR is bounded
}

// ---- initialisers and notifications -----------------------------------------------------

bool QORparent_on_screen(forms_form parent) {
  std::int32_t flags = 0;
  return parent != 0 && forms_inq_form_displayed(parent, &flags) == FORMS_OK && (flags & 1) != 0;
}

bool QORbegin_form_init(forms_form form, void* state, forms_form parent, const char* help_key,
                        bool hide_help) {
  // Decided once and returned, so that QORfinish_form_init acts on the same answer even if the
  // parent's visibility changes while the fields are filled.
  const bool hooks = !QORparent_on_screen(parent);
  qor_status st = QOR_S_SUCCESS;
  if (hooks && help_key != nullptr) QORset_help_topic(help_key, &st);
  if (hide_help) forms_erase_gadget(form, GADGET_HELP);
  // Only the pointer is attached, so the state must outlive the form. It has to be in place before
  // the form is shown, because notifications read it back.
  forms_set_user_data(form, state);
  QORshow_form_msg(form, GADGET_TITLE, QOR_T_FORM_TITLE, &st);
  QORclear_form_msg(form);
  return hooks;
}

void QORfinish_form_init(forms_form form, bool hooks, qor_status* status) {
  if (hooks) QORend_form_init(form, status);
}

namespace {

void title_and_clear(forms_form form) {
  qor_status st = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_TITLE, QOR_T_FORM_TITLE, &st);
  QORclear_form_msg(form);
}

}  // namespace

void* QORbegin_notify(forms_form form) {
  void* state = nullptr;
  // The pointer stays null when the form has no user data, so callers must be ready for null.
  forms_get_user_data(form, &state);
  title_and_clear(form);
  return state;
}

namespace {

// The state of the form; its record into the backup when one is pending.
template <class State, class Rec>
State* begin_with_backup(forms_form form, Rec State::*rec, Rec& backup, std::int16_t& pending) {
  void* data = nullptr;
  forms_get_user_data(form, &data);
  auto* state = static_cast<State*>(data);
  // Runs before the caller acts on the gadget, so the backup holds the definition as it was before
  // that action. A form without a state leaves the flag pending for a later notification.
  if (state != nullptr && pending != 0) {
    backup = state->*rec;
    pending = 0;
  }
  title_and_clear(form);
  return state;
}

}  // namespace

cs_form_rec* QORbegin_cs_notify(forms_form form) {
  return begin_with_backup(form, &cs_form_rec::cs, cs_form_backup, cs_backup_pending);
}

dt_form_rec* QORbegin_dt_notify(forms_form form) {
  return begin_with_backup(form, &dt_form_rec::dt, dt_form_backup, dt_backup_pending);
}

void QORfill_list(forms_form form, std::int32_t gadget, const char* names, std::size_t stride,
                  std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    // The index is widened before the multiplication so that the offset is not computed in 32
    // bits. With a stride of 32, row 3 starts at byte 96.
    const char* name = names + static_cast<std::size_t>(i) * stride;
    // The length is bounded by the stride, so a name that fills its slot without a NUL does not
    // run into the next one.
    const std::string row(name, ::strnlen(name, stride));
    forms_set_list_text(form, gadget, i, 0, row.c_str(), 0);
  }
}

void QORfill_catalogue_list(forms_form form, std::int32_t gadget,
                            void (*count)(std::int32_t*, qor_status*),
                            void (*list)(char*, std::int32_t, qor_status*),
                            std::int32_t leave_out, qor_status* status) {
  std::int32_t n = 0;
  count(&n, status);
  if (!qor_ok(*status) || n <= 0) return;
  // The block comes from ORVcalloc and must go back through ORVfree; the deleter does this on each
  // return below.
  std::unique_ptr<char, void (*)(void*)> names(
      static_cast<char*>(ORVcalloc(static_cast<std::size_t>(n), CG_CAT_NAME_SIZE)), ORVfree);
  if (!names) {
    *status = QOR_E_LIST_MEMORY;
    return;
  }
  list(names.get(), n, status);
  if (!qor_ok(*status)) return;
  // With 12 names and leave_out 1, rows 0 to 10 are written. A leave_out of n or more writes
  // nothing.
  QORfill_list(form, gadget, names.get(), CG_CAT_NAME_SIZE, n - leave_out);
}

void QORfill_ellipsoid_list(forms_form form, std::int32_t gadget, qor_status* status) {
  std::int32_t count = 0;
  QORcount_ellipsoids(&count, status);
  if (!qor_ok(*status) || count <= 0) return;
  std::unique_ptr<ellip_row, void (*)(void*)> rows(
      static_cast<ellip_row*>(ORVcalloc(static_cast<std::size_t>(count), sizeof(ellip_row))),
      ORVfree);
  if (!rows) {
    *status = QOR_E_LIST_MEMORY;
    return;
  }
  QORlist_ellipsoids(rows.get(), count, status);
  if (!qor_ok(*status)) return;
  // Counted apart from the catalogue index so that skipped entries leave no gap: numbers 5, 0, 7
  // fill rows 0 and 1.
  std::int32_t row = 0;
  for (std::int32_t i = 0; i < count; ++i)
    if (rows.get()[i].ellip_num != 0)
      forms_set_list_text(form, gadget, row++, 0, rows.get()[i].ellip_name, 0);
}

void QORshow_list_value(forms_form form, std::int32_t gadget, const char* text,
                        qor_status* status) {
  // The text is shown even when no row matches; the status then tells only that the selection
  // failed.
  forms_set_field_text(form, gadget, 0, 0, text, 0);
  QORselect_list_row(form, gadget, text, status);
}

void QORclose_form(forms_form form) {
  forms_erase_form(form);
  forms_delete_form(form);
}

// ---- sub-forms ------------------------------------------------------------------------------

namespace {

// Steps 2 and 3 of opening a sub-form, on either kind of state.
template <typename State>
bool open_subform(forms_form opener, State* state, const qor_subform<State>& sub) {
  qor_status shown = QOR_S_SUCCESS;
  forms_form form = 0;
  // The null tests come first, so a sub-form without routines never reaches the forms library.
  if (sub.init == nullptr || sub.notify == nullptr ||
      forms_new_form(sub.label, sub.file, sub.notify, &form) != FORMS_OK) {
    QORshow_form_msg(opener, GADGET_MESSAGE, sub.missing_code, &shown);
    if (sub.off_when_missing) forms_set_gadget_off(opener, sub.button);
    return false;
  }
  // Set before the initialiser runs, since that receives this state; a failing initialiser has it
  // reset to 0.
  state->subform_button = sub.button;
  qor_status st = QOR_S_SUCCESS;
  sub.init(form, state, &st);
  if (!qor_ok(st)) {
    QORshow_form_msg(opener, GADGET_MESSAGE, st, &shown);
    // No erase is needed because the form was never displayed, and the opener has not been
    // disabled yet.
    forms_delete_form(form);
    forms_set_gadget_off(opener, sub.button);
    state->subform_button = 0;
    return false;
  }
  state->subform = form;
  QORshow_form_near(form, opener);
  // The state has room for one sub-form copy and one sub-form label, so the opener must not start
  // a second sub-form while this one is up.
  forms_disable_gadget(opener, GADGET_FORM);
  return true;
}

template <typename State>
void close_subform(forms_form sub, forms_form opener, State* state) {
  forms_erase_form(sub);
  forms_enable_gadget(opener, GADGET_FORM);
  // Label 0 means no button but is also the label of the whole form, so it must not be passed on.
  if (state->subform_button != 0) forms_set_gadget_off(opener, state->subform_button);
  state->subform_button = 0;
  state->subform = 0;
  forms_delete_form(sub);
}

}  // namespace

bool QORopen_cs_subform(forms_form opener, cs_form_rec* state,
                        const qor_subform<cs_form_rec>& sub) {
  // The copy must be made before the sub-form opens, because its initialiser works from this
  // state. Copying afresh each time also discards edits left by a cancelled sub-form.
  state->subform_cs = state->cs;
  state->cs_form = opener;
  return open_subform(opener, state, sub);
}

bool QORopen_dt_subform(forms_form opener, dt_form_rec* state,
                        const qor_subform<dt_form_rec>& sub) {
  state->model_dt = state->dt;
  state->dt_form = opener;
  return open_subform(opener, state, sub);
}

void QORclose_cs_subform(forms_form sub, cs_form_rec* state, bool accept) {
  // On cancel nothing needs undoing: the edits exist only in subform_cs, and cs was never touched.
  if (accept) state->cs = state->subform_cs;
  close_subform(sub, state->cs_form, state);
}

void QORclose_dt_subform(forms_form sub, dt_form_rec* state, bool accept) {
  if (accept) state->dt = state->model_dt;
  close_subform(sub, state->dt_form, state);
}
