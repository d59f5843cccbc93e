// The engine's point routines and PROJ's on the same points in one process:
// every work item runs ours and PROJ's as two benchmarks, the repetitions of
// all benchmarks interleaved in random order, and the summary prints for
// each work item the fastest repetition of either side and their ratio
// (PROJ's time over ours). docs/PERFORMANCE.md reports these ratios.
//
//   qor_engine_vs_libproj [--benchmark_repetitions=N] [google benchmark flags]
//
// The defaults are 9 repetitions, interleaved, with at least 0.2 s each.
// Before timing, each item compares the two sides' results on its points
// and the summary prints the largest difference, so that both do the same
// work.
#include <benchmark/benchmark.h>
#include <geodesic.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/bench/bench_records.h"
#include "engine/proj_engine.h"
#include "engine/transform.h"
#include "model/dt_rec.h"
#include "platform/cg/cg_datum.h"
#include "platform/cg/cg_geod.h"
#include "platform/cg/projA/bench/bench_points.h"

namespace {

// Radians per degree. The longitude and latitude arrays made by geographic() are in radians, which
// is what PROJ's utm, lcc and cart operations take and return through proj_trans_generic. The
// geodesic item keeps degrees in its input, and there our side applies this factor inside the
// timed loop.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kArcsec = kDeg / 3600.0;

struct ellipsoid {
  // Semi-major axis in metres and inverse flattening; users that need the flattening itself pass 1
  // / rf, for WGS 84 1 / 298.257223563 = 0.0033528.
  double a, rf;
};
constexpr ellipsoid kWgs84{6378137.0, 298.257223563};
constexpr ellipsoid kGrs80{6378137.0, 298.257222101};
constexpr ellipsoid kAiry{6377563.396, 299.3249646};

// Longitudes, latitudes and the two standard parallels are given in degrees and the false easting
// in metres; stp1 and stp2 stay 0 except for the Lambert record.
cs_rec make(std::int16_t alg, ellipsoid el, double lon0, double lat0, double srf, double fe,
            double stp1 = 0, double stp2 = 0) {
  return bench_record(alg, el.a, 1 / el.rf, lon0, lat0, srf, fe, stp1, stp2);
}

// OSGB36 to WGS 84, position vector (EPSG transformation 1314).
constexpr double kTx = 446.448, kTy = -125.157, kTz = 542.060;
// Rotations in arc seconds and the scale difference in parts per million. World::chain repeats
// these seven numbers as text, so a change here must be made there too, or the two sides no longer
// do the same transformation.
constexpr double kRx = 0.1502, kRy = 0.2470, kRz = 0.8421, kPpm = -20.4894;

dt_rec osgb36_to_wgs84() {
  dt_rec d;
  // Clears the fields that are not set below, among them use_dir, which the work items set before
  // each use.
  std::memset(static_cast<void*>(&d), 0, sizeof d);
  d.model = DT_BURSA_WOLF;
  d.space = DT_SPACE_GEOCENTRIC;
  auto& bw = d.prm.bw;
  // The record holds radians: 0.1502 arc seconds become about 7.28e-7.
  bw.omega_x = kRx * kArcsec;
  bw.omega_y = kRy * kArcsec;
  bw.omega_z = kRz * kArcsec;
  bw.delta_x = kTx;
  bw.delta_y = kTy;
  bw.delta_z = kTz;
  bw.scale_diff = kPpm * 1e-6;
  // QORapply_dt hands the matrix bw.rot to the library and not the three angles, so the matrix has
  // to be derived once the angles are set.
  CGcalc_matrix(bw.omega_x, bw.omega_y, bw.omega_z, bw.rot);
  return d;
}

std::vector<point_rec> geographic(const std::vector<bench_ll>& ll, double h_max = 0) {
  std::vector<point_rec> g(ll.size());
  for (std::size_t i = 0; i < ll.size(); ++i) {
    // The fractional parts of multiples of the golden ratio spread the heights over 0 to h_max
    // without a random generator, so each run sees the same points. With h_max = 1000 the first
    // heights are 0, 618.03, 236.07 and 854.10; with the default 0 all are 0.
    const double h = h_max * std::fmod(0.6180339887498949 * double(i), 1.0);
    g[i] = point_rec{ll[i].lon_deg * kDeg, ll[i].lat_deg * kDeg, h};
  }
  return g;
}

// One side of a work item: set-up (untimed) and the timed call on `work`.
struct Side {
  // Works in place: the results overwrite the points it is given.
  std::function<void(point_rec*, std::int32_t)> run;
  // Points in the kind and unit that this side's run expects, so the two sides of an item may hold
  // different numbers for the same places. It is only copied from, never handed to run itself.
  std::vector<point_rec> input;
};

// Whole-array call of PROJ on point_rec storage (x, y, z interleaved as ours).
void proj_points(PJ* pj, PJ_DIRECTION dir, point_rec* p, std::int32_t n) {
  // The step in bytes from one x to the next, and likewise for y and z, which lets PROJ walk the
  // records without a copy into separate arrays. The null time array of length 0 means that no
  // time coordinate is given.
  const std::size_t st = sizeof(point_rec);
  proj_trans_generic(pj, dir, &p[0].x, st, std::size_t(n), &p[0].y, st, std::size_t(n), &p[0].z,
                     st, std::size_t(n), nullptr, 0, 0);
}

// Tells compare() how to turn the raw differences of x, y and z into metres.
enum class compare_as { plane, geographic, distance };

struct Item {
  std::string name;
  double target;  // the ratio aimed at; 0 when none is set
  compare_as kind;
  Side ours, proj;
  double ours_scale = 1;  // ours' results times this are PROJ's units
  // In metres; main fills it from compare() before the timing starts.
  double max_diff = 0;
};

void time_side(benchmark::State& state, const Side& side) {
  std::vector<point_rec> work(side.input.size());
  for (auto _ : state) {
    state.PauseTiming();
    // run overwrites its points, so each iteration needs fresh input; otherwise the second would
    // transform the results of the first. The clock is stopped so that the copy is not counted.
    std::memcpy(work.data(), side.input.data(), work.size() * sizeof(point_rec));
    state.ResumeTiming();
    side.run(work.data(), static_cast<std::int32_t>(work.size()));
    // Together with the clobber below, this makes the compiler treat the results as read, so that
    // it cannot drop the work.
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(work.size()));
}

// Largest difference of the two sides' results in metres: plane or
// geocentric coordinates; longitude and latitude as arc on a sphere of
// 6378 km, heights; or the distance of a geodesic (z).
double compare(const Item& it) {
  // Copies, because run works in place and the inputs are still needed for timing.
  std::vector<point_rec> x = it.ours.input, y = it.proj.input;
  it.ours.run(x.data(), static_cast<std::int32_t>(x.size()));
  it.proj.run(y.data(), static_cast<std::int32_t>(y.size()));
  double m = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const point_rec q{x[i].x * it.ours_scale, x[i].y * it.ours_scale, x[i].z * it.ours_scale};
    double d[3] = {q.x - y[i].x, q.y - y[i].y, q.z - y[i].z};
    if (it.kind == compare_as::geographic) {
      // The remainder brings the longitude difference into -pi to pi, so that results just either
      // side of the 180 degree meridian count as close: a difference of 2 pi - 1e-9 becomes -1e-9.
      // The cosine of the latitude then shortens the arc to that of the parallel.
      d[0] = std::remainder(d[0], 2 * 3.14159265358979323846) * std::cos(y[i].y) * 6378137.0;
      d[1] *= 6378137.0;
    } else if (it.kind == compare_as::distance) {
      // The azimuths in x and y are not compared. The second record of each pair is left as it was
      // by both sides and adds a difference of 0.
      d[0] = d[1] = 0;
    }
    for (double e : d) m = std::max(m, std::fabs(e));
  }
  return m;
}

