/*  The forms-library stand-in (see forms.h): start-up, forms, fields and
 *  gadgets.
 *
 *  Source: our own stand-in, written from what the program expects of the
 *  library. Forms live in memory, loaded from their form files
 *  (forms_file.h); forms_console.cpp shows them and applies the user's
 *  actions.
 */
#include "platform/forms/forms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/forms/forms_internal.h"
#include "platform/forms/forms_log.h"
#include "platform/host/host.h"

namespace qorforms {

library& lib() {
  static library l;
  return l;
}

void note(const std::string& text) {
  const library& l = lib();
  if (l.note_sink != nullptr) {
    l.note_sink(text);
    return;
  }
  std::fprintf(stderr, "forms: %s\n", text.c_str());
  std::fflush(stderr);
}

form* find_form(forms_form handle, const char* op) {
  auto& forms = lib().forms;
  const auto it = forms.find(handle);
  if (it != forms.end()) return &it->second;
  note(std::string(op) + ": no form " + std::to_string(handle) + " (a bad or deleted handle)");
  return nullptr;
}

gadget* find_gadget(form& f, std::int32_t label) {
  const auto it = f.index.find(label);
  return it != f.index.end() ? &f.gadgets[it->second] : nullptr;
}

const gadget* group_of(const form& f, const gadget& g) {
  if (g.group == 0) return nullptr;
  const auto it = f.index.find(g.group);
  return it != f.index.end() ? &f.gadgets[it->second] : nullptr;
}

bool visible(const form& f, const gadget& g) {
  const gadget* grp = group_of(f, g);
  return !g.hidden && (grp == nullptr || !grp->hidden);
}

bool sensitive(const form& f, const gadget& g) {
  const gadget* grp = group_of(f, g);
  return f.enabled && !g.disabled && (grp == nullptr || !grp->disabled);
}

std::string cut(const std::string& text, int chars) {
  return text.size() > static_cast<std::size_t>(chars) ? text.substr(0, chars) : text;
}

void select_exclusive(std::vector<cell>& cells, std::size_t which, bool select) {
  if (select)
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i].selected = i == which;
  else if (which < cells.size())
    cells[which].selected = false;
}

void set_on(form& f, gadget& g, bool on) {
  g.on = on;
  if (on && g.kind == gadget_kind::radio)
    for (gadget& o : f.gadgets)
      if (&o != &g && o.kind == gadget_kind::radio && o.group == g.group) o.on = false;
}

}  // namespace qorforms

