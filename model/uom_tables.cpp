/*  Units-of-measure tables: loading the unit files and the lookups.
 *
 *  Source: the program's own units tables, four text files of lines
 *  "<name> <factor>", read in the order linear, angular, area, volume.
 *  Each file on its own: a file that cannot be opened is skipped (status
 *  QOR_E_UOM_OPEN, that table as it was); every line that yields a name and a
 *  factor is the next row; a table that reaches its maximum stops its file
 *  with the table's warning (also when the file holds exactly the maximum).
 *  The status is the last failure or warning met, else success.
 *  Deviations:
 *   - Every line that is skipped gets a "file:line: reason" notice
 *     (QORuom_load_error), where a plain "%s %lf" reader skips it silently.
 *   - Lines of the "%s %lf" reader that would make a row but are no unit are
 *     skipped with a notice too: a factor that is not a finite number above 0
 *     (it would divide by zero or turn units inside out), a name longer than
 *     15 characters (it does not fit the row), a line longer than 254
 *     characters (a fixed-buffer reader would read its pieces as lines) or
 *     holding a NUL. Lines whose first word starts with '#' are comments and
 *     skipped without a notice.
 *   - A read error ends that file: its table stays as it was, QOR_E_UOM_OPEN.
 *   Factors are read with std::from_chars, which rounds like "%lf" in the C
 *   locale whatever locale the process runs in; as with "%lf", text after
 *   the number is not looked at.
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

thread_local std::string g_notices;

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

void notice(const std::string& path, long line, const std::string& reason) {
  g_notices += line > 0 ? path + ":" + std::to_string(line) + ": " + reason + "\n"
                        : path + ": " + reason + "\n";
}

// Parses one line (no end of line) as "%s %lf" would. A row: true with its
// name and factor. Not a row: false with *why the notice ("" for blank and
// comment lines, which get none).
bool parse_line(std::string_view text, std::string_view* name, double* factor, const char** why) {
  *why = "";
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  if (i == text.size() || text[i] == '#') return false;
  const std::size_t n0 = i;
  while (i < text.size() && !is_blank(text[i])) ++i;
  *name = text.substr(n0, i - n0);
  while (i < text.size() && is_blank(text[i])) ++i;
  if (i == text.size()) {
    *why = "no factor after the name; line skipped";
    return false;
  }
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+') ++first;
  double v = 0.0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    *why = "factor out of the range of a double; line skipped";
    return false;
  }
  if (ec != std::errc() || end == first) {
    *why = "factor is not a number; line skipped";
    return false;
  }
  if (!std::isfinite(v) || !(v > 0.0)) {
    *why = "factor is not a finite number above 0; line skipped";
    return false;
  }
  if (name->size() > UOM_NAME_SIZE - 1) {
    *why = "unit name longer than 15 characters; line skipped";
    return false;
  }
  *factor = v;
  return true;
}

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads one table into rec: success, the table-full warning, or
// QOR_E_UOM_OPEN with the table as it was.
qor_status load_table(const std::string& folder, const table_def& t, uom_rec& rec) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += t.file;
  std::unique_ptr<std::FILE, file_closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    notice(path, 0, std::string("cannot open: ") + std::strerror(errno) + "; table not loaded");
    return QOR_E_UOM_OPEN;
  }
  uom_entry rows[UOM_LIN_MAX] = {};  // the largest table
  static_assert(UOM_LIN_MAX >= UOM_ANG_MAX && UOM_LIN_MAX >= UOM_AREA_MAX &&
                UOM_LIN_MAX >= UOM_VOL_MAX);
  std::int32_t count = 0;
  std::string line;
  long line_no = 0;
  bool eof = false;
  while (!eof && count < t.max_rows) {
    line.clear();
    int c;
    while ((c = std::fgetc(f.get())) != EOF && c != '\n') {
      if (line.size() == static_cast<std::size_t>(UOM_LINE_MAX) + 1) continue;  // too long: keep
      line.push_back(static_cast<char>(c));                                    // one extra only
    }
    if (c == EOF) {
      if (std::ferror(f.get())) {
        notice(path, line_no + 1, "read error; table not loaded");
        return QOR_E_UOM_OPEN;
      }
      eof = true;
      if (line.empty()) break;
    }
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<std::size_t>(UOM_LINE_MAX)) {
      notice(path, line_no, "line longer than 254 characters; line skipped");
      continue;
    }
    if (line.find('\0') != std::string::npos) {
      notice(path, line_no, "NUL character in the line; line skipped");
      continue;
    }
    std::string_view name;
    double factor = 0.0;
    const char* why = "";
    if (!parse_line(line, &name, &factor, &why)) {
      if (*why) notice(path, line_no, why);
      continue;
    }
    std::memcpy(rows[count].name, name.data(), name.size());
    rows[count].factor = factor;
    ++count;
  }
  std::copy(rows, rows + count, t.rows(rec));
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
  g_notices.clear();
  if (folder == nullptr || rec == nullptr) {
    g_notices = "no folder or record\n";
    *status = QOR_E_UOM_OPEN;
    return;
  }
  qor_status result = QOR_S_SUCCESS;
  for (const table_def& t : kTables) {
    const qor_status st = load_table(folder, t, *rec);
    if (!qor_ok(st) || qor_warning(st)) result = st;
  }
  *status = result;
}

const char* QORuom_load_error() { return g_notices.c_str(); }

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
