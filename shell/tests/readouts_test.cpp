// The readouts on data points against PROJ and GeographicLib
// (tools/refdata/commands.sh), their fields, the key-ins run inside them,
// arriving commands, failures and the paper-unit text.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qor/status_dgn.h"
#include "shell/tests/command_fixture.h"

using namespace cmdtest;

namespace {

class Readouts : public Commands {
 protected:
  // The design point of a primary easting and northing (100 UORs a metre).
  static std::string point_at(double e, double n) {
    // Rounds instead of cutting: a product such as 412345.67 * 100 may fall just below the whole
    // number, and a cast alone would then lose a unit.
    return point_line(static_cast<std::int32_t>(std::lround(e * kUorPerM)),
                      static_cast<std::int32_t>(std::lround(n * kUorPerM)));
  }
};

// Describes one readout together with the reference rows it is held to, so that a single loop can
// test spaces whose texts differ in order, length and precision.
struct space_case {
  const char* ref;      // reference rows
  std::int32_t number;  // the readout
  const char* units;    // its units line
  // Text value k is compared with out[order[k]], and -1 ends the list. {1, 0, -1} means the text
  // gives latitude then longitude while the reference row has longitude first.
  int order[3];         // reference value of each text value
  double tol;           // text value units
};

// Latitude is written first (geo_order 0); heights are not shown. The
// tolerances are half a unit of the text's last decimal (9 for degrees, 4
// for metres) and the rounding of the recorded value.
constexpr double kDegTol = 5e-10 + 1e-12, kMetreTol = 5e-5 + 1e-6;
// The geocentric spaces show three values in reference order; the others show two.
constexpr space_case kSpaces[] = {
    {"ll", CMD_READOUT_LL, "Units: Latitude, Longitude (deg)", {1, 0, -1}, kDegTol},
    {"xyz", CMD_READOUT_XYZ, "Units: Geocentric X, Y, Z (m)", {0, 1, 2}, kMetreTol},
    {"sll", CMD_READOUT_SLL, "Units: Secondary Latitude, Longitude (deg)", {1, 0, -1}, kDegTol},
    {"sen", CMD_READOUT_SEN, "Units: Secondary Easting, Northing (m)", {0, 1, -1}, kMetreTol},
    {"sxyz", CMD_READOUT_SXYZ, "Units: Secondary Geocentric X, Y, Z (m)", {0, 1, 2}, kMetreTol},
};

// Runs each readout once over all its reference points, ended by a reset, and compares the shown
// lines with the rows in order.
TEST_F(Readouts, EverySpaceAgainstProj) {
  for (const auto& c : kSpaces) {
    SCOPED_TRACE(c.ref);
    // Clears the lines of the previous space; otherwise results() and the front() of a field would
    // mix readouts.
    fake_host_reset();
    ASSERT_TRUE(fake_host_open_design(kDesign));
    const auto rows = reference(c.ref);
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(point_at(r.in[0], r.in[1]));
    lines.push_back(":reset");
    EXPECT_EQ(run_command(c.number, lines), INPUT_RESET);
    const auto shown = results();
    // One line a point is required before the loop below pairs lines and rows by index.
    ASSERT_EQ(shown.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto v = numbers(shown[i]);
      for (int k = 0; k < 3 && c.order[k] >= 0; ++k)
        EXPECT_NEAR(v.at(k), rows[i].out[c.order[k]], c.tol) << shown[i];
    }
    EXPECT_EQ(field_lines(3).front(), c.units);
    EXPECT_EQ(field_lines(4).front(), "Enter a data point");
    // The fields it used are cleared at the end; field 6 is not touched.
    EXPECT_EQ(fake_host_field(1), "");
    EXPECT_EQ(fake_host_field(3), "");
    EXPECT_EQ(fake_host_field(4), "");
    EXPECT_TRUE(field_lines(6).empty());
  }
}

TEST_F(Readouts, EastingNorthingIsTheDesignMapping) {
  EXPECT_EQ(run_command(CMD_READOUT_EN, {point_line(41234567, 432198765), ":reset"}),
            INPUT_RESET);
  // The northing 432198765 divided by 100 is 4321987.65. No projection takes part, so the text is
  // compared exactly.
  EXPECT_EQ(results(), std::vector<std::string>{"412345.6700, 4321987.6500"});
  EXPECT_EQ(field_lines(3).front(), "Units: Easting, Northing (m)");
}

TEST_F(Readouts, ScaleFactorsAgainstProj) {
  const auto row = reference("scales").front();  // h k s
  EXPECT_EQ(run_command(CMD_READOUT_SCALE_FACTORS, {point_at(412345.67, 4321987.65), ":reset"}),
            INPUT_RESET);
  const auto shown = results();
  ASSERT_EQ(shown.size(), 1u);
  double k = 0, h = 0, s = 0;
  // sscanf gives 3 only if the labels match as well. The text puts k before h while the reference
  // row starts with h, so k is compared with out[1] and h with out[0].
  ASSERT_EQ(std::sscanf(shown[0].c_str(), "k = %lf, h = %lf, s = %lf", &k, &h, &s), 3) << shown[0];
  // Six decimals against proj -V's eight.
  EXPECT_NEAR(k, row.out[1], 5e-7 + 5e-9);
  EXPECT_NEAR(h, row.out[0], 5e-7 + 5e-9);
  EXPECT_NEAR(s, row.out[2], 5e-7 + 5e-9);
  EXPECT_EQ(field_lines(3).front(), text_of(QOR_T_SCALE_TITLE));
}

TEST_F(Readouts, GeodesicTwoPointCycleAgainstGeodSolve) {
  const auto rows = reference("geodesic");  // azi1 azi2 s12
  // Two pairs. The end of the first is entered again as the start of the second, because the
  // readout begins a new pair after each result and does not chain from the last point.
  const std::vector<std::string> pts = {point_at(500000, 4500000), point_at(412345.67, 4321987.65),
                                        point_at(412345.67, 4321987.65),
                                        point_at(612000.01, 3987654.32)};
  std::vector<std::string> lines = pts;
  lines.push_back(":reset");
  EXPECT_EQ(run_command(CMD_READOUT_GEODESIC, lines), INPUT_RESET);
  const auto shown = results();
  ASSERT_EQ(shown.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto v = numbers(shown[i]);
    ASSERT_EQ(v.size(), 3u) << shown[i];
    EXPECT_NEAR(v[0], rows[i].out[2], kMetreTol);
    // The reference azimuths can be negative and the second one points onward, while the readout
    // gives 0 to 360 and looks back. An azi1 of -150 becomes 210, and an azi2 of 30 becomes a back
    // azimuth of 210.
    double az1 = rows[i].out[0], back = rows[i].out[1] + 180.0;
    if (az1 < 0) az1 += 360.0;
    if (back >= 360.0) back -= 360.0;
    EXPECT_NEAR(v[1], az1, 5e-8 + 1e-12) << shown[i];  // 7 decimals
    EXPECT_NEAR(v[2], back, 5e-8 + 1e-12) << shown[i];
    // The numbers were compared without their units, so the unit words are checked separately.
    EXPECT_NE(shown[i].find(" m, "), std::string::npos);
    EXPECT_NE(shown[i].find(" deg, "), std::string::npos);
  }
  // Prompts: first, second, first, second, first; field 1 cleared after
  // each first point.
  const std::vector<std::string> prompts = {"Enter a data point", "Enter the second point",
                                            "Enter a data point", "Enter the second point",
                                            "Enter a data point", ""};
  EXPECT_EQ(field_lines(4), prompts);
  // There is no blank ahead of the first result: the field was still empty at the first point of
  // the first pair, and the host records changes only. The last blank is the clearing at the end.
  const std::vector<std::string> f1 = {shown[0], "", shown[1], ""};
  EXPECT_EQ(field_lines(1), f1);
  EXPECT_EQ(field_lines(3).front(), "Geodesic: distance, azimuth, back azimuth");
}

TEST_F(Readouts, CoincidentPointsGiveTheDistanceAlone) {
  EXPECT_EQ(run_command(CMD_READOUT_GEODESIC,
                        {point_line(100, 200), point_line(100, 200), ":reset"}),
            INPUT_RESET);
  // Between equal points no direction is defined, so the text ends after the distance instead of
  // showing an arbitrary azimuth.
  EXPECT_EQ(results(), std::vector<std::string>{"0.0000 m"});
}

// The new-design hook runs inside a wait (":design"): the tests use it to
// change the live records between two points.
cs_rec* g_prim = nullptr;
// The hook functions take no arguments, so they reach the fixture's records through these
// pointers. A test must set the pointer its hook uses before the input is run.
dt_rec* g_dt = nullptr;
int break_datum() {
  g_dt->model = 10;  // no such model: the secondary conversion fails
  return 0;
}
// Takes the secondary record away while a readout is running, which a check made only at the start
// would miss.
int release_secondary() {
  QORsecondary = nullptr;
  return 0;
}
// Spoils the primary record while leaving it in place, so the failure arises in the conversion and
// not in the check for a live record.
int damage_primary() {
  g_prim->proj_alg = 7;  // no projection functions: design to geographic fails
  return 0;
}
int restore_primary() {
  g_prim->proj_alg = CS_TYPE_UTM;
  return 0;
}

TEST_F(Readouts, FailedPointClearsTheResultField) {
  g_dt = &dt_;
  host_set_new_design_handler(break_datum);
  // The first point converts, ":design" runs the hook, and the same point then fails. With equal
  // coordinates only the changed datum can explain the difference.
  EXPECT_EQ(run_command(CMD_READOUT_SLL, {point_line(50000000, 450000000), ":design " + kDesign,
                                          point_line(50000000, 450000000), ":reset"}),
            INPUT_RESET);
  const auto f1 = field_lines(1);
  ASSERT_GE(f1.size(), 2u);
  EXPECT_FALSE(f1[0].empty());
  EXPECT_EQ(f1[1], "");  // the first point's value does not stand beside the failure
  // The message is still there after the reset because the readout does not clear field 6 when it
  // ends.
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_NOT_APPLICABLE));
}