namespace {

using namespace qorforms;

forms_record& start_state() {
  static forms_record r;
  return r;
}

void log_call(std::string text) { start_state().calls.push_back(std::move(text)); }

// The folders of the form search path, the first added first.
std::vector<std::string> form_folders() {
  std::vector<std::string> out;
  for (const std::string& list : start_state().form_paths) {
    std::size_t a = 0;
    while (a <= list.size()) {
      const std::size_t b = std::min(list.find(';', a), list.size());
      if (b > a) out.push_back(list.substr(a, b - a));
      a = b + 1;
    }
  }
  return out;
}

bool bare_name(const char* file) {
  if (file == nullptr || file[0] == '\0' || std::strchr(file, '/') != nullptr) return false;
  return std::strcmp(file, ".") != 0 && std::strcmp(file, "..") != 0;
}

// The gadgets of a parsed form, as the form shows them first.
form build(const form_def& def) {
  form f;
  f.label = def.label;
  f.title = def.title;
  for (std::size_t i = 0; i < def.gadgets.size(); ++i) {
    const gadget_def& d = def.gadgets[i];
    gadget g;
    g.label = d.label;
    g.kind = d.kind;
    g.caption = d.caption;
    g.group = d.group;
    g.hidden = d.hidden;
    g.disabled = d.disabled;
    g.on = d.on;
    g.low = d.low;
    g.high = d.high;
    g.value = d.value;
    if (d.kind == gadget_kind::text) g.text = d.caption;
    if (has_cells(d.kind)) {
      column c;
      c.chars = d.chars;
      c.width = d.width;
      c.mode = d.review ? FORMS_MODE_REVIEW : FORMS_MODE_EDIT;
      g.columns.assign(static_cast<std::size_t>(d.columns), c);
      g.rows.assign(static_cast<std::size_t>(d.rows),
                    std::vector<cell>(static_cast<std::size_t>(d.columns)));
      g.visible_rows = d.visible;
    } else {
      g.columns.assign(1, column{});
    }
    g.x = d.x >= 0 ? d.x : 10;
    g.y = d.y >= 0 ? d.y : 10 + 30 * static_cast<std::int32_t>(i);
    g.w = d.w >= 0 ? d.w : 200;
    g.h = d.h >= 0 ? d.h : 25;
    f.index.emplace(g.label, f.gadgets.size());
    f.gadgets.push_back(std::move(g));
  }
  return f;
}

// Looks up form and gadget for an operation; FORMS_OK or the failure.
int lookup(forms_form handle, std::int32_t label, const char* op, form*& f, gadget*& g) {
  f = find_form(handle, op);
  if (f == nullptr) return FORMS_E_FORM;
  g = find_gadget(*f, label);
  return g != nullptr ? FORMS_OK : FORMS_E_GADGET;
}

// The cell (row, column) of a gadget with cells or of a text gadget; for a
// write, rows up to row are added. FORMS_OK or the failure.
int cell_at(gadget& g, std::int32_t row, std::int32_t col, bool grow, cell*& out,
            std::string*& text_out) {
  out = nullptr;
  text_out = nullptr;
  if (g.kind == gadget_kind::text) {
    if (row != 0 || col != 0) return FORMS_E_RANGE;
    text_out = &g.text;
    return FORMS_OK;
  }
  if (!has_cells(g.kind)) return FORMS_E_KIND;
  if (row < 0 || col < 0 || col >= static_cast<std::int32_t>(g.columns.size()))
    return FORMS_E_RANGE;
  if (row >= static_cast<std::int32_t>(g.rows.size())) {
    if (!grow || row >= FORMS_ROWS_MAX) return FORMS_E_RANGE;
    g.rows.resize(static_cast<std::size_t>(row) + 1, std::vector<cell>(g.columns.size()));
  }
  out = &g.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  text_out = &out->text;
  return FORMS_OK;
}

// Copies at most max_chars characters and a terminator.
void copy_out(const std::string& s, std::int32_t max_chars, char* text) {
  const std::size_t n = std::min(s.size(), static_cast<std::size_t>(max_chars));
  std::memcpy(text, s.data(), n);
  text[n] = '\0';
}

void deselect_all(std::vector<std::vector<cell>>& rows) {
  for (auto& r : rows)
    for (cell& c : r) c.selected = false;
}

template <typename Fn>
int with_gadget(forms_form handle, std::int32_t label, const char* op, Fn fn) {
  form* f = nullptr;
  gadget* g = nullptr;
  const int r = lookup(handle, label, op, f, g);
  return r != FORMS_OK ? r : fn(*f, *g);
}

template <typename Fn>
int with_form(forms_form handle, const char* op, Fn fn) {
  form* f = find_form(handle, op);
  return f == nullptr ? FORMS_E_FORM : fn(*f);
}

// The column of a gadget with cells.
int column_of(gadget& g, std::int32_t col, column*& c) {
  if (!has_cells(g.kind)) return FORMS_E_KIND;
  if (col < 0 || col >= static_cast<std::int32_t>(g.columns.size())) return FORMS_E_RANGE;
  c = &g.columns[static_cast<std::size_t>(col)];
  return FORMS_OK;
}

int list_row(gadget& g, std::int32_t row, std::int32_t col, bool grow, cell*& out) {
  if (!has_list(g.kind)) return FORMS_E_KIND;
  if (col != 0 || row < 0) return FORMS_E_RANGE;
  if (row >= static_cast<std::int32_t>(g.list.size())) {
    if (!grow || row >= FORMS_ROWS_MAX) return FORMS_E_RANGE;
    g.list.resize(static_cast<std::size_t>(row) + 1);
  }
  out = &g.list[static_cast<std::size_t>(row)];
  return FORMS_OK;
}

bool in_plane(std::int32_t v) { return v >= -FORM_COORD_MAX && v <= FORM_COORD_MAX; }

}  // namespace

