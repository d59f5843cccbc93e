/*  Colour tables of classic design files: the default table of 256 colours
 *  and the reader of a design file's colour-table element. Shared by the
 *  host (whose colour table follows the open design file) and the runtime
 *  library's stand-alone palette.
 *
 *  Element walk. Every element starts with a 4-byte head: a 16-bit word
 *  with the level in bits 0-5, the element type in bits 8-14 and the
 *  deleted flag in bit 15, then the 16-bit number of words that follow the
 *  head. The walk stops at the end of the data, at an element of type 127
 *  (the end-of-design word 0xffff is one) or at an element that runs past
 *  the end of the data. The first element must be the settings element
 *  (type 9, level 8). A colour table is an element of type 5 and level 1
 *  that is not deleted; its 768 bytes of RGB triplets begin 834 bytes before
 *  the element's end, so an element shorter than 834 bytes holds none and
 *  is passed over. When several are present the last one wins.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>

inline constexpr std::size_t QOR_COLOR_COUNT = 256;
inline constexpr std::size_t QOR_COLOR_TABLE_BYTES = 3 * QOR_COLOR_COUNT;
inline constexpr std::size_t QOR_DGN_COLOR_TAIL = 834;  // table start, counted from the element's end

using qor_color_table = std::array<unsigned char, QOR_COLOR_TABLE_BYTES>;  // r, g, b per colour

// The default table: colours 0..15 take the base colour of their column
// (colour mod 8); every further colour is the one 16 before it plus the
// step of its column; then the fixed entries 0, 9..15 and 255.
inline qor_color_table qor_default_color_table() {
  static constexpr int kBase[8][3] = {{0, 255, 255}, {255, 255, 255}, {0, 0, 255}, {0, 255, 0},
                                      {255, 0, 0},   {255, 255, 0},   {255, 0, 255}, {255, 127, 0}};
  static constexpr int kStep[8][3] = {{0, -15, -15}, {-15, -15, -15}, {0, 0, -15}, {0, -15, 0},
                                      {-15, 0, 0},   {-15, -15, 0},   {-15, 0, -15}, {-15, -5, 0}};
  static constexpr struct { int c, r, g, b; } kFixed[] = {
      {0, 0, 0, 0},       {9, 64, 64, 64},    {10, 192, 192, 192}, {11, 254, 0, 96},
      {12, 160, 224, 0},  {13, 0, 254, 160},  {14, 128, 0, 160},   {15, 176, 176, 176},
      {255, 192, 192, 192}};
  int v[QOR_COLOR_COUNT][3];
  for (std::size_t c = 0; c < QOR_COLOR_COUNT; ++c)
    for (int k = 0; k < 3; ++k)
      v[c][k] = c < 16 ? kBase[c % 8][k] : v[c - 16][k] + kStep[c % 8][k];
  for (const auto& f : kFixed) {
    v[f.c][0] = f.r;
    v[f.c][1] = f.g;
    v[f.c][2] = f.b;
  }
  qor_color_table t{};
  for (std::size_t c = 0; c < QOR_COLOR_COUNT; ++c)
    for (int k = 0; k < 3; ++k) t[3 * c + k] = static_cast<unsigned char>(v[c][k]);
  return t;
}

enum qor_dgn_color_result : int {
  QOR_DGN_COLOR_FOUND = 0,     // a table was found and copied
  QOR_DGN_COLOR_NONE = 1,      // none in the file: the default table was copied
  QOR_DGN_COLOR_NOT_DGN = 2,   // the data does not start with a settings element
};

// Walks the elements of a design file read from in (see the file comment).
// out receives the last colour table, or the default table when there is
// none; it is left alone for QOR_DGN_COLOR_NOT_DGN.
inline int qor_read_dgn_color_table(std::istream& in, qor_color_table& out) {
  bool first = true, found = false;
  qor_color_table table{};
  std::streamoff pos = 0;
  for (;;) {
    unsigned char head[4];
    in.clear();
    in.seekg(pos);
    if (!in.read(reinterpret_cast<char*>(head), 4)) break;
    const unsigned w0 = head[0] | (head[1] << 8u);
    const unsigned words = head[2] | (head[3] << 8u);
    const unsigned type = (w0 >> 8) & 0x7fu, level = w0 & 0x3fu;
    const bool deleted = (w0 & 0x8000u) != 0;
    if (first && (type != 9 || level != 8)) return QOR_DGN_COLOR_NOT_DGN;
    first = false;
    if (type == 127) break;
    const std::streamoff length = 4 + 2 * static_cast<std::streamoff>(words);
    const std::streamoff end = pos + length;
    if (type == 5 && level == 1 && !deleted &&
        length >= static_cast<std::streamoff>(QOR_DGN_COLOR_TAIL)) {
      qor_color_table t{};
      in.seekg(end - static_cast<std::streamoff>(QOR_DGN_COLOR_TAIL));
      if (!in.read(reinterpret_cast<char*>(t.data()), static_cast<std::streamsize>(t.size())))
        break;  // the element runs past the end of the data
      table = t;
      found = true;
    }
    pos = end;
  }
  if (first) return QOR_DGN_COLOR_NOT_DGN;  // empty or shorter than one head
  out = found ? table : qor_default_color_table();
  return found ? QOR_DGN_COLOR_FOUND : QOR_DGN_COLOR_NONE;
}
