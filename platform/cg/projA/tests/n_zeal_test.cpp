// New Zealand map grid against PROJ. The engine divides the library's plane
// coordinates by 0.7558038420787426 and multiplies its scale radius by the
// same factor, so here E = E0 + a x, N = N0 + a y.
#include "platform/cg/projA/tests/ref_table.h"

namespace {

using namespace projtest;

constexpr const char* kSource =
    "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl";

Bound bind() {
  Bound b = frame(kIntl, 173, -41, 1, 2510000, 6023150);
  qor_status st = 0;
  CGn_zeal_c(b.ecc, b.lat0, &b.c[0], &st);
  EXPECT_TRUE(qor_ok(st));
  b.fwd = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGn_zeal_f(b.ecc, b.lon0, b.lat0, b.c[0], n, i, o, s);
  };
  b.inv = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGn_zeal_i(b.ecc, b.lon0, b.lat0, b.c[0], n, i, o, s);
  };
  b.scl = [](const Bound& b, std::int32_t n, const point_rec* i, point_rec* o, qor_status* s) {
    CGn_zeal_s(b.ecc, b.lon0, b.lat0, b.c[0], b.srf, n, i, o, s);
  };
  return b;
}

TEST(NewZealandMapGrid, MatchesReferenceTable) { check_table("n_zeal.tsv", kSource, kIntl, bind()); }

TEST(NewZealandMapGrid, RefusesPointsFarFromNewZealand) {
  const Bound b = bind();
  point_rec p[] = {{100 * kDeg, -41 * kDeg, 0}, {173 * kDeg, -41 * kDeg, 0}};
  qor_status st = 0;
  b.fwd(b, 2, p, p, &st);
  EXPECT_EQ(st, CG_E_PROJ_DOMAIN);
  EXPECT_EQ(p[0].x, HUGE_VAL);
  EXPECT_EQ(p[1].x, 0.0);
  EXPECT_EQ(p[1].y, 0.0);
}

}  // namespace
