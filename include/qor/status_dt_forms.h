/*  Status codes and texts of the datum-transformation form with its model
 *  sub-forms, and of the units forms (facility 0x884; titles and form
 *  messages of facility 0x8e8). Texts in qordir/cfg/qormsg.msg and
 *  qordir/cfg/qorrc.msg.
 */
#pragma once

#include "qor/status_services.h"

// ---- given codes ---------------------------------------------------------------------------
// The model sub-form of the transformation's model cannot be loaded.
inline constexpr qor_status QOR_E_NO_DT_MODEL_FORM = 0x884831au;
// The transformation has no model sub-form (model 0, or a number outside 1..9).
inline constexpr qor_status QOR_T_NO_DT_MODEL_FORM = 0x8e881bbu;
// Title line of the two polynomial sub-forms ("2con.frm", "2gen.frm").
inline constexpr qor_status QOR_T_POLY_FORM_TITLE = 0x8e88245u;
