/*  Coordinate-geometry library: projections, second group.
 *
 *  Equirectangular, Van der Grinten, orthographic, gnomonic, Robinson,
 *  sinusoidal, Miller, Bonne, Mollweide, equidistant conic, rectified skew
 *  orthomorphic and Eckert IV, each with its constants (_c), forward (_f),
 *  inverse (_i) and scale-factor (_s) routines; the iterative inverse, the
 *  numerical Jacobian and the scale factors from a Jacobian, which drive a
 *  program forward projection given as a callback.
 *
 *  Conventions (see cg_common.h): angles in radians; the forward routines
 *  write plane coordinates normalised by the scale radius (a, or the sphere
 *  radius R, with the scale factor applied by the caller), the inverse
 *  routines read them. Points are read from `in` and written to `out`
 *  (which may be `in`); x and y are written, z is left to the caller.
 *  Longitude differences from the central meridian are taken in [-pi, pi],
 *  and the inverse routines return longitudes in [-pi, pi].
 *
 *  Scale routines write per point, from the geographic input:
 *    x = k, the scale along the parallel,
 *    y = h, the scale along the meridian,
 *    z = s, the areal scale (h k sin of the angle between the projected
 *        meridian and parallel),
 *  all times srf. A routine given a and ecc measures against the ellipsoid,
 *  the others against the sphere of the projection.
 *
 *  A point that cannot be computed (outside the domain, a pole where the
 *  scale is undefined, the far hemisphere of an orthographic or gnomonic
 *  view) gets HUGE_VAL in x and y (scale routines: also z), and the status
 *  of the call is the failure; the other points are computed.
 */
#pragma once

#include <cstdint>

#include "platform/cg/cg_common.h"

// Codes 192-255.
inline constexpr qor_status CG_E_OUTSIDE_DOMAIN = qor_make_code(QOR_FAC_CG, 192, 2);
inline constexpr qor_status CG_E_BAD_PROJ_PARAM = qor_make_code(QOR_FAC_CG, 193, 2);
inline constexpr qor_status CG_E_NO_CONVERGENCE = qor_make_code(QOR_FAC_CG, 194, 2);
inline constexpr qor_status CG_E_SCALE_UNDEFINED = qor_make_code(QOR_FAC_CG, 195, 2);
inline constexpr qor_status CG_E_CALLBACK_FAILED = qor_make_code(QOR_FAC_CG, 196, 2);

