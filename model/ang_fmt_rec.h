/*  ang_fmt_rec: the angle format handed to the coordinate-geometry library's
 *  angle text routines, 48 bytes.
 */
#pragma once

#include <cstddef>
#include <cstdint>

struct ang_fmt_rec {
  char unit_name[32];       // 0: name of the angular unit, NUL-terminated
  std::int16_t precision;   // 32: decimals
  std::int16_t style;       // 34: angle style: bits 1..4 of geo_order for geographic text, 0 otherwise
  unsigned char unused_36[4];
  double factor;            // 40: radians per unit
};

static_assert(sizeof(ang_fmt_rec) == 48);
static_assert(offsetof(ang_fmt_rec, unit_name) == 0);
static_assert(offsetof(ang_fmt_rec, precision) == 32);
static_assert(offsetof(ang_fmt_rec, style) == 34);
static_assert(offsetof(ang_fmt_rec, unused_36) == 36);
static_assert(offsetof(ang_fmt_rec, factor) == 40);
