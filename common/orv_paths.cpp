/*  Paths and file names: normalisation with the expansion of environment
 *  variables, the legality checks of a file name, the volume facts and the
 *  two resolvers of a bare or relative name.
 *
 *  POSIX port. The canonical form differs from the family's Windows one:
 *    - '/' is the separator; types 0, 1, 2, 4 and 5 turn every '\' into '/'
 *      (types 3, 6 and above translate nothing, and there only '/' is a
 *      separator);
 *    - there are no drive letters and no network paths: a path is absolute
 *      when it starts with '/', a colon is an ordinary character, a leading
 *      "//" collapses like any run of separators, and no drive prefix is put
 *      in front of a result;
 *    - names are case-sensitive and may hold blanks, so the normalisation
 *      neither lower-cases nor drops white space (on this system either would
 *      name another file); a blank in the last component is still refused by
 *      the file-name check;
 *    - the volume facts are those of the nearest existing folder of the path
 *      (statvfs); a file system that reports itself as MS-DOS FAT is named
 *      "FAT", so the 8.3 rules apply to it when its names are 12 characters;
 *    - the colon is no longer among the characters refused in a name, except
 *      on a FAT volume.
 *
 *  Limits. Expansion is at most 8 variables deep (a variable that refers to
 *  itself fails instead of recursing for ever), a result holds at most 128
 *  characters (checked while it grows, so doubling references cannot grow it
 *  exponentially) and the whole expansion reads at most 64 Ki characters.
 *  Every result is built in a string and copied into the caller's buffer
 *  only when it fits the size the caller gives; the current folder that the
 *  resolvers put in front of a relative name is taken as it is, never
 *  expanded.
 */
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <string>

#include "common/orv.h"
#include "common/orv_internal.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExpandDepth = 8;
constexpr std::size_t kExpandWork = 64 * 1024;
constexpr long kMsdosMagic = 0x4d44;

struct expansion {
  int type;
  std::size_t work = 0;
  qor_status failure = ORV_S_SUCCESS;
};

bool translates(int type) { return type == 0 || type == 1 || type == 2 || type == 4 || type == 5; }

// Appends c, leaving one separator of a run.
void push(std::wstring& out, wchar_t c) {
  if (c == L'/' && !out.empty() && out.back() == L'/') return;
  out.push_back(c);
}

void push_text(std::wstring& out, const std::wstring& text) {
  for (wchar_t c : text) push(out, c);
}

bool too_long(expansion& x, const std::wstring& out) {
  if (out.size() <= ORV_PATH_MAX && x.work <= kExpandWork) return false;
  x.failure = ORV_E_PATH_TOO_LONG;
  return true;
}

bool expand(expansion& x, const std::wstring& in, std::wstring& out, int depth) {
  std::size_t i = 0;
  while (i < in.size()) {
    if (++x.work, too_long(x, out)) return false;
    const wchar_t c = in[i];
    std::wstring name, written;
    if (c == L'$') {
      std::size_t j = i + 1;
      if (j < in.size() && in[j] == L'(') {
        ++j;
        while (j < in.size() && in[j] != L')') name.push_back(in[j++]);
        if (j < in.size()) ++j;  // the closing parenthesis
      } else {
        while (j < in.size() && (std::iswalnum(static_cast<wint_t>(in[j])) || in[j] == L'_'))
          name.push_back(in[j++]);
      }
      written = in.substr(i, j - i);
      i = j;
    } else if (c == L'%') {
      std::size_t j = i + 1;
      while (j < in.size() && in[j] != L'%') name.push_back(in[j++]);
      if (j < in.size()) ++j;
      written = in.substr(i, j - i);
      i = j;
    } else {
      push(out, c == L'\\' && translates(x.type) ? L'/' : c);
      ++i;
      continue;
    }
    // A reference: its value, normalised the same way, or the reference as written.
    std::string mb_name;
    const char* value = nullptr;
    if (!name.empty() && orv::narrow(name.c_str(), mb_name) &&
        mb_name.find('=') == std::string::npos)
      value = std::getenv(mb_name.c_str());
    if (value == nullptr || *value == '\0') {
      push_text(out, written);
      continue;
    }
    if (depth >= kExpandDepth) {
      x.failure = ORV_E_NORMALIZE;
      return false;
    }
    std::wstring wide_value;
    if (!orv::widen(value, wide_value)) {
      ORVpost_msg(ORV_E_NOT_CONVERTIBLE, "%s", mb_name.c_str());
      x.failure = ORV_E_NOT_CONVERTIBLE;
      return false;
    }
    if (!expand(x, wide_value, out, depth + 1)) return false;
  }
  return !too_long(x, out);
}

