/*  Coordinate-geometry library: datum-transformation models that are given by
 *  parameters (the grid models are in cg_grid.h).
 *
 *  Source:
 *   - Bursa-Wolf (seven parameters), position-vector convention, as EPSG
 *     method 9606 (IOGP Guidance Note 7-2) and PROJ's +towgs84 /
 *     helmert +convention=position_vector (without +exact):
 *         X2 = T + (1 + s) R X1,  R = [[1, -wz, wy], [wz, 1, -wx], [-wy, wx, 1]]
 *     the small-angle rotation for which published parameters are fitted;
 *     a positive rotation turns the position vector counter-clockwise seen
 *     from the positive axis. Parameters published in the coordinate-frame
 *     convention (EPSG 9607) are entered with the three rotations negated,
 *     which gives the same matrix (9607's R is the transpose of 9606's).
 *     CGcalc_matrix builds R; CGbw_f applies X2 = T + (1 + s) M X1 with the
 *     matrix M it is given and CGbw_i the reverse X1 = M^T (X2 - T) / (1 + s)
 *     as PROJ computes it: the exact inverse for an orthogonal M (a stored
 *     record whose matrix is the exact product Rx Ry Rz), the
 *     published reverse for the small-angle one (which closes on the forward
 *     only to about w^2 |X|, 2.5 mm at 5 arc seconds).
 *   - Standard Molodensky (EPSG 9604; NIMA TR8350.2, eq. 7-1..7-3): shifts of
 *     latitude, longitude and height from the translations and the
 *     differences of the axes and flattenings, evaluated at the input point
 *     on the source ellipsoid. The inverse iterates the forward to closure
 *     (below 1e-14 rad and 1e-8 m), so it is the exact inverse of CGmol_std_f.
 *   - Complex polynomial: with u = sx (x - x0), v = sy (y - y0), z = u + i v,
 *         x' + i y' = sum_{k=0}^{n-1} (c[2k] + i c[2k+1]) z^k.
 *     CGconform2 is the same of second degree with (a_k + i b_k) as
 *     coefficients. The inverses solve the polynomial by Newton's method.
 *   - General polynomial of second degree, with u, v as above:
 *         x' = a0 + a1 u + a2 v + a3 u^2 + a4 u v + a5 v^2
 *         y' = b0 + b1 v + b2 u + b3 v^2 + b4 u v + b5 u^2
 *     (the y polynomial is the mirror of the x one, so a1 = b1 = 1 and all
 *     other coefficients 0 is the identity). The inverse is Newton's method
 *     in two variables.
 *   - Multiple regression equations (as the DMA/NIMA MREs): with
 *     U = K (lat - lat_m), V = K (lon - lon_m) (radians),
 *         d = sum_t c_t U^i_t V^j_t
 *     for the latitude and longitude shifts (arc seconds) and the height
 *     shift (metres). Each coefficient buffer holds its terms as triples of
 *     doubles (i, j, c), at most 26 of them (640 bytes).
 *
 *  Argument lists (the program's calls; points are point_rec, geographic
 *  ones as longitude, latitude, height in radians and metres):
 *   CGcalc_matrix(wx, wy, wz, matrix[9] out, row by row)
 *   CGbw_f / CGbw_i(count, in, scale_diff, const matrix[9], dx, dy, dz, out,
 *                   status)                      geocentric X, Y, Z
 *   CGmol_std_f / _i(a, ecc, delta_a, delta_f, dx, dy, dz, count, in, out,
 *                    status)  a, ecc of the source ellipsoid; delta_a =
 *                    a2 - a1, delta_f = f2 - f1 (target minus source)
 *   CGcomplexpol_f / _i(n, x0, y0, sx, sy, const coef[2n], count, in, out,
 *                       status)                   n complex terms, 1..40
 *   CGconform2_f / _i(x0, y0, sx, sy, a0, a1, a2, b0, b1, b2, count, in, out,
 *                     status)
 *   CGpoly2deg_f / _i(x0, y0, sx, sy, a0..a5, b0..b5, count, in, out, status)
 *   CGmre(count, flag, max_power, n_lat, n_lon, n_h, lat_m, lon_m, K,
 *         coef_lat, coef_lon, coef_h, in, out, status)
 *         flag 1 adds the shifts (forward), 0 removes them (the inverse,
 *         iterated to closure); max_power (0..9) bounds every term's powers;
 *         a count of 0 leaves that coordinate unchanged.
 *  From the program's dt_rec the complex polynomial takes n = i32 at 224,
 *  x0 = f64 at 240, y0 = 232, sx = 256, sy = 248 and the coefficients at 264;
 *  the MRE max_power = i16 at 260, the counts = i32 at 248, 252, 256, lat_m,
 *  lon_m, K = f64 at 224, 232, 240 and the buffers at 264, 904, 1544. The
 *  catalogue readers fill those fields to match.
 *  Plane models read and write x and y and copy z; Molodensky and the MRE
 *  write all three; Bursa-Wolf transforms X, Y, Z.
 *
 *  Deviations: PROJ's Molodensky inverse is a one-step reversal; ours is the
 *  exact inverse of the forward (they differ by millimetres).
 *
 *  Accuracy: Bursa-Wolf agrees with PROJ's cct to 2e-9 m (plus rounding of
 *  the coordinates), both ways, for the small-angle and the orthogonal
 *  matrix, and on EPSG transformations with rotations up to 32 arc seconds
 *  in both conventions (engine/tests/data/epsg_helmert.txt); Molodensky to 1e-14 rad and 1e-8 m; the
 *  iterated inverses close on the forward below 1e-9 m (plane units) or
 *  1e-14 rad.
 *
 *  Domain: finite values; scale_diff not -1; a non-singular matrix; latitudes
 *  in [-pi/2, pi/2]; a > 0, 0 <= ecc < 1; polynomial counts in range. A point
 *  that fails gets HUGE_VAL in x and y (all three for Bursa-Wolf).
 */
