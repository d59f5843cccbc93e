/*  point_rec: one point of the engine. Arrays of `count` points are read
 *  from an input array and written to an output array, which may be the same
 *  array.
 */
#pragma once

#include <cstddef>

struct point_rec {
  double x;  // longitude (radians), easting or x (metres), or design units
  double y;  // latitude (radians), northing or y
  double z;  // height (metres) or z
};
static_assert(sizeof(point_rec) == 24);
static_assert(offsetof(point_rec, x) == 0 && offsetof(point_rec, y) == 8 &&
              offsetof(point_rec, z) == 16);
