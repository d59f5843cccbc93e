/*  Design-file header values: the working units, the master-unit label and
 *  its unit code, the dimension and the global origin, read straight from
 *  the file's header block (the first 1560 bytes), and the summary of them
 *  kept in every cs_rec (dgn_hdr_info).
 *
 *  Header block, offsets from the start of the file (the settings element,
 *  type 9, is the file's first element):
 *     0  u16     element header: bits 6-7 the dimension code, 3 = 3-D;
 *                type in bits 8-14, must be 9
 *     2  u16     words to follow: at least 766
 *  1112  i32     sub-units per master unit, middle-endian (high word first)
 *  1116  i32     design units (UORs) per sub-unit, middle-endian
 *  1120  char[2] master-unit label ("ft", "m" NUL, "DG", ...)
 *  1188  i16     a header word kept in the summary, read by nothing
 *  1240  D-float global origin X, Y, Z in UORs (1240, 1248, 1256)
 *  1286  i16     a header word kept in the summary, read by nothing
 *
 *  A header is refused, and nothing is written to the caller's outputs,
 *  when the file cannot be read (QOR_E_DGN_READ), ends before 1560 bytes
 *  (QOR_E_DGN_SHORT), does not begin with a settings element of at least
 *  766 words (QOR_E_DGN_NO_SETTINGS), or holds sub-units or UORs per
 *  sub-unit that are not above 0 (QOR_E_DGN_WORKING_UNITS).
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/dgn_hdr_info.h"
#include "qor/status_dgn.h"

inline constexpr std::size_t DGN_HEADER_BLOCK_SIZE = 1560;
inline constexpr std::size_t DGN_SETTINGS_WORDS = 766;
inline constexpr std::int16_t DGN_DIM_3D = 3;
inline constexpr std::size_t DGN_LABEL_SIZE = 3;  // two characters and a NUL

// The header values as QORread_dgn_header gives them.
struct dgn_hdr_values {
  std::int32_t sub_per_master;  // sub-units per master unit, above 0
  std::int32_t uor_per_sub;     // UORs per sub-unit, above 0
  char master_label[2];         // as stored, not terminated
  double global_origin[3];      // X, Y, Z in UORs
  std::int16_t word_1188;
  std::int16_t word_1286;
  std::int16_t dim_code;        // bits 6-7 of word 0: 3 = 3-D
};

// Decodes a header block (the first bytes of a design file).
void QORparse_dgn_header(std::span<const unsigned char> block, dgn_hdr_values* values,
                         qor_status* status);

// Reads and decodes the header block of the design file at path.
void QORread_dgn_header(const char* path, dgn_hdr_values* values, qor_status* status);

// The unit code of a master-unit label: the 1-based index of the linear
// unit of that name (label and a terminator, exact, case-sensitive), else
// the fixed list ("M " "m " 1, "CM" "cm" 2, "KM" "km" 3, "IN" "in" 4,
// "FT" "ft" 5, "KF" "kf" 6, "MI" "mi" 7, "NM" "nm" 8, "SI" "si" 9,
// "SF" "sf" 10, "SK" "sk" 11, "DG" "dg" 0), else 1 with *known false.
void QORdgn_label_to_code(const char label[2], std::int16_t* code, bool* known);

// The working units, label (3 bytes: two characters and a NUL), unit code
// and header summary of the design file at path. A label the code cannot
// place answers the notice QOR_W_DGN_LABEL_UNKNOWN (code 1), except the
// one-letter labels "M" and "m", which are code 1 silently. info's first
// word is left as it is.
void QORget_dgn_units(const char* path, std::int32_t* sub_per_master, std::int32_t* uor_per_sub,
                      char* label, std::int16_t* code, dgn_hdr_info* info, qor_status* status);

// The same for the design file of the active-file record, without the
// notice; QOR_E_NO_ACTIVE_FILE when there is none.
void QORget_active_dgn_units(std::int16_t* code, std::int32_t* sub_per_master,
                             std::int32_t* uor_per_sub, qor_status* status);

// The global origin of the active design file, in UORs (Z as stored, also
// in a 2-D file).
void QORget_dgn_global_origin(double* x, double* y, double* z, qor_status* status);

// Exchanges the two 16-bit halves of a 32-bit value.
void QORswap_words(std::int32_t* value);

// Rounds half up to a whole number in 0..4294967294; a negative value or
// NaN gives 0.
double QORround_clamp_u32(double value);
