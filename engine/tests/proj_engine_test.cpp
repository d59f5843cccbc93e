// The projection dispatcher end to end from the record: constants, forward
// and inverse with the plane scaling and false origin, against PROJ output
// recorded by tools/refdata/engine.py; and the engine's own rules.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/robinson.h"
#include "platform/cg/cg_proj_a.h"
#include "engine_fixture.h"
#include "platform/cg/tests/refdata.h"
#include "qor/status_services.h"

using namespace etest;

namespace {

double* slot344(cs_rec& r) { return &r.prj.d[4]; }
double* slot352(cs_rec& r) { return &r.prj.d[5]; }
double* slot400(cs_rec& r) { return &r.prj.d[11]; }

struct ref_case {
  const char* source;  // case name of engine_ref.tsv
  cs_rec rec;
  double tol_m;
  // PROJ ignores +no_uoff in the two-point oblique Mercator: its plane is
  // translated, so that case is compared after moving its first row onto
  // ours (differences between points checked).
  bool translate = false;
  bool have_offset = false;
  double dE = 0, dN = 0;
};

std::map<std::string, ref_case> ref_cases() {
  std::map<std::string, ref_case> m;
  m["utm33"] = {"UTM zone 33 north, WGS 84", make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0), 1e-3};
  cs_rec ca = make_rec(2, GRS80, -120.5, 36.5, 1.0, 2000000, 500000);
  set_parallels(ca, 38.43333333333333, 37.06666666666667);
  m["spcs_ca3"] = {"state plane NAD 83 California 3 (Lambert)", ca, 1e-3};
  m["spcs_al_e"] = {"state plane NAD 83 Alabama East (transverse Mercator)",
                    make_rec(6, GRS80, -85.83333333333333, 30.5, 0.99996, 200000, 0), 1e-3};
  m["merc"] = {"Mercator", make_rec(1, WGS84, 10, 0, 1.0, 0, 0), 1e-3};
  cs_rec aea = make_rec(12, GRS80, -96, 23, 1.0, 0, 0);
  set_parallels(aea, 29.5, 45.5);
  m["albers"] = {"Albers conterminous US", aea, 1e-3};
  m["nzmg"] = {"New Zealand map grid", make_rec(14, INTL, 173, -41, 1.0, 2510000, 6023150), 1e-3};
  // PROJ's Robinson rounds its coefficients (see the library's Robinson
  // tests); here only the sphere radius and sign through the dispatcher
  // are checked, with the y factor rescaled to the program's.
  cs_rec rob = make_rec(24, ellipsoid{6371000.0, 0.0}, 0, 0, 1.0, 0, 0);
  m["robin"] = {"Robinson, sphere 6371000", rob, 1.0};
  const ellipsoid sphere{6371000.0, 0.0};
  const ellipsoid clrk66{6378206.4, 1 / 294.978698214};
  const ellipsoid bessel{6377397.155, 1 / 299.1528128};
  cs_rec ups = make_rec(3, WGS84, 0, 90, 0.994, 2000000, 2000000);
  set_parallels(ups, 90, 90);
  m["ups_n"] = {"polar stereographic north as a Lambert conic (UPS)", ups, 1e-3};
  // The oblique stereographic takes its constants from its parameter
  // routines; here from the library as they would.
  cs_rec st = make_rec(22, GRS80, 145, -35, 1.0, 0, 0);
  qor_status s = 0;
  CGstereo_c(st.ecc, st.lat0, slot344(st), slot400(st), slot352(st), &s);
  m["stere_obl"] = {"oblique stereographic", st, 1e-3};
  m["eqc"] = {"plate carree on the sphere", make_rec(5, sphere, 10, 0, 1, 0, 0), 1e-3};
  cs_rec eqc = make_rec(39, sphere, 0, 0, 1, 0, 0);
  QORcs_set_f64<312>(eqc, 30 * deg);
  m["eqc_ts30"] = {"equirectangular, standard parallel 30", eqc, 1e-3};
  m["poly"] = {"American polyconic", make_rec(11, clrk66, -96, 30, 1, 0, 0), 1e-3};
  cs_rec om = make_rec(13, WGS84, 0, 0, 1, 0, 0);
  om.variant = 1;
  QORcs_set_f64<312>(om, 10 * deg);
  QORcs_set_f64<320>(om, 45 * deg);
  QORcs_set_f64<408>(om, 30 * deg);
  m["omerc"] = {"Hotine oblique Mercator, azimuth form", om, 1e-3};
  cs_rec om2 = make_rec(13, clrk66, 0, 40, 0.9996, 0, 0);
  om2.variant = 2;
  QORcs_set_f64<312>(om2, -122.3 * deg);
  QORcs_set_f64<320>(om2, 47.5 * deg);
  QORcs_set_f64<368>(om2, -80.2 * deg);
  QORcs_set_f64<376>(om2, 25.7 * deg);
  m["omerc_2pt"] = {"Hotine oblique Mercator, two-point form", om2, 1e-3, true};
  cs_rec ak = make_rec(13, GRS80, 0, 0, 0.9999, 5000000, -5000000);
  ak.variant = 1;
  QORcs_set_f64<312>(ak, -133.6666666666667 * deg);
  QORcs_set_f64<320>(ak, 57 * deg);
  QORcs_set_f64<408>(ak, 323.1301023611111 * deg);
  m["omerc_ak1"] = {"state plane NAD 83 Alaska 1 (oblique Mercator)", ak, 1e-3};
  m["vandg"] = {"Van der Grinten", make_rec(15, sphere, 0, 0, 1, 0, 0), 1e-3};
  m["aeqd"] = {"azimuthal equidistant", make_rec(19, WGS84, -100, 40, 1, 0, 0), 1e-3};
  m["ortho"] = {"orthographic", make_rec(20, GRS80, 10, 45, 1, 0, 0), 1e-3};
  m["gnom"] = {"gnomonic", make_rec(23, sphere, -100, 40, 1, 0, 0), 1e-3};
  m["cass"] = {"Cassini-Soldner", make_rec(25, bessel, 13.6, 52, 1, 40000, 10000), 1e-3};
  m["sinu"] = {"sinusoidal", make_rec(26, GRS80, -90, 0, 1, 0, 0), 1e-3};
  m["laea"] = {"Lambert azimuthal equal-area",
               make_rec(27, GRS80, 10, 52, 1, 4321000, 3210000), 1e-3};
  m["mill"] = {"Miller cylindrical", make_rec(28, sphere, -100, 0, 1, 0, 0), 1e-3};
  m["bonne"] = {"Bonne", make_rec(29, GRS80, 0, 45, 1, 0, 0), 1e-3};
  cs_rec eqdc = make_rec(41, GRS80, -96, 23, 1, 0, 0);
  set_parallels(eqdc, 29.5, 45.5);
  m["eqdc"] = {"equidistant conic", eqdc, 1e-3};
  m["eck4"] = {"Eckert IV", make_rec(46, sphere, -70, 0, 1, 0, 0), 1e-3};
  return m;
}

