// Fuzz target: the design-file header reader on arbitrary bytes, as a block
// in memory and as a file, and the label to unit code on what it read.
//
// Input: the first bytes of a design file.
// Contracts: a refused header leaves the outputs as they were; an accepted
// one has positive working units, a dimension code 0..3 and finite origins;
// the file reader agrees with the block reader on the same bytes; the unit
// code is 0..the number of linear units and the label comes back
// terminated.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_util.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "storage/dgn_header.h"
#include "model/fuzz/fuzz_units.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor_fuzz_shipped_units();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dgn_hdr_values v{};
  v.sub_per_master = -7;
  qor_status st = 0;
  QORparse_dgn_header(std::span<const unsigned char>(data, size), &v, &st);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(v.sub_per_master == -7, "refused header (0x%x) wrote its values", unsigned(st));
  } else {
    QOR_FUZZ_REQUIRE(v.sub_per_master > 0 && v.uor_per_sub > 0, "working units %d %d",
                     v.sub_per_master, v.uor_per_sub);
    QOR_FUZZ_REQUIRE(v.dim_code >= 0 && v.dim_code <= 3, "dimension code %d", v.dim_code);
    for (double g : v.global_origin) QOR_FUZZ_REQUIRE(std::isfinite(g), "origin %.17g", g);
  }

  const std::string path = qor_fuzz_write("header.dgn", data, size);
  std::int32_t sub = -7, uor = -7;
  char label[DGN_LABEL_SIZE] = {'?', '?', '?'};
  std::int16_t code = -7;
  dgn_hdr_info info{};
  qor_status fst = 0;
  QORget_dgn_units(path.c_str(), &sub, &uor, label, &code, &info, &fst);
  QOR_FUZZ_REQUIRE(qor_ok(fst) == qor_ok(st), "file 0x%x, block 0x%x", unsigned(fst), unsigned(st));
  if (!qor_ok(fst)) {
    QOR_FUZZ_REQUIRE(sub == -7 && uor == -7 && code == -7 && label[0] == '?',
                     "refused file wrote its outputs");
    return 0;
  }
  QOR_FUZZ_REQUIRE(sub == v.sub_per_master && uor == v.uor_per_sub, "file and block differ");
  QOR_FUZZ_REQUIRE(label[2] == '\0', "label not terminated");
  QOR_FUZZ_REQUIRE(code >= 0 && code <= QORunits->lin_count, "unit code %d", code);
  QOR_FUZZ_REQUIRE(info.is_3d == (v.dim_code == 3 ? 1 : 0), "is_3d %d", info.is_3d);
  return 0;
}
