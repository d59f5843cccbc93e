/*  "defdt.frm" (form 300): the datum transformation from the primary to the
 *  secondary coordinate system. Its model is chosen by catalogue name
 *  ("dt.pf"), its description is typed in two rows of 40 characters, and
 *  the parameters of the model are edited in the model's sub-form
 *  (dt_model_forms.h). Every entry works on the state's dt; the define
 *  command commits it after accept.
 *
 *  Gadgets: 1, 3, 4 accept, reset, cancel; 6 help (hidden); 9, 10 title and
 *  message line; 13 the model (field with list); 14 the model sub-form;
 *  16 the description (two rows: row 0 the name, row 1 from its 41st
 *  character on).
 */
#pragma once

#include <cstdint>

#include "forms/form_framework.h"

inline constexpr std::int32_t DEFDT_FORM_LABEL = 300;
inline constexpr const char* DEFDT_FORM_FILE = "defdt.frm";

// Gadgets of "defdt.frm".
inline constexpr std::int32_t DEFDT_MODEL = 13;
inline constexpr std::int32_t DEFDT_PARAMETERS = 14;
inline constexpr std::int32_t DEFDT_DESCRIPTION = 16;
inline constexpr std::int32_t DEFDT_ROW_CHARS = 40;  // characters of one description row

void QORdefdt_init(forms_form form, dt_form_rec* state, qor_status* status);
void QORdefdt_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
