/*  Coordinate-system and projection codes (cs_type 1..49) and the code
 *  table: for every code the projection algorithm the engine runs
 *  (proj_alg) and the sphere model that selecting it applies.
 *
 *  proj_alg equals cs_type except for the zone systems: the state plane
 *  zones take the projection of their zone (set by the zone, see
 *  origin_params.h), the UK national grid and Gauss-Krueger the transverse
 *  Mercator, UPS the stereographic, the satellite space oblique Mercator the
 *  orbit one.
 */
#pragma once

#include <cstdint>

inline constexpr std::int16_t CS_TYPE_MERCATOR = 1;
inline constexpr std::int16_t CS_TYPE_LAMBERT = 2;
inline constexpr std::int16_t CS_TYPE_POLAR_STEREO_N = 3;
inline constexpr std::int16_t CS_TYPE_POLAR_STEREO_S = 4;
inline constexpr std::int16_t CS_TYPE_EQUIRECT = 5;
inline constexpr std::int16_t CS_TYPE_TRANSV_MERCATOR = 6;
inline constexpr std::int16_t CS_TYPE_RESERVED_7 = 7;  // no projection functions
inline constexpr std::int16_t CS_TYPE_UTM = 8;
inline constexpr std::int16_t CS_TYPE_IND_PHED = 9;
inline constexpr std::int16_t CS_TYPE_SPCS27 = 10;
inline constexpr std::int16_t CS_TYPE_POLYCONIC = 11;
inline constexpr std::int16_t CS_TYPE_ALBERS = 12;
inline constexpr std::int16_t CS_TYPE_OBLIQUE_MERCATOR = 13;
inline constexpr std::int16_t CS_TYPE_NZ_MAP_GRID = 14;
inline constexpr std::int16_t CS_TYPE_VAN_DER_GRINTEN = 15;
inline constexpr std::int16_t CS_TYPE_RESERVED_16 = 16;  // old code 997; no projection functions
inline constexpr std::int16_t CS_TYPE_GEOCENTRIC = 17;
inline constexpr std::int16_t CS_TYPE_GEOGRAPHIC = 18;
inline constexpr std::int16_t CS_TYPE_AZ_EQUIDISTANT = 19;
inline constexpr std::int16_t CS_TYPE_ORTHOGRAPHIC = 20;
inline constexpr std::int16_t CS_TYPE_SPCS83 = 21;
inline constexpr std::int16_t CS_TYPE_STEREOGRAPHIC = 22;
inline constexpr std::int16_t CS_TYPE_GNOMONIC = 23;
inline constexpr std::int16_t CS_TYPE_ROBINSON = 24;
inline constexpr std::int16_t CS_TYPE_CASSINI = 25;
inline constexpr std::int16_t CS_TYPE_SINUSOIDAL = 26;
inline constexpr std::int16_t CS_TYPE_LAMBERT_AZ_EQ_AREA = 27;
inline constexpr std::int16_t CS_TYPE_MILLER = 28;
inline constexpr std::int16_t CS_TYPE_BONNE = 29;
inline constexpr std::int16_t CS_TYPE_UK_NATIONAL_GRID = 30;
inline constexpr std::int16_t CS_TYPE_MOLLWEIDE = 31;
inline constexpr std::int16_t CS_TYPE_LSR = 32;
inline constexpr std::int16_t CS_TYPE_UPS = 33;
inline constexpr std::int16_t CS_TYPE_LOCAL_PLANE = 34;
inline constexpr std::int16_t CS_TYPE_RSO = 35;
inline constexpr std::int16_t CS_TYPE_IMW_POLYCONIC = 36;
inline constexpr std::int16_t CS_TYPE_OBLIQUE_LAMBERT = 37;
inline constexpr std::int16_t CS_TYPE_CHAMBERLIN = 38;
inline constexpr std::int16_t CS_TYPE_EQUIRECT_STP = 39;
inline constexpr std::int16_t CS_TYPE_PERSPECTIVE = 40;
inline constexpr std::int16_t CS_TYPE_EQUIDIST_CONIC = 41;
inline constexpr std::int16_t CS_TYPE_STEREO3 = 42;
inline constexpr std::int16_t CS_TYPE_GAUSS_KRUGER = 43;
inline constexpr std::int16_t CS_TYPE_BIPOLAR_OBLIQUE = 44;
inline constexpr std::int16_t CS_TYPE_LABORDE = 45;
inline constexpr std::int16_t CS_TYPE_ECKERT_IV = 46;
inline constexpr std::int16_t CS_TYPE_SOM = 47;
inline constexpr std::int16_t CS_TYPE_SOM_SATELLITE = 48;
inline constexpr std::int16_t CS_TYPE_KROVAK = 49;

inline constexpr std::int16_t CS_TYPE_FIRST = 1;
inline constexpr std::int16_t CS_TYPE_LAST = 49;

