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

}  // namespace cgdatum