// Copies text into a caller's buffer of size bytes; false (posted) when it
// does not fit.
bool store(const std::string& text, char* out, std::size_t size, qor_status* st) {
  if (text.size() + 1 > size) {
    ORVpost_msg(ORV_E_PATH_TOO_LONG, "%d", size > 0 ? static_cast<int>(size - 1) : 0);
    if (st) *st = ORV_E_PATH_TOO_LONG;
    return false;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

std::size_t char_count(const std::string& s) {
  std::wstring w;
  return orv::widen(s.c_str(), w) ? w.size() : s.size();
}

std::string last_component(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_folder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A file that can be opened as one: exists and is not a folder.
bool is_file(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec) && !fs::is_directory(path, ec);
}

// Runs of separators collapse; nothing is expanded.
std::string collapse(const std::string& path) {
  std::string out;
  for (char c : path)
    if (c != '/' || out.empty() || out.back() != '/') out.push_back(c);
  return out;
}

std::string current_folder() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? std::string(".") : p.string();
}

std::string absolute(const std::string& path) {
  return path.starts_with('/') ? path : collapse(current_folder() + "/" + path);
}

const char* env_value(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

qor_status fail(qor_status code, qor_status* st) {
  if (st) *st = code;
  return code;
}

// The file-system name of a statfs magic number.
const char* file_system_name(long magic) {
  switch (magic) {
    case kMsdosMagic: return "FAT";
    case 0xEF53: return "ext";
    case 0x01021994: return "tmpfs";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x794c7630: return "overlay";
    case 0x6969: return "nfs";
    default: return "other";
  }
}

// The normalised form of path; false after posting why.
bool normalize(int type, const char* path, std::string& out, qor_status* st) {
  // The characters the normalisation looks for must be single bytes here.
  static constexpr char kSpecial[] = "\\/:$()_%";
  for (const char* c = kSpecial; *c != '\0'; ++c) {
    wchar_t wc = 0;
    const char one[2] = {*c, '\0'};
    if (ORVmb_char_to_wide(&wc, one, 1) != 1) {
      ORVpost_msg(ORV_E_NOT_CONVERTIBLE, "%s", one);
      fail(ORV_E_NOT_CONVERTIBLE, st);
      return false;
    }
  }
  std::wstring in;
  if (!orv::widen(path, in)) {
    ORVpost_msg(ORV_E_NOT_CONVERTIBLE, "%s", path);
    fail(ORV_E_NOT_CONVERTIBLE, st);
    return false;
  }
  expansion x{type};
  std::wstring result;
  if (!expand(x, in, result, 0)) {
    if (x.failure == ORV_E_PATH_TOO_LONG)
      ORVpost_msg(ORV_E_PATH_TOO_LONG, "%d", static_cast<int>(ORV_PATH_MAX));
    else if (x.failure == ORV_E_NORMALIZE)
      ORVpost_msg(ORV_E_EXPAND_DEPTH, "%s", path);
    fail(x.failure, st);
    return false;
  }
  if (!orv::narrow(result.c_str(), out)) {
    ORVpost_msg(ORV_E_NOT_CONVERTIBLE, "%s", path);
    fail(ORV_E_NOT_CONVERTIBLE, st);
    return false;
  }
  return true;
}

bool check_name(const std::string& path, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  if (ORVcheck_file_name(path.c_str(), &s)) return true;
  fail(s, st);
  return false;
}

// Steps shared by both resolvers: the path normalised, refused when it names
// a folder, with the default extension, its name checked. False after posting.
bool prepare(const char* path, const char* ext, std::string& out, qor_status* st) {
  if (st) *st = ORV_S_SUCCESS;
  if (path == nullptr || path[0] == '\0') {
    ORVpost_msg(ORV_E_EMPTY_NAME, "");
    fail(ORV_E_EMPTY_NAME, st);
    return false;
  }
  qor_status s = ORV_S_SUCCESS;
  if (!normalize(0, path, out, &s)) {
    ORVpost_msg(ORV_E_NORMALIZE, "%s", path);
    fail(ORV_E_NORMALIZE, st);
    return false;
  }
  if (out.ends_with('/')) {
    ORVpost_msg(ORV_E_IS_FOLDER, "%s", out.c_str());
    fail(ORV_E_IS_FOLDER, st);
    return false;
  }
  if (last_component(out).find('.') == std::string::npos && ext != nullptr && ext[0] == '.')
    out += ext;
  return check_name(out, st);
}


// The final form of a resolved path into the caller's buffer.
bool finish(const std::string& full, char* path, std::size_t size, qor_status* st) {
  if (char_count(full) > ORV_PATH_MAX) {
    ORVpost_msg(ORV_E_PATH_TOO_LONG, "%d", static_cast<int>(ORV_PATH_MAX));
    fail(ORV_E_PATH_TOO_LONG, st);
    return false;
  }
  return store(full, path, size, st);
}

// The project folder (ACTIVEPROJECT, then the sub-folder), normalised and
// absolute; empty when ACTIVEPROJECT is not set.
bool project_folder(const char* sub, std::string& folder, qor_status* st) {
  folder.clear();
  const char* project = env_value("ACTIVEPROJECT");
  if (project == nullptr) return true;
  std::string text = project;
  if (sub != nullptr && sub[0] != '\0') text.append("/").append(sub);
  std::string normal;
  qor_status s = ORV_S_SUCCESS;
  if (!normalize(0, text.c_str(), normal, &s)) {
    ORVpost_msg(ORV_E_NORMALIZE, "%s", text.c_str());
    fail(ORV_E_NORMALIZE, st);
    return false;
  }
  folder = absolute(normal);
  while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  return true;
}

}  // namespace

char* ORVnormalize_path(int type, const char* path, char* out, std::size_t out_size,
                        qor_status* st) {
  if (st) *st = ORV_S_SUCCESS;
  if (path == nullptr || out == nullptr) {
    ORVpost_msg(ORV_E_NULL_ARG, "%d%s", path == nullptr ? 2 : 3, "ORVnormalize_path");
    fail(ORV_E_NULL_ARG, st);
    return nullptr;
  }
  std::string result;
  if (!normalize(type, path, result, st) || !store(result, out, out_size, st)) return nullptr;
  return out;
}

qor_status ORVget_volume_info(const char* path, char* fs_name, std::size_t fs_size,
                              std::uint32_t* longest, std::uint32_t* flags, qor_status* st) {
  // The nearest existing folder of the path (of the current folder for none).
  fs::path p = path != nullptr && path[0] != '\0' ? fs::path(absolute(path)) : fs::path(current_folder());
  std::error_code ec;
  while (!fs::exists(p, ec) && p.has_relative_path()) p = p.parent_path();
  struct statvfs v {};
  struct statfs f {};
  if (::statvfs(p.c_str(), &v) != 0 || ::statfs(p.c_str(), &f) != 0) {
    ORVpost_msg(ORV_E_VOLUME_INFO, "");
    return fail(ORV_E_VOLUME_INFO, st);
  }
  if (fs_name != nullptr && fs_size > 0) {
    std::strncpy(fs_name, file_system_name(static_cast<long>(f.f_type)), fs_size - 1);
    fs_name[fs_size - 1] = '\0';
  }
  if (longest) *longest = static_cast<std::uint32_t>(v.f_namemax);
  if (flags) *flags = static_cast<std::uint32_t>(v.f_flag);
  return fail(ORV_S_SUCCESS, st);
}

int ORVcheck_name_length(const char* path, const char* fs_name, std::uint32_t longest,
                         qor_status* st) {
  if (st) *st = ORV_S_SUCCESS;
  const std::string p = path != nullptr ? path : "";
  if (char_count(p) > ORV_PATH_MAX) {
    ORVpost_msg(ORV_E_PATH_TOO_LONG, "%d", static_cast<int>(ORV_PATH_MAX));
    fail(ORV_E_PATH_TOO_LONG, st);
    return 0;
  }
  const std::string name = last_component(p);
  if (fs_name != nullptr && std::strcmp(fs_name, "FAT") == 0 && longest == 12) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t base = dot == std::string::npos ? char_count(name) : char_count(name.substr(0, dot));
    if (dot != std::string::npos && char_count(name.substr(dot)) > 4) {
      ORVpost_msg(ORV_E_EXT_TOO_LONG, "%d", 3);
      fail(ORV_E_EXT_TOO_LONG, st);
      return 0;
    }
    if (base > 8) {
      ORVpost_msg(ORV_E_NAME_TOO_LONG, "%d", 8);
      fail(ORV_E_NAME_TOO_LONG, st);
      return 0;
    }
    return 1;
  }
  const std::size_t limit = std::min<std::size_t>(longest, ORV_NAME_MAX);
  if (char_count(name) > limit) {
    ORVpost_msg(ORV_E_NAME_TOO_LONG, "%d", static_cast<int>(limit));
    fail(ORV_E_NAME_TOO_LONG, st);
    return 0;
  }
  return 1;
}

