/*  Units-of-measure tables: loading the unit files and the lookups.
 *
 *  Source: the program's own units tables, four text files "<name> <factor>".
 *  Deviations: the files are checked line by line and loaded all or nothing.
 *    A line that is not a name and a factor, a factor that is not finite and
 *    positive, a name given twice in one file or more rows than the table
 *    holds refuses the whole load with a status and a "file:line" diagnostic,
 *    where a plain "%s %lf" reader would skip the line or stop quietly and
 *    leave a table that silently lacks units; a missing file likewise leaves
 *    the record untouched instead of loading the other tables. Factors are
 *    read with std::from_chars, which rounds like "%lf" in the C locale
 *    whatever locale the process runs in.
 *  Domain: lines of at most 254 characters, names of at most 15.
 */
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "model/live_records.h"
#include "model/uom.h"

namespace {

thread_local std::string g_load_error;

struct table_def {
  const char* file;
  std::int32_t max_rows;
  qor_status full_warning;
  std::int32_t uom_rec::*count;
  uom_entry* (*rows)(uom_rec&);
};

constexpr table_def kTables[] = {
    {UOM_FILE_LIN, UOM_LIN_MAX, QOR_W_UOM_LIN_FULL, &uom_rec::lin_count,
     [](uom_rec& r) -> uom_entry* { return r.lin; }},
    {UOM_FILE_ANG, UOM_ANG_MAX, QOR_W_UOM_ANG_FULL, &uom_rec::ang_count,
     [](uom_rec& r) -> uom_entry* { return r.ang; }},
    {UOM_FILE_AREA, UOM_AREA_MAX, QOR_W_UOM_AREA_FULL, &uom_rec::area_count,
     [](uom_rec& r) -> uom_entry* { return r.area; }},
    {UOM_FILE_VOL, UOM_VOL_MAX, QOR_W_UOM_VOL_FULL, &uom_rec::vol_count,
     [](uom_rec& r) -> uom_entry* { return r.vol; }},
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

qor_status fail(const std::string& path, long line, qor_status code, const char* reason) {
  g_load_error = line > 0 ? path + ":" + std::to_string(line) + ": " + reason
                         : path + ": " + reason;
  return code;
}

// Parses one line (no end of line). Returns success with *is_row false for
// blank and comment lines.
qor_status parse_line(std::string_view text, const std::string& path, long line_no, bool* is_row,
                      std::string_view* name, double* factor) {
  *is_row = false;
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  if (i == text.size() || text[i] == '#') return QOR_S_SUCCESS;
  std::size_t n0 = i;
  while (i < text.size() && !is_blank(text[i])) ++i;
  *name = text.substr(n0, i - n0);
  if (name->size() > UOM_NAME_SIZE - 1)
    return fail(path, line_no, QOR_E_UOM_BAD_LINE, "unit name longer than 15 characters");
  while (i < text.size() && is_blank(text[i])) ++i;
  if (i == text.size()) return fail(path, line_no, QOR_E_UOM_BAD_LINE, "no factor after the name");
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  double v = 0.0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range)
    return fail(path, line_no, QOR_E_UOM_BAD_FACTOR, "factor out of the range of a double");
  if (ec != std::errc() || end == first)
    return fail(path, line_no, QOR_E_UOM_BAD_LINE, "factor is not a number");
  for (const char* p = end; p < last; ++p)
    if (!is_blank(*p)) return fail(path, line_no, QOR_E_UOM_BAD_LINE, "text after the factor");
  if (!std::isfinite(v) || !(v > 0.0))
    return fail(path, line_no, QOR_E_UOM_BAD_FACTOR, "factor is not a finite number above 0");
  *factor = v;
  *is_row = true;
  return QOR_S_SUCCESS;
}

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads one table into rec. Returns a failure, a table-full warning or success.
qor_status load_table(const std::string& folder, const table_def& t, uom_rec& rec) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += t.file;
  std::unique_ptr<std::FILE, file_closer> f(std::fopen(path.c_str(), "rb"));
  if (!f)
    return fail(path, 0, QOR_E_UOM_OPEN, (std::string("cannot open: ") + std::strerror(errno)).c_str());

