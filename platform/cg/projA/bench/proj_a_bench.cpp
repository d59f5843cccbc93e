// Geographic -> plane and plane -> geographic on 1,000,000 points, single
// thread: transverse Mercator as UTM zone 31 on WGS84, and a Lambert
// conformal conic with two parallels (33, 45; origin 23 N 96 W) on GRS80.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/cg/cg_proj_a.h"
#include "platform/cg/projA/bench/bench_points.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;
constexpr double kEccWGS84 = 0.0818191908426214947;
constexpr double kEccGRS80 = 0.0818191910428158;

std::vector<point_rec> to_rad(const std::vector<bench_ll>& ll) {
  std::vector<point_rec> v(ll.size());
  for (std::size_t i = 0; i < ll.size(); ++i) v[i] = {ll[i].lon_deg * kDeg, ll[i].lat_deg * kDeg, 0};
  return v;
}

struct Utm {
  double lon0 = 3 * kDeg, c[6]{}, s[3]{};
  Utm() {
    qor_status st;
    CGt_merc_c(kEccWGS84, lon0, 0, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &s[0], &s[1], &s[2],
               &st);
  }
};

void BM_utm_forward(benchmark::State& state) {
  const Utm u;
  const std::vector<point_rec> in = to_rad(bench_points(0, 6, 0, 84));
  std::vector<point_rec> out(in.size());
  for (auto _ : state) {
    qor_status st;
    CGt_merc_f(kEccWGS84, u.lon0, u.c[0], u.c[1], u.c[2], u.c[3], u.c[4], u.c[5],
               static_cast<std::int32_t>(in.size()), in.data(), out.data(), &st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_utm_forward)->Unit(benchmark::kMillisecond);

void BM_utm_inverse(benchmark::State& state) {
  const Utm u;
  std::vector<point_rec> plane = to_rad(bench_points(0, 6, 0, 84));
  qor_status st;
  CGt_merc_f(kEccWGS84, u.lon0, u.c[0], u.c[1], u.c[2], u.c[3], u.c[4], u.c[5],
             static_cast<std::int32_t>(plane.size()), plane.data(), plane.data(), &st);
  std::vector<point_rec> out(plane.size());
  for (auto _ : state) {
    CGt_merc_i(kEccWGS84, u.lon0, 0, u.c[0], u.c[5], 0, 0, 0,
               static_cast<std::int32_t>(plane.size()), plane.data(), out.data(), &st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * plane.size());
}
BENCHMARK(BM_utm_inverse)->Unit(benchmark::kMillisecond);

struct Lcc {
  double lon0 = -96 * kDeg, lat0 = 23 * kDeg, F = 0, n = 0, rho0 = 0;
  Lcc() {
    qor_status st;
    double scratch;
    CGlam_c(kEccGRS80, lon0, lat0, 33 * kDeg, 45 * kDeg, &F, &n, &scratch, &st);
    rho0 = scratch;
  }
};

void BM_lcc_forward(benchmark::State& state) {
  const Lcc l;
  const std::vector<point_rec> in = to_rad(bench_points(-125, -67, 24, 50));
  std::vector<point_rec> out(in.size());
  for (auto _ : state) {
    qor_status st;
    CGlam_f(kEccGRS80, l.lon0, l.F, l.n, l.rho0, static_cast<std::int32_t>(in.size()), in.data(),
            out.data(), &st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_lcc_forward)->Unit(benchmark::kMillisecond);

void BM_lcc_inverse(benchmark::State& state) {
  const Lcc l;
  std::vector<point_rec> plane = to_rad(bench_points(-125, -67, 24, 50));
  qor_status st;
  CGlam_f(kEccGRS80, l.lon0, l.F, l.n, l.rho0, static_cast<std::int32_t>(plane.size()),
          plane.data(), plane.data(), &st);
  std::vector<point_rec> out(plane.size());
  for (auto _ : state) {
    CGlam_i(kEccGRS80, l.lon0, l.F, l.n, l.rho0, static_cast<std::int32_t>(plane.size()),
            plane.data(), out.data(), &st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * plane.size());
}
BENCHMARK(BM_lcc_inverse)->Unit(benchmark::kMillisecond);

}  // namespace
