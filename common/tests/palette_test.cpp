// Colours: the default table, the design file's colour table, the hexcone
// transform, the nearest-colour rule, the palette layout and its entries,
// and the icon file reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "qor/dgn_color.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const std::string kSamples = std::string(QOR_TEST_SOURCE_DIR) + "/../../samples";

Bytes read_bytes(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}

// An element: its head (type, level, deleted) and words after the head.
void element(Bytes& b, unsigned type, unsigned level, unsigned words, bool deleted = false,
             unsigned char fill = 0) {
  put16(b, (deleted ? 0x8000u : 0u) | (type << 8) | level);
  put16(b, words);
  b.insert(b.end(), 2 * words, fill);
}

int read_table(const Bytes& b, qor_color_table& out) {
  std::istringstream in(std::string(b.begin(), b.end()));
  return qor_read_dgn_color_table(in, out);
}

TEST(Colours, DefaultTable) {
  const std::uint8_t* t = ORVbuild_default_colors();
  struct Case {
    int c, r, g, b;
  } cases[] = {
      {0, 0, 0, 0},       {1, 255, 255, 255}, {2, 0, 0, 255},     {5, 255, 255, 0},
      {8, 0, 255, 255},   {9, 64, 64, 64},    {13, 0, 254, 160},  {15, 176, 176, 176},
      {16, 0, 240, 240},  {23, 240, 122, 0},  {240, 0, 30, 30},   {254, 30, 0, 30},
      {255, 192, 192, 192},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t[3 * c.c], c.r) << c.c;
    EXPECT_EQ(t[3 * c.c + 1], c.g) << c.c;
    EXPECT_EQ(t[3 * c.c + 2], c.b) << c.c;
  }
  EXPECT_EQ(ORVbuild_default_colors(), t) << "built once";
}

TEST(Colours, DesignFileColourTable) {
  const Bytes sample = read_bytes(kSamples + "/sample_2d.dgn");
  const Bytes colored = read_bytes(kSamples + "/sample_2d_color.dgn");
  ASSERT_GT(sample.size(), 1536u);
  const Bytes settings(sample.begin(), sample.begin() + 1536);
  qor_color_table t{};
  EXPECT_EQ(read_table(colored, t), QOR_DGN_COLOR_FOUND);
  EXPECT_EQ(t[3 * 100], 100);
  EXPECT_EQ(t[3 * 100 + 1], 155);
  EXPECT_EQ(read_table(sample, t), QOR_DGN_COLOR_NONE);
  EXPECT_EQ(t, qor_default_color_table()) << "the default table instead";

  struct Case {
    const char* what;
    Bytes data;
    int want;
    int first;  // byte 0 of the table found, -1 for the default table
  };
  auto with = [&](auto add) {
    Bytes b = settings;
    add(b);
    return b;
  };
  const Case cases[] = {
      {"empty", {}, QOR_DGN_COLOR_NOT_DGN, -1},
      {"no settings element first", with([](Bytes& b) { b[1] = 3; }), QOR_DGN_COLOR_NOT_DGN, -1},
      {"a table", with([](Bytes& b) { element(b, 5, 1, 500, false, 7); }), QOR_DGN_COLOR_FOUND, 7},
      // 834 bytes: the table starts at the element's head (its level byte).
      {"just long enough", with([](Bytes& b) { element(b, 5, 1, 415, false, 7); }),
       QOR_DGN_COLOR_FOUND, 1},
      {"too short for a table", with([](Bytes& b) { element(b, 5, 1, 414, false, 7); }),
       QOR_DGN_COLOR_NONE, -1},
      {"deleted", with([](Bytes& b) { element(b, 5, 1, 415, true, 7); }), QOR_DGN_COLOR_NONE, -1},
      {"another level", with([](Bytes& b) { element(b, 5, 2, 415, false, 7); }),
       QOR_DGN_COLOR_NONE, -1},
      {"the last one wins",
       with([](Bytes& b) {
         element(b, 5, 1, 500, false, 7);
         element(b, 3, 1, 20);
         element(b, 5, 1, 500, false, 9);
       }),
       QOR_DGN_COLOR_FOUND, 9},
      {"after the end of the design",
       with([](Bytes& b) {
         put16(b, 0xffff);
         element(b, 5, 1, 415, false, 7);
       }),
       QOR_DGN_COLOR_NONE, -1},
      {"runs past the end of the file",
       with([](Bytes& b) {
         element(b, 5, 1, 500, false, 7);
         element(b, 5, 1, 500, false, 9);
         b.resize(b.size() - 100);
       }),
       QOR_DGN_COLOR_FOUND, 7},
  };
  for (const auto& c : cases) {
    qor_color_table got{};
    got.fill(1);
    EXPECT_EQ(read_table(c.data, got), c.want) << c.what;
    if (c.want == QOR_DGN_COLOR_NOT_DGN) EXPECT_EQ(got[0], 1) << c.what << ": left alone";
    else if (c.first < 0) EXPECT_EQ(got, qor_default_color_table()) << c.what;
    else EXPECT_EQ(got[0], c.first) << c.what;
  }

  // Through a path.
  std::uint8_t dest[768];
  EXPECT_EQ(ORVread_dgn_color_table(dest, (kSamples + "/sample_2d_color.dgn").c_str()), 0);
  EXPECT_EQ(dest[3 * 2 + 2], 74);
  EXPECT_EQ(ORVread_dgn_color_table(nullptr, (kSamples + "/sample_2d.dgn").c_str()), 1);
  EXPECT_EQ(ORVread_dgn_color_table(dest, "/no/such/file.dgn"), 3);
  EXPECT_EQ(ORVis_dgn_file((kSamples + "/sample_2d.dgn").c_str()), 1);
  EXPECT_EQ(ORVis_dgn_file((kSamples + "/README.md").c_str()), 0);
}

