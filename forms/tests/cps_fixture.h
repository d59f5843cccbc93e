// Fixture of the control-point tests: a design file with UORs fine enough
// for a map scale of 1:2000 (samples/fine_2d.dgn), a cps_form_rec of the
// test's own on a copy of its primary, and the control-point form opened on
// it, with helpers that act on it and make point sets from a similarity.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/cps_form.h"
#include "forms/cps_report.h"
#include "forms/tests/forms_fixture.h"

namespace cpstest {

using namespace formstest;

inline constexpr double kRot = 12.0 * M_PI / 180.0;
inline constexpr double kMapScale = 1.0 / 2000.0;

// Design points from easting and northing by a similarity: k UORs a metre
// (the map scale times the design's UORs per metre), rotation 12 degrees, a
// shift that keeps them near the design's middle.
struct similarity {
  double k;
  double e0 = 500000.0, n0 = 4500000.0, x0 = 1.0e6, y0 = -2.0e6;
  point_rec design(double e, double n) const {
    const double de = e - e0, dn = n - n0;
    return {x0 + k * (std::cos(kRot) * de - std::sin(kRot) * dn),
            y0 + k * (std::sin(kRot) * de + std::cos(kRot) * dn), 0.0};
  }
};

// Eastings and northings of n points scattered over a square kilometre
// (no three on a line for small n).
inline std::vector<point_rec> keyed_points(int n) {
  std::vector<point_rec> p;
  for (int i = 0; i < n; ++i)
    p.push_back({500050.0 + 9.0 * ((i * 37) % 101) + 0.125 * i,
                 4500050.0 + 9.0 * ((i * 59 + 13) % 97) + 0.0625 * i, 0.0});
  return p;
}

class CpsTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    open_design(std::string(QOR_TEST_QORDIR) + "/../samples/fine_2d.dgn");
    state_ = std::make_unique<cps_form_rec>();
    std::memset(state_.get(), 0, sizeof *state_);
    state_->cs_state.cs = *QORprimary;
    state_->cs_state.dgn_hdr = QORprimary->dgn_hdr_info;
    state_->cs_state.mode = CS_FORM_CONTROL_POINTS;
  }
  void TearDown() override {
    if (form_ != 0 && state_->closed == 0) {
      QORcps_close_children(state_.get());
      QORclose_form(form_);
    }
    QORfree_control_points(&state_->points);
    FormsTest::TearDown();
  }
  // The fitted system of the state, its constants computed as compute does.
  cs_rec& cs() { return state_->cs_state.cs; }
  void open() {
    ASSERT_EQ(forms_new_form(CPS_FORM_LABEL, CPS_FORM_FILE, QORcps_notify, &form_), FORMS_OK);
    qor_status st = 0;
    QORcps_init(form_, state_.get(), &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    QORshow_form_near(form_, 0);
  }
  static void press(std::int32_t form, std::int32_t gadget) { act(WINDOW_MSG_PRESS, form, gadget); }
  static int slide(double value) {
    window_msg m{};
    m.action = WINDOW_MSG_SLIDE;
    m.form = CPSRVW_FORM_LABEL;
    m.gadget = CPSRVW_SLIDER;
    m.value = value;
    return forms_dispatch_message(&m);
  }
  // Compute on input lines (the collection's waits read them).
  void compute(const std::vector<std::string>& lines) {
    for (const auto& l : lines) fake_host_input(l);
    press(CPS_FORM_LABEL, CPS_COMPUTE);
  }
  // The lines of a collection: each point's data point and "en=" key-in.
  static std::vector<std::string> point_lines(const std::vector<point_rec>& design,
                                              const std::vector<point_rec>& keyed) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < design.size(); ++i) {
      char p[64], k[96];
      std::snprintf(p, sizeof p, ":point %.0f %.0f", design[i].x, design[i].y);
      std::snprintf(k, sizeof k, "en=%.4f, %.4f", keyed[i].x, keyed[i].y);
      lines.push_back(p);
      lines.push_back(k);
    }
    lines.push_back(":reset");
    return lines;
  }
  std::string message() const { return text(form_, GADGET_MESSAGE); }
  // The collection of n points of the similarity, the design points whole
  // UORs (as data points are).
  static std::vector<std::string> exact_lines(int n) {
    const similarity sim{kMapScale * 1.0e7};
    const auto keyed = keyed_points(n);
    std::vector<point_rec> design;
    for (const auto& k : keyed) {
      const point_rec d = sim.design(k.x, k.y);
      design.push_back({std::round(d.x), std::round(d.y), 0});
    }
    return point_lines(design, keyed);
  }
  // The form opened (when it is not) and a fit computed on n such points.
  void fit_points(int n) {
    if (form_ == 0) open();
    compute(exact_lines(n));
    ASSERT_EQ(state_->solved, 1) << message();
  }
  std::unique_ptr<cps_form_rec> state_;
  forms_form form_ = 0;
};


}  // namespace cpstest
