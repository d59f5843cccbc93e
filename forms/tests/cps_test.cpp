// The control-point form through the fake host: the fit of exact and noisy
// point sets (the noisy one against numpy's lstsq, recorded by
// tools/refdata/lls_noisy.py), the refusals of degenerate sets and of
// compute, the key-ins, the forms it opens and closes, the accept into the
// live primary, and the review.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/proj_engine.h"
#include "engine/transform.h"
#include "forms/cps_form.h"
#include "forms/cps_report.h"
#include "forms/defcs_form.h"
#include "forms/define_commands.h"
#include "forms/tests/cps_fixture.h"
#include "model/catalogues.h"
#include "model/cs_types.h"
#include "model/projection_select.h"
#include "model/sphere_params.h"
#include "qor/status_dgn.h"
#include "qor/status_model.h"
#include "storage/live_load.h"

namespace {

using namespace formstest;
using namespace cpstest;

// ---- the fit ------------------------------------------------------------------------------

// A fitted system of cs_type type (0: the design's primary as it is), with
// sphere model spher and constants of mode 3.
cs_rec fitted_system(std::int16_t type, std::int16_t spher) {
  // Works on a copy, so the live primary stays as the fixture loaded it.
  cs_rec r = *QORprimary;
  qor_status st = 0;
  if (type != 0) {
    QORselect_projection(type, &r, &st);
    EXPECT_TRUE(qor_ok(st)) << type;
  }
  QORset_spher_model(spher, &r, &st);
  // With the map scale of 1:2000 this gives 5000 UORs per metre on the ground, the k of the
  // similarities below. It is set before the constants are computed, as are the projection and the
  // sphere model.
  r.uor_per_m = 1.0e7;
  QORcalc_cs_constants(&r, QOR_CONST_FITTED, &st);
  EXPECT_TRUE(qor_ok(st)) << std::hex << st;
  return r;
}

// Design points are made from keyed points by a known similarity, and the fit has to find that
// similarity again: its scale, its matrix and inverse, the design position of the false origin,
// zero residuals and the way back to the keyed coordinates.
TEST_F(CpsTest, AnExactSimilarityIsFittedOnEverySystemsOwnPlane) {
  struct system {
    const char* what;
    std::int16_t type, spher;
  };
  // Mollweide on the equal-surface sphere (R differs from a) and the New
  // Zealand map grid have scale radii other than "R srf for 5, 15, 23, 24,
  // else srf a".
  for (const system& s : {system{"the design's UTM", 0, SPHER_MODEL_A},
                          system{"Mollweide, equal-surface sphere", CS_TYPE_MOLLWEIDE,
                                 SPHER_MODEL_SURFACE},
                          system{"New Zealand map grid", CS_TYPE_NZ_MAP_GRID, SPHER_MODEL_A}}) {
    SCOPED_TRACE(s.what);
    cs_rec r = fitted_system(s.type, s.spher);
    // The fit works on plane coordinates, which are metres divided by this radius. Taking it from
    // the record keeps the expectation right for systems with different radii.
    const double radius = r.scale_matrix[0];
    const similarity sim{kMapScale * r.uor_per_m};
    const auto keyed = keyed_points(8);
    std::vector<point_rec> design, plane(keyed.size());
    for (const auto& k : keyed) design.push_back(sim.design(k.x, k.y));
    qor_status st = 0;
    // The fit does not take eastings and northings, so the keyed points are brought onto the
    // projection's plane first.
    QORenh_to_plane(&r, static_cast<std::int32_t>(keyed.size()), keyed.data(), plane.data(), &st);
    const std::vector<double> weights(keyed.size(), 1.0);
    std::vector<cps_residual> res(keyed.size());
    QORfit_control_points(&r, 8, design.data(), plane.data(), weights.data(), res.data(), &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    EXPECT_NEAR(r.map_scale / kMapScale, 1.0, 1e-12);
    // Plane to design: k r R(rot), column by column.
    const double m = sim.k * radius;
    // The first two values are the image of the plane's x axis and the last two that of its y
    // axis, so the minus sign belongs at index 2 and not at index 1.
    const double want[4] = {m * std::cos(kRot), m * std::sin(kRot), -m * std::sin(kRot),
                            m * std::cos(kRot)};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.dgn_matrix[i], want[i], 1e-12 * m) << i;
    // The plane's origin lies at the false easting and northing, so the similarity applied to that
    // pair must give the fitted shift.
    const point_rec origin = sim.design(r.false_east, r.false_north);
    // The false origin may lie far outside the points: 1e-10 of its distance.
    EXPECT_NEAR(r.dgn_x0, origin.x, 1e-10 * std::fabs(origin.x) + 1e-6);
    EXPECT_NEAR(r.dgn_y0, origin.y, 1e-10 * std::fabs(origin.y) + 1e-6);
    // The inverse is the inverse.
    const double* a = r.dgn_matrix;
    const double* b = r.dgn_matrix_inv;
    // Both matrices are stored by columns, so the first product value takes a[0] and a[2] with the
    // first column of the inverse.
    const double prod[4] = {a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
                            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3]};
    EXPECT_NEAR(prod[0], 1.0, 1e-12);
    EXPECT_NEAR(prod[1], 0.0, 1e-12);
    EXPECT_NEAR(prod[2], 0.0, 1e-12);
    EXPECT_NEAR(prod[3], 1.0, 1e-12);
    // The design points are not rounded to whole UORs here, so what is left is arithmetic noise
    // and well below a millimetre.
    for (const cps_residual& q : res) EXPECT_LT(q.norm, 1e-3);
    // The design points read back as the keyed ones.
    std::vector<point_rec> back(design.size());
    QORdgn_to_enh(&r, 8, design.data(), back.data(), &st);
    for (std::size_t i = 0; i < back.size(); ++i) {
      EXPECT_NEAR(back[i].x, keyed[i].x, 1e-6);
      EXPECT_NEAR(back[i].y, keyed[i].y, 1e-6);
    }
  }
}

