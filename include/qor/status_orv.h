/*  Status codes of the common runtime library (facility 0x8c8). Texts are in
 *  qordir/cfg/orvdpmsg.msg; every argument reaches the text as a string, so
 *  each conversion there is %s.
 */
#pragma once

#include "qor/status.h"

// Plain success of the library.
inline constexpr qor_status ORV_S_SUCCESS = 0x8c88009u;

// Start-up and exit.
// Setting a locale category failed.
inline constexpr qor_status ORV_E_LOCALE = 0x8c894a2u;
// Loading a message file failed (%s its path).
inline constexpr qor_status ORV_E_MSG_FILE_LOAD = 0x8c8957au;
// Reading the product file failed.
inline constexpr qor_status ORV_E_PRODUCT_FILE = 0x8c890f2u;
// The project definition file names no schema: the start goes on (not odd, but accepted).
inline constexpr qor_status ORV_S_NO_SCHEMA = 0x8c893c2u;
// The project-file reader's answer for a project file that names no schema.
inline constexpr qor_status ORV_E_PRJ_NO_SCHEMA = 0x8c890d2u;
// Neither ORVPRJFILE nor ACTIVEPROJECT is set.
inline constexpr qor_status ORV_E_NO_PROJECT = 0x8c89092u;
// Reading the project definition file failed.
inline constexpr qor_status ORV_E_PRJ_FILE = 0x8c8924au;
// The project uses its administration schema and the application is not number 943.
inline constexpr qor_status ORV_E_ADMIN_SCHEMA = 0x8c89162u;
// One of the library's own message texts is missing.
inline constexpr qor_status ORV_E_OWN_TEXT_MISSING = 0x8c89562u;
// Reading the two-column / three-column project table failed.
inline constexpr qor_status ORV_E_PRJ_TABLE2 = 0x8c893b2u;
inline constexpr qor_status ORV_E_PRJ_TABLE3 = 0x8c8939au;
// Texts: file names of the two- and three-column project tables.
inline constexpr qor_status ORV_T_PRJ_TABLE2_FILE = 0x8c899c3u;
inline constexpr qor_status ORV_T_PRJ_TABLE3_FILE = 0x8c899bbu;
// ORVset_signal_handler: last signal below first.
inline constexpr qor_status ORV_E_SIGNAL_RANGE = 0x8c88e0au;
// ORVadd_exit_handler: no memory.
inline constexpr qor_status ORV_E_EXIT_HANDLER_MEMORY = 0x8c89762u;
// An unidentified signal (%s its number).
inline constexpr qor_status ORV_E_UNKNOWN_SIGNAL = 0x8c895b2u;
// A signal was caught (%s its name).
inline constexpr qor_status ORV_E_SIGNAL_CAUGHT = 0x8c894b2u;
// Unloading a message file failed (%s the message library's result, %s the path).
inline constexpr qor_status ORV_E_MSG_FILE_UNLOAD = 0x8c8956au;
// Signal names.
inline constexpr qor_status ORV_T_SIG_UNKNOWN = 0x8c8868bu;
inline constexpr qor_status ORV_T_SIGINT = 0x8c885b3u;
inline constexpr qor_status ORV_T_SIGILL = 0x8c885abu;
inline constexpr qor_status ORV_T_SIGFPE = 0x8c8859bu;
inline constexpr qor_status ORV_T_SIGSEGV = 0x8c8860bu;
inline constexpr qor_status ORV_T_SIGTERM = 0x8c88623u;
inline constexpr qor_status ORV_T_SIGBREAK = 0x8c88573u;  // the keyboard quit signal here
inline constexpr qor_status ORV_T_SIGABRT = 0x8c88563u;
// Elapsed-time report: strftime format, and the line carrying the time (%s).
inline constexpr qor_status ORV_T_ELAPSED_FORMAT = 0x8c88673u;
inline constexpr qor_status ORV_T_ELAPSED = 0x8c88403u;

// Message formatting and the message stack.
// A text does not convert between multibyte and wide characters (%s what failed).
inline constexpr qor_status ORV_E_NOT_CONVERTIBLE = 0x8c8926au;
// A type string holds a letter that is not a conversion.
inline constexpr qor_status ORV_E_BAD_ARG_FORMAT = 0x8c892aau;
// The message library does not hold the code or failed to produce its text (%s the code).
inline constexpr qor_status ORV_E_CODE_NOT_FOUND = 0x8c892a2u;
// Stored in place of a string argument longer than 300 bytes.
inline constexpr qor_status ORV_T_ARG_TOO_LONG = 0x8c8929au;
// Memory exhausted.
inline constexpr qor_status ORV_E_NO_MEMORY = 0x8c8918au;
// Null argument to ORVmb_to_wide_alloc / ORVwide_to_mb_alloc.
inline constexpr qor_status ORV_E_NULL_MB_ARG = 0x8c89262u;
inline constexpr qor_status ORV_E_NULL_WIDE_ARG = 0x8c89602u;
// A required pointer argument is null (%s argument number, %s function name).
inline constexpr qor_status ORV_E_NULL_ARG = 0x8c88de2u;
// A display mode other than 1 or 2 was to be set.
inline constexpr qor_status ORV_E_BAD_DISP_MODE = 0x8c88db2u;
// An operation of ORVmsg_disp_func_mgr other than 1 or 2.
inline constexpr qor_status ORV_E_BAD_DISP_OPERATION = 0x8c88dbau;
// Reading the display mode failed.
inline constexpr qor_status ORV_E_DISP_MODE_READ = 0x8c88daau;
// Reading a line from standard input failed.
inline constexpr qor_status ORV_E_STDIN_READ = 0x8c894eau;

