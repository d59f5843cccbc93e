/*  Multibyte text utilities: every text is taken character by character
 *  through the C library's locale functions (mbrtowc, wcrtomb and friends,
 *  LC_CTYPE as ORVinit set it), so texts in a multibyte locale are never cut
 *  inside a character.
 *
 *  A text that does not convert is a status (or the answer the interface
 *  names for a failure), never undefined behaviour. The comparison and search
 *  functions empty the message stack when an argument does not convert: the
 *  conversion posted its failure, and these callers have no status to carry
 *  it, so the line and whatever was pending go together.
 */
#include <climits>
#include <cstring>
#include <cwctype>
#include <string>

#include "common/orv.h"
#include "common/orv_internal.h"

namespace {

// Decodes one character at s (at most max bytes). Returns its byte length,
// 0 for the terminator, -1 invalid, -2 incomplete within max.
int decode(const char* s, std::size_t max, wchar_t* wc) {
  std::mbstate_t state{};
  const std::size_t r = std::mbrtowc(wc, s, max, &state);
  if (r == static_cast<std::size_t>(-1)) return -1;
  if (r == static_cast<std::size_t>(-2)) return -2;
  return static_cast<int>(r);
}

qor_status post_not_convertible(std::size_t at) {
  const std::string what = "byte " + std::to_string(at);
  ORVpost_msg(ORV_E_NOT_CONVERTIBLE, "%s", what.c_str());
  return ORV_E_NOT_CONVERTIBLE;
}

bool terminator_converts() {
  wchar_t wc = 1;
  return decode("", 1, &wc) == 0 && wc == L'\0';
}

// Conversion failure of a comparison or search: drop the stack (see above).
void conversion_failed() { ORVclear_msg_stack(); }

// Byte length of the longest prefix of whole characters of s within n bytes,
// or -1 when s does not convert there.
long aligned_prefix(const char* s, std::size_t n) {
  std::size_t i = 0;
  const std::size_t len = std::strlen(s);
  while (i < len) {
    wchar_t wc = 0;
    const int r = decode(s + i, len - i, &wc);
    if (r <= 0) return -1;
    if (i + static_cast<std::size_t>(r) > n) break;
    i += static_cast<std::size_t>(r);
  }
  return static_cast<long>(i);
}

int sign_of(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

namespace orv {

bool widen(const char* s, std::wstring& out, std::size_t* bad_at) {
  out.clear();
  const std::size_t len = std::strlen(s);
  std::size_t i = 0;
  std::mbstate_t state{};
  while (i < len) {
    wchar_t wc = 0;
    const std::size_t r = std::mbrtowc(&wc, s + i, len - i, &state);
    if (r == static_cast<std::size_t>(-1) || r == static_cast<std::size_t>(-2) || r == 0) {
      if (bad_at) *bad_at = i;
      return false;
    }
    out.push_back(wc);
    i += r;
  }
  return true;
}

bool narrow(const wchar_t* w, std::string& out) {
  out.clear();
  std::mbstate_t state{};
  char buf[MB_LEN_MAX];
  for (; *w != L'\0'; ++w) {
    const std::size_t r = std::wcrtomb(buf, *w, &state);
    if (r == static_cast<std::size_t>(-1)) return false;
    out.append(buf, r);
  }
  return true;
}

}  // namespace orv

qor_status ORVmb_to_wide_alloc(const char* text, wchar_t** out, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  try {
    if (text == nullptr || out == nullptr) {
      ORVpost_msg(ORV_E_NULL_MB_ARG, "");
      s = ORV_E_NULL_MB_ARG;
    } else {
      *out = nullptr;
      std::wstring w;
      std::size_t bad = 0;
      if (!orv::widen(text, w, &bad)) {
        s = post_not_convertible(bad);
      } else {
        auto* p = static_cast<wchar_t*>(ORVmalloc((w.size() + 1) * sizeof(wchar_t)));
        if (p == nullptr) {
          ORVpost_msg(ORV_E_NO_MEMORY, "");
          s = ORV_E_NO_MEMORY;
        } else {
          std::wmemcpy(p, w.c_str(), w.size() + 1);
          *out = p;
        }
      }
    }
  } catch (...) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    s = ORV_E_NO_MEMORY;
  }
  if (st) *st = s;
  return s;
}

qor_status ORVwide_to_mb_alloc(const wchar_t* text, char** out, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  try {
    if (text == nullptr || out == nullptr) {
      ORVpost_msg(ORV_E_NULL_WIDE_ARG, "");
      s = ORV_E_NULL_WIDE_ARG;
    } else {
      *out = nullptr;
      std::string m;
      if (!orv::narrow(text, m)) {
        ORVpost_msg(ORV_E_NOT_CONVERTIBLE, "%s", "wide text");
        s = ORV_E_NOT_CONVERTIBLE;
      } else {
        auto* p = static_cast<char*>(ORVmalloc(m.size() + 1));
        if (p == nullptr) {
          ORVpost_msg(ORV_E_NO_MEMORY, "");
          s = ORV_E_NO_MEMORY;
        } else {
          std::memcpy(p, m.c_str(), m.size() + 1);
          *out = p;
        }
      }
    }
  } catch (...) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    s = ORV_E_NO_MEMORY;
  }
  if (st) *st = s;
  return s;
}

