/*  Byte order of design files, in one place.
 *
 *  16-bit words are little-endian. 32-bit integers of the settings element
 *  are two such words with the high word first ("middle-endian": 1000 is
 *  00 00 E8 03). Doubles are VAX D-float (platform/hvrt). Every read takes
 *  a span and an offset and is checked against the span's end by its caller
 *  through dgn_has.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qor_dgn {

inline bool dgn_has(std::span<const unsigned char> buf, std::size_t off, std::size_t n) {
  return off <= buf.size() && n <= buf.size() - off;
}

inline std::uint16_t load_le16(std::span<const unsigned char> buf, std::size_t off) {
  return static_cast<std::uint16_t>(buf[off] | (buf[off + 1] << 8));
}

inline void store_le16(std::span<unsigned char> buf, std::size_t off, std::uint16_t v) {
  buf[off] = static_cast<unsigned char>(v & 0xff);
  buf[off + 1] = static_cast<unsigned char>(v >> 8);
}

// The two 16-bit halves of a 32-bit value exchanged.
inline constexpr std::uint32_t swap_halves(std::uint32_t v) { return (v << 16) | (v >> 16); }

// A middle-endian 32-bit integer: high word first, each word little-endian.
inline std::int32_t load_me32(std::span<const unsigned char> buf, std::size_t off) {
  const std::uint32_t hi = load_le16(buf, off), lo = load_le16(buf, off + 2);
  return static_cast<std::int32_t>((hi << 16) | lo);
}

}  // namespace qor_dgn
