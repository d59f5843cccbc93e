/*  The host's element operations on a design file: the walk over its
 *  elements, the scan by type, raw reads, and the writes whose invariants
 *  are listed in design_io.h.
 *
 *  Design file as the host walks it: elements from byte 0, each starting
 *  with two little-endian 16-bit words, word 0 (level in bits 0-5, type in
 *  bits 8-14, deleted in bit 15) and word 1 (the number of 16-bit words that
 *  follow); the next element starts 2 x word 1 + 4 bytes further on. A word
 *  0 of 0xFFFF (the end marker) or the end of the file ends the design. An
 *  element that runs past the end of the file, a word 1 of 0xFFFF, or a
 *  lone byte at the end, is a damaged end: the scan stops there and nothing
 *  is appended behind it.
 *
 *  Every operation returns a host status (HOST_ELEM_* of host.h).
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qorhost {

inline constexpr std::uint16_t DESIGN_END_WORD = 0xFFFF;
inline constexpr std::uint64_t DESIGN_BLOCK_BYTES = 512;
// Positions are a 16-bit block number and an offset in that block.
inline constexpr std::uint64_t DESIGN_ADDRESSABLE = 65536 * DESIGN_BLOCK_BYTES;

struct ElementFound {
  std::uint64_t offset = 0;  // byte offset in the file
  std::uint16_t w0 = 0, w1 = 0;
  std::size_t copied = 0;    // bytes copied into the caller's buffer
};

// The next element at or after byte `from` (an element boundary) that is not
// deleted and whose type has its bit in mask (bit n-1 of the four words:
// word (n-1)/16, bit (n-1)%16). Copies at most `capacity` bytes of it.
std::int16_t design_next_element(const std::string& path, std::uint64_t from,
                                 const std::uint16_t mask[4], void* buffer, std::size_t capacity,
                                 ElementFound& found);
// HOST_ELEM_DONE when an element of the design starts at byte `at`.
std::int16_t design_element_starts(const std::string& path, std::uint64_t at);
// Reads n bytes from byte `at`, which must lie in the file.
std::int16_t design_read_raw(const std::string& path, std::uint64_t at, std::size_t n,
                             void* buffer);
// Appends a whole element (n = 2 x its word 1 + 4 bytes) at the end of the design.
std::int16_t design_append(const std::string& path, const unsigned char* element, std::size_t n);
// Replaces the element that starts at `at` by one of the same size.
std::int16_t design_replace(const std::string& path, std::uint64_t at,
                            const unsigned char* element, std::size_t n);
// Overwrites n bytes from `at`, all inside one element of the design; the
// element's length word cannot change, and its first word cannot become
// the end marker.
std::int16_t design_overwrite(const std::string& path, std::uint64_t at,
                              const unsigned char* bytes, std::size_t n);

// VAX D-float (four little-endian 16-bit words) of a double; false when the
// value is not finite or outside the format's range.
bool double_to_vax_d(double v, unsigned char* bytes8);

}  // namespace qorhost
