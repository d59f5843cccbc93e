/*  Status codes of the coordinate engine (facility 0x884).
 *
 *  The engine answers QOR_S_SUCCESS (0x8848009) and QOR_E_NOT_APPLICABLE
 *  (0x884808a: a kind, selector, algorithm or conversion that does not
 *  apply, or a library failure the engine reports as such), both in
 *  status_services.h, and QOR_E_UNDL_MODEL (0x8848432, an undulation model
 *  outside 0..2) of status_model.h.
 */
#pragma once

#include "qor/status_model.h"
#include "qor/status_services.h"
