/*  The coordinate key-in commands: a text of coordinates in either system,
 *  in master units, or a distance and azimuth from the host's last data
 *  point becomes a data point, written over the command record.
 *
 *  Source: the program's own command layer.
 *  Deviations:
 *    - An argument text (or a text typed at the prompt) of more than
 *      QOR_KEY_IN_ARG_MAX characters is refused with QOR_E_UNEXPECTED_INPUT,
 *      never cut: a cut coordinate is a wrong point.
 *    - A parsed value that is not finite is refused like a text that does
 *      not parse, before any range test.
 *    - In a 2-D design file Z is set to 0 before the design-range test.
 *    - The last data point is read setting by setting into 32-bit integers
 *      (two 16-bit words each).
 *    - The two parts of a "gda=" text may have blanks around them.
 *    - QORmake_data_point rounds half away from zero (QORround_half_away),
 *      exact also where adding 0.5 to a double would round up (for
 *      0.49999999999999994).
 *    - A live record that is not mapped refuses the key-in with
 *      QOR_E_NO_LIVE_DEFINITION.
 *  Domain: one thread; the prompt's wait may see the live records reloaded.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/geodesy.h"
#include "engine/transform.h"
#include "model/coord_text.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "platform/host/host.h"
#include "qor/status_services.h"
#include "qor/status_shell.h"
#include "services/services.h"
#include "shell/command_io.h"
#include "shell/commands.h"

namespace {

using namespace qor_cmd;

enum class key_in_kind { coords, paper, gda };

struct key_in {
  key_in_kind kind;
  coord_space space;  // coords: the space keyed; paper 6; gda 0
};

bool secondary_space(coord_space s) { return s >= COORD_SPACE_SEC_LL && s <= COORD_SPACE_SEC_XYZ; }

bool needs_secondary(const key_in& k) {
  return k.kind == key_in_kind::coords && secondary_space(k.space);
}

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string msg_text(qor_status code, qor_status* status) {
  char text[QOR_MSG_TEXT_MAX] = "";
  QORget_msg_text(code, text, status);
  return qor_ok(*status) ? std::string(text) : std::string();
}

// The prompt: the key-in word, then the heading with height of the space;
// for "gda=" the distance and azimuth words with the primary's units.
bool build_prompt(const key_in& k, std::string& prompt, qor_status* status) {
  qor_status st = QOR_S_SUCCESS;
  prompt = msg_text(QOR_T_KEY_IN_PROMPT, &st);
  if (k.kind == key_in_kind::gda && !qor_ok(st)) {
    *status = st;
    return false;
  }
  prompt += ' ';
  if (k.kind != key_in_kind::gda) {
    char heading[QOR_HEADING_SIZE] = "";
    QORbuild_coord_heading(1, k.space, heading, &st);
    if (qor_ok(st)) prompt += heading;
    return true;
  }
  const cs_fmt_rec& fmt = QORprimary->fmt;
  const std::string distance = msg_text(QOR_T_DISTANCE, &st);
  if (!qor_ok(st)) {
    *status = st;
    return false;
  }
  const std::string azimuth = msg_text(QOR_T_AZIMUTH, &st);
  if (!qor_ok(st)) {
    *status = st;
    return false;
  }
  const auto name = [](const char* n) { return std::string(n, ::strnlen(n, FMT_UNIT_NAME_SIZE)); };
  prompt += distance + " (" + name(fmt.slot_name[FMT_SLOT_DIS]) + "), " + azimuth + " (" +
            name(fmt.slot_name[FMT_SLOT_ANG]) + ")";
  return true;
}

// The argument text of the record: what follows the first "=", if any.
// False when it holds more than QOR_KEY_IN_ARG_MAX characters.
bool argument_text(const command_rec* cmd, std::string& arg) {
  std::string_view t(cmd->text, ::strnlen(cmd->text, sizeof cmd->text));
  if (const auto eq = t.find('='); eq != std::string_view::npos) t.remove_prefix(eq + 1);
  if (t.size() > QOR_KEY_IN_ARG_MAX) return false;
  arg.assign(t);
  return true;
}

// Prompts and waits for the text. INPUT_KEY_IN with the text in arg, or the
// result that ends the key-in.
int prompt_for_text(command_rec* cmd, const key_in& k, std::string& arg, qor_status* status) {
  std::string prompt;
  if (!build_prompt(k, prompt, status)) {
    show_status(*status);
    return CMD_DONE;
  }
  qor_status st = QOR_S_SUCCESS;
  QORshow_prompt_text(prompt.c_str(), &st);
  return wait_for_text(cmd, arg);
}

bool finite(const point_rec& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A refusal shown in field 6.
int refuse(qor_status code, qor_status* status) {
  *status = code;
  show_status(code);
  return CMD_DONE;
}

// Design point to data point: Z 0 in a 2-D design file, then the range.
int place(const point_rec& design, command_rec* cmd, qor_status* status) {
  point_rec dp = design;
  if (!QORis_3d_design()) dp.z = 0.0;
  QORmake_data_point(&dp, cmd, status);
  if (!qor_ok(*status)) return refuse(*status, status);
  return INPUT_DATA_POINT;
}

// The conversion to design units: a warning is shown and the point made, a
// failure is shown and ends the key-in.
bool to_design(const point_rec& p, coord_space space, point_rec* dp, qor_status* status) {
  QORspace_to_dgn(&p, 1, space, dp, status);
  if (!qor_ok(*status) || qor_warning(*status)) show_status(*status);
  return qor_ok(*status);
}

int convert_coords(const key_in& k, const std::string& text, command_rec* cmd,
                   qor_status* status) {
  const cs_fmt_rec* fmt = secondary_space(k.space) ? &QORsecondary->fmt : &QORprimary->fmt;
  point_rec p{};
  qor_status st = QOR_S_SUCCESS;
  switch (k.space % 3) {
    case 0: QORparse_llh(text.c_str(), fmt, &p, &st); break;
    case 1: QORparse_enh(text.c_str(), fmt, &p, &st); break;
    default: QORparse_xyz(text.c_str(), fmt, &p, &st); break;
  }
  if (!qor_ok(st) || !finite(p)) return refuse(QOR_E_UNEXPECTED_INPUT, status);
  point_rec dp{};
  if (!to_design(p, k.space, &dp, status)) return CMD_DONE;
  return place(dp, cmd, status);
}

int convert_paper(const std::string& text, command_rec* cmd, qor_status* status) {
  point_rec dp{};
  QORmaster_text_to_dgn(text.c_str(), &dp, status);
  if (!qor_ok(*status)) return refuse(*status, status);
  return place(dp, cmd, status);
}

bool last_point_setting(const char* name, std::int32_t* value) {
  std::int16_t host = 0;
  host_get_tcb_var(name, 2, value, &host);  // an i32 is two 16-bit words
  return host == 0;
}

int convert_gda(const std::string& text, command_rec* cmd, qor_status* status) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return refuse(QOR_E_UNEXPECTED_INPUT, status);
  const std::string dist_text(trim(std::string_view(text).substr(0, comma)));
  const std::string az_text(trim(std::string_view(text).substr(comma + 1)));
  const cs_fmt_rec* fmt = &QORprimary->fmt;
  double dist = 0, az = 0;
  qor_status st = QOR_S_SUCCESS;
  QORparse_distance(dist_text.c_str(), fmt, &dist, &st);
  if (qor_ok(st)) QORparse_angle(az_text.c_str(), fmt, &az, &st);
  if (!qor_ok(st) || !std::isfinite(dist) || !std::isfinite(az))
    return refuse(QOR_E_UNEXPECTED_INPUT, status);

  std::int32_t last[3] = {0, 0, 0};
  if (!last_point_setting("LSTXOR", &last[0]) || !last_point_setting("LSTYOR", &last[1]) ||
      (QORis_3d_design() && !last_point_setting("LSTZOR", &last[2])))
    return refuse(QOR_E_NOT_APPLICABLE, status);
  const point_rec from_dgn{static_cast<double>(last[0]), static_cast<double>(last[1]),
                           static_cast<double>(last[2])};
  point_rec start{};
  QORdgn_to_space(&from_dgn, 1, COORD_SPACE_PRIM_LL, &start, status);
  if (!qor_ok(*status) || qor_warning(*status)) show_status(*status);
  if (!qor_ok(*status)) return CMD_DONE;
  point_rec end{};
  double az2 = 0;
  QORgeodesic_dir(QORprimary, start, az, dist, &end, &az2, status);
  if (!qor_ok(*status)) return refuse(*status, status);
  point_rec dp{};
  if (!to_design(end, COORD_SPACE_PRIM_LL, &dp, status)) return CMD_DONE;
  return place(dp, cmd, status);
}

int run_key_in(command_rec* cmd, const key_in& k, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!live_ok(needs_secondary(k), status)) return refuse(*status, status);
  std::string text;
  if (!argument_text(cmd, text)) return refuse(QOR_E_UNEXPECTED_INPUT, status);
  if (text.empty()) {
    const int r = prompt_for_text(cmd, k, text, status);
    if (r != INPUT_KEY_IN) return r;
    if (text.size() > QOR_KEY_IN_ARG_MAX) return refuse(QOR_E_UNEXPECTED_INPUT, status);
    // The prompt's wait may have seen the definitions reloaded or released.
    if (!live_ok(needs_secondary(k), status)) return refuse(*status, status);
  }
  switch (k.kind) {
    case key_in_kind::coords: return convert_coords(k, text, cmd, status);
    case key_in_kind::paper: return convert_paper(text, cmd, status);
    case key_in_kind::gda: return convert_gda(text, cmd, status);
  }
  return CMD_DONE;
}

int coords(command_rec* cmd, coord_space space, qor_status* status) {
  return run_key_in(cmd, {key_in_kind::coords, space}, status);
}

void put_i16(command_rec* cmd, std::size_t off, std::int16_t v) { rec_set_i16(cmd, off, v); }
void put_i32(command_rec* cmd, std::size_t off, std::int32_t v) { rec_set_i32(cmd, off, v); }

}  // namespace

int QORcmd_key_in_ll(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_PRIM_LL, status);
}
int QORcmd_key_in_en(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_PRIM_EN, status);
}
int QORcmd_key_in_xyz(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_PRIM_XYZ, status);
}
int QORcmd_key_in_sll(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_SEC_LL, status);
}
int QORcmd_key_in_sen(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_SEC_EN, status);
}
int QORcmd_key_in_sxyz(command_rec* cmd, qor_status* status) {
  return coords(cmd, COORD_SPACE_SEC_XYZ, status);
}
int QORcmd_key_in_pu(command_rec* cmd, qor_status* status) {
  return run_key_in(cmd, {key_in_kind::paper, COORD_SPACE_PAPER}, status);
}
int QORcmd_key_in_gda(command_rec* cmd, qor_status* status) {
  return run_key_in(cmd, {key_in_kind::gda, COORD_SPACE_PRIM_LL}, status);
}

void QORmake_data_point(const point_rec* point, command_rec* cmd, qor_status* status) {
  constexpr double kMax = 2147483647.0;
  const double v[3] = {point->x, point->y, point->z};
  for (double c : v)
    if (!(c >= -kMax && c <= kMax)) {  // written so that NaN fails too
      *status = QOR_E_OUTSIDE_DESIGN;
      return;
    }
  std::int32_t iv[3];
  for (int i = 0; i < 3; ++i) iv[i] = static_cast<std::int32_t>(QORround_half_away(v[i]));
  put_i16(cmd, DP_OFF_TYPE, DATA_POINT_REC_TYPE);
  put_i16(cmd, DP_OFF_LENGTH, DATA_POINT_REC_SIZE);
  put_i16(cmd, DP_OFF_6, 0);
  reinterpret_cast<unsigned char*>(cmd)[DP_OFF_DEST] = 0;
  put_i16(cmd, DP_OFF_28, 0);
  for (int i = 0; i < 3; ++i) {
    put_i32(cmd, DP_OFF_XYZ_A + 4 * i, iv[i]);
    put_i32(cmd, DP_OFF_XYZ_B + 4 * i, iv[i]);
  }
  put_i16(cmd, DP_OFF_68, 0);
  put_i16(cmd, DP_OFF_70, 0);
  put_i16(cmd, DP_OFF_72, 1);
  for (int i = 0; i < 8; ++i) put_i16(cmd, DP_OFF_ZEROS + 2 * i, 0);
  for (int i = 0; i < 6; ++i) {
    const double d = iv[i % 3];
    std::memcpy(reinterpret_cast<unsigned char*>(cmd) + DP_OFF_DOUBLES + 8 * i, &d, sizeof d);
  }
  *status = QOR_S_SUCCESS;
}
