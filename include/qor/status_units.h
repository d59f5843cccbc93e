/*  Status codes of the coordinate-system section, the working and paper
 *  units and their way into the design file and the host (facility 0x884).
 */
#pragma once

#include "qor/status_services.h"

// ---- given codes ------------------------------------------------------------------
// A paper-units section whose system type is not 1 (the text is that of the
// commands refused with the systems of a design, the same code).
inline constexpr qor_status QOR_E_PU_SYSTEM_TYPE = 0x88483e2u;
// A working-units section whose system type does not fit the coordinate system.
inline constexpr qor_status QOR_E_WU_SYSTEM_TYPE = 0x88483cau;
// A working-units section whose hgt_store is not 0 or 1.
inline constexpr qor_status QOR_E_WU_HGT_STORE = 0x88483d2u;
// The host refused the read or the write of the design file's header element.
inline constexpr qor_status QOR_E_DGN_HEADER_WRITE = 0x8848242u;

// ---- the coordinate-system section -------------------------------------------------
// A value of the coordinate system is not a finite number (or its text could
// not be made): the section is not written.
inline constexpr qor_status QOR_E_CS_SAVE_VALUE = qor_make_code(QOR_FAC_PROGRAM, 0x6c0, 2);
// A saved user ellipsoid has a semi-major axis that is not above 0, or an
// inverse flattening that is neither 0 nor at least 1.
inline constexpr qor_status QOR_E_CS_USER_ELLIPSOID = qor_make_code(QOR_FAC_PROGRAM, 0x6c1, 2);
// A saved number lies outside the limits its writer gives it (a precision,
// order, flag, form selector, height setting or undulation).
inline constexpr qor_status QOR_E_SECTION_RANGE = qor_make_code(QOR_FAC_PROGRAM, 0x6c2, 2);
// A saved ellipsoid other than the one of the saved datum.
inline constexpr qor_status QOR_E_CS_DATUM_ELLIPSOID = qor_make_code(QOR_FAC_PROGRAM, 0x6c8, 2);

// ---- working and paper units ------------------------------------------------------------
// A map scale (or its denominator) that is zero, negative or not a finite number.
inline constexpr qor_status QOR_E_UNITS_SCALE = qor_make_code(QOR_FAC_PROGRAM, 0x6c3, 2);
// The UORs per master unit are not within 1..2147483647, so no header can
// hold them.
inline constexpr qor_status QOR_E_UOR_PER_MASTER = qor_make_code(QOR_FAC_PROGRAM, 0x6c4, 2);
// The UORs per master unit are not a whole number: rounding them would
// change the design's scale.
inline constexpr qor_status QOR_E_UOR_NOT_WHOLE = qor_make_code(QOR_FAC_PROGRAM, 0x6c5, 2);
// The host refused one of its unit settings; the settings written before it
// were put back.
inline constexpr qor_status QOR_E_HOST_SETTING = qor_make_code(QOR_FAC_PROGRAM, 0x6c6, 2);
// A working or paper resolution that is not a positive finite number.
inline constexpr qor_status QOR_E_UNITS_RESOLUTION = qor_make_code(QOR_FAC_PROGRAM, 0x6c7, 2);
// The master unit's name is longer than the two characters of the design
// file's label.
inline constexpr qor_status QOR_E_MASTER_LABEL = qor_make_code(QOR_FAC_PROGRAM, 0x6c9, 2);
// The global origin is not a finite number within the design file's doubles.
inline constexpr qor_status QOR_E_GLOBAL_ORIGIN = qor_make_code(QOR_FAC_PROGRAM, 0x6ca, 2);

static_assert(QOR_E_CS_SAVE_VALUE == 0x884b602u);
static_assert(QOR_E_CS_USER_ELLIPSOID == 0x884b60au);
static_assert(QOR_E_SECTION_RANGE == 0x884b612u);
static_assert(QOR_E_UNITS_SCALE == 0x884b61au);
static_assert(QOR_E_UOR_PER_MASTER == 0x884b622u);
static_assert(QOR_E_UOR_NOT_WHOLE == 0x884b62au);
static_assert(QOR_E_HOST_SETTING == 0x884b632u);
static_assert(QOR_E_UNITS_RESOLUTION == 0x884b63au);
static_assert(QOR_E_CS_DATUM_ELLIPSOID == 0x884b642u);
static_assert(QOR_E_MASTER_LABEL == 0x884b64au);
static_assert(QOR_E_GLOBAL_ORIGIN == 0x884b652u);
