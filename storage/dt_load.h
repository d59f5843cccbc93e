/*  Completion of a datum-transformation record from the model catalogues:
 *  every path that brings a dt_rec into use (recall, archive reader, the
 *  datum-transformation form, the design-file load) runs QORload_dt_model.
 */
#pragma once

#include "model/dt_rec.h"
#include "qor/status_storage.h"

/*  By model:
 *    1 Bursa-Wolf: the rotation matrix from the three rotations.
 *    2 multiple regression: the model of "mre.pf" named by model_num: centre
 *      and scale (f64 at 224, 232, 240), highest power (i16 at 260), the
 *      three term counts (i32 at 248, 252, 256) and the three coefficient
 *      buffers.
 *    5 complex polynomial: the model of "cpx.pf": term count (i32 at 224),
 *      y0, x0, sy, sx (f64 at 232, 240, 248, 256) and the first buffer.
 *    others: nothing.
 *  Counts beyond the room of a 640-byte buffer (26 regression terms, 40
 *  complex terms) or below 0 answer QOR_E_DT_COEF_COUNT. For models 2 and 5
 *  the catalogue data is written whole or, on any failure, cleared (counts
 *  0, buffers zero), so the record never pairs a model number with another
 *  model's coefficients. Statuses: QOR_S_SUCCESS, QOR_E_NO_QORDIR,
 *  QOR_E_QORDIR_TOO_LONG, QOR_E_DT_COEF_COUNT, or the catalogue's status
 *  (platform/cg/cg_cat.h) passed on.
 */
void QORload_dt_model(dt_rec* rec, qor_status* status);

/*  A datum transformation into use: its model completed (QORload_dt_model)
 *  and its head written into the live primary's element; the live
 *  transformation and primary take both only when the element was written
 *  (the datum-transformation form's accept, the named recall).
 */
void QORstore_live_dt(dt_rec* rec, qor_status* status);
