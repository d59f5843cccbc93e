/*  command_rec: the record of a command as the program and the host exchange
 *  it, the command numbers, and data_point_rec, the record of a data point
 *  that a coordinate key-in writes over its command record.
 *
 *  command_rec (little-endian; offsets in bytes), the front of an input_rec:
 *    0   i16       record type 550
 *    2   i16       byte length: 60 + length of the argument text
 *    4   2 bytes   not set by the program
 *    6   i16       1
 *    8   4 bytes   not set by the program
 *    12  char[16]  destination task name; empty = the host
 *    28  i32       command class: 12 a coordinate key-in made by the
 *                  program's filter; command-table records carry others
 *    32  i32       0
 *    36  i32       command number
 *    40  char[16]  task id of the program, "QOR132" and its terminator
 *    56  text      argument text, terminated
 *
 *  Command numbers: the top byte is the group (1 readouts, 2 coordinate
 *  key-ins, 3 definition forms, 4 save, 5 recall), the second the command
 *  within the group; save and recall numbers carry a 16-bit tail.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "qor/input_rec.h"

inline constexpr std::int16_t COMMAND_REC_TYPE = 550;
inline constexpr std::int32_t COMMAND_CLASS_KEY_IN = 12;
inline constexpr std::size_t COMMAND_REC_HEADER = 60;  // the byte length less the text's
inline constexpr std::size_t COMMAND_TASK_SIZE = 16;
inline constexpr std::size_t COMMAND_TEXT_SIZE = INPUT_REC_SIZE - 56;
inline constexpr const char* QOR_TASK_ID = "QOR132";

struct command_rec {
  std::int16_t type;                  // 0: 550
  std::int16_t length;                // 2: 60 + length of the argument text
  unsigned char unset_4[2];           // 4
  std::int16_t one;                   // 6: 1
  unsigned char unset_8[4];           // 8
  char dest_task[COMMAND_TASK_SIZE];  // 12: empty = the host
  std::int32_t cmd_class;             // 28: 12 for a converted coordinate key-in
  std::int32_t zero;                  // 32: 0
  std::int32_t number;                // 36: command number
  char task_id[COMMAND_TASK_SIZE];    // 40: "QOR132"
  char text[COMMAND_TEXT_SIZE];       // 56: argument text, terminated
};
static_assert(sizeof(command_rec) == INPUT_REC_SIZE);
static_assert(offsetof(command_rec, type) == 0);
static_assert(offsetof(command_rec, length) == 2);
static_assert(offsetof(command_rec, one) == 6);
static_assert(offsetof(command_rec, dest_task) == 12);
static_assert(offsetof(command_rec, cmd_class) == 28);
static_assert(offsetof(command_rec, zero) == 32);
static_assert(offsetof(command_rec, number) == 36);
static_assert(offsetof(command_rec, task_id) == 40);
static_assert(offsetof(command_rec, text) == 56);

// ---- command numbers ----------------------------------------------------------

// Readouts.
inline constexpr std::int32_t CMD_READOUT_LL = 0x01010000;
inline constexpr std::int32_t CMD_READOUT_EN = 0x01020000;
inline constexpr std::int32_t CMD_READOUT_XYZ = 0x01030000;
inline constexpr std::int32_t CMD_READOUT_SLL = 0x01040000;
inline constexpr std::int32_t CMD_READOUT_SEN = 0x01050000;
inline constexpr std::int32_t CMD_READOUT_SXYZ = 0x01060000;
inline constexpr std::int32_t CMD_READOUT_GEODESIC = 0x01070000;
inline constexpr std::int32_t CMD_READOUT_SCALE_FACTORS = 0x01080000;
inline constexpr std::int32_t CMD_READOUT_PU = 0x01090000;
// Definition forms.
inline constexpr std::int32_t CMD_DEFINE_PRIMARY_CS = 0x03010000;
inline constexpr std::int32_t CMD_DEFINE_SECONDARY_CS = 0x03020000;
inline constexpr std::int32_t CMD_DEFINE_DT = 0x03030000;
inline constexpr std::int32_t CMD_DEFINE_CS_FROM_CONTROL_POINTS = 0x03040000;
inline constexpr std::int32_t CMD_DEFINE_WU = 0x03050000;
inline constexpr std::int32_t CMD_DEFINE_PU = 0x03060000;
inline constexpr std::int32_t CMD_DEFINE_DISPLAY_FORMAT = 0x03070000;
// Save and recall of named definitions and archives.
inline constexpr std::int32_t CMD_SAVE_PRIMARY_CS = 0x04010110;
inline constexpr std::int32_t CMD_SAVE_SECONDARY_CS = 0x04020110;
inline constexpr std::int32_t CMD_SAVE_DT = 0x04030220;
inline constexpr std::int32_t CMD_SAVE_WU = 0x04040330;
inline constexpr std::int32_t CMD_SAVE_PU = 0x04050300;
inline constexpr std::int32_t CMD_SAVE_ARCHIVE = 0x04060000;
inline constexpr std::int32_t CMD_RECALL_PRIMARY_CS = 0x05010110;
inline constexpr std::int32_t CMD_RECALL_SECONDARY_CS = 0x05020110;
inline constexpr std::int32_t CMD_RECALL_DT = 0x05030220;
inline constexpr std::int32_t CMD_RECALL_WU = 0x05040330;
inline constexpr std::int32_t CMD_RECALL_PU = 0x05050300;
inline constexpr std::int32_t CMD_RECALL_ARCHIVE = 0x05060000;
// Coordinate key-ins (made by the key-in filter).
inline constexpr std::int32_t CMD_KEY_IN_LL = 0x02010000;
inline constexpr std::int32_t CMD_KEY_IN_EN = 0x02020000;
inline constexpr std::int32_t CMD_KEY_IN_XYZ = 0x02030000;
inline constexpr std::int32_t CMD_KEY_IN_SLL = 0x02040000;
inline constexpr std::int32_t CMD_KEY_IN_SEN = 0x02050000;
inline constexpr std::int32_t CMD_KEY_IN_SXYZ = 0x02060000;
inline constexpr std::int32_t CMD_KEY_IN_PU = 0x02070000;
inline constexpr std::int32_t CMD_KEY_IN_GDA = 0x02080000;

// ---- data_point_rec -----------------------------------------------------------

/*  data_point_rec: a data point as the host's input queue takes it, written
 *  over the command_rec in place. Only these fields are written; every other
 *  byte of the first 140 keeps the command record's value (the command
 *  number at 36, the first four bytes of the task id at 40).
 *    0        i16     record type 512
 *    2        i16     byte length 140
 *    6        i16     0
 *    12       byte    0: empty destination
 *    28       i16     0
 *    44..55   i32 x3  X, Y, Z in design units
 *    56..67   i32 x3  X, Y, Z again
 *    68, 70   i16     0, 0
 *    72       i16     1
 *    74..89   i16 x8  0
 *    90..137  f64 x6  X, Y, Z, X, Y, Z as doubles of the integers
 *  The doubles are not 8-byte aligned, so the record is written byte-wise.
 */
