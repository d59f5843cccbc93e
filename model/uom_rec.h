/*  uom_rec: the units-of-measure tables, 2656 bytes (the shared record
 *  "-uom_tables"; other processes read these bytes).
 *
 *  Four fixed tables of {name, factor}: linear units (metres per unit),
 *  angular (radians per unit), area (square metres) and volume (cubic
 *  metres). Linear units are numbered from 1 in every interface (code 1 is
 *  lin[0]); angular, area and volume units from 0. The angular row with
 *  index 2 is the master unit of a geographic design file (degrees, "DG").
 */
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t UOM_NAME_SIZE = 16;  // at most 15 characters and a NUL

inline constexpr std::int32_t UOM_LIN_MAX = 40;
inline constexpr std::int32_t UOM_ANG_MAX = 30;
inline constexpr std::int32_t UOM_AREA_MAX = 20;
inline constexpr std::int32_t UOM_VOL_MAX = 20;

struct uom_entry {
  char name[UOM_NAME_SIZE];  // NUL-terminated
  double factor;             // base units per unit
};

struct uom_rec {
  std::int32_t lin_count;   // 0: linear units loaded (at most 40)
  std::int32_t ang_count;   // 4: angular units (at most 30)
  std::int32_t area_count;  // 8: area units (at most 20)
  std::int32_t vol_count;   // 12: volume units (at most 20)
  uom_entry lin[UOM_LIN_MAX];    // 16: entries 0..39
  uom_entry ang[UOM_ANG_MAX];    // 976: entries 40..69
  uom_entry area[UOM_AREA_MAX];  // 1696: entries 70..89
  uom_entry vol[UOM_VOL_MAX];    // 2176: entries 90..109
};

static_assert(sizeof(uom_entry) == 24);
static_assert(offsetof(uom_entry, name) == 0 && offsetof(uom_entry, factor) == 16);
static_assert(sizeof(uom_rec) == 2656);
static_assert(offsetof(uom_rec, lin_count) == 0);
static_assert(offsetof(uom_rec, ang_count) == 4);
static_assert(offsetof(uom_rec, area_count) == 8);
static_assert(offsetof(uom_rec, vol_count) == 12);
static_assert(offsetof(uom_rec, lin) == 16);
static_assert(offsetof(uom_rec, ang) == 16 + 40 * 24 && offsetof(uom_rec, ang) == 976);
static_assert(offsetof(uom_rec, area) == 1696);
static_assert(offsetof(uom_rec, vol) == 2176);