// Owns one PROJ object. Copying is deleted because two owners would destroy the same object twice.
// A failed creation leaves p null, which main checks before anything uses it.
struct Pj {
  PJ* p;
  explicit Pj(const char* def) : p(proj_create(PJ_DEFAULT_CTX, def)) {
    if (p == nullptr) std::fprintf(stderr, "proj_create failed: %s\n", def);
  }
  ~Pj() { proj_destroy(p); }
  Pj(const Pj&) = delete;
  Pj& operator=(const Pj&) = delete;
};

// The records and PROJ objects live for the whole run.
struct World {
  // Each engine record has a PROJ counterpart below with the same parameters: utm31 and utm, lcc
  // and lccp, wgs_geo and cart. The records osgb_geo, dt and utm30 together match chain. A change
  // to one side must be made on the other.
  cs_rec utm31 = make(8, kWgs84, 3, 0, 0.9996, 500000);
  cs_rec lcc = make(2, kGrs80, -96, 23, 1.0, 0, 33, 45);
  cs_rec osgb_geo = make(18, kAiry, 0, 0, 1.0, 0);
  cs_rec utm30 = make(8, kWgs84, -3, 0, 0.9996, 500000);
  cs_rec wgs_geo = make(17, kWgs84, 0, 0, 1.0, 0);
  dt_rec dt = osgb36_to_wgs84();
  Pj utm{"+proj=utm +zone=31 +ellps=WGS84"};
  Pj lccp{"+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=GRS80"};
  // Airy geographic to geocentric, the seven-parameter shift, back to geographic on WGS 84, then
  // UTM zone 30. Run with PJ_INV, the same pipeline serves the opposite work item.
  Pj chain{
      "+proj=pipeline +step +proj=cart +ellps=airy"
      " +step +proj=helmert +x=446.448 +y=-125.157 +z=542.060 +rx=0.1502 +ry=0.2470"
      " +rz=0.8421 +s=-20.4894 +convention=position_vector"
      " +step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=30 +ellps=WGS84"};
  Pj cart{"+proj=cart +ellps=WGS84"};
  geod_geodesic geod{};
  World() { geod_init(&geod, kWgs84.a, 1 / kWgs84.rf); }
};

