/*  Design-file utility library: IEEE binary64 <-> VAX D-float (hvrt.h).
 *
 *  Both formats are handled as 64-bit patterns. binary64: sign bit 63,
 *  exponent bits 62..52 (bias 1023, value 1.f * 2^(E - 1023)), fraction
 *  51..0. D-float as a 64-bit number w0:w1:w2:w3 (w0 most significant):
 *  sign bit 63, exponent 62..55 (bias 128, value 0.1f * 2^(e - 128)),
 *  fraction 54..0. Equal values have e = E - 894, so the formats share a
 *  normal range only for E in 895..1149.
 */
#include "platform/hvrt/hvrt.h"

#include <cstring>

namespace {

constexpr std::uint64_t kIeeeFracMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kVaxFracMask = (std::uint64_t{1} << 55) - 1;
constexpr int kExpOffset = 894;  // E(IEEE) - e(D-float) for equal values
constexpr std::uint64_t kVaxLargest = 0x7fffffffffffffffu;  // e 255, fraction all ones

// D-float 64-bit pattern <-> the 8 bytes as stored (four LE words, w0 first).
std::uint64_t vax_load(const unsigned char* b) {
  std::uint64_t v = 0;
  for (int w = 0; w < 4; ++w)
    v = (v << 16) | static_cast<std::uint64_t>(b[2 * w] | (b[2 * w + 1] << 8));
  return v;
}
void vax_store(std::uint64_t v, unsigned char* b) {
  for (int w = 3; w >= 0; --w, v >>= 16) {
    b[2 * w] = static_cast<unsigned char>(v & 0xff);
    b[2 * w + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
  }
}

std::uint64_t ieee_to_vax(std::uint64_t bits) {
  const std::uint64_t sign = bits & (std::uint64_t{1} << 63);
  const int E = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t f = bits & kIeeeFracMask;
  if (E == 0x7ff) return f != 0 ? 0 : (sign | kVaxLargest);  // NaN, infinity
  const int e = E - kExpOffset;
  if (E == 0 || e < 1) return 0;  // zero, subnormal, below the D-float span
  if (e > 255) return sign | kVaxLargest;
  return sign | (static_cast<std::uint64_t>(e) << 55) | (f << 3);
}

std::uint64_t vax_to_ieee(std::uint64_t v) {
  const std::uint64_t sign = v & (std::uint64_t{1} << 63);
  const int e = static_cast<int>((v >> 55) & 0xff);
  if (e == 0) return 0;  // zero, and the reserved operand
  const std::uint64_t f = v & kVaxFracMask;
  std::uint64_t q = f >> 3;
  const std::uint64_t r = f & 7;
  if (r > 4 || (r == 4 && (q & 1))) ++q;
  std::uint64_t E = static_cast<std::uint64_t>(e + kExpOffset);
  if (q == (std::uint64_t{1} << 52)) {  // the rounding carried into the exponent
    q = 0;
    ++E;
  }
  return sign | (E << 52) | q;
}

}  // namespace

extern "C" void HVRT_ieee_dbl_to_vax_dbl(std::int32_t count, const void* source,
                                         void* destination) {
  const auto* in = static_cast<const unsigned char*>(source);
  auto* out = static_cast<unsigned char*>(destination);
  for (std::int32_t i = 0; i < count; ++i, in += 8, out += 8) {
    std::uint64_t bits;
    std::memcpy(&bits, in, 8);  // binary64 in host order (little-endian, see qor/status.h)
    vax_store(ieee_to_vax(bits), out);
  }
}

extern "C" void HVRT_vax_dbl_to_ieee_dbl(std::int32_t count, const void* source,
                                         void* destination) {
  const auto* in = static_cast<const unsigned char*>(source);
  auto* out = static_cast<unsigned char*>(destination);
  for (std::int32_t i = 0; i < count; ++i, in += 8, out += 8) {
    const std::uint64_t bits = vax_to_ieee(vax_load(in));
    std::memcpy(out, &bits, 8);
  }
}
