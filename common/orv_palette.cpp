/*  Colours of the runtime library: colour tables, the hexcone colour
 *  transform, the nearest-colour rule and the layout of a stand-alone
 *  palette (see orv_palette.h).
 *
 *  Nearest colour. The colour and every candidate are taken to whole HSV
 *  values; the distance is dV² + 2·dH² + dS², dH taken the shorter way
 *  round the hue circle and 0 when the colour's saturation is below 3 (its
 *  hue means nothing then). The smallest distance wins, the first on ties;
 *  an exact match ends the search. A colour that is not black never ends on
 *  black while a grey is there: the darkest grey above black is taken.
 *
 *  Display. This port draws through no display device of its own, so the
 *  display facts are those of a true-colour display (24 bits, no palette).
 *  The static system colours of a palette device are this stand-in's own:
 *  the sixteen classic colours and four greys, ten low and ten high.
 */
#include "common/orv_palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "qor/dgn_color.h"

namespace {

constexpr int kLevelsMax = 8;  // 8³ = 512 cube colours at most

// The static colours of a 256-colour palette device: indices 0..9, 246..255.
constexpr std::uint8_t kStaticLow[10][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {64, 64, 64}, {96, 96, 96}};
constexpr std::uint8_t kStaticHigh[10][3] = {
    {160, 160, 160}, {224, 224, 224}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
// A 16-colour display.
constexpr std::uint8_t kStatic16[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

constexpr std::uint8_t kFixed[3][3] = {{192, 192, 192}, {128, 128, 128}, {64, 64, 64}};
constexpr std::uint8_t kExtra[4][3] = {{255, 127, 0}, {255, 0, 96}, {0, 255, 160}, {127, 0, 160}};

struct level_tables {
  int t[kLevelsMax + 1][kLevelsMax];
  constexpr level_tables() : t{} {
    for (int n = 2; n <= kLevelsMax; ++n)
      for (int k = 0; k < n; ++k) t[n][k] = 255 * k / (n - 1);
  }
};
constexpr level_tables kLevels;
static_assert(kLevels.t[5][1] == 63 && kLevels.t[6][4] == 204 && kLevels.t[3][1] == 127);

std::uint8_t g_reserved[ORV_COLORS] = {};

int round_int(double x) { return static_cast<int>(std::floor(x + 0.5)); }

}  // namespace

// ---- Colour tables -----------------------------------------------------------

const std::uint8_t* ORVbuild_default_colors() {
  static const qor_color_table table = qor_default_color_table();
  return table.data();
}

void ORVget_default_colors(std::uint8_t out[3 * ORV_COLORS]) {
  std::memcpy(out, ORVbuild_default_colors(), 3 * ORV_COLORS);
}

void ORVcopy_rgb_triplets(std::uint8_t* dest, const std::uint8_t* src, int count) {
  if (dest != nullptr && src != nullptr && count > 0)
    std::memmove(dest, src, 3 * static_cast<std::size_t>(count));
}

int ORVis_dgn_file(const char* path) {
  std::ifstream in(path != nullptr ? path : "", std::ios::binary);
  unsigned char h[4];
  if (!in.read(reinterpret_cast<char*>(h), 4)) return 0;
  return h[1] == 9 && (h[2] | (h[3] << 8)) == 766 ? 1 : 0;
}

int ORVread_dgn_color_table(std::uint8_t* dest, const char* path) {
  std::ifstream in(path != nullptr ? path : "", std::ios::binary);
  if (!in) return 3;
  qor_color_table t{};
  const int r = qor_read_dgn_color_table(in, t);
  if (r != QOR_DGN_COLOR_NOT_DGN && dest != nullptr) std::memcpy(dest, t.data(), t.size());
  return r;
}

// ---- The display ---------------------------------------------------------------

orv_display_facts ORVget_display_facts() { return {0, 0, 1, 24}; }

int ORVget_display_colors(const orv_display_facts& d) {
  if (d.palette_device) return std::clamp(d.palette_size, 0, ORV_COLORS);
  const int bits = d.planes * d.bits_per_pixel;
  return bits >= 8 ? ORV_COLORS : (bits <= 0 ? 0 : 1 << bits);
}

int ORVis_true_color(const orv_display_facts& d) { return d.planes * d.bits_per_pixel > 8; }

int ORVread_system_palette(const orv_display_facts& d, std::uint32_t out[ORV_STATIC_COLORS]) {
  const auto pack = [](const std::uint8_t c[3], int index) {
    return static_cast<std::uint32_t>(c[0] | (c[1] << 8) | (c[2] << 16)) |
           (static_cast<std::uint32_t>(index) << 24);
  };
  if (d.palette_device && d.palette_size == ORV_COLORS) {
    for (int i = 0; i < 10; ++i) {
      out[i] = pack(kStaticLow[i], i);
      out[10 + i] = pack(kStaticHigh[i], 246 + i);
    }
    return ORV_STATIC_COLORS;
  }
  if (ORVget_display_colors(d) == 16) {
    for (int i = 0; i < 16; ++i) out[i] = pack(kStatic16[i], i);
    return 16;
  }
  return 0;
}

// ---- Conversions -------------------------------------------------------------

double ORVlighten_component(double c, double p) { return c + (1.0 - c) * p / 100.0; }
double ORVdarken_component(double c, double p) { return c - c * p / 100.0; }
double ORVrgb_to_unit(std::uint8_t c) { return c / 255.0; }
std::uint8_t ORVunit_to_rgb(double c) {
  return static_cast<std::uint8_t>(std::clamp(round_int(c * 255.0), 0, 255));
}

void ORVunit_rgb_to_hsv(double r, double g, double b, double* h, double* s, double* v) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  *v = mx;
  *s = mx > 0 ? d / mx : 0.0;
  if (*s == 0) {
    *h = -1;  // undefined
    return;
  }
  double x = r == mx ? (g - b) / d : g == mx ? 2 + (b - r) / d : 4 + (r - g) / d;
  x *= 60;
  *h = x < 0 ? x + 360 : x;
}

orv_hsv ORVrgb_to_hsv(const std::uint8_t rgb[3]) {
  double h, s, v;
  ORVunit_rgb_to_hsv(ORVrgb_to_unit(rgb[0]), ORVrgb_to_unit(rgb[1]), ORVrgb_to_unit(rgb[2]), &h, &s,
                     &v);
  orv_hsv out{0, round_int(s * 100), round_int(v * 100)};
  if (out.s != 0 && h >= 0) out.h = round_int(h) % 360;
  return out;
}

void ORVhsv_to_unit_rgb(double h, double s, double v, double* r, double* g, double* b) {
  if (s <= 0 || h < 0) {
    *r = *g = *b = v;  // grey
    return;
  }
  h = std::fmod(h, 360.0) / 60.0;
  const int i = static_cast<int>(std::floor(h));
  const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: *r = v; *g = t; *b = p; break;
    case 1: *r = q; *g = v; *b = p; break;
    case 2: *r = p; *g = v; *b = t; break;
    case 3: *r = p; *g = q; *b = v; break;
    case 4: *r = t; *g = p; *b = v; break;
    default: *r = v; *g = p; *b = q; break;
  }
}

