/*  input_rec: the 508-byte buffer that every host-input wait fills, and the
 *  input kinds the waits return.
 *
 *  offset  width  content
 *  0       i16    record type (550 for a command_rec, 512 for a data point)
 *  2       i16    byte length of the record
 *  32      text   a typed key-in (INPUT_KEY_IN), terminated
 *  56..67  i32 x3 X, Y, Z in design units (INPUT_DATA_POINT)
 *  A command_rec (INPUT_COMMAND) occupies the front of the buffer.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr int INPUT_COMMAND = 1;
inline constexpr int INPUT_DATA_POINT = 3;
inline constexpr int INPUT_RESET = 5;
inline constexpr int INPUT_KEY_IN = 7;
inline constexpr int INPUT_OTHER = -1;
inline constexpr int INPUT_IDLE = -2;
inline constexpr int CMD_DONE = 13;

inline constexpr std::size_t INPUT_REC_SIZE = 508;
inline constexpr std::size_t INPUT_REC_LEN_OFFSET = 2;
inline constexpr std::size_t INPUT_REC_TEXT_OFFSET = 32;
inline constexpr std::size_t INPUT_REC_POINT_OFFSET = 56;

struct input_rec {
  unsigned char bytes[INPUT_REC_SIZE];
};
static_assert(sizeof(input_rec) == INPUT_REC_SIZE);

// Little-endian field access into a record buffer; offsets are the record's.
inline std::int16_t rec_get_i16(const void* rec, std::size_t off) {
  std::int16_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(rec) + off, sizeof v);
  return v;
}
inline void rec_set_i16(void* rec, std::size_t off, std::int16_t v) {
  std::memcpy(static_cast<unsigned char*>(rec) + off, &v, sizeof v);
}
inline std::int32_t rec_get_i32(const void* rec, std::size_t off) {
  std::int32_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(rec) + off, sizeof v);
  return v;
}
inline void rec_set_i32(void* rec, std::size_t off, std::int32_t v) {
  std::memcpy(static_cast<unsigned char*>(rec) + off, &v, sizeof v);
}
