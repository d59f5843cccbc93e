/*  The seven define commands on their one frame (see define_commands.h).
 *
 *  Frame of every handler:
 *    1. result CMD_DONE, status QOR_S_SUCCESS;
 *    2. the title in the command field (a title that cannot be shown ends
 *       every command but the working-units and paper-units ones);
 *    3. the state from the live records, with the load generation;
 *    4. the form loaded (a failure: the command's code in field 6, done);
 *    5. the initialiser, the form shown (whatever the initialiser said; its
 *       failure goes to the form's message line);
 *    6. host input served, with the idle hook, while a form is displayed
 *       (control points: and the form is not closed);
 *    7. on accept the commit;
 *    8. the command field cleared.
 *
 *  Source: the program's own commands.
 *  Deviations (each mends a fault of the original sequence):
 *    - Commits work on copies of the live records and publish them only
 *      when every step, the design-file element included, has succeeded
 *      (while the copy computes, the live record's exported word names it,
 *      qor_live_swap);
 *      the original overwrote the live record first, so a failed constants
 *      computation, model load, units read or element write left a live
 *      definition that the design file did not hold.
 *    - Every failure is shown in field 6, a form file that cannot be
 *      loaded among them (the original showed none of them).
 *    - The accept is refused with QOR_E_STALE_COPY when the live set was
 *      loaded again while the form was up (the new-design hook): the copy
 *      holds the old design file's definition.
 *    - The primary's constants are computed also with a frozen design
 *      matrix (the computation keeps a fitted mapping; skipping it left the
 *      other constants stale).
 *    - A failed initialiser of a main form shows its status in the form's
 *      message line.
 *    - The working-units and paper-units commands report a form file that
 *      cannot be loaded with codes of their own (QOR_E_NO_WU_FORM,
 *      QOR_E_NO_PU_FORM).
 *    - The secondary writes the primary's element first also when the
 *      design file holds no coordinate-system element although the live
 *      primary has a current element size (a primary from a seed file):
 *      the secondary's writer needs a primary element in front of it.
 *    - An accepted primary whose design master unit is not a linear unit of
 *      the units tables is refused (QOR_E_DGN_UNIT_UNKNOWN): its UORs per
 *      metre cannot be known.
 *    - A primary that became or stopped being geographic stores its new
 *      working units, constants and element in one all-or-none store: the
 *      original wrote the units into the host and the header first, so an
 *      element write that failed left them changed for the old primary.
 *    - The control-point command closes every form that points into its
 *      state before it returns and releases the point set also when the
 *      form was cancelled.
 *  Forms whose routines are not part of the program yet (null below) count
 *  as form files that cannot be loaded.
 */
#include "forms/define_commands.h"

#include <cstring>

#include "engine/proj_engine.h"
#include "forms/cps_form.h"
#include "forms/defcs_form.h"
#include "forms/defdt_form.h"
#include "forms/form_framework.h"
#include "forms/units_forms.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "qor/status_shell.h"
#include "services/services.h"
#include "storage/active_file.h"
#include "storage/dgn_header.h"
#include "storage/dt_load.h"
#include "storage/elem_scan.h"
#include "storage/live_swap.h"
#include "storage/shared_records.h"
#include "storage/units.h"
#include "storage/units_dgn.h"

