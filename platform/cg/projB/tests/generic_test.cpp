// The iterative inverse and the numerical Jacobian, driven by forward
// projections of the library as the program's callback would be, against
// PROJ's tables.
#include "platform/cg/projB/tests/ref_table.h"

using namespace pbtest;

namespace {

constexpr double R = 6371000;
constexpr double a_grs80 = 6378137;
const double e_grs80 = std::sqrt((1 / 298.257222101) * (2 - 1 / 298.257222101));

// What the program's record carries for these callbacks.
struct fake_rec {
  double lon0, r, false_east, false_north, e2;
};
cs_rec* as_rec(fake_rec& f) { return reinterpret_cast<cs_rec*>(&f); }
const fake_rec& of(cs_rec* r) { return *reinterpret_cast<const fake_rec*>(r); }

// Plane coordinates, as QORproj_forward gives them.
extern "C" void moll_plane(cs_rec* rec, std::int32_t n, const point_rec* in, point_rec* out,
                           qor_status* st) {
  CGmollweide_f(of(rec).lon0, 0.0, n, in, out, st);
}
extern "C" void eck4_plane(cs_rec* rec, std::int32_t n, const point_rec* in, point_rec* out,
                           qor_status* st) {
  CGeckertIV_f(of(rec).lon0, 0.0, n, in, out, st);
}
extern "C" void refuse_all(cs_rec*, std::int32_t n, const point_rec*, point_rec* out,
                           qor_status* st) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = {HUGE_VAL, HUGE_VAL, 0};
  *st = CG_E_BAD_PROJ_PARAM;
}
// Projected metres with z carried, as QORllh_to_enh gives them.
template <void (*plane)(cs_rec*, std::int32_t, const point_rec*, point_rec*, qor_status*)>
void to_enh(cs_rec* rec, std::int32_t n, const point_rec* in, point_rec* out, qor_status* st) {
  plane(rec, n, in, out, st);
  for (std::int32_t i = 0; i < n; ++i) {
    out[i].x = of(rec).false_east + of(rec).r * out[i].x;
    out[i].y = of(rec).false_north + of(rec).r * out[i].y;
    out[i].z = in[i].z;
  }
}
extern "C" void sinu_enh(cs_rec* rec, std::int32_t n, const point_rec* in, point_rec* out,
                         qor_status* st) {
  CGsinusoidal_f(of(rec).lon0, 0, std::sqrt(of(rec).e2), of(rec).e2, 0.0, n, in, out, st);
  for (std::int32_t i = 0; i < n; ++i) {
    out[i].x = of(rec).false_east + of(rec).r * out[i].x;
    out[i].y = of(rec).false_north + of(rec).r * out[i].y;
    out[i].z = in[i].z;
  }
}

TEST(GenericInverse, InvertsForwardCallbacksToTheReference) {
  struct c {
    const char* file;
    const char* source;
    cg_point_fn fwd;
    double lon0;
  };
  const c cases[] = {{"mollweide.tsv", "greenwich", moll_plane, 0},
                     {"mollweide.tsv", "lon0_m70", moll_plane, -70},
                     {"eckert_iv.tsv", "greenwich", eck4_plane, 0},
                     {"eckert_iv.tsv", "lon0_m70", eck4_plane, -70}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.source);
    fake_rec rec{k.lon0 * deg, R, 0, 0, 0};
    const point_rec start{k.lon0 * deg, 0, 0};
    check_against(
        k.file, k.source, R,
        [&](auto n, auto i, auto o, auto s) { k.fwd(as_rec(rec), n, i, o, s); },
        [&](auto n, auto i, auto o, auto s) { CGgeneric_i(k.fwd, as_rec(rec), start, n, i, o, s); },
        nullptr);
  }
}

