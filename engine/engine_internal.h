/*  Shared helpers of the coordinate engine (not part of its interface). */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/cs_rec.h"
#include "qor/point_rec.h"
#include "qor/status.h"
#include "qor/status_services.h"
#include "qor/status_engine.h"

namespace qor_engine {

// Address of the double at byte Off of the record, for library routines
// that write a derived constant in place. The record is 8-aligned.
template <std::size_t Off>
inline double* slot(cs_rec& rec) {
  static_assert(Off % 8 == 0 && Off + 8 <= CS_REC_SIZE, "not a double slot of cs_rec");
  return reinterpret_cast<double*>(reinterpret_cast<unsigned char*>(&rec) + Off);
}
template <std::size_t Off>
inline double val(const cs_rec& rec) {
  return QORcs_f64<Off>(rec);
}

// Copies count points when the arrays differ (memmove: they may overlap).
inline void copy_points(std::int32_t count, const point_rec* in, point_rec* out) {
  if (in != out && count > 0) std::memmove(out, in, sizeof(point_rec) * std::size_t(count));
}

// Chain bookkeeping: an even status ends a chain; the last warning (odd, low
// bits 3) is remembered and returned when nothing failed.
struct chain_status {
  qor_status warning = QOR_S_SUCCESS;
  // True when the chain may go on.
  bool step(qor_status s, qor_status* out) {
    if (!qor_ok(s)) {
      *out = s;
      return false;
    }
    if (qor_warning(s)) warning = s;
    return true;
  }
  qor_status result() const { return warning; }
};

}  // namespace qor_engine
