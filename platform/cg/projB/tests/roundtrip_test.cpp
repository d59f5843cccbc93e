// Forward then inverse over a dense grid of each family's domain: every
// point converts (no iteration gives up, no NaN) and comes back within
// 0.1 mm on the ground. Complements the reference tables between their rows.
#include "platform/cg/projB/tests/ref_table.h"

using namespace pbtest;

namespace {

const double e = std::sqrt(0.00669438002290);

struct family {
  const char* source;
  point_fn fwd, inv;
  double lon0, lat0;        // degrees: the grid is centred here
  double lon_span, lat_max; // degrees
  double max_dist = 180;     // degrees from the centre (azimuthal views)
};

void sweep(const family& f) {
  SCOPED_TRACE(f.source);
  double worst = 0;
  for (double dlat = -90; dlat <= 90; dlat += 0.7) {
    const double lat = std::clamp(f.lat0 + dlat, -f.lat_max, f.lat_max);
    for (double dlon = -f.lon_span; dlon <= f.lon_span; dlon += 1.3) {
      point_rec g{(f.lon0 + dlon) * deg, lat * deg, 0}, p, b;
      const double cosc = std::sin(lat * deg) * std::sin(f.lat0 * deg) +
                          std::cos(lat * deg) * std::cos(f.lat0 * deg) * std::cos(dlon * deg);
      if (cosc < std::cos(f.max_dist * deg)) continue;
      qor_status st = 0;
      f.fwd(1, &g, &p, &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st << std::dec << " at " << dlon << ", " << lat;
      f.inv(1, &p, &b, &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st << std::dec << " at " << dlon << ", " << lat;
      const double dl = std::remainder(b.x - g.x, 2 * std::numbers::pi);
      const double err = 6.4e6 * std::hypot(b.y - g.y, dl * std::cos(g.y));
      worst = std::max(worst, err);
      EXPECT_LT(err, 1e-4) << dlon << ", " << lat;
    }
  }
  std::printf("[ round trip %s ] worst %.3g m\n", f.source, worst);
}

TEST(RoundTrip, EveryFamilyAcrossItsDomain) {
  double e2 = 0, m0 = 0, c320 = 0, c328 = 0, b0 = 0, n = 0, G = 0, r0 = 0, f[4], iv[4];
  double o320, o328, o336, o352, s0, c0, k384, k392, k416, k400;
  qor_status st = 0;
  CGsinusoidal_c(e, 0.2, &e2, &m0, &st);
  double bl0 = 50 * deg;
  CGbonne_c(e, &bl0, &e2, &c320, &c328, &st);
  CGconic_c(e, 0.5, 0.3, 1.0, &n, &G, &r0, &b0, &f[0], &f[1], &f[2], &f[3], &iv[0], &iv[1], &iv[2],
            &iv[3], &st);
  CGortho_c(e, 0.5, 0.7, &o320, &o328, &o336, &o352, &st);
  CGgnomon_c(0.7, &s0, &c0, &st);
  const double az = 0.9;
  CGrso_c(e, 2.0, 0.3, az, &k384, &k392, &k416, &k400, &st);
  const double l0 = 0.5;
  const family fams[] = {
      {"equirectangular", [](auto c, auto i, auto o, auto s) { CGcyl_eqr_f(0.5, 0.1, 0.8, c, i, o, s); },
       [](auto c, auto i, auto o, auto s) { CGcyl_eqr_i(0.5, 0.1, 0.8, c, i, o, s); }, 28.6, 0, 179, 90},
      {"Miller", [](auto c, auto i, auto o, auto s) { CGmiller_cyl_f(0.5, 0, c, i, o, s); },
       [](auto c, auto i, auto o, auto s) { CGmiller_cyl_i(0.5, 0, c, i, o, s); }, 28.6, 0, 179, 90},
      {"Van der Grinten", [](auto c, auto i, auto o, auto s) { CGvdg_f(0.5, 0, c, i, o, s); },
       [](auto c, auto i, auto o, auto s) { CGvdg_i(0.5, 0, c, i, o, s); }, 28.6, 0, 179, 89.5},
      {"Mollweide", [](auto c, auto i, auto o, auto s) { CGmollweide_f(0.5, 0, c, i, o, s); },
       [](auto c, auto i, auto o, auto s) { CGmollweide_i(0.5, 0, c, i, o, s); }, 28.6, 0, 179, 89.9},
      {"Eckert IV", [](auto c, auto i, auto o, auto s) { CGeckertIV_f(0.5, 0, c, i, o, s); },
       [](auto c, auto i, auto o, auto s) { CGeckertIV_i(0.5, 0, c, i, o, s); }, 28.6, 0, 179, 89.9},
      {"sinusoidal", [&](auto c, auto i, auto o, auto s) { CGsinusoidal_f(l0, 0.2, e, e2, m0, c, i, o, s); },
       [&](auto c, auto i, auto o, auto s) { CGsinusoidal_i(l0, 0.2, e, e2, m0, c, i, o, s); }, 28.6, 0,
       179, 89.9},
      {"Bonne", [&](auto c, auto i, auto o, auto s) { CGbonne_f(l0, bl0, e, e2, c320, c328, c, i, o, s); },
       [&](auto c, auto i, auto o, auto s) { CGbonne_i(l0, bl0, e, e2, c320, c328, c, i, o, s); }, 28.6,
       0, 179, 89.9},
      {"equidistant conic",
       [&](auto c, auto i, auto o, auto s) { CGconic_f(l0, n, G, r0, b0, f[0], f[1], f[2], f[3], c, i, o, s); },
       [&](auto c, auto i, auto o, auto s) {
         CGconic_i(l0, n, G, r0, b0, iv[0], iv[1], iv[2], iv[3], c, i, o, s);
       },
       28.6, 0, 179, 89.9},
      {"orthographic",
       [&](auto c, auto i, auto o, auto s) { CGortho_f(1, e, l0, 0.7, o320, o328, o336, &o352, c, i, o, s); },
       [&](auto c, auto i, auto o, auto s) { CGortho_i(1, e, l0, 0.7, o320, o328, o336, &o352, c, i, o, s); },
       28.6, 40.1, 60, 89.9, 85},
      {"gnomonic", [&](auto c, auto i, auto o, auto s) { CGgnomon_f(l0, 0.7, s0, c0, c, i, o, s); },
       [&](auto c, auto i, auto o, auto s) { CGgnomon_i(l0, 0.7, s0, c0, c, i, o, s); }, 28.6, 40.1, 60,
       89.9, 80},
      {"RSO", [&](auto c, auto i, auto o, auto s) { CGrso_f(k400, az, k384, k392, k416, e, c, i, o, s); },
       [&](auto c, auto i, auto o, auto s) { CGrso_i(k400, az, k384, k392, k416, e, c, i, o, s); }, 114.6,
       17.2, 25, 45},
  };
  for (const auto& fam : fams) sweep(fam);
}

}  // namespace