// Transforms in place, which the engine allows. With a null `to` both ends belong to `from` and dt
// is not used. A failure is printed and the run goes on.
void transform(cs_rec* from, cs_rec* to, dt_rec* dt, coord_sel fs, coord_sel ts, point_rec* p,
               std::int32_t n) {
  qor_status st = 0;
  QORtransform_points(from, to, dt, n, fs, p, ts, p, &st);
  if (!qor_ok(st)) std::fprintf(stderr, "QORtransform_points failed: %x\n", unsigned(st));
}

// The run functions hold a reference to w, so the World must outlive the returned items. Inputs
// for the inverse items are produced here by forward calls, outside the timing.
std::vector<Item> items(World& w) {
  std::vector<Item> v;
  const auto utm_ll = geographic(bench_points(0, 6, 0, 84));
  const auto lcc_ll = geographic(bench_points(-125, -67, 24, 50));
  const auto gb_ll = geographic(bench_points(-8, 2, 49, 61), 1000.0);

  // Design coordinates are what the users' key-ins and read-outs pass; PROJ
  // gives metres. The engine's extra work is the design mapping.
  {
    Item it{"UTM forward (geographic -> design)", 0, compare_as::plane, {}, {}};
    // Our results are in design units, so dividing by the units per metre gives PROJ's metres.
    it.ours_scale = 1 / w.utm31.uor_per_m;
    it.ours = {[&w](point_rec* p, std::int32_t n) {
                 transform(&w.utm31, nullptr, nullptr, QOR_SEL_GEOGRAPHIC, QOR_SEL_DESIGN, p, n);
               },
               utm_ll};
    it.proj = {[&w](point_rec* p, std::int32_t n) { proj_points(w.utm.p, PJ_FWD, p, n); }, utm_ll};
    v.push_back(std::move(it));
  }
  {
    Item it{"UTM inverse (design -> geographic)", 3.0, compare_as::geographic, {}, {}};
    // Each side inverts its own kind of input: dgn holds design units made by the engine, enh
    // metres made by PROJ from the same geographic points.
    std::vector<point_rec> dgn = utm_ll, enh = utm_ll;
    transform(&w.utm31, nullptr, nullptr, QOR_SEL_GEOGRAPHIC, QOR_SEL_DESIGN, dgn.data(),
              std::int32_t(dgn.size()));
    proj_points(w.utm.p, PJ_FWD, enh.data(), std::int32_t(enh.size()));
    it.ours = {[&w](point_rec* p, std::int32_t n) {
                 transform(&w.utm31, nullptr, nullptr, QOR_SEL_DESIGN, QOR_SEL_GEOGRAPHIC, p, n);
               },
               dgn};
    it.proj = {[&w](point_rec* p, std::int32_t n) { proj_points(w.utm.p, PJ_INV, p, n); }, enh};
    v.push_back(std::move(it));
  }
  {
    Item it{"Lambert conformal conic forward", 2.0, compare_as::plane, {}, {}};
    it.ours = {[&w](point_rec* p, std::int32_t n) {
                 transform(&w.lcc, nullptr, nullptr, QOR_SEL_GEOGRAPHIC, QOR_SEL_PROJECTED, p, n);
               },
               lcc_ll};
    it.proj = {[&w](point_rec* p, std::int32_t n) { proj_points(w.lccp.p, PJ_FWD, p, n); },
               lcc_ll};
    v.push_back(std::move(it));
  }
  {
    Item it{"Lambert conformal conic inverse", 0, compare_as::geographic, {}, {}};
    // Both sides start from PROJ's forward results, since the engine's projected coordinates are
    // in metres as well.
    std::vector<point_rec> enh = lcc_ll;
    proj_points(w.lccp.p, PJ_FWD, enh.data(), std::int32_t(enh.size()));
    it.ours = {[&w](point_rec* p, std::int32_t n) {
                 transform(&w.lcc, nullptr, nullptr, QOR_SEL_PROJECTED, QOR_SEL_GEOGRAPHIC, p, n);
               },
               enh};
    it.proj = {[&w](point_rec* p, std::int32_t n) { proj_points(w.lccp.p, PJ_INV, p, n); }, enh};
    v.push_back(std::move(it));
  }
  {
    Item it{"OSGB36 geographic -> seven-parameter -> UTM 30 (WGS 84)", 2.5, compare_as::plane,
            {}, {}};
    it.ours = {[&w](point_rec* p, std::int32_t n) {
                 // Set on every call, because this item and the next share w.dt and their
                 // repetitions are interleaved; the direction left by the other item would
                 // otherwise be used.
                 w.dt.use_dir = DT_USE_FORWARD;
                 transform(&w.osgb_geo, &w.utm30, &w.dt, QOR_SEL_GEOGRAPHIC, QOR_SEL_PROJECTED, p,
                           n);
               },
               gb_ll};
    it.proj = {[&w](point_rec* p, std::int32_t n) { proj_points(w.chain.p, PJ_FWD, p, n); },
               gb_ll};
    v.push_back(std::move(it));
  }
  {
    Item it{"UTM 30 (WGS 84) -> seven-parameter -> OSGB36 geographic", 2.5,
            compare_as::geographic, {}, {}};
    // PROJ's forward results again feed both sides, here eastings and northings of zone 30 with
    // heights.
    std::vector<point_rec> enh = gb_ll;
    proj_points(w.chain.p, PJ_FWD, enh.data(), std::int32_t(enh.size()));
    it.ours = {[&w](point_rec* p, std::int32_t n) {
                 w.dt.use_dir = DT_USE_REVERSE;
                 transform(&w.utm30, &w.osgb_geo, &w.dt, QOR_SEL_PROJECTED, QOR_SEL_GEOGRAPHIC, p,
                           n);
               },
               enh};
    it.proj = {[&w](point_rec* p, std::int32_t n) { proj_points(w.chain.p, PJ_INV, p, n); }, enh};
    v.push_back(std::move(it));
  }
  {
    Item it{"geocentric -> geographic (QORxyz_to_llh)", 2.0, compare_as::geographic, {}, {}};
    std::vector<point_rec> xyz = geographic(bench_points(-180, 180, -90, 90), 10000.0);
    qor_status st = 0;
    // Turns the points into geocentric coordinates in place; both sides then receive this same
    // array.
    QORllh_to_xyz(&w.wgs_geo, std::int32_t(xyz.size()), xyz.data(), xyz.data(), &st);
    it.ours = {[&w](point_rec* p, std::int32_t n) {
                 qor_status s = 0;
                 QORxyz_to_llh(&w.wgs_geo, n, p, p, &s);
               },
               xyz};
    it.proj = {[&w](point_rec* p, std::int32_t n) { proj_points(w.cart.p, PJ_INV, p, n); }, xyz};
    v.push_back(std::move(it));
  }
  {
    // 100,000 lines between pairs of global points, (first, second) in
    // consecutive records as longitude and latitude in degrees; the result
    // (azimuths at both ends, distance) overwrites the first.
    Item it{"geodesic inverse (against GeographicLib's geod_inverse)", 0, compare_as::distance,
            {}, {}};
    std::vector<point_rec> pairs;
    // Kept in degrees because geod_inverse takes and returns degrees.
    for (const auto& q : bench_points(-180, 180, -90, 90, 200000))
      pairs.push_back(point_rec{q.lon_deg, q.lat_deg, 0});
    // The geodesic routine is given the eccentricity, not its square; the root is taken once,
    // outside the timed call.
    const double e = std::sqrt(w.wgs_geo.ecc_sq);
    it.ours = {[e](point_rec* p, std::int32_t n) {
                 // Takes two records at a time; with an odd n the last one is left alone.
                 for (std::int32_t i = 0; i + 1 < n; i += 2) {
                   double az1, az2, s12;
                   qor_status st = 0;
                   CGgeodesic_inv({p[i].x * kDeg, p[i].y * kDeg, 0},
                                  {p[i + 1].x * kDeg, p[i + 1].y * kDeg, 0}, kWgs84.a, e, &az1,
                                  &az2, &s12, &st);
                   p[i] = point_rec{az1 / kDeg, az2 / kDeg, s12};
                 }
               },
               pairs};
    it.proj = {[&w](point_rec* p, std::int32_t n) {
                 for (std::int32_t i = 0; i + 1 < n; i += 2) {
                   double az1, az2, s12;
                   // GeographicLib's C interface takes latitude before longitude, hence y before
                   // x.
                   geod_inverse(&w.geod, p[i].y, p[i].x, p[i + 1].y, p[i + 1].x, &s12, &az1, &az2);
                   p[i] = point_rec{az1, az2, s12};
                 }
               },
               pairs};
    v.push_back(std::move(it));
  }
  return v;
}

}  // namespace

