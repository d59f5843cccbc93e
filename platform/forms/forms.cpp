/*  The forms-library stand-in (see forms.h): start-up operations.
 *
 *  Source: our own stand-in, written from what the program expects of the
 *  library.
 */
#include "platform/forms/forms.h"

#include <string>

#include "platform/forms/forms_log.h"

namespace {

forms_record& state() {
  static forms_record r;
  return r;
}

void log_call(std::string text) { state().calls.push_back(std::move(text)); }

}  // namespace

const forms_record& forms_log() { return state(); }
void forms_log_reset() { state() = forms_record{}; }
void forms_log_place_form(forms_form form, int x, int y) {
  state().forms[form].x = x;
  state().forms[form].y = y;
}
void forms_log_place_gadget(forms_form form, int label, int x, int y, int width, int height) {
  state().forms[form].gadgets[label] = {x, y, width, height};
}

extern "C" {

int forms_start() {
  log_call("forms_start");
  ++state().starts;
  return FORMS_OK;
}

int forms_add_form_path(const char* folders) {
  if (folders == nullptr) return FORMS_E_ARG;
  log_call(std::string("forms_add_form_path ") + folders);
  state().form_paths.emplace_back(folders);
  return FORMS_OK;
}

int forms_add_symbol_path(const char* folders) {
  if (folders == nullptr) return FORMS_E_ARG;
  log_call(std::string("forms_add_symbol_path ") + folders);
  state().symbol_paths.emplace_back(folders);
  return FORMS_OK;
}

int forms_set_icon(const forms_icon* icon) {
  forms_record& r = state();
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
  const auto it = state().hooks.find(kind);
  *routine = it != state().hooks.end() ? it->second : nullptr;
  return FORMS_OK;
}

int forms_set_hook(int kind, forms_hook_fn routine) {
  log_call("forms_set_hook " + std::to_string(kind));
  if (routine != nullptr)
    state().hooks[kind] = routine;
  else
    state().hooks.erase(kind);
  return FORMS_OK;
}

int forms_get_form_location(forms_form form, int* x, int* y) {
  if (x == nullptr || y == nullptr) return FORMS_E_ARG;
  const auto it = state().forms.find(form);
  if (it == state().forms.end()) return FORMS_E_NO_FORM;
  *x = it->second.x;
  *y = it->second.y;
  return FORMS_OK;
}

namespace {
const forms_record::gadget_box* gadget_of(forms_form form, int label) {
  const auto it = state().forms.find(form);
  if (it == state().forms.end()) return nullptr;
  const auto g = it->second.gadgets.find(label);
  return g != it->second.gadgets.end() ? &g->second : nullptr;
}
}  // namespace

int forms_get_gadget_location(forms_form form, int label, int* x, int* y) {
  if (x == nullptr || y == nullptr) return FORMS_E_ARG;
  const auto* g = gadget_of(form, label);
  if (g == nullptr) return FORMS_E_NO_FORM;
  *x = g->x;
  *y = g->y;
  return FORMS_OK;
}

int forms_get_gadget_size(forms_form form, int label, int* width, int* height) {
  if (width == nullptr || height == nullptr) return FORMS_E_ARG;
  const auto* g = gadget_of(form, label);
  if (g == nullptr) return FORMS_E_NO_FORM;
  *width = g->width;
  *height = g->height;
  return FORMS_OK;
}

}  // extern "C"