TEST_F(CpsTest, ANoisyFitAgreesWithNumpysLstsq) {
  std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) +
                   "/../../platform/lsq/tests/data/lls_noisy20.txt");
  ASSERT_TRUE(in.good());
  std::vector<point_rec> design, keyed;
  std::vector<double> coefs;
  std::vector<std::pair<double, double>> ref_res;
  std::string line;
  // The reference file holds tagged lines. Points are read in full, while fits and residuals are
  // taken only when their name is "unit"; the comma expression reads the name before comparing it.
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string kind, name;
    w >> kind;
    if (kind == "point") {
      double x, y, e, n;
      w >> x >> y >> e >> n;
      design.push_back({x, y, 0});
      keyed.push_back({e, n, 0});
    } else if (kind == "fit" && (w >> name, name == "unit")) {
      coefs.resize(6);
      for (double& c : coefs) w >> c;
    } else if (kind == "res" && (w >> name, name == "unit")) {
      int i;
      double re, rn;
      w >> i >> re >> rn;
      ref_res.emplace_back(re, rn);
    }
  }
  // Stops here when the file gave too little, because the indexing below relies on 20 points and
  // six coefficients.
  ASSERT_EQ(design.size(), 20u);
  ASSERT_EQ(coefs.size(), 6u);
  cs_rec r = fitted_system(0, SPHER_MODEL_A);
  std::vector<point_rec> plane(keyed.size());
  qor_status st = 0;
  QORenh_to_plane(&r, 20, keyed.data(), plane.data(), &st);
  // Weights of 1 match the unit reference chosen above.
  const std::vector<double> weights(20, 1.0);
  std::vector<cps_residual> res(20);
  QORfit_control_points(&r, 20, design.data(), plane.data(), weights.data(), res.data(), &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  // The reference is in metres: E = a0 x + a1 y + a2; the plane's is over r.
  const double radius = r.scale_matrix[0];
  // Multiplying by the radius brings the inverse matrix to metres. Indices 1 and 2 change places
  // because the record stores columns while the reference lists rows.
  const double got[4] = {r.dgn_matrix_inv[0] * radius, r.dgn_matrix_inv[2] * radius,
                         r.dgn_matrix_inv[1] * radius, r.dgn_matrix_inv[3] * radius};
  const double want[4] = {coefs[0], coefs[1], coefs[3], coefs[4]};
  // At 5000 UORs per metre one UOR is 2e-4 metres, the size of these coefficients, so the
  // tolerance is a relative 1e-9.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * 2e-4) << i;
  // The design position of the false origin from the reference's inverse.
  const double det = coefs[0] * coefs[4] - coefs[1] * coefs[3];
  const double de = r.false_east - coefs[2], dn = r.false_north - coefs[5];
  EXPECT_NEAR(r.dgn_x0, (coefs[4] * de - coefs[1] * dn) / det, 1e-3);
  EXPECT_NEAR(r.dgn_y0, (-coefs[3] * de + coefs[0] * dn) / det, 1e-3);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_NEAR(res[i].dx, ref_res[i].first, 1e-7) << i;
    EXPECT_NEAR(res[i].dy, ref_res[i].second, 1e-7) << i;
    EXPECT_NEAR(res[i].norm, std::hypot(ref_res[i].first, ref_res[i].second), 1e-7) << i;
  }
}

