/*  Coordinate-geometry library: conventions shared by every family.
 *
 *  - Angles are radians, lengths metres. The ellipsoid is passed as the
 *    semi-major axis a and the eccentricity ecc (some routines add ecc_sq),
 *    or as ecc alone where only its shape matters.
 *  - Parameters pass by value; derived constants come back through pointers
 *    into the caller's record and go back by value to the same family's other
 *    routines, so every forward and inverse works from the passed values.
 *  - Point routines take (count, in, out, status): they read `count` points
 *    of `in` and write `out`, which may be the same array (each point is read
 *    whole before it is written). Projection routines write x and y and leave
 *    z to the caller; local space rectangular routines write all three.
 *  - Status: the last argument points to a 32-bit word, odd = success. The
 *    library's codes have the facility QOR_FAC_CG; their texts are in
 *    "pnvtrc.msg". A point that fails gets HUGE_VAL in x and y, never NaN or a
 *    leftover, and the status of the call is the failure. A result that is
 *    not a finite number (an overflow, a singular point the formulas do not
 *    refuse by themselves) is such a failed point: every point routine ends
 *    through cg_finite_exit, with its family's domain code.
 *  - Callbacks (CGgeneric_i, CGchamtri_c, CGget_jacobian) take a program
 *    function cg_point_fn and the record to pass to it, and call it
 *    synchronously as often as they need.
 *
 *  Code numbers are split by family so each family header adds its own:
 *  common 1-63, text 64-127, projections 128-255, geocentric and geodesics
 *  256-319, datum models and grids 320-447, catalogues 448-575, zone tables,
 *  radii and parameter derivations 576-639, special projections (oblique
 *  Lambert, Krovak, local space rectangular, space oblique Mercator and the
 *  satellite catalogue) 640-767.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "qor/point_rec.h"
#include "qor/status.h"

struct cs_rec;  // the program's coordinate-system record, opaque to the library

extern "C" {
// A program point function: (record, count, in, out, status).
using cg_point_fn = void (*)(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                             qor_status* status);
}

inline constexpr qor_status CG_S_SUCCESS = qor_make_code(QOR_FAC_CG, 1, 1);
inline constexpr qor_status CG_E_BAD_ARGUMENT = qor_make_code(QOR_FAC_CG, 2, 2);  // null pointer, count < 0
inline constexpr qor_status CG_E_NO_MEMORY = qor_make_code(QOR_FAC_CG, 3, 2);

// The exit check of a point routine: each point of out whose x or y (and z,
// for routines that compute it) is not finite becomes a failed point
// (HUGE_VAL in x and y, and z) and the call's status becomes `code`,
// unless the call failed already. Declared once the arguments are checked,
// it runs at every return of the routine.
inline void CGfinish_points(std::int32_t count, point_rec* out, bool with_z, qor_status code,
                            qor_status* status) {
  // A call refused for its arguments touches nothing.
  if (status == nullptr || out == nullptr || *status == CG_E_BAD_ARGUMENT) return;
  for (std::int32_t i = 0; i < count; ++i) {
    point_rec& p = out[i];
    if (std::isfinite(p.x) && std::isfinite(p.y) && (!with_z || std::isfinite(p.z))) continue;
    p.x = p.y = HUGE_VAL;
    if (with_z) p.z = HUGE_VAL;
    if (qor_ok(*status)) *status = code;
  }
}

class cg_finite_exit {
 public:
  cg_finite_exit(std::int32_t count, point_rec* out, qor_status code, qor_status* status,
                 bool with_z = false)
      : count_(count), out_(out), code_(code), status_(status), with_z_(with_z) {}
  ~cg_finite_exit() { CGfinish_points(count_, out_, with_z_, code_, status_); }
  cg_finite_exit(const cg_finite_exit&) = delete;
  cg_finite_exit& operator=(const cg_finite_exit&) = delete;

 private:
  std::int32_t count_;
  point_rec* out_;
  qor_status code_;
  qor_status* status_;
  bool with_z_;
};
