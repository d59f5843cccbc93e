/*  Parameter-file library: the TAB7K3_PF_ operations on the one current
 *  file.
 *
 *  State: the open files, the one opened last current, each held whole in
 *  memory from open to close with its path, whether it existed, whether it changed, and per table a
 *  walk (its order and position). Nothing reaches the disk except a close
 *  with commit of a changed file (PFsave_doc, atomic). No exception leaves an
 *  entry point: allocation failures answer PF_E_NO_MEMORY and leave the
 *  document as it was before the operation.
 */
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>
#include <string>

#include "platform/pf/pf.h"
#include "platform/pf/pf_doc.h"
#include "platform/pf/pf_io.h"

namespace {

struct table_walk {
  std::vector<std::size_t> order;  // row indices in walk order
  std::size_t next = 0;
};

struct current_file {
  std::string path;
  pf_doc doc;
  bool existed = false;
  bool changed = false;
  std::map<std::string, table_walk, std::less<>> walks;  // tables selected by reset_table
};

// Files opened and not yet closed, the current one last. A lookup in a
// catalogue may open it while a section of another file is being written:
// the catalogue is current until it is closed, then the file opened before
// it is current again.
inline constexpr std::size_t kMaxOpenFiles = 4;
std::vector<current_file> g_open;
current_file* g_file = nullptr;  // g_open.back(), or null

void refresh_current() { g_file = g_open.empty() ? nullptr : &g_open.back(); }

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool writable(const current_file& f) {
  if (f.existed) return PFio().access(f.path.c_str(), W_OK) == 0;
  return PFio().access(folder_of(f.path).c_str(), W_OK) == 0;
}

// A NUL-terminated text of at most max characters within an array of n bytes.
bool bounded(const char* s, std::size_t n, std::size_t max, std::string& out) {
  const void* nul = std::memchr(s, 0, n);
  if (!nul) return false;
  std::size_t len = static_cast<const char*>(nul) - s;
  if (len == 0 || len > max) return false;
  out.assign(s, len);
  return true;
}

const pf_param* find_param(const pf_element& e, std::string_view key, std::size_t* index) {
  for (std::size_t i = 0; i < e.params.size(); ++i)
    if (e.params[i].key == key) {
      if (index) *index = i;
      return &e.params[i];
    }
  return nullptr;
}

// The walk of a table selected by reset_table, with the table.
qor_status selected(const char* name, const pf_table** table, table_walk** walk) {
  if (!g_file) return PF_E_NOT_OPEN;
  if (!name) return PF_E_BAD_ARGUMENT;
  auto it = g_file->walks.find(std::string_view(name));
  const pf_table* t = PFfind_table(g_file->doc, name);
  if (it == g_file->walks.end() || !t) return PF_E_NO_TABLE;
  *table = t;
  *walk = &it->second;
  return PF_S_SUCCESS;
}

int compare_cells(const pf_column& c, const pf_cell& a, const pf_cell& b) {
  switch (c.type) {
    case PF_TYPE_F64:
      // NaN sorts last and equals only NaN, so the order stays strict.
      if (std::isnan(a.d) || std::isnan(b.d)) return int(std::isnan(a.d)) - int(std::isnan(b.d));
      return a.d < b.d ? -1 : (b.d < a.d ? 1 : 0);
    case PF_TYPE_TEXT: return a.text.compare(b.text);
    default: return a.i < b.i ? -1 : (b.i < a.i ? 1 : 0);
  }
}

}  // namespace

