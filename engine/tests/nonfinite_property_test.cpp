// The non-finite contract as a property: random definitions made through
// the model's public setters, their constants, then forward, inverse and
// every other point routine on random points (engine/fuzz/engine_defs.h,
// the generator the engine's fuzz target also uses). Every result must be
// finite with a success or warning status, or the call must fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/fuzz/engine_defs.h"
#include "model/tests/test_units.h"

namespace {

std::vector<std::string>* g_broken = nullptr;

void record(const char* message) {
  if (g_broken) g_broken->push_back(message);
}

class NonFinite : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QORDIR", QOR_TEST_QORDIR, 1);
    previous_ = qor_fuzz_on_fail();
    qor_fuzz_on_fail() = record;
    g_broken = &broken_;
  }
  void TearDown() override {
    qor_fuzz_on_fail() = previous_;
    g_broken = nullptr;
  }
  shipped_units units_;
  std::vector<std::string> broken_;
  qor_fuzz_fail_fn previous_ = nullptr;
};

// Each case is 600 bytes of a seeded generator: the same seed gives the
// same definitions and points on every run.
TEST_F(NonFinite, EveryResultIsFiniteOrAFailure) {
  const int cases = std::getenv("QOR_PROPERTY_CASES") ? std::atoi(std::getenv("QOR_PROPERTY_CASES")) : 3000;
  std::mt19937_64 gen(20240601);
  std::vector<std::uint8_t> bytes(600);
  std::map<std::string, int> distinct;
  for (int c = 0; c < cases; ++c) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(gen());
    const std::size_t before = broken_.size();
    qor_fuzz_input in(bytes.data(), bytes.size());
    engine_defs::run_case(in);
    for (std::size_t k = before; k < broken_.size(); ++k) {
      // Group by the first line and the kind of call.
      const std::string& m = broken_[k];
      const auto nl = m.find('\n');
      const auto colon = m.find(':', nl + 1);
      distinct[m.substr(nl + 3, colon == std::string::npos ? 60 : colon - nl - 3)]++;
      if (distinct.size() <= 40 && distinct[m.substr(nl + 3, colon == std::string::npos ? 60 : colon - nl - 3)] == 1)
        ADD_FAILURE() << "case " << c << ": " << m;
    }
  }
  EXPECT_TRUE(distinct.empty()) << distinct.size() << " kinds of broken contract";
  for (const auto& [what, n] : distinct) std::printf("%6d  %s\n", n, what.c_str());
}

// The cases of the report that started the contract, as rows: each value
// is refused by its setter, or every result of the definition is finite or
// a failure.
TEST_F(NonFinite, ReportedCases) {
  using namespace engine_defs;
  const auto selected = [](int code) {
    cs_rec r;
    base_record(r, false);
    qor_status st = 0;
    QORselect_projection(static_cast<std::int16_t>(code), &r, &st);
    EXPECT_TRUE(qor_ok(st)) << code;
    return r;
  };
  struct refusal {
    const char* source;
    int code;
    set_f64 set;
    double value;
    qor_status status;
  };
  const refusal refusals[] = {
      {"a scale factor whose scale radius overflows", 6, QORset_srf, 2.7e307, QOR_E_SRF},
      {"a scale factor whose scale radius has no inverse", 6, QORset_srf, 1e-320, QOR_E_SRF},
      {"NaN false northing", 6, QORset_false_north, std::nan(""), QOR_E_FALSE_NORTH},
      {"infinite false easting", 1, QORset_false_east, HUGE_VAL, QOR_E_FALSE_EAST},
      {"a false origin beyond the design plane's doubles", 6, QORset_false_east, 1.7e308, QOR_E_FALSE_EAST},
      {"infinite origin longitude", 6, QORset_lon0, -HUGE_VAL, QOR_E_LON0},
      {"NaN picture-plane height", 40, QORset_persp_height_pp, std::nan(""), 0},
      {"NaN centre height", 40, QORset_persp_hpcentr, std::nan(""), 0},
      {"a sphere radius whose scale radius overflows", 5, QORset_sphere_radius, 1e308, 0},
  };
  for (const auto& c : refusals) {
    cs_rec r = selected(c.code);
    r.spher_model = 4;  // the sphere radius is taken only with model 4
    const cs_rec before = r;
    qor_status st = 0;
    c.set(c.value, &r, &st);
    EXPECT_FALSE(qor_ok(st)) << c.source;
    if (c.status != 0) {
      EXPECT_EQ(st, c.status) << c.source;
    }
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << c.source << ": the record changed";
  }

  // A finite entry whose conversion into the stored values overflows (found
  // by fuzzing): a centre and a picture plane 1.3e308 m down, then the
  // centre's easting in the local horizontal frame, which recomputes the
  // focal length from them. The constants fail first for another reason, so
  // only the stored values show it.
  {
    cs_rec r = selected(40);
    qor_status st = 0;
    QORset_persp_hpcentr(-1.3e308, &r, &st);
    ASSERT_TRUE(qor_ok(st));
    QORset_persp_height_pp(-1.3e308, &r, &st);
    ASSERT_TRUE(qor_ok(st));
    const cs_rec before = r;
    QORset_persp_lhs_e(0.0, &r, &st);
    EXPECT_EQ(st, QOR_E_PERSP_LHS_E);
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << "the record changed";
  }

  // Definitions the setters take whose points reach the limits of double
  // arithmetic: those points fail.
  struct points_case {
    const char* source;
    int code;
    set_f64 set;
    double value;
    point_rec geo;
  };
  const points_case points[] = {
      {"a picture plane far below the centre", 40, QORset_persp_height_pp, -1.3e308, {0.7, 0.7, 0}},
      {"Mercator 4.6e-10 rad from the pole", 1, QORset_lon0, 0.0, {0, -1.5707963263, 0}},
      {"a longitude beyond 10 rad, a height near 1e307", 6, QORset_lon0, 0.0, {11, 0.5, 1e307}},
      {"polar stereographic at the other pole", 22, QORset_lat0, -1.5707963267948966, {0.3, 1.5, 0}},
  };
  for (const auto& c : points) {
    cs_rec r = selected(c.code);
    qor_status st = 0;
    c.set(c.value, &r, &st);
    QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
    point_rec out{}, back{};
    for (auto fn : {QORproj_forward, QORllh_to_enh, QORllh_to_xyz}) {
      fn(&r, 1, &c.geo, &out, &st);
      if (qor_ok(st)) {
        EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z)) << c.source;
      } else {
        EXPECT_EQ(out.x, HUGE_VAL) << c.source;
        EXPECT_EQ(out.y, HUGE_VAL) << c.source;
      }
    }
    QORllh_to_xyz(&r, 1, &c.geo, &out, &st);
    QORxyz_to_llh(&r, 1, &out, &back, &st);
    EXPECT_TRUE(!qor_ok(st) || (std::isfinite(back.x) && std::isfinite(back.y) && std::isfinite(back.z)))
        << c.source;
  }
}

}  // namespace
