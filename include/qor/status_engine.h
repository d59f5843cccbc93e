/*  Status codes of the coordinate engine (facility 0x884).
 *
 *  The engine answers QOR_S_SUCCESS (0x8848009) and QOR_E_NOT_APPLICABLE
 *  (0x884808a: a kind, selector, algorithm or conversion that does not
 *  apply, or a library failure the engine reports as such), both in
 *  status_services.h, and QOR_E_UNDL_MODEL (0x8848432, an undulation model
 *  outside 0..3) of status_model.h, and the codes below.
 *
 *  The non-finite contract: a point whose result is not a finite number is
 *  a failed point (HUGE_VAL in x, y and z) and the call fails; a result is
 *  never NaN or infinite with a success or warning status.
 */
#pragma once

#include "qor/status.h"
#include "qor/status_model.h"
#include "qor/status_services.h"

// A multiple-regression transformation whose record holds no coefficients
// (none of its three term counts is above 0: the catalogue model was not
// loaded or has none). Applying it would shift nothing and look like a
// success; every point fails instead.
inline constexpr qor_status QOR_E_DT_NO_COEFFICIENTS = qor_make_code(QOR_FAC_PROGRAM, 0x780, 2);
static_assert(QOR_E_DT_NO_COEFFICIENTS == 0x884bc02u);

// A result came out as NaN or an infinity (an overflow, a point at a
// singularity the routine does not refuse by itself): the point fails.
inline constexpr qor_status QOR_E_RESULT_NOT_FINITE = qor_make_code(QOR_FAC_PROGRAM, 0x610, 2);
static_assert(QOR_E_RESULT_NOT_FINITE == 0x884b082u);
