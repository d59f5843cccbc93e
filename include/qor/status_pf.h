/*  Status codes of the parameter-file library (facility 0x960).
 *
 *  The codes 0x9608009, 0x9608013, 0x960801b, 0x9608062, 0x9608092,
 *  0x960809a and 0x96080ea are the ones the program tests by value; the
 *  others are the library's own. Odd = success (a warning when bit 1 is set
 *  too), even = failure.
 */
#pragma once

#include "qor/status.h"

// Plain success.
inline constexpr qor_status PF_S_SUCCESS = 0x9608009u;
// Open: the file did not exist; an empty file is current and appears on disk
// at the first committed close.
inline constexpr qor_status PF_S_CREATED = 0x9608013u;
// Table walk: no row is left.
inline constexpr qor_status PF_S_NO_MORE_ROWS = 0x960801bu;
// Row search by value: no row holds the value (a notice, not a row).
inline constexpr qor_status PF_S_NO_MATCH = qor_make_code(QOR_FAC_PF, 4, 3);

// No file is current (open was not called, or the file was closed).
inline constexpr qor_status PF_E_NOT_OPEN = qor_make_code(QOR_FAC_PF, 5, 2);
// Open while another file is current: only one file at a time.
inline constexpr qor_status PF_E_ALREADY_OPEN = qor_make_code(QOR_FAC_PF, 6, 2);
// The file exists but cannot be read (permissions, not a regular file, I/O
// error, too large), or its folder does not exist.
inline constexpr qor_status PF_E_OPEN_FAILED = qor_make_code(QOR_FAC_PF, 7, 2);
// The file does not parse; nothing of it is used.
inline constexpr qor_status PF_E_BAD_FILE = qor_make_code(QOR_FAC_PF, 8, 2);
// An element, table, key or column of that name exists already.
inline constexpr qor_status PF_E_EXISTS = qor_make_code(QOR_FAC_PF, 9, 2);
// A name, key or unit word that is empty, too long or not terminated.
inline constexpr qor_status PF_E_BAD_NAME = qor_make_code(QOR_FAC_PF, 10, 2);
// A value type other than 11, 13, 14, 15 (or a column type the caller's
// value cannot be compared with).
inline constexpr qor_status PF_E_BAD_TYPE = qor_make_code(QOR_FAC_PF, 11, 2);
// The element is not in the file.
inline constexpr qor_status PF_E_NO_ELEMENT = 0x9608062u;
// The table is not in the file, or was not selected with reset_table.
inline constexpr qor_status PF_E_NO_TABLE = qor_make_code(QOR_FAC_PF, 13, 2);
// The column is not in the table.
inline constexpr qor_status PF_E_NO_COLUMN = qor_make_code(QOR_FAC_PF, 14, 2);
// A null pointer or an argument outside its range.
inline constexpr qor_status PF_E_BAD_ARGUMENT = qor_make_code(QOR_FAC_PF, 16, 2);
// No memory.
inline constexpr qor_status PF_E_NO_MEMORY = qor_make_code(QOR_FAC_PF, 17, 2);
// The destination's size does not fit the value (a text longer than the
// buffer, a number of another width) or the table's row: nothing is copied.
inline constexpr qor_status PF_E_SIZE = 0x9608092u;
// The key is not in the element.
inline constexpr qor_status PF_E_NO_KEY = 0x960809au;
// The commit was refused: the file may not be written, or writing, syncing
// or renaming the new file failed. The file on disk is as it was.
inline constexpr qor_status PF_E_COMMIT = 0x96080eau;

static_assert(PF_S_SUCCESS == qor_make_code(QOR_FAC_PF, 1, 1));
static_assert(PF_S_CREATED == qor_make_code(QOR_FAC_PF, 2, 3));
static_assert(PF_S_NO_MORE_ROWS == qor_make_code(QOR_FAC_PF, 3, 3));
static_assert(PF_E_NO_ELEMENT == qor_make_code(QOR_FAC_PF, 12, 2));
static_assert(PF_E_SIZE == qor_make_code(QOR_FAC_PF, 18, 2));
static_assert(PF_E_NO_KEY == qor_make_code(QOR_FAC_PF, 19, 2));
static_assert(PF_E_COMMIT == qor_make_code(QOR_FAC_PF, 29, 2));
