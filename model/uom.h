/*  Units of measure: loading the four unit files into a uom_rec, lookups by
 *  name and by index, and the rounding of the unit arithmetic.
 *
 *  The lookups work on the live tables QORunits (live_records.h); while it
 *  is null every lookup answers QOR_E_NOT_APPLICABLE. Names compare exactly,
 *  case-sensitive.
 */
#pragma once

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

// Fills rec from the unit files of folder (with or without a trailing '/').
// Each line is "<name> <factor>" (white space between; blank lines and lines
// starting with '#' are skipped). The whole set is read before rec is
// touched: on any failure rec stays exactly as it was and
// QORuom_load_error() names the file and line. Failures: QOR_E_UOM_OPEN,
// QOR_E_UOM_BAD_LINE, QOR_E_UOM_BAD_FACTOR, QOR_E_UOM_DUPLICATE,
// QOR_E_UOM_TOO_MANY. A table that holds exactly its maximum answers its
// warning (QOR_W_UOM_*_FULL, the last one met) and is used.
void QORload_uom_tables_from(const char* folder, uom_rec* rec, qor_status* status);

// "file:line: reason" of the last failed load of this thread, "" after a
// successful one.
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

// x + 0.5 for x >= 0, x - 0.5 otherwise: truncated toward zero by the caller,
// the two round half away from zero.
inline constexpr double QORround_half_away(double x) { return x >= 0.0 ? x + 0.5 : x - 0.5; }
