/*  Form files: the parser (format in forms_file.h).
 *
 *  Source: our own format for the forms-library stand-in.
 *  Every rule is checked before anything is kept: a line that breaks one
 *  refuses the whole file, so a form is either as its file says or absent.
 */
#include "platform/forms/forms_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace qorforms {
namespace {

// Turns the text of a form file into a form_def in one pass over its lines. Each line that counts
// is split into words; the first is the header, and each later one becomes a gadget with label,
// kind and caption at fixed places before its attributes. The kind is therefore known when an
// attribute is checked against it, and a group is known only to the lines below its own. Rules
// that need the whole gadget wait until its last attribute, and the rule on radio buttons that are
// on waits until the last line.
constexpr const char* kKindNames[] = {"text",  "field",  "list",   "choice", "toggle",
                                      "radio", "button", "slider", "group"};
// Both kind_name and kind_of use a kind's number as its place in this table, so the names must
// stand in the order of gadget_kind. The assertion compares counts only, and relies on group being
// the last kind.
static_assert(std::size(kKindNames) == static_cast<std::size_t>(gadget_kind::group) + 1);

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Splits a line into words; a word that begins with '"' runs to its closing
// quote (with \" and \\) and is kept as "\"" + its text. False with a reason.
bool split(std::string_view line, std::vector<std::string>& words, std::string& why) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      // The opening quote stays in the word as a mark, so that a quoted "on" is a caption and a
      // bare on an attribute. An empty caption becomes a word of one character, the quote alone.
      std::string text = "\"";
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            why = "a backslash in a caption must be followed by \" or \\";
            return false;
          }
          text += line[i++];
          continue;
        }
        // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from counting as
        // negative and so as below 0x20 where char is signed.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          why = "control character in a caption";
          return false;
        }
        text += c;
      }
      if (!closed) {
        why = "caption without its closing quote";
        return false;
      }
      if (text.size() - 1 > FORM_CAPTION_MAX) {
        why = "caption longer than " + std::to_string(FORM_CAPTION_MAX) + " bytes";
        return false;
      }
      if (i < line.size() && !is_blank(line[i])) {
        why = "a blank must follow a caption";
        return false;
      }
      words.push_back(std::move(text));
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c < 0x20 || c == 0x7f || c == '"') {
        why = c == '"' ? "quote inside a word" : "control character";
        return false;
      }
      ++i;
    }
    words.emplace_back(line.substr(start, i - start));
  }
  return true;
}

