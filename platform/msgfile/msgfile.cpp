/*  Message library: loads message files and answers the texts of codes.
 *
 *  Source: our own stand-in, written from what the program's callers rely on.
 *  Deviations: texts are bounded to MSGFILE_TEXT_MAX bytes; printf
 *    conversions are checked when a file loads (%n is refused) and, when the
 *    caller names the argument types, against those types before formatting,
 *    so a wrong message file cannot make a formatted lookup read arguments
 *    that were never passed.
 *  Domain: one thread; files are small text files (see msgfile.h).
 */
#include "platform/msgfile/msgfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include <cwchar>

namespace {

// Argument types a conversion takes, by what va_arg must read.
enum class Arg { Int, Long, LLong, Size, IntMax, PtrDiff, Dbl, LDbl, Str, WStr, WInt, Ptr };

constexpr int kMaxWidth = 255;  // width and precision limits (texts are 255 bytes at most)

struct Chunk {
  bool is_conv = false;
  std::string text;          // literal text, or the conversion without '*' resolved
  bool star_width = false;
  bool star_prec = false;
  Arg arg = Arg::Int;
};

// Parses one conversion starting after its '%'. Returns the chunk and moves i
// past it; nullopt with a reason when it is not a conversion we accept.
std::optional<Chunk> parse_conversion(const std::string& s, std::size_t& i, std::string& why) {
  Chunk p;
  p.is_conv = true;
  std::string conv = "%";
  while (i < s.size() && std::strchr("-+ #0", s[i]) != nullptr) conv += s[i++];
  auto number = [&](bool& star) -> bool {
    if (i < s.size() && s[i] == '*') {
      star = true;
      conv += s[i++];
      return true;
    }
    int v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      v = v * 10 + (s[i] - '0');
      if (v > kMaxWidth) {
        why = "width or precision above 255";
        return false;
      }
      conv += s[i++];
    }
    return true;
  };
  if (!number(p.star_width)) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    conv += s[i++];
    if (!number(p.star_prec)) return std::nullopt;
  }
  std::string len;
  if (i < s.size() && std::strchr("hlLzjt", s[i]) != nullptr) {
    len += s[i++];
    if (i < s.size() && (len == "h" || len == "l") && s[i] == len[0]) len += s[i++];
  }
  conv += len;
  if (i >= s.size()) {
    why = "conversion cut off at the end of the text";
    return std::nullopt;
  }
  const char c = s[i++];
  conv += c;
  bool ok = true;
  switch (c) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
      if (len.empty() || len == "h" || len == "hh") p.arg = Arg::Int;
      else if (len == "l") p.arg = Arg::Long;
      else if (len == "ll") p.arg = Arg::LLong;
      else if (len == "z") p.arg = Arg::Size;
      else if (len == "j") p.arg = Arg::IntMax;
      else if (len == "t") p.arg = Arg::PtrDiff;
      else ok = false;
      break;
    case 'c':
      if (len.empty()) p.arg = Arg::Int;
      else if (len == "l") p.arg = Arg::WInt;
      else ok = false;
      break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
      if (len.empty() || len == "l") p.arg = Arg::Dbl;
      else if (len == "L") p.arg = Arg::LDbl;
      else ok = false;
      break;
    case 's':
      if (len.empty()) p.arg = Arg::Str;
      else if (len == "l") p.arg = Arg::WStr;
      else ok = false;
      break;
    case 'p':
      if (len.empty()) p.arg = Arg::Ptr;
      else ok = false;
      break;
    case 'n':
      why = "conversion %n is not allowed";
      return std::nullopt;
    default:
      why = std::string("unknown conversion '%") + conv.substr(1) + "'";
      return std::nullopt;
  }
  if (!ok) {
    why = "conversion '" + conv + "' has a length that does not fit it";
    return std::nullopt;
  }
  p.text = conv;
  return p;
}

// Splits a text into literals and conversions.
std::optional<std::vector<Chunk>> parse_template(const std::string& s, std::string& why) {
  std::vector<Chunk> out;
  std::string lit;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '%') {
      lit += s[i++];
      continue;
    }
    ++i;
    if (i < s.size() && s[i] == '%') {
      lit += '%';
      ++i;
      continue;
    }
    auto p = parse_conversion(s, i, why);
    if (!p) return std::nullopt;
    if (!lit.empty()) out.push_back(Chunk{false, std::move(lit), false, false, Arg::Int});
    lit.clear();
    out.push_back(std::move(*p));
  }
  if (!lit.empty()) out.push_back(Chunk{false, std::move(lit), false, false, Arg::Int});
  return out;
}

