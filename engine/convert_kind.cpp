/*  Conversions between the kinds of one coordinate system and the
 *  transformation chain.
 *
 *  Each pair of kinds is a fixed chain of elementary steps: geocentric
 *  points always pass through ellipsoidal geographic ones; heights are
 *  converted in geographic coordinates when the other end is geographic or
 *  geocentric, in projected ones between projected and paper kinds.
 *  Deviation: a step that fails for some points fails those points only
 *  (HUGE_VAL, and the status reports it); the others go through every step
 *  (chain_status, engine_internal.h).
 */
#include <memory>
#include <new>

#include "engine/datum_apply.h"
#include "engine/engine_internal.h"
#include "engine/proj_engine.h"
#include "engine/transform.h"
#include "model/dt_rec.h"
#include "model/live_records.h"
#include "platform/cg/cg_geod.h"

using namespace qor_engine;

namespace {

using step_fn = void (*)(cs_rec*, std::int32_t, const point_rec*, point_rec*, qor_status*);

enum step : std::uint8_t { XL, LX, F, I, EOg, EOp, OEg, OEp, P, U, END };

// Chain per (from, to) kind: rows and columns in the order 2, 16, 17, 32,
// 33, 48, 49. An empty chain is a copy.
constexpr std::uint8_t kChains[7][7][5] = {
    // from 2
    {{END}, {XL, END}, {XL, EOg, END}, {XL, F, END}, {XL, EOg, F, END}, {XL, F, P, END},
     {XL, EOg, F, P, END}},
    // from 16
    {{LX, END}, {END}, {EOg, END}, {F, END}, {EOg, F, END}, {F, P, END}, {EOg, F, P, END}},
    // from 17
    {{OEg, LX, END}, {OEg, END}, {END}, {OEg, F, END}, {F, END}, {OEg, F, P, END}, {F, P, END}},
    // from 32
    {{I, LX, END}, {I, END}, {I, EOg, END}, {END}, {EOp, END}, {P, END}, {EOp, P, END}},
    // from 33
    {{I, OEg, LX, END}, {I, OEg, END}, {I, END}, {OEp, END}, {END}, {OEp, P, END}, {P, END}},
    // from 48
    {{U, I, LX, END}, {U, I, END}, {U, I, EOg, END}, {U, END}, {U, EOp, END}, {END},
     {U, EOp, P, END}},
    // from 49
    {{U, I, OEg, LX, END}, {U, I, OEg, END}, {U, I, END}, {U, OEp, END}, {U, END},
     {U, OEp, P, END}, {END}},
};

// Kinds are numbered as in QORsel_to_kind: 2 geocentric, 16 and 17 geographic, 32 and 33
// projected, 48 and 49 paper, the odd ones with orthometric heights. The design kind 3 has no row
// in the table and gives -1, because it goes through QORdgn_to_cs and QORcs_to_dgn instead. The
// order must match the rows and columns of kChains.
int kind_index(coord_kind k) {
  switch (k) {
    case 2: return 0;
    case 16: return 1;
    case 17: return 2;
    case 32: return 3;
    case 33: return 4;
    case 48: return 5;
    case 49: return 6;
    default: return -1;
  }
}

void run_step(std::uint8_t st, cs_rec* r, std::int32_t n, const point_rec* in, point_rec* out,
              qor_status* s) {
  switch (st) {
    case XL: QORxyz_to_llh(r, n, in, out, s); return;
    case LX: QORllh_to_xyz(r, n, in, out, s); return;
    case F: QORllh_to_enh(r, n, in, out, s); return;
    case I: QORenh_to_llh(r, n, in, out, s); return;
    case EOg: QORellip_to_ortho(r, 0, n, in, out, s); return;
    case EOp: QORellip_to_ortho(r, 1, n, in, out, s); return;
    case OEg: QORortho_to_ellip(r, 0, n, in, out, s); return;
    case OEp: QORortho_to_ellip(r, 1, n, in, out, s); return;
    case P: QORenh_to_pu(r, n, in, out, s); return;
    case U: QORpu_to_enh(r, n, in, out, s); return;
    default: *s = QOR_E_NOT_APPLICABLE; return;
  }
}

}  // namespace

// QORortho_to_ellip and QORellip_to_ortho: geoid.cpp.

void QORxyz_to_llh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  // The library's status is reduced to two values: one that qor_ok accepts becomes plain success,
  // and any other QOR_E_NOT_APPLICABLE.
  qor_status s = QOR_S_SUCCESS;
  CGxyz_to_llh(rec->a, rec->ecc, count, in, out, &s);
  *status = qor_ok(s) ? QOR_S_SUCCESS : QOR_E_NOT_APPLICABLE;
}

void QORllh_to_xyz(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  qor_status s = QOR_S_SUCCESS;
  CGllh_to_xyz(rec->a, rec->ecc, count, in, out, &s);
  *status = qor_ok(s) ? QOR_S_SUCCESS : QOR_E_NOT_APPLICABLE;
}

