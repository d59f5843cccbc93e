/*  Archive files: the writer and the reader of archive.h.
 *
 *  Source: the program's own storage layer.
 *  Deviations:
 *    - The path holds at most 259 characters (longer ones are refused, never
 *      cut), and a path that names the active design file is refused before
 *      anything is opened.
 *    - The reader computes on copies: the primary with its working units,
 *      magnetic model, paper units and constants, the secondary with its
 *      constants, the datum transformation with its model data completed.
 *      The completion's status is kept: a model that cannot be completed
 *      (a multiple-regression model without its coefficients) fails the
 *      read instead of being used without them. The live records take the
 *      copies over only when the elements were written.
 *    - The units go into the host's settings and the design file's header
 *      in the order the values depend on (the paper units are built from
 *      the header the working units wrote), after a backup of both; when a
 *      later step fails, the backup and the old primary element (its raw
 *      bytes, or the old primary where the file held none) are put back.
 *    - The working units are stored with the map scale of the archive's
 *      paper units (the coordinate-system section does not carry it): with
 *      the copy's old scale their UORs per master unit would be wrong, and
 *      are refused when they are not a whole number.
 *    - A failing close keeps the first failure's status.
 *  Domain: one thread; the archive is the library's current file from its
 *    open to its close.
 */
#include "storage/archive.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "platform/pf/pf.h"
#include "qor/status_shell.h"
#include "storage/active_file.h"
#include "storage/cs_section.h"
#include "storage/design_backup.h"
#include "storage/dt_load.h"
#include "storage/dt_section.h"
#include "storage/elem_scan.h"
#include "storage/live_swap.h"
#include "storage/mag_section.h"
#include "storage/named_file.h"
#include "storage/pf_section.h"
#include "storage/units.h"
#include "storage/units_dgn.h"

