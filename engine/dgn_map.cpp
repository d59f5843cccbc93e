/*  Design-file mapping: kinds of a coordinate system to and from the design
 *  file's coordinates (UORs held in doubles).
 *
 *  Current mapping (version 2 and above): an affine map of plane coordinates
 *  (dgn_matrix, dgn_matrix_inv, dgn_x0, dgn_y0, plane offsets p0, q0) and a
 *  linear map of heights (dgn_z0, uor_per_m_z); geocentric and geographic
 *  systems scale their coordinates directly. Records of version 1 and lower
 *  keep the older mapping: their longitudes are relative to the prime
 *  meridian and their design z is mapped before the projection.
 *  Accuracy: exact affine arithmetic; a round trip loses only rounding.
 */
#include <cstring>

#include "engine/engine_internal.h"
#include "engine/proj_engine.h"
#include "engine/transform.h"

using namespace qor_engine;

namespace {

// Picks the mapping for every routine below that serves both kinds of record; version 0 and 1
// records count as legacy.
bool legacy(const cs_rec& r) { return r.version <= 1; }

// The matrix is stored by columns: m[0] and m[1] carry the plane x offset into design x and y,
// m[2] and m[3] the plane y offset. With zero origins and offsets, m = {0, 1000, -1000, 0} takes
// (2, 3) to (-3000, 2000).
void affine_to_dgn(const cs_rec& r, std::int32_t n, point_rec* p) {
  const double* m = r.dgn_matrix;
  for (std::int32_t i = 0; i < n; ++i) {
    // Both differences are taken before p[i] is written, because the points are mapped in place
    // and the new y still needs the old x.
    const double u = p[i].x - r.plane_p0, v = p[i].y - r.plane_q0;
    p[i].x = r.dgn_x0 + m[0] * u + m[2] * v;
    p[i].y = r.dgn_y0 + m[1] * u + m[3] * v;
  }
}
// Undoes affine_to_dgn step by step in reverse: design origin off, inverse matrix, plane offsets
// back on. It uses the stored inverse and derives nothing, so dgn_matrix and dgn_matrix_inv must
// be kept as a pair.
void affine_from_dgn(const cs_rec& r, std::int32_t n, point_rec* p) {
  const double* m = r.dgn_matrix_inv;
  for (std::int32_t i = 0; i < n; ++i) {
    const double dx = p[i].x - r.dgn_x0, dy = p[i].y - r.dgn_y0;
    p[i].x = m[0] * dx + m[2] * dy + r.plane_p0;
    p[i].y = m[1] * dx + m[3] * dy + r.plane_q0;
  }
}
void z_to_dgn(const cs_rec& r, std::int32_t n, point_rec* p) {
  for (std::int32_t i = 0; i < n; ++i) p[i].z = r.dgn_z0 + r.uor_per_m_z * p[i].z;
}
void z_from_dgn(const cs_rec& r, std::int32_t n, point_rec* p) {
  // A zero uor_per_m_z gives a z that is not finite; the finite_exit of the calling routine then
  // turns the point into HUGE_VAL and a success into QOR_E_RESULT_NOT_FINITE.
  for (std::int32_t i = 0; i < n; ++i) p[i].z = (p[i].z - r.dgn_z0) / r.uor_per_m_z;
}

// The record as the legacy mapping projects with it: origin longitude from
// [88] (1..5, 12), origin latitude from [96] (5), the Lambert radius from
// [400] when map_scale is not 1; version current so that the prime
// meridian, already applied, is not applied again.
bool legacy_projection_record(const cs_rec& r, cs_rec* out) {
  // Codes outside this list, such as 7, 10 and 16, are refused before out is written; both callers
  // answer that with QOR_E_NOT_APPLICABLE.
  const int alg = r.proj_alg;
  const bool served = (alg >= 1 && alg <= 6) || alg == 8 || alg == 9 || (alg >= 11 && alg <= 15) ||
                      alg == 19 || alg == 20;
  if (!served) return false;
  // Works on a whole copy, since the fields replaced below must stay as they are in the caller's
  // record, which still supplies the design matrix, the origin and the meridian offset.
  std::memcpy(static_cast<void*>(out), &r, sizeof(cs_rec));
  if ((alg >= 1 && alg <= 5) || alg == 12) out->lon0 = val<88>(r);
  if (alg == 5) out->lat0 = val<96>(r);
  // Codes 2 to 4 and code 5 exclude each other, so lat0 is replaced at most once. With a map_scale
  // of exactly 1 the copy keeps the record's own lat0.
  if (alg >= 2 && alg <= 4 && r.map_scale != 1.0) out->lat0 = val<400>(r);
  out->version = CS_REC_VERSION;
  return true;
}

// Heights between the design file and a kind: `to_ortho` is whether the
// kind carries orthometric heights. Converts only when the two differ.
qor_status design_heights_out(cs_rec* r, bool to_ortho, std::int16_t flag, std::int32_t n,
                              point_rec* p) {
  // Runs in place once the points have reached geographic or projected coordinates; flag tells the
  // height routines which, 0 for geographic and 1 for projected. A dgn_hgt_ortho other than 0 or 1
  // leaves the heights unchanged.
  qor_status s = QOR_S_SUCCESS;
  if (!to_ortho && r->dgn_hgt_ortho == 1) QORortho_to_ellip(r, flag, n, p, p, &s);
  else if (to_ortho && r->dgn_hgt_ortho == 0) QORellip_to_ortho(r, flag, n, p, p, &s);
  return s;
}
qor_status design_heights_in(cs_rec* r, bool from_ortho, std::int16_t flag, std::int32_t n,
                             const point_rec* in, point_rec* out) {
  // The mirror of design_heights_out, but with separate arrays: out must be filled even when no
  // conversion is due, hence the plain copy in the last branch. The caller can then go on in place
  // on out.
  qor_status s = QOR_S_SUCCESS;
  if (!from_ortho && r->dgn_hgt_ortho == 1) QORellip_to_ortho(r, flag, n, in, out, &s);
  else if (from_ortho && r->dgn_hgt_ortho == 0) QORortho_to_ellip(r, flag, n, in, out, &s);
  else copy_points(n, in, out);
  return s;
}

// These are coordinate kinds, not system types: a kind of 17 is geographic with orthometric
// height, while a cs_type or proj_alg of 17 is a geocentric system.
bool is_ortho(coord_kind k) { return k == 17 || k == 33 || k == 49; }

}  // namespace

