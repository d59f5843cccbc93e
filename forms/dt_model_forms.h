/*  The nine datum-model sub-forms of "defdt.frm", one per transformation
 *  model, opened from its button 14 on the state of the datum-transformation
 *  form. Each shows the parameters of its model in model_dt and keys them
 *  with the datum-transformation key-ins; accept copies model_dt over dt,
 *  cancel drops it; both re-enable the datum-transformation form and pop
 *  its button up.
 *
 *  | model | form              | gadgets                                            |
 *  |-------|-------------------|----------------------------------------------------|
 *  | 1     | 301 "bw.frm"      | 16-18 translations, 23-25 rotations, 27 scale diff |
 *  | 2     | 303 "mre.frm"     | 20 models of "mre.pf" (one a row), radios 11, 12   |
 *  | 3     | 302 "nadcon.frm"  | radios 11, 12                                      |
 *  | 4     | 304 "molstd.frm"  | 34 ellipsoid (list), 16-18, 24 delta a, 25 delta f |
 *  | 5     | 305 "cpx.frm"     | 20 models of "cpx.pf", radios 15, 16               |
 *  | 6     | 306 "2con.frm"    | radios 200, 201; 31, 39 units (lists); 44, 56 x0,  |
 *  |       |                   | y0; 50, 59 sx, sy; 47, 53, 62 a0-a2; 65, 68, 71    |
 *  |       |                   | b0-b2                                              |
 *  | 7     | 307 "2gen.frm"    | as 2con, and 83, 86, 89 a3-a5, 74, 77, 80 b3-b5    |
 *  | 8     | 308 "cadnat.frm"  | 14, 15 the grid file's datums (text); radios 16, 17|
 *  | 9     | 309 "hpgn.frm"    | radios 11, 12                                      |
 *
 *  Direction radios key the model's own direction flag: the first radio 0,
 *  the second 1. Every refusal shows its status in the message line and the
 *  stored value in the gadget.
 */
#pragma once

#include <cstdint>

#include "forms/form_framework.h"

// The sub-form of a model 1..9 (its row opens it from button 14); null for
// model 0 and every number outside 1..9.
const qor_subform<dt_form_rec>* QORdt_model_subform(std::int16_t model);

void QORbw_init(forms_form form, dt_form_rec* state, qor_status* status);
void QORbw_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORmre_init(forms_form form, dt_form_rec* state, qor_status* status);
void QORmre_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORnadcon_init(forms_form form, dt_form_rec* state, qor_status* status);
void QORnadcon_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORmolstd_init(forms_form form, dt_form_rec* state, qor_status* status);
void QORmolstd_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORcpx_init(forms_form form, dt_form_rec* state, qor_status* status);
void QORcpx_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QOR2con_init(forms_form form, dt_form_rec* state, qor_status* status);
void QOR2con_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QOR2gen_init(forms_form form, dt_form_rec* state, qor_status* status);
void QOR2gen_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORcadnat_init(forms_form form, dt_form_rec* state, qor_status* status);
void QORcadnat_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORhpgn_init(forms_form form, dt_form_rec* state, qor_status* status);
void QORhpgn_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