// A whole decimal number in lo..hi.
bool to_int(const std::string& s, long lo, long hi, long& v) {
  // Eleven characters hold the longest 32-bit number, -2147483648. The digit test below also
  // refuses a plus sign or a leading blank, both of which strtol would accept. A long of 32 bits
  // overflows on 99999999999, which errno reports. v may be changed even when the answer is false.
  if (s.empty() || s.size() > 11) return false;
  std::size_t k = 0;
  if (s[0] == '-') k = 1;
  if (k >= s.size()) return false;
  for (std::size_t j = k; j < s.size(); ++j)
    if (s[j] < '0' || s[j] > '9') return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtol(s.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && v >= lo && v <= hi;
}

// The permitted characters shut out inf, nan and hexadecimal numbers, which strtod would read.
// Malformed mixtures such as 1e or 1-2 leave end before the terminator, and 1e999 overflows to
// infinity, which isfinite refuses.
bool to_double(const std::string& s, double& v) {
  if (s.empty() || s.size() > 40) return false;
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return *end == '\0' && std::isfinite(v);
}

bool kind_of(const std::string& s, gadget_kind& k) {
  for (std::size_t i = 0; i < std::size(kKindNames); ++i)
    if (s == kKindNames[i]) {
      k = static_cast<gadget_kind>(i);
      return true;
    }
  return false;
}

// Applies one attribute word to g. False with a reason.
bool apply_attribute(const std::string& word, gadget_def& g, std::set<std::string>& seen,
                     bool& value_given, std::string& why) {
  // Only the first = divides the word. Without one, find gives npos and the whole word becomes the
  // key, so flags and valued attributes share the check for duplicates: x=1 x=2 is refused just as
  // hidden hidden is.
  const std::size_t eq = word.find('=');
  const std::string key = word.substr(0, eq);
  if (!seen.insert(key).second) {
    why = "attribute " + key + " given twice";
    return false;
  }
  const bool cells = has_cells(g.kind);
  const auto wrong_kind = [&] {
    why = "attribute " + key + " does not apply to a " + kind_name(g.kind);
    return false;
  };
  if (eq == std::string::npos) {
    if (key == "hidden") {
      g.hidden = true;
    } else if (key == "disabled") {
      g.disabled = true;
    } else if (key == "review") {
      if (!cells) return wrong_kind();
      g.review = true;
    } else if (key == "on") {
      if (!has_state(g.kind)) return wrong_kind();
      g.on = true;
    } else {
      why = "unknown attribute " + key;
      return false;
    }
    return true;
  }
  const std::string val = word.substr(eq + 1);
  long n = 0;
  const auto number = [&](long lo, long hi, int& out) {
    if (!to_int(val, lo, hi, n)) {
      why = key + " takes a whole number " + std::to_string(lo) + ".." + std::to_string(hi);
      return false;
    }
    out = static_cast<int>(n);
    return true;
  };
  if (key == "rows" || key == "columns" || key == "chars" || key == "width" || key == "visible") {
    if (!cells) return wrong_kind();
    if (key == "rows") return number(1, FORM_ROWS_MAX, g.rows);
    if (key == "columns") return number(1, FORM_COLUMNS_MAX, g.columns);
    if (key == "chars") return number(1, FORM_CHARS_MAX, g.chars);
    if (key == "width") return number(1, FORM_CHARS_MAX, g.width);
    return number(1, FORM_ROWS_MAX, g.visible);
  }
  if (key == "low" || key == "high" || key == "value") {
    if (g.kind != gadget_kind::slider) return wrong_kind();
    double d = 0;
    if (!to_double(val, d)) {
      why = key + " takes a finite number";
      return false;
    }
    if (key == "low") g.low = d;
    else if (key == "high") g.high = d;
    else {
      g.value = d;
      // A stored 0 cannot show whether the file gave it, so the caller needs this flag to choose
      // the default.
      value_given = true;
    }
    return true;
  }
  if (key == "group") {
    if (g.kind == gadget_kind::group) return wrong_kind();
    if (!to_int(val, 1, 2147483647L, n)) {
      why = "group takes a gadget label";
      return false;
    }
    g.group = static_cast<std::int32_t>(n);
    return true;
  }
  if (key == "x") return number(0, FORM_COORD_MAX, g.x);
  if (key == "y") return number(0, FORM_COORD_MAX, g.y);
  if (key == "w") return number(0, FORM_COORD_MAX, g.w);
  if (key == "h") return number(0, FORM_COORD_MAX, g.h);
  why = "unknown attribute " + key;
  return false;
}

}  // namespace

const char* kind_name(gadget_kind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(kKindNames) ? kKindNames[i] : "?";
}