TEST(GenericInverse, ForwardThatRefusesEverythingDoesNotConverge) {
  fake_rec rec{0, R, 0, 0, 0};
  point_rec in[2] = {{0.1, 0.2, 5}, {0, 0, 5}}, out[2] = {{0, 0, 5}, {0, 0, 5}};
  qor_status st = 0;
  CGgeneric_i(refuse_all, as_rec(rec), point_rec{0, 0, 0}, 2, in, out, &st);
  EXPECT_EQ(st, CG_E_NO_CONVERGENCE);
  EXPECT_EQ(out[0].x, HUGE_VAL);
  EXPECT_EQ(out[1].y, HUGE_VAL);
  EXPECT_EQ(out[1].z, 5);  // z is the caller's

  // A plane point off the map has no geographic point either.
  point_rec off{3.0, 1.3, 0}, o;
  CGgeneric_i(moll_plane, as_rec(rec), point_rec{0, 0, 0}, 1, &off, &o, &st);
  EXPECT_EQ(st, CG_E_NO_CONVERGENCE);
  EXPECT_EQ(o.x, HUGE_VAL);
}

// The scale-factor readout's route: the Jacobian of geographic to projected
// metres with the steps 1.5e-5, 1.5e-5, 100, then the scales against the
// ellipsoid (here the sphere R, or GRS80 for the sinusoidal).
TEST(Jacobian, ScalesMatchTheReference) {
  struct c {
    const char* file;
    const char* source;
    cg_point_fn enh;
    double lon0, a, e2;
  };
  const c cases[] = {
      {"mollweide.tsv", "lon0_m70", to_enh<moll_plane>, -70, R, 0},
      {"eckert_iv.tsv", "greenwich", to_enh<eck4_plane>, 0, R, 0},
      {"sinusoidal.tsv", "grs80_m90", sinu_enh, -90, a_grs80, e_grs80 * e_grs80},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.source);
    fake_rec rec{k.lon0 * deg, k.a, 500000, -100000, k.e2};
    const auto rows = load_rows(k.file, k.source);
    double worst = 0;
    int checked = 0;
    for (const auto& row : rows) {
      if (!row.has_scale) continue;
      SCOPED_TRACE(row.command);
      point_rec g{row.lon * deg, row.lat * deg, 250.0};
      double jac[9];
      qor_status st = 0;
      CGget_jacobian(k.enh, as_rec(rec), 1.5e-05, 1.5e-05, 100.0, 1, &g, jac, &st);
      ASSERT_TRUE(qor_ok(st));
      EXPECT_NEAR(jac[8], 1.0, 1e-12);  // z carried
      point_rec sc;
      CGJ_to_scales(k.a, std::sqrt(k.e2), 1, &g, jac, &sc, &st);
      ASSERT_TRUE(qor_ok(st));
      const double d = std::max({rel(sc.x, row.k), rel(sc.y, row.h), rel(sc.z, row.s)});
      worst = std::max(worst, d);
      ++checked;
      EXPECT_LT(d, 1e-9) << "k " << sc.x << " h " << sc.y << " s " << sc.z;
    }
    EXPECT_GT(checked, 0);
    std::printf("[ jacobian %s/%s ] worst scale %.3g\n", k.file, k.source, worst);
  }
}

TEST(Jacobian, PolesAndRefusedNeighbours) {
  fake_rec rec{0, R, 0, 0, 0};
  // At a pole the parallel scale is undefined (the Jacobian itself is taken
  // one-sided and is finite).
  point_rec pole{0.3, std::numbers::pi / 2, 0};
  double jac[9];
  qor_status st = 0;
  CGget_jacobian(to_enh<moll_plane>, as_rec(rec), 1.5e-05, 1.5e-05, 100.0, 1, &pole, jac, &st);
  ASSERT_TRUE(qor_ok(st));
  point_rec sc;
  CGJ_to_scales(R, 0, 1, &pole, jac, &sc, &st);
  EXPECT_EQ(st, CG_E_SCALE_UNDEFINED);
  EXPECT_EQ(sc.x, HUGE_VAL);
  // A function that refuses the point: the Jacobian fails, and so do the scales.
  point_rec p{0.1, 0.1, 0};
  CGget_jacobian(refuse_all, as_rec(rec), 1.5e-05, 1.5e-05, 100.0, 1, &p, jac, &st);
  EXPECT_EQ(st, CG_E_CALLBACK_FAILED);
  EXPECT_EQ(jac[0], HUGE_VAL);
  CGJ_to_scales(R, 0, 1, &p, jac, &sc, &st);
  EXPECT_FALSE(qor_ok(st));
  EXPECT_EQ(sc.z, HUGE_VAL);
}

}  // namespace
