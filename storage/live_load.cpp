/*  The load of the live definitions (invariants in live_load.h).
 *
 *  Source: the program's own storage layer.
 *  Deviations: the load builds local records and publishes them only when
 *    every step succeeded; a failed load keeps the previous set and empties
 *    the active-file record; a datum-model completion that fails keeps the
 *    definitions with the notice QOR_W_DT_MODEL instead of ending the load;
 *    a 766-word secondary that does not convert is still replaced by a copy
 *    of the primary, with the notice QOR_W_SEC_FROM_PRIMARY instead of
 *    plain success; a set found at start-up is loaded unless its
 *    active-file record names this design file; the seed-file path and the
 *    design-file name must fit their 260 bytes (refused, never cut); a seed
 *    file's notice wins over the units notice of its own element, which
 *    compares the seed's stored units with the design file's; a primary
 *    from a seed file, or one whose design file's units changed since it
 *    was stored, gets its design mapping built for the design file's units
 *    (its stored one scales design coordinates by the old units).
 */
#include "storage/live_load.h"

#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/proj_engine.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "platform/pf/pf.h"
#include "services/services.h"
#include "storage/active_file.h"
#include "storage/cs_elem.h"
#include "storage/dgn_header.h"
#include "storage/dt_load.h"
#include "storage/elem_scan.h"
#include "storage/live_swap.h"
#include "storage/shared_records.h"

namespace {

bool g_mapped = false;         // the first attempt to map was made
bool g_created = false;        // this process made the records
qor_status g_map_status = QOR_S_SUCCESS;
bool g_units_loaded = false;   // the units tables were read in this process

// The seed file for a design: its folder (TULM_SEED_FILE_DIR, the file name
// appended with no separator, else the configuration folder) and its name
// by the design's dimension and master unit.
qor_status seed_path(const dgn_hdr_info& hdr, std::int16_t unit_code, char* path) {
  const char* name = hdr.is_3d != 0 ? (unit_code != 0 ? "seedz.prj" : "seedz.npj")
                                    : (unit_code != 0 ? "seed.prj" : "seed.npj");
  char folder[QOR_ENV_MAX];
  qor_status st = QOR_S_SUCCESS;
  QORget_env_var("TULM_SEED_FILE_DIR", folder, sizeof folder, &st);
  if (!qor_ok(st)) {
    const char* raw = std::getenv("TULM_SEED_FILE_DIR");
    if (raw != nullptr && *raw != '\0') return QOR_E_SEED_PATH_LONG;
    QORget_cfg_dir(folder, &st);
    if (!qor_ok(st)) return st;
  }
  if (std::strlen(folder) + std::strlen(name) >= QOR_PATH_MAX) return QOR_E_SEED_PATH_LONG;
  std::strcpy(path, folder);
  std::strcat(path, name);
  return QOR_S_SUCCESS;
}

// The first notice of the list, else success.
qor_status first_notice(std::initializer_list<qor_status> in_order) {
  for (const qor_status s : in_order)
    if (qor_warning(s)) return s;
  return QOR_S_SUCCESS;
}

void empty_active_file() {
  if (QORactive_file != nullptr) std::memset(QORactive_file, 0, QOR_ACTIVE_FILE_SIZE);
}

}  // namespace

void QORload_primary_cs(const char* design, cs_rec* primary, qor_status* status) {
  std::int32_t sub = 0, uor = 0;
  char label[DGN_LABEL_SIZE] = {};
  std::int16_t code = 0;
  dgn_hdr_info hdr{};
  qor_status units = QOR_S_SUCCESS;
  QORget_dgn_units(design, &sub, &uor, label, &code, &hdr, &units);
  if (!qor_ok(units)) {
    *status = units;
    return;
  }
  unsigned char elem[CS_ELEM_SIZE];
  qor_status found = QOR_S_SUCCESS, seed = QOR_S_SUCCESS;
  QORfind_primary_elem(design, elem, nullptr, nullptr, &found);
  if (!qor_ok(found)) {
    if (found != QOR_E_NO_CS_ELEM) {
      *status = found;
      return;
    }
    char path[QOR_PATH_MAX];
    seed = seed_path(hdr, code, path);
    if (!qor_ok(seed)) {
      *status = seed;
      return;
    }
    QORfind_primary_elem(path, elem, nullptr, nullptr, &found);
    if (!qor_ok(found)) {
      *status = found;
      return;
    }
    seed = QOR_W_FROM_SEED;
  }
  // The design file's units and header, not the seed file's.
  qor_status conv = QOR_S_SUCCESS;
  QORelem_to_cs(std::span<const unsigned char>(elem, sizeof elem), CS_ELEM_PRIMARY, &hdr, sub, uor,
                label, code, primary, &conv);
  if (!qor_ok(conv)) {
    *status = conv;
    return;
  }
  // The stored design mapping was made for other design units (the seed
  // file's, or the units before the design file changed): build it for the
  // design file's. A fitted (frozen) mapping and the legacy mapping of
  // version 1 and below stay as stored.
  if ((seed == QOR_W_FROM_SEED || conv == QOR_W_DGN_UNITS_CHANGED) && primary->version >= 2) {
    qor_status calc = QOR_S_SUCCESS;
    QORcalc_cs_constants(primary, QOR_CONST_PRIMARY, &calc);
    if (!qor_ok(calc)) {
      *status = calc;
      return;
    }
  }
  *status = first_notice({seed, conv, units});
}

