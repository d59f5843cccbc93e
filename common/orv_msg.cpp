/*  Message formatting: type strings, ORVformat_msg and the three front ends
 *  (post, get, print).
 *
 *  Every argument is turned into text here (numbers through their printf
 *  format, strings and wide characters character by character with each
 *  backslash doubled); the message library then fills the code's text with
 *  up to ten string arguments. A string argument longer than 300 bytes is
 *  pushed on the stack as its own lines and replaced by a stored notice, so
 *  that no message grows past what a message box or a log line can show.
 *
 *  Deviations: a multibyte string argument that does not convert to wide
 *  characters is used byte for byte (backslash bytes doubled) and a wide
 *  character that has no multibyte form becomes '?': the message still
 *  reaches the user instead of being dropped.
 */
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "platform/msgfile/msgfile.h"

namespace {

constexpr int kMaxArgs = 10;
constexpr std::size_t kMaxArgBytes = 300;

// The work text of string arguments: kept for the life of the process and
// only grown (clear keeps its room), so that formatting does not allocate it
// again for every message.
std::string& work_text() {
  static std::string* work = new std::string();  // never released
  if (work->capacity() < 51) work->reserve(51);
  work->clear();
  return *work;
}

void append_doubled(std::string& out, const char* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] == '\\') out.push_back('\\');
  }
}

// Multibyte text of wide characters, each backslash doubled.
void wide_text(std::string& out, const wchar_t* w, std::size_t n) {
  std::mbstate_t state{};
  char buf[MB_LEN_MAX];
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = std::wcrtomb(buf, w[i], &state);
    if (r == static_cast<std::size_t>(-1)) {
      state = std::mbstate_t{};
      out.push_back('?');
      continue;
    }
    append_doubled(out, buf, r);
  }
}

void mb_text(std::string& out, const char* s) {
  const std::size_t len = std::strlen(s);
  std::wstring wide;
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < len) {
    wchar_t wc = 0;
    const std::size_t r = std::mbrtowc(&wc, s + i, len - i, &state);
    if (r == static_cast<std::size_t>(-1) || r == static_cast<std::size_t>(-2) || r == 0) {
      append_doubled(out, s, len);  // does not convert: as it stands
      return;
    }
    wide.push_back(wc);
    i += r;
  }
  wide_text(out, wide.data(), wide.size());
}

std::string hex_code(qor_status code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(code));
  return buf;
}

// The line pushed or printed in place of a message that failed to format.
bool replacement_line(qor_status failure, qor_status code, std::string& out) {
  switch (failure) {
    case ORV_E_BAD_ARG_FORMAT:
      if (!orv::code_text(ORV_E_BAD_ARG_FORMAT, out))
        out = "The specified message argument format is invalid";
      return true;
    case ORV_E_NO_MEMORY:
      if (!orv::code_text(ORV_E_NO_MEMORY, out)) out = "Insufficient virtual memory";
      return true;
    case ORV_E_CODE_NOT_FOUND: {
      const std::string hex = hex_code(code);
      if (!orv::code_text(ORV_E_CODE_NOT_FOUND, out, hex.c_str()))
        out = "Error code " + hex + " was not found in RQM";
      return true;
    }
    default:
      return false;
  }
}

qor_status format_impl(qor_status code, const char* types, va_list args, char** text_out,
                       char* scratch) {
  {
    wchar_t wc = 1;
    std::mbstate_t state{};
    if (std::mbrtowc(&wc, "", 1, &state) != 0) return ORV_E_NOT_CONVERTIBLE;
  }
  *text_out = nullptr;
  std::vector<std::string> texts;
  std::string copy = types == nullptr ? std::string() : std::string(types);
  for (;;) {
    char* pct = ORVmb_strchr(copy.c_str(), '%');
    if (pct == nullptr) break;
    const std::size_t at = static_cast<std::size_t>(pct - copy.c_str());
    copy[at] = ' ';
    const char letter = at + 1 < copy.size() ? copy[at + 1] : '\0';
    if (texts.size() == kMaxArgs) return ORV_E_BAD_ARG_FORMAT;
    std::string text;
    char num[64];
    switch (letter) {
      case 'C': {
        const wchar_t w = static_cast<wchar_t>(va_arg(args, wint_t));
        wide_text(text, &w, 1);
        break;
      }
      case 'S':
      case 's': {
        std::string& work = work_text();
        if (letter == 'S') {
          const wchar_t* w = va_arg(args, const wchar_t*);
          if (w != nullptr) wide_text(work, w, std::wcslen(w));
        } else {
          const char* s = va_arg(args, const char*);
          if (s != nullptr) mb_text(work, s);
        }
        if (work.size() > kMaxArgBytes) {
          ORVpush_msg_lines(work.c_str());
          const char* raw = nullptr;
          int raw_len = 0;
          if (!(msgfile_get_raw_text(&raw, &raw_len, ORV_T_ARG_TOO_LONG) & 1) || raw == nullptr)
            return ORV_E_NO_MEMORY;
          text.assign(raw, static_cast<std::size_t>(raw_len));
        } else {
          text = work;
        }
        break;
      }
      case 'c':
        std::snprintf(num, sizeof num, "%c", static_cast<char>(va_arg(args, int)));
        text = num;
        break;
      case 'd':
        std::snprintf(num, sizeof num, "%ld", static_cast<long>(va_arg(args, std::int32_t)));
        text = num;
        break;
      case 'f':
        std::snprintf(num, sizeof num, "%f", va_arg(args, double));
        text = num;
        break;
      case 'u':
        std::snprintf(num, sizeof num, "%u", va_arg(args, std::uint32_t));
        text = num;
        break;
      case 'x':
        std::snprintf(num, sizeof num, "0x%08x",
                      static_cast<unsigned>(va_arg(args, std::uint32_t)));
        text = num;
        break;
      default:
        return ORV_E_BAD_ARG_FORMAT;
    }
    texts.push_back(std::move(text));
  }

  char local_scratch[ORV_SCRATCH_SIZE];
  if (!(msgfile_check_code(scratch != nullptr ? scratch : local_scratch, code, 0, 0, 0, 0) & 1))
    return ORV_E_CODE_NOT_FOUND;

  std::size_t room = 4097 + 1;
  const char* a[kMaxArgs] = {};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    room += texts[i].size() + 1;
    a[i] = texts[i].c_str();
  }
  auto* result = static_cast<char*>(ORVmalloc(room));
  if (result == nullptr) return ORV_E_NO_MEMORY;
  const int r = msgfile_get_text(result, code, "%s%s%s%s%s%s%s%s%s%s", a[0], a[1], a[2], a[3],
                                 a[4], a[5], a[6], a[7], a[8], a[9]);
  if (!(r & 1)) {
    ORVfree(result);
    return ORV_E_CODE_NOT_FOUND;
  }
  *text_out = result;
  return ORV_S_SUCCESS;
}