const forms_record& forms_log() { return start_state(); }
void forms_log_reset() {
  start_state() = forms_record{};
  library& l = lib();
  l.forms.clear();
  l.pending.clear();
  l.display_counter = 0;
}

extern "C" {

// ---- Start-up ----------------------------------------------------------------

int forms_start() {
  log_call("forms_start");
  ++start_state().starts;
  // Forms are shown before each request to the host (forms_console.h).
  host_set_request_hook(forms_paint);
  return FORMS_OK;
}

int forms_add_form_path(const char* folders) {
  if (folders == nullptr) return FORMS_E_ARG;
  log_call(std::string("forms_add_form_path ") + folders);
  start_state().form_paths.emplace_back(folders);
  return FORMS_OK;
}

int forms_add_symbol_path(const char* folders) {
  if (folders == nullptr) return FORMS_E_ARG;
  log_call(std::string("forms_add_symbol_path ") + folders);
  start_state().symbol_paths.emplace_back(folders);
  return FORMS_OK;
}

int forms_set_icon(const forms_icon* icon) {
  forms_record& r = start_state();
  if (icon != nullptr && (icon->width <= 0 || icon->height <= 0 ||
                          (icon->size > 0 && icon->bytes == nullptr)))
    return FORMS_E_ARG;
  log_call(icon != nullptr ? "forms_set_icon " + std::to_string(icon->width) + "x" +
                                 std::to_string(icon->height)
                           : std::string("forms_set_icon none"));
  ++r.icon_calls;
  r.has_icon = icon != nullptr;
  r.icon_width = icon != nullptr ? icon->width : 0;
  r.icon_height = icon != nullptr ? icon->height : 0;
  r.icon_bytes.assign(icon != nullptr ? icon->bytes : nullptr,
                      icon != nullptr ? icon->bytes + icon->size : nullptr);
  return FORMS_OK;
}

int forms_get_hook(int kind, forms_hook_fn* routine) {
  if (routine == nullptr) return FORMS_E_ARG;
  log_call("forms_get_hook " + std::to_string(kind));
  const auto it = start_state().hooks.find(kind);
  *routine = it != start_state().hooks.end() ? it->second : nullptr;
  return FORMS_OK;
}

int forms_set_hook(int kind, forms_hook_fn routine) {
  log_call("forms_set_hook " + std::to_string(kind));
  if (routine != nullptr)
    start_state().hooks[kind] = routine;
  else
    start_state().hooks.erase(kind);
  return FORMS_OK;
}

// ---- Forms -------------------------------------------------------------------

int forms_new_form(std::int32_t label, const char* file, forms_notify_fn notify,
                   forms_form* handle) {
  if (handle != nullptr) *handle = 0;
  if (handle == nullptr || !bare_name(file)) return FORMS_E_ARG;
  library& l = lib();
  if (l.next_handle == INT32_MAX) return FORMS_E_ARG;  // handles are never used again
  for (const std::string& folder : form_folders()) {
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::string text;
    char buf[8192];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
      text.append(buf, static_cast<std::size_t>(in.gcount()));
      if (text.size() > FORM_FILE_MAX_BYTES) break;
    }
    if (in.bad()) {
      note(path + ": cannot be read");
      return FORMS_E_FILE;
    }
    form_def def;
    std::string error;
    if (!parse_form_file(text, path, def, error)) {
      note(error);
      return FORMS_E_FILE;
    }
    if (def.label != label) {
      note(path + ": the file holds form " + std::to_string(def.label) + ", not form " +
           std::to_string(label));
      return FORMS_E_FILE;
    }
    form f = build(def);
    f.handle = l.next_handle++;
    f.file = file;
    f.notify = notify;
    *handle = f.handle;
    l.forms.emplace(f.handle, std::move(f));
    return FORMS_OK;
  }
  return FORMS_E_NO_FILE;
}

