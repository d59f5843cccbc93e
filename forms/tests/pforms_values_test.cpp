// The systems that the console transcript define_projections defines in the
// projection-parameter forms, against PROJ (tools/refdata/pforms.sh): the
// easting and northing each read out for its data point, and the latitude
// and longitude of that point.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_FALSE(lines.empty()) << path;
  return lines;
}

// The field-1 results of the readouts whose field 3 is title, in order.
std::vector<std::string> results(const std::vector<std::string>& out, const std::string& title) {
  std::vector<std::string> found;
  bool in = false;
  for (const auto& l : out) {
    if (l.rfind("[3] ", 0) == 0) in = l.substr(4) == title;
    else if (in && l.rfind("[1] ", 0) == 0) found.push_back(l.substr(4));
  }
  return found;
}

struct ref_row {
  std::string name;
  double e, n, lon, lat;
};

std::vector<ref_row> reference() {
  std::vector<ref_row> rows;
  for (const auto& l : lines_of(std::string(QOR_TEST_SOURCE_DIR) + "/data/pforms_ref.txt")) {
    if (l.empty() || l[0] == '#') continue;
    std::stringstream s(l);
    std::string name, in, out;
    std::getline(s, name, '|');
    std::getline(s, in, '|');
    std::getline(s, out, '|');
    ref_row r{name, 0, 0, 0, 0};
    EXPECT_EQ(std::sscanf(in.c_str(), "%lf %lf", &r.e, &r.n), 2) << l;
    EXPECT_EQ(std::sscanf(out.c_str(), "%lf %lf", &r.lon, &r.lat), 2) << l;
    rows.push_back(r);
  }
  return rows;
}

std::vector<std::string> transcript(const char* name) {
  return lines_of(std::string(QOR_TEST_SOURCE_DIR) + "/../../shell/tests/transcripts/" + name +
                  ".out");
}

TEST(PformsValues, SystemsDefinedInTheFormsReadOutAsProjComputesThem) {
  const auto out = transcript("define_projections");
  const auto en = results(out, "Units: Easting, Northing (m)");
  const auto ll = results(out, "Units: Latitude, Longitude (deg)");
  auto ref = reference();
  ASSERT_EQ(ref.size(), 7u);
  ASSERT_EQ(ref.back().name, "intl_tm");
  ref.pop_back();
  ASSERT_EQ(en.size(), ref.size());
  ASSERT_EQ(ll.size(), ref.size());
  for (std::size_t i = 0; i < ref.size(); ++i) {
    SCOPED_TRACE(ref[i].name);
    double e = 0, n = 0, lat = 0, lon = 0;
    ASSERT_EQ(std::sscanf(en[i].c_str(), "%lf, %lf", &e, &n), 2) << en[i];
    ASSERT_EQ(std::sscanf(ll[i].c_str(), "%lf, %lf", &lat, &lon), 2) << ll[i];
    // Three decimals of metres shown; nine of degrees.
    EXPECT_NEAR(e, ref[i].e, 5e-4 + 1e-9);
    EXPECT_NEAR(n, ref[i].n, 5e-4 + 1e-9);
    // The space oblique Mercator's series agree with PROJ's to a few mm.
    const double tol = ref[i].name.rfind("landsat", 0) == 0 ? 5e-8 : 5e-10 + 1e-12;
    EXPECT_NEAR(lat, ref[i].lat, tol);
    EXPECT_NEAR(lon, ref[i].lon, tol);
  }
}

TEST(PformsValues, ASystemDefinedInTheDetailFormsReadsOutAsProjComputesIt) {
  const auto ll = results(transcript("define_details"), "Units: Latitude, Longitude (deg)");
  const auto ref = reference().back();
  ASSERT_EQ(ref.name, "intl_tm");
  ASSERT_EQ(ll.size(), 1u);
  double lat = 0, lon = 0;
  ASSERT_EQ(std::sscanf(ll[0].c_str(), "%lf, %lf", &lat, &lon), 2) << ll[0];
  EXPECT_NEAR(lat, ref.lat, 5e-10 + 1e-12);
  EXPECT_NEAR(lon, ref.lon, 5e-10 + 1e-12);
}

}  // namespace
