/*  Parameters of the space oblique Mercator: type 47 (CS_TYPE_SOM) defined
 *  by its orbit, type 48 (the satellite form) by a satellite of the
 *  catalogue "satell.pf" with a path and a row, from which the library
 *  computes the same orbit values. The hemisphere of type 47 is keyed with
 *  QORkey_in_hemisphere.
 *
 *  The routines follow the parameter pattern (param_pattern.h) and answer
 *  QOR_E_NOT_APPLICABLE for a record of any type other than their own.
 *  Texts: QOR_PARAM_TEXT_SIZE bytes.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "model/param_pattern.h"
#include "qor/status_proj_params.h"

#define QOR_SOM_PARAM(name, T)                                             \
  void QORset_som_##name(T value, cs_rec* rec, qor_status* status);        \
  void QORkey_in_som_##name(char* text, cs_rec* rec, qor_status* status);  \
  void QORget_som_##name(const cs_rec* rec, T* value, qor_status* status); \
  void QORformat_som_##name(const cs_rec* rec, char* text, qor_status* status);

// Orbit of type 47. The periods and their ratio keep P2byP1 = P2 / P1.
QOR_SOM_PARAM(p1, double)
QOR_SOM_PARAM(p2, double)
QOR_SOM_PARAM(p2byp1, double)
QOR_SOM_PARAM(incl, double)       // -2 pi .. 2 pi
QOR_SOM_PARAM(a_orbit, double)    // > 0
QOR_SOM_PARAM(e_orbit, double)    // 0 <= e < 1
QOR_SOM_PARAM(arg_perig, double)  // -2 pi .. 2 pi
// Series settings of type 47: Fourier terms 1..50, Simpson intervals 3..199
// (an even count is raised by one, QOR_I_SOM_SIMPSON_ODD), orbit offset >= 0.
QOR_SOM_PARAM(fourier, std::int16_t)
QOR_SOM_PARAM(simpson, std::int16_t)
QOR_SOM_PARAM(orbit_offset, std::int16_t)
// Path and row of type 48: 1 .. the satellite's number of paths or rows.
QOR_SOM_PARAM(path, std::int32_t)
QOR_SOM_PARAM(row, std::int32_t)
#undef QOR_SOM_PARAM

// Satellite of type 48 by catalogue number; the key-in does not rewrite the
// text.
void QORset_som_satellite(std::int16_t satellite, cs_rec* rec, qor_status* status);
void QORkey_in_som_satellite(char* text, cs_rec* rec, qor_status* status);
