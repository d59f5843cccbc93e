/*  The magnetic-model section: the magnetic field model of the primary
 *  coordinate system, kept only in archives ("magnetic_field_mdl").
 *
 *  Keys in order: class_name "CGh_magd", source_platform, platform_version,
 *  store_date_time, model_name (the catalogue name of mag_model), model_number
 *  (i16, limits 1000 and 0), mag_date (f64 in "yr", limits +-infinity), Nhigh
 *  (i32, limits 1000 and 0).
 */
#pragma once

#include "model/cs_rec.h"
#include "qor/status_storage.h"

// Appends the keys of the primary's model to the element the caller created.
// The keys are written even when the name lookup fails; the writer then
// answers the lookup's status. A refused add answers QOR_E_SECTION_ADD.
void QORwrite_mag_section(const char* elem, const cs_rec* primary, qor_status* status);

/*  Reads the element into rec through the model's key-ins (model, then epoch
 *  and degree): without class_name (or without the element) the model is 0;
 *  model_number wins over model_name; a name the catalogue does not know, or
 *  neither key, gives model 0. Model 0 keeps the record's epoch and degrees.
 *  A refused model stops the reader; otherwise the rules of
 *  qor_section_steps (pf_section.h).
 */
void QORread_mag_section(const char* elem, cs_rec* rec, qor_status* status);
