/*  "cps.frm": the control points and the least-squares fit (see cps_form.h).
 *
 *  Source: the program's own form.
 *  Deviations (each mends a fault of the original):
 *    - Accept and cancel close the review and the coordinate-system form
 *      (with its sub-form) first; the command also frees the point set when
 *      the form is cancelled. The original returned with those forms still
 *      up and pointing into the command's dead state.
 *    - Compute is refused while the coordinate-system form is up, and that
 *      form's close clears the fit when it changed the system: the fit
 *      could otherwise be stored under another projection, datum or origin.
 *      Compute also refuses geocentric, geographic and local plane systems
 *      (types 17, 18, 34), whose mapping the fit would overwrite, and closes
 *      the review first (it reads the point set that compute frees).
 *    - The units of the design file are checked before anything changes:
 *      the UORs per master unit as a 64-bit product, refused when 0 or above
 *      2^32 - 1, the master unit known; the UORs per metre finite. The
 *      original's 32-bit product could wrap or divide by 0.
 *    - A key-in is parsed from a buffer of its own and the name keeps the
 *      first 47 characters of the point's key-in (a label): the original
 *      copied up to 340 characters into the 48-byte name.
 *    - Degenerate fits are refused: coincident or collinear design points
 *      (the least-squares library's rank test), a mirrored or near-singular
 *      fit (determinant against the matrix norm; the original took |det|),
 *      any result that is not finite. Three points warn that nothing checks
 *      the fit. A weight below 1 is refused (its factor 1/sqrt(w)).
 *    - The scale radius of map_scale and of the residuals is the plane's own
 *      (scale_matrix), not "R srf for algorithms 5, 15, 23, 24, else srf a",
 *      which was wrong for the other sphere projections and for the New
 *      Zealand map grid.
 *    - Secondary key-ins (through the live datum transformation) are refused
 *      when the fitted system's datum or ellipsoid is not the live
 *      primary's: the transformation leads to the live primary's datum.
 *    - The fit is written into the record only when it succeeded whole.
 *    - At most 32767 points (the library counts in 16 bits).
 *    - A "defcs.frm" whose initialiser fails is deleted and button 18 set
 *      off (it was left loaded and hidden).
 *    - A warning of compute (three points) is shown in the message line.
 */
#include "forms/cps_form.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "common/orv.h"
#include "engine/proj_engine.h"
#include "engine/transform.h"
#include "forms/cps_report.h"
#include "forms/defcs_form.h"
#include "model/coord_text.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "platform/host/host.h"
#include "platform/lsq/lsq.h"
#include "qor/input_rec.h"
#include "qor/status_model.h"
#include "qor/status_shell.h"
#include "services/services.h"
#include "storage/dgn_header.h"

namespace {

// Relative size of the determinant below which a fit is singular.
constexpr double kDetRatio = 1e-10;

void show_msg(forms_form form, qor_status code) {
  qor_status st = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_MESSAGE, code, &st);
}

void show_error(qor_status code) {
  qor_status st = QOR_S_SUCCESS;
  QORshow_error_code(code, &st);
}

void show_prompt(qor_status code) {
  qor_status st = QOR_S_SUCCESS;
  QORshow_prompt_code(code, &st);
}

