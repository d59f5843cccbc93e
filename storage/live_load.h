/*  The load of the live definitions from the active design file: at
 *  start-up (QORinit_definitions) and when the host opens another design
 *  file (QORload_definitions, from the new-design hook).
 *
 *  Invariants of a load:
 *   1. Nothing of the live set changes until every step has succeeded: the
 *      primary, the datum transformation and the secondary are built in
 *      local records (which start as copies of the live ones) and published
 *      together with the design file's name in the active-file record.
 *   2. A failed load keeps the previous set and empties the active-file
 *      record, so no writer stores into a file the records were not loaded
 *      from.
 *   3. Every load, successful or not, raises the load generation.
 *   4. The units tables are read once per process (the first load that
 *      gets them); a later load keeps them.
 *  While the records are built, the exported words point at the local
 *  records, so whatever the conversions consult of "the primary" is the
 *  record being loaded.
 */
#pragma once

#include "model/cs_rec.h"
#include "model/dt_rec.h"
#include "qor/status_live.h"

// Start-up: the parameter-file library, the shared records (once per
// process), and the load when this process made the records, or when the
// set it found was not loaded from this design file (its active-file record
// is empty or names another file). QOR_E_DGN_OPEN for a null or empty name.
void QORinit_definitions(const char* design, qor_status* status);

// Loads the definitions of the design file into the live set. The status:
// an error of a step; else the first notice of: the secondary could not be
// read (QOR_W_SEC_FROM_PRIMARY), the datum-transformation model could not
// be completed (QOR_W_DT_MODEL), the primary's notice (seed file, units
// changed, unknown label, fields defaulted), the units tables' notice, the
// secondary's own notice; else QOR_S_SUCCESS.
void QORload_definitions(const char* design, qor_status* status);

// The three steps. The primary: the first type-56 element of the design
// file, else of the seed file (notice QOR_W_FROM_SEED), converted with the
// design file's units and header.
void QORload_primary_cs(const char* design, cs_rec* primary, qor_status* status);
// The secondary: the second type-56 element when it has 766 words to follow
// and converts, else a copy of the primary with map_scale 1 (the notice
// QOR_W_SEC_FROM_PRIMARY when a 766-word element did not convert).
void QORload_secondary_cs(const char* design, const cs_rec* primary, cs_rec* secondary,
                          qor_status* status);
// The head (224 bytes) into the start of dt, completed by its model.
void QORload_dt_from_primary(const unsigned char* head, dt_rec* dt, qor_status* status);

// For tests: forget the process-wide flags (mapped, created, units loaded),
// so the next QORinit_definitions maps and loads afresh; with remap false
// the mapping stays and the set counts as found, not made.
void QORreset_definitions_for_test(bool remap = true);