// The argument types a parsed text takes, in order ('*' takes an int).
std::vector<Arg> args_of(const std::vector<Chunk>& chunks) {
  std::vector<Arg> a;
  for (const auto& p : chunks) {
    if (!p.is_conv) continue;
    if (p.star_width) a.push_back(Arg::Int);
    if (p.star_prec) a.push_back(Arg::Int);
    a.push_back(p.arg);
  }
  return a;
}

// A type list: the conversions in it, other characters ignored.
std::optional<std::vector<Arg>> parse_type_list(const char* format) {
  std::vector<Arg> a;
  const std::string s(format);
  std::size_t i = 0;
  std::string why;
  while (i < s.size()) {
    if (s[i++] != '%') continue;
    if (i < s.size() && s[i] == '%') {
      ++i;
      continue;
    }
    auto p = parse_conversion(s, i, why);
    if (!p) return std::nullopt;
    if (p->star_width) a.push_back(Arg::Int);
    if (p->star_prec) a.push_back(Arg::Int);
    a.push_back(p->arg);
  }
  return a;
}

// Cuts s to at most max bytes without splitting a UTF-8 character.
void cut_utf8(std::string& s, std::size_t max) {
  if (s.size() <= max) return;
  std::size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xc0u) == 0x80u) --n;
  s.resize(n);
}

bool valid_utf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;  // continuation bytes that follow
    if (c < 0x80) n = 0;
    else if (c >= 0xc2 && c <= 0xdf) n = 1;
    else if ((c & 0xf0) == 0xe0) n = 2;
    else if (c >= 0xf0 && c <= 0xf4) n = 3;
    else return false;
    if (i + n >= s.size() && n > 0) return false;
    for (std::size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0u) != 0x80u) return false;
    i += n + 1;
  }
  return true;
}

// Formats a parsed text, reading its arguments from ap.
std::string format_chunks(const std::vector<Chunk>& chunks, va_list* ap) {
  std::string out;
  char buf[MSGFILE_TEXT_MAX * 2];
  for (const auto& p : chunks) {
    if (out.size() >= MSGFILE_TEXT_MAX) break;
    if (!p.is_conv) {
      out += p.text;
      continue;
    }
    std::string conv = p.text;
    auto put_star = [&conv](int v) {
      v = std::clamp(v, -kMaxWidth, kMaxWidth);
      const auto at = conv.find('*');
      conv.replace(at, 1, std::to_string(v));
    };
    if (p.star_width) put_star(va_arg(*ap, int));
    if (p.star_prec) put_star(va_arg(*ap, int));
    int n = 0;
    switch (p.arg) {
      case Arg::Int: n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, int)); break;
      case Arg::Long: n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, long)); break;
      case Arg::LLong:
        n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, long long));
        break;
      case Arg::Size:
        n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, std::size_t));
        break;
      case Arg::IntMax:
        n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, std::intmax_t));
        break;
      case Arg::PtrDiff:
        n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, std::ptrdiff_t));
        break;
      case Arg::Dbl: n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, double)); break;
      case Arg::LDbl:
        n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, long double));
        break;
      case Arg::Str: {
        const char* s = va_arg(*ap, const char*);
        n = std::snprintf(buf, sizeof buf, conv.c_str(), s != nullptr ? s : "");
        break;
      }
      case Arg::WStr: {
        const wchar_t* s = va_arg(*ap, const wchar_t*);
        n = std::snprintf(buf, sizeof buf, conv.c_str(), s != nullptr ? s : L"");
        break;
      }
      case Arg::WInt: n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, wint_t)); break;
      case Arg::Ptr: n = std::snprintf(buf, sizeof buf, conv.c_str(), va_arg(*ap, void*)); break;
    }
    if (n > 0) out.append(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
  }
  cut_utf8(out, MSGFILE_TEXT_MAX - 1);
  return out;
}

struct LoadedFile {
  std::string key;    // the normalised path
  std::string ident;  // file name without extension, upper case
  std::unordered_map<std::uint32_t, std::string> texts;
};

struct Library {
  std::mutex mu;
  std::vector<std::unique_ptr<LoadedFile>> files;  // in load order; the first holding a code wins
  std::string last_error;
};