void QORenh_to_pu(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  // map_scale is the scale's denominator and must not be 0. At 50000 an easting of 500000 becomes
  // 10 on paper. Heights are passed on unscaled, here and in QORpu_to_enh.
  const double f = 1.0 / rec->map_scale;
  for (std::int32_t i = 0; i < count; ++i) out[i] = point_rec{in[i].x * f, in[i].y * f, in[i].z};
  *status = QOR_S_SUCCESS;
}

void QORpu_to_enh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  const double f = rec->map_scale;
  for (std::int32_t i = 0; i < count; ++i) out[i] = point_rec{in[i].x * f, in[i].y * f, in[i].z};
  *status = QOR_S_SUCCESS;
}

void QORconvert_kind(cs_rec* rec, std::int32_t count, coord_kind from, const point_rec* in,
                     coord_kind to, point_rec* out, qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  *status = QOR_S_SUCCESS;
  const auto planar = [](coord_kind k) { return k == 32 || k == 33 || k == 48 || k == 49; };
  // These numbers are system types, not kinds, although 17 is also a kind. Systems of the two
  // types accept no projected or paper kind at either end, and the test comes first, so even a
  // copy from 32 to 32 is refused.
  if ((rec->cs_type == 17 || rec->cs_type == 18) && (planar(from) || planar(to))) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const int fi = kind_index(from), ti = kind_index(to);
  if (fi < 0 || ti < 0) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const std::uint8_t* chain = kChains[fi][ti];
  // Equal kinds have an empty chain.
  if (chain[0] == END) {
    copy_points(count, in, out);
    return;
  }
  chain_status ch(count, out);
  // The first step reads the caller's points; from then on each step works in place on out, so no
  // scratch array is needed and a separate input array stays unchanged.
  const point_rec* src = in;
  for (int i = 0; chain[i] != END; ++i) {
    qor_status s = QOR_S_SUCCESS;
    run_step(chain[i], rec, count, src, out, &s);
    // Returns only when the chain cannot go on; a step that failed for some points lets the others
    // continue.
    if (!ch.step(s, status)) return;
    src = out;
  }
}

void QORsel_to_kind(const cs_rec* rec, coord_sel sel, coord_kind* kind, qor_status* status) {
  // The system's height type selects between the two kinds of a pair. Geocentric and design
  // selectors ignore it; for design points ortho_in looks at dgn_hgt_ortho instead.
  const bool ortho = rec->heights_type == 1;
  *status = QOR_S_SUCCESS;
  switch (sel) {
    case QOR_SEL_GEOGRAPHIC: *kind = ortho ? 17 : 16; return;
    case QOR_SEL_PROJECTED: *kind = ortho ? 33 : 32; return;
    case QOR_SEL_GEOCENTRIC: *kind = 2; return;
    case QOR_SEL_DESIGN: *kind = 3; return;
    case QOR_SEL_PAPER: *kind = ortho ? 49 : 48; return;
    default: *status = QOR_E_NOT_APPLICABLE; return;
  }
}

namespace {

// Whether kind k carries orthometric heights in system c.
bool ortho_in(const cs_rec* c, coord_kind k) {
  return k == 17 || k == 33 || k == 49 || (k == COORD_DESIGN && c->dgn_hgt_ortho == 1);
}

}  // namespace

