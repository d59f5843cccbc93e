/*  Working and paper units: the records built from the active design file
 *  and the live primary, their parameter-file sections, and the rebuild of
 *  the working units when the primary turns geographic or stops being so.
 *
 *  Working units (wu_rec): UORs per metre of the primary on each axis (per
 *  radian on x and y for a geographic primary), the design plane's corners
 *  and origin in the primary's coordinates, the global origin, the master
 *  and z units. Paper units (pu_rec): the paper unit, the map scale and the
 *  UORs per metre of paper. Neither is kept between commands.
 *
 *  "paper_units" section (class "CGpu"): class_name, source_platform,
 *  platform_version, store_date_time, system_type (i16 1; 3, 0), map_scale_v
 *  (f64, the scale denominator 1 / scale), default_paper_unit (unit_name),
 *  GRgencs_matrix_1_0 .. _1_15 (the 4x4 matrix with uor_per_m on the first
 *  three diagonal places, row by row).
 *
 *  "working_units" section (class "CGwu"), t the system type: 2 geocentric
 *  primary, 0 geographic, 1 any other: class_name, the platform keys,
 *  description (""), system_type (t), xyres_un_geog / _geoc / _proj by t
 *  ("deg" for t 0, else xy_label), zres_un_geog / _geoc / _proj (z_label),
 *  GRgencs_matrix_<t>_0 .. _<t>_15 (design = m (x, y, z, 1): the scales x_res,
 *  y_res, z_res and the global origin, or the primary's fitted plane
 *  transformation), hgt_store (i16; not for t 2).
 *  Doubles carry the unit word " ", the precision word 15 and the limits
 *  +infinity and -infinity.
 *
 *  Interfaces for the named definitions, archives and forms: a writer
 *  builds its record from the active design file and the live primary and
 *  appends its keys to an element the caller created (commit only on
 *  QOR_S_SUCCESS); a reader fills the caller's record and changes it only
 *  when the whole section was read. Every routine needs the live primary
 *  (QORprimary) and units tables; QOR_E_NOT_APPLICABLE while either is null.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "model/pu_rec.h"
#include "model/wu_rec.h"
#include "qor/status_storage.h"
#include "qor/status_units.h"

// UORs per radian of a geographic design built afresh: one UOR is 0.001
// arc second.
inline constexpr double QOR_GEO_UOR_PER_RAD = 206264806.24709636;
// UORs per metre of a design built afresh.
inline constexpr double QOR_UOR_PER_M_DEFAULT = 1000.0;

/*  The working units of the active design file and the live primary. The
 *  header's UORs per master unit (sub-units x UORs per sub-unit) are worked
 *  out in 64 bits and must lie within 1..4294967295 (QOR_E_DGN_UOR_RANGE);
 *  a master or z unit whose name does not fit its label field (2
 *  characters) is refused with QOR_E_WU_UNIT; a non-geographic primary
 *  needs a map scale above 0 (QOR_E_UNITS_SCALE). The header's and the
 *  engine's failures pass through. On failure wu is untouched.
 */
void QORinit_wu_rec(wu_rec* wu, qor_status* status);
// The paper units likewise; a paper unit whose name does not fit unit_name
// (3 characters) is refused with QOR_E_PU_UNIT.
void QORinit_pu_rec(pu_rec* pu, qor_status* status);

// The sections, written from records built by the init routines: nothing
// is added when the record cannot be built (its status) or the map scale or
// a resolution is not a positive finite number (QOR_E_UNITS_SCALE,
// QOR_E_UNITS_RESOLUTION); a refused add answers QOR_E_SECTION_ADD.
void QORwrite_wu_section(const char* elem, qor_status* status);
void QORwrite_pu_section(const char* elem, qor_status* status);

/*  Reads a "working_units" section into wu and, when its matrix is a plane
 *  transformation (a rotation with an off-diagonal element), into cs: the
 *  fitted design mapping, frozen. A diagonal matrix leaves cs alone. wu and
 *  cs are changed only when the whole section was read. Statuses:
 *    QOR_S_SUCCESS
 *    QOR_E_PF_NO_KEY         class_name, system_type or one of the 16 matrix
 *                            keys is missing
 *    QOR_E_WU_SYSTEM_TYPE    the system type is not that of cs
 *    QOR_E_UNITS_RESOLUTION  a scale of the matrix is not a positive finite
 *                            number, or its translation is not finite
 *    QOR_E_NOT_APPLICABLE    the plane transformation's 2x2 part is singular;
 *                            a value of another type
 *    QOR_E_WU_HGT_STORE      hgt_store other than 0 or 1 (not read for a
 *                            geocentric cs)
 *  Unit names the units tables refuse leave the units as they were.
 */
void QORread_wu_section(const char* elem, wu_rec* wu, cs_rec* cs, qor_status* status);

/*  Reads a "paper_units" section into pu through the paper-unit key-ins
 *  (scale, unit, resolution); pu is changed only when the whole section was
 *  read. QOR_E_PF_NO_KEY for a missing class_name, system_type, map_scale_v
 *  or matrix key; QOR_E_PU_SYSTEM_TYPE for a system type other than 1;
 *  QOR_E_UNITS_SCALE for a scale denominator that is not a positive finite
 *  number; otherwise the first refusal of a key-in. A paper unit the tables
 *  lack leaves the unit as it was.
 */
void QORread_pu_section(const char* elem, pu_rec* pu, qor_status* status);

/*  After the live primary's cs_type changed from old_type: when exactly one
 *  of the two is geographic (18), working units built afresh (degrees at
 *  QOR_GEO_UOR_PER_RAD, or metres at QOR_UOR_PER_M_DEFAULT; global origin 0)
 *  go into the host's unit settings, the design file's header and the
 *  primary's design units, all or none (QORstore_wu_units with
 *  QOR_UNITS_INTO_PRIMARY, units_dgn.h); the caller then recomputes the
 *  primary's constants and stores its element.
 *  Otherwise nothing happens (QOR_S_SUCCESS).
 */
void QORreset_wu_for_cs_type(std::int16_t old_type, qor_status* status);

/*  Whether QORreset_wu_for_cs_type would rebuild the working units after the
 *  live primary's cs_type changed from old_type: true with *wu the fresh
 *  record, for a caller that stores it together with the primary's constants
 *  and element (QORstore_wu_units with QOR_UNITS_APPLY, all or none); false
 *  when nothing is to be rebuilt (QOR_S_SUCCESS) or the record cannot be
 *  built (*status says why). Nothing is written.
 */
bool QORfresh_wu_for_cs_type(std::int16_t old_type, wu_rec* wu, qor_status* status);
