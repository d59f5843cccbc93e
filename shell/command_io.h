/*  Helpers the dispatchers, readouts and key-ins share: the live records a
 *  command needs, the record that ends a wait, and the writers of results
 *  and failures.
 */
#pragma once

#include <cstdint>
#include <string>

#include "qor/input_rec.h"
#include "qor/point_rec.h"
#include "qor/status.h"
#include "shell/command_rec.h"

namespace qor_cmd {

// The live primary, and for the secondary spaces (3..5) the secondary and
// the datum transformation, are mapped; else QOR_E_NO_LIVE_DEFINITION.
bool live_ok(bool secondary, qor_status* status);

// Copies a record that arrived while a command waited over the caller's
// record: as many bytes as its length at 2 says, within the record's size.
void take_arriving(command_rec* caller, const void* arriving);

// The wait of a command that prompted for a text (the prompt is shown):
// a typed key-in gives INPUT_KEY_IN with its text in text (field 4 cleared);
// a reset gives INPUT_RESET and another command INPUT_COMMAND, its record
// copied over cmd, both with fields 3 and 4 cleared; any other input shows
// QOR_E_UNEXPECTED_INPUT in field 6 and the wait goes on.
int wait_for_text(command_rec* cmd, std::string& text);

// The command record held in an input record, and back.
command_rec command_of(const input_rec& in);

// True for one of the program's own converted coordinate key-ins: task id
// "QOR132" with its terminator at 40 and class 12 at 28.
bool is_own_key_in(const void* record);

// The design point of a data point in an input record (X, Y, Z at 56, 60,
// 64); Z is 0 in a 2-D design file.
point_rec design_point_of(const void* record);

// Field 1 takes a result text. A text the field cannot hold clears it and
// shows QOR_E_RESULT_TOO_LONG in field 6: field 1 never keeps an earlier
// point's value beside a failure.
void show_result(const char* text);
// A failure of one point: field 1 cleared, the status in field 6.
void show_failure(qor_status status);
// A status in field 6 (warnings and failures).
void show_status(qor_status status);

}  // namespace qor_cmd
