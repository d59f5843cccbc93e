/*  Parameter-file library: files of named elements, each an ordered list of
 *  typed parameters, and catalogue tables with row searches.
 *
 *  One file is current at a time: every element, parameter and table
 *  operation works on the file opened last. A file may be opened while
 *  another is open (a catalogue looked up in the middle of a section): it is
 *  current until it is closed, and then the file opened before it is current
 *  again. At most four files are open at once, and never one file twice. The file is read whole at open
 *  and kept in memory; changes reach the disk only through
 *  TAB7K3_PF_close(1), which writes a new file beside the old one, syncs it
 *  and renames it into place (see pf_doc.h for the format and pf_io.h for the
 *  save invariants). TAB7K3_PF_close(0) discards the changes. A file that
 *  does not parse is refused at open; nothing of it is used.
 *
 *  Every operation returns a status (status_pf.h), odd = success. Every copy
 *  into a caller's buffer takes the buffer's size and copies nothing when the
 *  value does not fit (PF_E_SIZE), so no file content can overrun a reader.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qor/status.h"
#include "qor/status_pf.h"

// Value types of a parameter (and of a table column).
inline constexpr std::int32_t PF_TYPE_I32 = 11;
inline constexpr std::int32_t PF_TYPE_TEXT = 13;
inline constexpr std::int32_t PF_TYPE_F64 = 14;
inline constexpr std::int32_t PF_TYPE_I16 = 15;

inline constexpr std::size_t PF_KEY_MAX = 19;   // characters of a key
inline constexpr std::size_t PF_UNIT_MAX = 7;   // characters of a unit word
inline constexpr std::size_t PF_NAME_MAX = 255; // characters of an element or table name

// Position argument of TAB7K3_PF_add_param that appends at the end.
inline constexpr std::int32_t PF_APPEND = 0x7fffffff;
// Kind argument of TAB7K3_PF_create_elem: an element of parameters.
inline constexpr std::int32_t PF_ELEM_PARAMS = 1;

/*  prm_desc: the descriptor of one parameter handed to TAB7K3_PF_add_param.
 *  Layout (little-endian, 64 bytes):
 *    0  i32      value type (11, 13, 14, 15)
 *    4  char[20] key, NUL-terminated, at most 19 characters, case-sensitive
 *   24  char[8]  unit word, NUL-terminated, at most 7 characters (" " = none)
 *   32  i32      reserved, 0
 *   36  value part by type:
 *        15: i16 value at 36, upper limit at 38, lower limit at 40
 *        11: i32 value at 36, upper limit at 40, lower limit at 44
 *        14: i32 15 at 36, f64 value at 40, upper at 48, lower at 56
 *        13: pointer to the NUL-terminated text at 40
 *  The value part is bytes, read and written with memcpy through the helpers
 *  below, because its doubles and pointer sit at offsets a struct of those
 *  members would not give.
 */
struct prm_desc {
  std::int32_t type;
  char key[20];
  char unit[8];
  std::int32_t reserved;
  unsigned char value[28];
};
static_assert(sizeof(prm_desc) == 64);
static_assert(offsetof(prm_desc, type) == 0);
static_assert(offsetof(prm_desc, key) == 4);
static_assert(offsetof(prm_desc, unit) == 24);
static_assert(offsetof(prm_desc, reserved) == 32);
static_assert(offsetof(prm_desc, value) == 36);
static_assert(sizeof(const char*) <= 8, "the text pointer must fit at 40..47");

namespace prm_desc_detail {
template <class T>
inline void put(prm_desc& d, std::size_t offset, T v) {
  std::memcpy(reinterpret_cast<unsigned char*>(&d) + offset, &v, sizeof v);
}
template <class T>
inline T get(const prm_desc& d, std::size_t offset) {
  T v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&d) + offset, sizeof v);
  return v;
}
// Key and unit are cut to their field sizes; the library refuses a key or unit
// that is empty or not terminated, so callers see the cut.
inline void copy_cut(char* dst, std::size_t n, const char* src) {
  std::size_t len = src ? std::strlen(src) : 0;
  if (len > n - 1) len = n - 1;
  if (len) std::memcpy(dst, src, len);
  dst[len] = '\0';
}
inline void head(prm_desc& d, std::int32_t type, const char* key, const char* unit) {
  std::memset(&d, 0, sizeof d);
  d.type = type;
  copy_cut(d.key, sizeof d.key, key);
  copy_cut(d.unit, sizeof d.unit, unit ? unit : " ");
}
}  // namespace prm_desc_detail

