// The steps of the height routines for projected points, with the kind
// conversions replaced by a stand-in that records its calls, copies the
// points (so the projected test points are geographic ones) and answers
// the statuses a case scripts: which conversions run in which order, and
// how warnings and failures of the steps decide the status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/datum_apply.h"
#include "engine/tests/datum_test_util.h"
#include "engine/transform.h"
#include "platform/cg/cg_grid.h"
#include "qor/status_services.h"

namespace {

std::vector<std::pair<int, int>> g_calls;
std::vector<qor_status> g_answers;

}  // namespace

void QORconvert_kind(cs_rec*, std::int32_t count, coord_kind from, const point_rec* in,
                     coord_kind to, point_rec* out, qor_status* status) {
  const std::size_t k = g_calls.size();
  g_calls.emplace_back(from, to);
  *status = k < g_answers.size() ? g_answers[k] : QOR_S_SUCCESS;
  for (std::int32_t i = 0; i < count; ++i) out[i] = in[i];
}

namespace {

using namespace dttest;

constexpr qor_status kWarn1 = qor_make_code(QOR_FAC_PROGRAM, 0x7f0, 3);
constexpr qor_status kWarn2 = qor_make_code(QOR_FAC_PROGRAM, 0x7f1, 3);
constexpr qor_status kFail = qor_make_code(QOR_FAC_PROGRAM, 0x7f2, 2);

// cct vgridshift at lon 5.3, lat 44.1 (tests/data/geoid.txt): N = 47.746659851.
constexpr double kN = 47.746659851;
constexpr double kInside[2] = {5.3, 44.1};
constexpr double kOutside[2] = {-74.0, 40.0};

struct Case {
  const char* source;
  bool to_ellip;
  std::vector<qor_status> answers;
  bool outside;
  qor_status want;
  std::vector<std::pair<int, int>> calls;
  bool shifted;  // the geoid height was applied
};

TEST(GeoidSteps, ProjectedPointsConvertAroundTheGrid) {
  ::setenv("QORDIR", test_qordir().c_str(), 1);
  const std::vector<std::pair<int, int>> kUp{{33, 17}, {16, 32}}, kDown{{32, 16}, {17, 33}};
  const Case kCases[] = {
      {"orthometric to ellipsoidal", true, {}, false, QOR_S_SUCCESS, kUp, true},
      {"ellipsoidal to orthometric", false, {}, false, QOR_S_SUCCESS, kDown, true},
      {"warning of the inverse projection is kept", true, {kWarn1}, false, kWarn1, kUp, true},
      {"warning of the forward projection", false, {QOR_S_SUCCESS, kWarn2}, false, kWarn2, kDown,
       true},
      {"of two warnings the last", true, {kWarn1, kWarn2}, false, kWarn2, kUp, true},
      {"a failing grid step ends the call after a warning", true, {kWarn1}, true,
       CG_E_GRID_OUTSIDE, {{33, 17}}, false},
      {"a failing inverse projection ends the call", false, {kFail}, false, kFail, {{32, 16}},
       false},
      {"a failing forward projection after the grid", true, {kWarn1, kFail}, false, kFail, kUp,
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    g_calls.clear();
    g_answers = c.answers;
    cs_rec cs;
    std::memset(&cs, 0, sizeof cs);
    cs.cs_type = cs.proj_alg = 8;
    cs.undul_model = QOR_UNDL_GEOID;
    const double* at = c.outside ? kOutside : kInside;
    const point_rec in{at[0] * kDeg, at[1] * kDeg, 100};
    point_rec out = in;
    qor_status st = 0;
    (c.to_ellip ? QORortho_to_ellip : QORellip_to_ortho)(&cs, QOR_HGT_PROJECTED, 1, &out, &out,
                                                         &st);
    EXPECT_EQ(st, c.want);
    EXPECT_EQ(g_calls, c.calls);
    if (c.shifted) {
      EXPECT_NEAR(out.z, in.z + (c.to_ellip ? kN : -kN), 1e-8);
    } else if (!c.outside) {
      EXPECT_EQ(out.z, in.z);
    }
  }
}

// Geographic points and the models without a grid use no conversion.
TEST(GeoidSteps, GeographicPointsAndConstantModelsConvertNothing) {
  ::setenv("QORDIR", test_qordir().c_str(), 1);
  struct Flat {
    const char* source;
    std::int16_t model, flag;
  };
  constexpr Flat kCases[] = {
      {"geoid, geographic points", QOR_UNDL_GEOID, QOR_HGT_GEOGRAPHIC},
      {"constant, projected points", QOR_UNDL_CONSTANT, QOR_HGT_PROJECTED},
      {"none, projected points", QOR_UNDL_NONE, QOR_HGT_PROJECTED},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    g_calls.clear();
    g_answers.clear();
    cs_rec cs;
    std::memset(&cs, 0, sizeof cs);
    cs.cs_type = cs.proj_alg = 8;
    cs.undul_model = c.model;
    cs.undulation = 12;
    point_rec p{kInside[0] * kDeg, kInside[1] * kDeg, 100};
    qor_status st = 0;
    QORortho_to_ellip(&cs, c.flag, 1, &p, &p, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    EXPECT_TRUE(g_calls.empty());
  }
}

}  // namespace