int forms_display_form(forms_form handle) {
  return with_form(handle, "forms_display_form", [](form& f) {
    if (!f.displayed) {
      f.displayed = true;
      f.display_seq = ++lib().display_counter;
      f.last_shown.clear();
    }
    return FORMS_OK;
  });
}

int forms_erase_form(forms_form handle) {
  return with_form(handle, "forms_erase_form", [](form& f) {
    if (f.displayed && !f.last_shown.empty())
      lib().pending.push_back("form " + std::to_string(f.label) + " erased");
    f.displayed = false;
    f.last_shown.clear();
    return FORMS_OK;
  });
}

int forms_delete_form(forms_form handle) {
  form* f = find_form(handle, "forms_delete_form");
  if (f == nullptr) return FORMS_E_FORM;
  if (f->displayed) {
    note("forms_delete_form: form " + std::to_string(f->label) + " deleted while displayed");
    forms_erase_form(handle);
  }
  lib().forms.erase(handle);
  return FORMS_OK;
}

int forms_any_displayed() {
  for (const auto& [h, f] : lib().forms)
    if (f.displayed) return 1;
  return 0;
}

int forms_inq_form_displayed(forms_form handle, std::int32_t* flags) {
  if (flags == nullptr) return FORMS_E_ARG;
  *flags = 0;
  return with_form(handle, "forms_inq_form_displayed", [flags](form& f) {
    *flags = f.displayed ? 1 : 0;
    return FORMS_OK;
  });
}

int forms_set_user_data(forms_form handle, void* data) {
  return with_form(handle, "forms_set_user_data", [data](form& f) {
    f.user_data = data;
    return FORMS_OK;
  });
}

int forms_get_user_data(forms_form handle, void** data) {
  if (data == nullptr) return FORMS_E_ARG;
  *data = nullptr;
  return with_form(handle, "forms_get_user_data", [data](form& f) {
    *data = f.user_data;
    return FORMS_OK;
  });
}

int forms_get_form_location(forms_form handle, std::int32_t* x, std::int32_t* y) {
  if (x == nullptr || y == nullptr) return FORMS_E_ARG;
  return with_form(handle, "forms_get_form_location", [x, y](form& f) {
    *x = f.x;
    *y = f.y;
    return FORMS_OK;
  });
}

int forms_set_form_location(forms_form handle, std::int32_t x, std::int32_t y) {
  return with_form(handle, "forms_set_form_location", [x, y](form& f) {
    f.x = x;
    f.y = y;
    return FORMS_OK;
  });
}

int forms_get_form_frame(forms_form handle, std::int32_t* offset, std::int32_t* border,
                         std::int32_t* title_height, std::int32_t* reserved) {
  return with_form(handle, "forms_get_form_frame", [=](form&) {
    if (offset != nullptr) *offset = FORMS_FRAME_OFFSET;
    if (border != nullptr) *border = 2;
    if (title_height != nullptr) *title_height = 24;
    if (reserved != nullptr) *reserved = 0;
    return FORMS_OK;
  });
}

// ---- Fields and lists ----------------------------------------------------------

int forms_get_field_text(forms_form handle, std::int32_t label, std::int32_t row,
                         std::int32_t col, std::int32_t max_chars, char* text,
                         std::int32_t* selected, std::int32_t* position) {
  if (text == nullptr || max_chars < 0) return FORMS_E_ARG;
  text[0] = '\0';
  if (selected != nullptr) *selected = 0;
  if (position != nullptr) *position = 0;
  return with_gadget(handle, label, "forms_get_field_text", [&](form&, gadget& g) {
    cell* c = nullptr;
    std::string* s = nullptr;
    const int r = cell_at(g, row, col, false, c, s);
    if (r != FORMS_OK) return r;
    copy_out(*s, max_chars, text);
    if (selected != nullptr && c != nullptr) *selected = c->selected ? 1 : 0;
    return FORMS_OK;
  });
}

