/*  Projection engine: derived constants, forward and inverse projection,
 *  plane/projected scaling and scale factors of a coordinate system.
 *
 *  Every projection is computed by the coordinate-geometry library; these
 *  routines dispatch on proj_alg, hand each library routine the record's
 *  fields and the derived constants stored at their record offsets, and keep
 *  the conventions around the calls:
 *    - the forward projection produces plane coordinates (u, v) normalised by
 *      the scale radius r (scale_matrix); projected metres are
 *      E = false_east + r (u - uo), N = false_north + r (v - vo);
 *    - records of version 2 and lower carry their longitudes relative to the
 *      prime meridian grnwich_offset, which forward adds and inverse removes;
 *    - projections without an inverse or scale routine of their own go
 *      through the library's iterative inverse and numerical Jacobian with
 *      QORproj_forward / QORllh_to_enh as the callback.
 *  Records loaded from a design file are used with their stored constants:
 *  forward and inverse read nothing but the record.
 *
 *  Point routines take (record, count, in, out, status); out may be in.
 *  Statuses: QOR_S_SUCCESS, QOR_E_NOT_APPLICABLE, or the library's own.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "qor/point_rec.h"
#include "qor/status.h"

// Modes of QORcalc_cs_constants.
inline constexpr std::int16_t QOR_CONST_PRIMARY = 1;    // builds the design mapping
inline constexpr std::int16_t QOR_CONST_SECONDARY = 2;  // no design mapping
inline constexpr std::int16_t QOR_CONST_FITTED = 3;     // mapping written by the fit: frozen

// Scale radius factor of the New Zealand map grid.
inline constexpr double QOR_NZMG_SCALE = 0.7558038420787426;

void QORcalc_cs_constants(cs_rec* rec, std::int16_t mode, qor_status* status);

void QORproj_forward(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status);
void QORproj_inverse(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status);
void QORplane_to_enh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status);
void QORenh_to_plane(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status);
void QORllh_to_enh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status);
void QORenh_to_llh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status);

// Per design point of the primary: x = k (along the parallel), y = h (along
// the meridian), z = s (areal), scale factor srf included.
void QORcalc_point_scales(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status);

// Radius of the Lambert conformal conic at latitude phi: 0 within 5e-8 of a
// pole, else F (tan(pi/4 - phi/2) ((1 + e sin phi) / (1 - e sin phi))^(e/2))^n.
void QORlambert_rho(double e, double phi, double F, double n, double* rho);

// Footpoint-latitude coefficients of the transverse Mercator inverse series.
void QORtm_footpoint_coefs(double e_sq, double* c1, double* c2, double* c3);