int ORVmb_to_wide(wchar_t* buffer, const char* text, std::size_t max) {
  if (text == nullptr) return -1;
  if (buffer == nullptr) return static_cast<int>(std::strlen(text));
  const char* p = text;
  std::mbstate_t state{};
  const std::size_t r = std::mbsrtowcs(buffer, &p, max, &state);
  if (r == static_cast<std::size_t>(-1)) return -1;
  return static_cast<int>(r);
}

int ORVwide_to_mb(char* buffer, const wchar_t* text, std::size_t max) {
  if (text == nullptr) return -1;
  const wchar_t* p = text;
  std::mbstate_t state{};
  const std::size_t r = std::wcsrtombs(buffer, &p, buffer == nullptr ? 0 : max, &state);
  if (r == static_cast<std::size_t>(-1)) return -1;
  return static_cast<int>(r);
}

int ORVmb_char_to_wide(wchar_t* buffer, const char* text, std::size_t max) {
  if (buffer == nullptr || text == nullptr) return -1;
  const int r = decode(text, max, buffer);
  return r < 0 ? -1 : r;
}

int ORVwide_char_to_mb(char* buffer, wchar_t c) {
  if (buffer == nullptr) return -1;
  if (c == L'\0') {
    buffer[0] = '\0';
    return 0;
  }
  std::mbstate_t state{};
  const std::size_t r = std::wcrtomb(buffer, c, &state);
  if (r == static_cast<std::size_t>(-1)) return -1;
  return static_cast<int>(r);
}

int ORVmb_strcmp(const char* a, const char* b) {
  if (a == nullptr && b == nullptr) return 0;
  try {
    std::wstring wa, wb;
    if (a == nullptr || !orv::widen(a, wa)) {
      conversion_failed();
      return -1;
    }
    if (b == nullptr || !orv::widen(b, wb)) {
      conversion_failed();
      return 1;
    }
    return sign_of(wa.compare(wb));
  } catch (...) {
    conversion_failed();
    return -1;
  }
}

int ORVmb_strncmp(const char* a, const char* b, std::size_t n) {
  if ((a == nullptr && b == nullptr) || n == 0) return 0;
  try {
    const long la = a == nullptr ? -1 : aligned_prefix(a, n);
    std::wstring wa, wb;
    if (la < 0 || !orv::widen(std::string(a, static_cast<std::size_t>(la)).c_str(), wa)) {
      conversion_failed();
      return -1;
    }
    const long lb = b == nullptr ? -1 : aligned_prefix(b, n);
    if (lb < 0 || !orv::widen(std::string(b, static_cast<std::size_t>(lb)).c_str(), wb)) {
      conversion_failed();
      return 1;
    }
    return sign_of(wa.compare(wb));
  } catch (...) {
    conversion_failed();
    return -1;
  }
}

