/*  Shared helpers of the coordinate engine (not part of its interface). */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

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

// The scale factors of count geographic points of the record, in place
// (QORcalc_point_scales after its conversion from design points). Kept
// apart so that the constants and projections do not pull in the chain.
void geographic_point_scales(cs_rec* rec, std::int32_t count, point_rec* out, qor_status* status);

// The exit check of every point routine of the engine (the non-finite
// contract, status_engine.h): a point of out with a coordinate that is not
// finite becomes a failed point, HUGE_VAL in x, y and z, and a call that
// had succeeded fails with QOR_E_RESULT_NOT_FINITE. Declared at the top of
// a routine, it runs at every return.
inline void finish_points(std::int32_t count, point_rec* out, qor_status* status) {
  if (status == nullptr || out == nullptr) return;
  for (std::int32_t i = 0; i < count; ++i) {
    point_rec& p = out[i];
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) continue;
    p.x = p.y = p.z = HUGE_VAL;
    if (qor_ok(*status)) *status = QOR_E_RESULT_NOT_FINITE;
  }
}

class finite_exit {
 public:
  finite_exit(std::int32_t count, point_rec* out, qor_status* status)
      : count_(count), out_(out), status_(status) {}
  ~finite_exit() { finish_points(count_, out_, status_); }
  finite_exit(const finite_exit&) = delete;
  finite_exit& operator=(const finite_exit&) = delete;

 private:
  std::int32_t count_;
  point_rec* out_;
  qor_status* status_;
};

// Chain bookkeeping over the array a chain of steps works in (every step
// after the first reads and writes pts in place).
//
// A step that fails for some points leaves HUGE_VAL in them (the library's
// convention): those points are that step's failure, not the array's. They
// are marked, filled with a copy of a point still good so that the later
// steps see only points they can convert (a failure of a later step is then
// always its own), and get HUGE_VAL in x, y and z when the chain ends; every
// other point goes through the whole chain. A failing step that marks no
// point (a refused kind, a grid that does not open, a projection without
// routines) is the whole call's failure and ends the chain; the array then
// holds what the steps before left in it.
// Status: the first failure, else the last warning (odd, low bits 3), else
// success; step() writes it to the caller's status after every step.
class chain_status {
 public:
  chain_status(std::int32_t count, point_rec* pts) : count_(count > 0 ? count : 0), pts_(pts) {}
  chain_status(const chain_status&) = delete;
  chain_status& operator=(const chain_status&) = delete;
  ~chain_status() {
    if (!failed_) return;
    for (std::int32_t i = 0; i < count_; ++i)
      if (failed_[std::size_t(i)]) pts_[i] = point_rec{HUGE_VAL, HUGE_VAL, HUGE_VAL};
  }

  // True when the chain may go on.
  bool step(qor_status s, qor_status* out) {
    bool go_on = true;
    if (!qor_ok(s)) {
      if (qor_ok(first_failure_)) first_failure_ = s;
      go_on = mark_failed_points();
    } else if (qor_warning(s)) {
      warning_ = s;
    }
    *out = result();
    return go_on;
  }
  qor_status result() const { return qor_ok(first_failure_) ? warning_ : first_failure_; }

 private:
  static bool finite(const point_rec& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
  // Marks the points the last step failed and refills every marked point
  // from a good one; false when the failure was not a point's or no point
  // is left.
  bool mark_failed_points() {
    if (count_ == 0 || pts_ == nullptr) return false;
    if (!failed_) {
      failed_.reset(new (std::nothrow) bool[std::size_t(count_)]());
      if (!failed_) return false;
    }
    std::int32_t newly = 0, good = -1;
    for (std::int32_t i = 0; i < count_; ++i) {
      bool& f = failed_[std::size_t(i)];
      if (!f && !finite(pts_[i])) {
        f = true;
        ++newly;
      }
      if (!f && good < 0) good = i;
    }
    if (newly == 0 || good < 0) return false;
    for (std::int32_t i = 0; i < count_; ++i)
      if (failed_[std::size_t(i)]) pts_[i] = pts_[good];
    return true;
  }

  std::int32_t count_;
  point_rec* pts_;
  std::unique_ptr<bool[]> failed_;  // taken at the first failing step only
  qor_status first_failure_ = QOR_S_SUCCESS;
  qor_status warning_ = QOR_S_SUCCESS;
};

}  // namespace qor_engine