  uom_entry* rows = t.rows(rec);
  std::int32_t count = 0;
  std::string line;
  long line_no = 0;
  bool eof = false;
  while (!eof) {
    line.clear();
    int c;
    while ((c = std::fgetc(f.get())) != EOF && c != '\n') {
      if (line.size() == static_cast<std::size_t>(UOM_LINE_MAX) + 1) continue;  // too long: keep
      line.push_back(static_cast<char>(c));                                    // one extra only
    }
    if (c == EOF) {
      if (std::ferror(f.get())) return fail(path, line_no + 1, QOR_E_UOM_OPEN, "read error");
      eof = true;
      if (line.empty()) break;
    }
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<std::size_t>(UOM_LINE_MAX))
      return fail(path, line_no, QOR_E_UOM_BAD_LINE, "line longer than 254 characters");
    if (line.find('\0') != std::string::npos)
      return fail(path, line_no, QOR_E_UOM_BAD_LINE, "NUL character in the line");
    bool is_row = false;
    std::string_view name;
    double factor = 0.0;
    qor_status st = parse_line(line, path, line_no, &is_row, &name, &factor);
    if (!qor_ok(st)) return st;
    if (!is_row) continue;
    if (count == t.max_rows)
      return fail(path, line_no, QOR_E_UOM_TOO_MANY,
                  ("more rows than the table holds (" + std::to_string(t.max_rows) + ")").c_str());
    for (std::int32_t r = 0; r < count; ++r)
      if (name == rows[r].name)
        return fail(path, line_no, QOR_E_UOM_DUPLICATE,
                    ("unit name \"" + std::string(name) + "\" given twice").c_str());
    std::memset(rows[count].name, 0, sizeof rows[count].name);
    std::memcpy(rows[count].name, name.data(), name.size());
    rows[count].factor = factor;
    ++count;
  }
  rec.*t.count = count;
  return count == t.max_rows ? t.full_warning : QOR_S_SUCCESS;
}

// The table of a kind in the live record, or null.
struct live_table {
  const uom_entry* rows;
  std::int32_t count;
};

void find_unit(const live_table& t, std::int16_t base, std::int16_t mode, std::int16_t* index,
               char* name, double* factor, qor_status* status) {
  *status = QOR_E_NOT_APPLICABLE;
  if (t.rows == nullptr) return;
  std::int32_t count = std::max<std::int32_t>(t.count, 0);
  if (mode == UOM_BY_NAME) {
    if (name == nullptr) return;
    std::string_view want(name, ::strnlen(name, UOM_NAME_SIZE));
    if (want.size() == UOM_NAME_SIZE) return;  // longer than any row name
    for (std::int32_t r = 0; r < count; ++r) {
      std::string_view have(t.rows[r].name, ::strnlen(t.rows[r].name, UOM_NAME_SIZE - 1));
      if (have == want) {
        if (index != nullptr) *index = static_cast<std::int16_t>(r + base);
        if (factor != nullptr) *factor = t.rows[r].factor;
        *status = QOR_S_SUCCESS;
        return;
      }
    }
    return;
  }
  if (index == nullptr) return;
  std::int32_t r = static_cast<std::int32_t>(*index) - base;
  if (r < 0 || r >= count) return;
  if (name != nullptr) {
    std::size_t n = ::strnlen(t.rows[r].name, UOM_NAME_SIZE - 1);
    std::memcpy(name, t.rows[r].name, n);
    name[n] = '\0';
  }
  if (factor != nullptr) *factor = t.rows[r].factor;
  *status = QOR_S_SUCCESS;
}

}  // namespace

void QORload_uom_tables_from(const char* folder, uom_rec* rec, qor_status* status) {
  g_load_error.clear();
  if (folder == nullptr || rec == nullptr) {
    g_load_error = "no folder or record";
    *status = QOR_E_UOM_OPEN;
    return;
  }
  uom_rec fresh{};
  qor_status result = QOR_S_SUCCESS;
  for (const table_def& t : kTables) {
    qor_status st = load_table(folder, t, fresh);
    if (!qor_ok(st)) {
      *status = st;
      return;
    }
    if (qor_warning(st)) result = st;
  }
  *rec = fresh;
  *status = result;
}

const char* QORuom_load_error() { return g_load_error.c_str(); }

void QORfind_lin_unit(std::int16_t mode, std::int16_t* index, char* name, double* factor,
                      qor_status* status) {
  live_table t{QORunits ? QORunits->lin : nullptr,
               QORunits ? std::min(QORunits->lin_count, UOM_LIN_MAX) : 0};
  find_unit(t, 1, mode, index, name, factor, status);
}

void QORfind_ang_unit(std::int16_t mode, std::int16_t* index, char* name, double* factor,
                      qor_status* status) {
  live_table t{QORunits ? QORunits->ang : nullptr,
               QORunits ? std::min(QORunits->ang_count, UOM_ANG_MAX) : 0};
  find_unit(t, 0, mode, index, name, factor, status);
}

void QORfind_area_unit(std::int16_t mode, std::int16_t* index, char* name, double* factor,
                       qor_status* status) {
  live_table t{QORunits ? QORunits->area : nullptr,
               QORunits ? std::min(QORunits->area_count, UOM_AREA_MAX) : 0};
  find_unit(t, 0, mode, index, name, factor, status);
}

void QORfind_vol_unit(std::int16_t mode, std::int16_t* index, char* name, double* factor,
                      qor_status* status) {
  live_table t{QORunits ? QORunits->vol : nullptr,
               QORunits ? std::min(QORunits->vol_count, UOM_VOL_MAX) : 0};
  find_unit(t, 0, mode, index, name, factor, status);
}
