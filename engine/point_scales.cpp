/*  Scale factors of design points of the primary: the design points to
 *  geographic ones through the chain, then the projection's scale factors
 *  (proj_engine.cpp). A file of its own, so that the constants and the
 *  projections (which the model's setters call) do not pull in the chain.
 */
#include "engine/engine_internal.h"
#include "engine/proj_engine.h"
#include "engine/transform.h"

void QORcalc_point_scales(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  QORtransform_points(rec, nullptr, nullptr, count, QOR_SEL_DESIGN, in, QOR_SEL_GEOGRAPHIC, out,
                      status);
  if (!qor_ok(*status) || count <= 0) return;
  qor_engine::geographic_point_scales(rec, count, out, status);
}
