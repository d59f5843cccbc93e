/*  The command layer: the key-in filter, the two dispatchers with the
 *  preconditions of every command number, the readout commands and the
 *  coordinate key-in commands.
 *
 *  Handlers take the caller's command_rec and a status and return CMD_DONE
 *  (finished or refused), INPUT_RESET (the user reset), INPUT_COMMAND
 *  (another command arrived while the handler waited; its record, as many
 *  bytes as its length at 2 says, has been copied over the caller's) or, for
 *  the coordinate key-ins, INPUT_DATA_POINT (the record now holds a
 *  data_point_rec).
 *
 *  Every handler and dispatcher reads the live records (model/live_records.h)
 *  when it runs; a live record it needs that is not mapped is refused with
 *  QOR_E_NO_LIVE_DEFINITION, never dereferenced.
 */
#pragma once

#include <cstdint>

#include "qor/point_rec.h"
#include "qor/status.h"
#include "shell/command_rec.h"

// Prompts, titles and the units-line word (facility 0x8e8, qorrc.msg).
inline constexpr qor_status QOR_T_KEY_IN_PROMPT = 0x8e8800eu;  // before a key-in's heading
inline constexpr qor_status QOR_T_UNITS_LINE = 0x8e88016u;     // before a readout's heading
inline constexpr qor_status QOR_T_DISTANCE = 0x8e880c6u;       // "gda=" prompt: distance
inline constexpr qor_status QOR_T_AZIMUTH = 0x8e880ceu;        // "gda=" prompt: azimuth
inline constexpr qor_status QOR_T_GEODESIC_TITLE = 0x8e88066u;
inline constexpr qor_status QOR_T_SCALE_TITLE = 0x8e88106u;
inline constexpr qor_status QOR_T_PROMPT_POINT = 0x8e8821du;   // a data point (first point)
inline constexpr qor_status QOR_T_PROMPT_SECOND = 0x8e88225u;  // the geodesic's second point

// Longest argument text of a coordinate key-in; a longer one is refused.
inline constexpr std::size_t QOR_KEY_IN_ARG_MAX = 149;
// Longest key-in the filter takes: its command record (60 bytes and the
// text) must fit the 400 bytes the host queues, so that a command arriving
// while another prompts can be queued again unchanged.
inline constexpr std::size_t QOR_KEY_IN_MAX = 340;

using qor_command_handler = int (*)(command_rec* cmd, qor_status* status);

// ---- key-in filter and dispatch -------------------------------------------------

// The host's key-in filter: a key-in beginning (case-sensitively) with one
// of "ll=", "en=", "xyz=", "sll=", "sen=", "sxyz=", "pu=", "gda=" becomes a
// class-12 command_rec with the text after the prefix; 0 then, else -1 and
// the record is untouched. A key-in longer than QOR_KEY_IN_MAX is refused
// (QOR_E_KEY_IN_TOO_LONG in field 6, -1).
extern "C" int QORfilter_key_in(void* record, const char* key_in);

// Runs a command of the command table.
void QORdispatch_command(command_rec* cmd, int* result, qor_status* status);
// Runs a converted coordinate key-in.
void QORdispatch_point_key_in(command_rec* cmd, int* result, qor_status* status);
// QOR_S_SUCCESS, QOR_E_CMD_NOT_ALLOWED, QOR_E_CMD_READ_ONLY, or
// QOR_E_NO_LIVE_DEFINITION when a record the test reads is not mapped.
// Numbers not listed are always allowed.
void QORcheck_command_allowed(std::int32_t number, qor_status* status);
// Hands the number's help key (if it has one) to QORset_help_topic.
void QORset_command_help(std::int32_t number, qor_status* status);
// The help key of a number, or null.
const char* QORcommand_help_key(std::int32_t number);

// ---- readouts ---------------------------------------------------------------------

int QORcmd_readout_ll(command_rec* cmd, qor_status* status);
int QORcmd_readout_en(command_rec* cmd, qor_status* status);
int QORcmd_readout_xyz(command_rec* cmd, qor_status* status);
int QORcmd_readout_sll(command_rec* cmd, qor_status* status);
int QORcmd_readout_sen(command_rec* cmd, qor_status* status);
int QORcmd_readout_sxyz(command_rec* cmd, qor_status* status);
int QORcmd_readout_pu(command_rec* cmd, qor_status* status);
int QORcmd_readout_scale_factors(command_rec* cmd, qor_status* status);
int QORcmd_readout_geodesic(command_rec* cmd, qor_status* status);

// A design point as "%f,%f" master units of the active design file (text:
// at least QOR_MASTER_TEXT_SIZE bytes); on failure its status and no text.
inline constexpr std::size_t QOR_MASTER_TEXT_SIZE = 160;
void QORdgn_to_master_text(const point_rec* point, char* text, qor_status* status);

// ---- coordinate key-ins -----------------------------------------------------------

int QORcmd_key_in_ll(command_rec* cmd, qor_status* status);
int QORcmd_key_in_en(command_rec* cmd, qor_status* status);
int QORcmd_key_in_xyz(command_rec* cmd, qor_status* status);
int QORcmd_key_in_sll(command_rec* cmd, qor_status* status);
int QORcmd_key_in_sen(command_rec* cmd, qor_status* status);
int QORcmd_key_in_sxyz(command_rec* cmd, qor_status* status);
int QORcmd_key_in_pu(command_rec* cmd, qor_status* status);
int QORcmd_key_in_gda(command_rec* cmd, qor_status* status);

// ---- save and recall (named definitions and archives) ------------------------------

// The name (at most 39 characters; for the archives the path, at most 259)
// is the argument text or, when that is empty, the text typed at the
// prompt; see shell/named_cmds.cpp for what each shows.
int QORcmd_save_primary_cs(command_rec* cmd, qor_status* status);
int QORcmd_save_secondary_cs(command_rec* cmd, qor_status* status);
int QORcmd_save_dt(command_rec* cmd, qor_status* status);
int QORcmd_save_wu(command_rec* cmd, qor_status* status);
int QORcmd_save_pu(command_rec* cmd, qor_status* status);
int QORcmd_save_archive(command_rec* cmd, qor_status* status);
int QORcmd_recall_primary_cs(command_rec* cmd, qor_status* status);
int QORcmd_recall_secondary_cs(command_rec* cmd, qor_status* status);
int QORcmd_recall_dt(command_rec* cmd, qor_status* status);
int QORcmd_recall_wu(command_rec* cmd, qor_status* status);
int QORcmd_recall_pu(command_rec* cmd, qor_status* status);
int QORcmd_recall_archive(command_rec* cmd, qor_status* status);

// Rounds a design point (half away from zero) and writes it over the record
// as a data_point_rec; QOR_E_OUTSIDE_DESIGN (record untouched) when a
// coordinate is not within [-2147483647, 2147483647] before rounding, NaN
// included.
void QORmake_data_point(const point_rec* point, command_rec* cmd, qor_status* status);
// "X,Y" in master units of the active design file to design units (Z 0);
// the whole text must be the two numbers (blanks around them allowed).
// QOR_E_NOT_APPLICABLE and the point zeroed when it is not.
void QORmaster_text_to_dgn(const char* text, point_rec* point, qor_status* status);
