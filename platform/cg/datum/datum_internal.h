// Shared helpers of the datum-model routines.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/cg/cg_datum.h"

namespace cgdatum {

// Checks the array arguments; on success sets *status to CG_S_SUCCESS.
inline bool start(std::int32_t count, const point_rec* in, const point_rec* out, qor_status* status) {
  if (status == nullptr) return false;
  if (count < 0 || (count > 0 && (in == nullptr || out == nullptr))) {
    *status = CG_E_BAD_ARGUMENT;
    return false;
  }
  *status = CG_S_SUCCESS;
  return true;
}

inline bool finite3(const point_rec& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Marks a failed plane or geographic point (x and y), keeping the first failure.
inline void fail_xy(const point_rec& in, point_rec* out, qor_status* status, qor_status code) {
  out->x = out->y = HUGE_VAL;
  out->z = in.z;
  if (qor_ok(*status)) *status = code;
}

// The point q with q + shift(q) = p, by fixed-point iteration from p: at
// most max_iter steps, closed when a step is below 1e-14 rad in longitude
// and latitude and 1e-8 m in height. after_step(q) may adjust each iterate;
// false from it ends the iteration unclosed. Returns whether it closed.
template <class Shift, class AfterStep>
bool reverse_shift(Shift shift, const point_rec& p, int max_iter, AfterStep after_step,
                   point_rec& q) {
  q = p;
  for (int it = 0; it < max_iter; ++it) {
    const point_rec d = shift(q);
    const point_rec r{q.x + d.x - p.x, q.y + d.y - p.y, q.z + d.z - p.z};
    q.x -= r.x;
    q.y -= r.y;
    q.z -= r.z;
    if (!after_step(q)) return false;
    if (std::fabs(r.x) < 1e-14 && std::fabs(r.y) < 1e-14 && std::fabs(r.z) < 1e-8) return true;
  }
  return false;
}

}  // namespace cgdatum
