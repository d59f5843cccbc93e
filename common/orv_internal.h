/*  State and helpers shared by the files of the common runtime library. */
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "common/orv.h"

namespace orv {

// The program name taken by ORVinit (empty unless asked for), and the
// line-prefix option (cleared by ORVinit, set by nothing in this system).
const char* prog_name();
bool line_prefix();

// The text of a code with the given string arguments (no formatting of our
// own), or false when the message library has none.
bool code_text(qor_status code, std::string& out, const char* a1 = nullptr,
               const char* a2 = nullptr);

// The formatted text of code and its arguments; false when it cannot be
// formatted (nothing is pushed then).
bool format_text(qor_status code, std::string& out, const char* types, ...);

// The line ORVpost_msg would push for code and its arguments, without pushing
// it: the formatted text, or the replacement line; false when neither exists.
bool post_line(qor_status code, std::string& out, const char* types, ...);

// The file calls of the error log's writer (orv_error_log.cpp), routed
// through this table so tests can make any of them fail; log_io_reset()
// puts the system's calls back.
struct log_io_table {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* buf, size_t n);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
};
log_io_table& log_io();
void log_io_reset();

// Set while a stack operation changes the slots, so that the signal path does
// not read a half-moved stack.
extern volatile std::sig_atomic_t stack_busy;
// The stack as the signal path reads it: slot 1 oldest .. top newest.
char* const* stack_slots();
int stack_top();

}  // namespace orv