bool finite(const point_rec& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// ---- key-ins ------------------------------------------------------------------------------

struct cp_kind {
  const char* prefix;
  coord_sel sel;   // what the text holds
  bool secondary;  // keyed in the live secondary, through the datum transformation
};
// Kind = index, compared in this order; a text without "=" is kind 1.
constexpr cp_kind kKinds[] = {
    {"ll=", QOR_SEL_GEOGRAPHIC, false}, {"en=", QOR_SEL_PROJECTED, false},
    {"xyz=", QOR_SEL_GEOCENTRIC, false}, {"sll=", QOR_SEL_GEOGRAPHIC, true},
    {"sen=", QOR_SEL_PROJECTED, true},  {"sxyz=", QOR_SEL_GEOCENTRIC, true},
};

// The typed text of an input record.
std::string typed_text(const input_rec& in) {
  const char* t = reinterpret_cast<const char*>(in.bytes + INPUT_REC_TEXT_OFFSET);
  return std::string(t, ::strnlen(t, sizeof in.bytes - INPUT_REC_TEXT_OFFSET));
}

// Asks for the value of a key-in that named only its kind: the prompt text
// and the kind's heading, then key-ins only (any other input is refused; a
// reset does not end the wait).
std::string ask_value(std::size_t kind) {
  char prompt[QOR_MSG_TEXT_MAX] = "";
  qor_status st = QOR_S_SUCCESS;
  QORget_msg_text(QOR_T_CPS_VALUE, prompt, &st);
  std::string text = qor_ok(st) ? std::string(prompt) + " " : std::string();
  char heading[QOR_HEADING_SIZE] = "";
  QORbuild_coord_heading(1, static_cast<std::int16_t>(kind), heading, &st);
  if (qor_ok(st)) text += heading;
  QORshow_prompt_text(text.c_str(), &st);
  for (;;) {
    input_rec in{};
    if (host_wait_command_input(&in, 0, nullptr) == INPUT_KEY_IN) {
      QORclear_prompt_field();
      return typed_text(in);
    }
    show_error(QOR_E_UNEXPECTED_INPUT);
  }
}

// The fitted system and the live primary share the datum the live
// transformation leads to.
bool same_datum_as_primary(const cs_rec& cs) {
  const cs_rec& p = *QORprimary;
  return cs.datum_num == p.datum_num && cs.a == p.a && cs.ecc_sq == p.ecc_sq;
}

// Geographic coordinates of the fitted system from a point of kind k.
bool to_fitted_geographic(std::size_t k, cs_rec* cs, const point_rec& in, point_rec* out,
                          qor_status* status) {
  const cp_kind& kind = kKinds[k];
  if (kind.secondary) {
    if (QORsecondary == nullptr || QORp_to_s_dt == nullptr) {
      *status = QOR_E_NO_LIVE_DEFINITION;
      return false;
    }
    QORp_to_s_dt->use_dir = DT_USE_REVERSE;
    QORtransform_points(QORsecondary, cs, QORp_to_s_dt, 1, kind.sel, &in, QOR_SEL_GEOGRAPHIC,
                        out, status);
    return qor_ok(*status);
  }
  if (kind.sel == QOR_SEL_GEOCENTRIC) {
    QORxyz_to_llh(cs, 1, &in, out, status);
    return qor_ok(*status);
  }
  *out = in;
  return true;
}

}  // namespace

void QORparse_control_point(char* text, std::size_t size, cs_rec* cs, point_rec* plane,
                            qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::string t(text, ::strnlen(text, size));
  std::size_t k = 1;
  std::string value;
  const std::size_t eq = t.find('=');
  if (eq == std::string::npos) {
    value = t;
    t = kKinds[1].prefix + t;
  } else {
    k = std::size(kKinds);
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
      if (t.compare(0, std::strlen(kKinds[i].prefix), kKinds[i].prefix) == 0) {
        k = i;
        break;
      }
    if (k == std::size(kKinds)) {
      *status = QOR_E_BAD_TEXT;
      return;
    }
    value = t.substr(eq + 1);
    if (value.empty()) {
      value = ask_value(k);
      t += value;
    }
  }
  if (size > 0) {
    const std::size_t n = std::min(t.size(), size - 1);
    std::memcpy(text, t.data(), n);
    text[n] = '\0';
  }
  const cp_kind& kind = kKinds[k];
  if (kind.secondary && !same_datum_as_primary(*cs)) {
    *status = QOR_E_CPS_DATUM;
    return;
  }
  const cs_fmt_rec& fmt =
      kind.secondary && QORsecondary != nullptr ? QORsecondary->fmt : cs->fmt;
  point_rec keyed{};
  qor_status st = QOR_S_SUCCESS;
  if (kind.sel == QOR_SEL_GEOGRAPHIC)
    QORparse_llh(value.c_str(), &fmt, &keyed, &st);
  else if (kind.sel == QOR_SEL_PROJECTED)
    QORparse_enh(value.c_str(), &fmt, &keyed, &st);
  else
    QORparse_xyz(value.c_str(), &fmt, &keyed, &st);
  point_rec out{};
  if (qor_ok(st)) {
    if (kind.sel == QOR_SEL_PROJECTED && !kind.secondary) {
      QORenh_to_plane(cs, 1, &keyed, &out, &st);
    } else {
      point_rec geo{};
      if (to_fitted_geographic(k, cs, keyed, &geo, &st)) QORproj_forward(cs, 1, &geo, &out, &st);
    }
  }
  if (!qor_ok(st) || !finite(out)) {
    *status = st == QOR_E_NO_LIVE_DEFINITION ? st : QOR_E_BAD_TEXT;
    return;
  }
  *plane = out;
}

