/*  Parameter-file document: the in-memory form of one parameter file, its
 *  text format, and whole-file load and save. The TAB7K3_PF_ operations work
 *  on one current document; the coordinate-geometry library reads its
 *  catalogues through PFload_doc and the table helpers, without touching the
 *  current file (the program may hold one open while it asks a catalogue).
 *
 *  File format (UTF-8 text, one record a line, fields separated by one TAB):
 *
 *    qor-pf<TAB>1                                  first record, the version
 *    element<TAB>name<TAB>description
 *    param<TAB>i16|i32<TAB>key<TAB>unit<TAB>value<TAB>upper<TAB>lower
 *    param<TAB>f64<TAB>key<TAB>unit<TAB>value<TAB>upper<TAB>lower
 *    param<TAB>text<TAB>key<TAB>unit<TAB>value
 *    end                                           closes the element
 *    table<TAB>name
 *    column<TAB>name<TAB>i16|i32|f64               or
 *    column<TAB>name<TAB>text<TAB>width            width of the char[] incl. NUL
 *    row<TAB>value<TAB>value...                    one value per column
 *    end                                           closes the table
 *    end-of-file                                   last record: a file cut short
 *                                                  anywhere is refused
 *
 *  Lines that are empty or begin with '#' are comments (the library does not
 *  keep them when it rewrites a file). A trailing CR is ignored. Inside a
 *  field, \\ \t \n \r stand for a backslash, TAB, newline and CR; any other
 *  backslash sequence is an error. Integers are decimal; doubles are written
 *  with 17 significant digits (%.17g, "inf", "-inf", "nan"), so they read
 *  back bit for bit.
 *
 *  A file is refused whole (PF_E_BAD_FILE) for: a missing or unknown header
 *  or trailer, an unknown record or value type, a wrong field count, a
 *  number that does not parse whole or exceeds its type, a key over 19 or a
 *  unit over 7 characters or an empty one, an empty or over-long name, a
 *  duplicate element, table, key or column, a record outside its block, a
 *  text cell longer than its column allows, or anything after the trailer.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qor/status.h"

struct pf_param {
  std::int32_t type = 0;   // PF_TYPE_I16, _I32, _F64, _TEXT
  std::string key;         // 1..19 characters
  std::string unit;        // 1..7 characters; " " = no unit
  std::int32_t i_value = 0, i_upper = 0, i_lower = 0;  // types 15 and 11
  double d_value = 0, d_upper = 0, d_lower = 0;        // type 14
  std::string text;                                    // type 13
};

struct pf_element {
  std::string name;
  std::string description;
  std::vector<pf_param> params;  // in file order
};

struct pf_column {
  std::string name;
  std::int32_t type = 0;    // PF_TYPE_I16, _I32, _F64, _TEXT
  std::uint32_t width = 0;  // bytes in the packed row (text: char[width], NUL included)
  std::uint32_t offset = 0; // offset in the packed row
};

struct pf_cell {
  std::int64_t i = 0;  // i16, i32
  double d = 0;        // f64
  std::string text;    // text
};

struct pf_table {
  std::string name;
  std::vector<pf_column> columns;
  std::vector<std::vector<pf_cell>> rows;  // one cell per column
  std::uint32_t row_size = 0;              // packed row size
};

struct pf_doc {
  std::vector<pf_element> elements;
  std::vector<pf_table> tables;
};

inline constexpr std::size_t PF_MAX_COLUMNS = 64;
inline constexpr std::uint32_t PF_MAX_TEXT_WIDTH = 4096;
inline constexpr std::size_t PF_MAX_FILE_BYTES = 64u << 20;

// Parses a whole file. On failure doc is left empty and diag (when given)
// holds "line N: reason".
qor_status PFparse_doc(std::string_view text, pf_doc& doc, std::string* diag);
// The file text of a document (always parses back to the same document).
std::string PFformat_doc(const pf_doc& doc);

// Reads and parses a file. PF_E_OPEN_FAILED with *missing = true when the
// file does not exist (its folder does), PF_E_OPEN_FAILED otherwise for a
// file that cannot be read, PF_E_BAD_FILE for one that does not parse.
qor_status PFload_doc(const char* path, pf_doc& doc, bool* missing, std::string* diag);
// Writes the document over the file at path atomically (pf_io.h).
qor_status PFsave_doc(const char* path, const pf_doc& doc);

// Lookups; null or -1 when absent.
pf_element* PFfind_element(pf_doc& doc, std::string_view name);
const pf_table* PFfind_table(const pf_doc& doc, std::string_view name);
int PFfind_column(const pf_table& table, std::string_view name);

// Lays out a table's columns (offsets, row size); false when a column type
// or width is not allowed.
bool PFlayout_table(pf_table& table);
// Packs row `row` of the table into out (table.row_size bytes).
void PFpack_row(const pf_table& table, std::size_t row, void* out);

// Checks for names, keys and unit words.
bool PFvalid_key(std::string_view key);
bool PFvalid_unit(std::string_view unit);
bool PFvalid_name(std::string_view name);
