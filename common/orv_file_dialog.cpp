/*  The file dialog: ORVfile_dialog asks the host for a file to open or save,
 *  with a filter list built from a compact filter text, an initial folder
 *  under the active project, a title and a placement beside a form gadget
 *  or at a screen position, and tests the name the user confirms by the
 *  library's own rules before it is taken; a refused name is shown in the
 *  message boxes and the dialog is asked again.
 *
 *  POSIX port. The host has no windows: the dialog is the host operation
 *  host_file_dialog, which answers with the folder the dialog shows and the
 *  name the user typed (qorhost takes it from a ":file NAME" or ":cancel"
 *  line). The dialog keeps its folder explicitly; the process's current
 *  folder never changes. A typed name that starts with '/' is taken as
 *  given. Nothing is appended to a name without an extension ("report." is
 *  another file here).
 *
 *  Mended: a dialog that could not be shown is a failure (ORV_E_DIALOG_FAILED,
 *  posted), only the user's cancel is silent; the Save probe of a name that
 *  does not exist creates the file with O_EXCL and deletes only what it
 *  created; Save checks that an existing file is writable (the report
 *  appends to it), Open that it is readable, by the process and by the
 *  file's mode; the result is written within the size of the caller's
 *  buffer.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "platform/forms/forms.h"
#include "platform/host/host.h"

namespace {

constexpr int kDialogOpen = 1;  // flags bit 0

file_dialog_settings_rec& settings() {
  static file_dialog_settings_rec s{ORV_T_EXISTS_PROMPT, nullptr};
  return s;
}

qor_status done(qor_status code, qor_status* st) {
  if (st) *st = code;
  return code;
}

// What the OK checks decided.
enum class verdict { accept, refuse, again, filter };

struct dialog_state {
  const msg_disp_opts_rec* opts;
  std::string ext;       // the default extension, with its dot; empty: none
  bool open;
  orv_check_fn check;
  orv_create_fn create;
  char* prompt;          // the file-exists prompt text, or null
  orv_ok_fn ok;
  bool accepted_existing = false;
};

// A refusal: the stack (with what was posted) shown, the dialog kept open.
verdict refused() {
  ORVflush_error_log(0, nullptr);
  return verdict::refuse;
}
verdict refuse(qor_status code) {
  ORVpost_msg(code, "");
  return refused();
}
verdict refuse(qor_status code, const std::string& arg) {
  ORVpost_msg(code, "%s", arg.c_str());
  return refused();
}
verdict refuse_too_long() {
  ORVpost_msg(ORV_E_NAME_TOO_LONG, "%d", static_cast<int>(ORV_PATH_MAX));
  return refused();
}

bool exists(const std::string& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

// The existing file may be read (Open) or written (Save): the process may,
// and the file's mode allows it to someone (a read-only file stays
// read-only for a privileged user too).
bool usable(const std::string& p, bool open) {
  struct stat sb {};
  if (::stat(p.c_str(), &sb) != 0 || ::access(p.c_str(), open ? R_OK : W_OK) != 0) return false;
  return (sb.st_mode & (open ? (S_IRUSR | S_IRGRP | S_IROTH) : (S_IWUSR | S_IWGRP | S_IWOTH))) != 0;
}

// The hook's OK checks on the name typed in the dialog showing folder.
verdict check_ok(dialog_state& d, const std::string& folder, std::string name, std::string& path) {
  if (name.empty()) return refuse(ORV_E_EMPTY_NAME);
  if (name.find('*') != std::string::npos) return verdict::filter;
  const std::size_t slash = name.find_last_of('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (!d.ext.empty() && base.find('.') == std::string::npos) name += d.ext;
  if (name.starts_with('/')) {
    path = name;
  } else {
    std::string dir = folder;
    while (dir.size() > 1 && dir.ends_with('/')) dir.pop_back();
    if (dir.empty()) return refuse_too_long();
    path = dir == "/" ? "/" + name : dir + "/" + name;
  }
  std::wstring wide;
  if ((orv::widen(path.c_str(), wide) ? wide.size() : path.size()) > ORV_PATH_MAX)
    return refuse_too_long();
  qor_status s = ORV_S_SUCCESS;
  if (!ORVcheck_file_name(path.c_str(), &s)) return refused();

  bool existed = exists(path);
  if (!existed) {
    if (d.open) return refuse(ORV_E_NOT_FOUND, name);
    if (d.create == nullptr) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        ::unlink(path.c_str());  // only the file this probe created
      } else if (errno == EEXIST) {
        existed = true;  // another process made it meanwhile: it is an existing file now
      } else {
        return refuse(ORV_E_BAD_NAME);
      }
    } else {
      msg_disp_opts_rec o;
      ORVinit_disp_opts(&o, nullptr);
      o.x = 15;
      o.y = 110;
      qor_status cs = ORV_S_SUCCESS;
      d.create(&o, path.c_str(), &cs);
      if (cs == ORV_E_CANCELLED) return verdict::again;
      if (cs != ORV_S_SUCCESS) return refuse(ORV_E_BAD_NAME);
    }
  }
  if (existed) {
    if (!usable(path, d.open)) return refuse(ORV_E_NO_ACCESS);
    qor_status cs = ORV_S_SUCCESS;
    if (d.check != nullptr && d.check(path.c_str(), &cs) == 0) return refuse(ORV_E_BAD_NAME);
    if (!d.open) {
      if (d.prompt != nullptr) {
        char* question = ORVget_msg_text(ORV_S_FILE_EXISTS, "%s", path.c_str());
        if (question == nullptr) return refused();
        std::string text = question;
        ORVfree(question);
        if (d.prompt[0] != '\0') text += std::string("\n") + d.prompt;
        qor_status as = ORV_S_SUCCESS;
        ORVask_ok_cancel(nullptr, text.c_str(), &as);
        if (as == ORV_E_CANCELLED) return verdict::again;
        if (as != ORV_S_SUCCESS) return refused();
      }
      d.accepted_existing = true;
    }
  }
  if (d.ok != nullptr) {
    orv_path_block block{};
    std::snprintf(block.text, sizeof block.text, "%s", path.c_str());
    if (d.ok(block) == 0) {
      if (existed) d.accepted_existing = false;
      return refused();
    }
  }
  return verdict::accept;
}

std::string join_filters(const std::vector<orv::filter_pair>& list) {
  std::string out;
  for (const auto& f : list) {
    out += f.display;
    out.push_back('\0');
    out += f.patterns;
    out.push_back('\0');
  }
  out.push_back('\0');
  return out;
}

int form_handle(const msg_disp_opts_rec* o) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(o->form));
}

}  // namespace

namespace orv {

std::vector<filter_pair> build_filter_list(const char* filter, const std::string& all_files,
                                           const std::string& group) {
  std::vector<filter_pair> out;
  const std::string text = filter != nullptr ? filter : "";
  std::size_t at = 0;
  while (!text.empty() && at <= text.size()) {
    const std::size_t end = std::min(text.find(';', at), text.size());
    const std::string g = text.substr(at, end - at);
    at = end + 1;
    const std::size_t hash = g.find('#');
    const std::string desc = hash == std::string::npos ? group : g.substr(0, hash);
    const std::string pats = hash == std::string::npos ? g : g.substr(hash + 1);
    std::string joined, word;
    for (std::size_t i = 0; i <= pats.size(); ++i) {
      if (i == pats.size() || pats[i] == ' ') {
        if (!word.empty()) joined += (joined.empty() ? "" : ";") + word;
        word.clear();
      } else {
        word.push_back(pats[i]);
      }
    }
    if (!joined.empty()) out.push_back({desc + " (" + joined + ")", joined});
  }
  if (out.empty()) out.push_back({all_files + " (*.*)", "*.*"});
  return out;
}

bool place_dialog(const msg_disp_opts_rec* o, int width, int height, int* x, int* y) {
  if (o == nullptr) return false;
  const int form = form_handle(o);
  int fx = 0, fy = 0;
  const bool have_form = form != 0 && forms_get_form_location(form, &fx, &fy) == FORMS_OK;
  int gx = 0, gy = 0, gw = 0, gh = 0;
  if (have_form && o->gadget >= 0 && (o->placement == 0 || o->placement == 1) &&
      forms_get_gadget_location(form, o->gadget, &gx, &gy) == FORMS_OK &&
      forms_get_gadget_size(form, o->gadget, &gw, &gh) == FORMS_OK) {
    *x = fx + gx + gw / 2 - width / 2;
    *y = o->placement == 0 ? fy + gy + gh + 2 : fy + gy - height - 2;
  } else if (o->x >= 0 && o->y >= 0) {
    *x = have_form && fx > 0 ? fx + o->x : o->x;
    *y = have_form && fy > 0 ? fy + o->y : o->y;
  } else {
    return false;
  }
  ORVclamp_to_desktop(width, height, x, y, nullptr);
  return true;
}

}  // namespace orv

qor_status ORVclamp_to_desktop(int width, int height, int* x, int* y, qor_status* st) {
  int dw = 0, dh = 0, w = 0, h = 0;
  host_get_screen_metrics(&dw, &dh, &w, &h);
  if (*x < 0) *x = 0;
  if (*y < 0) *y = 0;
  if (*x + width > dw) *x = width < dw ? dw - width : 0;
  if (*y + height > dh) *y = height < dh ? dh - height : 0;
  return done(ORV_S_SUCCESS, st);
}

qor_status ORVfile_dialog_settings(int operation, file_dialog_settings_rec* rec, qor_status* st) {
  static constexpr qor_status kNull[] = {ORV_E_SETTINGS_1, ORV_E_SETTINGS_2, ORV_E_SETTINGS_3,
                                         ORV_E_SETTINGS_4};
  if (operation < 1 || operation > 4) {
    ORVpost_msg(ORV_E_SETTINGS_OP, "");
    return done(ORV_E_SETTINGS_OP, st);
  }
  if (rec == nullptr) {
    ORVpost_msg(kNull[operation - 1], "");
    return done(kNull[operation - 1], st);
  }
  file_dialog_settings_rec& s = settings();
  switch (operation) {
    case 1: rec->exists_prompt = s.exists_prompt; break;
    case 2: s.exists_prompt = rec->exists_prompt; break;
    case 3: rec->ok_function = s.ok_function; break;
    default: s.ok_function = rec->ok_function; break;
  }
  return done(ORV_S_SUCCESS, st);
}

qor_status ORVget_ok_function(orv_ok_fn* fn, qor_status* st) {
  if (fn == nullptr) {
    ORVpost_msg(ORV_E_NULL_ARG, "%d%s", 1, "ORVget_ok_function");
    return done(ORV_E_NULL_ARG, st);
  }
  file_dialog_settings_rec r{};
  const qor_status s = ORVfile_dialog_settings(3, &r, st);
  if (qor_ok(s)) *fn = r.ok_function;
  return s;
}

qor_status ORVget_file_exists_prompt(char** text, qor_status* st) {
  if (text == nullptr) {
    ORVpost_msg(ORV_E_NULL_ARG, "%d%s", 1, "ORVget_file_exists_prompt");
    return done(ORV_E_NULL_ARG, st);
  }
  *text = nullptr;
  file_dialog_settings_rec r{};
  if (const qor_status s = ORVfile_dialog_settings(1, &r, st); !qor_ok(s)) return s;
  if (r.exists_prompt == ORV_T_EXISTS_NO_QUESTION) return done(ORV_S_SUCCESS, st);
  if (r.exists_prompt == ORV_T_EXISTS_NO_PROMPT) {
    *text = orv::copy_text("");
  } else {
    std::string t;
    if (!orv::code_text(r.exists_prompt, t)) {
      ORVpost_msg(ORV_E_OWN_TEXT_MISSING, "");
      return done(ORV_E_OWN_TEXT_MISSING, st);
    }
    *text = orv::copy_text(t);
  }
  if (*text == nullptr) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    return done(ORV_E_NO_MEMORY, st);
  }
  return done(ORV_S_SUCCESS, st);
}

qor_status ORVfile_dialog(const msg_disp_opts_rec* opts, const char* folder, const char* filter,
                          const char* ext, orv_check_fn check, std::uint32_t flags,
                          orv_create_fn create, char* result, std::size_t result_size,
                          qor_status* st) {
  dialog_state d{opts, ext != nullptr && ext[0] == '.' ? ext : "", (flags & kDialogOpen) != 0,
                 check, create, nullptr, nullptr};
  struct free_prompt {
    char*& p;
    ~free_prompt() { ORVfree(p); }
  } guard{d.prompt};

  // 1-2. The settings.
  if (!d.open) {
    qor_status s = ORV_S_SUCCESS;
    if (!qor_ok(ORVget_file_exists_prompt(&d.prompt, &s))) {
      if (s != ORV_E_SETTINGS_1) ORVpost_msg(ORV_E_SETTINGS_1, "");
      return done(ORV_E_SETTINGS_1, st);
    }
  }
  {
    qor_status s = ORV_S_SUCCESS;
    if (!qor_ok(ORVget_ok_function(&d.ok, &s))) {
      if (s != ORV_E_SETTINGS_3) ORVpost_msg(ORV_E_SETTINGS_3, "");
      return done(ORV_E_SETTINGS_3, st);
    }
  }
  // 3-4. The filter list.
  std::string all_files, group, title;
  if (!orv::code_text(ORV_T_ALL_FILES, all_files) || !orv::code_text(ORV_T_FILES, group)) {
    ORVpost_msg(ORV_E_OWN_TEXT_MISSING, "");
    return done(ORV_E_OWN_TEXT_MISSING, st);
  }
  std::string filters = join_filters(orv::build_filter_list(filter, all_files, group));

  // 5. The initial folder.
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).string();
  const char* project = orv::env_set("ACTIVEPROJECT") ? std::getenv("ACTIVEPROJECT") : nullptr;
  std::string initial;
  if (folder != nullptr && folder[0] != '\0') {
    if (folder[0] == '/')
      initial = folder;
    else if (project != nullptr)
      initial = std::string(project) + (std::string(project).ends_with('/') ? "" : "/") + folder;
    else
      initial = here;
  } else {
    initial = project != nullptr ? project : here;
  }

  // 6. The title.
  if (opts != nullptr && opts->caption[0] != '\0') {
    title.assign(opts->caption, strnlen(opts->caption, sizeof opts->caption));
  } else if (!orv::code_text(ORV_T_DIALOG_TITLE, title)) {
    ORVpost_msg(ORV_E_OWN_TEXT_MISSING, "");
    return done(ORV_E_OWN_TEXT_MISSING, st);
  }

  // The placement (the hook's initialisation).
  int dw = 0, dh = 0, w = 0, h = 0, x = -1, y = -1;
  host_get_screen_metrics(&dw, &dh, &w, &h);
  if (!orv::place_dialog(opts, w, h, &x, &y)) x = y = -1;

  // 7-9. Ask until a name passes the checks, the user cancels or the dialog fails.
  std::string shown = initial;
  for (;;) {
    char got_folder[4 * ORV_PATH_MAX + 1] = "", got_name[4 * ORV_PATH_MAX + 1] = "";
    d.accepted_existing = false;
    const std::int16_t hs =
        host_file_dialog(d.open ? HOST_DIALOG_OPEN : HOST_DIALOG_SAVE, title.c_str(), filters.data(),
                         filters.size(), shown.c_str(), d.ext.c_str(), x, y, got_folder,
                         sizeof got_folder, got_name, sizeof got_name);
    if (hs == HOST_DIALOG_CANCEL) return done(ORV_E_CANCELLED, st);
    if (hs != HOST_DIALOG_OK) {
      ORVpost_msg(ORV_E_DIALOG_FAILED, "%d", static_cast<int>(hs));
      return done(ORV_E_DIALOG_FAILED, st);
    }
    shown = got_folder;
    std::string path;
    switch (check_ok(d, got_folder, got_name, path)) {
      case verdict::filter:
        filters = join_filters({{got_name, got_name}});
        continue;
      case verdict::refuse:
      case verdict::again:
        continue;
      case verdict::accept:
        break;
    }
    qor_status ns = ORV_S_SUCCESS;
    if (ORVnormalize_path(0, path.c_str(), result, result_size, &ns) == nullptr) {
      ORVpost_msg(ORV_E_NORMALIZE, "%s", path.c_str());
      return done(ORV_E_NORMALIZE, st);
    }
    return done(!d.open && d.accepted_existing ? ORV_S_FILE_EXISTS : ORV_S_SUCCESS, st);
  }
}