TEST(ProjEngineReference, ForwardAndInverseThroughTheRecordMatchProj) {
  auto cases = ref_cases();
  for (auto& [name, c] : cases) {
    qor_status st = 0;
    QORcalc_cs_constants(&c.rec, QOR_CONST_SECONDARY, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
  }
  const auto rows = read_tsv(QOR_TEST_SOURCE_DIR "/tests/data/engine_ref.tsv");
  ASSERT_GT(rows.size(), 20u);
  for (const auto& row : rows) {
    ref_case& c = cases.at(row[0]);
    const double lon = std::stod(row[1]), lat = std::stod(row[2]);
    double E = std::stod(row[3]), N = std::stod(row[4]);
    if (row[0] == "robin") N *= 1.3523319842835606 / 1.3523;
    point_rec g{lon * deg, lat * deg, 12.5}, p{}, back{};
    qor_status st = 0;
    if (c.translate && !c.have_offset) {
      QORllh_to_enh(&c.rec, 1, &g, &p, &st);
      c.dE = p.x - E;
      c.dN = p.y - N;
      c.have_offset = true;
    }
    E += c.dE;
    N += c.dN;
    QORllh_to_enh(&c.rec, 1, &g, &p, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source << " " << lon << " " << lat;
    EXPECT_NEAR(p.x, E, c.tol_m) << c.source << " " << lon << " " << lat;
    EXPECT_NEAR(p.y, N, c.tol_m) << c.source << " " << lon << " " << lat;
    EXPECT_EQ(p.z, 12.5) << c.source;
    // Inverse from PROJ's own E, N.
    point_rec q{E, N, 3.0};
    QORenh_to_llh(&c.rec, 1, &q, &back, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
    const double tol = (c.tol_m < 0.01 ? 1e-3 : c.tol_m) / 6.4e6;  // metres on the ground
    EXPECT_NEAR(back.x, g.x, tol / std::cos(g.y)) << c.source << " " << lon << " " << lat;
    EXPECT_NEAR(back.y, g.y, tol) << c.source << " " << lon << " " << lat;
    EXPECT_EQ(back.z, 3.0);
    // Round trip of our own forward: 0.1 mm.
    QORenh_to_llh(&c.rec, 1, &p, &back, &st);
    ASSERT_TRUE(qor_ok(st));
    EXPECT_NEAR(back.x * std::cos(g.y) * 6.4e6, g.x * std::cos(g.y) * 6.4e6, 1e-4) << c.source;
    EXPECT_NEAR(back.y * 6.4e6, g.y * 6.4e6, 1e-4) << c.source;
  }
}

TEST(ProjEngineReference, GeographicToDesignAndProjectedThroughTheChain) {
  // UTM 33 as the primary of a design file with global origin (1e6, 2e6,
  // 0) UORs, 1000 UORs a metre: geographic -> design -> projected.
  cs_rec r = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  r.dgn_hdr_info.global_origin[0] = 1e6;
  r.dgn_hdr_info.global_origin[1] = 2e6;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  const point_rec g[] = {{12.1 * deg, 47.3 * deg, 100.0}, {17.9 * deg, 61.0 * deg, -5.0}};
  const point_rec enh[] = {{280770.355361, 5242581.962943, 100.0},
                           {656813.437766, 6766259.387866, -5.0}};  // engine_ref.tsv
  point_rec d[2], p[2];
  QORtransform_points(&r, nullptr, nullptr, 2, QOR_SEL_GEOGRAPHIC, g, QOR_SEL_DESIGN, d, &st);
  ASSERT_TRUE(qor_ok(st));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(d[i].x, 1e6 + 1000 * enh[i].x, 1.0);  // 1 mm
    EXPECT_NEAR(d[i].y, 2e6 + 1000 * enh[i].y, 1.0);
    EXPECT_NEAR(d[i].z, 1000 * g[i].z, 1e-9);
  }
  QORtransform_points(&r, &r, nullptr, 2, QOR_SEL_DESIGN, d, QOR_SEL_PROJECTED, p, &st);
  ASSERT_TRUE(qor_ok(st));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(p[i].x, enh[i].x, 1e-3);
    EXPECT_NEAR(p[i].y, enh[i].y, 1e-3);
    EXPECT_NEAR(p[i].z, g[i].z, 1e-9);
  }
  QORtransform_points(&r, nullptr, nullptr, 2, QOR_SEL_DESIGN, d, QOR_SEL_GEOGRAPHIC, p, &st);
  ASSERT_TRUE(qor_ok(st));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(p[i].x, g[i].x, 1e-11);
    EXPECT_NEAR(p[i].y, g[i].y, 1e-11);
  }
}