int forms_set_field_text(forms_form handle, std::int32_t label, std::int32_t row,
                         std::int32_t col, const char* text, std::int32_t selection) {
  if (text == nullptr) return FORMS_E_ARG;
  return with_gadget(handle, label, "forms_set_field_text", [&](form&, gadget& g) {
    cell* c = nullptr;
    std::string* s = nullptr;
    const int r = cell_at(g, row, col, true, c, s);
    if (r != FORMS_OK) return r;
    if (c == nullptr) {  // a text gadget
      *s = cut(text, FORM_CHARS_MAX);
      return FORMS_OK;
    }
    c->text = cut(text, g.columns[static_cast<std::size_t>(col)].chars);
    if (has_list(g.kind))
      for (cell& lr : g.list) lr.selected = false;
    if (selection != 0) {
      deselect_all(g.rows);
      c->selected = true;
    }
    return FORMS_OK;
  });
}

int forms_set_field_focus(forms_form handle, std::int32_t label, std::int32_t row,
                          std::int32_t col, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t) {
  return with_gadget(handle, label, "forms_set_field_focus", [&](form& f, gadget& g) {
    cell* c = nullptr;
    std::string* s = nullptr;
    const int r = cell_at(g, row, col, false, c, s);
    if (r != FORMS_OK) return r;
    f.focus = label;
    return FORMS_OK;
  });
}

int forms_scroll_field(forms_form handle, std::int32_t label, std::int32_t row,
                       std::int32_t char_index, std::int32_t visible_chars) {
  return with_gadget(handle, label, "forms_scroll_field", [&](form&, gadget& g) {
    if (!has_cells(g.kind)) return FORMS_E_KIND;
    if (row < 0 || row >= static_cast<std::int32_t>(g.rows.size()) || char_index < 0 ||
        visible_chars < 0)
      return FORMS_E_RANGE;
    g.scroll_row = row;
    g.scroll_char = char_index;
    return FORMS_OK;
  });
}

int forms_get_field_visible_chars(forms_form handle, std::int32_t label, std::int32_t col,
                                  std::int32_t* count) {
  if (count == nullptr) return FORMS_E_ARG;
  *count = 0;
  return with_gadget(handle, label, "forms_get_field_visible_chars", [&](form&, gadget& g) {
    column* c = nullptr;
    const int r = column_of(g, col, c);
    if (r == FORMS_OK) *count = c->width;
    return r;
  });
}

int forms_select_field_cell(forms_form handle, std::int32_t label, std::int32_t row,
                            std::int32_t col, std::int32_t select) {
  return with_gadget(handle, label, "forms_select_field_cell", [&](form&, gadget& g) {
    cell* c = nullptr;
    std::string* s = nullptr;
    const int r = cell_at(g, row, col, false, c, s);
    if (r != FORMS_OK) return r;
    if (c == nullptr) return FORMS_E_KIND;
    if (select != 0) deselect_all(g.rows);
    c->selected = select != 0;
    return FORMS_OK;
  });
}

int forms_get_field_active_row(forms_form handle, std::int32_t label, std::int32_t* row,
                               std::int32_t* position) {
  if (row == nullptr) return FORMS_E_ARG;
  *row = -1;
  if (position != nullptr) *position = 0;
  return with_gadget(handle, label, "forms_get_field_active_row", [&](form&, gadget& g) {
    if (!has_cells(g.kind)) return FORMS_E_KIND;
    *row = g.active_row;
    return FORMS_OK;
  });
}

int forms_set_field_active_row(forms_form handle, std::int32_t label, std::int32_t row,
                               std::int32_t) {
  return with_gadget(handle, label, "forms_set_field_active_row", [&](form&, gadget& g) {
    if (!has_cells(g.kind)) return FORMS_E_KIND;
    if (row < 0 || row >= static_cast<std::int32_t>(g.rows.size())) return FORMS_E_RANGE;
    g.active_row = row;
    return FORMS_OK;
  });
}

