/*  Status codes and texts of the control-point fit, its report and its
 *  review (facility 0x884; prompts, captions and report labels of facility
 *  0x8e8). Texts in qordir/cfg/qormsg.msg and qordir/cfg/qorrc.msg.
 */
#pragma once

#include "qor/status_services.h"

// ---- given codes -----------------------------------------------------------------------
inline constexpr qor_status QOR_E_CPS_TOO_FEW = 0x8848202u;     // fewer than three points
inline constexpr qor_status QOR_E_CPS_MEMORY = 0x884820au;      // the point set cannot grow
inline constexpr qor_status QOR_E_CPS_FIT = 0x884808au;         // the fit failed
inline constexpr qor_status QOR_E_CPS_OPEN_WRITE = 0x8848212u;  // the report file cannot be written
inline constexpr qor_status QOR_E_NO_CPSRVW_FORM = 0x88482fau;  // "cpsrvw.frm" cannot be loaded

inline constexpr qor_status QOR_T_CPS_DATA_POINT = 0x8e8824du;   // prompt: the data point
inline constexpr qor_status QOR_T_CPS_KNOWN = 0x8e88255u;        // prompt: its known coordinates
inline constexpr qor_status QOR_T_CPS_VALUE = 0x8e8800eu;        // prompt before a heading
inline constexpr qor_status QOR_T_CPS_NO_FIT_ACCEPT = 0x8e880f6u;  // accept without a fit
inline constexpr qor_status QOR_T_CPS_WRITTEN = 0x8e881ceu;      // box: report written
inline constexpr qor_status QOR_T_CPS_NO_FIT_REPORT = 0x8e881aeu;  // box: no fit yet
inline constexpr qor_status QOR_T_CPS_NO_REPORT_FILE = 0x8e880feu;  // box: no report file chosen
inline constexpr qor_status QOR_T_CPS_NO_FIT_REVIEW = 0x8e881b6u;  // review without a fit

// Labels of the report's lines.
inline constexpr qor_status QOR_T_RPT_HEADING = 0x8e88296u;
inline constexpr qor_status QOR_T_RPT_MAP_SCALE = 0x8e8829eu;
inline constexpr qor_status QOR_T_RPT_COUNT = 0x8e882a6u;
inline constexpr qor_status QOR_T_RPT_LIST = 0x8e882aeu;
inline constexpr qor_status QOR_T_RPT_POINT = 0x8e882b6u;
inline constexpr qor_status QOR_T_RPT_NAME = 0x8e882beu;
inline constexpr qor_status QOR_T_RPT_DESIGN = 0x8e882c6u;
inline constexpr qor_status QOR_T_RPT_DESIGN_X = 0x8e882ceu;
inline constexpr qor_status QOR_T_RPT_DESIGN_Y = 0x8e882d6u;
inline constexpr qor_status QOR_T_RPT_RESIDUALS = 0x8e882deu;
inline constexpr qor_status QOR_T_RPT_RESIDUAL_X = 0x8e882e6u;
inline constexpr qor_status QOR_T_RPT_RESIDUAL_Y = 0x8e882eeu;

// ---- the program's own (block 0x760..0x77f) ---------------------------------------------------
// Compute refused for a geocentric, geographic or local plane system, whose
// mapping to the design file a plane fit would replace.
inline constexpr qor_status QOR_E_CPS_TYPE = qor_make_code(QOR_FAC_PROGRAM, 0x760, 2);
// Compute refused while the coordinate-system form edits the fitted system.
inline constexpr qor_status QOR_E_CPS_DEFCS_OPEN = qor_make_code(QOR_FAC_PROGRAM, 0x761, 2);
// The design points coincide or lie on one line.
inline constexpr qor_status QOR_E_CPS_COLLINEAR = qor_make_code(QOR_FAC_PROGRAM, 0x762, 2);
// The fit mirrors the design (a negative determinant).
inline constexpr qor_status QOR_E_CPS_MIRRORED = qor_make_code(QOR_FAC_PROGRAM, 0x763, 2);
// The fit is singular or nearly so (determinant tiny against the matrix norm).
inline constexpr qor_status QOR_E_CPS_SINGULAR = qor_make_code(QOR_FAC_PROGRAM, 0x764, 2);
// The fit gave a value that is not finite.
inline constexpr qor_status QOR_E_CPS_NOT_FINITE = qor_make_code(QOR_FAC_PROGRAM, 0x765, 2);
// A warning: three points determine the fit exactly, with nothing to check it.
inline constexpr qor_status QOR_W_CPS_NO_REDUNDANCY = qor_make_code(QOR_FAC_PROGRAM, 0x766, 3);
// The design file's units per master unit are 0 or above 2^32 - 1.
inline constexpr qor_status QOR_E_CPS_DGN_UNITS = qor_make_code(QOR_FAC_PROGRAM, 0x767, 2);
// A point's weight is below 1.
inline constexpr qor_status QOR_E_CPS_WEIGHT = qor_make_code(QOR_FAC_PROGRAM, 0x768, 2);
// A secondary key-in while the fitted system's datum is not the live primary's.
inline constexpr qor_status QOR_E_CPS_DATUM = qor_make_code(QOR_FAC_PROGRAM, 0x769, 2);
// A report path of 80 characters or more (the old path stays).
inline constexpr qor_status QOR_E_CPS_PATH_LONG = qor_make_code(QOR_FAC_PROGRAM, 0x76a, 2);
// The report could not be written whole: the old report file is unchanged.
inline constexpr qor_status QOR_E_CPS_REPORT_WRITE = qor_make_code(QOR_FAC_PROGRAM, 0x76b, 2);
// The point set holds the most points a fit takes (32767).
inline constexpr qor_status QOR_E_CPS_TOO_MANY = qor_make_code(QOR_FAC_PROGRAM, 0x76c, 2);

static_assert(QOR_E_CPS_TYPE == 0x884bb02u);
static_assert(QOR_E_CPS_TOO_MANY == 0x884bb62u);
