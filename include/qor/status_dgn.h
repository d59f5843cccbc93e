/*  Status codes of the design-file header values and the coordinate-system
 *  element (facility 0x884).
 */
#pragma once

#include "qor/status_services.h"

// ---- given codes ------------------------------------------------------------------
// The element is no coordinate-system element of any known version (version
// 0 or less); also: no such element in the design file.
inline constexpr qor_status QOR_E_NO_CS_ELEM = 0x8848142u;
// Notice: the design file's working units differ from those stored with the
// primary; the record takes the file's units.
inline constexpr qor_status QOR_W_DGN_UNITS_CHANGED = 0x8848023u;
// Notice: the design file's master-unit label is neither a unit name nor a
// known label; the first linear unit is used.
inline constexpr qor_status QOR_W_DGN_LABEL_UNKNOWN = 0x8848033u;
// A projected or plane system in a design file whose master unit is degrees.
inline constexpr qor_status QOR_E_DGN_UNIT_DEGREES = 0x884823au;
// (0x884811a, the element's cs_type is not a system code 1..49, is
// QOR_E_NO_PROJECTION of status_model.h.)

// ---- design-file header -------------------------------------------------------------
// The design file could not be opened or read.
inline constexpr qor_status QOR_E_DGN_READ = qor_make_code(QOR_FAC_PROGRAM, 0x640, 2);  // 0x884b202
// The design file ends before the end of its header block (1560 bytes).
inline constexpr qor_status QOR_E_DGN_SHORT = qor_make_code(QOR_FAC_PROGRAM, 0x641, 2);  // 0x884b20a
// The design file does not begin with a settings element (type 9) of at
// least 766 words.
inline constexpr qor_status QOR_E_DGN_NO_SETTINGS = qor_make_code(QOR_FAC_PROGRAM, 0x642, 2);  // 0x884b212
// Sub-units per master unit or design units per sub-unit not above 0.
inline constexpr qor_status QOR_E_DGN_WORKING_UNITS = qor_make_code(QOR_FAC_PROGRAM, 0x643, 2);  // 0x884b21a
// Design units per master unit (their product) above 4294967295.
inline constexpr qor_status QOR_E_DGN_UOR_RANGE = qor_make_code(QOR_FAC_PROGRAM, 0x644, 2);  // 0x884b222
// The factor of the design file's master unit is not above 0.
inline constexpr qor_status QOR_E_DGN_UNIT_FACTOR = qor_make_code(QOR_FAC_PROGRAM, 0x645, 2);  // 0x884b22a
// No active design file: the active-file record is missing or empty, or its
// text is not terminated within its 260 bytes.
inline constexpr qor_status QOR_E_NO_ACTIVE_FILE = qor_make_code(QOR_FAC_PROGRAM, 0x646, 2);  // 0x884b232

// ---- coordinate-system element ---------------------------------------------------------
// The element is cut short (fewer bytes than its words to follow) or has a
// size other than 254 or at least 766 words to follow.
inline constexpr qor_status QOR_E_CS_ELEM_SIZE = qor_make_code(QOR_FAC_PROGRAM, 0x647, 2);  // 0x884b23a
// Notice: a stored z unit, sphere model, vertical datum, magnetic model or
// magnetic degree could not be read; those fields took their defaults.
inline constexpr qor_status QOR_W_CS_ELEM_FIELDS = qor_make_code(QOR_FAC_PROGRAM, 0x648, 3);  // 0x884b243
