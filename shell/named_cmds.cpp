/*  The save and recall commands: the primary and secondary coordinate
 *  systems, the datum transformation, the working and paper units by name,
 *  and the archives (storage/named_defs.h, storage/archive.h).
 *
 *  Every command: its title in field 3; the name from its argument text or,
 *  when that is empty, typed at the prompt in field 4 (a reset ends the
 *  command with INPUT_RESET, another command with INPUT_COMMAND so the input
 *  loop runs it; any other input shows 0x8848092 and the wait goes on);
 *  the operation; fields 4 and 3 cleared at the end (the working-units save
 *  clears field 1 too).
 *  What is shown: a save's success in field 1 once the commit succeeded,
 *  else its first failure in field 6; a recall's failure in field 6 (the
 *  working-units recall shows its success in field 1); an archive's status
 *  in field 1 on success, in field 6 on failure.
 *
 *  Source: the program's own command layer.
 *  Deviations:
 *    - A command that arrives at the name prompt ends the handler with
 *      INPUT_COMMAND (it was shown as unexpected input and lost).
 *    - A save's success is shown only after its commit succeeded; a failed
 *      commit is shown in field 6 alone.
 *    - Of a failure and a failing close, the first failure is shown.
 *  Domain: one thread; the name prompt's wait may see the live records
 *    reloaded; each operation reads them when it runs.
 */
#include <cstring>
#include <string>

#include "model/live_records.h"
#include "platform/host/host.h"
#include "qor/status_named.h"
#include "services/services.h"
#include "shell/command_io.h"
#include "shell/commands.h"
#include "storage/archive.h"
#include "storage/named_defs.h"

namespace {

using namespace qor_cmd;

enum class shows : std::uint8_t { save, recall, recall_info, archive };

struct named_command {
  qor_status title;
  qor_status prompt;
  shows what;
  bool clears_info;  // the working-units save clears field 1 at its end
};

// The argument text, bounded by the record.
std::string argument_of(const command_rec* cmd) {
  return std::string(cmd->text, ::strnlen(cmd->text, sizeof cmd->text));
}

void show_result_of(shows what, const qor_named_result& r) {
  qor_status ignored = QOR_S_SUCCESS;
  const qor_status failure = !qor_ok(r.status) ? r.status : r.close;
  if (!qor_ok(failure)) {
    show_status(failure);
    return;
  }
  if (what == shows::save || what == shows::recall_info || what == shows::archive)
    QORshow_info_code(r.status, &ignored);
  else if (qor_warning(r.status))
    show_status(r.status);
}

// The common front and end around op, which runs with the name.
template <class Op>
int run_named(command_rec* cmd, const named_command& c, qor_status* status, Op op) {
  *status = QOR_S_SUCCESS;
  qor_status ignored = QOR_S_SUCCESS;
  QORshow_command_code(c.title, &ignored);
  std::string name = argument_of(cmd);
  if (name.empty()) {
    QORshow_prompt_code(c.prompt, &ignored);
    const int got = wait_for_text(cmd, name);
    if (got != INPUT_KEY_IN) {
      if (c.clears_info) QORclear_info_field();
      return got;
    }
  }
  qor_named_result r;
  op(name.c_str(), &r);
  show_result_of(c.what, r);
  *status = !qor_ok(r.status) ? r.status : r.close;
  QORclear_prompt_field();
  QORclear_command_field();
  if (c.clears_info) QORclear_info_field();
  return CMD_DONE;
}

// An archive operation as a named operation: its one status, no close.
template <void (*Op)(const char*, qor_status*)>
void archive_op(const char* path, qor_named_result* r) {
  *r = {};
  Op(path, &r->status);
}

constexpr named_command kSavePrimary{QOR_T_SAVE_PRIMARY, QOR_T_PROMPT_CS_NAME, shows::save,
                                     false};
constexpr named_command kSaveSecondary{QOR_T_SAVE_SECONDARY, QOR_T_PROMPT_CS_NAME, shows::save,
                                       false};
constexpr named_command kRecallSecondary{QOR_T_RECALL_SECONDARY, QOR_T_PROMPT_CS_NAME,
                                         shows::recall, false};
constexpr named_command kRecallPrimary{QOR_T_RECALL_PRIMARY, QOR_T_PROMPT_CS_NAME, shows::recall,
                                       false};
constexpr named_command kSaveWu{QOR_T_SAVE_WU, QOR_T_PROMPT_WU_NAME, shows::save, true};
constexpr named_command kRecallWu{QOR_T_RECALL_WU, QOR_T_PROMPT_WU_NAME, shows::recall_info,
                                  false};
constexpr named_command kSavePu{QOR_T_SAVE_PU, QOR_T_PROMPT_PU_NAME, shows::save, false};
constexpr named_command kRecallPu{QOR_T_RECALL_PU, QOR_T_PROMPT_PU_NAME, shows::recall, false};
constexpr named_command kSaveArchive{QOR_T_SAVE_ARCHIVE, QOR_T_PROMPT_ARCHIVE, shows::archive,
                                     false};
constexpr named_command kRecallArchive{QOR_T_RECALL_ARCHIVE, QOR_T_PROMPT_ARCHIVE,
                                       shows::archive, false};
constexpr named_command kSaveDt{QOR_T_SAVE_DT, QOR_T_PROMPT_DT_NAME, shows::save, false};
constexpr named_command kRecallDt{QOR_T_RECALL_DT, QOR_T_PROMPT_DT_NAME, shows::recall, false};

}  // namespace

int QORcmd_save_primary_cs(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kSavePrimary, status, [](const char* name, qor_named_result* r) {
    QORsave_named_cs(name, QORprimary, r);
  });
}

int QORcmd_save_secondary_cs(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kSaveSecondary, status, [](const char* name, qor_named_result* r) {
    QORsave_named_cs(name, QORsecondary, r);
  });
}

int QORcmd_recall_secondary_cs(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kRecallSecondary, status, QORrecall_named_secondary);
}

int QORcmd_save_dt(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kSaveDt, status, QORsave_named_dt);
}

int QORcmd_recall_dt(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kRecallDt, status, QORrecall_named_dt);
}

int QORcmd_recall_primary_cs(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kRecallPrimary, status, QORrecall_named_primary);
}

int QORcmd_save_wu(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kSaveWu, status, QORsave_named_wu);
}

int QORcmd_recall_wu(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kRecallWu, status, QORrecall_named_wu);
}

int QORcmd_save_pu(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kSavePu, status, QORsave_named_pu);
}

int QORcmd_recall_pu(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kRecallPu, status, QORrecall_named_pu);
}

int QORcmd_save_archive(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kSaveArchive, status, archive_op<QORwrite_archive>);
}

int QORcmd_recall_archive(command_rec* cmd, qor_status* status) {
  return run_named(cmd, kRecallArchive, status, archive_op<QORread_archive>);
}