inline prm_desc prm_desc_i16(const char* key, const char* unit, std::int16_t value,
                             std::int16_t upper, std::int16_t lower) {
  prm_desc d;
  prm_desc_detail::head(d, PF_TYPE_I16, key, unit);
  prm_desc_detail::put(d, 36, value);
  prm_desc_detail::put(d, 38, upper);
  prm_desc_detail::put(d, 40, lower);
  return d;
}
inline prm_desc prm_desc_i32(const char* key, const char* unit, std::int32_t value,
                             std::int32_t upper, std::int32_t lower) {
  prm_desc d;
  prm_desc_detail::head(d, PF_TYPE_I32, key, unit);
  prm_desc_detail::put(d, 36, value);
  prm_desc_detail::put(d, 40, upper);
  prm_desc_detail::put(d, 44, lower);
  return d;
}
inline prm_desc prm_desc_f64(const char* key, const char* unit, double value, double upper,
                             double lower) {
  prm_desc d;
  prm_desc_detail::head(d, PF_TYPE_F64, key, unit);
  prm_desc_detail::put(d, 36, std::int32_t{15});
  prm_desc_detail::put(d, 40, value);
  prm_desc_detail::put(d, 48, upper);
  prm_desc_detail::put(d, 56, lower);
  return d;
}
// The text is not copied: it must live until TAB7K3_PF_add_param returns.
inline prm_desc prm_desc_text(const char* key, const char* text) {
  prm_desc d;
  prm_desc_detail::head(d, PF_TYPE_TEXT, key, " ");
  prm_desc_detail::put(d, 40, text);
  return d;
}

extern "C" {

// Drops a current file without writing it and resets the library.
qor_status TAB7K3_PF_init();

// Reads the file and makes it current. A file that does not exist gives an
// empty current file and PF_S_CREATED; it is written at the first committed
// close, so an abandoned open leaves nothing behind. PF_E_BAD_FILE: the file
// does not parse (it is not opened); PF_E_ALREADY_OPEN: that file is open
// already, or four files are.
qor_status TAB7K3_PF_open(const char* path);

// commit 1: writes the file when it was changed since the open (PF_E_COMMIT
// when it may not be written or the save failed; the old file is then intact);
// commit 0: discards the changes. The file is no longer current either way.
qor_status TAB7K3_PF_close(std::int32_t commit);

// access := 1 when the current file (or, for a new file, its folder) may be
// written, else 0.
qor_status TAB7K3_PF_inq_file_access(std::int32_t* access);

// Removes the element; PF_E_NO_ELEMENT when it is not there.
qor_status TAB7K3_PF_delete_list(const char* elem_name);

// Creates an empty element (kind PF_ELEM_PARAMS); PF_E_EXISTS when an
// element of that name is there.
qor_status TAB7K3_PF_create_elem(const char* elem_name, const char* description,
                                 std::int32_t kind);

// Adds the parameter before position `position` (0-based; PF_APPEND or any
// position past the end appends). The descriptor's key, unit and type are
// checked; limits are stored as handed, never enforced.
qor_status TAB7K3_PF_add_param(const char* elem_name, const prm_desc* desc,
                               std::int32_t position);

// Copies the key's value: an i16 (dest_size 2) for type 15, an i32 (4) for
// type 11, an f64 (8) for type 14, the text with its NUL (at most dest_size
// bytes) for type 13. PF_E_SIZE when it does not fit; PF_E_NO_KEY,
// PF_E_NO_ELEMENT. On failure the destination is untouched.
qor_status TAB7K3_PF_get_param_value(const char* elem_name, const char* key, void* dest,
                                     std::size_t dest_size);

// The key's value type, the size in bytes of its value (a text with its NUL)
// and its position in the element; each out-pointer may be null.
qor_status TAB7K3_PF_inq_param_size(const char* elem_name, const char* key,
                                    std::int32_t* type, std::int32_t* size,
                                    std::int32_t* position);

// Tables. reset_table selects a table of the current file and starts a walk
// in file order; define_table_search orders the walk by a column (ascending,
// texts bytewise, ties in file order); get_next_row copies the next row and
// answers PF_S_NO_MORE_ROWS after the last. A row is packed as a C struct of
// its columns in order: i16, i32 and f64 naturally aligned, a text column of
// width w as char[w] NUL-padded; row_size must equal the table's row size.
qor_status TAB7K3_PF_reset_table(const char* table);
qor_status TAB7K3_PF_define_table_search(const char* table, const char* column);
qor_status TAB7K3_PF_get_next_row(const char* table, void* row, std::size_t row_size);
qor_status TAB7K3_PF_inq_num_rows(const char* table, std::int32_t* count);
// The first row, from index first_row on in file order, whose column equals
// *value (an i16, i32 or f64 of the column's type, or a NUL-terminated text
// compared exactly): PF_S_SUCCESS and the row; PF_S_NO_MATCH when none.
qor_status TAB7K3_PF_get_row_by_value(const char* table, std::int32_t first_row,
                                      const char* column, const void* value, void* row,
                                      std::size_t row_size);

}  // extern "C"
