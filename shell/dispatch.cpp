/*  The key-in filter, the two dispatchers, the preconditions of every
 *  command number and the help keys.
 *
 *  Source: the program's own command layer.
 *  Deviations:
 *    - The filter takes a key-in of at most QOR_KEY_IN_MAX characters; a
 *      longer one is refused (QOR_E_KEY_IN_TOO_LONG in field 6) instead of
 *      being copied past the record.
 *    - ORVREADONLY counts as set when it is present with a non-empty value of
 *      any length (an environment lookup into a bounded buffer would report a
 *      long value as unset and let the control-point command run).
 *    - A precondition that reads a live record that is not mapped refuses
 *      with QOR_E_NO_LIVE_DEFINITION.
 *    - Commands whose handlers are not part of the program yet (the save
 *      and recall commands) pass the precondition and help key and end with
 *      CMD_DONE.
 *  Domain: one thread; the preconditions are tested against the live records
 *    when the command starts.
 */
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/cs_types.h"
#include "forms/define_commands.h"
#include "model/live_records.h"
#include "platform/host/host.h"
#include "qor/status_services.h"
#include "qor/status_shell.h"
#include "services/services.h"
#include "shell/commands.h"
#include "shell/shell.h"

namespace {

// The define commands (forms layer) on the command's record, with the
// shell's idle hook for their waits.
template <int (*Handler)(input_rec*, host_idle_fn, qor_status*)>
int define_command(command_rec* cmd, qor_status* status) {
  input_rec rec;
  std::memcpy(rec.bytes, cmd, sizeof rec.bytes);
  const int result = Handler(&rec, QORon_idle, status);
  std::memcpy(cmd, rec.bytes, sizeof rec.bytes);
  return result;
}

// The tests of the precondition tables. P, S: cs_type of the primary and the
// secondary; D: the coordinate space of the datum transformation.
enum class precondition : std::uint8_t {
  never,       // always allowed
  p_local,     // refused when P = 34
  p_geo,       // refused when P = 17 or 18
  sec_ll,      // refused when S = 34, or P = 34 and D != 1
  sec_en,      // refused when S = 17 or 18, or (P = 34 or S = 34) and D != 1
  read_only,   // ORVREADONLY set (QOR_E_CMD_READ_ONLY), else as p_geo
};

struct command_entry {
  std::int32_t number;
  qor_command_handler handler;  // null: not part of the program yet, CMD_DONE
  precondition test;
  const char* help;             // help-topic key, or null
};

// The commands of the command table.
constexpr command_entry kCommands[] = {
    {CMD_READOUT_LL, QORcmd_readout_ll, precondition::p_local, "qorllr0"},
    {CMD_READOUT_EN, QORcmd_readout_en, precondition::p_geo, "qorenr0"},
    {CMD_READOUT_XYZ, QORcmd_readout_xyz, precondition::p_local, "qorgr0"},
    {CMD_READOUT_SLL, QORcmd_readout_sll, precondition::sec_ll, "qorsllr0"},
    {CMD_READOUT_SEN, QORcmd_readout_sen, precondition::sec_en, "qorsenr0"},
    {CMD_READOUT_SXYZ, QORcmd_readout_sxyz, precondition::sec_ll, "qorsgr0"},
    {CMD_READOUT_GEODESIC, QORcmd_readout_geodesic, precondition::p_local, "qorgr1"},
    {CMD_READOUT_SCALE_FACTORS, QORcmd_readout_scale_factors, precondition::p_local, "qorsfr0"},
    {CMD_READOUT_PU, QORcmd_readout_pu, precondition::p_geo, "qorpwur0"},
    {CMD_DEFINE_PRIMARY_CS, define_command<QORcmd_define_primary_cs>, precondition::never, "qordpcs0"},
    {CMD_DEFINE_SECONDARY_CS, define_command<QORcmd_define_secondary_cs>, precondition::never, "qordscs0"},
    {CMD_DEFINE_DT, define_command<QORcmd_define_dt>, precondition::never, nullptr},
    {CMD_DEFINE_CS_FROM_CONTROL_POINTS, define_command<QORcmd_define_cs_from_control_points>, precondition::read_only, nullptr},
    {CMD_DEFINE_WU, define_command<QORcmd_define_wu>, precondition::never, nullptr},
    {CMD_DEFINE_PU, define_command<QORcmd_define_pu>, precondition::p_geo, nullptr},
    {CMD_DEFINE_DISPLAY_FORMAT, define_command<QORcmd_define_display_format>, precondition::never, nullptr},
    {CMD_SAVE_PRIMARY_CS, QORcmd_save_primary_cs, precondition::never, nullptr},
    {CMD_SAVE_SECONDARY_CS, QORcmd_save_secondary_cs, precondition::never, nullptr},
    {CMD_SAVE_DT, QORcmd_save_dt, precondition::never, nullptr},
    {CMD_SAVE_WU, QORcmd_save_wu, precondition::never, nullptr},
    {CMD_SAVE_PU, QORcmd_save_pu, precondition::p_geo, nullptr},
    {CMD_SAVE_ARCHIVE, QORcmd_save_archive, precondition::never, nullptr},
    {CMD_RECALL_PRIMARY_CS, QORcmd_recall_primary_cs, precondition::never, nullptr},
    {CMD_RECALL_SECONDARY_CS, QORcmd_recall_secondary_cs, precondition::never, nullptr},
    {CMD_RECALL_DT, QORcmd_recall_dt, precondition::never, nullptr},
    {CMD_RECALL_WU, QORcmd_recall_wu, precondition::never, nullptr},
    {CMD_RECALL_PU, QORcmd_recall_pu, precondition::p_geo, nullptr},
    {CMD_RECALL_ARCHIVE, QORcmd_recall_archive, precondition::never, nullptr},
};
static_assert(std::size(kCommands) == 28, "the command table maps 28 command numbers");

// The coordinate key-ins, in the order the filter compares their prefixes.
struct key_in_entry {
  const char* prefix;
  command_entry command;
};
constexpr key_in_entry kKeyIns[] = {
    {"ll=", {CMD_KEY_IN_LL, QORcmd_key_in_ll, precondition::p_local, "qorllpk0"}},
    {"en=", {CMD_KEY_IN_EN, QORcmd_key_in_en, precondition::p_geo, "qorenpk0"}},
    {"xyz=", {CMD_KEY_IN_XYZ, QORcmd_key_in_xyz, precondition::p_local, "qorgpk0"}},
    {"sll=", {CMD_KEY_IN_SLL, QORcmd_key_in_sll, precondition::sec_ll, "qorsllpk0"}},
    {"sen=", {CMD_KEY_IN_SEN, QORcmd_key_in_sen, precondition::sec_en, "qorsenpk0"}},
    {"sxyz=", {CMD_KEY_IN_SXYZ, QORcmd_key_in_sxyz, precondition::sec_ll, "qorsgpk0"}},
    {"pu=", {CMD_KEY_IN_PU, QORcmd_key_in_pu, precondition::p_geo, "qorpwupk0"}},
    {"gda=", {CMD_KEY_IN_GDA, QORcmd_key_in_gda, precondition::p_local, "qorgdapk0"}},
};
static_assert(std::size(kKeyIns) == 8);

const command_entry* find_command(std::int32_t number) {
  for (const auto& e : kCommands)
    if (e.number == number) return &e;
  return nullptr;
}

const command_entry* find_key_in(std::int32_t number) {
  for (const auto& k : kKeyIns)
    if (k.command.number == number) return &k.command;
  return nullptr;
}

bool is_geo(std::int16_t t) { return t == CS_TYPE_GEOCENTRIC || t == CS_TYPE_GEOGRAPHIC; }

// Set means present and not empty, whatever the length of the value.
bool read_only_set() {
  const char* v = std::getenv("ORVREADONLY");
  return v != nullptr && *v != '\0';
}

qor_status test(precondition p) {
  if (p == precondition::never) return QOR_S_SUCCESS;
  if (p == precondition::read_only && read_only_set()) return QOR_E_CMD_READ_ONLY;
  const bool secondary = p == precondition::sec_ll || p == precondition::sec_en;
  if (QORprimary == nullptr ||
      (secondary && (QORsecondary == nullptr || QORp_to_s_dt == nullptr)))
    return QOR_E_NO_LIVE_DEFINITION;
  const std::int16_t P = QORprimary->cs_type;
  bool refused = false;
  switch (p) {
    case precondition::p_local:
      refused = P == CS_TYPE_LOCAL_PLANE;
      break;
    case precondition::p_geo:
    case precondition::read_only:
      refused = is_geo(P);
      break;
    case precondition::sec_ll: {
      const std::int16_t S = QORsecondary->cs_type;
      refused = S == CS_TYPE_LOCAL_PLANE ||
                (P == CS_TYPE_LOCAL_PLANE && QORp_to_s_dt->space != DT_SPACE_PROJECTED);
      break;
    }
    case precondition::sec_en: {
      const std::int16_t S = QORsecondary->cs_type;
      refused = is_geo(S) || ((P == CS_TYPE_LOCAL_PLANE || S == CS_TYPE_LOCAL_PLANE) &&
                              QORp_to_s_dt->space != DT_SPACE_PROJECTED);
      break;
    }
    case precondition::never:
      break;
  }
  return refused ? QOR_E_CMD_NOT_ALLOWED : QOR_S_SUCCESS;
}

// Checks the number's precondition; a refusal is shown in field 6.
bool allowed(std::int32_t number, qor_status* status) {
  QORcheck_command_allowed(number, status);
  if (qor_ok(*status)) return true;
  qor_status ignored = QOR_S_SUCCESS;
  QORshow_error_code(*status, &ignored);
  return false;
}

void send_host_key_in(const char* key_in) {
  char task[COMMAND_TASK_SIZE] = {};
  host_send_key_in(task, key_in);
}

}  // namespace