// Error log and message boxes.
// A required environment variable is not set (%s its name).
inline constexpr qor_status ORV_E_ENV_NOT_SET = 0x8c891a2u;
// Posted first when the error log cannot be written.
inline constexpr qor_status ORV_E_LOG_NOT_WRITTEN = 0x8c884e3u;
// Opening (or writing) the error log, or opening a colour file, failed (%s its path).
inline constexpr qor_status ORV_E_LOG_OPEN = 0x8c8933au;
inline constexpr qor_status ORV_E_FILE_OPEN = ORV_E_LOG_OPEN;
// Note at the top of a box in which a line was cut to 500 bytes (%s the log's path).
inline constexpr qor_status ORV_T_LINE_CUT_NOTE = 0x8c884d3u;
// Question under a full box while more lines follow.
inline constexpr qor_status ORV_T_MORE_QUESTION = 0x8c880a6u;
// Captions of the error-log boxes, and the OK/Cancel box's default caption.
inline constexpr qor_status ORV_T_LOG_CAPTION_FLAGS = 0x8c88323u;
inline constexpr qor_status ORV_T_LOG_CAPTION = 0x8c8818eu;
inline constexpr qor_status ORV_T_ASK_CAPTION = 0x8c8817eu;
// The user answered Cancel (not posted).
inline constexpr qor_status ORV_E_CANCELLED = 0x8c883bbu;
// Showing a message box failed.
inline constexpr qor_status ORV_E_BOX_FAILED = 0x8c88a8au;

// Paths and file names.
// An empty path or an empty file name.
inline constexpr qor_status ORV_E_EMPTY_NAME = 0x8c88fc2u;
// A reserved device name, or a character the volume does not allow in a name.
inline constexpr qor_status ORV_E_BAD_NAME = 0x8c88f92u;
// A file name longer than allowed (%s the limit).
inline constexpr qor_status ORV_E_NAME_TOO_LONG = 0x8c88f9au;
// An extension longer than allowed (%s the limit, 3).
inline constexpr qor_status ORV_E_EXT_TOO_LONG = 0x8c88f7au;
// A path longer than allowed (%s the limit: 128, or the room of the caller's buffer).
inline constexpr qor_status ORV_E_PATH_TOO_LONG = 0x8c89352u;
// The volume information was not available.
inline constexpr qor_status ORV_E_VOLUME_INFO = 0x8c89042u;
// Normalising the path failed (%s the path).
inline constexpr qor_status ORV_E_NORMALIZE = 0x8c88e9au;
// The path names a folder, not a file (%s).
inline constexpr qor_status ORV_E_IS_FOLDER = 0x8c88fbau;
// The folder of the path does not exist; the project folder is too long,
// cannot be normalised or does not exist (%s).
inline constexpr qor_status ORV_E_NO_FOLDER = 0x8c8934au;
// Creating the output folder failed (%s).
inline constexpr qor_status ORV_E_MAKE_FOLDER = 0x8c89582u;
// The file was not found (%s).
inline constexpr qor_status ORV_E_NOT_FOUND = 0x8c88f72u;
// The file to be written exists already (information; not posted).
inline constexpr qor_status ORV_S_FILE_EXISTS = 0x8c8844bu;
// Environment variables of a path refer to each other more than 8 levels
// deep (%s the path); the normalisation then fails with ORV_E_NORMALIZE.
inline constexpr qor_status ORV_E_EXPAND_DEPTH = qor_make_code(QOR_FAC_ORV, 0x602, 2);

// Display start-up and colour palette.
// Keeping or realising the display palette failed.
inline constexpr qor_status ORV_E_PALETTE = 0x8c89252u;
// A display type other than 1 or 2.
inline constexpr qor_status ORV_E_DISPLAY_TYPE = 0x8c89272u;
// Texts: the sub-folder and the default extension of palette files.
inline constexpr qor_status ORV_T_PALETTE_FOLDER = 0x8c898ebu;
inline constexpr qor_status ORV_T_PALETTE_EXT = 0x8c89933u;
// A host notification with fewer than 256 entries was refused.
inline constexpr qor_status ORV_E_SHORT_NOTIFY = qor_make_code(QOR_FAC_ORV, 0x600, 2);
// The host's colour table could not be read (%s the host's status).
inline constexpr qor_status ORV_E_HOST_COLORS = qor_make_code(QOR_FAC_ORV, 0x601, 2);

