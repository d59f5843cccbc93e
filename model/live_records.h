/*  The live records: the program's exported data words. Each holds the
 *  address of its record's view of the shared memory, or null before the
 *  mapping and after its release (the storage layer sets them).
 */
#pragma once

#include "model/cs_rec.h"
#include "model/dt_rec.h"
#include "model/uom_rec.h"

extern "C" {
extern cs_rec* QORprimary;
extern cs_rec* QORsecondary;
extern dt_rec* QORp_to_s_dt;
extern uom_rec* QORunits;
}