namespace {

enum element : int { kHeader, kPrimary, kWorkingUnits, kPaperUnits, kSecondary, kDt, kMagnetic };
const char* name_of(element e) { return QOR_ARCHIVE_ELEMENTS[e][0]; }

bool geo(std::int16_t cs_type) {
  return cs_type == CS_TYPE_GEOCENTRIC || cs_type == CS_TYPE_GEOGRAPHIC;
}

bool live_ok(qor_status* status) {
  if (QORprimary != nullptr && QORsecondary != nullptr && QORp_to_s_dt != nullptr) return true;
  *status = QOR_E_NO_LIVE_DEFINITION;
  return false;
}

// The same file as the active design file (both exist and are one inode).
bool is_active_design(const char* path) {
  char design[QOR_ACTIVE_FILE_SIZE];
  qor_status st = QOR_S_SUCCESS;
  QORget_active_file(design, &st);
  if (!qor_ok(st) || design[0] == '\0') return false;
  struct stat a, d;
  return ::stat(path, &a) == 0 && ::stat(design, &d) == 0 && a.st_dev == d.st_dev &&
         a.st_ino == d.st_ino;
}

bool path_ok(const char* path, qor_status* status) {
  const std::size_t n = path != nullptr ? ::strnlen(path, QOR_ARCHIVE_PATH_MAX + 1) : 0;
  if (n == 0) *status = QOR_E_NAME_LENGTH;
  else if (n > QOR_ARCHIVE_PATH_MAX) *status = QOR_E_ARCHIVE_PATH_LONG;
  else if (is_active_design(path)) *status = QOR_E_ARCHIVE_IS_DESIGN;
  else return true;
  return false;
}

// One element: created, then written by its section writer.
template <class Writer>
bool write_element(element e, Writer writer, qor_status* status) {
  if (!qor_ok(TAB7K3_PF_create_elem(name_of(e), QOR_ARCHIVE_ELEMENTS[e][1], PF_ELEM_PARAMS))) {
    *status = QOR_E_CREATE_ELEM;
    return false;
  }
  writer(name_of(e), status);
  return qor_ok(*status);
}

bool write_elements(qor_status* status) {
  const cs_rec* prim = QORprimary;
  const cs_rec* sec = QORsecondary;
  const dt_rec* dt = QORp_to_s_dt;
  *status = QOR_S_SUCCESS;
  return write_element(
             kHeader,
             [](const char* elem, qor_status* st) {
               if (QORadd_platform_keys(elem, QOR_ARCHIVE_PLATFORM, st)) *st = QOR_S_SUCCESS;
             },
             status) &&
         write_element(
             kPrimary, [prim](const char* elem, qor_status* st) { QORwrite_cs_section(elem, prim, st); },
             status) &&
         write_element(kWorkingUnits, QORwrite_wu_section, status) &&
         (geo(prim->cs_type) || write_element(kPaperUnits, QORwrite_pu_section, status)) &&
         write_element(
             kSecondary, [sec](const char* elem, qor_status* st) { QORwrite_cs_section(elem, sec, st); },
             status) &&
         (dt->model == DT_NONE ||
          write_element(
              kDt, [dt](const char* elem, qor_status* st) { QORwrite_dt_section(elem, dt, st); },
              status)) &&
         (prim->mag_model == 0 ||
          write_element(
              kMagnetic,
              [prim](const char* elem, qor_status* st) { QORwrite_mag_section(elem, prim, st); },
              status));
}

// What the reader builds before it is taken over.
struct archive_copies {
  cs_rec prim, sec;
  dt_rec dt;
  wu_rec wu{};
  pu_rec pu{};
  bool sec_read = false, dt_read = false;
  bool prim_stored = false;  // the primary's element was written
  cs_elem old_first{};       // the design file's first 766-word type-56 element, raw
  bool had_first = false;
};

// The map scale the archive keeps with its paper units, into the primary
// copy before its working units are stored: their UORs per master unit are
// worked out with the primary's map scale, which the coordinate-system
// section does not carry.
void take_map_scale(cs_rec* prim) {
  if (geo(prim->cs_type)) return;
  double denominator = 0.0;
  qor_status st = QOR_S_SUCCESS;
  QORget_pf_f64(name_of(kPaperUnits), "map_scale_v", &denominator, &st);
  if (qor_ok(st) && denominator > 0.0 && std::isfinite(denominator))
    prim->map_scale = 1.0 / denominator;
}

// The raw first element of the design file, to put back byte for byte when
// a later write fails (only a 766-word element is replaced in place).
void keep_first_element(archive_copies& c) {
  char design[QOR_ACTIVE_FILE_SIZE];
  qor_status st = QOR_S_SUCCESS;
  QORget_active_file(design, &st);
  if (!qor_ok(st)) return;
  QORfind_primary_elem(design, c.old_first.bytes, nullptr, nullptr, &st);
  c.had_first = qor_ok(st) && (c.old_first.bytes[2] | c.old_first.bytes[3] << 8) == CS_ELEM_WORDS;
}

// The reader's steps on the copies, while the exported words point at them:
// the sections, the completion of the datum transformation, then (after the
// backup) the units into the host and the header, the constants and the
// elements. False at the first failure.
bool read_and_store(archive_copies& c, const dt_rec& live_dt, qor_design_backup& backup,
                    qor_status* status) {
  QORinit_wu_rec(&c.wu, status);
  if (!qor_ok(*status)) return false;
  QORread_cs_section(name_of(kPrimary), &c.prim, status);
  if (!qor_ok(*status)) return false;
  qor_status st = QOR_S_SUCCESS;
  QORread_cs_section(name_of(kSecondary), &c.sec, &st);
  c.sec_read = qor_ok(st);
  QORread_dt_section(name_of(kDt), &c.dt, &st);
  c.dt_read = qor_ok(st);
  if (!c.dt_read) c.dt = live_dt;  // the reader changes its record step by step
  QORread_wu_section(name_of(kWorkingUnits), &c.wu, &c.prim, status);
  if (!qor_ok(*status)) return false;
  QORread_mag_section(name_of(kMagnetic), &c.prim, status);
  if (!qor_ok(*status)) return false;
  if (c.dt_read) {
    QORload_dt_model(&c.dt, status);
    if (!qor_ok(*status)) return false;
  }
  std::memcpy(c.prim.dt_head, &c.dt, CS_DT_HEAD_SIZE);

  QORtake_design_backup(&backup, status);
  if (!qor_ok(*status)) return false;
  take_map_scale(&c.prim);
  QORstore_wu_units(&c.wu, QOR_UNITS_INTO_PRIMARY, status);
  if (!qor_ok(*status)) return false;
  if (!geo(c.prim.cs_type)) {
    QORinit_pu_rec(&c.pu, status);
    if (!qor_ok(*status)) return false;
    QORread_pu_section(name_of(kPaperUnits), &c.pu, &st);
    if (qor_ok(st)) {
      QORstore_pu_units(&c.pu, QOR_UNITS_INTO_PRIMARY, status);
      if (!qor_ok(*status)) return false;
    }
  }
  if (c.sec_read) {
    QORcalc_cs_constants(&c.sec, QOR_CONST_SECONDARY, status);
    if (!qor_ok(*status)) return false;
  }
  QORcalc_cs_constants(&c.prim, QOR_CONST_PRIMARY, status);
  if (!qor_ok(*status)) return false;
  keep_first_element(c);
  QORwrite_primary_cs_elem(&c.prim, status);
  if (!qor_ok(*status)) return false;
  c.prim_stored = true;
  if (c.sec_read) QORwrite_secondary_cs_elem(&c.sec, status);
  return qor_ok(*status);
}

void read_archive(qor_status* status) {
  cs_rec* const prim = QORprimary;
  cs_rec* const sec = QORsecondary;
  dt_rec* const dt = QORp_to_s_dt;
  archive_copies c{*prim, *sec, *dt};
  qor_design_backup backup;
  bool ok = false;
  {
    qor_live_swap swap(&c.prim, &c.sec, &c.dt);
    ok = read_and_store(c, *dt, backup, status);
  }
  if (ok) {
    *prim = c.prim;
    if (c.sec_read) *sec = c.sec;
    if (c.dt_read) *dt = c.dt;
    return;
  }
  // Put back what was written: the old primary's element (the live
  // records are the old ones again), the settings and the header.
  qor_status back = QOR_S_SUCCESS;
  if (c.prim_stored && c.had_first) {
    QORplace_primary_elem(&c.old_first, nullptr, &back);
  } else if (c.prim_stored) {
    cs_rec old = *prim;  // there was no element to put back: the old primary is stored
    QORwrite_primary_cs_elem(&old, &back);
  }
  qor_status restored = QOR_S_SUCCESS;
  QORput_design_backup(&backup, &restored);
  if (!qor_ok(back) || !qor_ok(restored)) *status = QOR_E_NOT_PUT_BACK;
}

}  // namespace