namespace orv {

int check_file_name_on(const char* path, const char* fs_name, std::uint32_t longest,
                       qor_status* st) {
  const auto refuse = [st](qor_status code) {
    ORVpost_msg(code, "");
    fail(code, st);
    return 0;
  };
  const std::string name = last_component(path);
  if (name.empty()) return refuse(ORV_E_EMPTY_NAME);
  if (!ORVcheck_name_length(path, fs_name, longest, st)) return 0;

  std::string lower;
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  static constexpr const char* kReserved[] = {"aux", "con", "prn", "nul"};
  bool reserved = false;
  for (const char* r : kReserved) reserved = reserved || lower == r;
  if (lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
      lower[3] >= '1' && lower[3] <= '9')
    reserved = true;
  if (reserved) return refuse(ORV_E_BAD_NAME);

  const bool fat = std::strcmp(fs_name, "FAT") == 0 && longest == 12;
  const char* refused = fat ? "\"/[]:;|=,?*+<>" : "?\"/<>*|";
  if (name.find_first_of(refused) != std::string::npos) return refuse(ORV_E_BAD_NAME);
  if (fat) {
    const std::size_t last_dot = name.find_last_of('.');
    if (last_dot != std::string::npos && name.find('.') != last_dot) return refuse(ORV_E_BAD_NAME);
  }
  if (name.find_first_of(" \t") != std::string::npos) return refuse(ORV_E_BAD_NAME);
  return 1;
}

}  // namespace orv

