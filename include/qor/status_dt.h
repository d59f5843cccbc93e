/*  Status codes of the datum-transformation record (facility 0x884): one
 *  bad-entry code per value and model, the direction codes and the model
 *  number. QOR_E_NOT_APPLICABLE answers a value the record's model lacks.
 */
#pragma once

#include "qor/status_services.h"

// A model number outside 0..9.
inline constexpr qor_status QOR_E_DT_MODEL = 0x88481fau;

// Bursa-Wolf (model 1).
inline constexpr qor_status QOR_E_DT_BW_DX = 0x88481dau;
inline constexpr qor_status QOR_E_DT_BW_DY = 0x88481e2u;
inline constexpr qor_status QOR_E_DT_BW_DZ = 0x88481eau;
inline constexpr qor_status QOR_E_DT_BW_OMEGA_X = 0x88481c2u;
inline constexpr qor_status QOR_E_DT_BW_OMEGA_Y = 0x88481cau;
inline constexpr qor_status QOR_E_DT_BW_OMEGA_Z = 0x88481d2u;
inline constexpr qor_status QOR_E_DT_BW_SCALE = 0x88481f2u;

// Standard Molodensky (model 4).
inline constexpr qor_status QOR_E_DT_MOL_DX = 0x8848322u;
inline constexpr qor_status QOR_E_DT_MOL_DY = 0x884832au;
inline constexpr qor_status QOR_E_DT_MOL_DZ = 0x8848332u;
inline constexpr qor_status QOR_E_DT_MOL_DA = 0x884833au;
inline constexpr qor_status QOR_E_DT_MOL_DF = 0x8848342u;

// Polynomial models (6, 7): units, origin, scales, coefficients.
inline constexpr qor_status QOR_E_DT_DATUM1_UNITS = 0x88484d2u;
inline constexpr qor_status QOR_E_DT_DATUM2_UNITS = 0x88484dau;
inline constexpr qor_status QOR_E_DT_X0 = 0x8848452u;
inline constexpr qor_status QOR_E_DT_Y0 = 0x884845au;
inline constexpr qor_status QOR_E_DT_SX = 0x8848462u;
inline constexpr qor_status QOR_E_DT_SY = 0x884846au;
inline constexpr qor_status QOR_E_DT_A0 = 0x8848472u;
inline constexpr qor_status QOR_E_DT_A1 = 0x884847au;
inline constexpr qor_status QOR_E_DT_A2 = 0x8848482u;
inline constexpr qor_status QOR_E_DT_A3 = 0x884848au;
inline constexpr qor_status QOR_E_DT_A4 = 0x8848492u;
inline constexpr qor_status QOR_E_DT_A5 = 0x884849au;
inline constexpr qor_status QOR_E_DT_B0 = 0x88484a2u;
inline constexpr qor_status QOR_E_DT_B1 = 0x88484aau;
inline constexpr qor_status QOR_E_DT_B2 = 0x88484b2u;
inline constexpr qor_status QOR_E_DT_B3 = 0x88484bau;
inline constexpr qor_status QOR_E_DT_B4 = 0x88484c2u;
inline constexpr qor_status QOR_E_DT_B5 = 0x88484cau;

// A direction flag other than 0 and 1, by model.
inline constexpr qor_status QOR_E_DT_DIR_MRE = 0x884839au;    // model 2
inline constexpr qor_status QOR_E_DT_DIR_GRID = 0x8848272u;   // models 3, 9
inline constexpr qor_status QOR_E_DT_DIR_CPX = 0x88483a2u;    // model 5
inline constexpr qor_status QOR_E_DT_DIR_POLY = 0x884844au;   // models 6, 7, 8
