// Datum-transformation record: models and defaults, the value key-ins as a
// table over keys and models, units, directions, catalogue models and the
// ellipsoid of the Molodensky model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/catalogues.h"
#include "model/dt_params.h"
#include "model/tests/test_units.h"
#include "platform/cg/cg_cat.h"
#include "services/services.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

cs_fmt_rec metre_degree_fmt() {
  cs_fmt_rec f{};
  std::strcpy(f.slot_name[FMT_SLOT_DIS], "m");
  f.slot_factor[FMT_SLOT_DIS] = 1.0;
  f.dis_prec = 3;
  std::strcpy(f.slot_name[FMT_SLOT_ANG], "sec");
  f.slot_factor[FMT_SLOT_ANG] = kDeg / 3600.0;
  f.ang_prec = 4;
  return f;
}

double f64_at(const dt_rec& r, std::size_t off) {
  double v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&r) + off, sizeof v);
  return v;
}
std::int16_t i16_at(const dt_rec& r, std::size_t off) {
  std::int16_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&r) + off, sizeof v);
  return v;
}

class DtParams : public testing::Test {
 protected:
  // A record of the model whose catalogue name is given, keyed as a user would.
  dt_rec make(const char* model_name) {
    dt_rec r{};
    char text[QOR_DT_TEXT_SIZE] = {};
    std::strcpy(text, model_name);
    qor_status st = 0;
    QORkey_in_dt_type(text, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << model_name;
    EXPECT_STREQ(text, model_name);
    return r;
  }
  static bool same(const dt_rec& a, const dt_rec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  shipped_units units_;
  cs_fmt_rec fmt_ = metre_degree_fmt();
};

using value_key_in = void (*)(char*, dt_rec*, const cs_fmt_rec*, qor_status*);

// ---- the value key-ins: one row per key and model --------------------------------

struct value_case {
  const char* source;
  const char* model;
  value_key_in key_in;
  std::size_t offset;
  qor_status bad;
  const char* good_text;   // keyed
  double stored;           // metres, radians or plain
  const char* shown;       // text afterwards
};

constexpr value_case kValueCases[] = {
    {"BW delta_x", "Bursa-Wolf", QORkey_in_dt_dx, 120, QOR_E_DT_BW_DX, "-8", -8.0, "-8.000 m"},
    {"BW delta_y", "Bursa-Wolf", QORkey_in_dt_dy, 128, QOR_E_DT_BW_DY, "160.5", 160.5, "160.500 m"},
    {"BW delta_z", "Bursa-Wolf", QORkey_in_dt_dz, 136, QOR_E_DT_BW_DZ, "176 m", 176.0, "176.000 m"},
    {"BW omega_x", "Bursa-Wolf", QORkey_in_dt_omega_x, 96, QOR_E_DT_BW_OMEGA_X, "1.5",
     1.5 * kDeg / 3600.0, "1.5000 sec"},
    {"BW omega_y", "Bursa-Wolf", QORkey_in_dt_omega_y, 104, QOR_E_DT_BW_OMEGA_Y, "-0.25",
     -0.25 * kDeg / 3600.0, "-0.2500 sec"},
    {"BW omega_z", "Bursa-Wolf", QORkey_in_dt_omega_z, 112, QOR_E_DT_BW_OMEGA_Z, "1 deg", kDeg,
     "3600.0000 sec"},
    {"BW scale_diff", "Bursa-Wolf", QORkey_in_dt_scale_diff, 144, QOR_E_DT_BW_SCALE, "0.0000012",
     0.0000012, "0.0000012"},
    {"Molodensky delta_x", "Standard Molodensky", QORkey_in_dt_dx, 104, QOR_E_DT_MOL_DX, "-8",
     -8.0, "-8.000 m"},
    {"Molodensky delta_y", "Standard Molodensky", QORkey_in_dt_dy, 112, QOR_E_DT_MOL_DY, "160",
     160.0, "160.000 m"},
    {"Molodensky delta_z", "Standard Molodensky", QORkey_in_dt_dz, 120, QOR_E_DT_MOL_DZ, "176",
     176.0, "176.000 m"},
    {"Molodensky delta_a", "Standard Molodensky", QORkey_in_dt_delta_a, 144, QOR_E_DT_MOL_DA,
     "-69.4", -69.4, "-69.400 m"},
    {"Molodensky delta_f", "Standard Molodensky", QORkey_in_dt_delta_f, 152, QOR_E_DT_MOL_DF,
     "-0.00003726", -0.00003726, "-0.00003726"},
    {"conformal x0", "2-D Conformal Polynomial", QORkey_in_dt_x0, 104, QOR_E_DT_X0, "1000.25",
     1000.25, "1000.25"},
    {"conformal y0", "2-D Conformal Polynomial", QORkey_in_dt_y0, 112, QOR_E_DT_Y0, "-2", -2.0, "-2"},
    {"conformal sx", "2-D Conformal Polynomial", QORkey_in_dt_sx, 120, QOR_E_DT_SX, "0.9996",
     0.9996, "0.9996"},
    {"conformal sy", "2-D Conformal Polynomial", QORkey_in_dt_sy, 128, QOR_E_DT_SY, "1.5", 1.5, "1.5"},
    {"conformal a0", "2-D Conformal Polynomial", QORkey_in_dt_a0, 136, QOR_E_DT_A0, "3", 3.0, "3"},
    {"conformal a1", "2-D Conformal Polynomial", QORkey_in_dt_a1, 144, QOR_E_DT_A1, "0.5", 0.5, "0.5"},
    {"conformal a2", "2-D Conformal Polynomial", QORkey_in_dt_a2, 152, QOR_E_DT_A2, "7", 7.0, "7"},
    {"conformal b0", "2-D Conformal Polynomial", QORkey_in_dt_b0, 160, QOR_E_DT_B0, "8", 8.0, "8"},
    {"conformal b1", "2-D Conformal Polynomial", QORkey_in_dt_b1, 168, QOR_E_DT_B1, "9", 9.0, "9"},
    {"conformal b2", "2-D Conformal Polynomial", QORkey_in_dt_b2, 176, QOR_E_DT_B2, "10", 10.0, "10"},
    {"general x0", "2-D General Polynomial", QORkey_in_dt_x0, 96, QOR_E_DT_X0, "12", 12.0, "12"},
    {"general y0", "2-D General Polynomial", QORkey_in_dt_y0, 104, QOR_E_DT_Y0, "13", 13.0, "13"},
    {"general sx", "2-D General Polynomial", QORkey_in_dt_sx, 112, QOR_E_DT_SX, "2", 2.0, "2"},
    {"general sy", "2-D General Polynomial", QORkey_in_dt_sy, 120, QOR_E_DT_SY, "3", 3.0, "3"},
    {"general a0", "2-D General Polynomial", QORkey_in_dt_a0, 128, QOR_E_DT_A0, "1", 1.0, "1"},
    {"general a1", "2-D General Polynomial", QORkey_in_dt_a1, 136, QOR_E_DT_A1, "2", 2.0, "2"},
    {"general a2", "2-D General Polynomial", QORkey_in_dt_a2, 144, QOR_E_DT_A2, "3", 3.0, "3"},
    {"general a3", "2-D General Polynomial", QORkey_in_dt_a3, 152, QOR_E_DT_A3, "4", 4.0, "4"},
    {"general a4", "2-D General Polynomial", QORkey_in_dt_a4, 160, QOR_E_DT_A4, "5", 5.0, "5"},
    {"general a5", "2-D General Polynomial", QORkey_in_dt_a5, 168, QOR_E_DT_A5, "6", 6.0, "6"},
    {"general b0", "2-D General Polynomial", QORkey_in_dt_b0, 176, QOR_E_DT_B0, "7", 7.0, "7"},
    {"general b1", "2-D General Polynomial", QORkey_in_dt_b1, 184, QOR_E_DT_B1, "8", 8.0, "8"},
    {"general b2", "2-D General Polynomial", QORkey_in_dt_b2, 192, QOR_E_DT_B2, "9", 9.0, "9"},
    {"general b3", "2-D General Polynomial", QORkey_in_dt_b3, 200, QOR_E_DT_B3, "10", 10.0, "10"},
    {"general b4", "2-D General Polynomial", QORkey_in_dt_b4, 208, QOR_E_DT_B4, "11", 11.0, "11"},
    {"general b5", "2-D General Polynomial", QORkey_in_dt_b5, 216, QOR_E_DT_B5, "-12", -12.0, "-12"},
};

TEST_F(DtParams, EveryValueKeyInStoresAtItsOffsetAndShowsTheStoredValue) {
  for (const value_case& c : kValueCases) {
    dt_rec r = make(c.model);
    char text[QOR_DT_TEXT_SIZE] = {};
    std::strcpy(text, c.good_text);
    qor_status st = 0;
    c.key_in(text, &r, &fmt_, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << c.source;
    EXPECT_NEAR(f64_at(r, c.offset), c.stored, std::fabs(c.stored) * 1e-15) << c.source;
    EXPECT_STREQ(text, c.shown) << c.source;
  }
}

TEST_F(DtParams, EveryValueKeyInRefusesBadTextWithItsOwnCodeAndShowsTheOldValue) {
  constexpr const char* kBad[] = {"", "   ", "abc", "12abc", "1 2 3", "nan", "1e999"};
  for (const value_case& c : kValueCases) {
    for (const char* bad : kBad) {
      dt_rec r = make(c.model);
      char text[QOR_DT_TEXT_SIZE] = {};
      std::strcpy(text, c.good_text);
      qor_status st = 0;
      c.key_in(text, &r, &fmt_, &st);  // a known value to come back
      const dt_rec before = r;
      std::strcpy(text, bad);
      c.key_in(text, &r, &fmt_, &st);
      EXPECT_EQ(st, c.bad) << c.source << " with '" << bad << "'";
      EXPECT_TRUE(same(r, before)) << c.source << " with '" << bad << "'";
      EXPECT_STREQ(text, c.shown) << c.source << " with '" << bad << "'";
    }
  }
}

TEST_F(DtParams, EveryValueKeyInRefusesAModelWithoutTheKeyAndLeavesTextAsTyped) {
  constexpr const char* kModels[] = {"None",   "Bursa-Wolf", "Multiple Regression Equations",
                                     "NADCON", "Standard Molodensky", "Complex Polynomial",
                                     "2-D Conformal Polynomial", "2-D General Polynomial",
                                     "Canadian National Grid", "HARN"};
  for (const value_case& c : kValueCases) {
    for (const char* m : kModels) {
      if (std::strcmp(m, c.model) == 0) continue;
      dt_rec r = make(m);
      // Skip the other model row of the same key (delta_x of 1 and 4 etc.).
      bool has_key = false;
      for (const value_case& o : kValueCases)
        if (o.key_in == c.key_in && std::strcmp(o.model, m) == 0) has_key = true;
      if (has_key) continue;
      const dt_rec before = r;
      char text[QOR_DT_TEXT_SIZE] = "42";
      qor_status st = 0;
      c.key_in(text, &r, &fmt_, &st);
      EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << c.source << " on " << m;
      EXPECT_TRUE(same(r, before)) << c.source << " on " << m;
      EXPECT_STREQ(text, "42") << c.source << " on " << m;
    }
  }
}

TEST_F(DtParams, MinusOneIsNoScaleDifference) {
  constexpr struct {
    const char* source;
    const char* model;
    value_key_in key_in;
    qor_status bad;
    const char* shown;
  } cases[] = {
      {"scale_diff", "Bursa-Wolf", QORkey_in_dt_scale_diff, QOR_E_DT_BW_SCALE, "0"},
      {"delta_f", "Standard Molodensky", QORkey_in_dt_delta_f, QOR_E_DT_MOL_DF, "0"},
  };
  for (const auto& c : cases) {
    dt_rec r = make(c.model);
    const dt_rec before = r;
    char text[QOR_DT_TEXT_SIZE] = "-1";
    qor_status st = 0;
    c.key_in(text, &r, &fmt_, &st);
    EXPECT_EQ(st, c.bad) << c.source;
    EXPECT_TRUE(same(r, before)) << c.source;
    EXPECT_STREQ(text, c.shown) << c.source;
    std::strcpy(text, "-1.5");
    c.key_in(text, &r, &fmt_, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << c.source;
  }
}

TEST_F(DtParams, DistanceKeyInsTakeAUnitWordAndRefuseAnUnknownOne) {
  dt_rec r = make("Bursa-Wolf");
  char text[QOR_DT_TEXT_SIZE] = "100 ft";
  qor_status st = 0;
  QORkey_in_dt_dx(text, &r, &fmt_, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(r.prm.bw.delta_x, 30.48);
  EXPECT_STREQ(text, "30.480 m");
  const dt_rec before = r;
  std::strcpy(text, "100 FT");  // unit names are case-sensitive
  QORkey_in_dt_dx(text, &r, &fmt_, &st);
  EXPECT_EQ(st, QOR_E_DT_BW_DX);
  EXPECT_TRUE(same(r, before));
  EXPECT_STREQ(text, "30.480 m");
}

// ---- models and defaults ----------------------------------------------------------------

TEST_F(DtParams, EveryModelGetsItsSpaceAndDefaults) {
  constexpr struct {
    const char* source;
    std::int16_t model;
    std::int16_t space;
  } cases[] = {
      {"None", 0, 0}, {"Bursa-Wolf", 1, 2}, {"Multiple Regression Equations", 2, 0},
      {"NADCON", 3, 0}, {"Standard Molodensky", 4, 0}, {"Complex Polynomial", 5, 1},
      {"2-D Conformal Polynomial", 6, 1}, {"2-D General Polynomial", 7, 1},
      {"Canadian National Grid", 8, 0}, {"HARN", 9, 0},
  };
  for (const auto& c : cases) {
    dt_rec r{};
    std::memset(&r, 0x5a, sizeof r);  // whatever an earlier model left
    char text[QOR_DT_TEXT_SIZE] = {};
    std::strcpy(text, c.source);
    qor_status st = 0;
    QORkey_in_dt_type(text, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << c.source;
    EXPECT_EQ(r.model, c.model) << c.source;
    EXPECT_EQ(r.space, c.space) << c.source;
    EXPECT_EQ(r.use_dir, 0) << c.source;
    EXPECT_STREQ(r.description, "") << c.source;
    EXPECT_STREQ(text, c.source) << c.source;
  }
}

TEST_F(DtParams, DefaultsOfTheParametricModels) {
  dt_rec bw{};
  std::memset(&bw, 0x5a, sizeof bw);
  char text[QOR_DT_TEXT_SIZE] = "Bursa-Wolf";
  qor_status st = 0;
  QORkey_in_dt_type(text, &bw, &st);
  for (std::size_t off = 96; off < 152; off += 8) EXPECT_EQ(f64_at(bw, off), 0.0) << off;
  EXPECT_EQ(i16_at(bw, 152), 0x5a5a) << "the rotation matrix stays until it is recomputed";

  dt_rec mre = make("Multiple Regression Equations");
  EXPECT_EQ(mre.prm.mre.model_num, 0);
  EXPECT_EQ(mre.prm.mre.direction, 1);

  dt_rec mol = make("Standard Molodensky");
  EXPECT_EQ(mol.prm.mol.ellip_num, 22);
  EXPECT_DOUBLE_EQ(mol.prm.mol.a, 6378137.0);
  const double f = 1.0 / 298.257223563;
  EXPECT_NEAR(mol.prm.mol.ecc, std::sqrt(2 * f - f * f), 1e-16);

  dt_rec con = make("2-D Conformal Polynomial");
  EXPECT_EQ(con.prm.con2.datum_1_units, 1);
  EXPECT_EQ(con.prm.con2.datum_2_units, 1);
  EXPECT_EQ(con.prm.con2.sx, 1.0);
  EXPECT_EQ(con.prm.con2.sy, 1.0);
  EXPECT_EQ(con.prm.con2.a[1], 1.0);
  EXPECT_EQ(con.prm.con2.b[1], 0.0) << "model 6 has b1 = 0";

  dt_rec gen = make("2-D General Polynomial");
  EXPECT_EQ(gen.datum_1_units, 1);
  EXPECT_EQ(gen.datum_2_units, 1);
  EXPECT_EQ(gen.prm.poly2.a[1], 1.0);
  EXPECT_EQ(gen.prm.poly2.b[1], 1.0) << "model 7 has a1 = b1 = 1";
  for (int i : {0, 2, 3, 4, 5}) {
    EXPECT_EQ(gen.prm.poly2.a[i], 0.0) << i;
    EXPECT_EQ(gen.prm.poly2.b[i], 0.0) << i;
  }
}

TEST_F(DtParams, KeyingTheSameModelAgainResetsItAndClearsTheDescription) {
  dt_rec r = make("Bursa-Wolf");
  char text[QOR_DT_TEXT_SIZE] = "-8";
  qor_status st = 0;
  QORkey_in_dt_dx(text, &r, &fmt_, &st);
  char name[QOR_DT_TEXT_SIZE] = "NAD27 to WGS 84";
  QORset_dt_name(name, &r, &st);
  std::strcpy(text, "Bursa-Wolf");
  QORkey_in_dt_type(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.prm.bw.delta_x, 0.0);
  EXPECT_STREQ(r.description, "");
}

TEST_F(DtParams, AnUnknownModelNameChangesNothingAndShowsTheStoredModel) {
  dt_rec r = make("NADCON");
  const dt_rec before = r;
  for (const char* t : {"", "nadcon", "Bursa Wolf", "3"}) {
    char text[QOR_DT_TEXT_SIZE] = {};
    std::strcpy(text, t);
    qor_status st = 0;
    QORkey_in_dt_type(text, &r, &st);
    EXPECT_EQ(st, CG_E_CAT_NO_ENTRY) << t;
    EXPECT_TRUE(same(r, before)) << t;
    EXPECT_STREQ(text, "NADCON") << t;
  }
}

TEST_F(DtParams, AModelWithoutACatalogueEntryIsShownAsEntryZero) {
  dt_rec r{};
  r.model = 12;
  char text[QOR_DT_TEXT_SIZE] = "x";
  qor_status st = 0;
  QORformat_dt_type(&r, text, &st);
  EXPECT_EQ(st, CG_E_CAT_NO_ENTRY);
  EXPECT_STREQ(text, "None");
}

TEST_F(DtParams, TheCatalogueListsAndCountsTheNineModelsAndNone) {
  std::int32_t n = 0;
  qor_status st = 0;
  QORcount_dt_catalogue(&n, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  ASSERT_EQ(n, 10);
  std::string names(static_cast<std::size_t>(n) * CG_CAT_NAME_SIZE, '\0');
  QORlist_dt_catalogue(names.data(), n, &st);
  EXPECT_EQ(st, CG_S_SUCCESS);
  EXPECT_STREQ(names.data() + 3 * CG_CAT_NAME_SIZE, "NADCON");
  char one[CG_CAT_NAME_SIZE] = {};
  QORlist_dt_catalogue(one, 1, &st);
  EXPECT_EQ(st, CG_E_CAT_NO_ROOM) << "a short room is filled, never overrun";
}

// ---- description, direction ------------------------------------------------------

TEST_F(DtParams, TheDescriptionKeepsItsFirst79Characters) {
  dt_rec r = make("HARN");
  std::string hundred(100, 'd');
  hundred[78] = 'L';
  std::string buf = hundred;
  qor_status st = 0;
  QORset_dt_name(buf.data(), &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(std::string(r.description), hundred.substr(0, 79));
  EXPECT_STREQ(buf.c_str(), hundred.substr(0, 79).c_str());
  char out[DT_DESCRIPTION_SIZE] = {};
  QORget_dt_name(&r, out, &st);
  EXPECT_EQ(std::string(out), hundred.substr(0, 79));
}

TEST_F(DtParams, DirectionByModel) {
  constexpr struct {
    const char* source;
    std::size_t offset;  // 0: the model has no flag of its own
    qor_status bad;
  } cases[] = {
      {"None", 0, 0},
      {"Bursa-Wolf", 0, 0},
      {"Multiple Regression Equations", 100, QOR_E_DT_DIR_MRE},
      {"NADCON", 96, QOR_E_DT_DIR_GRID},
      {"Standard Molodensky", 0, 0},
      {"Complex Polynomial", 98, QOR_E_DT_DIR_CPX},
      {"2-D Conformal Polynomial", 96, QOR_E_DT_DIR_POLY},
      {"2-D General Polynomial", 6, QOR_E_DT_DIR_POLY},
      {"Canadian National Grid", 96, QOR_E_DT_DIR_POLY},
      {"HARN", 96, QOR_E_DT_DIR_GRID},
  };
  for (const auto& c : cases) {
    dt_rec r = make(c.source);
    const dt_rec before = r;
    qor_status st = 0;
    std::int16_t flag = 2;
    QORset_dt_direction(&flag, &r, &st);
    if (!c.offset) {
      EXPECT_EQ(st, QOR_S_SUCCESS) << c.source;
      EXPECT_TRUE(same(r, before)) << c.source;
      continue;
    }
    EXPECT_EQ(st, c.bad) << c.source;
    EXPECT_TRUE(same(r, before)) << c.source;
    EXPECT_EQ(flag, i16_at(r, c.offset)) << c.source << ": the stored flag comes back";
    flag = static_cast<std::int16_t>(1 - i16_at(r, c.offset));
    QORset_dt_direction(&flag, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << c.source;
    EXPECT_EQ(i16_at(r, c.offset), flag) << c.source;
  }
}

TEST_F(DtParams, RegressionCodeFollowsModelAndDirection) {
  std::int16_t code = -1;
  qor_status st = 0;
  constexpr std::int16_t dir1[] = {5, 3, 4, 6, 7, 0, 1, 2};
  constexpr std::int16_t dir0[] = {13, 11, 12, 14, 15, 8, 9, 10};
  for (std::int16_t m = 1; m <= 8; ++m) {
    QORmre_model_to_code(m, 1, &code, &st);
    EXPECT_EQ(code, dir1[m - 1]) << m;
    QORmre_model_to_code(m, 7, &code, &st);  // any non-zero flag is 1
    EXPECT_EQ(code, dir1[m - 1]) << m;
    QORmre_model_to_code(m, 0, &code, &st);
    EXPECT_EQ(code, dir0[m - 1]) << m;
  }
  for (std::int16_t m : {0, 9, -1}) {
    QORmre_model_to_code(m, 1, &code, &st);
    EXPECT_EQ(code, 16) << m;
  }

  dt_rec r = make("Multiple Regression Equations");
  QORkey_in_dt_mre_model("6", &r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  std::int16_t flag = 0;
  QORset_dt_direction(&flag, &r, &st);
  EXPECT_EQ(r.prm.mre.mre_code, 8);
  flag = 1;
  QORset_dt_direction(&flag, &r, &st);
  EXPECT_EQ(r.prm.mre.mre_code, 0);
}

// ---- catalogue models, ellipsoid ----------------------------------------------------------

TEST_F(DtParams, CatalogueModelsByNameOrKnownNumber) {
  dt_rec r = make("Multiple Regression Equations");
  qor_status st = 0;
  QORkey_in_dt_mre_model("Tokyo to WGS 84, Japan", &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.prm.mre.model_num, 7);
  EXPECT_EQ(r.prm.mre.mre_code, 1);  // direction 1 by default
  QORkey_in_dt_mre_model("2", &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.prm.mre.model_num, 2);
  const dt_rec before = r;
  for (const char* bad : {"99", "", "tokyo to wgs 84, japan", "2x"}) {
    QORkey_in_dt_mre_model(bad, &r, &st);
    EXPECT_EQ(st, CG_E_CAT_NO_ENTRY) << bad;
    EXPECT_TRUE(same(r, before)) << bad;
  }

  dt_rec c = make("Complex Polynomial");
  QORkey_in_dt_cpx_model("Complex polynomial, degree 6", &c, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(c.prm.cpx.model_num, 2);
  const dt_rec cbefore = c;
  QORkey_in_dt_cpx_model("3", &c, &st);
  EXPECT_EQ(st, CG_E_CAT_NO_ENTRY);
  EXPECT_TRUE(same(c, cbefore));
}

TEST_F(DtParams, MolodenskyEllipsoidByNumberOrName) {
  dt_rec r = make("Standard Molodensky");
  qor_status st = 0;
  QORkey_in_dt_ellipsoid("1", &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.prm.mol.ellip_num, 1);
  EXPECT_DOUBLE_EQ(r.prm.mol.a, 6378206.4);
  const double f = 1.0 / 294.9786982139;
  EXPECT_NEAR(r.prm.mol.ecc, std::sqrt(2 * f - f * f), 1e-16);
  QORkey_in_dt_ellipsoid("GRS 1980", &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.prm.mol.ellip_num, 10);
  const dt_rec before = r;
  for (const char* bad : {"21", "User defined", "9999", "grs 1980", ""}) {
    QORkey_in_dt_ellipsoid(bad, &r, &st);
    EXPECT_EQ(st, QOR_E_NO_ELLIPSOID) << bad;
    EXPECT_TRUE(same(r, before)) << bad;
  }
  dt_rec bw = make("Bursa-Wolf");
  QORkey_in_dt_ellipsoid("1", &bw, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

// ---- units ----------------------------------------------------------------------------------

TEST_F(DtParams, UnitOneValuesAreStoredInMetresAndShownAsKeyed) {
  dt_rec r = make("2-D General Polynomial");
  char unit[QOR_DT_TEXT_SIZE] = "ft";
  qor_status st = 0;
  QORkey_in_dt_datum1_units(unit, &r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_STREQ(unit, "ft");
  char text[QOR_DT_TEXT_SIZE] = "1234.5";
  QORkey_in_dt_x0(text, &r, nullptr, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_DOUBLE_EQ(r.prm.poly2.x0, 1234.5 * 0.3048);
  EXPECT_STREQ(text, "1234.5");
  // The coefficients stay in unit 2 (metres).
  std::strcpy(text, "2.5");
  QORkey_in_dt_a0(text, &r, nullptr, &st);
  EXPECT_DOUBLE_EQ(r.prm.poly2.a[0], 2.5);
}

TEST_F(DtParams, AnUnknownUnitKeepsTheOldOneAndShowsItsName) {
  constexpr struct {
    const char* source;
    const char* model;
    void (*key_in)(char*, dt_rec*, qor_status*);
    qor_status bad;
  } cases[] = {
      {"conformal unit 1", "2-D Conformal Polynomial", QORkey_in_dt_datum1_units,
       QOR_E_DT_DATUM1_UNITS},
      {"conformal unit 2", "2-D Conformal Polynomial", QORkey_in_dt_datum2_units,
       QOR_E_DT_DATUM2_UNITS},
      {"general unit 1", "2-D General Polynomial", QORkey_in_dt_datum1_units,
       QOR_E_DT_DATUM1_UNITS},
      {"general unit 2", "2-D General Polynomial", QORkey_in_dt_datum2_units,
       QOR_E_DT_DATUM2_UNITS},
  };
  for (const auto& c : cases) {
    for (const char* bad : {"FT", "", "feet", "a-name-longer-than-fifteen", "deg"}) {
      dt_rec r = make(c.model);
      const dt_rec before = r;
      char text[QOR_DT_TEXT_SIZE] = {};
      std::strcpy(text, bad);
      qor_status st = 0;
      c.key_in(text, &r, &st);
      EXPECT_EQ(st, c.bad) << c.source << " " << bad;
      EXPECT_TRUE(same(r, before)) << c.source << " " << bad;
      EXPECT_STREQ(text, "m") << c.source << " " << bad;
    }
    dt_rec other = make("Bursa-Wolf");
    char text[QOR_DT_TEXT_SIZE] = "ft";
    qor_status st = 0;
    c.key_in(text, &other, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << c.source;
    EXPECT_STREQ(text, "ft") << c.source;
  }
}

TEST_F(DtParams, DatumValueParsersAndFormattersNeedAPolynomialModel) {
  dt_rec r = make("NADCON");
  double v = 7.0;
  qor_status st = 0;
  QORparse_dt_datum1_value("1", &r, &v, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(v, 7.0);
  char text[QOR_DT_TEXT_SIZE] = "as it was";
  QORformat_dt_datum2_value(1.0, &r, text, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_STREQ(text, "as it was");
  dt_rec con = make("2-D Conformal Polynomial");
  QORparse_dt_datum2_value("x", &con, &v, &st);
  EXPECT_EQ(st, QOR_E_BAD_TEXT);
}

// ---- folders and QORDIR ---------------------------------------------------------------------

TEST_F(DtParams, CatalogueRoutinesNeedQordir) {
  const std::string saved = std::getenv("QORDIR") ? std::getenv("QORDIR") : "";
  unsetenv("QORDIR");
  dt_rec r{};
  char text[QOR_DT_TEXT_SIZE] = "NADCON";
  qor_status st = 0;
  QORkey_in_dt_type(text, &r, &st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  EXPECT_EQ(r.model, 0);
  char dir[QOR_PATH_MAX] = "unchanged";
  QORget_canada_grid_dir(dir, &st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  EXPECT_STREQ(dir, "unchanged");
  setenv("QORDIR", saved.c_str(), 1);
  QORget_canada_grid_dir(dir, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(std::string(dir), saved + "/cfg/canada/");
}

// ---- damaged and missing catalogues ------------------------------------------------

// A QORDIR of its own whose catalogue folder holds the files a test writes.
class OwnCatalogues : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::getenv("QORDIR") ? std::getenv("QORDIR") : "";
    char tmpl[] = "/tmp/qor_cat_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    ASSERT_EQ(system(("mkdir -p " + root_ + "/cfg/pf").c_str()), 0);
    setenv("QORDIR", root_.c_str(), 1);
  }
  void TearDown() override {
    setenv("QORDIR", saved_.c_str(), 1);
    ASSERT_EQ(system(("rm -rf " + root_).c_str()), 0);
  }
  void write(const char* name, const std::string& text) {
    FILE* f = std::fopen((root_ + "/cfg/pf/" + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  static constexpr const char* kDtHead =
      "qor-pf\t1\ntable\tdt\ncolumn\tdt_num\ti32\ncolumn\tdt_name\ttext\t41\n"
      "column\tclass_name\ttext\t41\ncolumn\tlists\ti32\n"
      "row\t0\tNone\tnone\t2\nrow\t3\tNADCON\tCGnadcon\t2\n";
  std::string saved_, root_;
};

TEST_F(OwnCatalogues, ModelKeyInWithADamagedOrMissingCatalogueChangesNothing) {
  constexpr struct {
    const char* source;
    const char* file;  // nullptr: no dt.pf at all
    qor_status status;
  } cases[] = {
      {"missing", nullptr, CG_E_CAT_MISSING},
      {"cut short", "qor-pf\t1\ntable\tdt\n", CG_E_CAT_DAMAGED},
      {"not a catalogue", "garbage\n", CG_E_CAT_DAMAGED},
      {"no dt table", "qor-pf\t1\nend-of-file\n", CG_E_CAT_DAMAGED},
  };
  for (const auto& c : cases) {
    if (c.file) write("dt.pf", c.file);
    dt_rec r{};
    r.model = DT_HARN;
    const dt_rec before = r;
    char text[QOR_DT_TEXT_SIZE] = "NADCON";
    qor_status st = 0;
    QORkey_in_dt_type(text, &r, &st);
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << c.source;
    EXPECT_STREQ(text, "NADCON") << c.source << ": no name to show, the text stays";
    std::remove((root_ + "/cfg/pf/dt.pf").c_str());
  }
}

TEST_F(OwnCatalogues, ACatalogueModelBeyondNineIsRefused) {
  write("dt.pf", std::string(kDtHead) + "row\t12\tFuture model\tCGfuture\t2\nend\nend-of-file\n");
  dt_rec r{};
  r.model = DT_NADCON;
  const dt_rec before = r;
  char text[QOR_DT_TEXT_SIZE] = "Future model";
  qor_status st = 0;
  QORkey_in_dt_type(text, &r, &st);
  EXPECT_EQ(st, QOR_E_DT_MODEL);
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
  EXPECT_STREQ(text, "NADCON");
}

TEST_F(OwnCatalogues, GeodeticLookupsWithADamagedCatalogue) {
  write("datumell.pf", "qor-pf\t1\ntable\tellipsoid\n");  // cut short
  double a = 1, f = 1;
  qor_status st = 0;
  QORget_ellipsoid_params(1, &a, &f, &st);
  EXPECT_EQ(st, QOR_E_ELLIP_CAT_OPEN);
  EXPECT_EQ(a, 1.0);
  write("datumell.pf",
        "qor-pf\t1\ntable\tellipsoid\ncolumn\tellip_num\ti32\ncolumn\tellip_name\ttext\t44\n"
        "column\ta\tf64\ncolumn\tf_inv\tf64\nrow\t22\tWGS 84\t6378137\t298.257223563\n"
        "end\nend-of-file\n");
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  QORget_datum_name(1, name, &st);
  EXPECT_EQ(st, QOR_E_CAT_TABLE) << "no datum table";
  // The Molodensky default still comes from the ellipsoid table.
  dt_rec r{};
  char text[QOR_DT_TEXT_SIZE] = "Standard Molodensky";
  write("dt.pf", std::string(kDtHead) + "row\t4\tStandard Molodensky\tCGmol_std\t2\nend\nend-of-file\n");
  QORkey_in_dt_type(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.prm.mol.a, 6378137.0);
  // Without that row the model is refused whole.
  write("datumell.pf",
        "qor-pf\t1\ntable\tellipsoid\ncolumn\tellip_num\ti32\ncolumn\tellip_name\ttext\t44\n"
        "column\ta\tf64\ncolumn\tf_inv\tf64\nend\nend-of-file\n");
  dt_rec fresh{};
  QORkey_in_dt_type(text, &fresh, &st);
  EXPECT_EQ(st, QOR_E_NO_ELLIPSOID);
  EXPECT_EQ(fresh.model, DT_NONE);
}

}  // namespace
