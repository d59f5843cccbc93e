// The shipped units tables as the live tables of a fuzz target, loaded once
// in LLVMFuzzerInitialize, and QORDIR at the repository's installation
// folder for the catalogues and message files.
#pragma once

#include <cstdlib>
#include <string>

#include "fuzz/fuzz_util.h"
#include "model/live_records.h"
#include "model/uom.h"

inline void qor_fuzz_shipped_units() {
  static uom_rec units{};
  ::setenv("QORDIR", QOR_TEST_QORDIR, 1);
  qor_status st = 0;
  QORload_uom_tables_from((std::string(QOR_TEST_QORDIR) + "/cfg").c_str(), &units, &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "units tables: %s", QORuom_load_error());
  QORunits = &units;
}
