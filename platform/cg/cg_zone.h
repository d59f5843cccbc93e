/*  Coordinate-geometry library: zone tables, sphere radii and the fixed
 *  parameters of the national and regional grids.
 *
 *  Source:
 *    State plane zones of 1927 and 1983: the catalogue "spcs.pf" (tables
 *      spcs27 and spcs83, generated from the EPSG dataset's state plane
 *      conversions), read through the catalogue reader (CGspcs_zone_prm).
 *    UPS: k0 0.994 at the pole, false origin (2000000, 2000000) m, central
 *      meridian 0 (EPSG conversions 16061, 16161).
 *    UK national grid: OSGB36 transverse Mercator, origin 49 N 2 W,
 *      k0 0.9996012717, false origin (400000, -100000) m (EPSG 19916).
 *    New Zealand map grid: NZGD49, origin 41 S 173 E, false origin
 *      (2510000, 6023150) m (EPSG 19917); the grid has no scale factor.
 *    Laborde grid of Madagascar: centre 18 54 S 46 26 14.025 E (21 and
 *      49 grads from Paris), azimuth of the initial line 18 54 (21 grads),
 *      k0 0.9995, false origin (400000, 800000) m at the centre (EPSG 8440).
 *    Bipolar oblique conic conformal of North America (Snyder, Map
 *      Projections - A Working Manual, 1987, pp. 116-123): poles A 20 S
 *      110 W and B 45 N, 104 degrees apart (B's longitude, 19 59 36 W,
 *      follows from that distance), standard circles 31 and 73 degrees from
 *      each pole; the origin is the point halfway between the poles.
 *    Radii: equal surface R = a sqrt(q_p / 2), q_p = 1 + (1 - e^2) atanh(e) / e;
 *      equal volume R = a (1 - e^2)^(1/6); Gaussian sphere at phi
 *      R = sqrt(M N) = a sqrt(1 - e^2) / (1 - e^2 sin^2 phi).
 *  Deviations:
 *    The zone tables take no catalogue path: they read
 *      "<QORDIR>/cfg/pf/spcs.pf", the installation's catalogue folder.
 *    The 1927 Michigan Lambert zones are computed on Clarke 1866 enlarged by
 *      1.0000382; that enlargement is their scale factor (a Lambert zone's
 *      coordinates grow with a), so no second ellipsoid is needed.
 *    Guam 1927 (zone 5400) is none of the three zone kinds and is not in the
 *      catalogue: it answers as no such zone.
 *    On failure the outputs are left untouched rather than set invalid: the
 *      caller's record then stays as it was.
 *  Accuracy: parameters are the published values to the last digit given
 *    (zone_test.cpp, against the EPSG dataset's tables); radii are closed
 *    forms, exact to rounding (radii_test.cpp: PROJ within 1 mm, published
 *    derived constants within 0.2 mm).
 *  Domain: a > 0, 0 <= ecc < 1, |latitude| <= 90 degrees; outside them
 *    CG_E_ELLIPSOID or CG_E_RADIUS_LAT.
 *
 *  Every routine ends with the status.
 */
#pragma once

#include <cstdint>

#include "platform/cg/cg_common.h"

// Codes 576-639: zone tables, radii and parameter derivations.
// The zone text is no zone number.
inline constexpr qor_status CG_E_ZONE_TEXT = qor_make_code(QOR_FAC_CG, 576, 2);
// QORDIR is unset or empty: the zone catalogue cannot be found.
inline constexpr qor_status CG_E_ZONE_FOLDER = qor_make_code(QOR_FAC_CG, 577, 2);
// The hemisphere flag is neither 0 (north) nor 1 (south).
inline constexpr qor_status CG_E_ZONE_HEMI = qor_make_code(QOR_FAC_CG, 578, 2);
// a is not above 0, or ecc lies outside [0, 1) (or either is not finite).
inline constexpr qor_status CG_E_ELLIPSOID = qor_make_code(QOR_FAC_CG, 579, 2);
// The latitude of a Gaussian sphere lies beyond 90 degrees (or is not finite).
inline constexpr qor_status CG_E_RADIUS_LAT = qor_make_code(QOR_FAC_CG, 580, 2);
// An attitude angle or the origin of the local frame is not finite.
inline constexpr qor_status CG_E_ATTITUDE = qor_make_code(QOR_FAC_CG, 581, 2);

// Kinds of a state plane zone.
inline constexpr std::int16_t CG_SPCS_TM = 0;       // transverse Mercator
inline constexpr std::int16_t CG_SPCS_LAMBERT = 1;  // Lambert conformal conic, two parallels
inline constexpr std::int16_t CG_SPCS_OBLIQUE = 2;  // oblique Mercator, azimuth form

