/*  Helpers shared by the dispatchers, readouts and key-ins (command_io.h).
 *
 *  Source: the program's own command layer.
 */
#include "shell/command_io.h"

#include <algorithm>
#include <cstring>

#include "model/coord_text.h"
#include "model/live_records.h"
#include "platform/host/host.h"
#include "qor/status_shell.h"
#include "services/services.h"

namespace qor_cmd {

bool live_ok(bool secondary, qor_status* status) {
  const bool ok = QORprimary != nullptr &&
                  (!secondary || (QORsecondary != nullptr && QORp_to_s_dt != nullptr));
  // Written only on refusal; on success the caller's status keeps its earlier value.
  if (!ok) *status = QOR_E_NO_LIVE_DEFINITION;
  return ok;
}

void take_arriving(command_rec* caller, const void* arriving) {
  const int n = rec_get_i16(arriving, INPUT_REC_LEN_OFFSET);
  // A length of zero or less copies the whole record, so arriving must then have that many
  // readable bytes. A five-character argument gives length 65, which covers the text at 56 to 60
  // and its terminator at 61; the caller's bytes from 65 on stay as they were.
  const std::size_t bytes =
      n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof *caller) : sizeof *caller;
  std::memcpy(static_cast<void*>(caller), arriving, bytes);
}

int wait_for_text(command_rec* cmd, std::string& text) {
  for (;;) {
    // Zeroed on every pass, so nothing from a rejected input carries over.
    input_rec in{};
    const int kind = host_wait_command_input(&in, 0, nullptr);
    switch (kind) {
      case INPUT_KEY_IN: {
        const char* typed = reinterpret_cast<const char*>(in.bytes + INPUT_REC_TEXT_OFFSET);
        // The bound ends the text at the record's last byte when no terminator is found.
        text.assign(typed, ::strnlen(typed, sizeof in.bytes - INPUT_REC_TEXT_OFFSET));
        QORclear_prompt_field();
        return INPUT_KEY_IN;
      }
      case INPUT_RESET:
      case INPUT_COMMAND:
        QORclear_command_field();
        QORclear_prompt_field();
        // After a reset the caller's record is unchanged.
        if (kind == INPUT_COMMAND) take_arriving(cmd, in.bytes);
        return kind;
      default:
        show_status(QOR_E_UNEXPECTED_INPUT);
        break;
    }
  }
}

command_rec command_of(const input_rec& in) {
  command_rec c;
  static_assert(sizeof c == sizeof in.bytes);
  std::memcpy(static_cast<void*>(&c), in.bytes, sizeof c);
  return c;
}

bool is_own_key_in(const void* record) {
  const auto* p = static_cast<const unsigned char*>(record);
  // The comparison takes in the terminator, seven bytes in all, so a longer id such as "QOR1321"
  // does not match.
  return rec_get_i32(p, offsetof(command_rec, cmd_class)) == COMMAND_CLASS_KEY_IN &&
         std::memcmp(p + offsetof(command_rec, task_id), QOR_TASK_ID,
                     std::strlen(QOR_TASK_ID) + 1) == 0;
}

point_rec design_point_of(const void* record) {
  const double x = rec_get_i32(record, INPUT_REC_POINT_OFFSET);
  const double y = rec_get_i32(record, INPUT_REC_POINT_OFFSET + 4);
  // In a 2-D file the bytes at 64 are not read at all.
  const double z = QORis_3d_design() ? rec_get_i32(record, INPUT_REC_POINT_OFFSET + 8) : 0;
  return {x, y, z};
}

void show_result(const char* text) {
  qor_status st = QOR_S_SUCCESS;
  QORshow_info_text(text, &st);
  if (!qor_ok(st)) show_failure(QOR_E_RESULT_TOO_LONG);
}

void show_failure(qor_status status) {
  QORclear_info_field();
  show_status(status);
}

void show_status(qor_status status) {
  // A failure to display the status is dropped here and does not reach the caller.
  qor_status ignored = QOR_S_SUCCESS;
  QORshow_error_code(status, &ignored);
}

}  // namespace qor_cmd
