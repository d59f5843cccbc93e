/*  Parameters of the general perspective system (type 40): the camera's
 *  perspective centre, picture plane and attitude.
 *
 *  The record keeps one canonical form: the centre as lon0, lat0 and the
 *  height gp_height_pp + foc_lgh, the attitude as tilt, swing and azimuth of
 *  the up-tilt. The centre in the local horizontal frame (E, N, U about the
 *  origin gp_LHSorigin*, see QORset_pt1_* in oblique_params.h) or in the
 *  geocentric frame (X, Y, Z), its height, and the attitude as three
 *  rotations are computed on demand by their getters and taken back by their
 *  setters through the coordinate-geometry library.
 *
 *  The routines follow the parameter pattern (param_pattern.h) and answer
 *  QOR_E_NOT_APPLICABLE for every other type. Texts: QOR_PARAM_TEXT_SIZE
 *  bytes.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "model/param_pattern.h"
#include "qor/status_proj_params.h"

// Frame of the centre shown (0 geographic, 1 geocentric, 2 local
// horizontal); any value but 2 also selects the rotations form of the
// attitude. The stored value is written back to *value.
void QORset_persp_ref_cs_type(std::int16_t* value, cs_rec* rec, qor_status* status);
// Attitude form shown (0 rotations, 1 tilt, swing, azimuth); the stored value
// is written back.
void QORset_persp_ang_orient_type(std::int16_t* value, cs_rec* rec, qor_status* status);
// Picture plane by focal length (0) or by height (1); the stored value is
// written back when the value was taken, a refused value stays in *value.
void QORset_persp_plane_loc_type(std::int16_t* value, cs_rec* rec, qor_status* status);
void QORget_persp_plane_loc_type(const cs_rec* rec, std::int16_t* value, qor_status* status);

#define QOR_PERSP_PARAM(name)                                                     \
  void QORset_persp_##name(double value, cs_rec* rec, qor_status* status);        \
  void QORkey_in_persp_##name(char* text, cs_rec* rec, qor_status* status);       \
  void QORget_persp_##name(const cs_rec* rec, double* value, qor_status* status); \
  void QORformat_persp_##name(const cs_rec* rec, char* text, qor_status* status);

// Focal length and picture-plane height: either keeps the centre in place;
// the centre height (hpcentr) moves the centre by the focal length.
QOR_PERSP_PARAM(foc_lgh)
QOR_PERSP_PARAM(height_pp)
QOR_PERSP_PARAM(hpcentr)
// Attitude, stored.
QOR_PERSP_PARAM(tilt)
QOR_PERSP_PARAM(swing)
QOR_PERSP_PARAM(az_up_tilt)
// Attitude as rotations: local horizontal rotations with ref_cs_type 2,
// geocentric ones otherwise. A rotation within 1e-12 of the one shown
// changes nothing.
QOR_PERSP_PARAM(rot_x)
QOR_PERSP_PARAM(rot_y)
QOR_PERSP_PARAM(rot_z)
// Centre in the local horizontal frame and in the geocentric frame; the
// geocentric key-ins read the xyz unit and show the distance unit. A change
// moves lon0 and lat0 and the focal length (the picture plane stays).
QOR_PERSP_PARAM(lhs_e)
QOR_PERSP_PARAM(lhs_n)
QOR_PERSP_PARAM(lhs_u)
QOR_PERSP_PARAM(geoc_x)
QOR_PERSP_PARAM(geoc_y)
QOR_PERSP_PARAM(geoc_z)
#undef QOR_PERSP_PARAM
