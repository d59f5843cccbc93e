/*  Catalogues: number, name and class lookups and lists on the .pf
 *  catalogues (layout in cg_cat.h).
 *
 *  Every call reads its catalogue whole with the parameter-file reader
 *  (PFload_doc), checks the table and the columns it needs, answers, and
 *  keeps nothing: a catalogue edited between calls is seen at the next call,
 *  and the parameter-file library's current file is never touched, so the
 *  program may ask a catalogue while it writes a parameter file.
 *
 *  Divisions: the catalogue kinds; loading and checking; the generic lookups;
 *  the entry points by catalogue.
 */
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_datum.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/pf/pf.h"
#include "platform/pf/pf_doc.h"

namespace {

// ---- catalogue kinds ----------------------------------------------------

struct catalogue {
  const char* table;
  const char* num_col;    // i16 or i32, every value within i16
  const char* name_col;   // text, at most name_size bytes with its NUL
  std::uint32_t name_size;
  const char* class_col;  // text of at most CG_CAT_NAME_SIZE bytes, or null
  const char* lists_col;  // i16 or i32 bit set, or null
  qor_status no_number;   // the answer for a number without a row
};

constexpr catalogue kSystem{"system", "cs_num", "cs_name", CG_CAT_NAME_SIZE,
                            "class_name", "lists", CG_E_CAT_NO_NUMBER};
constexpr catalogue kDt{"dt", "dt_num", "dt_name", CG_CAT_NAME_SIZE,
                        "class_name", "lists", CG_E_CAT_NO_ENTRY};
constexpr catalogue kVd{"vertical_datum", "vd_num", "vd_name", CG_CAT_NAME_SIZE,
                        nullptr, nullptr, CG_E_CAT_NO_ENTRY};
constexpr catalogue kUndl{"undulation", "undl_num", "undl_name", CG_CAT_NAME_SIZE,
                          "class_name", nullptr, CG_E_CAT_NO_ENTRY};
constexpr catalogue kMre{"mre", "mre_num", "mre_name", CG_CAT_NAME_SIZE,
                         nullptr, nullptr, CG_E_CAT_NO_ENTRY};
constexpr catalogue kCpx{"cpx", "cpx_num", "cpx_name", CG_CAT_NAME_SIZE,
                         nullptr, nullptr, CG_E_CAT_NO_ENTRY};
constexpr catalogue kSpcs[2] = {
    {"spcs27", "zone", "zone_name", CG_ZONE_NAME_SIZE, nullptr, nullptr, CG_E_CAT_NO_ENTRY},
    {"spcs83", "zone", "zone_name", CG_ZONE_NAME_SIZE, nullptr, nullptr, CG_E_CAT_NO_ENTRY},
};
static_assert(CG_ZONE_NAME_SIZE + sizeof(std::int16_t) == CG_ZONE_ROW_SIZE);
constexpr catalogue kSat{"satellite", "sat_num", "sat_name", CG_CAT_NAME_SIZE,
                         nullptr, nullptr, CG_E_CAT_NO_ENTRY};
constexpr catalogue kMag{"mag_model", "mm_num", "mm_name", CG_CAT_NAME_SIZE,
                         nullptr, nullptr, CG_E_CAT_NO_ENTRY};
static_assert(sizeof(cg_sat_entry::name) == CG_CAT_NAME_SIZE);
static_assert(CG_CAT_NAME_SIZE + sizeof(std::int16_t) <= CG_SAT_ROW_SIZE);

// ---- loading and checking -----------------------------------------------

struct loaded {
  pf_doc doc;
  const pf_table* t = nullptr;
  int num = -1, name = -1, cls = -1, lists = -1;
};

bool int_column(const pf_table& t, int c) {
  return c >= 0 && (t.columns[c].type == PF_TYPE_I16 || t.columns[c].type == PF_TYPE_I32);
}
bool text_column(const pf_table& t, int c, std::uint32_t max_size) {
  return c >= 0 && t.columns[c].type == PF_TYPE_TEXT && t.columns[c].width <= max_size;
}

qor_status load(const char* path, const catalogue& k, loaded& L) {
  if (!path || !*path) return CG_E_BAD_ARGUMENT;
  bool missing = false;
  qor_status s = PFload_doc(path, L.doc, &missing, nullptr);
  if (s == PF_E_NO_MEMORY) return CG_E_NO_MEMORY;
  if (s == PF_E_BAD_FILE) return CG_E_CAT_DAMAGED;
  if (!qor_ok(s)) return CG_E_CAT_MISSING;
  L.t = PFfind_table(L.doc, k.table);
  if (!L.t) return CG_E_CAT_DAMAGED;
  const pf_table& t = *L.t;
  L.num = PFfind_column(t, k.num_col);
  L.name = PFfind_column(t, k.name_col);
  if (!int_column(t, L.num) || !text_column(t, L.name, k.name_size)) return CG_E_CAT_DAMAGED;
  if (k.class_col) {
    L.cls = PFfind_column(t, k.class_col);
    if (!text_column(t, L.cls, CG_CAT_NAME_SIZE)) return CG_E_CAT_DAMAGED;
  }
  if (k.lists_col) {
    L.lists = PFfind_column(t, k.lists_col);
    if (!int_column(t, L.lists)) return CG_E_CAT_DAMAGED;
  }
  // Numbers go out as 16-bit values: a catalogue that holds a wider one is
  // damaged, not silently cut.
  for (const auto& row : t.rows)
    if (row[L.num].i < INT16_MIN || row[L.num].i > INT16_MAX) return CG_E_CAT_DAMAGED;
  return CG_S_SUCCESS;
}

// Runs a lookup with its status, so that no exception leaves an entry point.
template <class F>
void guarded(qor_status* status, F&& f) {
  if (!status) return;
  try {
    *status = f();
  } catch (const std::bad_alloc&) {
    *status = CG_E_NO_MEMORY;
  }
}

// ---- generic lookups ----------------------------------------------------

int row_by_num(const loaded& L, std::int16_t num) {
  for (std::size_t r = 0; r < L.t->rows.size(); ++r)
    if (L.t->rows[r][L.num].i == num) return static_cast<int>(r);
  return -1;
}
int row_by_text(const loaded& L, int col, const char* text) {
  for (std::size_t r = 0; r < L.t->rows.size(); ++r)
    if (L.t->rows[r][col].text == text) return static_cast<int>(r);
  return -1;
}
// The checked column width bounds the text, so the copy fits the caller's
// buffer of the documented size.
void copy_text(const loaded& L, int row, int col, char* out) {
  const std::string& s = L.t->rows[row][col].text;
  std::memcpy(out, s.c_str(), s.size() + 1);
}
bool in_list(const loaded& L, std::size_t row, std::int32_t list) {
  return L.lists < 0 || (L.t->rows[row][L.lists].i & list) != 0;
}

// Number to the text of a column (name or class).
qor_status num_to_text(const catalogue& k, const char* path, std::int16_t num, bool want_class,
                       char* out) {
  if (!out) return CG_E_BAD_ARGUMENT;
  loaded L;
  qor_status s = load(path, k, L);
  if (!qor_ok(s)) return s;
  int r = row_by_num(L, num);
  if (r < 0) return k.no_number;
  copy_text(L, r, want_class ? L.cls : L.name, out);
  return CG_S_SUCCESS;
}

// The text of one column to the number (-1 for an unknown class when asked).
qor_status text_to_num(const catalogue& k, const char* path, const char* text, bool by_class,
                       std::int16_t* num, bool minus_one) {
  if (!text || !num) return CG_E_BAD_ARGUMENT;
  loaded L;
  qor_status s = load(path, k, L);
  if (!qor_ok(s)) return s;
  int r = row_by_text(L, by_class ? L.cls : L.name, text);
  if (r < 0) {
    if (minus_one) *num = -1;
    return CG_E_CAT_NO_ENTRY;
  }
  *num = static_cast<std::int16_t>(L.t->rows[r][L.num].i);
  return CG_S_SUCCESS;
}

// The text of one column to the text of another (class to name, name to class).
qor_status text_to_text(const catalogue& k, const char* path, const char* text, bool by_class,
                        char* out) {
  if (!text || !out) return CG_E_BAD_ARGUMENT;
  loaded L;
  qor_status s = load(path, k, L);
  if (!qor_ok(s)) return s;
  int r = row_by_text(L, by_class ? L.cls : L.name, text);
  if (r < 0) return CG_E_CAT_NO_ENTRY;
  copy_text(L, r, by_class ? L.name : L.cls, out);
  return CG_S_SUCCESS;
}

qor_status count(const catalogue& k, const char* path, std::int32_t list, std::int32_t* n) {
  if (!n) return CG_E_BAD_ARGUMENT;
  loaded L;
  qor_status s = load(path, k, L);
  if (!qor_ok(s)) return s;
  std::int32_t c = 0;
  for (std::size_t r = 0; r < L.t->rows.size(); ++r)
    if (in_list(L, r, list)) ++c;
  *n = c;
  return CG_S_SUCCESS;
}

// Names of the list, `size` bytes each, NUL-padded. With more entries than
// room, the room is filled and the answer is CG_E_CAT_NO_ROOM.
qor_status names(const catalogue& k, const char* path, std::int32_t list, char* out,
                 std::int32_t room, std::size_t size, bool with_num) {
  if (!out || room < 0) return CG_E_BAD_ARGUMENT;
  loaded L;
  qor_status s = load(path, k, L);
  if (!qor_ok(s)) return s;
  std::int32_t n = 0;
  for (std::size_t r = 0; r < L.t->rows.size(); ++r) {
    if (!in_list(L, r, list)) continue;
    if (n == room) return CG_E_CAT_NO_ROOM;
    char* entry = out + static_cast<std::size_t>(n) * size;
    std::memset(entry, 0, size);
    const std::string& name = L.t->rows[r][L.name].text;
    if (with_num) {
      auto zone = static_cast<std::int16_t>(L.t->rows[r][L.num].i);
      std::memcpy(entry, &zone, sizeof zone);
      std::memcpy(entry + sizeof zone, name.data(), name.size());
    } else {
      std::memcpy(entry, name.data(), name.size());
    }
    ++n;
  }
  return CG_S_SUCCESS;
}

// ---- catalogue models: coefficient sets and epochs ----------------------

constexpr double kDeg = 3.14159265358979323846 / 180;

// A column of the given type (a text column of at most max_size bytes), or -1.
int typed_column(const pf_table& t, const char* name, std::int32_t type,
                 std::uint32_t max_size = 0) {
  const int c = PFfind_column(t, name);
  if (c < 0) return -1;
  if (type == PF_TYPE_TEXT) return text_column(t, c, max_size) ? c : -1;
  if (type == PF_TYPE_I32) return int_column(t, c) ? c : -1;
  return t.columns[c].type == type ? c : -1;
}

// Every finite double of a row at the columns given.
template <std::size_t N>
bool read_doubles(const std::vector<pf_cell>& row, const int (&cols)[N], double (&out)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    out[i] = row[cols[i]].d;
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

void copy_name(const std::string& s, char* out, std::size_t size) {
  std::memset(out, 0, size);
  std::memcpy(out, s.data(), s.size());  // the checked column width bounds it
}

// One coefficient set of a table (column "set") in file order: the row
// indices whose set is `name`.
std::vector<std::size_t> set_rows(const pf_table& t, int set_col, const char* name) {
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < t.rows.size(); ++r)
    if (t.rows[r][set_col].text == name) rows.push_back(r);
  return rows;
}

// The n (i, j, c) terms of an MRE set into out (80 doubles, zeroed first).
qor_status mre_set(const pf_table& t, int set_col, int i_col, int j_col, int c_col,
                   const char* name, std::int32_t n, double* out) {
  if (!name || n < 0 || n > CG_MRE_BUF_TERMS) return CG_E_CAT_COEF;
  const auto rows = set_rows(t, set_col, name);
  if (rows.size() != static_cast<std::size_t>(n)) return CG_E_CAT_COEF;
  std::memset(out, 0, CG_COEF_BUF_BYTES);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const auto& row = t.rows[rows[k]];
    const std::int64_t i = row[i_col].i, j = row[j_col].i;
    if (i < 0 || i > CG_MRE_MAX_POWER || j < 0 || j > CG_MRE_MAX_POWER ||
        !std::isfinite(row[c_col].d))
      return CG_E_CAT_COEF;
    out[3 * k] = static_cast<double>(i);
    out[3 * k + 1] = static_cast<double>(j);
    out[3 * k + 2] = row[c_col].d;
  }
  return CG_S_SUCCESS;
}

