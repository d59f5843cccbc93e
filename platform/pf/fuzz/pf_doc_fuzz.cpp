// Fuzz target: the parameter-file text format, and the TAB7K3_PF_ reads of
// a file that opened.
//
// Input: the file text.
// Contracts: a refused text leaves the document empty; an accepted one
// formats to a text that parses back to the same document and formats to
// the same text again; the library opens exactly the texts the parser
// takes, and every read of a parameter or a row fits the buffer its size
// asks for.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "platform/pf/pf.h"
#include "platform/pf/pf_doc.h"

namespace {

bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

bool same_doc(const pf_doc& a, const pf_doc& b) {
  if (a.elements.size() != b.elements.size() || a.tables.size() != b.tables.size()) return false;
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    const pf_element &x = a.elements[i], &y = b.elements[i];
    if (x.name != y.name || x.description != y.description || x.params.size() != y.params.size())
      return false;
    for (std::size_t k = 0; k < x.params.size(); ++k) {
      const pf_param &p = x.params[k], &q = y.params[k];
      if (p.type != q.type || p.key != q.key || p.unit != q.unit || p.i_value != q.i_value ||
          p.i_upper != q.i_upper || p.i_lower != q.i_lower || !same_double(p.d_value, q.d_value) ||
          !same_double(p.d_upper, q.d_upper) || !same_double(p.d_lower, q.d_lower) || p.text != q.text)
        return false;
    }
  }
  for (std::size_t i = 0; i < a.tables.size(); ++i) {
    const pf_table &x = a.tables[i], &y = b.tables[i];
    if (x.name != y.name || x.columns.size() != y.columns.size() || x.rows.size() != y.rows.size() ||
        x.row_size != y.row_size)
      return false;
    for (std::size_t c = 0; c < x.columns.size(); ++c)
      if (x.columns[c].name != y.columns[c].name || x.columns[c].type != y.columns[c].type ||
          x.columns[c].width != y.columns[c].width)
        return false;
    for (std::size_t r = 0; r < x.rows.size(); ++r)
      for (std::size_t c = 0; c < x.columns.size(); ++c) {
        const pf_cell &p = x.rows[r][c], &q = y.rows[r][c];
        if (p.i != q.i || !same_double(p.d, q.d) || p.text != q.text) return false;
      }
  }
  return true;
}

// Reads every parameter and row of the current file through the library.
void read_back(const pf_doc& doc) {
  for (const pf_element& e : doc.elements)
    for (const pf_param& p : e.params) {
      std::int32_t type = 0, size = 0, pos = -1;
      qor_status st = TAB7K3_PF_inq_param_size(e.name.c_str(), p.key.c_str(), &type, &size, &pos);
      QOR_FUZZ_REQUIRE(qor_ok(st), "parameter %s of %s not found (0x%x)", p.key.c_str(), e.name.c_str(), unsigned(st));
      QOR_FUZZ_REQUIRE(size > 0 && size <= 1 << 20, "parameter size %d", int(size));
      std::vector<unsigned char> buf(static_cast<std::size_t>(size) + 1, 0xa5);
      st = TAB7K3_PF_get_param_value(e.name.c_str(), p.key.c_str(), buf.data(), std::size_t(size));
      QOR_FUZZ_REQUIRE(qor_ok(st), "value of %s does not fit its own size", p.key.c_str());
      QOR_FUZZ_REQUIRE(buf[std::size_t(size)] == 0xa5, "value of %s overran its size", p.key.c_str());
      if (size > 1) {
        st = TAB7K3_PF_get_param_value(e.name.c_str(), p.key.c_str(), buf.data(), std::size_t(size) - 1);
        QOR_FUZZ_REQUIRE(st == PF_E_SIZE, "a short buffer was accepted (0x%x)", unsigned(st));
      }
    }
  for (const pf_table& t : doc.tables) {
    if (!qor_ok(TAB7K3_PF_reset_table(t.name.c_str()))) continue;
    std::int32_t count = -1;
    QOR_FUZZ_REQUIRE(qor_ok(TAB7K3_PF_inq_num_rows(t.name.c_str(), &count)) &&
                         count == static_cast<std::int32_t>(t.rows.size()),
                     "row count %d of %zu", int(count), t.rows.size());
    if (!t.columns.empty())
      TAB7K3_PF_define_table_search(t.name.c_str(), t.columns.back().name.c_str());
    std::vector<unsigned char> row(t.row_size + 1, 0xa5);
    std::size_t got = 0;
    while (TAB7K3_PF_get_next_row(t.name.c_str(), row.data(), t.row_size) == PF_S_SUCCESS) ++got;
    QOR_FUZZ_REQUIRE(got == t.rows.size(), "walked %zu of %zu rows", got, t.rows.size());
    QOR_FUZZ_REQUIRE(row[t.row_size] == 0xa5, "row overran its size");
    if (!t.rows.empty() && !t.columns.empty()) {
      // The first row's first cell finds a row.
      const pf_column& c = t.columns.front();
      const pf_cell& cell = t.rows.front().front();
      std::int16_t i16 = static_cast<std::int16_t>(cell.i);
      std::int32_t i32 = static_cast<std::int32_t>(cell.i);
      const void* value = c.type == PF_TYPE_I16   ? static_cast<const void*>(&i16)
                          : c.type == PF_TYPE_I32 ? static_cast<const void*>(&i32)
                          : c.type == PF_TYPE_F64 ? static_cast<const void*>(&cell.d)
                                                  : static_cast<const void*>(cell.text.c_str());
      const qor_status st =
          TAB7K3_PF_get_row_by_value(t.name.c_str(), 0, c.name.c_str(), value, row.data(), t.row_size);
      QOR_FUZZ_REQUIRE(st == PF_S_SUCCESS || (c.type == PF_TYPE_F64 && std::isnan(cell.d)),
                       "the first row's own value finds no row (0x%x)", unsigned(st));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pf_doc doc;
  std::string diag;
  const qor_status st = PFparse_doc(text, doc, &diag);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(doc.elements.empty() && doc.tables.empty(), "a refused file left a document");
    QOR_FUZZ_REQUIRE(!diag.empty(), "a refused file without a reason");
  } else {
    const std::string once = PFformat_doc(doc);
    pf_doc again;
    QOR_FUZZ_REQUIRE(qor_ok(PFparse_doc(once, again, &diag)), "formatted text refused: %s", diag.c_str());
    QOR_FUZZ_REQUIRE(same_doc(doc, again), "the formatted text reads as another document");
    QOR_FUZZ_REQUIRE(PFformat_doc(again) == once, "formatting is not stable");
  }

  // The library on the same text as a file.
  TAB7K3_PF_init();
  const std::string path = qor_fuzz_write("fuzz.pf", data, size);
  const qor_status open = TAB7K3_PF_open(path.c_str());
  QOR_FUZZ_REQUIRE(qor_ok(open) == qor_ok(st), "open 0x%x, parse 0x%x", unsigned(open), unsigned(st));
  if (qor_ok(open)) {
    read_back(doc);
    TAB7K3_PF_close(0);
  }
  return 0;
}