bool parse_form_file(std::string_view text, const std::string& name, form_def& form,
                     std::string& error) {
  form = form_def{};
  int line_no = 0;
  // line_no is captured by reference, so the message names the line being read at the time of the
  // call; 0 stands for the file as a whole.
  const auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(line_no) + ": " + why;
    return false;
  };
  if (text.size() > FORM_FILE_MAX_BYTES)
    return fail("larger than " + std::to_string(FORM_FILE_MAX_BYTES) + " bytes");
  bool have_header = false;
  std::map<std::int32_t, gadget_kind> kinds;  // labels defined so far
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Text after the last newline is still a line, and a newline at the very end starts no further
    // one.
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > FORM_LINE_MAX)
      return fail("line longer than " + std::to_string(FORM_LINE_MAX) + " bytes");
    if (line.find('\0') != std::string_view::npos) return fail("NUL byte");
    std::size_t first = 0;
    while (first < line.size() && is_blank(line[first])) ++first;
    // A # opens a comment only as the first character after the blanks; after a caption it is
    // itself read as an attribute and refused. The length and NUL tests above have by then covered
    // comments too.
    if (first == line.size() || line[first] == '#') continue;

    std::vector<std::string> w;
    std::string why;
    if (!split(line, w, why)) return fail(why);

    if (!have_header) {
      long version = 0, label = 0;
      if (w.size() != 4 || w[0] != "qorform")
        return fail("the header is: qorform VERSION FORM_LABEL \"TITLE\"");
      if (!to_int(w[1], 0, 1000000, version) || version != FORM_FILE_VERSION)
        return fail("form file version " + w[1] + " is not " + std::to_string(FORM_FILE_VERSION));
      if (!to_int(w[2], 1, 2147483647L, label)) return fail("form label " + w[2] + " is not 1..2147483647");
      if (w[3].empty() || w[3][0] != '"') return fail("the header ends with the title in quotes");
      form.version = static_cast<int>(version);
      form.label = static_cast<std::int32_t>(label);
      form.title = w[3].substr(1);
      have_header = true;
      continue;
    }

    if (w.size() < 3) return fail("a gadget line is: LABEL KIND \"CAPTION\" ATTRIBUTE...");
    if (form.gadgets.size() >= FORM_GADGETS_MAX)
      return fail("more than " + std::to_string(FORM_GADGETS_MAX) + " gadgets");
    gadget_def g;
    g.line = line_no;
    long label = 0;
    if (w[0].empty() || w[0][0] == '"' || !to_int(w[0], 1, 2147483647L, label))
      return fail("gadget label " + w[0] + " is not 1..2147483647");
    g.label = static_cast<std::int32_t>(label);
    if (kinds.count(g.label) != 0) return fail("gadget " + w[0] + " defined twice");
    if (w[1].empty() || w[1][0] == '"' || !kind_of(w[1], g.kind))
      return fail("unknown gadget kind " + w[1]);
    if (w[2].empty() || w[2][0] != '"') return fail("the caption in quotes follows the kind");
    g.caption = w[2].substr(1);
    std::set<std::string> seen;
    bool value_given = false;
    for (std::size_t k = 3; k < w.size(); ++k) {
      if (!w[k].empty() && w[k][0] == '"') return fail("a gadget has one caption");
      if (!apply_attribute(w[k], g, seen, value_given, why)) return fail(why);
    }
    if (g.kind == gadget_kind::slider) {
      if (!(g.low < g.high)) return fail("a slider's low must be below its high");
      // With low=5 high=10 and no value the slider starts at 5; the stored 0 would fail the range
      // test that follows.
      if (!value_given) g.value = g.low;
      if (g.value < g.low || g.value > g.high) return fail("a slider's value lies in low..high");
    }
    if (g.kind == gadget_kind::radio && g.group == 0) return fail("a radio button needs its group");
    if (g.group != 0) {
      // kinds holds only gadgets from lines already accepted, so a member placed above its group
      // is refused even if the group follows.
      const auto it = kinds.find(g.group);
      if (it == kinds.end() || it->second != gadget_kind::group)
        return fail("group=" + std::to_string(g.group) + " names no group defined above");
    }
    // Defaults wait for the last attribute because the order is free: visible follows the final
    // rows, so rows=3 alone gives 3. Zero is free to mean not given, as the file cannot state a
    // number below 1.
    if (has_cells(g.kind) && g.visible == 0) g.visible = g.rows;
    if (has_cells(g.kind) && g.width == 0) g.width = g.chars;
    kinds.emplace(g.label, g.kind);
    form.gadgets.push_back(std::move(g));
  }
  if (!have_header) {
    line_no = 0;
    return fail("no header line (qorform VERSION FORM_LABEL \"TITLE\")");
  }
  // At most one radio button of a group is on.
  std::map<std::int32_t, int> on_in_group;
  for (const gadget_def& g : form.gadgets)
    if (g.kind == gadget_kind::radio && g.on && ++on_in_group[g.group] > 1) {
      // The scan runs after the last line was read, so the message is pointed back at the second
      // button that is on. A group with none on is accepted.
      line_no = g.line;
      return fail("a second radio button of group " + std::to_string(g.group) + " is on");
    }
  return true;
}

}  // namespace qorforms