// The epoch rows of magnetic model num, checked: finite ascending epochs,
// degrees 1..32767, names within the column.
qor_status model_epochs(const loaded& L, std::int16_t num, const pf_table** table,
                        std::vector<std::size_t>* rows, int* cols) {
  const pf_table* t = PFfind_table(L.doc, "mag_epoch");
  if (!t) return CG_E_CAT_DAMAGED;
  cols[0] = typed_column(*t, "mm_num", PF_TYPE_I32);
  cols[1] = typed_column(*t, "epoch", PF_TYPE_F64);
  cols[2] = typed_column(*t, "degree", PF_TYPE_I32);
  cols[3] = typed_column(*t, "epoch_name", PF_TYPE_TEXT, CG_EPOCH_NAME_SIZE);
  for (int i = 0; i < 4; ++i)
    if (cols[i] < 0) return CG_E_CAT_DAMAGED;
  rows->clear();
  for (std::size_t r = 0; r < t->rows.size(); ++r) {
    const auto& row = t->rows[r];
    if (row[cols[0]].i != num) continue;
    const double epoch = row[cols[1]].d;
    if (!std::isfinite(epoch) || row[cols[2]].i < 1 || row[cols[2]].i > INT16_MAX)
      return CG_E_CAT_DAMAGED;
    if (!rows->empty() && !(epoch > t->rows[rows->back()][cols[1]].d)) return CG_E_CAT_DAMAGED;
    rows->push_back(r);
  }
  if (rows->size() > static_cast<std::size_t>(INT32_MAX)) return CG_E_CAT_DAMAGED;
  *table = t;
  return CG_S_SUCCESS;
}

