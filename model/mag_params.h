/*  The magnetic field model of the primary coordinate system: model number,
 *  epoch and degree, with the models and their epochs from the catalogue
 *  "mag_mdl.pf" of the parameter-file folder.
 *
 *  Fields of cs_rec: mag_model (0 = none), mag_date (decimal year),
 *  mag_max_degree (the highest degree usable at mag_date) and Nhigh (the
 *  degree in use, 1..mag_max_degree).
 *
 *  Every key-in always ends by writing the stored value back into the text
 *  (QOR_PARAM_TEXT_SIZE bytes). A refused entry changes nothing: a new model
 *  takes its epoch and degrees together with its number, or nothing at all.
 *  Numbers must fill their text: "nan", "inf", "2015x" and numbers beyond
 *  16 bits are refused, never converted.
 *
 *  Statuses (status_mag.h): QOR_E_MAG_EPOCH (0x8848092) for a text that is
 *  no number or an epoch outside the model; QOR_E_MAG_NO_MODEL (0xfcf80aa)
 *  for an epoch without a model; QOR_E_MAG_DEGREE (0xfcf8092);
 *  QOR_E_MAG_MEMORY; QOR_E_MAG_NO_EPOCHS for a model without epochs;
 *  QOR_E_NO_QORDIR; the catalogue's statuses (cg_cat.h) passed on.
 */
#pragma once

#include "model/cs_rec.h"
#include "model/param_pattern.h"
#include "qor/status_mag.h"

inline constexpr const char* QOR_MAG_CATALOGUE = "mag_mdl.pf";
// An epoch this little after an entry's epoch still uses that entry's degree.
inline constexpr double QOR_MAG_DAY = 1.0 / 365;
// The last entry of a model is good for this many years.
inline constexpr double QOR_MAG_YEARS_AFTER_LAST = 5.0;

// A model by number (a text that is a whole 16-bit number) or by name. A new
// model other than 0 takes the epoch of its second-last entry (its only one
// when it has one) and that entry's degree as both degrees; model 0 keeps the
// epoch and degrees.
void QORkey_in_mag_model(char* text, cs_rec* rec, qor_status* status);
// An epoch within [first epoch, last epoch + 5 years]: sets mag_date and both
// degrees from the entries about it.
void QORkey_in_mag_epoch(char* text, cs_rec* rec, qor_status* status);
// A degree 1..mag_max_degree into Nhigh.
void QORkey_in_mag_degree(char* text, cs_rec* rec, qor_status* status);

// The catalogue name of mag_model; when it has none, the name of model 0
// (and the catalogue's status).
void QORformat_mag_model(const cs_rec* rec, char* text, qor_status* status);
// mag_date with the fewest decimals that read back the same, a blank and the
// word for years (QOR_TXT_YEARS; the number alone when the message files
// cannot give it).
void QORformat_mag_epoch(const cs_rec* rec, char* text, qor_status* status);
// Nhigh.
void QORformat_mag_degree(const cs_rec* rec, char* text, qor_status* status);
