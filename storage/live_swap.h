/*  The exported words of the live records (model/live_records.h) pointed at
 *  records being built, for the life of a guard: whatever the conversions,
 *  the key-ins and the units routines consult of "the primary" is then the
 *  record being built, so a load, a recall or an archive read can work on
 *  copies and publish them only when every step succeeded.
 */
#pragma once

#include "model/live_records.h"

class qor_live_swap {
 public:
  qor_live_swap(cs_rec* prim, cs_rec* sec, dt_rec* dt)
      : prim_(QORprimary), sec_(QORsecondary), dt_(QORp_to_s_dt) {
    QORprimary = prim;
    QORsecondary = sec;
    QORp_to_s_dt = dt;
  }
  ~qor_live_swap() {
    QORprimary = prim_;
    QORsecondary = sec_;
    QORp_to_s_dt = dt_;
  }
  qor_live_swap(const qor_live_swap&) = delete;
  qor_live_swap& operator=(const qor_live_swap&) = delete;

 private:
  cs_rec* prim_;
  cs_rec* sec_;
  dt_rec* dt_;
};