const catalogue* spcs_edition(std::int16_t edition) {
  return edition == 0 || edition == 1 ? &kSpcs[edition] : nullptr;
}

}  // namespace

// ---- entry points -------------------------------------------------------

extern "C" {

void CGcs_to_num(const char* path, const char* name, std::int16_t* num, qor_status* status) {
  guarded(status, [&] { return text_to_num(kSystem, path, name, false, num, false); });
}
void CGnum_to_cs(const char* path, std::int16_t num, char* name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kSystem, path, num, false, name); });
}
void CGnum_to_class(const char* path, std::int16_t num, char* class_name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kSystem, path, num, true, class_name); });
}
void CGclass_to_num(const char* path, const char* class_name, std::int16_t* num,
                    qor_status* status) {
  guarded(status, [&] { return text_to_num(kSystem, path, class_name, true, num, true); });
}
void CGclass_to_cs(const char* path, const char* class_name, char* name, qor_status* status) {
  guarded(status, [&] { return text_to_text(kSystem, path, class_name, true, name); });
}
void CGget_cs_names(const char* path, std::int32_t list, char* names_out, std::int32_t room,
                    qor_status* status) {
  guarded(status, [&] {
    return names(kSystem, path, list, names_out, room, CG_CAT_NAME_SIZE, false);
  });
}
void CGget_cs_cnt(const char* path, std::int32_t list, std::int32_t* n, qor_status* status) {
  guarded(status, [&] { return count(kSystem, path, list, n); });
}

