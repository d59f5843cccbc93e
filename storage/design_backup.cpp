/*  The backup of the host's unit settings and the design file's header
 *  element (design_backup.h).
 *
 *  Source: the program's own storage layer.
 */
#include "storage/design_backup.h"

#include <cstring>
#include <iterator>

#include "qor/status_units.h"
#include "storage/elem_scan.h"

namespace {

// Snapshots host state before a change and puts it back on request. The take step reads the header
// first and gives up if that is refused, then reads each setting and marks those the host
// answered. The put step walks the same table, so entry i here must stay paired with settings[i]
// in the backup. The taken flag, set last, decides whether the put step writes at all.
struct setting_name {
  const char* name;
  int words;
};
constexpr setting_name kSettings[] = {
    {"MU.CHR", 1}, {"SU.CHR", 1}, {"MU.DF", 2},  {"EU.MU", 2},
    {"EU.UOR", 2}, {"GOXUOR", 4}, {"GOYUOR", 4}, {"GOZUOR", 4},
};
static_assert(std::size(kSettings) == std::size(qor_design_backup{}.settings));

constexpr int kHeaderWords = 767;
static_assert(2 * kHeaderWords == qor_design_backup::kHeaderBytes);

}  // namespace

void QORtake_design_backup(qor_design_backup* backup, qor_status* status) {
  *backup = qor_design_backup{};
  std::int16_t hs = -1;
  QORhost_read_design_element(0, 2, kHeaderWords, backup->header, &hs);
  if (hs != 0) {
    *backup = qor_design_backup{};
    *status = QOR_E_DGN_HEADER_WRITE;
    return;
  }
  for (std::size_t i = 0; i < std::size(kSettings); ++i) {
    // Preset to nonzero, so a call that leaves hs alone counts as refused.
    hs = -1;
    QORhost_get_tcb_var(kSettings[i].name, kSettings[i].words, backup->settings[i].value, &hs);
    backup->settings[i].had = hs == 0;
  }
  backup->taken = true;
  *status = QOR_S_SUCCESS;
}

void QORput_design_backup(const qor_design_backup* backup, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!backup->taken) return;
  for (std::size_t i = 0; i < std::size(kSettings); ++i) {
    if (!backup->settings[i].had) continue;
    std::int16_t hs = -1;
    QORhost_set_tcb_var(kSettings[i].name, kSettings[i].words, backup->settings[i].value, &hs);
    // A refusal is remembered without ending the loop, so the other settings and the header are
    // still tried.
    if (hs != 0) *status = QOR_E_NOT_PUT_BACK;
  }
  std::int16_t hs = -1;
  QORhost_write_design_element(0, 2, static_cast<int>(qor_design_backup::kHeaderBytes),
                               backup->header, &hs);
  if (hs != 0) *status = QOR_E_NOT_PUT_BACK;
}