TEST(Colours, HexconeTransform) {
  struct Case {
    std::uint8_t rgb[3];
    orv_hsv hsv;
  } cases[] = {
      {{255, 0, 0}, {0, 100, 100}},   {{0, 255, 0}, {120, 100, 100}}, {{0, 0, 255}, {240, 100, 100}},
      {{128, 128, 128}, {0, 0, 50}},  {{255, 127, 0}, {30, 100, 100}}, {{10, 20, 30}, {210, 67, 12}},
      {{255, 0, 42}, {350, 100, 100}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const orv_hsv h = ORVrgb_to_hsv(c.rgb);
    EXPECT_EQ(h.h, c.hsv.h) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
    EXPECT_EQ(h.s, c.hsv.s);
    EXPECT_EQ(h.v, c.hsv.v);
  }
  // Unit values go there and back.
  for (double r : {0.0, 0.2, 0.7, 1.0})
    for (double g : {0.0, 0.5, 1.0})
      for (double b : {0.1, 0.9}) {
        double h, s, v, r2, g2, b2;
        ORVunit_rgb_to_hsv(r, g, b, &h, &s, &v);
        ORVhsv_to_unit_rgb(h, s, v, &r2, &g2, &b2);
        EXPECT_NEAR(r2, r, 1e-12);
        EXPECT_NEAR(g2, g, 1e-12);
        EXPECT_NEAR(b2, b, 1e-12);
      }
  double r, g, b;
  ORVhsv_to_unit_rgb(-1, 0.5, 0.25, &r, &g, &b);
  EXPECT_EQ(r, 0.25) << "an undefined hue is grey";
  EXPECT_EQ(b, 0.25);
  std::uint8_t out[3];
  ORVhsv_to_rgb({120, 100, 100}, out);
  EXPECT_EQ(out[1], 255);
  EXPECT_EQ(ORVunit_to_rgb(ORVrgb_to_unit(77)), 77);
  EXPECT_DOUBLE_EQ(ORVget_gray_level(1, 0, 0), 0.30);
}

TEST(Colours, NearestColour) {
  const std::uint8_t cand[][3] = {{0, 0, 0}, {128, 128, 128}, {64, 64, 64}, {255, 0, 0},
                                  {255, 0, 0}, {255, 42, 0}, {255, 0, 255}};
  const auto nearest = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b, int n = 7) {
    const std::uint8_t c[3] = {r, g, b};
    return ORVfind_nearest_in_table(c, &cand[0][0], n);
  };
  EXPECT_EQ(nearest(255, 0, 0), 3) << "exact: the first of two";
  EXPECT_EQ(nearest(0, 0, 0), 0) << "black stays black";
  EXPECT_EQ(nearest(5, 5, 6, 5), 2) << "not black: the darkest grey instead of black";
  const std::uint8_t hues[][3] = {{255, 0, 255}, {255, 42, 0}};  // 300 and 10 degrees
  const std::uint8_t c350[3] = {255, 0, 42};
  EXPECT_EQ(ORVfind_nearest_in_table(c350, &hues[0][0], 2), 1) << "round the circle";
  const std::uint8_t blue[3] = {0, 0, 255};
  EXPECT_EQ(ORVfind_nearest_in_table(blue, &cand[0][0], 0), -1);
  std::uint8_t gadget[3];
  ORVget_gadget_rgb(ORVbuild_default_colors(), 0, 1, gadget);
  EXPECT_EQ(gadget[0], 255) << "white instead of black";
}