namespace {

// Main forms: label, file, and the routines of the forms that come with
// their own parts of the program (null until then).
constexpr std::int32_t kDefdtLabel = DEFDT_FORM_LABEL;
constexpr const char* kDefdtFile = DEFDT_FORM_FILE;
void (*const kDefdtInit)(forms_form, dt_form_rec*, qor_status*) = QORdefdt_init;
const forms_notify_fn kDefdtNotify = QORdefdt_notify;

constexpr std::int32_t kCpsLabel = CPS_FORM_LABEL;
constexpr const char* kCpsFile = CPS_FORM_FILE;
void (*const kCpsInit)(forms_form, cps_form_rec*, qor_status*) = QORcps_init;
const forms_notify_fn kCpsNotify = QORcps_notify;

constexpr std::int32_t kDefwuLabel = DEFWU_FORM_LABEL;
constexpr const char* kDefwuFile = DEFWU_FORM_FILE;
void (*const kDefwuInit)(forms_form, wu_rec*, qor_status*) = QORdefwu_init;
const forms_notify_fn kDefwuNotify = QORdefwu_notify;

constexpr std::int32_t kDefpuLabel = DEFPU_FORM_LABEL;
constexpr const char* kDefpuFile = DEFPU_FORM_FILE;
void (*const kDefpuInit)(forms_form, pu_rec*, qor_status*) = QORdefpu_init;
const forms_notify_fn kDefpuNotify = QORdefpu_notify;

constexpr std::int32_t kDefmupLabel = DEFMUP_FORM_LABEL;
constexpr const char* kDefmupFile = DEFMUP_FORM_FILE;
void (*const kDefmupInit)(forms_form, fmt_form_rec*, qor_status*) = QORdefmup_init;
const forms_notify_fn kDefmupNotify = QORdefmup_notify;

void show_failure(qor_status st) {
  qor_status ignored = QOR_S_SUCCESS;
  if (!qor_ok(st)) QORshow_error_code(st, &ignored);
}

// Step 2: the title; false when the command ends there.
bool show_title(qor_status title, bool ends_without, qor_status* status) {
  QORshow_command_code(title, status);
  if (qor_ok(*status)) return true;
  if (ends_without) return false;
  *status = QOR_S_SUCCESS;
  return true;
}

bool live_set(bool secondary, qor_status* status) {
  if (QORprimary != nullptr && QORp_to_s_dt != nullptr &&
      (!secondary || QORsecondary != nullptr))
    return true;
  *status = QOR_E_NO_LIVE_DEFINITION;
  show_failure(*status);
  return false;
}

// Steps 4 to 6. False (with the command's code shown) when the form could
// not be loaded; *result is the last wait's input kind or CMD_DONE.
template <typename State>
bool serve_form(input_rec* record, host_idle_fn idle, std::int32_t label, const char* file,
                void (*init)(forms_form, State*, qor_status*), forms_notify_fn notify,
                State* state, const std::int16_t* closed, qor_status missing, int* result,
                qor_status* status) {
  forms_form form = 0;
  if (init == nullptr || notify == nullptr ||
      forms_new_form(label, file, notify, &form) != FORMS_OK) {
    *status = missing;
    show_failure(missing);
    return false;
  }
  qor_status st = QOR_S_SUCCESS;
  init(form, state, &st);
  if (!qor_ok(st)) QORshow_form_msg(form, GADGET_MESSAGE, st, &st);
  QORshow_form_near(form, 0);
  while (forms_any_displayed() != 0 && (closed == nullptr || *closed == 0))
    *result = host_wait_command_input(record, 0, idle);
  return true;
}

// A coordinate-system state from a live record.
void cs_state_from(const cs_rec& live, std::int32_t mode, cs_form_rec* s) {
  std::memset(s, 0, sizeof *s);
  s->cs = live;
  s->dgn_hdr = QORprimary->dgn_hdr_info;
  s->mode = mode;
  s->load_gen = QORload_generation();
}

// Accept of the primary. The steps of the original order, on a copy.
void commit_primary(const cs_form_rec& s, qor_status* status) {
  QORcheck_load_generation(s.load_gen, status);
  if (!qor_ok(*status)) return;
  const std::int16_t old_type = QORprimary->cs_type;
  cs_rec work = s.cs;
  work.dgn_hdr_info = s.dgn_hdr;
  {
    qor_live_swap guard(&work, QORsecondary, QORp_to_s_dt);
    QORget_active_dgn_units(&work.dgn_unit_code, &work.sub_per_master, &work.uor_per_sub, status);
    if (!qor_ok(*status)) return;
    if (work.cs_type != CS_TYPE_GEOGRAPHIC && work.dgn_unit_code != 0) {
      std::int16_t index = work.dgn_unit_code;
      double factor = 0.0;
      QORfind_lin_unit(UOM_BY_INDEX, &index, nullptr, &factor, status);
      if (!qor_ok(*status) || !(factor > 0.0)) {
        *status = QOR_E_DGN_UNIT_UNKNOWN;
        return;
      }
      // The product as an unsigned 32-bit value, as the header holds it.
      const std::uint32_t uors = static_cast<std::uint32_t>(work.sub_per_master) *
                                 static_cast<std::uint32_t>(work.uor_per_sub);
      work.uor_per_m = static_cast<double>(uors) / factor;
    }
    // A primary that became or stopped being geographic gets working units
    // built afresh (a fitted plane transformation keeps its own): they go
    // into the host settings, the header and the primary with its
    // constants and element in one store, which puts back the settings and
    // the header when the element is refused.
    wu_rec wu{};
    const bool rebuild =
        work.dgn_matrix_frozen == 0 && QORfresh_wu_for_cs_type(old_type, &wu, status);
    if (!qor_ok(*status)) return;
    if (rebuild) {
      QORstore_wu_units(&wu, QOR_UNITS_APPLY, status);
    } else {
      QORcalc_cs_constants(&work, QOR_CONST_PRIMARY, status);
      if (!qor_ok(*status)) return;
      std::memcpy(work.dt_head, QORp_to_s_dt, CS_DT_HEAD_SIZE);
      QORwrite_primary_cs_elem(&work, status);
    }
    if (!qor_ok(*status)) return;
  }
  *QORprimary = work;
}

// True unless the design file the definitions were loaded from holds no
// coordinate-system element: a primary that came from a seed file has the
// seed's element size, but the design file has no element of its own.
bool design_has_primary() {
  char path[QOR_ACTIVE_FILE_SIZE];
  qor_status st = QOR_S_SUCCESS;
  QORget_active_file(path, &st);
  if (!qor_ok(st)) return true;  // the writers refuse and say why
  unsigned char elem[CS_ELEM_SIZE];
  QORfind_primary_elem(path, elem, nullptr, nullptr, &st);
  return st != QOR_E_NO_CS_ELEM;
}

// Accept of the secondary: its constants, the primary's element first when
// the design file holds none yet, then its own element.
void commit_secondary(const cs_form_rec& s, qor_status* status) {
  QORcheck_load_generation(s.load_gen, status);
  if (!qor_ok(*status)) return;
  cs_rec work = s.cs;
  {
    qor_live_swap guard(QORprimary, &work, QORp_to_s_dt);
    QORcalc_cs_constants(&work, QOR_CONST_SECONDARY, status);
  }
  if (!qor_ok(*status)) return;
  if (QORprimary->elem_words != CS_ELEM_WORDS || !design_has_primary()) {
    cs_rec prim = *QORprimary;
    std::memcpy(prim.dt_head, QORp_to_s_dt, CS_DT_HEAD_SIZE);
    QORwrite_primary_cs_elem(&prim, status);
    if (!qor_ok(*status)) return;
    *QORprimary = prim;
  }
  QORwrite_secondary_cs_elem(&work, status);
  if (!qor_ok(*status)) return;
  *QORsecondary = work;
}

// Accept of the datum transformation: its model completed, its head into
// the primary's element.
void commit_dt(const dt_form_rec& s, qor_status* status) {
  QORcheck_load_generation(s.load_gen, status);
  if (!qor_ok(*status)) return;
  dt_rec work = s.dt;
  QORstore_live_dt(&work, status);
}

// Accept of the system fitted to control points: the fit left it with its
// own frozen design matrix; nothing is recomputed.
void commit_fitted(const cps_form_rec& s, qor_status* status) {
  QORcheck_load_generation(s.cs_state.load_gen, status);
  if (!qor_ok(*status)) return;
  cs_rec work = s.cs_state.cs;
  work.dgn_hdr_info = s.cs_state.dgn_hdr;
  QORwrite_primary_cs_elem(&work, status);
  if (!qor_ok(*status)) return;
  *QORprimary = work;
}

void commit_display_format(const fmt_form_rec& s, qor_status* status) {
  QORcheck_load_generation(s.load_gen, status);
  if (!qor_ok(*status)) return;
  cs_rec prim = *QORprimary;
  prim.fmt = s.fmt;
  QORwrite_primary_cs_elem(&prim, status);
  if (!qor_ok(*status)) return;
  *QORprimary = prim;
}

// The two coordinate-system commands.
int define_cs(input_rec* record, host_idle_fn idle, bool primary, qor_status* status) {
  *status = QOR_S_SUCCESS;
  int result = CMD_DONE;
  if (!show_title(primary ? QOR_T_DEFINE_PRIMARY : QOR_T_DEFINE_SECONDARY, true, status))
    return result;
  if (!live_set(!primary, status)) {
    QORclear_command_field();
    return result;
  }
  static cs_form_rec state;  // large: outside the stack; one command runs at a time
  cs_state_from(primary ? *QORprimary : *QORsecondary,
                primary ? CS_FORM_PRIMARY : CS_FORM_SECONDARY, &state);
  if (!serve_form(record, idle, DEFCS_FORM_LABEL, DEFCS_FORM_FILE, QORdefcs_init,
                  QORdefcs_notify, &state, nullptr, QOR_E_NO_CS_FORM, &result, status)) {
    if (!primary) QORclear_command_field();  // the primary leaves its title
    return result;
  }
  if (state.accepted == 1) {
    if (primary)
      commit_primary(state, status);
    else
      commit_secondary(state, status);
    show_failure(*status);
    if (primary && !qor_ok(*status)) return result;  // the title stays
  }
  QORclear_command_field();
  return result;
}

}  // namespace

