/*  QORload_dt_model: the rotation matrix of Bursa-Wolf and the catalogue data
 *  of the multiple-regression and complex-polynomial models.
 */
#include "storage/dt_load.h"

#include <cstring>
#include <string>

#include "model/cs_rec.h"
#include "model/live_records.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_datum.h"
#include "services/services.h"
#include "storage/elem_scan.h"

namespace {

// Fills in what a datum-transformation record derives from its model and parameters.
// QORload_dt_model branches on the model: one case computes a matrix in place, two use a loader
// that finds the catalogue file, checks the term counts and fetches coefficients into a scratch
// block. QORstore_live_dt runs that first, then writes the element from a copy of the live
// primary, and touches the live records last.
static_assert(DT_COEF_BUF_SIZE == CG_COEF_BUF_BYTES);

bool count_fits(std::int32_t n, std::int32_t room) { return n >= 0 && n <= room; }

// The catalogue part of the record (bytes 224..2183) as one block, so it is
// replaced whole.
struct catalogue_part {
  dt_info info;
  unsigned char coef[3][DT_COEF_BUF_SIZE];
};
// Stops the build if the record gains a field after info that this block lacks, since store would
// leave that field stale.
static_assert(sizeof(catalogue_part) == DT_REC_SIZE - offsetof(dt_rec, info));

void store(dt_rec* rec, const catalogue_part& part) {
  std::memcpy(&rec->info, &part.info, sizeof part.info);
  std::memcpy(rec->coef, part.coef, sizeof part.coef);
}

qor_status load_mre(const dt_rec* rec, catalogue_part* part) {
  qor_status st = QOR_S_SUCCESS;
  std::string path;
  if (!QORget_pf_path("mre.pf", &path, &st)) return st;
  cg_mre_info info{};
  std::int32_t n[3] = {};
  CGmre_mdl_info(path.c_str(), rec->prm.mre.model_num, &info, &n[0], &n[1], &n[2], &st);
  if (!qor_ok(st)) return st;
  // Checked before the fetch, which is given these counts together with buffers of fixed size.
  for (std::int32_t c : n)
    if (!count_fits(c, CG_MRE_BUF_TERMS)) return QOR_E_DT_COEF_COUNT;
  dt_info_mre& m = part->info.mre;
  m.d[0] = info.lat_m;
  m.d[1] = info.lon_m;
  m.d[2] = info.k;
  m.code = info.max_power;
  for (int i = 0; i < 3; ++i) m.count[i] = n[i];
  double buf[3][DT_COEF_BUF_SIZE / sizeof(double)] = {};
  CGmre_coef_buf(path.c_str(), info.set[0], info.set[1], info.set[2], n[0], n[1], n[2], buf[0],
                 buf[1], buf[2], &st);
  // Fetched as doubles and copied as bytes, because coef is a byte array with no promise of
  // alignment for double.
  if (qor_ok(st)) std::memcpy(part->coef, buf, sizeof buf);
  return st;
}

qor_status load_cpx(const dt_rec* rec, catalogue_part* part) {
  qor_status st = QOR_S_SUCCESS;
  std::string path;
  if (!QORget_pf_path("cpx.pf", &path, &st)) return st;
  cg_cpx_info info{};
  std::int32_t n = 0;
  CGcpx_mdl_info(path.c_str(), rec->prm.cpx.model_num, &info, &n, &st);
  if (!qor_ok(st)) return st;
  if (!count_fits(n, CG_CPX_BUF_TERMS)) return QOR_E_DT_COEF_COUNT;
  dt_info_cpx& c = part->info.cpx;
  c.count = n;
  c.d[0] = info.y0;  // 232
  c.d[1] = info.x0;  // 240
  c.d[2] = info.sy;  // 248
  c.d[3] = info.sx;  // 256
  double buf[DT_COEF_BUF_SIZE / sizeof(double)] = {};
  CGcpx_coef_buf(path.c_str(), info.set, n, buf, &st);
  // Only the first buffer is filled; the other two stay zero from the caller's part, so storing it
  // clears any older terms.
  if (qor_ok(st)) std::memcpy(part->coef[0], buf, sizeof buf);
  return st;
}

}  // namespace

void QORload_dt_model(dt_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  switch (rec->model) {
    case DT_BURSA_WOLF:
      CGcalc_matrix(rec->prm.bw.omega_x, rec->prm.bw.omega_y, rec->prm.bw.omega_z,
                    rec->prm.bw.rot);
      return;
    case DT_MRE:
    case DT_COMPLEX_POLY: {
      catalogue_part part{};
      *status = rec->model == DT_MRE ? load_mre(rec, &part) : load_cpx(rec, &part);
      // An ok status other than plain success is flattened to success. A failure swaps in an empty
      // part, which also drops counts a loader had set before its fetch failed.
      if (qor_ok(*status))
        *status = QOR_S_SUCCESS;
      else
        part = catalogue_part{};
      store(rec, part);
      return;
    }
    default:
      return;
  }
}

void QORstore_live_dt(dt_rec* rec, qor_status* status) {
  QORload_dt_model(rec, status);
  // On this return the live records are untouched, but rec itself may already have had its
  // catalogue part cleared.
  if (!qor_ok(*status)) return;
  cs_rec prim = *QORprimary;
  std::memcpy(prim.dt_head, rec, CS_DT_HEAD_SIZE);
  QORwrite_primary_cs_elem(&prim, status);
  if (!qor_ok(*status)) return;
  *QORp_to_s_dt = *rec;
  *QORprimary = prim;
}