void ORVhsv_to_rgb(const orv_hsv& hsv, std::uint8_t rgb[3]) {
  double r, g, b;
  ORVhsv_to_unit_rgb(hsv.s == 0 ? -1 : hsv.h, hsv.s / 100.0, hsv.v / 100.0, &r, &g, &b);
  rgb[0] = ORVunit_to_rgb(r);
  rgb[1] = ORVunit_to_rgb(g);
  rgb[2] = ORVunit_to_rgb(b);
}

void ORVfill_hsv_table(const std::uint8_t* rgb, int count, orv_hsv* out) {
  for (int i = 0; i < count; ++i) out[i] = ORVrgb_to_hsv(rgb + 3 * i);
}

void ORVfill_hsv_table_all(const std::uint8_t rgb[3 * ORV_COLORS], orv_hsv out[ORV_COLORS]) {
  ORVfill_hsv_table(rgb, ORV_COLORS, out);
}

double ORVget_gray_level(double r, double g, double b) { return 0.30 * r + 0.59 * g + 0.11 * b; }

void ORVderive_shade_colors(const double rgb[3], double out[3][3]) {
  const double mean = (rgb[0] + rgb[1] + rgb[2]) / 3.0;
  const double b = mean * 0.25 + ORVget_gray_level(rgb[0], rgb[1], rgb[2]) * 0.75;
  for (int k = 0; k < 3; ++k) {
    const double c = rgb[k];
    if (b < 0.15) {
      out[0][k] = ORVlighten_component(c, 15);
      out[1][k] = ORVlighten_component(c, 50);
      out[2][k] = ORVlighten_component(c, 30);
    } else if (b > 0.77) {
      out[0][k] = ORVdarken_component(c, 15);
      out[1][k] = ORVdarken_component(c, 20);
      out[2][k] = ORVdarken_component(c, 45);
    } else {
      out[0][k] = ORVdarken_component(c, 15);
      out[1][k] = ORVlighten_component(c, 30 * b + 40);
      out[2][k] = ORVdarken_component(c, 60 - 25 * b);
    }
  }
}

