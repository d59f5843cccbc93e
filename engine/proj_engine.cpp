/*  Projection engine: constants, forward, inverse and scale dispatch.
 *
 *  Source: the calling conventions of the coordinate-geometry library's
 *  projection families (platform/cg/cg_proj_a.h, cg_proj_b.h); each case
 *  passes the record's fields and the derived constants at their offsets.
 *  Deviations: the algorithm 9 has no library routines here yet; it answers
 *  QOR_E_NOT_APPLICABLE (constants, forward, inverse) and its scale route
 *  fails with it.
 *  Accuracy: that of the library routines; the engine adds only the scaling
 *  by r (one multiplication) and the prime-meridian offset.
 *  Domain: proj_alg 1..49; other values are refused.
 */
#include "engine/proj_engine.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "engine/engine_internal.h"
#include "engine/robinson.h"
#include "engine/transform.h"
#include "model/sphere_params.h"
#include "platform/cg/cg_proj_a.h"
#include "platform/cg/cg_proj_b.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/cg/cg_zone.h"

using namespace qor_engine;

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Algorithms computed on the sphere: r = srf R.
bool on_sphere(int alg) {
  switch (alg) {
    case 5: case 15: case 23: case 24: case 28: case 31: case 37: case 39:
    case 42: case 44: case 45: case 46: case 49:
      return true;
    default:
      return false;
  }
}

double scale_radius(const cs_rec& r) {
  if (r.proj_alg == 14) return r.srf * r.a * QOR_NZMG_SCALE;
  if (on_sphere(r.proj_alg)) return r.srf * r.R;
  return r.srf * r.a;
}

// Global origin of the design file, UORs.
const double* global_origin(const cs_rec& r) { return r.dgn_hdr_info.global_origin; }

// The design mapping of a primary built from the scale radius r.
void build_design_mapping(cs_rec& r, double radius) {
  const double m = r.map_scale * r.uor_per_m * radius;
  r.dgn_matrix[0] = m;
  r.dgn_matrix[1] = 0.0;
  r.dgn_matrix[2] = 0.0;
  r.dgn_matrix[3] = m;
  r.dgn_matrix_inv[0] = 1.0 / m;
  r.dgn_matrix_inv[1] = 0.0;
  r.dgn_matrix_inv[2] = 0.0;
  r.dgn_matrix_inv[3] = 1.0 / m;
  r.dgn_x0 = r.uor_per_m * (r.map_scale * r.false_east) + global_origin(r)[0];
  r.dgn_y0 = r.uor_per_m * (r.map_scale * r.false_north) + global_origin(r)[1];
  if (r.dgn_hdr_info.is_3d != 0) r.dgn_z0 = global_origin(r)[2];
}

// Whether the definition and every constant the computation derived are
// finite: the fields the forward and inverse read, the scale radius and
// (for a primary) the design mapping, the projection slots 312..423 and the
// type parameters that hold doubles.
bool all_finite(const double* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}
bool constants_finite(const cs_rec& r, bool mapping) {
  const double fields[] = {r.a, r.ecc, r.ecc_sq, r.R, r.srf, r.lon0, r.lat0, r.false_east,
                           r.false_north, r.grnwich_offset, r.map_scale};
  if (!all_finite(fields, std::size(fields)) || !all_finite(r.prj.d, CS_PRJ_DOUBLES) ||
      !all_finite(r.scale_matrix, 4) || !all_finite(r.scale_matrix_inv, 4))
    return false;
  if (mapping && (!all_finite(r.dgn_matrix, 4) || !all_finite(r.dgn_matrix_inv, 4) ||
                  !std::isfinite(r.dgn_x0) || !std::isfinite(r.dgn_y0) || !std::isfinite(r.dgn_z0)))
    return false;
  // The type parameters by their views; from byte 1032 on for the types
  // whose first bytes are whole numbers.
  const auto doubles_from = [&](std::size_t off, std::size_t end) {
    for (std::size_t at = off; at + 8 <= end; at += 8) {
      double v;
      std::memcpy(&v, reinterpret_cast<const unsigned char*>(&r) + at, 8);
      if (!std::isfinite(v)) return false;
    }
    return true;
  };
  switch (r.proj_alg) {
    case 32: return doubles_from(1032, 1192);                   // local space rectangular
    case 37: case 49: return doubles_from(1024, 1048);          // oblique Lambert, Krovak
    case 38: return doubles_from(1032, 1192);                   // Chamberlin trimetric
    case 40: return doubles_from(1032, 1056);                   // perspective
    case 44: return doubles_from(1024, 1096);                   // bipolar oblique
    case 47: case 48:                                           // space oblique Mercator
      return doubles_from(1024, 1080) && all_finite(r.som_consts, 13) &&
             all_finite(&r.som_tables[0][0], 6 * 50);
    default: return true;
  }
}

