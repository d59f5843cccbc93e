/*  The seed definitions and the seed files that carry them.
 *
 *  A seed file is a design file holding one type-56 element: the primary a
 *  design file without a coordinate system starts with. Four ship in the
 *  configuration folder, made by qor_make_seeds from the system's own
 *  records (so a change of the record or element format is a change of the
 *  seed files, which the tests compare byte for byte):
 *
 *    seed.npj   2-D, geographic on WGS 84 (a design in degrees)
 *    seed.prj   2-D, the UTM default of projection selection on WGS 84
 *    seedz.npj  3-D, geographic on WGS 84
 *    seedz.prj  3-D, UTM as above
 *
 *  Each is a copy of the design file template given (the 2-D or 3-D seed
 *  design) with the element appended at the end of its design.
 */
#pragma once

#include "model/cs_rec.h"
#include "qor/status.h"

// The seed definition: geographic (cs_type 18) or the UTM default (or the
// UTM zone keyed in `zone`, when not null), on WGS 84, with the display
// formats below, its constants computed, in a design of the given
// dimension and units (code 0: degrees).
void QORmake_seed_cs(bool geographic, bool is_3d, std::int16_t unit_code,
                     std::int32_t sub_per_master, std::int32_t uor_per_sub, const char* zone,
                     cs_rec* rec, qor_status* status);

// Writes the seed file `out`: the design file `design_template` with the
// element of the seed definition appended. A geographic seed is made for
// a design in degrees (60 minutes of 60000 UORs); a projected one with the
// template's own working units.
void QORwrite_seed_file(const char* design_template, bool geographic, const char* out,
                        qor_status* status);

// Writes copies of the placeholder fixtures cs56_pair_2d.dgn,
// cs56_deleted_old_2d.dgn and cs56_single_3d.dgn of fixture_dir into
// out_dir with real elements over their 766-word placeholders (the first
// word of each kept, so a deleted one stays deleted; the old 254-word one
// stays as it is), for the start-up transcripts:
//   cs56_pair_2d     UTM zone 32 north, then geographic
//   cs56_deleted_old_2d  (deleted: UTM zone 16), UTM zone 33, the old element
//   cs56_single_3d   UTM zone 31 north, 3-D
// All on WGS 84 in the fixtures' design of 1000 mm of 10 UORs a metre.
void QORwrite_live_fixtures(const char* fixture_dir, const char* out_dir, qor_status* status);