int QORcmd_define_primary_cs(input_rec* record, host_idle_fn idle, qor_status* status) {
  return define_cs(record, idle, true, status);
}

int QORcmd_define_secondary_cs(input_rec* record, host_idle_fn idle, qor_status* status) {
  return define_cs(record, idle, false, status);
}

int QORcmd_define_dt(input_rec* record, host_idle_fn idle, qor_status* status) {
  *status = QOR_S_SUCCESS;
  int result = CMD_DONE;
  if (!show_title(QOR_T_DEFINE_DT, true, status)) return result;
  if (live_set(false, status)) {
    static dt_form_rec state;
    std::memset(&state, 0, sizeof state);
    state.dt = *QORp_to_s_dt;
    state.fmt = QORprimary->fmt;
    state.load_gen = QORload_generation();
    if (serve_form(record, idle, kDefdtLabel, kDefdtFile, kDefdtInit, kDefdtNotify, &state,
                   nullptr, QOR_E_NO_DT_FORM, &result, status) &&
        state.accepted == 1) {
      commit_dt(state, status);
      show_failure(*status);
    }
  }
  QORclear_command_field();
  return result;
}

int QORcmd_define_cs_from_control_points(input_rec* record, host_idle_fn idle,
                                         qor_status* status) {
  *status = QOR_S_SUCCESS;
  int result = CMD_DONE;
  QORclear_info_field();
  if (!show_title(QOR_T_DEFINE_CPS, true, status)) return result;
  if (!live_set(false, status)) return result;
  static cps_form_rec state;
  std::memset(&state, 0, sizeof state);
  cs_state_from(*QORprimary, CS_FORM_CONTROL_POINTS, &state.cs_state);
  if (serve_form(record, idle, kCpsLabel, kCpsFile, kCpsInit, kCpsNotify, &state, &state.closed,
                 QOR_E_NO_CPS_FORM, &result, status)) {
    // No form that points into the state outlives the command.
    QORcps_close_children(&state);
    if (state.accepted == 1) {
      commit_fitted(state, status);
      show_failure(*status);
    }
  }
  QORfree_control_points(&state.points);
  state.points.count = 0;
  // The dispatcher clears the command and information fields.
  return result;
}