// The constants column. Returns the status of the library routine, or
// `st` unchanged for routines without one.
qor_status constants(cs_rec& r, qor_status st) {
  qor_status s = st;
  double scratch[3] = {0, 0, 0};
  switch (r.proj_alg) {
    case 1:
      CGmerc_c(r.ecc, r.lat0, slot<400>(r), &s);
      break;
    case 2: case 3: case 4:
      CGlam_c(r.ecc, r.lon0, r.lat0, val<312>(r), val<320>(r), slot<352>(r), slot<344>(r),
              &scratch[0], &s);
      QORcs_set_f64<400>(r, r.lat0);
      break;
    case 5:
      QORcs_set_f64<400>(r, r.lat0);
      break;
    case 6: case 8:
      CGt_merc_c(r.ecc, val<328>(r), r.lat0, slot<344>(r), slot<352>(r), slot<360>(r),
                 slot<384>(r), slot<392>(r), slot<400>(r), &scratch[0], &scratch[1], &scratch[2],
                 &s);
      break;
    case 11:
      CGpolycon_c(r.ecc, r.lat0, slot<400>(r));
      break;
    case 12:
      CGalbers_c(r.ecc, r.lon0, r.lat0, val<312>(r), val<320>(r), slot<352>(r), slot<384>(r),
                 slot<360>(r));
      break;
    case 13:
      CGo_merc_c(r.variant, r.ecc, val<312>(r), val<320>(r), val<368>(r), val<376>(r),
                 slot<336>(r), slot<408>(r), slot<392>(r), slot<384>(r), slot<416>(r),
                 slot<328>(r), slot<400>(r), &s);
      if (r.variant != 2) QORcs_set_f64<368>(r, val<408>(r));
      break;
    case 14:  // r scaled; constants come with every call
      break;
    case 15:
      CGvdg_c(r.lat0, slot<400>(r));
      break;
    case 17: case 18: case 22: case 34:  // nothing here (22: parameter routines)
      break;
    case 19:
      CGaz_eq_c(r.ecc, r.lat0, slot<384>(r), slot<392>(r));
      QORcs_set_f64<368>(r, std::sin(r.lat0));
      QORcs_set_f64<376>(r, std::cos(r.lat0));
      break;
    case 20:
      CGortho_c(r.ecc, r.lon0, r.lat0, slot<320>(r), slot<328>(r), slot<336>(r), slot<352>(r),
                &s);
      break;
    case 23:
      CGgnomon_c(r.lat0, slot<312>(r), slot<320>(r), &s);
      break;
    case 24:
      QORcalc_robinson_const(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, r.lat0,
                             slot<400>(r), &s);
      break;
    case 25:
      CGcassini_c(r.ecc, r.lon0, r.lat0, slot<344>(r), slot<352>(r), slot<360>(r), slot<384>(r),
                  slot<392>(r), slot<400>(r), slot<312>(r), slot<320>(r), slot<328>(r),
                  slot<336>(r));
      break;
    case 26:
      CGsinusoidal_c(r.ecc, r.lat0, &r.ecc_sq, slot<400>(r), &s);
      break;
    case 27:
      CGlam_az_eq_c(r.ecc, r.lon0, r.lat0, &r.ecc_sq, slot<312>(r), slot<320>(r), slot<328>(r),
                    slot<336>(r), slot<344>(r), slot<352>(r), slot<368>(r), slot<376>(r),
                    slot<360>(r), &s);
      break;
    case 28:
      CGmiller_cyl_c(r.lat0, slot<400>(r), &s);
      break;
    case 29:
      CGbonne_c(r.ecc, &r.lat0, &r.ecc_sq, slot<320>(r), slot<328>(r), &s);
      break;
    case 31:
      CGmollweide_c(r.lat0, slot<400>(r), &s);
      break;
    case 35:
      CGrso_c(r.ecc, r.lon0, r.lat0, val<408>(r), slot<384>(r), slot<392>(r), slot<416>(r),
              slot<400>(r), &s);
      break;
    case 39:
      CGcyl_eqr_c(val<312>(r), slot<320>(r), &s);
      break;
    case 41:
      CGconic_c(r.ecc, r.lat0, val<312>(r), val<320>(r), slot<328>(r), slot<336>(r),
                slot<416>(r), slot<344>(r), slot<352>(r), slot<360>(r), slot<368>(r),
                slot<376>(r), slot<384>(r), slot<392>(r), slot<400>(r), slot<408>(r), &s);
      break;
    case 46:
      CGeckertIV_c(r.lat0, slot<400>(r), &s);
      break;
    case 32: {
      cs_tp_lsr& l = r.type_prm.lsr;
      CGlsr_c(l.lsr_in_type, r.a, r.ecc, r.lon0, r.lat0, l.h0, &l.Az, slot<1120>(r), slot<1128>(r),
              slot<1136>(r), l.lonP1, l.latP1, l.h1, l.lonP2, l.latP2, l.h2, slot<1048>(r), &s);
      break;
    }
    case 38: {
      double A[3] = {0, 0, 0}, B[3] = {0, 0, 0};
      CGchamtri_c(QORproj_forward, &r, r.type_prm.chamtri.chamtri_in_type, r.ecc, slot<1040>(r), A,
                  B, slot<1112>(r), &r.lon0, &r.lat0, &r.type_prm.chamtri.Az, &s);
      QORcs_set_f64<312>(r, B[0]);
      QORcs_set_f64<320>(r, B[1]);
      QORcs_set_f64<328>(r, B[2]);
      QORcs_set_f64<336>(r, A[0]);
      QORcs_set_f64<344>(r, A[1]);
      QORcs_set_f64<352>(r, A[2]);
      break;
    }
    case 47: {
      cs_tp_som& m = r.type_prm.som;
      double* k = r.som_consts;
      double(*t)[50] = r.som_tables;
      CGsom_c(r.ecc, m.i, m.P2byP1, m.e_orbit, m.arg_perig, m.fourier, m.simpson, &k[0], &k[1],
              &k[2], &k[3], &k[4], t[0], t[1], t[2], t[3], t[4], t[5], &k[5], &k[6], &k[7], &k[8],
              &k[9], &k[10], &k[11], &k[12], &s);
      break;
    }
    case 36:
      CGIMWmodPoly_c(r.ecc, r.lon0, r.lat0, slot<368>(r), slot<376>(r), slot<312>(r), slot<392>(r),
                     slot<400>(r), slot<408>(r), slot<416>(r), &s);
      break;
    case 40:
      CGpersp_c(r.a, r.ecc, r.lat0, val<312>(r), val<320>(r), slot<344>(r), slot<352>(r), &s);
      break;
    case 42:
      CGstereo3_c(r.ecc, r.lat0, slot<360>(r), slot<384>(r), slot<392>(r), slot<344>(r),
                  slot<400>(r), slot<352>(r), &s);
      break;
    case 45:
      CGlaborde_c(r.ecc, r.lon0, r.lat0, val<408>(r), slot<416>(r), slot<368>(r), slot<376>(r),
                  &scratch[0], slot<344>(r), slot<352>(r), slot<360>(r), slot<384>(r),
                  slot<392>(r), slot<400>(r), slot<1024>(r), slot<1032>(r), slot<1040>(r),
                  slot<312>(r), slot<320>(r), slot<328>(r), slot<336>(r), &s);
      break;
    case 37: case 49:
      (r.proj_alg == 37 ? CGo_lam_c : CGkrovak_c)(
          r.ecc, r.lon0, r.lat0, val<312>(r), val<320>(r), val<408>(r),
          r.type_prm.olam.o_lam_in_type, slot<368>(r), slot<376>(r), slot<1024>(r),
          slot<1032>(r), slot<1040>(r), slot<416>(r), slot<352>(r), slot<344>(r), slot<360>(r),
          slot<384>(r), slot<392>(r), &s);
      break;
    case 44: {
      // The parameters first, then the constants; r was taken before both,
      // and the result is the status of the constants routine.
      qor_status ps = QOR_S_SUCCESS;
      CGbipocc_param(slot<328>(r), slot<336>(r), slot<352>(r), slot<1024>(r), slot<312>(r),
                     slot<320>(r), &r.false_east, &r.false_north, &r.lon0, &r.lat0, &ps);
      CGbipocc_c(val<328>(r), val<336>(r), val<352>(r), val<1024>(r), val<312>(r), val<320>(r),
                 slot<344>(r), slot<1032>(r), &r.srf, slot<1072>(r), slot<1040>(r),
                 slot<1048>(r), slot<1080>(r), slot<1088>(r), slot<1064>(r), slot<1056>(r), &s);
      break;
    }
    // 9: no library routines yet.
    // 7, 10, 16, 21, 30, 33, 43, 48 and values outside 1..49: refused.
    default:
      s = QOR_E_NOT_APPLICABLE;
      break;
  }
  return s;
}