inline constexpr std::int16_t DATA_POINT_REC_TYPE = 512;
inline constexpr std::int16_t DATA_POINT_REC_SIZE = 140;
inline constexpr std::size_t DP_OFF_TYPE = 0;
inline constexpr std::size_t DP_OFF_LENGTH = 2;
inline constexpr std::size_t DP_OFF_6 = 6;
inline constexpr std::size_t DP_OFF_DEST = 12;
inline constexpr std::size_t DP_OFF_28 = 28;
inline constexpr std::size_t DP_OFF_XYZ_A = 44;
inline constexpr std::size_t DP_OFF_XYZ_B = 56;
inline constexpr std::size_t DP_OFF_68 = 68;
inline constexpr std::size_t DP_OFF_70 = 70;
inline constexpr std::size_t DP_OFF_72 = 72;
inline constexpr std::size_t DP_OFF_ZEROS = 74;
inline constexpr std::size_t DP_OFF_DOUBLES = 90;
static_assert(DP_OFF_XYZ_B == INPUT_REC_POINT_OFFSET, "the host reads a point's X, Y, Z at 56");
static_assert(DP_OFF_DOUBLES + 6 * sizeof(double) <= static_cast<std::size_t>(DATA_POINT_REC_SIZE));
static_assert(DP_OFF_ZEROS + 8 * sizeof(std::int16_t) == DP_OFF_DOUBLES);
