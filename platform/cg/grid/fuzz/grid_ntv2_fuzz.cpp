// Fuzz target: NTv2 .gsb files (both byte orders, sub-grid trees), the
// datum texts of a file, then points through the opened grids.
//
// Input: the .gsb file.
// Contracts: as for every grid model (grid_fuzz.h); the from and to texts
// fit the caller's buffers; the library opens exactly the files whose
// texts it reads.
#include <cstring>

#include "platform/cg/grid/fuzz/grid_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = qor_fuzz_fresh_folder("canada");
  const std::string path = qor_fuzz_write("canada/grid.gsb", data, size);
  grid_handle handle;
  qor_status st = 0;
  CGcnt_c(folder.c_str(), &handle, &st);
  char from[16], to[16];
  std::memset(from, 'Z', sizeof from);
  std::memset(to, 'Z', sizeof to);
  qor_status names = 0;
  CGcnt_to_from(path.c_str(), from, 9, to, 9, &names);
  for (std::size_t i = 9; i < sizeof from; ++i)
    QOR_FUZZ_REQUIRE(from[i] == 'Z' && to[i] == 'Z', "datum texts overran their buffers");
  if (qor_ok(names))
    QOR_FUZZ_REQUIRE(std::memchr(from, 0, 9) && std::memchr(to, 0, 9), "datum texts not terminated");
  char name[8];
  qor_status fst = 0;
  CGget_cnt_fnam(folder.c_str(), name, sizeof name, &fst);
  QOR_FUZZ_REQUIRE(qor_ok(fst) && std::strcmp(name, "grid") == 0, "file name");
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(!handle.grids, "a refused file filled the handle");
    QOR_FUZZ_REQUIRE(!qor_ok(names), "datum texts of a refused file");
    return 0;
  }
  QOR_FUZZ_REQUIRE(qor_ok(names) || names == CG_E_GRID_NAME_SIZE, "datum texts of an opened file (0x%x)",
                   unsigned(names));
  grid_fuzz::check_points(handle, grid_fuzz::points_of(*handle.grids, grid_fuzz::mix(data, size)),
                          CGcnt_f, CGcnt_i, false);
  return 0;
}