// The forward column on `in` into `out`. False when proj_alg has no
// forward routine.
bool forward_lib(cs_rec& r, std::int32_t n, const point_rec* in, point_rec* out,
                 qor_status* s) {
  switch (r.proj_alg) {
    case 1:
      CGmerc_f(r.ecc, r.lon0, val<400>(r), n, in, out, s);
      return true;
    case 2: case 3: case 4: {
      double rho0 = 0;
      QORlambert_rho(r.ecc, r.lat0, val<352>(r), val<344>(r), &rho0);
      CGlam_f(r.ecc, r.lon0, val<352>(r), val<344>(r), rho0, n, in, out, s);
      return true;
    }
    case 5:
      CGcyl_eqr_f(r.lon0, r.lat0, 1.0, n, in, out, s);
      return true;
    case 6: case 8:
      CGt_merc_f(r.ecc, val<328>(r), val<344>(r), val<352>(r), val<360>(r), val<384>(r),
                 val<392>(r), val<400>(r), n, in, out, s);
      return true;
    case 11:
      CGpolycon_f(r.ecc, val<328>(r), val<400>(r), n, in, out, s);
      return true;
    case 12:
      CGalbers_f(r.ecc, r.lon0, val<352>(r), val<384>(r), val<360>(r), n, in, out, s);
      return true;
    case 13:
      CGo_merc_f(r.ecc, val<408>(r), val<400>(r), val<328>(r), val<416>(r), val<392>(r),
                 val<384>(r), n, in, out, s);
      return true;
    case 14: {
      double k = 0;
      CGn_zeal_c(r.ecc, r.lat0, &k, s);
      if (!qor_ok(*s)) return true;
      CGn_zeal_f(r.ecc, r.lon0, r.lat0, k, n, in, out, s);
      if (!qor_ok(*s)) return true;
      for (std::int32_t i = 0; i < n; ++i) {
        out[i].x /= QOR_NZMG_SCALE;
        out[i].y /= QOR_NZMG_SCALE;
      }
      return true;
    }
    case 15:
      CGvdg_f(val<328>(r), val<400>(r), n, in, out, s);
      return true;
    case 19:
      CGaz_eq_f(r.ecc, r.lon0, r.lat0, val<384>(r), val<392>(r), n, in, out, s);
      return true;
    case 20:
      CGortho_f(r.a, r.ecc, r.lon0, r.lat0, val<320>(r), val<328>(r), val<336>(r), slot<352>(r), n,
                in, out, s);
      return true;
    case 22: case 33:
      CGstereo_f(r.ecc, r.lon0, r.lat0, val<344>(r), val<400>(r), val<352>(r), n, in, out, s);
      return true;
    case 23:
      CGgnomon_f(r.lon0, r.lat0, val<312>(r), val<320>(r), n, in, out, s);
      return true;
    case 24:
      CGrobin_f(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, r.lon0, val<400>(r),
                n, in, out, s);
      return true;
    case 25:
      CGcassini_f(r.ecc, r.lon0, val<344>(r), val<352>(r), val<360>(r), val<384>(r), val<392>(r),
                  val<400>(r), n, in, out, s);
      return true;
    case 26:
      CGsinusoidal_f(r.lon0, r.lat0, r.ecc, r.ecc_sq, val<400>(r), n, in, out, s);
      return true;
    case 27:
      CGlam_az_eq_f(r.ecc, r.lon0, r.lat0, r.ecc_sq, val<312>(r), val<320>(r), val<328>(r),
                    val<336>(r), val<344>(r), val<352>(r), val<368>(r), val<376>(r), val<360>(r),
                    n, in, out, s);
      return true;
    case 28:
      CGmiller_cyl_f(r.lon0, val<400>(r), n, in, out, s);
      return true;
    case 29:
      CGbonne_f(r.lon0, r.lat0, r.ecc, r.ecc_sq, val<320>(r), val<328>(r), n, in, out, s);
      return true;
    case 31:
      CGmollweide_f(r.lon0, val<400>(r), n, in, out, s);
      return true;
    case 35:
      CGrso_f(val<400>(r), val<408>(r), val<384>(r), val<392>(r), val<416>(r), r.ecc, n, in, out,
              s);
      return true;
    case 39:
      CGcyl_eqr_f(r.lon0, r.lat0, val<320>(r), n, in, out, s);
      return true;
    case 41:
      CGconic_f(r.lon0, val<328>(r), val<336>(r), val<416>(r), val<344>(r), val<352>(r),
                val<360>(r), val<368>(r), val<376>(r), n, in, out, s);
      return true;
    case 46:
      CGeckertIV_f(r.lon0, val<400>(r), n, in, out, s);
      return true;
    case 44:
      CGbipocc_f(val<328>(r), val<336>(r), val<344>(r), val<352>(r), val<1040>(r), val<1048>(r),
                 val<1056>(r), val<1032>(r), val<312>(r), val<320>(r), val<1080>(r),
                 val<1088>(r), val<1024>(r), val<1072>(r), n, in, out, s);
      return true;
    case 32:  // all three coordinates
      CGlsr_f(r.a, r.ecc, val<1120>(r), val<1128>(r), val<1136>(r), slot<1048>(r), n, in, out, s);
      return true;
    case 36:
      CGIMWmodPoly_f(r.ecc, r.lon0, r.lat0, val<368>(r), val<376>(r), val<312>(r), val<392>(r),
                     val<400>(r), val<408>(r), val<416>(r), n, in, out, s);
      return true;
    case 40:
      CGpersp_f(r.a, r.ecc, r.lon0, r.lat0, val<312>(r), val<320>(r), val<344>(r), val<352>(r),
                val<408>(r), val<360>(r), val<368>(r), n, in, out, s);
      return true;
    case 42:
      CGstereo3_f(r.ecc, r.lon0, val<360>(r), val<384>(r), val<392>(r), val<344>(r), val<400>(r),
                  val<352>(r), n, in, out, s);
      return true;
    case 45:
      CGlaborde_f(r.ecc, r.lon0, val<368>(r), val<376>(r), val<344>(r), val<352>(r), val<360>(r),
                  val<384>(r), val<392>(r), val<400>(r), val<312>(r), val<320>(r), n, in, out, s);
      return true;
    case 38:
      CGchamtri_f(r.ecc, slot<1040>(r), slot<336>(r), slot<312>(r), slot<1112>(r), n, in, out, s);
      return true;
    case 47: {
      const cs_tp_som& m = r.type_prm.som;
      const double* k = r.som_consts;
      const double(*t)[50] = r.som_tables;
      CGsom_f(m.orbit_offset, m.som_hemi, m.fourier, r.lon0, r.ecc, m.i, m.P2byP1, m.e_orbit,
              m.arg_perig, k[0], k[1], k[2], k[3], k[4], t[0], t[1], t[2], t[3], t[4], t[5], k[5],
              k[6], k[7], k[8], k[9], k[10], k[11], k[12], n, in, out, m.som_orbit_given, s);
      return true;
    }
    case 37: case 49:
      CGo_lam_f(r.ecc, r.lon0, val<1024>(r), val<352>(r), val<344>(r), val<360>(r), val<1032>(r),
                val<1040>(r), val<408>(r), val<416>(r), val<384>(r), val<392>(r), n, in, out, s);
      return true;
    default:
      return false;
  }
}

