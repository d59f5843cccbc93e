/*  Status codes of the coordinate-system model (facility 0x884): units of
 *  measure, display formats and the text of values.
 *
 *  QOR_S_SUCCESS (0x8848009) and QOR_E_NOT_APPLICABLE (0x884808a, no such
 *  unit name or index; a value or operation that does not apply) are in
 *  status_services.h.
 */
#pragma once

#include "qor/status_services.h"

// Text of a value or coordinate could not be read (empty, or refused).
inline constexpr qor_status QOR_E_BAD_TEXT = 0x8848092u;

// ---- the non-finite contract ------------------------------------------------------
// A setter was handed NaN or an infinity (parameters whose row names no
// bad-entry status of their own).
inline constexpr qor_status QOR_E_VALUE_NOT_FINITE = qor_make_code(QOR_FAC_PROGRAM, 0x611, 2);
static_assert(QOR_E_VALUE_NOT_FINITE == 0x884b08au);
// The definition's derived constants (scale radius, design mapping,
// projection constants) are not all finite numbers: the constants
// computation fails with it, and a setter whose value would lead there
// refuses it (with the parameter's bad-entry status, or this one).
inline constexpr qor_status QOR_E_CONSTANTS_NOT_FINITE = qor_make_code(QOR_FAC_PROGRAM, 0x612, 2);
static_assert(QOR_E_CONSTANTS_NOT_FINITE == 0x884b092u);

// ---- units tables -------------------------------------------------------------
// A units file could not be opened (or read): its table is left as it was.
inline constexpr qor_status QOR_E_UOM_OPEN = 0x884842au;
// A table holds its maximum of rows; reading stopped (success with a warning).
inline constexpr qor_status QOR_W_UOM_LIN_FULL = 0x8848043u;
inline constexpr qor_status QOR_W_UOM_ANG_FULL = 0x884804bu;
inline constexpr qor_status QOR_W_UOM_AREA_FULL = 0x8848053u;
inline constexpr qor_status QOR_W_UOM_VOL_FULL = 0x884805bu;

// ---- working and paper units -----------------------------------------------------
// Working-unit xy or z unit not found (or not "DG" for a geographic primary).
inline constexpr qor_status QOR_E_WU_UNIT = 0x884823au;
// Paper scale: not a positive number.
inline constexpr qor_status QOR_E_PU_SCALE = 0x88480bau;
// Paper scale: the UORs per paper unit would leave 1..4294966240.
inline constexpr qor_status QOR_E_PU_SCALE_RANGE = 0x88483fau;
// Paper resolution: not a number in 1..4294966240.
inline constexpr qor_status QOR_E_PU_RESOLUTION = 0x88483eau;
// Paper unit: no such linear unit.
inline constexpr qor_status QOR_E_PU_UNIT = 0x88483dau;
// Paper unit: the UORs per paper unit would leave 1..4294966240.
inline constexpr qor_status QOR_E_PU_UNIT_RANGE = 0x88483f2u;

// ---- display formats: a unit name the slot's table does not hold -------------------
inline constexpr qor_status QOR_E_FMT_GEO_UNIT = 0x88480cau;    // slot 0 (angular)
inline constexpr qor_status QOR_E_FMT_PROJ_UNIT = 0x88480d2u;   // slot 1
inline constexpr qor_status QOR_E_FMT_HGT_UNIT = 0x88480dau;    // slot 2
inline constexpr qor_status QOR_E_FMT_XYZ_UNIT = 0x88480e2u;    // slot 3
inline constexpr qor_status QOR_E_FMT_DIS_UNIT = 0x88480eau;    // slots 4 and 8
inline constexpr qor_status QOR_E_FMT_ANG_UNIT = 0x88480f2u;    // slot 5 (angular)
inline constexpr qor_status QOR_E_FMT_AREA_UNIT = 0x884825au;   // slots 6 and 13
inline constexpr qor_status QOR_E_FMT_VOL_UNIT = 0x8848262u;    // slots 7 and 14
inline constexpr qor_status QOR_E_FMT_OTHER_UNIT = 0x884826au;  // slots 9..12
// Precision: not one number in 0..16.
inline constexpr qor_status QOR_E_FMT_PREC = 0x88482e2u;