// Each case spoils one property of a good set of five points, and a refused fit must return before
// it has written to the record.
TEST_F(CpsTest, FitsThatCannotBeTrustedAreRefusedAndLeaveTheRecord) {
  cs_rec r = fitted_system(0, SPHER_MODEL_A);
  const similarity sim{kMapScale * r.uor_per_m};
  const auto keyed = keyed_points(5);
  std::vector<point_rec> good;
  for (const auto& k : keyed) good.push_back(sim.design(k.x, k.y));
  struct refusal {
    const char* what;
    std::vector<point_rec> design;
    std::vector<point_rec> keyed;
    std::vector<double> weights;
    qor_status want;
  };
  std::vector<point_rec> mirrored = good, collinear = good, same = good, flat = keyed;
  // Negating x reverses the orientation: the points still fit exactly, but by a reflection.
  for (auto& p : mirrored) p.x = -p.x;
  // Puts the points on the line y = 2x + 7, which does not pass through zero.
  for (std::size_t i = 0; i < collinear.size(); ++i) collinear[i] = {1e5 * i, 2e5 * i + 7, 0};
  for (auto& p : same) p = good[0];
  // Here the keyed points collapse onto a line of slope 0.5 while the design points stay good, so
  // the refusal must come from the fitted matrix and not from the check of the design points.
  for (std::size_t i = 0; i < flat.size(); ++i) flat[i].y = flat[0].y + 0.5 * (flat[i].x - flat[0].x);
  const std::vector<double> ones(5, 1.0);
  std::vector<double> light = ones;
  // One low weight among ones is enough for a refusal.
  light[2] = 0.5;
  const refusal cases[] = {
      {"mirrored", mirrored, keyed, ones, QOR_E_CPS_MIRRORED},
      {"collinear design points", collinear, keyed, ones, QOR_E_CPS_COLLINEAR},
      {"all design points the same", same, keyed, ones, QOR_E_CPS_COLLINEAR},
      {"keyed points on a line", good, flat, ones, QOR_E_CPS_SINGULAR},
      {"a weight below 1", good, keyed, light, QOR_E_CPS_WEIGHT},
      {"two points", {good[0], good[1]}, {keyed[0], keyed[1]}, {1, 1}, QOR_E_CPS_TOO_FEW},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that the comparison below sees changes of this fit alone.
    cs_rec work = r;
    const auto n = static_cast<std::int32_t>(c.design.size());
    std::vector<point_rec> plane(c.keyed.size());
    qor_status st = 0;
    QORenh_to_plane(&work, n, c.keyed.data(), plane.data(), &st);
    std::vector<cps_residual> res(c.design.size());
    QORfit_control_points(&work, n, c.design.data(), plane.data(), c.weights.data(), res.data(),
                          &st);
    EXPECT_EQ(st, c.want) << std::hex << st;
    // The comparison covers the whole record, so a refusal after a partial store would show here.
    EXPECT_EQ(std::memcmp(&work, &r, sizeof r), 0) << "the record is unchanged";
  }
  // Three points fit exactly: a warning that nothing checks them.
  cs_rec work = r;
  std::vector<point_rec> plane(3);
  qor_status st = 0;
  QORenh_to_plane(&work, 3, keyed.data(), plane.data(), &st);
  std::vector<cps_residual> res(3);
  // Three points give six equations for the six coefficients of the fit, which leaves none over as
  // a check. The status is a warning, and the result is stored all the same.
  QORfit_control_points(&work, 3, good.data(), plane.data(), ones.data(), res.data(), &st);
  EXPECT_EQ(st, QOR_W_CPS_NO_REDUNDANCY);
  EXPECT_NEAR(work.map_scale / kMapScale, 1.0, 1e-9);
}

// ---- compute through the form ---------------------------------------------------------------

