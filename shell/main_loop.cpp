/*  Start-up, the host input loop, shut-down and the host's hooks.
 *
 *  Source: the program's own shell.
 *  Deviations: a QORDIR too long for the paths built from it stops the
 *    start-up like a missing one (its own standard-error line and field-6
 *    text). When the
 *    host cannot supply DGNNAM the name is not used: start-up stops with
 *    QOR_E_NO_DGNNAM where the definitions would be loaded, and the
 *    new-design hook shows that code in field 6. The exit hook and the
 *    shut-down remove the names of a pid-named set of shared records.
 *  Domain: one thread; hooks run only inside host waits.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/orv.h"
#include "platform/forms/forms_console.h"
#include "platform/host/host.h"
#include "platform/pf/pf.h"
#include "shell/command_io.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "storage/live_load.h"
#include "storage/shared_records.h"

namespace {

constexpr int kDesignNameWords = 130;  // 260 bytes

// Reads DGNNAM into a 260-byte buffer; false when the host cannot supply it.
bool read_design_name(char* name, std::int16_t* host_status) {
  std::memset(name, 0, QOR_PATH_MAX);
  host_get_tcb_var("DGNNAM", kDesignNameWords, name, host_status);
  const bool ok = *host_status == 0 && name[0] != '\0' &&
                  std::memchr(name, '\0', QOR_PATH_MAX) != nullptr;
  if (!ok) name[0] = '\0';
  return ok;
}

}  // namespace

bool QORstart_up(qor_main_state* st) {
  std::memset(st, 0, sizeof *st);
  qor_status ignored = QOR_S_SUCCESS;

  // 1-3: attach, the active design file.
  st->status = QOR_S_SUCCESS;
  st->host_word = host_attach(1, "", "", "TULM>", 0, 1, 1);
  st->have_design_name = read_design_name(st->design_name, &st->host_word);

  // 4: the banner; this first lookup loads the message files.
  char text[QOR_MSG_TEXT_MAX];
  QORget_msg_text(QOR_T_BANNER, text, &st->status);
  if (qor_ok(st->status)) QORshow_info_text(text, &ignored);

  // 5-6: task id, installation folder.
  host_set_task_id("QOR132");
  QORget_env_var("QORDIR", st->qordir, sizeof st->qordir, &ignored);
  if (!qor_ok(ignored)) {
    const char* raw = std::getenv("QORDIR");
    if (raw == nullptr || *raw == '\0') {
      std::fputs("QOR: QORDIR environment variable is not defined\n", stderr);
      QORshow_error_text("QOR: Error / QORDIR is not defined", &ignored);
      return false;
    }
  }
  if (!qor_ok(ignored) || std::strlen(st->qordir) > QOR_QORDIR_MAX) {
    std::fputs("QOR: QORDIR environment variable is too long\n", stderr);
    QORshow_error_text("QOR: Error / QORDIR is too long", &ignored);
    st->status = QOR_E_QORDIR_TOO_LONG;
    return false;
  }

  // 7-9: the common runtime library with the family message file.
  ORVset_app_num(ORV_APP_NUM_QOR);
  static constexpr char kFamilyFile[] = "/cfg/orvdpmsg.msg";
  static_assert(QOR_QORDIR_MAX + sizeof kFamilyFile <= ORV_PATH_SLOT,
                "the family message file's path fits its slot");
  char orv_paths[1][ORV_PATH_SLOT] = {};
  const std::string family = std::string(st->qordir) + kFamilyFile;
  std::memcpy(orv_paths[0], family.c_str(), family.size() + 1);
  ORVinit(0, orv_paths, 1, &st->status);
  if (st->status != ORV_S_SUCCESS && st->status != ORV_S_NO_SCHEMA) return false;
  ORVclear_msg_stack();

  // 10: the display start beside the host; window input wakes the waits in any case.
  const std::string app_folder = std::string(st->qordir) + "/";
  ORVinit_display(app_folder.c_str(), nullptr, ORV_DISPLAY_HOST, nullptr, &st->status);
  host_set_input_wake_mask(255);
  if (st->status != ORV_S_SUCCESS) return false;

  // 11: the parameter-file library; its result is not examined.
  TAB7K3_PF_init();

  // 12: the message files must load.
  QORget_msg_text(QOR_S_SUCCESS, text, &st->status);
  if (!qor_ok(st->status)) {
    std::fputs("QOR:  Error initializing message system\n", stderr);
    QORshow_error_text("QOR: Message System ERROR", &ignored);
    return false;
  }

  // 13: the shared records and, when this process made them, the load of
  // the definitions; both need the active design file's name.
  if (st->have_design_name)
    QORinit_definitions(st->design_name, &st->status);
  else
    st->status = QOR_E_NO_DGNNAM;

  // 14-15: the banner goes; a failure or notice is reported.
  QORclear_info_field();
  if (st->status != QOR_S_SUCCESS) {
    qor_status shown = QOR_S_SUCCESS;
    QORreport_error(nullptr, st->status, &shown);
    if (!qor_ok(st->status)) return false;
  }

  // 16: the command table.
  char cfg[QOR_PATH_MAX];
  qor_status cfg_status = QOR_S_SUCCESS;
  QORget_cfg_dir(cfg, &cfg_status);
  if (qor_ok(cfg_status)) host_load_command_table((std::string(cfg) + "qorcmds.rsc").c_str());

  // 17-20: hooks and input.
  host_set_exit_handler(QORon_host_exit);
  host_set_new_design_handler(QORon_new_design);
  host_set_command_class_mask(nullptr, 0, 0);
  st->class_mask[0] = 0x02000002u;  // classes 2 and 26
  st->class_mask[1] = 0x00020000u;  // class 50
  host_set_command_class_mask(nullptr, st->class_mask[0], st->class_mask[1]);
  host_enable_input_delivery();

  // 21: the coordinate key-ins.
  host_set_key_in_filter(QORfilter_key_in);
  return true;
}

int QORserve_input(qor_main_state* st) {
  const int kind = host_wait_top_level_input(&st->record, st->sender, QORon_idle);
  st->result = kind;
  qor_status ignored = QOR_S_SUCCESS;
  switch (kind) {
    case INPUT_COMMAND: {
      command_rec cmd = qor_cmd::command_of(st->record);
      if (cmd.cmd_class == COMMAND_CLASS_KEY_IN) {
        // A coordinate key-in converted by the program's filter.
        host_start_command();
        QORdispatch_point_key_in(&cmd, &st->result, &ignored);
        std::memcpy(st->record.bytes, &cmd, sizeof cmd);
        if (st->result == INPUT_DATA_POINT) {
          // The point goes back to whoever sent the key-in.
          char* dest = reinterpret_cast<char*>(st->record.bytes + DP_OFF_DEST);
          std::memset(dest, 0, COMMAND_TASK_SIZE);
          if (std::memcmp(st->sender, "USER", 5) != 0)  // with its terminator
            std::memcpy(dest, st->sender, ::strnlen(st->sender, COMMAND_TASK_SIZE - 1));
          host_end_command(st->sender);
          host_queue_input(st->record.bytes, DATA_POINT_REC_SIZE);
        } else {
          host_end_command(st->sender);
          // Another command arrived at the key-in's prompt: it runs next.
          if (st->result == INPUT_COMMAND)
            host_queue_input(st->record.bytes, rec_get_i16(st->record.bytes, 2));
        }
      } else {
        host_begin_command(st->sender);
        QORdispatch_command(&cmd, &st->result, &ignored);
        std::memcpy(st->record.bytes, &cmd, sizeof cmd);
        host_finish_command(st->result, st->record.bytes);
      }
      break;
    }
    case INPUT_OTHER:
      QORshow_error_code(QOR_E_UNEXPECTED_INPUT, &ignored);
      break;
    default:
      break;
  }
  return kind;
}

void QORshut_down(qor_main_state* st) {
  qor_status ignored = QOR_S_SUCCESS;
  if (!qor_ok(st->status)) QORshow_error_code(st->status, &ignored);
  QORclose_message_files(&ignored);
  QORrelease_definitions(&ignored);
  QORremove_private_records();
  // A value above 22: a normal end. The library runs its exit handlers,
  // shows its message stack and unloads its message file.
  ORVexit_handler(23);
  host_end_input();
  host_detach(st->host_word);
}

void QORmain() {
  static qor_main_state st;
  if (!QORstart_up(&st)) {
    QORshut_down(&st);
    std::exit(0);
  }
  for (;;) QORserve_input(&st);
}

// The process ends at once; only the names of a pid-named set of shared
// records go first, as nothing else would remove them.
int QORon_host_exit() {
  QORremove_private_records();
  std::_Exit(0);
}

int QORon_new_design() {
  char name[QOR_PATH_MAX];
  std::int16_t host = 0;
  qor_status st = QOR_S_SUCCESS, ignored = QOR_S_SUCCESS;
  if (!read_design_name(name, &host))
    st = QOR_E_NO_DGNNAM;
  else
    QORload_definitions(name, &st);
  if (st != QOR_S_SUCCESS) QORshow_error_code(st, &ignored);
  return 0;
}

// Removes and dispatches every pending window message (the user's actions
// on the forms, which the forms library applies and notifies).
int QORon_idle() {
  window_msg msg{};
  while (host_peek_window_message(&msg, 1) != 0) forms_dispatch_message(&msg);
  return INPUT_IDLE;
}