Library& lib() {
  static Library l;
  return l;
}

std::string file_key(const char* path) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec) return std::filesystem::path(path).lexically_normal().string();
  return p.string();
}

// Decodes \n, \t and \\ in a text. False (with a reason) on any other escape.
bool decode_escapes(const std::string& in, std::string& out, std::string& why) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (i + 1 >= in.size()) {
      why = "backslash at the end of the text";
      return false;
    }
    switch (in[++i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default:
        why = std::string("unknown escape '\\") + in[i] + "'";
        return false;
    }
  }
  return true;
}

// Reads and checks a whole file. On failure, error holds "path:line: reason".
std::unique_ptr<LoadedFile> read_file(const char* path, int& result, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string name(path);
  if (!fs::is_regular_file(fs::path(name), ec)) {
    result = MSGFILE_NOT_FOUND;
    error = name + ": cannot open the message file";
    return nullptr;
  }
  const auto size = fs::file_size(fs::path(name), ec);
  if (ec || size > MSGFILE_FILE_MAX) {
    result = MSGFILE_MALFORMED;
    error = name + ": message file larger than " + std::to_string(MSGFILE_FILE_MAX) + " bytes";
    return nullptr;
  }
  std::ifstream in(name, std::ios::binary);
  std::string data(static_cast<std::size_t>(size), '\0');
  if (!in || !in.read(data.data(), static_cast<std::streamsize>(data.size()))) {
    result = MSGFILE_NOT_FOUND;
    error = name + ": cannot read the message file";
    return nullptr;
  }

  auto f = std::make_unique<LoadedFile>();
  f->key = file_key(path);
  std::string stem = fs::path(name).stem().string();
  for (auto& ch : stem) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  f->ident = stem;
  std::unordered_map<std::uint32_t, std::size_t> first_line;

  auto fail = [&](std::size_t line, const std::string& why) {
    result = MSGFILE_MALFORMED;
    error = name + ":" + std::to_string(line) + ": " + why;
    return nullptr;
  };

  std::size_t pos = 0;
  std::size_t lineno = 0;
  while (pos < data.size()) {
    ++lineno;
    std::size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > MSGFILE_LINE_MAX)
      return fail(lineno, "line longer than " + std::to_string(MSGFILE_LINE_MAX) + " bytes");
    if (line.find('\0') != std::string::npos) return fail(lineno, "line holds a zero byte");
    if (!valid_utf8(line)) return fail(lineno, "line is not valid UTF-8");

    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') continue;
    if (line.compare(i, 2, "0x") != 0 && line.compare(i, 2, "0X") != 0)
      return fail(lineno, "expected a code such as 0x8848009 at the start of the line");
    i += 2;
    const std::size_t digits_at = i;
    std::uint64_t code = 0;
    while (i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i]))) {
      const char ch = line[i];
      code = code * 16 + static_cast<std::uint64_t>(
                             std::isdigit(static_cast<unsigned char>(ch))
                                 ? ch - '0'
                                 : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10);
      if (code > 0xffffffffull) return fail(lineno, "code does not fit 32 bits");
      ++i;
    }
    if (i == digits_at) return fail(lineno, "code has no hex digits");
    if (i < line.size() && line[i] != ' ' && line[i] != '\t')
      return fail(lineno, "code must be followed by a blank or a tab");
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos) return fail(lineno, "code has no text");

    std::string text;
    std::string why;
    if (!decode_escapes(line.substr(i), text, why)) return fail(lineno, why);
    if (text.size() > MSGFILE_TEXT_MAX - 1)
      return fail(lineno, "text longer than " + std::to_string(MSGFILE_TEXT_MAX - 1) + " bytes");
    if (!parse_template(text, why)) return fail(lineno, why);

    const auto c32 = static_cast<std::uint32_t>(code);
    auto [it, fresh] = f->texts.emplace(c32, text);
    if (!fresh && it->second != text) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%x", c32);
      return fail(lineno, std::string("code ") + hex + " already has another text (line " +
                              std::to_string(first_line[c32]) + ")");
    }
    if (fresh) first_line[c32] = lineno;
  }
  result = MSGFILE_LOADED;
  return f;
}

