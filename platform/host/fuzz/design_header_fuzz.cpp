// Fuzz target: the design-file header the console reads when it opens a
// design file, and the host settings made of it.
//
// Input: the file's bytes.
// Contracts: a file that opens gives finite global origin values and the
// settings the program reads (DGNNAM terminated, the unit words); a file
// that does not gives a reason and leaves the host on its design file.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_util.h"
#include "platform/host/host_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qor_fuzz_write("header.dgn", data, size);
  qorhost::DesignInfo info;
  std::string error;
  const bool ok = qorhost::read_design_header(path, info, error);
  if (!ok) {
    QOR_FUZZ_REQUIRE(!error.empty(), "refused without a reason");
  } else {
    for (double o : info.origin) QOR_FUZZ_REQUIRE(std::isfinite(o), "origin %.17g", o);
  }
  qorhost::HostCore core([](const std::string&) {}, [](std::string&) { return false; },
                         [](const std::string&) {});
  error.clear();
  QOR_FUZZ_REQUIRE(core.open_design(path, error) == ok, "open_design and the header disagree");
  if (!ok) {
    QOR_FUZZ_REQUIRE(!core.setting("DGNNAM"), "a refused file became the design file");
    return 0;
  }
  char name[1024];
  QOR_FUZZ_REQUIRE(core.get_setting("DGNNAM", sizeof name / 2, name) == 0 &&
                       std::memchr(name, 0, sizeof name) != nullptr,
                   "DGNNAM");
  std::int32_t v = 0;
  QOR_FUZZ_REQUIRE(core.get_setting("EU.MU", 2, &v) == 0 && core.get_setting("EU.UOR", 2, &v) == 0,
                   "unit settings");
  double o = 0;
  QOR_FUZZ_REQUIRE(core.get_setting("GOXUOR", 4, &o) == 0 && std::isfinite(o), "origin setting");
  return 0;
}