void CGnum_to_dt(const char* path, std::int16_t num, char* name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kDt, path, num, false, name); });
}
void CGdt_to_num(const char* path, const char* name, std::int16_t* num, qor_status* status) {
  guarded(status, [&] { return text_to_num(kDt, path, name, false, num, false); });
}
void CGdt_num_t_cls(const char* path, std::int16_t num, char* class_name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kDt, path, num, true, class_name); });
}
void CGdt_cls_t_num(const char* path, const char* class_name, std::int16_t* num,
                    qor_status* status) {
  guarded(status, [&] { return text_to_num(kDt, path, class_name, true, num, true); });
}
void CGclass_to_dt(const char* path, const char* class_name, char* name, qor_status* status) {
  guarded(status, [&] { return text_to_text(kDt, path, class_name, true, name); });
}
void CGget_dt_names(const char* path, std::int32_t list, char* names_out, std::int32_t room,
                    qor_status* status) {
  guarded(status, [&] {
    return names(kDt, path, list, names_out, room, CG_CAT_NAME_SIZE, false);
  });
}
void CGget_dt_cnt(const char* path, std::int32_t list, std::int32_t* n, qor_status* status) {
  guarded(status, [&] { return count(kDt, path, list, n); });
}

void CGnum_to_vd(const char* path, std::int16_t num, char* name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kVd, path, num, false, name); });
}
void CGvd_to_num(const char* path, const char* name, std::int16_t* num, qor_status* status) {
  guarded(status, [&] { return text_to_num(kVd, path, name, false, num, false); });
}
void CGget_vd_names(const char* path, char* names_out, std::int32_t room, qor_status* status) {
  guarded(status, [&] { return names(kVd, path, ~0, names_out, room, CG_CAT_NAME_SIZE, false); });
}
void CGget_vd_cnt(const char* path, std::int32_t* n, qor_status* status) {
  guarded(status, [&] { return count(kVd, path, ~0, n); });
}

void CGnum_to_undl(const char* path, std::int16_t num, char* name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kUndl, path, num, false, name); });
}
void CGundl_to_num(const char* path, const char* name, std::int16_t* num, qor_status* status) {
  guarded(status, [&] { return text_to_num(kUndl, path, name, false, num, false); });
}
void CGundl_to_clas(const char* path, const char* name, char* class_name, qor_status* status) {
  guarded(status, [&] { return text_to_text(kUndl, path, name, false, class_name); });
}
void CGundl_to_parm(const char* path, const char* class_name, char* name, std::int16_t* num,
                    qor_status* status) {
  guarded(status, [&]() -> qor_status {
    if (!class_name || !name || !num) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, kUndl, L);
    if (!qor_ok(s)) return s;
    int r = row_by_text(L, L.cls, class_name);
    if (r < 0) return CG_E_CAT_NO_ENTRY;
    copy_text(L, r, L.name, name);
    *num = static_cast<std::int16_t>(L.t->rows[r][L.num].i);
    return CG_S_SUCCESS;
  });
}
void CGget_undl_nam(const char* path, char* names_out, std::int32_t room, qor_status* status) {
  guarded(status, [&] {
    return names(kUndl, path, ~0, names_out, room, CG_CAT_NAME_SIZE, false);
  });
}
void CGget_undl_cnt(const char* path, std::int32_t* n, qor_status* status) {
  guarded(status, [&] { return count(kUndl, path, ~0, n); });
}

