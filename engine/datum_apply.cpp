/*  The datum transformation from the primary to the secondary system, applied
 *  by its model in the direction of use_dir.
 *
 *  Source: the program's own dispatch onto the coordinate-geometry library's
 *  datum models (platform/cg/cg_datum.h) and grid models
 *  (platform/cg/cg_grid.h), with the record's fields at their offsets
 *  (model/dt_rec.h).
 *  Deviations: a multiple-regression record without coefficients fails
 *  (QOR_E_DT_NO_COEFFICIENTS, HUGE_VAL in x and y) instead of applying a
 *  zero shift as a success; the library's model would accept it.
 *  Accuracy: that of the library's models; the dispatch adds no arithmetic.
 *  Domain: a dt_rec of model 1..9 whose parameters the library accepts; the
 *  points in the model's space (geocentric for 1, projected for 5, 6, 7,
 *  geographic otherwise).
 */
#include <array>
#include <cmath>
#include <cstring>

#include "engine/datum_apply.h"
#include "engine/engine_internal.h"
#include "engine/datum_internal.h"
#include "platform/cg/cg_datum.h"
#include "platform/cg/cg_grid.h"
#include "qor/status_engine.h"
#include "services/services.h"

namespace {

// A 640-byte coefficient buffer of the record as the doubles it holds.
using coef_buf = std::array<double, DT_COEF_BUF_SIZE / sizeof(double)>;

coef_buf coefs(const dt_rec& dt, int k) {
  coef_buf c;
  std::memcpy(c.data(), dt.coef[k], DT_COEF_BUF_SIZE);
  return c;
}

// The model's forward applies when its own direction flag is non-zero
// exactly when the current use is the reverse.
bool forward(std::int16_t direction, std::int16_t use_dir) {
  return (direction != 0) == (use_dir != 0);
}

void apply_grid(qor_grid grid, bool fwd, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status) {
  const grid_handle* h = QORopen_grid(grid, status);
  if (h == nullptr) return;
  if (grid == qor_grid::canada) {
    (fwd ? CGcnt_f : CGcnt_i)(count, in, h, out, status);
  } else {
    (fwd ? CGnadcon_f : CGnadcon_i)(count, in, h, out, status);
  }
}

}  // namespace

void QORapply_dt(const dt_rec* dt, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  *status = QOR_S_SUCCESS;
  if (dt == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const dt_prm& p = dt->prm;
  const std::int16_t use = dt->use_dir;
  switch (dt->model) {
    case DT_BURSA_WOLF:
      (use != 0 ? CGbw_i : CGbw_f)(count, in, p.bw.scale_diff, p.bw.rot, p.bw.delta_x,
                                   p.bw.delta_y, p.bw.delta_z, out, status);
      break;
    case DT_MRE: {
      const std::int32_t flag =
          (p.mre.direction == 1 && use == 0) || (p.mre.direction != 1 && use != 0) ? 1 : 0;
      const dt_info_mre& m = dt->info.mre;
      if (m.count[0] <= 0 && m.count[1] <= 0 && m.count[2] <= 0) {
        *status = QOR_E_DT_NO_COEFFICIENTS;
        for (std::int32_t i = 0; i < count; ++i)
          out[i] = point_rec{HUGE_VAL, HUGE_VAL, in[i].z};
        break;
      }
      const coef_buf c0 = coefs(*dt, 0), c1 = coefs(*dt, 1), c2 = coefs(*dt, 2);
      CGmre(count, flag, m.code, m.count[0], m.count[1], m.count[2], m.d[0], m.d[1], m.d[2],
            c0.data(), c1.data(), c2.data(), in, out, status);
      break;
    }
    case DT_NADCON:
      apply_grid(qor_grid::nadcon, forward(p.grid.direction, use), count, in, out, status);
      break;
    case DT_MOLODENSKY:
      (use != 0 ? CGmol_std_i : CGmol_std_f)(p.mol.a, p.mol.ecc, p.mol.delta_a, p.mol.delta_f,
                                             p.mol.delta_x, p.mol.delta_y, p.mol.delta_z, count,
                                             in, out, status);
      break;
    case DT_COMPLEX_POLY: {
      // Catalogue information: terms at 224; y0, x0, sy, sx at 232, 240, 248, 256.
      const dt_info_cpx& m = dt->info.cpx;
      const coef_buf c0 = coefs(*dt, 0);
      (forward(p.cpx.direction, use) ? CGcomplexpol_f : CGcomplexpol_i)(
          m.count, m.d[1], m.d[0], m.d[3], m.d[2], c0.data(), count, in, out, status);
      break;
    }
    case DT_CONFORMAL2: {
      const dt_prm_conformal2& c = p.con2;
      (forward(c.direction, use) ? CGconform2_f : CGconform2_i)(
          c.x0, c.y0, c.sx, c.sy, c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], count, in, out,
          status);
      break;
    }
    case DT_POLY2: {
      const dt_prm_poly2& c = p.poly2;
      (forward(dt->direction, use) ? CGpoly2deg_f : CGpoly2deg_i)(
          c.x0, c.y0, c.sx, c.sy, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5], c.b[0], c.b[1],
          c.b[2], c.b[3], c.b[4], c.b[5], count, in, out, status);
      break;
    }
    case DT_CANADA_GRID:
      apply_grid(qor_grid::canada, forward(p.grid.direction, use), count, in, out, status);
      break;
    case DT_HARN:
      apply_grid(qor_grid::harn, forward(p.grid.direction, use), count, in, out, status);
      break;
    default:  // DT_NONE and numbers outside 1..9
      *status = QOR_E_NOT_APPLICABLE;
      break;
  }
}
