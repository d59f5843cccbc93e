// The coordinate key-ins against PROJ and GeographicLib
// (tools/refdata/commands.sh) and back through their readouts, the
// data_point_rec they write, their prompts, refusals and rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "shell/tests/command_fixture.h"

using namespace cmdtest;

namespace {

// Adds one helper to the shared command fixture: the conversion from reference metres to the whole
// design units that a data point carries.
class KeyIns : public Commands {
 protected:
  // std::lround takes halves away from zero, the same rule QORmake_data_point is held to further
  // down, so expected and produced points agree on a half unit. The product must fit 32 bits
  // before the cast.
  static std::int32_t uor(double metres) {
    return static_cast<std::int32_t>(std::lround(metres * kUorPerM));
  }
};

// Ties a key-in to its independently computed position and to the readout that undoes it. A
// readout of 0 means the row has no way back and its tol is not used.
struct key_case {
  const char* key_in;
  const char* ref;           // reference row of the primary's E N
  std::int32_t readout;      // the matching readout
  // A point is rounded to a whole UOR, at most 0.005 m off on each axis. The way back therefore
  // cannot be exact: 1e-7 degree of latitude is about 1 cm on the ground.
  double tol;                // back through the readout, in its text's unit
};

constexpr key_case kKeys[] = {
    {"ll=40.5, -92.75", "key_ll", CMD_READOUT_LL, 1e-7},
    {"sll=40.5, -92.75", "key_sll", CMD_READOUT_SLL, 1e-7},
    {"sen=455000, 4480000", "key_sen", CMD_READOUT_SEN, 0.01},
    {"xyz=-237617.4, -4838766.3, 4118522.8", "key_xyz", 0, 0},
    {"sxyz=-237617.4, -4838766.3, 4118522.8", "key_sxyz", 0, 0},
};

// Checks both directions. The text must land on the reference position to the exact unit, and that
// point, given to the matching readout, must give the typed numbers back within tol.
TEST_F(KeyIns, EveryKeyInAgainstProjAndBackThroughItsReadout) {
  for (const auto& c : kKeys) {
    SCOPED_TRACE(c.key_in);
    const auto ref = reference(c.ref).front();
    command_rec r{};
    ASSERT_EQ(run_key_in(c.key_in, {}, &r), INPUT_DATA_POINT);
    const auto p = point_of(r);
    EXPECT_EQ(p[0], uor(ref.out[0]));
    EXPECT_EQ(p[1], uor(ref.out[1]));
    EXPECT_EQ(p[2], 0);  // a 2-D design file
    if (c.readout == 0) continue;
    // Drops what the host recorded during the key-in, so that results().at(0) is the line of this
    // readout. The design is opened again afterwards because the readout runs on it.
    fake_host_reset();
    ASSERT_TRUE(fake_host_open_design(kDesign));
    run_command(c.readout, {point_line(p[0], p[1]), ":reset"});
    const auto back = numbers(results().at(0));
    // Only the part after the "=" holds coordinates. It has the same order as the readout's text,
    // latitude before longitude for ll and sll, so the two lists compare index by index.
    const std::string text = std::strchr(c.key_in, '=') + 1;
    const auto keyed = numbers(text);
    EXPECT_NEAR(back[0], keyed[0], c.tol);
    EXPECT_NEAR(back[1], keyed[1], c.tol);
  }
}

TEST_F(KeyIns, EastingNorthingAndMasterUnits) {
  command_rec r{};
  // The easting comes to 41234567.4 units and goes down, the northing to 432198765.5 and goes up,
  // so both directions of rounding are covered.
  ASSERT_EQ(run_key_in("en=412345.674, 4321987.655", {}, &r), INPUT_DATA_POINT);
  EXPECT_EQ(point_of(r), (std::vector<std::int32_t>{41234567, 432198766, 0}));
  // 10000 UORs per master unit in the sample design file.
  ASSERT_EQ(run_key_in("pu=1.5,2", {}, &r), INPUT_DATA_POINT);
  // Paper units use the file's own working units, not the 100 UORs a metre of the coordinate
  // system: 1.5 becomes 15000 here, where en= would make 150 of it.
  EXPECT_EQ(point_of(r), (std::vector<std::int32_t>{15000, 20000, 0}));
  qor_status st = 0;
  // Text after the second number refuses the whole key-in; the two good numbers in front of it are
  // not used. The reason must reach both the status and field 6.
  EXPECT_EQ(run_key_in("pu=1.5,2xyz", {}, &r, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_NOT_APPLICABLE));
  EXPECT_EQ(run_key_in("pu=1,2,3", {}, &r, &st), CMD_DONE);
}

TEST_F(KeyIns, DistanceAndAzimuthFromTheLastDataPoint) {
  const auto end = reference("gda_en").front();
  // The host's last data point: the first point of the references.
  fake_host_input(point_line(50000000, 450000000));
  input_rec top{};
  char sender[16];
  // The point becomes the host's last data point only when a top-level wait takes it in. The wait
  // itself returns FAKE_HOST_END because no further input follows.
  ASSERT_EQ(host_wait_top_level_input(&top, sender, nullptr), FAKE_HOST_END);
  command_rec r{};
  ASSERT_EQ(run_key_in("gda=1234.5, 33.3", {}, &r), INPUT_DATA_POINT);
  EXPECT_EQ(point_of(r), (std::vector<std::int32_t>{uor(end.out[0]), uor(end.out[1]), 0}));
  // A distance of 0 gives the last point back.
  ASSERT_EQ(run_key_in("gda=0,10", {}, &r), INPUT_DATA_POINT);
  EXPECT_EQ(point_of(r), (std::vector<std::int32_t>{50000000, 450000000, 0}));
  // With a unit word on the distance.
  ASSERT_EQ(run_key_in("gda=1.2345 km,33.3", {}, &r), INPUT_DATA_POINT);
  // 1.2345 km is 1234.5 m, so the end point must equal that of the first key-in.
  EXPECT_EQ(point_of(r), (std::vector<std::int32_t>{uor(end.out[0]), uor(end.out[1]), 0}));
}

TEST_F(KeyIns, DistanceAndAzimuthRefusals) {
  struct Case {
    const char* key_in;
    qor_status status;
  };
  // Each row spoils one part of an otherwise good text: the comma, the distance, the azimuth, and
  // the unit word on the distance.
  constexpr Case kCases[] = {
      {"gda=100 45", QOR_E_UNEXPECTED_INPUT},
      {"gda=abc,45", QOR_E_UNEXPECTED_INPUT},
      {"gda=100,north", QOR_E_UNEXPECTED_INPUT},
      {"gda=100 parsecs,45", QOR_E_UNEXPECTED_INPUT},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key_in);
    command_rec r{};
    qor_status st = 0;
    EXPECT_EQ(run_key_in(c.key_in, {}, &r, &st), CMD_DONE);
    EXPECT_EQ(st, c.status);
  }
  // The last data point cannot be read.
  fake_host_remove_setting("LSTYOR");
  command_rec r{};
  qor_status st = 0;
  // The text is well formed this time, so the status must differ from the one for bad text: the
  // key-in is understood but has no point to start from.
  EXPECT_EQ(run_key_in("gda=100,45", {}, &r, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

// Fixes the byte layout of the record. A key-in record is turned into a data point in place, then
// the written offsets are checked by value and the others up to 140 against a copy taken before.
TEST_F(KeyIns, DataPointRecordLayout) {
  command_rec r{};
  ASSERT_EQ(QORfilter_key_in(&r, "en=1,2"), 0);
  // Nonzero patterns make a stray write of 0 visible; in a field that was already 0 it would go
  // unnoticed.
  std::memset(r.unset_4, 0x44, 2);
  std::memset(r.unset_8, 0x88, 4);
  std::memset(r.dest_task, 0x77, sizeof r.dest_task);
  unsigned char before[140];
  std::memcpy(before, &r, sizeof before);
  // Halves of both signs and a plain fraction: -2.5 gives -3, 2.5 gives 3 and 1234.4 gives 1234.
  const point_rec p{-2.5, 2.5, 1234.4};
  qor_status st = 0;
  QORmake_data_point(&p, &r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  const auto* b = reinterpret_cast<const unsigned char*>(&r);
  EXPECT_EQ(rec_get_i16(b, 0), 512);
  EXPECT_EQ(rec_get_i16(b, 2), 140);
  EXPECT_EQ(rec_get_i16(b, 6), 0);
  // Clearing the first byte is enough to make the destination an empty string. The bytes behind it
  // keep their 0x77, which the comparison at the end relies on.
  EXPECT_EQ(b[12], 0);
  EXPECT_EQ(rec_get_i16(b, 28), 0);
  const std::int32_t want[3] = {-3, 3, 1234};
  // The point is stored twice as 32-bit integers, at 44 and at 56, and both copies must agree.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rec_get_i32(b, 44 + 4 * i), want[i]);
    EXPECT_EQ(rec_get_i32(b, 56 + 4 * i), want[i]);
  }
  EXPECT_EQ(rec_get_i16(b, 68), 0);
  EXPECT_EQ(rec_get_i16(b, 70), 0);
  EXPECT_EQ(rec_get_i16(b, 72), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rec_get_i16(b, 74 + 2 * i), 0);
  // Two more copies follow as doubles, x y z and x y z again, holding the rounded values and not
  // the input. Offset 90 is not a multiple of 8, hence the memcpy instead of a cast.
  for (int i = 0; i < 6; ++i) {
    double d;
    std::memcpy(&d, b + 90 + 8 * i, 8);
    EXPECT_EQ(d, want[i % 3]);
  }
  // Every other byte of the first 140 keeps its value.
  for (std::size_t i = 0; i < 140; ++i) {
    // Lists the offsets a conversion may change below 44. From 44 on the bytes belong to the point
    // and are left out of the comparison.
    const bool written = i < 4 || (i >= 6 && i < 8) || i == 12 || (i >= 28 && i < 30) || i >= 44;
    if (!written) EXPECT_EQ(b[i], before[i]) << i;
  }
  // The command number and the mark behind it survive the conversion, so the record still tells
  // which key-in made the point.
  EXPECT_EQ(rec_get_i32(b, 36), CMD_KEY_IN_EN);
  EXPECT_EQ(std::memcmp(b + 40, "QOR1", 4), 0);
}

TEST(MakeDataPoint, RoundingAndTheDesignRange) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    bool ok;
    std::int32_t rounded;
  };
  // 0.49999999999999994 is the double just below one half; adding 0.5 and cutting would wrongly
  // give 1. 2147483647.4 would round to a value that fits, yet it is refused, so the range applies
  // to the unrounded value. The range is symmetric: -2147483648 fits an int32 but is refused too.
  constexpr Case kCases[] = {
      {-2.5, true, -3},
      {2.5, true, 3},
      {-0.4, true, 0},
      {0.49999999999999994, true, 0},
      {2147483647.0, true, 2147483647},
      {-2147483647.0, true, -2147483647},
      {2147483647.4, false, 0},
      {-2147483647.4, false, 0},
      {-2147483648.0, false, 0},
      {kNan, false, 0},
      {HUGE_VAL, false, 0},
  };
  for (const auto& c : kCases) {
    // Seventeen digits keep neighbouring doubles apart in a failure message; with fewer,
    // 0.49999999999999994 would print as 0.5.
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.v);
    command_rec r{};
    r.type = COMMAND_REC_TYPE;
    // Puts the value on one axis at a time with 0 on the others, so a check that skips an axis is
    // caught.
    for (int axis = 0; axis < 3; ++axis) {
      point_rec p{0, 0, 0};
      (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = c.v;
      qor_status st = 0;
      QORmake_data_point(&p, &r, &st);
      if (!c.ok) {
        EXPECT_EQ(st, QOR_E_OUTSIDE_DESIGN);
        EXPECT_EQ(r.type, COMMAND_REC_TYPE);  // untouched
        continue;
      }
      ASSERT_EQ(st, QOR_S_SUCCESS);
      EXPECT_EQ(rec_get_i32(&r, 56 + 4 * axis), c.rounded);
    }
  }
}

TEST_F(KeyIns, PointOutsideTheDesignIsRefused) {
  command_rec r{};
  qor_status st = 0;
  // 30000000 m is 3000000000 units, beyond the 2147483647 a coordinate can hold.
  EXPECT_EQ(run_key_in("en=30000000, 1000", {}, &r, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_OUTSIDE_DESIGN);
  EXPECT_EQ(fake_host_field(6), "The point lies outside the design plane");
}

TEST_F(KeyIns, HeightsInATwoDimensionalDesignAreDropped) {
  // A point 30,000 km up: its design Z would be outside the design range.
  command_rec r{};
  // The height alone would overflow, so success shows that it is dropped before the range is
  // checked.
  ASSERT_EQ(run_key_in("ll=40.5, -92.75, 30000000", {}, &r), INPUT_DATA_POINT);
  EXPECT_EQ(point_of(r)[2], 0);
  // Only the flag in the live record changes. The same text is now refused because its height
  // counts.
  prim_.dgn_hdr_info.is_3d = 1;
  qor_status st = 0;
  EXPECT_EQ(run_key_in("ll=40.5, -92.75, 30000000", {}, &r, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_OUTSIDE_DESIGN);
  ASSERT_EQ(run_key_in("ll=40.5, -92.75, 12.34", {}, &r), INPUT_DATA_POINT);
  EXPECT_EQ(point_of(r)[2], 1234);
}

TEST_F(KeyIns, TextsThatAreNoCoordinatesAreRefused) {
  // Leading zeros lengthen the text without changing the latitude: 137 of them in front of 12
  // characters make exactly 149.
  const std::string padded = std::string(149 - std::strlen("40.5, -92.75"), '0') + "40.5, -92.75";
  ASSERT_EQ(padded.size(), 149u);
  struct Case {
    std::string key_in;
    int result;
  };
  // Covers values that are not finite, too few numbers, words, and both sides of the length limit.
  // xyz needs all three numbers, while ll and en do without a height.
  const Case kCases[] = {
      {"ll=nan, 5", CMD_DONE},
      {"ll=inf, 5", CMD_DONE},
      {"en=1", CMD_DONE},
      {"xyz=1, 2", CMD_DONE},
      {"ll=north", CMD_DONE},
      {"ll=" + padded, INPUT_DATA_POINT},  // 149 characters: taken
      {"ll=0" + padded, CMD_DONE},         // 150: refused, never cut
      {"ll=x=40.5, -92.75", INPUT_DATA_POINT},  // what follows the first "=" counts
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key_in);
    command_rec r{};
    qor_status st = 0;
    EXPECT_EQ(run_key_in(c.key_in, {}, &r, &st), c.result);
    if (c.result == CMD_DONE) {
      EXPECT_EQ(st, QOR_E_UNEXPECTED_INPUT);
      EXPECT_EQ(fake_host_field(6), "Unexpected input");
    }
  }
}

TEST_F(KeyIns, PromptWhenTheTextIsEmpty) {
  command_rec r{};
  // Nothing after the "=" makes the handler ask, and the line typed there must give the same point
  // as the text written in the key-in itself.
  ASSERT_EQ(run_key_in("ll=", {"40.5, -92.75"}, &r), INPUT_DATA_POINT);
  EXPECT_EQ(point_of(r)[0], uor(reference("key_ll").front().out[0]));
  const std::vector<std::string> f4 = {"Enter Latitude, Longitude (deg), Height (m)", ""};
  EXPECT_EQ(field_lines(4), f4);
  struct Case {
    const char* key_in;
    const char* prompt;
  };
  constexpr Case kPrompts[] = {
      {"en=", "Enter Easting, Northing (m), Height (m)"},
      {"xyz=", "Enter Geocentric X, Y, Z (m)"},
      {"sll=", "Enter Secondary Latitude, Longitude (deg), Height (m)"},
      {"sen=", "Enter Secondary Easting, Northing (m), Height (m)"},
      {"sxyz=", "Enter Secondary Geocentric X, Y, Z (m)"},
      {"pu=", "Enter Paper X, Y (m)"},
      {"gda=", "Enter Distance (m), Azimuth (deg)"},
  };
  for (const auto& c : kPrompts) {
    SCOPED_TRACE(c.key_in);
    // Without the reset, front() would still return the prompt of an earlier key-in.
    fake_host_reset();
    EXPECT_EQ(run_key_in(c.key_in, {":reset"}, &r), INPUT_RESET);
    EXPECT_EQ(field_lines(4).front(), c.prompt);
    EXPECT_LE(field_lines(4).front().size(), 60u);
    EXPECT_TRUE(fake_host_queued().empty());
  }
}

TEST_F(KeyIns, AtThePromptACommandEndsTheKeyInAndOtherInputIsUnexpected) {
  command_rec r{};
  // A data point at the prompt is unexpected; the prompt goes on.
  EXPECT_EQ(run_key_in("pu=", {":point 1 2", "ll=40,-92"}, &r), INPUT_COMMAND);
  // The message comes from the data point. The wait then goes on and reads "ll=40,-92" as a
  // command, not as paper coordinates.
  EXPECT_EQ(fake_host_field(6), "Unexpected input");
  EXPECT_EQ(r.number, CMD_KEY_IN_LL);  // the arriving record, copied over the caller's
  EXPECT_STREQ(r.text, "40,-92");
  EXPECT_EQ(fake_host_field(3), "");
  EXPECT_EQ(fake_host_field(4), "");
  // A typed text longer than 149 characters is refused.
  qor_status st = 0;
  // The length limit for text in the key-in holds for text typed at the prompt as well.
  EXPECT_EQ(run_key_in("en=", {std::string(150, '1')}, &r, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_UNEXPECTED_INPUT);
}

TEST_F(KeyIns, MissingLiveRecordsAreRefused) {
  // Only the secondary system is taken away, so the refusal of sen= comes from the one record it
  // needs.
  QORsecondary = nullptr;
  command_rec r{};
  qor_status st = 0;
  EXPECT_EQ(run_key_in("sen=1,2", {}, &r, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_NO_LIVE_DEFINITION);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_NO_LIVE_DEFINITION));
  // Calling the handler directly: no dispatcher check in front.
  command_rec c{};
  ASSERT_EQ(QORfilter_key_in(&c, "sen=1,2"), 0);
  EXPECT_EQ(QORcmd_key_in_sen(&c, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_NO_LIVE_DEFINITION);
  QORprimary = nullptr;
  // The empty text would lead to a prompt, so this status shows that the record is checked before
  // anything is asked.
  ASSERT_EQ(QORfilter_key_in(&c, "gda="), 0);
  EXPECT_EQ(QORcmd_key_in_gda(&c, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_NO_LIVE_DEFINITION);
  EXPECT_EQ(QORcmd_readout_geodesic(&c, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_NO_LIVE_DEFINITION);
}

}  // namespace
