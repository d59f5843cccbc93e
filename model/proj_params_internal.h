/*  Shared between the construction parameter families (oblique_params.cpp,
 *  persp_params.cpp): the perspective's local horizontal origin, which the
 *  point-1 routines move for type 40.
 */
#pragma once

#include "model/cs_rec.h"
#include "qor/status.h"

// Which coordinate of the local horizontal origin moves.
enum class qor_lhs_axis { lon, lat, h };

// Moves the origin of the perspective's local horizontal system to v in one
// coordinate, carrying the perspective centre with it (its local coordinates
// stay). Refusals leave the record unchanged.
qor_status QORpersp_move_lhs_origin(cs_rec* rec, qor_lhs_axis axis, double v);