extern "C" {

// Equirectangular (plate carree; with a standard parallel). cos_stp is the
// cosine of the standard parallel (1.0 without one).
void CGcyl_eqr_c(double stp, double* cos_stp, qor_status* status);
void CGcyl_eqr_f(double lon0, double lat0, double cos_stp, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);
void CGcyl_eqr_i(double lon0, double lat0, double cos_stp, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);
void CGcyl_eqr_s(double srf, double cos_stp, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);

// Van der Grinten (sphere). y0: plane y of the latitude of origin.
void CGvdg_c(double lat0, double* y0);
void CGvdg_f(double lon0, double y0, std::int32_t count, const point_rec* in, point_rec* out,
             qor_status* status);
void CGvdg_i(double lon0, double y0, std::int32_t count, const point_rec* in, point_rec* out,
             qor_status* status);
void CGvdg_s(double srf, double lon0, std::int32_t count, const point_rec* in, point_rec* out,
             qor_status* status);

// Orthographic (ellipsoid): parallel projection onto the plane tangent at
// the origin. c320 sin lat0, c328 cos lat0, c336 nu0 = 1/sqrt(1 - e^2
// sin^2 lat0), c352 e^2 nu0 sin lat0. The scale routine, which is given no
// eccentricity, gives the sphere's scale factors.
void CGortho_c(double ecc, double lon0, double lat0, double* c320, double* c328, double* c336,
               double* c352, qor_status* status);
void CGortho_f(double a, double ecc, double lon0, double lat0, double c320, double c328,
               double c336, double* c352, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status);
void CGortho_i(double a, double ecc, double lon0, double lat0, double c320, double c328,
               double c336, double* c352, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status);
void CGortho_s(double lon0, double lat0, double srf, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status);

// Gnomonic (sphere).
void CGgnomon_c(double lat0, double* sin_lat0, double* cos_lat0, qor_status* status);
void CGgnomon_f(double lon0, double lat0, double sin_lat0, double cos_lat0, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status);
void CGgnomon_i(double lon0, double lat0, double sin_lat0, double cos_lat0, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status);
void CGgnomon_s(double lon0, double lat0, double srf, double sin_lat0, double cos_lat0,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);

// Robinson (sphere), from the program's tables: `nodes` holds the n node
// latitudes, each table n rows of (value, b, c, d), the cubic value + b t +
// c t^2 + d t^3 of the piece starting at the node (t = x - node).
// CGrobin_cseval evaluates a table at x (clamped to the nodes' range) and
// writes the index of the piece used to *piece when piece is not null.
double CGrobin_cseval(double x, const double* nodes, const double* table, std::int32_t n,
                      std::int32_t* piece);
void CGrobin_f(const double* nodes, const double* y_table, const double* x_table, double lon0,
               double y0, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status);
void CGrobin_i(const double* nodes, const double* y_table, const double* x_table, double lon0,
               double y0, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status);
void CGrobin_s(const double* nodes, const double* y_table, const double* x_table, double lon0,
               double R, double a, double ecc, double srf, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status);

// Sinusoidal (ellipsoid). m0: meridian distance of lat0 over a.
void CGsinusoidal_c(double ecc, double lat0, double* ecc_sq, double* m0, qor_status* status);
void CGsinusoidal_f(double lon0, double lat0, double ecc, double ecc_sq, double m0,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGsinusoidal_i(double lon0, double lat0, double ecc, double ecc_sq, double m0,
                    std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGsinusoidal_s(double srf, double lon0, double ecc_sq, std::int32_t count,
                    const point_rec* in, point_rec* out, qor_status* status);

// Miller cylindrical (sphere). y0: plane y of lat0.
void CGmiller_cyl_c(double lat0, double* y0, qor_status* status);
void CGmiller_cyl_f(double lon0, double y0, std::int32_t count, const point_rec* in,
                    point_rec* out, qor_status* status);
void CGmiller_cyl_i(double lon0, double y0, std::int32_t count, const point_rec* in,
                    point_rec* out, qor_status* status);
void CGmiller_cyl_s(double srf, std::int32_t count, const point_rec* in, point_rec* out,
                    qor_status* status);

// Bonne (ellipsoid); lat0 is the standard parallel and the latitude of the
// origin (90 degrees gives the Werner). c320 = m1 / sin lat0, c328 = c320 +
// M(lat0) / a.
void CGbonne_c(double ecc, double* lat0, double* ecc_sq, double* c320, double* c328,
               qor_status* status);
void CGbonne_f(double lon0, double lat0, double ecc, double ecc_sq, double c320, double c328,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGbonne_i(double lon0, double lat0, double ecc, double ecc_sq, double c320, double c328,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGbonne_s(double srf, double lat0, double lon0, double ecc_sq, double c328,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);

// Mollweide (sphere). y0: plane y of lat0.
void CGmollweide_c(double lat0, double* y0, qor_status* status);
void CGmollweide_f(double lon0, double y0, std::int32_t count, const point_rec* in,
                   point_rec* out, qor_status* status);
void CGmollweide_i(double lon0, double y0, std::int32_t count, const point_rec* in,
                   point_rec* out, qor_status* status);

// Equidistant conic (ellipsoid). n cone constant, G, rho0 (over a), b0 the
// rectifying radius over a, f1..f4 the series of the rectifying latitude,
// i1..i4 of its inverse.
void CGconic_c(double ecc, double lat0, double stp1, double stp2, double* n, double* G,
               double* rho0, double* b0, double* f1, double* f2, double* f3, double* f4,
               double* i1, double* i2, double* i3, double* i4, qor_status* status);
void CGconic_f(double lon0, double n, double G, double rho0, double b0, double f1, double f2,
               double f3, double f4, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status);
void CGconic_i(double lon0, double n, double G, double rho0, double b0, double i1, double i2,
               double i3, double i4, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status);
void CGconic_s(double ecc, double srf, double n, double G, double b0, double f1, double f2,
               double f3, double f4, std::int32_t count, const point_rec* in, point_rec* out,
               qor_status* status);

// Rectified skew orthomorphic (ellipsoid): the Hotine oblique Mercator with
// the origin at the centre (lon0, lat0), the initial line of azimuth az
// there, and the grid rotated by the skew angle at the centre so that grid
// north is true north there. c384 B, c392 D (carrying the sign of lat0),
// c416 E, c400 the longitude of the natural origin.
void CGrso_param(double* lon0, double* lat0, double* az, double* false_east, double* false_north,
                 double* srf, qor_status* status);
void CGrso_c(double ecc, double lon0, double lat0, double az, double* c384, double* c392,
             double* c416, double* c400, qor_status* status);
void CGrso_f(double c400, double az, double c384, double c392, double c416, double ecc,
             std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGrso_i(double c400, double az, double c384, double c392, double c416, double ecc,
             std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGrso_s(double ecc, double srf, double lat0, double lon0, double az, double c400,
             double c384, double c392, double c416, std::int32_t count, const point_rec* in,
             point_rec* out, qor_status* status);

// Eckert IV (sphere). y0: plane y of lat0.
void CGeckertIV_c(double lat0, double* y0, qor_status* status);
void CGeckertIV_f(double lon0, double y0, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status);
void CGeckertIV_i(double lon0, double y0, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status);

// Iterative inverse: for each plane point finds the geographic point whose
// image under `forward` (called with `rec`) it is, by damped Newton steps
// from `start`. At most CG_GENERIC_I_MAX_ITER iterations; converged when the
// plane residual is below CG_GENERIC_I_TOL (plane units, i.e. about 0.6 um
// at the Earth's radius). A point that does not converge: CG_E_NO_CONVERGENCE.
inline constexpr int CG_GENERIC_I_MAX_ITER = 60;
inline constexpr double CG_GENERIC_I_TOL = 1e-13;
void CGgeneric_i(cg_point_fn forward, cs_rec* rec, point_rec start, std::int32_t count,
                 const point_rec* in, point_rec* out, qor_status* status);

// Numerical Jacobian of `fn` (called with `rec`) at each point: 9 doubles a
// point, row by row, jac[3 i + j] = d out_i / d in_j, by Richardson-extrapolated
// central differences with the steps d1, d2, d3 of the three coordinates
// (one-sided near a pole or where the function refuses a neighbour).
void CGget_jacobian(cg_point_fn fn, cs_rec* rec, double d1, double d2, double d3,
                    std::int32_t count, const point_rec* in, double* jac, qor_status* status);

// k, h and s (as the scale routines) from the Jacobian of geographic (lon,
// lat, h) to projected metres at each geographic point of `in`, measured
// against the ellipsoid (a, ecc).
void CGJ_to_scales(double a, double ecc, std::int32_t count, const point_rec* in,
                   const double* jac, point_rec* out, qor_status* status);

}  // extern "C"
