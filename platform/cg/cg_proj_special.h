/*  Coordinate-geometry library: special projection families.
 *
 *  Oblique Lambert conformal conic and Krovak, double stereographic, Laborde,
 *  IMW modified polyconic, Chamberlin trimetric, general perspective, local
 *  space rectangular (and the local horizontal frame), space oblique
 *  Mercator with the satellite catalogue "satell.pf", bipolar oblique conic
 *  conformal. The tests compare them with PROJ output recorded by
 *  tools/refdata/special.sh and tools/refdata/bipocc.sh.
 *
 *  Point routines follow cg_common.h: (.., count, in, out, status). A point
 *  at or beyond a singular point, or outside the domain, gets HUGE_VAL in x
 *  and y (and z for the local space routines) and the call returns that
 *  failure; the other points are still computed.
 *
 *  Plane coordinates are normalised by the radius the program scales them
 *  with: the Gaussian radius R for the oblique Lambert, the Krovak, the
 *  double stereographic and the Laborde (srf R); a for the others (srf a).
 */
#pragma once

#include <cstddef>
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

// ---- double stereographic (type 42) -------------------------------------
//
// The ellipsoid mapped conformally onto Gauss's sphere at lat0, then the
// oblique stereographic projection of that sphere about the origin's image;
// plane coordinates in units of the sphere's radius (the Gaussian radius at
// lat0 the program scales with). The antipode of the origin is singular.
// Constants: c360 the Gauss exponent, c384 the Gauss factor, c392 the
// conformal latitude of the origin, c344 its sine, c400 its cosine, c352 2.
void CGstereo3_c(double ecc, double lat0, double* c360, double* c384, double* c392, double* c344,
                 double* c400, double* c352, qor_status* status);
void CGstereo3_f(double ecc, double lon0, double c360, double c384, double c392, double c344,
                 double c400, double c352, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status);
void CGstereo3_i(double ecc, double lon0, double c360, double c384, double c392, double c344,
                 double c400, double c352, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status);

// ---- Laborde oblique Mercator (type 45) ---------------------------------
//
// Gauss's conformal sphere at lat0 (isometric constants B and C), the
// sphere rotated so that the origin lies on the oblique equator, Mercator of
// the rotated sphere, then Laborde's complex cubic correction for the
// azimuth az of the initial line: w = H + G H^3, H = -L' + i ln tan(pi/4 +
// P'/2), G = (1 - cos 2az + i sin 2az)/12; x = Im w, y = Re w in units of the
// Gaussian radius at lat0. The scale routine takes R/a and srf and writes
// k = h and s = k^2 (conformal).
// Constants used: c368 B, c376 C, c344 sin and c400 cos of the origin's
// spherical latitude, c312 Re G, c320 Im G; c352 that latitude, c360 az,
// c384 and c392 cos 2az and sin 2az, c416 the inverse's tolerance (1e-15),
// scratch, c1024..c1040 and c328, c336 written 0.
void CGlaborde_c(double ecc, double lon0, double lat0, double az, double* c416, double* c368,
                 double* c376, double* scratch, double* c344, double* c352, double* c360,
                 double* c384, double* c392, double* c400, double* c1024, double* c1032,
                 double* c1040, double* c312, double* c320, double* c328, double* c336,
                 qor_status* status);
void CGlaborde_f(double ecc, double lon0, double c368, double c376, double c344, double c352,
                 double c360, double c384, double c392, double c400, double c312, double c320,
                 std::int32_t count, const point_rec* in, point_rec* out, qor_status* status);
void CGlaborde_i(double ecc, double lon0, double c416, double c368, double c376, double c344,
                 double c400, double c1024, double c1032, double c1040, std::int16_t flag,
                 double c312, double c320, double c328, double c336, std::int32_t count,
                 const point_rec* in, point_rec* out, qor_status* status);
void CGlaborde_s(double ecc, double lon0, double c368, double c376, double R_by_a, double c344,
                 double c352, double c360, double c384, double c392, double c400, double c312,
                 double c320, double srf, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status);

