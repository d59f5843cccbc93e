/*  Design units and master units of the active design file: the text of the
 *  paper-unit readout and the reading of the "pu=" key-in.
 *
 *  A design coordinate in master units is UORs / (sub-units per master unit)
 *  / (UORs per sub-unit), the counts read from the header of the design file
 *  of the active-file record.
 *
 *  Source: the program's own command layer.
 *  Deviations:
 *    - Counts that are not positive are refused (QOR_E_DGN_WORKING_UNITS)
 *      instead of being divided by; the header read refuses them too.
 *    - "X,Y" must be the whole text (blanks around the numbers allowed):
 *      "1.5,2xyz" or "1,2,3" are refused, as are values that are not finite.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qor/status_dgn.h"
#include "qor/status_services.h"
#include "shell/commands.h"
#include "storage/dgn_header.h"

namespace {

// UORs per master unit of the active design file.
bool uor_per_master(double* value, qor_status* status) {
  std::int16_t code = 0;
  std::int32_t sub = 0, uor = 0;
  QORget_active_dgn_units(&code, &sub, &uor, status);
  if (!qor_ok(*status)) return false;
  if (sub <= 0 || uor <= 0) {
    *status = QOR_E_DGN_WORKING_UNITS;
    return false;
  }
  *value = static_cast<double>(sub) * static_cast<double>(uor);
  return true;
}

}  // namespace

void QORdgn_to_master_text(const point_rec* point, char* text, qor_status* status) {
  *status = QOR_S_SUCCESS;
  double per_master = 0;
  if (!uor_per_master(&per_master, status)) return;
  std::snprintf(text, QOR_MASTER_TEXT_SIZE, "%f,%f", point->x / per_master,
                point->y / per_master);
}

void QORmaster_text_to_dgn(const char* text, point_rec* point, qor_status* status) {
  *status = QOR_S_SUCCESS;
  *point = {0, 0, 0};
  double v[2] = {0, 0};
  const char* p = text;
  bool ok = p != nullptr;
  for (int i = 0; ok && i < 2; ++i) {
    char* end = nullptr;
    v[i] = std::strtod(p, &end);  // skips leading blanks, as "%lf" does
    ok = end != p && std::isfinite(v[i]);
    p = end;
    if (ok && i == 0) ok = *p++ == ',';
  }
  while (ok && (*p == ' ' || *p == '\t')) ++p;
  if (!ok || *p != '\0') {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  double per_master = 0;
  if (!uor_per_master(&per_master, status)) return;
  *point = {v[0] * per_master, v[1] * per_master, 0.0};
}
