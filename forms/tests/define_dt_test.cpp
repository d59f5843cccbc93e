// The datum-transformation command through the fake host on the UTM 15
// sample (GRS 80 to Clarke 1866): a Bursa-Wolf transformation keyed in its
// forms and accepted is stored in the live record and in the primary's
// element, and the secondary coordinates of two points then agree with
// PROJ's cct for the same pipeline (data/define_dt_ref.txt, made by
// tools/refdata/define_dt.sh); cancel and a model that cannot be completed
// store nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/transform.h"
#include "forms/define_commands.h"
#include "forms/tests/forms_fixture.h"
#include "storage/live_load.h"

namespace {

using namespace formstest;

struct ref_row {
  std::string kind;  // "sll" (longitude, latitude in degrees) or "sen"
  double in[2], out[2];
};

std::vector<ref_row> read_refs() {
  std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/data/define_dt_ref.txt");
  std::vector<ref_row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream s(line);
    std::string kind, input, output;
    std::getline(s, kind, '|');
    std::getline(s, input, '|');
    std::getline(s, output, '|');
    ref_row r{kind, {}, {}};
    std::istringstream(input) >> r.in[0] >> r.in[1];
    std::istringstream(output) >> r.out[0] >> r.out[1];
    rows.push_back(r);
  }
  return rows;
}

// The lines that key the reference transformation into the forms.
const std::vector<std::string> kBursaWolf = {
    ":field 300 13 Bursa-Wolf", ":press 300 14",         ":field 301 16 -100",
    ":field 301 17 50",         ":field 301 18 120",     ":field 301 23 1.5 sec",
    ":field 301 24 -0.8 sec",   ":field 301 25 2.1 sec", ":field 301 27 3.2e-6",
    ":press 301 1",             ":field 300 16 Test transformation"};

class DefineDt : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    open_design(std::string(QOR_TEST_QORDIR) + "/../samples/utm15_2d.dgn");
  }
  void run(std::vector<std::string> lines, const char* last) {
    lines.emplace_back(last);
    for (const auto& l : lines) fake_host_input(l);
    input_rec rec{};
    status_ = 0;
    QORcmd_define_dt(&rec, pump, &status_);
  }
  qor_status status_ = 0;
};

TEST_F(DefineDt, AnAcceptedBursaWolfIsStoredAndAgreesWithCct) {
  run(kBursaWolf, ":press 300 1");
  ASSERT_EQ(status_, QOR_S_SUCCESS) << std::hex << status_ << " " << fake_host_field(6);
  EXPECT_EQ(fake_host_field(6), "");
  EXPECT_EQ(fake_host_field(3), "");
  EXPECT_EQ(QORp_to_s_dt->model, DT_BURSA_WOLF);
  EXPECT_STREQ(QORp_to_s_dt->description, "Test transformation");
  EXPECT_NE(QORp_to_s_dt->prm.bw.rot[0], 0.0) << "the rotation matrix completed";
  cs_rec back{};
  qor_status st = 0;
  QORload_primary_cs(design_.c_str(), &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(std::memcmp(back.dt_head, QORp_to_s_dt, CS_DT_HEAD_SIZE), 0);

  const std::vector<ref_row> refs = read_refs();
  ASSERT_EQ(refs.size(), 4u);
  const double uor_per_m = QORprimary->uor_per_m;
  for (const ref_row& r : refs) {
    SCOPED_TRACE(r.kind + " " + std::to_string(r.in[0]));
    const point_rec dgn{r.in[0] * uor_per_m, r.in[1] * uor_per_m, 0.0};
    point_rec out{};
    const bool ll = r.kind == "sll";
    QORdgn_to_space(&dgn, 1, ll ? COORD_SPACE_SEC_LL : COORD_SPACE_SEC_EN, &out, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    if (ll) {
      constexpr double kDeg = 180.0 / 3.14159265358979323846;
      EXPECT_NEAR(out.x * kDeg, r.out[0], 1e-11);
      EXPECT_NEAR(out.y * kDeg, r.out[1], 1e-11);
    } else {
      EXPECT_NEAR(out.x, r.out[0], 2e-6);
      EXPECT_NEAR(out.y, r.out[1], 2e-6);
    }
  }
}

TEST_F(DefineDt, CancelAndAModelThatCannotBeCompletedStoreNothing) {
  const dt_rec before = *QORp_to_s_dt;
  const auto file = bytes_of(design_);
  run(kBursaWolf, ":press 300 4");
  EXPECT_EQ(status_, QOR_S_SUCCESS);
  EXPECT_EQ(std::memcmp(QORp_to_s_dt, &before, sizeof before), 0);
  EXPECT_EQ(bytes_of(design_), file);
  // Multiple regression without a catalogue model: its coefficients cannot
  // be loaded, which is shown, and nothing is stored.
  run({":field 300 13 Multiple Regression Equations"}, ":press 300 1");
  EXPECT_FALSE(qor_ok(status_));
  EXPECT_EQ(fake_host_field(6), text_of(status_));
  EXPECT_EQ(std::memcmp(QORp_to_s_dt, &before, sizeof before), 0);
  EXPECT_EQ(bytes_of(design_), file);
  // With its model picked in the sub-form it is stored, coefficients and all.
  run({":field 300 13 Multiple Regression Equations", ":press 300 14", ":pick 303 20 0",
       ":press 303 1"},
      ":press 300 1");
  EXPECT_EQ(status_, QOR_S_SUCCESS) << std::hex << status_ << " " << fake_host_field(6);
  EXPECT_EQ(QORp_to_s_dt->prm.mre.model_num, 1);
  EXPECT_GT(QORp_to_s_dt->info.mre.count[0], 0);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

}  // namespace