// Between two systems the points take three legs: from the source kind to a working kind e in
// `from`, the datum transformation within e, and from e to the target kind in `to`. Everything
// after the first leg works in place on out.
void QORtransform_points(cs_rec* from, cs_rec* to, dt_rec* dt, std::int32_t count,
                         coord_sel from_sel, const point_rec* in, coord_sel to_sel, point_rec* out,
                         qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  coord_kind kf = 0, kt = 0;
  QORsel_to_kind(from, from_sel, &kf, status);
  if (!qor_ok(*status)) return;
  const bool one_system = to == nullptr || to == from;
  QORsel_to_kind(one_system ? from : to, to_sel, &kt, status);
  if (!qor_ok(*status)) return;
  qor_status s = QOR_S_SUCCESS;
  if (one_system) {  // the datum transformation is not used
    if (kf == COORD_DESIGN) QORdgn_to_cs(from, count, in, kt, out, &s);
    else if (kt == COORD_DESIGN) QORcs_to_dgn(from, count, kf, in, out, &s);
    else QORconvert_kind(from, count, kf, in, kt, out, &s);
    *status = s;
    return;
  }
  // The working kind in which the datum transformation is applied.
  const std::int16_t model = dt ? dt->model : DT_NONE;
  const bool both_ortho = ortho_in(from, kf) && ortho_in(to, kt);
  coord_kind e = 0;
  if (model == DT_NONE) e = both_ortho ? COORD_GEOGRAPHIC_ORTHO : COORD_GEOGRAPHIC;
  else if (model == DT_BURSA_WOLF) e = COORD_GEOCENTRIC;
  else if (model == 5 || model == 6 || model == 7)
    e = both_ortho ? COORD_PROJECTED_ORTHO : COORD_PROJECTED;
  else if (model >= 2 && model <= DT_HARN) e = COORD_GEOGRAPHIC;
  else {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  // One collector spans all the legs, so a failure in an early leg is still known at the end.
  chain_status ch(count, out);
  // Both ends orthometric through a geographic or geocentric working kind:
  // the source's orthometric heights are carried across unchanged.
  const bool keep = both_ortho && (e == COORD_GEOGRAPHIC || e == COORD_GEOCENTRIC);
  std::unique_ptr<double[]> heights;
  const point_rec* src = in;
  if (keep) {
    // Design heights are still in the design's own mapping, so such points are first brought to
    // orthometric geographic ones; only then is z a height that can be carried over. The later
    // legs start from this result.
    if (kf == COORD_DESIGN && from->dgn_hgt_ortho == 1) {
      QORdgn_to_cs(from, count, in, COORD_GEOGRAPHIC_ORTHO, out, &s);
      if (!ch.step(s, status)) return;
      kf = COORD_GEOGRAPHIC_ORTHO;
      src = out;
    }
    // At least one element, so a count of 0 still gives a valid pointer. The nothrow form turns
    // lack of memory into a status instead of an exception.
    heights.reset(new (std::nothrow) double[count > 0 ? std::size_t(count) : 1]);
    if (!heights) {
      *status = QOR_E_NOT_APPLICABLE;
      return;
    }
    // Saved before the next leg, which overwrites out and with it the input when both are the same
    // array.
    for (std::int32_t i = 0; i < count; ++i) heights[i] = src[i].z;
  }
  // When heights are kept, this leg still applies the source's undulation, so the datum
  // transformation itself works with ellipsoidal heights.
  if (kf == COORD_DESIGN) QORdgn_to_cs(from, count, src, e, out, &s);
  else QORconvert_kind(from, count, kf, src, e, out, &s);
  if (!ch.step(s, status)) return;
  if (model != DT_NONE) {
    QORapply_dt(dt, count, out, out, &s);
    if (!ch.step(s, status)) return;
  }
  if (keep) {
    // Geocentric z is a coordinate and not a height, so the points must be geographic again before
    // the saved heights are put back.
    if (e == COORD_GEOCENTRIC) {
      QORconvert_kind(to, count, COORD_GEOCENTRIC, out, COORD_GEOGRAPHIC, out, &s);
      if (!ch.step(s, status)) return;
    }
    for (std::int32_t i = 0; i < count; ++i) out[i].z = heights[i];
    // Relabelling the points keeps the last leg from applying the target's undulation to heights
    // that are orthometric already: to kind 33 it is then only F.
    e = COORD_GEOGRAPHIC_ORTHO;
  }
  if (kt == COORD_DESIGN) QORcs_to_dgn(to, count, e, out, out, &s);
  else QORconvert_kind(to, count, e, out, kt, out, &s);
  ch.step(s, status);
}

void QORdgn_to_space(const point_rec* in, std::int32_t count, coord_space space, point_rec* out,
                     qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  if (space >= 0 && space <= 2) {
    // Spaces 0 to 2 belong to the primary system and are used directly as selectors.
    QORtransform_points(QORprimary, nullptr, nullptr, count, QOR_SEL_DESIGN, in, space, out,
                        status);
  } else if (space >= 3 && space <= 5) {
    // The shared record describes primary to secondary, so its direction is set before every use;
    // it keeps this value after the call. Spaces 3 to 5 are the same three selectors in the
    // secondary system: 4 becomes selector 1.
    QORp_to_s_dt->use_dir = DT_USE_FORWARD;
    QORtransform_points(QORprimary, QORsecondary, QORp_to_s_dt, count, QOR_SEL_DESIGN, in,
                        static_cast<coord_sel>(space - 3), out, status);
  } else {
    *status = QOR_E_NOT_APPLICABLE;
  }
}

void QORspace_to_dgn(const point_rec* in, std::int32_t count, coord_space space, point_rec* out,
                     qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  if (space >= 0 && space <= 2) {
    QORtransform_points(QORprimary, nullptr, nullptr, count, space, in, QOR_SEL_DESIGN, out,
                        status);
  } else if (space >= 3 && space <= 5) {
    // The same record is run backwards here, since the points come from the secondary system and
    // end in the primary one's design coordinates.
    QORp_to_s_dt->use_dir = DT_USE_REVERSE;
    QORtransform_points(QORsecondary, QORprimary, QORp_to_s_dt, count,
                        static_cast<coord_sel>(space - 3), in, QOR_SEL_DESIGN, out, status);
  } else {
    *status = QOR_E_NOT_APPLICABLE;
  }
}
