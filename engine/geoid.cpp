/*  Orthometric and ellipsoidal heights of one coordinate system by its
 *  undulation model.
 *
 *  Source: the program's own: h = H + N with N the system's constant
 *  undulation (model 1) or the geoid height of a GTX grid (the
 *  coordinate-geometry library's CGgeo90_f / CGgeo90_i, platform/cg/cg_grid.h):
 *  model 2 the grids of the geoid93 folder, model 3 the EGM96 grid
 *  (egm96_15.gtx) of the egm96 folder. Projected points take the geoid
 *  height at their geographic position: they go through the inverse
 *  projection and back.
 *  Deviations: none.
 *  Accuracy: exact for models 0 and 1; the grid's interpolation for models 2
 *  and 3, and for projected points the round trip of the projection.
 *  Domain: points inside the geoid grid (outside it the library's failure).
 */
#include <algorithm>

#include "engine/datum_apply.h"
#include "engine/datum_internal.h"
#include "engine/engine_internal.h"
#include "engine/transform.h"
#include "platform/cg/cg_grid.h"
#include "qor/status_model.h"
#include "services/services.h"

using qor_engine::chain_status;

namespace {

// Adds sign * N to every height; sign +1 orthometric to ellipsoidal.
void convert(cs_rec* rec, std::int16_t flag, int sign, std::int32_t count, const point_rec* in,
             point_rec* out, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (flag != QOR_HGT_GEOGRAPHIC && flag != QOR_HGT_PROJECTED) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (rec->undul_model < QOR_UNDL_NONE || rec->undul_model > QOR_UNDL_EGM96) {
    *status = QOR_E_UNDL_MODEL;
    return;
  }
  if (count < 0) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const bool grid = rec->undul_model == QOR_UNDL_GEOID || rec->undul_model == QOR_UNDL_EGM96;
  if (!grid) {
    const double n = rec->undul_model == QOR_UNDL_CONSTANT ? rec->undulation : 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
      out[i] = in[i];
      out[i].z += sign * n;
    }
    return;
  }

  const grid_handle* h =
      QORopen_grid(rec->undul_model == QOR_UNDL_EGM96 ? qor_grid::egm96 : qor_grid::geoid, status);
  if (h == nullptr) return;
  auto* shift = sign > 0 ? CGgeo90_f : CGgeo90_i;
  // A point outside the grid fails alone (engine_internal.h, chain_status).
  chain_status ch(count, out);
  qor_status s = QOR_S_SUCCESS;
  if (flag == QOR_HGT_GEOGRAPHIC) {
    shift(count, in, h, out, &s);
    ch.step(s, status);
    return;
  }
  // The inverse projection runs in the input's height kind and the forward
  // in the output's, so neither converts heights itself (which would come
  // back here): only the grid step changes z.
  QORconvert_kind(rec, count, sign > 0 ? COORD_PROJECTED_ORTHO : COORD_PROJECTED, in,
                  sign > 0 ? COORD_GEOGRAPHIC_ORTHO : COORD_GEOGRAPHIC, out, &s);
  if (!ch.step(s, status)) return;
  shift(count, out, h, out, &s);
  if (!ch.step(s, status)) return;
  QORconvert_kind(rec, count, sign > 0 ? COORD_GEOGRAPHIC : COORD_GEOGRAPHIC_ORTHO, out,
                  sign > 0 ? COORD_PROJECTED : COORD_PROJECTED_ORTHO, out, &s);
  ch.step(s, status);
}

}  // namespace

void QORortho_to_ellip(cs_rec* rec, std::int16_t flag, std::int32_t count, const point_rec* in,
                       point_rec* out, qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  convert(rec, flag, +1, count, in, out, status);
}

void QORellip_to_ortho(cs_rec* rec, std::int16_t flag, std::int32_t count, const point_rec* in,
                       point_rec* out, qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  convert(rec, flag, -1, count, in, out, status);
}
