// Azimuthal equidistant against PROJ (geodesic on the ellipsoid; the
// sphere for the scale factors, which the scale routine computes).
#include "platform/cg/projA/tests/ref_table.h"

namespace {

using namespace projtest;

struct Case {
  const char* source;
  Ellipsoid el;
  double lon0, lat0;
};
constexpr Case kCases[] = {
    {"+proj=aeqd +lat_0=40 +lon_0=-100 +ellps=WGS84", kWGS84, -100, 40},
    {"+proj=aeqd +lat_0=90 +lon_0=0 +ellps=WGS84", kWGS84, 0, 90},
    {"+proj=aeqd +lat_0=-90 +lon_0=20 +ellps=GRS80", kGRS80, 20, -90},
    {"+proj=aeqd +lat_0=40 +lon_0=-100 +R=6371000", {6371000, 0}, -100, 40},
};

Bound bind(const Case& c) {
  Bound b = frame(c.el, c.lon0, c.lat0, 1, 0, 0);
  CGaz_eq_c(b.ecc, b.lat0, &b.c[0], &b.c[1]);
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGaz_eq_f(b.ecc, b.lon0, b.lat0, b.c[0], b.c[1], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGaz_eq_i(b.ecc, b.lon0, b.lat0, b.c[0], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGaz_eq_s(b.lon0, b.lat0, b.srf, n, i, o, s);
  };
  return b;
}

TEST(AzimuthalEquidistant, MatchesReferenceTables) {
  for (const Case& c : kCases) check_table("az_eq.tsv", c.source, c.el, bind(c));
}

TEST(AzimuthalEquidistant, CentreAntipodeAndBound) {
  const Bound b = bind(kCases[0]);
  point_rec pts[] = {{-100 * kDeg, 40 * kDeg, 0}, {80 * kDeg, -40 * kDeg, 0}};
  qor_status st = 0;
  b.fwd(b, 2, pts, pts, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_EQ(pts[0].x, 0.0);
  EXPECT_EQ(pts[0].y, 0.0);
  EXPECT_EQ(pts[1].x, HUGE_VAL);
  point_rec far{3.5, 0, 0};
  b.inv(b, 1, &far, &far, &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);
  EXPECT_EQ(far.x, HUGE_VAL);
  const Bound np = bind(kCases[1]);
  point_rec sp{0, -90 * kDeg, 0};
  np.fwd(np, 1, &sp, &sp, &st);
  EXPECT_EQ(st, CG_E_PROJ_SINGULAR);
}

}  // namespace
