/*  pu_rec: the paper units of the printed map. Built when needed from the
 *  active design file and the live primary; memory only. Kept with the model
 *  for the same reason as wu_rec.
 *
 *  uor_per_m is UORs per metre of paper: the UORs per paper unit are
 *  uor_per_m times the paper unit's factor.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/cs_fmt_rec.h"

inline constexpr std::size_t PU_UNIT_NAME_SIZE = 4;  // at most 3 characters and a NUL

struct pu_rec {
  char unit_name[PU_UNIT_NAME_SIZE];  // paper unit name
  std::int16_t unit_code;             // its 1-based linear unit index
  std::int16_t accepted;              // 1 when the paper-units form was closed by accept
  double scale;                       // map scale (the primary's map_scale)
  double uor_per_m;                   // UORs per metre of paper
  double plane_min;                   // -2147483647 / uor_per_m
  double plane_centre;                // 0
  double plane_max;                   // 2147483647 / uor_per_m
  cs_fmt_rec fmt;                     // copy of the primary's display format, slot 1 the paper unit
};

static_assert(offsetof(pu_rec, unit_name) == 0);
static_assert(offsetof(pu_rec, unit_code) == 4);
static_assert(offsetof(pu_rec, accepted) == 6);
static_assert(offsetof(pu_rec, scale) == 8);
static_assert(offsetof(pu_rec, uor_per_m) == 16);
static_assert(offsetof(pu_rec, plane_min) == 24);
static_assert(offsetof(pu_rec, plane_centre) == 32);
static_assert(offsetof(pu_rec, plane_max) == 40);
static_assert(offsetof(pu_rec, fmt) == 48);
static_assert(sizeof(pu_rec) == 480);
