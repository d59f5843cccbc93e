/*  "defcs.frm" (form 101): one coordinate system, its projection, datum and
 *  ellipsoid directly and through sub-forms its projection parameters and
 *  details. The same form serves the primary, the secondary and the system
 *  fitted to control points (cs_form_rec mode); every entry works on the
 *  state's cs, and the opener decides what happens to it after accept.
 *
 *  Gadgets: 1, 3, 4 accept, reset, cancel; 6 help (hidden); 9, 10 title and
 *  message line; 21, 24, 27 projection, datum and ellipsoid (fields with
 *  lists); 22 the projection-parameter sub-form of the cs_type; 18, 28, 31,
 *  33, 34, 36 the detail sub-forms (vertical datum and heights, ellipsoid
 *  parameters, display units, prime meridian, description, sphere model).
 *
 *  The sub-forms are rows of the two tables below; a row whose routines are
 *  null (a form not yet part of the program) counts as a missing form file.
 */
#pragma once

#include <cstdint>

#include "forms/form_framework.h"

inline constexpr std::int32_t DEFCS_FORM_LABEL = 101;
inline constexpr const char* DEFCS_FORM_FILE = "defcs.frm";

// Gadgets of "defcs.frm".
inline constexpr std::int32_t DEFCS_PROJECTION = 21;
inline constexpr std::int32_t DEFCS_PARAMETERS = 22;
inline constexpr std::int32_t DEFCS_DATUM = 24;
inline constexpr std::int32_t DEFCS_ELLIPSOID = 27;
inline constexpr std::int32_t DEFCS_VD_HGT = 18;
inline constexpr std::int32_t DEFCS_E_PRM = 28;
inline constexpr std::int32_t DEFCS_UNIT_F = 31;
inline constexpr std::int32_t DEFCS_GRNOFF = 33;
inline constexpr std::int32_t DEFCS_CSDESC = 34;
inline constexpr std::int32_t DEFCS_SPHMDL = 36;

void QORdefcs_init(forms_form form, cs_form_rec* state, qor_status* status);
void QORdefcs_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
// Closes the form as its cancel does, its sub-form first (the opener of mode
// 3 closes it before its own state goes).
void QORdefcs_cancel(forms_form form, cs_form_rec* state);

// Fills the three lists and their fields from cs (initialiser and reset):
// the catalogue failure, QOR_E_LIST_MEMORY, or QOR_S_SUCCESS. An empty
// catalogue gives an empty list.
void QORfill_defcs_lists(forms_form form, const cs_rec* cs, qor_status* status);

// The detail sub-form of a button (18, 28, 31, 33, 34, 36), null for another.
const qor_subform<cs_form_rec>* QORdefcs_detail_subform(std::int32_t button);
// The projection-parameter sub-form of a cs_type, null when the type has
// none (7, 16, 17, 18, 34, 49 and every code outside 1..48).
const qor_subform<cs_form_rec>* QORdefcs_prm_subform(std::int16_t cs_type);
