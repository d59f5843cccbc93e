/*  The forms-library stand-in at the console (see forms_console.h): forms
 *  written as text at fixed points, and the user's actions applied.
 *
 *  Source: our own stand-in.
 */
#include "platform/forms/forms_console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/forms_internal.h"

namespace {

using namespace qorforms;

// Lists and fields of more rows are shown by their count and selection.
constexpr std::size_t kRowsShown = 8;

// Returns the text in double quotes, on one line whatever it holds: a quote or backslash gets a
// backslash before it, and control bytes become \xNN. A tab between a and b gives "a\x09b". Bytes
// from 0x80 up pass through unchanged.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    // Where char is signed, a byte such as 0xE9 would be negative and pass the c < 0x20 test; the
    // cast keeps it out of the hex branch.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Ten significant digits without trailing zeros: 3.0 gives 3, 0.25 gives 0.25.
std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// A star before a cell marks it as selected, so a row whose second cell is selected reads "a"
// *"b".
std::string row_text(const std::vector<cell>& row) {
  std::string out;
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (c > 0) out += ' ';
    if (row[c].selected) out += '*';
    out += quoted(row[c].text);
  }
  return out;
}

// Up to kRowsShown rows are written in full. Beyond that come the count, the active row's text and
// the numbers of other selected rows, for example: 12 rows, row 3 active: "x", row 5 selected.
std::string cells_text(const gadget& g) {
  if (g.rows.size() <= kRowsShown) {
    std::string out;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
      if (r > 0) out += " / ";
      out += row_text(g.rows[r]);
    }
    return g.rows.empty() ? "no rows" : out;
  }
  std::string out = std::to_string(g.rows.size()) + " rows";
  // The upper bound matters as well as -1: a pick from a pull-down list stores the list's row
  // number in active_row, which can lie past the last cell row.
  if (g.active_row >= 0 && static_cast<std::size_t>(g.active_row) < g.rows.size())
    out += ", row " + std::to_string(g.active_row) + " active: " +
           row_text(g.rows[static_cast<std::size_t>(g.active_row)]);
  for (std::size_t r = 0; r < g.rows.size(); ++r)
    for (const cell& c : g.rows[r])
      if (c.selected && static_cast<std::int32_t>(r) != g.active_row) {
        // One mention per row is enough, however many of its cells are selected.
        out += ", row " + std::to_string(r) + " selected";
        break;
      }
  return out;
}

std::string list_text(const gadget& g) {
  if (g.list.empty()) return "list empty";
  if (g.list.size() <= kRowsShown) {
    std::string out = "list";
    for (const cell& c : g.list) out += std::string(" ") + (c.selected ? "*" : "") + quoted(c.text);
    return out;
  }
  std::string out = "list " + std::to_string(g.list.size()) + " rows, ";
  // Stopping at the first selected row is enough because list selection is exclusive.
  for (std::size_t r = 0; r < g.list.size(); ++r)
    if (g.list[r].selected) return out + "row " + std::to_string(r) + " selected";
  return out + "none selected";
}

std::string gadget_line(const form& f, const gadget& g) {
  std::string out = (g.group != 0 ? "    " : "  ") + std::to_string(g.label) + " " +
                    kind_name(g.kind) + " ";
  switch (g.kind) {
    case gadget_kind::text:
      out += quoted(g.text);
      break;
    case gadget_kind::field:
      out += quoted(g.caption) + " = " + cells_text(g);
      break;
    case gadget_kind::list:
    case gadget_kind::choice:
      out += quoted(g.caption) + " = " + cells_text(g) + "; " + list_text(g);
      break;
    case gadget_kind::toggle:
    case gadget_kind::radio:
      out += quoted(g.caption) + (g.on ? " on" : " off");
      break;
    case gadget_kind::button:
      out += quoted(g.caption) + (g.on ? " on" : "");
      break;
    case gadget_kind::slider:
      out += quoted(g.caption) + " = " + number(g.value) + " (" + number(g.low) + ".." +
             number(g.high) + ")";
      break;
    case gadget_kind::group:
      out += quoted(g.caption);
      break;
  }
  // When the whole form is off, render already says so in the heading, so single gadgets are
  // marked only on an enabled form.
  if (!sensitive(f, g) && f.enabled) out += " (disabled)";
  // The kind test must come first: columns[0] is read only for kinds with cells, which must have
  // at least one column.
  if (has_cells(g.kind) && g.columns[0].mode == FORMS_MODE_REVIEW) out += " (review)";
  return out;
}

// paint compares this text with the form's last one, so a state change that is not rendered here
// does not cause the form to be written again.
std::string render(const form& f) {
  std::string out = "form " + std::to_string(f.label) + " " + quoted(f.title) +
                    (f.enabled ? "" : " (insensitive)") + "\n";
  for (const gadget& g : f.gadgets)
    if (visible(f, g)) out += gadget_line(f, g) + "\n";
  return out;
}