int forms_get_field_column_attr(forms_form handle, std::int32_t label, std::int32_t col,
                                std::uint32_t* attr) {
  if (attr == nullptr) return FORMS_E_ARG;
  *attr = 0;
  return with_gadget(handle, label, "forms_get_field_column_attr", [&](form&, gadget& g) {
    if (col < 0 || col >= static_cast<std::int32_t>(g.columns.size())) return FORMS_E_RANGE;
    *attr = g.columns[static_cast<std::size_t>(col)].attr;
    return FORMS_OK;
  });
}

int forms_set_field_column_attr(forms_form handle, std::int32_t label, std::int32_t col,
                                std::uint32_t attr) {
  return with_gadget(handle, label, "forms_set_field_column_attr", [&](form&, gadget& g) {
    if (col < 0 || col >= static_cast<std::int32_t>(g.columns.size())) return FORMS_E_RANGE;
    g.columns[static_cast<std::size_t>(col)].attr = attr;
    return FORMS_OK;
  });
}

int forms_set_field_column_chars(forms_form handle, std::int32_t label, std::int32_t col,
                                 std::int32_t count) {
  return with_gadget(handle, label, "forms_set_field_column_chars", [&](form&, gadget& g) {
    column* c = nullptr;
    const int r = column_of(g, col, c);
    if (r != FORMS_OK) return r;
    if (count < 1 || count > FORM_CHARS_MAX) return FORMS_E_RANGE;
    c->chars = count;
    for (auto& row : g.rows) {
      std::string& t = row[static_cast<std::size_t>(col)].text;
      t = cut(t, count);
    }
    return FORMS_OK;
  });
}

int forms_set_field_column_width(forms_form handle, std::int32_t label, std::int32_t col,
                                 std::int32_t width) {
  return with_gadget(handle, label, "forms_set_field_column_width", [&](form&, gadget& g) {
    column* c = nullptr;
    const int r = column_of(g, col, c);
    if (r != FORMS_OK) return r;
    if (width < 1 || width > FORM_CHARS_MAX) return FORMS_E_RANGE;
    c->width = width;
    return FORMS_OK;
  });
}

int forms_set_field_num_rows(forms_form handle, std::int32_t label, std::int32_t count) {
  return with_gadget(handle, label, "forms_set_field_num_rows", [&](form&, gadget& g) {
    if (!has_cells(g.kind)) return FORMS_E_KIND;
    if (count < 0 || count > FORMS_ROWS_MAX) return FORMS_E_RANGE;
    g.rows.resize(static_cast<std::size_t>(count), std::vector<cell>(g.columns.size()));
    if (g.active_row >= count) g.active_row = -1;
    return FORMS_OK;
  });
}

int forms_set_field_visible_rows(forms_form handle, std::int32_t label, std::int32_t count) {
  return with_gadget(handle, label, "forms_set_field_visible_rows", [&](form&, gadget& g) {
    if (!has_cells(g.kind)) return FORMS_E_KIND;
    if (count < 0 || count > FORMS_ROWS_MAX) return FORMS_E_RANGE;
    g.visible_rows = count;
    return FORMS_OK;
  });
}

int forms_set_field_type(forms_form handle, std::int32_t label, std::int32_t type) {
  return with_gadget(handle, label, "forms_set_field_type", [&](form&, gadget& g) {
    if (!has_cells(g.kind)) return FORMS_E_KIND;
    g.field_type = type;
    return FORMS_OK;
  });
}

int forms_set_field_mode(forms_form handle, std::int32_t label, std::int32_t col,
                         std::int32_t mode) {
  return with_gadget(handle, label, "forms_set_field_mode", [&](form&, gadget& g) {
    column* c = nullptr;
    const int r = column_of(g, col, c);
    if (r != FORMS_OK) return r;
    if (mode != FORMS_MODE_EDIT && mode != FORMS_MODE_REVIEW) return FORMS_E_ARG;
    c->mode = mode;
    return FORMS_OK;
  });
}

