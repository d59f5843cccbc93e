/*  Units of measure: loading the four unit files into a uom_rec, lookups by
 *  name and by index, and the rounding of the unit arithmetic.
 *
 *  The lookups work on the live tables QORunits (live_records.h); while it
 *  is null every lookup answers QOR_E_NOT_APPLICABLE. Names compare exactly,
 *  case-sensitive.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "model/uom_rec.h"
#include "qor/status_model.h"

// File names in the configuration folder, read in this order.
inline constexpr const char* UOM_FILE_LIN = "uom_lin";
inline constexpr const char* UOM_FILE_ANG = "uom_ang";
inline constexpr const char* UOM_FILE_AREA = "uom_area";
inline constexpr const char* UOM_FILE_VOL = "uom_vol";
// Longest line of a unit file, without its end of line.
inline constexpr int UOM_LINE_MAX = 254;

// Lookup modes.
inline constexpr std::int16_t UOM_BY_INDEX = 0;  // any mode other than 1
inline constexpr std::int16_t UOM_BY_NAME = 1;

// Fills rec from the unit files of the configuration folder (QORget_cfg_dir).
void QORload_uom_tables(uom_rec* rec, qor_status* status);

// Fills rec from the unit files of folder (with or without a trailing '/'),
// each file on its own. Each line is "<name> <factor>" (white space between;
// blank lines and lines whose first word starts with '#' are skipped). A
// file that cannot be opened or read leaves its table (rows and count) as it
// was and makes the status QOR_E_UOM_OPEN; the next file is read. A line
// that is not a name and a factor above 0 is skipped. A table that reaches
// its maximum (40, 30, 20, 20 rows) stops reading its file with its warning
// QOR_W_UOM_*_FULL, also when the file holds exactly the maximum. Status:
// the last failure or warning met, else QOR_S_SUCCESS.
void QORload_uom_tables_from(const char* folder, uom_rec* rec, qor_status* status);

// The notices of the last load of this thread, one "file:line: reason" line
// (or "file: reason" for a file that cannot be opened) per skipped line or
// file; "" when nothing was skipped.
const char* QORuom_load_error();

// mode UOM_BY_NAME: finds the row named name (NUL-terminated) and gives its
// index and factor. Otherwise: takes *index and gives the row's name (a
// buffer of UOM_NAME_SIZE bytes) and factor. Linear indices are 1-based
// (1..count), the others 0-based (0..count-1). Not found or out of range:
// QOR_E_NOT_APPLICABLE, nothing written. Outputs may be null when not wanted.
void QORfind_lin_unit(std::int16_t mode, std::int16_t* index, char* name, double* factor,
                      qor_status* status);
void QORfind_ang_unit(std::int16_t mode, std::int16_t* index, char* name, double* factor,
                      qor_status* status);
void QORfind_area_unit(std::int16_t mode, std::int16_t* index, char* name, double* factor,
                       qor_status* status);
void QORfind_vol_unit(std::int16_t mode, std::int16_t* index, char* name, double* factor,
                      qor_status* status);

// The one rounding of the unit arithmetic and its callers: x rounded half
// away from zero. The callers truncate the result toward zero, which leaves
// it as it is. It is the rounded whole number itself rather than x + 0.5
// (x - 0.5 below zero): that sum rounds up where x is just below a half
// (0.49999999999999994 + 0.5 is 1) and beyond 2^52, where the truncation
// of the sum was off by one. NaN stays NaN.
inline double QORround_half_away(double x) { return std::round(x); }