void QORload_secondary_cs(const char* design, const cs_rec* primary, cs_rec* secondary,
                          qor_status* status) {
  std::int32_t sub = 0, uor = 0;
  char label[DGN_LABEL_SIZE] = {};
  std::int16_t code = 0;
  dgn_hdr_info hdr{};
  QORget_dgn_units(design, &sub, &uor, label, &code, &hdr, status);
  if (!qor_ok(*status)) return;
  unsigned char elem[CS_ELEM_SIZE];
  qor_status found = QOR_S_SUCCESS;
  QORfind_secondary_elem(design, elem, nullptr, nullptr, &found);
  const bool full = qor_ok(found) && (elem[2] | (elem[3] << 8)) == CS_ELEM_WORDS;
  if (full) {
    qor_status conv = QOR_S_SUCCESS;
    QORelem_to_cs(std::span<const unsigned char>(elem, sizeof elem), CS_ELEM_SECONDARY, &hdr, sub,
                  uor, label, code, secondary, &conv);
    if (qor_ok(conv)) {
      *status = conv;
      return;
    }
  }
  // No second element, an old one, or one that does not convert.
  std::memcpy(secondary, primary, sizeof *secondary);
  secondary->map_scale = 1.0;
  *status = full ? QOR_W_SEC_FROM_PRIMARY : QOR_S_SUCCESS;
}

void QORload_dt_from_primary(const unsigned char* head, dt_rec* dt, qor_status* status) {
  std::memcpy(dt, head, CS_DT_HEAD_SIZE);
  QORload_dt_model(dt, status);
}

void QORload_definitions(const char* design, qor_status* status) {
  if (QORprimary == nullptr || QORsecondary == nullptr || QORp_to_s_dt == nullptr ||
      QORunits == nullptr || QORactive_file == nullptr) {
    *status = QOR_E_SHARED_MAP;
    return;
  }
  QORraise_load_generation();
  const auto fail = [&](qor_status st) {
    empty_active_file();
    *status = st;
  };
  if (design == nullptr || *design == '\0') return fail(QOR_E_DGN_OPEN);
  if (std::strlen(design) >= QOR_ACTIVE_FILE_SIZE) return fail(QOR_E_DGN_NAME_LONG);

  // 1. The units tables, once per process.
  qor_status units = QOR_S_SUCCESS;
  if (!g_units_loaded) {
    static uom_rec tables;
    std::memcpy(&tables, QORunits, sizeof tables);
    QORload_uom_tables(&tables, &units);
    if (!qor_ok(units)) return fail(units);
    std::memcpy(QORunits, &tables, sizeof tables);
    g_units_loaded = true;
  }

  // 2-4. The primary, its datum transformation and the secondary, into
  // local records that start as the live ones.
  static cs_rec prim, sec;
  static dt_rec dt;
  std::memcpy(&prim, QORprimary, sizeof prim);
  std::memcpy(&sec, QORsecondary, sizeof sec);
  std::memcpy(&dt, QORp_to_s_dt, sizeof dt);
  qor_status p = QOR_S_SUCCESS, d = QOR_S_SUCCESS, s = QOR_S_SUCCESS;
  {
    qor_live_swap into(&prim, &sec, &dt);
    QORload_primary_cs(design, &prim, &p);
    if (qor_ok(p)) {
      QORload_dt_from_primary(prim.dt_head, &dt, &d);
      QORload_secondary_cs(design, &prim, &sec, &s);
    }
  }
  if (!qor_ok(p)) return fail(p);
  if (!qor_ok(s)) return fail(s);

  // 5. Publish the whole set.
  std::memcpy(QORprimary, &prim, sizeof prim);
  std::memcpy(QORsecondary, &sec, sizeof sec);
  std::memcpy(QORp_to_s_dt, &dt, sizeof dt);
  std::memset(QORactive_file, 0, QOR_ACTIVE_FILE_SIZE);
  std::memcpy(QORactive_file, design, std::strlen(design));

  // 6. The status.
  const qor_status sec_notice = s == QOR_W_SEC_FROM_PRIMARY ? s : QOR_S_SUCCESS;
  const qor_status dt_notice = qor_ok(d) ? QOR_S_SUCCESS : QOR_W_DT_MODEL;
  *status = first_notice({sec_notice, dt_notice, p, units, s});
}

void QORinit_definitions(const char* design, qor_status* status) {
  if (design == nullptr || *design == '\0') {
    *status = QOR_E_DGN_OPEN;
    return;
  }
  TAB7K3_PF_init();
  if (!g_mapped) {
    QORmap_shared_records(&g_created, &g_map_status);
    g_mapped = true;
  }
  *status = g_map_status;
  if (!qor_ok(*status)) return;
  bool load = g_created;
  if (!load) {
    // A found set is trusted only when it was loaded from this design file.
    char active[QOR_ACTIVE_FILE_SIZE];
    qor_status st = QOR_S_SUCCESS;
    QORget_active_file(active, &st);
    load = !qor_ok(st) || std::strcmp(active, design) != 0;
  }
  if (load) QORload_definitions(design, status);
}

void QORreset_definitions_for_test(bool remap) {
  if (remap) {
    g_mapped = false;
    g_map_status = QOR_S_SUCCESS;
  }
  g_created = false;
  g_units_loaded = false;
}
