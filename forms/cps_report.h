/*  The control-point report and the review "cpsrvw.frm" (form 201), reached
 *  from "cps.frm": field 13 takes the report file's path, button 14 browses
 *  for it, button 15 appends a report of the fit, button 16 opens the
 *  review of the points one by one.
 *
 *  Writing a report (invariants):
 *    1. The whole report is formatted before anything is written; a
 *       formatting failure writes nothing.
 *    2. The report file is never written in place: its old content and the
 *       new report go into a new file beside it ("<file>.<pid>.<n>", created
 *       exclusively, with the old file's permission bits), which is synced,
 *       closed and only then renamed over the report file. A failure or a
 *       killed writer leaves the old report whole; a failure removes the new
 *       file, and any failure is a status (no "written" box).
 *    3. An existing report file must be writable by the user (it is
 *       appended to); a path that is a symbolic link keeps the link and
 *       replaces the file it names.
 *    4. A writer killed before its rename leaves its new file; the next
 *       write of the same report removes those whose process is gone.
 *    5. Every file call goes through QORcps_report_io(), so tests make any
 *       of them fail.
 *
 *  The review's gadgets: 13 the map scale as its reciprocal, 16 the number
 *  of points, 19 the point slider (1 to the number of points), 23 and 24 the
 *  point's design x and y, 29, 31, 30 its residuals dx, dy and their norm,
 *  32 its name, 1 dismiss, 6 help (hidden), 9 and 10 title and message line.
 */
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/form_framework.h"
#include "qor/status_cps.h"

inline constexpr std::int32_t CPSRVW_FORM_LABEL = 201;
inline constexpr const char* CPSRVW_FORM_FILE = "cpsrvw.frm";

// Gadgets of "cpsrvw.frm".
inline constexpr std::int32_t CPSRVW_MAP_SCALE = 13;
inline constexpr std::int32_t CPSRVW_COUNT = 16;
inline constexpr std::int32_t CPSRVW_SLIDER = 19;
inline constexpr std::int32_t CPSRVW_DESIGN_X = 23;
inline constexpr std::int32_t CPSRVW_DESIGN_Y = 24;
inline constexpr std::int32_t CPSRVW_DX = 29;
inline constexpr std::int32_t CPSRVW_NORM = 30;
inline constexpr std::int32_t CPSRVW_DY = 31;
inline constexpr std::int32_t CPSRVW_NAME = 32;

// The longest report path read from field 13 or the dialog.
inline constexpr std::size_t CPS_PATH_INPUT_MAX = 260;

// ---- report file -----------------------------------------------------------------------------

// Field 13 entered (browse false) or button 14 (browse true): the path
// resolved (a bare name into the project's "rpt" folder, ".txt" added) or
// chosen in the file dialog, checked, and stored when it passed; field 13
// shows the stored path afterwards. A path of 80 characters or more is
// refused (QOR_E_CPS_PATH_LONG) and the old one kept.
void QORcps_choose_report(forms_form form, cps_form_rec* state, bool browse);
// The file dialog of button 14: a Save dialog in "rpt" for "*.txt" files.
// The dialog's status (ORV_E_CANCELLED when the user cancelled), or
// QOR_E_NO_QORDIR.
void QORchoose_cps_report_file(char* path, std::size_t size, qor_status* status);
// QOR_S_SUCCESS when the file can be written (a missing file is created and
// removed again), QOR_E_CPS_OPEN_WRITE when it cannot, QOR_E_NOT_APPLICABLE
// (with perror's line on standard error) for any other error.
void QORvalid_file(const char* path, qor_status* status);

// Button 15: the report appended, or the box saying why not.
void QORcps_write_report_button(forms_form form, cps_form_rec* state);
// Appends one report of the fit to report_path: QOR_S_SUCCESS,
// QOR_E_CPS_OPEN_WRITE (the file or its folder cannot be written),
// QOR_E_CPS_REPORT_WRITE (a write, sync, close or rename failed; the old
// file is unchanged), QOR_E_NOT_APPLICABLE (the clock), or a formatter's
// failure.
void QORwrite_cps_report(const cps_form_rec* state, qor_status* status);
// The text of one report, read at time t (the write's step 1).
void QORformat_cps_report(const cps_form_rec* state, time_t t, std::string* text,
                          qor_status* status);

// The file calls of the report's writer.
struct cps_report_io_table {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buf, size_t n);
  ssize_t (*write)(int fd, const void* buf, size_t n);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
};
cps_report_io_table& QORcps_report_io();
void QORcps_report_io_reset();

// ---- review -------------------------------------------------------------------------------

// Button 16: the review of the fit, near the control-point form.
void QORcps_open_review(forms_form form, cps_form_rec* state);
// Closes the review when it is up; button 16 pops up.
void QORcps_close_review(cps_form_rec* state);

void QORcpsrvw_init(forms_form form, cps_form_rec* state, qor_status* status);
void QORcpsrvw_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);
