/*  Coordinate-geometry library: projection families, first group.
 *
 *  Mercator, Lambert conformal conic (one or two parallels, both polar
 *  stereographic aspects), transverse Mercator (UTM, UK grid, Gauss-Krueger,
 *  state plane), stereographic (oblique and polar, UPS), Hotine oblique
 *  Mercator (azimuth and two-point forms, the Alaska oblique zone), New
 *  Zealand map grid, Cassini-Soldner, American polyconic, Albers equal-area
 *  conic, azimuthal equidistant, Lambert azimuthal equal-area.
 *
 *  Every family has a constants routine (_c) and point routines: forward
 *  (_f, geographic radians to plane), inverse (_i) and scale factors (_s).
 *  Plane coordinates (u, v) are normalised by the scale radius r = srf * a
 *  that the caller applies: E = false_east + r u, N = false_north + r v.
 *  Point routines follow cg_common.h: (.., count, in, out, status); x and y
 *  are written, z is left to the caller. A point at or beyond a singular
 *  point or outside the family's domain gets HUGE_VAL in x and y, and the
 *  call returns that failure; the other points are still computed.
 *
 *  Scale factor routines take geographic points and write, per point,
 *    x = k, the scale along the parallel,
 *    y = h, the scale along the meridian,
 *    z = s, the areal scale (h k sin theta', theta' the angle at which
 *        meridian and parallel cross on the plane),
 *  all including the projection's scale factor srf. For a conformal
 *  projection k = h and s = k^2.
 */
#pragma once

#include <cstdint>

#include "platform/cg/cg_common.h"

// Codes 128-191: the projection families of this header.
inline constexpr qor_status CG_E_PROJ_SINGULAR = qor_make_code(QOR_FAC_CG, 128, 2);  // point at or beyond a singular point
inline constexpr qor_status CG_E_PROJ_DOMAIN = qor_make_code(QOR_FAC_CG, 129, 2);    // point outside the projection's domain
inline constexpr qor_status CG_E_PROJ_PARAMS = qor_make_code(QOR_FAC_CG, 130, 2);    // parameters define no projection
inline constexpr qor_status CG_E_PROJ_NO_CONVERGE = qor_make_code(QOR_FAC_CG, 131, 2);  // iteration did not converge

