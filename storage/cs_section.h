/*  The coordinate-system section: one cs_rec as one element of a parameter
 *  file ("named_cs.pf" per saved name; "primary" and "secondary" in an
 *  archive).
 *
 *  Five groups of keys, written in this order:
 *   1 class:   class_name (the class of cs_type in "system.pf"), cs_number
 *              (i16, 60 / -1), source_platform, platform_version,
 *              store_date_time
 *   2 description (text, at most 79 characters)
 *   3 display units: geo_units hgt_units xyz_units dis_units ang_units
 *              area_units vol_units (names of slots 0, 2, 3, 4, 5, 6, 7),
 *              geo_order (i16), geo_prec proj_prec hgt_prec (0..16),
 *              proj_order dsply_hgt (0..1), xyz_prec dis_prec pap_dis_prec
 *              ang_prec area_prec vol_prec (0..16)
 *   4 datum and heights: datum_name ellipsoid gauss_lat grnwich_offset
 *              v_datum_name, a f f_inv ecc b R (f64), spher_model,
 *              heights_type, undul_attached, undul_class_name, undul_number,
 *              undul_inp_type and undulation (models 0..2 only)
 *   5 projection (not for cs_type 17, 18, 49): proj_units lon0 lat0
 *              false_east false_north srf, then the keys of the type
 *              (cs_section_proj.cpp lists them)
 *
 *  Values travel exactly. Angles and lengths are texts the model's key-ins
 *  read back as the same double: the shortest decimal in the display unit
 *  of the value's slot (angles in fixed notation), followed by one blank and
 *  that unit's name; where no decimal in that unit gives the double, the
 *  number is in the base unit ("m", "rad") with its name. Plain numbers are
 *  doubles, or for the key-ins that take them as text the shortest decimal
 *  that reads back as the same double.
 *
 *  Interfaces for the named definitions and archives: the caller opens the
 *  file, creates the element, calls QORwrite_cs_section, and commits only on
 *  QOR_S_SUCCESS; it reads with QORread_cs_section and closes without commit.
 */
#pragma once

#include "model/cs_rec.h"
#include "qor/status_storage.h"
#include "qor/status_units.h"

/*  Appends the section of rec to the element. Every lookup (the class, the
 *  datum, ellipsoid, vertical datum, undulation model and zone names, the
 *  name of the projection) and every value's text is made before the first
 *  add, so a failure adds nothing: QOR_E_NO_QORDIR, a lookup's status, or
 *  QOR_E_CS_SAVE_VALUE for a value that is not a finite number. A refused
 *  add answers QOR_E_SECTION_ADD (the element is then incomplete).
 */
void QORwrite_cs_section(const char* elem, const cs_rec* rec, qor_status* status);

/*  Reads the element into rec. The section's projection is selected first
 *  (its defaults), then every value goes through the model's key-in routine
 *  in the order of the groups, so it passes the checks a typed value does;
 *  a few are stored directly after their own checks (precisions, orders and
 *  flags; the definition forms of types 1, 3, 4, 13, 22; heights_type and
 *  undul_inp_type; a user ellipsoid's a and eccentricity; undulation).
 *
 *  The reader works on a copy and changes rec only when it succeeds: on any
 *  failure rec is untouched. Statuses:
 *    QOR_S_SUCCESS
 *    QOR_E_PF_NO_KEY       class_name, cs_number (class "none"),
 *                          undul_attached, or a definition-form key the type
 *                          needs is missing
 *    QOR_E_NO_PROJECTION   a class "system.pf" does not know, or a cs_number
 *                          outside 1..49
 *    QOR_E_SECTION_RANGE, QOR_E_CS_USER_ELLIPSOID  a value stored directly
 *                          is outside its limits
 *    QOR_E_CS_DATUM_ELLIPSOID  a datum and an ellipsoid other than its own
 *    otherwise             the first refusal of a key-in or of a read (a
 *                          value of another type or too long: QOR_E_PF_SIZE,
 *                          QOR_E_NOT_APPLICABLE)
 *  A key that is missing and not named above keeps the value the record has
 *  after the projection's selection. Unit names the units tables lack leave
 *  the slot as it is and never fail the reader.
 */
void QORread_cs_section(const char* elem, cs_rec* rec, qor_status* status);

// The five groups one by one, as QORwrite_cs_section and QORread_cs_section
// run them. Writers add their keys (their own lookups first); readers change
// rec in place, step by step, and answer their first failure.
void QORwrite_cs_class_keys(const char* elem, const cs_rec* rec, qor_status* status);
void QORwrite_cs_description(const char* elem, const cs_rec* rec, qor_status* status);
void QORwrite_cs_units_keys(const char* elem, const cs_rec* rec, qor_status* status);
void QORwrite_cs_datum_keys(const char* elem, const cs_rec* rec, qor_status* status);
void QORwrite_cs_proj_keys(const char* elem, const cs_rec* rec, qor_status* status);
void QORread_cs_class_keys(const char* elem, cs_rec* rec, qor_status* status);
void QORread_cs_description(const char* elem, cs_rec* rec, qor_status* status);
void QORread_cs_units_keys(const char* elem, cs_rec* rec, qor_status* status);
void QORread_cs_datum_keys(const char* elem, cs_rec* rec, qor_status* status);
void QORread_cs_proj_keys(const char* elem, cs_rec* rec, qor_status* status);