// ---- modified polyconic of the International Map of the World (type 36) -
//
// One sheet from the parallel lat0 to lat0 + 4 deg, central meridian lon0,
// origin (lon0, lat0) at (0, 0). The two edge parallels are the polyconic's
// circles (radius N cot phi, true to scale); the meridians are straight
// lines between their points on the edge parallels; the meridians lon0 +- d
// are true to scale (d = 2 deg for sheets within 60 deg of the equator, 4 deg
// up to 76 deg, 8 deg beyond); every other parallel is the circle of radius
// N cot phi about the central meridian through the point of latitude phi on
// the true-scale meridian (at its meridian arc). Plane coordinates /a.
// Constants: c368 and c376 the edge parallels, c312 d, c392 the y of the
// northern edge on the central meridian (/a), c400 and c408 the meridian
// arcs of the edges (/a), c416 the third flattening n.
void CGIMWmodPoly_c(double ecc, double lon0, double lat0, double* c368, double* c376,
                    double* c312, double* c392, double* c400, double* c408, double* c416,
                    qor_status* status);
void CGIMWmodPoly_f(double ecc, double lon0, double lat0, double c368, double c376, double c312,
                    double c392, double c400, double c408, double c416, std::int32_t count,
                    const point_rec* in, point_rec* out, qor_status* status);
void CGIMWmodPoly_i(double ecc, double lon0, double lat0, double c368, double c376, double c312,
                    double c392, double c400, double c408, double c416, std::int32_t count,
                    const point_rec* in, point_rec* out, qor_status* status);
// The sheet of (lon0, lat0): the true-scale meridians lon0 - d and lon0 + d
// and the edge parallels lat0 and lat0 + 4 deg.
void CGIMWmodP_stp(double lon0, double lat0, double* lon_a, double* lon_b, double* lat_a,
                   double* lat_b, qor_status* status);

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

// ---- Chamberlin trimetric (type 38) -------------------------------------
//
// Three control points P1..P3 (points: nine doubles, longitude, latitude
// and a spare value each) are placed in the plane as a triangle whose sides
// are their great-circle distances; a point's image is the mean of the three
// pairwise intersections of the circles about the control points' images
// with radii the point's distances to them (each on the side the point lies
// on). The sphere is that of radius a with the geodetic latitudes; ecc is not
// used (the projection is a small-scale compromise).
//   The azimuth az is an angle on the plane: from the image of the meridian
//   through (lon0, lat0) clockwise to the plane's x axis.
//   in_type 1: lon0, lat0 map to (0, 0) and the x axis lies az clockwise
//   from the image of their meridian. in_type 0 (the classic placement, as
//   PROJ's chamb): x from P1 towards P2, (0, 0) midway between P1 and P2 and
//   level with P3; lon0, lat0 and az receive the point that maps to (0, 0)
//   (found with the program's forward `fn` on `rec`, whose constants at
//   c1112 and points are then already the new ones) and the azimuth there,
//   so that in_type 1 with them gives the same plane.
// Outputs: A the sides (d23, d31, d12, radians), B the plane triangle's
// angles at P1, P2, P3; c1112 ten doubles: the control points' plane
// positions (x1, y1, x2, y2, x3, y3), the orientation (+1 when P1, P2, P3
// run anticlockwise), three zeros. The forward reads the points and c1112;
// A and B are for information.
void CGchamtri_c(cg_point_fn fn, cs_rec* rec, std::int16_t in_type, double ecc, double* points,
                 double* A, double* B, double* c1112, double* lon0, double* lat0, double* az,
                 qor_status* status);
void CGchamtri_f(double ecc, const double* points, const double* A, const double* B,
                 const double* c1112, std::int32_t count, const point_rec* in, point_rec* out,
                 qor_status* status);

// ---- space oblique Mercator (types 47, 48) -------------------------------
//
// Circular orbit of inclination i and period ratio P2byP1 about the
// ellipsoid; x along the ground track, y across it, both /a; x grows with
// the satellite's angle lambda'' from the ascending node at lon0 (x = a B
// lambda'' on the track). A point takes the lambda'' of the revolution
// orbit_offset: the solution nearest to pi + 2 pi orbit_offset, the middle
// of that revolution's descending half.
// Constants: k1536 J = (1 - e2)^3, k1544 W, k1552 Q, k1560 T, k1568 B;
// tables: t1 A_2k (x, k = 1..fourier), t2 C_2k-1 (y), t3..t6 not used
// (written 0); k1576 sin i, k1584 cos i, k1592 P2byP1, k1600 e2, k1608 the
// number of terms, k1616..k1632 0. Fourier coefficients come from Simpson's
// rule over simpson nodes (odd, 3..199) on a quarter revolution.
// An orbit with e_orbit other than 0 is refused (CG_E_SPECIAL_PARAMS); the
// argument of perigee does not matter for a circular orbit. som_hemi must be
// -1 or +1 and som_orbit_given is not used.
void CGsom_c(double ecc, double incl, double P2byP1, double e_orbit, double arg_perig,
             std::int16_t fourier, std::int16_t simpson, double* k1536, double* k1544,
             double* k1552, double* k1560, double* k1568, double* t1, double* t2, double* t3,
             double* t4, double* t5, double* t6, double* k1576, double* k1584, double* k1592,
             double* k1600, double* k1608, double* k1616, double* k1624, double* k1632,
             qor_status* status);
