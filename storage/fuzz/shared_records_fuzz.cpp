// Fuzz target: the live records as another process may have left them,
// read by the start-up: the trust check of a found set and the load that
// starts from its records.
//
// Input: a selector byte, then the bytes of the six shared records in their
// order (primary, secondary, datum transformation, units tables,
// active-file record, load generation), zero where the input ends. Selector
// bit 0: the active-file record names the design file.
// Contracts: a set found with the design file's name in its active-file
// record is trusted: not a byte changes; any other set is loaded: on
// success the active-file record names the design file and the generation
// went up, on a failure the record is empty; nothing reads or writes
// outside the records (AddressSanitizer).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "storage/fuzz/fuzz_records.h"
#include "model/live_records.h"
#include "storage/active_file.h"
#include "storage/live_load.h"
#include "storage/shared_records.h"

namespace {

std::string g_design;
struct View {
  void* p;
  std::size_t n;
};
std::vector<View> views() {
  return {{QORprimary, sizeof(cs_rec)}, {QORsecondary, sizeof(cs_rec)},
          {QORp_to_s_dt, sizeof(dt_rec)}, {QORunits, sizeof(uom_rec)},
          {QORactive_file, QOR_ACTIVE_FILE_SIZE}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor_fuzz_own_records("fz");
  const std::string src = std::string(QOR_TEST_SOURCE_DIR) + "/../shell/tests/data/dgn/cs56_pair_2d.dgn";
  g_design = (std::filesystem::path(qor_fuzz_dir()) / "design.dgn").string();
  std::filesystem::copy_file(src, g_design, std::filesystem::copy_options::overwrite_existing);
  qor_status st = 0;
  QORinit_definitions(g_design.c_str(), &st);  // maps the records and loads once
  QOR_FUZZ_REQUIRE(qor_ok(st), "first load: 0x%x", unsigned(st));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const std::uint8_t sel = in.take<std::uint8_t>();
  const std::string bytes = in.rest();
  std::size_t at = 0;
  for (const View& v : views()) {
    std::memset(v.p, 0, v.n);
    if (at < bytes.size()) std::memcpy(v.p, bytes.data() + at, std::min(v.n, bytes.size() - at));
    at += v.n;
  }
  if (sel & 1) {
    std::memset(QORactive_file, 0, QOR_ACTIVE_FILE_SIZE);
    std::memcpy(QORactive_file, g_design.c_str(), g_design.size());
  }
  std::vector<std::vector<unsigned char>> before;
  for (const View& v : views()) {
    const auto* p = static_cast<const unsigned char*>(v.p);
    before.emplace_back(p, p + v.n);
  }
  const std::uint64_t gen = QORload_generation();

  QORreset_definitions_for_test(false);  // the set counts as found
  qor_status st = 0;
  QORinit_definitions(g_design.c_str(), &st);
  if (sel & 1) {
    std::size_t k = 0;
    for (const View& v : views())
      QOR_FUZZ_REQUIRE(std::memcmp(v.p, before[k++].data(), v.n) == 0, "a trusted set changed");
    return 0;
  }
  QOR_FUZZ_REQUIRE(QORload_generation() == gen + 1, "the generation did not go up");
  if (qor_ok(st))
    QOR_FUZZ_REQUIRE(std::strcmp(QORactive_file, g_design.c_str()) == 0, "loaded, another name");
  else
    QOR_FUZZ_REQUIRE(QORactive_file[0] == '\0', "failed (0x%x), the name stays", unsigned(st));
  return 0;
}
