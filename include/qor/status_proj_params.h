/*  Status codes of the parameter routines of the oblique, two-point, local
 *  space, perspective and space oblique Mercator systems (facility 0x884).
 *
 *  Shared codes (QOR_S_SUCCESS, QOR_E_NOT_APPLICABLE, QOR_I_FIXED,
 *  QOR_E_NO_QORDIR) are in status_services.h and status_model.h.
 */
#pragma once

#include "qor/status_model.h"

// ---- oblique, two-point and local space -------------------------------------------------
// A point's longitude: not a longitude, or one the construction cannot take.
inline constexpr qor_status QOR_E_PT_LON = 0x8848102u;
// A point's latitude: not a latitude, or one the construction cannot take.
inline constexpr qor_status QOR_E_PT_LAT = 0x884810au;
// Azimuth: one the construction cannot take (also the up-tilt azimuth's bad text).
inline constexpr qor_status QOR_E_AZIMUTH = 0x8848112u;
// First and second standard parallel of the oblique Lambert: not a latitude.
inline constexpr qor_status QOR_E_DSTP1 = 0x884817au;
inline constexpr qor_status QOR_E_DSTP2 = 0x8848182u;

// ---- perspective ------------------------------------------------------------------------
inline constexpr qor_status QOR_E_PERSP_LHS_E = 0x88484e2u;
inline constexpr qor_status QOR_E_PERSP_LHS_N = 0x88484eau;
inline constexpr qor_status QOR_E_PERSP_LHS_U = 0x88484f2u;
inline constexpr qor_status QOR_E_PERSP_TILT = 0x88484fau;
inline constexpr qor_status QOR_E_PERSP_SWING = 0x8848502u;
inline constexpr qor_status QOR_E_PERSP_ROT_X = 0x884850au;
inline constexpr qor_status QOR_E_PERSP_ROT_Y = 0x8848512u;
inline constexpr qor_status QOR_E_PERSP_ROT_Z = 0x884851au;
// Picture-plane height or height of the perspective centre: not a height.
inline constexpr qor_status QOR_E_PERSP_HEIGHT = 0x8848522u;
inline constexpr qor_status QOR_E_PERSP_FOC_LGH = 0x8848532u;
inline constexpr qor_status QOR_E_PERSP_GEOC_X = 0x884853au;
inline constexpr qor_status QOR_E_PERSP_GEOC_Y = 0x8848542u;
inline constexpr qor_status QOR_E_PERSP_GEOC_Z = 0x884854au;
inline constexpr qor_status QOR_E_PERSP_REF_CS = 0x8848552u;
inline constexpr qor_status QOR_E_PERSP_PLANE_LOC = 0x884855au;
inline constexpr qor_status QOR_E_PERSP_ANG_ORIENT = 0x8848562u;

// ---- space oblique Mercator -------------------------------------------------------------
// Information: an even count of Simpson intervals was raised by one and stored.
inline constexpr qor_status QOR_I_SOM_SIMPSON_ODD = 0x8848073u;
inline constexpr qor_status QOR_E_SOM_ORBIT_OFFSET = 0x8848572u;
inline constexpr qor_status QOR_E_SOM_FOURIER = 0x884857au;
inline constexpr qor_status QOR_E_SOM_SIMPSON = 0x8848582u;
inline constexpr qor_status QOR_E_SOM_P1 = 0x884858au;
inline constexpr qor_status QOR_E_SOM_P2 = 0x8848592u;
inline constexpr qor_status QOR_E_SOM_P2BYP1 = 0x884859au;
inline constexpr qor_status QOR_E_SOM_INCL = 0x88485a2u;
inline constexpr qor_status QOR_E_SOM_ARG_PERIG = 0x88485aau;
inline constexpr qor_status QOR_E_SOM_A_ORBIT = 0x88485b2u;
inline constexpr qor_status QOR_E_SOM_E_ORBIT = 0x88485bau;
inline constexpr qor_status QOR_E_SOM_SATELLITE = 0x88485c2u;
inline constexpr qor_status QOR_E_SOM_PATH = 0x88485d2u;
inline constexpr qor_status QOR_E_SOM_ROW = 0x88485dau;
