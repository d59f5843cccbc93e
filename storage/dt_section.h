/*  The datum-transformation section: one element of a parameter file that
 *  holds a dt_rec ("named_dt.pf" per saved name, "prim_to_sec_dt" in an
 *  archive).
 *
 *  Keys in order: class_name (the model's class in "dt.pf"), dt_number,
 *  source_platform, platform_version, store_date_time, description, then by
 *  model:
 *    1  delta_x delta_y delta_z (f64, "m"), omega_x omega_y omega_z (f64,
 *       "radians"), scale_diff (f64)
 *    2  model_num (i32), direction (i16)
 *    3, 8, 9  direction
 *    4  delta_x delta_y delta_z delta_a (f64, "m"), delta_f, a (f64, "m"),
 *       ecc, ellip_name (the ellipsoid's catalogue name)
 *    5  model_num, direction
 *    6  direction, datum_1_units, datum_2_units (unit names), x0 y0 (text in
 *       unit 1), sx sy (text), a0 a1 a2 b0 b1 b2 (text in unit 2)
 *    7  as 6 with a0..a5 then b0..b5
 *  Doubles carry the precision word 15 and the limits 999999999.0 and
 *  -999999999.0; every text value reads back as the same double.
 */
#pragma once

#include "model/dt_rec.h"
#include "qor/status_storage.h"

/*  Appends the keys of rec to the element (created by the caller, who opens
 *  and closes the file). Lookups first ("dt.pf", the ellipsoid and unit
 *  names): a failed lookup adds nothing and answers its status (also
 *  QOR_E_NO_QORDIR); a refused add answers QOR_E_SECTION_ADD. Only
 *  QOR_S_SUCCESS may be committed.
 */
void QORwrite_dt_section(const char* elem, const dt_rec* rec, qor_status* status);

/*  Reads the element into rec, in place (callers read into a copy): the model
 *  by its class through "dt.pf" (the model and its defaults), then the
 *  values through the model's key-in routines; distances and angles of
 *  model 1 and 4 in the live primary's display format (metres and radians
 *  while there is none). A missing class_name, or dt_number of class
 *  "none", answers QOR_E_PF_NO_KEY; an unknown class QOR_E_DT_MODEL; then
 *  the rules of qor_section_steps (pf_section.h). A Molodensky model on the
 *  user ellipsoid takes a and ecc from the section (QOR_E_DT_USER_ELLIPSOID
 *  when a is not above 0 or ecc not in [0, 1)).
 */
void QORread_dt_section(const char* elem, dt_rec* rec, qor_status* status);