void CGsom_f(std::int16_t orbit_offset, std::int16_t som_hemi, std::int16_t fourier, double lon0,
             double ecc, double incl, double P2byP1, double e_orbit, double arg_perig,
             double k1536, double k1544, double k1552, double k1560, double k1568,
             const double* t1, const double* t2, const double* t3, const double* t4,
             const double* t5, const double* t6, double k1576, double k1584, double k1592,
             double k1600, double k1608, double k1616, double k1624, double k1632,
             std::int32_t count, const point_rec* in, point_rec* out, std::int16_t som_orbit_given,
             qor_status* status);
void CGsom_i(std::int16_t fourier, double lon0, double ecc, double incl, double P2byP1,
             double e_orbit, double arg_perig, double k1536, double k1544, double k1552,
             double k1560, double k1568, const double* t1, const double* t2, const double* t3,
             const double* t4, const double* t5, const double* t6, double k1576, double k1584,
             double k1592, double k1600, double k1608, double k1616, double k1624, double k1632,
             std::int32_t count, const point_rec* in, point_rec* out, std::int16_t som_orbit_given,
             qor_status* status);

// ---- general perspective (type 40) ---------------------------------------
//
// A camera at the perspective centre (lon0, lat0, hpp + foc) on the
// ellipsoid's normal; the picture plane lies foc below it along the camera
// axis (so at height hpp for a vertical camera). The attitude is tilt,
// swing and azimuth of the principal plane about the local horizontal
// frame (east, north, up) at the centre's foot, with the photogrammetric
// rotation matrix M of the attitude conversions of cg_zone.h (tilt 0,
// swing 180 deg, azimuth 0 is a vertical camera with x east and y north). Image coordinates: x = -foc u1/u3, y = -foc
// u2/u3 with u = M (point - centre) in that frame, written /a. The forward
// takes the point's height from z; a point not in front of the camera
// fails (CG_E_SPECIAL_DOMAIN). The inverse intersects the ray with the
// surface at the height in z (a ray that misses it fails).
// Constants: c344 the prime-vertical radius of curvature at lat0, c352 the
// centre's height hpp + foc.
void CGpersp_c(double a, double ecc, double lat0, double hpp, double foc, double* c344,
               double* c352, qor_status* status);
void CGpersp_f(double a, double ecc, double lon0, double lat0, double hpp, double foc, double c344,
               double c352, double az_up_tilt, double tilt, double swing, std::int32_t count,
               const point_rec* in, point_rec* out, qor_status* status);
void CGpersp_i(double a, double ecc, double lon0, double lat0, double hpp, double foc, double c344,
               double c352, double az_up_tilt, double tilt, double swing, std::int32_t count,
               const point_rec* in, point_rec* out, qor_status* status);

// ---- bipolar oblique conic conformal (type 44) ---------------------------
//
// Two oblique Lambert conics of the sphere about the poles A and B (pole
// distance pole_dist, standard circles at the polar distances stp1 and
// stp2, the same for both), divided by the great circle through A and B:
// A serves the side to the right of the arc from A to B. Near the arc the
// radius is adjusted so that the two conics meet (Miller's straight-line
// junction); points farther than pole_dist from their pole are refused.
// Plane: origin at the centre of the arc, y north there; in units of R
// without the balancing factor k0, which the constants routine writes into
// srf (so the program's scale radius srf R applies it).
// Constants: lonB (B's longitude, east of A at pole_dist), c1032 the cone
// constant n, c1072 F0, c1040 T, c1056 rho_c (the centre's radius from
// either pole), c1048 the azimuth of B from A, c1064 that of A from B (west
// of north), c1080 and c1088 cos and sin of the arc's azimuth at the centre.
// The forward does not read stp1 and stp2; the inverse's lon0 chooses the
// longitude's turn. The scale routine writes k (parallel), h (meridian) and
// the areal scale s in x, y, z.
void CGbipocc_c(double lonA, double latA, double latB, double pole_dist, double stp1, double stp2,
                double* lonB, double* c1032, double* srf, double* c1072, double* c1040,
                double* c1048, double* c1080, double* c1088, double* c1064, double* c1056,
                qor_status* status);