// ---- the point set ------------------------------------------------------------------------

void QORfree_control_points(cps_points_rec* p) {
  std::free(p->dgn_pts);
  std::free(p->plane_pts);
  std::free(p->weights);
  std::free(p->residuals);
  std::free(p->names);
  p->dgn_pts = p->plane_pts = nullptr;
  p->weights = nullptr;
  p->residuals = nullptr;
  p->names = nullptr;
}

namespace {

// Grows one array to n elements (the last zeroed); false when memory runs out
// (the array stays as it was).
template <typename T>
bool grow(T** array, std::size_t n) {
  void* p = std::realloc(*array, n * sizeof(T));
  if (p == nullptr) return false;
  *array = static_cast<T*>(p);
  std::memset(static_cast<void*>(*array + (n - 1)), 0, sizeof(T));
  return true;
}

}  // namespace

void QORgrow_control_points(cps_points_rec* p, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (p->count >= CPS_POINTS_MAX) {
    *status = QOR_E_CPS_TOO_MANY;
    return;
  }
  const auto n = static_cast<std::size_t>(p->count) + 1;
  if (!grow(&p->dgn_pts, n) || !grow(&p->plane_pts, n) || !grow(&p->weights, n) ||
      !grow(&p->residuals, n) || !grow(&p->names, n))
    *status = QOR_E_CPS_MEMORY;
}

// ---- the fit ------------------------------------------------------------------------------