namespace {

// Keeps the fastest repetition of every benchmark: its "min" statistic,
// or its one run when there is a single repetition (no statistics then).
class MinReporter : public benchmark::ConsoleReporter {
 public:
  // Milliseconds per iteration by registered name, such as "ours/0"; main looks the results up
  // under the same names.
  std::map<std::string, double> min_ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool fastest = r.run_type == Run::RT_Aggregate ? r.aggregate_name == "min" : true;
      if (!fastest || r.error_occurred) continue;
      const std::string& name = r.run_name.function_name;
      const double ms = r.GetAdjustedRealTime();
      const auto at = min_ms.find(name);
      if (at == min_ms.end() || ms < at->second) min_ms[name] = ms;
    }
    // The usual console table is still printed.
    ConsoleReporter::ReportRuns(runs);
  }
};

double min_of(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults first: flags given on the command line come later and win.
  std::vector<char*> args{argv[0]};
  // Writable arrays, since benchmark::Initialize takes char** rather than pointers to constant
  // text.
  char reps[] = "--benchmark_repetitions=9";
  char inter[] = "--benchmark_enable_random_interleaving=true";
  char min_time[] = "--benchmark_min_time=0.2";
  char aggr[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.end(), {reps, inter, min_time, aggr});
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int n = static_cast<int>(args.size());
  // Added after n was taken, so the closing null is not counted as an argument.
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;

  World w;
  // Must come before items(), which already runs PROJ to prepare inputs.
  if (!w.utm.p || !w.lccp.p || !w.chain.p || !w.cart.p) return 1;
  // The registered benchmarks keep references to the elements, so this vector must not grow or be
  // reordered until they have run.
  std::vector<Item> all = items(w);
  for (std::size_t k = 0; k < all.size(); ++k) {
    Item& it = all[k];
    it.max_diff = compare(it);
    const std::string id = std::to_string(k);
    benchmark::RegisterBenchmark(("ours/" + id).c_str(),
                                 [&it](benchmark::State& s) { time_side(s, it.ours); })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", min_of);
    benchmark::RegisterBenchmark(("proj/" + id).c_str(),
                                 [&it](benchmark::State& s) { time_side(s, it.proj); })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", min_of);
  }
  MinReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  benchmark::Shutdown();

  std::printf("\nFastest repetition of each side; ratio = PROJ / ours.\n");
  std::printf("%-3s %-58s %10s %10s %7s %7s %10s\n", "", "work", "ours ms", "PROJ ms", "ratio",
              "target", "max diff m");
  bool all_met = true;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const std::string id = std::to_string(k);
    const auto o = rep.min_ms.find("ours/" + id), p = rep.min_ms.find("proj/" + id);
    // An item left out by a benchmark filter has no times and gets no row; it does not count
    // against the targets either.
    if (o == rep.min_ms.end() || p == rep.min_ms.end()) continue;
    // Above 1 the engine is faster: 30 ms for PROJ against 10 ms for ours gives 3.00.
    const double ratio = p->second / o->second;
    const Item& it = all[k];
    char target[16] = "-";
    if (it.target > 0) std::snprintf(target, sizeof target, "%.1f", it.target);
    std::printf("%-3zu %-58s %10.2f %10.2f %7.2f %7s %10.1e%s\n", k, it.name.c_str(), o->second,
                p->second, ratio, target, it.max_diff,
                it.target > 0 && ratio < it.target ? "  below target" : "");
    if (it.target > 0 && ratio < it.target) all_met = false;
  }
  // Missed targets change only this text, not the exit code.
  std::printf("%s\n", all_met ? "every target met" : "some targets not met");
  return 0;
}
