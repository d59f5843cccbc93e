// Fuzz target: GTX geoid-height grids, then heights at points in and
// around the grid.
//
// Input: the .gtx file.
// Contracts: heights are finite or the point fails (HUGE_VAL in x, y and
// z); forward then inverse gives the height back.
#include "platform/cg/grid/fuzz/grid_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = qor_fuzz_fresh_folder("geoid93");
  qor_fuzz_write("geoid93/grid.gtx", data, size);
  grid_handle handle;
  qor_status st = 0;
  CGgeo90_c(folder.c_str(), &handle, &st);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(!handle.grids, "a refused file filled the handle");
    return 0;
  }
  const auto pts = grid_fuzz::points_of(*handle.grids, grid_fuzz::mix(data, size));
  grid_fuzz::check_points(handle, pts, CGgeo90_f, CGgeo90_i, true);
  for (const point_rec& p : pts) {
    point_rec q{}, back{};
    CGgeo90_f(1, &p, &handle, &q, &st);
    if (!qor_ok(st)) {
      QOR_FUZZ_REQUIRE(q.x == HUGE_VAL && q.y == HUGE_VAL && q.z == HUGE_VAL, "failed height not marked");
      continue;
    }
    CGgeo90_i(1, &q, &handle, &back, &st);
    QOR_FUZZ_REQUIRE(qor_ok(st) && std::fabs(back.z - p.z) <= 1e-6 * (1 + std::fabs(q.z - p.z)),
                     "height %.17g -> %.17g -> %.17g", p.z, q.z, back.z);
  }
  return 0;
}
