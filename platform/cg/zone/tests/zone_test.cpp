#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_zone.h"
#include "platform/cg/tests/refdata.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

using cgtest::read_named_tsv;
std::string data(const char* f) { return std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/" + f; }
double num(const std::string& s, double fallback = 0) {
  return s.empty() ? fallback : std::strtod(s.c_str(), nullptr);
}
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The outputs of one zone lookup, preset to a pattern a failure must keep.
struct zone_out {
  std::int16_t kind = -9;
  double lon0 = -1, lat0 = -2, fe = -3, fn = -4, srf = -5, s1 = -6, s2 = -7, s1b = -8, s2b = -9,
         az = -10;
  bool untouched() const {
    return kind == -9 && lon0 == -1 && lat0 == -2 && fe == -3 && fn == -4 && srf == -5 &&
           s1 == -6 && s2 == -7 && s1b == -8 && s2b == -9 && az == -10;
  }
};
using spcs_fn = void (*)(const char*, std::int16_t*, double*, double*, double*, double*, double*,
                         double*, double*, double*, double*, double*, qor_status*);
qor_status call(spcs_fn f, const char* zone, zone_out& o) {
  qor_status s = 0;
  f(zone, &o.kind, &o.lon0, &o.lat0, &o.fe, &o.fn, &o.srf, &o.s1, &o.s2, &o.s1b, &o.s2b, &o.az,
    &s);
  return s;
}

// Sets QORDIR for one test and restores it.
class qordir_guard {
 public:
  explicit qordir_guard(const char* value) {
    if (const char* old = std::getenv("QORDIR")) old_ = old, had_ = true;
    if (value)
      ::setenv("QORDIR", value, 1);
    else
      ::unsetenv("QORDIR");
  }
  ~qordir_guard() {
    if (had_)
      ::setenv("QORDIR", old_.c_str(), 1);
    else
      ::unsetenv("QORDIR");
  }

 private:
  std::string old_;
  bool had_ = false;
};

// ---- state plane zones against the independent record -------------------

TEST(StatePlaneZones, EveryZoneOfBothEditionsByNumberAndByName) {
  struct Edition {
    spcs_fn fn;
    std::int16_t edition;
    const char* tsv;
    std::size_t zones;
    const char* source;
  };
  const Edition editions[] = {
      {CGspcs27, 0, "spcs27.tsv", 134, "1927 zones of the EPSG dataset, Guam included"},
      {CGspcs83, 1, "spcs83.tsv", 124, "1983 zones of the EPSG dataset"},
  };
  qordir_guard q(QOR_TEST_QORDIR);
  const std::string cat = std::string(QOR_TEST_QORDIR) + "/cfg/pf/spcs.pf";
  for (const auto& e : editions) {
    SCOPED_TRACE(e.source);
    auto zones = read_named_tsv(std::string(QOR_TEST_SPCS_DATA) + "/" + e.tsv);
    ASSERT_EQ(zones.size(), e.zones);
    for (auto& z : zones) {
      const std::string number = z["zone_num"];
      SCOPED_TRACE(number + " " + z["zone_name"]);
      zone_out o;
      qor_status s = call(e.fn, number.c_str(), o);
      const int kind = std::atoi(z["kind_code"].c_str());
      if (kind == 3) {  // Guam 1927: none of the three zone kinds
        EXPECT_EQ(s, CG_E_CAT_NO_ENTRY);
        EXPECT_FALSE(qor_ok(s));
        EXPECT_TRUE(o.untouched());
        continue;
      }
      ASSERT_EQ(s, CG_S_SUCCESS);
      EXPECT_EQ(o.kind, kind);
      EXPECT_DOUBLE_EQ(o.lon0, num(z["lon0_deg"]) * kDeg);
      EXPECT_DOUBLE_EQ(o.lat0, num(z["lat0_deg"]) * kDeg);
      EXPECT_DOUBLE_EQ(o.fe, num(z["false_easting_m"]));
      EXPECT_DOUBLE_EQ(o.fn, num(z["false_northing_m"]));
      // Lambert zones have no scale factor but the 1927 Michigan ellipsoid
      // enlargement.
      EXPECT_DOUBLE_EQ(o.srf, num(z["k0"], num(z["ellipsoid_scale"], 1.0)));
      double first = 0, second = 0, az = 0;
      if (kind == CG_SPCS_LAMBERT) {
        first = num(z["stp1_deg"]) * kDeg;
        second = num(z["stp2_deg"]) * kDeg;
      } else if (kind == CG_SPCS_OBLIQUE) {
        first = num(z["lon0_deg"]) * kDeg;
        second = num(z["lat0_deg"]) * kDeg;
        az = num(z["hom_azimuth_deg"]) * kDeg;
      }
      EXPECT_DOUBLE_EQ(o.s1, first);
      EXPECT_DOUBLE_EQ(o.s2, second);
      EXPECT_DOUBLE_EQ(o.s1b, first);
      EXPECT_DOUBLE_EQ(o.s2b, second);
      EXPECT_DOUBLE_EQ(o.az, az);

      // By name: the zone form's road, name to number to parameters.
      std::int16_t back = 0;
      CGsp_nam_t_num(cat.c_str(), e.edition, z["zone_name"].c_str(), &back, &s);
      ASSERT_EQ(s, CG_S_SUCCESS);
      zone_out by_name;
      ASSERT_EQ(call(e.fn, std::to_string(back).c_str(), by_name), CG_S_SUCCESS);
      EXPECT_EQ(by_name.kind, o.kind);
      EXPECT_EQ(by_name.lon0, o.lon0);
      EXPECT_EQ(by_name.fe, o.fe);
      EXPECT_EQ(by_name.s1, o.s1);
    }
  }
}

TEST(StatePlaneZones, TheObliqueZoneLeavesItsCentreWhereTheCallerReadsIt) {
  // The caller passes its two parallels twice and takes the centre latitude
  // from the second of them.
  qordir_guard q(QOR_TEST_QORDIR);
  std::int16_t kind = 0;
  double lon0 = 0, lat0 = 0, fe = 0, fn = 0, srf = 0, stp1 = 9, stp2 = 9, az = 0;
  qor_status s = 0;
  CGspcs83("5001", &kind, &lon0, &lat0, &fe, &fn, &srf, &stp1, &stp2, &stp1, &stp2, &az, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  EXPECT_EQ(kind, CG_SPCS_OBLIQUE);
  EXPECT_DOUBLE_EQ(stp2, 57 * kDeg);
  EXPECT_NEAR(stp1, (-133 - 40 / 60.0) * kDeg, 1e-13);  // the record's 12 decimals
  EXPECT_NEAR(az, std::atan2(-3.0, 4.0) + 2 * std::numbers::pi, 1e-9);  // arctan(-3/4)
  EXPECT_DOUBLE_EQ(srf, 0.9999);
  // A Lambert zone: both pairs hold its parallels.
  CGspcs83("2111", &kind, &lon0, &lat0, &fe, &fn, &srf, &stp1, &stp2, &stp1, &stp2, &az, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  EXPECT_EQ(kind, CG_SPCS_LAMBERT);
  EXPECT_DOUBLE_EQ(stp1, 47.083333333333 * kDeg);
  EXPECT_DOUBLE_EQ(stp2, 45.483333333333 * kDeg);
  EXPECT_EQ(az, 0.0);
}

TEST(StatePlaneZones, ZoneTextsThatAreNoZoneNumberAreRefused) {
  struct Case {
    const char* text;
    qor_status want;
    const char* source;
  };
  constexpr Case cases[] = {
      {" 101 ", CG_S_SUCCESS, "blanks around the number"},
      {"+101", CG_S_SUCCESS, "a sign"},
      {"0101", CG_S_SUCCESS, "the record's four-digit form"},
      {"", CG_E_ZONE_TEXT, "empty"},
      {"   ", CG_E_ZONE_TEXT, "blanks only"},
      {"101x", CG_E_ZONE_TEXT, "trailing letter"},
      {"Alabama East", CG_E_ZONE_TEXT, "a name, not a number"},
      {"1 01", CG_E_ZONE_TEXT, "two numbers"},
      {"99999", CG_E_ZONE_TEXT, "beyond 16 bits"},
      {"-101", CG_E_CAT_NO_ENTRY, "negative: no such zone"},
      {"0", CG_E_CAT_NO_ENTRY, "no zone 0"},
      {"5400", CG_E_CAT_NO_ENTRY, "Guam is not a 1983 zone either"},
  };
  qordir_guard q(QOR_TEST_QORDIR);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    zone_out o;
    EXPECT_EQ(call(CGspcs83, c.text, o), c.want);
    if (c.want == CG_S_SUCCESS) {
      EXPECT_NEAR(o.lon0, (-85 - 50 / 60.0) * kDeg, 1e-13);
    } else {
      EXPECT_TRUE(o.untouched());
    }
  }
  zone_out o;
  qor_status s = 0;
  CGspcs27(nullptr, &o.kind, &o.lon0, &o.lat0, &o.fe, &o.fn, &o.srf, &o.s1, &o.s2, &o.s1b,
           &o.s2b, &o.az, &s);
  EXPECT_EQ(s, CG_E_ZONE_TEXT);
  CGspcs27("101", &o.kind, nullptr, &o.lat0, &o.fe, &o.fn, &o.srf, &o.s1, &o.s2, &o.s1b, &o.s2b,
           &o.az, &s);
  EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
  CGspcs27("101", &o.kind, &o.lon0, &o.lat0, &o.fe, &o.fn, &o.srf, &o.s1, &o.s2, &o.s1b, &o.s2b,
           &o.az, nullptr);  // no status word: nothing happens
  EXPECT_TRUE(o.untouched());
}

// ---- missing and damaged catalogues -----------------------------------------

class ZoneCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qor_zone_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(std::system(("mkdir -p " + dir_ + "/cfg/pf").c_str()), 0);
    path_ = dir_ + "/cfg/pf/spcs.pf";
    good_ = read_file(std::string(QOR_TEST_QORDIR) + "/cfg/pf/spcs.pf");
    ASSERT_FALSE(good_.empty());
  }
  void TearDown() override {
    ::unlink(path_.c_str());
    ::rmdir((dir_ + "/cfg/pf").c_str());
    ::rmdir((dir_ + "/cfg").c_str());
    ::rmdir(dir_.c_str());
  }
  void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  // The catalogue with every occurrence of `from` (in both editions) replaced.
  std::string replaced(const std::string& from, const std::string& to) const {
    std::string s = good_;
    EXPECT_NE(s.find(from), std::string::npos) << from;
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  }
  std::string dir_, path_, good_;
};

