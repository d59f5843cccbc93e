/*  The host's unit settings and the design file's header element as they
 *  were before a recall or an archive read changed them, to put back when a
 *  later step of it fails: the header bytes 2..1535 (block 0, byte 2, 767
 *  words read raw, 1534 bytes written back) and the settings MU.CHR,
 *  SU.CHR, MU.DF, EU.MU, EU.UOR, GOXUOR, GOYUOR, GOZUOR.
 */
#pragma once

#include <cstddef>

#include "qor/status_named.h"

struct qor_design_backup {
  struct setting {
    bool had = false;          // the host answered it
    unsigned char value[8] = {};
  };
  static constexpr std::size_t kHeaderBytes = 1534;
  bool taken = false;
  setting settings[8];
  unsigned char header[kHeaderBytes] = {};
};

// Reads the settings and the header; QOR_E_DGN_HEADER_WRITE when the host
// refuses the header (nothing may be changed then).
void QORtake_design_backup(qor_design_backup* backup, qor_status* status);

// Writes back what was taken (nothing when nothing was): QOR_S_SUCCESS, or
// QOR_E_NOT_PUT_BACK when the host refused a write.
void QORput_design_backup(const qor_design_backup* backup, qor_status* status);
