/*  The forms library, as the program calls it (C linkage).
 *
 *  Our stand-in for the maker's forms library. The program links it and
 *  calls it directly. There is no window system here: a form lives in
 *  memory, loaded from its form file (format in forms_file.h) found on the
 *  form search path; the console shows the displayed forms as text and the
 *  user's actions on them arrive as window messages (forms_console.h).
 *
 *  Groups, in the order the library is used:
 *    - start-up: the forms system, search paths, icon, hooks;
 *    - forms: load, show, hide, destroy, user data, location;
 *    - fields: text cells, rows, columns, modes, the pull-down list;
 *    - gadgets: show, hide, sensitivity, state, value, text, position.
 *
 *  Rules the callers rely on:
 *    1. Status results are 32-bit, 0 (FORMS_OK) = done.
 *    2. A form handle is a 32-bit value, 0 = no form. Handles are never used
 *       again: a bad or deleted handle is FORMS_E_FORM and a line on
 *       standard error (a program error, so tests want standard error
 *       clean). A label that names no gadget of the form is FORMS_E_GADGET,
 *       silently: callers probe gadgets that way.
 *    3. Label 0 names the whole form in forms_enable_gadget and
 *       forms_disable_gadget.
 *    4. The maximum of forms_get_field_text and forms_get_list_text is a
 *       count of characters (bytes): the text buffer holds maximum + 1
 *       bytes, and a longer text is cut there. A failed read leaves "".
 *    5. Setting the text of a list field (list, choice) clears its list
 *       selection; list selection is exclusive (selecting a row deselects
 *       the others), and so is the selection of a field's cells.
 *    6. A cell holds its column's characters: a longer text is cut there.
 *       Writing a row beyond a field's or list's last row adds rows up to it
 *       (at most FORMS_ROWS_MAX).
 *    7. forms_new_form finds its file (a bare name: no '/') in the folders
 *       of the form search path, the first added first. A missing file is
 *       FORMS_E_NO_FILE, silently; a file that does not parse, or whose
 *       header names another form label, is FORMS_E_FILE with
 *       "file:line: reason" on standard error.
 *    8. The notification routine is called only while the library
 *       dispatches a window message (a user's action), never from inside
 *       another forms_* call.
 */
#pragma once

#include <cstdint>