// Scale-factor rows of the libraries' reference tables (PROJ, differentiated
// by tools/refdata/projA.py and projB.py) for one command: lon, lat (deg), k,
// h, s. projA rows start with the PROJ string, projB rows end with the
// command that holds it.
struct scale_row {
  double lon, lat, k, h, s;
};
std::vector<scale_row> scale_rows(const std::string& file, const std::string& pstr) {
  std::vector<scale_row> out;
  for (const auto& row :
       read_tsv(std::string(QOR_TEST_SOURCE_DIR "/../platform/cg/") + file)) {
    if (row.size() < 8) continue;
    // Command first (projA's tables and the engine's own) or last (projB's).
    const bool group_a = !row[0].empty() && row[0][0] == '+';
    const std::string& cmd = group_a ? row[0] : row.back();
    const bool match = group_a ? cmd == pstr
                               : cmd.size() >= pstr.size() &&
                                     cmd.compare(cmd.size() - pstr.size(), pstr.size(), pstr) == 0;
    if (!match) continue;
    double v[5];
    const int cols[5] = {1, 2, 5, 6, 7};
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i) {
      char* end = nullptr;
      v[i] = std::strtod(row[cols[i]].c_str(), &end);
      ok = end && *end == '\0' && end != row[cols[i]].c_str() && std::isfinite(v[i]);
    }
    if (ok) out.push_back({v[0], v[1], v[2], v[3], v[4]});  // rows without scales skipped
  }
  return out;
}