TEST_F(Readouts, ReleasedRecordIsRefusedPerPoint) {
  host_set_new_design_handler(release_secondary);
  // The refusal applies to the point, not to the command: the readout keeps waiting and ends with
  // the reset.
  EXPECT_EQ(run_command(CMD_READOUT_SXYZ, {point_line(50000000, 450000000), ":design " + kDesign,
                                           point_line(50000000, 450000000), ":reset"}),
            INPUT_RESET);
  EXPECT_EQ(results().size(), 1u);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_NO_LIVE_DEFINITION));
  // Missing at the start: refused before any prompt.
  fake_host_reset();
  QORprimary = nullptr;
  // A data point is waiting, but the command returns before it asks for one.
  EXPECT_EQ(run_command(CMD_READOUT_LL, {":point 1 2"}), CMD_DONE);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_NO_LIVE_DEFINITION));
  EXPECT_TRUE(field_lines(4).empty());
}

TEST_F(Readouts, ResultTooLongForTheFieldIsReportedNotDropped) {
  // Three numbers with sixteen decimals each need more than 50 characters for the decimals and
  // points alone.
  prim_.fmt.xyz_prec = 16;
  EXPECT_EQ(run_command(CMD_READOUT_XYZ, {point_line(50000000, 450000000), ":reset"}),
            INPUT_RESET);
  // Nothing is shown in place of the result, so a cut number cannot be taken for a whole one.
  EXPECT_TRUE(results().empty());
  EXPECT_EQ(fake_host_field(6), "The result is too long for the message field");
}