extern "C" {

// Mercator. c400 = isometric latitude of the origin.
void CGmerc_c(double ecc, double lat0, double* c400, qor_status* status);
void CGmerc_f(double ecc, double lon0, double c400, std::int32_t count, const point_rec* in,
              point_rec* out, qor_status* status);
void CGmerc_i(double ecc, double lon0, double c400, std::int32_t count, const point_rec* in,
              point_rec* out, qor_status* status);
void CGmerc_s(double ecc, double srf, std::int32_t count, const point_rec* in, point_rec* out,
              qor_status* status);

// Lambert conformal conic; standard parallels at +-90 deg give the polar
// stereographic aspects. c352 = F, c344 = n, scratch = rho of the origin.
void CGlam_c(double ecc, double lon0, double lat0, double stp1, double stp2, double* c352,
             double* c344, double* scratch, qor_status* status);
void CGlam_f(double ecc, double lon0, double F, double n, double rho0, std::int32_t count,
             const point_rec* in, point_rec* out, qor_status* status);
void CGlam_i(double ecc, double lon0, double F, double n, double rho0, std::int32_t count,
             const point_rec* in, point_rec* out, qor_status* status);
void CGlam_s(double ecc, double srf, double F, double n, std::int32_t count, const point_rec* in,
             point_rec* out, qor_status* status);

// Transverse Mercator (Krueger series to sixth order in the third
// flattening). c344 = A/a (rectifying radius), c352 = n, c360, c384, c392 =
// alpha1..3, c400 = meridian arc of the origin latitude / a; the scratch
// outputs receive beta1..3. The inverse takes the footpoint coefficients of
// the older series, c1..c3, and does not use them.
void CGt_merc_c(double ecc, double lon0, double lat0, double* c344, double* c352, double* c360,
                double* c384, double* c392, double* c400, double* scratch1, double* scratch2,
                double* scratch3, qor_status* status);
void CGt_merc_f(double ecc, double lon0, double c344, double c352, double c360, double c384,
                double c392, double c400, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status);
void CGt_merc_i(double ecc, double lon0, double lat0, double c344, double c400, double c1,
                double c2, double c3, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status);
void CGt_merc_s(double ecc, double srf, double lon0, std::int32_t count, const point_rec* in,
                point_rec* out, qor_status* status);

// Stereographic, oblique (conformal sphere) and polar. c344 = 0 oblique,
// else +-C of the polar aspect; c400 = conformal latitude of the origin;
// c352 = 2 m1 / cos(chi1) in the oblique aspect.
void CGstereo_c(double ecc, double lat0, double* c344, double* c400, double* c352,
                qor_status* status);
void CGstereo_f(double ecc, double lon0, double lat0, double c344, double c400, double c352,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGstereo_i(double ecc, double lon0, double lat0, double c344, double c400, double c352,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGstereo_s(double ecc, double srf, double lon0, double lat0, double c344, double c400,
                double c352, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status);
// Scale factor from the latitude of true scale (polar aspect) or from the
// angular radius of the standard circle (oblique aspect), and the reverse.
void CGstereo_latTs(double ecc, double lon0, double lat0, double c344, double c400, double c352,
                    double lat_ts, double* srf, qor_status* status);
void CGstereo_sTlat(double ecc, double lon0, double lat0, double c344, double c400, double c352,
                    double srf, double* lat_ts, qor_status* status);

// Hotine oblique Mercator, natural origin. variant 2: two-point form
// (lon1, lat1, lon2, lat2, centre latitude latc in/out); anything else:
// azimuth form (centre lon1, lat1, azimuth az in/out). Outputs: c336 centre
// latitude, c408 azimuth of the central line at the centre (also the angle
// of the rectified grid), c392 E, c384 A, c416 gamma0, c328 lambda0, c400 B.
void CGo_merc_c(std::int16_t variant, double ecc, double lon1, double lat1, double lon2,
                double lat2, double* c336, double* c408, double* c392, double* c384, double* c416,
                double* c328, double* c400, qor_status* status);
void CGo_merc_f(double ecc, double c408, double c400, double c328, double c416, double c392,
                double c384, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status);
void CGo_merc_i(double ecc, double c408, double c400, double c328, double c416, double c392,
                double c384, std::int32_t count, const point_rec* in, point_rec* out,
                qor_status* status);
void CGo_merc_s(double ecc, double srf, double c408, double c400, double c328, double c416,
                double c392, double c384, std::int32_t count, const point_rec* in,
                point_rec* out, qor_status* status);

// New Zealand map grid. k = radians to the grid's latitude unit (1e5
// seconds of arc); the plane is (E - E0) / a, (N - N0) / a.
void CGn_zeal_c(double ecc, double lat0, double* k, qor_status* status);
void CGn_zeal_f(double ecc, double lon0, double lat0, double k, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status);
void CGn_zeal_i(double ecc, double lon0, double lat0, double k, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status);
void CGn_zeal_s(double ecc, double lon0, double lat0, double k, double srf, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status);

// Cassini-Soldner. c344 = meridian arc of the origin / a, c400 = rectifying
// radius / a, c352 c360 c384 c392 = meridian-arc sine coefficients, c312
// c320 c328 c336 = footpoint coefficients.
void CGcassini_c(double ecc, double lon0, double lat0, double* c344, double* c352, double* c360,
                 double* c384, double* c392, double* c400, double* c312, double* c320,
                 double* c328, double* c336);
void CGcassini_f(double ecc, double lon0, double c344, double c352, double c360, double c384,
                 double c392, double c400, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);
void CGcassini_i(double ecc, double lon0, double c344, double c400, double c312, double c320,
                 double c328, double c336, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);
void CGcassini_s(double ecc, double lon0, double srf, double c344, double c352, double c360,
                 double c384, double c392, double c400, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);

// American polyconic. c400 = meridian arc of the origin / a.
void CGpolycon_c(double ecc, double lat0, double* c400);
void CGpolycon_f(double ecc, double lon0, double c400, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);
void CGpolycon_i(double ecc, double lon0, double c400, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);
void CGpolycon_s(double ecc, double lon0, double srf, std::int32_t count, const point_rec* in,
                 point_rec* out, qor_status* status);

// Albers equal-area conic. c352 = C, c384 = n, c360 = rho of the origin
// (n = 0 marks parameters that define no cone: every point then fails).
void CGalbers_c(double ecc, double lon0, double lat0, double stp1, double stp2, double* c352,
                double* c384, double* c360);
void CGalbers_f(double ecc, double lon0, double c352, double c384, double c360,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGalbers_i(double ecc, double lon0, double c352, double c384, double c360,
                std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGalbers_s(double ecc, double srf, double c384, double c352, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status);

// Azimuthal equidistant (geodesic distance and azimuth from the centre).
// c384 = quarter meridian / a, c392 = meridian arc of the centre / a.
// The scale routine has no ellipsoid and gives the sphere's factors.
void CGaz_eq_c(double ecc, double lat0, double* c384, double* c392);
void CGaz_eq_f(double ecc, double lon0, double lat0, double c384, double c392,
               std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGaz_eq_i(double ecc, double lon0, double lat0, double c384, std::int32_t count,
               const point_rec* in, point_rec* out, qor_status* status);
void CGaz_eq_s(double lon0, double lat0, double srf, std::int32_t count, const point_rec* in,
               point_rec* out, qor_status* status);

// Lambert azimuthal equal-area. ecc_sq out; c312 = q of the origin, c320 =
// qp, c328 = Rq / a, c336 = m of the origin, c344 = D, c352 = aspect (0
// oblique, +1 north polar, -1 south polar), c368 c376 = sin, cos of the
// authalic latitude of the origin, c360 = 1 / D.
void CGlam_az_eq_c(double ecc, double lon0, double lat0, double* ecc_sq, double* c312,
                   double* c320, double* c328, double* c336, double* c344, double* c352,
                   double* c368, double* c376, double* c360, qor_status* status);
void CGlam_az_eq_f(double ecc, double lon0, double lat0, double ecc_sq, double c312, double c320,
                   double c328, double c336, double c344, double c352, double c368, double c376,
                   double c360, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status);
void CGlam_az_eq_i(double ecc, double lon0, double lat0, double ecc_sq, double c320, double c328,
                   double c344, double c352, double c368, double c376, double c360,
                   std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGlam_az_eq_s(double lon0, double lat0, double ecc, double ecc_sq, double c320, double srf,
                   double c368, double c376, std::int32_t count, const point_rec* in,
                   point_rec* out, qor_status* status);

}  // extern "C"
