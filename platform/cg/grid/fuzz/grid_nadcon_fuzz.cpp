// Fuzz target: NADCON/HARN .las/.los pairs, then points through the opened
// grids.
//
// Input: a mode byte; mode 0: the rest is the .las file and also the .los
// file (same header, the shifts taken twice); otherwise a 16-bit length of
// the .las file, the .las bytes, then the .los bytes.
// Contracts: a pair that opens gives finite shifts or failed points; an
// inverse closes on its forward; a pair that does not open leaves the
// handle as it was.
#include "platform/cg/grid/fuzz/grid_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const auto mode = in.take<std::uint8_t>();
  std::string las, los;
  if (mode == 0) {
    las = los = in.rest();
  } else {
    las = in.take_text(in.take<std::uint16_t>());
    los = in.rest();
  }
  const std::string folder = qor_fuzz_fresh_folder("nadcon");
  qor_fuzz_write("nadcon/grid.las", las.data(), las.size());
  qor_fuzz_write("nadcon/grid.los", los.data(), los.size());
  grid_handle handle;
  qor_status st = 0;
  CGnadcon_c(folder.c_str(), &handle, &st);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(!handle.grids, "a refused pair filled the handle");
    return 0;
  }
  QOR_FUZZ_REQUIRE(handle.grids && !handle.grids->grids.empty(), "opened without a grid");
  grid_fuzz::check_points(handle, grid_fuzz::points_of(*handle.grids, grid_fuzz::mix(data, size)),
                          CGnadcon_f, CGnadcon_i, false);
  return 0;
}