TEST_F(Readouts, GeodesicPointThatFailsIsAskedForAgain) {
  g_prim = &prim_;
  host_set_new_design_handler(damage_primary);
  // The hook runs after the first point of the pair was accepted, so only the second conversion
  // meets the damaged record.
  EXPECT_EQ(run_command(CMD_READOUT_GEODESIC,
                        {point_line(50000000, 450000000), ":design " + kDesign,
                         point_line(41234567, 432198765), ":reset"}),
            INPUT_RESET);
  // The second point failed: no result, and it is still the second point.
  EXPECT_TRUE(results().empty());
  EXPECT_NE(fake_host_field(6), "");
  const auto prompts = field_lines(4);
  ASSERT_GE(prompts.size(), 2u);
  EXPECT_EQ(prompts[1], "Enter the second point");
  // The three entries are the first prompt, the second prompt and the final blank. Asking again
  // adds none, since the text of the field does not change.
  EXPECT_EQ(prompts.size(), 3u);  // second point asked for until the reset cleared it
}

TEST_F(Readouts, KeyInDuringTheReadoutIsReadOutNotPlaced) {
  const auto key = reference("key_ll").front();  // E N of ll=40.5,-92.75
  // The position typed inside the readout is converted and then treated like a point picked in the
  // design: the result is its easting and northing.
  EXPECT_EQ(run_command(CMD_READOUT_EN, {"ll=40.5, -92.75", ":reset"}), INPUT_RESET);
  const auto shown = results();
  ASSERT_EQ(shown.size(), 1u);
  const auto v = numbers(shown[0]);
  EXPECT_NEAR(v[0], key.out[0], 0.006);  // within the rounding to a UOR
  EXPECT_NEAR(v[1], key.out[1], 0.006);
  // Neither a queued record nor a "point:" line may appear; either would mean that the point had
  // also gone to the host as input.
  EXPECT_TRUE(fake_host_queued().empty());
  for (const auto& l : fake_host_lines()) EXPECT_EQ(l.rfind("point:", 0), std::string::npos) << l;
  const auto calls = fake_host_calls();
  // The key-in's own command is still closed, although its point stays inside the readout.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "host_end_command QOR132"), calls.end());
}

