// The magnetic-model section: round trips, the keys as written, fallbacks of
// the reader for hand-edited sections, and a failed add.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/mag_params.h"
#include "platform/cg/cg_cat.h"
#include "storage/mag_section.h"
#include "storage/pf_section.h"
#include "storage/tests/storage_fixture.h"

namespace {

// The tests key a magnetic model into a record, save it as a section and check either the keys on
// disk or what the reader makes of them. with_model starts from a zeroed record and keys in the
// model first, then the epoch and degree; a null leaves what choosing the model set. The reader
// works on a record that already holds values, so tests start it from a different model or epoch
// to show which fields a section replaces and which it leaves. Dates are compared exactly, without
// a tolerance.
class MagSection : public pf_file_test {
 protected:
  qor_status write_file(const cs_rec& rec) { return save_section(QORwrite_mag_section, rec); }
  qor_status read_file(const char* elem, cs_rec* rec) {
    return recall_section(QORread_mag_section, elem, rec);
  }
  static cs_rec with_model(const char* model, const char* epoch, const char* degree) {
    cs_rec r{};
    char text[QOR_PARAM_TEXT_SIZE];
    qor_status st = 0;
    std::strcpy(text, model);
    QORkey_in_mag_model(text, &r, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << model;
    if (epoch) {
      std::strcpy(text, epoch);
      QORkey_in_mag_epoch(text, &r, &st);
      EXPECT_EQ(st, QOR_S_SUCCESS) << epoch;
    }
    if (degree) {
      std::strcpy(text, degree);
      QORkey_in_mag_degree(text, &r, &st);
      EXPECT_EQ(st, QOR_S_SUCCESS) << degree;
    }
    return r;
  }
  static void expect_mag(const cs_rec& r, std::int16_t model, double date, std::int16_t max,
                         std::int16_t nhigh) {
    EXPECT_EQ(r.mag_model, model);
    EXPECT_EQ(r.mag_date, date);
    EXPECT_EQ(r.mag_max_degree, max);
    EXPECT_EQ(r.Nhigh, nhigh);
  }
};

TEST_F(MagSection, RoundTrips) {
  struct Case {
    const char* model;
    const char* epoch;
    const char* degree;
    const char* source;
  };
  // The first epoch has 17 significant digits, enough to identify a double, so a writer that
  // rounds its text would fail the exact comparison.
  const Case cases[] = {
      {"IGRF-12", "1997.1234567890123", "7", "an epoch with every digit, a lower degree"},
      {"WMM-2025", "2026.5", nullptr, "a present-day epoch"},
      {"IGRF-12", nullptr, nullptr, "as chosen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const cs_rec want = with_model(c.model, c.epoch, c.degree);
    ASSERT_EQ(write_file(want), QOR_S_SUCCESS);
    // Starts from a model none of the cases uses, so a model number the reader failed to set would
    // show.
    cs_rec got = with_model("WMM-2015", nullptr, nullptr);
    EXPECT_EQ(read_file(kElem, &got), QOR_S_SUCCESS);
    expect_mag(got, want.mag_model, want.mag_date, want.mag_max_degree, want.Nhigh);
  }
  // Model 0 keeps the reader's epoch and degrees.
  cs_rec none = with_model("IGRF-12", "1950", nullptr);
  // Only the number is cleared; the record still carries 1950 and the IGRF-12 degrees, none of
  // which may reach the reader's record.
  none.mag_model = 0;
  ASSERT_EQ(write_file(none), QOR_S_SUCCESS);
  cs_rec got = with_model("WMM-2020", "2021", "5");
  EXPECT_EQ(read_file(kElem, &got), QOR_S_SUCCESS);
  // The model becomes 0, while 2021, the maximum 12 and the degree 5 are those keyed in for
  // WMM-2020.
  expect_mag(got, 0, 2021.0, 12, 5);
}

TEST_F(MagSection, KeysAsWritten) {
  ASSERT_EQ(write_file(with_model("IGRF-12", "2012.5", "9")), QOR_S_SUCCESS);
  const pf_element e = element_on_disk(kElem);
  // Four keys describe the class and where and when it was stored; the other four hold the model.
  ASSERT_EQ(e.params.size(), 8u);
  const char* keys[] = {"class_name", "source_platform", "platform_version", "store_date_time",
                        "model_name", "model_number", "mag_date", "Nhigh"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(e.params[i].key, keys[i]);
  EXPECT_EQ(e.params[0].text, "CGh_magd");
  EXPECT_EQ(e.params[4].text, "IGRF-12");
  EXPECT_EQ(e.params[5].type, PF_TYPE_I16);
  EXPECT_EQ(e.params[5].i_value, 1);
  EXPECT_EQ(e.params[5].i_upper, 1000);
  EXPECT_EQ(e.params[6].type, PF_TYPE_F64);
  EXPECT_EQ(e.params[6].unit, "yr");
  EXPECT_EQ(e.params[6].d_value, 2012.5);
  // The date carries infinite limits, so the file itself does not bound it.
  EXPECT_EQ(e.params[6].d_upper, HUGE_VAL);
  EXPECT_EQ(e.params[6].d_lower, -HUGE_VAL);
  EXPECT_EQ(e.params[7].type, PF_TYPE_I32);
  EXPECT_EQ(e.params[7].i_value, 9);
}

TEST_F(MagSection, HandEditedSections) {
  // Fields are separated by tabs: type, key, unit, value, then upper and lower limit for numbers.
  // A single space stands for no unit.
  const std::string cls = "param\ttext\tclass_name\t \tCGh_magd\n";
  const std::string date = "param\tf64\tmag_date\tyr\t2026.25\tinf\t-inf\n";
  const std::string nhigh = "param\ti32\tNhigh\t \t11\t1000\t0\n";
  struct Case {
    const char* source;
    std::string params;
    qor_status want;
    // The expected values after the read, also when it fails. An epoch of 2031 gives 2025 and the
    // degree 11 is still taken; a degree of 13 gives 12 and keeps the epoch. The unknown number 77
    // leaves model 1, 1950 and 10 untouched.
    std::int16_t model;
    double date;
    std::int16_t nhigh;
  };
  // The reader starts from IGRF-12 at 1950, degree 10.
  const Case cases[] = {
      {"number and a name of another model: the number wins",
       cls + "param\ttext\tmodel_name\t \tIGRF-12\nparam\ti16\tmodel_number\t \t5\t1000\t0\n" +
           date + nhigh,
       QOR_S_SUCCESS, 5, 2026.25, 11},
      {"name only", cls + "param\ttext\tmodel_name\t \tWMM-2025\n" + date + nhigh, QOR_S_SUCCESS,
       5, 2026.25, 11},
      {"a name the catalogue does not have: no model",
       cls + "param\ttext\tmodel_name\t \tWMM-2030\n" + date, QOR_S_SUCCESS, 0, 1950, 10},
      {"neither number nor name: no model", cls + date + nhigh, QOR_S_SUCCESS, 0, 1950, 10},
      {"no class_name: no model", "param\ti16\tmodel_number\t \t5\t1000\t0\n" + date,
       QOR_S_SUCCESS, 0, 1950, 10},
      {"an epoch after the model's years",
       cls + "param\ti16\tmodel_number\t \t5\t1000\t0\nparam\tf64\tmag_date\tyr\t2031\t1\t0\n" + nhigh,
       QOR_E_MAG_EPOCH, 5, 2025, 11},
      {"a degree above the model's", cls + "param\ti16\tmodel_number\t \t5\t1000\t0\n" + date +
           "param\ti32\tNhigh\t \t13\t1000\t0\n",
       QOR_E_MAG_DEGREE, 5, 2026.25, 12},
      {"an unknown model number", cls + "param\ti16\tmodel_number\t \t77\t1000\t0\n" + date,
       CG_E_CAT_NO_ENTRY, 1, 1950, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    hand_file(c.params);
    // Keyed in anew for each case, so no result carries over to the next.
    cs_rec r = with_model("IGRF-12", "1950", nullptr);
    EXPECT_EQ(read_file(kElem, &r), c.want);
    EXPECT_EQ(r.mag_model, c.model);
    EXPECT_EQ(r.mag_date, c.date);
    EXPECT_EQ(r.Nhigh, c.nhigh);
  }
  // An archive without the element: the primary has no magnetic model.
  cs_rec r = with_model("IGRF-12", "1950", nullptr);
  // A missing element is not an error, but it does clear the model the record had.
  EXPECT_EQ(read_file("magnetic_field_mdl", &r), QOR_S_SUCCESS);
  EXPECT_EQ(r.mag_model, 0);
}

TEST_F(MagSection, AFailedAddCommitsNothingAndAFailedNameStillWritesTheKeys) {
  ASSERT_EQ(write_file(with_model("IGRF-12", nullptr, nullptr)), QOR_S_SUCCESS);
  const std::string before = read_whole_file(path_);
  // Static, so the hook can use them without a capture.
  static int fail_at, seen;
  // Refuses just the add whose zero-based position is fail_at and lets the others through.
  PFio().before_add = [](const char*, const char*) { return seen++ == fail_at ? 1 : 0; };
  // Eight rounds, one for each key a complete section has.
  for (fail_at = 0; fail_at < 8; ++fail_at) {
    SCOPED_TRACE(fail_at);
    seen = 0;
    EXPECT_EQ(write_file(with_model("WMM-2020", nullptr, nullptr)), QOR_E_SECTION_ADD);
    EXPECT_EQ(read_whole_file(path_), before);
  }
  // Takes the hook out again; the write below must not be refused by it.
  PFio_reset();

  // Keyed in while the catalogue can still be found; the key-in needs the model's entry.
  const cs_rec rec = with_model("WMM-2020", nullptr, nullptr);
  scratch_qordir q;  // no "mag_mdl.pf"
  ASSERT_TRUE(qor_ok(TAB7K3_PF_open(path_.c_str())));
  // The writer is called directly here, so the test opens the file and makes an empty element
  // itself.
  TAB7K3_PF_delete_list(kElem);
  TAB7K3_PF_create_elem(kElem, "section", PF_ELEM_PARAMS);
  qor_status st = 0;
  QORwrite_mag_section(kElem, &rec, &st);
  EXPECT_EQ(st, CG_E_CAT_MISSING);
  // The failed name lookup does not stop the writer: the number of WMM-2020, 4, is still among the
  // keys.
  std::int16_t number = 0;
  QORget_pf_i16(kElem, "model_number", &number, &st);
  EXPECT_EQ(number, 4);
  // Closing with 0 drops the changes made in memory, as the comparison with the earlier bytes
  // shows.
  TAB7K3_PF_close(0);
  EXPECT_EQ(read_whole_file(path_), before);
}

}  // namespace
