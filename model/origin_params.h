/*  The parameters most projections share: origin (lon0, lat0), false
 *  origin, scale factor srf and the latitude of true scale that can stand in
 *  for it, the standard parallels, the zone of the zone systems and the
 *  hemisphere. QORrecalc_dependent_params (recalc_params.h) restores the
 *  relations between them after the ellipsoid, the datum or the sphere
 *  changed.
 *
 *  The routines follow the parameter pattern (param_pattern.h). Types whose
 *  projection or zone fixes a value answer QOR_I_FIXED and keep it; types
 *  that do not use it answer QOR_E_NOT_APPLICABLE. Texts are
 *  QOR_PARAM_TEXT_SIZE buffers.
 *
 *  Kept relations:
 *    Mercator (1): srf = cos(lat_t_s) / sqrt(1 - e^2 sin^2(lat_t_s)).
 *    Stereographic (3, 4, 22, 33): srf and lat_t_s through the library's
 *      stereographic constants (types 3 and 4 at exactly +-90 degrees).
 *    variant of 1, 3, 4, 22: 0 the scale factor is given, 1 the latitude of
 *      true scale.
 *  Zones: UTM 1..60, Gauss-Krueger 0..5, state plane zones of "spcs.pf"
 *  (1927 for type 10, 1983 for type 21), which set the zone's projection
 *  in proj_alg (2 Lambert, 6 transverse Mercator, 13 oblique Mercator).
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "model/param_pattern.h"
#include "model/recalc_params.h"  // QORrecalc_dependent_params

// Longitude and latitude of origin.
void QORset_lon0(double lon0, cs_rec* rec, qor_status* status);
void QORkey_in_lon0(char* text, cs_rec* rec, qor_status* status);
void QORget_lon0(const cs_rec* rec, double* lon0, qor_status* status);
void QORformat_lon0(const cs_rec* rec, char* text, qor_status* status);
void QORset_lat0(double lat0, cs_rec* rec, qor_status* status);
void QORkey_in_lat0(char* text, cs_rec* rec, qor_status* status);
void QORget_lat0(const cs_rec* rec, double* lat0, qor_status* status);
void QORformat_lat0(const cs_rec* rec, char* text, qor_status* status);

// False origin, metres (projected distance text).
void QORset_false_east(double value, cs_rec* rec, qor_status* status);
void QORkey_in_false_east(char* text, cs_rec* rec, qor_status* status);
void QORget_false_east(const cs_rec* rec, double* value, qor_status* status);
void QORformat_false_east(const cs_rec* rec, char* text, qor_status* status);
void QORset_false_north(double value, cs_rec* rec, qor_status* status);
void QORkey_in_false_north(char* text, cs_rec* rec, qor_status* status);
void QORget_false_north(const cs_rec* rec, double* value, qor_status* status);
void QORformat_false_north(const cs_rec* rec, char* text, qor_status* status);

// Scale factor k0 (> 0). A Mercator scale factor above 1 has no latitude of
// true scale and is refused with QOR_E_SRF.
void QORset_srf(double srf, cs_rec* rec, qor_status* status);
void QORkey_in_srf(char* text, cs_rec* rec, qor_status* status);
void QORget_srf(const cs_rec* rec, double* srf, qor_status* status);
void QORformat_srf(const cs_rec* rec, char* text, qor_status* status);

// Latitude of true scale (types 1, 3, 4, 22; for an oblique stereographic
// the angular radius of the standard circle). The key-in reports plain
// success for every success.
void QORset_lat_t_s(double lat, cs_rec* rec, qor_status* status);
void QORkey_in_lat_t_s(char* text, cs_rec* rec, qor_status* status);
void QORget_lat_t_s(const cs_rec* rec, double* lat, qor_status* status);
void QORformat_lat_t_s(const cs_rec* rec, char* text, qor_status* status);

// Standard parallels (stp1 also the parallel stp of type 39, which carries
// the sign of lat0).
void QORset_stp1(double lat, cs_rec* rec, qor_status* status);
void QORkey_in_stp1(char* text, cs_rec* rec, qor_status* status);
void QORget_stp1(const cs_rec* rec, double* lat, qor_status* status);
void QORformat_stp1(const cs_rec* rec, char* text, qor_status* status);
void QORset_stp2(double lat, cs_rec* rec, qor_status* status);
void QORkey_in_stp2(char* text, cs_rec* rec, qor_status* status);
void QORget_stp2(const cs_rec* rec, double* lat, qor_status* status);
void QORformat_stp2(const cs_rec* rec, char* text, qor_status* status);

// Zone of types 8, 10, 21, 43 (kept in variant). A state plane catalogue
// that is missing or damaged answers with the library's status, an unset
// QORDIR with QOR_E_NO_QORDIR; a zone the catalogue lacks QOR_E_ZONE.
void QORset_zone(std::int16_t zone, cs_rec* rec, qor_status* status);
void QORkey_in_zone(char* text, cs_rec* rec, qor_status* status);
void QORget_zone(const cs_rec* rec, std::int16_t* zone, qor_status* status);
void QORformat_zone(const cs_rec* rec, char* text, qor_status* status);

// The zone by state plane zone name (types 10, 21; 8 and 43 take the
// number). The key-in never rewrites the text.
void QORkey_in_zone_name(char* text, cs_rec* rec, qor_status* status);
void QORformat_zone_name(const cs_rec* rec, char* text, qor_status* status);

// Hemisphere of types 8 (false northing), 33 (UPS parameters) and 47
// (som_hemi). The key-in reads the first character ("S" or "s" south,
// anything else north) and never rewrites the text.
void QORset_hemisphere(std::int16_t south, cs_rec* rec, qor_status* status);
void QORkey_in_hemisphere(char* text, cs_rec* rec, qor_status* status);
