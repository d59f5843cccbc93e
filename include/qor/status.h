/*  Status words: the 32-bit message codes every operation reports through a
 *  trailing out-parameter.
 *
 *  bits 0-2   kind: 1 success, 2 error, 3 success with a notice (warning),
 *             5 or 6 a text used as prompt, title, caption or banner
 *  bits 3-14  message number within the facility
 *  bit  15    always 1
 *  bits 16-27 facility
 *
 *  Callers test success with qor_ok (bit 0), warnings with qor_warning
 *  (bits 0 and 1); everything else compares whole codes, which live as named
 *  constants in one header per owner (status_*.h beside this one).
 */
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "records and design files are little-endian; the build assumes a little-endian host");

using qor_status = std::uint32_t;

// Facilities.
inline constexpr std::uint32_t QOR_FAC_PROGRAM = 0x884;  // the program's statuses
inline constexpr std::uint32_t QOR_FAC_TEXTS = 0x8e8;    // the program's prompts and titles
inline constexpr std::uint32_t QOR_FAC_ORV = 0x8c8;      // the common runtime library
inline constexpr std::uint32_t QOR_FAC_PF = 0x960;       // the parameter-file library
inline constexpr std::uint32_t QOR_FAC_CG = 0x9a4;       // the coordinate-geometry library

inline constexpr qor_status qor_make_code(std::uint32_t facility, std::uint32_t number,
                                          std::uint32_t kind) {
  return (facility << 16) | 0x8000u | ((number & 0xfffu) << 3) | (kind & 7u);
}
inline constexpr bool qor_ok(qor_status s) { return (s & 1u) != 0; }
inline constexpr bool qor_warning(qor_status s) { return (s & 3u) == 3u; }
inline constexpr std::uint32_t qor_facility(qor_status s) { return (s >> 16) & 0xfffu; }
inline constexpr std::uint32_t qor_number(qor_status s) { return (s >> 3) & 0xfffu; }

static_assert(qor_make_code(QOR_FAC_PROGRAM, 1, 1) == 0x8848009u);
static_assert(qor_make_code(QOR_FAC_ORV, 1, 1) == 0x8c88009u);
