// The work of proj_a_bench done by PROJ's proj_trans_generic, for the
// comparison in docs/PERFORMANCE.md: the same 1,000,000 points, the same
// projections, geographic radians in and metres out (and back), one thread.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <vector>

#include "platform/cg/projA/bench/bench_points.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

struct Pipe {
  PJ_CONTEXT* ctx;
  PJ* pj;
  explicit Pipe(const char* def) : ctx(proj_context_create()), pj(proj_create(ctx, def)) {}
  ~Pipe() {
    proj_destroy(pj);
    proj_context_destroy(ctx);
  }
};

void run(benchmark::State& state, const char* def, const std::vector<bench_ll>& ll, bool inverse) {
  Pipe p(def);
  if (p.pj == nullptr) {
    state.SkipWithError("proj_create failed");
    return;
  }
  std::vector<double> x(ll.size()), y(ll.size());
  for (std::size_t i = 0; i < ll.size(); ++i) {
    x[i] = ll[i].lon_deg * kDeg;
    y[i] = ll[i].lat_deg * kDeg;
  }
  if (inverse) {
    proj_trans_generic(p.pj, PJ_FWD, x.data(), sizeof(double), x.size(), y.data(), sizeof(double),
                       y.size(), nullptr, 0, 0, nullptr, 0, 0);
  }
  std::vector<double> wx(x.size()), wy(y.size());
  for (auto _ : state) {
    state.PauseTiming();
    wx = x;
    wy = y;
    state.ResumeTiming();
    proj_trans_generic(p.pj, inverse ? PJ_INV : PJ_FWD, wx.data(), sizeof(double), wx.size(),
                       wy.data(), sizeof(double), wy.size(), nullptr, 0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(wx.data());
  }
  state.SetItemsProcessed(state.iterations() * x.size());
}

constexpr const char* kUtm = "+proj=utm +zone=31 +ellps=WGS84";
constexpr const char* kLcc = "+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=GRS80";

void BM_proj_utm_forward(benchmark::State& s) { run(s, kUtm, bench_points(0, 6, 0, 84), false); }
void BM_proj_utm_inverse(benchmark::State& s) { run(s, kUtm, bench_points(0, 6, 0, 84), true); }
void BM_proj_lcc_forward(benchmark::State& s) { run(s, kLcc, bench_points(-125, -67, 24, 50), false); }
void BM_proj_lcc_inverse(benchmark::State& s) { run(s, kLcc, bench_points(-125, -67, 24, 50), true); }
BENCHMARK(BM_proj_utm_forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_proj_utm_inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_proj_lcc_forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_proj_lcc_inverse)->Unit(benchmark::kMillisecond);

}  // namespace
