/*  Grid models shared by the datum transformations and the height routines:
 *  one process-wide open flag and handle each.
 */
#pragma once

#include "platform/cg/cg_grid.h"
#include "qor/status.h"

enum class qor_grid { geoid, nadcon, harn, canada, egm96 };

// The grid's handle, opened on the first call that needs it; null with the
// status of the folder or of the opening when that failed (tried again by
// the next call).
const grid_handle* QORopen_grid(qor_grid grid, qor_status* status);