// The inverse column; algorithms without an inverse routine go through the
// library's iterative inverse.
void inverse_lib(cs_rec& r, std::int32_t n, const point_rec* in, point_rec* out, qor_status* s) {
  switch (r.proj_alg) {
    case 1:
      CGmerc_i(r.ecc, r.lon0, val<400>(r), n, in, out, s);
      return;
    case 2: case 3: case 4: {
      double rho0 = 0;
      QORlambert_rho(r.ecc, r.lat0, val<352>(r), val<344>(r), &rho0);
      CGlam_i(r.ecc, r.lon0, val<352>(r), val<344>(r), rho0, n, in, out, s);
      return;
    }
    case 5:
      CGcyl_eqr_i(r.lon0, r.lat0, 1.0, n, in, out, s);
      return;
    case 6: case 8: {
      double c1 = 0, c2 = 0, c3 = 0;
      QORtm_footpoint_coefs(r.ecc_sq, &c1, &c2, &c3);
      CGt_merc_i(r.ecc, val<328>(r), r.lat0, val<344>(r), val<400>(r), c1, c2, c3, n, in, out, s);
      return;
    }
    case 11:
      CGpolycon_i(r.ecc, val<328>(r), val<400>(r), n, in, out, s);
      return;
    case 12:
      CGalbers_i(r.ecc, r.lon0, val<352>(r), val<384>(r), val<360>(r), n, in, out, s);
      return;
    case 13:
      CGo_merc_i(r.ecc, val<408>(r), val<400>(r), val<328>(r), val<416>(r), val<392>(r),
                 val<384>(r), n, in, out, s);
      return;
    case 14: {
      for (std::int32_t i = 0; i < n; ++i)
        out[i] = point_rec{in[i].x * QOR_NZMG_SCALE, in[i].y * QOR_NZMG_SCALE, in[i].z};
      double k = 0;
      CGn_zeal_c(r.ecc, r.lat0, &k, s);
      if (!qor_ok(*s)) return;
      CGn_zeal_i(r.ecc, r.lon0, r.lat0, k, n, out, out, s);
      return;
    }
    case 15:
      CGvdg_i(val<328>(r), val<400>(r), n, in, out, s);
      return;
    case 19:
      CGaz_eq_i(r.ecc, r.lon0, r.lat0, val<384>(r), n, in, out, s);
      return;
    case 20:
      CGortho_i(r.a, r.ecc, r.lon0, r.lat0, val<320>(r), val<328>(r), val<336>(r), slot<352>(r), n,
                in, out, s);
      return;
    case 22: case 33:
      CGstereo_i(r.ecc, r.lon0, r.lat0, val<344>(r), val<400>(r), val<352>(r), n, in, out, s);
      return;
    case 23:
      CGgnomon_i(r.lon0, r.lat0, val<312>(r), val<320>(r), n, in, out, s);
      return;
    case 24:
      CGrobin_i(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, r.lon0, val<400>(r),
                n, in, out, s);
      return;
    case 25:
      CGcassini_i(r.ecc, r.lon0, val<344>(r), val<400>(r), val<312>(r), val<320>(r), val<328>(r),
                  val<336>(r), n, in, out, s);
      return;
    case 26:
      CGsinusoidal_i(r.lon0, r.lat0, r.ecc, r.ecc_sq, val<400>(r), n, in, out, s);
      return;
    case 27:
      CGlam_az_eq_i(r.ecc, r.lon0, r.lat0, r.ecc_sq, val<320>(r), val<328>(r), val<344>(r),
                    val<352>(r), val<368>(r), val<376>(r), val<360>(r), n, in, out, s);
      return;
    case 28:
      CGmiller_cyl_i(r.lon0, val<400>(r), n, in, out, s);
      return;
    case 29:
      CGbonne_i(r.lon0, r.lat0, r.ecc, r.ecc_sq, val<320>(r), val<328>(r), n, in, out, s);
      return;
    case 31:
      CGmollweide_i(r.lon0, val<400>(r), n, in, out, s);
      return;
    case 35:
      CGrso_i(val<400>(r), val<408>(r), val<384>(r), val<392>(r), val<416>(r), r.ecc, n, in, out,
              s);
      return;
    case 39:
      CGcyl_eqr_i(r.lon0, r.lat0, val<320>(r), n, in, out, s);
      return;
    case 41:
      CGconic_i(r.lon0, val<328>(r), val<336>(r), val<416>(r), val<344>(r), val<384>(r),
                val<392>(r), val<400>(r), val<408>(r), n, in, out, s);
      return;
    case 46:
      CGeckertIV_i(r.lon0, val<400>(r), n, in, out, s);
      return;
    case 32: {
      const double za = r.srf * r.a;
      for (std::int32_t i = 0; i < n; ++i) out[i] = point_rec{in[i].x, in[i].y, in[i].z / za};
      CGlsr_i(r.a, r.ecc, val<1120>(r), val<1128>(r), val<1136>(r), slot<1048>(r), n, out, out, s);
      return;
    }
    case 37: case 49:
      CGo_lam_i(r.ecc, r.lon0, val<1024>(r), val<352>(r), val<344>(r), val<360>(r), val<1032>(r),
                val<1040>(r), val<408>(r), val<416>(r), val<384>(r), val<392>(r), n, in, out, s);
      return;
    case 47: {
      const cs_tp_som& m = r.type_prm.som;
      const double* k = r.som_consts;
      const double(*t)[50] = r.som_tables;
      CGsom_i(m.fourier, r.lon0, r.ecc, m.i, m.P2byP1, m.e_orbit, m.arg_perig, k[0], k[1], k[2],
              k[3], k[4], t[0], t[1], t[2], t[3], t[4], t[5], k[5], k[6], k[7], k[8], k[9], k[10],
              k[11], k[12], n, in, out, m.som_orbit_given, s);
      return;
    }
    case 36:
      CGIMWmodPoly_i(r.ecc, r.lon0, r.lat0, val<368>(r), val<376>(r), val<312>(r), val<392>(r),
                     val<400>(r), val<408>(r), val<416>(r), n, in, out, s);
      return;
    case 40:
      CGpersp_i(r.a, r.ecc, r.lon0, r.lat0, val<312>(r), val<320>(r), val<344>(r), val<352>(r),
                val<408>(r), val<360>(r), val<368>(r), n, in, out, s);
      return;
    case 42:
      CGstereo3_i(r.ecc, r.lon0, val<360>(r), val<384>(r), val<392>(r), val<344>(r), val<400>(r),
                  val<352>(r), n, in, out, s);
      return;
    case 45:
      CGlaborde_i(r.ecc, r.lon0, val<416>(r), val<368>(r), val<376>(r), val<344>(r), val<400>(r),
                  val<1024>(r), val<1032>(r), val<1040>(r), std::int16_t{0}, val<312>(r),
                  val<320>(r), val<328>(r), val<336>(r), n, in, out, s);
      return;
    case 44:
      CGbipocc_i(val<328>(r), val<336>(r), val<344>(r), val<352>(r), val<1040>(r), val<1048>(r),
                 val<1056>(r), val<1032>(r), val<1080>(r), val<1088>(r), val<1024>(r),
                 val<1072>(r), r.lon0, n, in, out, s);
      return;
    // No library routines yet.
    case 9:
      *s = QOR_E_NOT_APPLICABLE;
      return;
    default:  // 17, 18, 34, 38, 7, 10, 16, 21, 30, 43, 48, others: iterative inverse
      CGgeneric_i(QORproj_forward, &r, point_rec{r.lon0, r.lat0, 0.0}, n, in, out, s);
      return;
  }
}