const std::string* find_text(Library& l, std::uint32_t code, const LoadedFile** holder) {
  for (const auto& f : l.files) {
    auto it = f->texts.find(code);
    if (it != f->texts.end()) {
      if (holder != nullptr) *holder = f.get();
      return &it->second;
    }
  }
  return nullptr;
}

int get_text(char* buffer, std::uint32_t code, const char* format, va_list args) {
  if (buffer == nullptr) return MSGFILE_BAD_ARGS;
  auto& l = lib();
  std::lock_guard lock(l.mu);
  const std::string* text = find_text(l, code, nullptr);
  if (text == nullptr) return MSGFILE_NOT_FOUND_TEXT;
  std::string why;
  auto chunks = parse_template(*text, why);
  if (!chunks) return MSGFILE_BAD_ARGS;  // cannot happen: checked at load
  if (format != nullptr) {
    auto listed = parse_type_list(format);
    if (!listed) return MSGFILE_BAD_ARGS;
    const auto needed = args_of(*chunks);
    if (needed.size() > listed->size() ||
        !std::equal(needed.begin(), needed.end(), listed->begin()))
      return MSGFILE_BAD_ARGS;
  }
  va_list ap;
  va_copy(ap, args);
  const std::string out = format_chunks(*chunks, &ap);
  va_end(ap);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return MSGFILE_LOADED;
}

}  // namespace

extern "C" {

int msgfile_open(const char* path, int flags) {
  if (path == nullptr || *path == '\0') return MSGFILE_NOT_FOUND;
  auto& l = lib();
  const std::string key = file_key(path);
  {
    std::lock_guard lock(l.mu);
    const bool loaded = std::any_of(l.files.begin(), l.files.end(),
                                    [&](const auto& f) { return f->key == key; });
    if (loaded && (flags & MSGFILE_OPT_SKIP_LOADED) != 0) return MSGFILE_ALREADY_LOADED;
  }
  int result = MSGFILE_NOT_FOUND;
  std::string error;
  auto f = read_file(path, result, error);
  std::lock_guard lock(l.mu);
  if (!f) {
    l.last_error = error;
    return result;
  }
  // Loading a file again replaces its texts in place, keeping its rank.
  for (auto& old : l.files) {
    if (old->key == key) {
      old = std::move(f);
      return MSGFILE_LOADED;
    }
  }
  l.files.push_back(std::move(f));
  return MSGFILE_LOADED;
}

int msgfile_close(const char* path) {
  if (path == nullptr) return MSGFILE_NOT_LOADED;
  auto& l = lib();
  const std::string key = file_key(path);
  std::lock_guard lock(l.mu);
  auto it = std::find_if(l.files.begin(), l.files.end(),
                         [&](const auto& f) { return f->key == key; });
  if (it == l.files.end()) return MSGFILE_NOT_LOADED;
  l.files.erase(it);
  return MSGFILE_LOADED;
}

int msgfile_get_text(char* buffer, std::uint32_t code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int r = get_text(buffer, code, format, args);
  va_end(args);
  return r;
}

int msgfile_get_text_va(char* buffer, std::uint32_t code, const char* format, va_list args) {
  return get_text(buffer, code, format, args);
}

int msgfile_check_code(char* buffer, std::uint32_t code, int, int, int, int) {
  auto& l = lib();
  std::lock_guard lock(l.mu);
  const LoadedFile* holder = nullptr;
  if (find_text(l, code, &holder) == nullptr) return MSGFILE_NOT_FOUND_TEXT;
  if (buffer != nullptr) {
    std::string id = holder->ident;
    char hex[16];
    std::snprintf(hex, sizeof hex, "-0x%x", code);
    id += hex;
    cut_utf8(id, MSGFILE_TEXT_MAX - 1);
    std::memcpy(buffer, id.c_str(), id.size() + 1);
  }
  return MSGFILE_LOADED;
}

int msgfile_get_raw_text(const char** text, int* length, std::uint32_t code) {
  auto& l = lib();
  std::lock_guard lock(l.mu);
  const std::string* t = find_text(l, code, nullptr);
  if (t == nullptr) return MSGFILE_NOT_FOUND_TEXT;
  if (text != nullptr) *text = t->c_str();
  if (length != nullptr) *length = static_cast<int>(t->size());
  return MSGFILE_LOADED;
}

const char* msgfile_last_error() {
  auto& l = lib();
  std::lock_guard lock(l.mu);
  return l.last_error.c_str();
}

}  // extern "C"
