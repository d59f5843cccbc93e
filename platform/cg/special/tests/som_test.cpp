// Space oblique Mercator against PROJ's Landsat projection, with the orbits
// from the satellite catalogue; round trips, series truncation, catalogue
// lookups and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/cg/special/tests/ref.h"

using spectest::kDeg;

namespace {

const std::string kSatPf = std::string(QOR_TEST_QORDIR) + "/cfg/pf/satell.pf";

struct som_rec {
  double ecc = 0, incl = 0, p21 = 0, lon0 = 0;
  std::int16_t fourier = 4, offset = 0, hemi = -1;
  double k[5] = {}, t[6][50] = {}, c[8] = {};
};

qor_status make(som_rec& r, std::int16_t fourier, std::int16_t simpson, double e_orbit = 0) {
  qor_status s = 0;
  r.fourier = fourier;
  CGsom_c(r.ecc, r.incl, r.p21, e_orbit, 0, fourier, simpson, &r.k[0], &r.k[1], &r.k[2], &r.k[3],
          &r.k[4], r.t[0], r.t[1], r.t[2], r.t[3], r.t[4], r.t[5], &r.c[0], &r.c[1], &r.c[2],
          &r.c[3], &r.c[4], &r.c[5], &r.c[6], &r.c[7], &s);
  return s;
}
qor_status fwd(const som_rec& r, point_rec* p, int n = 1) {
  qor_status s = 0;
  CGsom_f(r.offset, r.hemi, r.fourier, r.lon0, r.ecc, r.incl, r.p21, 0, 0, r.k[0], r.k[1], r.k[2],
          r.k[3], r.k[4], r.t[0], r.t[1], r.t[2], r.t[3], r.t[4], r.t[5], r.c[0], r.c[1], r.c[2],
          r.c[3], r.c[4], r.c[5], r.c[6], r.c[7], n, p, p, 0, &s);
  return s;
}
qor_status inv(const som_rec& r, point_rec* p, int n = 1) {
  qor_status s = 0;
  CGsom_i(r.fourier, r.lon0, r.ecc, r.incl, r.p21, 0, 0, r.k[0], r.k[1], r.k[2], r.k[3], r.k[4],
          r.t[0], r.t[1], r.t[2], r.t[3], r.t[4], r.t[5], r.c[0], r.c[1], r.c[2], r.c[3], r.c[4],
          r.c[5], r.c[6], r.c[7], n, p, p, 0, &s);
  return s;
}

// The orbit of Landsat n (1..5), path, from the catalogue: catalogue number n - 1.
som_rec landsat(int n, int path, double rf) {
  som_rec r;
  cg_sat_entry e{};
  qor_status s = 0;
  CGsomps_get_sat(kSatPf.c_str(), static_cast<std::int16_t>(n - 1), &e, &s);
  EXPECT_TRUE(qor_ok(s)) << kSatPf;
  cg_som_orbit o{};
  std::int16_t hemi = 0, offset = 0;
  CGsomps(e.paths, e.incl, e.days, e.lam_cdeg, e.rows_desc, 30, path, &o, &hemi, &offset, &s);
  EXPECT_TRUE(qor_ok(s));
  const double f = 1 / rf;
  r.ecc = std::sqrt(f * (2 - f));
  r.incl = o.i;
  r.p21 = o.P2byP1;
  r.lon0 = o.lon0;
  r.hemi = hemi;
  r.offset = offset;
  return r;
}

TEST(SpaceObliqueMercator, LandsatAgainstProj) {
  const auto rows = spectest::read_rows("som.txt");
  ASSERT_GE(rows.size(), 10u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    som_rec r = landsat(static_cast<int>(row.head[0]), static_cast<int>(row.head[1]), row.head[3]);
    const double a = row.head[2];
    // The catalogue orbits' series (4 terms, 41 nodes) and PROJ's (2 terms, 11 nodes).
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_TRUE(qor_ok(pass ? make(r, 2, 11) : make(r, 4, 41)));
      point_rec p{row.in[0] * kDeg, row.in[1] * kDeg, 0};
      ASSERT_TRUE(qor_ok(fwd(r, &p)));
      // PROJ stops its transformed-longitude iteration at 1e-7 rad: a few cm.
      EXPECT_NEAR(p.x * a, row.out[0], 0.1);
      EXPECT_NEAR(p.y * a, row.out[1], 0.1);
      ASSERT_TRUE(qor_ok(inv(r, &p)));
      EXPECT_NEAR(std::remainder(p.x - row.in[0] * kDeg, 2 * M_PI), 0, 1.6e-11);
      EXPECT_NEAR(p.y, row.in[1] * kDeg, 1.6e-11);
    }
  }
}

TEST(SpaceObliqueMercator, SeriesOfTheCatalogueOrbitsAreConverged) {
  // Four terms on 41 nodes against twelve on 199: within 1 mm over the
  // scenes of a descending pass.
  som_rec lo = landsat(5, 30, 298.257222101), hi = lo;
  ASSERT_TRUE(qor_ok(make(lo, 4, 41)));
  ASSERT_TRUE(qor_ok(make(hi, 12, 199)));
  const double a = 6378137;
  for (double lat = -75; lat <= 75; lat += 15) {
    for (double dl = -10; dl <= 10; dl += 5) {
      // Longitudes near the track of the pass at that latitude.
      point_rec p{lo.lon0 + (-180 + dl - lat * 0.2) * kDeg, lat * kDeg, 0}, q = p;
      ASSERT_TRUE(qor_ok(fwd(lo, &p)));
      ASSERT_TRUE(qor_ok(fwd(hi, &q)));
      EXPECT_NEAR(p.x * a, q.x * a, 1e-3) << lat << " " << dl;
      EXPECT_NEAR(p.y * a, q.y * a, 1e-3) << lat << " " << dl;
    }
  }
}

