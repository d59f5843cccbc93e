/*  The detail sub-forms of the coordinate-system form: the sphere model
 *  ("sphmdl.frm" 203), the description ("csdesc.frm" 202), the prime
 *  meridian ("grnoff.frm" 103), the vertical datum and heights
 *  ("vd_hgt.frm" 104), the display units ("unit_f.frm" 105) and the
 *  ellipsoid parameters ("e_prm.frm" 102).
 *
 *  Each works on subform_cs of the coordinate-system form's state, copies
 *  it into cs on accept and, on accept and cancel, makes that form
 *  sensitive again with its button off (QORclose_prm_form).
 */
#pragma once

#include <cstdint>

#include "forms/form_states.h"
#include "platform/forms/forms.h"
#include "qor/status.h"

void QORsphmdl_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORsphmdl_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORcsdesc_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORcsdesc_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORgrnoff_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORgrnoff_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORvd_hgt_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORvd_hgt_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORunit_f_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORunit_f_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORe_prm_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORe_prm_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