extern "C" {

// State plane zone of 1927 (CGspcs27) or 1983 (CGspcs83) by its number
// written as text (blanks around it allowed). Radians and metres out:
//   kind       CG_SPCS_TM, CG_SPCS_LAMBERT or CG_SPCS_OBLIQUE
//   lon0, lat0 origin (oblique: the centre of the projection)
//   false_east, false_north, srf (Lambert zones: 1, or 1.0000382 for the
//              1927 Michigan zones)
//   stp1, stp2 and stp1b, stp2b the same pair twice: the standard parallels
//              of a Lambert zone, the centre longitude and latitude of an
//              oblique zone, 0 and 0 for a transverse Mercator zone; either
//              pair may alias the other
//   az         azimuth of the initial line of an oblique zone, else 0
// No such zone: CG_E_CAT_NO_ENTRY; CG_E_ZONE_TEXT, CG_E_ZONE_FOLDER and the
// catalogue's statuses (missing, damaged).
void CGspcs27(const char* zone, std::int16_t* kind, double* lon0, double* lat0,
              double* false_east, double* false_north, double* srf, double* stp1, double* stp2,
              double* stp1b, double* stp2b, double* az, qor_status* status);
void CGspcs83(const char* zone, std::int16_t* kind, double* lon0, double* lat0,
              double* false_east, double* false_north, double* srf, double* stp1, double* stp2,
              double* stp1b, double* stp2b, double* az, qor_status* status);

// The same lookup on a named catalogue file; edition 0 = 1927, 1 = 1983.
void CGspcs_zone(const char* path, std::int16_t edition, const char* zone, std::int16_t* kind,
                 double* lon0, double* lat0, double* false_east, double* false_north,
                 double* srf, double* stp1, double* stp2, double* stp1b, double* stp2b,
                 double* az, qor_status* status);

// UPS of the hemisphere: south 1, north 0; anything else CG_E_ZONE_HEMI.
void CGups(std::int16_t south, double* lon0, double* lat0, double* false_east,
           double* false_north, double* srf, qor_status* status);

// UK national grid and New Zealand map grid (srf 1).
void CGuk_n_grid(double* lon0, double* lat0, double* false_east, double* false_north,
                 double* srf, qor_status* status);
void CGn_zeal_param(double* lon0, double* lat0, double* false_east, double* false_north,
                    double* srf, qor_status* status);

// Laborde grid of Madagascar: centre, azimuth of the initial line, false
// origin at the centre, scale factor on the initial line.
void CGlab_param(double* lon0, double* lat0, double* az, double* false_east,
                 double* false_north, double* srf, qor_status* status);

// Bipolar oblique conic conformal of North America: pole A longitude and
// latitude, pole B latitude, the angular distance of the poles (B's
// longitude follows from it), the polar distances of the two standard
// circles, the false origin (0, 0) and the origin halfway between the poles.
void CGbipocc_param(double* lon_a, double* lat_a, double* lat_b, double* pole_dist,
                    double* stp1, double* stp2, double* false_east, double* false_north,
                    double* lon0, double* lat0, qor_status* status);

// Radii of the sphere of equal surface, of equal volume, and of the
// Gaussian sphere at a latitude (CG_E_RADIUS_LAT beyond +-90 degrees).
void CGeq_surf_R(double a, double ecc, double* R, qor_status* status);
void CGeq_vol_R(double a, double ecc, double* R, qor_status* status);
void CGgaussian_R(double a, double ecc, double lat, double* R, qor_status* status);

// Camera attitude (the perspective system): tilt t, swing s and azimuth a of
// the up-tilt, and the sequential rotations omega, phi, kappa about the x, y
// and z axes (the conventions of photogrammetry, e.g. Wolf, Elements of
// Photogrammetry).
// Both describe one rotation matrix from the object frame to the camera
// frame:
//   M = Mkappa Mphi Momega, Momega = [1 0 0; 0 cw sw; 0 -sw cw],
//     Mphi = [cp 0 -sp; 0 1 0; sp 0 cp], Mkappa = [ck sk 0; -sk ck 0; 0 0 1];
//   M = Ms Mt Ma, Ma = [ca -sa 0; sa ca 0; 0 0 1], Mt = [1 0 0; 0 ct st;
//     0 -st ct], Ms = [-cs -ss 0; ss -cs 0; 0 0 1]: the third row, the
//     camera axis, is (-st sa, -st ca, ct), so the camera looks down at tilt
//     t towards azimuth a (clockwise from north).
// CGtsa_to_opk and CGopk_to_tsa take the object frame as the local
// horizontal frame (x east, y north, z up) at the centre; CGtsa_toWxWyWz and
// CGWxWyWzto_tsa take the geocentric frame for the rotations and the local
// horizontal frame at (lon0, lat0) for tilt, swing and azimuth:
// M(geocentric) = M(local) R, the rows of R being east, north and up.
// Out: omega, kappa in (-pi, pi], phi in [-pi/2, pi/2]; tilt in [0, pi],
// swing and azimuth in [0, 2 pi). Where two angles share one axis (phi at
// +-90 degrees; tilt 0 or 180 degrees) the first of them (omega; azimuth) is
// 0 and the other carries the whole turn.
void CGtsa_to_opk(double tilt, double swing, double azimuth, double* omega, double* phi,
                  double* kappa, qor_status* status);
void CGopk_to_tsa(double omega, double phi, double kappa, double* tilt, double* swing,
                  double* azimuth, qor_status* status);
void CGtsa_toWxWyWz(double tilt, double swing, double azimuth, double lon0, double lat0,
                    double* wx, double* wy, double* wz, qor_status* status);
void CGWxWyWzto_tsa(double wx, double wy, double wz, double lon0, double lat0, double* tilt,
                    double* swing, double* azimuth, qor_status* status);

}  // extern "C"
