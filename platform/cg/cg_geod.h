/*  Coordinate-geometry library: geographic <-> geocentric conversion and the
 *  direct and inverse geodesic problems on the ellipsoid.
 *
 *  Source:
 *   - Geocentric: the usual closed form for llh -> xyz. For xyz -> llh the
 *     foot point on the meridian ellipse is the root of g(u) = a p sin u -
 *     b z cos u - (a^2 - b^2) sin u cos u in its parametric latitude u.
 *     Points of an ellipsoid with ecc <= 0.125 between 0.8 a and 1e15 m from
 *     the centre and off the polar axis take a fixed path in blocks that
 *     vectorise: from u0 = atan(a z / (b p)) one step of Bowring's
 *     iteration and one Newton step on g, in sines and cosines held as
 *     vectors (no trigonometric calls); then the latitude is one atan, the
 *     longitude one atan of |t| <= 1 plus a multiple of pi/2 (both the
 *     vectorising atan of point_loop.h), and the height
 *     the distance to the foot point with p = hypot(x, y) and the foot
 *     point's radial rounding carried in a second part (fused multiply-add).
 *     The other points run Newton's method on g from u0 kept inside a
 *     bisection bracket [0, pi/2], which converges for every point.
 *   - Geodesics: C. F. F. Karney, "Algorithms for geodesics", J. Geodesy 87
 *     (2013) 43-55: the auxiliary sphere, the series in the third flattening
 *     n and in epsilon to sixth order (A1, C1, C1', A2, C2, A3, C3), the
 *     inverse solved by Newton's method on the azimuth at the first point with
 *     the derivative from the reduced length, safeguarded by bisection, and
 *     started near the antipode from the astroid solution of the paper.
 *
 *  Argument lists (the program's calls):
 *   CGllh_to_xyz(a, ecc, count, in, out, status)   in: lon, lat, h -> X, Y, Z
 *   CGxyz_to_llh(a, ecc, count, in, out, status)   in: X, Y, Z -> lon, lat, h
 *   CGgeodesic_inv(p1, p2, a, ecc, &az1, &az2, &s12, status)
 *   CGgeodesic_dir(p1, az1, s12, a, ecc, &p2, &az2, status)
 *  Points are point_rec (longitude x, latitude y, height z; radians, metres).
 *  Geodesics run on the ellipsoid itself: heights are ignored, and the end
 *  point of the direct problem carries the start point's height. az1 and az2
 *  are the forward azimuths (clockwise from north, in (-pi, pi]) at the first
 *  and at the second point, i.e. az2 is the direction in which the geodesic
 *  leaves the second point, not the back azimuth. A negative s12 in the direct
 *  problem walks backwards along az1. Longitudes come back in [-pi, pi).
 *
 *  Deviations: the ellipsoid is oblate (it is given by a real eccentricity),
 *  and limited to f below 1/100 (ecc <= 0.14), where the sixth-order series
 *  reach full double precision without the paper's extra correction step.
 *  At the centre of the earth (and inside the evolute of the meridian
 *  ellipse, within about 43 km of the centre for the earth) the geodetic
 *  latitude is not unique; xyz -> llh then returns one of the valid (lat, h)
 *  pairs, so llh -> xyz gives the point back; the centre itself gives lon 0,
 *  lat 0, h = -a.
 *
 *  Accuracy: geocentric to rounding of the coordinates (about 1e-9 m,
 *  1e-15 rad) from -10 km to 40,000 km height, against PROJ's cct (llh ->
 *  xyz) and GeographicLib's CartConvert (xyz -> llh). Against a
 *  quadruple-precision solution the block path of xyz -> llh is within
 *  4.5e-16 rad in latitude, 4e-16 rad in longitude and 0.7 units in the last
 *  place of a + |h| in height near the surface (2 units far out). Geodesics against
 *  GeodSolve: distances within 1e-8 m, azimuths and positions within
 *  1e-13 rad, nearly antipodal points, meridians and the equator included.
 *
 *  Domain: a > 0, 0 <= ecc < 1 (geocentric), 0 <= ecc <= 0.14 (geodesics),
 *  latitudes in [-pi/2, pi/2], finite values. Otherwise CG_E_GEOD_DOMAIN,
 *  and a failed point gets HUGE_VAL in every coordinate.
 */
#pragma once

#include <cstdint>

#include "platform/cg/cg_common.h"

// A latitude out of [-pi/2, pi/2], a non-finite value, a <= 0 or an
// eccentricity outside the supported range.
inline constexpr qor_status CG_E_GEOD_DOMAIN = qor_make_code(QOR_FAC_CG, 256, 2);
// The inverse geodesic or the geocentric foot point did not converge.
inline constexpr qor_status CG_E_GEOD_NO_CONVERGENCE = qor_make_code(QOR_FAC_CG, 257, 2);

void CGllh_to_xyz(double a, double ecc, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status);
void CGxyz_to_llh(double a, double ecc, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status);

void CGgeodesic_inv(point_rec p1, point_rec p2, double a, double ecc, double* az1, double* az2,
                    double* s12, qor_status* status);
void CGgeodesic_dir(point_rec p1, double az1, double s12, double a, double ecc, point_rec* p2,
                    double* az2, qor_status* status);
