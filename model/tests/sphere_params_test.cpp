// Parameter routines on a cs_rec: the common pattern (refusals, rewrites,
// type and model gates) as a table over the parameters that every system
// carries, their edge cases, the two parsers of the pattern, and the
// ellipsoid and datum catalogue lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/catalogues.h"
#include "model/recalc_params.h"
#include "model/sphere_params.h"
#include "model/tests/test_units.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_text.h"
#include "platform/msgfile/msgfile.h"

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kA = 6378137.0;                 // GRS 1980
constexpr double kFinv = 298.257222101;

cs_rec grs80_record(std::int16_t cs_type) {
  cs_rec r{};
  r.cs_type = cs_type;
  r.a = kA;
  const double f = 1.0 / kFinv;
  r.ecc_sq = 2 * f - f * f;
  r.ecc = std::sqrt(r.ecc_sq);
  std::strcpy(r.fmt.slot_name[FMT_SLOT_GEO], "deg");
  r.fmt.slot_factor[FMT_SLOT_GEO] = kDeg;
  r.fmt.geo_prec = 6;
  std::strcpy(r.fmt.slot_name[FMT_SLOT_DIS], "m");
  r.fmt.slot_factor[FMT_SLOT_DIS] = 1.0;
  r.fmt.dis_prec = 3;
  std::strcpy(r.fmt.slot_name[FMT_SLOT_XYZ], "km");
  r.fmt.slot_factor[FMT_SLOT_XYZ] = 1000.0;
  r.fmt.xyz_prec = 3;
  return r;
}

