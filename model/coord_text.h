/*  Text of coordinates and values in a display format: the formatters and
 *  parsers every form, key-in and readout uses, and the column headings of
 *  the readouts.
 *
 *  Values inside the system are radians and metres; text is in the unit of
 *  the format's slot for that quantity, with that slot's decimals. The
 *  number work is the coordinate-geometry library's (platform/cg/cg_text.h);
 *  these routines choose the slot, precision, factor, order and flags, honour
 *  a unit word typed after a value and append unit names.
 *
 *  Buffers:
 *    - value and point texts: QOR_VALUE_TEXT_SIZE bytes (the library's
 *      longest number, a blank and a 15-character unit name, terminated);
 *    - headings: QOR_HEADING_SIZE bytes; a longer heading (long message
 *      texts) is cut at a character boundary.
 *  Parsers read at most CG_TEXT_SIZE - 1 characters of a NUL-terminated
 *  text. The value parsers hold a word in QOR_VALUE_WORD_SIZE bytes: a word
 *  of more than QOR_VALUE_WORD_SIZE - 1 characters is refused with
 *  QOR_E_BAD_TEXT, as is a text of more than two words (a value and a unit
 *  word); nothing of it is ignored.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/ang_fmt_rec.h"
#include "model/cs_fmt_rec.h"
#include "model/cs_rec.h"
#include "platform/cg/cg_text.h"
#include "qor/point_rec.h"
#include "qor/status_model.h"

inline constexpr std::size_t QOR_VALUE_TEXT_SIZE = CG_TEXT_SIZE + FMT_UNIT_NAME_SIZE;
inline constexpr std::size_t QOR_HEADING_SIZE = 256;
inline constexpr std::size_t QOR_VALUE_WORD_SIZE = 40;

// Read-out spaces of the column headings (coord_space): 0..2 the primary's
// geographic, projected and geocentric coordinates, 3..5 the secondary's,
// 6 paper, 7 design units.
inline constexpr std::int16_t COORD_SPACE_PRIM_LL = 0;
inline constexpr std::int16_t COORD_SPACE_PRIM_EN = 1;
inline constexpr std::int16_t COORD_SPACE_PRIM_XYZ = 2;
inline constexpr std::int16_t COORD_SPACE_SEC_LL = 3;
inline constexpr std::int16_t COORD_SPACE_SEC_EN = 4;
inline constexpr std::int16_t COORD_SPACE_SEC_XYZ = 5;
inline constexpr std::int16_t COORD_SPACE_PAPER = 6;
inline constexpr std::int16_t COORD_SPACE_DESIGN = 7;

// The geographic angle format of a display format: slot 0's name and
// factor, geo_prec, style (geo_order >> 1) & 15.
void QORmake_geo_ang_fmt(const cs_fmt_rec* fmt, ang_fmt_rec* ang);

// Values to text, with one blank and the slot's unit name appended. Status
// QOR_S_SUCCESS, or the library's failure with the text untouched.
void QORformat_angle(double value, const cs_fmt_rec* fmt, char* text, qor_status* status);
// flag: CG_AXIS_LON (0) for a longitude, CG_AXIS_LAT (1) for a latitude.
void QORformat_geo_angle(double value, std::int16_t flag, const cs_fmt_rec* fmt, char* text,
                         qor_status* status);
void QORformat_distance(double value, const cs_fmt_rec* fmt, char* text, qor_status* status);
void QORformat_height(double value, const cs_fmt_rec* fmt, char* text, qor_status* status);
void QORformat_proj_distance(double value, const cs_fmt_rec* fmt, char* text,
                             qor_status* status);

// Points to text, no unit names; the library's status.
void QORformat_xyz(const point_rec* point, const cs_fmt_rec* fmt, char* text,
                   qor_status* status);
void QORformat_enh(const point_rec* point, const cs_fmt_rec* fmt, char* text,
                   qor_status* status);
void QORformat_llh(const point_rec* point, const cs_fmt_rec* fmt, char* text,
                   qor_status* status);

// Text to values: a value word and an optional unit word of the slot's
// table. QOR_S_SUCCESS; QOR_E_BAD_TEXT (empty, refused, too many or too long
// words); the slot's unknown-unit status. The value is written only on
// success.
void QORparse_angle(const char* text, const cs_fmt_rec* fmt, double* value, qor_status* status);
void QORparse_distance(const char* text, const cs_fmt_rec* fmt, double* value,
                       qor_status* status);
void QORparse_height(const char* text, const cs_fmt_rec* fmt, double* value, qor_status* status);
void QORparse_proj_distance(const char* text, const cs_fmt_rec* fmt, double* value,
                            qor_status* status);

// Text to points; the library's status.
void QORparse_xyz(const char* text, const cs_fmt_rec* fmt, point_rec* point, qor_status* status);
void QORparse_enh(const char* text, const cs_fmt_rec* fmt, point_rec* point, qor_status* status);
void QORparse_llh(const char* text, const cs_fmt_rec* fmt, point_rec* point, qor_status* status);

// 1 / map_scale of a record, and that value with 6 decimals.
void QORget_inv_map_scale(const cs_rec* rec, double* value, qor_status* status);
void QORformat_inv_map_scale(const cs_rec* rec, char* text, qor_status* status);

// The is_3d word of the live primary (0 when there is none).
std::int16_t QORis_3d_design();

// Column heading of a read-out space 0..7 (with_height non-zero adds the
// height to spaces 0, 1, 3, 4). A space outside 0..7 leaves the text as it
// was and answers QOR_E_NOT_APPLICABLE.
void QORbuild_coord_heading(std::int16_t with_height, std::int16_t space, char* text,
                            qor_status* status);