// ---- parameter routines, geodetic catalogues, sphere and heights -----------------
// Information: the projection or zone fixes this value; the stored value stays.
inline constexpr qor_status QOR_I_FIXED = 0x8848013u;
// An ellipsoid cannot be set while a datum is set.
inline constexpr qor_status QOR_E_ELLIP_WITH_DATUM = 0x884802bu;
// No such ellipsoid, or the keyed ellipsoid (21) asked for its axes.
inline constexpr qor_status QOR_E_NO_ELLIPSOID = 0x884809au;
// No such datum.
inline constexpr qor_status QOR_E_NO_DATUM = 0x884808au;
// "datumell.pf" could not be opened (ellipsoid / datum operations).
inline constexpr qor_status QOR_E_ELLIP_CAT_OPEN = 0x88482a2u;
inline constexpr qor_status QOR_E_DATUM_CAT_OPEN = 0x88482b2u;
// A catalogue table could not be selected.
inline constexpr qor_status QOR_E_CAT_TABLE = 0x884828au;
// A catalogue search could not be defined, or its rows could not be counted.
inline constexpr qor_status QOR_E_CAT_SEARCH = 0x884829au;
// Closing "datumell.pf" failed (ellipsoid / datum operations).
inline constexpr qor_status QOR_E_ELLIP_CAT_CLOSE = 0x88482aau;
inline constexpr qor_status QOR_E_DATUM_CAT_CLOSE = 0x88482bau;
// Sphere model: not 0..4, or a value that needs another sphere model.
inline constexpr qor_status QOR_E_SPHER_MODEL = 0x8848412u;
// Sphere radius: not a length greater than zero.
inline constexpr qor_status QOR_E_SPHERE_RADIUS = 0x884841au;
// Prime-meridian offset: not a longitude.
inline constexpr qor_status QOR_E_GRNWICH_OFFSET = 0x8848152u;
// Undulation model: not 0..2, or a value that needs another model.
inline constexpr qor_status QOR_E_UNDL_MODEL = 0x8848432u;
// Constant undulation: not a length.
inline constexpr qor_status QOR_E_UNDL_CONST = 0x884843au;

// ---- origin, false origin, scale, parallels, zone; projection selection -----------
// Bad entries of the shared projection parameters.
inline constexpr qor_status QOR_E_LON0 = 0x884816au;         // longitude of origin
inline constexpr qor_status QOR_E_LAT0 = 0x8848172u;         // latitude of origin
inline constexpr qor_status QOR_E_FALSE_EAST = 0x884815au;   // false easting: not a length
inline constexpr qor_status QOR_E_FALSE_NORTH = 0x8848162u;  // false northing: not a length
inline constexpr qor_status QOR_E_SRF = 0x884814au;          // scale factor: not above 0
inline constexpr qor_status QOR_E_LAT_T_S = 0x884818au;      // latitude of true scale
inline constexpr qor_status QOR_E_STP1 = 0x884817au;         // first standard parallel
inline constexpr qor_status QOR_E_STP2 = 0x8848182u;         // second standard parallel
// Zone: not a zone of the system (UTM 1..60, Gauss-Krueger 0..5, a state plane zone).
inline constexpr qor_status QOR_E_ZONE = 0x88480fau;
// A geocentric or local space rectangular system needs a 3-D design file.
inline constexpr qor_status QOR_E_NEEDS_3D = 0x8848122u;
// No projection name, keyword or number matches the text.
inline constexpr qor_status QOR_E_NO_PROJECTION = 0x884811au;
// No memory for the keyword parser's working copy.
inline constexpr qor_status QOR_E_KEYWORD_MEMORY = 0x884820au;