void QORfit_control_points(cs_rec* cs, std::int32_t count, const point_rec* dgn_pts,
                           const point_rec* plane_pts, const double* weights,
                           cps_residual* residuals, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (count < 3) {
    *status = QOR_E_CPS_TOO_FEW;
    return;
  }
  if (count > CPS_POINTS_MAX) {
    *status = QOR_E_CPS_TOO_MANY;
    return;
  }
  const auto n = static_cast<std::size_t>(count);
  std::vector<lls_row> rows;
  try {
    rows.assign(n, lls_row{});
  } catch (const std::bad_alloc&) {
    *status = QOR_E_CPS_FIT;
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double w = std::trunc(weights[i]);  // the weight cut to a whole number
    if (!(w >= 1.0) || !std::isfinite(w)) {
      *status = QOR_E_CPS_WEIGHT;
      return;
    }
    lls_row& r = rows[i];
    r.x = dgn_pts[i].x;
    r.y = dgn_pts[i].y;
    r.u = plane_pts[i].x;
    r.v = plane_pts[i].y;
    r.zero_48 = r.zero_56 = 0.0;
    r.sigma_u = r.sigma_v = 1.0 / std::sqrt(w);
    r.one = 1;
  }
  double* raw = nullptr;
  double sigma0 = 0.0;
  std::int32_t redundancy = 0;
  qor_status lls = LSQ_S_SUCCESS;
  solve_LLS(rows.data(), static_cast<std::int16_t>(count), LLS_AFFINE_2D, &raw, &sigma0,
            &redundancy, &lls);
  const std::unique_ptr<double, decltype(&std::free)> c(raw, &std::free);
  if (lls != LSQ_S_SUCCESS || raw == nullptr) {
    *status = lls == LSQ_E_RANK ? QOR_E_CPS_COLLINEAR
              : lls == LSQ_E_NOT_FINITE ? QOR_E_CPS_NOT_FINITE
                                        : QOR_E_CPS_FIT;
    return;
  }
  const double c0 = c.get()[0], c1 = c.get()[1], c2 = c.get()[2];
  const double c3 = c.get()[3], c4 = c.get()[4], c5 = c.get()[5];
  const double det = c4 * c0 - c3 * c1;
  const double norm2 = c0 * c0 + c1 * c1 + c3 * c3 + c4 * c4;
  if (!std::isfinite(det) || !std::isfinite(norm2)) {
    *status = QOR_E_CPS_NOT_FINITE;
    return;
  }
  if (!(det > kDetRatio * norm2)) {
    *status = det < -kDetRatio * norm2 ? QOR_E_CPS_MIRRORED : QOR_E_CPS_SINGULAR;
    return;
  }
  const double s = std::sqrt(det);
  const double rows_of_c[4] = {c0, c1, c3, c4};
  qor_status inv_st = LSQ_S_SUCCESS;
  const std::unique_ptr<double, decltype(&std::free)> inv(invert_SM(rows_of_c, 2, &inv_st),
                                                          &std::free);
  if (inv_st != LSQ_S_SUCCESS || inv == nullptr) {
    *status = inv_st == LSQ_E_SINGULAR ? QOR_E_CPS_SINGULAR : QOR_E_CPS_FIT;
    return;
  }
  const double i00 = inv.get()[0], i01 = inv.get()[1], i10 = inv.get()[2], i11 = inv.get()[3];
  // The radius that divided the plane coordinates.
  const double m = cs->scale_matrix[0];
  const double map_scale = (1.0 / s) / (cs->uor_per_m * m);
  const double x0 = -(i00 * c2 + i01 * c5), y0 = -(i10 * c2 + i11 * c5);
  std::vector<cps_residual> res(n);
  bool all_finite = std::isfinite(map_scale) && map_scale > 0.0 && std::isfinite(x0) &&
                    std::isfinite(y0);
  for (std::size_t i = 0; i < n; ++i) {
    res[i].dx = rows[i].res_u * m;
    res[i].dy = rows[i].res_v * m;
    res[i].norm = std::hypot(res[i].dx, res[i].dy);
    all_finite = all_finite && std::isfinite(res[i].norm);
  }
  if (!all_finite) {
    *status = QOR_E_CPS_NOT_FINITE;
    return;
  }
  // Design to plane (the fit) and plane to design, column by column.
  cs->dgn_matrix_inv[0] = c0;
  cs->dgn_matrix_inv[1] = c3;
  cs->dgn_matrix_inv[2] = c1;
  cs->dgn_matrix_inv[3] = c4;
  cs->dgn_matrix[0] = i00;
  cs->dgn_matrix[1] = i10;
  cs->dgn_matrix[2] = i01;
  cs->dgn_matrix[3] = i11;
  cs->dgn_x0 = x0;
  cs->dgn_y0 = y0;
  cs->map_scale = map_scale;
  std::memcpy(residuals, res.data(), n * sizeof(cps_residual));
  if (redundancy == 0) *status = QOR_W_CPS_NO_REDUNDANCY;
}

// ---- the collection -----------------------------------------------------------------------

namespace {

// The name of a point: its key-in, at most CPS_NAME_SIZE - 1 bytes, cut on
// a character boundary.
void set_name(char (&name)[CPS_NAME_SIZE], const char* text) {
  char cut[CPS_KEY_IN_SIZE];
  std::strncpy(cut, text, sizeof cut - 1);
  cut[sizeof cut - 1] = '\0';
  ORVcut_mb_string(cut, static_cast<int>(CPS_NAME_SIZE - 1), nullptr);
  std::memcpy(name, cut, std::strlen(cut) + 1);  // at most CPS_NAME_SIZE bytes now
}

// The known coordinates of the new point (index count): true when they were
// keyed, false when a reset dropped the point.
bool known_coordinates(cps_form_rec* state) {
  cps_points_rec& p = state->points;
  const auto i = static_cast<std::size_t>(p.count);
  for (;;) {
    show_prompt(QOR_T_CPS_KNOWN);
    input_rec in{};
    const int kind = host_wait_command_input(&in, 0, nullptr);
    if (kind == INPUT_RESET) return false;
    if (kind != INPUT_KEY_IN) {
      show_error(QOR_E_UNEXPECTED_INPUT);
      continue;
    }
    char text[CPS_KEY_IN_SIZE];
    const std::string typed = typed_text(in);
    std::memcpy(text, typed.data(), typed.size() + 1);  // the record's text fits
    qor_status st = QOR_S_SUCCESS;
    QORparse_control_point(text, sizeof text, &state->cs_state.cs, &p.plane_pts[i], &st);
    if (qor_ok(st)) {
      set_name(p.names[i], text);
      return true;
    }
    show_error(st == QOR_E_CPS_DATUM || st == QOR_E_NO_LIVE_DEFINITION ? st
                                                                         : QOR_E_UNEXPECTED_INPUT);
  }
}

}  // namespace

