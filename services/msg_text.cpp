/*  Texts of message codes: the lazy load of the program's three message
 *  files and their release.
 *
 *  Source: the program's own services, on the message library.
 *  Deviations: a text that takes arguments is given as stored (this lookup
 *    passes none, and must not let the text read any); releasing the files clears the loaded flag, so a lookup after
 *    the release loads them again instead of finding nothing.
 *  Domain: texts of at most QOR_MSG_TEXT_MAX - 1 bytes.
 */
#include <cstring>
#include <string>

#include "platform/msgfile/msgfile.h"
#include "services/services.h"
#include "services/services_internal.h"

namespace {

constexpr const char* kFiles[] = {"qorrc.msg", "qormsg.msg", "pnvtrc.msg"};

bool files_loaded = false;  // set only when all three files have loaded

}  // namespace

void QORget_msg_text(qor_status code, char* text, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!files_loaded) {
    char cfg[QOR_PATH_MAX];
    QORget_cfg_dir(cfg, status);
    if (!qor_ok(*status)) return;
    for (const char* name : kFiles) {
      const std::string path = std::string(cfg) + name;
      if (msgfile_open(path.c_str(), 0) != MSGFILE_LOADED) {
        *status = QOR_E_MSG_FILES;
        return;
      }
    }
    files_loaded = true;
  }
  char buf[QOR_MSG_TEXT_MAX];
  if (qor_services::text_without_args(buf, code) != MSGFILE_LOADED) {
    *status = QOR_E_NO_TEXT;
    return;
  }
  std::memcpy(text, buf, std::strlen(buf) + 1);
}

void QORclose_message_files(qor_status* status) {
  *status = QOR_S_SUCCESS;
  char cfg[QOR_PATH_MAX];
  QORget_cfg_dir(cfg, status);
  if (!qor_ok(*status)) return;
  for (const char* name : kFiles) msgfile_close((std::string(cfg) + name).c_str());
  files_loaded = false;
}
