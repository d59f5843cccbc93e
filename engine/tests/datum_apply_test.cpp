#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/datum_apply.h"
#include "engine/proj_engine.h"
#include "engine/tests/engine_fixture.h"
#include "engine/tests/datum_test_util.h"
#include "platform/cg/cg_datum.h"
#include "platform/cg/cg_grid.h"
#include "qor/status_engine.h"
#include "qor/status_model.h"

namespace {

using namespace dttest;

// Every test of this program reads the grids of the test data folder; the
// grids stay open once opened, so the folder is set before any test runs.
class TestQordir : public ::testing::Environment {
 public:
  void SetUp() override { ::setenv("QORDIR", test_qordir().c_str(), 1); }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new TestQordir);

// Applies dt to one point both copying (the input must stay) and in place;
// the two must agree exactly. Returns the copying result.
point_rec apply(const dt_rec& dt, point_rec p, qor_status* status) {
  const point_rec keep = p;
  point_rec out{};
  QORapply_dt(&dt, 1, &p, &out, status);
  EXPECT_EQ(p.x, keep.x);
  EXPECT_EQ(p.y, keep.y);
  EXPECT_EQ(p.z, keep.z);
  qor_status st2 = 0;
  QORapply_dt(&dt, 1, &p, &p, &st2);
  EXPECT_EQ(st2, *status);
  if (qor_ok(*status)) {
    EXPECT_EQ(p.x, out.x);
    EXPECT_EQ(p.y, out.y);
    EXPECT_EQ(p.z, out.z);
  }
  return out;
}

// A Bursa-Wolf transformation of a row's seven parameters (translations in
// metres, rotations in arc seconds times rot_sign, scale in ppm), in the
// row's direction.
template <class Row>
dt_rec bursa_wolf(const Row& r, double rot_sign) {
  dt_rec dt = blank_dt(DT_BURSA_WOLF);
  auto& bw = dt.prm.bw;
  bw.delta_x = r.prm[0];
  bw.delta_y = r.prm[1];
  bw.delta_z = r.prm[2];
  bw.omega_x = rot_sign * r.prm[3] * kArcsec;
  bw.omega_y = rot_sign * r.prm[4] * kArcsec;
  bw.omega_z = rot_sign * r.prm[5] * kArcsec;
  bw.scale_diff = r.prm[6] * 1e-6;
  CGcalc_matrix(bw.omega_x, bw.omega_y, bw.omega_z, bw.rot);
  dt.use_dir = r.inverse ? DT_USE_REVERSE : DT_USE_FORWARD;
  return dt;
}

// ---- the record's model and its directions ----------------------------------

TEST(ApplyDt, NoTransformationIsRefused) {
  struct Case {
    const char* source;
    bool null_rec;
    std::int16_t model;
  };
  constexpr Case kCases[] = {
      {"no record", true, 0},      {"model 0 (none)", false, DT_NONE},
      {"model 10", false, 10},     {"model -1", false, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    dt_rec dt = blank_dt(c.model);
    point_rec p{1, 2, 3};
    qor_status st = 0;
    QORapply_dt(c.null_rec ? nullptr : &dt, 1, &p, &p, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
  }
}

// Bursa-Wolf against cct's Helmert (position vector, small-angle rotation),
// both ways; the model's own direction flags do not count, only use_dir.
TEST(ApplyDt, BursaWolfMatchesProj) {
  const auto rows = read_rows("bursa_wolf.txt");
  ASSERT_GE(rows.size(), 18u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    dt_rec dt = bursa_wolf(r, 1.0);
    dt.space = DT_SPACE_GEOCENTRIC;
    dt.direction = 1;  // model 7's flag: ignored here
    qor_status st = 0;
    const point_rec out = apply(dt, {r.in[0], r.in[1], r.in[2]}, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(out.x, r.out[0], 1e-8);
    EXPECT_NEAR(out.y, r.out[1], 1e-8);
    EXPECT_NEAR(out.z, r.out[2], 1e-8);
  }
}

// EPSG transformations with rotations of 5 to 32 arc seconds, both
// conventions, against cct on the helmert step of their pipelines: the
// record holds the rotations in the position-vector convention, so a
// coordinate-frame transformation is entered with its rotations negated.
TEST(ApplyDt, EpsgSevenParameterTransformationsMatchProj) {
  const auto rows = read_rows("epsg_helmert.txt");
  ASSERT_EQ(rows.size(), 24u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.prm.size(), 7u);
    const bool frame = r.head.find(" coordinate_frame ") != std::string::npos;
    ASSERT_TRUE(frame || r.head.find(" position_vector ") != std::string::npos);
    const double sign = frame ? -1 : 1;
    const dt_rec dt = bursa_wolf(r, sign);
    qor_status st = 0;
    const point_rec out = apply(dt, {r.in[0], r.in[1], r.in[2]}, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(out.x, r.out[0], 1e-7);
    EXPECT_NEAR(out.y, r.out[1], 1e-7);
    EXPECT_NEAR(out.z, r.out[2], 1e-7);
  }
}

// Molodensky against cct's forward; the reverse is run back from cct's
// output to its input (the program's reverse is the exact inverse of the
// forward). The ellipsoid number and the model-7 flag do not count.
TEST(ApplyDt, MolodenskyMatchesProjBothWays) {
  const auto rows = read_rows("molodensky.txt");
  ASSERT_GE(rows.size(), 6u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    dt_rec dt = blank_dt(DT_MOLODENSKY);
    dt.direction = 1;
    auto& m = dt.prm.mol;
    m.ellip_num = 1;  // overlays nothing the model reads
    const double f = 1 / r.prm[1];
    m.a = r.prm[0];
    m.ecc = std::sqrt(f * (2 - f));
    m.delta_a = r.prm[2];
    m.delta_f = r.prm[3];
    m.delta_x = r.prm[4];
    m.delta_y = r.prm[5];
    m.delta_z = r.prm[6];
    qor_status st = 0;
    dt.use_dir = DT_USE_FORWARD;
    point_rec out = apply(dt, deg(r.in), &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(out.x / kDeg, r.out[0], 1e-11);
    EXPECT_NEAR(out.y / kDeg, r.out[1], 1e-11);
    EXPECT_NEAR(out.z, r.out[2], 1e-6);
    dt.use_dir = DT_USE_REVERSE;
    out = apply(dt, deg(r.out), &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(out.x / kDeg, r.in[0], 1e-11);
    EXPECT_NEAR(out.y / kDeg, r.in[1], 1e-11);
    EXPECT_NEAR(out.z, r.in[2], 1e-6);
  }
}

// NADCON, HARN and the Canadian grid against cct's hgridshift on the same
// nodes, both ways and with the model's direction flag both ways: flag 0
// applies the grid's forward for use_dir 0, flag 1 for use_dir -1.
TEST(ApplyDt, GridShiftsMatchProjInBothDirections) {
  const auto rows = read_rows("grids.txt");
  ASSERT_GE(rows.size(), 18u);
  for (const auto& r : rows) {
    const std::int16_t model = r.head == "nadcon" ? DT_NADCON
                               : r.head == "harn" ? DT_HARN
                                                  : DT_CANADA_GRID;
    for (std::int16_t flag : {0, 1}) {
      SCOPED_TRACE(r.line + " direction " + std::to_string(flag));
      dt_rec dt = blank_dt(model);
      dt.prm.grid.direction = flag;
      // Forward with flag 0 and use 0, or flag 1 and use -1.
      dt.use_dir = (r.inverse != (flag == 1)) ? DT_USE_REVERSE : DT_USE_FORWARD;
      qor_status st = 0;
      const point_rec out = apply(dt, deg(r.in), &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st;
      EXPECT_NEAR(out.x / kDeg, r.out[0], 2e-11);
      EXPECT_NEAR(out.y / kDeg, r.out[1], 2e-11);
      EXPECT_EQ(out.z, r.in[2]);
    }
  }
}

// The three grid models each read their own folder: a point of the NADCON
// grid is outside the HARN and Canadian grids.
TEST(ApplyDt, PointOutsideTheGridFails) {
  struct Case {
    const char* source;
    std::int16_t model;
    std::int16_t use_dir;
    double lon, lat;
  };
  constexpr Case kCases[] = {
      {"NADCON, far outside", DT_NADCON, DT_USE_FORWARD, 2.35, 48.85},
      {"NADCON reverse, just east of the grid", DT_NADCON, DT_USE_REVERSE, -96.9, 39.0},
      {"NADCON reverse at the grid's south-west corner: its source lies outside", DT_NADCON,
       DT_USE_REVERSE, -100, 38},
      {"HARN at a NADCON point", DT_HARN, DT_USE_FORWARD, -99.3, 38.7},
      {"Canadian grid at a NADCON point", DT_CANADA_GRID, DT_USE_FORWARD, -99.3, 38.7},
      {"Canadian grid reverse, north of it", DT_CANADA_GRID, DT_USE_REVERSE, -74.5, 47.5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    dt_rec dt = blank_dt(c.model);
    dt.use_dir = c.use_dir;
    point_rec p{c.lon * kDeg, c.lat * kDeg, 5};
    qor_status st = 0;
    QORapply_dt(&dt, 1, &p, &p, &st);
    EXPECT_EQ(st, CG_E_GRID_OUTSIDE);
    EXPECT_EQ(p.x, HUGE_VAL);
    EXPECT_EQ(p.y, HUGE_VAL);
  }
}

// One failing point among good ones fails the whole array.
TEST(ApplyDt, OneOutsidePointFailsTheArray) {
  dt_rec dt = blank_dt(DT_NADCON);
  std::vector<point_rec> p{{-99.3 * kDeg, 38.7 * kDeg, 0}, {0, 0, 0}, {-98.0 * kDeg, 39 * kDeg, 0}};
  qor_status st = 0;
  QORapply_dt(&dt, 3, p.data(), p.data(), &st);
  EXPECT_EQ(st, CG_E_GRID_OUTSIDE);
  EXPECT_NEAR(p[0].x / kDeg, -99.300558033515, 2e-11);
  EXPECT_EQ(p[1].x, HUGE_VAL);
}

// ---- the models of the catalogues and the plane models ---------------------------
// Worked by hand from the models' formulas (platform/cg/cg_datum.h): with
// u = sx (x - x0) = 1.5 and v = sy (y - y0) = 0.25, z = u + iv,
//   (10 - 5i) + (2 + i) z + (0.5 + 0.25i) z^2 = 13.65625 - 2.078125i
// and the general polynomial with a = 1..6, b = -1..-6 gives
//   x' = 1 + 2u + 3v + 4u^2 + 5uv + 6v^2 = 16,
//   y' = -1 - 2v - 3u - 4v^2 - 5uv - 6u^2 = -21.625.
constexpr double kX0 = 1000, kY0 = 2000, kSx = 0.5, kSy = 0.25;
constexpr point_rec kPlaneIn{1003, 2001, 7.5};

dt_rec conformal() {
  dt_rec dt = blank_dt(DT_CONFORMAL2);
  dt.space = DT_SPACE_PROJECTED;
  auto& c = dt.prm.con2;
  c.datum_1_units = c.datum_2_units = 1;
  c.x0 = kX0, c.y0 = kY0, c.sx = kSx, c.sy = kSy;
  c.a[0] = 10, c.a[1] = 2, c.a[2] = 0.5;
  c.b[0] = -5, c.b[1] = 1, c.b[2] = 0.25;
  return dt;
}

dt_rec complex_poly() {
  dt_rec dt = blank_dt(DT_COMPLEX_POLY);
  dt.space = DT_SPACE_PROJECTED;
  dt.info.cpx.count = 3;
  dt.info.cpx.d[0] = kY0;  // 232
  dt.info.cpx.d[1] = kX0;  // 240
  dt.info.cpx.d[2] = kSy;  // 248
  dt.info.cpx.d[3] = kSx;  // 256
  const double c[6] = {10, -5, 2, 1, 0.5, 0.25};
  std::memcpy(dt.coef[0], c, sizeof c);
  return dt;
}

dt_rec poly2() {
  dt_rec dt = blank_dt(DT_POLY2);
  dt.space = DT_SPACE_PROJECTED;
  dt.datum_1_units = dt.datum_2_units = 1;
  auto& c = dt.prm.poly2;
  c.x0 = kX0, c.y0 = kY0, c.sx = kSx, c.sy = kSy;
  for (int k = 0; k < 6; ++k) {
    c.a[k] = k + 1;
    c.b[k] = -(k + 1);
  }
  return dt;
}

void set_flag(dt_rec& dt, std::int16_t flag) {
  switch (dt.model) {
    case DT_COMPLEX_POLY: dt.prm.cpx.direction = flag; break;
    case DT_CONFORMAL2: dt.prm.con2.direction = flag; break;
    case DT_POLY2: dt.direction = flag; break;
  }
}

TEST(ApplyDt, PlaneModelsForwardAndReverseByBothFlags) {
  struct Case {
    const char* source;
    dt_rec (*make)();
    double x, y;  // the model's forward at kPlaneIn
  };
  const Case kCases[] = {
      {"complex polynomial", complex_poly, 13.65625, -2.078125},
      {"conformal", conformal, 13.65625, -2.078125},
      {"general polynomial", poly2, 16.0, -21.625},
  };
  for (const auto& c : kCases) {
    for (std::int16_t flag : {0, 1}) {
      SCOPED_TRACE(std::string(c.source) + " direction " + std::to_string(flag));
      dt_rec dt = c.make();
      set_flag(dt, flag);
      // Forward: flag 0 with use 0, flag 1 with use -1.
      dt.use_dir = flag == 0 ? DT_USE_FORWARD : DT_USE_REVERSE;
      qor_status st = 0;
      point_rec out = apply(dt, kPlaneIn, &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st;
      EXPECT_NEAR(out.x, c.x, 1e-12);
      EXPECT_NEAR(out.y, c.y, 1e-12);
      EXPECT_EQ(out.z, kPlaneIn.z);
      dt.use_dir = flag == 0 ? DT_USE_REVERSE : DT_USE_FORWARD;
      out = apply(dt, {c.x, c.y, kPlaneIn.z}, &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st;
      EXPECT_NEAR(out.x, kPlaneIn.x, 1e-9);
      EXPECT_NEAR(out.y, kPlaneIn.y, 1e-9);
      EXPECT_EQ(out.z, kPlaneIn.z);
    }
  }
}

// A regression model whose record holds no coefficients (its catalogue
// model not loaded) is a failure for every point, not a zero shift; a
// complex polynomial without terms fails in the library likewise.
TEST(ApplyDt, TableModelsWithoutCoefficientsFail) {
  struct Case {
    const char* source;
    std::int16_t model;
    qor_status want;
  };
  constexpr Case kCases[] = {
      {"multiple regression", DT_MRE, QOR_E_DT_NO_COEFFICIENTS},
      {"complex polynomial", DT_COMPLEX_POLY, CG_E_DT_BAD_MODEL},
  };
  for (const auto& c : kCases) {
    for (const std::int16_t use : {DT_USE_FORWARD, DT_USE_REVERSE}) {
      SCOPED_TRACE(testing::Message() << c.source << " use_dir " << use);
      dt_rec dt = blank_dt(c.model);
      // A catalogue number, but nothing loaded.
      if (c.model == DT_MRE) dt.prm.mre.model_num = 3;
      else dt.prm.cpx.model_num = 2;
      dt.use_dir = use;
      point_rec p[2] = {{-1.2, 0.7, 100}, {0.1, 0.2, 3}};
      qor_status st = 0;
      QORapply_dt(&dt, 2, p, p, &st);
      EXPECT_EQ(st, c.want);
      for (const point_rec& q : p) {
        EXPECT_EQ(q.x, HUGE_VAL);
        EXPECT_EQ(q.y, HUGE_VAL);
      }
    }
  }
}

// Multiple regression: centre lat_m 0.2, lon_m -1.45 rad, K 1; latitude
// shift 1.5" + 2" U, longitude -3" V, height 4 m. At lat 0.7, lon -1.2
// (U = 0.5, V = 0.25): +2.5", -0.75", +4 m. The shift is added when the
// model's flag is 1 and use_dir 0, or the flag is 0 and use_dir -1.
TEST(ApplyDt, RegressionModelDirections) {
  dt_rec dt = blank_dt(DT_MRE);
  dt.prm.mre.model_num = 1;
  auto& m = dt.info.mre;
  m.d[0] = 0.2, m.d[1] = -1.45, m.d[2] = 1.0;
  m.count[0] = 2, m.count[1] = 1, m.count[2] = 1;
  m.code = 2;  // highest power
  const double lat[6] = {0, 0, 1.5, 1, 0, 2.0}, lon[3] = {0, 1, -3.0}, h[3] = {0, 0, 4.0};
  std::memcpy(dt.coef[0], lat, sizeof lat);
  std::memcpy(dt.coef[1], lon, sizeof lon);
  std::memcpy(dt.coef[2], h, sizeof h);
  const point_rec base{-1.2, 0.7, 100};
  const point_rec shifted{-1.2 - 0.75 * kArcsec, 0.7 + 2.5 * kArcsec, 104};
  struct Case {
    const char* source;
    std::int16_t direction, use_dir;
    bool adds;
  };
  constexpr Case kCases[] = {
      {"flag 1, primary to secondary", 1, DT_USE_FORWARD, true},
      {"flag 1, secondary to primary", 1, DT_USE_REVERSE, false},
      {"flag 0, primary to secondary", 0, DT_USE_FORWARD, false},
      {"flag 0, secondary to primary", 0, DT_USE_REVERSE, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    dt.prm.mre.direction = c.direction;
    dt.use_dir = c.use_dir;
    qor_status st = 0;
    const point_rec out = apply(dt, c.adds ? base : shifted, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    const point_rec& want = c.adds ? shifted : base;
    EXPECT_NEAR(out.x, want.x, 1e-13);
    EXPECT_NEAR(out.y, want.y, 1e-13);
    EXPECT_NEAR(out.z, want.z, 1e-9);
  }
}

// A model the library refuses reports the library's status.
TEST(ApplyDt, LibraryRefusalIsPassedOn) {
  dt_rec dt = blank_dt(DT_COMPLEX_POLY);
  dt.info.cpx.count = 41;  // more terms than a buffer holds
  point_rec p{1, 2, 3};
  qor_status st = 0;
  QORapply_dt(&dt, 1, &p, &p, &st);
  EXPECT_EQ(st, CG_E_DT_BAD_MODEL);
}

// ---- heights ------------------------------------------------------------------

cs_rec system_with(std::int16_t undul_model, double undulation = 0) {
  cs_rec cs;
  std::memset(&cs, 0, sizeof cs);
  cs.cs_type = 18;
  cs.proj_alg = 18;
  cs.undul_model = undul_model;
  cs.undulation = undulation;
  return cs;
}

TEST(Heights, ConstantAndNoUndulation) {
  struct Case {
    const char* source;
    std::int16_t model;
    double undulation, ortho, ellip;
  };
  constexpr Case kCases[] = {
      {"constant 30 m", QOR_UNDL_CONSTANT, 30, 100, 130},
      {"constant -42.5 m", QOR_UNDL_CONSTANT, -42.5, 10, -32.5},
      {"no model: the constant is not used", QOR_UNDL_NONE, 30, 100, 100},
  };
  for (const auto& c : kCases) {
    for (std::int16_t flag : {QOR_HGT_GEOGRAPHIC, QOR_HGT_PROJECTED}) {
      SCOPED_TRACE(std::string(c.source) + " flag " + std::to_string(flag));
      cs_rec cs = system_with(c.model, c.undulation);
      const point_rec in{0.25, -0.5, c.ortho};
      point_rec out{};
      qor_status st = 0;
      QORortho_to_ellip(&cs, flag, 1, &in, &out, &st);
      EXPECT_EQ(st, QOR_S_SUCCESS);
      EXPECT_EQ(out.x, in.x);
      EXPECT_EQ(out.y, in.y);
      EXPECT_EQ(out.z, c.ellip);
      QORellip_to_ortho(&cs, flag, 1, &out, &out, &st);
      EXPECT_EQ(st, QOR_S_SUCCESS);
      EXPECT_EQ(out.x, in.x);
      EXPECT_EQ(out.y, in.y);
      EXPECT_EQ(out.z, c.ortho);
    }
  }
}

TEST(Heights, RefusedFlagsAndModels) {
  struct Case {
    const char* source;
    std::int16_t model, flag;
    qor_status want;
  };
  constexpr Case kCases[] = {
      {"flag 2", QOR_UNDL_CONSTANT, 2, QOR_E_NOT_APPLICABLE},
      {"flag -1", QOR_UNDL_NONE, -1, QOR_E_NOT_APPLICABLE},
      {"undulation model 4", 4, 0, QOR_E_UNDL_MODEL},
      {"undulation model -1", -1, 1, QOR_E_UNDL_MODEL},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    cs_rec cs = system_with(c.model, 30);
    const point_rec in{0.25, -0.5, 100};
    point_rec out{9, 9, 9};
    qor_status st = 0;
    QORortho_to_ellip(&cs, c.flag, 1, &in, &out, &st);
    EXPECT_EQ(st, c.want);
    EXPECT_EQ(out.x, 9);
    EXPECT_EQ(out.z, 9);
    QORellip_to_ortho(&cs, c.flag, 1, &in, &out, &st);
    EXPECT_EQ(st, c.want);
    EXPECT_EQ(out.z, 9);
  }
}

// Geoid heights of geographic points against cct's vgridshift on the same
// grid: orthometric to ellipsoidal adds N, the reverse subtracts it; copying
// and in place.
TEST(Heights, GeoidGridMatchesProj) {
  const auto rows = read_rows("geoid.txt");
  ASSERT_GE(rows.size(), 6u);
  cs_rec cs = system_with(QOR_UNDL_GEOID);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const point_rec in = deg(r.in);
    point_rec out{}, inplace = in;
    qor_status st = 0, st2 = 0;
    auto* fn = r.inverse ? QORellip_to_ortho : QORortho_to_ellip;
    fn(&cs, QOR_HGT_GEOGRAPHIC, 1, &in, &out, &st);
    fn(&cs, QOR_HGT_GEOGRAPHIC, 1, &inplace, &inplace, &st2);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    ASSERT_EQ(st2, QOR_S_SUCCESS);
    EXPECT_EQ(out.x, in.x);
    EXPECT_EQ(out.y, in.y);
    EXPECT_NEAR(out.z, r.out[2], 1e-8);
    EXPECT_EQ(inplace.z, out.z);
  }
}

TEST(Heights, PointOutsideTheGeoidGridFails) {
  cs_rec cs = system_with(QOR_UNDL_GEOID);
  point_rec p[2] = {{5.3 * kDeg, 44.1 * kDeg, 10}, {-74 * kDeg, 40 * kDeg, 10}};
  qor_status st = 0;
  QORortho_to_ellip(&cs, QOR_HGT_GEOGRAPHIC, 2, p, p, &st);
  EXPECT_EQ(st, CG_E_GRID_OUTSIDE);
  EXPECT_EQ(p[1].z, HUGE_VAL);
}

// Projected points take the geoid height at their geographic position:
// against cct's pipeline of inverse UTM, geoid height and UTM, both ways,
// copying and in place.
TEST(Heights, GeoidGridOfProjectedPointsMatchesProj) {
  const auto rows = read_rows("geoid_utm.txt");
  ASSERT_GE(rows.size(), 6u);
  cs_rec cs = etest::make_rec(8, etest::WGS84, 9, 0, 0.9996, 500000, 0);  // UTM zone 32
  qor_status st = 0;
  QORcalc_cs_constants(&cs, QOR_CONST_SECONDARY, &st);
  ASSERT_TRUE(qor_ok(st));
  cs.undul_model = QOR_UNDL_GEOID;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const point_rec in{r.in[0], r.in[1], r.in[2]};
    point_rec out{}, inplace = in;
    qor_status st2 = 0;
    auto* fn = r.inverse ? QORellip_to_ortho : QORortho_to_ellip;
    fn(&cs, QOR_HGT_PROJECTED, 1, &in, &out, &st);
    fn(&cs, QOR_HGT_PROJECTED, 1, &inplace, &inplace, &st2);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    ASSERT_EQ(st2, QOR_S_SUCCESS);
    EXPECT_NEAR(out.x, r.out[0], 1e-6);
    EXPECT_NEAR(out.y, r.out[1], 1e-6);
    EXPECT_NEAR(out.z, r.out[2], 2e-6);
    EXPECT_EQ(inplace.x, out.x);
    EXPECT_EQ(inplace.y, out.y);
    EXPECT_EQ(inplace.z, out.z);
  }
}

}  // namespace