// ---- legacy mapping -----------------------------------------------------------

void QORllh_to_dgn_legacy(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status) {
  // Declared before the chain_status so that it is destroyed after it: the chain first puts
  // HUGE_VAL into its failed points, then this check goes over the final array and status. Keep
  // this order in every routine that has both.
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  chain_status ch(count, out);
  qor_status s = QOR_S_SUCCESS;
  if (r.proj_alg == 17) {
    QORllh_to_xyz(rec, count, in, out, &s);
    if (!ch.step(s, status)) return;
    // From the second step on, a chain reads and writes out, because chain_status marks and
    // refills failed points in that array only.
    QORgeocentric_to_dgn(rec, count, out, out, &s);
    ch.step(s, status);
    return;
  }
  if (r.proj_alg == 18) {
    QORgeographic_to_dgn(rec, count, in, out, status);
    return;
  }
  cs_rec proj;
  if (!legacy_projection_record(r, &proj)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  copy_points(count, in, out);
  // Makes the longitudes relative to Greenwich before projecting: with an offset of 0.04, a
  // longitude of 0.10 is projected as 0.14. The copy's current version keeps the projection from
  // adding the offset a second time.
  for (std::int32_t i = 0; i < count; ++i) out[i].x += r.grnwich_offset;
  z_to_dgn(r, count, out);
  QORproj_forward(&proj, count, out, out, &s);
  // Any projection failure is reported as QOR_E_NOT_APPLICABLE, while warnings pass unchanged. If
  // only some points failed, the chain goes on and the others are still mapped.
  if (!ch.step(qor_ok(s) ? s : QOR_E_NOT_APPLICABLE, status)) return;
  // Plain arithmetic with no status of its own, so no chain step follows; an overflow here is
  // caught by the finite_exit.
  affine_to_dgn(r, count, out);
}

void QORdgn_to_llh_legacy(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  chain_status ch(count, out);
  qor_status s = QOR_S_SUCCESS;
  if (r.proj_alg == 17) {
    QORdgn_to_geocentric(rec, count, in, out, &s);
    if (!ch.step(s, status)) return;
    QORxyz_to_llh(rec, count, out, out, &s);
    ch.step(s, status);
    return;
  }
  if (r.proj_alg == 18) {
    QORdgn_to_geographic(rec, count, in, out, status);
    return;
  }
  cs_rec proj;
  if (!legacy_projection_record(r, &proj)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  copy_points(count, in, out);
  affine_from_dgn(r, count, out);
  z_from_dgn(r, count, out);
  QORproj_inverse(&proj, count, out, out, &s);
  if (!ch.step(qor_ok(s) ? s : QOR_E_NOT_APPLICABLE, status)) return;
  // Takes back the shift made in QORllh_to_dgn_legacy, after the inverse projection has given
  // longitudes from Greenwich. Points that failed earlier are shifted too, but get HUGE_VAL when
  // the chain is destroyed.
  for (std::int32_t i = 0; i < count; ++i) out[i].x -= r.grnwich_offset;
}

// ---- current mapping ------------------------------------------------------------

void QORplane_to_dgn(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  // Geocentric and geographic systems have no plane coordinates, so they are refused before out is
  // filled.
  if (r.proj_alg == 17 || r.proj_alg == 18) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (legacy(r)) {
    chain_status ch(count, out);
    qor_status s = QOR_S_SUCCESS;
    // The legacy mapping starts from longitude and latitude, so plane points are first taken back
    // through the inverse projection and then projected again inside QORllh_to_dgn_legacy.
    QORproj_inverse(rec, count, in, out, &s);
    if (!ch.step(s, status)) return;
    QORllh_to_dgn_legacy(rec, count, out, out, &s);
    ch.step(s, status);
    return;
  }
  copy_points(count, in, out);
  affine_to_dgn(r, count, out);
  z_to_dgn(r, count, out);
}

void QORdgn_to_plane(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  if (r.proj_alg == 17 || r.proj_alg == 18) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (legacy(r)) {
    chain_status ch(count, out);
    qor_status s = QOR_S_SUCCESS;
    // The way back also passes through longitude and latitude: the legacy routine undoes the
    // design mapping and its projection, then the record itself projects to the plane.
    QORdgn_to_llh_legacy(rec, count, in, out, &s);
    if (!ch.step(s, status)) return;
    QORproj_forward(rec, count, out, out, &s);
    ch.step(s, status);
    return;
  }
  copy_points(count, in, out);
  affine_from_dgn(r, count, out);
  z_from_dgn(r, count, out);
}

void QORenh_to_dgn(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  if (r.proj_alg == 17 || r.proj_alg == 18) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (legacy(r)) {
    chain_status ch(count, out);
    qor_status s = QOR_S_SUCCESS;
    QORenh_to_plane(rec, count, in, out, &s);
    QORproj_inverse(rec, count, out, out, &s);
    if (!ch.step(s, status)) return;
    QORllh_to_dgn_legacy(rec, count, out, out, &s);
    ch.step(s, status);
    return;
  }
  // One factor serves both axes. With a false easting of 500000 and a factor of 0.5, an easting of
  // 500010 becomes plane x 5; z is passed on unscaled.
  const double ri = r.scale_matrix_inv[0];
  for (std::int32_t i = 0; i < count; ++i)
    out[i] = point_rec{(in[i].x - r.false_east) * ri, (in[i].y - r.false_north) * ri, in[i].z};
  affine_to_dgn(r, count, out);
  z_to_dgn(r, count, out);
}

void QORdgn_to_enh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  if (r.proj_alg == 17 || r.proj_alg == 18) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (legacy(r)) {
    chain_status ch(count, out);
    qor_status s = QOR_S_SUCCESS;
    QORdgn_to_llh_legacy(rec, count, in, out, &s);
    if (!ch.step(s, status)) return;
    QORproj_forward(rec, count, out, out, &s);
    if (!ch.step(s, status)) return;
    QORplane_to_enh(rec, count, out, out, &s);
    ch.step(s, status);
    return;
  }
  const double rr = r.scale_matrix[0];
  copy_points(count, in, out);
  affine_from_dgn(r, count, out);
  for (std::int32_t i = 0; i < count; ++i) {
    // After affine_from_dgn the points are plane coordinates, so the scale comes first and the
    // false origin last, the reverse of QORenh_to_dgn. A round trip needs scale_matrix[0] and
    // scale_matrix_inv[0] to be reciprocals.
    out[i].x = r.false_east + rr * out[i].x;
    out[i].y = r.false_north + rr * out[i].y;
  }
  z_from_dgn(r, count, out);
}

void QORgeocentric_to_dgn(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  const cs_rec& r = *rec;
  if (r.proj_alg != 17) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  // The map scale enters here, unlike in the geographic pair below. With a map_scale of 0.5 and
  // 1000 UORs per metre, an x of 6000000 becomes 3000000000 plus dgn_x0. Height has its own
  // factor, so z may be scaled differently from x and y.
  const double m = r.map_scale * r.uor_per_m, mz = r.map_scale * r.uor_per_m_z;
  for (std::int32_t i = 0; i < count; ++i)
    out[i] = point_rec{in[i].x * m + r.dgn_x0, in[i].y * m + r.dgn_y0, in[i].z * mz + r.dgn_z0};
  *status = QOR_S_SUCCESS;
}

void QORdgn_to_geocentric(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  const cs_rec& r = *rec;
  if (r.proj_alg != 17) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  // Must be the same products as in QORgeocentric_to_dgn, or a round trip would not return the
  // point. A zero factor ends as a non-finite result and thus as a failure.
  const double m = r.map_scale * r.uor_per_m, mz = r.map_scale * r.uor_per_m_z;
  for (std::int32_t i = 0; i < count; ++i)
    out[i] = point_rec{(in[i].x - r.dgn_x0) / m, (in[i].y - r.dgn_y0) / m,
                       (in[i].z - r.dgn_z0) / mz};
  *status = QOR_S_SUCCESS;
}

void QORgeographic_to_dgn(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  const cs_rec& r = *rec;
  if (r.proj_alg != 18) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  // Despite its name, uor_per_m multiplies longitude and latitude just as they come: with 1000, a
  // longitude of 0.5 lands at 500 plus dgn_x0. Each point is read completely before it is written,
  // so in and out may be the same array.
  for (std::int32_t i = 0; i < count; ++i)
    out[i] = point_rec{in[i].x * r.uor_per_m + r.dgn_x0, in[i].y * r.uor_per_m + r.dgn_y0,
                       in[i].z * r.uor_per_m_z + r.dgn_z0};
  *status = QOR_S_SUCCESS;
}

void QORdgn_to_geographic(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  const cs_rec& r = *rec;
  if (r.proj_alg != 18) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  for (std::int32_t i = 0; i < count; ++i)
    out[i] = point_rec{(in[i].x - r.dgn_x0) / r.uor_per_m, (in[i].y - r.dgn_y0) / r.uor_per_m,
                       (in[i].z - r.dgn_z0) / r.uor_per_m_z};
  *status = QOR_S_SUCCESS;
}

// ---- the two chains ---------------------------------------------------------------

void QORcs_to_dgn(cs_rec* rec, std::int32_t count, coord_kind kind, const point_rec* in,
                  point_rec* out, qor_status* status) {
  // Brings every kind to geographic or projected coordinates, fits the heights to the design file,
  // then applies the mapping the record calls for. Geocentric systems take a shorter path of their
  // own.
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  chain_status ch(count, out);
  qor_status s = QOR_S_SUCCESS;
  if (kind == COORD_DESIGN) {
    copy_points(count, in, out);
    return;
  }
  const bool known = kind == 2 || kind == 16 || kind == 17 || kind == 32 || kind == 33 ||
                     kind == 48 || kind == 49;
  const bool planar = kind >= 32;
  // Kinds from 32 up need a projection, which system types 17 and 18 lack. Kind 3, the design file
  // itself, has already been answered by the copy above.
  if (!known || (planar && (r.cs_type == 17 || r.cs_type == 18))) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (r.cs_type == 17) {  // geocentric system: design heights are not converted
    if (kind == COORD_GEOCENTRIC) {
      QORgeocentric_to_dgn(rec, count, in, out, status);
      return;
    }
    // src names the array holding the current points: in until a step has written out, then out.
    // This lets the optional height step be skipped without a copy.
    const point_rec* src = in;
    if (kind == COORD_GEOGRAPHIC_ORTHO) {
      QORortho_to_ellip(rec, 0, count, in, out, &s);
      if (!ch.step(s, status)) return;
      src = out;
    }
    QORllh_to_xyz(rec, count, src, out, &s);
    if (!ch.step(s, status)) return;
    QORgeocentric_to_dgn(rec, count, out, out, &s);
    ch.step(s, status);
    return;
  }
  const point_rec* src = in;
  coord_kind k = kind;
  if (k == COORD_GEOCENTRIC) {
    QORxyz_to_llh(rec, count, in, out, &s);
    if (!ch.step(s, status)) return;
    src = out;
    // From here on the points count as geographic with ellipsoidal height, which is what the
    // conversion from x, y, z yields and what the height step below must be told.
    k = COORD_GEOGRAPHIC;
  } else if (k == COORD_PAPER || k == COORD_PAPER_ORTHO) {
    QORpu_to_enh(rec, count, in, out, &s);
    src = out;
    // Paper coordinates become projected ones but keep their height type, so is_ortho still gives
    // the right answer for k.
    k = k == COORD_PAPER ? COORD_PROJECTED : COORD_PROJECTED_ORTHO;
  }
  const std::int16_t flag = k >= 32 ? 1 : 0;
  // Heights are converted before the mapping because the height routines need a position in
  // geographic or projected coordinates, not in UORs. This step also moves the points into out, so
  // everything after it runs in place.
  if (!ch.step(design_heights_in(rec, is_ortho(k), flag, count, src, out), status)) return;
  if (r.cs_type == 18) {
    QORgeographic_to_dgn(rec, count, out, out, &s);
  } else if (!legacy(r)) {
    if (k >= 32) {
      QORenh_to_dgn(rec, count, out, out, &s);
    } else {
      // The current mapping starts from the plane, so geographic points are projected first;
      // projected ones skip this, as QORenh_to_dgn only removes the scale and false origin.
      QORproj_forward(rec, count, out, out, &s);
      if (!ch.step(s, status)) return;
      QORplane_to_dgn(rec, count, out, out, &s);
    }
  } else {
    // For legacy records it is the other way round: projected points must go back to longitude and
    // latitude, while geographic ones are ready as they are.
    if (k >= 32) {
      QORenh_to_plane(rec, count, out, out, &s);
      QORproj_inverse(rec, count, out, out, &s);
      if (!ch.step(s, status)) return;
    }
    QORllh_to_dgn_legacy(rec, count, out, out, &s);
  }
  ch.step(s, status);
}

void QORdgn_to_cs(cs_rec* rec, std::int32_t count, const point_rec* in, coord_kind kind,
                  point_rec* out, qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  chain_status ch(count, out);
  qor_status s = QOR_S_SUCCESS;
  if (kind == COORD_DESIGN) {
    copy_points(count, in, out);
    return;
  }
  const bool known = kind == 2 || kind == 16 || kind == 17 || kind == 32 || kind == 33 ||
                     kind == 48 || kind == 49;
  const bool planar = kind >= 32;
  if (!known || (planar && (r.cs_type == 17 || r.cs_type == 18))) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (r.cs_type == 17) {
    QORdgn_to_geocentric(rec, count, in, out, &s);
    // The step is evaluated first, so its status reaches the caller even when the geocentric kind
    // ends the chain here.
    if (!ch.step(s, status) || kind == COORD_GEOCENTRIC) return;
    QORxyz_to_llh(rec, count, out, out, &s);
    if (!ch.step(s, status)) return;
    if (kind == COORD_GEOGRAPHIC_ORTHO) {
      // dgn_hgt_ortho is not consulted: heights computed from x, y, z are ellipsoidal, so an
      // orthometric kind needs this conversion every time.
      QORellip_to_ortho(rec, 0, count, out, out, &s);
      ch.step(s, status);
    }
    return;
  }
  // Geographic or projected kind reached from the design file first.
  const coord_kind k = kind == COORD_GEOCENTRIC ? COORD_GEOGRAPHIC
                       : kind == COORD_PAPER    ? COORD_PROJECTED
                       : kind == COORD_PAPER_ORTHO ? COORD_PROJECTED_ORTHO
                                                   : kind;
  // For the geocentric kind k is geographic and ortho is false, so orthometric design heights are
  // turned into ellipsoidal ones before QORllh_to_xyz uses them.
  const bool ortho = is_ortho(k);
  if (r.cs_type == 18) {
    QORdgn_to_geographic(rec, count, in, out, &s);
    if (!ch.step(s, status)) return;
    if (!ch.step(design_heights_out(rec, ortho, 0, count, out), status)) return;
  } else if (!legacy(r)) {
    if (k >= 32) {
      QORdgn_to_enh(rec, count, in, out, &s);
      if (!ch.step(s, status)) return;
      // Flag 1, because the points are projected coordinates at this stage; the geographic
      // branches pass 0.
      if (!ch.step(design_heights_out(rec, ortho, 1, count, out), status)) return;
    } else {
      QORdgn_to_plane(rec, count, in, out, &s);
      if (!ch.step(s, status)) return;
      QORproj_inverse(rec, count, out, out, &s);
      if (!ch.step(s, status)) return;
      // Has to follow the inverse projection: with flag 0 the height routines read x and y as
      // longitude and latitude, not as plane coordinates.
      if (!ch.step(design_heights_out(rec, ortho, 0, count, out), status)) return;
    }
  } else {
    QORdgn_to_llh_legacy(rec, count, in, out, &s);
    if (!ch.step(s, status)) return;
    // Heights are converted while the points are still geographic, so the flag is 0 even when a
    // projected kind was asked for; the projection comes afterwards.
    if (!ch.step(design_heights_out(rec, ortho, 0, count, out), status)) return;
    if (k >= 32) {
      QORproj_forward(rec, count, out, out, &s);
      if (!ch.step(s, status)) return;
      QORplane_to_enh(rec, count, out, out, &s);
    }
  }
  // Last leg for the kinds that were reached through another one: geographic to x, y, z, or
  // projected to paper. For other kinds the points are already final.
  if (kind == COORD_GEOCENTRIC) {
    QORllh_to_xyz(rec, count, out, out, &s);
    if (!ch.step(s, status)) return;
  } else if (kind == COORD_PAPER || kind == COORD_PAPER_ORTHO) {
    QORenh_to_pu(rec, count, out, out, &s);
  }
}
