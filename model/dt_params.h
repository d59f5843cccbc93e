/*  Datum-transformation record: model selection with its defaults, the
 *  description, the direction flags, the catalogue models and ellipsoid,
 *  and one key-in per value of the models.
 *
 *  Every routine takes the record it edits first (catalogue lookups take no
 *  record) and the status last. A refused value leaves the record as it was.
 *  Key-ins of values write the stored value back into the text, also after a
 *  refusal; a value the record's model does not have answers
 *  QOR_E_NOT_APPLICABLE, stores nothing and leaves the text as typed.
 *
 *  Texts: callers pass buffers of QOR_DT_TEXT_SIZE bytes; nothing longer is
 *  written. The catalogues are "dt.pf", "mre.pf" and "cpx.pf" of the
 *  parameter-file folder; a missing QORDIR answers QOR_E_NO_QORDIR before
 *  any catalogue is asked. Catalogue failures are the library's statuses
 *  (platform/cg/cg_cat.h), passed on.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/cs_fmt_rec.h"
#include "model/dt_rec.h"
#include "model/param_pattern.h"
#include "qor/status_dt.h"

inline constexpr std::size_t QOR_DT_TEXT_SIZE = QOR_PARAM_TEXT_SIZE;
inline constexpr std::int32_t QOR_DT_LIST_FORM = 2;  // the list of the transformation form

// The old combined code of model 2 (0..15, 16 for a model number outside
// 1..8); any non-zero direction counts as 1.
void QORmre_model_to_code(std::int16_t model_num, std::int16_t direction, std::int16_t* code,
                          qor_status* status);

// "dt.pf": model number to catalogue name (CG_CAT_NAME_SIZE bytes) and back,
// the names of the form's list (room entries of CG_CAT_NAME_SIZE bytes) and
// their count.
void QORget_dt_by_number(std::int16_t number, char* name, qor_status* status);
void QORget_dt_type_num(const char* name, std::int16_t* number, qor_status* status);
void QORlist_dt_catalogue(char* names, std::int32_t room, qor_status* status);
void QORcount_dt_catalogue(std::int32_t* count, qor_status* status);

// The catalogue name of the record's model; a model without an entry writes
// the name of entry 0 and answers the catalogue's "no such entry".
void QORformat_dt_type(const dt_rec* rec, char* text, qor_status* status);
// A catalogue name: the record takes that model with its defaults (the same
// model again resets them); last the text shows the record's model name.
// A number outside 0..9: QOR_E_DT_MODEL.
void QORkey_in_dt_type(char* text, dt_rec* rec, qor_status* status);

// The description: at most 79 characters are stored; the stored text is
// written back into text (QORget_dt_name: a buffer of DT_DESCRIPTION_SIZE).
void QORget_dt_name(const dt_rec* rec, char* text, qor_status* status);
void QORset_dt_name(char* text, dt_rec* rec, qor_status* status);

// The model's own direction flag, 0 or 1. A refused value answers the
// model's direction status and *flag becomes the stored flag. Models 0, 1
// and 4 have none: anything is accepted and nothing changes.
void QORset_dt_direction(std::int16_t* flag, dt_rec* rec, qor_status* status);

// The model of "mre.pf" (model 2) or "cpx.pf" (model 5) by name, or by a
// number the catalogue holds. The record's model is not checked. The text
// is not written.
void QORkey_in_dt_mre_model(const char* text, dt_rec* rec, qor_status* status);
void QORkey_in_dt_cpx_model(const char* text, dt_rec* rec, qor_status* status);

// Model 4: the ellipsoid by number or name, with its axis and eccentricity.
// 21 and numbers without a row: QOR_E_NO_ELLIPSOID. The text is not written.
void QORkey_in_dt_ellipsoid(const char* text, dt_rec* rec, qor_status* status);

// Values of models 6 and 7 in the unit datum_1_units or datum_2_units:
// a number times (parse) or divided by (format) the unit's factor, written
// with its own precision. QOR_E_BAD_TEXT: no number; QOR_E_NOT_APPLICABLE:
// another model, or a unit index the units table does not hold.
void QORparse_dt_datum1_value(const char* text, const dt_rec* rec, double* value,
                              qor_status* status);
void QORparse_dt_datum2_value(const char* text, const dt_rec* rec, double* value,
                              qor_status* status);
void QORformat_dt_datum1_value(double value, const dt_rec* rec, char* text, qor_status* status);
void QORformat_dt_datum2_value(double value, const dt_rec* rec, char* text, qor_status* status);

// The units of models 6 and 7 by linear unit name (exact). An unknown name
// keeps the old unit and writes its name back.
void QORkey_in_dt_datum1_units(char* text, dt_rec* rec, qor_status* status);
void QORkey_in_dt_datum2_units(char* text, dt_rec* rec, qor_status* status);

// Value key-ins. Distances and angles are read and shown in fmt (the live
// primary's display format); the other values ignore fmt (it may be null).
#define QOR_DT_VALUE_KEY_IN(name) \
  void QORkey_in_dt_##name(char* text, dt_rec* rec, const cs_fmt_rec* fmt, qor_status* status)
QOR_DT_VALUE_KEY_IN(dx);
QOR_DT_VALUE_KEY_IN(dy);
QOR_DT_VALUE_KEY_IN(dz);
QOR_DT_VALUE_KEY_IN(omega_x);
QOR_DT_VALUE_KEY_IN(omega_y);
QOR_DT_VALUE_KEY_IN(omega_z);
QOR_DT_VALUE_KEY_IN(scale_diff);
QOR_DT_VALUE_KEY_IN(delta_a);
QOR_DT_VALUE_KEY_IN(delta_f);
QOR_DT_VALUE_KEY_IN(x0);
QOR_DT_VALUE_KEY_IN(y0);
QOR_DT_VALUE_KEY_IN(sx);
QOR_DT_VALUE_KEY_IN(sy);
QOR_DT_VALUE_KEY_IN(a0);
QOR_DT_VALUE_KEY_IN(a1);
QOR_DT_VALUE_KEY_IN(a2);
QOR_DT_VALUE_KEY_IN(a3);
QOR_DT_VALUE_KEY_IN(a4);
QOR_DT_VALUE_KEY_IN(a5);
QOR_DT_VALUE_KEY_IN(b0);
QOR_DT_VALUE_KEY_IN(b1);
QOR_DT_VALUE_KEY_IN(b2);
QOR_DT_VALUE_KEY_IN(b3);
QOR_DT_VALUE_KEY_IN(b4);
QOR_DT_VALUE_KEY_IN(b5);
#undef QOR_DT_VALUE_KEY_IN

// The folder of the Canadian grid files: "<cfg folder>canada/" (QOR_PATH_MAX bytes).
void QORget_canada_grid_dir(char* folder, qor_status* status);
