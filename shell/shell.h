/*  The application shell: the program's entry, start-up, host input loop,
 *  shut-down and the hooks the host calls.
 */
#pragma once

#include <cstdint>

#include "qor/input_rec.h"
#include "qor/status.h"
#include "services/services.h"

// State of the entry routine, alive for the whole process.
struct qor_main_state {
  qor_status status;            // outcome of the start-up steps
  std::int16_t host_word;       // host_attach's result, then the DGNNAM read's status
  bool have_design_name;        // the host supplied DGNNAM
  char design_name[QOR_PATH_MAX];
  char qordir[QOR_ENV_MAX];
  input_rec record;             // filled by the top-level wait
  char sender[16];
  int result;                   // the wait's input kind, then the handler's result
  std::uint32_t class_mask[2];
};

// The banner shown in field 1 while the program starts.
inline constexpr qor_status QOR_T_BANNER = 0x8e88306u;

// Start-up up to the input loop. False when a step failed: the status says
// why, and QORshut_down must follow.
bool QORstart_up(qor_main_state* st);
// One turn of the input loop: waits for host input and serves it. Returns
// the input kind the wait answered.
int QORserve_input(qor_main_state* st);
// The shut-down sequence after a failed start-up (the process end excepted).
void QORshut_down(qor_main_state* st);
// The program's entry: start-up, then the input loop for ever; after a
// failed start-up the shut-down sequence and process exit status 0.
[[noreturn]] void QORmain();

// Hooks.
int QORon_host_exit();
int QORon_new_design();
int QORon_idle();