// ---- Nearest colour ------------------------------------------------------------

int ORVmatch_color_hsv(const std::uint8_t rgb[3], const orv_hsv* candidates, int count) {
  if (count <= 0) return -1;
  const orv_hsv c = ORVrgb_to_hsv(rgb);
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < count; ++i) {
    const orv_hsv& k = candidates[i];
    long dh = c.h - k.h;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
    if (c.s < 3) dh = 0;
    const long dv = c.v - k.v, ds = c.s - k.s;
    const long d = dv * dv + 2 * dh * dh + ds * ds;
    if (best_d < 0 || d < best_d) {
      best = i;
      best_d = d;
      if (d == 0) break;
    }
  }
  const bool is_black = rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
  if (candidates[best].v == 0 && !is_black) {
    int grey = -1;
    for (int i = 0; i < count; ++i)
      if (candidates[i].s == 0 && candidates[i].v > 0 &&
          (grey < 0 || candidates[i].v < candidates[grey].v))
        grey = i;
    if (grey >= 0) best = grey;
  }
  return best;
}

int ORVfind_nearest_cached(const std::uint8_t rgb[3], const orv_hsv* hsv_table, int count) {
  return ORVmatch_color_hsv(rgb, hsv_table, count);
}

int ORVfind_nearest_in_table(const std::uint8_t rgb[3], const std::uint8_t* table, int count) {
  if (table == nullptr || count <= 0) return -1;
  orv_hsv hsv[ORV_CUBE_MAX];
  count = std::min(count, ORV_CUBE_MAX);
  ORVfill_hsv_table(table, count, hsv);
  return ORVmatch_color_hsv(rgb, hsv, count);
}

int ORVfind_palette_color(const palette_rec& rec, const std::uint8_t rgb[3]) {
  return ORVfind_nearest_in_table(rgb, &rec.rgb[0][0], rec.in_use);
}

int ORVfind_nearest_color(const orv_display_facts& d, const std::uint8_t rgb[3]) {
  std::uint32_t sys[ORV_STATIC_COLORS];
  const int n = ORVread_system_palette(d, sys);
  std::uint8_t table[ORV_STATIC_COLORS][3];
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) table[i][k] = static_cast<std::uint8_t>(sys[i] >> (8 * k));
  const int i = ORVfind_nearest_in_table(rgb, &table[0][0], n);
  return i < 0 ? -1 : static_cast<int>(sys[i] >> 24);
}

