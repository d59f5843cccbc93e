/*  Display formats: the unit and the precision of one slot of a cs_fmt_rec.
 *
 *  Every refusal leaves the format unchanged and rewrites the caller's text
 *  with the stored value (unit name or precision), except for a slot outside
 *  0..14, which changes nothing at all. Texts are NUL-terminated inside
 *  their buffers of text_size bytes; a text without a NUL inside its buffer
 *  is refused like any bad entry, and rewrites never write past text_size.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/cs_fmt_rec.h"
#include "qor/status_model.h"

// The name (FMT_UNIT_NAME_SIZE bytes), factor and precision of slot 0..14;
// null outside.
char* QORfmt_slot_name(cs_fmt_rec* fmt, std::int16_t slot);
double* QORfmt_slot_factor(cs_fmt_rec* fmt, std::int16_t slot);
std::int16_t* QORfmt_slot_prec(cs_fmt_rec* fmt, std::int16_t slot);
const char* QORfmt_slot_name(const cs_fmt_rec* fmt, std::int16_t slot);
const double* QORfmt_slot_factor(const cs_fmt_rec* fmt, std::int16_t slot);
const std::int16_t* QORfmt_slot_prec(const cs_fmt_rec* fmt, std::int16_t slot);

// Sets the unit of a slot by the name in name (the slot's own table: angular
// for 0, 5, 12; area 6, 13; volume 7, 14; linear the rest). Slot 6 also sets
// the area index, slot 7 the volume index. A name the table does not hold:
// the slot's bad-name status, and the slot's current name is copied into
// name. Slot outside 0..14: QOR_E_NOT_APPLICABLE.
void QORset_fmt_unit(std::int16_t slot, char* name, std::size_t name_size, cs_fmt_rec* fmt,
                     qor_status* status);

// Sets the decimals of a slot from text: one whole number 0..16, blanks
// around it allowed. Otherwise QOR_E_FMT_PREC and the precision stays. The
// text is rewritten with the stored precision. Slot outside 0..14:
// QOR_E_NOT_APPLICABLE, the text stays.
void QORkey_in_fmt_prec(std::int16_t slot, char* text, std::size_t text_size, cs_fmt_rec* fmt,
                        qor_status* status);
