/*  cs_fmt_rec: the display format of a coordinate system, 432 bytes.
 *
 *  For each kind of quantity (a slot) the unit in which it is shown and keyed
 *  (the name of a row of the units tables and that row's factor: base units,
 *  radians or metres, per display unit), the number of decimals, and the axis
 *  orders. It sits at 4080 of every cs_rec; its first 176 bytes are also kept
 *  in the design-file element, and wu_rec and pu_rec hold copies. Other
 *  processes read these bytes, so every offset below is binding.
 *
 *  Slot s keeps its name, factor and precision in two blocks: slots 0..5 in
 *  the first 176 bytes, slots 6..14 further down. Use QORfmt_slot_name,
 *  QORfmt_slot_factor and QORfmt_slot_prec (fmt_unit.h) to reach a slot by
 *  number.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// Slot numbers.
inline constexpr std::int16_t FMT_SLOT_GEO = 0;      // latitude and longitude (angular)
inline constexpr std::int16_t FMT_SLOT_PROJ = 1;     // easting and northing (linear)
inline constexpr std::int16_t FMT_SLOT_HGT = 2;      // heights (linear)
inline constexpr std::int16_t FMT_SLOT_XYZ = 3;      // geocentric X, Y, Z (linear)
inline constexpr std::int16_t FMT_SLOT_DIS = 4;      // distances (linear)
inline constexpr std::int16_t FMT_SLOT_ANG = 5;      // azimuths and other angles (angular)
inline constexpr std::int16_t FMT_SLOT_AREA = 6;     // areas
inline constexpr std::int16_t FMT_SLOT_VOL = 7;      // volumes
inline constexpr std::int16_t FMT_SLOT_PAP_DIS = 8;  // paper distances (linear)
// Slots 9, 10, 11 further linear quantities, 12 further angles, 13 further
// areas, 14 further volumes.
inline constexpr std::int16_t FMT_SLOT_COUNT = 15;

inline constexpr std::size_t FMT_UNIT_NAME_SIZE = 16;  // at most 15 characters and a NUL
inline constexpr std::int16_t FMT_PREC_MAX = 16;       // decimals 0..16

struct cs_fmt_rec {
  char slot_name[6][FMT_UNIT_NAME_SIZE];      // 0: names of slots 0..5
  double slot_factor[6];                      // 96: factors of slots 0..5
  std::int16_t geo_order;      // 144: bit 0 order of longitude and latitude; bits 1..4 angle style
  std::int16_t proj_order;     // 146: order of easting and northing
  std::int16_t geo_prec;       // 148: decimals of slot 0
  std::int16_t proj_prec;      // 150: decimals of slot 1
  std::int16_t hgt_prec;       // 152: decimals of slot 2
  std::int16_t xyz_prec;       // 154: decimals of slot 3
  std::int16_t dis_prec;       // 156: decimals of slot 4
  std::int16_t ang_prec;       // 158: decimals of slot 5
  std::int16_t dsply_hgt;      // 160: non-zero: coordinate text carries the height
  std::int16_t area_index;     // 162: 0-based area row of slot 6
  std::int16_t area_prec;      // 164: decimals of slot 6
  std::int16_t vol_index;      // 166: 0-based volume row of slot 7
  std::int16_t vol_prec;       // 168: decimals of slot 7
  unsigned char reserved_170[6];
  char slot_name_x[9][FMT_UNIT_NAME_SIZE];    // 176: names of slots 6..14
  unsigned char reserved_320[16];
  double slot_factor_x[9];                    // 336: factors of slots 6..14
  unsigned char reserved_408[8];
  std::int16_t pap_dis_prec;   // 416: decimals of slot 8
  std::int16_t slot_prec_x[6]; // 418: decimals of slots 9..14
  unsigned char reserved_430[2];
};

// Bytes of the format kept in the design-file element (cs_rec fmt_image).
inline constexpr std::size_t FMT_IMAGE_SIZE = 176;

static_assert(sizeof(cs_fmt_rec) == 432);
static_assert(alignof(cs_fmt_rec) == 8);
static_assert(offsetof(cs_fmt_rec, slot_name) == 0);
static_assert(offsetof(cs_fmt_rec, slot_factor) == 96);
static_assert(offsetof(cs_fmt_rec, geo_order) == 144);
static_assert(offsetof(cs_fmt_rec, proj_order) == 146);
static_assert(offsetof(cs_fmt_rec, geo_prec) == 148);
static_assert(offsetof(cs_fmt_rec, proj_prec) == 150);
static_assert(offsetof(cs_fmt_rec, hgt_prec) == 152);
static_assert(offsetof(cs_fmt_rec, xyz_prec) == 154);
static_assert(offsetof(cs_fmt_rec, dis_prec) == 156);
static_assert(offsetof(cs_fmt_rec, ang_prec) == 158);
static_assert(offsetof(cs_fmt_rec, dsply_hgt) == 160);
static_assert(offsetof(cs_fmt_rec, area_index) == 162);
static_assert(offsetof(cs_fmt_rec, area_prec) == 164);
static_assert(offsetof(cs_fmt_rec, vol_index) == 166);
static_assert(offsetof(cs_fmt_rec, vol_prec) == 168);
static_assert(offsetof(cs_fmt_rec, reserved_170) == 170);
static_assert(offsetof(cs_fmt_rec, slot_name_x) == FMT_IMAGE_SIZE);
static_assert(offsetof(cs_fmt_rec, reserved_320) == 320);
static_assert(offsetof(cs_fmt_rec, slot_factor_x) == 336);
static_assert(offsetof(cs_fmt_rec, reserved_408) == 408);
static_assert(offsetof(cs_fmt_rec, pap_dis_prec) == 416);
static_assert(offsetof(cs_fmt_rec, slot_prec_x) == 418);
static_assert(offsetof(cs_fmt_rec, reserved_430) == 430);