void QORcollect_control_points(cps_form_rec* state, qor_status* status) {
  *status = QOR_S_SUCCESS;
  cps_points_rec& p = state->points;
  if (p.count != 0) QORfree_control_points(&p);
  p.count = 0;
  state->solved = 0;
  for (;;) {
    show_prompt(QOR_T_CPS_DATA_POINT);
    input_rec in{};
    const int kind = host_wait_command_input(&in, 0, nullptr);
    if (kind == INPUT_RESET) break;
    if (kind != INPUT_DATA_POINT) {
      show_error(QOR_E_UNEXPECTED_INPUT);
      continue;
    }
    QORgrow_control_points(&p, status);
    if (!qor_ok(*status)) {
      QORclear_prompt_field();
      return;
    }
    const auto i = static_cast<std::size_t>(p.count);
    p.dgn_pts[i] = point_rec{static_cast<double>(rec_get_i32(in.bytes, INPUT_REC_POINT_OFFSET)),
                             static_cast<double>(rec_get_i32(in.bytes, INPUT_REC_POINT_OFFSET + 4)),
                             0.0};
    if (!known_coordinates(state)) continue;
    p.weights[i] = 1.0;
    p.count += 1;
  }
  QORclear_prompt_field();
  if (p.count < 3) {
    *status = QOR_E_CPS_TOO_FEW;
    return;
  }
  QORfit_control_points(&state->cs_state.cs, p.count, p.dgn_pts, p.plane_pts, p.weights,
                        p.residuals, status);
  if (qor_ok(*status)) state->solved = 1;
}

// ---- the form -----------------------------------------------------------------------------

