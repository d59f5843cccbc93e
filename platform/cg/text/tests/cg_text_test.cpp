// Text family of the coordinate-geometry library: exact texts, round trips
// in every angle style, refusals, and the bounds of the caller's buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/cg/cg_text.h"

namespace {

// Radians per unit, as the angular units file holds them.
constexpr double kDeg = 0.017453292519943295;  // pi / 180
constexpr double kGrad = 0.015707963267948967; // pi / 200
constexpr double kFoot = 0.3048;               // international foot, metres

ang_fmt_rec make_fmt(std::int16_t style, std::int16_t prec, double factor = kDeg) {
  ang_fmt_rec f{};
  std::strcpy(f.unit_name, "deg");
  f.precision = prec;
  f.style = style;
  f.factor = factor;
  return f;
}

double ulp(double v) {
  const double a = std::fabs(v);
  return std::nextafter(a, HUGE_VAL) - a;
}

// 10 deg 59' 59.9999995": rounds up into the next minute and degree at 6
// decimals of seconds.
constexpr double kAlmost11 = 10.0 + 59.0 / 60.0 + 59.9999995 / 3600.0;

// ---- Exact texts ---------------------------------------------------------

struct AngleTextCase {
  double deg;
  std::int16_t style, prec, axis;
  const char* text;
  const char* source;
};
constexpr AngleTextCase kAngleTexts[] = {
    {-33.865143, CG_ANG_DEC, 6, CG_AXIS_LAT, "-33.865143", "hand computation"},
    {-33.865143, CG_ANG_DEC_HEMI, 6, CG_AXIS_LAT, "33.865143S", "hand computation"},
    {-33.865143, CG_ANG_DMS, 3, CG_AXIS_LAT, "-33:51:54.515", "0.865143*60=51.90858, .90858*60=54.5148"},
    {-33.865143, CG_ANG_DMS_HEMI, 3, CG_AXIS_LAT, "33:51:54.515S", "hand computation"},
    {-33.865143, CG_ANG_DM, 5, CG_AXIS_LAT, "-33:51.90858", "hand computation"},
    {-33.865143, CG_ANG_DM_HEMI, 5, CG_AXIS_LAT, "33:51.90858S", "hand computation"},
    {151.209444, CG_ANG_DMS_HEMI, 1, CG_AXIS_LON, "151:12:34.0E", "0.209444*3600=754.0"},
    {-151.209444, CG_ANG_DMS_HEMI, 1, CG_AXIS_LON, "151:12:34.0W", "hand computation"},
    {5.0 + 7.0 / 60 + 3.0 / 3600, CG_ANG_DMS, 1, CG_AXIS_LAT, "5:07:03.0", "two-digit fields"},
    {kAlmost11, CG_ANG_DMS, 6, CG_AXIS_LAT, "11:00:00.000000", "59.9999995\" carries to the degree"},
    {kAlmost11, CG_ANG_DMS_HEMI, 6, CG_AXIS_LAT, "11:00:00.000000N", "carry, hemisphere"},
    {-kAlmost11, CG_ANG_DMS, 6, CG_AXIS_LAT, "-11:00:00.000000", "carry, negative"},
    {kAlmost11, CG_ANG_DMS, 7, CG_AXIS_LAT, "10:59:59.9999995", "no carry at 7 decimals"},
    {10.0 + 29.0 / 60 + 59.9999995 / 3600, CG_ANG_DMS, 6, CG_AXIS_LAT, "10:30:00.000000",
     "carry into the minute only"},
    {10.0 + 59.99999995 / 60, CG_ANG_DM, 7, CG_AXIS_LAT, "11:00.0000000", "DM carry"},
    {10.0 + 30.0 / 60 + 59.6 / 3600, CG_ANG_DMS, 0, CG_AXIS_LAT, "10:31:00", "precision 0 carry"},
    {179.0 + 59.0 / 60 + 59.9999995 / 3600, CG_ANG_DMS_HEMI, 6, CG_AXIS_LON, "180:00:00.000000E",
     "carry to 180"},
    {180.0, CG_ANG_DMS, 0, CG_AXIS_LON, "180:00:00", "+180"},
    {-180.0, CG_ANG_DMS_HEMI, 0, CG_AXIS_LON, "180:00:00W", "-180"},
    {90.0, CG_ANG_DEC_HEMI, 2, CG_AXIS_LAT, "90.00N", "north pole"},
    {-90.0, CG_ANG_DEC_HEMI, 2, CG_AXIS_LAT, "90.00S", "south pole"},
    {-0.0, CG_ANG_DMS, 3, CG_AXIS_LAT, "0:00:00.000", "negative zero has no sign"},
    {-0.0, CG_ANG_DMS_HEMI, 3, CG_AXIS_LAT, "0:00:00.000N", "negative zero is north"},
    {-0.0, CG_ANG_DEC_HEMI, 0, CG_AXIS_LON, "0E", "negative zero is east"},
    {-1e-9, CG_ANG_DMS, 3, CG_AXIS_LAT, "0:00:00.000", "rounds to zero: no sign"},
    {-0.5, CG_ANG_DM, 1, CG_AXIS_LAT, "-0:30.0", "sign of an angle below one degree"},
    {-0.5 / 60, CG_ANG_DM, 1, CG_AXIS_LAT, "-0:00.5", "half a minute"},
};

TEST(CgTextAngle, WritesExactTexts) {
  for (std::size_t i = 0; i < std::size(kAngleTexts); ++i) {
    const auto& c = kAngleTexts[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ")");
    const ang_fmt_rec f = make_fmt(c.style, c.prec);
    char text[CG_TEXT_SIZE] = "untouched";
    qor_status st = 0;
    CGrad_to_ascii(c.deg * kDeg, &f, c.axis, text, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_STREQ(text, c.text);
  }
}

TEST(CgTextAngle, GradsAndRadiansUseTheFormatsFactor) {
  ang_fmt_rec f = make_fmt(CG_ANG_DEC, 4, kGrad);
  char text[CG_TEXT_SIZE];
  qor_status st = 0;
  CGrad_to_ascii(std::acos(-1.0) / 2, &f, CG_AXIS_LON, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "100.0000");
  f = make_fmt(CG_ANG_DMS, 0, 1.0);  // sixtieths of a radian
  CGrad_to_ascii(1.5, &f, CG_AXIS_LON, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "1:30:00");
}

// ---- Round trips ---------------------------------------------------------

// Format then parse in every style and precision: the value comes back
// within half a unit of the last decimal (of degrees, minutes or seconds),
// plus 32 units in the last place of the double for the rounding nudge
// (8 ulp) and the conversions between radians, units and sixtieths.
struct RoundTripCase {
  double deg;
  const char* source;
};
constexpr RoundTripCase kRoundTrip[] = {
    {0.0, "zero"},
    {-0.0, "negative zero"},
    {180.0, "+180"},
    {-180.0, "-180"},
    {90.0, "north pole"},
    {-90.0, "south pole"},
    {kAlmost11, "59.9999995\" rounds into the next degree"},
    {-kAlmost11, "negative carry"},
    {10.0 + 59.99999995 / 60, "59.99999995' rounds into the next degree"},
    {179.0 + 59.0 / 60 + 59.9999995 / 3600, "carry to 180"},
    {-33.865143, "southern latitude"},
    {45.123456789012345, "many decimals"},
    {0.5 / 3600, "half a second"},
    {1e-9, "tiny"},
    {-179.99999999999, "just inside -180"},
    {89.99999999999999, "just inside the pole"},
};

double last_field_unit(std::int16_t style) {
  switch (style) {
    case CG_ANG_DMS:
    case CG_ANG_DMS_HEMI:
      return 1.0 / 3600.0;
    case CG_ANG_DM:
    case CG_ANG_DM_HEMI:
      return 1.0 / 60.0;
    default:
      return 1.0;
  }
}

TEST(CgTextAngle, EveryStyleAndPrecisionRoundTrips) {
  const double factors[] = {kDeg, kGrad, 1.0};
  for (double factor : factors) {
    for (std::int16_t style = 0; style < CG_ANG_STYLE_COUNT; ++style) {
      for (std::int16_t prec = 0; prec <= CG_MAX_PREC; ++prec) {
        for (std::size_t i = 0; i < std::size(kRoundTrip); ++i) {
          const auto& c = kRoundTrip[i];
          SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ") style "
                                          << style << " prec " << prec << " factor " << factor);
          const std::int16_t axis = std::fabs(c.deg) <= 90.0 ? CG_AXIS_LAT : CG_AXIS_LON;
          const ang_fmt_rec f = make_fmt(style, prec, factor);
          const double rad = c.deg * kDeg;
          char text[CG_TEXT_SIZE];
          qor_status st = 0;
          CGrad_to_ascii(rad, &f, axis, text, &st);
          ASSERT_TRUE(qor_ok(st));
          double back = HUGE_VAL;
          CGascii_to_rad(text, &f, axis, &back, &st);
          ASSERT_TRUE(qor_ok(st)) << text;
          const double tol =
              0.5 * std::pow(10.0, -prec) * last_field_unit(style) * factor + 32 * ulp(rad);
          EXPECT_NEAR(back, rad, tol) << text;
        }
      }
    }
  }
}

TEST(CgTextPoint, LlhRoundTripsInEveryStyle) {
  const point_rec corners[] = {
      {180 * kDeg, 90 * kDeg, 0.0},
      {-180 * kDeg, -90 * kDeg, -12.25},
      {-0.0, -0.0, -0.0},
      {(179.0 + 59.0 / 60 + 59.9999995 / 3600) * kDeg, -kAlmost11 * kDeg, 8848.86},
  };
  for (std::int16_t style = 0; style < CG_ANG_STYLE_COUNT; ++style)
    for (std::int16_t order = 0; order < 2; ++order)
      for (std::size_t i = 0; i < std::size(corners); ++i) {
        SCOPED_TRACE(testing::Message() << "corner " << i << " style " << style << " order " << order);
        const ang_fmt_rec f = make_fmt(style, 6);
        char text[CG_TEXT_SIZE];
        qor_status st = 0;
        CGllh_to_ascii(&corners[i], &f, order, 1, 3, kFoot, text, &st);
        ASSERT_TRUE(qor_ok(st));
        point_rec back{HUGE_VAL, HUGE_VAL, HUGE_VAL};
        CGascii_to_llh(text, &f, order, kFoot, &back, &st);
        ASSERT_TRUE(qor_ok(st)) << text;
        const double tol = 0.5e-6 * last_field_unit(style) * kDeg + 32 * ulp(M_PI);
        EXPECT_NEAR(back.x, corners[i].x, tol) << text;
        EXPECT_NEAR(back.y, corners[i].y, tol) << text;
        EXPECT_NEAR(back.z, corners[i].z, 0.5e-3 * kFoot + 1e-12) << text;
      }
}

// ---- Reading angles ------------------------------------------------------

struct AngleReadCase {
  const char* text;
  std::int16_t axis;
  double deg;  // expected value in degrees
  const char* source;
};
constexpr AngleReadCase kAngleReads[] = {
    {"52:30N", CG_AXIS_LAT, 52.5, "d:m with hemisphere"},
    {"52:30:00S", CG_AXIS_LAT, -52.5, "d:m:s south"},
    {"-0:30", CG_AXIS_LAT, -0.5, "sign applies to the minutes below one degree"},
    {"+12.5", CG_AXIS_LON, 12.5, "plus sign"},
    {"12.5e", CG_AXIS_LON, 12.5, "lower-case east"},
    {"  7:05:30.25w ", CG_AXIS_LON, -(7 + 5 / 60.0 + 30.25 / 3600), "blanks around, west"},
    {".5", CG_AXIS_LAT, 0.5, "no integer digits"},
    {"5.", CG_AXIS_LAT, 5.0, "no fraction digits"},
    {"0:00:59.999", CG_AXIS_LAT, 59.999 / 3600, "seconds just below 60"},
    {"360", CG_AXIS_LON, 360.0, "no range check on a plain angle"},
};

TEST(CgTextAngle, ReadsEveryStyle) {
  for (std::size_t i = 0; i < std::size(kAngleReads); ++i) {
    const auto& c = kAngleReads[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ") " << c.text);
    const ang_fmt_rec f = make_fmt(CG_ANG_DEC, 3);  // the style does not restrict reading
    double v = HUGE_VAL;
    qor_status st = 0;
    CGascii_to_rad(c.text, &f, c.axis, &v, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(v, c.deg * kDeg, 4 * ulp(c.deg * kDeg));
  }
  const ang_fmt_rec f = make_fmt(CG_ANG_DMS, 3);
  double v = 1.0;
  qor_status st = 0;
  CGascii_to_rad("-0", &f, CG_AXIS_LAT, &v, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_TRUE(v == 0.0 && std::signbit(v));
}

struct RefusalCase {
  const char* text;
  std::int16_t axis;
  qor_status status;
  const char* source;
};
constexpr RefusalCase kAngleRefusals[] = {
    {"", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "empty"},
    {"   ", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "blanks only"},
    {"abc", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "garbage"},
    {"12x", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "not a hemisphere letter"},
    {"12.5.3", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "two points"},
    {"12 30", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "blank inside"},
    {"12,5", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "decimal comma"},
    {"12:30:", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "empty seconds"},
    {"12::30", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "empty minutes"},
    {":30", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "empty degrees"},
    {"12:30:10:5", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "four fields"},
    {"1.5:30", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "fractional degrees before minutes"},
    {"12:30.5:10", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "fractional minutes before seconds"},
    {"12:-30", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "sign inside"},
    {"--12", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "two signs"},
    {"1e5", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "no exponent in angles"},
    {"nan", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "NaN"},
    {"nan", CG_AXIS_LON, CG_E_TEXT_SYNTAX, "NaN, longitude"},
    {"inf", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "infinity"},
    {"-infinity", CG_AXIS_LON, CG_E_TEXT_SYNTAX, "infinity"},
    {"0x1p3", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "hexadecimal"},
    {"12NN", CG_AXIS_LAT, CG_E_TEXT_SYNTAX, "two letters"},
    {"12:60", CG_AXIS_LAT, CG_E_MINUTES, "60 minutes"},
    {"12:60.0", CG_AXIS_LAT, CG_E_MINUTES, "60.0 decimal minutes"},
    {"12:30:60", CG_AXIS_LAT, CG_E_SECONDS, "60 seconds"},
    {"12:30:59.99999999999999999", CG_AXIS_LAT, CG_E_SECONDS, "seconds that read as 60"},
    {"12E", CG_AXIS_LAT, CG_E_HEMISPHERE, "east on a latitude"},
    {"12N", CG_AXIS_LON, CG_E_HEMISPHERE, "north on a longitude"},
    {"-12S", CG_AXIS_LAT, CG_E_HEMISPHERE, "sign and letter"},
};

TEST(CgTextAngle, RefusesMalformedTexts) {
  const ang_fmt_rec f = make_fmt(CG_ANG_DMS_HEMI, 3);
  for (std::size_t i = 0; i < std::size(kAngleRefusals); ++i) {
    const auto& c = kAngleRefusals[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ") \"" << c.text << "\"");
    double v = 123.0;
    qor_status st = 0;
    CGascii_to_rad(c.text, &f, c.axis, &v, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_FALSE(qor_ok(st));
    EXPECT_EQ(v, 123.0);  // untouched
  }
}

TEST(CgTextAngle, RefusesBadFormats) {
  char text[CG_TEXT_SIZE] = "untouched";
  qor_status st = 0;
  ang_fmt_rec f = make_fmt(CG_ANG_STYLE_COUNT, 3);
  CGrad_to_ascii(1.0, &f, CG_AXIS_LAT, text, &st);
  EXPECT_EQ(st, CG_E_BAD_STYLE);
  f = make_fmt(CG_ANG_DMS, 17);
  CGrad_to_ascii(1.0, &f, CG_AXIS_LAT, text, &st);
  EXPECT_EQ(st, CG_E_BAD_PREC);
  f = make_fmt(CG_ANG_DMS, -1);
  CGrad_to_ascii(1.0, &f, CG_AXIS_LAT, text, &st);
  EXPECT_EQ(st, CG_E_BAD_PREC);
  f = make_fmt(CG_ANG_DMS, 3, 0.0);
  CGrad_to_ascii(1.0, &f, CG_AXIS_LAT, text, &st);
  EXPECT_EQ(st, CG_E_BAD_FACTOR);
  f = make_fmt(CG_ANG_DMS, 3);
  CGrad_to_ascii(1.0, &f, 2, text, &st);
  EXPECT_EQ(st, CG_E_BAD_ARGUMENT);
  CGrad_to_ascii(std::nan(""), &f, CG_AXIS_LAT, text, &st);
  EXPECT_EQ(st, CG_E_NOT_FINITE);
  CGrad_to_ascii(HUGE_VAL, &f, CG_AXIS_LAT, text, &st);
  EXPECT_EQ(st, CG_E_NOT_FINITE);
  EXPECT_STREQ(text, "untouched");
}

// ---- Lengths and scalars -------------------------------------------------

struct LengthTextCase {
  double metres;
  std::int16_t prec;
  double factor;
  const char* text;
  const char* source;
};
constexpr LengthTextCase kLengthTexts[] = {
    {1234.5, 2, 1.0, "1234.50", "plain metres"},
    {1.0, 2, kFoot, "3.28", "1 m = 3.2808 ft"},
    {1000.0, 3, 1200.0 / 3937.0, "3280.833", "US survey foot: 1000 m = 3280.8333 ft"},
    {-0.0001, 3, 1.0, "0.000", "rounds to zero: no sign"},
    {-0.0, 0, 1.0, "0", "negative zero"},
    {2.0005, 3, 1.0, "2.001", "half way rounds away from zero"},
    {-2.0005, 3, 1.0, "-2.001", "half way, negative"},
    {6378137.0, 0, 1.0, "6378137", "precision 0"},
    {0.1, 16, 1.0, "0.1000000000000000", "precision 16"},
};

TEST(CgTextLength, WritesExactTexts) {
  for (std::size_t i = 0; i < std::size(kLengthTexts); ++i) {
    const auto& c = kLengthTexts[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ")");
    char text[CG_TEXT_SIZE];
    qor_status st = 0;
    CGmet_to_ascii(c.metres, c.prec, c.factor, text, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_STREQ(text, c.text);
  }
}

TEST(CgTextLength, ScalarKeepsPrecision15Clean) {
  char text[CG_TEXT_SIZE];
  qor_status st = 0;
  CGscalr_to_asc(0.9996, 15, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "0.999600000000000");
  CGscalr_to_asc(1.0 / 3.0, 2, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "0.33");
}

struct LengthReadCase {
  const char* text;
  double factor;
  double metres;
  const char* source;
};
constexpr LengthReadCase kLengthReads[] = {
    {"12.5", 1.0, 12.5, "plain"},
    {"10", kFoot, 3.048, "10 ft = 3.048 m"},
    {"  -3.5\t", 1.0, -3.5, "blanks around"},
    {"1e3", 1.0, 1000.0, "exponent"},
    {"2.5E-3", 1.0, 0.0025, "negative exponent"},
    {"+.5", 1.0, 0.5, "plus, no integer digits"},
};

TEST(CgTextLength, ReadsNumbers) {
  for (std::size_t i = 0; i < std::size(kLengthReads); ++i) {
    const auto& c = kLengthReads[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ")");
    double v = HUGE_VAL;
    qor_status st = 0;
    CGascii_to_met(c.text, c.factor, &v, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(v, c.metres, 2 * ulp(c.metres));
  }
}

constexpr RefusalCase kLengthRefusals[] = {
    {"", 0, CG_E_TEXT_SYNTAX, "empty"},
    {"1,5", 0, CG_E_TEXT_SYNTAX, "decimal comma"},
    {"3.5 m", 0, CG_E_TEXT_SYNTAX, "unit word: the program splits it off first"},
    {"3.5x", 0, CG_E_TEXT_SYNTAX, "trailing junk"},
    {"nan", 0, CG_E_TEXT_SYNTAX, "NaN"},
    {"inf", 0, CG_E_TEXT_SYNTAX, "infinity"},
    {"-inf", 0, CG_E_TEXT_SYNTAX, "negative infinity"},
    {"0x10", 0, CG_E_TEXT_SYNTAX, "hexadecimal"},
    {"+", 0, CG_E_TEXT_SYNTAX, "sign only"},
    {".", 0, CG_E_TEXT_SYNTAX, "point only"},
    {"1e", 0, CG_E_TEXT_SYNTAX, "exponent without digits"},
    {"1e+", 0, CG_E_TEXT_SYNTAX, "exponent sign without digits"},
    {"--1", 0, CG_E_TEXT_SYNTAX, "two signs"},
    {"1e999", 0, CG_E_TEXT_RANGE, "beyond a double"},
};

TEST(CgTextLength, RefusesMalformedTexts) {
  for (std::size_t i = 0; i < std::size(kLengthRefusals); ++i) {
    const auto& c = kLengthRefusals[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ") \"" << c.text << "\"");
    double v = 123.0;
    qor_status st = 0;
    CGascii_to_met(c.text, 1.0, &v, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(v, 123.0);
  }
  double v = 123.0;
  qor_status st = 0;
  CGascii_to_met("1e308", 10.0, &v, &st);  // finite text, infinite metres
  EXPECT_EQ(st, CG_E_TEXT_RANGE);
  CGascii_to_met("1", 0.0, &v, &st);
  EXPECT_EQ(st, CG_E_BAD_FACTOR);
  CGascii_to_met("1", -1.0, &v, &st);
  EXPECT_EQ(st, CG_E_BAD_FACTOR);
  EXPECT_EQ(v, 123.0);
}

TEST(CgTextLength, RefusesBadArguments) {
  char text[CG_TEXT_SIZE] = "untouched";
  qor_status st = 0;
  CGmet_to_ascii(1.0, 17, 1.0, text, &st);
  EXPECT_EQ(st, CG_E_BAD_PREC);
  CGmet_to_ascii(1.0, -1, 1.0, text, &st);
  EXPECT_EQ(st, CG_E_BAD_PREC);
  CGmet_to_ascii(1.0, 3, std::nan(""), text, &st);
  EXPECT_EQ(st, CG_E_BAD_FACTOR);
  CGmet_to_ascii(-HUGE_VAL, 3, 1.0, text, &st);
  EXPECT_EQ(st, CG_E_NOT_FINITE);
  CGmet_to_ascii(1e300, 3, 1e-300, text, &st);  // overflows in the display unit
  EXPECT_EQ(st, CG_E_NOT_FINITE);
  CGmet_to_ascii(1e300, 16, 1.0, text, &st);    // 318 characters
  EXPECT_EQ(st, CG_E_TEXT_TOO_LONG);
  EXPECT_STREQ(text, "untouched");
}

struct PrecCase {
  double value;
  std::int16_t prec;
  qor_status status;
  const char* source;
};
constexpr PrecCase kPrecs[] = {
    {0.9996, 4, CG_S_SUCCESS, "scale factor"},
    {1.0, 0, CG_S_SUCCESS, "whole"},
    {2000.0, 0, CG_S_SUCCESS, "epoch-like whole"},
    {2020.5, 1, CG_S_SUCCESS, "epoch"},
    {0.1, 1, CG_S_SUCCESS, "0.1 is shortest as 0.1"},
    {-1.4192702e-08, 15, CG_S_SUCCESS, "flattening difference"},
    {1.0 / 3.0, 16, CG_S_SUCCESS, "0.3333333333333333 reads back"},
    {1.0 / 7.0, CG_MAX_PREC, CG_W_PREC_CAPPED, "0.14285714285714285 needs 17"},
    {1e-20, CG_MAX_PREC, CG_W_PREC_CAPPED, "below the last decimal"},
};

TEST(CgTextScalar, PrecisionProbe) {
  for (std::size_t i = 0; i < std::size(kPrecs); ++i) {
    const auto& c = kPrecs[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ")");
    std::int16_t p = -1;
    qor_status st = 0;
    CGget_prec(&c.value, &p, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(p, c.prec);
    // The probe's precision reads back exactly when it was not capped.
    if (st == CG_S_SUCCESS) {
      char text[CG_TEXT_SIZE];
      CGscalr_to_asc(c.value, p, text, &st);
      ASSERT_TRUE(qor_ok(st));
      EXPECT_EQ(std::stod(text), c.value) << text;
    }
  }
  const double nan = std::nan("");
  std::int16_t p = -1;
  qor_status st = 0;
  CGget_prec(&nan, &p, &st);
  EXPECT_EQ(st, CG_E_NOT_FINITE);
  EXPECT_EQ(p, -1);
}

// ---- Points --------------------------------------------------------------

TEST(CgTextPoint, LlhOrderAndHeight) {
  const ang_fmt_rec f = make_fmt(CG_ANG_DMS_HEMI, 1);
  const point_rec p{13.4 * kDeg, 52.5 * kDeg, 34.5};
  char text[CG_TEXT_SIZE];
  qor_status st = 0;
  CGllh_to_ascii(&p, &f, 0, 1, 3, 1.0, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "52:30:00.0N, 13:24:00.0E, 34.500");
  CGllh_to_ascii(&p, &f, 1, 1, 3, 1.0, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "13:24:00.0E, 52:30:00.0N, 34.500");
  CGllh_to_ascii(&p, &f, 0, 0, 3, 1.0, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "52:30:00.0N, 13:24:00.0E");
}

struct LlhReadCase {
  const char* text;
  std::int16_t order;
  double lat_deg, lon_deg, h;
  const char* source;
};
constexpr LlhReadCase kLlhReads[] = {
    {"52:30N, 13:24E, 34.5", 0, 52.5, 13.4, 34.5, "written form"},
    {"52:30N 13:24E", 0, 52.5, 13.4, 0.0, "blanks, no height"},
    {"52.5,13.4,10", 0, 52.5, 13.4, 10.0, "commas only"},
    {"  13:24E ,\t52:30N  ", 1, 52.5, 13.4, 0.0, "longitude first"},
    {"-90, 180", 0, -90.0, 180.0, 0.0, "south pole, 180"},
};

TEST(CgTextPoint, ReadsLlh) {
  const ang_fmt_rec f = make_fmt(CG_ANG_DMS_HEMI, 1);
  for (std::size_t i = 0; i < std::size(kLlhReads); ++i) {
    const auto& c = kLlhReads[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ")");
    point_rec p{HUGE_VAL, HUGE_VAL, HUGE_VAL};
    qor_status st = 0;
    CGascii_to_llh(c.text, &f, c.order, 1.0, &p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(p.y, c.lat_deg * kDeg, 1e-15);
    EXPECT_NEAR(p.x, c.lon_deg * kDeg, 1e-15);
    EXPECT_EQ(p.z, c.h);
  }
}

constexpr RefusalCase kLlhRefusals[] = {
    {"52:30N", 0, CG_E_TEXT_SYNTAX, "one value"},
    {"52:30N,,13:24E", 0, CG_E_TEXT_SYNTAX, "empty value"},
    {", 52, 13", 0, CG_E_TEXT_SYNTAX, "leading comma"},
    {"52, 13,", 0, CG_E_TEXT_SYNTAX, "trailing comma"},
    {"52, 13, 1, 2", 0, CG_E_TEXT_SYNTAX, "four values"},
    {"52, 13, 1m", 0, CG_E_TEXT_SYNTAX, "junk after the height"},
    {"13:24E, 52:30N", 0, CG_E_HEMISPHERE, "longitude where the latitude goes"},
    {"95, 13", 0, CG_E_LAT_RANGE, "beyond the pole"},
    {"52:61, 13", 0, CG_E_MINUTES, "61 minutes"},
    {"52, 13, nan", 0, CG_E_TEXT_SYNTAX, "NaN height"},
};

TEST(CgTextPoint, RefusesMalformedLlh) {
  const ang_fmt_rec f = make_fmt(CG_ANG_DMS_HEMI, 1);
  for (std::size_t i = 0; i < std::size(kLlhRefusals); ++i) {
    const auto& c = kLlhRefusals[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ")");
    point_rec p{1.0, 2.0, 3.0};
    qor_status st = 0;
    CGascii_to_llh(c.text, &f, c.axis, 1.0, &p, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 2.0);
    EXPECT_EQ(p.z, 3.0);
  }
}

TEST(CgTextPoint, EnhOrderUnitsAndHeight) {
  const point_rec p{500000.123, 4649776.224, 100.5};
  char text[CG_TEXT_SIZE];
  qor_status st = 0;
  CGenh_to_ascii(&p, 0, 3, 1.0, 1, 2, 1.0, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "500000.123, 4649776.224, 100.50");
  CGenh_to_ascii(&p, 1, 3, 1.0, 0, 2, 1.0, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "4649776.224, 500000.123");
  const point_rec q{1000.0, 304.8, 3.048};
  CGenh_to_ascii(&q, 0, 3, kFoot, 1, 1, kFoot, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "3280.840, 1000.000, 10.0");

  point_rec back{};
  CGascii_to_enh("1000, 3280.84, 10", 1, kFoot, kFoot, &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(back.y, 1000.0 * kFoot, 1e-9);  // northing first: x is the second value
  EXPECT_NEAR(back.x, 3280.84 * kFoot, 1e-9);
  EXPECT_NEAR(back.z, 3.048, 1e-12);
  CGascii_to_enh("1 2", 0, 1.0, 1.0, &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(back.z, 0.0);
  back = {7, 8, 9};
  CGascii_to_enh("1", 0, 1.0, 1.0, &back, &st);
  EXPECT_EQ(st, CG_E_TEXT_SYNTAX);
  CGascii_to_enh("1, 2, x", 0, 1.0, 1.0, &back, &st);
  EXPECT_EQ(st, CG_E_TEXT_SYNTAX);
  EXPECT_EQ(back.x, 7.0);
}

TEST(CgTextPoint, XyzNeedsThreeValues) {
  const point_rec p{4027893.924, 307041.993, 4919474.912};
  char text[CG_TEXT_SIZE];
  qor_status st = 0;
  CGxyz_to_ascii(&p, 3, 1000.0, text, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_STREQ(text, "4027.894, 307.042, 4919.475");
  point_rec back{};
  CGascii_to_xyz("4027893.924, 307041.993, 4919474.912", 1.0, &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(back.x, 4027893.924);
  EXPECT_EQ(back.y, 307041.993);
  EXPECT_EQ(back.z, 4919474.912);
  back = {7, 8, 9};
  CGascii_to_xyz("1, 2", 1.0, &back, &st);
  EXPECT_EQ(st, CG_E_TEXT_SYNTAX);
  CGascii_to_xyz("1, 2, 3, 4", 1.0, &back, &st);
  EXPECT_EQ(st, CG_E_TEXT_SYNTAX);
  EXPECT_EQ(back.x, 7.0);
}

// ---- Buffer bounds -------------------------------------------------------

// A text without a terminator in its first CG_TEXT_SIZE bytes is refused
// without reading past them (the sanitizer build catches a read beyond the
// heap block).
TEST(CgTextBounds, ReadersStopAtTheBufferSize) {
  auto raw = std::make_unique<char[]>(CG_TEXT_SIZE);
  std::memset(raw.get(), '1', CG_TEXT_SIZE);
  const ang_fmt_rec f = make_fmt(CG_ANG_DEC, 3);
  double v = 0.0;
  point_rec p{};
  qor_status st = 0;
  CGascii_to_rad(raw.get(), &f, CG_AXIS_LAT, &v, &st);
  EXPECT_EQ(st, CG_E_TEXT_TOO_LONG);
  CGascii_to_met(raw.get(), 1.0, &v, &st);
  EXPECT_EQ(st, CG_E_TEXT_TOO_LONG);
  CGascii_to_llh(raw.get(), &f, 0, 1.0, &p, &st);
  EXPECT_EQ(st, CG_E_TEXT_TOO_LONG);
  CGascii_to_enh(raw.get(), 0, 1.0, 1.0, &p, &st);
  EXPECT_EQ(st, CG_E_TEXT_TOO_LONG);
  CGascii_to_xyz(raw.get(), 1.0, &p, &st);
  EXPECT_EQ(st, CG_E_TEXT_TOO_LONG);

  // One byte less, terminated: the longest text a reader takes.
  raw[CG_TEXT_SIZE - 1] = '\0';
  CGascii_to_met(raw.get(), 1.0, &v, &st);
  EXPECT_TRUE(qor_ok(st));
}

// Writers never pass CG_TEXT_SIZE bytes: the largest texts either fit a heap
// block of exactly that size or are refused, leaving it as it was.
TEST(CgTextBounds, WritersStayInsideTheBuffer) {
  auto text = std::make_unique<char[]>(CG_TEXT_SIZE);
  std::strcpy(text.get(), "untouched");
  qor_status st = 0;
  const point_rec big{-1e40, -1e40, -1e40};
  CGxyz_to_ascii(&big, 16, 1.0, text.get(), &st);
  EXPECT_EQ(st, CG_E_TEXT_TOO_LONG);
  CGenh_to_ascii(&big, 0, 16, 1.0, 1, 16, 1.0, text.get(), &st);
  EXPECT_EQ(st, CG_E_TEXT_TOO_LONG);
  EXPECT_STREQ(text.get(), "untouched");

  const point_rec large{-1e20, -1e20, -1e20};  // 3 x 39 characters and separators
  CGxyz_to_ascii(&large, 16, 1.0, text.get(), &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_LT(std::strlen(text.get()), CG_TEXT_SIZE);

  const ang_fmt_rec f = make_fmt(CG_ANG_DMS_HEMI, 16);
  const point_rec llh{-M_PI, -M_PI / 2, -1e20};
  CGllh_to_ascii(&llh, &f, 0, 1, 16, 1.0, text.get(), &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_LT(std::strlen(text.get()), CG_TEXT_SIZE);
}

// ---- Latitude and longitude checks --------------------------------------

struct VerifyCase {
  double deg;
  bool lat;
  qor_status status;
  double checked_deg;
  const char* source;
};
constexpr VerifyCase kVerify[] = {
    {90.0, true, CG_S_SUCCESS, 90.0, "north pole"},
    {-90.0, true, CG_S_SUCCESS, -90.0, "south pole"},
    {45.0, true, CG_S_SUCCESS, 45.0, "inside"},
    {90.0001, true, CG_E_LAT_RANGE, 0.0, "beyond the pole"},
    {180.0, false, CG_S_SUCCESS, 180.0, "+180 stays"},
    {-180.0, false, CG_S_SUCCESS, -180.0, "-180 stays"},
    {190.0, false, CG_S_SUCCESS, -170.0, "one turn down"},
    {270.0, false, CG_S_SUCCESS, -90.0, "one turn down"},
    {-270.0, false, CG_S_SUCCESS, 90.0, "one turn up"},
    {360.0, false, CG_S_SUCCESS, 0.0, "full turn"},
    {360.0001, false, CG_E_LON_RANGE, 0.0, "more than a turn"},
    {-720.0, false, CG_E_LON_RANGE, 0.0, "two turns"},
};

TEST(CgTextVerify, LatitudeAndLongitude) {
  for (std::size_t i = 0; i < std::size(kVerify); ++i) {
    const auto& c = kVerify[i];
    SCOPED_TRACE(testing::Message() << "case " << i << " (" << c.source << ")");
    double checked = 123.0;
    qor_status st = 0;
    if (c.lat)
      CGverify_lat(c.deg * kDeg, &checked, &st);
    else
      CGverify_lon(c.deg * kDeg, &checked, &st);
    EXPECT_EQ(st, c.status);
    if (qor_ok(st))
      EXPECT_NEAR(checked, c.checked_deg * kDeg, 1e-14);
    else
      EXPECT_EQ(checked, 123.0);  // a stored field passed in place stays
  }
}

TEST(CgTextVerify, LimitsWithinSlackBecomeExact) {
  double v = 0.0;
  qor_status st = 0;
  CGverify_lat(M_PI / 2 + 1e-13, &v, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(v, M_PI / 2);
  CGverify_lon(-M_PI - 1e-13, &v, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(v, -M_PI);
  CGverify_lat(std::nan(""), &v, &st);
  EXPECT_EQ(st, CG_E_NOT_FINITE);
  CGverify_lon(HUGE_VAL, &v, &st);
  EXPECT_EQ(st, CG_E_NOT_FINITE);
}

}  // namespace
