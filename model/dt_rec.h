/*  dt_rec: the datum transformation from the primary to the secondary
 *  coordinate system, 2184 bytes.
 *
 *  One of nine models with its parameters, the direction of use, a
 *  description and the catalogue data of the table-driven models. The live
 *  record sits in named shared memory and its first 224 bytes are also kept
 *  in the primary cs_rec (dt_head) and so in the design file: every offset
 *  and size below is binding and pinned by a static_assert.
 *
 *  Bytes 96..223 hold the parameters of the record's model, a union of one
 *  view per model; bytes 224..263 the catalogue model information of models
 *  2 and 5; 264..2183 three coefficient buffers whose contents belong to the
 *  coordinate-geometry library. Angles radians, lengths metres (the values
 *  of models 6 and 7 are stored in metres and shown in their units).
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/cs_rec.h"

inline constexpr std::size_t DT_REC_SIZE = 2184;
inline constexpr std::size_t DT_DESCRIPTION_SIZE = 80;  // at most 79 characters and a NUL
inline constexpr std::size_t DT_COEF_BUF_SIZE = 640;

// Models (the number is also the entry of the catalogue "dt.pf").
inline constexpr std::int16_t DT_NONE = 0;
inline constexpr std::int16_t DT_BURSA_WOLF = 1;
inline constexpr std::int16_t DT_MRE = 2;
inline constexpr std::int16_t DT_NADCON = 3;
inline constexpr std::int16_t DT_MOLODENSKY = 4;
inline constexpr std::int16_t DT_COMPLEX_POLY = 5;
inline constexpr std::int16_t DT_CONFORMAL2 = 6;
inline constexpr std::int16_t DT_POLY2 = 7;
inline constexpr std::int16_t DT_CANADA_GRID = 8;
inline constexpr std::int16_t DT_HARN = 9;
inline constexpr std::int16_t DT_MODEL_MAX = 9;

// Coordinate space a model works on.
inline constexpr std::int16_t DT_SPACE_GEOGRAPHIC = 0;
inline constexpr std::int16_t DT_SPACE_PROJECTED = 1;
inline constexpr std::int16_t DT_SPACE_GEOCENTRIC = 2;

// Direction of the current use (set by the engine before each use).
inline constexpr std::int16_t DT_USE_FORWARD = 0;   // primary to secondary
inline constexpr std::int16_t DT_USE_REVERSE = -1;  // secondary to primary

// ---- 96..223: model parameters ------------------------------------------------

struct dt_prm_grid {          // models 3 (NADCON), 8 (Canadian grid), 9 (HARN)
  std::int16_t direction;     // 96: 0 or 1
};
struct dt_prm_bursa_wolf {    // model 1
  double omega_x;             // 96
  double omega_y;             // 104
  double omega_z;             // 112
  double delta_x;             // 120
  double delta_y;             // 128
  double delta_z;             // 136
  double scale_diff;          // 144: never -1
  double rot[9];              // 152..223: rotation matrix, computed from the three rotations
};
struct dt_prm_mre {           // model 2
  std::int16_t mre_code;      // 96: old combined code (model number and direction), 0..16
  std::int16_t model_num;     // 98: entry of "mre.pf"
  std::int16_t direction;     // 100
};
struct dt_prm_molodensky {    // model 4
  std::int16_t ellip_num;     // 96: ellipsoid of the other datum
  unsigned char pad_98[6];
  double delta_x;             // 104
  double delta_y;             // 112
  double delta_z;             // 120
  double a;                   // 128: semi-major axis of that ellipsoid
  double ecc;                 // 136: its eccentricity
  double delta_a;             // 144
  double delta_f;             // 152: never -1
};
struct dt_prm_cpx {           // model 5
  std::int16_t model_num;     // 96: entry of "cpx.pf"
  std::int16_t direction;     // 98
};
struct dt_prm_conformal2 {    // model 6
  std::int16_t direction;     // 96
  std::int16_t datum_1_units; // 98: 1-based linear unit of x0, y0
  std::int16_t datum_2_units; // 100: 1-based linear unit of the coefficients
  unsigned char pad_102[2];
  double x0, y0;              // 104, 112 (unit 1)
  double sx, sy;              // 120, 128 (plain numbers)
  double a[3];                // 136, 144, 152 (unit 2)
  double b[3];                // 160, 168, 176 (unit 2)
};
struct dt_prm_poly2 {         // model 7 (direction and units at 6, 8, 10)
  double x0, y0;              // 96, 104 (unit 1)
  double sx, sy;              // 112, 120
  double a[6];                // 128..168 (unit 2)
  double b[6];                // 176..216 (unit 2)
};

union dt_prm {
  unsigned char bytes[128];   // first member: {} zeroes it all
  dt_prm_grid grid;
  dt_prm_bursa_wolf bw;
  dt_prm_mre mre;
  dt_prm_molodensky mol;
  dt_prm_cpx cpx;
  dt_prm_conformal2 con2;
  dt_prm_poly2 poly2;
};

// ---- 224..263: catalogue model information -----------------------------------

struct dt_info_mre {          // model 2
  double d[3];                // 224, 232, 240
  std::int32_t count[3];      // 248, 252, 256
  std::int16_t code;          // 260
};
struct dt_info_cpx {          // model 5
  std::int32_t count;         // 224
  unsigned char pad_228[4];
  double d[4];                // 232, 240, 248, 256
};
union dt_info {
  unsigned char bytes[40];
  dt_info_mre mre;
  dt_info_cpx cpx;
};

// ---- the record ----------------------------------------------------------------

struct dt_rec {
  std::int16_t model;         // 0: DT_NONE .. DT_HARN
  std::int16_t space;         // 2: DT_SPACE_*
  std::int16_t use_dir;       // 4: DT_USE_FORWARD or DT_USE_REVERSE
  std::int16_t direction;     // 6: model 7's direction flag
  std::int16_t datum_1_units; // 8: model 7: 1-based linear unit of x0, y0
  std::int16_t datum_2_units; // 10: model 7: 1-based linear unit of the coefficients
  unsigned char reserved_12[4];
  char description[DT_DESCRIPTION_SIZE];  // 16
  dt_prm prm;                 // 96..223
  dt_info info;               // 224..263
  unsigned char coef[3][DT_COEF_BUF_SIZE];  // 264, 904, 1544
};

static_assert(sizeof(dt_prm) == 128 && alignof(dt_prm) == 8);
static_assert(sizeof(dt_info) == 40);
static_assert(sizeof(dt_rec) == DT_REC_SIZE);
static_assert(offsetof(dt_rec, model) == 0);
static_assert(offsetof(dt_rec, space) == 2);
static_assert(offsetof(dt_rec, use_dir) == 4);
static_assert(offsetof(dt_rec, direction) == 6);
static_assert(offsetof(dt_rec, datum_1_units) == 8);
static_assert(offsetof(dt_rec, datum_2_units) == 10);
static_assert(offsetof(dt_rec, description) == 16);
static_assert(offsetof(dt_rec, prm) == 96);
static_assert(offsetof(dt_rec, info) == 224);
static_assert(offsetof(dt_rec, coef) == 264);
static_assert(offsetof(dt_rec, coef) + DT_COEF_BUF_SIZE == 904);
static_assert(offsetof(dt_rec, coef) + 2 * DT_COEF_BUF_SIZE == 1544);
static_assert(offsetof(dt_rec, prm) + sizeof(dt_prm) == CS_DT_HEAD_SIZE,
              "the head kept in the primary ends with the model parameters");

#define QOR_DT_AT(view, field, off) \
  static_assert(96 + offsetof(view, field) == (off), #view "." #field)
QOR_DT_AT(dt_prm_grid, direction, 96);
QOR_DT_AT(dt_prm_bursa_wolf, omega_x, 96);
QOR_DT_AT(dt_prm_bursa_wolf, omega_y, 104);
QOR_DT_AT(dt_prm_bursa_wolf, omega_z, 112);
QOR_DT_AT(dt_prm_bursa_wolf, delta_x, 120);
QOR_DT_AT(dt_prm_bursa_wolf, delta_y, 128);
QOR_DT_AT(dt_prm_bursa_wolf, delta_z, 136);
QOR_DT_AT(dt_prm_bursa_wolf, scale_diff, 144);
QOR_DT_AT(dt_prm_bursa_wolf, rot, 152);
static_assert(sizeof(dt_prm_bursa_wolf) == 128);
QOR_DT_AT(dt_prm_mre, mre_code, 96);
QOR_DT_AT(dt_prm_mre, model_num, 98);
QOR_DT_AT(dt_prm_mre, direction, 100);
QOR_DT_AT(dt_prm_molodensky, ellip_num, 96);
QOR_DT_AT(dt_prm_molodensky, delta_x, 104);
QOR_DT_AT(dt_prm_molodensky, delta_y, 112);
QOR_DT_AT(dt_prm_molodensky, delta_z, 120);
QOR_DT_AT(dt_prm_molodensky, a, 128);
QOR_DT_AT(dt_prm_molodensky, ecc, 136);
QOR_DT_AT(dt_prm_molodensky, delta_a, 144);
QOR_DT_AT(dt_prm_molodensky, delta_f, 152);
QOR_DT_AT(dt_prm_cpx, model_num, 96);
QOR_DT_AT(dt_prm_cpx, direction, 98);
QOR_DT_AT(dt_prm_conformal2, direction, 96);
QOR_DT_AT(dt_prm_conformal2, datum_1_units, 98);
QOR_DT_AT(dt_prm_conformal2, datum_2_units, 100);
QOR_DT_AT(dt_prm_conformal2, x0, 104);
QOR_DT_AT(dt_prm_conformal2, y0, 112);
QOR_DT_AT(dt_prm_conformal2, sx, 120);
QOR_DT_AT(dt_prm_conformal2, sy, 128);
QOR_DT_AT(dt_prm_conformal2, a, 136);
QOR_DT_AT(dt_prm_conformal2, b, 160);
static_assert(96 + sizeof(dt_prm_conformal2) == 184);
QOR_DT_AT(dt_prm_poly2, x0, 96);
QOR_DT_AT(dt_prm_poly2, y0, 104);
QOR_DT_AT(dt_prm_poly2, sx, 112);
QOR_DT_AT(dt_prm_poly2, sy, 120);
QOR_DT_AT(dt_prm_poly2, a, 128);
QOR_DT_AT(dt_prm_poly2, b, 176);
static_assert(sizeof(dt_prm_poly2) == 128);
#undef QOR_DT_AT

static_assert(224 + offsetof(dt_info_mre, d) == 224);
static_assert(224 + offsetof(dt_info_mre, count) == 248);
static_assert(224 + offsetof(dt_info_mre, code) == 260);
static_assert(224 + offsetof(dt_info_cpx, count) == 224);
static_assert(224 + offsetof(dt_info_cpx, d) == 232);
static_assert(sizeof(dt_info_cpx) == 40);
