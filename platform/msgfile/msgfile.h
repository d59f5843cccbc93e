/*  Message library: message files and the texts of message codes.
 *
 *  A code's text is found among all files loaded into the process; no call
 *  names the file. Results are plain ints: 1 = done (odd = found).
 *
 *  Message-file format (plain text, UTF-8):
 *    - one message a line:  0x<code in hex><one or more blanks or a tab><text>
 *    - the text is a printf-style format for the code's arguments, at most
 *      MSGFILE_TEXT_MAX - 1 bytes; the escapes \n and \t stand for a newline
 *      and a tab, \\ for a backslash
 *    - blank lines and lines starting with '#' are ignored
 *  A malformed or oversized line refuses the whole file (nothing of it is
 *  loaded); msgfile_last_error() then names the file and line.
 *
 *  Every text written into a caller's buffer is bounded by MSGFILE_TEXT_MAX
 *  bytes including its terminator (the callers' buffers are 256 bytes or
 *  more); a longer formatted text is cut at a character boundary.
 */
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t MSGFILE_TEXT_MAX = 256;

// Results of msgfile_open beyond 1.
inline constexpr int MSGFILE_LOADED = 1;
inline constexpr int MSGFILE_ALREADY_LOADED = 11;  // with MSGFILE_OPT_SKIP_LOADED set
inline constexpr int MSGFILE_NOT_FOUND = 2;
inline constexpr int MSGFILE_MALFORMED = 4;
inline constexpr int MSGFILE_NOT_FOUND_TEXT = 6;   // code has no text
// Flags of msgfile_open.
inline constexpr int MSGFILE_OPT_SKIP_LOADED = 4;  // a file already loaded answers 11

extern "C" {

int msgfile_open(const char* path, int flags);
int msgfile_close(const char* path);

// The code's text with printf-like arguments filled in. format: when not
// null, it is used instead of the code's own text.
int msgfile_get_text(char* buffer, std::uint32_t code, const char* format, ...);
int msgfile_get_text_va(char* buffer, std::uint32_t code, const char* format, va_list args);
// Odd when the code has a text; buffer (when not null) receives the text.
int msgfile_check_code(char* buffer, std::uint32_t code, int a, int b, int c, int d);
// The stored text and its length without formatting; the pointer stays valid
// until the file holding it is closed.
int msgfile_get_raw_text(const char** text, int* length, std::uint32_t code);

// Diagnostic of the last failed msgfile_open ("file:line: reason").
const char* msgfile_last_error();

}  // extern "C"
