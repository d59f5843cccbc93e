/*  Design-file utility library: conversion of doubles between the host's
 *  IEEE 754 binary64 and the VAX D-float of design-file elements.
 *
 *  D-float as stored: four little-endian 16-bit words. Word 0: sign
 *  (bit 15), exponent excess 128 (bits 14..7), the top 7 bits of the
 *  fraction; words 1..3: the other 48 fraction bits, most significant word
 *  first. Value = (-1)^s * 0.1f (binary) * 2^(e - 128); e = 0 is zero (with
 *  the sign set it is the VAX reserved operand, a trap on the VAX).
 *  D-float has 55 fraction bits against binary64's 52 and spans about
 *  2.9e-39 to 1.7e38 in magnitude.
 *
 *  IEEE -> D-float: exact for every double in that span (the fraction gains
 *  three zero bits). Zero (either sign), values below the span and NaN give
 *  eight zero bytes; values above it and the infinities give the largest
 *  D-float of their sign. A reserved operand is never written.
 *  D-float -> IEEE: rounded to nearest, ties to even (55 to 52 bits; the
 *  largest D-float rounds to 2^127, still finite). Exponent 0, the reserved
 *  operand included, reads as +0.
 *
 *  Both take count values of 8 bytes each from source to destination; the
 *  two may be the same buffer (each value is copied out before it is
 *  written). Buffers need no alignment.
 */
#pragma once

#include <cstdint>

extern "C" {
void HVRT_ieee_dbl_to_vax_dbl(std::int32_t count, const void* source, void* destination);
void HVRT_vax_dbl_to_ieee_dbl(std::int32_t count, const void* source, void* destination);
}