// The scale column on geographic points, in place. False when the
// algorithm goes the Jacobian route.
bool scale_lib(cs_rec& r, std::int32_t n, point_rec* p, qor_status* s) {
  switch (r.proj_alg) {
    case 1:
      CGmerc_s(r.ecc, r.srf, n, p, p, s);
      return true;
    case 2: case 3: case 4:
      CGlam_s(r.ecc, r.srf, val<352>(r), val<344>(r), n, p, p, s);
      return true;
    case 5:
      CGcyl_eqr_s(r.srf, 1.0, n, p, p, s);
      return true;
    case 6: case 8:
      CGt_merc_s(r.ecc, r.srf, val<328>(r), n, p, p, s);
      return true;
    case 11:
      CGpolycon_s(r.ecc, val<328>(r), r.srf, n, p, p, s);
      return true;
    case 12:
      CGalbers_s(r.ecc, r.srf, val<384>(r), val<352>(r), n, p, p, s);
      return true;
    case 13:
      CGo_merc_s(r.ecc, r.srf, val<408>(r), val<400>(r), val<328>(r), val<416>(r), val<392>(r),
                 val<384>(r), n, p, p, s);
      return true;
    case 14: {
      double k = 0;
      CGn_zeal_c(r.ecc, r.lat0, &k, s);
      if (qor_ok(*s)) CGn_zeal_s(r.ecc, r.lon0, r.lat0, k, r.srf, n, p, p, s);
      return true;
    }
    case 15:
      CGvdg_s(r.srf, val<328>(r), n, p, p, s);
      return true;
    case 17:
      for (std::int32_t i = 0; i < n; ++i) p[i] = point_rec{1.0, 1.0, 1.0};
      *s = QOR_S_SUCCESS;
      return true;
    case 18:
      CGcyl_eqr_s(1.0, 1.0, n, p, p, s);
      return true;
    // The azimuthal equidistant and the orthographic scale routines are
    // handed no eccentricity, so they give the sphere's factors; on an
    // ellipsoid those are off by up to about e^2 (0.7 %), and the Jacobian of
    // the ellipsoidal forward is used instead.
    case 19:
      if (r.ecc != 0.0) return false;
      CGaz_eq_s(r.lon0, r.lat0, r.srf, n, p, p, s);
      return true;
    case 20:
      if (r.ecc != 0.0) return false;
      CGortho_s(r.lon0, r.lat0, r.srf, n, p, p, s);
      return true;
    case 22: case 33:
      CGstereo_s(r.ecc, r.srf, r.lon0, r.lat0, val<344>(r), val<400>(r), val<352>(r), n, p, p, s);
      return true;
    case 23:
      CGgnomon_s(r.lon0, r.lat0, r.srf, val<312>(r), val<320>(r), n, p, p, s);
      return true;
    case 24:
      CGrobin_s(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, r.lon0, r.R, r.a,
                r.ecc, r.srf, n, p, p, s);
      return true;
    case 25:
      CGcassini_s(r.ecc, r.lon0, r.srf, val<344>(r), val<352>(r), val<360>(r), val<384>(r),
                  val<392>(r), val<400>(r), n, p, p, s);
      return true;
    case 26:
      CGsinusoidal_s(r.srf, r.lon0, r.ecc_sq, n, p, p, s);
      return true;
    case 27:
      CGlam_az_eq_s(r.lon0, r.lat0, r.ecc, r.ecc_sq, val<320>(r), r.srf, val<368>(r), val<376>(r),
                    n, p, p, s);
      return true;
    case 28:
      CGmiller_cyl_s(r.srf, n, p, p, s);
      return true;
    case 29:
      CGbonne_s(r.srf, r.lat0, r.lon0, r.ecc_sq, val<328>(r), n, p, p, s);
      return true;
    case 35:
      CGrso_s(r.ecc, r.srf, r.lat0, r.lon0, val<408>(r), val<400>(r), val<384>(r), val<392>(r),
              val<416>(r), n, p, p, s);
      return true;
    case 39:
      CGcyl_eqr_s(r.srf, val<320>(r), n, p, p, s);
      return true;
    case 41:
      CGconic_s(r.ecc, r.srf, val<328>(r), val<336>(r), val<344>(r), val<352>(r), val<360>(r),
                val<368>(r), val<376>(r), n, p, p, s);
      return true;
    case 44:
      CGbipocc_s(r.lon0, r.lat0, r.srf, val<328>(r), val<336>(r), val<344>(r), val<352>(r),
                 val<1032>(r), val<1072>(r), val<1040>(r), n, p, p, s);
      return true;
    case 45:
      CGlaborde_s(r.ecc, r.lon0, val<368>(r), val<376>(r), r.R / r.a, val<344>(r), val<352>(r),
                  val<360>(r), val<384>(r), val<392>(r), val<400>(r), val<312>(r), val<320>(r),
                  r.srf, n, p, p, s);
      return true;
    default:
      return false;
  }
}

}  // namespace