namespace {

// First (last = false) or last occurrence of byte character c in text.
char* find_char(const char* text, int c, bool last) {
  if (text == nullptr) return nullptr;
  const wint_t target = std::btowc(c);
  if (target == WEOF || !terminator_converts()) return nullptr;
  const std::size_t len = std::strlen(text);
  char* found = nullptr;
  std::size_t i = 0;
  while (i < len) {
    wchar_t wc = 0;
    const int r = decode(text + i, len - i, &wc);
    if (r <= 0) {
      conversion_failed();
      return nullptr;
    }
    if (static_cast<wint_t>(wc) == target) {
      found = const_cast<char*>(text + i);
      if (!last) return found;
    }
    i += static_cast<std::size_t>(r);
  }
  if (target == L'\0') return const_cast<char*>(text + len);
  return found;
}

}  // namespace

char* ORVmb_strchr(const char* text, int c) { return find_char(text, c, false); }
char* ORVmb_strrchr(const char* text, int c) { return find_char(text, c, true); }

std::size_t ORVmb_strcspn(const char* text, const char* set) {
  if (text == nullptr || set == nullptr) return 0;
  try {
    std::wstring wset;
    if (!orv::widen(set, wset)) {
      conversion_failed();
      return 0;
    }
    const std::size_t len = std::strlen(text);
    std::size_t i = 0;
    while (i < len) {
      wchar_t wc = 0;
      const int r = decode(text + i, len - i, &wc);
      if (r <= 0) {
        conversion_failed();
        return 0;
      }
      if (wset.find(wc) != std::wstring::npos) break;
      i += static_cast<std::size_t>(r);
    }
    return i;
  } catch (...) {
    conversion_failed();
    return 0;
  }
}

qor_status ORVtrim_blanks(char* text) {
  if (!terminator_converts()) {
    ORVpost_msg(ORV_E_NOT_CONVERTIBLE, "%s", "\\0");
    return ORV_E_NOT_CONVERTIBLE;
  }
  if (text == nullptr) {
    ORVpost_msg(ORV_E_NULL_MB_ARG, "");
    return ORV_E_NULL_MB_ARG;
  }
  const std::size_t len = std::strlen(text);
  std::size_t i = 0;
  std::size_t keep_from = len;  // first byte of the first non-blank character
  std::size_t keep_to = 0;      // one past the last non-blank character
  while (i < len) {
    wchar_t wc = 0;
    const int r = decode(text + i, len - i, &wc);
    if (r <= 0) return post_not_convertible(i);
    if (!std::iswspace(static_cast<wint_t>(wc))) {
      if (keep_from == len) keep_from = i;
      keep_to = i + static_cast<std::size_t>(r);
    }
    i += static_cast<std::size_t>(r);
  }
  if (keep_from == len) {
    text[0] = '\0';
  } else {
    std::memmove(text, text + keep_from, keep_to - keep_from);
    text[keep_to - keep_from] = '\0';
  }
  return ORV_S_SUCCESS;
}

qor_status ORVcut_mb_string(char* text, int n, qor_status* st) {
  if (text != nullptr) {
    if (n <= 0) {
      text[0] = '\0';
    } else {
      const std::size_t limit = static_cast<std::size_t>(n);
      const std::size_t len = std::strlen(text);
      std::size_t i = 0;
      while (i < len) {
        wchar_t wc = 0;
        int r = decode(text + i, len - i, &wc);
        // A byte that starts no character counts as one, so nothing valid is lost;
        // a character incomplete at the end of the text goes.
        if (r == -1) r = 1;
        if (r == -2) break;
        if (i + static_cast<std::size_t>(r) > limit) break;
        i += static_cast<std::size_t>(r);
      }
      text[i] = '\0';
    }
  }
  if (st) *st = ORV_S_SUCCESS;
  return ORV_S_SUCCESS;
}