void QORwrite_archive(const char* path, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!live_ok(status) || !path_ok(path, status)) return;
  qor_pf_file file;
  if (!file.open(path)) {
    *status = QOR_E_ARCHIVE_OPEN;
    return;
  }
  if (!file.created())
    for (const auto& e : QOR_ARCHIVE_ELEMENTS) TAB7K3_PF_delete_list(e[0]);
  std::int32_t access = 0;
  if (!qor_ok(TAB7K3_PF_inq_file_access(&access)))
    *status = QOR_E_ARCHIVE_OPEN;
  else if (access != 1)
    *status = QOR_E_ARCHIVE_READ_ONLY;
  else
    write_elements(status);
  const qor_status closed = file.close(qor_ok(*status), QOR_E_ARCHIVE_CLOSE);
  if (qor_ok(*status) && !qor_ok(closed)) *status = closed;
}

void QORread_archive(const char* path, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!live_ok(status) || !path_ok(path, status)) return;
  qor_pf_file file;
  if (!file.open(path) || file.created()) {  // a reader never makes a file
    *status = QOR_E_ARCHIVE_OPEN;
    return;
  }
  read_archive(status);
  const qor_status closed = file.close(false, QOR_E_ARCHIVE_CLOSE);
  if (qor_ok(*status) && !qor_ok(closed)) *status = closed;
}
