// The values the command transcripts show, against the references recorded
// from PROJ and GeographicLib (tools/refdata/commands.sh): the readouts of
// readouts.out and the points the key-ins of key_ins.out placed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "shell/tests/command_fixture.h"

using namespace cmdtest;

namespace {

std::vector<std::string> out_lines(const std::string& name) {
  std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/tests/transcripts/" + name + ".out");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_FALSE(lines.empty()) << name;
  return lines;
}

// The results in field 1 of each readout, by the readout's field-3 text.
std::map<std::string, std::vector<std::string>> readout_results(const std::string& name) {
  std::map<std::string, std::vector<std::string>> by_title;
  std::string title;
  for (const auto& l : out_lines(name)) {
    if (l.rfind("[3] ", 0) == 0) title = l.substr(4);
    else if (l.rfind("[1] ", 0) == 0 && !title.empty()) by_title[title].push_back(l.substr(4));
  }
  return by_title;
}

constexpr double kDegTol = 5e-10 + 1e-12, kMetreTol = 5e-5 + 1e-6;

TEST(TranscriptValues, ReadoutsAgainstProjAndGeographicLib) {
  auto got = readout_results("readouts");
  struct Space {
    const char* title;
    const char* ref;
    int order[3];
    double tol;
  };
  constexpr Space kSpaces[] = {
      {"Units: Latitude, Longitude (deg)", "ll", {1, 0, -1}, kDegTol},
      {"Units: Geocentric X, Y, Z (m)", "xyz", {0, 1, 2}, kMetreTol},
      {"Units: Secondary Latitude, Longitude (deg)", "sll", {1, 0, -1}, kDegTol},
      {"Units: Secondary Easting, Northing (m)", "sen", {0, 1, -1}, kMetreTol},
      {"Units: Secondary Geocentric X, Y, Z (m)", "sxyz", {0, 1, 2}, kMetreTol},
  };
  for (const auto& s : kSpaces) {
    SCOPED_TRACE(s.title);
    const auto rows = reference(s.ref);
    const auto& shown = got[s.title];
    ASSERT_EQ(shown.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto v = numbers(shown[i]);
      for (int k = 0; k < 3 && s.order[k] >= 0; ++k)
        EXPECT_NEAR(v.at(k), rows[i].out[s.order[k]], s.tol) << shown[i];
    }
  }
  // Easting and northing are the design points over 100 units a metre.
  const auto en = got["Units: Easting, Northing (m)"];
  const auto ll = reference("ll");
  ASSERT_EQ(en.size(), ll.size());
  for (std::size_t i = 0; i < en.size(); ++i) {
    const auto v = numbers(en[i]);
    EXPECT_NEAR(v[0], ll[i].in[0], 1e-9);
    EXPECT_NEAR(v[1], ll[i].in[1], 1e-9);
  }
  EXPECT_EQ(got["Units: Paper X, Y (m)"], std::vector<std::string>{"150.000000,-200.000000"});
  const auto scales = got["Scale factors: k parallel, h meridian, s areal"];
  ASSERT_EQ(scales.size(), 1u);
  double k = 0, h = 0, a = 0;
  ASSERT_EQ(std::sscanf(scales[0].c_str(), "k = %lf, h = %lf, s = %lf", &k, &h, &a), 3);
  const auto sf = reference("scales").front();
  EXPECT_NEAR(k, sf.out[1], 5e-7 + 5e-9);
  EXPECT_NEAR(h, sf.out[0], 5e-7 + 5e-9);
  EXPECT_NEAR(a, sf.out[2], 5e-7 + 5e-9);
  const auto geo = got["Geodesic: distance, azimuth, back azimuth"];
  const auto rows = reference("geodesic");
  ASSERT_EQ(geo.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto v = numbers(geo[i]);
    double az1 = rows[i].out[0], back = rows[i].out[1] + 180.0;
    if (az1 < 0) az1 += 360.0;
    if (back >= 360.0) back -= 360.0;
    EXPECT_NEAR(v[0], rows[i].out[2], kMetreTol);
    EXPECT_NEAR(v[1], az1, 5e-8 + 1e-12);
    EXPECT_NEAR(v[2], back, 5e-8 + 1e-12);
  }
  EXPECT_EQ(geo[2], "0.0000 m");
}

TEST(TranscriptValues, KeyInPointsAgainstProjAndGeographicLib) {
  std::vector<std::vector<long>> points;
  for (const auto& l : out_lines("key_ins"))
    if (l.rfind("point: ", 0) == 0) {
      long x = 0, y = 0, z = 0;
      ASSERT_EQ(std::sscanf(l.c_str(), "point: %ld %ld %ld", &x, &y, &z), 3);
      points.push_back({x, y, z});
    }
  const auto uor = [](const char* ref) {
    const auto r = reference(ref).front();
    return std::vector<long>{std::lround(r.out[0] * kUorPerM), std::lround(r.out[1] * kUorPerM), 0};
  };
  // In the order of the script: ll, en, xyz, sll, sen, sxyz, pu, gda 0,
  // the typed point, gda from it, then the prompted ll and the one after
  // parseall came back on.
  const std::vector<std::vector<long>> want = {
      uor("key_ll"), {41234567, 432198765, 0}, uor("key_xyz"), uor("key_sll"), uor("key_sen"),
      uor("key_sxyz"), {150, 200, 0}, {150, 200, 0}, {50000000, 450000000, 0}, uor("gda_en"),
      uor("key_ll"), uor("key_ll")};
  EXPECT_EQ(points, want);
}

}  // namespace
