// Stereographic (oblique, equatorial, polar with UPS and with a latitude of
// true scale) against PROJ and Snyder's worked examples.
#include "platform/cg/projA/tests/ref_table.h"

namespace {

using namespace projtest;

struct StereoCase {
  const char* source;
  Ellipsoid el;
  double lon0, lat0, srf, lat_ts, fe, fn;  // lat_ts used when srf is 0
};
constexpr StereoCase kCases[] = {
    {"+proj=stere +lat_0=40 +lon_0=-100 +k=0.9999 +ellps=clrk66", kClarke66, -100, 40, 0.9999, 0,
     0, 0},
    {"+proj=stere +lat_0=-35 +lon_0=145 +k=1 +ellps=GRS80", kGRS80, 145, -35, 1, 0, 0, 0},
    {"+proj=stere +lat_0=0 +lon_0=10 +k=1 +ellps=WGS84", kWGS84, 10, 0, 1, 0, 0, 0},
    {"+proj=stere +lat_0=90 +lat_ts=90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84",
     kWGS84, 0, 90, 0.994, 0, 2000000, 2000000},
    {"+proj=stere +lat_0=-90 +lat_ts=-90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 "
     "+ellps=WGS84",
     kWGS84, 0, -90, 0.994, 0, 2000000, 2000000},
    {"+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=-100 +ellps=intl", kIntl, -100, -90, 0, -71, 0, 0},
};

Bound bind_stereo(const StereoCase& c) {
  Bound b = frame(c.el, c.lon0, c.lat0, c.srf, c.fe, c.fn);
  qor_status st = 0;
  CGstereo_c(b.ecc, b.lat0, &b.c[0], &b.c[1], &b.c[2], &st);
  EXPECT_TRUE(qor_ok(st));
  if (c.srf == 0) {  // the scale factor from the latitude of true scale
    CGstereo_latTs(b.ecc, b.lon0, b.lat0, b.c[0], b.c[1], b.c[2], c.lat_ts * kDeg, &b.srf, &st);
    EXPECT_TRUE(qor_ok(st));
    b.r = b.srf * c.el.a;
  }
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGstereo_f(b.ecc, b.lon0, b.lat0, b.c[0], b.c[1], b.c[2], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGstereo_i(b.ecc, b.lon0, b.lat0, b.c[0], b.c[1], b.c[2], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGstereo_s(b.ecc, b.srf, b.lon0, b.lat0, b.c[0], b.c[1], b.c[2], n, i, o, s);
  };
  return b;
}

TEST(Stereographic, MatchesReferenceTables) {
  for (const StereoCase& c : kCases) check_table("stereo.tsv", c.source, c.el, bind_stereo(c));
}

// Snyder (1987) PP 1395, Appendix A, stereographic, ellipsoid.
// Oblique: Clarke 1866, centre 40 N 100 W, k0 0.9999; (30 N, 90 W) ->
// x 971630.8 m, y -1063049.3 m. Polar: International, true scale at 71 S,
// lon0 100 W; (75 S, 150 E) -> x -1540033.6 m, y -560526.4 m, k 0.9896255.
TEST(Stereographic, SnyderWorkedExamples) {
  qor_status st = 0;
  const Bound ob = bind_stereo(kCases[0]);
  point_rec g{-90 * kDeg, 30 * kDeg, 0}, p{};
  ob.fwd(ob, 1, &g, &p, &st);
  EXPECT_NEAR(ob.r * p.x, 971630.8, 0.1);
  EXPECT_NEAR(ob.r * p.y, -1063049.3, 0.1);
  const Bound pb = bind_stereo(kCases[5]);
  point_rec g2{150 * kDeg, -75 * kDeg, 0}, p2{}, k{};
  pb.fwd(pb, 1, &g2, &p2, &st);
  EXPECT_NEAR(pb.r * p2.x, -1540033.6, 0.1);
  EXPECT_NEAR(pb.r * p2.y, -560526.4, 0.1);
  pb.scl(pb, 1, &g2, &k, &st);
  EXPECT_NEAR(k.x, 0.9896255, 1e-7);  // published to seven decimals
}

TEST(Stereographic, TrueScaleRelationsRoundTrip) {
  const Bound pb = bind_stereo(kCases[5]);
  double lat = 0;
  qor_status st = 0;
  CGstereo_sTlat(pb.ecc, pb.lon0, pb.lat0, pb.c[0], pb.c[1], pb.c[2], pb.srf, &lat, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(lat, -71 * kDeg, 1e-12);
  // the scale at the latitude of true scale is 1
  point_rec g{0, -71 * kDeg, 0};
  pb.scl(pb, 1, &g, &g, &st);
  EXPECT_NEAR(g.x, 1.0, 1e-13);
  // UPS: srf 0.994 has its true scale near 81.1 deg
  const Bound ups = bind_stereo(kCases[3]);
  CGstereo_sTlat(ups.ecc, 0, ups.lat0, ups.c[0], ups.c[1], ups.c[2], 0.994, &lat, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(lat / kDeg, 81.1145, 1e-3);
  // a scale factor above 1 has no latitude of true scale
  CGstereo_sTlat(ups.ecc, 0, ups.lat0, ups.c[0], ups.c[1], ups.c[2], 1.2, &lat, &st);
  EXPECT_EQ(st, CG_E_PROJ_PARAMS);
  // oblique: the radius of the standard circle
  const Bound ob = bind_stereo(kCases[0]);
  double k0 = 0;
  CGstereo_latTs(ob.ecc, ob.lon0, ob.lat0, ob.c[0], ob.c[1], ob.c[2], 10 * kDeg, &k0, &st);
  ASSERT_TRUE(qor_ok(st));
  CGstereo_sTlat(ob.ecc, ob.lon0, ob.lat0, ob.c[0], ob.c[1], ob.c[2], k0, &lat, &st);
  EXPECT_NEAR(lat, 10 * kDeg, 1e-12);
  // a standard circle beyond 90 degrees from the centre is no radius
  CGstereo_sTlat(ob.ecc, ob.lon0, ob.lat0, ob.c[0], ob.c[1], ob.c[2], 0.5, &lat, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_NEAR(lat, 90 * kDeg, 1e-15);
  CGstereo_sTlat(ob.ecc, ob.lon0, ob.lat0, ob.c[0], ob.c[1], ob.c[2], 0.4915, &lat, &st);
  EXPECT_EQ(st, CG_E_PROJ_PARAMS);
}

TEST(Stereographic, AntipodeAndOppositePoleAreSingular) {
  const Bound ob = bind_stereo(kCases[0]);
  point_rec pts[] = {{80 * kDeg, -40 * kDeg, 0}, {-100 * kDeg, 40 * kDeg, 0}};
  qor_status st = 0;
  ob.fwd(ob, 2, pts, pts, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
  EXPECT_EQ(pts[0].x, HUGE_VAL);
  EXPECT_EQ(pts[1].x, 0.0);
  const Bound ups = bind_stereo(kCases[3]);
  point_rec s{0, -90 * kDeg, 0}, n{0.3, 90 * kDeg, 0};
  ups.fwd(ups, 1, &s, &s, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
  EXPECT_EQ(s.y, HUGE_VAL);
  ups.scl(ups, 1, &n, &n, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(n.x, 0.994);
}

}  // namespace