TEST_F(Readouts, ResetAtAKeyInPromptShowsTheUnitsLineAgain) {
  // Two resets are needed: the first ends only the prompt of the key-in, the second ends the
  // readout.
  EXPECT_EQ(run_command(CMD_READOUT_EN, {"ll=", ":reset", ":reset"}), INPUT_RESET);
  // The key-in clears field 3 when it ends, so the readout has to write its units line again
  // before it waits for the next point.
  const std::vector<std::string> f3 = {"Units: Easting, Northing (m)", "",
                                       "Units: Easting, Northing (m)", ""};
  EXPECT_EQ(field_lines(3), f3);
  // The key-in's prompt directly replaces the readout's. The blank after it is the key-in clearing
  // up before the readout asks again.
  const std::vector<std::string> f4 = {"Enter a data point",
                                       "Enter Latitude, Longitude (deg), Height (m)", "",
                                       "Enter a data point", ""};
  EXPECT_EQ(field_lines(4), f4);
}

TEST_F(Readouts, ArrivingCommandEndsTheReadoutAndIsHandedBack) {
  command_rec caller{};
  qor_status st = 0;
  char cfg[QOR_PATH_MAX];
  QORget_cfg_dir(cfg, &st);
  // With the table loaded, the typed words are recognised as a command; the readout would
  // otherwise take them as plain text.
  ASSERT_EQ(host_load_command_table((std::string(cfg) + "qorcmds.rsc").c_str()), 0);
  EXPECT_EQ(run_command(CMD_READOUT_LL, {"qor readout en  now"}, &caller), INPUT_COMMAND);
  EXPECT_EQ(caller.number, CMD_READOUT_EN);
  // The words of the command and the blanks after them are removed, so only its argument reaches
  // the caller.
  EXPECT_STREQ(caller.text, "now");
  // A command at the prompt of a key-in inside the readout also ends it.
  EXPECT_EQ(run_command(CMD_READOUT_EN, {"sll=", "qor readout xyz"}, &caller), INPUT_COMMAND);
  // The command passes through two levels, from the key-in's prompt to the readout and from there
  // to the caller.
  EXPECT_EQ(caller.number, CMD_READOUT_XYZ);
  EXPECT_EQ(fake_host_field(3), "");
  EXPECT_EQ(fake_host_field(4), "");
}

TEST_F(Readouts, TypedTextThatIsNoKeyInIsIgnored) {
  EXPECT_EQ(run_command(CMD_READOUT_LL, {"hello", point_line(50000000, 450000000), ":reset"}),
            INPUT_RESET);
  // The one result belongs to the point after "hello": the text neither ends the wait nor puts a
  // message in field 6.
  EXPECT_EQ(results().size(), 1u);
  EXPECT_TRUE(field_lines(6).empty());
}

TEST_F(Readouts, ZIsReadOnlyInAThreeDimensionalDesign) {
  ASSERT_TRUE(fake_host_open_design(std::string(QOR_TEST_SOURCE_DIR) +
                                    "/../platform/host/tests/data/seed_3d.dgn"));
  // Turns the third value on for both runs, so that they differ only in the 3-D flag.
  prim_.fmt.dsply_hgt = 1;
  prim_.dgn_hdr_info.is_3d = 1;
  EXPECT_EQ(run_command(CMD_READOUT_EN, {":point 50000000 450000000 1234", ":reset"}),
            INPUT_RESET);
  prim_.dgn_hdr_info.is_3d = 0;
  EXPECT_EQ(run_command(CMD_READOUT_EN, {":point 50000000 450000000 1234", ":reset"}),
            INPUT_RESET);
  // The same point with Z 1234 gives 12.34 m when the design counts as 3-D and 0 when it does not.
  // The height still appears in the second line, as a zero.
  const std::vector<std::string> want = {"500000.0000, 4500000.0000, 12.340",
                                         "500000.0000, 4500000.0000, 0.000"};
  EXPECT_EQ(results(), want);
}

