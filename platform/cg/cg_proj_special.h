/*  Coordinate-geometry library: special projection families.
 *
 *  Oblique Lambert conformal conic and Krovak, local space rectangular (and
 *  the local horizontal frame), space oblique Mercator with the satellite
 *  catalogue "satell.pf".
 *
 *  Point routines follow cg_common.h: (.., count, in, out, status). A point
 *  at or beyond a singular point, or outside the domain, gets HUGE_VAL in x
 *  and y (and z for the local space routines) and the call returns that
 *  failure; the other points are still computed.
 *
 *  Plane coordinates are normalised: the oblique Lambert and the Krovak by
 *  the radius of the Gaussian sphere the program scales them with (srf R),
 *  the local space rectangular x and y by a, the space oblique Mercator by a.
 */
#pragma once

#include <cstdint>

#include "platform/cg/cg_common.h"

// Codes 640-767: the special projection families.
inline constexpr qor_status CG_E_SPECIAL_SINGULAR = qor_make_code(QOR_FAC_CG, 640, 2);     // point at or beyond a singular point
inline constexpr qor_status CG_E_SPECIAL_DOMAIN = qor_make_code(QOR_FAC_CG, 641, 2);       // point outside the projection's domain
inline constexpr qor_status CG_E_SPECIAL_PARAMS = qor_make_code(QOR_FAC_CG, 642, 2);       // parameters define no projection
inline constexpr qor_status CG_E_SPECIAL_NO_CONVERGE = qor_make_code(QOR_FAC_CG, 643, 2);  // iteration did not converge
inline constexpr qor_status CG_E_SAT_NO_ENTRY = qor_make_code(QOR_FAC_CG, 644, 2);         // no such satellite
inline constexpr qor_status CG_E_SAT_PATH_ROW = qor_make_code(QOR_FAC_CG, 645, 2);         // path or row outside the satellite's

extern "C" {

// ---- oblique Lambert conformal conic (type 37) and Krovak (type 49) -----
//
// The ellipsoid is mapped conformally onto Gauss's sphere at the latitude
// lat0 + (dstp1 + dstp2)/2 (lat0 for the Krovak), then rotated so that the
// cone's pole P becomes the pole of oblique latitude T and longitude D (D = 0
// through the origin), and projected by a Lambert conic on the unit sphere.
//   Oblique Lambert: in the azimuth form (in_type non-zero) P lies on the
//   great circle leaving the origin at azimuth az, as far from it as the
//   origin is from the pole, so az = 0 is the normal aspect; point 1 (lonP1,
//   latP1) receives P. In the point form (in_type 0) P is point 1. The
//   standard parallels are the oblique latitudes T0 + dstp1 and T0 + dstp2,
//   T0 that of the origin. Plane: x = rho sin(nD), y = rho0 - rho cos(nD).
//   Krovak: P lies at the spherical latitude 90 deg - 30 deg 17' 17.3031"
//   on the great circle leaving the origin at azimuth az (the meridian for
//   az = 0), the pseudo standard parallel is T = 78.5 deg, dstp1 and dstp2
//   are not used; point 1 receives P in the azimuth form only. Plane: east
//   and north, x = rho sin(nD), y = -rho cos(nD) (negative over the country).
// Constants: c1024 Gauss exponent, c352 Gauss factor, c344 cone constant n,
// c360 F, c1032 spherical latitude of P, c1040 spherical latitude of the
// origin, c416 spherical longitude of P from the origin's, c384 rho0 (the y
// offset), c392 T0. The azimuth az is not used by the point routines.
void CGo_lam_c(double ecc, double lon0, double lat0, double dstp1, double dstp2, double az,
               std::int32_t in_type, double* lonP1, double* latP1, double* c1024, double* c1032,
               double* c1040, double* c416, double* c352, double* c344, double* c360,
               double* c384, double* c392, qor_status* status);
void CGkrovak_c(double ecc, double lon0, double lat0, double dstp1, double dstp2, double az,
                std::int32_t in_type, double* lonP1, double* latP1, double* c1024, double* c1032,
                double* c1040, double* c416, double* c352, double* c344, double* c360,
                double* c384, double* c392, qor_status* status);
void CGo_lam_f(double ecc, double lon0, double c1024, double c352, double c344, double c360,
               double c1032, double c1040, double az, double c416, double c384, double c392,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGo_lam_i(double ecc, double lon0, double c1024, double c352, double c344, double c360,
               double c1032, double c1040, double az, double c416, double c384, double c392,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);

// ---- local space rectangular (type 32) ----------------------------------
//
// A right-handed Cartesian frame at the origin (lon0, lat0, h0): z along
// the ellipsoid normal, x horizontal at azimuth az (az = 90 deg: x east, y
// north). Two-point form (in_type 2): x points from point 1 towards point 2
// (their horizontal direction at the origin); az receives that azimuth.
// Constants: c1120..c1136 the origin's geocentric X, Y, Z (metres), c1048
// nine doubles, the rows of the rotation from geocentric to local axes.
// The forward writes x/a, y/a and z in metres (the program's plane scaling
// leaves z alone); the inverse takes x/a, y/a and z/a, as the program passes
// them. The frame is at true scale: the program's srf is 1 for it.
void CGlsr_c(std::int16_t in_type, double a, double ecc, double lon0, double lat0, double h0,
             double* az, double* c1120, double* c1128, double* c1136, double lonP1, double latP1,
             double h1, double lonP2, double latP2, double h2, double* c1048,
             qor_status* status);
void CGlsr_f(double a, double ecc, double c1120, double c1128, double c1136, const double* c1048,
             std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGlsr_i(double a, double ecc, double c1120, double c1128, double c1136, const double* c1048,
             std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);

// The local horizontal frame (east, north, up; metres) about the origin
// (lonO, latO, hO): geographic points to local and back. East and north are
// multiplied by srf, up is not.
void CGllh_to_lsr(double a, double ecc, double srf, double lonO, double latO, double hO,
                  std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGlsr_to_llh(double a, double ecc, double srf, double lonO, double latO, double hO,
                  std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);

}  // extern "C"