namespace {

// The working and paper units: the record is the form's state; on accept
// the host's unit settings, the design file's header and the primary with
// its element take it, all or none (QORstore_*_units).
template <class Rec>
int define_units(input_rec* record, host_idle_fn idle, qor_status title,
                 void (*build)(Rec*, qor_status*), std::int32_t label, const char* file,
                 void (*init)(forms_form, Rec*, qor_status*), forms_notify_fn notify,
                 qor_status missing, void (*store)(const Rec*, qor_units_into, qor_status*),
                 qor_status* status) {
  *status = QOR_S_SUCCESS;
  int result = CMD_DONE;
  show_title(title, false, status);
  if (live_set(false, status)) {
    const std::uint64_t gen = QORload_generation();
    Rec rec{};
    build(&rec, status);
    rec.accepted = 0;
    if (!qor_ok(*status))
      show_failure(*status);
    else if (serve_form(record, idle, label, file, init, notify, &rec, nullptr, missing, &result,
                        status) &&
             rec.accepted == 1) {
      QORcheck_load_generation(gen, status);
      if (qor_ok(*status)) store(&rec, QOR_UNITS_APPLY, status);
      show_failure(*status);
    }
  }
  QORclear_command_field();
  return result;
}

}  // namespace

int QORcmd_define_wu(input_rec* record, host_idle_fn idle, qor_status* status) {
  return define_units(record, idle, QOR_T_DEFINE_WU, QORinit_wu_rec, kDefwuLabel, kDefwuFile,
                      kDefwuInit, kDefwuNotify, QOR_E_NO_WU_FORM, QORstore_wu_units, status);
}

int QORcmd_define_pu(input_rec* record, host_idle_fn idle, qor_status* status) {
  return define_units(record, idle, QOR_T_DEFINE_PU, QORinit_pu_rec, kDefpuLabel, kDefpuFile,
                      kDefpuInit, kDefpuNotify, QOR_E_NO_PU_FORM, QORstore_pu_units, status);
}

int QORcmd_define_display_format(input_rec* record, host_idle_fn idle, qor_status* status) {
  *status = QOR_S_SUCCESS;
  int result = CMD_DONE;
  if (!show_title(QOR_T_DEFINE_DISPLAY, true, status)) return result;
  if (live_set(false, status)) {
    static fmt_form_rec state;
    std::memset(&state, 0, sizeof state);
    state.fmt = QORprimary->fmt;
    state.load_gen = QORload_generation();
    if (serve_form(record, idle, kDefmupLabel, kDefmupFile, kDefmupInit, kDefmupNotify, &state,
                   nullptr, QOR_E_NO_DISPLAY_FORM, &result, status) &&
        state.accepted == 1) {
      commit_display_format(state, status);
      show_failure(*status);
    }
  }
  QORclear_command_field();
  return result;
}
