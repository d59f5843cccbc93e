/*  dgn_hdr_info: the 32-byte summary of the design file's header kept in
 *  every cs_rec at 4048 (layout binding: shared memory).
 */
#pragma once

#include <cstddef>
#include <cstdint>

struct dgn_hdr_info {
  std::int16_t unused_0;        // 0: not set, not read
  std::int16_t is_3d;           // 2: 1 for a 3-D design file
  std::int16_t hdr_word_1188;   // 4: header word of byte 1188 (kept, read by nothing)
  std::int16_t hdr_word_1286;   // 6: header word of byte 1286 (kept, read by nothing)
  double global_origin[3];      // 8, 16, 24: global origin X, Y, Z in UORs
};

static_assert(sizeof(dgn_hdr_info) == 32);
static_assert(offsetof(dgn_hdr_info, unused_0) == 0);
static_assert(offsetof(dgn_hdr_info, is_3d) == 2);
static_assert(offsetof(dgn_hdr_info, hdr_word_1188) == 4);
static_assert(offsetof(dgn_hdr_info, hdr_word_1286) == 6);
static_assert(offsetof(dgn_hdr_info, global_origin) == 8);
