/*  The common runtime library: start-up and exit, memory, message formatting
 *  and the message stack, multibyte text utilities, the error log and message
 *  boxes.
 *
 *  Errors of the library are posted, not printed: a failing operation pushes
 *  the formatted text of its code on the message stack and returns the code;
 *  the caller decides when the stack is shown (printed to standard error at
 *  exit, or written to the error log and shown in message boxes).
 *
 *  Every text the library hands out is allocated with ORVmalloc/ORVcalloc and
 *  released by the caller with ORVfree.
 */
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "common/orv_palette.h"
#include "qor/status_orv.h"

// ---- Start-up, exit and memory -------------------------------------------

inline constexpr std::size_t ORV_PATH_SLOT = 128;  // one message-file path of ORVinit
inline constexpr std::int16_t ORV_APP_NUM_QOR = 943;

// Starts the library once: locale, signal handlers, cleared lists and stack,
// the message files paths[0..n-1] (loaded with the message library). Returns
// the status it stores in *st: ORV_S_SUCCESS, ORV_S_NO_SCHEMA (also a start)
// or a failure. While started, a further call returns ORV_S_SUCCESS at once.
qor_status ORVinit(int take_prog_name, const char (*paths)[ORV_PATH_SLOT], int n, qor_status* st);

void ORVset_app_num(std::int16_t num);
int ORVapp_num_is_943();

// Tears the library down. sig 1..22: the signal being handled (the process then
// ends with sig as its exit status); negative: an unidentified signal; 0 or
// above 22: a normal end. Returns sig when it does not end the process.
int ORVexit_handler(int sig);

using orv_signal_fn = void (*)(int);
// Installs handler for every signal from first to last (0, 0: 2 to 22).
qor_status ORVset_signal_handler(orv_signal_fn handler, int first, int last, qor_status* st);

using orv_exit_fn = void (*)();
// Appends fn to the exit handlers (run last first by ORVexit_handler) unless listed.
qor_status ORVadd_exit_handler(orv_exit_fn fn, qor_status* st);

// Exported under exactly these names for the whole process.
extern "C" {
void* ORVmalloc(std::size_t size);                       // null for 0
void* ORVcalloc(std::size_t count, std::size_t size);    // null when either is 0
void* ORVrealloc(void* block, std::size_t size);         // null (block kept) for null or 0
void ORVfree(void* block);                               // null: nothing
}

// ---- Message formatting and the message stack ------------------------------

inline constexpr int ORV_MSG_STACK_LINES = 511;
inline constexpr std::size_t ORV_SCRATCH_SIZE = 4096;

// Type strings list one conversion per argument: %C wide character, %S wide
// string, %c character, %d int32, %f double, %s multibyte string, %u uint32,
// %x int32 shown as 0x%08x. At most 10 conversions.

// Formats code with the arguments that types names; *text_out receives the
// allocated text (ORVfree) or null. scratch: ORV_SCRATCH_SIZE bytes.
qor_status ORVformat_msg(qor_status code, const char* types, va_list args, char** text_out,
                         char* scratch, qor_status* st);
// Pushes the formatted text (or a replacement line) on the stack.
qor_status ORVpost_msg(qor_status code, const char* types, ...);
// The formatted text (ORVfree), or null after pushing a replacement line.
char* ORVget_msg_text(qor_status code, const char* types, ...);
// Prints the formatted text (or the replacement line) to standard error.
qor_status ORVprint_msg(qor_status code, const char* types, ...);

void ORVclear_msg_stack();
int ORVcount_msg_stack();
// Removes the newest line into buffer (sized from ORVtop_msg; may be null); an
// empty stack gives an empty text. Returns the number of lines left.
int ORVpop_msg(char* buffer);
// The newest line, or null when the stack is empty.
const char* ORVtop_msg();
// Splits text into lines and pushes them so that its first line is on top.
// Returns the number of lines on the stack, 0 after a failure.
int ORVpush_msg_lines(const char* text);
// Pops every line, newest first, to standard error.
qor_status ORVprint_msg_stack(qor_status* st);
// Prints the prompt (default "Press RETURN to continue") and reads one line.
qor_status ORVwait_for_return(const char* prompt, qor_status* st);

// Display mode: 1 print the stack to standard error, 2 error log and boxes.
inline constexpr int ORV_DISP_PRINT = 1;
inline constexpr int ORV_DISP_LOG_BOX = 2;
// operation 1 reads the mode into *value, 2 sets it from *value.
qor_status ORVmsg_disp_func_mgr(int operation, int* value, qor_status* st);
qor_status ORVget_msg_disp_mode(int* value, qor_status* st);

