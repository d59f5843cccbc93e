/*  Datum transformations, grid models and heights of one system.
 *
 *  QORapply_dt applies the primary-to-secondary datum transformation of a
 *  dt_rec by its model, in the direction its use_dir asks for (0 primary to
 *  secondary, -1 the reverse). The points are in the model's space:
 *  geocentric X, Y, Z for Bursa-Wolf (1); projected easting, northing for
 *  the plane models (5, 6, 7); longitude, latitude (radians) and ellipsoidal
 *  height for the others. For the models with a direction flag of their own
 *  (2, 3, 5, 6, 7, 8, 9) the model's forward is applied when that flag is
 *  non-zero exactly when use_dir is; Bursa-Wolf and Molodensky go by use_dir
 *  alone. The coordinate-geometry library's status is returned unchanged.
 *
 *  QORortho_to_ellip and QORellip_to_ortho convert heights of one system by
 *  its undulation model (undul_model 0 none, 1 the constant undulation, 2 the
 *  geoid grid of the geoid93 folder, 3 the EGM96 grid of the egm96 folder):
 *  ellipsoidal = orthometric + N. flag 0: the points are
 *  geographic; 1: projected (the geoid height is looked up at the point's
 *  geographic position). A warning of any step is returned when no step
 *  failed; the first failure ends the call.
 *
 *  The five grid models (geoid, EGM96, NADCON, HARN, Canadian) are opened on first
 *  use from their folders under the configuration folder and stay open for
 *  the life of the process; an opening that failed is tried again by the
 *  next call that needs the grid.
 *
 *  Every point routine reads count points of `in` and writes `out`, which may
 *  be the same array.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "model/dt_rec.h"
#include "qor/point_rec.h"
#include "qor/status.h"

// Height routines: flag values.
inline constexpr std::int16_t QOR_HGT_GEOGRAPHIC = 0;
inline constexpr std::int16_t QOR_HGT_PROJECTED = 1;

// Undulation models.
inline constexpr std::int16_t QOR_UNDL_NONE = 0;
inline constexpr std::int16_t QOR_UNDL_CONSTANT = 1;
inline constexpr std::int16_t QOR_UNDL_GEOID = 2;
inline constexpr std::int16_t QOR_UNDL_EGM96 = 3;

// Statuses: QOR_S_SUCCESS; QOR_E_NOT_APPLICABLE with no record, model 0 or
// a model above 9; a folder's status when a grid's folder cannot be built;
// otherwise the library's.
void QORapply_dt(const dt_rec* dt, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status);

// Statuses: QOR_S_SUCCESS, QOR_E_NOT_APPLICABLE (flag not 0 or 1),
// QOR_E_UNDL_MODEL (undul_model outside 0..3, points untouched), the geoid
// grid's, or those of the kind conversions around it (flag 1).
void QORortho_to_ellip(cs_rec* rec, std::int16_t flag, std::int32_t count, const point_rec* in,
                       point_rec* out, qor_status* status);
void QORellip_to_ortho(cs_rec* rec, std::int16_t flag, std::int32_t count, const point_rec* in,
                       point_rec* out, qor_status* status);

// Folders of the grid files (QOR_PATH_MAX bytes): "<cfg folder>geoid93/",
// "<cfg folder>egm96/", "<cfg folder>nadcon/", "<cfg folder>harn/". QOR_E_NO_QORDIR (or
// QOR_E_QORDIR_TOO_LONG) when the configuration folder cannot be built; the
// buffer is untouched then. The Canadian grid's folder is
// QORget_canada_grid_dir (model/dt_params.h).
void QORget_geoid_grid_dir(char* folder, qor_status* status);
void QORget_egm96_grid_dir(char* folder, qor_status* status);
void QORget_nadcon_grid_dir(char* folder, qor_status* status);
void QORget_harn_grid_dir(char* folder, qor_status* status);
