/*  Display start-up: ORVinit_display prepares the forms library (folders,
 *  icon, colours) and follows the host's colour changes.
 *
 *  Beside the host (display type 2) the colours are the host's: its colour
 *  table becomes the kept palette, its palette indices forms colour list 0,
 *  and the palette and colour-table notifications keep both up to date.
 *  Stand-alone (type 1) the library builds its own palette (orv_palette.h).
 *
 *  Deviations from the family's Windows library:
 *    - folders are joined with '/' and never doubled; ORVjoin_existing_dirs
 *      writes within the size its caller gives and leaves out a folder that
 *      does not fit;
 *    - ORVFONTSIZE counts only when it is 1 to 3 digits; anything else gives
 *      the default folder forms/15 (it is joined into a path);
 *    - colours below 14 go to the colour hook that was installed before, and
 *      are answered -1 when there was none;
 *    - the status of the host's colour-table read is checked
 *      (ORV_E_HOST_COLORS), and a notification with fewer than 256 entries is
 *      refused (ORV_E_SHORT_NOTIFY) instead of being read past its end;
 *    - the icon is the first image of cfg/applic.ico, read from the icon
 *      file's directory of images (ORVread_first_icon);
 *    - there are no windows: ORVset_display_palette with a window hands a
 *      copy of the kept palette back, as for a device that realises no
 *      palette; the notification handlers are subscribed once, with the
 *      other start-up steps, so a second call only rebuilds the palette.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "common/orv_palette.h"
#include "platform/forms/forms.h"
#include "platform/host/host.h"

namespace fs = std::filesystem;

namespace {

constexpr int kColorBase = 9000;
constexpr int kHostColorsBelow = 14;  // colours the previous hook answers

struct display_state {
  int type = 0;
  char app_dir[ORV_APP_DIR_MAX + 1] = "";
  bool started = false;
  std::int32_t lists[2][ORV_COLORS] = {};
  bool hook_installed = false;
  forms_color_hook_fn previous_hook = nullptr;
  std::int32_t screen_words[4] = {0, 0, 0, 0};
  orv_log_palette* kept = nullptr;  // the kept palette (ORVmalloc)
  bool palette_object = false;      // made from the kept copy on first use with a window
  bool subscribed = false;          // to the host's colour notifications
  qor_status last_status = 0;
};

display_state& state() {
  static display_state s;
  return s;
}

qor_status done(qor_status code, qor_status* st) {
  if (st) *st = code;
  return code;
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// folder and name with one '/' between them.
std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The low 16 bits of every entry, sign-extended.
void store_list(int list, const std::uint32_t* entries) {
  std::int32_t values[ORV_COLORS];
  for (int i = 0; i < ORV_COLORS; ++i)
    values[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(entries[i] & 0xffffu));
  ORVset_forms_color_list(list, values);
}

qor_status keep_palette_of(const std::uint32_t* values, qor_status* st) {
  auto* pal = static_cast<orv_log_palette*>(ORVmalloc(sizeof(orv_log_palette)));
  if (pal == nullptr) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    return done(ORV_E_NO_MEMORY, st);
  }
  pal->version = ORV_PALETTE_VERSION;
  pal->count = ORV_COLORS;
  for (int i = 0; i < ORV_COLORS; ++i) std::memcpy(&pal->entries[i], &values[i], 4);
  orv_log_palette* holder = pal;
  const qor_status s = ORVset_display_palette(nullptr, &holder, nullptr);
  ORVfree(pal);
  if (!qor_ok(s)) {
    ORVpost_msg(ORV_E_PALETTE, "");
    return done(ORV_E_PALETTE, st);
  }
  return done(ORV_S_SUCCESS, st);
}

// The notification handlers as the host calls them.
int on_palette_notify(int, std::int32_t, const std::uint32_t* values, int count) {
  if (values == nullptr || count < ORV_COLORS) {
    ORVpost_msg(ORV_E_SHORT_NOTIFY, "");
    return static_cast<int>(ORV_E_SHORT_NOTIFY);
  }
  return static_cast<int>(ORVon_host_palette(nullptr, values));
}

int on_color_table_notify(int, std::int32_t list, const std::uint32_t* values, int count) {
  if (values == nullptr || count < ORV_COLORS) {
    ORVpost_msg(ORV_E_SHORT_NOTIFY, "");
    return static_cast<int>(ORV_E_SHORT_NOTIFY);
  }
  return ORVon_host_color_table(list, nullptr, reinterpret_cast<const std::int32_t*>(values));
}

// Display type 2: the host's colours.
qor_status host_palette(qor_status* st) {
  unsigned char rgb[3 * HOST_COLORS], palette[4 * HOST_COLORS];
  std::int32_t index[HOST_COLORS];
  const std::int16_t hs = host_get_color_table(0, rgb, index, palette);
  if (hs != 0) {
    ORVpost_msg(ORV_E_HOST_COLORS, "%d", static_cast<int>(hs));
    return done(ORV_E_HOST_COLORS, st);
  }
  std::uint32_t entries[ORV_COLORS];
  std::memcpy(entries, palette, sizeof entries);
  qor_status kept = ORV_S_SUCCESS;
  if (!qor_ok(keep_palette_of(entries, &kept))) return done(kept, st);
  std::uint32_t indices[ORV_COLORS];
  std::memcpy(indices, index, sizeof indices);
  store_list(0, indices);
  return done(ORV_S_SUCCESS, st);
}

// Display type 1: a palette of the library's own from a colour table.
qor_status standalone_palette(const char* palette_file, qor_status* st) {
  std::uint8_t table[3 * ORV_COLORS];
  ORVget_default_colors(table);
  if (palette_file != nullptr && palette_file[0] != '\0') {
    std::string folder, ext;
    if (!orv::code_text(ORV_T_PALETTE_FOLDER, folder) || !orv::code_text(ORV_T_PALETTE_EXT, ext)) {
      ORVpost_msg(ORV_E_OWN_TEXT_MISSING, "");
      return done(ORV_E_OWN_TEXT_MISSING, st);
    }
    char path[4 * ORV_PATH_MAX + 1];
    std::snprintf(path, sizeof path, "%s", palette_file);
    qor_status ls = ORV_S_SUCCESS;
    if (ORVlocate_file(path, sizeof path, folder.c_str(), ext.c_str(), &ls) == nullptr) {
      if (ls != ORV_E_NOT_FOUND) ORVpost_msg(ORV_E_NOT_FOUND, "%s", palette_file);
      return done(ORV_E_NOT_FOUND, st);
    }
    if (ORVis_dgn_file(path)) {
      if (ORVread_dgn_color_table(table, path) == 3) {
        ORVpost_msg(ORV_E_FILE_OPEN, "%s", path);
        return done(ORV_E_FILE_OPEN, st);
      }
    } else {
      std::ifstream in(path, std::ios::binary);
      std::uint8_t read[3 * ORV_COLORS];
      if (!in.read(reinterpret_cast<char*>(read), sizeof read)) {
        ORVpost_msg(ORV_E_FILE_OPEN, "%s", path);
        return done(ORV_E_FILE_OPEN, st);
      }
      std::memcpy(table, read, sizeof table);
    }
  }
  const orv_display_facts d = ORVget_display_facts();
  const int colors = ORVget_display_colors(d);
  // The host's user preferences would name the colours it reserves; this
  // port's host keeps none, so the family's default applies.
  const int reserved = colors == ORV_COLORS ? 32 : 0;
  const int total = std::max(colors - ORV_STATIC_COLORS, 2);
  static palette_rec rec;
  ORVlayout_palette(rec, total, reserved, ORV_COLORS, table);
  orv_log_palette pal;
  std::int32_t values[ORV_COLORS];
  ORVbuild_palette_entries(rec, d, table, &pal, values);
  orv_log_palette* holder = &pal;
  if (!qor_ok(ORVset_display_palette(nullptr, &holder, nullptr))) {
    ORVpost_msg(ORV_E_PALETTE, "");
    return done(ORV_E_PALETTE, st);
  }
  const bool offset = !ORVis_true_color(d) && colors > ORV_STATIC_COLORS;
  if (offset)
    for (auto& v : values) v += 10;
  ORVset_forms_color_list(0, values);
  return done(ORV_S_SUCCESS, st);
}

void load_icon(const std::string& app_dir) {
  const std::string path = join(join(app_dir, "cfg"), "applic.ico");
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  orv::icon_image icon;
  if (!orv::read_first_icon(data.data(), data.size(), icon)) return;
  const forms_icon fi{icon.width, icon.height, static_cast<std::uint32_t>(icon.bytes.size()),
                      icon.bytes.data()};
  forms_set_icon(&fi);
}

}  // namespace

namespace orv {

bool read_first_icon(const unsigned char* data, std::size_t size, icon_image& out) {
  // Icon file: u16 0, u16 1 (icons), u16 count, then count entries of 16
  // bytes (u8 width, u8 height (0 = 256), u8 colours, u8 0, u16 planes,
  // u16 bits, u32 image bytes, u32 image offset), little-endian.
  const auto u16 = [data](std::size_t at) { return data[at] | (data[at + 1] << 8); };
  const auto u32 = [data](std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data[at + 3]) << 24);
  };
  if (data == nullptr || size < 6 + 16 || u16(0) != 0 || u16(2) != 1 || u16(4) < 1) return false;
  const std::size_t count = static_cast<std::size_t>(u16(4));
  const std::uint32_t bytes = u32(6 + 8), offset = u32(6 + 12);
  if (bytes == 0 || offset < 6 + 16 * count || offset > size || bytes > size - offset) return false;
  out.width = data[6] == 0 ? 256 : data[6];
  out.height = data[7] == 0 ? 256 : data[7];
  out.bytes.assign(data + offset, data + offset + bytes);
  return true;
}

}  // namespace orv

void ORVset_display_type(int type) { state().type = type; }
int ORVget_display_type() { return state().type; }
const char* ORVget_app_dir() { return state().app_dir; }

void ORVset_app_dir(const char* folder) {
  const char* f = folder != nullptr ? folder : "";
  if (std::strlen(f) > ORV_APP_DIR_MAX) return;  // would not fit: not an application folder
  std::strcpy(state().app_dir, f);
}

int ORVnext_dir_in_list(const char** cursor, const char* sub, char* out, std::size_t size) {
  if (cursor == nullptr || *cursor == nullptr || **cursor == '\0' || out == nullptr || size == 0)
    return 0;
  const char* from = *cursor;
  const char* semi = std::strchr(from, ';');
  const std::string folder = semi != nullptr ? std::string(from, semi) : std::string(from);
  *cursor = semi != nullptr ? semi + 1 : from + std::strlen(from);
  const std::string candidate = join(folder, sub != nullptr ? sub : "");
  if (candidate.size() > ORV_APP_DIR_MAX || candidate.size() + 1 > size) {
    out[0] = '\0';
    return -1;  // too long for a candidate: left out
  }
  std::memcpy(out, candidate.c_str(), candidate.size() + 1);
  return 1;
}

int ORVjoin_existing_dirs(char* out, std::size_t size, int* count, const char* folders,
                          const char* sub) {
  int n = 0;
  std::string joined;
  const char* cursor = folders;
  char candidate[ORV_APP_DIR_MAX + 1];
  for (int r; (r = ORVnext_dir_in_list(&cursor, sub, candidate, sizeof candidate)) != 0;) {
    if (r < 0 || !exists(candidate)) continue;
    const std::string next = joined.empty() ? std::string(candidate) : joined + ";" + candidate;
    if (next.size() + 1 > size) continue;  // does not fit the caller's buffer
    joined = next;
    ++n;
  }
  if (out != nullptr && size > 0) std::memcpy(out, joined.c_str(), joined.size() + 1);
  if (count) *count = n;
  return n;
}

void ORVset_forms_paths(const char* folders) {
  if (folders == nullptr || folders[0] == '\0') return;
  std::string size = "15";
  if (const char* v = std::getenv("ORVFONTSIZE"); v != nullptr && *v != '\0') {
    const std::size_t n = std::strlen(v);
    if (n <= 3 && std::strspn(v, "0123456789") == n) size = v;
  }
  char joined[4096];
  int count = 0;
  ORVjoin_existing_dirs(joined, sizeof joined, &count, folders, ("forms/" + size).c_str());
  if (count > 0) forms_add_form_path(joined);
  ORVjoin_existing_dirs(joined, sizeof joined, &count, folders, "sym");
  if (count > 0) forms_add_symbol_path(joined);
}

void ORVclose_host_at_exit() {
  if (state().type == ORV_DISPLAY_HOST) host_end_input();
}

int ORVset_forms_color_list(int list, const std::int32_t values[ORV_COLORS]) {
  if (list != 0 && list != 1) return -1;
  display_state& s = state();
  std::memcpy(s.lists[list], values, sizeof s.lists[list]);
  if (!s.hook_installed) {
    forms_hook_fn previous = nullptr;
    forms_get_hook(FORMS_HOOK_COLOR, &previous);
    s.previous_hook = reinterpret_cast<forms_color_hook_fn>(previous);
    forms_set_hook(FORMS_HOOK_COLOR, reinterpret_cast<forms_hook_fn>(&ORVmap_forms_color));
    s.hook_installed = true;
  }
  return 0;
}

int ORVmap_forms_color(int screen, int color) {
  const display_state& s = state();
  if (screen != s.screen_words[0] && screen != s.screen_words[2]) return -1;
  if (color < 0) return -1;
  if (color < kHostColorsBelow)
    return s.previous_hook != nullptr ? s.previous_hook(screen, color) : -1;
  if (color >= kColorBase && color < kColorBase + ORV_COLORS)
    return s.lists[screen == s.screen_words[0] ? 0 : 1][color - kColorBase];
  return -1;
}

int ORVon_host_color_table(int list, void*, const std::int32_t indices[ORV_COLORS]) {
  if (list == 0 || list == 1) {
    std::uint32_t entries[ORV_COLORS];
    std::memcpy(entries, indices, sizeof entries);
    store_list(list, entries);
  }
  // No palette form is registered in this system: nothing to redisplay.
  return 0;
}

qor_status ORVon_host_palette(void*, const std::uint32_t values[ORV_COLORS]) {
  qor_status s = ORV_S_SUCCESS;
  keep_palette_of(values, &s);
  return s == ORV_S_SUCCESS ? 0 : s;
}

qor_status ORVset_display_palette(const void* window, orv_log_palette** holder, qor_status* st) {
  display_state& s = state();
  if (window == nullptr && holder != nullptr && *holder != nullptr) {
    auto* copy = static_cast<orv_log_palette*>(ORVmalloc(sizeof(orv_log_palette)));
    if (copy == nullptr) return done(ORV_E_NO_MEMORY, st);
    std::memcpy(copy, *holder, sizeof *copy);
    ORVfree(s.kept);
    s.kept = copy;
    s.palette_object = false;
    return done(ORV_S_SUCCESS, st);
  }
  if (window != nullptr && s.kept != nullptr && holder != nullptr) {
    // No device here realises palettes: the caller gets a copy to release.
    auto* copy = static_cast<orv_log_palette*>(ORVmalloc(sizeof(orv_log_palette)));
    if (copy == nullptr) return done(ORV_E_NO_MEMORY, st);
    std::memcpy(copy, s.kept, sizeof *copy);
    *holder = copy;
    return done(ORV_S_SUCCESS, st);
  }
  return done(ORV_E_PALETTE, st);
}

qor_status ORVinit_display(const char* folders, void*, int type, const char* palette_file,
                           qor_status* st) {
  display_state& s = state();
  if (!s.started) {
    s.started = true;
    ORVset_display_type(type);
    if (type == ORV_DISPLAY_HOST) host_reset_input_state();
    ORVadd_exit_handler(ORVclose_host_at_exit, nullptr);
    forms_start();
    if (type == ORV_DISPLAY_HOST) host_set_input_wake_mask(255);
    ORVset_forms_paths(folders);
    if (s.app_dir[0] == '\0' && folders != nullptr && folders[0] != '\0') {
      const char* semi = std::strchr(folders, ';');
      const std::string first = semi != nullptr ? std::string(folders, semi) : std::string(folders);
      if (exists(join(first, "readme.txt"))) ORVset_app_dir(first.c_str());
    }
    if (s.app_dir[0] != '\0') load_icon(s.app_dir);
  }
  switch (s.type) {
    case ORV_DISPLAY_HOST:
      host_palette(st != nullptr ? st : &s.last_status);
      if (!s.subscribed) {
        s.subscribed = true;
        host_set_notify_handler(HOST_NOTIFY_PALETTE, on_palette_notify);
        host_set_notify_handler(HOST_NOTIFY_COLOR_TABLE, on_color_table_notify);
      }
      return st != nullptr ? *st : s.last_status;
    case ORV_DISPLAY_STANDALONE:
      return standalone_palette(palette_file, st);
    default:
      ORVpost_msg(ORV_E_DISPLAY_TYPE, "");
      return done(ORV_E_DISPLAY_TYPE, st);
  }
}

void orv::reset_display() {
  display_state& s = state();
  ORVfree(s.kept);
  s = display_state{};
}
