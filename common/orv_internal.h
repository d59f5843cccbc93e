/*  State and helpers shared by the files of the common runtime library. */
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

// Whole-text conversions through the locale; false when the text does not
// convert (bad_at: the byte offset of the first character that does not).
bool widen(const char* s, std::wstring& out, std::size_t* bad_at = nullptr);
bool narrow(const wchar_t* w, std::string& out);

// ORVcheck_file_name's rules for a volume with these facts.
int check_file_name_on(const char* path, const char* fs_name, std::uint32_t longest,
                       qor_status* st);

// The first image of an icon file's data; false when the data holds none.
struct icon_image {
  int width = 0, height = 0;
  std::vector<unsigned char> bytes;
};
bool read_first_icon(const unsigned char* data, std::size_t size, icon_image& out);
// Forgets the display start-up (first-call flag, folders, colours), for tests.
void reset_display();

// A text file read line by line (see orv_textfile.cpp).
class line_file {
 public:
  explicit line_file(const char* path);
  ~line_file();
  line_file(const line_file&) = delete;
  line_file& operator=(const line_file&) = delete;
  bool is_open() const { return f_ != nullptr; }
  // The next line without its end; false at the end of the file. A line
  // longer than max bytes is passed over with the notice ORV_W_LINE_LONG.
  bool next(std::string& line, std::size_t max);
  int line_number() const { return number_; }
  // Closes the file; false when the close failed.
  bool close();

 private:
  std::FILE* f_;
  std::string path_;
  int number_ = 0;
};
std::string trim(const std::string& s);
// The first blank-separated word of s; rest (may be null) gets what follows it.
std::string first_word(const std::string& s, std::string* rest = nullptr);
// An ORVmalloc copy of s (null without memory).
char* copy_text(const std::string& s);
// The variable is set and not empty.
bool env_set(const char* name);

// Releases a product table of ORVget_all_prds (texts and array).
void free_prds(prd_rec* table, int count);
// Forgets the product cache, for tests.
void reset_products();

// The loaded project, for tests.
const prj_prd_rec* project_products(int* count);
const std::vector<std::string>& project_unmatched();
const std::string& project_notes();
const char* project_folder();
const char* project_password();
// The project tables of ORVinit: cleared, read (returns the result with a
// table's failure folded in), and their row counts.
void clear_project_tables();
qor_status read_project_tables(qor_status result);
int project_table_count(int columns);

// The file dialog's filter list from a filter text (all_files and group:
// the texts of the all-files entry and of a group without a description).
struct filter_pair {
  std::string display, patterns;
};
std::vector<filter_pair> build_filter_list(const char* filter, const std::string& all_files,
                                           const std::string& group);
// The dialog's position for the options (beside their form's gadget, or at
// their position), moved onto the desktop; false when the options give none.
bool place_dialog(const msg_disp_opts_rec* opts, int width, int height, int* x, int* y);

// Set while a stack operation changes the slots, so that the signal path does
// not read a half-moved stack.
extern volatile std::sig_atomic_t stack_busy;
// The stack as the signal path reads it: slot 1 oldest .. top newest.
char* const* stack_slots();
int stack_top();

}  // namespace orv
