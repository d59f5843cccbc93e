/*  Parameters of the systems defined by a geometric construction: the
 *  oblique Mercator (type 13, azimuth or two-point form), the local space
 *  rectangular system (32), the rectified skew orthomorphic (35), the
 *  oblique Lambert conformal conic (37), the Chamberlin trimetric (38) and
 *  the azimuth of the Laborde (45); point 1 is also the origin of the local
 *  horizontal system of the perspective (40, see persp_params.h).
 *
 *  The routines follow the parameter pattern (param_pattern.h). Each change
 *  re-runs the type's construction in the coordinate-geometry library with
 *  the one input replaced, and stores the value with the results only when
 *  the library succeeds, so the derived constants in the record always
 *  belong to the parameters shown.
 *
 *  Texts: callers pass buffers of QOR_PARAM_TEXT_SIZE bytes.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "model/param_pattern.h"
#include "qor/status_proj_params.h"

// Azimuth (angle): 408 for 13, 35, 37, 45; Az for 32, 38.
void QORset_azimuth(double value, cs_rec* rec, qor_status* status);
void QORkey_in_azimuth(char* text, cs_rec* rec, qor_status* status);
void QORget_azimuth(const cs_rec* rec, double* value, qor_status* status);
void QORformat_azimuth(const cs_rec* rec, char* text, qor_status* status);

// Point 1: longitude, latitude (13, 32, 37, 38, 40), height (32, 40).
void QORset_pt1_lon(double value, cs_rec* rec, qor_status* status);
void QORkey_in_pt1_lon(char* text, cs_rec* rec, qor_status* status);
void QORget_pt1_lon(const cs_rec* rec, double* value, qor_status* status);
void QORformat_pt1_lon(const cs_rec* rec, char* text, qor_status* status);
void QORset_pt1_lat(double value, cs_rec* rec, qor_status* status);
void QORkey_in_pt1_lat(char* text, cs_rec* rec, qor_status* status);
void QORget_pt1_lat(const cs_rec* rec, double* value, qor_status* status);
void QORformat_pt1_lat(const cs_rec* rec, char* text, qor_status* status);
void QORset_pt1_h(double value, cs_rec* rec, qor_status* status);
void QORkey_in_pt1_h(char* text, cs_rec* rec, qor_status* status);
void QORget_pt1_h(const cs_rec* rec, double* value, qor_status* status);
void QORformat_pt1_h(const cs_rec* rec, char* text, qor_status* status);

// Point 2: longitude, latitude (13, 32, 38), height (32).
void QORset_pt2_lon(double value, cs_rec* rec, qor_status* status);
void QORkey_in_pt2_lon(char* text, cs_rec* rec, qor_status* status);
void QORget_pt2_lon(const cs_rec* rec, double* value, qor_status* status);
void QORformat_pt2_lon(const cs_rec* rec, char* text, qor_status* status);
void QORset_pt2_lat(double value, cs_rec* rec, qor_status* status);
void QORkey_in_pt2_lat(char* text, cs_rec* rec, qor_status* status);
void QORget_pt2_lat(const cs_rec* rec, double* value, qor_status* status);
void QORformat_pt2_lat(const cs_rec* rec, char* text, qor_status* status);
void QORset_pt2_h(double value, cs_rec* rec, qor_status* status);
void QORkey_in_pt2_h(char* text, cs_rec* rec, qor_status* status);
void QORget_pt2_h(const cs_rec* rec, double* value, qor_status* status);
void QORformat_pt2_h(const cs_rec* rec, char* text, qor_status* status);

// Point 3 of the Chamberlin trimetric (38).
void QORset_pt3_lon(double value, cs_rec* rec, qor_status* status);
void QORkey_in_pt3_lon(char* text, cs_rec* rec, qor_status* status);
void QORget_pt3_lon(const cs_rec* rec, double* value, qor_status* status);
void QORformat_pt3_lon(const cs_rec* rec, char* text, qor_status* status);
void QORset_pt3_lat(double value, cs_rec* rec, qor_status* status);
void QORkey_in_pt3_lat(char* text, cs_rec* rec, qor_status* status);
void QORget_pt3_lat(const cs_rec* rec, double* value, qor_status* status);
void QORformat_pt3_lat(const cs_rec* rec, char* text, qor_status* status);

// Height of the origin of the local space rectangular system (32).
void QORset_lsr_h0(double value, cs_rec* rec, qor_status* status);
void QORkey_in_lsr_h0(char* text, cs_rec* rec, qor_status* status);
void QORget_lsr_h0(const cs_rec* rec, double* value, qor_status* status);
void QORformat_lsr_h0(const cs_rec* rec, char* text, qor_status* status);

// Definition form of 32 (1 azimuth, 2 two points), 37 (1 azimuth, 0 point)
// and 38 (0 or 1). The key-in reads the first character only and never
// rewrites the text.
void QORset_input_type(std::int16_t form, cs_rec* rec, qor_status* status);
void QORkey_in_input_type(char* text, cs_rec* rec, qor_status* status);

// Standard parallels of the oblique Lambert (37), angles from the origin's
// oblique latitude; the Gaussian radius follows them.
void QORset_dstp1(double value, cs_rec* rec, qor_status* status);
void QORkey_in_dstp1(char* text, cs_rec* rec, qor_status* status);
void QORget_dstp1(const cs_rec* rec, double* value, qor_status* status);
void QORformat_dstp1(const cs_rec* rec, char* text, qor_status* status);
void QORset_dstp2(double value, cs_rec* rec, qor_status* status);
void QORkey_in_dstp2(char* text, cs_rec* rec, qor_status* status);
void QORget_dstp2(const cs_rec* rec, double* value, qor_status* status);
void QORformat_dstp2(const cs_rec* rec, char* text, qor_status* status);

// Centre latitude of the two-point oblique Mercator (13); the key-in
// rewrites the text from lat0.
void QORset_latcp(double value, cs_rec* rec, qor_status* status);
void QORkey_in_latcp(char* text, cs_rec* rec, qor_status* status);

// The Chamberlin trimetric's construction (38) on the record as it stands,
// for a setter that changed the centre first: with chamtri_in_type 1 the
// centre and azimuth place the plane, with 0 the library moves them. On
// failure the record is put back as it was and the library's status returned.
qor_status QORchamtri_recompute(cs_rec* rec);

// The construction of a type the library evaluates (32, 35, 37, 38, 49), re-run
// from the record's values, for a setter that changed the origin first;
// other types: nothing, plain success. Callers pass a working copy and keep
// it only on success.
qor_status QORdefinition_recompute(cs_rec* rec);
