// Magnetic field model: choosing models of the shipped catalogue, epochs and
// degrees, refusals that leave the record whole, and a catalogue model
// without epochs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "model/mag_params.h"
#include "platform/cg/cg_cat.h"
#include "qor/status_model.h"

namespace {

using key_in_fn = void (*)(char*, cs_rec*, qor_status*);

struct mag_state {
  std::int16_t model, max_degree, nhigh;
  double date;
};
mag_state state_of(const cs_rec& r) { return {r.mag_model, r.mag_max_degree, r.Nhigh, r.mag_date}; }
void expect_state(const cs_rec& r, const mag_state& s) {
  EXPECT_EQ(r.mag_model, s.model);
  EXPECT_EQ(r.mag_date, s.date);
  EXPECT_EQ(r.mag_max_degree, s.max_degree);
  EXPECT_EQ(r.Nhigh, s.nhigh);
}

qor_status key(key_in_fn f, const char* entry, cs_rec* rec, std::string* shown = nullptr) {
  char text[QOR_PARAM_TEXT_SIZE] = {};
  std::strcpy(text, entry);
  qor_status st = 0;
  f(text, rec, &st);
  if (shown) *shown = text;
  return st;
}

TEST(MagModel, ChoosingAModelTakesItsSecondLastEpoch) {
  struct Case {
    const char* entry;
    const char* name;
    mag_state want;
    const char* source;
  };
  const Case cases[] = {
      {"IGRF-12", "IGRF-12", {1, 13, 13, 2010.0}, "entry 22 of 24: DGRF 2010, degree 13"},
      {"1", "IGRF-12", {1, 13, 13, 2010.0}, "by number"},
      {"WMM-2025", "WMM-2025", {5, 12, 12, 2025.0}, "one epoch: that entry"},
      {" 4 ", "WMM-2020", {4, 12, 12, 2020.0}, "a number with blanks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    cs_rec r{};
    std::string shown;
    EXPECT_EQ(key(QORkey_in_mag_model, c.entry, &r, &shown), QOR_S_SUCCESS);
    expect_state(r, c.want);
    EXPECT_EQ(shown, c.name);
  }
  // The same model again keeps the epoch and degree the user set.
  cs_rec r{};
  ASSERT_EQ(key(QORkey_in_mag_model, "IGRF-12", &r), QOR_S_SUCCESS);
  ASSERT_EQ(key(QORkey_in_mag_epoch, "1950", &r), QOR_S_SUCCESS);
  EXPECT_EQ(key(QORkey_in_mag_model, "IGRF-12", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.mag_date, 1950.0);
}

TEST(MagModel, EpochsSetBothDegrees) {
  struct Case {
    const char* model;
    const char* epoch;
    double date;
    std::int16_t degree;
    const char* shown;
    const char* source;
  };
  const Case cases[] = {
      {"IGRF-12", "2019.9", 2019.9, 13, "2019.9 years", "4.9 years after the last entry"},
      {"IGRF-12", "1900", 1900.0, 10, "1900 years", "the first entry's epoch"},
      {"IGRF-12", "1995.5", 1995.5, 10, "1995.5 years", "between degree 10 and 13: the smaller"},
      {"IGRF-12", "2012", 2012.0, 13, "2012 years", "between the last two entries"},
      {"WMM-2025", "2026.5", 2026.5, 12, "2026.5 years", "a present-day epoch"},
      {"WMM-2025", "2029.99", 2029.99, 12, "2029.99 years", "the end of the release"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    cs_rec r{};
    ASSERT_EQ(key(QORkey_in_mag_model, c.model, &r), QOR_S_SUCCESS);
    std::string shown;
    EXPECT_EQ(key(QORkey_in_mag_epoch, c.epoch, &r, &shown), QOR_S_SUCCESS);
    EXPECT_EQ(r.mag_date, c.date);
    EXPECT_EQ(r.mag_max_degree, c.degree);
    EXPECT_EQ(r.Nhigh, c.degree);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(MagModel, RefusalsLeaveTheRecordAndShowTheStoredValue) {
  struct Case {
    const char* model;  // chosen first
    key_in_fn key_in;
    const char* entry;
    qor_status want;
    const char* shown;
    const char* source;
  };
  const Case cases[] = {
      {"IGRF-12", QORkey_in_mag_epoch, "2020.1", QOR_E_MAG_EPOCH, "2010 years", "5.1 years after"},
      {"IGRF-12", QORkey_in_mag_epoch, "1899.99", QOR_E_MAG_EPOCH, "2010 years", "before the first"},
      {"IGRF-12", QORkey_in_mag_epoch, "nan", QOR_E_MAG_EPOCH, "2010 years", "nan"},
      {"IGRF-12", QORkey_in_mag_epoch, "inf", QOR_E_MAG_EPOCH, "2010 years", "inf"},
      {"IGRF-12", QORkey_in_mag_epoch, "2015x", QOR_E_MAG_EPOCH, "2010 years", "trailing text"},
      {"IGRF-12", QORkey_in_mag_epoch, "", QOR_E_MAG_EPOCH, "2010 years", "empty"},
      {"WMM-2025", QORkey_in_mag_epoch, "2024.9", QOR_E_MAG_EPOCH, "2025 years", "before WMM-2025"},
      {"WMM-2025", QORkey_in_mag_degree, "13", QOR_E_MAG_DEGREE, "12", "degree 13 under WMM"},
      {"IGRF-12", QORkey_in_mag_degree, "0", QOR_E_MAG_DEGREE, "13", "degree 0"},
      {"IGRF-12", QORkey_in_mag_degree, "70000", QOR_E_MAG_EPOCH, "13", "beyond 16 bits"},
      {"IGRF-12", QORkey_in_mag_degree, "12.5", QOR_E_MAG_EPOCH, "13", "not whole"},
      {"IGRF-12", QORkey_in_mag_model, "70000", CG_E_CAT_NO_ENTRY, "IGRF-12",
       "beyond 16 bits: a name no model has"},
      {"IGRF-12", QORkey_in_mag_model, "IGRF-13", CG_E_CAT_NO_ENTRY, "IGRF-12", "unknown name"},
      {"IGRF-12", QORkey_in_mag_model, "99", CG_E_CAT_NO_ENTRY, "IGRF-12", "unknown number"},
      {"none", QORkey_in_mag_epoch, "2010", QOR_E_MAG_NO_MODEL, "0 years", "an epoch without a model"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    cs_rec r{};
    ASSERT_EQ(key(QORkey_in_mag_model, c.model, &r), QOR_S_SUCCESS);
    const mag_state before = state_of(r);
    std::string shown;
    EXPECT_EQ(key(c.key_in, c.entry, &r, &shown), c.want);
    expect_state(r, before);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(MagModel, DegreesFollowTheEpochAndModelZeroKeepsThem) {
  cs_rec r{};
  ASSERT_EQ(key(QORkey_in_mag_model, "IGRF-12", &r), QOR_S_SUCCESS);
  EXPECT_EQ(key(QORkey_in_mag_degree, "8", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.Nhigh, 8);
  EXPECT_EQ(r.mag_max_degree, 13);
  ASSERT_EQ(key(QORkey_in_mag_epoch, "1950", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.mag_max_degree, 10);
  EXPECT_EQ(key(QORkey_in_mag_degree, "11", &r), QOR_E_MAG_DEGREE);
  EXPECT_EQ(key(QORkey_in_mag_degree, "10", &r), QOR_S_SUCCESS);

  // Model 0 removes the model and keeps epoch and degrees; it has no epochs.
  std::string shown;
  EXPECT_EQ(key(QORkey_in_mag_model, "0", &r, &shown), QOR_S_SUCCESS);
  expect_state(r, {0, 10, 10, 1950.0});
  EXPECT_EQ(shown, "none");
  const std::string path = std::string(QOR_TEST_QORDIR) + "/cfg/pf/mag_mdl.pf";
  std::int16_t num = 0;
  cg_magmdl_info info{};
  std::int32_t n = -1;
  qor_status st = 0;
  CGmagmdl_info(path.c_str(), "none", &num, 1, &info, &n, &st);
  EXPECT_EQ(st, CG_S_SUCCESS);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(key(QORkey_in_mag_epoch, "1950", &r), QOR_E_MAG_NO_MODEL);
}

// A catalogue whose model 1 has one epoch, model 2 none and model 3 a degree
// that falls: model 2 cannot be chosen and the record stays as it was; within
// a day of an epoch its own degree holds, later the smaller of the two.
TEST(MagModel, AModelWithoutEpochsCannotBeChosen) {
  char tmpl[] = "/tmp/qor_mag_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  std::system(("mkdir -p " + root + "/cfg/pf").c_str());
  std::ofstream(root + "/cfg/pf/mag_mdl.pf")
      << "qor-pf\t1\ntable\tmag_model\ncolumn\tmm_num\ti32\ncolumn\tmm_name\ttext\t41\n"
         "row\t0\tnone\nrow\t1\tOne\nrow\t2\tEmpty\nrow\t3\tDown\nend\n"
         "table\tmag_epoch\ncolumn\tmm_num\ti32\ncolumn\tepoch\tf64\ncolumn\tdegree\ti32\n"
         "column\tepoch_name\ttext\t33\nrow\t1\t1990.5\t6\tonly\n"
         "row\t3\t2000\t13\tfirst\nrow\t3\t2005\t8\tsecond\nend\nend-of-file\n";
  const std::string saved = std::getenv("QORDIR");
  setenv("QORDIR", root.c_str(), 1);
  cs_rec r{};
  EXPECT_EQ(key(QORkey_in_mag_model, "One", &r), QOR_S_SUCCESS);
  expect_state(r, {1, 6, 6, 1990.5});
  EXPECT_EQ(key(QORkey_in_mag_epoch, "1995.5", &r), QOR_S_SUCCESS);
  EXPECT_EQ(key(QORkey_in_mag_epoch, "1995.6", &r), QOR_E_MAG_EPOCH);
  std::string shown;
  EXPECT_EQ(key(QORkey_in_mag_model, "Empty", &r, &shown), QOR_E_MAG_NO_EPOCHS);
  expect_state(r, {1, 6, 6, 1995.5});
  EXPECT_EQ(shown, "One");

  ASSERT_EQ(key(QORkey_in_mag_model, "Down", &r), QOR_S_SUCCESS);
  expect_state(r, {3, 13, 13, 2000.0});
  EXPECT_EQ(key(QORkey_in_mag_epoch, "2000.002", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.mag_max_degree, 13) << "within a day of 2000";
  EXPECT_EQ(key(QORkey_in_mag_epoch, "2000.003", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.mag_max_degree, 8) << "a day after: the smaller of 13 and 8";
  EXPECT_EQ(key(QORkey_in_mag_epoch, "2009.9", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.mag_max_degree, 8);
  setenv("QORDIR", saved.c_str(), 1);
  std::system(("rm -rf " + root).c_str());
}

}  // namespace
