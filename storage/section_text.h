/*  Texts that carry a saved value to a key-in routine without loss.
 *
 *  The section readers hand values to the model's key-in routines, which
 *  read a number in a display unit and multiply it by the unit's factor. A
 *  value formatted in the display precision comes back rounded (a rotation
 *  of 1e-6 rad shown as 0.0001 degree is 3 % off), so these texts are the
 *  shortest decimal of a number q whose product with the factor is the
 *  value itself, the one rounding the readers make.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/cs_fmt_rec.h"

// Text buffers of these routines: QOR_SECTION_TEXT_SIZE bytes.
inline constexpr std::size_t QOR_SECTION_TEXT_SIZE = 176;

// The number q in the unit of `factor` (base units per unit) with
// q * factor == value, written in its shortest form: with an exponent when
// `exponent` (lengths and plain numbers), in fixed notation otherwise
// (angles). Within QOR_VALUE_WORD_SIZE - 1 characters, the longest word the
// value readers take. False when no such q exists or its text is too long:
// the nearest q is written then. A value that is not finite is written as
// "nan" or "inf", which every reader refuses.
bool QORexact_value_text(double value, double factor, bool exponent, char* text,
                         std::size_t size);

// A value of a display slot (0..14; slots 0, 5 and 12 angular, in fixed
// notation, the others linear) as the key-ins read it with fmt: exact in the
// slot's unit where it can be, else in the units table's base unit (factor
// 1, "m" or "rad") with its name after one blank, which the key-ins take in
// place of the slot's unit. False only when neither is exact (the nearest
// text in the slot's unit is written).
bool QORexact_slot_text(double value, const cs_fmt_rec* fmt, std::int16_t slot, char* text,
                        std::size_t size);
// The same, always with a unit word: the slot's unit name after the number
// when the value is exact in it, else the base unit's. A text that reads the
// same whatever the reader's display format.
bool QORexact_unit_text(double value, const cs_fmt_rec* fmt, std::int16_t slot, char* text,
                        std::size_t size);
