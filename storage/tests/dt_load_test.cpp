// Completion of datum-transformation records from the model catalogues: the
// shipped example models through the engine, and catalogues whose counts or
// coefficient sets do not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>

#include "engine/datum_apply.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_datum.h"
#include "platform/cg/tests/refdata.h"
#include "storage/dt_load.h"
#include "storage/tests/storage_fixture.h"

namespace {

constexpr double kArcsec = cgtest::kDeg / 3600;

dt_rec mre_rec(std::int16_t model_num) {
  dt_rec r{};
  r.model = DT_MRE;
  r.prm.mre.model_num = model_num;
  r.prm.mre.direction = 1;
  return r;
}
dt_rec cpx_rec(std::int16_t model_num) {
  dt_rec r{};
  r.model = DT_COMPLEX_POLY;
  r.prm.cpx.model_num = model_num;
  return r;
}
bool catalogue_part_clear(const dt_rec& r) {
  const auto* p = reinterpret_cast<const unsigned char*>(&r) + offsetof(dt_rec, info);
  for (std::size_t i = 0; i < DT_REC_SIZE - offsetof(dt_rec, info); ++i)
    if (p[i] != 0) return false;
  return true;
}
// Every catalogue byte set, as a record that held another model would be.
void fill_catalogue_part(dt_rec* r) {
  std::memset(reinterpret_cast<unsigned char*>(r) + offsetof(dt_rec, info), 0x5a,
              DT_REC_SIZE - offsetof(dt_rec, info));
}

// The shipped example of model 1 is a fit of the DMA NAS-C Molodensky shift;
// through the engine it must give PROJ's Molodensky result within the fit's
// error (at most 0.03" in latitude, 0.09" in longitude and 1.1 m in height
// over the area, tools/gen_catalogues.py): a wrong unit or field anywhere on
// the way (degrees for radians, a swapped centre, arc seconds) is off by far
// more.
TEST(LoadDtModel, ShippedRegressionModelGivesTheShiftItWasFittedTo) {
  dt_rec r = mre_rec(1);
  fill_catalogue_part(&r);
  qor_status st = 0;
  QORload_dt_model(&r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(r.info.mre.count[0], 10);
  EXPECT_EQ(r.info.mre.code, 3);
  const auto rows = cgtest::read_rows(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/mre_example.txt");
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    point_rec p{row.in[0] * cgtest::kDeg, row.in[1] * cgtest::kDeg, row.in[2]};
    QORapply_dt(&r, 1, &p, &p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(cgtest::angle_diff(p.x, row.out[0] * cgtest::kDeg), 0, 0.1 * kArcsec);
    EXPECT_NEAR(p.y - row.out[1] * cgtest::kDeg, 0, 0.05 * kArcsec);
    EXPECT_NEAR(p.z, row.out[2], 1.5);
  }
}

// The complex polynomial's origin, scales and terms must reach the fields the
// engine reads: at the origin the result is the first term, 1 km east it
// adds the second term times z = sx * 1000 (and the higher ones), as the
// catalogue's own definition gives it.
TEST(LoadDtModel, ShippedComplexPolynomialReachesTheEngine) {
  dt_rec r = cpx_rec(1);
  qor_status st = 0;
  QORload_dt_model(&r, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  ASSERT_EQ(r.info.cpx.count, 5);
  // cpx.pf model 1: x0 500000, y0 5000000, sx = sy = 1e-5, terms cpx1.
  const std::complex<double> c[5] = {{499913.0, 4999902.0},
                                     {100001.19999979998, 0.20000239999986663},
                                     {0.025, -0.015},
                                     {0.016666666666666666, -0.01},
                                     {0.0125, -0.0075}};
  struct Case {
    double x, y;
  };
  for (const Case in : {Case{500000, 5000000}, Case{501000, 5000000}, Case{499000, 5002500}}) {
    const std::complex<double> z{1e-5 * (in.x - 500000), 1e-5 * (in.y - 5000000)};
    std::complex<double> want = 0, zk = 1;
    for (const auto& ck : c) want += ck * zk, zk *= z;
    point_rec p{in.x, in.y, 12.5};
    QORapply_dt(&r, 1, &p, &p, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(p.x, want.real(), 1e-6);
    EXPECT_NEAR(p.y, want.imag(), 1e-6);
    EXPECT_EQ(p.z, 12.5);
  }
}

TEST(LoadDtModel, BursaWolfGetsItsRotationMatrix) {
  dt_rec r{};
  r.model = DT_BURSA_WOLF;
  r.prm.bw.omega_x = 1e-5;
  r.prm.bw.omega_y = -2e-5;
  r.prm.bw.omega_z = 3e-5;
  qor_status st = 0;
  QORload_dt_model(&r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // Small angles: R = [[1, -wz, wy], [wz, 1, -wx], [-wy, wx, 1]] to second order.
  const double want[9] = {1, -3e-5, -2e-5, 3e-5, 1, -1e-5, 2e-5, 1e-5, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(r.prm.bw.rot[i], want[i], 1e-9) << i;
}

// ---- catalogues that do not fit -----------------------------------------------

std::string mre_catalogue(int n_lat, int rows_lat) {
  std::string s =
      "qor-pf\t1\ntable\tmre\ncolumn\tmre_num\ti32\ncolumn\tmre_name\ttext\t41\n"
      "column\tlat_m\tf64\ncolumn\tlon_m\tf64\ncolumn\tk\tf64\ncolumn\tmax_power\ti16\n"
      "column\tlat_set\ttext\t21\ncolumn\tlon_set\ttext\t21\ncolumn\th_set\ttext\t21\n"
      "column\tn_lat\ti32\ncolumn\tn_lon\ti32\ncolumn\tn_h\ti32\n";
  s += "row\t1\tTest\t40\t-100\t0.05\t9\tlat\tlon\t\t" + std::to_string(n_lat) + "\t1\t0\nend\n";
  s += "table\tmre_coef\ncolumn\tset\ttext\t21\ncolumn\ti\ti16\ncolumn\tj\ti16\ncolumn\tcoef\tf64\n";
  for (int t = 0; t < rows_lat; ++t)
    s += "row\tlat\t" + std::to_string(t % 10) + "\t" + std::to_string(t / 10) + "\t0.5\n";
  s += "row\tlon\t0\t0\t-1.25\nend\nend-of-file\n";
  return s;
}
std::string cpx_catalogue(int n, int rows) {
  std::string s =
      "qor-pf\t1\ntable\tcpx\ncolumn\tcpx_num\ti32\ncolumn\tcpx_name\ttext\t41\n"
      "column\tn_terms\ti32\ncolumn\tx0\tf64\ncolumn\ty0\tf64\ncolumn\tsx\tf64\n"
      "column\tsy\tf64\ncolumn\tcoef_set\ttext\t21\n";
  s += "row\t1\tTest\t" + std::to_string(n) + "\t1\t2\t3\t4\tc\nend\n";
  s += "table\tcpx_coef\ncolumn\tset\ttext\t21\ncolumn\tk\ti16\ncolumn\tre\tf64\ncolumn\tim\tf64\n";
  for (int k = 0; k < rows; ++k) s += "row\tc\t" + std::to_string(k) + "\t1\t-1\n";
  s += "end\nend-of-file\n";
  return s;
}

TEST(LoadDtModel, CountsBeyondTheBuffersAreRefusedAndNothingStale) {
  struct Case {
    const char* source;
    bool mre;
    int count, rows;
    qor_status want;
  };
  const Case cases[] = {
      {"26 regression terms fill a buffer", true, 26, 26, QOR_S_SUCCESS},
      {"27 regression terms do not fit", true, 27, 27, QOR_E_DT_COEF_COUNT},
      {"81 terms (640 bytes hold 80 doubles)", true, 81, 81, QOR_E_DT_COEF_COUNT},
      {"a negative count", true, -1, 0, QOR_E_DT_COEF_COUNT},
      {"fewer rows than the count", true, 5, 4, CG_E_CAT_COEF},
      {"40 complex terms fill a buffer", false, 40, 40, QOR_S_SUCCESS},
      {"81 complex terms", false, 81, 81, QOR_E_DT_COEF_COUNT},
      {"more rows than the count", false, 3, 4, CG_E_CAT_COEF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    scratch_qordir q;
    q.put(c.mre ? "mre.pf" : "cpx.pf",
          c.mre ? mre_catalogue(c.count, c.rows) : cpx_catalogue(c.count, c.rows));
    dt_rec r = c.mre ? mre_rec(1) : cpx_rec(1);
    fill_catalogue_part(&r);
    const dt_rec before = r;
    qor_status st = 0;
    QORload_dt_model(&r, &st);
    EXPECT_EQ(st, c.want);
    EXPECT_EQ(std::memcmp(&r, &before, offsetof(dt_rec, info)), 0) << "the model part is kept";
    if (!qor_ok(st)) {
      EXPECT_TRUE(catalogue_part_clear(r));
      continue;
    }
    if (c.mre) {
      EXPECT_EQ(r.info.mre.count[0], c.count);
      EXPECT_EQ(r.info.mre.count[1], 1);
      EXPECT_EQ(r.info.mre.count[2], 0);
      EXPECT_DOUBLE_EQ(r.info.mre.d[0], 40 * cgtest::kDeg);
      EXPECT_DOUBLE_EQ(r.info.mre.d[2], 0.05 / cgtest::kDeg);
      double last[3], lon[3];
      std::memcpy(last, r.coef[0] + (c.count - 1) * 24, sizeof last);
      std::memcpy(lon, r.coef[1], sizeof lon);
      EXPECT_EQ(last[0], (c.count - 1) % 10);
      EXPECT_EQ(last[2], 0.5);
      EXPECT_EQ(lon[2], -1.25);
    } else {
      EXPECT_EQ(r.info.cpx.count, c.count);
      EXPECT_EQ(r.info.cpx.d[0], 2.0) << "y0 at 232";
      EXPECT_EQ(r.info.cpx.d[1], 1.0) << "x0 at 240";
      EXPECT_EQ(r.info.cpx.d[2], 4.0) << "sy at 248";
      EXPECT_EQ(r.info.cpx.d[3], 3.0) << "sx at 256";
    }
  }
}

TEST(LoadDtModel, UnknownModelsAndMissingFoldersClearTheCatalogueData) {
  {
    dt_rec r = mre_rec(99);
    fill_catalogue_part(&r);
    qor_status st = 0;
    QORload_dt_model(&r, &st);
    EXPECT_EQ(st, CG_E_CAT_NO_ENTRY);
    EXPECT_TRUE(catalogue_part_clear(r));
  }
  scratch_qordir q;  // no catalogues at all
  dt_rec r = cpx_rec(1);
  qor_status st = 0;
  QORload_dt_model(&r, &st);
  EXPECT_EQ(st, CG_E_CAT_MISSING);
  unsetenv("QORDIR");
  QORload_dt_model(&r, &st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  dt_rec none{};
  none.model = DT_NADCON;
  QORload_dt_model(&none, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << "grid models need nothing";
}

}  // namespace
