/*  cs_rec: the coordinate-system record, 4512 bytes.
 *
 *  One record describes a coordinate system: its kind (cs_type) and
 *  projection algorithm (proj_alg), parameters, datum and ellipsoid, sphere
 *  model, heights, display format, the mapping to the design file's integer
 *  coordinates and the constants derived from all of these. The primary and
 *  the secondary live in named shared memory and other processes read them
 *  with this layout, so every offset, width and size below is binding and
 *  pinned by a static_assert.
 *
 *  Bytes 0..1535 are, in order, the image of the type-56 design-file element
 *  (its doubles 24..495 are VAX D-float in the element, IEEE here); bytes
 *  1536..4511 exist only in memory. Integers little-endian (asserted in
 *  qor/status.h). Angles radians, lengths metres unless a field says otherwise.
 *
 *  Two byte ranges mean different things by cs_type:
 *    - 312..423 (prj): 14 doubles, a union of typed views per cs_type
 *      (cs_prj_prm); prj.d[i] is the double at byte 312 + 8 i.
 *    - 1024..1195 (type_prm): a union of typed views per cs_type (cs_type_prm).
 *  Code that works on one cs_type uses that type's view. Code that needs "the
 *  double at byte n" whatever the type (element conversion, exchanged pairs,
 *  constants of the library) uses QORcs_f64 / QORcs_set_f64 below, which copy
 *  through memcpy and are defined behaviour whatever view was written last.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "model/cs_fmt_rec.h"
#include "model/dgn_hdr_info.h"

inline constexpr std::size_t CS_REC_SIZE = 4512;
inline constexpr std::size_t CS_ELEM_IMAGE_SIZE = 1536;  // bytes kept in the design-file element
inline constexpr std::size_t CS_DESCRIPTION_SIZE = 80;   // at most 79 characters and a NUL
inline constexpr std::size_t CS_DT_HEAD_SIZE = 224;      // first bytes of dt_rec
inline constexpr std::int16_t CS_REC_VERSION = 7;        // written by every computation of the constants
inline constexpr std::int16_t ELLIPSOID_USER = 21;       // a and e as keyed

// ---- 312..423: projection parameters and constants by cs_type -------------
// Slots not named for a type hold constants of the constants computation.

struct cs_prj_conic {       // types 2, 12, 41; also 3, 4 (312 and 320 then hold +-90 degrees)
  double stp1;              // 312: first standard parallel
  double stp2;              // 320: second standard parallel
  double lon0_copy;         // 328
  double lat0_copy;         // 336
  double derived[10];       // 344..423
};
struct cs_prj_omerc_az {    // type 13, azimuth form (variant 1)
  double lon_mapctr;        // 312: map centre longitude
  double lat_mapctr;        // 320: map centre latitude
  double derived_328;       // 328
  double derived_336;       // 336
  double derived_344[8];    // 344..407
  double az;                // 408: azimuth of the central line
  double derived_416;       // 416
};
struct cs_prj_omerc_2pt {   // type 13, two-point form (variant 2)
  double lon1;              // 312
  double lat1;              // 320
  double derived_328;       // 328
  double latcp;             // 336: also lat0
  double derived_344[3];    // 344..367
  double lon2;              // 368
  double lat2;              // 376
  double derived_384[3];    // 384..407
  double az;                // 408: derived azimuth
  double derived_416;       // 416
};
struct cs_prj_t35 {         // type 35
  double derived_312[12];   // 312..407
  double Az;                // 408
  double derived_416;
};
struct cs_prj_t45 {         // type 45
  double derived_312[12];
  double az;                // 408
  double derived_416;
};
struct cs_prj_olam {        // types 37 (oblique Lambert), 49 (Krovak)
  double dstp1;             // 312
  double dstp2;             // 320
  double lon0_copy;         // 328
  double lat0_copy;         // 336
  double derived_344[3];    // 344..367
  double lonP1;             // 368
  double latP1;             // 376
  double derived_384[3];    // 384..407
  double Az;                // 408
  double derived_416;
};
struct cs_prj_t39 {         // type 39
  double stp;               // 312: carries the sign of lat0
  double derived_320[13];
};
struct cs_prj_persp {       // type 40; gp_Hpcentr = gp_height_pp + foc_lgh is not stored
  double gp_height_pp;      // 312: picture-plane height
  double foc_lgh;           // 320: focal length
  double lon0_copy;         // 328
  double lat0_copy;         // 336
  double derived_344[2];    // 344..359
  double tilt;              // 360
  double swing;             // 368
  double derived_376[4];    // 376..407
  double az_up_tilt;        // 408
  double derived_416;
};
struct cs_prj_bipolar {     // type 44
  double stp1;              // 312
  double stp2;              // 320
  double lonA;              // 328: pole A
  double latA;              // 336
  double lonB;              // 344: pole B
  double latB;              // 352
  double derived_360[8];
};
struct cs_prj_stereo {      // type 22
  double derived_312[4];
  double polar_const;       // 344: non-zero in the polar aspect; 0 oblique (lat_t_s then is the
                            // angular radius of the standard circle)
  double derived_352[9];
};

inline constexpr std::size_t CS_PRJ_OFFSET = 312;
inline constexpr std::size_t CS_PRJ_DOUBLES = 14;

union cs_prj_prm {
  double d[CS_PRJ_DOUBLES];  // d[i] = the double at 312 + 8 i (first member: {} zeroes it all)
  cs_prj_conic conic;
  cs_prj_omerc_az omerc_az;
  cs_prj_omerc_2pt omerc_2pt;
  cs_prj_t35 t35;
  cs_prj_t45 t45;
  cs_prj_olam olam;
  cs_prj_t39 t39;
  cs_prj_persp persp;
  cs_prj_bipolar bipolar;
  cs_prj_stereo stereo;
};

// ---- 1024..1195: type parameters by cs_type --------------------------------
// The union is 176 bytes because it holds doubles; 1196..1199 are its tail and
// the first reserved bytes of the element, never named by a view.

inline constexpr std::size_t CS_TYPE_PRM_OFFSET = 1024;
inline constexpr std::size_t CS_TYPE_PRM_SIZE = 172;

struct cs_tp_lsr {                // type 32, local space rectangular
  std::int16_t lsr_in_type;       // 1024: 1 azimuth form, 2 two-point form
  unsigned char pad_1026[6];
  double Az;                      // 1032
  double h0;                      // 1040
  double derived_1048[9];         // 1048..1119
  double derived_1120[3];         // 1120, 1128, 1136
  double lonP1, latP1, h1;        // 1144, 1152, 1160
  double lonP2, latP2, h2;        // 1168, 1176, 1184
};
struct cs_tp_olam {               // types 37, 49
  double derived_1024[3];         // 1024, 1032, 1040
  std::int32_t o_lam_in_type;     // 1048: 1 azimuth form, 0 point form
};
struct cs_tp_chamtri {            // type 38, Chamberlin trimetric
  std::int16_t chamtri_in_type;   // 1024: 1 = Az is part of the definition
  unsigned char pad_1026[6];
  double Az;                      // 1032
  double lam1, phi1, spare1;      // 1040: control point 1 (spare written 0)
  double lam2, phi2, spare2;      // 1064: control point 2
  double lam3, phi3, spare3;      // 1088: control point 3
  double derived_1112[10];        // 1112..1191
};
struct cs_tp_persp {              // type 40, perspective
  std::int16_t ref_cs_type;       // 1024: 0 geographic, 1 geocentric, 2 local horizontal
  std::int16_t ang_orient_type;   // 1026: 0 rotations, 1 tilt, swing, az_up_tilt
  std::int16_t plane_loc_type;    // 1028: 0 by focal length, 1 by picture-plane height
  unsigned char pad_1030[2];
  double gp_LHSoriginx;           // 1032: origin of the local horizontal system, longitude
  double gp_LHSoriginy;           // 1040: latitude
  double gp_LHSoriginz;           // 1048: height
};
struct cs_tp_bipolar {            // type 44
  double lib_prm;                 // 1024: library parameter
  double derived_1032[8];         // 1032..1095
};
struct cs_tp_som {                // types 47, 48, space oblique Mercator
  double P1;                      // 1024: earth rotation period
  double P2;                      // 1032: satellite period
  double P2byP1;                  // 1040
  double i;                       // 1048: inclination
  double a_orbit;                 // 1056
  double e_orbit;                 // 1064
  double arg_perig;               // 1072
  std::int16_t som_hemi;          // 1080: -1 north, +1 south
  std::int16_t orbit_offset;      // 1082
  std::int16_t fourier;           // 1084
  std::int16_t simpson;           // 1086
  std::int16_t satellite;         // 1088
  std::int16_t path;              // 1090
  std::int16_t row;               // 1092
  std::int16_t som_orbit_given;   // 1094: 1 orbit given (47), 0 from satellite, path, row (48)
};

union cs_type_prm {
  unsigned char bytes[CS_TYPE_PRM_SIZE];  // first member: {} zeroes it all
  cs_tp_lsr lsr;
  cs_tp_olam olam;
  cs_tp_chamtri chamtri;
  cs_tp_persp persp;
  cs_tp_bipolar bipolar;
  cs_tp_som som;
};

// ---- the record -------------------------------------------------------------

struct cs_rec {
  // Element image 0..1535.
  std::uint16_t elem_hdr;          // 0: element header word (level, type 56, deleted bit)
  std::uint16_t elem_words;        // 2: words to follow: 766 (254 = old 512-byte element)
  std::int16_t cs_type;            // 4: system or projection code 1..49
  std::int16_t variant;            // 6: zone or definition form, by cs_type
  unsigned char reserved_8[2];
  std::int16_t proj_alg;           // 10: projection algorithm code
  std::int16_t compat_disp_code;   // 12: display code for readers of the old element
  std::int16_t ellip_num;          // 14: ellipsoid number; 21 = as keyed
  std::int16_t reserved_16;        // written 0 by the constants computation
  std::int16_t compat_proj_unit;   // 18: 1-based linear index (1..11) of the projection unit
  unsigned char reserved_20[2];
  std::int16_t dgn_unit_code;      // 22: design master unit: 1-based linear index, 0 degrees
  double mag_date;                 // 24: epoch of the magnetic model, decimal year
  double ecc;                      // 32: first eccentricity
  double ecc_sq;                   // 40: e squared
  double a;                        // 48: semi-major axis
  double map_scale;                // 56: 1/n for a map of scale 1:n
  double srf;                      // 64: scale factor k0
  double grnwich_offset;           // 72: prime meridian east of Greenwich
  double lat_t_s;                  // 80: latitude of true scale
  double lon0_copy;                // 88: derived copy of lon0
  double lat0_copy;                // 96: derived copy of lat0
  double plane_p0;                 // 104: design-mapping plane offset p0 (derived)
  double plane_q0;                 // 112: q0 (derived)
  double dgn_x0;                   // 120: design position (UORs) of the false origin
  double dgn_y0;                   // 128
  double dgn_matrix[4];            // 136: plane -> design, column by column (m00, m10, m01, m11)
  double dgn_matrix_inv[4];        // 168: its inverse, same order
  double lon0;                     // 200: longitude of origin or central meridian
  double lat0;                     // 208: latitude of origin
  double plane_uo;                 // 216: plane offsets (derived)
  double plane_vo;                 // 224
  double false_east;               // 232
  double false_north;              // 240
  double scale_matrix[4];          // 248: (r, 0, 0, r)
  double scale_matrix_inv[4];      // 280: (1/r, 0, 0, 1/r)
  cs_prj_prm prj;                  // 312..423: by cs_type
  double uor_per_m;                // 424: UORs per metre in x and y (per radian, geographic design)
  double compat_proj_factor;       // 432: factor of compat_proj_unit
  double uor_per_m_z;              // 440: UORs per metre in z
  double dgn_z0;                   // 448: design z of the origin
  std::int16_t dgn_z_unit_code;    // 456: linear unit index of the design z unit
  std::int16_t spher_model;        // 458: 0..4
  std::int16_t v_datum;            // 460: vertical datum number
  std::int16_t mag_model;          // 462: magnetic model number, 0 none
  double R;                        // 464: sphere radius
  double gauss_lat;                // 472: latitude of the Gaussian sphere
  unsigned char reserved_480[8];
  std::int16_t Nhigh;              // 488: degree of the magnetic model in use
  std::int16_t mag_max_degree;     // 490
  unsigned char reserved_492[4];
  std::int16_t datum_num;          // 496: datum number, 0 none
  std::int16_t dgn_matrix_frozen;  // 498: 1 = fitted plane transformation kept
  std::int32_t sub_per_master;     // 500: sub-units per master unit
  std::int32_t uor_per_sub;        // 504: UORs per sub-unit
  unsigned char reserved_508[2];
  std::int16_t version;            // 510: format version (7)
  unsigned char fmt_image[FMT_IMAGE_SIZE];  // 512: copy of the first 176 bytes of fmt
  std::int16_t heights_type;       // 688: 1 orthometric, 0 ellipsoidal
  std::int16_t dgn_hgt_ortho;      // 690: design elevations orthometric (1) or ellipsoidal (0)
  std::int16_t undul_inp_type;     // 692
  std::int16_t undul_model;        // 694: 0 none, 1 constant, 2 geoid grid, 3 EGM96 grid
  unsigned char reserved_696[8];
  double undulation;               // 704: constant undulation (model 1)
  double reserved_712;             // cleared together with undulation
  char description[CS_DESCRIPTION_SIZE];    // 720
  unsigned char dt_head[CS_DT_HEAD_SIZE];   // 800: first 224 bytes of dt_rec
  cs_type_prm type_prm;            // 1024..1195 (the union runs to 1199)
  unsigned char reserved_1200[336];          // 1196..1535 with the union's tail, 0
  // Memory part 1536..4511.
  double som_consts[13];           // 1536: space oblique Mercator constants
  double som_tables[6][50];        // 1640: six coefficient tables
  unsigned char reserved_4040[8];
  struct dgn_hdr_info dgn_hdr_info;  // 4048: design-file header summary
  cs_fmt_rec fmt;                  // 4080: display format
};

// ---- layout ------------------------------------------------------------------

static_assert(sizeof(cs_prj_prm) == 112);
static_assert(sizeof(cs_prj_conic) == 112 && sizeof(cs_prj_omerc_az) == 112 &&
              sizeof(cs_prj_omerc_2pt) == 112 && sizeof(cs_prj_t35) == 112 &&
              sizeof(cs_prj_t45) == 112 && sizeof(cs_prj_olam) == 112 &&
              sizeof(cs_prj_t39) == 112 && sizeof(cs_prj_persp) == 112 &&
              sizeof(cs_prj_bipolar) == 112 && sizeof(cs_prj_stereo) == 112);
// Offsets inside prj, as record offsets (312 + member offset).
#define QOR_PRJ_AT(view, field, off) \
  static_assert(CS_PRJ_OFFSET + offsetof(view, field) == (off), #view "." #field)
QOR_PRJ_AT(cs_prj_conic, stp1, 312);
QOR_PRJ_AT(cs_prj_conic, stp2, 320);
QOR_PRJ_AT(cs_prj_conic, lon0_copy, 328);
QOR_PRJ_AT(cs_prj_conic, lat0_copy, 336);
QOR_PRJ_AT(cs_prj_omerc_az, lon_mapctr, 312);
QOR_PRJ_AT(cs_prj_omerc_az, lat_mapctr, 320);
QOR_PRJ_AT(cs_prj_omerc_az, az, 408);
QOR_PRJ_AT(cs_prj_omerc_2pt, lon1, 312);
QOR_PRJ_AT(cs_prj_omerc_2pt, lat1, 320);
QOR_PRJ_AT(cs_prj_omerc_2pt, latcp, 336);
QOR_PRJ_AT(cs_prj_omerc_2pt, lon2, 368);
QOR_PRJ_AT(cs_prj_omerc_2pt, lat2, 376);
QOR_PRJ_AT(cs_prj_omerc_2pt, az, 408);
QOR_PRJ_AT(cs_prj_t35, Az, 408);
QOR_PRJ_AT(cs_prj_t45, az, 408);
QOR_PRJ_AT(cs_prj_olam, dstp1, 312);
QOR_PRJ_AT(cs_prj_olam, dstp2, 320);
QOR_PRJ_AT(cs_prj_olam, lonP1, 368);
QOR_PRJ_AT(cs_prj_olam, latP1, 376);
QOR_PRJ_AT(cs_prj_olam, Az, 408);
QOR_PRJ_AT(cs_prj_t39, stp, 312);
QOR_PRJ_AT(cs_prj_persp, gp_height_pp, 312);
QOR_PRJ_AT(cs_prj_persp, foc_lgh, 320);
QOR_PRJ_AT(cs_prj_persp, lon0_copy, 328);
QOR_PRJ_AT(cs_prj_persp, lat0_copy, 336);
QOR_PRJ_AT(cs_prj_persp, tilt, 360);
QOR_PRJ_AT(cs_prj_persp, swing, 368);
QOR_PRJ_AT(cs_prj_persp, az_up_tilt, 408);
QOR_PRJ_AT(cs_prj_bipolar, stp1, 312);
QOR_PRJ_AT(cs_prj_bipolar, stp2, 320);
QOR_PRJ_AT(cs_prj_bipolar, lonA, 328);
QOR_PRJ_AT(cs_prj_bipolar, latA, 336);
QOR_PRJ_AT(cs_prj_bipolar, lonB, 344);
QOR_PRJ_AT(cs_prj_bipolar, latB, 352);
QOR_PRJ_AT(cs_prj_stereo, polar_const, 344);
#undef QOR_PRJ_AT

static_assert(sizeof(cs_type_prm) == 176 && alignof(cs_type_prm) == 8);
#define QOR_TP_AT(view, field, off) \
  static_assert(CS_TYPE_PRM_OFFSET + offsetof(view, field) == (off), #view "." #field)
#define QOR_TP_END(view) \
  static_assert(sizeof(view) <= CS_TYPE_PRM_SIZE, #view " stays inside 1024..1195")
QOR_TP_AT(cs_tp_lsr, lsr_in_type, 1024);
QOR_TP_AT(cs_tp_lsr, Az, 1032);
QOR_TP_AT(cs_tp_lsr, h0, 1040);
QOR_TP_AT(cs_tp_lsr, derived_1048, 1048);
QOR_TP_AT(cs_tp_lsr, derived_1120, 1120);
QOR_TP_AT(cs_tp_lsr, lonP1, 1144);
QOR_TP_AT(cs_tp_lsr, latP1, 1152);
QOR_TP_AT(cs_tp_lsr, h1, 1160);
QOR_TP_AT(cs_tp_lsr, lonP2, 1168);
QOR_TP_AT(cs_tp_lsr, latP2, 1176);
QOR_TP_AT(cs_tp_lsr, h2, 1184);
QOR_TP_END(cs_tp_lsr);
QOR_TP_AT(cs_tp_olam, derived_1024, 1024);
QOR_TP_AT(cs_tp_olam, o_lam_in_type, 1048);
QOR_TP_END(cs_tp_olam);
QOR_TP_AT(cs_tp_chamtri, chamtri_in_type, 1024);
QOR_TP_AT(cs_tp_chamtri, Az, 1032);
QOR_TP_AT(cs_tp_chamtri, lam1, 1040);
QOR_TP_AT(cs_tp_chamtri, phi1, 1048);
QOR_TP_AT(cs_tp_chamtri, spare1, 1056);
QOR_TP_AT(cs_tp_chamtri, lam2, 1064);
QOR_TP_AT(cs_tp_chamtri, phi2, 1072);
QOR_TP_AT(cs_tp_chamtri, lam3, 1088);
QOR_TP_AT(cs_tp_chamtri, phi3, 1096);
QOR_TP_AT(cs_tp_chamtri, spare3, 1104);
QOR_TP_AT(cs_tp_chamtri, derived_1112, 1112);
QOR_TP_END(cs_tp_chamtri);
QOR_TP_AT(cs_tp_persp, ref_cs_type, 1024);
QOR_TP_AT(cs_tp_persp, ang_orient_type, 1026);
QOR_TP_AT(cs_tp_persp, plane_loc_type, 1028);
QOR_TP_AT(cs_tp_persp, gp_LHSoriginx, 1032);
QOR_TP_AT(cs_tp_persp, gp_LHSoriginy, 1040);
QOR_TP_AT(cs_tp_persp, gp_LHSoriginz, 1048);
QOR_TP_END(cs_tp_persp);
QOR_TP_AT(cs_tp_bipolar, lib_prm, 1024);
QOR_TP_AT(cs_tp_bipolar, derived_1032, 1032);
QOR_TP_END(cs_tp_bipolar);
QOR_TP_AT(cs_tp_som, P1, 1024);
QOR_TP_AT(cs_tp_som, P2, 1032);
QOR_TP_AT(cs_tp_som, P2byP1, 1040);
QOR_TP_AT(cs_tp_som, i, 1048);
QOR_TP_AT(cs_tp_som, a_orbit, 1056);
QOR_TP_AT(cs_tp_som, e_orbit, 1064);
QOR_TP_AT(cs_tp_som, arg_perig, 1072);
QOR_TP_AT(cs_tp_som, som_hemi, 1080);
QOR_TP_AT(cs_tp_som, orbit_offset, 1082);
QOR_TP_AT(cs_tp_som, fourier, 1084);
QOR_TP_AT(cs_tp_som, simpson, 1086);
QOR_TP_AT(cs_tp_som, satellite, 1088);
QOR_TP_AT(cs_tp_som, path, 1090);
QOR_TP_AT(cs_tp_som, row, 1092);
QOR_TP_AT(cs_tp_som, som_orbit_given, 1094);
QOR_TP_END(cs_tp_som);
#undef QOR_TP_AT
#undef QOR_TP_END

static_assert(sizeof(cs_rec) == CS_REC_SIZE);
static_assert(alignof(cs_rec) == 8);
#define QOR_CS_AT(field, off) static_assert(offsetof(cs_rec, field) == (off), "cs_rec." #field)
QOR_CS_AT(elem_hdr, 0);
QOR_CS_AT(elem_words, 2);
QOR_CS_AT(cs_type, 4);
QOR_CS_AT(variant, 6);
QOR_CS_AT(reserved_8, 8);
QOR_CS_AT(proj_alg, 10);
QOR_CS_AT(compat_disp_code, 12);
QOR_CS_AT(ellip_num, 14);
QOR_CS_AT(reserved_16, 16);
QOR_CS_AT(compat_proj_unit, 18);
QOR_CS_AT(reserved_20, 20);
QOR_CS_AT(dgn_unit_code, 22);
QOR_CS_AT(mag_date, 24);
QOR_CS_AT(ecc, 32);
QOR_CS_AT(ecc_sq, 40);
QOR_CS_AT(a, 48);
QOR_CS_AT(map_scale, 56);
QOR_CS_AT(srf, 64);
QOR_CS_AT(grnwich_offset, 72);
QOR_CS_AT(lat_t_s, 80);
QOR_CS_AT(lon0_copy, 88);
QOR_CS_AT(lat0_copy, 96);
QOR_CS_AT(plane_p0, 104);
QOR_CS_AT(plane_q0, 112);
QOR_CS_AT(dgn_x0, 120);
QOR_CS_AT(dgn_y0, 128);
QOR_CS_AT(dgn_matrix, 136);
QOR_CS_AT(dgn_matrix_inv, 168);
QOR_CS_AT(lon0, 200);
QOR_CS_AT(lat0, 208);
QOR_CS_AT(plane_uo, 216);
QOR_CS_AT(plane_vo, 224);
QOR_CS_AT(false_east, 232);
QOR_CS_AT(false_north, 240);
QOR_CS_AT(scale_matrix, 248);
QOR_CS_AT(scale_matrix_inv, 280);
QOR_CS_AT(prj, CS_PRJ_OFFSET);
QOR_CS_AT(uor_per_m, 424);
QOR_CS_AT(compat_proj_factor, 432);
QOR_CS_AT(uor_per_m_z, 440);
QOR_CS_AT(dgn_z0, 448);
QOR_CS_AT(dgn_z_unit_code, 456);
QOR_CS_AT(spher_model, 458);
QOR_CS_AT(v_datum, 460);
QOR_CS_AT(mag_model, 462);
QOR_CS_AT(R, 464);
QOR_CS_AT(gauss_lat, 472);
QOR_CS_AT(reserved_480, 480);
QOR_CS_AT(Nhigh, 488);
QOR_CS_AT(mag_max_degree, 490);
QOR_CS_AT(reserved_492, 492);
QOR_CS_AT(datum_num, 496);
QOR_CS_AT(dgn_matrix_frozen, 498);
QOR_CS_AT(sub_per_master, 500);
QOR_CS_AT(uor_per_sub, 504);
QOR_CS_AT(reserved_508, 508);
QOR_CS_AT(version, 510);
QOR_CS_AT(fmt_image, 512);
QOR_CS_AT(heights_type, 688);
QOR_CS_AT(dgn_hgt_ortho, 690);
QOR_CS_AT(undul_inp_type, 692);
QOR_CS_AT(undul_model, 694);
QOR_CS_AT(reserved_696, 696);
QOR_CS_AT(undulation, 704);
QOR_CS_AT(reserved_712, 712);
QOR_CS_AT(description, 720);
QOR_CS_AT(dt_head, 800);
QOR_CS_AT(type_prm, CS_TYPE_PRM_OFFSET);
QOR_CS_AT(reserved_1200, 1200);
QOR_CS_AT(som_consts, CS_ELEM_IMAGE_SIZE);
QOR_CS_AT(som_tables, 1640);
QOR_CS_AT(reserved_4040, 4040);
QOR_CS_AT(dgn_hdr_info, 4048);
QOR_CS_AT(fmt, 4080);
#undef QOR_CS_AT
static_assert(offsetof(cs_rec, type_prm) + CS_TYPE_PRM_SIZE == 1196);
static_assert(offsetof(cs_rec, som_tables) + sizeof(double) * 50 * 5 == 3640);  // last table at 3640
static_assert(offsetof(cs_rec, fmt) + sizeof(cs_fmt_rec) == CS_REC_SIZE);

// ---- raw access ---------------------------------------------------------------

// The record as bytes (element images, shared memory, copies).
inline std::span<unsigned char, CS_REC_SIZE> QORcs_bytes(cs_rec& rec) {
  return std::span<unsigned char, CS_REC_SIZE>(reinterpret_cast<unsigned char*>(&rec), CS_REC_SIZE);
}
inline std::span<const unsigned char, CS_REC_SIZE> QORcs_bytes(const cs_rec& rec) {
  return std::span<const unsigned char, CS_REC_SIZE>(reinterpret_cast<const unsigned char*>(&rec),
                                                     CS_REC_SIZE);
}

// The double at byte Off of the record, whatever typed view wrote it. Off is
// checked at compile time: a multiple of 8 inside the record.
template <std::size_t Off>
inline double QORcs_f64(const cs_rec& rec) {
  static_assert(Off % 8 == 0 && Off + 8 <= CS_REC_SIZE, "not a double slot of cs_rec");
  double v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&rec) + Off, sizeof v);
  return v;
}
template <std::size_t Off>
inline void QORcs_set_f64(cs_rec& rec, double v) {
  static_assert(Off % 8 == 0 && Off + 8 <= CS_REC_SIZE, "not a double slot of cs_rec");
  std::memcpy(reinterpret_cast<unsigned char*>(&rec) + Off, &v, sizeof v);
}

// Run-time offsets (loops over slots): false, and nothing read or written,
// when off is not a multiple of 8 inside the record.
inline bool QORcs_get_f64(const cs_rec& rec, std::size_t off, double* v) {
  if (off % 8 != 0 || off > CS_REC_SIZE - 8) return false;
  std::memcpy(v, reinterpret_cast<const unsigned char*>(&rec) + off, sizeof *v);
  return true;
}
inline bool QORcs_put_f64(cs_rec& rec, std::size_t off, double v) {
  if (off % 8 != 0 || off > CS_REC_SIZE - 8) return false;
  std::memcpy(reinterpret_cast<unsigned char*>(&rec) + off, &v, sizeof v);
  return true;
}
