/*
 * Checks the host's core functions by calling them directly: reading a design-file header and its
 * colours, decoding VAX D-floats, loading and searching the command table, and parsing input
 * lines. Except for the colour test, each test walks an array of cases and names the current one
 * through SCOPED_TRACE, so a failure shows its row. Expected error texts are matched as
 * substrings, which leaves the rest of the wording free. Input comes from fixture files or from
 * temporary files that a test writes and removes itself. The tests share only the constant fixture
 * path, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/host_core.h"

namespace {

const std::string kData = std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/";

TEST(DesignHeader, ReadsUnitsOriginAndDimension) {
  // Values from the fixtures' own table (shared/data/dgn/fixtures.tsv).
  struct Case {
    const char* source;
    bool is_3d;
    const char* mu;  // two bytes
    const char* su;
    std::int32_t sub_per_master, uor_per_sub;
    // In these rows this is 2^32 / (sub_per_master * uor_per_sub) with the fraction dropped: 10 *
    // 12 = 120 gives 35791394, and 60 * 60000 = 3600000 gives 1193.
    std::uint32_t mu_df;
    double gx, gy, gz;
  };
  const Case cases[] = {
      {"seed_2d.dgn", false, "ft", "tf", 10, 12, 35791394, -249879416, -669487710, 0},
      {"seed_3d.dgn", true, "m\0", "mm", 1000, 1, 4294967, 0, 0, 0},
      {"m_mm_3d_offset.dgn", true, "m\0", "mm", 1000, 10, 429496, -1234567890, -987654321,
       -50000},
      {"dg_mn_2d.dgn", false, "DG", "MN", 60, 60000, 1193, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    qorhost::DesignInfo d;
    std::string err;
    ASSERT_TRUE(qorhost::read_design_header(kData + c.source, d, err)) << err;
    EXPECT_EQ(d.is_3d, c.is_3d);
    // Labels are two raw bytes, not C strings. A one-letter unit such as "m\0" holds a NUL, so
    // both bytes are compared by length.
    EXPECT_EQ(std::memcmp(d.mu_label, c.mu, 2), 0);
    EXPECT_EQ(std::memcmp(d.su_label, c.su, 2), 0);
    EXPECT_EQ(d.sub_per_master, c.sub_per_master);
    EXPECT_EQ(d.uor_per_sub, c.uor_per_sub);
    EXPECT_EQ(d.mu_df, c.mu_df);
    EXPECT_EQ(d.origin[0], c.gx);
    EXPECT_EQ(d.origin[1], c.gy);
    EXPECT_EQ(d.origin[2], c.gz);
    EXPECT_TRUE(std::filesystem::path(d.path).is_absolute());
  }
}

TEST(DesignHeader, RefusesWhatIsNotADesignFile) {
  const auto dir = std::filesystem::temp_directory_path();
  // The process id in the name keeps test runs going on at the same time from overwriting each
  // other's files.
  const auto short_file = (dir / ("qor_host_short_" + std::to_string(::getpid()) + ".dgn")).string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the reader opens the file.
  std::ofstream(short_file, std::ios::binary) << std::string(100, '\0');
  const auto text_file = (dir / ("qor_host_text_" + std::to_string(::getpid()) + ".dgn")).string();
  std::ofstream(text_file, std::ios::binary) << std::string(2000, 'a');
  struct Case {
    const char* source;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", kData + "absent.dgn", "cannot open"},
      {"too short", short_file, "too short"},
      {"no settings element", text_file, "not a design file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    qorhost::DesignInfo d;
    std::string err;
    EXPECT_FALSE(qorhost::read_design_header(c.path, d, err));
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
  std::filesystem::remove(short_file);
  std::filesystem::remove(text_file);
}

// The bytes are little-endian words, most significant word first. For 1.0, word 0 is 0x4080:
// exponent 129 and fraction 0, so binary 0.1 * 2^(129 - 128) = 1. An exponent of 0 means zero even
// when fraction bits are set, which the last row checks.
TEST(VaxDouble, DecodesPublishedPatterns) {
  struct Case {
    const char* source;
    unsigned char b[8];
    double v;
  };
  const Case cases[] = {
      {"1.0", {0x80, 0x40, 0, 0, 0, 0, 0, 0}, 1.0},
      {"10000.0", {0x1c, 0x47, 0x00, 0x40, 0, 0, 0, 0}, 10000.0},
      {"-50000.0", {0x43, 0xc8, 0x00, 0x50, 0, 0, 0, 0}, -50000.0},
      {"zero exponent", {0x00, 0x00, 0x12, 0x34, 0, 0, 0, 0}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(qorhost::vax_d_to_double(c.b), c.v);
  }
}

TEST(CommandTable, LongestWholeWordMatchWithArguments) {
  const auto path = (std::filesystem::temp_directory_path() / ("qor_host_cmds_" + std::to_string(::getpid()) + ".rsc")).string();
  std::ofstream(path) << "# test table\n"
                         "0x01010000 qor readout ll\n"
                         "0x01020000 qor readout en\n"
                         "0x04060000 qor save archive\n"
                         "0x04010110 qor save\n";
  std::vector<qorhost::CommandEntry> t;
  std::string err;
  ASSERT_TRUE(qorhost::load_command_table(path, t, err)) << err;
  struct Case {
    const char* source;
    const char* key_in;
    // 0 marks a key-in that must find no entry, so no row may expect it as a real command number.
    std::int32_t number;  // 0: none
    const char* rest;
  };
  // Matching ignores case and extra blanks between command words, but the argument text keeps its
  // own: "Bern  LV95" comes back with both blanks. Whole words must match, so "llx" does not find
  // "ll".
  const Case cases[] = {
      {"exact", "qor readout ll", 0x01010000, ""},
      {"case and blanks", "  QOR   Readout   EN  ", 0x01020000, ""},
      {"longest wins", "qor save archive /tmp/a.arc", 0x04060000, "/tmp/a.arc"},
      {"shorter entry with argument", "qor save Bern  LV95", 0x04010110, "Bern  LV95"},
      {"word prefix is not a word", "qor readout llx", 0, ""},
      {"incomplete", "qor readout", 0, ""},
      {"other", "ll=1,2,3", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::string rest;
    const auto* e = qorhost::find_command(t, c.key_in, rest);
    if (c.number == 0) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->number, c.number);
    EXPECT_EQ(rest, c.rest);
  }
  std::ofstream(path) << "0x01010000 qor readout ll\nreadout\n";
  EXPECT_FALSE(qorhost::load_command_table(path, t, err));
  EXPECT_NE(err.find(path + ":2:"), std::string::npos) << err;
  // The two key-ins differ only in case and count as the same command, although their numbers
  // differ.
  std::ofstream(path) << "0x01010000 qor readout ll\n0x01020000 QOR readout LL\n";
  EXPECT_FALSE(qorhost::load_command_table(path, t, err));
  EXPECT_NE(err.find("given twice"), std::string::npos) << err;
  std::filesystem::remove(path);
}

TEST(InputLines, Parsed) {
  using K = qorhost::InputLine;
  struct Case {
    const char* source;
    const char* line;
    K::Kind kind;
    // Part of the expected text; an empty string here means the text is not checked.
    const char* text;
  };
  const Case cases[] = {
      {"blank", "   ", K::Empty, ""},
      {"comment", "# note", K::Empty, ""},
      {"key-in trimmed", "  ll=1,2,3  ", K::KeyIn, "ll=1,2,3"},
      {"point", ":point 10 20", K::Point, ""},
      {"point with commas and z", ":point 10,20,30", K::Point, ""},
      {"master units", ":point-mu 1.5 2.25", K::Point, ""},
      {"point needs numbers", ":point 10 abc", K::Bad, "not a number: abc"},
      {"point needs two", ":point 10", K::Bad, "takes X Y [Z]"},
      {"reset", ":reset", K::Reset, ""},
      {"exit", ":exit", K::Exit, ""},
      {"answer", ":answer Yes", K::Answer, "yes"},
      {"design", ":design  /tmp/a b.dgn", K::Design, "/tmp/a b.dgn"},
      {"unknown", ":frobnicate", K::Bad, "unknown input line: :frobnicate"},
      {"colour", ":color 5 1 2 3", K::Color, ""},
      {"colour needs four", ":color 5 1 2", K::Bad, "takes N R G B"},
      {"colour beyond 255", ":color 256 1 2 3", K::Bad, "0..255: 256"},
      {"colour whole numbers", ":color 5 1.5 2 3", K::Bad, "0..255: 1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const auto in = qorhost::parse_input_line(c.line);
    EXPECT_EQ(in.kind, c.kind);
    if (*c.text != '\0') {
      EXPECT_NE(in.text.find(c.text), std::string::npos) << in.text;
    }
  }
  // Commas and blanks may be mixed as separators. The three values have exact binary forms, so
  // they can be compared with ==.
  const auto p = qorhost::parse_input_line(":point-mu 1.5, -2.25, 3");
  EXPECT_TRUE(p.master_units);
  EXPECT_TRUE(p.has_z);
  EXPECT_EQ(p.xyz[0], 1.5);
  EXPECT_EQ(p.xyz[1], -2.25);
  EXPECT_EQ(p.xyz[2], 3.0);
  // The array keeps the order N R G B: color[0] is the colour number and color[2] the green value.
  // 255 is the highest value accepted.
  const auto c = qorhost::parse_input_line(":color 255, 0, 127, 255");
  EXPECT_EQ(c.color[0], 255);
  EXPECT_EQ(c.color[2], 127);
}

TEST(DesignHeader, ColourTableOfTheDesignFile) {
  qorhost::DesignInfo d;
  std::string err;
  const std::string samples = std::string(QOR_TEST_SOURCE_DIR) + "/../../samples/";
  ASSERT_TRUE(qorhost::read_design_header(samples + "sample_2d_color.dgn", d, err)) << err;
  EXPECT_TRUE(d.own_colors);
  // Three bytes per colour, so index 7 is the second byte of entry 2.
  EXPECT_EQ(d.colors[3 * 2 + 1], 253);
  // The same DesignInfo is used again on purpose of the check: a file without its own table must
  // clear own_colors and bring back the default colours left overwritten by the first read.
  ASSERT_TRUE(qorhost::read_design_header(kData + "seed_2d.dgn", d, err)) << err;
  EXPECT_FALSE(d.own_colors);
  EXPECT_EQ(d.colors, qor_default_color_table());
}

}  // namespace
