/*  Working and paper units into the host's unit settings, the design file's
 *  header element and the live primary.
 *
 *  From a record the same values go to the host and to the header, with B
 *  the UORs per master unit:
 *    paper units          B = factor of fmt slot 1 x uor_per_m; sub-units
 *                         per master B, UORs per sub-unit 1, sub-unit "SU"
 *    working units        B = factor of fmt slot 1 x x_res / the primary's
 *                         map_scale; B, 1, "SU"
 *    working units of a   B = factor of the third angular unit x x_res; when
 *    geographic primary   the whole part of B divides by 60: 60, B / 60, "MN"
 *                         (the minute), else B, 1, "SU"
 *  B must be a whole number (within 1e-6 B) from 1 to 2147483647, else
 *  QOR_E_UOR_NOT_WHOLE / QOR_E_UOR_PER_MASTER, and the map scale a positive
 *  finite number (QOR_E_UNITS_SCALE); the master unit's label (the paper
 *  unit's name, xy_label) must fit the header's two characters
 *  (QOR_E_MASTER_LABEL), the global origin be finite within the D-float
 *  span (QOR_E_GLOBAL_ORIGIN).
 *  Every value is checked before anything is written.
 *
 *  Host settings, in this order (host_set_tcb_var): MU.CHR (1 word: the
 *  label's two characters, a NUL second one sent as a blank), SU.CHR (1),
 *  MU.DF (2: 4294967295 / B truncated), EU.MU (2: sub-units per master),
 *  EU.UOR (2: UORs per sub-unit; both rounded half away from zero), and for
 *  the working units GOXUOR, GOYUOR (4: f64, UORs) and GOZUOR when the
 *  primary's design is 3-D.
 *
 *  Header element: design-file bytes 2..1535 read raw (block 0, byte 2, 767
 *  words) and written back (1534 bytes): 1108 MU.DF, 1112 sub-units, 1116
 *  UORs per sub-unit (32-bit, high half first), 1120 the label as it stands
 *  (a NUL stays), 1122 the sub-unit label, and for the working units the
 *  global origin X, Y at 1240, 1248 and, in a 3-D design, Z at 1256 (VAX
 *  D-float). QOR_E_DGN_HEADER_WRITE when the host refuses the read or the
 *  write.
 *
 *  Interfaces for the forms, named definitions and archives: the store
 *  operations carry a record to all three places or to none.
 */
#pragma once

#include <cstdint>

#include "model/pu_rec.h"
#include "model/wu_rec.h"
#include "qor/status_units.h"

// The host settings of the record. A refused setting answers
// QOR_E_HOST_SETTING, after the settings written before it were put back.
void QORset_pu_design_settings(const pu_rec* pu, qor_status* status);
void QORset_wu_design_settings(const wu_rec* wu, qor_status* status);

// The header element rewritten with the record's values.
void QORwrite_pu_to_dgn_header(const pu_rec* pu, qor_status* status);
void QORwrite_wu_to_dgn_header(const wu_rec* wu, qor_status* status);

/*  The record into the live primary, its constants and its element. The
 *  work is done on a copy of the primary, which replaces the live one only
 *  when its element was written; on any failure the live primary is as it
 *  was.
 *  QORapply_pu: the paper units (QORset_primary_units_from_pu); when the
 *  map scale x UORs per metre changed (relatively, beyond 1e-12), the
 *  fitted plane transformation is dropped and the constants recomputed.
 *  QORapply_wu: the working units, the constants always (a fitted plane
 *  transformation stays). Then the live datum transformation's head into
 *  the primary and QORwrite_primary_cs_elem.
 */
void QORapply_pu(const pu_rec* pu, qor_status* status);
void QORapply_wu(const wu_rec* wu, qor_status* status);

// What a store does with the live primary.
enum qor_units_into : std::int16_t {
  QOR_UNITS_APPLY = 0,         // QORapply_pu / QORapply_wu: units, constants, element
  QOR_UNITS_INTO_PRIMARY = 1,  // the design units only (QORset_primary_units_from_*)
};

/*  The record into the host settings, the header element and the live
 *  primary, all or none: every value and the new primary (with its
 *  constants for QOR_UNITS_APPLY) are worked out first; then the settings,
 *  the header and (QOR_UNITS_APPLY) the element are written. When one of
 *  them is refused, what was written before it is put back (the old
 *  settings, the old header bytes) and the live primary stays as it was.
 *  Status: the first refusal.
 */
void QORstore_pu_units(const pu_rec* pu, qor_units_into into, qor_status* status);
void QORstore_wu_units(const wu_rec* wu, qor_units_into into, qor_status* status);