// ---- Multibyte text utilities (through the C library's locale) -------------

qor_status ORVmb_to_wide_alloc(const char* text, wchar_t** out, qor_status* st);
qor_status ORVwide_to_mb_alloc(const wchar_t* text, char** out, qor_status* st);
// Converts at most max wide characters; no buffer: the text's byte length.
// -1 for a null text or a text that does not convert.
int ORVmb_to_wide(wchar_t* buffer, const char* text, std::size_t max);
// Converts at most max bytes (whole characters); no buffer: the exact
// multibyte length. -1 for a null text or one that does not convert.
int ORVwide_to_mb(char* buffer, const wchar_t* text, std::size_t max);
// First character of text: its byte length (0 for the terminator), -1 invalid.
int ORVmb_char_to_wide(wchar_t* buffer, const char* text, std::size_t max);
// The character's bytes without terminator, their number; the terminator
// writes one zero byte and gives 0; -1 for a null buffer or no such character.
int ORVwide_char_to_mb(char* buffer, wchar_t c);
int ORVmb_strcmp(const char* a, const char* b);
int ORVmb_strncmp(const char* a, const char* b, std::size_t n);
char* ORVmb_strchr(const char* text, int c);
char* ORVmb_strrchr(const char* text, int c);
std::size_t ORVmb_strcspn(const char* text, const char* set);
qor_status ORVtrim_blanks(char* text);
qor_status ORVcut_mb_string(char* text, int n, qor_status* st);

// ---- Error log and message boxes -------------------------------------------

inline constexpr std::size_t ORV_CAPTION_MAX = 45;
inline constexpr int ORV_BOX_LINES = 29;
inline constexpr std::size_t ORV_BOX_LINE_BYTES = 500;

// Display options of the message boxes and the file dialog.
struct msg_disp_opts_rec {
  std::int32_t x;          // screen x of the window; -1 none
  std::int32_t y;          // screen y; -1 none
  std::int32_t gadget;     // form gadget beside which a dialog is placed; -1 none
  std::int32_t placement;  // 1 above the gadget, 0 below; -1 unset
  std::int32_t word1;      // -1; not read by the library
  std::int32_t word2;      // -1; not read by the library
  char caption[ORV_CAPTION_MAX + 1];  // window caption; empty: the caller's default
  char text[130];          // kept for the caller; not read by the library
  void* form;              // form that owns the gadget; none 0
  std::int32_t word3;      // 0; not read by the library
  std::int32_t flag;       // set by ORVflush_error_log; not read by the library
};

qor_status ORVinit_disp_opts(msg_disp_opts_rec* opts, qor_status* st);
// Drains the message stack into ORVTMP/error.log and shows it in message boxes.
qor_status ORVflush_error_log(std::uint32_t flags, qor_status* st);
// Shows newline-separated text in boxes of at most 29 lines.
qor_status ORVshow_msg_box(const msg_disp_opts_rec* opts, const char* text, qor_status* st);
// OK/Cancel: ORV_S_SUCCESS for OK, ORV_E_CANCELLED for Cancel.
qor_status ORVask_ok_cancel(const msg_disp_opts_rec* opts, const char* text, qor_status* st);
std::int16_t ORVget_log_box_flag();

// ---- Paths and file names --------------------------------------------------

inline constexpr std::size_t ORV_PATH_MAX = 128;  // characters of a path
inline constexpr std::size_t ORV_NAME_MAX = 64;   // characters of a file name, at most

// The normalised form of path into out (size bytes; out may be path):
// environment variables ($NAME, $(NAME), %NAME%) expanded, '\' turned into
// '/' (types 0, 1, 2, 4, 5), runs of '/' collapsed. Returns out, or null with
// the reason posted: ORV_E_PATH_TOO_LONG (over 128 characters or over size),
// ORV_E_NORMALIZE (variables nested over 8 deep), ORV_E_NOT_CONVERTIBLE.
char* ORVnormalize_path(int type, const char* path, char* out, std::size_t size, qor_status* st);
// 1 when the last component of path is a legal file name on its volume,
// else 0 with the reason posted.
int ORVcheck_file_name(const char* path, qor_status* st);
// 1 when path (at most 128 characters) and its last component are within
// the limits of a volume with that file system and longest component.
int ORVcheck_name_length(const char* path, const char* fs_name, std::uint32_t longest,
                         qor_status* st);