void CGmre_num(const char* path, const char* name, std::int16_t* num, qor_status* status) {
  guarded(status, [&] { return text_to_num(kMre, path, name, false, num, false); });
}
void CGmre_nam(const char* path, std::int16_t num, char* name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kMre, path, num, false, name); });
}
void CGmre_names(const char* path, char* names_out, std::int32_t room, qor_status* status) {
  guarded(status, [&] { return names(kMre, path, ~0, names_out, room, CG_CAT_NAME_SIZE, false); });
}
void CGmre_cnt(const char* path, std::int32_t* n, qor_status* status) {
  guarded(status, [&] { return count(kMre, path, ~0, n); });
}

void CGcpx_num(const char* path, const char* name, std::int16_t* num, qor_status* status) {
  guarded(status, [&] { return text_to_num(kCpx, path, name, false, num, false); });
}
void CGcpx_nam(const char* path, std::int16_t num, char* name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kCpx, path, num, false, name); });
}
void CGcpx_names(const char* path, char* names_out, std::int32_t room, qor_status* status) {
  guarded(status, [&] { return names(kCpx, path, ~0, names_out, room, CG_CAT_NAME_SIZE, false); });
}
void CGcpx_cnt(const char* path, std::int32_t* n, qor_status* status) {
  guarded(status, [&] { return count(kCpx, path, ~0, n); });
}

void CGmre_mdl_info(const char* path, std::int16_t num, cg_mre_info* info, std::int32_t* n_lat,
                    std::int32_t* n_lon, std::int32_t* n_h, qor_status* status) {
  guarded(status, [&]() -> qor_status {
    if (!info || !n_lat || !n_lon || !n_h) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, kMre, L);
    if (!qor_ok(s)) return s;
    const pf_table& t = *L.t;
    const int dcols[3] = {typed_column(t, "lat_m", PF_TYPE_F64), typed_column(t, "lon_m", PF_TYPE_F64),
                          typed_column(t, "k", PF_TYPE_F64)};
    const int power = typed_column(t, "max_power", PF_TYPE_I32);
    const int sets[3] = {typed_column(t, "lat_set", PF_TYPE_TEXT, CG_COEF_SET_SIZE),
                         typed_column(t, "lon_set", PF_TYPE_TEXT, CG_COEF_SET_SIZE),
                         typed_column(t, "h_set", PF_TYPE_TEXT, CG_COEF_SET_SIZE)};
    const int counts[3] = {typed_column(t, "n_lat", PF_TYPE_I32),
                           typed_column(t, "n_lon", PF_TYPE_I32),
                           typed_column(t, "n_h", PF_TYPE_I32)};
    for (int c : {dcols[0], dcols[1], dcols[2], power, sets[0], sets[1], sets[2], counts[0],
                  counts[1], counts[2]})
      if (c < 0) return CG_E_CAT_DAMAGED;
    const int r = row_by_num(L, num);
    if (r < 0) return CG_E_CAT_NO_ENTRY;
    const auto& row = t.rows[r];
    double d[3];
    if (!read_doubles(row, dcols, d)) return CG_E_CAT_DAMAGED;
    std::int32_t n[3];
    for (int i = 0; i < 3; ++i) {
      if (row[counts[i]].i < INT32_MIN || row[counts[i]].i > INT32_MAX) return CG_E_CAT_DAMAGED;
      n[i] = static_cast<std::int32_t>(row[counts[i]].i);
    }
    if (row[power].i < 0 || row[power].i > CG_MRE_MAX_POWER) return CG_E_CAT_DAMAGED;
    cg_mre_info out{};
    out.number = num;
    copy_name(row[L.name].text, out.name, sizeof out.name);
    out.lat_m = d[0] * kDeg;
    out.lon_m = d[1] * kDeg;
    out.k = d[2] / kDeg;
    out.max_power = static_cast<std::int16_t>(row[power].i);
    for (int i = 0; i < 3; ++i) copy_name(row[sets[i]].text, out.set[i], CG_COEF_SET_SIZE);
    *info = out;
    *n_lat = n[0];
    *n_lon = n[1];
    *n_h = n[2];
    return CG_S_SUCCESS;
  });
}

