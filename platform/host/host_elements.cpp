/*  The host's element operations on its open design file, and the
 *  "file design" key-in (see host_core.h; the file work is design_file.cpp).
 *
 *  Source: our console stand-in for the CAD host, written from what the
 *  program expects of its host.
 *  Domain: design files whose elements lie in the first 65536 blocks.
 */
#include <cstring>
#include <filesystem>

#include "platform/host/design_file.h"
#include "platform/host/host.h"
#include "platform/host/host_core.h"

namespace qorhost {
namespace {

std::uint64_t offset_of(std::uint16_t block, std::uint16_t byte_offset) {
  return static_cast<std::uint64_t>(block) * DESIGN_BLOCK_BYTES + byte_offset;
}

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

void put_le16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v & 0xff);
  p[1] = static_cast<unsigned char>(v >> 8);
}
// 32-bit integer as the header stores it: two little-endian words, high word first.
void put_middle_u32(unsigned char* p, std::uint32_t v) {
  put_le16(p, static_cast<std::uint16_t>(v >> 16));
  put_le16(p + 2, static_cast<std::uint16_t>(v & 0xffff));
}

}  // namespace

std::int16_t HostCore::start_element_scan(std::uint16_t block, std::uint16_t byte_offset,
                                          const std::uint16_t mask[4], const std::string& path) {
  scanning_ = false;
  if (design_.path.empty() || !same_file(path, design_.path)) return HOST_ELEM_NOT_OPEN;
  const std::uint64_t from = offset_of(block, byte_offset);
  if (from != 0) {
    const std::int16_t st = design_element_starts(design_.path, from);
    if (st != HOST_ELEM_DONE) return st;
  }
  std::memcpy(scan_mask_, mask, sizeof scan_mask_);
  scan_next_ = from;
  scanning_ = true;
  return HOST_ELEM_DONE;
}

std::int16_t HostCore::read_next_element(void* buffer, int max_words, ElementRead& read) {
  read = ElementRead{};
  if (!scanning_) return HOST_ELEM_NO_SCAN;
  if (buffer == nullptr || max_words <= 0 || max_words > HOST_ELEM_MAX_WORDS)
    return HOST_ELEM_BAD_LENGTH;
  ElementFound f;
  const std::int16_t st =
      design_next_element(design_.path, scan_next_, scan_mask_, buffer,
                          static_cast<std::size_t>(max_words) * 2, f);
  if (st != HOST_ELEM_DONE) return st;
  read.block = static_cast<std::uint16_t>(f.offset / DESIGN_BLOCK_BYTES);
  read.word_offset = static_cast<std::uint16_t>((f.offset % DESIGN_BLOCK_BYTES) / 2);
  read.words_to_follow = f.w1;
  read.copied = f.copied;
  scan_next_ = f.offset + 2 * static_cast<std::uint64_t>(f.w1) + 4;
  return HOST_ELEM_DONE;
}

std::int16_t HostCore::read_design_element(std::uint16_t block, std::uint16_t byte_offset,
                                           int raw_words, void* buffer) {
  if (design_.path.empty()) return HOST_ELEM_NOT_OPEN;
  if (buffer == nullptr || raw_words <= 0 || raw_words > HOST_ELEM_MAX_WORDS)
    return HOST_ELEM_BAD_LENGTH;
  return design_read_raw(design_.path, offset_of(block, byte_offset),
                         static_cast<std::size_t>(raw_words) * 2, buffer);
}

std::int16_t HostCore::write_design_element(std::uint16_t block, std::uint16_t byte_offset,
                                            int raw_bytes, const void* element) {
  if (design_.path.empty()) return HOST_ELEM_NOT_OPEN;
  if (element == nullptr || raw_bytes < 0 || raw_bytes > 2 * HOST_ELEM_MAX_WORDS)
    return HOST_ELEM_BAD_LENGTH;
  const auto* e = static_cast<const unsigned char*>(element);
  const std::uint64_t at = offset_of(block, byte_offset);
  if (raw_bytes > 0 && at != 0)
    return design_overwrite(design_.path, at, e, static_cast<std::size_t>(raw_bytes));
  // A whole element: its length is its word 1, so it holds at least its two
  // header words (a shorter one was read past its end).
  if (raw_bytes > 0 && raw_bytes < 4) return HOST_ELEM_BAD_LENGTH;
  const std::size_t n = 2 * static_cast<std::size_t>(e[2] | (e[3] << 8)) + 4;
  if (n > 2 * static_cast<std::size_t>(HOST_ELEM_MAX_WORDS) ||
      (raw_bytes > 0 && static_cast<std::size_t>(raw_bytes) != n))
    return HOST_ELEM_BAD_LENGTH;
  return at == 0 ? design_append(design_.path, e, n) : design_replace(design_.path, at, e, n);
}

std::int16_t HostCore::file_design() {
  if (design_.path.empty()) return HOST_ELEM_NOT_OPEN;
  // Header bytes 1108..1263: MU.DF, EU.MU, EU.UOR, the two labels, then the
  // global origin at 1240.
  constexpr std::uint64_t kFrom = 1108;
  unsigned char h[1264 - kFrom];
  std::int16_t st = design_read_raw(design_.path, kFrom, sizeof h, h);
  if (st != HOST_ELEM_DONE) return st;
  const auto at = [&](std::size_t file_offset) { return h + (file_offset - kFrom); };
  const auto i32_setting = [&](const char* name, std::size_t file_offset) {
    if (const auto v = setting(name); v && v->size() >= 4) {
      std::uint32_t x = 0;
      std::memcpy(&x, v->data(), 4);
      put_middle_u32(at(file_offset), x);
    }
  };
  const auto label_setting = [&](const char* name, std::size_t file_offset) {
    if (const auto v = setting(name); v && v->size() >= 2) std::memcpy(at(file_offset), v->data(), 2);
  };
  i32_setting("MU.DF", 1108);
  i32_setting("EU.MU", 1112);
  i32_setting("EU.UOR", 1116);
  label_setting("MU.CHR", 1120);
  label_setting("SU.CHR", 1122);
  const char* origin[3] = {"GOXUOR", "GOYUOR", "GOZUOR"};
  for (int k = 0; k < (design_.is_3d ? 3 : 2); ++k) {
    const auto v = setting(origin[k]);
    if (!v || v->size() < 8) continue;
    double d = 0;
    std::memcpy(&d, v->data(), 8);
    if (!double_to_vax_d(d, at(1240 + 8 * static_cast<std::size_t>(k)))) return HOST_ELEM_BAD_LENGTH;
  }
  st = design_overwrite(design_.path, kFrom, h, sizeof h);
  if (st != HOST_ELEM_DONE) return st;
  DesignInfo d;
  std::string error;
  if (read_design_header(design_.path, d, error)) {
    d.path = design_.path;
    design_ = d;
  }
  return HOST_ELEM_DONE;
}

}  // namespace qorhost