TEST_F(CpsTest, ComputeCollectsPointsFitsThemAndShowsTheFormAgain) {
  open();
  const similarity sim{kMapScale * 1.0e7};
  const auto keyed = keyed_points(6);
  std::vector<point_rec> design;
  for (const auto& k : keyed) {
    const point_rec d = sim.design(k.x, k.y);
    design.push_back({std::round(d.x), std::round(d.y), 0});  // data points are whole UORs
  }
  // The lines are queued first and read by the collection while the press is being handled, so the
  // fit is complete when this returns.
  compute(point_lines(design, keyed));
  EXPECT_EQ(state_->solved, 1);
  EXPECT_EQ(state_->points.count, 6);
  EXPECT_EQ(message(), "");
  EXPECT_EQ(cs().dgn_matrix_frozen, 1);
  // Looser than in the direct fit, because rounding to whole UORs moves a coordinate by up to half
  // a UOR, a tenth of a millimetre at 5000 UORs per metre.
  EXPECT_NEAR(cs().map_scale / kMapScale, 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(cs().uor_per_m, 1.0e7) << "from the design's units";
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_LT(state_->points.residuals[i].norm, 1e-3);
  char name[64];
  std::snprintf(name, sizeof name, "en=%.4f, %.4f", keyed[0].x, keyed[0].y);
  // A point is named after the text that was keyed for it.
  EXPECT_STREQ(state_->points.names[0], name);
  std::int32_t flags = 0;
  forms_inq_form_displayed(form_, &flags);
  // The lowest bit of the flags tells whether the form is on display.
  EXPECT_EQ(flags & 1, 1) << "shown again";
  EXPECT_EQ(fake_host_field(4), "") << "the prompt goes";
}

TEST_F(CpsTest, CollectionRefusalsAndResets) {
  open();
  const similarity sim{kMapScale * 1.0e7};
  const auto keyed = keyed_points(4);
  std::vector<point_rec> design;
  for (const auto& k : keyed) design.push_back(sim.design(k.x, k.y));
  auto pt = [&](int i) {
    char b[64];
    std::snprintf(b, sizeof b, ":point %.0f %.0f", design[static_cast<std::size_t>(i)].x,
                  design[static_cast<std::size_t>(i)].y);
    return std::string(b);
  };
  // Returns the pair without a prefix, so the test can key it both bare and with "en=" in front.
  auto en = [&](int i) {
    char b[64];
    std::snprintf(b, sizeof b, "%.4f, %.4f", keyed[static_cast<std::size_t>(i)].x,
                  keyed[static_cast<std::size_t>(i)].y);
    return std::string(b);
  };
  // A key-in at the data-point prompt is refused; a bad key-in gets a new
  // chance; a reset at the known coordinates drops the point; a key-in
  // without "=" is "en="; "ll=" alone asks for its value.
  double lat = 0, lon = 0;
  {
    // The fourth point is also expressed as latitude and longitude in the fitted system, so that
    // an "ll=" key-in has to land on the same place.
    point_rec p = keyed[3], geo{};
    qor_status st = 0;
    QORenh_to_llh(&cs(), 1, &p, &geo, &st);
    lat = geo.y * 180 / M_PI;
    lon = geo.x * 180 / M_PI;
  }
  char ll[80];
  // The tenth decimal of a degree is about a hundredth of a millimetre on the ground, far below
  // the residual limit used later.
  std::snprintf(ll, sizeof ll, "%.10f, %.10f", lat, lon);
  // The second point is sent twice and kept once: the reset after its first data point drops it.
  // The last reset comes at a data-point prompt and ends the collection.
  compute({"en=1, 2", pt(0), "xx=1", "en=" + en(0), pt(1), ":reset", pt(1), en(1), pt(2),
           "en=" + en(2), pt(3), "ll=", ll, ":reset"});
  EXPECT_EQ(state_->solved, 1);
  ASSERT_EQ(state_->points.count, 4);
  // The bare pair is stored with the prefix that was assumed for it.
  EXPECT_EQ(std::string(state_->points.names[1]), "en=" + en(1));
  // A name keeps 47 characters: the three of "ll=" and the first 44 of the value, which was asked
  // for separately.
  EXPECT_EQ(std::string(state_->points.names[3]), std::string("ll=") + std::string(ll).substr(0, 44));
  EXPECT_EQ(message(), "");
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_LT(state_->points.residuals[i].norm, 1e-3) << i;
  // Two points and a reset: too few, no fit.
  compute({pt(0), en(0), pt(1), en(1), ":reset"});
  // The good fit from the first collection is gone, although the second one failed before fitting.
  EXPECT_EQ(state_->solved, 0);
  EXPECT_EQ(message(), text_of(QOR_E_CPS_TOO_FEW));
}

TEST_F(CpsTest, DegenerateSetsLeaveNoFit) {
  open();
  const similarity sim{kMapScale * 1.0e7};
  const auto keyed = keyed_points(4);
  std::vector<point_rec> mirrored;
  for (const auto& k : keyed) {
    const point_rec d = sim.design(k.x, k.y);
    // Negated before rounding, so these are whole UORs like real data points.
    mirrored.push_back({std::round(-d.x), std::round(d.y), 0});
  }
  struct set {
    const char* what;
    std::vector<point_rec> design;
    qor_status want;
  };
  // The duplicated set has four entries but just two different places, so it lies on a line as
  // well. Counting the points alone would let it through.
  const set sets[] = {
      {"collinear", {{1e5, 1e5, 0}, {2e5, 2e5, 0}, {3e5, 3e5, 0}, {5e5, 5e5, 0}}, QOR_E_CPS_COLLINEAR},
      {"duplicated", {{1e5, 1e5, 0}, {1e5, 1e5, 0}, {3e5, 1e5, 0}, {3e5, 1e5, 0}}, QOR_E_CPS_COLLINEAR},
      {"mirrored", mirrored, QOR_E_CPS_MIRRORED},
  };
  for (const set& s : sets) {
    SCOPED_TRACE(s.what);
    // A good fit first: the refused compute clears it.
    fit_points(4);
    compute(point_lines(s.design, keyed));
    EXPECT_EQ(state_->solved, 0);
    EXPECT_EQ(message(), text_of(s.want));
    // Accept is refused and the form stays open, so the next case goes on in the same form.
    press(CPS_FORM_LABEL, GADGET_ACCEPT);
    EXPECT_EQ(message(), text_of(QOR_T_CPS_NO_FIT_ACCEPT)) << "accept needs a fit";
    EXPECT_EQ(state_->closed, 0);
  }
}

TEST_F(CpsTest, ComputeIsRefusedForSystemsItWouldBreakAndForBadDesignUnits) {
  open();
  for (const std::int16_t type : {CS_TYPE_GEOCENTRIC, CS_TYPE_GEOGRAPHIC, CS_TYPE_LOCAL_PLANE}) {
    cs_rec keep = cs();
    // The type is written straight into the record, without the projection's own set-up, and the
    // saved copy puts it back after the check.
    cs().cs_type = type;
    // No input is queued, so the refusal has to come before the collection waits for a point.
    compute({});
    EXPECT_EQ(message(), text_of(QOR_E_CPS_TYPE)) << type;
    cs() = keep;
  }
  // Units of the design file whose UORs a master unit are 0 or beyond 32 bits.
  // (The header reader refuses 0 itself.)
  struct units {
    std::uint32_t sub_per_master, uor_per_sub;
    qor_status want;
  };
  // The first pair multiplies to 0. The second gives 1e10 UORs per master unit, more than the
  // 4294967295 that fit in 32 bits.
  for (const units u : {units{0, 10, QOR_E_DGN_WORKING_UNITS},
                        units{100000, 100000, QOR_E_CPS_DGN_UNITS}}) {
    std::vector<char> b;
    {
      std::ifstream f(design_, std::ios::binary);
      b.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Writes a 32-bit value with its high 16-bit word first and each word's low byte first. 100000
    // is hexadecimal 000186A0 and becomes the bytes 01 00 A0 86.
    auto put = [&](std::size_t at, std::uint32_t v) {
      b[at] = static_cast<char>((v >> 16) & 0xff);
      b[at + 1] = static_cast<char>(v >> 24);
      b[at + 2] = static_cast<char>(v & 0xff);
      b[at + 3] = static_cast<char>((v >> 8) & 0xff);
    };
    put(1112, u.sub_per_master);
    put(1116, u.uor_per_sub);
    // The design file itself is changed behind the open form, so the refusal shows that compute
    // reads the units again from disk.
    std::ofstream(design_, std::ios::binary | std::ios::trunc).write(b.data(),
                                                                      static_cast<std::streamsize>(b.size()));
    const cs_rec before = cs();
    compute({});
    EXPECT_EQ(message(), text_of(u.want)) << u.sub_per_master;
    EXPECT_EQ(std::memcmp(&before, &cs(), sizeof before), 0) << "the fitted system is unchanged";
  }
}

TEST_F(CpsTest, SecondaryKeyInsGoThroughTheDatumTransformationOnlyOnTheLiveDatum) {
  ASSERT_NE(QORsecondary, nullptr);
  cs_rec& fitted = cs();
  qor_status st = 0;
  // Both the transformation and the parser work with this record's constants, so they are computed
  // before the first use.
  QORcalc_cs_constants(&fitted, QOR_CONST_FITTED, &st);
  // A point keyed in the secondary's easting and northing lands where the
  // same point keyed in the fitted system does.
  point_rec en{500123.25, 4500321.5, 0}, sen{};
  // The direction is a field of the shared transformation record, so it is set before the call:
  // the point goes from the fitted system to the secondary one.
  QORp_to_s_dt->use_dir = DT_USE_FORWARD;
  QORtransform_points(&fitted, QORsecondary, QORp_to_s_dt, 1, QOR_SEL_PROJECTED, &en,
                      QOR_SEL_PROJECTED, &sen, &st);
  ASSERT_TRUE(qor_ok(st));
  char text[CPS_KEY_IN_SIZE];
  std::snprintf(text, sizeof text, "sen=%.6f, %.6f", sen.x, sen.y);
  point_rec via_secondary{}, direct{};
  // The parser has to go the other way, from the secondary system back to the plane of the fitted
  // one.
  QORparse_control_point(text, sizeof text, &fitted, &via_secondary, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  std::snprintf(text, sizeof text, "%.6f, %.6f", en.x, en.y);
  QORparse_control_point(text, sizeof text, &fitted, &direct, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  // The parser rewrites the text it was given and puts in the missing prefix, which is why callers
  // pass a buffer with its size.
  EXPECT_STREQ(text, "en=500123.250000, 4500321.500000");
  // Plane values times the radius are metres, so the two ways may differ by a tenth of a
  // millimetre.
  EXPECT_NEAR(via_secondary.x * fitted.scale_matrix[0], direct.x * fitted.scale_matrix[0], 1e-4);
  EXPECT_NEAR(via_secondary.y * fitted.scale_matrix[0], direct.y * fitted.scale_matrix[0], 1e-4);
  // Another datum in the fitted system: the secondary kinds are refused.
  char datum[QOR_PARAM_TEXT_SIZE] = "NAD27";
  // Only the fitted copy changes its datum. The stored transformation belongs to the live
  // primary's datum, so it no longer applies to the copy.
  QORkey_in_datum(datum, &fitted, &st);
  ASSERT_TRUE(qor_ok(st)) << std::hex << st;
  for (const char* k : {"sen=1, 2", "sll=40, -93", "sxyz=1, 2, 3"}) {
    std::snprintf(text, sizeof text, "%s", k);
    QORparse_control_point(text, sizeof text, &fitted, &direct, &st);
    // The three kinds are refused for the datum alone; the first was accepted above while the
    // datums agreed.
    EXPECT_EQ(st, QOR_E_CPS_DATUM) << k;
  }
  std::snprintf(text, sizeof text, "en=500000, 4500000");
  QORparse_control_point(text, sizeof text, &fitted, &direct, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << "the fitted system's own kinds still work";
}

TEST_F(CpsTest, ANameKeepsTheFirst47CharactersOfALongKeyIn) {
  open();
  const similarity sim{kMapScale * 1.0e7};
  const auto keyed = keyed_points(3);
  std::vector<std::string> lines;
  for (const point_rec& k : keyed) {
    const point_rec d = sim.design(k.x, k.y);
    char p[64], key_in[128];
    std::snprintf(p, sizeof p, ":point %.0f %.0f", d.x, d.y);
    // Cut to 47 characters, such a text would end three digits into the northing, at 450 for each
    // of the points. They would then lie on a line and be refused, so the fit below also shows
    // that the coordinates come from the full text.
    std::snprintf(key_in, sizeof key_in, "en=%.32f, %.32f", k.x, k.y);  // 83 characters
    lines.push_back(p);
    lines.push_back(key_in);
  }
  lines.push_back(":reset");
  compute(lines);
  ASSERT_EQ(state_->points.count, 3) << message();
  EXPECT_EQ(std::string(state_->points.names[0]), lines[1].substr(0, 47));
  EXPECT_EQ(message(), text_of(QOR_W_CPS_NO_REDUNDANCY)) << "three points warn";
  EXPECT_EQ(state_->solved, 1);
}

// ---- the forms it opens ---------------------------------------------------------------------

TEST_F(CpsTest, AcceptAndCancelCloseTheFormsItOpened) {
  for (const std::int32_t button : {GADGET_ACCEPT, GADGET_CANCEL}) {
    SCOPED_TRACE(button);
    // The second pass opens a new form on the same state, so the marks left by the first are
    // cleared.
    state_->closed = state_->accepted = 0;
    fit_points(4);
    press(CPS_FORM_LABEL, CPS_REVIEW);
    press(CPS_FORM_LABEL, CPS_DEFINE);
    ASSERT_NE(state_->review_form, 0);
    ASSERT_NE(state_->defcs_form, 0);
    // An edit in the coordinate-system form that is never accepted there. It gives the check of
    // the datum below something to find.
    act(WINDOW_MSG_FIELD, DEFCS_FORM_LABEL, DEFCS_DATUM, "NAD27");
    press(DEFCS_FORM_LABEL, DEFCS_PARAMETERS);  // its sub-form up too
    ASSERT_NE(state_->cs_state.subform, 0);
    // Three further forms are open at this moment: the review, the coordinate-system form and its
    // sub-form.
    press(CPS_FORM_LABEL, button);
    EXPECT_EQ(state_->closed, 1);
    EXPECT_EQ(forms_any_displayed(), 0) << "the review and the coordinate-system form went first";
    EXPECT_EQ(state_->review_form, 0);
    EXPECT_EQ(state_->defcs_form, 0);
    EXPECT_EQ(state_->points.count, 0);
    EXPECT_EQ(state_->points.dgn_pts, nullptr) << "the points are released";
    // The coordinate-system form was closed as its cancel: its edit is gone.
    EXPECT_EQ(cs().datum_num, QORprimary->datum_num);
    EXPECT_EQ(state_->accepted, button == GADGET_ACCEPT ? 1 : 0);
    EXPECT_TRUE(notes().empty()) << notes().front();
    // The form is gone, so the next pass has to open one, and TearDown must not close it a second
    // time.
    form_ = 0;
  }
}

TEST_F(CpsTest, TheCoordinateSystemFormBlocksComputeAndItsChangeClearsTheFit) {
  fit_points(4);
  const std::vector<std::string> lines = exact_lines(4);
  // Opened and accepted unchanged: the fit stays.
  press(CPS_FORM_LABEL, CPS_DEFINE);
  // It is a change of the system that clears a fit, not the accept as such.
  press(DEFCS_FORM_LABEL, GADGET_ACCEPT);
  EXPECT_EQ(state_->solved, 1);
  EXPECT_EQ(state_->defcs_form, 0);
  // Opened: compute is refused; accepted with another datum: no fit.
  press(CPS_FORM_LABEL, CPS_DEFINE);
  compute(lines);
  EXPECT_EQ(message(), text_of(QOR_E_CPS_DEFCS_OPEN));
  // This refusal comes before the collection starts, so the earlier fit survives it; a refused
  // point set clears the fit.
  EXPECT_EQ(state_->solved, 1);
  act(WINDOW_MSG_FIELD, DEFCS_FORM_LABEL, DEFCS_DATUM, "NAD27");
  press(DEFCS_FORM_LABEL, GADGET_ACCEPT);
  EXPECT_EQ(state_->solved, 0);
  press(CPS_FORM_LABEL, GADGET_ACCEPT);
  EXPECT_EQ(message(), text_of(QOR_T_CPS_NO_FIT_ACCEPT));
  // A cancelled edit restores the system: a new fit stays.
  compute(lines);
  ASSERT_EQ(state_->solved, 1);
  press(CPS_FORM_LABEL, CPS_DEFINE);
  act(WINDOW_MSG_FIELD, DEFCS_FORM_LABEL, DEFCS_DATUM, "WGS 84");
  press(DEFCS_FORM_LABEL, GADGET_CANCEL);
  EXPECT_EQ(state_->solved, 1);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(CpsTest, TheReviewShowsEachPointUpToItsSlidersUpperEnd) {
  open();
  // Without a fit there is nothing to review: a message appears and no form opens.
  press(CPS_FORM_LABEL, CPS_REVIEW);
  EXPECT_EQ(message(), text_of(QOR_T_CPS_NO_FIT_REVIEW));
  EXPECT_EQ(state_->review_form, 0);
  fit_points(5);
  press(CPS_FORM_LABEL, CPS_REVIEW);
  const forms_form rv = state_->review_form;
  ASSERT_NE(rv, 0);
  char scale[QOR_VALUE_TEXT_SIZE];
  qor_status st = 0;
  QORformat_inv_map_scale(&cs(), scale, &st);
  EXPECT_EQ(text(rv, CPSRVW_MAP_SCALE), scale);
  // The comparison before this one uses the program's own formatter; this one pins the number
  // itself.
  EXPECT_EQ(text(rv, CPSRVW_MAP_SCALE).substr(0, 8), "2000.000");
  EXPECT_EQ(text(rv, CPSRVW_COUNT), "5");
  EXPECT_EQ(text(rv, CPSRVW_NAME), state_->points.names[0]);
  // The slider counts from 1, so 5 shows the point at index 4.
  EXPECT_EQ(slide(5), FORMS_OK);
  char x[32];
  std::snprintf(x, sizeof x, "%.0f", state_->points.dgn_pts[4].x);
  EXPECT_EQ(text(rv, CPSRVW_DESIGN_X), x);
  EXPECT_EQ(text(rv, CPSRVW_NAME), state_->points.names[4]) << "the upper end is the last point";
  char dx[QOR_VALUE_TEXT_SIZE];
  QORformat_proj_distance(state_->points.residuals[4].dx, &cs().fmt, dx, &st);
  EXPECT_EQ(text(rv, CPSRVW_DX), dx);
  // The forms library refuses the value before the review sees it and leaves one note. The note is
  // cleared so that the last check of the test covers what follows.
  EXPECT_NE(slide(6), FORMS_OK) << "beyond the upper end";
  ASSERT_EQ(notes().size(), 1u);
  notes().clear();
  // An index beyond the points (a slider the program did not set) is ignored.
  QORcpsrvw_notify(CPSRVW_FORM_LABEL, CPSRVW_SLIDER, 99.0, rv);
  EXPECT_EQ(text(rv, CPSRVW_NAME), state_->points.names[4]);
  // Compute closes the review first: the set it shows goes.
  compute(exact_lines(5));
  // The review reads the stored points, which the new collection replaces, so it cannot stay open
  // across a compute.
  EXPECT_EQ(state_->review_form, 0);
  std::int32_t flags = 0;
  EXPECT_EQ(forms_any_displayed(), 1);
  forms_inq_form_displayed(form_, &flags);
  EXPECT_EQ(flags & 1, 1);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

// ---- the command --------------------------------------------------------------------------

TEST_F(CpsTest, TheAcceptedFitReachesTheLivePrimaryAndTheDesignFile) {
  const similarity sim{kMapScale * 1.0e7};
  const auto keyed = keyed_points(6);
  std::vector<point_rec> design;
  for (const auto& k : keyed) {
    const point_rec d = sim.design(k.x, k.y);
    design.push_back({std::round(d.x), std::round(d.y), 0});
  }
  std::vector<std::string> lines = {":press 200 17"};
  for (const auto& l : point_lines(design, keyed)) lines.push_back(l);
  lines.push_back(":press 200 1");
  // The whole session is queued beforehand: the command runs its form to the end and returns when
  // it has closed.
  for (const auto& l : lines) fake_host_input(l);
  input_rec rec{};
  qor_status st = 0;
  QORcmd_define_cs_from_control_points(&rec, pump, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(forms_any_displayed(), 0);
  EXPECT_EQ(QORprimary->dgn_matrix_frozen, 1);
  EXPECT_NEAR(QORprimary->map_scale / kMapScale, 1.0, 1e-6);
  std::vector<point_rec> back(design.size());
  // Reads the design points through the live primary, so the accepted matrix is checked by its
  // effect and not just by its values.
  QORdgn_to_enh(QORprimary, static_cast<std::int32_t>(design.size()), design.data(), back.data(),
                &st);
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_NEAR(back[i].x, keyed[i].x, 1e-3);
    EXPECT_NEAR(back[i].y, keyed[i].y, 1e-3);
  }
  cs_rec stored{};
  // Read afresh from the design file into an empty record, which shows that the accept also stored
  // the fit.
  QORload_primary_cs(design_.c_str(), &stored, &st);
  ASSERT_TRUE(qor_ok(st)) << std::hex << st;
  // Compared byte for byte: storing and loading must not change even the last bit of the matrix.
  EXPECT_EQ(std::memcmp(stored.dgn_matrix, QORprimary->dgn_matrix, sizeof stored.dgn_matrix), 0);
  EXPECT_EQ(stored.dgn_matrix_frozen, 1);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

// ---- the console transcript and the texts ------------------------------------------------

// The readouts after the fit in the transcript cps_fit give back, for every
// control point, its keyed easting and northing within 1 mm: the script's
// key-ins are the independent reference of its recorded output.
TEST(CpsTranscript, ReadoutsGiveTheKeyedCoordinates) {
  const std::string dir = std::string(QOR_TEST_SOURCE_DIR) + "/../../shell/tests/transcripts/";
  std::ifstream script(dir + "cps_fit.script"), out(dir + "cps_fit.out");
  ASSERT_TRUE(script.good() && out.good());
  std::map<std::string, std::pair<double, double>> keyed;  // data point -> E, N
  std::vector<std::string> read_points;
  std::string line, last_point;
  bool readout = false;
  while (std::getline(script, line)) {
    // From this command on, points are places to read out and no longer control points.
    if (line == "qor readout en") readout = true;
    if (line.rfind(":point ", 0) == 0) {
      if (readout) read_points.push_back(line);
      last_point = line;
    } else if (!readout && line.rfind("en=", 0) == 0 && !last_point.empty()) {
      double e = 0, n = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "en=%lf, %lf", &e, &n), 2) << line;
      // The whole ":point" line is the key, so a readout finds its coordinates by having exactly
      // the same text.
      keyed[last_point] = {e, n};
      // Clearing the point pairs it with the first "en=" line after it; a further key-in without a
      // new point is left out.
      last_point.clear();
    }
  }
  std::vector<std::pair<double, double>> shown;
  bool units = false;
  while (std::getline(out, line)) {
    if (line == "[3] Units: Easting, Northing (m)") units = true;
    double e = 0, n = 0;
    // Pairs of numbers count only after the heading of the easting and northing readout, so
    // similar lines printed earlier are not taken for results.
    if (units && std::sscanf(line.c_str(), "[1] %lf, %lf", &e, &n) == 2) shown.emplace_back(e, n);
  }
  ASSERT_EQ(read_points.size(), 8u);
  ASSERT_EQ(shown.size(), read_points.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Checked before the lookup, because the map's index operator would add a missing point with
    // coordinates of zero.
    ASSERT_EQ(keyed.count(read_points[i]), 1u) << read_points[i];
    EXPECT_NEAR(shown[i].first, keyed[read_points[i]].first, 1e-3) << read_points[i];
    EXPECT_NEAR(shown[i].second, keyed[read_points[i]].second, 1e-3) << read_points[i];
  }
}

}  // namespace
