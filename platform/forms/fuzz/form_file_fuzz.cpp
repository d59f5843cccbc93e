// Fuzz target: form files, through the parser and the forms library.
//
// Input: a form file's text.
// Contracts: a refused file has a "name:line: reason" message; an accepted
// one has unique labels 1.., captions within their limit, groups that name
// group gadgets, sliders with low < high and the value inside; written out
// again it parses to the same form; loaded through forms_new_form it gives
// a form whose every gadget answers, shows as text, and deletes cleanly.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "fuzz/fuzz_util.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_console.h"
#include "platform/forms/forms_file.h"
#include "platform/forms/forms_log.h"

namespace {

using namespace qorforms;

// Feeds arbitrary bytes to the parser as a form file and checks the outcome in stages. Refused
// input ends the run once its message has been checked. An accepted form has its gadgets checked
// one by one, is then written back to text and parsed again for comparison, and at last the
// original bytes go through a file into the library, where the form is loaded, displayed, read and
// deleted. The library keeps its state between inputs, so its log is reset before each load and
// the note sink restored afterwards.
std::string quote(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Seventeen significant digits bring a finite double back unchanged, so same can compare with ==.
// The longest result, such as -1.7976931348623157e+308, has 24 characters and fits both buf and
// the parser's limit of 40.
std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The form written out with every attribute explicit.
std::string write(const form_def& f) {
  std::string out = "qorform 1 " + std::to_string(f.label) + " " + quote(f.title) + "\n";
  for (const gadget_def& g : f.gadgets) {
    // The escapes cannot push a line over the parser's limit: 255 quotes take 512 bytes with their
    // delimiters, and the label, kind and attributes add fewer than 200.
    out += std::to_string(g.label) + " " + kind_name(g.kind) + " " + quote(g.caption);
    if (has_cells(g.kind))
      out += " rows=" + std::to_string(g.rows) + " columns=" + std::to_string(g.columns) +
             " chars=" + std::to_string(g.chars) + " width=" + std::to_string(g.width) +
             " visible=" + std::to_string(g.visible) + (g.review ? " review" : "");
    if (g.kind == gadget_kind::slider)
      out += " low=" + num(g.low) + " high=" + num(g.high) + " value=" + num(g.value);
    if (has_state(g.kind) && g.on) out += " on";
    if (g.group != 0) out += " group=" + std::to_string(g.group);
    if (g.hidden) out += " hidden";
    if (g.disabled) out += " disabled";
    // A negative number is the default -1, which the parser would refuse as a value because
    // coordinates start at 0.
    for (const auto& [k, v] : {std::pair{"x", g.x}, {"y", g.y}, {"w", g.w}, {"h", g.h}})
      if (v >= 0) out += std::string(" ") + k + "=" + std::to_string(v);
    out += "\n";
  }
  return out;
}

// The field line is left out: comments and blank lines are not written back, so a gadget may move
// up.
bool same(const gadget_def& a, const gadget_def& b) {
  return a.label == b.label && a.kind == b.kind && a.caption == b.caption && a.rows == b.rows &&
         a.columns == b.columns && a.chars == b.chars && a.width == b.width &&
         a.visible == b.visible && a.review == b.review && a.low == b.low && a.high == b.high &&
         a.value == b.value && a.on == b.on && a.group == b.group && a.hidden == b.hidden &&
         a.disabled == b.disabled && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void quiet(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  form_def def;
  std::string error;
  if (!parse_form_file(text, "in.frm", def, error)) {
    // Offset 7 is just past "in.frm:", so the colon looked for is the one after the line number.
    QOR_FUZZ_REQUIRE(error.rfind("in.frm:", 0) == 0 && error.find(": ", 7) != std::string::npos,
                     "message %s", error.c_str());
    return 0;
  }
  std::set<std::int32_t> labels;
  for (const gadget_def& g : def.gadgets) {
    QOR_FUZZ_REQUIRE(g.label > 0 && labels.insert(g.label).second, "label %d", g.label);
    QOR_FUZZ_REQUIRE(g.caption.size() <= FORM_CAPTION_MAX, "caption of %zu", g.caption.size());
    if (g.group != 0) QOR_FUZZ_REQUIRE(labels.count(g.group) == 1, "group %d", g.group);
    if (g.kind == gadget_kind::slider)
      QOR_FUZZ_REQUIRE(g.low < g.high && g.value >= g.low && g.value <= g.high, "slider %d",
                       g.label);
    if (g.kind == gadget_kind::radio) QOR_FUZZ_REQUIRE(g.group != 0, "radio %d", g.label);
  }
  form_def again;
  QOR_FUZZ_REQUIRE(parse_form_file(write(def), "out.frm", again, error), "rewritten: %s",
                   error.c_str());
  QOR_FUZZ_REQUIRE(again.label == def.label && again.title == def.title &&
                       again.gadgets.size() == def.gadgets.size(),
                   "rewritten form differs");
  for (std::size_t i = 0; i < def.gadgets.size(); ++i)
    QOR_FUZZ_REQUIRE(same(def.gadgets[i], again.gadgets[i]), "gadget %zu differs", i);

  // Through the library.
  forms_log_reset();
  forms_set_note_sink(quiet);
  const std::string dir = qor_fuzz_write("in.frm", data, size);
  // The search path takes the folder and forms_new_form the bare name, so the written path is cut
  // at its last slash.
  const std::string folder = dir.substr(0, dir.rfind('/'));
  forms_add_form_path(folder.c_str());
  forms_form f = 0;
  QOR_FUZZ_REQUIRE(forms_new_form(def.label, "in.frm", nullptr, &f) == FORMS_OK && f != 0,
                   "the parsed file does not load");
  forms_display_form(f);
  for (const gadget_def& g : def.gadgets) {
    // Starting at 1 shows that the call really stored the 0.
    std::uint32_t attr = 1;
    QOR_FUZZ_REQUIRE(forms_get_field_column_attr(f, g.label, 0, &attr) == FORMS_OK && attr == 0,
                     "gadget %d does not answer", g.label);
    char cell[8];
    // The last row and column are asked for, which fails if fewer cells were made than the file
    // states.
    if (has_cells(g.kind))
      QOR_FUZZ_REQUIRE(forms_get_field_text(f, g.label, g.rows - 1, g.columns - 1, 7, cell,
                                            nullptr, nullptr) == FORMS_OK &&
                           cell[0] == '\0',
                       "gadget %d has no cell %d, %d", g.label, g.rows - 1, g.columns - 1);
  }
  const std::string shown = forms_render(f);
  QOR_FUZZ_REQUIRE(shown.rfind("form " + std::to_string(def.label) + " ", 0) == 0, "render %s",
                   shown.c_str());
  forms_erase_form(f);
  QOR_FUZZ_REQUIRE(forms_delete_form(f) == FORMS_OK && forms_any_displayed() == 0, "delete");
  forms_set_note_sink(nullptr);
  return 0;
}
