/*  The seven define commands: each copies a live definition into a form
 *  state, opens its form, serves host input until the form and its
 *  sub-forms are gone, and on accept commits the definition.
 *
 *  Handlers take the command's own record (the 508-byte command record the
 *  dispatcher ran, which every wait overwrites), the idle hook of their
 *  waits (the shell's QORon_idle, which pumps the forms' window messages)
 *  and a status, and return the value of the last host_wait_command_input,
 *  or CMD_DONE when they never waited.
 *
 *  Every commit works on copies: the live records change only when every
 *  step, the element written into the design file included, has succeeded.
 *  Every failure, a form file that cannot be loaded among them, is shown in
 *  field 6; an accept is refused (QOR_E_STALE_COPY) when the live set was
 *  loaded again while the form was up (another design file opened). The
 *  command field holds the command's title while it runs and is cleared at
 *  its end, except that the primary command leaves it when storing failed.
 */
#pragma once

#include "platform/host/host.h"
#include "qor/input_rec.h"
#include "qor/status.h"

int QORcmd_define_primary_cs(input_rec* record, host_idle_fn idle, qor_status* status);
int QORcmd_define_secondary_cs(input_rec* record, host_idle_fn idle, qor_status* status);
int QORcmd_define_dt(input_rec* record, host_idle_fn idle, qor_status* status);
int QORcmd_define_cs_from_control_points(input_rec* record, host_idle_fn idle, qor_status* status);
int QORcmd_define_wu(input_rec* record, host_idle_fn idle, qor_status* status);
int QORcmd_define_pu(input_rec* record, host_idle_fn idle, qor_status* status);
int QORcmd_define_display_format(input_rec* record, host_idle_fn idle, qor_status* status);
