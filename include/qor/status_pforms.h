/*  Status codes and texts of the detail and projection-parameter sub-forms.
 *  Texts in qordir/cfg/qormsg.msg (0x884) and qordir/cfg/qorrc.msg (0x8e8).
 */
#pragma once

#include "qor/status.h"

// ---- given codes: refusals of the ellipsoid-parameter form ----------------------------
inline constexpr qor_status QOR_E_ELLIP_A = 0x88480a2u;      // semi-major axis not above 0
inline constexpr qor_status QOR_E_ELLIP_B = 0x88481aau;      // semi-minor axis not in (0, a]
inline constexpr qor_status QOR_E_ELLIP_E = 0x88481b2u;      // eccentricity not in [0, 1)
inline constexpr qor_status QOR_E_ELLIP_F = 0x88481bau;      // flattening not in [0, 1)
inline constexpr qor_status QOR_E_ELLIP_INV_F = 0x88480aau;  // inverse flattening not above 1
// The satellite catalogue cannot be read or holds no satellite.
inline constexpr qor_status QOR_E_SAT_CATALOGUE = 0x88485cau;

// ---- given texts ------------------------------------------------------------------------
// The inverse flattening of a sphere (f = 0).
inline constexpr qor_status QOR_T_INV_F_SPHERE = 0x8e882feu;

// ---- texts of this program (block 0x720..0x73f) --------------------------------------------
// The rows of the display-unit form's choice lists: the geographic axis
// order (bit 0 of geo_order), the projected axis order (proj_order) and the
// six angle styles (bits 1..4 of geo_order).
inline constexpr qor_status QOR_T_ORDER_LAT_LON = qor_make_code(QOR_FAC_TEXTS, 0x720, 5);
inline constexpr qor_status QOR_T_ORDER_LON_LAT = qor_make_code(QOR_FAC_TEXTS, 0x721, 5);
inline constexpr qor_status QOR_T_ORDER_E_N = qor_make_code(QOR_FAC_TEXTS, 0x722, 5);
inline constexpr qor_status QOR_T_ORDER_N_E = qor_make_code(QOR_FAC_TEXTS, 0x723, 5);
inline constexpr qor_status QOR_T_STYLE_0 = qor_make_code(QOR_FAC_TEXTS, 0x724, 5);  // .. 0x729

static_assert(QOR_T_ORDER_LAT_LON == 0x8e8b905u);
static_assert(QOR_T_STYLE_0 == 0x8e8b925u);
