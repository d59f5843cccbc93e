/*  The readout commands: every data point the user enters is reported in
 *  message field 1 in one of the systems of the design file, in master
 *  units, as scale factors of the primary projection, or, for a pair of
 *  points, as the geodesic between them; until a reset or another command.
 *
 *  Source: the program's own command layer.
 *  Deviations:
 *    - Field 1 is cleared whenever a point gives no result (a conversion or
 *      formatter failure, or a text the field cannot hold, which is reported
 *      as QOR_E_RESULT_TOO_LONG): it never shows an earlier point's value
 *      beside the failure of the current one.
 *    - The geodesic readout examines the conversion of each point: a point
 *      that does not convert shows its status and is asked for again; a
 *      failed inverse asks for the second point again.
 *    - The geodesic result is the distance, the azimuth at the first point
 *      and the back azimuth at the second (the direction from it back to the
 *      first), both in [0, 360) degrees of the angle unit; coincident
 *      points give the distance alone.
 *    - A command that arrives while a coordinate key-in prompts inside a
 *      readout ends the readout as the readout's own arriving command does:
 *      it is copied to the caller and INPUT_COMMAND returned, so it runs.
 *    - After a key-in run inside the readout the readout's prompt is shown
 *      again (a prompting key-in clears the prompt field), and after a reset
 *      at the key-in's prompt the units line or title as well.
 *    - A live record that is not mapped refuses the command (or, when it
 *      goes while the readout waits, that point) with
 *      QOR_E_NO_LIVE_DEFINITION.
 *  Domain: one thread; the live records may be reloaded while a readout
 *    waits, and the next point uses them.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "engine/geodesy.h"
#include "engine/proj_engine.h"
#include "engine/transform.h"
#include "model/coord_text.h"
#include "model/live_records.h"
#include "platform/host/host.h"
#include "qor/status_services.h"
#include "services/services.h"
#include "shell/command_io.h"
#include "shell/commands.h"

namespace {

using namespace qor_cmd;

enum class readout_kind { coords, paper, scales, geodesic };

struct readout {
  readout_kind kind;
  coord_space space;  // coords: the read-out space; paper: 6 (its units line)
};

bool secondary_space(coord_space s) { return s >= COORD_SPACE_SEC_LL && s <= COORD_SPACE_SEC_XYZ; }

struct readout_state {
  const readout& def;
  bool second = false;  // geodesic: the next point is the second
  point_rec first{};    // geodesic: the first point, geographic
};

// Units line ("units" word and the space's heading without height) or title.
void show_heading(const readout& r) {
  qor_status st = QOR_S_SUCCESS;
  if (r.kind == readout_kind::scales || r.kind == readout_kind::geodesic) {
    QORshow_command_code(r.kind == readout_kind::scales ? QOR_T_SCALE_TITLE : QOR_T_GEODESIC_TITLE,
                         &st);
    return;
  }
  char word[QOR_MSG_TEXT_MAX] = "";
  QORget_msg_text(QOR_T_UNITS_LINE, word, &st);
  if (!qor_ok(st)) word[0] = '\0';
  char heading[QOR_HEADING_SIZE] = "";
  QORbuild_coord_heading(0, r.space, heading, &st);
  if (!qor_ok(st)) heading[0] = '\0';
  QORshow_command_text((std::string(word) + heading).c_str(), &st);
}

void show_prompt(const readout_state& s) {
  qor_status st = QOR_S_SUCCESS;
  QORshow_prompt_code(s.second ? QOR_T_PROMPT_SECOND : QOR_T_PROMPT_POINT, &st);
}

// The status rule of every point: a failure or a warning goes to field 6; a
// failure also clears field 1. True when there is a result to show.
bool accept_status(qor_status st) {
  if (!qor_ok(st)) {
    show_failure(st);
    return false;
  }
  if (qor_warning(st)) show_status(st);
  return true;
}

void coords_point(coord_space space, const point_rec& dp) {
  qor_status st = QOR_S_SUCCESS;
  if (!live_ok(secondary_space(space), &st)) {
    show_failure(st);
    return;
  }
  point_rec p{};
  QORdgn_to_space(&dp, 1, space, &p, &st);
  if (!accept_status(st)) return;
  const cs_fmt_rec* fmt = secondary_space(space) ? &QORsecondary->fmt : &QORprimary->fmt;
  char text[CG_TEXT_SIZE] = "";
  switch (space % 3) {
    case 0: QORformat_llh(&p, fmt, text, &st); break;
    case 1: QORformat_enh(&p, fmt, text, &st); break;
    default: QORformat_xyz(&p, fmt, text, &st); break;
  }
  if (!qor_ok(st)) {
    show_failure(st);
    return;
  }
  show_result(text);
}

void paper_point(const point_rec& dp) {
  char text[QOR_MASTER_TEXT_SIZE] = "";
  qor_status st = QOR_S_SUCCESS;
  QORdgn_to_master_text(&dp, text, &st);
  if (accept_status(st)) show_result(text);
}

void scales_point(const point_rec& dp) {
  qor_status st = QOR_S_SUCCESS;
  if (!live_ok(false, &st)) {
    show_failure(st);
    return;
  }
  point_rec k{};
  QORcalc_point_scales(QORprimary, 1, &dp, &k, &st);
  if (!accept_status(st)) return;
  char text[160];
  std::snprintf(text, sizeof text, "k = %f, h = %f, s = %f", k.x, k.y, k.z);
  show_result(text);
}

// An azimuth in [0, 2 pi).
double full_circle(double az) {
  constexpr double two_pi = 2 * std::numbers::pi;
  double a = std::fmod(az, two_pi);
  if (a < 0) a += two_pi;
  return a >= two_pi ? 0.0 : a;
}

void geodesic_point(readout_state& s, const point_rec& dp) {
  qor_status st = QOR_S_SUCCESS;
  if (!live_ok(false, &st)) {
    show_failure(st);
    return;
  }
  point_rec g{};
  QORtransform_points(QORprimary, nullptr, nullptr, 1, QOR_SEL_DESIGN, &dp, QOR_SEL_GEOGRAPHIC,
                      &g, &st);
  if (!accept_status(st)) return;  // the same point is asked for again
  if (!s.second) {
    s.first = g;
    s.second = true;
    QORclear_info_field();
    show_prompt(s);
    return;
  }
  double az1 = 0, az2 = 0, dist = 0;
  QORgeodesic_inv(QORprimary, s.first, g, &az1, &az2, &dist, &st);
  if (!qor_ok(st)) {
    show_failure(st);  // the second point is asked for again
    return;
  }
  s.second = false;
  const cs_fmt_rec* fmt = &QORprimary->fmt;
  char d[QOR_VALUE_TEXT_SIZE] = "", a1[QOR_VALUE_TEXT_SIZE] = "", a2[QOR_VALUE_TEXT_SIZE] = "";
  QORformat_distance(dist, fmt, d, &st);
  if (qor_ok(st) && dist != 0.0) {
    QORformat_angle(full_circle(az1), fmt, a1, &st);
    // az2 is the direction in which the geodesic leaves the second point;
    // the back azimuth points the other way.
    if (qor_ok(st)) QORformat_angle(full_circle(az2 + std::numbers::pi), fmt, a2, &st);
  }
  if (!qor_ok(st)) {
    show_failure(st);
  } else if (dist == 0.0) {
    show_result(d);
  } else {
    show_result((std::string(d) + ", " + a1 + ", " + a2).c_str());
  }
  show_prompt(s);
}

void read_out(readout_state& s, const point_rec& dp) {
  switch (s.def.kind) {
    case readout_kind::coords: coords_point(s.def.space, dp); break;
    case readout_kind::paper: paper_point(dp); break;
    case readout_kind::scales: scales_point(dp); break;
    case readout_kind::geodesic: geodesic_point(s, dp); break;
  }
}

int run_readout(command_rec* cmd, const readout& r, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!live_ok(r.kind == readout_kind::coords && secondary_space(r.space), status)) {
    show_status(*status);
    return CMD_DONE;
  }
  readout_state s{r};
  show_heading(r);
  show_prompt(s);
  int result = INPUT_RESET;
  for (;;) {
    input_rec in{};
    const int kind = host_wait_command_input(&in, 0, nullptr);
    if (kind == INPUT_RESET) break;
    if (kind == INPUT_COMMAND && is_own_key_in(in.bytes)) {
      command_rec key_in = command_of(in);
      int kr = CMD_DONE;
      qor_status ks = QOR_S_SUCCESS;
      host_start_command();
      QORdispatch_point_key_in(&key_in, &kr, &ks);
      host_end_command(QOR_TASK_ID);
      if (kr == INPUT_COMMAND) {  // a command arrived at the key-in's prompt
        take_arriving(cmd, &key_in);
        result = INPUT_COMMAND;
        break;
      }
      if (kr == INPUT_DATA_POINT) read_out(s, design_point_of(&key_in));
      if (kr == INPUT_RESET) show_heading(r);
      show_prompt(s);
      continue;
    }
    if (kind == INPUT_COMMAND) {
      take_arriving(cmd, in.bytes);
      result = INPUT_COMMAND;
      break;
    }
    if (kind == INPUT_DATA_POINT) read_out(s, design_point_of(in.bytes));
    // Anything else (typed text that is not a coordinate key-in) is ignored.
  }
  QORclear_prompt_field();
  QORclear_command_field();
  QORclear_info_field();
  return result;
}

int coords(command_rec* cmd, coord_space space, qor_status* status) {
  return run_readout(cmd, {readout_kind::coords, space}, status);
}

}  // namespace

int QORcmd_readout_ll(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_PRIM_LL, status);
}
int QORcmd_readout_en(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_PRIM_EN, status);
}
int QORcmd_readout_xyz(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_PRIM_XYZ, status);
}
int QORcmd_readout_sll(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_SEC_LL, status);
}
int QORcmd_readout_sen(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_SEC_EN, status);
}
int QORcmd_readout_sxyz(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_SEC_XYZ, status);
}
int QORcmd_readout_pu(command_rec* cmd, qor_status* status) {
  return run_readout(cmd, {readout_kind::paper, COORD_SPACE_PAPER}, status);
}
int QORcmd_readout_scale_factors(command_rec* cmd, qor_status* status) {
  return run_readout(cmd, {readout_kind::scales, 0}, status);
}
int QORcmd_readout_geodesic(command_rec* cmd, qor_status* status) {
  return run_readout(cmd, {readout_kind::geodesic, 0}, status);
}
