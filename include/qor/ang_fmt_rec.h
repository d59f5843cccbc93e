/*  ang_fmt_rec: the angle format handed to the coordinate-geometry library's
 *  angle text routines (CGrad_to_ascii, CGascii_to_rad, CGllh_to_ascii,
 *  CGascii_to_llh). 48 bytes; the program fills it from a display format.
 */
#pragma once

#include <cstddef>
#include <cstdint>

struct ang_fmt_rec {
  char unit_name[32];      // name of the angular unit, NUL-terminated
  std::int16_t precision;  // decimals, 0..16
  std::int16_t style;      // angle style 0..15 (geographic text: bits 1..4 of geo_order), 0 for other angles
  std::uint8_t unused[4];  // not set
  double factor;           // radians per unit
};
static_assert(sizeof(ang_fmt_rec) == 48);
static_assert(offsetof(ang_fmt_rec, unit_name) == 0);
static_assert(offsetof(ang_fmt_rec, precision) == 32);
static_assert(offsetof(ang_fmt_rec, style) == 34);
static_assert(offsetof(ang_fmt_rec, unused) == 36);
static_assert(offsetof(ang_fmt_rec, factor) == 40);