void QORlambert_rho(double e, double phi, double F, double n, double* rho) {
  if (std::fabs(phi - kHalfPi) < 5e-8 || std::fabs(phi + kHalfPi) < 5e-8) {
    *rho = 0.0;
    return;
  }
  const double es = e * std::sin(phi);
  const double t = std::tan(kHalfPi / 2 - phi / 2) * std::pow((1 + es) / (1 - es), e / 2);
  *rho = F * std::pow(t, n);
}

void QORtm_footpoint_coefs(double e_sq, double* c1, double* c2, double* c3) {
  const double s = std::sqrt(1.0 - e_sq);
  const double e1 = (1.0 - s) / (1.0 + s);
  const double e2 = e1 * e1, e3 = e2 * e1, e4 = e2 * e2;
  *c1 = 1.5 * e1 - 27.0 / 32.0 * e3;
  *c2 = 21.0 / 16.0 * e2 - 55.0 / 32.0 * e4;
  *c3 = 151.0 / 96.0 * e3;
}

void QORcalc_cs_constants(cs_rec* rec, std::int16_t mode, qor_status* status) {
  if (mode != QOR_CONST_PRIMARY && mode != QOR_CONST_SECONDARY && mode != QOR_CONST_FITTED) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  cs_rec& r = *rec;
  qor_status st = QOR_S_SUCCESS;
  // R follows the sphere model: the model's own key-in re-applies it.
  char text[QOR_PARAM_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%d", int(r.spher_model));
  QORkey_in_spher_model(text, rec, &st);
  QORcs_set_f64<88>(r, r.lon0);
  QORcs_set_f64<96>(r, r.lat0);
  QORcs_set_f64<328>(r, r.lon0);
  QORcs_set_f64<336>(r, r.lat0);
  r.plane_p0 = r.plane_q0 = 0.0;
  r.plane_uo = r.plane_vo = 0.0;
  const double radius = scale_radius(r);
  st = constants(r, st);
  r.scale_matrix[0] = radius;
  r.scale_matrix[1] = r.scale_matrix[2] = 0.0;
  r.scale_matrix[3] = radius;
  r.scale_matrix_inv[0] = 1.0 / radius;
  r.scale_matrix_inv[1] = r.scale_matrix_inv[2] = 0.0;
  r.scale_matrix_inv[3] = 1.0 / radius;
  if (mode == QOR_CONST_PRIMARY && r.dgn_matrix_frozen == 0) build_design_mapping(r, radius);
  if (mode == QOR_CONST_FITTED) r.dgn_matrix_frozen = 1;
  if (qor_ok(st) && !constants_finite(r, mode != QOR_CONST_SECONDARY)) st = QOR_E_CONSTANTS_NOT_FINITE;
  r.version = CS_REC_VERSION;
  r.reserved_16 = 0;
  *status = st;
}

void QORproj_forward(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  if (count <= 0) return;
  const point_rec* src = in;
  if (r.version <= 2) {
    copy_points(count, in, out);
    for (std::int32_t i = 0; i < count; ++i) out[i].x += r.grnwich_offset;
    src = out;
  } else if (in != out && r.proj_alg != 32) {
    for (std::int32_t i = 0; i < count; ++i) out[i].z = in[i].z;
  }
  qor_status s = QOR_S_SUCCESS;
  if (!forward_lib(r, count, src, out, &s)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (!qor_ok(s) && r.proj_alg >= 1 && r.proj_alg <= 33 && r.proj_alg != 32)
    s = QOR_E_NOT_APPLICABLE;
  *status = s;
}

void QORproj_inverse(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  cs_rec& r = *rec;
  *status = QOR_S_SUCCESS;
  if (count <= 0) return;
  qor_status s = QOR_S_SUCCESS;
  inverse_lib(r, count, in, out, &s);
  *status = s;
  // A failure may be some points' only (HUGE_VAL in them): the others are
  // finished like any point.
  if (r.version >= 3) {
    if (in != out && r.proj_alg != 32)
      for (std::int32_t i = 0; i < count; ++i) out[i].z = in[i].z;
  } else {
    for (std::int32_t i = 0; i < count; ++i) {
      out[i].x -= r.grnwich_offset;
      if (in != out) out[i].z = in[i].z;
    }
  }
}

void QORplane_to_enh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  const cs_rec& r = *rec;
  const double rr = r.scale_matrix[0];
  const double e0 = r.false_east - rr * r.plane_uo, n0 = r.false_north - rr * r.plane_vo;
  for (std::int32_t i = 0; i < count; ++i)
    out[i] = point_rec{e0 + rr * in[i].x, n0 + rr * in[i].y, in[i].z};
  *status = QOR_S_SUCCESS;
}

void QORenh_to_plane(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  const cs_rec& r = *rec;
  const double ri = r.scale_matrix_inv[0];
  const double u0 = r.plane_uo - r.false_east * ri, v0 = r.plane_vo - r.false_north * ri;
  for (std::int32_t i = 0; i < count; ++i)
    out[i] = point_rec{u0 + in[i].x * ri, v0 + in[i].y * ri, in[i].z};
  *status = QOR_S_SUCCESS;
}

void QORllh_to_enh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  QORproj_forward(rec, count, in, out, status);
  // Points that failed keep HUGE_VAL through the scaling; the others are
  // finished whatever the status.
  qor_status s = QOR_S_SUCCESS;
  QORplane_to_enh(rec, count, out, out, &s);
}

void QORenh_to_llh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status) {
  qor_engine::finite_exit finite(count, out, status);
  QORenh_to_plane(rec, count, in, out, status);
  QORproj_inverse(rec, count, out, out, status);
}

// The scale factors of geographic points of the record, in place
// (QORcalc_point_scales, point_scales.cpp, brings the design points here).
void qor_engine::geographic_point_scales(cs_rec* rec, std::int32_t count, point_rec* out,
                                         qor_status* status) {
  cs_rec& r = *rec;
  qor_status s = QOR_S_SUCCESS;
  if (r.proj_alg >= 1 && r.proj_alg <= 45 && scale_lib(r, count, out, &s)) {
    *status = s;
    return;
  }
  std::unique_ptr<double[]> jac(new (std::nothrow) double[std::size_t(count) * 9]);
  if (!jac) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  CGget_jacobian(QORllh_to_enh, rec, 1.5e-05, 1.5e-05, 100.0, count, out, jac.get(), &s);
  if (qor_ok(s)) CGJ_to_scales(r.a, r.ecc, count, out, jac.get(), out, &s);
  *status = s;
}