// The volume facts of the volume that holds path (null: the current folder):
// file-system name (fs_size bytes), longest name component, flags.
qor_status ORVget_volume_info(const char* path, char* fs_name, std::size_t fs_size,
                              std::uint32_t* longest, std::uint32_t* flags, qor_status* st);
// path (size bytes) becomes the full normalised path of a file that may be
// written; a bare name goes to ACTIVEPROJECT/subfolder (created when missing)
// or the current folder. Returns path with ORV_S_SUCCESS, or ORV_S_FILE_EXISTS
// (not posted) when the file exists; null on failure.
char* ORVresolve_out_file(char* path, std::size_t size, const char* subfolder, const char* ext,
                          qor_status* st);
// Like ORVresolve_out_file for a file that must exist (ORV_E_NOT_FOUND):
// a bare name is looked for in ACTIVEPROJECT/subfolder, then the current folder.
char* ORVlocate_file(char* path, std::size_t size, const char* subfolder, const char* ext,
                     qor_status* st);

// ---- Display start-up and colour palette -----------------------------------

inline constexpr int ORV_DISPLAY_STANDALONE = 1;
inline constexpr int ORV_DISPLAY_HOST = 2;
inline constexpr std::size_t ORV_APP_DIR_MAX = 127;

// Prepares the forms library once per process (host input state, exit
// handler, forms system, forms and symbol folders of the ';'-separated
// folder list, application folder and icon), then on every call the colours:
// beside the host (type 2) the host's colour table, stand-alone (type 1) a
// palette of the library's own from palette_file or the default table.
qor_status ORVinit_display(const char* folders, void* ignored, int type, const char* palette_file,
                           qor_status* st);
void ORVset_display_type(int type);
int ORVget_display_type();
const char* ORVget_app_dir();
void ORVset_app_dir(const char* folder);  // at most 127 characters, else not stored
// Hands the existing forms/<size> and sym folders of the list to the forms library.
void ORVset_forms_paths(const char* folders);
// The existing folders of the list joined with sub, ';'-separated, into out
// (size bytes; a folder that does not fit is left out). Returns their count.
int ORVjoin_existing_dirs(char* out, std::size_t size, int* count, const char* folders,
                          const char* sub);
// The next folder of the list at *cursor joined with sub into out; 1 done,
// -1 too long (left out), 0 at the end of the list.
int ORVnext_dir_in_list(const char** cursor, const char* sub, char* out, std::size_t size);
// Exit handler: ends host input when the display type is 2.
void ORVclose_host_at_exit();
// Stores colour list 0 or 1 (else -1); the first call installs the colour hook.
int ORVset_forms_color_list(int list, const std::int32_t values[ORV_COLORS]);
// The forms library's colour hook: 9000 + n is entry n of the screen's list.
int ORVmap_forms_color(int screen, int color);
// Host notifications: the palette (256 entries of red, green, blue, flags)
// and the palette indices of a colour list (low 16 bits, signed).
qor_status ORVon_host_palette(void* ignored, const std::uint32_t values[ORV_COLORS]);
int ORVon_host_color_table(int list, void* ignored, const std::int32_t indices[ORV_COLORS]);
// Without a window: keeps a copy of *holder. With a window: hands a copy of
// the kept palette back in *holder (released by the caller with ORVfree).
qor_status ORVset_display_palette(const void* window, orv_log_palette** holder, qor_status* st);

// ---- Product file -----------------------------------------------------------

// One installed product. The three texts are allocated (ORVfree); on this
// 64-bit port they are 8-byte pointers, so the record is 176 bytes.
struct prd_rec {
  std::int32_t number;    // product number, the sort key
  std::uint8_t flag;      // 0 in the product table
  char name[15];          // at most 14 characters, terminated
  char folder[128];       // at most 127 characters, terminated
  std::uint8_t reserved[4];
  char* description;
  char* version;
  char* prefix;           // environment prefix, may be empty
};
static_assert(offsetof(prd_rec, flag) == 4 && offsetof(prd_rec, name) == 5 &&
              offsetof(prd_rec, folder) == 20 && offsetof(prd_rec, reserved) == 148 &&
              offsetof(prd_rec, description) == 152 && offsetof(prd_rec, version) == 160 &&
              offsetof(prd_rec, prefix) == 168 && sizeof(prd_rec) == 176);

