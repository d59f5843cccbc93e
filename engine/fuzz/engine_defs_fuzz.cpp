// Fuzz target: the projection engine on random definitions made through
// the model's public setters, and points through every point routine,
// against the non-finite contract (engine_defs.h).
#include "engine/fuzz/engine_defs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine_defs::init_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  engine_defs::run_case(in);
  return 0;
}
