/*  Parameters every coordinate system carries: the sphere model and radius,
 *  the Gaussian latitude, the description, the prime-meridian offset, the
 *  vertical datum and the geoid undulation model with its constant.
 *
 *  The routines follow the parameter pattern (param_pattern.h): setters
 *  check and store, key-ins parse, set and rewrite the caller's text
 *  (QOR_PARAM_TEXT_SIZE bytes) with the stored value; a value that needs
 *  another sphere or undulation model answers QOR_E_SPHER_MODEL /
 *  QOR_E_UNDL_MODEL and leaves the text as typed.
 *
 *  Catalogues: "vertdatm.pf" and "undulatn.pf" of the parameter-file
 *  folder; QOR_E_NO_QORDIR when it cannot be built, the library's status
 *  for a name or number the catalogue lacks.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "model/param_pattern.h"

inline constexpr std::int16_t SPHER_MODEL_A = 0;         // R = a
inline constexpr std::int16_t SPHER_MODEL_SURFACE = 1;   // equal surface
inline constexpr std::int16_t SPHER_MODEL_VOLUME = 2;    // equal volume
inline constexpr std::int16_t SPHER_MODEL_GAUSSIAN = 3;  // Gaussian sphere at gauss_lat
inline constexpr std::int16_t SPHER_MODEL_KEYED = 4;     // R as keyed

inline constexpr std::int16_t UNDL_MODEL_NONE = 0;
inline constexpr std::int16_t UNDL_MODEL_CONSTANT = 1;
inline constexpr std::int16_t UNDL_MODEL_GRID = 2;   // the geoid93 folder's GTX grids
inline constexpr std::int16_t UNDL_MODEL_EGM96 = 3;  // the egm96 folder's GTX grid

// Sphere model 0..4 (the key-in also recomputes R from the current axes).
void QORset_spher_model(std::int16_t model, cs_rec* rec, qor_status* status);
void QORkey_in_spher_model(char* text, cs_rec* rec, qor_status* status);
void QORget_spher_model(const cs_rec* rec, std::int16_t* model, qor_status* status);
void QORformat_spher_model(const cs_rec* rec, char* text, qor_status* status);

// Sphere radius, only with sphere model 4.
void QORset_sphere_radius(double radius, cs_rec* rec, qor_status* status);
void QORkey_in_sphere_radius(char* text, cs_rec* rec, qor_status* status);
void QORget_sphere_radius(const cs_rec* rec, double* radius, qor_status* status);
void QORformat_sphere_radius(const cs_rec* rec, char* text, qor_status* status);

// Gaussian latitude, only with sphere model 3; the text always ends as the
// stored gauss_lat.
void QORkey_in_gauss_lat(char* text, cs_rec* rec, qor_status* status);
// Sphere model 3: checks the latitude, stores gauss_lat and the radius of the
// Gaussian sphere there. *latitude always ends as the stored gauss_lat.
void QORcalc_gauss_radius(double* latitude, cs_rec* rec, qor_status* status);

// Description: at most 79 characters stored; the stored text written back.
// QORget_description: a buffer of CS_DESCRIPTION_SIZE bytes.
void QORget_description(const cs_rec* rec, char* text, qor_status* status);
void QORset_description(char* text, cs_rec* rec, qor_status* status);

// Prime-meridian offset east of Greenwich.
void QORset_grnwich_offset(double offset, cs_rec* rec, qor_status* status);
void QORkey_in_grnwich_offset(char* text, cs_rec* rec, qor_status* status);
void QORget_grnwich_offset(const cs_rec* rec, double* offset, qor_status* status);
void QORformat_grnwich_offset(const cs_rec* rec, char* text, qor_status* status);

// Vertical datum of "vertdatm.pf": a number, or a catalogue name.
void QORset_vd(std::int16_t number, cs_rec* rec, qor_status* status);
void QORkey_in_vd(char* text, cs_rec* rec, qor_status* status);
void QORget_cs_vd(const cs_rec* rec, std::int16_t* number, qor_status* status);
// The catalogue name of v_datum, or of number 0 when it has none.
void QORformat_cs_vd(const cs_rec* rec, char* text, qor_status* status);

// Undulation model of "undulatn.pf" (0..2), by number or name; choosing the
// constant model clears the constant.
void QORkey_in_undl_model(char* text, cs_rec* rec, qor_status* status);
void QORformat_undl_model(const cs_rec* rec, char* text, qor_status* status);
// Constant undulation, only with undulation model 1; a distance.
void QORkey_in_undl_const(char* text, cs_rec* rec, qor_status* status);
void QORformat_undl_const(const cs_rec* rec, char* text, qor_status* status);
