/*  Recomputation of the parameters that depend on the ellipsoid, the datum
 *  or the sphere: the sphere radius, and by cs_type the relation between
 *  scale factor and latitude of true scale (Mercator, stereographic) and the
 *  oblique Lambert definition.
 */
#pragma once

#include "model/cs_rec.h"
#include "qor/status.h"

// Re-keys the record's own sphere model (recomputing R), then by cs_type:
//   1           srf from lat_t_s (form 1) or lat_t_s from srf (form 0);
//   3, 4, 22, 33 stereographic constants from lat0, then the same relation
//               through the library (33 has no form: lat_t_s from srf);
//   37, 49      point form (o_lam_in_type 0): the azimuth at 408 from the
//               origin to point 1; azimuth form: the type's constants.
// Any success becomes QOR_S_SUCCESS; a library error is returned as it came,
// and what that call would have written is left as it was.
void QORrecalc_dependent_params(cs_rec* rec, qor_status* status);
