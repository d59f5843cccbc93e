/*  The units forms: the display units and decimals of the primary
 *  ("defmup.frm", 601), the paper units ("defpu.frm", 400) and the working
 *  units ("defwu.frm", 100). Their commands (define_commands.h) build the
 *  state, open the form and commit it on accept. None has a reset or a
 *  backup: cancel just closes the form. The help gadget stays visible.
 *
 *  "defmup.frm" (state fmt_form_rec): 83 / 82 distance unit (every linear
 *  unit) and decimals (slot 4), 81 / 80 angle (slot 5), 25 / 24 area
 *  (slot 6), 20 / 19 volume (slot 7).
 *
 *  "defpu.frm" (state pu_rec): 21 paper unit (the linear units of at most
 *  two characters), 20 resolution in UORs per paper unit, 15 map scale
 *  denominator; shown only: 28 / 31 the design plane's minimum, 17 / 18 its
 *  centre, 29 / 30 its maximum, on paper.
 *
 *  "defwu.frm" (state wu_rec): 21 master unit (linear units of at most two
 *  characters; 49 shows "DG" instead for a geographic primary), 20 x/y
 *  resolution in UORs per master unit, 28 / 31 minimum, 17 / 18 origin
 *  (design point 0), 29 / 30 maximum of x and y; in a 3-D design file 12 z
 *  unit, 22 z resolution, 34 / 23 / 32 minimum, origin, maximum of z, and
 *  the height storage radios 44 (orthometric) and 55 (ellipsoidal), which a
 *  geocentric primary does not have. Keying a minimum, origin or maximum
 *  moves the global origin so that the design plane still spans
 *  -2147483647 .. 2147483647 UORs. With a fitted plane transformation the
 *  form is review only and cannot be accepted. Its message line shows
 *  failures only.
 */
#pragma once

#include <cstdint>

#include "forms/form_framework.h"
#include "model/pu_rec.h"
#include "model/wu_rec.h"

inline constexpr std::int32_t DEFMUP_FORM_LABEL = 601;
inline constexpr const char* DEFMUP_FORM_FILE = "defmup.frm";
inline constexpr std::int32_t DEFPU_FORM_LABEL = 400;
inline constexpr const char* DEFPU_FORM_FILE = "defpu.frm";
inline constexpr std::int32_t DEFWU_FORM_LABEL = 100;
inline constexpr const char* DEFWU_FORM_FILE = "defwu.frm";

void QORdefmup_init(forms_form form, fmt_form_rec* state, qor_status* status);
void QORdefmup_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORdefpu_init(forms_form form, pu_rec* state, qor_status* status);
void QORdefpu_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
void QORdefwu_init(forms_form form, wu_rec* state, qor_status* status);
void QORdefwu_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
