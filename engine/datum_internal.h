/*  Grid models shared by the datum transformations and the height routines:
 *  one process-wide open flag and handle each.
 */
#pragma once

#include "platform/cg/cg_grid.h"
#include "qor/status.h"

enum class qor_grid { geoid, nadcon, harn, canada };

// The grid's handle, opened on the first call that needs it; null with the
// status of the folder or of the opening when that failed (tried again by
// the next call).
const grid_handle* QORopen_grid(qor_grid grid, qor_status* status);

#include <cstdint>

#include "model/cs_rec.h"
#include "qor/point_rec.h"

// Kind conversions of one system, built with the projection engine.
void QORconvert_kind(cs_rec* rec, std::int32_t count, std::int16_t from, const point_rec* in,
                     std::int16_t to, point_rec* out, qor_status* status);
