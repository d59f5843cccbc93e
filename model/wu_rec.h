/*  wu_rec: the working units, how the design file's integer coordinates
 *  (UORs) relate to the primary coordinate system. Built when needed from
 *  the active design file and the live primary; memory only.
 *
 *  Kept with the model (not with the storage layer that builds it) because the
 *  model's unit operations change it and the model may not depend on storage.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/cs_fmt_rec.h"

inline constexpr std::size_t WU_LABEL_SIZE = 3;  // at most 2 characters and a NUL

struct wu_rec {
  char xy_label[WU_LABEL_SIZE];  // master (x, y) unit: "DG" geographic, else a linear unit name
  char z_label[WU_LABEL_SIZE];   // z unit: a linear unit name
  std::int16_t xy_unit_code;     // 1-based linear index of the master unit; 0 for "DG"
  std::int16_t z_unit_code;      // 1-based linear index of the z unit
  std::int16_t hgt_store;        // design elevations orthometric (1) or ellipsoidal (0)
  std::int16_t accepted;         // 1 when the working-units form was closed by accept
  double x_res, y_res, z_res;    // UORs per metre (per radian on x, y for a geographic primary)
  double min_x, min_y, min_z;    // design plane's lowest corner (UOR -2147483647)
  double org_x, org_y, org_z;    // design point 0
  double max_x, max_y, max_z;    // highest corner (UOR 2147483647)
  double global_origin[3];       // design file's global origin X, Y, Z in UORs
  cs_fmt_rec fmt;                // copy of the primary's display format
};

static_assert(offsetof(wu_rec, xy_label) == 0);
static_assert(offsetof(wu_rec, z_label) == 3);
static_assert(offsetof(wu_rec, xy_unit_code) == 6);
static_assert(offsetof(wu_rec, z_unit_code) == 8);
static_assert(offsetof(wu_rec, hgt_store) == 10);
static_assert(offsetof(wu_rec, accepted) == 12);
static_assert(offsetof(wu_rec, x_res) == 16);
static_assert(offsetof(wu_rec, y_res) == 24);
static_assert(offsetof(wu_rec, z_res) == 32);
static_assert(offsetof(wu_rec, min_x) == 40);
static_assert(offsetof(wu_rec, min_z) == 56);
static_assert(offsetof(wu_rec, org_x) == 64);
static_assert(offsetof(wu_rec, org_z) == 80);
static_assert(offsetof(wu_rec, max_x) == 88);
static_assert(offsetof(wu_rec, max_z) == 104);
static_assert(offsetof(wu_rec, global_origin) == 112);
static_assert(offsetof(wu_rec, fmt) == 136);
static_assert(sizeof(wu_rec) == 568);