void ORVmap_color_table(const palette_rec& rec, const std::uint8_t table[3 * ORV_COLORS],
                        std::int32_t out[ORV_COLORS]) {
  if (rec.in_use < 3) {
    for (int c = 0; c < ORV_COLORS; ++c) out[c] = 1;
    out[0] = 0;
    return;
  }
  orv_hsv hsv[ORV_COLORS];
  ORVfill_hsv_table(&rec.rgb[0][0], rec.in_use, hsv);
  for (int n = 1; n <= ORV_COLORS; ++n) {
    const int c = n % ORV_COLORS;  // 1..255, then 0
    out[c] = rec.table_map[c] >= 0 ? rec.table_map[c]
                                   : ORVfind_nearest_cached(table + 3 * c, hsv, rec.in_use);
  }
}

void ORVget_gadget_rgb(const std::uint8_t table[3 * ORV_COLORS], int color, int white_for_black,
                       std::uint8_t out[3]) {
  std::memcpy(out, table + 3 * std::clamp(color, 0, ORV_COLORS - 1), 3);
  if (white_for_black && out[0] == 0 && out[1] == 0 && out[2] == 0) out[0] = out[1] = out[2] = 255;
}

// ---- Layout ------------------------------------------------------------------

int ORVget_cube_levels(int colors_left) {
  int n = 2;
  while (n < kLevelsMax && (n + 1) * (n + 1) * (n + 1) <= colors_left) ++n;
  return n;
}

const int* ORVget_cube_level_table(int levels) {
  return kLevels.t[std::clamp(levels, 2, kLevelsMax)];
}

int ORVget_fixed_color_count() { return 3; }
int ORVget_user_color_count() { return 0; }

int ORVbuild_color_cube(int levels, std::uint8_t (*rgb)[3], std::int32_t map[ORV_CUBE_MAX],
                        int first) {
  if (levels < 2) {
    std::memset(rgb[0], 0, 3);
    std::memset(rgb[1], 255, 3);
    map[0] = first;
    map[1 * 64 + 1 * 8 + 1] = first + 1;
    return 2;
  }
  levels = std::min(levels, kLevelsMax);
  const int* lev = ORVget_cube_level_table(levels);
  int k = 0;
  for (int r = 0; r < levels; ++r)
    for (int g = 0; g < levels; ++g)
      for (int b = 0; b < levels; ++b, ++k) {
        rgb[k][0] = static_cast<std::uint8_t>(lev[r]);
        rgb[k][1] = static_cast<std::uint8_t>(lev[g]);
        rgb[k][2] = static_cast<std::uint8_t>(lev[b]);
        map[r * 64 + g * 8 + b] = first + k;
      }
  return k;
}

void ORVset_reserved_colors(const std::uint8_t flags[ORV_COLORS]) {
  std::memcpy(g_reserved, flags, sizeof g_reserved);
}
int ORVget_reserved_colors(int slot) {
  return slot >= 0 && slot < ORV_COLORS ? g_reserved[slot] : 0;
}

void ORVget_screen_words(std::int32_t out[4]) { std::memset(out, 0, 4 * sizeof out[0]); }
void ORVget_zero_one(std::int32_t* zero, std::int32_t* one) {
  *zero = 0;
  *one = 1;
}

void ORVcopy_table_colors(palette_rec& rec, const std::uint8_t table[3 * ORV_COLORS]) {
  int copied = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int c = 0; c < ORV_COLORS && copied < rec.table; ++c) {
      if ((g_reserved[c] != 0) != (pass == 0) || rec.table_map[c] >= 0) continue;
      const int slot = rec.next_free++;
      std::memcpy(rec.rgb[slot], table + 3 * c, 3);
      rec.table_map[c] = slot;
      ++copied;
    }
  rec.in_use = rec.next_free;
}

