/*  Form files of the forms-library stand-in: the format and its parser.
 *
 *  A form file is line-oriented text, like the message and parameter files.
 *  The first line that is not blank or a comment is the header; every
 *  further one describes one gadget, in the order the form shows them.
 *
 *    # a comment; blank lines are ignored
 *    qorform 1 101 "Coordinate system"
 *    21 list "Projection" chars=40
 *    22 button "Projection parameters"
 *    6 button "Help" hidden
 *    40 group "Height storage"
 *    44 radio "Store heights" group=40 on
 *
 *  Header: the word "qorform", the format version (1), the form label and
 *  the form's title in double quotes.
 *
 *  Gadget line: LABEL KIND "CAPTION" ATTRIBUTE...
 *    LABEL    1 .. 2147483647, once per form (label 0 is the form itself)
 *    KIND     text     a text gadget: title line, message line, a label;
 *                      its caption is its first text
 *             field    text cells: rows x columns, each of chars characters
 *             list     a field with its pull-down list (rows filled by the
 *                      program)
 *             choice   a pull-down list the user picks from; its text is the
 *                      picked row's
 *             toggle   on / off
 *             radio    on / off, exclusive within its group (group= needed)
 *             button   a push button: on while the program works on it
 *             slider   a value between low and high
 *             group    a frame; gadgets that name it with group= are shown
 *                      and hidden with it
 *    CAPTION  the text shown with the gadget, in double quotes (may be
 *             empty); \" and \\ stand for a quote and a backslash
 *    ATTRIBUTE, each at most once:
 *             rows=N columns=N chars=N width=N visible=N   field, list, choice:
 *                      rows (1..1000, default 1), columns (1..16, 1),
 *                      characters a cell holds (1..1024, 80), display width
 *                      of a column (chars), rows shown (rows)
 *             review   field, list, choice: review only (the user cannot
 *                      type into it; rows can still be picked)
 *             low=X high=X value=X   slider: its range (0 .. 100) and value
 *                      (low); low < high, value inside
 *             on       toggle, radio, button: on at first
 *             group=L  any kind but group: member of the group gadget L,
 *                      which an earlier line defines
 *             hidden, disabled   any kind
 *             x=N y=N w=N h=N    position and size in the form (0..100000);
 *                      by default a column at x 10, 30 apart, 200 x 25
 *
 *  Limits: a line holds at most 1024 bytes, a caption at most 255 (no
 *  control characters), a form at most 1000 gadgets, a file at most 1 MiB.
 *  A file that breaks any rule is refused whole with "file:line: reason".
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorforms {

inline constexpr int FORM_FILE_VERSION = 1;
inline constexpr std::size_t FORM_FILE_MAX_BYTES = 1u << 20;
inline constexpr std::size_t FORM_LINE_MAX = 1024;
inline constexpr std::size_t FORM_CAPTION_MAX = 255;
inline constexpr std::size_t FORM_GADGETS_MAX = 1000;
inline constexpr int FORM_ROWS_MAX = 1000;
inline constexpr int FORM_COLUMNS_MAX = 16;
inline constexpr int FORM_CHARS_MAX = 1024;
inline constexpr int FORM_COORD_MAX = 100000;

enum class gadget_kind { text, field, list, choice, toggle, radio, button, slider, group };

// The kind's word in form files and in the rendering.
const char* kind_name(gadget_kind kind);
// True for the kinds with text cells (field, list, choice).
inline bool has_cells(gadget_kind k) {
  return k == gadget_kind::field || k == gadget_kind::list || k == gadget_kind::choice;
}
// True for the kinds with a pull-down list (list, choice).
inline bool has_list(gadget_kind k) { return k == gadget_kind::list || k == gadget_kind::choice; }
// True for the kinds with an on / off state.
inline bool has_state(gadget_kind k) {
  return k == gadget_kind::toggle || k == gadget_kind::radio || k == gadget_kind::button;
}

struct gadget_def {
  std::int32_t label = 0;
  gadget_kind kind = gadget_kind::text;
  std::string caption;
  int rows = 1, columns = 1, chars = 80, width = 0, visible = 0;  // width, visible 0: default
  bool review = false;
  double low = 0.0, high = 100.0, value = 0.0;
  bool on = false;
  std::int32_t group = 0;  // 0: in no group
  bool hidden = false, disabled = false;
  int x = -1, y = -1, w = -1, h = -1;  // -1: default
  int line = 0;                        // line of the file that defined it
};

struct form_def {
  int version = 0;
  std::int32_t label = 0;
  std::string title;
  std::vector<gadget_def> gadgets;
};

// Parses a form file's text. name is the file's name for the message. False
// with error = "name:line: reason" (line 0 for the file as a whole); form
// is then unspecified.
bool parse_form_file(std::string_view text, const std::string& name, form_def& form,
                     std::string& error);

}  // namespace qorforms