// Sphere models that selection applies (see sphere_params.h); 0 = none.
inline constexpr std::int16_t CS_SPHERE_NONE = 0;
inline constexpr std::int16_t CS_SPHERE_SURFACE = 1;   // sphere of equal surface
inline constexpr std::int16_t CS_SPHERE_GAUSSIAN = 3;  // Gaussian sphere, latitude by type

// One row of the code table. proj_alg 0: set by the zone (2, 6 or 13).
struct cs_type_row {
  std::int16_t cs_type;
  const char* constant;  // the constant's name, for messages and tests
  std::int16_t proj_alg;
  std::int16_t sphere;
};

inline constexpr cs_type_row CS_TYPE_TABLE[] = {
    {1, "CS_TYPE_MERCATOR", 1, 0},
    {2, "CS_TYPE_LAMBERT", 2, 0},
    {3, "CS_TYPE_POLAR_STEREO_N", 3, 0},
    {4, "CS_TYPE_POLAR_STEREO_S", 4, 0},
    {5, "CS_TYPE_EQUIRECT", 5, CS_SPHERE_SURFACE},
    {6, "CS_TYPE_TRANSV_MERCATOR", 6, 0},
    {7, "CS_TYPE_RESERVED_7", 7, 0},
    {8, "CS_TYPE_UTM", 8, 0},
    {9, "CS_TYPE_IND_PHED", 9, 0},
    {10, "CS_TYPE_SPCS27", 0, 0},
    {11, "CS_TYPE_POLYCONIC", 11, 0},
    {12, "CS_TYPE_ALBERS", 12, 0},
    {13, "CS_TYPE_OBLIQUE_MERCATOR", 13, 0},
    {14, "CS_TYPE_NZ_MAP_GRID", 14, 0},
    {15, "CS_TYPE_VAN_DER_GRINTEN", 15, CS_SPHERE_SURFACE},
    {16, "CS_TYPE_RESERVED_16", 16, 0},
    {17, "CS_TYPE_GEOCENTRIC", 17, 0},
    {18, "CS_TYPE_GEOGRAPHIC", 18, 0},
    {19, "CS_TYPE_AZ_EQUIDISTANT", 19, 0},
    {20, "CS_TYPE_ORTHOGRAPHIC", 20, 0},
    {21, "CS_TYPE_SPCS83", 0, 0},
    {22, "CS_TYPE_STEREOGRAPHIC", 22, 0},
    {23, "CS_TYPE_GNOMONIC", 23, CS_SPHERE_SURFACE},
    {24, "CS_TYPE_ROBINSON", 24, CS_SPHERE_SURFACE},
    {25, "CS_TYPE_CASSINI", 25, 0},
    {26, "CS_TYPE_SINUSOIDAL", 26, 0},
    {27, "CS_TYPE_LAMBERT_AZ_EQ_AREA", 27, 0},
    {28, "CS_TYPE_MILLER", 28, CS_SPHERE_SURFACE},
    {29, "CS_TYPE_BONNE", 29, 0},
    {30, "CS_TYPE_UK_NATIONAL_GRID", 6, 0},
    {31, "CS_TYPE_MOLLWEIDE", 31, CS_SPHERE_SURFACE},
    {32, "CS_TYPE_LSR", 32, 0},
    {33, "CS_TYPE_UPS", 22, 0},
    {34, "CS_TYPE_LOCAL_PLANE", 34, 0},
    {35, "CS_TYPE_RSO", 35, 0},
    {36, "CS_TYPE_IMW_POLYCONIC", 36, 0},
    {37, "CS_TYPE_OBLIQUE_LAMBERT", 37, CS_SPHERE_GAUSSIAN},
    {38, "CS_TYPE_CHAMBERLIN", 38, 0},
    {39, "CS_TYPE_EQUIRECT_STP", 39, CS_SPHERE_SURFACE},
    {40, "CS_TYPE_PERSPECTIVE", 40, 0},
    {41, "CS_TYPE_EQUIDIST_CONIC", 41, 0},
    {42, "CS_TYPE_STEREO3", 42, CS_SPHERE_GAUSSIAN},
    {43, "CS_TYPE_GAUSS_KRUGER", 6, 0},
    {44, "CS_TYPE_BIPOLAR_OBLIQUE", 44, CS_SPHERE_GAUSSIAN},
    {45, "CS_TYPE_LABORDE", 45, CS_SPHERE_GAUSSIAN},
    {46, "CS_TYPE_ECKERT_IV", 46, CS_SPHERE_SURFACE},
    {47, "CS_TYPE_SOM", 47, 0},
    {48, "CS_TYPE_SOM_SATELLITE", 47, 0},
    {49, "CS_TYPE_KROVAK", 49, CS_SPHERE_GAUSSIAN},
};
static_assert(sizeof CS_TYPE_TABLE / sizeof CS_TYPE_TABLE[0] == CS_TYPE_LAST);

// The row of a code, or nullptr outside 1..49.
constexpr const cs_type_row* QORcs_type_row(std::int16_t cs_type) {
  return cs_type >= CS_TYPE_FIRST && cs_type <= CS_TYPE_LAST ? &CS_TYPE_TABLE[cs_type - 1]
                                                             : nullptr;
}
