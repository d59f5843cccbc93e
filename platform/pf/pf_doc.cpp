/*  Parameter-file document: parsing and formatting of the text format
 *  (described in pf_doc.h), table layout and row packing.
 */
#include "platform/pf/pf_doc.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <set>

#include "platform/pf/pf.h"

namespace {

constexpr std::string_view kHeader = "qor-pf";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kTrailer = "end-of-file";

struct type_word {
  std::int32_t type;
  std::string_view word;
};
constexpr type_word kTypeWords[] = {
    {PF_TYPE_I16, "i16"}, {PF_TYPE_I32, "i32"}, {PF_TYPE_F64, "f64"}, {PF_TYPE_TEXT, "text"}};

std::string_view word_of(std::int32_t type) {
  for (const auto& t : kTypeWords)
    if (t.type == type) return t.word;
  return {};
}
std::int32_t type_of(std::string_view word) {
  for (const auto& t : kTypeWords)
    if (t.word == word) return t.type;
  return 0;
}

// Field escapes: backslash, TAB, newline and CR, the characters that would
// break the line-and-TAB structure.
void escape_into(std::string& out, std::string_view s) {
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}
bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\0') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == s.size()) return false;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

void put_int(std::string& out, std::int64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
// 17 significant digits round-trip every double; to_chars is locale-free.
void put_double(std::string& out, double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
  out.append(buf, r.ptr);
}

bool parse_int(std::string_view s, std::int64_t lo, std::int64_t hi, std::int64_t& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  if (*b == '+') return false;
  auto r = std::from_chars(b, b + s.size(), v);
  return r.ec == std::errc() && r.ptr == b + s.size() && v >= lo && v <= hi;
}
bool parse_double(std::string_view s, double& v) {
  if (s.empty() || s[0] == '+') return false;
  const char* b = s.data();
  auto r = std::from_chars(b, b + s.size(), v, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == b + s.size();
}

bool int_range(std::int32_t type, std::int64_t& lo, std::int64_t& hi) {
  if (type == PF_TYPE_I16) {
    lo = std::numeric_limits<std::int16_t>::min();
    hi = std::numeric_limits<std::int16_t>::max();
    return true;
  }
  if (type == PF_TYPE_I32) {
    lo = std::numeric_limits<std::int32_t>::min();
    hi = std::numeric_limits<std::int32_t>::max();
    return true;
  }
  return false;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> f;
  std::size_t start = 0;
  for (;;) {
    std::size_t t = line.find('\t', start);
    if (t == std::string_view::npos) {
      f.push_back(line.substr(start));
      return f;
    }
    f.push_back(line.substr(start, t - start));
    start = t + 1;
  }
}

class parser {
 public:
  parser(std::string_view text, pf_doc& doc) : text_(text), doc_(doc) {}

  bool run() {
    enum class state { header, top, element, table, done } st = state::header;
    pf_element* elem = nullptr;
    pf_table* table = nullptr;
    std::set<std::string> elem_names, table_names, keys;
    std::size_t pos = 0;
    while (pos < text_.size()) {
      std::size_t nl = text_.find('\n', pos);
      if (nl == std::string_view::npos) return fail("the last line has no end");
      std::string_view line = text_.substr(pos, nl - pos);
      pos = nl + 1;
      ++line_no_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line[0] == '#') continue;
      auto f = split_tabs(line);
      std::string_view rec = f[0];
      switch (st) {
        case state::header:
          if (f.size() != 2 || rec != kHeader) return fail("not a parameter file");
          if (f[1] != kVersion) return fail("unknown format version");
          st = state::top;
          break;
        case state::top:
          if (rec == "element") {
            if (f.size() != 3) return fail("element: wrong field count");
            pf_element e;
            if (!name_field(f[1], e.name) || !unescape(f[2], e.description))
              return fail("element: bad name or description");
            if (!elem_names.insert(e.name).second) return fail("duplicate element");
            doc_.elements.push_back(std::move(e));
            elem = &doc_.elements.back();
            keys.clear();
            st = state::element;
          } else if (rec == "table") {
            if (f.size() != 2) return fail("table: wrong field count");
            pf_table t;
            if (!name_field(f[1], t.name)) return fail("table: bad name");
            if (!table_names.insert(t.name).second) return fail("duplicate table");
            doc_.tables.push_back(std::move(t));
            table = &doc_.tables.back();
            keys.clear();
            st = state::table;
          } else if (rec == kTrailer && f.size() == 1) {
            st = state::done;
          } else {
            return fail("unknown record");
          }
          break;
        case state::element:
          if (rec == "end" && f.size() == 1) {
            st = state::top;
          } else if (rec == "param") {
            pf_param p;
            if (!param(f, p)) return false;
            if (!keys.insert(p.key).second) return fail("duplicate key");
            elem->params.push_back(std::move(p));
          } else {
            return fail("unknown record in an element");
          }
          break;
        case state::table:
          if (rec == "end" && f.size() == 1) {
            if (table->columns.empty()) return fail("table without columns");
            st = state::top;
          } else if (rec == "column") {
            if (!table->rows.empty()) return fail("column after the first row");
            if (!column(f, *table)) return false;
            if (!keys.insert(table->columns.back().name).second) return fail("duplicate column");
          } else if (rec == "row") {
            if (table->columns.empty()) return fail("row before the columns");
            if (table->rows.empty() && !PFlayout_table(*table)) return fail("row too large");
            if (!row(f, *table)) return false;
          } else {
            return fail("unknown record in a table");
          }
          break;
        case state::done:
          return fail("text after end-of-file");
      }
    }
    if (st != state::done) return fail("file ends before end-of-file: truncated");
    for (auto& t : doc_.tables)
      if (!PFlayout_table(t)) return fail("table too large");
    return true;
  }

  const std::string& diag() const { return diag_; }

 private:
  bool fail(std::string_view why) {
    diag_ = "line " + std::to_string(line_no_) + ": " + std::string(why);
    return false;
  }
  bool name_field(std::string_view raw, std::string& out) {
    return unescape(raw, out) && PFvalid_name(out);
  }

  bool param(const std::vector<std::string_view>& f, pf_param& p) {
    if (f.size() < 2) return fail("param: wrong field count");
    p.type = type_of(f[1]);
    if (p.type == 0) return fail("param: unknown value type");
    const std::size_t want = p.type == PF_TYPE_TEXT ? 5 : 7;
    if (f.size() != want) return fail("param: wrong field count");
    if (!unescape(f[2], p.key) || !PFvalid_key(p.key)) return fail("param: bad key");
    if (!unescape(f[3], p.unit) || !PFvalid_unit(p.unit)) return fail("param: bad unit word");
    std::int64_t lo, hi;
    if (int_range(p.type, lo, hi)) {
      std::int64_t v, u, l;
      if (!parse_int(f[4], lo, hi, v) || !parse_int(f[5], lo, hi, u) ||
          !parse_int(f[6], lo, hi, l))
        return fail("param: bad integer");
      p.i_value = static_cast<std::int32_t>(v);
      p.i_upper = static_cast<std::int32_t>(u);
      p.i_lower = static_cast<std::int32_t>(l);
    } else if (p.type == PF_TYPE_F64) {
      if (!parse_double(f[4], p.d_value) || !parse_double(f[5], p.d_upper) ||
          !parse_double(f[6], p.d_lower))
        return fail("param: bad number");
    } else if (!unescape(f[4], p.text)) {
      return fail("param: bad text");
    }
    return true;
  }

  bool column(const std::vector<std::string_view>& f, pf_table& t) {
    if (t.columns.size() >= PF_MAX_COLUMNS) return fail("too many columns");
    if (f.size() < 3) return fail("column: wrong field count");
    pf_column c;
    if (!unescape(f[1], c.name) || !PFvalid_name(c.name)) return fail("column: bad name");
    c.type = type_of(f[2]);
    if (c.type == 0) return fail("column: unknown type");
    if (c.type == PF_TYPE_TEXT) {
      std::int64_t w;
      if (f.size() != 4 || !parse_int(f[3], 2, PF_MAX_TEXT_WIDTH, w))
        return fail("column: bad text width");
      c.width = static_cast<std::uint32_t>(w);
    } else if (f.size() != 3) {
      return fail("column: wrong field count");
    }
    t.columns.push_back(std::move(c));
    return true;
  }

  bool row(const std::vector<std::string_view>& f, pf_table& t) {
    if (f.size() != t.columns.size() + 1) return fail("row: wrong field count");
    std::vector<pf_cell> cells(t.columns.size());
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
      const pf_column& c = t.columns[i];
      pf_cell& cell = cells[i];
      std::int64_t lo, hi;
      if (int_range(c.type, lo, hi)) {
        if (!parse_int(f[i + 1], lo, hi, cell.i)) return fail("row: bad integer");
      } else if (c.type == PF_TYPE_F64) {
        if (!parse_double(f[i + 1], cell.d)) return fail("row: bad number");
      } else {
        if (!unescape(f[i + 1], cell.text)) return fail("row: bad text");
        if (cell.text.size() + 1 > c.width) return fail("row: text longer than its column");
        if (cell.text.find('\0') != std::string::npos) return fail("row: bad text");
      }
    }
    t.rows.push_back(std::move(cells));
    return true;
  }

  std::string_view text_;
  pf_doc& doc_;
  std::size_t line_no_ = 0;
  std::string diag_;
};

}  // namespace

