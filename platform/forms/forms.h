/*  The forms library, as the program calls it (C linkage).
 *
 *  Our stand-in for the maker's forms library. The program links it and
 *  calls it directly. Form windows need a window system, which this port
 *  does not have: every operation records what it was given (forms_log.h)
 *  so tests can see it, and answers as the library would when it succeeds.
 *
 *  Groups, in the order the library is used:
 *    - start-up: the forms system, search paths, icon, hooks;
 *    - geometry: where a form and its gadgets are on the screen;
 *    - forms and gadgets: to come with the form framework.
 *  Status results are 32-bit, 0 = done.
 */
#pragma once

#include <cstdint>

extern "C" {

enum : int {
  FORMS_OK = 0,
  FORMS_E_ARG = 1,      // a null or malformed argument
  FORMS_E_NO_FORM = 2,  // no such form, or the form has no such gadget
};

// A form handle: what forms_new_form hands out; 0 is no form.
using forms_form = std::int32_t;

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

// ---- Geometry (screen pixels) ------------------------------------------------
int forms_get_form_location(forms_form form, int* x, int* y);
int forms_get_gadget_location(forms_form form, int label, int* x, int* y);
int forms_get_gadget_size(forms_form form, int label, int* width, int* height);

}  // extern "C"
