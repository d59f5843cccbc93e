/*  The projection-parameter forms: the sub-form of the coordinate-system
 *  form's gadget 22 that belongs to the cs_type of the system it edits
 *  (QORdefcs_prm_subform), each editing subform_cs through the parameters'
 *  key-in routines. Accept copies subform_cs over cs; cancel drops it; both
 *  make the coordinate-system form sensitive again with gadget 22 off.
 *
 *  Forms by cs_type:
 *    1, 3, 4 prm_e 110; 2, 12, 41 prm_a 106; 5, 6, 9, 11, 15, 19, 20,
 *    23..31, 42, 46 prm_c 108; 8 prm_b 107; 10, 21 prm_d 109 (zone);
 *    13 prm_f 111; 14 prm_g 112; 22 prm_h 113; 32 prm_m 114; 33 prm_j 115;
 *    35 prm_k 116; 36 prm_o 120; 37 prm_p 121; 38 prm_q 122; 39 prm_i 123;
 *    40 prm_r 125 (perspective); 43 prm_s 124; 44 prm_n 119; 45 prm_k2 117;
 *    47 prm_l 118 and 48 prm_t 126 (space oblique Mercator).
 *  prm_a, prm_c and prm_f also serve as read-only reviews of a state plane
 *  zone's projection, prm_l as the review of a satellite's orbit; their
 *  review initialisers fill them on the review copy (param_form_kit.h).
 */
#pragma once

#include <cstdint>

#include "forms/form_states.h"
#include "platform/forms/forms.h"
#include "qor/status.h"

#define QOR_PRM_FORM_ROUTINES(name)                                              \
  void QORprm_##name##_init(forms_form form, cs_form_rec* state, qor_status* status); \
  void QORprm_##name##_notify(std::int32_t form_label, std::int32_t gadget, double value, \
                              forms_form form);
QOR_PRM_FORM_ROUTINES(a)
QOR_PRM_FORM_ROUTINES(b)
QOR_PRM_FORM_ROUTINES(c)
QOR_PRM_FORM_ROUTINES(d)
QOR_PRM_FORM_ROUTINES(e)
QOR_PRM_FORM_ROUTINES(f)
QOR_PRM_FORM_ROUTINES(g)
QOR_PRM_FORM_ROUTINES(h)
QOR_PRM_FORM_ROUTINES(i)
QOR_PRM_FORM_ROUTINES(j)
QOR_PRM_FORM_ROUTINES(k)
QOR_PRM_FORM_ROUTINES(k2)
QOR_PRM_FORM_ROUTINES(l)
QOR_PRM_FORM_ROUTINES(m)
QOR_PRM_FORM_ROUTINES(n)
QOR_PRM_FORM_ROUTINES(o)
QOR_PRM_FORM_ROUTINES(p)
QOR_PRM_FORM_ROUTINES(q)
QOR_PRM_FORM_ROUTINES(r)
QOR_PRM_FORM_ROUTINES(s)
QOR_PRM_FORM_ROUTINES(t)
#undef QOR_PRM_FORM_ROUTINES

// Review initialisers, used with the ordinary notification routines.
void QORprm_a_review_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORprm_c_review_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORprm_f_review_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORprm_l_review_init(forms_form form, cs_form_rec* state, qor_status* status);