bool PFvalid_key(std::string_view key) {
  return !key.empty() && key.size() <= PF_KEY_MAX && key.find('\0') == std::string_view::npos;
}
bool PFvalid_unit(std::string_view unit) {
  return !unit.empty() && unit.size() <= PF_UNIT_MAX && unit.find('\0') == std::string_view::npos;
}
bool PFvalid_name(std::string_view name) {
  return !name.empty() && name.size() <= PF_NAME_MAX && name.find('\0') == std::string_view::npos;
}

qor_status PFparse_doc(std::string_view text, pf_doc& doc, std::string* diag) {
  pf_doc parsed;
  parser p(text, parsed);
  bool ok;
  try {
    ok = p.run();
  } catch (const std::bad_alloc&) {
    if (diag) *diag = "no memory";
    doc = pf_doc{};
    return PF_E_NO_MEMORY;
  }
  if (!ok) {
    if (diag) *diag = p.diag();
    doc = pf_doc{};
    return PF_E_BAD_FILE;
  }
  doc = std::move(parsed);
  return PF_S_SUCCESS;
}

std::string PFformat_doc(const pf_doc& doc) {
  std::string out;
  out += kHeader;
  out += '\t';
  out += kVersion;
  out += '\n';
  for (const auto& e : doc.elements) {
    out += "element\t";
    escape_into(out, e.name);
    out += '\t';
    escape_into(out, e.description);
    out += '\n';
    for (const auto& p : e.params) {
      out += "param\t";
      out += word_of(p.type);
      out += '\t';
      escape_into(out, p.key);
      out += '\t';
      escape_into(out, p.unit);
      out += '\t';
      if (p.type == PF_TYPE_TEXT) {
        escape_into(out, p.text);
      } else if (p.type == PF_TYPE_F64) {
        put_double(out, p.d_value);
        out += '\t';
        put_double(out, p.d_upper);
        out += '\t';
        put_double(out, p.d_lower);
      } else {
        put_int(out, p.i_value);
        out += '\t';
        put_int(out, p.i_upper);
        out += '\t';
        put_int(out, p.i_lower);
      }
      out += '\n';
    }
    out += "end\n";
  }
  for (const auto& t : doc.tables) {
    out += "table\t";
    escape_into(out, t.name);
    out += '\n';
    for (const auto& c : t.columns) {
      out += "column\t";
      escape_into(out, c.name);
      out += '\t';
      out += word_of(c.type);
      if (c.type == PF_TYPE_TEXT) {
        out += '\t';
        put_int(out, c.width);
      }
      out += '\n';
    }
    for (const auto& r : t.rows) {
      out += "row";
      for (std::size_t i = 0; i < t.columns.size(); ++i) {
        out += '\t';
        const pf_column& c = t.columns[i];
        if (c.type == PF_TYPE_TEXT) escape_into(out, r[i].text);
        else if (c.type == PF_TYPE_F64) put_double(out, r[i].d);
        else put_int(out, r[i].i);
      }
      out += '\n';
    }
    out += "end\n";
  }
  out += kTrailer;
  out += '\n';
  return out;
}