// A sink, when set, replaces standard output entirely; otherwise each write is flushed at once.
void write_out(const std::string& text) {
  const library& l = lib();
  if (l.paint_sink != nullptr) {
    l.paint_sink(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The displayed forms, in the order they were displayed.
std::vector<form*> displayed_forms() {
  // The pointers refer to the library's own forms, so the result must not be kept across a form's
  // deletion.
  std::vector<form*> out;
  for (auto& [h, f] : lib().forms)
    if (f.displayed) out.push_back(&f);
  std::sort(out.begin(), out.end(),
            [](const form* a, const form* b) { return a->display_seq < b->display_seq; });
  return out;
}

// Writes the pending erasures and the displayed forms (all, or those that
// changed since they were last written).
void paint(bool all) {
  library& l = lib();
  std::string out;
  for (const std::string& line : l.pending) out += line + "\n";
  // Cleared once copied, so each erasure is reported by one paint only.
  l.pending.clear();
  for (form* f : displayed_forms()) {
    std::string text = render(*f);
    if (all || text != f->last_shown) out += text;
    // Stored even when nothing was written; the next paint(false) compares against it.
    f->last_shown = std::move(text);
  }
  if (!out.empty()) write_out(out);
}

// The action's words, for notes.
std::string action_text(const window_msg& m) {
  static constexpr const char* kVerbs[] = {"", "field", "pick", "press", "toggle", "radio", "slide",
                                           "forms"};
  const char* verb = m.action >= 1 && m.action <= 7 ? kVerbs[m.action] : "?";
  return std::string(":") + verb + " " + std::to_string(m.form) + " " + std::to_string(m.gadget);
}

// Notes the reason and returns the error code, so callers can refuse in a single return statement.
int refuse(const window_msg& m, const std::string& why) {
  note(action_text(m) + " refused: " + why);
  return FORMS_E_ARG;
}

// Applies the action to the gadget; FORMS_OK with the value for the
// notification, or the refusal.
int apply(const window_msg& m, form& f, gadget& g, double& value) {
  const std::string name = "gadget " + std::to_string(g.label);
  const auto kind_must_be = [&](const char* what) {
    return refuse(m, name + " is a " + kind_name(g.kind) + ", not " + what);
  };
  // Typing into a field leaves this 0; the other accepted actions set their own value.
  value = 0;
  switch (m.action) {
    case WINDOW_MSG_FIELD: {
      // A choice has cells too, but the user changes it only by picking from its list.
      if (!has_cells(g.kind) || g.kind == gadget_kind::choice)
        return kind_must_be("a field to type into");
      // The typed text goes to column 0, so that column's mode decides.
      if (g.columns[0].mode == FORMS_MODE_REVIEW) return refuse(m, name + " is review only");
      // Typing does not add rows, unlike a program's write beyond the last row.
      if (m.row < 0 || m.row >= static_cast<std::int32_t>(g.rows.size()))
        return refuse(m, name + " has " + std::to_string(g.rows.size()) + " rows");
      // Bounds the read when the text fills the message without a terminator.
      const std::size_t n = ::strnlen(m.text, WINDOW_MSG_TEXT_MAX);
      g.rows[static_cast<std::size_t>(m.row)][0].text =
          cut(std::string(m.text, n), g.columns[0].chars);
      if (has_list(g.kind))
        for (cell& c : g.list) c.selected = false;
      g.active_row = m.row;
      return FORMS_OK;
    }
    case WINDOW_MSG_PICK: {
      if (has_list(g.kind)) {
        if (m.row < 0 || m.row >= static_cast<std::int32_t>(g.list.size()))
          return refuse(m, name + "'s list has " + std::to_string(g.list.size()) + " rows");
        // A list may have no cell rows yet; one row with a cell per column makes rows[0][0] valid.
        if (g.rows.empty()) g.rows.assign(1, std::vector<cell>(g.columns.size()));
        const auto r = static_cast<std::size_t>(m.row);
        // The picked text lands in the first cell whichever list row it came from. With a
        // 4-character column, "Monday" is stored as "Mond", while the list keeps the full text.
        g.rows[0][0].text = cut(g.list[r].text, g.columns[0].chars);
        select_exclusive(g.list, r, true);
      } else if (g.kind == gadget_kind::field) {
        if (m.row < 0 || m.row >= static_cast<std::int32_t>(g.rows.size()))
          return refuse(m, name + " has " + std::to_string(g.rows.size()) + " rows");
        // Every cell is cleared first to keep the field's selection exclusive.
        for (auto& row : g.rows)
          for (cell& c : row) c.selected = false;
        g.rows[static_cast<std::size_t>(m.row)][0].selected = true;
      } else {
        return kind_must_be("a list or field");
      }
      g.active_row = m.row;
      // The routine receives the picked row number, so picking row 0 sends the same value as
      // typing into a field.
      value = m.row;
      return FORMS_OK;
    }
    case WINDOW_MSG_PRESS:
      if (g.kind != gadget_kind::button) return kind_must_be("a button");
      g.on = true;
      value = 1;
      return FORMS_OK;
    case WINDOW_MSG_TOGGLE:
      if (g.kind != gadget_kind::toggle) return kind_must_be("a toggle");
      g.on = !g.on;
      value = g.on ? 1 : 0;
      return FORMS_OK;
    case WINDOW_MSG_RADIO:
      if (g.kind != gadget_kind::radio) return kind_must_be("a radio button");
      // Needs the form because the other radios of the group are turned off. Choosing a radio that
      // is already on still notifies with 1.
      set_on(f, g, true);
      value = 1;
      return FORMS_OK;
    case WINDOW_MSG_SLIDE:
      if (g.kind != gadget_kind::slider) return kind_must_be("a slider");
      // NaN fails both comparisons and would slip through, hence the isfinite test. An outside
      // value is refused here, not moved to the nearest end.
      if (!std::isfinite(m.value) || m.value < g.low || m.value > g.high)
        return refuse(m, name + " takes " + number(g.low) + ".." + number(g.high));
      g.value = m.value;
      value = m.value;
      return FORMS_OK;
    default:
      return refuse(m, "unknown action");
  }
}

}  // namespace

extern "C" {

void forms_paint() { paint(false); }

int forms_dispatch_message(const window_msg* msg) {
  if (msg == nullptr) return FORMS_E_ARG;
  const window_msg& m = *msg;
  if (m.action == WINDOW_MSG_FORMS) {
    // Pending erasures may still follow this line, since paint writes them even with no form
    // displayed.
    if (!forms_any_displayed()) write_out("no form is displayed\n");
    paint(true);
    return FORMS_OK;
  }
  // Messages name a form by label, not handle, so the action goes to the latest displayed form of
  // that label.
  const forms_form handle = forms_find_displayed(m.form);
  if (handle == 0) return refuse(m, "no form " + std::to_string(m.form) + " is displayed");
  form& f = lib().forms.at(handle);
  gadget* g = find_gadget(f, m.gadget);
  if (g == nullptr)
    return refuse(m, "form " + std::to_string(m.form) + " has no gadget " +
                         std::to_string(m.gadget));
  // The order of these checks decides which reason the user sees: an insensitive form is reported
  // before a hidden or disabled gadget.
  if (!f.enabled)
    return refuse(m, "form " + std::to_string(m.form) + " is insensitive while its sub-form is up");
  if (!visible(f, *g)) return refuse(m, "gadget " + std::to_string(m.gadget) + " is hidden");
  if (!sensitive(f, *g)) return refuse(m, "gadget " + std::to_string(m.gadget) + " is disabled");
  double value = 0;
  const int r = apply(m, f, *g, value);
  // A refused action neither notifies nor paints; its note is already written.
  if (r != FORMS_OK) return r;
  // The routine may delete the form: nothing of it is used afterwards.
  if (f.notify != nullptr) f.notify(f.label, m.gadget, value, handle);
  // Painting after the routine shows the action and whatever the routine changed together. It
  // looks the forms up afresh, so a deleted form does no harm.
  paint(false);
  return FORMS_OK;
}

}  // extern "C"

void forms_set_paint_sink(forms_text_sink sink) { lib().paint_sink = sink; }
void forms_set_note_sink(forms_text_sink sink) { lib().note_sink = sink; }

// Leaves last_shown alone, so calling this does not affect what the next paint writes. An unknown
// handle gives an empty string.
std::string forms_render(forms_form handle) {
  const auto it = lib().forms.find(handle);
  return it != lib().forms.end() ? render(it->second) : std::string();
}

// With two displayed forms of label 5 and display_seq 3 and 7, the one with 7 is returned; 0 when
// none is displayed.
forms_form forms_find_displayed(std::int32_t label) {
  forms_form best = 0;
  std::uint64_t seq = 0;
  for (const auto& [h, f] : lib().forms)
    if (f.displayed && f.label == label && f.display_seq >= seq) {
      best = h;
      seq = f.display_seq;
    }
  return best;
}

// On false, the view is left unwritten.
bool forms_inspect_gadget(forms_form handle, std::int32_t label, forms_gadget_view* view) {
  const auto it = lib().forms.find(handle);
  if (view == nullptr || it == lib().forms.end()) return false;
  form& f = it->second;
  const gadget* g = find_gadget(f, label);
  if (g == nullptr) return false;
  view->visible = visible(f, *g);
  view->sensitive = sensitive(f, *g);
  view->review = has_cells(g->kind) && g->columns[0].mode == FORMS_MODE_REVIEW;
  return true;
}