TEST_F(ZoneCatalogue, MissingFolderOrFileGivesAClearStatus) {
  zone_out o;
  {
    qordir_guard q(nullptr);
    EXPECT_EQ(call(CGspcs27, "101", o), CG_E_ZONE_FOLDER);
  }
  {
    qordir_guard q("");
    EXPECT_EQ(call(CGspcs83, "101", o), CG_E_ZONE_FOLDER);
  }
  {
    qordir_guard q(dir_.c_str());  // the folder holds no spcs.pf
    EXPECT_EQ(call(CGspcs83, "101", o), CG_E_CAT_MISSING);
  }
  EXPECT_TRUE(o.untouched());
}

TEST_F(ZoneCatalogue, DamagedCataloguesAreRefusedWholeWithoutCrash) {
  struct Case {
    std::string text;
    const char* zone;
    const char* source;
  };
  const Case cases[] = {
      {good_.substr(0, good_.size() / 2) + "row\t9999\tcut", "101", "cut off mid-row"},
      {"\x01\x02\xff garbage\n", "101", "not a parameter file"},
      {"", "101", "empty file"},
      {replaced("column\tk0\tf64", "column\tkx\tf64"), "101", "scale factor column missing"},
      {replaced("column\tazimuth\tf64", "column\tazimuth\ti16"), "101",
       "azimuth column of the wrong type"},
      {replaced("row\t101\tAlabama East\t0\t", "row\t101\tAlabama East\t5\t"), "101",
       "a zone kind that is none of the three"},
      {replaced("row\t102\tAlabama West\t0\t-87.5\t30.0\t0.0\t0.0\t0.999933333",
                "row\t102\tAlabama West\t0\t-87.5\t30.0\t0.0\t0.0\t0.0"),
       "102", "a scale factor of 0"},
      {replaced("table\tspcs83", "table\tspcs84"), "101", "the 1983 table missing"},
  };
  qordir_guard q(dir_.c_str());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    write(c.text);
    zone_out o;
    qor_status s = call(CGspcs83, c.zone, o);
    EXPECT_FALSE(qor_ok(s));
    EXPECT_TRUE(s == CG_E_CAT_DAMAGED) << std::hex << s;
    EXPECT_TRUE(o.untouched());
  }
  // The intact catalogue in the same place answers.
  write(good_);
  zone_out o;
  EXPECT_EQ(call(CGspcs83, "101", o), CG_S_SUCCESS);
  // The path-taking form reads a named file and checks the edition.
  qor_status s = 0;
  CGspcs_zone(path_.c_str(), 2, "101", &o.kind, &o.lon0, &o.lat0, &o.fe, &o.fn, &o.srf, &o.s1,
              &o.s2, &o.s1b, &o.s2b, &o.az, &s);
  EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
  CGspcs_zone(path_.c_str(), 0, "101", &o.kind, &o.lon0, &o.lat0, &o.fe, &o.fn, &o.srf, &o.s1,
              &o.s2, &o.s1b, &o.s2b, &o.az, &s);
  EXPECT_EQ(s, CG_S_SUCCESS);
  EXPECT_DOUBLE_EQ(o.fe, 152400.3048006096);  // 500000 ftUS
}