// Formats into an allocated text; the scratch buffer keeps what the message
// library left there (the message's identification, for line prefixes).
qor_status format_va(qor_status code, const char* types, va_list args, char** text,
                     char* scratch) {
  qor_status s = ORV_S_SUCCESS;
  try {
    s = format_impl(code, types, args, text, scratch);
  } catch (...) {
    s = ORV_E_NO_MEMORY;
  }
  if (!qor_ok(s) && *text != nullptr) {
    ORVfree(*text);
    *text = nullptr;
  }
  return s;
}

void push_line(const std::string& line) { ORVpush_msg_lines(line.c_str()); }

}  // namespace

namespace orv {

bool code_text(qor_status code, std::string& out, const char* a1, const char* a2) {
  char buf[MSGFILE_TEXT_MAX];
  if (!(msgfile_get_text(buf, code, "%s%s", a1, a2) & 1)) return false;
  try {
    out = buf;
  } catch (...) {
    return false;
  }
  return true;
}

bool format_text(qor_status code, std::string& out, const char* types, ...) {
  va_list ap;
  va_start(ap, types);
  char* text = nullptr;
  char scratch[ORV_SCRATCH_SIZE] = {};
  const qor_status s = format_va(code, types, ap, &text, scratch);
  va_end(ap);
  bool have = false;
  if (qor_ok(s)) {
    try {
      out = text;
      have = true;
    } catch (...) {
    }
  }
  ORVfree(text);
  return have;
}

bool post_line(qor_status code, std::string& out, const char* types, ...) {
  va_list ap;
  va_start(ap, types);
  char* text = nullptr;
  char scratch[ORV_SCRATCH_SIZE] = {};
  const qor_status s = format_va(code, types, ap, &text, scratch);
  va_end(ap);
  bool have = false;
  try {
    if (qor_ok(s)) {
      out = orv::line_prefix() ? std::string(scratch) + " " + text : std::string(text);
      have = true;
    } else {
      have = replacement_line(s, code, out);
    }
  } catch (...) {
    have = false;
  }
  ORVfree(text);
  return have;
}

}  // namespace orv

qor_status ORVformat_msg(qor_status code, const char* types, va_list args, char** text_out,
                         char* scratch, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  if (text_out == nullptr) {
    s = ORV_E_NULL_ARG;
  } else {
    va_list copy;
    va_copy(copy, args);
    s = format_va(code, types, copy, text_out, scratch);
    va_end(copy);
  }
  if (st) *st = s;
  return s;
}

qor_status ORVpost_msg(qor_status code, const char* types, ...) {
  va_list ap;
  va_start(ap, types);
  char* text = nullptr;
  char scratch[ORV_SCRATCH_SIZE] = {};
  const qor_status s = format_va(code, types, ap, &text, scratch);
  va_end(ap);
  try {
    std::string line;
    if (qor_ok(s)) {
      if (orv::line_prefix()) {
        push_line(std::string(scratch) + " " + text);
      } else {
        ORVpush_msg_lines(text);
      }
    } else if (replacement_line(s, code, line)) {
      push_line(line);
    }
  } catch (...) {
  }
  ORVfree(text);
  return s;
}

char* ORVget_msg_text(qor_status code, const char* types, ...) {
  va_list ap;
  va_start(ap, types);
  char* text = nullptr;
  char scratch[ORV_SCRATCH_SIZE] = {};
  const qor_status s = format_va(code, types, ap, &text, scratch);
  va_end(ap);
  if (qor_ok(s)) return text;
  try {
    std::string line;
    if (replacement_line(s, code, line)) push_line(line);
  } catch (...) {
  }
  return nullptr;
}

qor_status ORVprint_msg(qor_status code, const char* types, ...) {
  va_list ap;
  va_start(ap, types);
  char* text = nullptr;
  char scratch[ORV_SCRATCH_SIZE] = {};
  const qor_status s = format_va(code, types, ap, &text, scratch);
  va_end(ap);
  if (qor_ok(s)) {
    std::fprintf(stderr, "%s\n", text);
  } else {
    try {
      std::string line;
      // No replacement exists for a terminator that does not convert; the
      // code is printed so that the failure is not silent.
      if (!replacement_line(s, code, line)) line = "Error code " + hex_code(code);
      std::fprintf(stderr, "%s\n", line.c_str());
    } catch (...) {
    }
  }
  ORVfree(text);
  return s;
}
