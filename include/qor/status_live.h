/*  Status codes of the live definitions (facility 0x884): the shared
 *  records, the element scan and placement, and the load of the definitions
 *  at start-up and for another design file.
 */
#pragma once

#include "qor/status_services.h"

// ---- given codes ------------------------------------------------------------------
// No design-file name given; also a design file or seed file that cannot be
// opened for the direct scan.
inline constexpr qor_status QOR_E_DGN_OPEN = 0x884813au;
// The host refused the element scan or a write, or there is no primary
// element to put a secondary behind.
inline constexpr qor_status QOR_E_ELEM_WRITE = 0x8848132u;
// Notice: the design file holds no coordinate system; the primary came from
// a seed file.
inline constexpr qor_status QOR_W_FROM_SEED = 0x884803bu;
// Creating or mapping a shared record failed (the code the engine and the
// model use for "does not apply", QOR_E_NOT_APPLICABLE).
inline constexpr qor_status QOR_E_SHARED_MAP = 0x884808au;

// ---- the shared records --------------------------------------------------------------
// TCBKEY is longer than 35 characters: the records' names would not fit.
inline constexpr qor_status QOR_E_TCBKEY_LONG = qor_make_code(QOR_FAC_PROGRAM, 0x660, 2);
// TCBKEY holds a '/': it cannot name a shared record.
inline constexpr qor_status QOR_E_TCBKEY_SLASH = qor_make_code(QOR_FAC_PROGRAM, 0x661, 2);
// A shared record of this TCBKEY has another size than the program's, or
// its creator never gave it its size.
inline constexpr qor_status QOR_E_SHARED_SIZE = qor_make_code(QOR_FAC_PROGRAM, 0x662, 2);

// ---- the load ----------------------------------------------------------------------------
// The seed file's path (its folder and its name) is longer than 259 characters.
inline constexpr qor_status QOR_E_SEED_PATH_LONG = qor_make_code(QOR_FAC_PROGRAM, 0x663, 2);
// The design file's name is longer than 259 characters: it does not fit the
// active-file record.
inline constexpr qor_status QOR_E_DGN_NAME_LONG = qor_make_code(QOR_FAC_PROGRAM, 0x664, 2);
// Notice: the design file's secondary coordinate system could not be read;
// the secondary is a copy of the primary.
inline constexpr qor_status QOR_W_SEC_FROM_PRIMARY = qor_make_code(QOR_FAC_PROGRAM, 0x665, 3);
// Notice: the datum transformation's model data could not be completed; the
// definitions were loaded without it.
inline constexpr qor_status QOR_W_DT_MODEL = qor_make_code(QOR_FAC_PROGRAM, 0x666, 3);
// The live definitions were not loaded from the active design file: nothing
// is stored into it.
inline constexpr qor_status QOR_E_NOT_LOADED_FROM = qor_make_code(QOR_FAC_PROGRAM, 0x667, 2);
// A copy of a definition taken before the last load may not be stored: the
// live set was loaded again since (for another design file, or the same one).
inline constexpr qor_status QOR_E_STALE_COPY = qor_make_code(QOR_FAC_PROGRAM, 0x668, 2);

static_assert(QOR_E_TCBKEY_LONG == 0x884b302u);
static_assert(QOR_E_TCBKEY_SLASH == 0x884b30au);
static_assert(QOR_E_SHARED_SIZE == 0x884b312u);
static_assert(QOR_E_SEED_PATH_LONG == 0x884b31au);
static_assert(QOR_E_DGN_NAME_LONG == 0x884b322u);
static_assert(QOR_W_SEC_FROM_PRIMARY == 0x884b32bu);
static_assert(QOR_W_DT_MODEL == 0x884b333u);
static_assert(QOR_E_NOT_LOADED_FROM == 0x884b33au);
static_assert(QOR_E_STALE_COPY == 0x884b342u);
