// Geographic to projected metres and back through QORllh_to_enh and
// QORenh_to_llh on 1,000,000 points, in place, single thread: the
// dispatcher's cost over the library's point routines (see
// docs/PERFORMANCE.md for the library's own figures on the same points).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/bench/bench_records.h"
#include "engine/proj_engine.h"
#include "engine/transform.h"
#include "platform/cg/projA/bench/bench_points.h"

namespace {

// Measures how fast large point sets pass through the projection calls and the whole design
// transformation, in both directions. Each benchmark pairs a record from utm31 or lcc with a point
// set inside that projection's area and hands both to a run function. The run functions share one
// pattern: prepare the input outside the timing, restore the work buffer while the clock is
// paused, then time one in-place call over the full set. Angles are in radians from geographic()
// onwards.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Central meridian 3 degrees, scale 0.9996 and false easting 500000 are the standard values of UTM
// zone 31.
cs_rec utm31() { return bench_record(8, 6378137.0, 1 / 298.257223563, 3, 0, 0.9996, 500000); }
// The last two values are the standard parallels, 33 and 45 degrees; the origin lies at -96, 23.
cs_rec lcc() { return bench_record(2, 6378137.0, 1 / 298.257222101, -96, 23, 1.0, 0, 33, 45); }

std::vector<point_rec> geographic(double lon_min, double lon_max, double lat_min, double lat_max) {
  std::vector<point_rec> g;
  for (const auto& p : bench_points(lon_min, lon_max, lat_min, lat_max))
    g.push_back(point_rec{p.lon_deg * kDeg, p.lat_deg * kDeg, 0.0});
  return g;
}

// The record is taken by value, so each run works on its own copy.
void run_forward(benchmark::State& state, cs_rec rec, const std::vector<point_rec>& g) {
  std::vector<point_rec> work(g.size());
  for (auto _ : state) {
    state.PauseTiming();
    // The call overwrites its input, so without this copy the second iteration would project
    // metres as if they were radians. The pause keeps the copy out of the measured time.
    std::memcpy(work.data(), g.data(), g.size() * sizeof(point_rec));
    state.ResumeTiming();
    qor_status st = 0;
    QORllh_to_enh(&rec, static_cast<std::int32_t>(work.size()), work.data(), work.data(), &st);
    if (!qor_ok(st)) state.SkipWithError("forward failed");
    // This makes the results count as used, so the compiler cannot drop the work.
    benchmark::DoNotOptimize(work.data());
  }
  // Each iteration handles the whole set, so the reported rate is in points per second.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.size()));
}

void run_inverse(benchmark::State& state, cs_rec rec, const std::vector<point_rec>& g) {
  std::vector<point_rec> enh(g.size()), work(g.size());
  qor_status st = 0;
  // The projected points are made once, before the loop, and enh stays unchanged as the source for
  // each iteration.
  QORllh_to_enh(&rec, static_cast<std::int32_t>(g.size()), g.data(), enh.data(), &st);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), enh.data(), enh.size() * sizeof(point_rec));
    state.ResumeTiming();
    QORenh_to_llh(&rec, static_cast<std::int32_t>(work.size()), work.data(), work.data(), &st);
    if (!qor_ok(st)) state.SkipWithError("inverse failed");
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.size()));
}

// The whole chain of a coordinate key-in: geographic to design of the
// primary (forward projection, scaling, design mapping) and back.
void run_chain(benchmark::State& state, cs_rec rec, const std::vector<point_rec>& g,
               bool to_design) {
  // The design points are computed for both directions but serve as input only when to_design is
  // false.
  std::vector<point_rec> dgn(g.size()), work(g.size());
  qor_status st = 0;
  QORtransform_points(&rec, nullptr, nullptr, static_cast<std::int32_t>(g.size()),
                      QOR_SEL_GEOGRAPHIC, g.data(), QOR_SEL_DESIGN, dgn.data(), &st);
  // A reference, so choosing the source copies no points.
  const std::vector<point_rec>& src = to_design ? g : dgn;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), src.data(), src.size() * sizeof(point_rec));
    state.ResumeTiming();
    // Source and target selectors swap with to_design, so one loop measures either direction.
    QORtransform_points(&rec, nullptr, nullptr, static_cast<std::int32_t>(work.size()),
                        to_design ? QOR_SEL_GEOGRAPHIC : QOR_SEL_DESIGN, work.data(),
                        to_design ? QOR_SEL_DESIGN : QOR_SEL_GEOGRAPHIC, work.data(), &st);
    if (!qor_ok(st)) state.SkipWithError("chain failed");
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.size()));
}

const std::vector<point_rec>& utm_points() {
  // Built on the first call and then shared by the UTM benchmarks. The call is an argument of the
  // run function, so this work is finished before timing starts. Longitudes 0 to 6 lie evenly
  // around the zone's meridian of 3.
  static const auto g = geographic(0, 6, 0, 84);
  return g;
}
const std::vector<point_rec>& lcc_points() {
  // Longitudes -125 to -67 lie on both sides of the central meridian -96 used by lcc().
  static const auto g = geographic(-125, -67, 24, 50);
  return g;
}

void BM_engine_utm_forward(benchmark::State& s) { run_forward(s, utm31(), utm_points()); }
void BM_engine_utm_inverse(benchmark::State& s) { run_inverse(s, utm31(), utm_points()); }
void BM_engine_lcc_forward(benchmark::State& s) { run_forward(s, lcc(), lcc_points()); }
void BM_engine_lcc_inverse(benchmark::State& s) { run_inverse(s, lcc(), lcc_points()); }

void BM_chain_utm_to_design(benchmark::State& s) { run_chain(s, utm31(), utm_points(), true); }
void BM_chain_utm_from_design(benchmark::State& s) { run_chain(s, utm31(), utm_points(), false); }

// One iteration covers the whole point set, so milliseconds give readable figures.
BENCHMARK(BM_engine_utm_forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_engine_utm_inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_engine_lcc_forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_engine_lcc_inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chain_utm_to_design)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chain_utm_from_design)->Unit(benchmark::kMillisecond);

}  // namespace
