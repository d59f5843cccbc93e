// Fuzz target: the projection engine on random definitions made through
// the model's public setters, and points through every point routine,
// against the non-finite contract (engine_defs.h).
#include <cstdlib>
#include <string>

#include "engine/fuzz/engine_defs.h"
#include "model/uom.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("QORDIR", QOR_TEST_QORDIR, 1);
  static uom_rec units{};
  qor_status st = 0;
  QORload_uom_tables_from((std::string(QOR_TEST_QORDIR) + "/cfg").c_str(), &units, &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "units: %s", QORuom_load_error());
  QORunits = &units;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  engine_defs::run_case(in);
  return 0;
}
