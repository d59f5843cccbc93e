/*  Status codes of the coordinate engine (facility 0x884).
 *
 *  QOR_S_SUCCESS (0x8848009) and QOR_E_NOT_APPLICABLE (0x884808a: a kind,
 *  selector, algorithm or conversion that does not apply, or a library
 *  failure the engine reports as such) are in status_services.h.
 */
#pragma once

#include "qor/status_services.h"

// The record's geoid undulation model is not one of 0 (none), 1 (constant)
// and 2 (geoid grid).
inline constexpr qor_status QOR_E_UNDUL_MODEL = 0x8848432u;
