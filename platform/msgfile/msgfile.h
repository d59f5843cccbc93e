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
 *    - a code may appear more than once in a file only with the same text
 *    - conversions: %[flags][width][.precision][length]d i o u x X c s f F e
 *      E g G a A p and %%; %n is refused
 *  A file may hold at most MSGFILE_LINE_MAX bytes a line and MSGFILE_FILE_MAX
 *  bytes in all.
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
inline constexpr std::size_t MSGFILE_LINE_MAX = 1024;
inline constexpr std::size_t MSGFILE_FILE_MAX = 4u << 20;

// Results of msgfile_open beyond 1.
inline constexpr int MSGFILE_LOADED = 1;
inline constexpr int MSGFILE_ALREADY_LOADED = 11;  // with MSGFILE_OPT_SKIP_LOADED set
inline constexpr int MSGFILE_NOT_FOUND = 2;
inline constexpr int MSGFILE_MALFORMED = 4;
inline constexpr int MSGFILE_NOT_FOUND_TEXT = 6;   // code has no text
inline constexpr int MSGFILE_BAD_ARGS = 8;         // text and type list disagree
inline constexpr int MSGFILE_NOT_LOADED = 10;      // msgfile_close of a file not loaded
// Flags of msgfile_open.
inline constexpr int MSGFILE_OPT_SKIP_LOADED = 4;  // a file already loaded answers 11

extern "C" {

int msgfile_open(const char* path, int flags);
int msgfile_close(const char* path);

// The code's text with printf-like arguments filled in; the text's
// conversions take the arguments in order. format: when not null, a type
// list naming the arguments that follow (conversions such as "%s%d", other
// characters ignored); the text may then use no more arguments than it lists
// and each of its conversions must take the listed type, else the call
// answers MSGFILE_BAD_ARGS. With no format the caller passes what the
// text's conversions take. A null string argument gives an empty text.
int msgfile_get_text(char* buffer, std::uint32_t code, const char* format, ...);
int msgfile_get_text_va(char* buffer, std::uint32_t code, const char* format, va_list args);
// Odd when the code has a text; buffer (when not null, MSGFILE_TEXT_MAX
// bytes) receives the message's identification, "<FILE>-0x<code>" (the
// holding file's name without extension, upper case), for line prefixes.
int msgfile_check_code(char* buffer, std::uint32_t code, int a, int b, int c, int d);
// The stored text and its length without formatting; the pointer stays valid
// until the file holding it is closed or loaded again.
int msgfile_get_raw_text(const char** text, int* length, std::uint32_t code);

// Diagnostic of the last failed msgfile_open ("file:line: reason").
const char* msgfile_last_error();

}  // extern "C"
