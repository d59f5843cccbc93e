// Projection selection: the keyword table, the parse of a projection text,
// the defaults of every code, every state plane zone of both editions by
// number and by name against the recorded zone tables, and catalogues that
// are missing or damaged.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "model/origin_params.h"
#include "model/projection_select.h"
#include "model/sphere_params.h"
#include "model/tests/select_fixture.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_proj_special.h"

namespace {

class Select : public testing::Test {
 protected:
  shipped_units units_;
};

// ---- keyword table ------------------------------------------------------------------

struct keyword_case {
  const char* source;
  const char* text;
  std::int16_t code;  // expected code, 0 when refused
  qor_status status;
};

constexpr keyword_case kKeywords[] = {
    {"A E", "AE", 19, QOR_S_SUCCESS},
    {"A Z", "azimuthal", 19, QOR_S_SUCCESS},
    {"A L", "ALBERS", 12, QOR_S_SUCCESS},
    {"A O", "ao", 20, QOR_S_SUCCESS},
    {"A alone", "A", 0, QOR_E_NO_PROJECTION},
    {"A other", "AX", 0, QOR_E_NO_PROJECTION},
    {"C any", "Cassini", 25, QOR_S_SUCCESS},
    {"C alone", "c", 25, QOR_S_SUCCESS},
    {"E any", "EQD", 19, QOR_S_SUCCESS},
    {"G N", "gnomonic", 23, QOR_S_SUCCESS},
    {"G other", "GX", 0, QOR_E_NO_PROJECTION},
    {"G alone", "G", 0, QOR_E_NO_PROJECTION},
    {"I any", "I", 9, QOR_S_SUCCESS},
    {"L A B", "LAB", 45, QOR_S_SUCCESS},
    {"L A B lower", "laborde", 45, QOR_S_SUCCESS},
    {"L A not B", "LAMBERT", 2, QOR_S_SUCCESS},
    {"L A alone", "LA", 2, QOR_S_SUCCESS},
    {"L E", "LE", 5, QOR_S_SUCCESS},
    {"L I", "linear", 5, QOR_S_SUCCESS},
    {"L L", "LL", 18, QOR_S_SUCCESS},
    {"L O N", "lonlat", 18, QOR_S_SUCCESS},
    {"L O C", "LOC", 32, QOR_S_SUCCESS},
    {"L S R", "lsr", 32, QOR_S_SUCCESS},
    {"L O other", "LOX", 0, QOR_E_NO_PROJECTION},
    {"L O alone", "LO", 0, QOR_E_NO_PROJECTION},
    {"L S other", "LSX", 0, QOR_E_NO_PROJECTION},
    {"L S alone", "LS", 0, QOR_E_NO_PROJECTION},
    {"L alone", "L", 2, QOR_S_SUCCESS},
    {"L C", "LCC", 2, QOR_S_SUCCESS},
    {"M any", "merc", 1, QOR_S_SUCCESS},
    {"N E", "NE", 14, QOR_S_SUCCESS},
    {"N Z", "NZMG", 14, QOR_S_SUCCESS},
    {"N O", "north", 3, QOR_S_SUCCESS},
    {"N P", "NP", 3, QOR_S_SUCCESS},
    {"N other", "NA", 0, QOR_E_NO_PROJECTION},
    {"O B", "oblique", 13, QOR_S_SUCCESS},
    {"O M", "OM", 13, QOR_S_SUCCESS},
    {"O R", "ortho", 20, QOR_S_SUCCESS},
    {"O other", "OX", 0, QOR_E_NO_PROJECTION},
    {"P any", "poly", 11, QOR_S_SUCCESS},
    {"R any", "robinson", 24, QOR_S_SUCCESS},
    {"S O", "south", 4, QOR_S_SUCCESS},
    {"S P C", "SPCS", 21, QOR_S_SUCCESS},
    {"S P other", "SP", 4, QOR_S_SUCCESS},
    {"S P S", "sps", 4, QOR_S_SUCCESS},
    {"S T E", "STEREO", 22, QOR_S_SUCCESS},
    {"S T other", "ST", 10, QOR_S_SUCCESS},
    {"S T A", "state", 10, QOR_S_SUCCESS},
    {"S other", "SX", 0, QOR_E_NO_PROJECTION},
    {"S alone", "S", 0, QOR_E_NO_PROJECTION},
    {"T any", "tm", 6, QOR_S_SUCCESS},
    {"U any", "UTM", 8, QOR_S_SUCCESS},
    {"V any", "vdg", 15, QOR_S_SUCCESS},
    {"B first", "Bonne", 0, QOR_E_NO_PROJECTION},
    {"D first", "D", 0, QOR_E_NO_PROJECTION},
    {"F first", "F", 0, QOR_E_NO_PROJECTION},
    {"H first", "H", 0, QOR_E_NO_PROJECTION},
    {"J first", "J", 0, QOR_E_NO_PROJECTION},
    {"K first", "Krovak", 0, QOR_E_NO_PROJECTION},
    {"Q first", "Q", 0, QOR_E_NO_PROJECTION},
    {"W after V", "W", 0, QOR_E_NO_PROJECTION},
    {"digit first", "8", 0, QOR_E_NO_PROJECTION},
    {"empty", "", 0, QOR_E_NO_PROJECTION},
    {"blank first", " UTM", 0, QOR_E_NO_PROJECTION},
};

TEST_F(Select, KeywordTable) {
  for (const auto& c : kKeywords) {
    std::int16_t code = -7;
    qor_status st = 0;
    QORparse_proj_keyword(c.text, &code, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_EQ(code, c.status == QOR_S_SUCCESS ? c.code : -7) << c.source;
  }
}

TEST_F(Select, KeywordGeocentricAsksForA3dPrimary) {
  cs_rec primary = grs80_rec();
  cs_rec* saved = QORprimary;
  QORprimary = &primary;
  std::int16_t code = -7;
  qor_status st = 0;
  QORparse_proj_keyword("GEO", &code, &st);
  EXPECT_EQ(st, QOR_E_NEEDS_3D);
  EXPECT_EQ(code, -7);
  primary.dgn_hdr_info.is_3d = 1;
  QORparse_proj_keyword("ge", &code, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(code, CS_TYPE_GEOCENTRIC);
  QORprimary = nullptr;
  QORparse_proj_keyword("GE", &code, &st);
  EXPECT_EQ(st, QOR_E_NEEDS_3D);
  QORprimary = saved;
}

// ---- parse: name, keyword, number ----------------------------------------------------

struct parse_case {
  const char* source;
  const char* text;
  std::int16_t is_3d;
  std::int16_t code;
  qor_status status;
};

constexpr parse_case kParse[] = {
    {"catalogue name", "Mercator", 0, 1, QOR_S_SUCCESS},
    {"catalogue name before keyword", "Bonne", 0, 29, QOR_S_SUCCESS},
    {"catalogue name of a code no keyword has", "Krovak", 0, 49, QOR_S_SUCCESS},
    {"catalogue name needing 3-D", "Geocentric", 0, 0, QOR_E_NEEDS_3D},
    {"catalogue name in 3-D", "Local Space Rectangular", 1, 32, QOR_S_SUCCESS},
    {"keyword lsr outside 3-D", "lsr", 0, 0, QOR_E_NEEDS_3D},
    {"keyword lsr in 3-D", "lsr", 1, 32, QOR_S_SUCCESS},
    {"keyword LOC in 3-D", "LOC", 1, 32, QOR_S_SUCCESS},
    {"keyword lonlat", "lonlat", 0, 18, QOR_S_SUCCESS},
    {"keyword ST", "ST", 0, 10, QOR_S_SUCCESS},
    {"number", "8", 0, 8, QOR_S_SUCCESS},
    {"number with blanks", " 49 ", 0, 49, QOR_S_SUCCESS},
    {"number 17 outside 3-D", "17", 0, 0, QOR_E_NEEDS_3D},
    {"number 17 in 3-D", "17", 1, 17, QOR_S_SUCCESS},
    {"number reserved 7", "7", 0, 7, QOR_S_SUCCESS},
    {"negative number", "-3", 0, 0, QOR_E_NO_PROJECTION},
    {"number 0 is no code", "0", 0, 0, QOR_E_NO_PROJECTION},
    {"number the catalogue lacks", "99", 0, 0, CG_E_CAT_NO_NUMBER},
    {"refused keyword stays refused", "LOX", 0, 0, QOR_E_NO_PROJECTION},
    {"number with trailing text", "8x", 0, 0, QOR_E_NO_PROJECTION},
};

TEST_F(Select, ParseNameKeywordNumber) {
  for (const auto& c : kParse) {
    std::int16_t code = -7;
    qor_status st = 0;
    QORparse_cs_type(c.text, c.is_3d, &code, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_EQ(code, c.status == QOR_S_SUCCESS ? c.code : -7) << c.source;
  }
}

TEST_F(Select, RefusedKeyInShowsTheProjectionKept) {
  cs_rec r = grs80_rec(CS_TYPE_TRANSV_MERCATOR);
  const cs_rec before = r;
  char text[QOR_PARAM_TEXT_SIZE] = "LOX";
  qor_status st = 0;
  QORkey_in_projection(text, &r, &st);
  EXPECT_EQ(st, QOR_E_NO_PROJECTION);
  EXPECT_STREQ(text, "Transverse Mercator");
  EXPECT_TRUE(same_rec(r, before));

  std::snprintf(text, sizeof text, "17");
  QORkey_in_projection(text, &r, &st);
  EXPECT_EQ(st, QOR_E_NEEDS_3D);
  EXPECT_EQ(r.cs_type, CS_TYPE_TRANSV_MERCATOR);
  EXPECT_STREQ(text, "Transverse Mercator");
}

TEST_F(Select, KeyInShowsTheCatalogueName) {
  cs_rec r = grs80_rec(CS_TYPE_TRANSV_MERCATOR);
  char text[QOR_PARAM_TEXT_SIZE] = "lcc";
  qor_status st = 0;
  QORkey_in_projection(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.cs_type, CS_TYPE_LAMBERT);
  EXPECT_STREQ(text, "Lambert Conformal Conic");
}

TEST_F(Select, UnknownCodeIsShownAsNumberZero) {
  cs_rec r = grs80_rec(77);
  char text[QOR_PARAM_TEXT_SIZE] = "?";
  qor_status st = 0;
  QORformat_cs_projection(&r, text, &st);
  EXPECT_EQ(st, CG_E_CAT_NO_NUMBER);
  EXPECT_STREQ(text, "None");
}

TEST_F(Select, SystemListCountsEveryName) {
  std::int32_t count = 0;
  qor_status st = 0;
  QORcount_system_cs(&count, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  ASSERT_GE(count, 47);
  std::vector<char> names(static_cast<std::size_t>(count) * CG_CAT_NAME_SIZE);
  QORlist_system_cs(names.data(), count, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  bool has_utm = false;
  for (std::int32_t i = 0; i < count; ++i)
    has_utm |= std::string(&names[static_cast<std::size_t>(i) * CG_CAT_NAME_SIZE]) ==
               "Universal Transverse Mercator";
  EXPECT_TRUE(has_utm);
}

// ---- selection ------------------------------------------------------------------------------

TEST_F(Select, SameCodeChangesNothing) {
  cs_rec r = grs80_rec(CS_TYPE_UTM);
  r.false_east = 123.0;
  r.srf = 0.5;
  const cs_rec before = r;
  qor_status st = 0;
  QORselect_projection(CS_TYPE_UTM, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_TRUE(same_rec(r, before));
}

TEST_F(Select, ThreeDimensionalTypesIn2dDesignFile) {
  for (std::int16_t code : {CS_TYPE_GEOCENTRIC, CS_TYPE_LSR}) {
    cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
    const cs_rec before = r;
    qor_status st = 0;
    QORselect_projection(code, &r, &st);
    EXPECT_EQ(st, QOR_E_NEEDS_3D) << code;
    EXPECT_TRUE(same_rec(r, before)) << code;
  }
}

TEST_F(Select, TextEightIsUtmZone15North) {
  cs_rec r = grs80_rec(CS_TYPE_GEOGRAPHIC);
  r.false_north = 77.0;
  char text[QOR_PARAM_TEXT_SIZE] = "8";
  qor_status st = 0;
  QORkey_in_projection(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.cs_type, CS_TYPE_UTM);
  EXPECT_EQ(r.variant, 15);
  EXPECT_DOUBLE_EQ(r.lon0, -93.0 * kDeg);
  EXPECT_EQ(r.lat0, 0.0);
  EXPECT_EQ(r.srf, 0.9996);
  EXPECT_EQ(r.false_east, 500000.0);
  EXPECT_EQ(r.false_north, 0.0);
  EXPECT_STREQ(text, "Universal Transverse Mercator");
}

TEST_F(Select, FrozenDesignMatrixIsReleased) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  r.dgn_matrix_frozen = 1;
  r.map_scale = 0.001;
  r.grnwich_offset = 0.1;
  qor_status st = 0;
  QORselect_projection(CS_TYPE_CASSINI, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.dgn_matrix_frozen, 0);
  EXPECT_EQ(r.map_scale, 1.0);
  EXPECT_EQ(r.grnwich_offset, 0.0);
}

// The code table: for every code, proj_alg and sphere model after selection.
struct code_case {
  const char* source;
  std::int16_t code;
  std::int16_t proj_alg;
  std::int16_t spher_model;
};

constexpr code_case kCodes[] = {
    {"Mercator", 1, 1, 0},          {"Lambert", 2, 2, 0},
    {"polar N", 3, 3, 0},           {"polar S", 4, 4, 0},
    {"equirect", 5, 5, 1},          {"TM", 6, 6, 0},
    {"reserved 7", 7, 7, 0},        {"UTM", 8, 8, 0},
    {"polyhedric", 9, 9, 0},        {"SPCS27 zone 101 (TM)", 10, 6, 0},
    {"polyconic", 11, 11, 0},       {"Albers", 12, 12, 0},
    {"oblique Mercator", 13, 13, 0}, {"NZMG", 14, 14, 0},
    {"van der Grinten", 15, 15, 1}, {"reserved 16", 16, 16, 0},
    {"geocentric (3-D)", 17, 17, 0}, {"geographic", 18, 18, 0},
    {"az. equidistant", 19, 19, 0}, {"orthographic", 20, 20, 0},
    {"SPCS83 zone 101 (TM)", 21, 6, 0}, {"stereographic", 22, 22, 0},
    {"gnomonic", 23, 23, 1},        {"Robinson", 24, 24, 1},
    {"Cassini", 25, 25, 0},         {"sinusoidal", 26, 26, 0},
    {"LAEA", 27, 27, 0},            {"Miller", 28, 28, 1},
    {"Bonne", 29, 29, 0},           {"UK grid", 30, 6, 0},
    {"Mollweide", 31, 31, 1},       {"LSR (3-D)", 32, 32, 0},
    {"UPS", 33, 22, 0},             {"local plane", 34, 34, 0},
    {"RSO", 35, 35, 0},             {"IMW polyconic", 36, 36, 0},
    {"oblique Lambert", 37, 37, 3}, {"Chamberlin", 38, 38, 0},
    {"equirect stp", 39, 39, 1},    {"perspective", 40, 40, 0},
    {"equidistant conic", 41, 41, 0}, {"double stereographic", 42, 42, 3},
    {"Gauss-Kruger", 43, 6, 0},     {"bipolar oblique", 44, 44, 3},
    {"Laborde", 45, 45, 3},         {"Eckert IV", 46, 46, 1},
    {"SOM", 47, 47, 0},             {"SOM satellite", 48, 47, 0},
    {"Krovak", 49, 49, 3},
};

TEST_F(Select, EveryCodeTakesItsAlgorithmAndSphere) {
  for (const auto& c : kCodes) {
    cs_rec r = grs80_rec(c.code == CS_TYPE_MERCATOR ? CS_TYPE_CASSINI : CS_TYPE_MERCATOR);
    r.dgn_hdr_info.is_3d = 1;
    qor_status st = 0;
    QORselect_projection(c.code, &r, &st);
    EXPECT_TRUE(qor_ok(st)) << c.source << " status " << std::hex << st;
    EXPECT_EQ(r.cs_type, c.code) << c.source;
    EXPECT_EQ(r.proj_alg, c.proj_alg) << c.source;
    EXPECT_EQ(r.spher_model, c.spher_model) << c.source;
    const cs_type_row* row = QORcs_type_row(c.code);
    ASSERT_NE(row, nullptr) << c.source;
    if (row->proj_alg != 0) {
      EXPECT_EQ(row->proj_alg, c.proj_alg) << c.source;
    }
    if (c.spher_model == 1) {
      EXPECT_LT(r.R, r.a) << c.source;
    }
  }
}

TEST_F(Select, GaussianSphereAtTheLatitudeOfTheCode) {
  struct gauss_case {
    const char* source;
    std::int16_t code;
    double lat;
  };
  const gauss_case cases[] = {
      {"oblique Lambert at lat0", 37, 45.0 * kDeg},
      {"bipolar oblique at 38.54", 44, 38.54 * kDeg},
      {"Krovak at lat0", 49, 49.5 * kDeg},
      {"Laborde at lat0 (18 54 S)", 45, -18.9 * kDeg},
  };
  for (const auto& c : cases) {
    cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
    qor_status st = 0;
    QORselect_projection(c.code, &r, &st);
    EXPECT_TRUE(qor_ok(st)) << c.source;
    EXPECT_NEAR(r.gauss_lat, c.lat, 1e-12) << c.source;
    // sqrt(M N) at the latitude, from the ellipsoid's radii of curvature.
    const double s2 = std::sin(c.lat) * std::sin(c.lat);
    const double w = 1.0 - r.ecc_sq * s2;
    EXPECT_NEAR(r.R, r.a * std::sqrt(1.0 - r.ecc_sq) / w, 1e-6) << c.source;
  }
}

TEST_F(Select, LabordeConstantsFollowTheGrid) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_LABORDE, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_NEAR(r.prj.t45.az, 18.9 * kDeg, 1e-12);  // initial line at 21 grads
  EXPECT_EQ(QORcs_f64<360>(r), r.prj.t45.az);  // 360: the constants were made for this azimuth
  EXPECT_NE(QORcs_f64<368>(r), 0.0);  // 368: B of Gauss's sphere
  EXPECT_EQ(r.srf, 0.9995);
}

// Snyder (1987), pp. 116-123: poles 20 S 110 W and 45 N 19 59 36 W, 104
// degrees apart; the constants balance the two conics with a k0 above 1.
TEST_F(Select, BipolarObliqueConstantsFollowThePoles) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_BIPOLAR_OBLIQUE, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_NEAR(r.prj.bipolar.lonA, -110.0 * kDeg, 1e-12);
  EXPECT_NEAR(r.prj.bipolar.latA, -20.0 * kDeg, 1e-12);
  EXPECT_NEAR(r.prj.bipolar.latB, 45.0 * kDeg, 1e-12);
  EXPECT_NEAR(r.prj.bipolar.lonB, -(19.0 + 59.0 / 60.0 + 36.0 / 3600.0) * kDeg, 1.0 / 3600 * kDeg);
  EXPECT_GT(r.srf, 1.0);
  EXPECT_NE(QORcs_f64<1032>(r), 0.0);  // the cone constant
  EXPECT_EQ(r.spher_model, 3);
}

TEST_F(Select, SomDefaultsKeepTheRepeatRatio) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_SOM, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.type_prm.som.P2byP1, 16.0 / 233.0);
  EXPECT_NE(r.type_prm.som.P2byP1, r.type_prm.som.P2 / r.type_prm.som.P1);
  EXPECT_EQ(r.type_prm.som.som_hemi, -1);
  EXPECT_EQ(r.type_prm.som.fourier, 4);
  EXPECT_EQ(r.type_prm.som.simpson, 41);
  EXPECT_EQ(r.type_prm.som.som_orbit_given, 1);
}

TEST_F(Select, UpsNorthFromTheHemisphere) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_UPS, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_EQ(r.proj_alg, CS_TYPE_STEREOGRAPHIC);
  EXPECT_DOUBLE_EQ(r.lat0, 90.0 * kDeg);
  EXPECT_EQ(r.srf, 0.994);  // UPS convention
  EXPECT_EQ(r.false_east, 2000000.0);
  EXPECT_EQ(r.false_north, 2000000.0);
  EXPECT_NE(r.prj.stereo.polar_const, 0.0);
}

TEST_F(Select, NationalGrids) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_UK_NATIONAL_GRID, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_EQ(r.proj_alg, CS_TYPE_TRANSV_MERCATOR);
  EXPECT_DOUBLE_EQ(r.lat0, 49.0 * kDeg);  // OSGB 1936 / British National Grid
  EXPECT_DOUBLE_EQ(r.lon0, -2.0 * kDeg);
  EXPECT_EQ(r.false_east, 400000.0);
  EXPECT_EQ(r.false_north, -100000.0);
  EXPECT_EQ(r.srf, 0.9996012717);

