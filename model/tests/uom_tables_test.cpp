// Units tables: the shipped unit files, the loader's refusals and the lookups.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "model/live_records.h"
#include "model/uom.h"

namespace {

namespace fs = std::filesystem;

// Checks the unit tables from file to lookup. One group loads the shipped files and compares codes
// and factors with their definitions, a second writes small files to a temporary folder to try the
// loader's limits, and a third fills a record by hand to try the lookups and then the rounding.
// The loader fills the record it is given, but the lookups read the global QORunits, so a test
// that looks a unit up must first make its record live. Linear indices start at 1, those of the
// other three tables at 0.
const std::string kCfg = std::string(QOR_TEST_QORDIR) + "/cfg";

// Points QORunits at a record for the life of the object.
struct live_units {
  explicit live_units(uom_rec* r) : saved(QORunits) { QORunits = r; }
  ~live_units() { QORunits = saved; }
  // The pointer found on entry. Objects may be nested, as scopes end in reverse order and put the
  // pointers back one by one.
  uom_rec* saved;
};

// Uses EXPECT because ASSERT needs a function returning void; after a failure the caller still
// gets a record. It is returned by value, so the caller makes its own copy live.
uom_rec load_shipped() {
  uom_rec rec{};
  qor_status st = 0;
  QORload_uom_tables_from(kCfg.c_str(), &rec, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << QORuom_load_error();
  return rec;
}

// Looks a linear unit up in the live tables and returns its factor. The name is copied because the
// call takes a writable buffer, which it fills when searching by index. The starting values make a
// failed lookup give factor 0 and index -1.
double lin(const char* name, std::int16_t* index = nullptr) {
  std::int16_t i = -1;
  double f = 0.0;
  qor_status st = 0;
  char buf[UOM_NAME_SIZE];
  std::strcpy(buf, name);
  QORfind_lin_unit(UOM_BY_NAME, &i, buf, &f, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << name;
  if (index) *index = i;
  return f;
}

// As lin, for whichever table's lookup is passed in; the four share one signature.
double by_name(void (*find)(std::int16_t, std::int16_t*, char*, double*, qor_status*),
               const char* name, std::int16_t* index = nullptr) {
  std::int16_t i = -1;
  double f = 0.0;
  qor_status st = 0;
  char buf[UOM_NAME_SIZE];
  std::strcpy(buf, name);
  find(UOM_BY_NAME, &i, buf, &f, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << name;
  if (index) *index = i;
  return f;
}

TEST(ShippedUnits, DesignFileMasterUnitLabelsHaveTheirFixedCodes) {
  // The design-file header's label list maps m cm km in ft kf mi nm si sf sk
  // to codes 1..11; looking the label up by name must give the same code.
  uom_rec rec = load_shipped();
  // Declared after the record, so the pointer is put back before the record goes out of scope.
  live_units live(&rec);
  constexpr struct {
    const char* source;
    std::int16_t code;
  } cases[] = {{"m", 1},  {"cm", 2}, {"km", 3}, {"in", 4},  {"ft", 5},  {"kf", 6},
               {"mi", 7}, {"nm", 8}, {"si", 9}, {"sf", 10}, {"sk", 11}};
  for (const auto& c : cases) {
    std::int16_t index = 0;
    // The code is the row's position counted from 1, so the first eleven rows of the shipped
    // linear file must keep their order. A row put in among them would shift the codes after it.
    lin(c.source, &index);
    EXPECT_EQ(index, c.code) << c.source;
  }
  std::int16_t deg = 0;
  by_name(QORfind_ang_unit, "deg", &deg);
  // Counted from 0, so this is the third row of the angular file.
  EXPECT_EQ(deg, 2) << "the geographic design unit is angular row 2";
  std::int16_t sq_m = -1, m3 = -1;
  by_name(QORfind_area_unit, "sq_m", &sq_m);
  by_name(QORfind_vol_unit, "m3", &m3);
  EXPECT_EQ(sq_m, 0);
  EXPECT_EQ(m3, 0);
}

TEST(ShippedUnits, FactorsAreTheDoublesNearestTheirDefinitions) {
  uom_rec rec = load_shipped();
  live_units live(&rec);
  constexpr double pi = std::numbers::pi;
  constexpr struct {
    const char* source;
    double factor;  // each expression is one correctly rounded operation on exact values
  } linear[] = {
      {"m", 1.0},        {"cm", 0.01},           {"mm", 0.001},    {"km", 1000.0},
      {"ft", 0.3048},    {"in", 0.0254},         {"yd", 0.9144},   {"mi", 1609.344},
      {"nm", 1852.0},    {"kf", 304.8},          {"ch", 20.1168},  {"lk", 0.201168},
      {"rd", 5.0292},    {"sf", 1200.0 / 3937.0}, {"si", 100.0 / 3937.0},
      {"sk", 1200000.0 / 3937.0}, {"smi", 6336000.0 / 3937.0}, {"sch", 79200.0 / 3937.0},
  };
  // Compared exactly: the decimal text in the file must read back as the very double that the
  // division gives.
  for (const auto& c : linear) EXPECT_EQ(lin(c.source), c.factor) << c.source;
  // pi/180 and pi/200 as doubles happen to be the doubles nearest the exact
  // quotients; the others are checked to one unit in the last place.
  EXPECT_EQ(by_name(QORfind_ang_unit, "deg"), pi / 180.0);
  EXPECT_EQ(by_name(QORfind_ang_unit, "rad"), 1.0);
  // pi/200 is about 0.0157, just above 2^-6, where neighbouring doubles are 2^-58 or 3.5e-18
  // apart. The tolerance of 4e-18 lets in one such step and not two.
  EXPECT_NEAR(by_name(QORfind_ang_unit, "grad"), pi / 200.0, 4e-18);
  EXPECT_NEAR(by_name(QORfind_ang_unit, "min"), pi / 10800.0, 6e-20);
  EXPECT_NEAR(by_name(QORfind_ang_unit, "sec"), pi / 648000.0, 1e-21);
  EXPECT_NEAR(by_name(QORfind_ang_unit, "mil"), 2.0 * pi / 6400.0, 2e-19);
  EXPECT_EQ(by_name(QORfind_area_unit, "acre"), 4046.8564224);
  EXPECT_EQ(by_name(QORfind_area_unit, "ha"), 10000.0);
  EXPECT_EQ(by_name(QORfind_vol_unit, "l"), 0.001);
}

// Ties the area and volume files to the linear one: a factor corrected in one file and not in the
// others shows up here.
TEST(ShippedUnits, AreaAndVolumeRowsMatchTheirLinearUnits) {
  uom_rec rec = load_shipped();
  live_units live(&rec);
  constexpr struct {
    const char* source;  // linear unit
    const char* area;
    const char* vol;     // "" when the volume table has no row for it
  } cases[] = {
      {"m", "sq_m", "m3"},   {"mm", "sq_mm", "mm3"}, {"cm", "sq_cm", "cm3"},
      {"km", "sq_km", "km3"}, {"in", "sq_in", "in3"}, {"ft", "sq_ft", "ft3"},
      {"yd", "sq_yd", "yd3"}, {"mi", "sq_mi", "mi3"}, {"sf", "sq_sf", "sf3"},
      {"ch", "sq_ch", ""},    {"nm", "sq_nm", ""},    {"smi", "sq_smi", ""},
  };
  for (const auto& c : cases) {
    const double f = lin(c.source);
    // The tolerance is relative, a little over 2^-52, because the linear factor and its square are
    // both rounded.
    EXPECT_NEAR(by_name(QORfind_area_unit, c.area), f * f, f * f * 2.3e-16) << c.area;
    if (*c.vol) {
      EXPECT_NEAR(by_name(QORfind_vol_unit, c.vol), f * f * f, f * f * f * 3.4e-16) << c.vol;
    }
  }
  // An acre is 43560 square feet, here of the US survey foot, while the acre-foot below uses the
  // international foot.
  EXPECT_NEAR(by_name(QORfind_area_unit, "us_acre"), 43560.0 * lin("sf") * lin("sf"), 1e-11);
  EXPECT_NEAR(by_name(QORfind_vol_unit, "acre_ft"), 4046.8564224 * 0.3048, 1e-12);
}

TEST(ShippedUnits, LoadFromTheConfigurationFolderOfQordir) {
  // The tests run with QORDIR set to the repository's installation folder.
  uom_rec rec{};
  qor_status st = 0;
  QORload_uom_tables(&rec, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS) << QORuom_load_error();
  // A lower bound, so that units can be added after the eleven with fixed codes.
  EXPECT_GE(rec.lin_count, 11);
  EXPECT_STREQ(rec.lin[0].name, "m");
  EXPECT_STREQ(rec.ang[2].name, "deg");
}

TEST(ShippedUnits, WithoutQordirNothingIsLoaded) {
  const char* old = std::getenv("QORDIR");
  // Copied into a string because the text getenv points to may not outlast the change to the
  // environment.
  const std::string saved = old ? old : "";
  unsetenv("QORDIR");
  uom_rec rec{};
  // A mark that would be lost if the loader cleared the record before finding the folder.
  rec.lin_count = 3;
  qor_status st = 0;
  QORload_uom_tables(&rec, &st);
  // Put back before the checks, and just when it was set, so that an unset variable stays unset.
  if (old) setenv("QORDIR", saved.c_str(), 1);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  EXPECT_EQ(rec.lin_count, 3);
}

// ---- the loader ----------------------------------------------------------

class UnitFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes running side by side out of each other's
    // files.
    dir = fs::temp_directory_path() /
          ("qor_uom_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Also lets a test call SetUp again inside a loop: files changed by the previous case go, and
    // the valid ones come back.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The tests count on these sizes: two linear rows, three angular, one area and one volume.
    write("uom_lin", "m 1\nft 0.3048\n");
    write("uom_ang", "rad 1\ngrad 0.015707963267948967\ndeg 0.017453292519943295\n");
    write("uom_area", "sq_m 1\n");
    write("uom_vol", "m3 1\n");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Replaces the file's content. Binary mode keeps CR, LF and NUL bytes as given, and the
  // temporary stream is closed at the end of the statement, so a load that follows sees the full
  // text.
  void write(const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // Makes n valid rows, "u0 1", "u1 2" and so on. Factors start at 1 because a row with factor 0
  // would be skipped.
  static std::string rows(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "u" + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
    return s;
  }
  // Does not clear the record, so a test can put marks in it first or load twice into the same
  // one.
  qor_status load(uom_rec* rec) {
    qor_status st = 0;
    QORload_uom_tables_from(dir.c_str(), rec, &st);
    return st;
  }
  fs::path dir;
};

// A line that is not a unit is skipped with a "file:line" notice; the rows
// around it load and the status stays success.
TEST_F(UnitFiles, BadLinesAreSkippedWithAFileAndLineNotice) {
  struct bad_case {
    const char* source;
    const char* file;
    std::string text;
    int rows;            // rows loaded into that file's table
    const char* where;   // expected "<file>:<line>" notice
  };
  // The long line is 3 + 252 = 255 characters, one over the limit, and the 16-character name is
  // one over as well. The NUL case passes its length, 16, because a plain literal would end at the
  // NUL.
  const bad_case cases[] = {
      {"name without factor", "uom_lin", "m 1\nft\nyd 0.9144\n", 2, "uom_lin:2"},
      {"factor not a number", "uom_lin", "ft abc\nm 1\n", 1, "uom_lin:1"},
      {"zero factor", "uom_area", "sq_m 0\nha 10000\n", 1, "uom_area:1"},
      {"negative factor", "uom_vol", "m3 1\nl -0.001\n", 1, "uom_vol:2"},
      {"nan factor", "uom_lin", "m nan\n", 0, "uom_lin:1"},
      {"infinite factor", "uom_lin", "m inf\nft 0.3048\n", 1, "uom_lin:1"},
      {"factor beyond a double", "uom_lin", "m 1e999\n", 0, "uom_lin:1"},
      {"name of 16 characters", "uom_lin", "abcdefghijklmnop 1\nm 1\n", 1, "uom_lin:1"},
      {"line of 255 characters", "uom_lin", "m 1" + std::string(252, ' ') + "\nft 0.3048\n", 1,
       "uom_lin:1"},
      {"NUL inside a line", "uom_lin", std::string("m 1\0x\nft 0.3048\n", 16), 1, "uom_lin:1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // The cases write to different files, so the file spoiled by the last one has to be made valid
    // again.
    SetUp();
    write(c.file, c.text);
    uom_rec rec{};
    EXPECT_EQ(load(&rec), QOR_S_SUCCESS);
    const std::string file = c.file;
    // No case touches the angular file, so three tables are enough here and the angular count can
    // be checked apart.
    const std::int32_t count = file == "uom_lin"    ? rec.lin_count
                               : file == "uom_area" ? rec.area_count
                                                    : rec.vol_count;
    EXPECT_EQ(count, c.rows);
    EXPECT_EQ(rec.ang_count, 3) << "the other tables load";
    const std::string notices = QORuom_load_error();
    EXPECT_NE(notices.find(std::string(c.where) + ": "), std::string::npos) << notices;
  }
}

// As "%s %lf": text after the factor is not looked at, and a name given
// twice is a row like any other (a lookup by name finds the first).
TEST_F(UnitFiles, TrailingTextAndRepeatedNamesLoadAsRows) {
  write("uom_lin", "m 1\nft 0.3048 feet\nm 2\nyd 0.9144x\n");
  uom_rec rec{};
  ASSERT_EQ(load(&rec), QOR_S_SUCCESS);
  ASSERT_EQ(rec.lin_count, 4);
  EXPECT_EQ(rec.lin[1].factor, 0.3048);
  EXPECT_EQ(rec.lin[3].factor, 0.9144);
  // Neither the trailing text nor the second "m" is worth a notice, unlike the skipped lines
  // above.
  EXPECT_EQ(std::string(QORuom_load_error()), "");
  live_units live(&rec);
  std::int16_t index = 0;
  EXPECT_EQ(lin("m", &index), 1.0);
  EXPECT_EQ(index, 1);
}

// A linear file of 45 lines loads 40 rows and answers the table's warning;
// the lines after the 40th are not read.
TEST_F(UnitFiles, FortyFiveLinearLinesLoadFortyRows) {
  write("uom_lin", rows(45));
  uom_rec rec{};
  EXPECT_EQ(load(&rec), QOR_W_UOM_LIN_FULL);
  ASSERT_EQ(rec.lin_count, 40);
  EXPECT_STREQ(rec.lin[39].name, "u39");
  EXPECT_EQ(rec.ang_count, 3);
  EXPECT_EQ(rec.area_count, 1);
  EXPECT_EQ(rec.vol_count, 1);
  // Skipped lines do not count as rows.
  write("uom_lin", "bad\n" + rows(40));
  EXPECT_EQ(load(&rec), QOR_W_UOM_LIN_FULL);
  EXPECT_EQ(rec.lin_count, 40);
  EXPECT_STREQ(rec.lin[0].name, "u0");
}

// A file that cannot be opened is skipped: its table stays as it was, the
// other files load, and the status is the last failure or warning met.
TEST_F(UnitFiles, MissingFileIsSkipped) {
  fs::remove(dir / "uom_area");
  uom_rec rec{};
  // Seven rows that no file holds, to tell a table left alone from one emptied or loaded.
  rec.area_count = 7;
  std::strcpy(rec.area[0].name, "kept");
  EXPECT_EQ(load(&rec), QOR_E_UOM_OPEN);
  EXPECT_EQ(rec.area_count, 7);
  EXPECT_STREQ(rec.area[0].name, "kept");
  EXPECT_EQ(rec.lin_count, 2);
  EXPECT_EQ(rec.ang_count, 3);
  EXPECT_EQ(rec.vol_count, 1);
  EXPECT_NE(std::string(QORuom_load_error()).find("uom_area: cannot open"), std::string::npos);
  // A warning after the failure is the last met; a failure after a warning too.
  write("uom_vol", rows(20));
  EXPECT_EQ(load(&rec), QOR_W_UOM_VOL_FULL);
  write("uom_vol", "m3 1\n");
  write("uom_lin", rows(40));
  EXPECT_EQ(load(&rec), QOR_E_UOM_OPEN);
  EXPECT_EQ(rec.lin_count, 40);
}

// The warning comes when the table is filled exactly, even though no row was left out, so it does
// not by itself mean that units were lost.
TEST_F(UnitFiles, FullTablesLoadWithTheirWarning) {
  constexpr struct {
    const char* source;
    int rows;
    qor_status status;
  } cases[] = {
      {"uom_lin", 40, QOR_W_UOM_LIN_FULL},
      {"uom_ang", 30, QOR_W_UOM_ANG_FULL},
      {"uom_area", 20, QOR_W_UOM_AREA_FULL},
      {"uom_vol", 20, QOR_W_UOM_VOL_FULL},
  };
  for (const auto& c : cases) {
    SetUp();
    write(c.source, rows(c.rows));
    uom_rec rec{};
    EXPECT_EQ(load(&rec), c.status) << c.source;
    // A warning still counts as success for qor_ok, so a caller that checks just that goes on with
    // the full table.
    EXPECT_TRUE(qor_ok(c.status) && qor_warning(c.status));
    const std::int32_t counts[] = {rec.lin_count, rec.ang_count, rec.area_count, rec.vol_count};
    // The other tables hold three rows at most, so the largest count belongs to the file under
    // test.
    EXPECT_EQ(*std::max_element(std::begin(counts), std::end(counts)), c.rows) << c.source;
  }
}

TEST_F(UnitFiles, CommentsBlankLinesCrLfAndSignedFactorsAreRead) {
  // Six lines, three of them units. The comment, the empty line and the line of blanks give
  // neither a row nor a notice; tabs, leading blanks, a plus sign and CR LF are accepted.
  write("uom_lin", "# linear\r\n\r\n  m\t1\r\nft +0.3048   \r\n   \nsf 0.3048006096012192");
  uom_rec rec{};
  ASSERT_EQ(load(&rec), QOR_S_SUCCESS) << QORuom_load_error();
  ASSERT_EQ(rec.lin_count, 3);
  EXPECT_STREQ(rec.lin[1].name, "ft");
  EXPECT_EQ(rec.lin[1].factor, 0.3048);
  EXPECT_STREQ(rec.lin[2].name, "sf");  // last line without end of line
  EXPECT_EQ(rec.lin[2].factor, 1200.0 / 3937.0);
  EXPECT_EQ(std::string(QORuom_load_error()), "");
}

TEST_F(UnitFiles, LongestLineAndNameAreAccepted) {
  // 17 + 237 = 254 characters, and a name of 15, which leaves one of the row's 16 bytes for the
  // terminator.
  write("uom_lin", "abcdefghijklmno 1" + std::string(237, ' ') + "\n");  // 254 characters
  uom_rec rec{};
  ASSERT_EQ(load(&rec), QOR_S_SUCCESS) << QORuom_load_error();
  EXPECT_STREQ(rec.lin[0].name, "abcdefghijklmno");
}

// ---- lookups ---------------------------------------------------------------------

TEST(UnitLookup, IndicesAndNamesAtTheEdgesOfEachTable) {
  uom_rec rec{};
  rec.lin_count = 2;
  std::strcpy(rec.lin[0].name, "m");
  rec.lin[0].factor = 1.0;
  std::strcpy(rec.lin[1].name, "ft");
  rec.lin[1].factor = 0.3048;
  std::strcpy(rec.lin[2].name, "ghost");  // beyond the count: never found
  rec.lin[2].factor = 9.0;
  rec.ang_count = 1;
  std::strcpy(rec.ang[0].name, "deg");
  rec.ang[0].factor = 0.017453292519943295;
  rec.area_count = 1;
  std::strcpy(rec.area[0].name, "sq_m");
  rec.area[0].factor = 1.0;
  rec.vol_count = 1;
  std::strcpy(rec.vol[0].name, "m3");
  rec.vol[0].factor = 1.0;
  live_units live(&rec);

  using find_fn = void (*)(std::int16_t, std::int16_t*, char*, double*, qor_status*);
  struct index_case {
    const char* source;
    find_fn find;
    std::int16_t index;
    const char* name;  // nullptr: refused
  };
  const index_case by_index[] = {
      {"linear 0 (codes start at 1)", QORfind_lin_unit, 0, nullptr},
      {"linear 1", QORfind_lin_unit, 1, "m"},
      {"linear count", QORfind_lin_unit, 2, "ft"},
      {"linear above count", QORfind_lin_unit, 3, nullptr},
      {"linear negative", QORfind_lin_unit, -1, nullptr},
      {"angular 0", QORfind_ang_unit, 0, "deg"},
      {"angular equal to count", QORfind_ang_unit, 1, nullptr},
      {"area equal to count", QORfind_area_unit, 1, nullptr},
      {"volume 0", QORfind_vol_unit, 0, "m3"},
      {"volume equal to count", QORfind_vol_unit, 1, nullptr},
  };
  for (const auto& c : by_index) {
    std::int16_t index = c.index;
    // Marks in the name and factor show that a refused lookup writes neither.
    char name[UOM_NAME_SIZE] = "untouched";
    double factor = -1.0;
    qor_status st = 0;
    c.find(UOM_BY_INDEX, &index, name, &factor, &st);
    if (c.name) {
      EXPECT_EQ(st, QOR_S_SUCCESS) << c.source;
      EXPECT_STREQ(name, c.name) << c.source;
    } else {
      EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << c.source;
      EXPECT_STREQ(name, "untouched") << c.source;
      EXPECT_EQ(factor, -1.0) << c.source;
    }
  }

  struct name_case {
    const char* source;
    find_fn find;
    const char* name;
    std::int16_t index;  // -1: refused
  };
  const name_case by_name_cases[] = {
      {"exact", QORfind_lin_unit, "ft", 2},
      {"other letter case", QORfind_lin_unit, "FT", -1},
      {"prefix of a name", QORfind_lin_unit, "f", -1},
      {"row beyond the count", QORfind_lin_unit, "ghost", -1},
      {"angular name in the linear table", QORfind_lin_unit, "deg", -1},
      {"angular", QORfind_ang_unit, "deg", 0},
      {"area", QORfind_area_unit, "sq_m", 0},
      {"volume", QORfind_vol_unit, "m3", 0},
      {"empty", QORfind_vol_unit, "", -1},
  };
  for (const auto& c : by_name_cases) {
    // A value that is no valid index and differs from the -1 that marks refusals in the table, so
    // an index written on refusal would show.
    std::int16_t index = -7;
    char name[UOM_NAME_SIZE];
    std::strcpy(name, c.name);
    double factor = -1.0;
    qor_status st = 0;
    c.find(UOM_BY_NAME, &index, name, &factor, &st);
    if (c.index >= 0) {
      EXPECT_EQ(st, QOR_S_SUCCESS) << c.source;
      EXPECT_EQ(index, c.index) << c.source;
    } else {
      EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << c.source;
      EXPECT_EQ(index, -7) << c.source;
      EXPECT_EQ(factor, -1.0) << c.source;
    }
  }
}

// Names are compared and returned within 15 characters. The row without a terminator is found by
// its first 15 and handed back cut to 15, while a name of 17 is refused although its start
// matches.
TEST(UnitLookup, LongNamesAndMissingTablesAreRefused) {
  uom_rec rec{};
  rec.lin_count = 1;
  std::memcpy(rec.lin[0].name, "abcdefghijklmnop", 16);  // no terminator in the row
  rec.lin[0].factor = 1.0;
  live_units live(&rec);
  std::int16_t index = 0;
  double factor = 0.0;
  qor_status st = 0;
  char longer[] = "abcdefghijklmnopq";
  QORfind_lin_unit(UOM_BY_NAME, &index, longer, &factor, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  char fifteen[] = "abcdefghijklmno";  // the row's first 15 characters
  QORfind_lin_unit(UOM_BY_NAME, &index, fifteen, &factor, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  char out[UOM_NAME_SIZE];
  index = 1;
  QORfind_lin_unit(UOM_BY_INDEX, &index, out, &factor, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(out, "abcdefghijklmno");

  // With no live record the lookup must refuse rather than read through the null pointer. This
  // object goes before the one above, so the original pointer is back at the end.
  live_units none(nullptr);
  char m[] = "m";
  QORfind_lin_unit(UOM_BY_NAME, &index, m, &factor, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

TEST(UnitRounding, HalfAwayFromZeroAfterTruncation) {
  constexpr struct {
    const char* source;
    double x;
    long rounded;
  } cases[] = {
      {"half up", 2.5, 3}, {"below half", 2.4999, 2}, {"negative half", -2.5, -3},
      {"negative below half", -2.4999, -2}, {"zero", 0.0, 0}, {"negative zero", -0.0, 0},
      {"large", 4294966239.5, 4294966240},
      {"just below a half, where adding 0.5 rounds up", 0.49999999999999994, 0},
      {"just below minus a half", -0.49999999999999994, 0},
      {"beyond 2^52, where the sum rounds to even", 4503599627370497.0, 4503599627370497},
  };
  // The cast to long compares whole numbers, so -0.0 counts as 0; the large cases need a 64-bit
  // long.
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<long>(QORround_half_away(c.x)), c.rounded) << c.source;
}

}  // namespace