void CGbipocc_f(double lonA, double latA, double lonB, double latB, double c1040, double c1048,
                double c1056, double c1032, double stp1, double stp2, double c1080, double c1088,
                double pole_dist, double c1072, std::int32_t count, const point_rec* in,
                point_rec* out, qor_status* status);
void CGbipocc_i(double lonA, double latA, double lonB, double latB, double c1040, double c1048,
                double c1056, double c1032, double c1080, double c1088, double pole_dist,
                double c1072, double lon0, std::int32_t count, const point_rec* in,
                point_rec* out, qor_status* status);
void CGbipocc_s(double lon0, double lat0, double srf, double lonA, double latA, double lonB,
                double latB, double c1032, double c1072, double c1040, std::int32_t count,
                const point_rec* in, point_rec* out, qor_status* status);

// ---- satellites of the space oblique Mercator ("satell.pf") ------------
//
// Table satellite: sat_num i16, sat_name text (at most 40 characters),
// paths i32, rows i32, rows_desc i16, incl f64 (deg), days i16, lam_cdeg
// i16, a_orbit f64 (m); read through the catalogue reader of cg_cat.h with
// its statuses (CG_E_CAT_NO_ENTRY for an unknown number or name).

struct cg_sat_entry {
  std::int16_t number;
  char name[41];
  std::int32_t paths;      // valid paths 1..paths
  std::int32_t rows;       // WRS rows around the orbit, valid rows 1..rows
  std::int16_t rows_desc;  // rows of the descending (daylight) half
  std::int16_t days;       // repeat cycle in days: P2/P1 = days / paths
  std::int16_t lam_cdeg;   // L in 1/100 deg: lon0 = L - 2 pi path / paths
  double incl;             // inclination, radians
  double a_orbit;          // semi-major axis of the orbit, metres
};

// The orbit of a path and row, as the projection takes it.
struct cg_som_orbit {
  double lon0, P1, P2, P2byP1, i, a_orbit, e_orbit, arg_perig;  // minutes, radians, metres
  std::int16_t fourier, simpson, som_orbit_given;
};

// Rows of CGsomps_get_all: the number as i16, the name at 2 (41 bytes, NUL-padded).
inline constexpr std::size_t CG_SAT_ROW_SIZE = 44;

void CGsomps_get_sat(const char* path, std::int16_t satellite, cg_sat_entry* entry,
                     qor_status* status);
void CGsomps_name2id(const char* path, const char* name, std::int16_t* satellite,
                     qor_status* status);
void CGsomps_id2name(const char* path, std::int16_t satellite, char* name, qor_status* status);
void CGsomps_cnt(const char* path, std::int32_t* count, qor_status* status);
void CGsomps_get_all(const char* path, void* rows, std::int32_t room, qor_status* status);

// The orbit of (path, row) of a satellite whose entry holds paths, incl,
// days, lam_cdeg and rows_desc: P1 = 1440 min, P2 = P1 days / paths, a_orbit
// by Kepler's third law, circular (e_orbit = arg_perig = 0), lon0 = L - 2 pi
// path / paths in (-pi, pi], fourier 4, simpson 41, som_orbit_given 0.
// som_hemi: -1 (north) for the rows up to the descending half's equator
// crossing (row (rows_desc + 1) / 2), +1 (south) after it; orbit_offset 0.
void CGsomps(std::int32_t paths, double incl, std::int16_t days, std::int16_t lam_cdeg,
             std::int16_t rows_desc, std::int32_t row, std::int32_t path, cg_som_orbit* orbit,
             std::int16_t* som_hemi, std::int16_t* orbit_offset, qor_status* status);

}  // extern "C"