// Product file and project definition file.
// Assigning an environment variable failed (%s its name).
inline constexpr qor_status ORV_E_ENV_ASSIGN = 0x8c893dau;
// Closing the product file failed (%s its path).
inline constexpr qor_status ORV_E_FILE_CLOSE = 0x8c88e4au;
// The schema / administration schema name is longer than 32 characters.
inline constexpr qor_status ORV_E_SCHEMA_LONG = 0x8c8936au;
inline constexpr qor_status ORV_E_ADMIN_LONG = 0x8c89362u;
// No project folder is known.
inline constexpr qor_status ORV_E_NO_PRJ_FOLDER = 0x8c8909au;
// The value of SCHEMAPWD is longer than 32 characters (the value is never shown).
inline constexpr qor_status ORV_E_SCHEMAPWD_LONG = 0x8c89372u;
// ORVget_schema_kind: a null kind pointer; PROJECTDIR needed and not set.
inline constexpr qor_status ORV_E_NULL_KIND = 0x8c890dau;
inline constexpr qor_status ORV_E_NO_PROJECTDIR = 0x8c892c2u;
// Memory exhausted while reading a project table (shared with ORVadd_exit_handler).
inline constexpr qor_status ORV_E_TABLE_MEMORY = ORV_E_EXIT_HANDLER_MEMORY;
// Text: the project file's name suffix, appended to the project folder.
inline constexpr qor_status ORV_T_PRJ_SUFFIX = 0x8c89953u;
// Notices of lines passed over (%s the file, %s the line number, ...).
// A line longer than its limit (%s the limit).
inline constexpr qor_status ORV_W_LINE_LONG = qor_make_code(QOR_FAC_ORV, 0x620, 3);
// A product name over 14 or a folder over 127 characters.
inline constexpr qor_status ORV_W_PRD_WORD_LONG = qor_make_code(QOR_FAC_ORV, 0x621, 3);
// A product line without a description between two double quotes.
inline constexpr qor_status ORV_W_PRD_NO_QUOTES = qor_make_code(QOR_FAC_ORV, 0x622, 3);
// A product line without a product number.
inline constexpr qor_status ORV_W_PRD_NO_NUMBER = qor_make_code(QOR_FAC_ORV, 0x623, 3);
// An environment prefix that is not letters, digits and underscores (%s the prefix).
inline constexpr qor_status ORV_W_PRD_BAD_PREFIX = qor_make_code(QOR_FAC_ORV, 0x624, 3);
// A variable that is set already is not replaced (%s its name).
inline constexpr qor_status ORV_W_ENV_KEPT = qor_make_code(QOR_FAC_ORV, 0x625, 3);
// A project-table field longer than 31 characters.
inline constexpr qor_status ORV_W_FIELD_LONG = qor_make_code(QOR_FAC_ORV, 0x626, 3);

// File dialog.
// The default prompt line of the file-exists question, and its two special values.
inline constexpr qor_status ORV_T_EXISTS_PROMPT = 0x8c88096u;
inline constexpr qor_status ORV_T_EXISTS_NO_QUESTION = 0x8c883a3u;
inline constexpr qor_status ORV_T_EXISTS_NO_PROMPT = 0x8c883abu;
// Texts: the all-files description, the default group description, the default title.
inline constexpr qor_status ORV_T_ALL_FILES = 0x8c880ceu;
inline constexpr qor_status ORV_T_FILES = 0x8c880feu;
inline constexpr qor_status ORV_T_DIALOG_TITLE = 0x8c881d6u;
// The existing file cannot be opened as the dialog needs it.
inline constexpr qor_status ORV_E_NO_ACCESS = 0x8c88faau;
// ORVfile_dialog_settings: a bad operation; a null record for operation 1..4.
inline constexpr qor_status ORV_E_SETTINGS_OP = 0x8c88d82u;
inline constexpr qor_status ORV_E_SETTINGS_1 = 0x8c88d8au;
inline constexpr qor_status ORV_E_SETTINGS_3 = 0x8c88d92u;
inline constexpr qor_status ORV_E_SETTINGS_2 = 0x8c88d9au;
inline constexpr qor_status ORV_E_SETTINGS_4 = 0x8c88da2u;
// The host could not show the file dialog (%s the host's status).
inline constexpr qor_status ORV_E_DIALOG_FAILED = qor_make_code(QOR_FAC_ORV, 0x627, 2);
