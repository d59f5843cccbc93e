/*  Configuration folders, environment lookups and the help-topic hook.
 *
 *  Source: the program's own services.
 *  Deviations: the folder separator is '/'. QORDIR longer than
 *    QOR_QORDIR_MAX is refused with QOR_E_QORDIR_TOO_LONG rather than
 *    producing paths that overflow their buffers; environment values are
 *    copied only when they fit the caller's buffer.
 *  Domain: paths of at most QOR_PATH_MAX bytes with their terminator.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/services.h"

namespace {

// Reads QORDIR into value (QOR_ENV_MAX bytes); the status says why not.
bool read_qordir(char* value, qor_status* status) {
  qor_status st = QOR_S_SUCCESS;
  QORget_env_var("QORDIR", value, QOR_ENV_MAX, &st);
  if (!qor_ok(st)) {
    const char* raw = std::getenv("QORDIR");
    *status = (raw != nullptr && *raw != '\0') ? QOR_E_QORDIR_TOO_LONG : QOR_E_NO_QORDIR;
    return false;
  }
  if (std::strlen(value) > QOR_QORDIR_MAX) {
    *status = QOR_E_QORDIR_TOO_LONG;
    return false;
  }
  return true;
}

}  // namespace

void QORget_env_var(const char* name, char* dest, std::size_t dest_size, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const char* value = name != nullptr ? std::getenv(name) : nullptr;
  if (value == nullptr || *value == '\0') {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  char buf[QOR_ENV_MAX];
  const std::size_t len = std::strlen(value);
  if (len >= sizeof buf || dest == nullptr || len >= dest_size) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  std::memcpy(buf, value, len + 1);
  std::memcpy(dest, buf, len + 1);
}

void QORget_cfg_dir(char* buffer, qor_status* status) {
  *status = QOR_S_SUCCESS;
  char dir[QOR_ENV_MAX];
  if (!read_qordir(dir, status)) return;
  const std::string cfg = std::string(dir) + "/cfg/";  // fits: QORDIR is at most QOR_QORDIR_MAX
  std::memcpy(buffer, cfg.c_str(), cfg.size() + 1);
}

void QORget_pf_dir(char* buffer, qor_status* status) {
  char cfg[QOR_PATH_MAX];
  QORget_cfg_dir(cfg, status);
  if (!qor_ok(*status)) return;
  const std::string pf = std::string(cfg) + "pf/";
  std::memcpy(buffer, pf.c_str(), pf.size() + 1);
}

bool QORget_pf_path(const char* file, std::string* path, qor_status* status) {
  char dir[QOR_PATH_MAX];
  QORget_pf_dir(dir, status);
  if (!qor_ok(*status)) return false;
  *path = std::string(dir) + file;
  return true;
}

void QORset_help_topic(const char*, qor_status* status) { *status = QOR_S_SUCCESS; }
