/*  Named definitions: the saves and recalls of named_defs.h.
 *
 *  Source: the program's own storage layer.
 *  Deviations:
 *    - Names over 39 characters are refused (QOR_E_NAME_LENGTH), never cut.
 *    - A recall completes and computes on copies and the live records take
 *      them over only after the last step succeeded (the datum
 *      transformation's model data before it is used, the element before the
 *      live primary changes); a failure leaves the live definitions as they
 *      were.
 *    - The close's status comes back beside the operation's, which it never
 *      replaces; a save counts as done only when its commit succeeded.
 *  Domain: one thread; the library's current file is the kind's file from
 *    the open to the close.
 */
#include "storage/named_defs.h"

#include <cstring>

#include "engine/proj_engine.h"
#include "model/live_records.h"
#include "platform/pf/pf.h"
#include "qor/status_shell.h"
#include "services/services.h"
#include "storage/cs_section.h"
#include "storage/dt_load.h"
#include "storage/dt_section.h"
#include "storage/elem_scan.h"
#include "storage/named_file.h"

namespace {

constexpr qor_named_file kFiles[] = {
    {"named_cs.pf", QOR_T_DESC_CS, QOR_E_NAMED_CS_OPEN, QOR_E_NAMED_CS_CLOSE},
    {"named_dt.pf", QOR_T_DESC_DT, QOR_E_NAMED_DT_OPEN, QOR_E_NAMED_DT_CLOSE},
    {"named_wu.pf", QOR_T_DESC_WU, QOR_E_NAMED_WU_OPEN, QOR_E_NAMED_WU_CLOSE},
    {"named_pu.pf", QOR_T_DESC_PU, QOR_E_NAMED_PU_OPEN, QOR_E_NAMED_PU_CLOSE},
};
static_assert(std::size(kFiles) == 4);

// The name and the kind's file, opened: false with result->status set when
// either fails.
bool open_named(qor_named_kind kind, const char* name, qor_pf_file& file,
                qor_named_result* result) {
  QORcheck_named_name(name, &result->status);
  if (!qor_ok(result->status)) return false;
  char path[QOR_PATH_MAX];
  QORnamed_file_path(kind, path, &result->status);
  if (!qor_ok(result->status)) return false;
  if (!file.open(path)) {
    result->status = QORnamed_file(kind).open_failure;
    return false;
  }
  return true;
}

bool live_ok(bool secondary, qor_named_result* result) {
  if (QORprimary != nullptr && QORp_to_s_dt != nullptr &&
      (!secondary || QORsecondary != nullptr))
    return true;
  result->status = QOR_E_NO_LIVE_DEFINITION;
  return false;
}

}  // namespace

const qor_named_file& QORnamed_file(qor_named_kind kind) {
  return kFiles[static_cast<std::size_t>(kind)];
}

void QORcheck_named_name(const char* name, qor_status* status) {
  const std::size_t n = name != nullptr ? ::strnlen(name, QOR_NAMED_NAME_MAX + 1) : 0;
  *status = n >= 1 && n <= QOR_NAMED_NAME_MAX ? QOR_S_SUCCESS : QOR_E_NAME_LENGTH;
}

void QORnamed_file_path(qor_named_kind kind, char* path, qor_status* status) {
  char dir[QOR_PATH_MAX];
  QORget_pf_dir(dir, status);
  if (!qor_ok(*status)) return;
  const char* file = QORnamed_file(kind).file;
  if (std::strlen(dir) + std::strlen(file) >= QOR_PATH_MAX) {
    *status = QOR_E_QORDIR_TOO_LONG;
    return;
  }
  std::strcpy(path, dir);
  std::strcat(path, file);
}

void QORsave_named(qor_named_kind kind, const char* name, const qor_named_writer& writer,
                   qor_named_result* result) {
  *result = {};
  qor_pf_file file;
  if (!open_named(kind, name, file, result)) return;
  char description[QOR_MSG_TEXT_MAX] = "";
  qor_status ignored = QOR_S_SUCCESS;
  QORget_msg_text(QORnamed_file(kind).description, description, &ignored);
  TAB7K3_PF_delete_list(name);  // an element of that name is replaced
  if (!qor_ok(TAB7K3_PF_create_elem(name, description, PF_ELEM_PARAMS))) {
    result->status = QOR_E_CREATE_ELEM;
    result->close = file.close(false, QORnamed_file(kind).close_failure);
    return;
  }
  writer(name, &result->status);
  result->close = file.close(qor_ok(result->status), QORnamed_file(kind).close_failure);
}

void QORsave_named_dt(const char* name, qor_named_result* result) {
  *result = {};
  if (!live_ok(false, result)) return;
  const dt_rec* dt = QORp_to_s_dt;
  QORsave_named(
      qor_named_kind::dt, name,
      [dt](const char* elem, qor_status* st) { QORwrite_dt_section(elem, dt, st); }, result);
}

void QORrecall_named_dt(const char* name, qor_named_result* result) {
  *result = {};
  if (!live_ok(false, result)) return;
  qor_pf_file file;
  if (!open_named(qor_named_kind::dt, name, file, result)) return;
  dt_rec dt = *QORp_to_s_dt;
  qor_status& st = result->status;
  QORread_dt_section(name, &dt, &st);
  if (qor_ok(st)) QORload_dt_model(&dt, &st);
  cs_rec prim = *QORprimary;
  if (qor_ok(st)) {
    std::memcpy(prim.dt_head, &dt, CS_DT_HEAD_SIZE);
    QORwrite_primary_cs_elem(&prim, &st);
  }
  if (qor_ok(st)) {
    *QORp_to_s_dt = dt;
    *QORprimary = prim;
  }
  result->close = file.close(false, QORnamed_file(qor_named_kind::dt).close_failure);
}

void QORsave_named_cs(const char* name, const cs_rec* cs, qor_named_result* result) {
  *result = {};
  if (cs == nullptr) {
    result->status = QOR_E_NO_LIVE_DEFINITION;
    return;
  }
  QORsave_named(
      qor_named_kind::cs, name,
      [cs](const char* elem, qor_status* st) { QORwrite_cs_section(elem, cs, st); }, result);
}

void QORrecall_named_secondary(const char* name, qor_named_result* result) {
  *result = {};
  if (!live_ok(true, result)) return;
  qor_pf_file file;
  if (!open_named(qor_named_kind::cs, name, file, result)) return;
  qor_status& st = result->status;
  cs_rec sec = *QORsecondary;
  QORread_cs_section(name, &sec, &st);
  if (qor_ok(st)) QORcalc_cs_constants(&sec, QOR_CONST_SECONDARY, &st);
  // The secondary element goes behind a 766-word primary element: an old
  // 254-word one is stored again first (the same definition).
  cs_rec prim = *QORprimary;
  bool prim_stored = false;
  if (qor_ok(st) && prim.elem_words != CS_ELEM_WORDS) {
    std::memcpy(prim.dt_head, QORp_to_s_dt, CS_DT_HEAD_SIZE);
    QORwrite_primary_cs_elem(&prim, &st);
    prim_stored = qor_ok(st);
  }
  if (qor_ok(st)) QORwrite_secondary_cs_elem(&sec, &st);
  if (prim_stored) *QORprimary = prim;
  if (qor_ok(st)) *QORsecondary = sec;
  result->close = file.close(false, QORnamed_file(qor_named_kind::cs).close_failure);
}