TEST(Colours, ShadesForARaisedLook) {
  struct Case {
    double c, light, face, dark;
  } cases[] = {
      {0.1, 0.1 + 0.9 * 0.15, 0.1 + 0.9 * 0.50, 0.1 + 0.9 * 0.30},   // dark: all lighter
      {0.9, 0.9 * 0.85, 0.9 * 0.80, 0.9 * 0.55},                     // bright: all darker
      {0.5, 0.5 * 0.85, 0.5 + 0.5 * 0.55, 0.5 * (1 - 0.475)},        // between
  };
  for (const auto& c : cases) {
    const double rgb[3] = {c.c, c.c, c.c};
    double out[3][3];
    ORVderive_shade_colors(rgb, out);
    EXPECT_NEAR(out[0][0], c.light, 1e-12) << c.c;
    EXPECT_NEAR(out[1][1], c.face, 1e-12) << c.c;
    EXPECT_NEAR(out[2][2], c.dark, 1e-12) << c.c;
  }
}

TEST(Colours, CubeLevelsAndLayout) {
  EXPECT_EQ(ORVget_cube_levels(7), 2);
  EXPECT_EQ(ORVget_cube_levels(27), 3);
  EXPECT_EQ(ORVget_cube_levels(500), 7);
  EXPECT_EQ(ORVget_cube_levels(100000), 8);
  const int want5[] = {0, 63, 127, 191, 255};
  EXPECT_TRUE(std::equal(want5, want5 + 5, ORVget_cube_level_table(5)));
  EXPECT_EQ(ORVget_cube_level_table(3)[1], 127);
  EXPECT_EQ(ORVget_cube_level_table(6)[2], 102);

  const std::uint8_t* table = ORVbuild_default_colors();
  struct Case {
    int total, reserved, table;
    int in_use, levels, extra, free;
  } cases[] = {
      {4, 0, 10, 2, 0, 0, 0},       {20, 0, 0, 17, 2, 4, 3},      {60, 0, 10, 46, 3, 4, 14},
      {236, 32, 16, 146, 5, 0, 58}, {236, 32, 256, 204, 0, 0, 0},
  };
  static palette_rec rec;
  for (const auto& c : cases) {
    ORVlayout_palette(rec, c.total, c.reserved, c.table, table);
    EXPECT_EQ(rec.in_use, c.in_use) << c.total;
    EXPECT_EQ(rec.levels, c.levels) << c.total;
    EXPECT_EQ(rec.extra, c.extra) << c.total;
    EXPECT_EQ(rec.free, c.free) << c.total;
    EXPECT_EQ(rec.rgb[0][0] + rec.rgb[1][0], 255) << "black and white first";
  }
  ORVlayout_palette(rec, 60, 0, 10, table);
  EXPECT_EQ(rec.cube_map[1 * 64 + 1 * 8 + 1], 2 + 13);
  EXPECT_EQ(rec.rgb[2 + 13][1], 127) << "the middle of a 3-level cube";
  EXPECT_EQ(rec.table_map[0], 2 + 27 + 3 + 4) << "table colours after the extra colours";
  EXPECT_EQ(rec.table_map[10], -1) << "only ten copied";
  std::uint8_t flags[ORV_COLORS] = {};
  flags[200] = 1;
  ORVset_reserved_colors(flags);
  ORVlayout_palette(rec, 60, 0, 10, table);
  EXPECT_EQ(rec.table_map[200], 2 + 27 + 3 + 4) << "reserved slots first";
  EXPECT_EQ(rec.table_map[8], 2 + 27 + 3 + 4 + 9);
  EXPECT_EQ(rec.table_map[9], -1);
  flags[200] = 0;
  ORVset_reserved_colors(flags);
}

