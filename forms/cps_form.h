/*  "cps.frm" (form 200): the primary fitted to control points. The user
 *  enters data points in the design file and keys in, for each, its known
 *  coordinates in the fitted system, in the secondary, or as geocentric
 *  coordinates; a weighted least-squares plane affine fit (the least-squares
 *  library, platform/lsq) from design to plane coordinates replaces the
 *  record's design matrix, its inverse and origin and its map scale, and
 *  freezes them. The state is the command's cps_form_rec.
 *
 *  Gadgets: 1 accept (needs a fit), 4 cancel, 6 help (hidden), 9 and 10
 *  title and message line, 13 the report file's path, 14 browse for it,
 *  15 write the report, 16 the review "cpsrvw.frm" (cps_report.h), 17
 *  compute (collect the points and fit), 18 "defcs.frm" in mode 3 on the
 *  system being fitted.
 *
 *  The forms this form opens point into its state, which lives only as long
 *  as the command: they are closed before this form closes (accept and
 *  cancel), the review before every compute; compute is refused while the
 *  coordinate-system form is up, and that form's close clears the fit when
 *  it changed the system.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "forms/form_framework.h"
#include "qor/point_rec.h"
#include "qor/status_cps.h"

inline constexpr std::int32_t CPS_FORM_LABEL = 200;
inline constexpr const char* CPS_FORM_FILE = "cps.frm";

// Gadgets of "cps.frm".
inline constexpr std::int32_t CPS_REPORT_PATH = 13;
inline constexpr std::int32_t CPS_BROWSE = 14;
inline constexpr std::int32_t CPS_WRITE_REPORT = 15;
inline constexpr std::int32_t CPS_REVIEW = 16;
inline constexpr std::int32_t CPS_COMPUTE = 17;
inline constexpr std::int32_t CPS_DEFINE = 18;

// The most points a fit takes (the least-squares library counts in 16 bits).
inline constexpr std::int32_t CPS_POINTS_MAX = 32767;
// The longest control-point key-in text worked on: the text of an input
// record, "en=" in front of it or a value typed after it.
inline constexpr std::size_t CPS_KEY_IN_SIZE = 1024;

void QORcps_init(forms_form form, cps_form_rec* state, qor_status* status);
void QORcps_notify(std::int32_t form_label, std::int32_t gadget, double value, forms_form form);

// Collects points until a reset and fits them (steps in cps_form.cpp):
// QOR_S_SUCCESS (or the fit's warning), QOR_E_CPS_TOO_FEW, QOR_E_CPS_MEMORY,
// QOR_E_CPS_TOO_MANY or the fit's failure. solved is 1 only after a fit.
void QORcollect_control_points(cps_form_rec* state, qor_status* status);

// One control-point key-in (text, NUL-terminated within size bytes) to plane
// coordinates of the fitted system. The text becomes the point's full
// key-in: "en=" is put in front of a text without "=", and a value asked
// for is appended (cut to size - 1 bytes). QOR_S_SUCCESS; QOR_E_BAD_TEXT for
// a prefix that is not one of the six or a value that does not parse or
// convert; QOR_E_CPS_DATUM for a secondary kind while the fitted system's
// datum is not the live primary's.
void QORparse_control_point(char* text, std::size_t size, cs_rec* cs, point_rec* plane,
                            qor_status* status);

// The weighted plane affine fit of count points into cs (dgn_matrix,
// dgn_matrix_inv, dgn_x0, dgn_y0, map_scale) and the residuals in metres.
// cs is written only when the whole fit succeeded. QOR_S_SUCCESS,
// QOR_W_CPS_NO_REDUNDANCY (three points), QOR_E_CPS_TOO_FEW,
// QOR_E_CPS_TOO_MANY, QOR_E_CPS_WEIGHT, QOR_E_CPS_COLLINEAR,
// QOR_E_CPS_MIRRORED, QOR_E_CPS_SINGULAR, QOR_E_CPS_NOT_FINITE, QOR_E_CPS_FIT.
void QORfit_control_points(cs_rec* cs, std::int32_t count, const point_rec* dgn_pts,
                           const point_rec* plane_pts, const double* weights,
                           cps_residual* residuals, qor_status* status);

// Grows the five arrays to count + 1 elements (the new one zeroed):
// QOR_S_SUCCESS, QOR_E_CPS_MEMORY, QOR_E_CPS_TOO_MANY. Releasing sets them
// to none; the count is the caller's.
void QORgrow_control_points(cps_points_rec* points, qor_status* status);
void QORfree_control_points(cps_points_rec* points);

// Closes what "cps.frm" opened: the review, and the coordinate-system form
// with its sub-form (as their cancel). Accept and cancel of "cps.frm" call
// it; the command calls it when its wait ends otherwise.
void QORcps_close_children(cps_form_rec* state);

// Called by "defcs.frm" in mode 3 as it closes (accept or cancel), with the
// control-point form that opened it: button 18 pops up, and a fit is
// cleared when the system changed since the form opened.
void QORcps_defcs_closed(forms_form cps_form);
