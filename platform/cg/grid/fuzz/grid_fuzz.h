// Shared part of the grid-file fuzz targets: points in and around every
// grid of an opened set, through the forward and the inverse, against the
// contracts of the grid models.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "platform/cg/grid/grid_internal.h"

namespace grid_fuzz {

constexpr double kRad = 3.14159265358979323846 / 180.0;

// A deterministic spread of fractions from the input, so the points follow
// the file.
inline std::uint64_t mix(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

inline std::vector<point_rec> points_of(const cg_grid_set& set, std::uint64_t seed) {
  std::vector<point_rec> pts;
  const double fr[] = {0.0, 1.0, 0.5, -1e-9, 1.0 + 1e-9, -0.25, 1.25};
  for (const cg_grid& g : set.grids) {
    const double w = (g.ncols - 1) * g.dlon, h = (g.nrows - 1) * g.dlat;
    for (double fx : fr)
      for (double fy : {0.0, 1.0, 0.5})
        pts.push_back({(g.lon_min + fx * w) * kRad, (g.lat_min + fy * h) * kRad, 10.0});
    for (int k = 0; k < 8; ++k) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      const double fx = double(seed >> 40) / double(1u << 24), fy = double((seed >> 16) & 0xffffff) / double(1u << 24);
      pts.push_back({(g.lon_min + fx * w) * kRad, (g.lat_min + fy * h) * kRad, -25.0});
    }
    if (pts.size() > 400) break;
  }
  pts.push_back({0.0, 3.2, 0.0});  // beyond the pole
  pts.push_back({NAN, 0.0, 0.0});
  pts.push_back({1e300, 0.5, 0.0});
  return pts;
}

using point_fn = void (*)(std::int32_t, const point_rec*, const grid_handle*, point_rec*, qor_status*);

// Forward and inverse of every point, one by one and as one array.
inline void check_points(const grid_handle& handle, const std::vector<point_rec>& pts, point_fn fwd,
                         point_fn inv, bool heights) {
  const auto n = static_cast<std::int32_t>(pts.size());
  std::vector<point_rec> out(pts.size());
  qor_status st = 0;
  fwd(n, pts.data(), &handle, out.data(), &st);
  qor_fuzz_finite_or_failed("forward (array)", st, n, out.data(), true);
  inv(n, pts.data(), &handle, out.data(), &st);
  qor_fuzz_finite_or_failed("inverse (array)", st, n, out.data(), true);
  for (const point_rec& p : pts) {
    point_rec q{}, back{};
    fwd(1, &p, &handle, &q, &st);
    qor_fuzz_finite_or_failed("forward", st, 1, &q, true);
    if (!qor_ok(st)) {
      QOR_FUZZ_REQUIRE(q.x == HUGE_VAL && q.y == HUGE_VAL, "failed point not marked");
    }
    inv(1, &p, &handle, &q, &st);
    qor_fuzz_finite_or_failed("inverse", st, 1, &q, true);
    if (!qor_ok(st) || heights) continue;
    // An inverse closes on its forward.
    fwd(1, &q, &handle, &back, &st);
    QOR_FUZZ_REQUIRE(qor_ok(st), "forward of an inverse result fails (0x%x)", unsigned(st));
    QOR_FUZZ_REQUIRE(std::fabs(back.x - p.x) <= 2e-12 && std::fabs(back.y - p.y) <= 2e-12,
                     "inverse of (%.17g, %.17g) does not close: forward gives (%.17g, %.17g)", p.x,
                     p.y, back.x, back.y);
  }
}

}  // namespace grid_fuzz