TEST(Colours, PaletteEntriesByDisplay) {
  const std::uint8_t* table = ORVbuild_default_colors();
  static palette_rec rec;
  orv_log_palette pal;
  std::int32_t values[ORV_COLORS];
  // A 256-colour palette device: the ten low static colours, then the layout.
  const orv_display_facts device{1, 256, 1, 8};
  ORVlayout_palette(rec, ORVget_display_colors(device) - ORV_STATIC_COLORS, 32, 16, table);
  EXPECT_EQ(ORVbuild_palette_entries(rec, device, table, &pal, values), 10 + rec.in_use);
  EXPECT_EQ(pal.entries[1].red, 128) << "a static colour";
  EXPECT_EQ(pal.entries[10 + 1].red, 255) << "white, the layout's second slot";
  EXPECT_EQ(pal.entries[10 + 1].flags, ORV_PAL_NOCOLLAPSE);
  EXPECT_EQ(values[0], 0x01000000 | rec.table_map[0]);
  EXPECT_EQ(values[100] & 0xff000000, 0x01000000) << "not copied: the nearest slot";
  // Sixteen colours: every table colour is its nearest static colour.
  const orv_display_facts vga{0, 0, 1, 4};
  ORVlayout_palette(rec, 2, 0, 0, table);
  EXPECT_EQ(ORVbuild_palette_entries(rec, vga, table, &pal, values), 16);
  EXPECT_EQ(values[4], 9) << "red";
  EXPECT_EQ(values[1], 15) << "white";
  std::int32_t map[ORV_COLORS];
  ORVmap_color_table(rec, table, map);
  EXPECT_EQ(map[0], 0);
  EXPECT_EQ(map[200], 1) << "two colours: everything but entry 0 is colour 1";
  EXPECT_EQ(ORVis_true_color(ORVget_display_facts()), 1);
}

TEST(Colours, FirstIconOfAnIconFile) {
  const Bytes ico = read_bytes(std::string(QOR_TEST_QORDIR) + "/cfg/applic.ico");
  orv::icon_image icon;
  ASSERT_TRUE(orv::read_first_icon(ico.data(), ico.size(), icon));
  EXPECT_EQ(icon.width, 16);
  EXPECT_EQ(icon.bytes.size(), ico.size() - 22);
  struct Case {
    const char* what;
    std::size_t at;
    unsigned char value;
    std::size_t keep;
  } cases[] = {
      {"truncated image", 0, 0, ico.size() - 1},
      {"no entry", 0, 0, 21},
      {"not icons", 2, 2, ico.size()},
      {"no images", 4, 0, ico.size()},
      {"image offset past the end", 6 + 15, 0x7f, ico.size()},
      {"image inside the directory", 6 + 12, 8, ico.size()},
  };
  for (const auto& c : cases) {
    Bytes b = ico;
    if (c.at != 0 || c.value != 0) b[c.at] = c.value;
    b.resize(c.keep);
    EXPECT_FALSE(orv::read_first_icon(b.data(), b.size(), icon)) << c.what;
  }
}

}  // namespace