// ---- UPS and the national and regional grids ------------------------------

TEST(Ups, BothHemispheresAsTheRecordGivesThem) {
  int seen = 0;
  for (auto& r : read_named_tsv(data("zone_systems.tsv"))) {
    if (r["system"] != "UPS") continue;
    SCOPED_TRACE(r["epsg_crs_example_name"]);
    double lon0 = 9, lat0 = 9, fe = 9, fn = 9, srf = 9;
    qor_status s = 0;
    CGups(r["hemisphere"] == "S" ? 1 : 0, &lon0, &lat0, &fe, &fn, &srf, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_DOUBLE_EQ(lon0, num(r["lon0_deg"]) * kDeg);
    // Exactly the pole: the stereographic constants switch to the polar
    // aspect on it.
    EXPECT_EQ(lat0, (r["hemisphere"] == "S" ? -1 : 1) * std::numbers::pi / 2);
    EXPECT_EQ(fe, num(r["false_easting_m"]));
    EXPECT_EQ(fn, num(r["false_northing_m"]));
    EXPECT_EQ(srf, num(r["k0"]));
    ++seen;
  }
  EXPECT_EQ(seen, 2);
}

TEST(Ups, AFlagThatIsNeitherHemisphereIsRefused) {
  struct Case {
    std::int16_t flag;
    const char* source;
  };
  constexpr Case cases[] = {{2, "two"}, {-1, "minus one"}, {32767, "largest"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    double lon0 = 9, lat0 = 9, fe = 9, fn = 9, srf = 9;
    qor_status s = 0;
    CGups(c.flag, &lon0, &lat0, &fe, &fn, &srf, &s);
    EXPECT_EQ(s, CG_E_ZONE_HEMI);
    EXPECT_TRUE(lon0 == 9 && lat0 == 9 && fe == 9 && fn == 9 && srf == 9);
  }
  qor_status s = 0;
  double v = 0;
  CGups(0, &v, &v, &v, nullptr, &v, &s);
  EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
}

TEST(NationalGrids, UkAndNewZealandAsTheEpsgDatasetGivesThem) {
  using grid_fn = void (*)(double*, double*, double*, double*, double*, qor_status*);
  struct Grid {
    const char* crs;
    grid_fn fn;
    double srf_without_parameter;
  };
  const Grid grids[] = {
      {"27700", CGuk_n_grid, 0},
      {"27200", CGn_zeal_param, 1.0},  // the map grid has no scale factor
  };
  auto rows = read_named_tsv(data("national_grids.tsv"));
  for (const auto& g : grids) {
    SCOPED_TRACE(g.crs);
    std::map<std::string, double> p;
    for (auto& r : rows)
      if (r["epsg_crs"] == g.crs) p[r["parameter"]] = num(r["value"]);
    ASSERT_FALSE(p.empty());
    double lon0 = 0, lat0 = 0, fe = 0, fn = 0, srf = 0;
    qor_status s = 0;
    g.fn(&lon0, &lat0, &fe, &fn, &srf, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_DOUBLE_EQ(lon0, p["Longitude of natural origin"] * kDeg);
    EXPECT_DOUBLE_EQ(lat0, p["Latitude of natural origin"] * kDeg);
    EXPECT_EQ(fe, p["False easting"]);
    EXPECT_EQ(fn, p["False northing"]);
    EXPECT_EQ(srf, p.count("Scale factor at natural origin") ? p["Scale factor at natural origin"]
                                                              : g.srf_without_parameter);
    g.fn(&lon0, &lat0, nullptr, &fn, &srf, &s);
    EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
  }
}

// EPSG's sexagesimal DDD.MMSSsss to degrees.
double sexagesimal(const std::string& text) {
  const bool neg = !text.empty() && text[0] == '-';
  const std::string t = neg ? text.substr(1) : text;
  const auto dot = t.find('.');
  const double d = std::atof(t.substr(0, dot).c_str());
  std::string frac = dot == std::string::npos ? "" : t.substr(dot + 1);
  frac.resize(std::max<std::size_t>(frac.size(), 4), '0');
  const double m = std::atof(frac.substr(0, 2).c_str());
  const double s = std::atof((frac.substr(2, 2) + "." + frac.substr(4)).c_str());
  return (neg ? -1 : 1) * (d + m / 60 + s / 3600);
}

TEST(RegionalGrids, LabordeAsTheEpsgDatasetGivesIt) {
  auto rows = read_named_tsv(data("laborde.tsv"));
  ASSERT_EQ(rows.size(), 1u);
  auto& r = rows[0];
  double lon0 = 0, lat0 = 0, az = 0, fe = 0, fn = 0, srf = 0;
  qor_status s = 0;
  CGlab_param(&lon0, &lat0, &az, &fe, &fn, &srf, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  EXPECT_NEAR(lat0, sexagesimal(r["lat0_sexa"]) * kDeg, 1e-13);
  EXPECT_NEAR(lon0, sexagesimal(r["lon0_sexa"]) * kDeg, 1e-13);
  EXPECT_NEAR(az, sexagesimal(r["azimuth_sexa"]) * kDeg, 1e-13);
  EXPECT_EQ(srf, num(r["k0"]));
  EXPECT_EQ(fe, num(r["false_east_m"]));
  EXPECT_EQ(fn, num(r["false_north_m"]));
  // 21 and 49 grads east of Paris (2 20 14.025 E).
  EXPECT_NEAR(lat0, -21 * std::numbers::pi / 200, 1e-13);
  EXPECT_NEAR(lon0, 49 * std::numbers::pi / 200 + (2 + 20 / 60.0 + 14.025 / 3600) * kDeg, 1e-13);
}

TEST(RegionalGrids, BipolarObliqueConicPolesAndOrigin) {
  std::map<std::string, double> ref;
  for (auto& r : read_named_tsv(data("bipolar.tsv"))) ref[r["quantity"]] = num(r["value"]);
  double lon_a = 0, lat_a = 0, lat_b = 0, dist = 0, stp1 = 0, stp2 = 0, fe = 9, fn = 9, lon0 = 0,
         lat0 = 0;
  qor_status s = 0;
  CGbipocc_param(&lon_a, &lat_a, &lat_b, &dist, &stp1, &stp2, &fe, &fn, &lon0, &lat0, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  EXPECT_DOUBLE_EQ(lon_a, -110 * kDeg);
  EXPECT_DOUBLE_EQ(lat_a, -20 * kDeg);
  EXPECT_DOUBLE_EQ(lat_b, 45 * kDeg);
  EXPECT_DOUBLE_EQ(stp1, 31 * kDeg);
  EXPECT_DOUBLE_EQ(stp2, 73 * kDeg);
  EXPECT_EQ(fe, 0.0);
  EXPECT_EQ(fn, 0.0);
  // 104 degrees between the poles: B's published longitude (to 1") makes it
  // 0.04" more.
  EXPECT_NEAR(dist, ref["pole_distance_rad"], 3e-7);
  EXPECT_DOUBLE_EQ(dist, 104 * kDeg);
  EXPECT_NEAR(lat0 / kDeg, ref["centre_lat_deg"], 1e-9);
  EXPECT_NEAR(lon0 / kDeg, ref["centre_lon_deg"], 1e-9);
}

}  // namespace
