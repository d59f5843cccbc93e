// The shared records of a fuzz target: a TCBKEY of the process's own
// (prefix and pid), QORDIR the installation folder, no seed-file folder;
// the records of that key are removed now and at the exit.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline std::string& qor_fuzz_records_key() {
  static std::string key;
  return key;
}

inline void qor_fuzz_remove_records() {
  for (const char* s : {"-prim_cs", "-sec_cs", "-p_to_s_dt", "-uom_tables", "-active_file", "-load_gen"})
    ::shm_unlink(("/QOR_" + qor_fuzz_records_key() + s).c_str());
}

inline void qor_fuzz_own_records(const char* prefix) {
  ::setenv("QORDIR", QOR_TEST_QORDIR, 1);
  qor_fuzz_records_key() = prefix + std::to_string(::getpid());
  ::setenv("TCBKEY", qor_fuzz_records_key().c_str(), 1);
  ::unsetenv("TULM_SEED_FILE_DIR");
  qor_fuzz_remove_records();
  std::atexit(qor_fuzz_remove_records);
}