  QORselect_projection(CS_TYPE_NZ_MAP_GRID, &r, &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_DOUBLE_EQ(r.lat0, -41.0 * kDeg);
  EXPECT_DOUBLE_EQ(r.lon0, 173.0 * kDeg);
  EXPECT_EQ(r.false_east, 2510000.0);
  EXPECT_EQ(r.false_north, 6023150.0);

  QORselect_projection(CS_TYPE_GAUSS_KRUGER, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.variant, 0);
  EXPECT_EQ(r.lon0, 0.0);
  EXPECT_EQ(r.false_east, 500000.0);
}

// The datums the zone systems and national grids take, with the axes of
// their ellipsoids (published defining values: a, 1/f).
TEST_F(Select, ZoneSystemsTakeTheirDatum) {
  const struct {
    const char* source;
    std::int16_t code;
    std::int16_t datum;
    double a, f_inv;
  } cases[] = {
      {"state plane 1927: NAD27, Clarke 1866", CS_TYPE_SPCS27, 9, 6378206.4, 294.9786982139},
      {"state plane 1983: NAD83, GRS 1980", CS_TYPE_SPCS83, 10, 6378137.0, 298.257222101},
      {"New Zealand map grid: NZGD49, International 1924", CS_TYPE_NZ_MAP_GRID, 6, 6378388.0,
       297.0},
      {"UK national grid: OSGB36, Airy 1830", CS_TYPE_UK_NATIONAL_GRID, 11, 6377563.396,
       299.3249646},
      {"Krovak: S-JTSK, Bessel 1841", CS_TYPE_KROVAK, 26, 6377397.155, 299.1528128},
  };
  for (const auto& c : cases) {
    cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
    qor_status st = 0;
    QORselect_projection(c.code, &r, &st);
    EXPECT_TRUE(qor_ok(st)) << c.source << std::hex << " " << st;
    EXPECT_EQ(r.datum_num, c.datum) << c.source;
    EXPECT_EQ(r.a, c.a) << c.source;
    const double f = 1.0 / c.f_inv;
    EXPECT_NEAR(r.ecc_sq, 2 * f - f * f, 1e-15) << c.source;
  }
}

// ---- state plane zones against the recorded zone tables ----------------------------------

std::string spcs_table(const char* file) {
  return std::string(QOR_TEST_SOURCE_DIR) + "/../platform/cg/cat/tests/data/" + file;
}

void check_zone(const tsv_row& z, const cs_rec& r, const std::string& what) {
  const int kind = static_cast<int>(tsv_num(z.at("kind_code")));
  const double tol = 1e-11;  // radians: the tables give 12 decimals of a degree
  EXPECT_EQ(r.variant, static_cast<int>(tsv_num(z.at("zone_num")))) << what;
  EXPECT_NEAR(r.lon0, tsv_num(z.at("lon0_deg")) * kDeg, tol) << what;
  EXPECT_NEAR(r.lat0, tsv_num(z.at("lat0_deg")) * kDeg, tol) << what;
  EXPECT_NEAR(r.false_east, tsv_num(z.at("false_easting_m")), 1e-6) << what;
  EXPECT_NEAR(r.false_north, tsv_num(z.at("false_northing_m")), 1e-6) << what;
  switch (kind) {
    case 0:
      EXPECT_EQ(r.proj_alg, CS_TYPE_TRANSV_MERCATOR) << what;
      EXPECT_NEAR(r.srf, tsv_num(z.at("k0")), 1e-12) << what;
      break;
    case 1:
      EXPECT_EQ(r.proj_alg, CS_TYPE_LAMBERT) << what;
      EXPECT_NEAR(r.prj.conic.stp1, tsv_num(z.at("stp1_deg")) * kDeg, tol) << what;
      EXPECT_NEAR(r.prj.conic.stp2, tsv_num(z.at("stp2_deg")) * kDeg, tol) << what;
      // Michigan 1927: the enlarged ellipsoid is the zone's scale factor.
      EXPECT_NEAR(r.srf, tsv_num(z.at("ellipsoid_scale"), 1.0), 1e-12) << what;
      break;
    case 2:
      EXPECT_EQ(r.proj_alg, CS_TYPE_OBLIQUE_MERCATOR) << what;
      EXPECT_NEAR(r.srf, tsv_num(z.at("k0")), 1e-12) << what;
      EXPECT_NEAR(r.prj.omerc_az.az, tsv_num(z.at("hom_azimuth_deg")) * kDeg, tol) << what;
      EXPECT_NEAR(r.prj.omerc_az.lon_mapctr, tsv_num(z.at("lon0_deg")) * kDeg, tol) << what;
      EXPECT_NEAR(r.prj.omerc_az.lat_mapctr, tsv_num(z.at("lat0_deg")) * kDeg, tol) << what;
      break;
    default:
      ADD_FAILURE() << what << ": no zone of this kind selects";
  }
}

struct edition_case {
  const char* source;
  std::int16_t cs_type;
  const char* file;
  std::size_t rows;
};

constexpr edition_case kEditions[] = {
    {"state plane 1927", CS_TYPE_SPCS27, "spcs27.tsv", 134},
    {"state plane 1983", CS_TYPE_SPCS83, "spcs83.tsv", 124},
};

TEST_F(Select, EveryStatePlaneZoneByNumberAndByName) {
  for (const auto& e : kEditions) {
    const auto zones = read_tsv(spcs_table(e.file));
    ASSERT_EQ(zones.size(), e.rows) << e.source;
    for (const auto& z : zones) {
      const std::string what = std::string(e.source) + " zone " + z.at("zone") + " " +
                               z.at("zone_name");
      const bool selectable = z.at("kind_code") != "3";  // Guam 1927 is none of the kinds

      // By number, keyed as a form would after choosing the system.
      cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
      qor_status st = 0;
      QORselect_projection(e.cs_type, &r, &st);
      ASSERT_TRUE(qor_ok(st)) << what;
      char text[QOR_PARAM_TEXT_SIZE];
      std::snprintf(text, sizeof text, "%s", z.at("zone").c_str());
      const cs_rec before = r;
      QORkey_in_zone(text, &r, &st);
      if (!selectable) {
        EXPECT_EQ(st, QOR_E_ZONE) << what;
        EXPECT_TRUE(same_rec(r, before)) << what;
        continue;
      }
      ASSERT_EQ(st, QOR_S_SUCCESS) << what;
      EXPECT_EQ(std::string(text), z.at("zone_num")) << what;
      check_zone(z, r, what);

      // By name.
      cs_rec n = grs80_rec(CS_TYPE_MERCATOR);
      QORselect_projection(e.cs_type, &n, &st);
      std::snprintf(text, sizeof text, "%s", z.at("zone_name").c_str());
      QORkey_in_zone_name(text, &n, &st);
      ASSERT_EQ(st, QOR_S_SUCCESS) << what;
      EXPECT_EQ(std::string(text), z.at("zone_name")) << what << ": the text is not rewritten";
      check_zone(z, n, what + " by name");
      char shown[QOR_PARAM_TEXT_SIZE] = {};
      QORformat_zone_name(&n, shown, &st);
      EXPECT_EQ(st, QOR_S_SUCCESS) << what;
      EXPECT_EQ(std::string(shown), z.at("zone_name")) << what;
    }
  }
}

TEST_F(Select, StatePlaneDefaultZone101) {
  for (std::int16_t code : {CS_TYPE_SPCS27, CS_TYPE_SPCS83}) {
    cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
    qor_status st = 0;
    QORselect_projection(code, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << code;
    EXPECT_EQ(r.variant, 101) << code;
    EXPECT_EQ(r.proj_alg, CS_TYPE_TRANSV_MERCATOR) << code;  // Alabama East
  }
}

// ---- catalogues that are missing or damaged -----------------------------------------------

class BrokenCatalogue : public Select {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qor_select_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "cfg" / "pf");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void write(const char* file, const char* text) {
    std::ofstream(dir_ / "cfg" / "pf" / file) << text;
  }
  std::filesystem::path dir_;
};

TEST_F(BrokenCatalogue, MissingSystemCatalogue) {
  qordir_scope q(dir_.c_str());
  cs_rec r = grs80_rec(CS_TYPE_TRANSV_MERCATOR);
  const cs_rec before = r;
  char text[QOR_PARAM_TEXT_SIZE] = "25";
  qor_status st = 0;
  QORkey_in_projection(text, &r, &st);
  EXPECT_EQ(st, CG_E_CAT_MISSING);
  EXPECT_TRUE(same_rec(r, before));
  EXPECT_STREQ(text, "25");  // no name to show
  std::int32_t count = -1;
  QORcount_system_cs(&count, &st);
  EXPECT_EQ(st, CG_E_CAT_MISSING);
}

TEST_F(BrokenCatalogue, DamagedSystemCatalogueStillTakesKeywords) {
  write("system.pf", "qor-pf\t1\ntable\tsystem\ncolumn\tcs_num\ti32\nrow\tnot a number\n");
  qordir_scope q(dir_.c_str());
  cs_rec r = grs80_rec(CS_TYPE_TRANSV_MERCATOR);
  char text[QOR_PARAM_TEXT_SIZE] = "cassini";
  qor_status st = 0;
  QORkey_in_projection(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.cs_type, CS_TYPE_CASSINI);
  QORformat_cs_projection(&r, text, &st);
  EXPECT_EQ(st, CG_E_CAT_DAMAGED);
}

TEST_F(BrokenCatalogue, MissingOrDamagedZoneCatalogue) {
  const struct {
    const char* source;
    const char* contents;  // nullptr: no file
    qor_status status;
  } cases[] = {
      {"missing", nullptr, CG_E_CAT_MISSING},
      {"damaged", "this is not a parameter file\n", CG_E_CAT_DAMAGED},
      {"truncated", "qor-pf\t1\ntable\tspcs27\ncolumn\tzone\ti16\n", CG_E_CAT_DAMAGED},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir_ / "cfg" / "pf" / "spcs.pf");
    if (c.contents) write("spcs.pf", c.contents);
    qordir_scope q(dir_.c_str());
    cs_rec r = grs80_rec(CS_TYPE_SPCS27);
    const cs_rec before = r;
    char text[QOR_PARAM_TEXT_SIZE] = "101";
    qor_status st = 0;
    QORkey_in_zone(text, &r, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_TRUE(same_rec(r, before)) << c.source;
    std::snprintf(text, sizeof text, "Alabama East");
    QORkey_in_zone_name(text, &r, &st);
    EXPECT_FALSE(qor_ok(st)) << c.source;
    EXPECT_TRUE(same_rec(r, before)) << c.source;
  }
}

TEST_F(Select, NoQordir) {
  qordir_scope q(nullptr);
  cs_rec r = grs80_rec(CS_TYPE_SPCS83);
  const cs_rec before = r;
  qor_status st = 0;
  QORset_zone(101, &r, &st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  char text[QOR_PARAM_TEXT_SIZE] = "Alabama East";
  QORkey_in_zone_name(text, &r, &st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  EXPECT_TRUE(same_rec(r, before));
  std::int16_t code = 0;
  QORget_cs_type_num("Mercator", &code, &st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
}

TEST_F(BrokenCatalogue, MissingDatumCatalogueEndsTheSelection) {
  qordir_scope q(dir_.c_str());
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_UK_NATIONAL_GRID, &r, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_EQ(r.cs_type, CS_TYPE_UK_NATIONAL_GRID);
  EXPECT_EQ(r.datum_num, 0);
  EXPECT_EQ(r.a, 6378137.0);  // the ellipsoid stays
  EXPECT_EQ(r.false_east, 0.0);  // the grid was not applied
}

// ---- defaults made by the construction routines ----------------------------------------------

// The two-point oblique Mercator takes its centre latitude from the text of
// 40 degrees in the record's geographic format, and its constants with it.
TEST_F(Select, ObliqueMercatorCentreLatitudeIsKeyedIn) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_OBLIQUE_MERCATOR, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << std::hex << st;
  EXPECT_EQ(r.variant, 2);
  EXPECT_NEAR(r.lat0, 40.0 * kDeg, 1e-12);
  EXPECT_NEAR(QORcs_f64<336>(r), r.lat0, 1e-15) << "the constants are for it";
  EXPECT_NE(QORcs_f64<408>(r), 0.0) << "the azimuth of the central line";
  EXPECT_NEAR(r.prj.omerc_2pt.lon1, -122.3 * kDeg, 1e-12);
  EXPECT_NEAR(r.prj.omerc_2pt.lat2, 25.7 * kDeg, 1e-12);
}

// Satellite 0 of "satell.pf" is Landsat 1: 251 paths in 18 days, inclination
// 99.092 degrees, path 1 at L = 128.87 - 360 / 251 degrees (PROJ's lsat=1
// definition: p22 = 103.2669323 minutes).
TEST_F(Select, SatelliteFormTakesSatelliteZero) {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_SOM_SATELLITE, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  const cs_tp_som& s = r.type_prm.som;
  EXPECT_EQ(r.proj_alg, CS_TYPE_SOM);
  EXPECT_EQ(s.satellite, 0);
  EXPECT_EQ(s.som_orbit_given, 0);
  EXPECT_EQ(s.path, 1);
  EXPECT_EQ(s.row, 1);
  EXPECT_NEAR(s.P2byP1, 18.0 / 251, 1e-15);
  EXPECT_NEAR(s.P2, 103.2669323, 1e-7);
  EXPECT_NEAR(s.i, 99.092 * kDeg, 1e-12);
  EXPECT_NEAR(r.lon0, (128.87 - 360.0 / 251) * kDeg, 1e-12);
}

TEST_F(BrokenCatalogue, MissingSatelliteCatalogueEndsTheSelection) {
  qordir_scope q(dir_.c_str());
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  qor_status st = 0;
  QORselect_projection(CS_TYPE_SOM_SATELLITE, &r, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_EQ(r.cs_type, CS_TYPE_SOM_SATELLITE);
  EXPECT_EQ(r.type_prm.som.som_orbit_given, 0);  // the defaults before the key-in stay
  EXPECT_EQ(r.type_prm.som.P2, 98.884);  // no orbit from the catalogue
}

// PROJ's chamb rows (platform/cg/special/tests/data/chamb.txt, made by
// tools/refdata/special.sh) for the default control points, on the unit
// sphere: head | lon lat | x y | command.
struct chamb_row {
  double lon, lat, x, y;
  std::string command;
};

std::vector<chamb_row> default_chamb_rows() {
  std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) +
                   "/../platform/cg/special/tests/data/chamb.txt");
  std::vector<chamb_row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto bar1 = line.find('|');
    if (line.substr(0, bar1) != "-150 55 -35 55 -90.5 10 chamb") continue;
    const auto bar2 = line.find('|', bar1 + 1);
    const auto bar3 = line.find('|', bar2 + 1);
    chamb_row r{};
    if (std::sscanf(line.c_str() + bar1 + 1, "%lf %lf", &r.lon, &r.lat) != 2) continue;
    if (std::sscanf(line.c_str() + bar2 + 1, "%lf %lf", &r.x, &r.y) != 2) continue;
    r.command = line.substr(bar3 + 1);
    rows.push_back(r);
  }
  return rows;
}

cs_rec unit_sphere_rec() {
  cs_rec r = grs80_rec(CS_TYPE_MERCATOR);
  r.a = r.R = 1.0;
  r.ecc = r.ecc_sq = 0.0;
  return r;
}

point_rec chamb_forward(cs_rec& r, double lon, double lat) {
  point_rec p{lon, lat, 0.0};
  qor_status st = 0;
  double points[9];  // the three control points at 1040 (longitude, latitude, spare)
  std::memcpy(points, QORcs_bytes(r).data() + 1040, sizeof points);
  const double A[3] = {QORcs_f64<336>(r), QORcs_f64<344>(r), QORcs_f64<352>(r)};
  const double B[3] = {QORcs_f64<312>(r), QORcs_f64<320>(r), QORcs_f64<328>(r)};
  CGchamtri_f(r.ecc, points, A, B, r.type_prm.chamtri.derived_1112, 1, &p, &p, &st);
  EXPECT_TRUE(qor_ok(st));
  return p;
}

TEST_F(Select, ChamberlinDefaultsBuildThePlaneOfTheControlPoints) {
  cs_rec r = unit_sphere_rec();
  qor_status st = 0;
  QORselect_projection(CS_TYPE_CHAMBERLIN, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NEAR(r.lon0, -92.7408915389845 * kDeg, 1e-11);
  EXPECT_NEAR(r.lat0, 10.031901145549 * kDeg, 1e-11);
  // The default azimuth is the plane angle from the centre's meridian to x,
  // so the plane lies where PROJ has it (x from P1 towards P2), orientation
  // and all: positions are compared. The default 90.39655805120518 degrees is
  // that angle to 1.6e-9 degrees (2.7e-11 rad), which turns points one
  // radius from the centre by 0.2 mm at the Earth's radius: the tolerance.
  const auto rows = default_chamb_rows();
  ASSERT_GE(rows.size(), 9u);
  for (const auto& row : rows) {
    const point_rec p = chamb_forward(r, row.lon * kDeg, row.lat * kDeg);
    const double tol = 1e-12 + 2.8e-11 * std::hypot(row.x, row.y);
    EXPECT_NEAR(p.x, row.x, tol) << row.command;
    EXPECT_NEAR(p.y, row.y, tol) << row.command;
  }
  // The engine's constants for the same record are the selection's.
  cs_rec engine = r;
  QORcalc_cs_constants(&engine, QOR_CONST_SECONDARY, &st);
  EXPECT_TRUE(qor_ok(st)) << std::hex << st;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(engine.type_prm.chamtri.derived_1112[i], r.type_prm.chamtri.derived_1112[i]) << i;
  EXPECT_EQ(QORcs_f64<312>(engine), QORcs_f64<312>(r));
  EXPECT_EQ(QORcs_f64<352>(engine), QORcs_f64<352>(r));
}

// With the azimuth form a new centre moves the plane: the centre is its
// origin; a centre the library refuses keeps the record.
TEST_F(Select, ChamberlinCentreChangeRebuildsThePlane) {
  cs_rec r = unit_sphere_rec();
  qor_status st = 0;
  QORselect_projection(CS_TYPE_CHAMBERLIN, &r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  ASSERT_EQ(r.type_prm.chamtri.chamtri_in_type, 1);
  const double old_lon0 = r.lon0, old_lat0 = r.lat0;
  const cs_rec before = r;
  QORset_lon0(-95.0 * kDeg, &r, &st);
  EXPECT_TRUE(qor_ok(st)) << std::hex << st;
  EXPECT_NEAR(r.lon0, -95.0 * kDeg, 1e-9);
  EXPECT_NE(std::memcmp(r.type_prm.chamtri.derived_1112, before.type_prm.chamtri.derived_1112,
                        sizeof before.type_prm.chamtri.derived_1112),
            0);
  point_rec c = chamb_forward(r, r.lon0, r.lat0);
  EXPECT_NEAR(c.x, 0.0, 1e-12);
  EXPECT_NEAR(c.y, 0.0, 1e-12);
  c = chamb_forward(r, old_lon0, old_lat0);
  EXPECT_GT(std::hypot(c.x, c.y), 1e-3) << "the old centre is off the new origin";
  QORset_lat0(20.0 * kDeg, &r, &st);
  EXPECT_TRUE(qor_ok(st)) << std::hex << st;
  c = chamb_forward(r, r.lon0, r.lat0);
  EXPECT_NEAR(c.x, 0.0, 1e-12);
  EXPECT_NEAR(c.y, 0.0, 1e-12);
  // At the pole the azimuth has no meaning: the construction refuses it.
  const cs_rec kept = r;
  QORset_lat0(90.0 * kDeg, &r, &st);
  EXPECT_EQ(st, QOR_E_LAT0);
  EXPECT_TRUE(same_rec(r, kept));
}

}  // namespace