pf_element* PFfind_element(pf_doc& doc, std::string_view name) {
  for (auto& e : doc.elements)
    if (e.name == name) return &e;
  return nullptr;
}
const pf_table* PFfind_table(const pf_doc& doc, std::string_view name) {
  for (const auto& t : doc.tables)
    if (t.name == name) return &t;
  return nullptr;
}
int PFfind_column(const pf_table& table, std::string_view name) {
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    if (table.columns[i].name == name) return static_cast<int>(i);
  return -1;
}

// The layout of a C struct of the columns in order: each member at the next
// multiple of its alignment, the size rounded to the largest alignment. This
// gives the catalogue rows of the program (an i32, a char[44] and two f64 make
// 64 bytes; an i32, a char[44] and an i16 make 52).
bool PFlayout_table(pf_table& t) {
  std::uint32_t off = 0, max_align = 1;
  for (auto& c : t.columns) {
    std::uint32_t size, align;
    switch (c.type) {
      case PF_TYPE_I16: size = align = 2; break;
      case PF_TYPE_I32: size = align = 4; break;
      case PF_TYPE_F64: size = align = 8; break;
      case PF_TYPE_TEXT:
        if (c.width < 2 || c.width > PF_MAX_TEXT_WIDTH) return false;
        size = c.width;
        align = 1;
        break;
      default: return false;
    }
    off = (off + align - 1) / align * align;
    c.offset = off;
    if (c.type != PF_TYPE_TEXT) c.width = size;
    off += size;
    max_align = std::max(max_align, align);
  }
  t.row_size = (off + max_align - 1) / max_align * max_align;
  return true;
}

void PFpack_row(const pf_table& t, std::size_t row, void* out) {
  auto* p = static_cast<unsigned char*>(out);
  std::memset(p, 0, t.row_size);
  const auto& cells = t.rows[row];
  for (std::size_t i = 0; i < t.columns.size(); ++i) {
    const pf_column& c = t.columns[i];
    switch (c.type) {
      case PF_TYPE_I16: {
        auto v = static_cast<std::int16_t>(cells[i].i);
        std::memcpy(p + c.offset, &v, sizeof v);
        break;
      }
      case PF_TYPE_I32: {
        auto v = static_cast<std::int32_t>(cells[i].i);
        std::memcpy(p + c.offset, &v, sizeof v);
        break;
      }
      case PF_TYPE_F64: std::memcpy(p + c.offset, &cells[i].d, sizeof(double)); break;
      default:
        // The parser and the writers keep every text below its width.
        std::memcpy(p + c.offset, cells[i].text.data(),
                    std::min<std::size_t>(cells[i].text.size(), c.width - 1));
    }
  }
}