extern "C" {

inline constexpr int FORMS_OK = 0;
inline constexpr int FORMS_E_ARG = 1;      // a null or malformed argument
inline constexpr int FORMS_E_NO_FILE = 2;  // no such form file on the form search path
inline constexpr int FORMS_E_FILE = 3;     // the form file could not be read or does not parse
inline constexpr int FORMS_E_FORM = 4;     // a bad or deleted form handle
inline constexpr int FORMS_E_GADGET = 5;   // the form has no gadget of that label
inline constexpr int FORMS_E_KIND = 6;     // the gadget's kind has no such property
inline constexpr int FORMS_E_RANGE = 7;    // a row, column or count out of range

inline constexpr int FORMS_ROWS_MAX = 10000;  // rows of a field or a list

using forms_form = std::int32_t;
// The notification routine bound to a form: (form label, gadget label, the
// gadget's value (a slider's position, 1 for a toggle that is on, else 0),
// form).
using forms_notify_fn = void (*)(std::int32_t form_label, std::int32_t gadget_label, double value,
                                 forms_form form);

// A hook routine of any kind; each kind has its own signature and the
// caller converts to and from it.
using forms_hook_fn = void (*)();
enum : int { FORMS_HOOK_COLOR = 1 };
// Kind FORMS_HOOK_COLOR: maps a colour number of a screen to the colour the
// library draws with, -1 when the hook does not know it.
using forms_color_hook_fn = int (*)(int screen, int color);

// An icon of the form windows: an image of width x height pixels, its
// bytes as the icon file holds them (the library copies them).
struct forms_icon {
  std::int32_t width;
  std::int32_t height;
  std::uint32_t size;
  const unsigned char* bytes;
};

// ---- Start-up ----------------------------------------------------------------
// Initialises the forms system (once; a further call does nothing more).
int forms_start();
// Adds ';'-separated folders to the form-file / symbol-file search path.
int forms_add_form_path(const char* folders);
int forms_add_symbol_path(const char* folders);
// The icon of every form window; null restores the system icon.
int forms_set_icon(const forms_icon* icon);
// Reads / installs the hook of a kind; *routine is null when none is set.
int forms_get_hook(int kind, forms_hook_fn* routine);
int forms_set_hook(int kind, forms_hook_fn routine);

// ---- Forms -------------------------------------------------------------------
// Loads form `label` from its file and binds the routine (may be null); the
// form is not shown yet. *form is 0 on failure.
int forms_new_form(std::int32_t label, const char* file, forms_notify_fn notify, forms_form* form);
int forms_display_form(forms_form form);
int forms_erase_form(forms_form form);
// Destroys a form; one still displayed is erased first (and the library
// says so on standard error: every closing path erases before it deletes).
int forms_delete_form(forms_form form);
// Non-zero while any form is displayed.
int forms_any_displayed();
// Bit 0 of *flags set: the form is displayed.
int forms_inq_form_displayed(forms_form form, std::int32_t* flags);
int forms_set_user_data(forms_form form, void* data);
int forms_get_user_data(forms_form form, void** data);
int forms_get_form_location(forms_form form, std::int32_t* x, std::int32_t* y);
int forms_set_form_location(forms_form form, std::int32_t x, std::int32_t y);
// *offset: the offset at which a sub-form is placed from this form, on both
// axes (FORMS_FRAME_OFFSET); the other three results are the form's border,
// title height and 0. Null results are not written.
inline constexpr std::int32_t FORMS_FRAME_OFFSET = 20;
int forms_get_form_frame(forms_form form, std::int32_t* offset, std::int32_t* border,
                         std::int32_t* title_height, std::int32_t* reserved);

// ---- Fields and lists (kinds field, list, choice; text gadgets too, as one
// cell, for the text calls) ----------------------------------------------------
int forms_get_field_text(forms_form form, std::int32_t label, std::int32_t row,
                         std::int32_t column, std::int32_t max_chars, char* text,
                         std::int32_t* selected, std::int32_t* position);
int forms_set_field_text(forms_form form, std::int32_t label, std::int32_t row,
                         std::int32_t column, const char* text, std::int32_t selection);
int forms_set_field_focus(forms_form form, std::int32_t label, std::int32_t row,
                          std::int32_t column, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t);
int forms_scroll_field(forms_form form, std::int32_t label, std::int32_t row,
                       std::int32_t char_index, std::int32_t visible_chars);
int forms_get_field_visible_chars(forms_form form, std::int32_t label, std::int32_t column,
                                  std::int32_t* count);
// Selects (select non-zero) or deselects one cell; selection is exclusive.
int forms_select_field_cell(forms_form form, std::int32_t label, std::int32_t row,
                            std::int32_t column, std::int32_t select);
// The row the user picked last (or the program made current); -1 when none.
int forms_get_field_active_row(forms_form form, std::int32_t label, std::int32_t* row,
                               std::int32_t* position);
int forms_set_field_active_row(forms_form form, std::int32_t label, std::int32_t row,
                               std::int32_t position);
// Result 0 = the form has the gadget (any kind; column 0 for a gadget
// without columns). The attribute word is the caller's to use; it starts 0.
int forms_get_field_column_attr(forms_form form, std::int32_t label, std::int32_t column,
                                std::uint32_t* attr);
int forms_set_field_column_attr(forms_form form, std::int32_t label, std::int32_t column,
                                std::uint32_t attr);
// Characters a cell of the column holds (1..1024); longer texts are cut.
int forms_set_field_column_chars(forms_form form, std::int32_t label, std::int32_t column,
                                 std::int32_t count);
int forms_set_field_column_width(forms_form form, std::int32_t label, std::int32_t column,
                                 std::int32_t width);
// Rows of a field (0..FORMS_ROWS_MAX): rows beyond the count are dropped.
int forms_set_field_num_rows(forms_form form, std::int32_t label, std::int32_t count);
int forms_set_field_visible_rows(forms_form form, std::int32_t label, std::int32_t count);
int forms_set_field_type(forms_form form, std::int32_t label, std::int32_t type);
// mode FORMS_MODE_REVIEW: the user cannot type into the column.
inline constexpr std::int32_t FORMS_MODE_EDIT = 0;
inline constexpr std::int32_t FORMS_MODE_REVIEW = 1;
int forms_set_field_mode(forms_form form, std::int32_t label, std::int32_t column,
                         std::int32_t mode);
// The pull-down list of a list or choice.
int forms_get_list_num_rows(forms_form form, std::int32_t label, std::int32_t column,
                            std::int32_t* count);
int forms_get_list_text(forms_form form, std::int32_t label, std::int32_t row,
                        std::int32_t column, std::int32_t max_chars, char* text,
                        std::int32_t* selected);
int forms_set_list_text(forms_form form, std::int32_t label, std::int32_t row,
                        std::int32_t column, const char* text, std::int32_t selection);
int forms_get_list_select(forms_form form, std::int32_t label, std::int32_t row,
                          std::int32_t column, std::int32_t* selected);
// Selects (select non-zero) or deselects a row; selection is exclusive.
int forms_set_list_select(forms_form form, std::int32_t label, std::int32_t row,
                          std::int32_t column, std::int32_t select);

// ---- Gadgets -------------------------------------------------------------------
// Shows / hides a gadget; for a group, the group and its members.
int forms_display_gadget(forms_form form, std::int32_t label);
int forms_erase_gadget(forms_form form, std::int32_t label);
// Label 0: the whole form.
int forms_enable_gadget(forms_form form, std::int32_t label);
int forms_disable_gadget(forms_form form, std::int32_t label);
int forms_move_gadget(forms_form form, std::int32_t label, std::int32_t x, std::int32_t y,
                      std::int32_t extent);
// Toggle, radio button, push button. A radio set on turns the others of its
// group off.
int forms_set_gadget_on(forms_form form, std::int32_t label);
int forms_set_gadget_off(forms_form form, std::int32_t label);
int forms_get_gadget_state(forms_form form, std::int32_t label, std::int32_t* state);
// The text of a text gadget (as forms_set_field_text on it).
int forms_set_gadget_text(forms_form form, std::int32_t label, const char* text);
// A slider's value (kept inside low..high) and its ends (low below high).
int forms_set_gadget_value(forms_form form, std::int32_t label, double value);
int forms_set_gadget_low(forms_form form, std::int32_t label, double value);
int forms_set_gadget_high(forms_form form, std::int32_t label, double value);
int forms_get_gadget_location(forms_form form, std::int32_t label, std::int32_t* x,
                              std::int32_t* y);
int forms_get_gadget_size(forms_form form, std::int32_t label, std::int32_t* width,
                          std::int32_t* height);

}  // extern "C"