int forms_get_list_num_rows(forms_form handle, std::int32_t label, std::int32_t col,
                            std::int32_t* count) {
  if (count == nullptr) return FORMS_E_ARG;
  *count = 0;
  return with_gadget(handle, label, "forms_get_list_num_rows", [&](form&, gadget& g) {
    if (!has_list(g.kind)) return FORMS_E_KIND;
    if (col != 0) return FORMS_E_RANGE;
    *count = static_cast<std::int32_t>(g.list.size());
    return FORMS_OK;
  });
}

int forms_get_list_text(forms_form handle, std::int32_t label, std::int32_t row,
                        std::int32_t col, std::int32_t max_chars, char* text,
                        std::int32_t* selected) {
  if (text == nullptr || max_chars < 0) return FORMS_E_ARG;
  text[0] = '\0';
  if (selected != nullptr) *selected = 0;
  return with_gadget(handle, label, "forms_get_list_text", [&](form&, gadget& g) {
    cell* c = nullptr;
    const int r = list_row(g, row, col, false, c);
    if (r != FORMS_OK) return r;
    copy_out(c->text, max_chars, text);
    if (selected != nullptr) *selected = c->selected ? 1 : 0;
    return FORMS_OK;
  });
}

int forms_set_list_text(forms_form handle, std::int32_t label, std::int32_t row,
                        std::int32_t col, const char* text, std::int32_t selection) {
  if (text == nullptr) return FORMS_E_ARG;
  return with_gadget(handle, label, "forms_set_list_text", [&](form&, gadget& g) {
    cell* c = nullptr;
    const int r = list_row(g, row, col, true, c);
    if (r != FORMS_OK) return r;
    c->text = cut(text, FORM_CHARS_MAX);
    if (selection != 0) select_exclusive(g.list, static_cast<std::size_t>(row), true);
    return FORMS_OK;
  });
}

int forms_get_list_select(forms_form handle, std::int32_t label, std::int32_t row,
                          std::int32_t col, std::int32_t* selected) {
  if (selected == nullptr) return FORMS_E_ARG;
  *selected = 0;
  return with_gadget(handle, label, "forms_get_list_select", [&](form&, gadget& g) {
    cell* c = nullptr;
    const int r = list_row(g, row, col, false, c);
    if (r == FORMS_OK) *selected = c->selected ? 1 : 0;
    return r;
  });
}

int forms_set_list_select(forms_form handle, std::int32_t label, std::int32_t row,
                          std::int32_t col, std::int32_t select) {
  return with_gadget(handle, label, "forms_set_list_select", [&](form&, gadget& g) {
    cell* c = nullptr;
    const int r = list_row(g, row, col, false, c);
    if (r == FORMS_OK) select_exclusive(g.list, static_cast<std::size_t>(row), select != 0);
    return r;
  });
}

// ---- Gadgets -------------------------------------------------------------------

int forms_display_gadget(forms_form handle, std::int32_t label) {
  return with_gadget(handle, label, "forms_display_gadget", [](form&, gadget& g) {
    g.hidden = false;
    return FORMS_OK;
  });
}

int forms_erase_gadget(forms_form handle, std::int32_t label) {
  return with_gadget(handle, label, "forms_erase_gadget", [](form&, gadget& g) {
    g.hidden = true;
    return FORMS_OK;
  });
}

int forms_enable_gadget(forms_form handle, std::int32_t label) {
  if (label == 0)
    return with_form(handle, "forms_enable_gadget", [](form& f) {
      f.enabled = true;
      return FORMS_OK;
    });
  return with_gadget(handle, label, "forms_enable_gadget", [](form&, gadget& g) {
    g.disabled = false;
    return FORMS_OK;
  });
}

int forms_disable_gadget(forms_form handle, std::int32_t label) {
  if (label == 0)
    return with_form(handle, "forms_disable_gadget", [](form& f) {
      f.enabled = false;
      return FORMS_OK;
    });
  return with_gadget(handle, label, "forms_disable_gadget", [](form&, gadget& g) {
    g.disabled = true;
    return FORMS_OK;
  });
}

