/*  The state records of the definition forms, their standard gadgets and
 *  the process-wide backups of the coordinate-system and
 *  datum-transformation forms. Memory only: no layout is binding.
 *
 *  A state belongs to the command that opened the main form and lives as
 *  long as that command; it is attached to the form as its user data, and
 *  sub-forms get the state of the form that opened them.
 */
#pragma once

#include <cstdint>

#include "model/cs_fmt_rec.h"
#include "model/cs_rec.h"
#include "model/dgn_hdr_info.h"
#include "model/dt_rec.h"
#include "platform/forms/forms.h"
#include "qor/point_rec.h"

// Standard gadgets of every form; label 0 is the whole form.
inline constexpr std::int32_t GADGET_FORM = 0;
inline constexpr std::int32_t GADGET_ACCEPT = 1;
inline constexpr std::int32_t GADGET_RESET = 3;
inline constexpr std::int32_t GADGET_CANCEL = 4;
inline constexpr std::int32_t GADGET_5 = 5;  // hidden by some initialisers
inline constexpr std::int32_t GADGET_HELP = 6;
inline constexpr std::int32_t GADGET_TITLE = 9;
inline constexpr std::int32_t GADGET_MESSAGE = 10;

// Modes of the coordinate-system form.
inline constexpr std::int32_t CS_FORM_PRIMARY = 1;
inline constexpr std::int32_t CS_FORM_SECONDARY = 2;
inline constexpr std::int32_t CS_FORM_CONTROL_POINTS = 3;

// State of "defcs.frm" and of its detail and parameter sub-forms.
struct cs_form_rec {
  cs_rec cs;                  // the working copy; the command commits it on accept
  cs_rec subform_cs;          // the open sub-form's copy: from cs when it opens, into cs on its accept
  dgn_hdr_info dgn_hdr;       // the live primary's header summary when the form opened
  forms_form parent_form;     // the control-point form in mode 3, else 0
  forms_form cs_form;         // the coordinate-system form, stored when a sub-form opens
  std::int32_t mode;          // CS_FORM_*
  std::int32_t accepted;      // 1 when closed by accept
  std::int32_t subform_button;  // the button that opened the sub-form that is up, 0 none
  forms_form subform;         // the sub-form that is up, 0 none
  std::uint64_t load_gen;     // load generation of the live set when the copy was taken
};

// The control points collected so far: five parallel arrays of count
// elements (null when count is 0), grown by one element a point.
struct cps_residual {
  double dx, dy, norm;  // metres
};
inline constexpr std::size_t CPS_NAME_SIZE = 48;  // at most 47 characters and a NUL
struct cps_points_rec {
  std::int32_t count;
  point_rec* dgn_pts;       // the data point in design units (x, y; z 0)
  point_rec* plane_pts;     // the keyed coordinates as plane coordinates of the fitted system
  double* weights;          // 1.0 each
  cps_residual* residuals;  // of the fit
  char (*names)[CPS_NAME_SIZE];  // the key-in text that gave the point
};

// State of "cps.frm", "cpsrvw.frm" and the "defcs.frm" they open.
inline constexpr std::size_t CPS_REPORT_PATH_SIZE = 80;  // at most 79 characters and a NUL
struct cps_form_rec {
  cs_form_rec cs_state;     // the system being fitted, mode 3
  cps_points_rec points;
  forms_form cps_form;      // the control-point form, stored by its initialiser
  char report_path[CPS_REPORT_PATH_SIZE];
  std::int16_t report_chosen;  // 1 once a report file passed the check
  std::int16_t closed;         // 1 once accepted or cancelled: ends the command's wait
  std::int16_t accepted;
  std::int16_t solved;         // 1 when the points have been fitted
  // The forms it opened, while they are up (0 otherwise): they point into
  // this state and are closed before the command ends.
  forms_form review_form;      // "cpsrvw.frm"
  forms_form defcs_form;       // "defcs.frm" in mode 3
  cs_rec defcs_opened;         // the fitted system when "defcs.frm" opened
};

// State of "defdt.frm" and of its model sub-forms.
struct dt_form_rec {
  dt_rec dt;                // the working copy
  dt_rec model_dt;          // the open model sub-form's copy
  cs_fmt_rec fmt;           // the live primary's display format
  forms_form parent_form;   // 0: opened only by its command
  forms_form dt_form;       // the datum-transformation form, stored when a sub-form opens
  std::int32_t accepted;
  std::int32_t subform_button;  // the button that opened the sub-form that is up, 0 none
  forms_form subform;           // the sub-form that is up, 0 none
  std::uint64_t load_gen;
};

// State of "defmup.frm".
struct fmt_form_rec {
  cs_fmt_rec fmt;           // the live primary's display format
  std::int32_t accepted;
  std::uint64_t load_gen;
};

// The backups of the two form kinds that have one, process-wide: the
// definition as it was before the first action in a form of the kind. A
// flag is pending (1) at first and after that form's accept or cancel; the
// first notification of a form of the kind takes the backup and clears it.
extern cs_rec cs_form_backup;
extern std::int16_t cs_backup_pending;
extern dt_rec dt_form_backup;
extern std::int16_t dt_backup_pending;