void CGmre_coef_buf(const char* path, const char* lat_set, const char* lon_set,
                    const char* h_set, std::int32_t n_lat, std::int32_t n_lon, std::int32_t n_h,
                    double* lat_buf, double* lon_buf, double* h_buf, qor_status* status) {
  guarded(status, [&]() -> qor_status {
    if (!lat_buf || !lon_buf || !h_buf) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, kMre, L);
    if (!qor_ok(s)) return s;
    const pf_table* t = PFfind_table(L.doc, "mre_coef");
    if (!t) return CG_E_CAT_DAMAGED;
    const int set = typed_column(*t, "set", PF_TYPE_TEXT, CG_COEF_SET_SIZE),
              i = typed_column(*t, "i", PF_TYPE_I32), j = typed_column(*t, "j", PF_TYPE_I32),
              c = typed_column(*t, "coef", PF_TYPE_F64);
    if (set < 0 || i < 0 || j < 0 || c < 0) return CG_E_CAT_DAMAGED;
    // Built apart and written together, so a bad set leaves every buffer as it was.
    constexpr std::size_t kDoubles = CG_COEF_BUF_BYTES / sizeof(double);
    double buf[3][kDoubles];
    const char* names[3] = {lat_set, lon_set, h_set};
    const std::int32_t n[3] = {n_lat, n_lon, n_h};
    for (int k = 0; k < 3; ++k) {
      s = mre_set(*t, set, i, j, c, names[k], n[k], buf[k]);
      if (!qor_ok(s)) return s;
    }
    std::memcpy(lat_buf, buf[0], CG_COEF_BUF_BYTES);
    std::memcpy(lon_buf, buf[1], CG_COEF_BUF_BYTES);
    std::memcpy(h_buf, buf[2], CG_COEF_BUF_BYTES);
    return CG_S_SUCCESS;
  });
}

void CGcpx_mdl_info(const char* path, std::int16_t num, cg_cpx_info* info, std::int32_t* terms,
                    qor_status* status) {
  guarded(status, [&]() -> qor_status {
    if (!info || !terms) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, kCpx, L);
    if (!qor_ok(s)) return s;
    const pf_table& t = *L.t;
    const int dcols[4] = {typed_column(t, "x0", PF_TYPE_F64), typed_column(t, "y0", PF_TYPE_F64),
                          typed_column(t, "sx", PF_TYPE_F64), typed_column(t, "sy", PF_TYPE_F64)};
    const int n_col = typed_column(t, "n_terms", PF_TYPE_I32);
    const int set = typed_column(t, "coef_set", PF_TYPE_TEXT, CG_COEF_SET_SIZE);
    for (int c : {dcols[0], dcols[1], dcols[2], dcols[3], n_col, set})
      if (c < 0) return CG_E_CAT_DAMAGED;
    const int r = row_by_num(L, num);
    if (r < 0) return CG_E_CAT_NO_ENTRY;
    const auto& row = t.rows[r];
    double d[4];
    if (!read_doubles(row, dcols, d)) return CG_E_CAT_DAMAGED;
    if (row[n_col].i < INT32_MIN || row[n_col].i > INT32_MAX) return CG_E_CAT_DAMAGED;
    cg_cpx_info out{};
    out.number = num;
    copy_name(row[L.name].text, out.name, sizeof out.name);
    out.terms = static_cast<std::int32_t>(row[n_col].i);
    out.x0 = d[0];
    out.y0 = d[1];
    out.sx = d[2];
    out.sy = d[3];
    copy_name(row[set].text, out.set, sizeof out.set);
    *info = out;
    *terms = out.terms;
    return CG_S_SUCCESS;
  });
}

void CGcpx_coef_buf(const char* path, const char* set_name, std::int32_t n, double* out,
                    qor_status* status) {
  guarded(status, [&]() -> qor_status {
    if (!set_name || !out) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, kCpx, L);
    if (!qor_ok(s)) return s;
    const pf_table* t = PFfind_table(L.doc, "cpx_coef");
    if (!t) return CG_E_CAT_DAMAGED;
    const int set = typed_column(*t, "set", PF_TYPE_TEXT, CG_COEF_SET_SIZE),
              k = typed_column(*t, "k", PF_TYPE_I32), re = typed_column(*t, "re", PF_TYPE_F64),
              im = typed_column(*t, "im", PF_TYPE_F64);
    if (set < 0 || k < 0 || re < 0 || im < 0) return CG_E_CAT_DAMAGED;
    if (n < 1 || n > CG_CPX_BUF_TERMS) return CG_E_CAT_COEF;
    const auto rows = set_rows(*t, set, set_name);
    if (rows.size() != static_cast<std::size_t>(n)) return CG_E_CAT_COEF;
    double buf[CG_COEF_BUF_BYTES / sizeof(double)] = {};
    for (std::size_t term = 0; term < rows.size(); ++term) {
      const auto& row = t->rows[rows[term]];
      if (row[k].i != static_cast<std::int64_t>(term) || !std::isfinite(row[re].d) ||
          !std::isfinite(row[im].d))
        return CG_E_CAT_COEF;
      buf[2 * term] = row[re].d;
      buf[2 * term + 1] = row[im].d;
    }
    std::memcpy(out, buf, CG_COEF_BUF_BYTES);
    return CG_S_SUCCESS;
  });
}

