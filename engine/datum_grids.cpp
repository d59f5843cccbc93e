/*  Grid models of the datum transformations and geoid heights: their folders
 *  and their opening, once per process.
 *
 *  Source: the program's own: each grid has an open flag and a handle for
 *  the life of the process; the flag is set only when the library opened
 *  the grid, so a failed opening (folder missing, grid refused) is tried
 *  again at the next use. Nothing closes a grid.
 *  Deviations: the folder separator is '/'.
 *  Domain: one thread (the host runs the program's hooks only inside its
 *  waits).
 */
#include <cstring>
#include <string>

#include "engine/datum_apply.h"
#include "engine/datum_internal.h"
#include "model/dt_params.h"
#include "services/services.h"

namespace {

// "<cfg folder><sub>/" into folder.
void grid_dir(const char* sub, char* folder, qor_status* status) {
  char cfg[QOR_PATH_MAX] = {};
  QORget_cfg_dir(cfg, status);
  if (!qor_ok(*status)) return;
  const std::string dir = std::string(cfg) + sub + "/";
  if (dir.size() >= QOR_PATH_MAX) {
    *status = QOR_E_QORDIR_TOO_LONG;
    return;
  }
  std::memcpy(folder, dir.c_str(), dir.size() + 1);
}

struct open_grid {
  bool open = false;
  grid_handle handle;
};

open_grid g_grids[5];  // by qor_grid

}  // namespace

void QORget_geoid_grid_dir(char* folder, qor_status* status) { grid_dir("geoid93", folder, status); }
void QORget_egm96_grid_dir(char* folder, qor_status* status) { grid_dir("egm96", folder, status); }
void QORget_nadcon_grid_dir(char* folder, qor_status* status) { grid_dir("nadcon", folder, status); }
void QORget_harn_grid_dir(char* folder, qor_status* status) { grid_dir("harn", folder, status); }

const grid_handle* QORopen_grid(qor_grid grid, qor_status* status) {
  open_grid& g = g_grids[static_cast<int>(grid)];
  *status = QOR_S_SUCCESS;
  if (g.open) return &g.handle;
  char folder[QOR_PATH_MAX] = {};
  switch (grid) {
    case qor_grid::geoid: QORget_geoid_grid_dir(folder, status); break;
    case qor_grid::egm96: QORget_egm96_grid_dir(folder, status); break;
    case qor_grid::nadcon: QORget_nadcon_grid_dir(folder, status); break;
    case qor_grid::harn: QORget_harn_grid_dir(folder, status); break;
    case qor_grid::canada: QORget_canada_grid_dir(folder, status); break;
  }
  if (!qor_ok(*status)) return nullptr;
  switch (grid) {
    case qor_grid::geoid:
    case qor_grid::egm96: CGgeo90_c(folder, &g.handle, status); break;
    case qor_grid::nadcon:
    case qor_grid::harn: CGnadcon_c(folder, &g.handle, status); break;
    case qor_grid::canada: CGcnt_c(folder, &g.handle, status); break;
  }
  if (!qor_ok(*status)) return nullptr;
  g.open = true;
  return &g.handle;
}
