/*  Status codes and texts of the definition forms (facility 0x884; titles and
 *  form messages of facility 0x8e8): the form framework, the define
 *  commands and the coordinate-system form with its sub-form openers.
 *  Texts in qordir/cfg/qormsg.msg and qordir/cfg/qorrc.msg.
 */
#pragma once

#include "qor/status_services.h"

// ---- given codes: a form file that cannot be loaded ----------------------------------
inline constexpr qor_status QOR_E_NO_CS_FORM = 0x8848292u;       // "defcs.frm" (both systems)
inline constexpr qor_status QOR_E_NO_DT_FORM = 0x8848302u;       // "defdt.frm"
inline constexpr qor_status QOR_E_NO_CPS_FORM = 0x88482f2u;      // "cps.frm"
inline constexpr qor_status QOR_E_NO_DISPLAY_FORM = 0x884834au;  // "defmup.frm"
inline constexpr qor_status QOR_E_NO_PRM_FORM = 0x88482eau;      // a projection-parameter form
inline constexpr qor_status QOR_E_NO_VD_HGT_FORM = 0x88482d2u;   // "vd_hgt.frm"
inline constexpr qor_status QOR_E_NO_E_PRM_FORM = 0x88482c2u;    // "e_prm.frm"
inline constexpr qor_status QOR_E_NO_UNIT_F_FORM = 0x88482dau;   // "unit_f.frm"
inline constexpr qor_status QOR_E_NO_GRNOFF_FORM = 0x88482cau;   // "grnoff.frm"
inline constexpr qor_status QOR_E_NO_CSDESC_FORM = 0x884840au;   // "csdesc.frm"
inline constexpr qor_status QOR_E_NO_SPHMDL_FORM = 0x8848422u;   // "sphmdl.frm"
// A list buffer could not be allocated while a form's list was filled.
inline constexpr qor_status QOR_E_LIST_MEMORY = 0x884820au;

// ---- given texts (facility 0x8e8) ---------------------------------------------------------
inline constexpr qor_status QOR_T_FORM_TITLE = 0x8e8825du;        // title line of every form
inline constexpr qor_status QOR_T_NO_PRM_FORM = 0x8e881a3u;       // the system has no parameters
inline constexpr qor_status QOR_T_DEFINE_PRIMARY = 0x8e880d6u;    // command titles
inline constexpr qor_status QOR_T_DEFINE_SECONDARY = 0x8e880deu;
inline constexpr qor_status QOR_T_DEFINE_DT = 0x8e880e6u;
inline constexpr qor_status QOR_T_DEFINE_CPS = 0x8e880eeu;
inline constexpr qor_status QOR_T_DEFINE_WU = 0x8e880beu;
inline constexpr qor_status QOR_T_DEFINE_PU = 0x8e8818eu;
inline constexpr qor_status QOR_T_DEFINE_DISPLAY = 0x8e88116u;

// ---- the define commands ------------------------------------------------------------------
// The working-units / paper-units form file cannot be loaded (the other
// define commands have codes of their own).
inline constexpr qor_status QOR_E_NO_WU_FORM = qor_make_code(QOR_FAC_PROGRAM, 0x700, 2);
inline constexpr qor_status QOR_E_NO_PU_FORM = qor_make_code(QOR_FAC_PROGRAM, 0x701, 2);
// The design file's master unit (the accepted primary's dgn_unit_code) names
// no linear unit of the units tables: its UORs per metre are unknown, and
// nothing is stored.
inline constexpr qor_status QOR_E_DGN_UNIT_UNKNOWN = qor_make_code(QOR_FAC_PROGRAM, 0x702, 2);

static_assert(QOR_E_NO_WU_FORM == 0x884b802u);
static_assert(QOR_E_NO_PU_FORM == 0x884b80au);
static_assert(QOR_E_DGN_UNIT_UNKNOWN == 0x884b812u);