int ORVcheck_file_name(const char* path, qor_status* st) {
  if (st) *st = ORV_S_SUCCESS;
  if (path == nullptr || path[0] == '\0') {
    ORVpost_msg(ORV_E_EMPTY_NAME, "");
    fail(ORV_E_EMPTY_NAME, st);
    return 0;
  }
  if (char_count(path) > ORV_PATH_MAX) return ORVcheck_name_length(path, "", 0, st);
  char fs_name[50] = "";
  std::uint32_t longest = 0, flags = 0;
  qor_status s = ORV_S_SUCCESS;
  if (!qor_ok(ORVget_volume_info(path, fs_name, sizeof fs_name, &longest, &flags, &s))) {
    fail(s, st);
    return 0;
  }
  return orv::check_file_name_on(path, fs_name, longest, st);
}

char* ORVresolve_out_file(char* path, std::size_t size, const char* subfolder, const char* ext,
                          qor_status* st) {
  std::string p, full;
  if (!prepare(path, ext, p, st)) return nullptr;
  if (p.find('/') != std::string::npos) {
    if (is_folder(p)) {
      ORVpost_msg(ORV_E_IS_FOLDER, "%s", p.c_str());
      fail(ORV_E_IS_FOLDER, st);
      return nullptr;
    }
    const std::string folder = p.substr(0, p.find_last_of('/'));
    if (!folder.empty() && !is_folder(folder)) {
      ORVpost_msg(ORV_E_NO_FOLDER, "%s", p.c_str());
      fail(ORV_E_NO_FOLDER, st);
      return nullptr;
    }
    full = absolute(p);
  } else {
    std::string folder;
    if (!project_folder(subfolder, folder, st)) return nullptr;
    if (!folder.empty()) {
      if (!is_folder(folder) && ::mkdir(folder.c_str(), 0777) != 0) {
        ORVpost_msg(ORV_E_MAKE_FOLDER, "%s", folder.c_str());
        fail(ORV_E_MAKE_FOLDER, st);
        return nullptr;
      }
    } else {
      folder = current_folder();
    }
    full = collapse(folder + "/" + p);
    if (is_folder(full)) {
      ORVpost_msg(ORV_E_IS_FOLDER, "%s", full.c_str());
      fail(ORV_E_IS_FOLDER, st);
      return nullptr;
    }
  }
  if (!check_name(full, st) || !finish(full, path, size, st)) return nullptr;
  std::error_code ec;
  if (st) *st = fs::exists(full, ec) ? ORV_S_FILE_EXISTS : ORV_S_SUCCESS;
  return path;
}

char* ORVlocate_file(char* path, std::size_t size, const char* subfolder, const char* ext,
                     qor_status* st) {
  std::string p, full;
  if (!prepare(path, ext, p, st)) return nullptr;
  if (p.find('/') == std::string::npos) {
    std::string folder;
    if (!project_folder(subfolder, folder, st)) return nullptr;
    for (const std::string& where : {folder, current_folder()}) {
      if (where.empty()) continue;
      const std::string candidate = collapse(where + "/" + p);
      if (!check_name(candidate, st)) return nullptr;
      if (is_file(candidate)) {
        full = candidate;
        break;
      }
    }
    if (full.empty()) {
      ORVpost_msg(ORV_E_NOT_FOUND, "%s", p.c_str());
      fail(ORV_E_NOT_FOUND, st);
      return nullptr;
    }
  } else {
    if (!is_file(p)) {
      ORVpost_msg(ORV_E_NOT_FOUND, "%s", p.c_str());
      fail(ORV_E_NOT_FOUND, st);
      return nullptr;
    }
    full = absolute(p);
  }
  if (!check_name(full, st) || !finish(full, path, size, st)) return nullptr;
  if (st) *st = ORV_S_SUCCESS;
  return path;
}