void ORVlayout_palette(palette_rec& rec, int total, int reserved, int table_colors,
                       const std::uint8_t table[3 * ORV_COLORS]) {
  std::memset(&rec, 0, sizeof rec);
  std::fill(std::begin(rec.table_map), std::end(rec.table_map), -1);
  std::fill(std::begin(rec.cube_map), std::end(rec.cube_map), -1);
  rec.fixed_colors = kFixed;
  rec.default_table = ORVbuild_default_colors();
  total = std::min(total, ORV_COLORS);
  // Black and white always.
  ORVbuild_color_cube(0, rec.rgb, rec.cube_map, 0);
  rec.next_free = 2;
  if (total <= 4) {
    rec.total = 2;
    rec.in_use = 2;
    return;
  }
  rec.total = total;
  rec.fixed = ORVget_fixed_color_count();
  int free = total - rec.fixed - 2;
  rec.reserved = std::clamp(reserved, 0, free);
  free -= rec.reserved;
  rec.table = std::clamp(table_colors, 0, free);
  free -= rec.table;
  int n = 0;
  while (n < kLevelsMax && (n + 1) * (n + 1) * (n + 1) <= free) ++n;
  if (n >= 2) {
    rec.levels = n;
    rec.level_table = ORVget_cube_level_table(n);
    rec.cube = ORVbuild_color_cube(n, rec.rgb + rec.next_free, rec.cube_map, rec.next_free);
    rec.next_free += rec.cube;
    free -= rec.cube;
  } else {
    rec.cube_map[0] = 0;  // black and white only
  }
  for (int i = 0; i < rec.fixed; ++i) std::memcpy(rec.rgb[rec.next_free++], kFixed[i], 3);
  if (rec.levels == 2 || rec.levels == 3) {
    rec.extra = std::min(4, free);
    for (int i = 0; i < rec.extra; ++i) std::memcpy(rec.rgb[rec.next_free++], kExtra[i], 3);
    free -= rec.extra;
  }
  rec.user = ORVget_user_color_count();
  rec.free = free;
  ORVcopy_table_colors(rec, table);
}

int ORVbuild_palette_entries(const palette_rec& rec, const orv_display_facts& d,
                             const std::uint8_t table[3 * ORV_COLORS], orv_log_palette* out,
                             std::int32_t values[ORV_COLORS]) {
  std::memset(out, 0, sizeof *out);
  out->version = ORV_PALETTE_VERSION;
  const bool true_color = ORVis_true_color(d) != 0;
  if (true_color || ORVget_display_colors(d) > ORV_STATIC_COLORS) {
    // The table colours follow the 10 low static colours (not on true colour).
    const int offset = true_color ? 0 : 10;
    std::uint32_t sys[ORV_STATIC_COLORS];
    const int n = true_color ? 0 : ORVread_system_palette(d, sys);
    for (int i = 0; i < std::min(offset, n); ++i)
      out->entries[i] = {static_cast<std::uint8_t>(sys[i]), static_cast<std::uint8_t>(sys[i] >> 8),
                         static_cast<std::uint8_t>(sys[i] >> 16), 0};
    const int count = std::min(offset + rec.in_use, ORV_COLORS);
    for (int slot = 0; offset + slot < count; ++slot)
      out->entries[offset + slot] = {rec.rgb[slot][0], rec.rgb[slot][1], rec.rgb[slot][2],
                                     ORV_PAL_NOCOLLAPSE};
    std::int32_t map[ORV_COLORS];
    ORVmap_color_table(rec, table, map);
    for (int c = 0; c < ORV_COLORS; ++c) values[c] = 0x01000000 | map[c];
    out->count = static_cast<std::uint16_t>(count);
    return count;
  }
  // Twenty or fewer colours: every table colour is the nearest static colour.
  std::uint32_t sys[ORV_STATIC_COLORS];
  const int n = ORVread_system_palette(d, sys);
  for (int i = 0; i < n; ++i)
    out->entries[i] = {static_cast<std::uint8_t>(sys[i]), static_cast<std::uint8_t>(sys[i] >> 8),
                       static_cast<std::uint8_t>(sys[i] >> 16), 0};
  for (int c = 0; c < ORV_COLORS; ++c) values[c] = ORVfind_nearest_color(d, table + 3 * c);
  out->count = static_cast<std::uint16_t>(n);
  return n;
}
