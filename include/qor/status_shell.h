/*  Status codes of the command layer (facility 0x884): the dispatchers'
 *  refusals, the readouts and the coordinate key-ins. Texts in
 *  qordir/cfg/qormsg.msg.
 */
#pragma once

#include "qor/status.h"

// The command does not apply to the coordinate systems of the design file
// (the precondition of its number failed).
inline constexpr qor_status QOR_E_CMD_NOT_ALLOWED = 0x88483e2u;
// The control-point command is refused while ORVREADONLY is set.
inline constexpr qor_status QOR_E_CMD_READ_ONLY = 0x884856au;
// A keyed point lies outside the design range [-2147483647, 2147483647].
inline constexpr qor_status QOR_E_OUTSIDE_DESIGN = 0x884819au;

// A readout's result is longer than message field 1 holds: the field is
// cleared and this code shown instead of the text.
inline constexpr qor_status QOR_E_RESULT_TOO_LONG = 0x884b402u;
// A key-in longer than the host's record takes (340 characters) is not made
// into a coordinate key-in.
inline constexpr qor_status QOR_E_KEY_IN_TOO_LONG = 0x884b40au;
// A command needs a live definition (primary, secondary or datum
// transformation) that is not mapped.
inline constexpr qor_status QOR_E_NO_LIVE_DEFINITION = 0x884b412u;

static_assert(QOR_E_RESULT_TOO_LONG == qor_make_code(QOR_FAC_PROGRAM, 0x680, 2));
static_assert(QOR_E_NO_LIVE_DEFINITION == qor_make_code(QOR_FAC_PROGRAM, 0x682, 2));
