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

#include <cmath>
#include <cstring>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "platform/host/host.h"
#include "qor/status_dgn.h"
#include "qor/status_units.h"
#include "platform/pf/pf.h"
#include "qor/status_shell.h"
#include "services/services.h"
#include "storage/cs_section.h"
#include "storage/dt_load.h"
#include "storage/design_backup.h"
#include "storage/dgn_header.h"
#include "storage/dt_section.h"
#include "storage/elem_scan.h"
#include "storage/live_swap.h"
#include "storage/named_file.h"
#include "storage/units.h"
#include "storage/units_dgn.h"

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

// The design units of the active design file into rec: the unit code, the
// sub-units per master and the UORs per sub-unit, and, unless rec is
// geographic or the master unit is the degree (code 0), the UORs per metre.
bool active_design_units(cs_rec* rec, qor_status* status) {
  std::int16_t code = 0;
  std::int32_t sub = 0, uor = 0;
  QORget_active_dgn_units(&code, &sub, &uor, status);
  if (!qor_ok(*status)) return false;
  rec->dgn_unit_code = code;
  rec->sub_per_master = sub;
  rec->uor_per_sub = uor;
  if (rec->cs_type == CS_TYPE_GEOGRAPHIC || code == 0) return true;
  if (sub <= 0 || uor <= 0) {
    *status = QOR_E_DGN_WORKING_UNITS;
    return false;
  }
  double f = 0.0;
  QORfind_lin_unit(UOM_BY_INDEX, &code, nullptr, &f, status);
  if (!qor_ok(*status)) return false;
  if (!(f > 0.0) || !std::isfinite(f)) {
    *status = QOR_E_DGN_UNIT_FACTOR;
    return false;
  }
  rec->uor_per_m = static_cast<double>(static_cast<std::int64_t>(sub) * uor) / f;
  return true;
}

// The host files the design file with its unit settings.
bool file_design(qor_status* status) {
  char task[16] = {};
  if (host_send_key_in(task, "file design") == 0) return true;
  *status = QOR_E_DGN_HEADER_WRITE;
  return false;
}

// After a failure: the settings and the header as the backup holds them.
void put_back(const qor_design_backup& backup, qor_status* status) {
  qor_status st = QOR_S_SUCCESS;
  QORput_design_backup(&backup, &st);
  if (!qor_ok(st)) *status = st;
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
  if (qor_ok(st)) QORstore_live_dt(&dt, &st);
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

void QORsave_named_wu(const char* name, qor_named_result* result) {
  *result = {};
  if (!live_ok(false, result)) return;
  QORsave_named(qor_named_kind::wu, name, QORwrite_wu_section, result);
}

void QORsave_named_pu(const char* name, qor_named_result* result) {
  *result = {};
  if (!live_ok(false, result)) return;
  QORsave_named(qor_named_kind::pu, name, QORwrite_pu_section, result);
}

namespace {

// The steps of the primary's recall on the copy (the exported primary).
bool recall_primary_steps(const char* name, cs_rec* prim, qor_design_backup& backup,
                          qor_status* status) {
  const std::int16_t old_type = prim->cs_type;
  QORread_cs_section(name, prim, status);
  if (!qor_ok(*status) || !active_design_units(prim, status)) return false;
  if (prim->dgn_matrix_frozen == 0) {
    QORtake_design_backup(&backup, status);
    if (!qor_ok(*status)) return false;
    QORreset_wu_for_cs_type(old_type, status);
    if (!qor_ok(*status)) return false;
    QORcalc_cs_constants(prim, QOR_CONST_PRIMARY, status);
    if (!qor_ok(*status)) return false;
  }
  std::memcpy(prim->dt_head, QORp_to_s_dt, CS_DT_HEAD_SIZE);
  QORwrite_primary_cs_elem(prim, status);
  return qor_ok(*status);
}

// The working or paper units' recall on the copy of the primary: the
// record into the host's settings, the host files the design, then the
// units into the primary, its constants and its element.
template <class Rec>
bool recall_units_steps(const Rec* rec, void (*settings)(const Rec*, qor_status*),
                        void (*apply)(const Rec*, qor_status*), qor_design_backup& backup,
                        qor_status* status) {
  QORtake_design_backup(&backup, status);
  if (!qor_ok(*status)) return false;
  settings(rec, status);
  if (!qor_ok(*status) || !file_design(status)) return false;
  apply(rec, status);
  return qor_ok(*status);
}

}  // namespace

namespace {

// The frame of the recalls that change the primary: the kind's file open;
// steps(name, copy, backup, status) on a copy of the primary while the
// exported primary names it; the copy taken over when they succeeded, else
// the backup put back.
template <class Steps>
void recall_into_primary(qor_named_kind kind, const char* name, qor_named_result* result,
                         Steps steps) {
  *result = {};
  if (!live_ok(kind == qor_named_kind::cs, result)) return;
  qor_pf_file file;
  if (!open_named(kind, name, file, result)) return;
  cs_rec* const live = QORprimary;
  cs_rec prim = *live;
  qor_design_backup backup;
  bool ok = false;
  {
    qor_live_swap swap(&prim, QORsecondary, QORp_to_s_dt);
    ok = steps(name, &prim, backup, &result->status);
  }
  if (ok)
    *live = prim;
  else
    put_back(backup, &result->status);
  result->close = file.close(false, QORnamed_file(kind).close_failure);
}

}  // namespace

void QORrecall_named_primary(const char* name, qor_named_result* result) {
  recall_into_primary(qor_named_kind::cs, name, result, recall_primary_steps);
}

void QORrecall_named_wu(const char* name, qor_named_result* result) {
  recall_into_primary(qor_named_kind::wu, name, result,
                      [](const char* elem, cs_rec* prim, qor_design_backup& backup,
                         qor_status* st) {
                        wu_rec wu{};
                        QORinit_wu_rec(&wu, st);
                        if (qor_ok(*st)) QORread_wu_section(elem, &wu, prim, st);
                        return qor_ok(*st) && recall_units_steps(&wu, QORset_wu_design_settings,
                                                                 QORapply_wu, backup, st);
                      });
}

void QORrecall_named_pu(const char* name, qor_named_result* result) {
  recall_into_primary(qor_named_kind::pu, name, result,
                      [](const char* elem, cs_rec*, qor_design_backup& backup, qor_status* st) {
                        pu_rec pu{};
                        QORinit_pu_rec(&pu, st);
                        if (qor_ok(*st)) QORread_pu_section(elem, &pu, st);
                        return qor_ok(*st) && recall_units_steps(&pu, QORset_pu_design_settings,
                                                                 QORapply_pu, backup, st);
                      });
}