extern "C" int QORfilter_key_in(void* record, const char* key_in) {
  if (record == nullptr || key_in == nullptr) return -1;
  const std::string_view text(key_in, ::strnlen(key_in, QOR_KEY_IN_MAX + 1));
  for (const auto& k : kKeyIns) {
    if (!text.starts_with(k.prefix)) continue;
    if (text.size() > QOR_KEY_IN_MAX) {
      qor_status ignored = QOR_S_SUCCESS;
      QORshow_error_code(QOR_E_KEY_IN_TOO_LONG, &ignored);
      return -1;
    }
    const std::string_view arg = text.substr(std::strlen(k.prefix));
    command_rec c;
    std::memcpy(static_cast<void*>(&c), record, sizeof c);
    std::memcpy(c.text, arg.data(), arg.size());
    c.text[arg.size()] = '\0';
    c.number = k.command.number;
    c.cmd_class = COMMAND_CLASS_KEY_IN;
    c.zero = 0;
    std::memset(c.task_id, 0, sizeof c.task_id);
    std::memcpy(c.task_id, QOR_TASK_ID, std::strlen(QOR_TASK_ID) + 1);
    c.type = COMMAND_REC_TYPE;
    c.length = static_cast<std::int16_t>(COMMAND_REC_HEADER + arg.size());
    c.dest_task[0] = '\0';
    c.one = 1;
    std::memcpy(record, &c, sizeof c);
    return 0;
  }
  return -1;
}