void CGmagmdl_info(const char* path, const char* name, std::int16_t* num, std::int16_t by_name,
                   cg_magmdl_info* info, std::int32_t* n, qor_status* status) {
  guarded(status, [&]() -> qor_status {
    if (!num || !info || !n || (by_name && !name)) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, kMag, L);
    if (!qor_ok(s)) return s;
    const int r = by_name ? row_by_text(L, L.name, name) : row_by_num(L, *num);
    if (r < 0) return CG_E_CAT_NO_ENTRY;
    const auto number = static_cast<std::int16_t>(L.t->rows[r][L.num].i);
    const pf_table* t = nullptr;
    std::vector<std::size_t> rows;
    int cols[4];
    s = model_epochs(L, number, &t, &rows, cols);
    if (!qor_ok(s)) return s;
    cg_magmdl_info out{};
    out.number = number;
    copy_name(L.t->rows[r][L.name].text, out.name, sizeof out.name);
    out.epochs = static_cast<std::int32_t>(rows.size());
    *info = out;
    *num = number;
    *n = out.epochs;
    return CG_S_SUCCESS;
  });
}

void CGepoch_info(const char* path, const cg_magmdl_info* info, std::int32_t n, double* epochs,
                  std::int32_t* degrees, char* names_out, qor_status* status) {
  guarded(status, [&]() -> qor_status {
    if (!info || n < 0 || (n > 0 && (!epochs || !degrees || !names_out))) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, kMag, L);
    if (!qor_ok(s)) return s;
    if (row_by_num(L, info->number) < 0) return CG_E_CAT_NO_ENTRY;
    const pf_table* t = nullptr;
    std::vector<std::size_t> rows;
    int cols[4];
    s = model_epochs(L, info->number, &t, &rows, cols);
    if (!qor_ok(s)) return s;
    // The catalogue changed since the caller counted: its arrays do not fit.
    if (rows.size() != static_cast<std::size_t>(n)) return CG_E_CAT_NO_ROOM;
    for (std::size_t e = 0; e < rows.size(); ++e) {
      const auto& row = t->rows[rows[e]];
      epochs[e] = row[cols[1]].d;
      degrees[e] = static_cast<std::int32_t>(row[cols[2]].i);
      copy_name(row[cols[3]].text, names_out + e * CG_EPOCH_NAME_SIZE, CG_EPOCH_NAME_SIZE);
    }
    return CG_S_SUCCESS;
  });
}

void CGmm_num_t_nam(const char* path, std::int16_t num, char* name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kMag, path, num, false, name); });
}
void CGmm_nam_t_num(const char* path, const char* name, std::int16_t* num, qor_status* status) {
  guarded(status, [&] { return text_to_num(kMag, path, name, false, num, false); });
}

void CGsp_num_t_nam(const char* path, std::int16_t edition, std::int16_t zone, char* name,
                    qor_status* status) {
  guarded(status, [&] {
    const catalogue* k = spcs_edition(edition);
    return k ? num_to_text(*k, path, zone, false, name) : CG_E_BAD_ARGUMENT;
  });
}
void CGsp_nam_t_num(const char* path, std::int16_t edition, const char* name,
                    std::int16_t* zone, qor_status* status) {
  guarded(status, [&] {
    const catalogue* k = spcs_edition(edition);
    return k ? text_to_num(*k, path, name, false, zone, false) : CG_E_BAD_ARGUMENT;
  });
}
void CGspcs_cnt(const char* path, std::int16_t edition, std::int32_t* n, qor_status* status) {
  guarded(status, [&] {
    const catalogue* k = spcs_edition(edition);
    return k ? count(*k, path, ~0, n) : CG_E_BAD_ARGUMENT;
  });
}
void CGspcs_get_all(const char* path, std::int16_t edition, void* rows, std::int32_t room,
                    qor_status* status) {
  guarded(status, [&] {
    const catalogue* k = spcs_edition(edition);
    return k ? names(*k, path, ~0, static_cast<char*>(rows), room, CG_ZONE_ROW_SIZE, true)
             : CG_E_BAD_ARGUMENT;
  });
}

