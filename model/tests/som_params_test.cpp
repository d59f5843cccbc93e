// Space oblique Mercator parameters: the orbit and series settings of type
// 47 with their ranges, and satellite, path and row of type 48 through the
// catalogue "satell.pf".
#include "model/som_params.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <string>

#include "model/tests/proj_params_fixture.h"

namespace {

using namespace proj_params_test;
constexpr double kTwoPi = 2 * std::numbers::pi;

cs_rec orbit() {
  cs_rec r = grs80(47);
  cs_tp_som& s = r.type_prm.som;
  s.P1 = 1440;
  s.P2 = 98.884;
  s.P2byP1 = 98.884 / 1440;
  s.i = 98.2 * kDeg;
  s.a_orbit = 7083445;
  s.fourier = 4;
  s.simpson = 41;
  s.som_hemi = -1;
  s.som_orbit_given = 1;
  return r;
}

// Landsat 5, path 1, row 30.
cs_rec satellite() {
  cs_rec r = grs80(48);
  qor_status st = 0;
  r.type_prm.som.path = 1;
  r.type_prm.som.row = 30;
  QORset_som_satellite(4, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  return r;
}

using SomParams = ProjParams;

struct refusal {
  const char* source;
  cs_rec (*make)();
  key_in_fn key_in;
  format_fn format;  // nullptr: the text stays as typed
  const char* text;
  qor_status status;
};

constexpr refusal kRefusals[] = {
    {"P1 zero", orbit, QORkey_in_som_p1, QORformat_som_p1, "0", QOR_E_SOM_P1},
    {"P1 negative", orbit, QORkey_in_som_p1, QORformat_som_p1, "-1440", QOR_E_SOM_P1},
    {"P1 not a number", orbit, QORkey_in_som_p1, QORformat_som_p1, "day", QOR_E_SOM_P1},
    {"P2 zero", orbit, QORkey_in_som_p2, QORformat_som_p2, "0", QOR_E_SOM_P2},
    {"P2byP1 not a number", orbit, QORkey_in_som_p2byp1, QORformat_som_p2byp1, "1/2",
     QOR_E_SOM_P2BYP1},
    {"inclination beyond 2 pi", orbit, QORkey_in_som_incl, QORformat_som_incl, "401",
     QOR_E_SOM_INCL},
    {"inclination not an angle", orbit, QORkey_in_som_incl, QORformat_som_incl, "steep",
     QOR_E_BAD_TEXT},
    {"argument of perigee beyond -2 pi", orbit, QORkey_in_som_arg_perig, QORformat_som_arg_perig,
     "-361", QOR_E_SOM_ARG_PERIG},
    {"orbit axis zero", orbit, QORkey_in_som_a_orbit, QORformat_som_a_orbit, "0",
     QOR_E_SOM_A_ORBIT},
    {"orbit axis not a length", orbit, QORkey_in_som_a_orbit, QORformat_som_a_orbit, "far",
     QOR_E_SOM_A_ORBIT},
    {"eccentricity 1", orbit, QORkey_in_som_e_orbit, QORformat_som_e_orbit, "1", QOR_E_SOM_E_ORBIT},
    {"eccentricity negative", orbit, QORkey_in_som_e_orbit, QORformat_som_e_orbit, "-0.1",
     QOR_E_SOM_E_ORBIT},
    {"Fourier terms 0", orbit, QORkey_in_som_fourier, QORformat_som_fourier, "0",
     QOR_E_SOM_FOURIER},
    {"Fourier terms 51", orbit, QORkey_in_som_fourier, QORformat_som_fourier, "51",
     QOR_E_SOM_FOURIER},
    {"Fourier terms not whole", orbit, QORkey_in_som_fourier, QORformat_som_fourier, "4.5",
     QOR_E_SOM_FOURIER},
    {"Simpson 2", orbit, QORkey_in_som_simpson, QORformat_som_simpson, "2", QOR_E_SOM_SIMPSON},
    {"Simpson 200", orbit, QORkey_in_som_simpson, QORformat_som_simpson, "200", QOR_E_SOM_SIMPSON},
    {"orbit offset negative", orbit, QORkey_in_som_orbit_offset, QORformat_som_orbit_offset, "-1",
     QOR_E_SOM_ORBIT_OFFSET},
    {"satellite for the orbit type", orbit, QORkey_in_som_satellite, nullptr, "3",
     QOR_E_NOT_APPLICABLE},
    {"path for the orbit type", orbit, QORkey_in_som_path, nullptr, "3", QOR_E_NOT_APPLICABLE},
    {"P1 for the satellite type", satellite, QORkey_in_som_p1, nullptr, "1440",
     QOR_E_NOT_APPLICABLE},
    {"satellite negative", satellite, QORkey_in_som_satellite, nullptr, "-1", QOR_E_SOM_SATELLITE},
    {"satellite not in the catalogue", satellite, QORkey_in_som_satellite, nullptr, "9",
     QOR_E_SOM_SATELLITE},
    {"satellite not a number", satellite, QORkey_in_som_satellite, nullptr, "Landsat",
     QOR_E_SOM_SATELLITE},
    {"path beyond the satellite's last", satellite, QORkey_in_som_path, QORformat_som_path, "234",
     QOR_E_SOM_PATH},
    {"path 0", satellite, QORkey_in_som_path, QORformat_som_path, "0", QOR_E_SOM_PATH},
    {"path beyond 16 bits", satellite, QORkey_in_som_path, QORformat_som_path, "65537",
     QOR_E_SOM_PATH},
    {"row beyond the satellite's last", satellite, QORkey_in_som_row, QORformat_som_row, "249",
     QOR_E_SOM_ROW},
    {"row not a number", satellite, QORkey_in_som_row, QORformat_som_row, "x", QOR_E_SOM_ROW},
};

TEST_F(SomParams, RefusalsLeaveTheRecordAndShowTheStoredValue) {
  for (const refusal& c : kRefusals) {
    SCOPED_TRACE(c.source);
    cs_rec r = c.make();
    const cs_rec before = r;
    std::string text;
    EXPECT_EQ(key(c.key_in, c.text, &r, &text), c.status);
    EXPECT_TRUE(same(r, before));
    EXPECT_EQ(text, c.format ? shown(c.format, r) : std::string(c.text));
  }
}

TEST_F(SomParams, SeriesSettingsAtTheirLimits) {
  cs_rec r = orbit();
  std::string text;
  EXPECT_EQ(key(QORkey_in_som_simpson, "41", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(text, "41");
  EXPECT_EQ(key(QORkey_in_som_simpson, "40", &r, &text), QOR_I_SOM_SIMPSON_ODD);
  EXPECT_EQ(r.type_prm.som.simpson, 41);
  EXPECT_EQ(text, "41");
  EXPECT_EQ(key(QORkey_in_som_simpson, "3", &r), QOR_S_SUCCESS);
  EXPECT_EQ(key(QORkey_in_som_simpson, "198", &r), QOR_I_SOM_SIMPSON_ODD);
  EXPECT_EQ(r.type_prm.som.simpson, 199);
  EXPECT_EQ(key(QORkey_in_som_fourier, "1", &r), QOR_S_SUCCESS);
  EXPECT_EQ(key(QORkey_in_som_fourier, "50", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(text, "50");
  EXPECT_EQ(key(QORkey_in_som_orbit_offset, "0", &r), QOR_S_SUCCESS);
  EXPECT_EQ(key(QORkey_in_som_e_orbit, "0", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(text, "0.000000");
  qor_status st = 0;
  QORset_som_incl(-kTwoPi, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  QORset_som_incl(7.0, &r, &st);
  EXPECT_EQ(st, QOR_E_SOM_INCL);
  EXPECT_EQ(r.type_prm.som.i, -kTwoPi);
}

TEST_F(SomParams, PeriodsKeepTheirRatio) {
  cs_rec r = orbit();
  std::string text;
  EXPECT_EQ(key(QORkey_in_som_p2, "100", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.som.P2byP1, 100.0 / 1440);
  EXPECT_EQ(key(QORkey_in_som_p2byp1, "0.5", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.som.P2, 720.0);
  EXPECT_EQ(text, "0.5000000000");
  EXPECT_EQ(key(QORkey_in_som_p1, "1436", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.som.P2byP1, 720.0 / 1436);
}

// Landsat 4 and 5: 233 paths in 16 days, inclination 98.2 degrees, L = 129.30
// degrees, so P2 = 1440 * 16 / 233 minutes and lon0 = 129.30 - 360 path / 233
// degrees (the Landsat definition of PROJ's lsat projection, lsat=5).
TEST_F(SomParams, SatellitePathAndRowGiveTheOrbit) {
  cs_rec r = satellite();
  const cs_tp_som& s = r.type_prm.som;
  EXPECT_EQ(s.satellite, 4);
  EXPECT_NEAR(s.P2, 1440.0 * 16 / 233, 1e-9);
  EXPECT_NEAR(s.i, 98.2 * kDeg, 1e-12);
  EXPECT_NEAR(r.lon0, (129.30 - 360.0 / 233) * kDeg, 1e-12);
  EXPECT_EQ(s.som_hemi, -1);
  std::string text;
  EXPECT_EQ(key(QORkey_in_som_path, "117", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(text, "117");
  EXPECT_NEAR(r.lon0, (129.30 - 360.0 * 117 / 233) * kDeg, 1e-12);
  EXPECT_EQ(key(QORkey_in_som_row, "100", &r), QOR_S_SUCCESS);
  EXPECT_EQ(s.row, 100);
  EXPECT_EQ(s.som_hemi, 1) << "south of the descending equator crossing";
  // Landsat 1: 251 paths; path 240 exists there but not for Landsat 5.
  EXPECT_EQ(key(QORkey_in_som_satellite, "0", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(text, "0") << "the satellite key-in does not rewrite";
  EXPECT_NEAR(s.P2, 1440.0 * 18 / 251, 1e-9);
  EXPECT_EQ(key(QORkey_in_som_path, "240", &r), QOR_S_SUCCESS);
  // The stored path 240 is none of Landsat 5's: the orbit cannot be computed.
  const cs_rec before = r;
  EXPECT_EQ(key(QORkey_in_som_satellite, "4", &r), QOR_E_SOM_SATELLITE);
  EXPECT_TRUE(same(r, before));
}

TEST_F(SomParams, DefaultSatelliteFirstPathAndRow) {
  cs_rec r = grs80(48);
  r.type_prm.som.path = 1;
  r.type_prm.som.row = 1;
  std::string text;
  EXPECT_EQ(key(QORkey_in_som_satellite, "0", &r, &text), QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.som.satellite, 0);
  EXPECT_NEAR(r.type_prm.som.P2byP1, 18.0 / 251, 1e-15);  // Landsat 1: 251 paths in 18 days
  EXPECT_NEAR(r.type_prm.som.i, 99.092 * kDeg, 1e-12);
  EXPECT_EQ(r.type_prm.som.som_orbit_given, 0);
}

TEST_F(SomParams, CatalogueFolderNeedsQordir) {
  cs_rec r = satellite();
  const cs_rec before = r;
  const std::string saved = std::getenv("QORDIR");
  unsetenv("QORDIR");
  EXPECT_EQ(key(QORkey_in_som_row, "31", &r), QOR_E_NO_QORDIR);
  setenv("QORDIR", saved.c_str(), 1);
  EXPECT_TRUE(same(r, before));
}

}  // namespace
