/*  Projection selection: a user's text (catalogue name, short keyword or
 *  number) becomes a cs_type, and choosing a code gives the record that
 *  code's defaults. Names come from the system catalogue "system.pf" of the
 *  parameter-file folder through the coordinate-geometry library; an unset
 *  QORDIR answers QOR_E_NO_QORDIR before the library is called, a missing
 *  or damaged catalogue with the library's status.
 *
 *  Statuses: QOR_E_NO_PROJECTION no name, keyword or number matches (or the
 *  number is negative or 0); QOR_E_NEEDS_3D a geocentric or local space
 *  rectangular system outside a 3-D design file; QOR_E_KEYWORD_MEMORY no
 *  memory for the keyword parser; the status of a default's parameter
 *  routine or library call.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "qor/status_model.h"

inline constexpr const char* QOR_SYSTEM_FILE = "system.pf";
inline constexpr std::int32_t QOR_SYSTEM_CS_LIST = 2;  // the catalogue's projection list

// Makes code the record's cs_type with its defaults. Selecting the code the
// record already has changes nothing.
void QORselect_projection(std::int16_t code, cs_rec* rec, qor_status* status);

// Parses the text (name, keyword, number) with the record's own 3-D flag and
// selects it; the text (QOR_PARAM_TEXT_SIZE bytes) is then overwritten with
// the catalogue name of the record's cs_type, so a refused entry shows the
// projection kept.
void QORkey_in_projection(char* text, cs_rec* rec, qor_status* status);

// Catalogue name, then keyword, then number; 17 and 32 need is_3d.
void QORparse_cs_type(const char* text, std::int16_t is_3d, std::int16_t* code,
                      qor_status* status);

// The keyword table: the text upper-cased, its first three characters
// compared. The keyword GE (geocentric) asks for a 3-D primary.
void QORparse_proj_keyword(const char* text, std::int16_t* code, qor_status* status);

// Names and numbers of "system.pf"; name buffers of CG_CAT_NAME_SIZE bytes.
void QORget_cs_type_num(const char* name, std::int16_t* code, qor_status* status);
void QORget_cs_type_name(std::int16_t code, char* name, qor_status* status);
// The name of the record's cs_type; for a number without a name the name of
// number 0, with the library's status kept.
void QORformat_cs_projection(const cs_rec* rec, char* name, qor_status* status);
void QORget_cs_type(const cs_rec* rec, std::int16_t* code, qor_status* status);

// The projection list of the coordinate-system form: names of
// CG_CAT_NAME_SIZE bytes each, room for `room` names (sized by the count).
void QORlist_system_cs(char* names, std::int32_t room, qor_status* status);
void QORcount_system_cs(std::int32_t* count, qor_status* status);