TEST(SpaceObliqueMercator, PolesAndBadOrbitsAreRefused) {
  som_rec r = landsat(5, 1, 298.257222101);
  ASSERT_TRUE(qor_ok(make(r, 4, 41)));
  point_rec p[2] = {{0.2, 90 * kDeg, 0}, {r.lon0 + M_PI, 0.3, 0}};
  EXPECT_EQ(fwd(r, p, 2), CG_E_SPECIAL_SINGULAR);
  EXPECT_EQ(p[0].x, HUGE_VAL);
  EXPECT_TRUE(std::isfinite(p[1].x));
  point_rec nanp{std::nan(""), 0, 0};
  EXPECT_EQ(fwd(r, &nanp), CG_E_SPECIAL_DOMAIN);
  EXPECT_EQ(nanp.y, HUGE_VAL);
  som_rec b = r;
  EXPECT_EQ(make(b, 4, 41, 0.01), CG_E_SPECIAL_PARAMS);  // elliptical orbit
  EXPECT_EQ(make(b, 4, 40), CG_E_SPECIAL_PARAMS);        // Simpson needs an odd node count
  EXPECT_EQ(make(b, 0, 41), CG_E_SPECIAL_PARAMS);
  EXPECT_EQ(make(b, 51, 41), CG_E_SPECIAL_PARAMS);
  EXPECT_TRUE(qor_ok(make(b, 50, 3)));
}

TEST(SatelliteCatalogue, LookupsAndOrbits) {
  const char* path = kSatPf.c_str();
  qor_status s = 0;
  std::int32_t n = 0;
  CGsomps_cnt(path, &n, &s);
  ASSERT_TRUE(qor_ok(s));
  EXPECT_EQ(n, 5);
  std::int16_t id = -1;
  CGsomps_name2id(path, "Landsat 5", &id, &s);
  EXPECT_TRUE(qor_ok(s));
  EXPECT_EQ(id, 4);
  char name[CG_CAT_NAME_SIZE] = {};
  CGsomps_id2name(path, 0, name, &s);
  EXPECT_STREQ(name, "Landsat 1");
  CGsomps_id2name(path, 5, name, &s);
  EXPECT_EQ(s, CG_E_CAT_NO_ENTRY);
  unsigned char all[5 * CG_SAT_ROW_SIZE];
  CGsomps_get_all(path, all, 5, &s);
  ASSERT_TRUE(qor_ok(s));
  std::int16_t num = 0;
  std::memcpy(&num, all + 3 * CG_SAT_ROW_SIZE, 2);
  EXPECT_EQ(num, 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(all + 3 * CG_SAT_ROW_SIZE + 2), "Landsat 4");
  CGsomps_get_all(path, all, 4, &s);
  EXPECT_EQ(s, CG_E_CAT_NO_ROOM);

  cg_sat_entry e{};
  CGsomps_get_sat(path, 4, &e, &s);
  ASSERT_TRUE(qor_ok(s));
  EXPECT_EQ(e.paths, 233);
  EXPECT_EQ(e.rows, 248);
  cg_som_orbit o{};
  std::int16_t hemi = 0, offset = 7;
  CGsomps(e.paths, e.incl, e.days, e.lam_cdeg, e.rows_desc, 30, 1, &o, &hemi, &offset, &s);
  ASSERT_TRUE(qor_ok(s));
  // Path 1 of Landsat 4-5: lon0 127.754935622318 deg (satellites.tsv, checked with PROJ's lsat).
  EXPECT_NEAR(o.lon0, 2.229744262282833, 1e-12);
  EXPECT_NEAR(o.P2, 98.8841201717, 1e-9);
  EXPECT_NEAR(o.P2byP1, 16.0 / 233, 1e-15);
  EXPECT_NEAR(o.i, 98.2 * kDeg, 1e-15);
  EXPECT_NEAR(o.a_orbit, e.a_orbit, 1.0);
  EXPECT_EQ(hemi, -1);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(o.fourier, 4);
  EXPECT_EQ(o.simpson, 41);
  EXPECT_EQ(o.som_orbit_given, 0);
  CGsomps(e.paths, e.incl, e.days, e.lam_cdeg, e.rows_desc, 100, 1, &o, &hemi, &offset, &s);
  EXPECT_EQ(hemi, 1);
  CGsomps(e.paths, e.incl, e.days, e.lam_cdeg, e.rows_desc, 30, 234, &o, &hemi, &offset, &s);
  EXPECT_EQ(s, CG_E_SAT_PATH_ROW);
  CGsomps(e.paths, e.incl, e.days, e.lam_cdeg, e.rows_desc, 30, 0, &o, &hemi, &offset, &s);
  EXPECT_EQ(s, CG_E_SAT_PATH_ROW);
  CGsomps_get_sat(path, 9, &e, &s);
  EXPECT_EQ(s, CG_E_CAT_NO_ENTRY);
  CGsomps_get_sat("/nonexistent/satell.pf", 0, &e, &s);
  EXPECT_EQ(s, CG_E_CAT_MISSING);
}

}  // namespace