TEST(ProjEngineScales, PointScalesOfDesignPointsMatchReference) {
  // k, h, s reached from design points of the primary: the design mapping
  // back to geographic, then the family's scale routine with the record's
  // fields.
  struct scase {
    const char* source;
    const char* file;
    const char* command;
    cs_rec rec;
  };
  const ellipsoid clrk66{6378206.4, 1 / 294.978698214};
  const ellipsoid bessel{6377397.155, 1 / 299.1528128};
  const ellipsoid sphere{6371000.0, 0.0};
  cs_rec l93 = make_rec(2, GRS80, 3, 46.5, 1.0, 700000, 6600000);
  set_parallels(l93, 49, 44);
  cs_rec ups = make_rec(3, WGS84, 0, 90, 0.994, 2000000, 2000000);
  set_parallels(ups, 90, 90);
  cs_rec aea = make_rec(12, clrk66, -96, 23, 1, 0, 0);
  set_parallels(aea, 29.5, 45.5);
  cs_rec om = make_rec(13, WGS84, 0, 0, 1, 0, 0);
  om.variant = 1;
  QORcs_set_f64<312>(om, 10 * deg);
  QORcs_set_f64<320>(om, 45 * deg);
  QORcs_set_f64<408>(om, 30 * deg);
  cs_rec ster = make_rec(22, GRS80, 145, -35, 1.0, 0, 0);
  qor_status s0 = 0;
  CGstereo_c(ster.ecc, ster.lat0, slot344(ster), slot400(ster), slot352(ster), &s0);
  cs_rec eqdc = make_rec(41, GRS80, 10, 30, 1, 0, 0);
  set_parallels(eqdc, 45, 45);
  scase cases[] = {
      {"UTM 31 north", "projA/tests/data/t_merc.tsv", "+proj=utm +zone=31 +ellps=WGS84",
       make_rec(8, WGS84, 3, 0, 0.9996, 500000, 0)},
      {"Lambert 93", "projA/tests/data/lam.tsv",
       "+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80",
       l93},
      {"UPS north as a polar Lambert", "projA/tests/data/stereo.tsv",
       "+proj=stere +lat_0=90 +lat_ts=90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84",
       ups},
      {"Mercator", "projA/tests/data/merc.tsv", "+proj=merc +lon_0=0 +ellps=WGS84",
       make_rec(1, WGS84, 0, 0, 1, 0, 0)},
      {"Albers", "projA/tests/data/albers.tsv",
       "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +ellps=clrk66", aea},
      {"polyconic", "projA/tests/data/polycon.tsv", "+proj=poly +lat_0=30 +lon_0=-96 +ellps=clrk66",
       make_rec(11, clrk66, -96, 30, 1, 0, 0)},
      {"Cassini", "projA/tests/data/cassini.tsv",
       "+proj=cass +lat_0=52 +lon_0=13.6 +x_0=40000 +y_0=10000 +ellps=bessel",
       make_rec(25, bessel, 13.6, 52, 1, 40000, 10000)},
      {"Lambert azimuthal", "projA/tests/data/lam_az_eq.tsv",
       "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80",
       make_rec(27, GRS80, 10, 52, 1, 4321000, 3210000)},
      {"oblique stereographic", "projA/tests/data/stereo.tsv",
       "+proj=stere +lat_0=-35 +lon_0=145 +k=1 +ellps=GRS80", ster},
      {"oblique Mercator", "projA/tests/data/o_merc.tsv",
       "+proj=omerc +no_uoff +lat_0=45 +lonc=10 +alpha=30 +gamma=30 +k=1 +ellps=WGS84", om},
      {"New Zealand map grid", "projA/tests/data/n_zeal.tsv",
       "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl",
       make_rec(14, INTL, 173, -41, 1, 2510000, 6023150)},
      {"sinusoidal", "projB/tests/data/sinusoidal.tsv",
       "+a=6378137 +rf=298.257222101 +proj=sinu +lon_0=0", make_rec(26, GRS80, 0, 0, 1, 0, 0)},
      {"Bonne", "projB/tests/data/bonne.tsv",
       "+a=6378137 +rf=298.257222101 +proj=bonne +lat_1=45 +lon_0=10",
       make_rec(29, GRS80, 10, 45, 1, 0, 0)},
      {"equidistant conic, one parallel", "projB/tests/data/conic.tsv",
       "+a=6378137 +rf=298.257222101 +proj=eqdc +lat_1=45 +lat_2=45 +lat_0=30 +lon_0=10", eqdc},
      {"Miller", "projB/tests/data/miller_cyl.tsv", "+R=6371000 +proj=mill +lon_0=0",
       make_rec(28, sphere, 0, 0, 1, 0, 0)},
      {"plate carree", "projB/tests/data/cyl_eqr.tsv", "+R=6371000 +proj=eqc +lon_0=0",
       make_rec(5, sphere, 0, 0, 1, 0, 0)},
      {"gnomonic", "projB/tests/data/gnomon.tsv", "+R=6371000 +proj=gnom +lat_0=0 +lon_0=-45",
       make_rec(23, sphere, -45, 0, 1, 0, 0)},
      // The ellipsoidal azimuthal equidistant and orthographic go the
      // Jacobian route (their scale routines know only the sphere).
      {"orthographic on GRS80", "../../engine/tests/data/ellipsoid_scales.tsv",
       "+a=6378137 +rf=298.257222101 +proj=ortho +lat_0=45 +lon_0=5",
       make_rec(20, GRS80, 5, 45, 1, 0, 0)},
      {"azimuthal equidistant on WGS84", "../../engine/tests/data/ellipsoid_scales.tsv",
       "+proj=aeqd +lat_0=40 +lon_0=-100 +ellps=WGS84", make_rec(19, WGS84, -100, 40, 1, 0, 0)},
  };
  for (auto& c : cases) {
    qor_status st = 0;
    QORcalc_cs_constants(&c.rec, QOR_CONST_PRIMARY, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
    int n = 0;
    for (const auto& row : scale_rows(c.file, c.command)) {
      if (std::fabs(row.lat) > 84) continue;
      point_rec g{row.lon * deg, row.lat * deg, 0}, d{}, k{};
      QORcs_to_dgn(&c.rec, 1, COORD_GEOGRAPHIC, &g, &d, &st);
      ASSERT_TRUE(qor_ok(st)) << c.source;
      QORcalc_point_scales(&c.rec, 1, &d, &k, &st);
      ASSERT_TRUE(qor_ok(st)) << c.source << " " << row.lon << " " << row.lat;
      const auto tol = [](double v) { return 1e-9 * std::max(1.0, std::fabs(v)); };
      EXPECT_NEAR(k.x, row.k, tol(row.k)) << c.source << " " << row.lon << " " << row.lat;
      EXPECT_NEAR(k.y, row.h, tol(row.h)) << c.source << " " << row.lon << " " << row.lat;
      EXPECT_NEAR(k.z, row.s, 2 * tol(row.s)) << c.source << " " << row.lon << " " << row.lat;
      ++n;
    }
    EXPECT_GT(n, 2) << c.source;
  }
}

TEST(ProjEngineScales, AzimuthalEquidistantCentreOnTheEllipsoid) {
  // At the centre every scale is 1. The forward is good to micrometres
  // absolute, so the Jacobian over 1.5e-5 rad steps (about 100 m) is good to
  // about 1e-8 there, not 1e-9 as further out.
  cs_rec r = make_rec(19, WGS84, -100, 40, 1, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  point_rec g{-100 * deg, 40 * deg, 0}, d{}, k{};
  QORcs_to_dgn(&r, 1, COORD_GEOGRAPHIC, &g, &d, &st);
  ASSERT_TRUE(qor_ok(st));
  QORcalc_point_scales(&r, 1, &d, &k, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(k.x, 1.0, 2e-8);
  EXPECT_NEAR(k.y, 1.0, 2e-8);
  EXPECT_NEAR(k.z, 1.0, 4e-8);
}

TEST(ProjEngineScales, JacobianRouteForAProjectionWithoutScaleRoutine) {
  // Mollweide has no scale routine: k h s from the numerical Jacobian. It
  // is equal-area, so s = 1 on its sphere; on the equator at the central
  // meridian h = k, and k = 2 sqrt(2) / pi (Snyder, PP 1395, p. 251).
  cs_rec r = make_rec(31, ellipsoid{6371000.0, 0.0}, 0, 0, 1.0, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  const point_rec g[] = {{0, 0, 0}, {40 * deg, 30 * deg, 0}};
  point_rec d[2], k[2];
  QORcs_to_dgn(&r, 2, COORD_GEOGRAPHIC, g, d, &st);
  ASSERT_TRUE(qor_ok(st));
  QORcalc_point_scales(&r, 2, d, k, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(k[0].x, 2 * std::sqrt(2.0) / M_PI, 1e-8);
  EXPECT_NEAR(k[0].z, 1.0, 1e-8);
  EXPECT_NEAR(k[1].z, 1.0, 1e-8);
}

TEST(ProjEngineRules, VersionTwoRecordsCarryThePrimeMeridian) {
  const double delta = 2.5 * deg;
  cs_rec cur = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&cur, QOR_CONST_SECONDARY, &st);
  cs_rec old = cur;
  old.version = 2;
  old.grnwich_offset = delta;
  const point_rec g{11.0 * deg, 48.0 * deg, 7.0};
  const point_rec gs{g.x + delta, g.y, g.z};
  point_rec a{}, b{}, back{};
  QORproj_forward(&old, 1, &g, &a, &st);
  ASSERT_TRUE(qor_ok(st));
  QORproj_forward(&cur, 1, &gs, &b, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_DOUBLE_EQ(a.x, b.x);
  EXPECT_DOUBLE_EQ(a.y, b.y);
  EXPECT_EQ(a.z, 7.0);
  QORproj_inverse(&old, 1, &a, &back, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(back.x, g.x, 1e-13);
  EXPECT_NEAR(back.y, g.y, 1e-13);
  EXPECT_EQ(back.z, 7.0);
}

TEST(ProjEngineRules, NewZealandScaleRadiusCarriesTheGridFactor) {
  cs_rec r = make_rec(14, INTL, 173, -41, 1.0, 2510000, 6023150);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(r.scale_matrix[0], 1.0 * INTL.a * 0.7558038420787426);
  EXPECT_EQ(r.scale_matrix[3], r.scale_matrix[0]);
  EXPECT_EQ(r.scale_matrix_inv[0], 1.0 / r.scale_matrix[0]);
}

TEST(ProjEngineRules, SphereProjectionsScaleBySphereRadius) {
  // Sphere model 4 keeps the keyed radius; model 0 re-applies R = a.
  cs_rec r = make_rec(28, WGS84, 0, 0, 0.5, 0, 0);
  r.spher_model = 4;
  r.R = 6371007.0;
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  EXPECT_EQ(r.scale_matrix[0], 0.5 * 6371007.0);
  r.spher_model = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  EXPECT_EQ(r.R, WGS84.a);
  EXPECT_EQ(r.scale_matrix[0], 0.5 * WGS84.a);
  cs_rec t = make_rec(8, WGS84, 0, 0, 0.9996, 0, 0);
  QORcalc_cs_constants(&t, QOR_CONST_SECONDARY, &st);
  EXPECT_EQ(t.scale_matrix[0], 0.9996 * WGS84.a);
}

TEST(ProjEngineRules, GeocentricSystemScalesAreExactlyOne) {
  cs_rec r = make_rec(17, WGS84, 0, 0, 1.0, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
  const point_rec d[] = {{6378137e3, 0, 0}, {0, 6378137e3, 1e6}};
  point_rec k[2];
  QORcalc_point_scales(&r, 2, d, k, &st);
  ASSERT_TRUE(qor_ok(st));
  for (const auto& p : k) {
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 1.0);
    EXPECT_EQ(p.z, 1.0);
  }
}

TEST(ProjEngineRules, LambertRhoAtThePoleAndTheEquator) {
  double rho = -1;
  QORlambert_rho(0.0818191908426, M_PI / 2 - 1e-8, 1.7, 0.6, &rho);
  EXPECT_EQ(rho, 0.0);
  QORlambert_rho(0.0818191908426, -M_PI / 2 + 1e-8, 1.7, -0.6, &rho);
  EXPECT_EQ(rho, 0.0);
  QORlambert_rho(0.0818191908426, 0.0, 1.7, 0.6, &rho);
  EXPECT_DOUBLE_EQ(rho, 1.7);
}

TEST(ProjEngineRules, FootpointCoefficients) {
  double c1 = 1, c2 = 1, c3 = 1;
  QORtm_footpoint_coefs(0.0, &c1, &c2, &c3);
  EXPECT_EQ(c1, 0.0);
  EXPECT_EQ(c2, 0.0);
  EXPECT_EQ(c3, 0.0);
  // Clarke 1866, Snyder PP 1395 p. 64 (e1 = 0.001697916).
  QORtm_footpoint_coefs(0.00676866, &c1, &c2, &c3);
  EXPECT_NEAR(c1, 1.5 * 0.001697916 - 27.0 / 32 * std::pow(0.001697916, 3), 1e-9);
}

TEST(ProjEngineRules, RobinsonConstantIsOddInLatitude) {
  cs_rec n = make_rec(24, ellipsoid{6371000.0, 0}, 0, 30, 1.0, 0, 0);
  cs_rec s = make_rec(24, ellipsoid{6371000.0, 0}, 0, -30, 1.0, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&n, QOR_CONST_SECONDARY, &st);
  QORcalc_cs_constants(&s, QOR_CONST_SECONDARY, &st);
  EXPECT_NE(QORcs_f64<400>(n), 0.0);
  EXPECT_EQ(QORcs_f64<400>(s), -QORcs_f64<400>(n));
}

TEST(ProjEngineRules, ForwardCopyKeepsHeightsAndLeavesInput) {
  struct fcase {
    const char* source;
    cs_rec rec;
  };
  fcase cases[] = {{"transverse Mercator", make_rec(6, WGS84, 9, 0, 0.9996, 500000, 0)},
                   {"Mercator", make_rec(1, WGS84, 0, 0, 1, 0, 0)},
                   {"New Zealand map grid", make_rec(14, INTL, 173, -41, 1, 0, 0)}};
  for (auto& c : cases) {
    qor_status st = 0;
    QORcalc_cs_constants(&c.rec, QOR_CONST_SECONDARY, &st);
    const point_rec in[] = {{c.rec.lon0 + 0.01, c.rec.lat0 + 0.02, 11.0},
                            {c.rec.lon0 - 0.02, c.rec.lat0 - 0.01, -4.5}};
    point_rec copy[2];
    std::memcpy(copy, in, sizeof in);
    point_rec out[2] = {};
    QORproj_forward(&c.rec, 2, in, out, &st);
    ASSERT_TRUE(qor_ok(st)) << c.source;
    EXPECT_EQ(std::memcmp(copy, in, sizeof in), 0) << c.source;
    EXPECT_EQ(out[0].z, 11.0) << c.source;
    EXPECT_EQ(out[1].z, -4.5) << c.source;
    // In place gives the same plane coordinates.
    QORproj_forward(&c.rec, 2, copy, copy, &st);
    EXPECT_EQ(copy[0].x, out[0].x) << c.source;
    EXPECT_EQ(copy[1].y, out[1].y) << c.source;
  }
}

TEST(ProjEngineRules, ConstantsModes) {
  cs_rec base = make_rec(8, WGS84, 15, 0, 0.9996, 500000, 0);
  base.dgn_matrix[0] = base.dgn_matrix[3] = 42.0;
  base.dgn_matrix_inv[0] = base.dgn_matrix_inv[3] = 1 / 42.0;
  base.dgn_x0 = 5.0;
  base.dgn_y0 = 6.0;
  base.version = 1;
  qor_status st = 0;

  cs_rec sec = base;
  QORcalc_cs_constants(&sec, QOR_CONST_SECONDARY, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(sec.dgn_matrix[0], 42.0);
  EXPECT_EQ(sec.dgn_x0, 5.0);
  EXPECT_EQ(sec.dgn_y0, 6.0);
  EXPECT_EQ(sec.dgn_matrix_frozen, 0);
  EXPECT_EQ(sec.version, 7);

  cs_rec fit = base;
  QORcalc_cs_constants(&fit, QOR_CONST_FITTED, &st);
  EXPECT_EQ(fit.dgn_matrix[0], 42.0);
  EXPECT_EQ(fit.dgn_x0, 5.0);
  EXPECT_EQ(fit.dgn_matrix_frozen, 1);
  // A frozen primary keeps its fitted mapping.
  QORcalc_cs_constants(&fit, QOR_CONST_PRIMARY, &st);
  EXPECT_EQ(fit.dgn_matrix[0], 42.0);
  EXPECT_EQ(fit.dgn_y0, 6.0);

  cs_rec prim = base;
  QORcalc_cs_constants(&prim, QOR_CONST_PRIMARY, &st);
  EXPECT_DOUBLE_EQ(prim.dgn_matrix[0], 1000.0 * 0.9996 * WGS84.a);
  EXPECT_EQ(prim.dgn_x0, 1000.0 * 500000);
  EXPECT_EQ(prim.version, 7);

  QORcalc_cs_constants(&prim, 0, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

TEST(ProjEngineRules, AlgorithmsWithoutRoutinesAreRefused) {
  struct rcase {
    const char* source;
    std::int16_t alg;
  };
  constexpr rcase cases[] = {{"unused code 7", 7}, {"unused code 30", 30}, {"code 0", 0},
                             {"code 50", 50}, {"paper-only 33", 33}};
  for (const auto& c : cases) {
    cs_rec r = make_rec(c.alg, WGS84, 0, 0, 1, 0, 0);
    qor_status st = 0;
    QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << c.source;
    EXPECT_EQ(r.version, 7) << c.source;
    EXPECT_EQ(r.scale_matrix[0], WGS84.a) << c.source;
  }
  for (std::int16_t alg : {7, 17, 18, 34, 48, 50}) {
    cs_rec r = make_rec(alg, WGS84, 0, 0, 1, 0, 0);
    point_rec p{0.1, 0.1, 0}, q{};
    qor_status st = 0;
    QORproj_forward(&r, 1, &p, &q, &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE) << alg;
    QORproj_inverse(&r, 1, &p, &q, &st);
    EXPECT_FALSE(qor_ok(st)) << alg;
  }
}

TEST(ProjEngineRules, ForwardFailureIsReportedNotANumber) {
  // Mercator at the pole: the failure status, never a finite wrong value.
  cs_rec r = make_rec(1, WGS84, 0, 0, 1, 0, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
  point_rec p{0.1, M_PI / 2, 0}, q{};
  QORproj_forward(&r, 1, &p, &q, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
  EXPECT_FALSE(std::isfinite(q.y) && std::fabs(q.y) < 1e6);
}

}  // namespace

namespace {

TEST(ProjEngineRules, ConstantsWithoutALibraryStatusSucceed) {
  // Families whose constants routine has no status, and the systems that
  // compute nothing: the status is that of the sphere model, success here.
  constexpr std::int16_t algs[] = {11, 12, 14, 15, 17, 18, 19, 22, 25, 34};
  for (std::int16_t alg : algs) {
    cs_rec r = make_rec(alg, WGS84, 0, 10, 1, 0, 0);
    set_parallels(r, 20, 40);
    qor_status st = 0;
    QORcalc_cs_constants(&r, QOR_CONST_PRIMARY, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << alg;
  }
}

}  // namespace

TEST(ProjEngineReference, BipolarObliqueConicThroughTheRecord) {
  // PROJ's bipc rows recorded with their commands by tools/refdata/bipocc.sh
  // (sphere of the Gaussian radius of Clarke 1866 at 38.54 deg). PROJ writes
  // a frame turned by the arc's azimuth at the centre (cos, sin at 1080,
  // 1088). The constants routine writes srf = k0 and r is taken before it,
  // so the record reaches its scale radius on the second computation, as
  // records from the projection defaults already do.
  int n = 0;
  for (const std::string& line : cgtest::data_lines(
           std::string(QOR_TEST_SOURCE_DIR) + "/../platform/cg/special/tests/data/bipc.txt")) {
    double R, lon, lat, xs, ys;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf|%lf %lf|%lf %lf", &R, &lon, &lat, &xs, &ys), 5) << line;
    SCOPED_TRACE(line);
    cs_rec r = make_rec(44, WGS84, 0, 0, 1, 0, 0);
    r.spher_model = 4;  // keyed radius
    r.R = R;
    qor_status st = 0;
    for (int pass = 0; pass < 2; ++pass) {
      QORcalc_cs_constants(&r, QOR_CONST_SECONDARY, &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    }
    point_rec p{lon * deg, lat * deg, 12.5}, q{};
    QORllh_to_enh(&r, 1, &p, &q, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    EXPECT_EQ(q.z, 12.5);
    const double c = QORcs_f64<1080>(r), s = QORcs_f64<1088>(r);
    EXPECT_NEAR(-(q.x * c - q.y * s), xs, 1e-3);
    EXPECT_NEAR(-(q.x * s + q.y * c), ys, 1e-3);
    point_rec back{};
    QORenh_to_llh(&r, 1, &q, &back, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    EXPECT_NEAR(back.x, p.x, 1.6e-11);
    EXPECT_NEAR(back.y, p.y, 1.6e-11);
    ++n;
  }
  EXPECT_GE(n, 16);
}