extern "C" {
// The installed products, sorted by number: *table a new array of *count
// records (the caller releases each text and the array with ORVfree); null
// and 0 when there are none or on failure. The file (ORVPRD, else
// QORDIR/cfg/orv.prd) is read once per process.
qor_status ORVget_all_prds(prd_rec** table, int* count, qor_status* st);
// qsort comparison of two prd_rec by number.
int ORVcompare_prd_num(const void* a, const void* b);
}

// ---- Project definition file ------------------------------------------------

inline constexpr std::size_t ORV_SCHEMA_MAX = 32;  // characters of a schema name

// One product of the loaded project. kind: 0 the project's version equals
// the installed one, 1 it is lower, 2 it is higher (dot-separated numbers).
struct prj_prd_rec {
  std::int32_t number;
  std::uint8_t kind;
  char name[15];
  char folder[128];
  char* description;  // copied from the installed product
  char* version;      // the project's
  char* prefix;       // copied from the installed product
};

extern "C" {
// Loads the project definition file (ORVPRJFILE, else ACTIVEPROJECT followed
// by ".prj"): schema names, free texts, notes, project folder, products.
qor_status ORVload_prj_def(qor_status* st);
}
// The schema kind (1 a schema name empty, 2 they differ, 3 equal) of the
// loaded project (path null or empty; 0 before a load) or of a project file.
qor_status ORVget_schema_kind(const char* path, std::int16_t* kind, qor_status* st);
// 1 when the loaded project runs on its administration schema (kind 3).
int ORVis_admin_schema(qor_status* st);
// A project table of "a:b" (or "a:b:c") lines into columns of allocated
// texts, one entry a row; fields of at most 31 characters.
qor_status ORVread_colon_table2(const char* path, int* count, char*** first, char*** second,
                                qor_status* st);
qor_status ORVread_colon_table3(const char* path, int* count, char*** first, char*** second,
                                char*** third, qor_status* st);
// -1, 0, 1 as version a is below, equal to or above version b, compared as
// dot-separated numbers (a part's non-digit rest as text).
int ORVcompare_versions(const char* a, const char* b);

// ---- File dialog -------------------------------------------------------------

// The OK function is handed the path by value, in a block of 129 characters.
struct orv_path_block {
  char text[ORV_PATH_MAX + 1];
};
// Callbacks: check (non-zero: the existing file is acceptable), create (makes
// the file itself: ORV_S_SUCCESS, or ORV_E_CANCELLED), OK (non-zero: close).
using orv_check_fn = int (*)(const char* path, qor_status* st);
using orv_create_fn = void (*)(const msg_disp_opts_rec* opts, const char* path, qor_status* st);
using orv_ok_fn = int (*)(orv_path_block path);

// The two process-wide settings: the file-exists prompt code (default
// ORV_T_EXISTS_PROMPT; ORV_T_EXISTS_NO_QUESTION asks nothing,
// ORV_T_EXISTS_NO_PROMPT asks without a prompt line) and the OK function.
struct file_dialog_settings_rec {
  qor_status exists_prompt;
  orv_ok_fn ok_function;
};

inline constexpr std::uint32_t ORV_DIALOG_OPEN = 1;  // flags bit 0; clear: Save

// Asks the host for a file to open or save and tests the name the user
// confirms (a refused name is shown and the dialog asked again). filter:
// groups "description#pattern pattern" separated by ';'. The normalised
// path goes into result (size bytes). ORV_S_SUCCESS, ORV_S_FILE_EXISTS
// (Save: an existing file the user accepted), ORV_E_CANCELLED (not posted),
// ORV_E_DIALOG_FAILED, ORV_E_NORMALIZE, ORV_E_SETTINGS_1/3,
// ORV_E_OWN_TEXT_MISSING.
qor_status ORVfile_dialog(const msg_disp_opts_rec* opts, const char* folder, const char* filter,
                          const char* ext, orv_check_fn check, std::uint32_t flags,
                          orv_create_fn create, char* result, std::size_t size, qor_status* st);
// operation 1 reads the prompt code, 2 sets it, 3 reads the OK function, 4 sets it.
qor_status ORVfile_dialog_settings(int operation, file_dialog_settings_rec* rec, qor_status* st);
qor_status ORVget_ok_function(orv_ok_fn* fn, qor_status* st);
// The prompt text (ORVfree), null when no question is asked.
qor_status ORVget_file_exists_prompt(char** text, qor_status* st);
// Moves a window position so that a window of that size lies on the desktop.
qor_status ORVclamp_to_desktop(int width, int height, int* x, int* y, qor_status* st);