#pragma once

#include <cstdint>

#include "platform/cg/cg_common.h"

// A parameter or point outside the model's domain (scale_diff -1, singular
// matrix, latitude beyond a pole, non-finite value).
inline constexpr qor_status CG_E_DT_DOMAIN = qor_make_code(QOR_FAC_CG, 320, 2);
// The inverse of a model did not close on its forward.
inline constexpr qor_status CG_E_DT_NO_CONVERGENCE = qor_make_code(QOR_FAC_CG, 321, 2);
// Model coefficients out of range: a term count, a power, a flag.
inline constexpr qor_status CG_E_DT_BAD_MODEL = qor_make_code(QOR_FAC_CG, 322, 2);

inline constexpr int CG_CPX_MAX_TERMS = 40;  // complex terms in a 640-byte buffer
inline constexpr int CG_MRE_MAX_TERMS = 26;  // (i, j, c) triples in a 640-byte buffer
inline constexpr int CG_MRE_MAX_POWER = 9;

void CGcalc_matrix(double wx, double wy, double wz, double* matrix);

void CGbw_f(std::int32_t count, const point_rec* in, double scale_diff, const double* matrix,
            double dx, double dy, double dz, point_rec* out, qor_status* status);
void CGbw_i(std::int32_t count, const point_rec* in, double scale_diff, const double* matrix,
            double dx, double dy, double dz, point_rec* out, qor_status* status);

void CGmol_std_f(double a, double ecc, double delta_a, double delta_f, double dx, double dy,
                 double dz, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status);
void CGmol_std_i(double a, double ecc, double delta_a, double delta_f, double dx, double dy,
                 double dz, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status);

void CGcomplexpol_f(std::int32_t n, double x0, double y0, double sx, double sy, const double* coef,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGcomplexpol_i(std::int32_t n, double x0, double y0, double sx, double sy, const double* coef,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);

void CGconform2_f(double x0, double y0, double sx, double sy, double a0, double a1, double a2,
                  double b0, double b1, double b2, std::int32_t count, const point_rec* in,
                  point_rec* out, qor_status* status);
void CGconform2_i(double x0, double y0, double sx, double sy, double a0, double a1, double a2,
                  double b0, double b1, double b2, std::int32_t count, const point_rec* in,
                  point_rec* out, qor_status* status);

void CGpoly2deg_f(double x0, double y0, double sx, double sy, double a0, double a1, double a2,
                  double a3, double a4, double a5, double b0, double b1, double b2, double b3,
                  double b4, double b5, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status);
void CGpoly2deg_i(double x0, double y0, double sx, double sy, double a0, double a1, double a2,
                  double a3, double a4, double a5, double b0, double b1, double b2, double b3,
                  double b4, double b5, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status);

void CGmre(std::int32_t count, std::int32_t flag, std::int16_t max_power, std::int32_t n_lat,
           std::int32_t n_lon, std::int32_t n_h, double lat_m, double lon_m, double k,
           const double* coef_lat, const double* coef_lon, const double* coef_h,
           const point_rec* in, point_rec* out, qor_status* status);
