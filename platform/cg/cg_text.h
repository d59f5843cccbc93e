/*  Coordinate-geometry library, text family: angles, distances, scalars and
 *  points to text and back, the precision probe and the latitude and
 *  longitude checks.
 *
 *  Buffers. Every text a routine writes fits CG_TEXT_SIZE bytes, terminator
 *  included; callers pass buffers of at least that size. A result that would
 *  not fit is refused with CG_E_TEXT_TOO_LONG. The
 *  readers take NUL-terminated text and look at no byte past the terminator
 *  nor past the first CG_TEXT_SIZE bytes: a longer text is refused with
 *  CG_E_TEXT_TOO_LONG.
 *
 *  Numbers. Written with exactly `prec` decimals (0..CG_MAX_PREC), the
 *  value divided by the unit's factor (base units per display unit), rounded
 *  to nearest; a text that rounds to zero carries no minus sign. Read as an
 *  optional sign, digits with an optional fraction and, except in angles, an
 *  optional exponent; "nan", "inf", hexadecimal, thousands separators and
 *  anything after the number are refused.
 *
 *  Angle styles (ang_fmt_rec::style; geographic text takes bits 1..4 of
 *  geo_order). The whole part is in the format's unit, minutes and seconds
 *  are sixtieths of it, so with degrees they are arc minutes and seconds:
 *    0 CG_ANG_DEC        signed decimal         -33.865143
 *    1 CG_ANG_DEC_HEMI   decimal, hemisphere    33.865143S
 *    2 CG_ANG_DMS        signed d:m:s           -33:51:54.515
 *    3 CG_ANG_DMS_HEMI   d:m:s, hemisphere      33:51:54.515S
 *    4 CG_ANG_DM         signed d:m             -33:51.90858
 *    5 CG_ANG_DM_HEMI    d:m, hemisphere        33:51.90858S
 *  The precision is the decimals of the last field. Rounding carries into
 *  the next minute and degree (59.9999995" at 6 decimals is the next
 *  minute). Hemisphere letters are N/S for a latitude (axis 1) and E/W for
 *  a longitude (axis 0); zero takes N or E. A text is an angle word without
 *  blanks, so the program can split a value word from a unit word.
 *  The reader takes every style whatever the format's style: a sign or a
 *  trailing letter of the axis (either case, not both), then d, d:m or
 *  d:m:s with only the last field fractional; minutes and seconds below 60,
 *  every earlier field a whole number.
 *
 *  Points. Values are separated by ", "; readers take commas, blanks or
 *  tabs between them. Geographic order 0 writes latitude first, 1
 *  longitude first; projected order 0 easting first, otherwise northing
 *  first. The height is written when dsply_hgt is non-zero; readers take
 *  the height as optional (0 when absent), except the geocentric reader,
 *  which needs three values.
 *
 *  Outputs (values, points, texts) are written only on success; a failed
 *  call leaves them as they were.
 *
 *  Source:     none; these are this library's own text conventions.
 *  Deviations: half-way values round away from zero even when the
 *              conversion from radians left them a few units in the last
 *              place below the half (see kHalfNudgeUlps in the source).
 *  Accuracy:   a text read back gives the value to within half a unit of its
 *              last decimal plus at most 32 units in the last place of the
 *              double (the half-way nudge and the conversions between
 *              radians, units and sixtieths); checked by the round-trip
 *              tables of the tests for every style and precision.
 *  Domain:     precisions 0..16; angle styles 0..5; every value below 1e21
 *              display units fits the buffer at every precision, larger ones
 *              as long as their text does (else CG_E_TEXT_TOO_LONG).
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cg/cg_common.h"
#include "qor/ang_fmt_rec.h"

inline constexpr std::size_t CG_TEXT_SIZE = 160;  // text buffers, terminator included
inline constexpr std::int16_t CG_MAX_PREC = 16;   // most decimals a text carries

// Angle styles.
inline constexpr std::int16_t CG_ANG_DEC = 0;
inline constexpr std::int16_t CG_ANG_DEC_HEMI = 1;
inline constexpr std::int16_t CG_ANG_DMS = 2;
inline constexpr std::int16_t CG_ANG_DMS_HEMI = 3;
inline constexpr std::int16_t CG_ANG_DM = 4;
inline constexpr std::int16_t CG_ANG_DM_HEMI = 5;
inline constexpr std::int16_t CG_ANG_STYLE_COUNT = 6;

// Axis of an angle: which hemisphere letters apply.
inline constexpr std::int16_t CG_AXIS_LON = 0;
inline constexpr std::int16_t CG_AXIS_LAT = 1;

// Text family codes (64..127).
// The text is not a value of the expected form: garbage, trailing characters,
// a wrong number of values, NaN or infinity spelled out.
inline constexpr qor_status CG_E_TEXT_SYNTAX = qor_make_code(QOR_FAC_CG, 64, 2);
// The number in the text is beyond the range of a double.
inline constexpr qor_status CG_E_TEXT_RANGE = qor_make_code(QOR_FAC_CG, 65, 2);
// Minutes of an angle text are 60 or more.
inline constexpr qor_status CG_E_MINUTES = qor_make_code(QOR_FAC_CG, 66, 2);
// Seconds of an angle text are 60 or more.
inline constexpr qor_status CG_E_SECONDS = qor_make_code(QOR_FAC_CG, 67, 2);
// A hemisphere letter that does not belong to the axis, or a sign and a letter.
inline constexpr qor_status CG_E_HEMISPHERE = qor_make_code(QOR_FAC_CG, 68, 2);
// A text to read is longer than CG_TEXT_SIZE - 1, or a result would not fit.
inline constexpr qor_status CG_E_TEXT_TOO_LONG = qor_make_code(QOR_FAC_CG, 69, 2);
// A precision outside 0..CG_MAX_PREC.
inline constexpr qor_status CG_E_BAD_PREC = qor_make_code(QOR_FAC_CG, 70, 2);
// A unit factor that is not a positive finite number.
inline constexpr qor_status CG_E_BAD_FACTOR = qor_make_code(QOR_FAC_CG, 71, 2);
// An angle style outside 0..5.
inline constexpr qor_status CG_E_BAD_STYLE = qor_make_code(QOR_FAC_CG, 72, 2);
// A value to write is NaN or infinite, or overflows in the display unit.
inline constexpr qor_status CG_E_NOT_FINITE = qor_make_code(QOR_FAC_CG, 73, 2);
// A latitude beyond +-90 degrees.
inline constexpr qor_status CG_E_LAT_RANGE = qor_make_code(QOR_FAC_CG, 74, 2);
// A longitude beyond +-360 degrees.
inline constexpr qor_status CG_E_LON_RANGE = qor_make_code(QOR_FAC_CG, 75, 2);
// Warning of CGget_prec: the value needs more than CG_MAX_PREC decimals.
inline constexpr qor_status CG_W_PREC_CAPPED = qor_make_code(QOR_FAC_CG, 76, 3);

// Angles. flag / axis: CG_AXIS_LON or CG_AXIS_LAT (hemisphere letters).
void CGrad_to_ascii(double value, const ang_fmt_rec* fmt, std::int16_t flag, char* text,
                    qor_status* status);
void CGascii_to_rad(const char* text, const ang_fmt_rec* fmt, std::int16_t axis, double* value,
                    qor_status* status);

// Lengths: value in metres, factor in metres per display unit.
void CGmet_to_ascii(double value, std::int16_t prec, double factor, char* text,
                    qor_status* status);
void CGascii_to_met(const char* text, double factor, double* value, qor_status* status);

// Plain numbers (scale factors, coefficients): `prec` decimals.
void CGscalr_to_asc(double value, std::int16_t prec, char* text, qor_status* status);
// Decimals of the shortest fixed-point text that reads back as *value, at
// most CG_MAX_PREC (then CG_W_PREC_CAPPED).
void CGget_prec(const double* value, std::int16_t* prec, qor_status* status);

// Points (point_rec: x longitude or easting or X, y latitude or northing or Y,
// z height or Z).
void CGllh_to_ascii(const point_rec* point, const ang_fmt_rec* fmt, std::int16_t order,
                    std::int16_t dsply_hgt, std::int16_t hgt_prec, double hgt_factor, char* text,
                    qor_status* status);
// Refuses a latitude beyond +-90 degrees (CG_E_LAT_RANGE).
void CGascii_to_llh(const char* text, const ang_fmt_rec* fmt, std::int16_t order,
                    double hgt_factor, point_rec* point, qor_status* status);
void CGenh_to_ascii(const point_rec* point, std::int16_t order, std::int16_t prec, double factor,
                    std::int16_t dsply_hgt, std::int16_t hgt_prec, double hgt_factor, char* text,
                    qor_status* status);
void CGascii_to_enh(const char* text, std::int16_t order, double factor, double hgt_factor,
                    point_rec* point, qor_status* status);
void CGxyz_to_ascii(const point_rec* point, std::int16_t prec, double factor, char* text,
                    qor_status* status);
void CGascii_to_xyz(const char* text, double factor, point_rec* point, qor_status* status);

// Checks. A latitude within +-90 degrees is valid (values within 1e-12 rad
// beyond the pole are taken as the pole); a longitude within +-360 degrees is
// valid and is brought into [-180, 180] degrees. On success *checked is the
// normalised angle; on failure it is left as it was, so a caller may pass the
// address of a stored field. NaN and infinity are invalid.
void CGverify_lat(double lat, double* checked, qor_status* status);
void CGverify_lon(double lon, double* checked, qor_status* status);