// ---- master units -----------------------------------------------------------------

TEST_F(Readouts, PaperUnitReadoutInMasterUnits) {
  // The sample design file: 1000 sub-units per metre, 10 UORs per sub-unit.
  EXPECT_EQ(run_command(CMD_READOUT_PU, {point_line(15000, -20000), ":reset"}), INPUT_RESET);
  // A master unit is 1000 * 10 = 10000 UORs, so 15000 gives 1.5 and -20000 gives -2.
  EXPECT_EQ(results(), std::vector<std::string>{"1.500000,-2.000000"});
  EXPECT_EQ(field_lines(3).front(), "Units: Paper X, Y (m)");
}

TEST(MasterUnits, WorkingUnitsThatCannotBeReadAreRefused) {
  namespace fs = std::filesystem;
  // The process number keeps test runs at the same time from overwriting each other's file, and
  // the sample design itself stays unchanged.
  const fs::path bad = fs::temp_directory_path() / ("qor_zero_units_" + std::to_string(::getpid()) + ".dgn");
  fs::copy_file(kDesign, bad, fs::copy_options::overwrite_existing);
  {
    // Opening for both reading and writing keeps the rest of the file. The block closes the
    // stream, so the zero is on disk before the conversions read it.
    std::fstream f(bad, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(1112);
    const char zero[4] = {0, 0, 0, 0};
    f.write(zero, 4);  // sub-units per master unit 0
  }
  struct Case {
    const char* source;
    const char* path;  // null: no active file
    qor_status status;
  };
  const Case kCases[] = {
      {"zero sub-units", bad.c_str(), QOR_E_DGN_WORKING_UNITS},
      {"no active file", nullptr, QOR_E_NO_ACTIVE_FILE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    if (c.path != nullptr) set_active_file(c.path);
    else QORactive_file = nullptr;
    const point_rec p{15000, 20000, 0};
    // The two directions differ on failure: the text buffer must be left as it was, while the
    // point further down is set to 0.
    char text[QOR_MASTER_TEXT_SIZE] = "untouched";
    qor_status st = 0;
    QORdgn_to_master_text(&p, text, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_STREQ(text, "untouched");
    point_rec q{1, 2, 3};
    QORmaster_text_to_dgn("1.5,2", &q, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(q.x, 0.0);
  }
  // The active file must not go on naming a file that is about to be deleted.
  QORactive_file = nullptr;
  fs::remove(bad);
}

TEST(MasterUnits, TextMustBeExactlyTwoNumbers) {
  set_active_file(kDesign);  // 10000 UORs per master unit
  struct Case {
    const char* text;
    bool ok;
    double x, y;
  };
  // Blanks around the numbers, signs and exponents are accepted: -0.25 gives -2500 and 1e1 gives
  // 100000. A missing comma or number, anything after the second number, and values that are not
  // finite are refused.
  constexpr Case kCases[] = {
      {"1.5,2", true, 15000, 20000},     {" 1.5, 2 ", true, 15000, 20000},
      {"-0.25,1e1", true, -2500, 100000}, {"1.5,2xyz", false, 0, 0},
      {"1,2,3", false, 0, 0},            {"1.5", false, 0, 0},
      {"1.5 2", false, 0, 0},            {"nan,1", false, 0, 0},
      {"1,inf", false, 0, 0},            {"", false, 0, 0},
      {",2", false, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // Starts from nonzero values so that the checks below prove a write: a refusal clears the
    // whole point, and a success sets z to 0.
    point_rec p{7, 8, 9};
    qor_status st = 0;
    QORmaster_text_to_dgn(c.text, &p, &st);
    EXPECT_EQ(st, c.ok ? QOR_S_SUCCESS : QOR_E_NOT_APPLICABLE);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.z, 0.0);
  }
  QORactive_file = nullptr;
}

}  // namespace