bool same(const cs_rec& a, const cs_rec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using key_in_fn = void (*)(char*, cs_rec*, qor_status*);

class Params : public testing::Test {
 protected:
  shipped_units units_;
};

// ---- bad input to every key-in ---------------------------------------------------

struct bad_case {
  const char* source;
  key_in_fn key_in;
  std::int16_t spher_model;   // the record's sphere model
  std::int16_t undul_model;   // and undulation model
  const char* text;
  qor_status status;
  const char* shown;          // nullptr: the text stays as typed
};

constexpr bad_case kBad[] = {
    {"sphere model empty", QORkey_in_spher_model, 0, 0, "", QOR_E_SPHER_MODEL, "0"},
    {"sphere model garbage", QORkey_in_spher_model, 0, 0, "two", QOR_E_SPHER_MODEL, "0"},
    {"sphere model trailing", QORkey_in_spher_model, 0, 0, "2x", QOR_E_SPHER_MODEL, "0"},
    {"sphere model 5", QORkey_in_spher_model, 0, 0, "5", QOR_E_SPHER_MODEL, "0"},
    {"sphere model -1", QORkey_in_spher_model, 0, 0, "-1", QOR_E_SPHER_MODEL, "0"},
    {"sphere model beyond 16 bits", QORkey_in_spher_model, 0, 0, "65537", QOR_E_SPHER_MODEL, "0"},
    {"radius empty", QORkey_in_sphere_radius, 4, 0, "", QOR_E_SPHERE_RADIUS, "6371000.000 m"},
    {"radius garbage", QORkey_in_sphere_radius, 4, 0, "big", QOR_E_SPHERE_RADIUS,
     "6371000.000 m"},
    {"radius zero", QORkey_in_sphere_radius, 4, 0, "0", QOR_E_SPHERE_RADIUS, "6371000.000 m"},
    {"radius negative", QORkey_in_sphere_radius, 4, 0, "-5", QOR_E_SPHERE_RADIUS,
     "6371000.000 m"},
    {"radius unknown unit", QORkey_in_sphere_radius, 4, 0, "5 FT", QOR_E_SPHERE_RADIUS,
     "6371000.000 m"},
    {"radius with another sphere model", QORkey_in_sphere_radius, 3, 0, "5", QOR_E_SPHER_MODEL,
     nullptr},
    {"radius garbage with another sphere model", QORkey_in_sphere_radius, 3, 0, "x",
     QOR_E_SPHER_MODEL, nullptr},
    {"Gaussian latitude garbage", QORkey_in_gauss_lat, 3, 0, "north", QOR_E_BAD_TEXT,
     "45.000000 deg"},
    {"Gaussian latitude beyond the pole", QORkey_in_gauss_lat, 3, 0, "91", CG_E_LAT_RANGE,
     "45.000000 deg"},
    {"Gaussian latitude with another sphere model", QORkey_in_gauss_lat, 0, 0, "10",
     QOR_E_SPHER_MODEL, "45.000000 deg"},
    {"prime meridian empty", QORkey_in_grnwich_offset, 0, 0, "", QOR_E_GRNWICH_OFFSET,
     "2.337229 deg"},
    {"prime meridian garbage", QORkey_in_grnwich_offset, 0, 0, "Paris", QOR_E_GRNWICH_OFFSET,
     "2.337229 deg"},
    {"prime meridian beyond 360", QORkey_in_grnwich_offset, 0, 0, "361", QOR_E_GRNWICH_OFFSET,
     "2.337229 deg"},
    {"prime meridian unknown unit", QORkey_in_grnwich_offset, 0, 0, "2 DEG", QOR_E_GRNWICH_OFFSET,
     "2.337229 deg"},
    {"undulation garbage", QORkey_in_undl_const, 0, 1, "high", QOR_E_UNDL_CONST, "-30.000 m"},
    {"undulation empty", QORkey_in_undl_const, 0, 1, "", QOR_E_UNDL_CONST, "-30.000 m"},
    {"undulation with another model", QORkey_in_undl_const, 0, 2, "12", QOR_E_UNDL_MODEL,
     nullptr},
    {"undulation model unknown name", QORkey_in_undl_model, 0, 1, "EGM2008", CG_E_CAT_NO_ENTRY,
     "Constant undulation"},
    {"undulation model unknown number", QORkey_in_undl_model, 0, 1, "77", CG_E_CAT_NO_ENTRY,
     "Constant undulation"},
    {"vertical datum unknown name", QORkey_in_vd, 0, 0, "Mean sea level somewhere",
     CG_E_CAT_NO_ENTRY, nullptr /* the stored datum's name, checked below */},
    {"vertical datum unknown number", QORkey_in_vd, 0, 0, "30000", CG_E_CAT_NO_ENTRY, nullptr},
};

TEST_F(Params, EveryKeyInRefusesBadInputWithItsOwnStatus) {
  for (const bad_case& c : kBad) {
    cs_rec r = grs80_record(1);
    r.spher_model = c.spher_model;
    r.R = 6371000.0;
    r.gauss_lat = 45 * kDeg;
    r.grnwich_offset = 2.337229 * kDeg;
    r.undul_model = c.undul_model;
    r.undulation = -30.0;
    r.v_datum = 1;
    const cs_rec before = r;
    char text[QOR_PARAM_TEXT_SIZE] = {};
    std::strcpy(text, c.text);
    qor_status st = 0;
    c.key_in(text, &r, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_TRUE(same(r, before)) << c.source;
    if (c.key_in == QORkey_in_vd) {
      char name[QOR_PARAM_TEXT_SIZE] = {};
      QORformat_cs_vd(&r, name, &st);
      EXPECT_STREQ(text, name) << c.source;
    } else {
      EXPECT_STREQ(text, c.shown ? c.shown : c.text) << c.source;
    }
  }
}

// ---- the pattern on rows of its own --------------------------------------------------

// A latitude used by types 1 and 2 and fixed by 8, with its own bad-entry code;
// and a geocentric value of type 17 that keeps the parser's status.
constexpr qor_param kTestLat{"test_lat", qor_text_kind::latitude, offsetof(cs_rec, lat0),
                             qor_field::f64, qor_types({1, 2, 8}), qor_types({8}),
                             QOR_TYPES_ALL, 0x8848172u};
constexpr qor_param kTestXyz{"test_xyz", qor_text_kind::geocentric, offsetof(cs_rec, false_east),
                             qor_field::f64, qor_types({17}), QOR_TYPES_NONE, qor_types({17}), 0};

TEST_F(Params, PatternAnswersByTypeAndRewritesFromTheStoredValue) {
  constexpr struct {
    const char* source;
    const qor_param* row;
    std::int16_t cs_type;
    const char* text;
    qor_status status;
    const char* shown;
  } cases[] = {
      {"used: stored and shown", &kTestLat, 1, "12.5", QOR_S_SUCCESS, "12.500000 deg"},
      {"bad text: own code, old value shown", &kTestLat, 2, "north", 0x8848172u, "45.000000 deg"},
      {"fixed: information, kept value shown", &kTestLat, 8, "12.5", QOR_I_FIXED, "45.000000 deg"},
      {"not used: refused, text as typed", &kTestLat, 3, "12.5", QOR_E_NOT_APPLICABLE, "12.5"},
      {"not used, bad text: still not used", &kTestLat, 3, "x", QOR_E_NOT_APPLICABLE, "x"},
      {"a named unit whatever the display unit", &kTestLat, 1, "50 grad", QOR_S_SUCCESS,
       "45.000000 deg"},
      {"geocentric bare number in the xyz unit", &kTestXyz, 17, "1.5", QOR_S_SUCCESS, "1500.000 m"},
      {"geocentric unit in other letter case: the parser's code", &kTestXyz, 17, "1 KM",
       QOR_E_FMT_XYZ_UNIT, "0.000 m"},
  };
  for (const auto& c : cases) {
    cs_rec r = grs80_record(c.cs_type);
    r.lat0 = 45 * kDeg;
    const cs_rec before = r;
    char text[QOR_PARAM_TEXT_SIZE] = {};
    std::strcpy(text, c.text);
    qor_status st = 0;
    QORparam_key_in(*c.row, text, &r, &st);
    EXPECT_EQ(st, c.status) << c.source;
    if (!qor_ok(st) || st == QOR_I_FIXED) {
      EXPECT_TRUE(same(r, before)) << c.source;
    }
    EXPECT_STREQ(text, c.shown) << c.source;
  }
}

TEST_F(Params, PatternLatitudeUnitWordIsCaseSensitive) {
  // A row that keeps the parser's status shows the unit refusal itself.
  constexpr qor_param row{"test_lat", qor_text_kind::latitude, offsetof(cs_rec, lat0),
                          qor_field::f64, QOR_TYPES_ALL, QOR_TYPES_NONE, QOR_TYPES_ALL, 0};
  cs_rec r = grs80_record(1);
  char text[QOR_PARAM_TEXT_SIZE] = "50 Grad";
  qor_status st = 0;
  QORparam_key_in(row, text, &r, &st);
  EXPECT_EQ(st, QOR_E_FMT_GEO_UNIT);
  EXPECT_STREQ(text, "0.000000 deg");
}

// ---- sphere ------------------------------------------------------------------------------

TEST_F(Params, SphereModelSetsTheRadius) {
  cs_rec r = grs80_record(1);
  char text[QOR_PARAM_TEXT_SIZE] = "4";
  qor_status st = 0;
  QORkey_in_spher_model(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.R, kA) << "model 4 with R 0 takes a";
  EXPECT_STREQ(text, "4");
  r.R = 6371000.0;
  std::strcpy(text, " 4 ");
  QORkey_in_spher_model(text, &r, &st);
  EXPECT_EQ(r.R, 6371000.0) << "a positive keyed radius stays";
  std::strcpy(text, "0");
  QORkey_in_spher_model(text, &r, &st);
  EXPECT_EQ(r.R, kA);
  std::strcpy(text, "2");
  QORkey_in_spher_model(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.spher_model, 2);
  // Equal volume: a (1 - e^2)^(1/6), Snyder (1987) p. 16.
  EXPECT_NEAR(r.R, kA * std::pow(1 - r.ecc_sq, 1.0 / 6.0), 1e-6);

  std::strcpy(text, "3");
  QORkey_in_spher_model(text, &r, &st);
  std::strcpy(text, "45");
  QORkey_in_gauss_lat(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.gauss_lat, 45 * kDeg);
  const double s = std::sin(45 * kDeg);
  EXPECT_NEAR(r.R, kA * std::sqrt(1 - r.ecc_sq) / (1 - r.ecc_sq * s * s), 1e-6);
  EXPECT_STREQ(text, "45.000000 deg");

  // The radius key-in needs model 4 and leaves the text as typed otherwise.
  std::strcpy(text, "6000000");
  QORkey_in_sphere_radius(text, &r, &st);
  EXPECT_EQ(st, QOR_E_SPHER_MODEL);
  EXPECT_STREQ(text, "6000000");
  double R = 0;
  QORget_sphere_radius(&r, &R, &st);
  EXPECT_EQ(st, QOR_E_SPHER_MODEL);
}

TEST_F(Params, DescriptionKeepsItsFirst79Characters) {
  cs_rec r = grs80_record(18);
  std::string hundred(100, 'x');
  hundred[78] = 'E';
  std::string buf = hundred;
  qor_status st = 0;
  QORset_description(buf.data(), &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(std::string(buf.c_str()), hundred.substr(0, 79));
  char out[CS_DESCRIPTION_SIZE] = {};
  QORget_description(&r, out, &st);
  EXPECT_EQ(std::string(out), hundred.substr(0, 79));
}

TEST_F(Params, PrimeMeridianIsFixedForTheZoneSystems) {
  for (std::int16_t t : {8, 10, 14, 17, 18, 21, 30, 43}) {
    cs_rec r = grs80_record(t);
    const cs_rec before = r;
    char text[QOR_PARAM_TEXT_SIZE] = "2.5";
    qor_status st = 0;
    QORkey_in_grnwich_offset(text, &r, &st);
    EXPECT_EQ(st, QOR_I_FIXED) << t;
    EXPECT_TRUE(same(r, before)) << t;
    EXPECT_STREQ(text, "0.000000 deg") << t << ": the kept value is shown";
  }
  cs_rec r = grs80_record(1);
  char text[QOR_PARAM_TEXT_SIZE] = "182";  // normalised into -180..180
  qor_status st = 0;
  QORkey_in_grnwich_offset(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NEAR(r.grnwich_offset, -178 * kDeg, 1e-15);
  EXPECT_STREQ(text, "-178.000000 deg");
}

TEST_F(Params, UndulationModelsAndTheConstant) {
  cs_rec r = grs80_record(1);
  r.undulation = 5.0;
  char text[QOR_PARAM_TEXT_SIZE] = "Constant undulation";
  qor_status st = 0;
  QORkey_in_undl_model(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.undul_model, 1);
  EXPECT_EQ(r.undul_inp_type, 4);
  EXPECT_EQ(r.undulation, 0.0) << "choosing the constant model clears the constant";
  std::strcpy(text, "-31.5 ft");
  QORkey_in_undl_const(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(r.undulation, -31.5 * 0.3048);
  std::strcpy(text, "2");
  QORkey_in_undl_model(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.undul_inp_type, 0);
  EXPECT_STREQ(text, "GEOID93 grid");
  // The EGM96 grid of the catalogue is a model like the GEOID93 grid.
  for (const char* key : {"3", "EGM96 grid"}) {
    r.undul_model = 1;
    r.undul_inp_type = 4;
    std::strcpy(text, key);
    QORkey_in_undl_model(text, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << key;
    EXPECT_EQ(r.undul_model, 3) << key;
    EXPECT_EQ(r.undul_inp_type, 0) << key;
    EXPECT_STREQ(text, "EGM96 grid") << key;
  }
}

// A catalogue row the program does not compute falls back to model 0.
TEST_F(Params, CataloguedUndulationModelNotComputedFallsBackToNone) {
  const std::string dir = testing::TempDir() + "qor_undl_qordir";
  std::filesystem::create_directories(dir + "/cfg/pf");
  {
    std::ofstream f(dir + "/cfg/pf/undulatn.pf");
    f << "qor-pf\t1\ntable\tundulation\ncolumn\tundl_num\ti32\n"
         "column\tundl_name\ttext\t41\ncolumn\tclass_name\ttext\t41\n"
         "row\t0\tNone\tnone\nrow\t1\tConstant undulation\tCGundl_const\n"
         "row\t4\tEGM2008 grid\tCGegm2008\nend\nend-of-file\n";
  }
  const char* old = std::getenv("QORDIR");
  const std::string keep = old ? old : "";
  ::setenv("QORDIR", dir.c_str(), 1);
  cs_rec r = grs80_record(1);
  r.undul_model = 1;
  char text[QOR_PARAM_TEXT_SIZE] = "4";
  qor_status st = 0;
  QORkey_in_undl_model(text, &r, &st);
  ::setenv("QORDIR", keep.c_str(), 1);
  EXPECT_EQ(st, QOR_E_UNDL_MODEL);
  EXPECT_EQ(r.undul_model, 0);
  EXPECT_EQ(r.undul_inp_type, 4);
  EXPECT_STREQ(text, "None");
}

TEST_F(Params, VerticalDatumByNumberAndName) {
  cs_rec r = grs80_record(1);
  char text[QOR_PARAM_TEXT_SIZE] = "2";
  qor_status st = 0;
  QORkey_in_vd(text, &r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.v_datum, 2);
  const std::string name = text;
  r.v_datum = 1;
  std::strcpy(text, name.c_str());
  QORkey_in_vd(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.v_datum, 2);
  EXPECT_EQ(name, text);
}

// ---- the parsers of the pattern --------------------------------------------------------

TEST_F(Params, GeographicAngleTakesAnExactAngularUnitWord) {
  const cs_rec r = grs80_record(1);
  constexpr struct {
    const char* source;
    const char* text;
    qor_status status;
    double radians;
  } cases[] = {
      {"display unit", "45.5", QOR_S_SUCCESS, 45.5 * kDeg},
      {"grads by name", "50 grad", QOR_S_SUCCESS, 45 * kDeg},
      {"radians by name", "1 rad", QOR_S_SUCCESS, 1.0},
      {"unit names are case-sensitive", "50 GRAD", QOR_E_FMT_GEO_UNIT, 0},
      {"a linear unit is no angle", "50 m", QOR_E_FMT_GEO_UNIT, 0},
      {"three words", "1 2 deg", QOR_E_BAD_TEXT, 0},
      {"empty", "", QOR_E_BAD_TEXT, 0},
      {"garbage", "x deg", QOR_E_BAD_TEXT, 0},
  };
  for (const auto& c : cases) {
    double v = -7.0;
    qor_status st = 0;
    QORparse_geo_angle(c.text, &r.fmt, 1, &v, &st);
    EXPECT_EQ(st, c.status) << c.source;
    if (qor_ok(c.status)) {
      EXPECT_NEAR(v, c.radians, 1e-15) << c.source;
    } else {
      EXPECT_EQ(v, -7.0) << c.source;
    }
  }
}

TEST_F(Params, GeocentricDistanceReadsInTheXyzUnit) {
  const cs_rec r = grs80_record(17);
  constexpr struct {
    const char* source;
    const char* text;
    qor_status status;
    double metres;
  } cases[] = {
      {"bare number in km", "6378.137", QOR_S_SUCCESS, 6378137.0},
      {"unit word", "12 ft", QOR_S_SUCCESS, 12 * 0.3048},
      {"unknown unit", "12 KM", QOR_E_FMT_XYZ_UNIT, 0},
      {"two numbers", "1 2", QOR_E_FMT_XYZ_UNIT, 0},
      {"nothing", "  ", QOR_E_BAD_TEXT, 0},
  };
  for (const auto& c : cases) {
    double v = -7.0;
    qor_status st = 0;
    QORparse_xyz_distance(c.text, &r.fmt, &v, &st);
    EXPECT_EQ(st, c.status) << c.source;
    if (qor_ok(c.status)) {
      EXPECT_NEAR(v, c.metres, 1e-9) << c.source;
    }
  }
  // The geocentric kind shows in the distance slot, not the xyz slot.
  char text[QOR_PARAM_TEXT_SIZE] = {};
  qor_status st = 0;
  QORformat_text_kind(qor_text_kind::geocentric, 1500.0, &r.fmt, text, &st);
  EXPECT_STREQ(text, "1500.000 m");
}

// ---- ellipsoid and datum catalogue ---------------------------------------------------------

TEST_F(Params, EllipsoidAndDatumLookups) {
  double a = 0, e = 0, e2 = 0;
  qor_status st = 0;
  QORget_ellipsoid_axes(10, &a, &e, &e2, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(a, kA);
  const double f = 1 / kFinv;
  EXPECT_NEAR(e2, 2 * f - f * f, 1e-17);
  a = e = e2 = 9;
  QORget_ellipsoid_axes(ELLIPSOID_USER, &a, &e, &e2, &st);
  EXPECT_EQ(st, QOR_E_NO_ELLIPSOID);
  EXPECT_EQ(a + e + e2, 0.0) << "a refusal zeroes the outputs";
  QORfinv_to_ecc(0.0, &e, &e2, &st);
  EXPECT_EQ(e, 0.0) << "inverse flattening 0 is a sphere";

  std::int16_t n = 0;
  QORget_ellipsoid_num("Clarke 1866", &n, &st);
  EXPECT_EQ(n, 1);
  QORget_ellipsoid_num("clarke 1866", &n, &st);
  EXPECT_EQ(st, QOR_E_NO_ELLIPSOID);

  constexpr struct {
    std::int16_t datum;
    const char* name;
    std::int16_t ellipsoid;
  } fixed[] = {{6, "NZGD49", 4}, {9, "NAD27", 1}, {10, "NAD83", 10}, {11, "OSGB36", 5},
               {26, "S-JTSK", 3}};
  for (const auto& d : fixed) {
    char name[QOR_CAT_ROW_NAME_SIZE] = {};
    QORget_datum_name(d.datum, name, &st);
    EXPECT_STREQ(name, d.name);
    std::int16_t ell = 0;
    QORget_datum_ellipsoid(d.datum, &ell, &st);
    EXPECT_EQ(ell, d.ellipsoid) << d.name;
    QORget_datum_num(d.name, &n, &st);
    EXPECT_EQ(n, d.datum);
  }
  QORget_datum_num("nad27", &n, &st);
  EXPECT_EQ(st, QOR_E_NO_DATUM);

  cs_rec r = grs80_record(1);
  r.ellip_num = 999;
  r.datum_num = 999;
  char text[QOR_PARAM_TEXT_SIZE] = {};
  QORformat_cs_ellipsoid(&r, text, &st);
  EXPECT_STREQ(text, "User defined");
  QORformat_cs_datum(&r, text, &st);
  EXPECT_STREQ(text, "None");
}

TEST_F(Params, CatalogueListsAreInNameOrderAndRespectTheirRoom) {
  std::int32_t n = 0;
  qor_status st = 0;
  QORcount_ellipsoids(&n, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  ASSERT_GT(n, 22);
  std::vector<ellip_row> rows(static_cast<std::size_t>(n));
  QORlist_ellipsoids(rows.data(), n, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(std::strcmp(rows[i - 1].ellip_name, rows[i].ellip_name), 0) << i;
  QORlist_ellipsoids(rows.data(), n - 1, &st);
  EXPECT_EQ(st, QOR_E_CAT_SEARCH);

  QORcount_datums(&n, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  std::vector<datum_row> drows(static_cast<std::size_t>(n));
  QORlist_datums(drows.data(), n, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

TEST_F(Params, AMissingCatalogueIsACatalogueThatCannotBeOpened) {
  const std::string saved = std::getenv("QORDIR");
  setenv("QORDIR", "/nonexistent-qordir", 1);
  double a = 0, f = 0;
  qor_status st = 0;
  QORget_ellipsoid_params(1, &a, &f, &st);
  EXPECT_EQ(st, QOR_E_ELLIP_CAT_OPEN);
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  QORget_datum_name(1, name, &st);
  EXPECT_EQ(st, QOR_E_DATUM_CAT_OPEN);
  unsetenv("QORDIR");
  QORget_datum_name(1, name, &st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  setenv("QORDIR", saved.c_str(), 1);
}

// ---- the ellipsoid and datum of a record ----------------------------------------------

TEST_F(Params, DatumKeyInByType) {
  constexpr struct {
    const char* source;
    std::int16_t cs_type;
    const char* text;
    qor_status status;
    std::int16_t datum, ellipsoid;
    const char* shown;
  } cases[] = {
      {"Mercator takes NAD27 by number", 1, "9", QOR_S_SUCCESS, 9, 1, "NAD27"},
      {"Mercator takes OSGB36 by name", 1, "OSGB36", QOR_S_SUCCESS, 11, 5, "OSGB36"},
      {"state plane 1927 keeps its datum", 10, "11", QOR_I_FIXED, 9, 1, "NAD27"},
      {"state plane 1983 keeps its datum", 21, "9", QOR_I_FIXED, 9, 1, "NAD27"},
      {"New Zealand grid keeps its datum", 14, "OSGB36", QOR_I_FIXED, 9, 1, "NAD27"},
      {"UK grid keeps its datum", 30, "10", QOR_I_FIXED, 9, 1, "NAD27"},
      {"0 removes the datum, keeps the ellipsoid", 1, "0", QOR_S_SUCCESS, 0, 1, "None"},
      {"a negative number too", 1, "-4", QOR_S_SUCCESS, 0, 1, "None"},
      {"a number the catalogue lacks too", 1, "9999", QOR_E_NO_DATUM, 0, 1, "None"},
      {"an unknown name changes nothing", 1, "nad27", QOR_E_NO_DATUM, 9, 1, "NAD27"},
  };
  for (const auto& c : cases) {
    cs_rec r = grs80_record(c.cs_type);
    r.datum_num = 9;
    r.ellip_num = 1;
    char text[QOR_PARAM_TEXT_SIZE] = {};
    std::strcpy(text, c.text);
    qor_status st = 0;
    QORkey_in_datum(text, &r, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_EQ(r.datum_num, c.datum) << c.source;
    EXPECT_EQ(r.ellip_num, c.ellipsoid) << c.source;
    EXPECT_STREQ(text, c.shown) << c.source;
  }
}

TEST_F(Params, ADatumBringsItsEllipsoidAndTheDependents) {
  cs_rec r = grs80_record(1);  // Mercator, scale factor given
  r.srf = 0.9996;
  char text[QOR_PARAM_TEXT_SIZE] = "NAD27";
  qor_status st = 0;
  QORkey_in_datum(text, &r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.a, 6378206.4);
  EXPECT_EQ(r.R, 6378206.4) << "sphere model 0 follows the new axis";
  // lat_t_s is the parallel whose scale is the keyed factor on Clarke 1866.
  const double s = std::sin(r.lat_t_s);
  EXPECT_NEAR(std::cos(r.lat_t_s) / std::sqrt(1 - r.ecc_sq * s * s), 0.9996, 1e-15);
}

TEST_F(Params, EllipsoidKeyIn) {
  cs_rec r = grs80_record(1);
  r.datum_num = 10;
  r.ellip_num = 10;
  char text[QOR_PARAM_TEXT_SIZE] = "1";
  qor_status st = 0;
  QORkey_in_ellipsoid(text, &r, &st);
  EXPECT_EQ(st, QOR_E_ELLIP_WITH_DATUM);
  EXPECT_EQ(r.ellip_num, 10);
  EXPECT_STREQ(text, "GRS 1980");

  r.datum_num = 0;
  std::strcpy(text, "Clarke 1866");
  QORkey_in_ellipsoid(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.ellip_num, 1);
  EXPECT_EQ(r.a, 6378206.4);

  // 21 keeps the axis and eccentricity keyed before.
  r.a = 6400000.0;
  r.ecc = 0.08;
  r.ecc_sq = 0.0064;
  std::strcpy(text, "21");
  QORkey_in_ellipsoid(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.ellip_num, 21);
  EXPECT_EQ(r.a, 6400000.0);
  EXPECT_EQ(r.ecc, 0.08);
  EXPECT_STREQ(text, "User defined");

  const cs_rec before = r;
  for (const char* bad : {"9999", "", "clarke 1866"}) {
    std::strcpy(text, bad);
    QORkey_in_ellipsoid(text, &r, &st);
    EXPECT_EQ(st, QOR_E_NO_ELLIPSOID) << bad;
    EXPECT_TRUE(same(r, before)) << bad;
    EXPECT_STREQ(text, "User defined") << bad;
  }
  cs_rec nz = grs80_record(14);
  std::strcpy(text, "1");
  QORkey_in_ellipsoid(text, &nz, &st);
  EXPECT_EQ(st, QOR_I_FIXED);
}

TEST_F(Params, ObliqueLambertPointFormTakesTheGeodesicAzimuthToPointOne) {
  cs_rec r = grs80_record(37);
  r.lon0 = 10 * kDeg;
  r.lat0 = 45 * kDeg;
  r.prj.olam.lonP1 = 20 * kDeg;
  r.prj.olam.latP1 = 50 * kDeg;
  r.type_prm.olam.o_lam_in_type = 0;
  qor_status st = 0;
  QORrecalc_dependent_params(&r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // echo "45 10 50 20" | GeodSolve -i -e 6378137 1/298.257222101 -p 12
  //   -> azi1 49.963077633525437
  EXPECT_NEAR(r.prj.olam.Az, 49.963077633525437 * kDeg, 1e-12);
}

TEST_F(Params, StereographicDependentsGoThroughTheRecordConstants) {
  cs_rec r = grs80_record(22);
  r.lat0 = 90 * kDeg;
  r.srf = 0.994;
  r.variant = 0;  // the scale factor is given
  qor_status st = 0;
  QORrecalc_dependent_params(&r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NE(QORcs_f64<344>(r), 0.0) << "the polar aspect";
  // The parallel of true scale of k0 0.994 on GRS 1980: PROJ gives the same
  // point (to 0.1 mm) for both definitions:
  //   echo "10 60" | proj +proj=stere +lat_0=90 +k_0=0.994 +ellps=GRS80 -f %.4f
  //   echo "10 60" | proj +proj=stere +lat_0=90 +lat_ts=81.11451787 +ellps=GRS80 -f %.4f
  //   -> 591424.9799 -3354137.7363 both
  EXPECT_NEAR(r.lat_t_s / kDeg, 81.11451787, 1e-7);
  // Form 1 turns it round: the scale factor from the latitude of true scale.
  r.variant = 1;
  r.srf = 0;
  QORrecalc_dependent_params(&r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NEAR(r.srf, 0.994, 1e-12);
}

TEST(ParamMessages, EveryNewCodeHasAText) {
  const std::string path = std::string(QOR_TEST_QORDIR) + "/cfg/qormsg.msg";
  ASSERT_EQ(msgfile_open(path.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr qor_status codes[] = {
      QOR_I_FIXED, QOR_E_ELLIP_WITH_DATUM, QOR_E_NO_ELLIPSOID, QOR_E_ELLIP_CAT_OPEN,
      QOR_E_DATUM_CAT_OPEN, QOR_E_CAT_TABLE, QOR_E_CAT_SEARCH, QOR_E_ELLIP_CAT_CLOSE,
      QOR_E_DATUM_CAT_CLOSE, QOR_E_SPHER_MODEL, QOR_E_SPHERE_RADIUS, QOR_E_GRNWICH_OFFSET,
      QOR_E_UNDL_MODEL, QOR_E_UNDL_CONST, 0x88481fau, 0x88481dau, 0x88481e2u, 0x88481eau,
      0x88481c2u, 0x88481cau, 0x88481d2u, 0x88481f2u, 0x8848322u, 0x884832au, 0x8848332u,
      0x884833au, 0x8848342u, 0x88484d2u, 0x88484dau, 0x8848452u, 0x884845au, 0x8848462u,
      0x884846au, 0x8848472u, 0x884847au, 0x8848482u, 0x884848au, 0x8848492u, 0x884849au,
      0x88484a2u, 0x88484aau, 0x88484b2u, 0x88484bau, 0x88484c2u, 0x88484cau, 0x884839au,
      0x8848272u, 0x88483a2u, 0x884844au};
  for (qor_status c : codes) {
    char text[MSGFILE_TEXT_MAX] = {};
    EXPECT_TRUE(msgfile_check_code(text, c, 0, 0, 0, 0) & 1) << std::hex << c;
    EXPECT_NE(text[0], '\0') << std::hex << c;
  }
  msgfile_close(path.c_str());
}

}  // namespace
