/*  "defdt.frm": the datum-transformation form (see defdt_form.h).
 *
 *  Source: the program's own form.
 *  Deviations: an empty catalogue gives an empty list (a block of no rows is
 *    not an allocation failure); the reset button pops up after its action,
 *    as the library's command buttons do when the program sets them off; a
 *    model sub-form whose initialiser fails is deleted and button 14 set off
 *    (form_framework.h).
 */
#include "forms/defdt_form.h"

#include <cstring>
#include <string>

#include "forms/dt_model_forms.h"
#include "model/dt_params.h"
#include "platform/cg/cg_cat.h"
#include "qor/status_dt_forms.h"

namespace {

// Field 13 := the catalogue name of the model, its list refilled, its row
// selected. The lookup's failure, QOR_E_LIST_MEMORY, or QOR_S_SUCCESS.
void fill_model(forms_form form, const dt_rec* dt, qor_status* status) {
  char name[CG_CAT_NAME_SIZE] = {};
  QORformat_dt_type(dt, name, status);
  if (!qor_ok(*status)) return;
  forms_set_field_text(form, DEFDT_MODEL, 0, 0, name, 0);
  QORfill_catalogue_list(form, DEFDT_MODEL, QORcount_dt_catalogue, QORlist_dt_catalogue, 0, status);
  if (!qor_ok(*status)) return;
  qor_status sel = QOR_S_SUCCESS;
  QORselect_list_row(form, DEFDT_MODEL, name, &sel);
}

// The description rows: row 0 the whole name (its cell holds the first 40
// characters), row 1 the name from its 41st character on, or empty.
void show_description(forms_form form, const dt_rec* dt) {
  char name[DT_DESCRIPTION_SIZE] = {};
  qor_status st = QOR_S_SUCCESS;
  QORget_dt_name(dt, name, &st);
  forms_set_field_text(form, DEFDT_DESCRIPTION, 0, 0, name, 0);
  const bool two_rows = std::strlen(name) > static_cast<std::size_t>(DEFDT_ROW_CHARS);
  forms_set_field_text(form, DEFDT_DESCRIPTION, 1, 0, two_rows ? name + DEFDT_ROW_CHARS : "", 0);
}

// The two rows as one text: with a second row, the first padded with
// blanks to 40 characters and the second after it.
void key_in_description(forms_form form, dt_rec* dt) {
  char rows[2][DEFDT_ROW_CHARS + 1] = {};
  for (std::int32_t r = 0; r < 2; ++r)
    forms_get_field_text(form, DEFDT_DESCRIPTION, r, 0, DEFDT_ROW_CHARS, rows[r], nullptr, nullptr);
  std::string text = rows[0];
  if (rows[1][0] != '\0') {
    text.resize(DEFDT_ROW_CHARS, ' ');
    text += rows[1];
  }
  char buf[2 * DEFDT_ROW_CHARS + 1] = {};
  std::memcpy(buf, text.c_str(), text.size() + 1);  // at most 80 characters
  qor_status st = QOR_S_SUCCESS;
  QORset_dt_name(buf, dt, &st);
  qor_status shown = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
  show_description(form, dt);
}

void open_model_form(forms_form form, dt_form_rec* state) {
  const qor_subform<dt_form_rec>* sub = QORdt_model_subform(state->dt.model);
  if (sub == nullptr) {
    qor_status shown = QOR_S_SUCCESS;
    QORshow_form_msg(form, GADGET_MESSAGE, QOR_T_NO_DT_MODEL_FORM, &shown);
    forms_set_gadget_off(form, DEFDT_PARAMETERS);
    return;
  }
  QORopen_dt_subform(form, state, *sub);
}

}  // namespace

void QORdefdt_init(forms_form form, dt_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_form_init(form, state, state->parent_form, "qordpsdt0", true);
  fill_model(form, &state->dt, status);
  if (!qor_ok(*status)) return;
  show_description(form, &state->dt);
  QORfinish_form_init(form, hooks, status);
}

void QORdefdt_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  dt_form_rec* state = QORbegin_dt_notify(form);
  if (state == nullptr) return;
  qor_status st = QOR_S_SUCCESS;
  switch (gadget) {
    case GADGET_ACCEPT:
      dt_backup_pending = 1;
      state->accepted = 1;
      QORclose_form(form);
      break;
    case GADGET_CANCEL:
      dt_backup_pending = 1;
      state->dt = dt_form_backup;
      QORclose_form(form);
      break;
    case GADGET_RESET:
      state->dt = dt_form_backup;
      fill_model(form, &state->dt, &st);
      if (!qor_ok(st)) QORshow_form_msg(form, GADGET_MESSAGE, st, &st);
      show_description(form, &state->dt);
      forms_set_gadget_off(form, GADGET_RESET);  // a command button pops up after its action
      break;
    case DEFDT_MODEL:
      // A model chosen afresh starts with its defaults and an empty name.
      QORedit_field(form, gadget, QORkey_in_dt_type, &state->dt, true);
      show_description(form, &state->dt);
      forms_display_gadget(form, DEFDT_MODEL);
      break;
    case DEFDT_PARAMETERS:
      open_model_form(form, state);
      break;
    case DEFDT_DESCRIPTION:
      key_in_description(form, &state->dt);
      break;
    default:
      break;
  }
}