namespace {

bool unit_code_linear(std::int16_t code, double* factor) {
  std::int16_t index = code;
  qor_status st = QOR_S_SUCCESS;
  QORfind_lin_unit(UOM_BY_INDEX, &index, nullptr, factor, &st);
  return qor_ok(st) && std::isfinite(*factor) && *factor > 0.0;
}

// Steps 2 to 4 of compute on a copy of the fitted system: the design file's
// units, the UORs per metre, the constants (frozen mapping). The fitted
// system changes only when all of them succeeded.
void prepare_fitted_system(cs_rec* cs, qor_status* status) {
  cs_rec work = *cs;
  QORget_active_dgn_units(&work.dgn_unit_code, &work.sub_per_master, &work.uor_per_sub, status);
  if (!qor_ok(*status)) return;
  if (work.cs_type != CS_TYPE_GEOGRAPHIC && work.dgn_unit_code != 0) {
    const std::int64_t uors = static_cast<std::int64_t>(work.sub_per_master) *
                              static_cast<std::int64_t>(work.uor_per_sub);
    if (work.sub_per_master <= 0 || work.uor_per_sub <= 0 || uors <= 0 ||
        uors > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
      *status = QOR_E_CPS_DGN_UNITS;
      return;
    }
    double factor = 0.0;
    if (!unit_code_linear(work.dgn_unit_code, &factor)) {
      *status = QOR_E_DGN_UNIT_UNKNOWN;
      return;
    }
    work.uor_per_m = static_cast<double>(uors) / factor;
  }
  if (!std::isfinite(work.uor_per_m) || !(work.uor_per_m > 0.0)) {
    *status = QOR_E_CPS_DGN_UNITS;
    return;
  }
  QORcalc_cs_constants(&work, QOR_CONST_FITTED, status);
  if (!qor_ok(*status)) return;
  *cs = work;
}

void compute(forms_form form, cps_form_rec* state) {
  const std::int16_t type = state->cs_state.cs.cs_type;
  qor_status st = QOR_S_SUCCESS;
  if (state->defcs_form != 0)
    st = QOR_E_CPS_DEFCS_OPEN;
  else if (type == CS_TYPE_GEOCENTRIC || type == CS_TYPE_GEOGRAPHIC || type == CS_TYPE_LOCAL_PLANE)
    st = QOR_E_CPS_TYPE;
  if (!qor_ok(st)) {
    show_msg(form, st);
    forms_set_gadget_off(form, CPS_COMPUTE);
    return;
  }
  QORcps_close_review(state);
  forms_erase_form(form);
  prepare_fitted_system(&state->cs_state.cs, &st);
  if (qor_ok(st)) QORcollect_control_points(state, &st);
  QORshow_form_near(form, 0);
  if (!qor_ok(st) || qor_warning(st)) show_msg(form, st);
  forms_set_gadget_off(form, CPS_COMPUTE);
}

void open_defcs(forms_form form, cps_form_rec* state) {
  cs_form_rec& cs = state->cs_state;
  cs.parent_form = form;
  cs.cs_form = 0;
  cs.mode = CS_FORM_CONTROL_POINTS;
  cs.accepted = 0;
  forms_form defcs = 0;
  if (forms_new_form(DEFCS_FORM_LABEL, DEFCS_FORM_FILE, QORdefcs_notify, &defcs) != FORMS_OK) {
    show_msg(form, QOR_E_NO_CS_FORM);  // button 18 stays set
    return;
  }
  qor_status st = QOR_S_SUCCESS;
  QORdefcs_init(defcs, &cs, &st);
  if (!qor_ok(st)) {
    show_msg(form, st);
    forms_delete_form(defcs);
    forms_set_gadget_off(form, CPS_DEFINE);
    return;
  }
  state->defcs_form = defcs;
  state->defcs_opened = cs.cs;
  QORshow_form_near(defcs, form);
}

void close_cps(forms_form form, cps_form_rec* state, bool accept) {
  QORcps_close_children(state);
  QORfree_control_points(&state->points);
  state->points.count = 0;
  state->closed = 1;
  if (accept) state->accepted = 1;
  QORclose_form(form);
}

}  // namespace

void QORcps_close_children(cps_form_rec* state) {
  QORcps_close_review(state);
  if (state->defcs_form != 0) QORdefcs_cancel(state->defcs_form, &state->cs_state);
}

void QORcps_defcs_closed(forms_form cps_form) {
  void* data = nullptr;
  forms_get_user_data(cps_form, &data);
  auto* state = static_cast<cps_form_rec*>(data);
  forms_set_gadget_off(cps_form, CPS_DEFINE);
  if (state == nullptr) return;
  state->defcs_form = 0;
  if (std::memcmp(&state->defcs_opened, &state->cs_state.cs, sizeof(cs_rec)) != 0)
    state->solved = 0;
}

void QORcps_init(forms_form form, cps_form_rec* state, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const bool hooks = QORbegin_form_init(form, state, 0, "qorcps0", true);
  state->cps_form = form;
  forms_set_field_text(form, CPS_REPORT_PATH, 0, 0, state->report_path, 0);
  QORfinish_form_init(form, hooks, status);
}

void QORcps_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* state = static_cast<cps_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return;
  switch (gadget) {
    case GADGET_ACCEPT:
      if (state->solved == 0) {
        show_msg(form, QOR_T_CPS_NO_FIT_ACCEPT);
        forms_set_gadget_off(form, GADGET_ACCEPT);
        break;
      }
      close_cps(form, state, true);
      break;
    case GADGET_CANCEL:
      close_cps(form, state, false);
      break;
    case CPS_REPORT_PATH:
      QORcps_choose_report(form, state, false);
      break;
    case CPS_BROWSE:
      QORcps_choose_report(form, state, true);
      break;
    case CPS_WRITE_REPORT:
      QORcps_write_report_button(form, state);
      break;
    case CPS_REVIEW:
      QORcps_open_review(form, state);
      break;
    case CPS_COMPUTE:
      compute(form, state);
      break;
    case CPS_DEFINE:
      if (state->defcs_form == 0) open_defcs(form, state);
      break;
    default:
      break;
  }
}