extern "C" {

qor_status TAB7K3_PF_init() {
  g_open.clear();
  refresh_current();
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_open(const char* path) {
  if (!path || !*path) return PF_E_BAD_ARGUMENT;
  if (g_open.size() >= kMaxOpenFiles) return PF_E_ALREADY_OPEN;
  // The same file twice would give two copies, and a commit of one would
  // lose the changes of the other.
  for (const current_file& f : g_open)
    if (f.path == path) return PF_E_ALREADY_OPEN;
  try {
    current_file f;
    f.path = path;
    bool missing = false;
    qor_status s = PFload_doc(path, f.doc, &missing, nullptr);
    if (!qor_ok(s) && !missing) return s;
    f.existed = !missing;
    g_open.push_back(std::move(f));
    refresh_current();
    return missing ? PF_S_CREATED : PF_S_SUCCESS;
  } catch (const std::bad_alloc&) {
    return PF_E_NO_MEMORY;
  }
}

qor_status TAB7K3_PF_close(std::int32_t commit) {
  if (!g_file) return PF_E_NOT_OPEN;
  qor_status s = PF_S_SUCCESS;
  if (commit && g_file->changed) {
    if (!writable(*g_file)) s = PF_E_COMMIT;
    else s = PFsave_doc(g_file->path.c_str(), g_file->doc);
    if (s == PF_E_NO_MEMORY) s = PF_E_COMMIT;
  }
  g_open.pop_back();
  refresh_current();
  return s;
}

qor_status TAB7K3_PF_inq_file_access(std::int32_t* access) {
  if (!g_file) return PF_E_NOT_OPEN;
  if (!access) return PF_E_BAD_ARGUMENT;
  *access = writable(*g_file) ? 1 : 0;
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_delete_list(const char* elem_name) {
  if (!g_file) return PF_E_NOT_OPEN;
  if (!elem_name) return PF_E_BAD_ARGUMENT;
  auto& els = g_file->doc.elements;
  auto it = std::find_if(els.begin(), els.end(),
                         [&](const pf_element& e) { return e.name == elem_name; });
  if (it == els.end()) return PF_E_NO_ELEMENT;
  els.erase(it);
  g_file->changed = true;
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_create_elem(const char* elem_name, const char* description,
                                 std::int32_t kind) {
  if (!g_file) return PF_E_NOT_OPEN;
  if (!elem_name || kind != PF_ELEM_PARAMS) return PF_E_BAD_ARGUMENT;
  if (!PFvalid_name(elem_name)) return PF_E_BAD_NAME;
  if (PFfind_element(g_file->doc, elem_name)) return PF_E_EXISTS;
  try {
    pf_element e;
    e.name = elem_name;
    e.description = description ? description : "";
    g_file->doc.elements.push_back(std::move(e));
  } catch (const std::bad_alloc&) {
    return PF_E_NO_MEMORY;
  }
  g_file->changed = true;
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_add_param(const char* elem_name, const prm_desc* desc,
                               std::int32_t position) {
  if (!g_file) return PF_E_NOT_OPEN;
  if (!elem_name || !desc) return PF_E_BAD_ARGUMENT;
  pf_element* e = PFfind_element(g_file->doc, elem_name);
  if (!e) return PF_E_NO_ELEMENT;
  try {
    pf_param p;
    p.type = desc->type;
    if (!bounded(desc->key, sizeof desc->key, PF_KEY_MAX, p.key) ||
        !bounded(desc->unit, sizeof desc->unit, PF_UNIT_MAX, p.unit))
      return PF_E_BAD_NAME;
    if (find_param(*e, p.key, nullptr)) return PF_E_EXISTS;
    if (PFio().before_add && PFio().before_add(elem_name, p.key.c_str())) return PF_E_NO_MEMORY;
    switch (p.type) {
      case PF_TYPE_I16:
        p.i_value = prm_desc_detail::get<std::int16_t>(*desc, 36);
        p.i_upper = prm_desc_detail::get<std::int16_t>(*desc, 38);
        p.i_lower = prm_desc_detail::get<std::int16_t>(*desc, 40);
        break;
      case PF_TYPE_I32:
        p.i_value = prm_desc_detail::get<std::int32_t>(*desc, 36);
        p.i_upper = prm_desc_detail::get<std::int32_t>(*desc, 40);
        p.i_lower = prm_desc_detail::get<std::int32_t>(*desc, 44);
        break;
      case PF_TYPE_F64:
        p.d_value = prm_desc_detail::get<double>(*desc, 40);
        p.d_upper = prm_desc_detail::get<double>(*desc, 48);
        p.d_lower = prm_desc_detail::get<double>(*desc, 56);
        break;
      case PF_TYPE_TEXT: {
        const char* text = prm_desc_detail::get<const char*>(*desc, 40);
        if (!text) return PF_E_BAD_ARGUMENT;
        p.text = text;
        break;
      }
      default: return PF_E_BAD_TYPE;
    }
    std::size_t at = e->params.size();
    if (position >= 0 && static_cast<std::size_t>(position) < at)
      at = static_cast<std::size_t>(position);
    else if (position < 0)
      return PF_E_BAD_ARGUMENT;
    e->params.insert(e->params.begin() + static_cast<std::ptrdiff_t>(at), std::move(p));
  } catch (const std::bad_alloc&) {
    return PF_E_NO_MEMORY;
  }
  g_file->changed = true;
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_get_param_value(const char* elem_name, const char* key, void* dest,
                                     std::size_t dest_size) {
  if (!g_file) return PF_E_NOT_OPEN;
  if (!elem_name || !key || !dest) return PF_E_BAD_ARGUMENT;
  pf_element* e = PFfind_element(g_file->doc, elem_name);
  if (!e) return PF_E_NO_ELEMENT;
  const pf_param* p = find_param(*e, key, nullptr);
  if (!p) return PF_E_NO_KEY;
  switch (p->type) {
    case PF_TYPE_I16: {
      if (dest_size != sizeof(std::int16_t)) return PF_E_SIZE;
      auto v = static_cast<std::int16_t>(p->i_value);
      std::memcpy(dest, &v, sizeof v);
      return PF_S_SUCCESS;
    }
    case PF_TYPE_I32:
      if (dest_size != sizeof(std::int32_t)) return PF_E_SIZE;
      std::memcpy(dest, &p->i_value, sizeof(std::int32_t));
      return PF_S_SUCCESS;
    case PF_TYPE_F64:
      if (dest_size != sizeof(double)) return PF_E_SIZE;
      std::memcpy(dest, &p->d_value, sizeof(double));
      return PF_S_SUCCESS;
    default:
      if (p->text.size() + 1 > dest_size) return PF_E_SIZE;
      std::memcpy(dest, p->text.c_str(), p->text.size() + 1);
      return PF_S_SUCCESS;
  }
}

qor_status TAB7K3_PF_inq_param_size(const char* elem_name, const char* key, std::int32_t* type,
                                    std::int32_t* size, std::int32_t* position) {
  if (!g_file) return PF_E_NOT_OPEN;
  if (!elem_name || !key) return PF_E_BAD_ARGUMENT;
  pf_element* e = PFfind_element(g_file->doc, elem_name);
  if (!e) return PF_E_NO_ELEMENT;
  std::size_t index = 0;
  const pf_param* p = find_param(*e, key, &index);
  if (!p) return PF_E_NO_KEY;
  std::size_t n = 0;
  switch (p->type) {
    case PF_TYPE_I16: n = 2; break;
    case PF_TYPE_I32: n = 4; break;
    case PF_TYPE_F64: n = 8; break;
    default: n = p->text.size() + 1;
  }
  if (n > 0x7fffffff) return PF_E_SIZE;
  if (type) *type = p->type;
  if (size) *size = static_cast<std::int32_t>(n);
  if (position) *position = static_cast<std::int32_t>(index);
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_reset_table(const char* table) {
  if (!g_file) return PF_E_NOT_OPEN;
  if (!table) return PF_E_BAD_ARGUMENT;
  const pf_table* t = PFfind_table(g_file->doc, table);
  if (!t) return PF_E_NO_TABLE;
  try {
    table_walk w;
    w.order.resize(t->rows.size());
    std::iota(w.order.begin(), w.order.end(), std::size_t{0});
    g_file->walks[table] = std::move(w);
  } catch (const std::bad_alloc&) {
    return PF_E_NO_MEMORY;
  }
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_define_table_search(const char* table, const char* column) {
  const pf_table* t;
  table_walk* w;
  qor_status s = selected(table, &t, &w);
  if (!qor_ok(s)) return s;
  if (!column) return PF_E_BAD_ARGUMENT;
  int c = PFfind_column(*t, column);
  if (c < 0) return PF_E_NO_COLUMN;
  const pf_column& col = t->columns[static_cast<std::size_t>(c)];
  std::iota(w->order.begin(), w->order.end(), std::size_t{0});
  std::stable_sort(w->order.begin(), w->order.end(), [&](std::size_t a, std::size_t b) {
    return compare_cells(col, t->rows[a][static_cast<std::size_t>(c)],
                         t->rows[b][static_cast<std::size_t>(c)]) < 0;
  });
  w->next = 0;
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_get_next_row(const char* table, void* row, std::size_t row_size) {
  const pf_table* t;
  table_walk* w;
  qor_status s = selected(table, &t, &w);
  if (!qor_ok(s)) return s;
  if (!row) return PF_E_BAD_ARGUMENT;
  if (row_size != t->row_size) return PF_E_SIZE;
  if (w->next >= w->order.size()) return PF_S_NO_MORE_ROWS;
  PFpack_row(*t, w->order[w->next++], row);
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_inq_num_rows(const char* table, std::int32_t* count) {
  const pf_table* t;
  table_walk* w;
  qor_status s = selected(table, &t, &w);
  if (!qor_ok(s)) return s;
  if (!count) return PF_E_BAD_ARGUMENT;
  if (t->rows.size() > 0x7fffffff) return PF_E_SIZE;
  *count = static_cast<std::int32_t>(t->rows.size());
  return PF_S_SUCCESS;
}

qor_status TAB7K3_PF_get_row_by_value(const char* table, std::int32_t first_row,
                                      const char* column, const void* value, void* row,
                                      std::size_t row_size) {
  const pf_table* t;
  table_walk* w;
  qor_status s = selected(table, &t, &w);
  if (!qor_ok(s)) return s;
  if (!column || !value || !row || first_row < 0) return PF_E_BAD_ARGUMENT;
  int ci = PFfind_column(*t, column);
  if (ci < 0) return PF_E_NO_COLUMN;
  if (row_size != t->row_size) return PF_E_SIZE;
  const auto c = static_cast<std::size_t>(ci);
  const pf_column& col = t->columns[c];
  pf_cell want;
  switch (col.type) {
    case PF_TYPE_I16: {
      std::int16_t v;
      std::memcpy(&v, value, sizeof v);
      want.i = v;
      break;
    }
    case PF_TYPE_I32: {
      std::int32_t v;
      std::memcpy(&v, value, sizeof v);
      want.i = v;
      break;
    }
    case PF_TYPE_F64: std::memcpy(&want.d, value, sizeof want.d); break;
    default:
      try {
        want.text = static_cast<const char*>(value);
      } catch (const std::bad_alloc&) {
        return PF_E_NO_MEMORY;
      }
  }
  for (std::size_t r = static_cast<std::size_t>(first_row); r < t->rows.size(); ++r) {
    if (compare_cells(col, t->rows[r][c], want) == 0) {
      PFpack_row(*t, r, row);
      return PF_S_SUCCESS;
    }
  }
  return PF_S_NO_MATCH;
}

}  // extern "C"