void QORcheck_command_allowed(std::int32_t number, qor_status* status) {
  const command_entry* e = find_command(number);
  if (e == nullptr) e = find_key_in(number);
  *status = e != nullptr ? test(e->test) : QOR_S_SUCCESS;
}

const char* QORcommand_help_key(std::int32_t number) {
  const command_entry* e = find_command(number);
  if (e == nullptr) e = find_key_in(number);
  return e != nullptr ? e->help : nullptr;
}

void QORset_command_help(std::int32_t number, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (const char* key = QORcommand_help_key(number)) QORset_help_topic(key, status);
}

void QORdispatch_command(command_rec* cmd, int* result, qor_status* status) {
  *status = QOR_S_SUCCESS;
  *result = CMD_DONE;
  if (!allowed(cmd->number, status)) return;
  qor_status help = QOR_S_SUCCESS;
  QORset_command_help(cmd->number, &help);
  const command_entry* e = find_command(cmd->number);
  if (e == nullptr) return;  // key-in numbers and unknown numbers: nothing runs
  // The control-point command reads point names the host would otherwise
  // take as its own key-ins.
  const bool bracket = e->number == CMD_DEFINE_CS_FROM_CONTROL_POINTS;
  if (bracket) send_host_key_in("set parseall off");
  if (e->handler != nullptr) *result = e->handler(cmd, status);
  if (bracket) {
    send_host_key_in("set parseall on");
    QORclear_command_field();
    QORclear_info_field();
  }
}

void QORdispatch_point_key_in(command_rec* cmd, int* result, qor_status* status) {
  *status = QOR_S_SUCCESS;
  *result = CMD_DONE;
  if (!allowed(cmd->number, status)) return;
  if (const command_entry* e = find_key_in(cmd->number)) *result = e->handler(cmd, status);
}
