/*  Small text steps of the model's key-in and formatting routines that take
 *  a caller's text with its size: the termination check, the bounded
 *  rewrite of the caller's buffer, and the number word of a key-in (blanks
 *  around it and a leading '+' dropped).
 */
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace qor_key_text {

// The text ends within size bytes.
inline bool terminated(const char* text, std::size_t size) {
  return text != nullptr && size > 0 && std::memchr(text, '\0', size) != nullptr;
}

// Copies src (NUL-terminated within max bytes) into text, cut to fit.
inline void rewrite(char* text, std::size_t text_size, const char* src, std::size_t max) {
  if (text == nullptr || text_size == 0) return;
  std::size_t n = ::strnlen(src, max);
  if (n > text_size - 1) n = text_size - 1;
  std::memmove(text, src, n);
  text[n] = '\0';
}

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The number word of a terminated text: blanks around it dropped, then a
// leading '+'. Empty when nothing is left.
inline std::string_view number_word(const char* text) {
  std::string_view t(text);
  std::size_t b = 0, e = t.size();
  while (b < e && is_blank(t[b])) ++b;
  while (e > b && is_blank(t[e - 1])) --e;
  if (b < e && t[b] == '+') ++b;
  return t.substr(b, e - b);
}

}  // namespace qor_key_text
