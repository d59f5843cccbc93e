/*  The runtime library's colours: the logical palette the display start-up
 *  keeps, the stand-alone palette builder (display type 1, which nothing in
 *  this system selects) and the colour utilities it is made of.
 *
 *  Colours are bytes 0..255 (r, g, b) or unit values 0..1. HSV values are
 *  whole numbers: hue 0..359 degrees, saturation and value 0..100 percent.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "qor/status.h"

inline constexpr int ORV_COLORS = 256;
inline constexpr int ORV_CUBE_MAX = 512;          // cube index r·64 + g·8 + b
inline constexpr int ORV_STATIC_COLORS = 20;      // static system colours of a palette device
inline constexpr std::uint16_t ORV_PALETTE_VERSION = 0x300;
inline constexpr std::uint8_t ORV_PAL_NOCOLLAPSE = 0x04;  // do not fold onto a system colour

// One palette entry and the logical palette (version, count, 256 entries).
struct orv_pal_entry {
  std::uint8_t red, green, blue, flags;
};
struct orv_log_palette {
  std::uint16_t version;
  std::uint16_t count;
  orv_pal_entry entries[ORV_COLORS];
};
static_assert(sizeof(orv_pal_entry) == 4);
static_assert(sizeof(orv_log_palette) == 4 + 4 * ORV_COLORS);

struct orv_hsv {
  int h, s, v;
};

// What the palette builder needs to know of the display.
struct orv_display_facts {
  int palette_device;  // 1: the device realises palettes
  int palette_size;    // its palette's size
  int planes;
  int bits_per_pixel;
};

// The layout of the display colours (ORVlayout_palette). Slots in order:
// black and white, the colour cube, the fixed colours, the extra colours,
// the user colours (none), the table colours; the reserved system colours
// are left free.
struct palette_rec {
  int total;           // colours the layout may use
  int free;            // left over after the layout
  int fixed;           // 3 (0 with 4 or fewer colours)
  int extra;           // at most 4, with a cube of 2 or 3 levels
  int user;            // 0
  int table;           // colours copied from the colour table
  int cube;            // colours of the cube (levels cubed), 0 without one
  int levels;          // levels per component of the cube
  int next_free;       // first slot not in use
  int in_use;          // slots in use
  int reserved;        // reserved system colours
  std::uint8_t rgb[ORV_COLORS][3];       // the palette's colours by slot
  std::int32_t table_map[ORV_COLORS];    // slot of each table colour, -1 none yet
  const int* level_table;                // the cube's levels
  const std::uint8_t (*fixed_colors)[3]; // the three fixed colours
  const std::uint8_t* default_table;     // the default colour table (768 bytes)
  std::int32_t cube_map[ORV_CUBE_MAX];   // slot of each cube index, -1 none
};

// ---- Colour tables -----------------------------------------------------------
// The default table, built once (768 bytes), and a copy of it.
const std::uint8_t* ORVbuild_default_colors();
void ORVget_default_colors(std::uint8_t out[3 * ORV_COLORS]);
void ORVcopy_rgb_triplets(std::uint8_t* dest, const std::uint8_t* src, int count);
// 1 when path is a design file: its first word has the element type 9 in its
// high byte and its second word is 766.
int ORVis_dgn_file(const char* path);
// The colour table of a design file into dest (768 bytes, may be null):
// 0 found, 1 none (the default table copied), 2 not a design file, 3 the
// file did not open.
int ORVread_dgn_color_table(std::uint8_t* dest, const char* path);

// ---- The display ---------------------------------------------------------------
// This port has no display device of its own: a true-colour display of
// 24 bits per pixel that realises no palette.
orv_display_facts ORVget_display_facts();
int ORVget_display_colors(const orv_display_facts& d);  // at most 256
int ORVis_true_color(const orv_display_facts& d);
// The static system colours packed as r | g << 8 | b << 16 | index << 24:
// 20 on a 256-colour palette device (indices 0..9, 246..255), 16 on a
// 16-colour display, else none. Returns the count.
int ORVread_system_palette(const orv_display_facts& d, std::uint32_t out[ORV_STATIC_COLORS]);

// ---- Conversions -------------------------------------------------------------
double ORVlighten_component(double c, double percent);
double ORVdarken_component(double c, double percent);
double ORVrgb_to_unit(std::uint8_t c);
std::uint8_t ORVunit_to_rgb(double c);
// Hexcone transform. Unit form: h in degrees 0..360 (-1 undefined), s, v 0..1.
orv_hsv ORVrgb_to_hsv(const std::uint8_t rgb[3]);
void ORVunit_rgb_to_hsv(double r, double g, double b, double* h, double* s, double* v);
void ORVhsv_to_unit_rgb(double h, double s, double v, double* r, double* g, double* b);
void ORVhsv_to_rgb(const orv_hsv& hsv, std::uint8_t rgb[3]);
void ORVfill_hsv_table(const std::uint8_t* rgb, int count, orv_hsv* out);
void ORVfill_hsv_table_all(const std::uint8_t rgb[3 * ORV_COLORS], orv_hsv out[ORV_COLORS]);
double ORVget_gray_level(double r, double g, double b);
// Three shades of a unit colour for a raised look (light, face, dark).
void ORVderive_shade_colors(const double rgb[3], double out[3][3]);

// ---- Nearest colour ------------------------------------------------------------
// Index of the candidate nearest to rgb (dV² + 2·dH² + dS²; see orv_palette.cpp).
int ORVmatch_color_hsv(const std::uint8_t rgb[3], const orv_hsv* candidates, int count);
int ORVfind_nearest_in_table(const std::uint8_t rgb[3], const std::uint8_t* table, int count);
int ORVfind_nearest_cached(const std::uint8_t rgb[3], const orv_hsv* hsv_table, int count);
// The slot of the palette's colour nearest to rgb.
int ORVfind_palette_color(const palette_rec& rec, const std::uint8_t rgb[3]);
// The index of the static system colour nearest to rgb, -1 without any.
int ORVfind_nearest_color(const orv_display_facts& d, const std::uint8_t rgb[3]);
// The slot of every one of the 256 table colours (entry 0 last); with fewer
// than 3 colours every colour maps to 1 and entry 0 to 0.
void ORVmap_color_table(const palette_rec& rec, const std::uint8_t table[3 * ORV_COLORS],
                        std::int32_t out[ORV_COLORS]);
void ORVget_gadget_rgb(const std::uint8_t table[3 * ORV_COLORS], int color, int white_for_black,
                       std::uint8_t out[3]);

// ---- Layout ------------------------------------------------------------------
int ORVget_cube_levels(int colors_left);             // at least 2
const int* ORVget_cube_level_table(int levels);      // 255·k/(levels-1), truncated
int ORVget_fixed_color_count();                      // 3
int ORVget_user_color_count();                       // 0
// The colours of a cube of levels per component into rgb (levels³ triplets)
// and their slots from first into map; black and white without a level
// table (levels below 2). Returns the number of colours.
int ORVbuild_color_cube(int levels, std::uint8_t (*rgb)[3], std::int32_t map[ORV_CUBE_MAX],
                        int first);
void ORVset_reserved_colors(const std::uint8_t flags[ORV_COLORS]);
int ORVget_reserved_colors(int slot);
void ORVget_screen_words(std::int32_t out[4]);
void ORVget_zero_one(std::int32_t* zero, std::int32_t* one);
void ORVlayout_palette(palette_rec& rec, int total, int reserved, int table_colors,
                       const std::uint8_t table[3 * ORV_COLORS]);
// Copies the table colours into their slots, the reserved ones first.
void ORVcopy_table_colors(palette_rec& rec, const std::uint8_t table[3 * ORV_COLORS]);
// The palette entries of the layout and the colour value of every table
// colour. Returns the number of entries.
int ORVbuild_palette_entries(const palette_rec& rec, const orv_display_facts& d,
                             const std::uint8_t table[3 * ORV_COLORS], orv_log_palette* out,
                             std::int32_t values[ORV_COLORS]);