void CGspcs_zone_prm(const char* path, std::int16_t edition, std::int16_t zone,
                     cg_spcs_prm* prm, qor_status* status) {
  guarded(status, [&]() -> qor_status {
    const catalogue* k = spcs_edition(edition);
    if (!k || !prm) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, *k, L);
    if (!qor_ok(s)) return s;
    const pf_table& t = *L.t;
    int kind = PFfind_column(t, "kind");
    if (!int_column(t, kind)) return CG_E_CAT_DAMAGED;
    static constexpr const char* kDoubles[] = {"lon0", "lat0", "stp1", "stp2", "k0",
                                                "false_east", "false_north", "azimuth"};
    int col[8];
    for (int i = 0; i < 8; ++i) {
      col[i] = PFfind_column(t, kDoubles[i]);
      if (col[i] < 0 || t.columns[col[i]].type != PF_TYPE_F64) return CG_E_CAT_DAMAGED;
    }
    int r = row_by_num(L, zone);
    if (r < 0) return CG_E_CAT_NO_ENTRY;
    const auto& row = t.rows[r];
    double v[8];
    for (int i = 0; i < 8; ++i) {
      v[i] = row[col[i]].d;
      if (!std::isfinite(v[i])) return CG_E_CAT_DAMAGED;
    }
    if (row[kind].i < 0 || row[kind].i > 2 || !(v[4] > 0)) return CG_E_CAT_DAMAGED;
    *prm = cg_spcs_prm{static_cast<std::int16_t>(row[kind].i), v[0], v[1], v[2], v[3], v[4],
                       v[5], v[6], v[7]};
    return CG_S_SUCCESS;
  });
}
void CGsomps_get_sat(const char* path, std::int16_t satellite, cg_sat_entry* entry,
                     qor_status* status) {
  guarded(status, [&] {
    if (!entry) return CG_E_BAD_ARGUMENT;
    loaded L;
    qor_status s = load(path, kSat, L);
    if (!qor_ok(s)) return s;
    const pf_table& t = *L.t;
    const int paths = PFfind_column(t, "paths"), rows = PFfind_column(t, "rows"),
              rows_desc = PFfind_column(t, "rows_desc"), incl = PFfind_column(t, "incl"),
              days = PFfind_column(t, "days"), lam = PFfind_column(t, "lam_cdeg"),
              a_orbit = PFfind_column(t, "a_orbit");
    if (!int_column(t, paths) || !int_column(t, rows) || !int_column(t, rows_desc) ||
        !int_column(t, days) || !int_column(t, lam) || incl < 0 ||
        t.columns[incl].type != PF_TYPE_F64 || a_orbit < 0 || t.columns[a_orbit].type != PF_TYPE_F64)
      return CG_E_CAT_DAMAGED;
    const int r = row_by_num(L, satellite);
    if (r < 0) return CG_E_CAT_NO_ENTRY;
    const auto& row = t.rows[r];
    auto i16 = [](std::int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    auto i32 = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    if (!i32(row[paths].i) || !i32(row[rows].i) || !i16(row[rows_desc].i) || !i16(row[days].i) ||
        !i16(row[lam].i))
      return CG_E_CAT_DAMAGED;
    cg_sat_entry e{};
    e.number = satellite;
    copy_text(L, r, L.name, e.name);
    e.paths = static_cast<std::int32_t>(row[paths].i);
    e.rows = static_cast<std::int32_t>(row[rows].i);
    e.rows_desc = static_cast<std::int16_t>(row[rows_desc].i);
    e.days = static_cast<std::int16_t>(row[days].i);
    e.lam_cdeg = static_cast<std::int16_t>(row[lam].i);
    e.incl = row[incl].d * (3.14159265358979323846 / 180);
    e.a_orbit = row[a_orbit].d;
    *entry = e;
    return CG_S_SUCCESS;
  });
}
void CGsomps_name2id(const char* path, const char* name, std::int16_t* satellite,
                     qor_status* status) {
  guarded(status, [&] { return text_to_num(kSat, path, name, false, satellite, false); });
}
void CGsomps_id2name(const char* path, std::int16_t satellite, char* name, qor_status* status) {
  guarded(status, [&] { return num_to_text(kSat, path, satellite, false, name); });
}
void CGsomps_cnt(const char* path, std::int32_t* n, qor_status* status) {
  guarded(status, [&] { return count(kSat, path, ~0, n); });
}
void CGsomps_get_all(const char* path, void* rows, std::int32_t room, qor_status* status) {
  guarded(status, [&] {
    return names(kSat, path, ~0, static_cast<char*>(rows), room, CG_SAT_ROW_SIZE, true);
  });
}

}  // extern "C"
