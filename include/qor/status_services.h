/*  Status codes of the program's runtime services (facility 0x884), used by
 *  every subsystem.
 */
#pragma once

#include "qor/status.h"

// Plain success of the program.
inline constexpr qor_status QOR_S_SUCCESS = 0x8848009u;
// A value or operation that does not apply (model and engine); also a host refusal.
inline constexpr qor_status QOR_E_NOT_APPLICABLE = 0x884808au;
// Unexpected input arrived at the top-level wait.
inline constexpr qor_status QOR_E_UNEXPECTED_INPUT = 0x8848092u;
// QORDIR is not set (folder lookups).
inline constexpr qor_status QOR_E_NO_QORDIR = 0x8848192u;
// The program's message files failed to load.
inline constexpr qor_status QOR_E_MSG_FILES = 0x884821au;
// No text for a code; also a coded message-field writer that could not format.
inline constexpr qor_status QOR_E_NO_TEXT = 0x8848222u;
// QORDIR is longer than QOR_QORDIR_MAX characters: the paths built from it would not fit.
inline constexpr qor_status QOR_E_QORDIR_TOO_LONG = 0x884f00au;
// The host could not supply the active design file's name (DGNNAM).
inline constexpr qor_status QOR_E_NO_DGNNAM = 0x884f012u;