int forms_move_gadget(forms_form handle, std::int32_t label, std::int32_t x, std::int32_t y,
                      std::int32_t extent) {
  return with_gadget(handle, label, "forms_move_gadget", [=](form&, gadget& g) {
    if (!in_plane(x) || !in_plane(y) || extent < 0 || extent > FORM_COORD_MAX)
      return FORMS_E_RANGE;
    g.x = x;
    g.y = y;
    if (extent > 0) g.w = extent;
    return FORMS_OK;
  });
}

int forms_set_gadget_on(forms_form handle, std::int32_t label) {
  return with_gadget(handle, label, "forms_set_gadget_on", [](form& f, gadget& g) {
    if (!has_state(g.kind)) return FORMS_E_KIND;
    set_on(f, g, true);
    return FORMS_OK;
  });
}

int forms_set_gadget_off(forms_form handle, std::int32_t label) {
  return with_gadget(handle, label, "forms_set_gadget_off", [](form& f, gadget& g) {
    if (!has_state(g.kind)) return FORMS_E_KIND;
    set_on(f, g, false);
    return FORMS_OK;
  });
}

int forms_get_gadget_state(forms_form handle, std::int32_t label, std::int32_t* state) {
  if (state == nullptr) return FORMS_E_ARG;
  *state = 0;
  return with_gadget(handle, label, "forms_get_gadget_state", [state](form&, gadget& g) {
    if (!has_state(g.kind)) return FORMS_E_KIND;
    *state = g.on ? 1 : 0;
    return FORMS_OK;
  });
}

int forms_set_gadget_text(forms_form handle, std::int32_t label, const char* text) {
  if (text == nullptr) return FORMS_E_ARG;
  return with_gadget(handle, label, "forms_set_gadget_text", [text](form&, gadget& g) {
    if (g.kind != gadget_kind::text) return FORMS_E_KIND;
    g.text = cut(text, FORM_CHARS_MAX);
    return FORMS_OK;
  });
}

int forms_set_gadget_value(forms_form handle, std::int32_t label, double value) {
  return with_gadget(handle, label, "forms_set_gadget_value", [value](form&, gadget& g) {
    if (g.kind != gadget_kind::slider) return FORMS_E_KIND;
    if (!std::isfinite(value)) return FORMS_E_ARG;
    g.value = std::clamp(value, g.low, g.high);
    return FORMS_OK;
  });
}

int forms_set_gadget_low(forms_form handle, std::int32_t label, double value) {
  return with_gadget(handle, label, "forms_set_gadget_low", [value](form&, gadget& g) {
    if (g.kind != gadget_kind::slider) return FORMS_E_KIND;
    if (!std::isfinite(value) || !(value < g.high)) return FORMS_E_RANGE;
    g.low = value;
    g.value = std::max(g.value, value);
    return FORMS_OK;
  });
}

int forms_set_gadget_high(forms_form handle, std::int32_t label, double value) {
  return with_gadget(handle, label, "forms_set_gadget_high", [value](form&, gadget& g) {
    if (g.kind != gadget_kind::slider) return FORMS_E_KIND;
    if (!std::isfinite(value) || !(value > g.low)) return FORMS_E_RANGE;
    g.high = value;
    g.value = std::min(g.value, value);
    return FORMS_OK;
  });
}

int forms_get_gadget_location(forms_form handle, std::int32_t label, std::int32_t* x,
                              std::int32_t* y) {
  if (x == nullptr || y == nullptr) return FORMS_E_ARG;
  return with_gadget(handle, label, "forms_get_gadget_location", [=](form&, gadget& g) {
    *x = g.x;
    *y = g.y;
    return FORMS_OK;
  });
}

int forms_get_gadget_size(forms_form handle, std::int32_t label, std::int32_t* width,
                          std::int32_t* height) {
  if (width == nullptr || height == nullptr) return FORMS_E_ARG;
  return with_gadget(handle, label, "forms_get_gadget_size", [=](form&, gadget& g) {
    *width = g.w;
    *height = g.h;
    return FORMS_OK;
  });
}

}  // extern "C"
