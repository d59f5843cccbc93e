// Fuzz target: the archive reader on an arbitrary archive file, applied to
// the live definitions of a design file.
//
// Input: the text of a parameter file, read as an archive.
// Contracts: the archive file is never changed; a read that fails leaves
// the live records, the host's unit settings and the design file as they
// were, byte for byte; a read that succeeds leaves a primary and a
// secondary the design file loads back (their types and origins), and an
// archive written from them reads back with success.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "fuzz/fuzz_util.h"
#include "storage/fuzz/fuzz_records.h"
#include "model/live_records.h"
#include "platform/host/fake_host.h"
#include "platform/pf/pf.h"
#include "storage/active_file.h"
#include "storage/archive.h"
#include "storage/live_load.h"

namespace {

namespace fs = std::filesystem;

std::string g_design, g_archive, g_again;
std::vector<char> g_design_bytes;
cs_rec g_prim, g_sec;
dt_rec g_dt;

const char* const kSettings[] = {"MU.CHR", "SU.CHR", "MU.DF",  "EU.MU",
                                 "EU.UOR", "GOXUOR", "GOYUOR", "GOZUOR"};

std::vector<char> file_bytes(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  std::vector<char> b;
  if (f == nullptr) return b;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  std::fclose(f);
  return b;
}

void put_file(const std::string& path, const void* data, std::size_t n) {
  FILE* f = std::fopen(path.c_str(), "wb");
  QOR_FUZZ_REQUIRE(f != nullptr, "cannot write %s", path.c_str());
  if (n > 0) std::fwrite(data, 1, n, f);
  std::fclose(f);
}

std::vector<std::vector<unsigned char>> settings() {
  std::vector<std::vector<unsigned char>> v;
  for (const char* s : kSettings) v.push_back(fake_host_setting(s).value_or(std::vector<unsigned char>{}));
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor_fuzz_own_records("fa");
  const std::string src =
      std::string(QOR_TEST_SOURCE_DIR) + "/../shell/tests/data/dgn/cs56_pair_2d.dgn";
  g_design = (fs::path(qor_fuzz_dir()) / "design.dgn").string();
  g_archive = (fs::path(qor_fuzz_dir()) / "archive.pf").string();
  g_again = (fs::path(qor_fuzz_dir()) / "again.pf").string();
  fs::copy_file(src, g_design, fs::copy_options::overwrite_existing);
  g_design_bytes = file_bytes(g_design);
  QOR_FUZZ_REQUIRE(fake_host_open_design(g_design), "design file");
  qor_status st = 0;
  QORinit_definitions(g_design.c_str(), &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "first load: 0x%x", unsigned(st));
  g_prim = *QORprimary;
  g_sec = *QORsecondary;
  g_dt = *QORp_to_s_dt;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The same starting state for every input.
  put_file(g_design, g_design_bytes.data(), g_design_bytes.size());
  QOR_FUZZ_REQUIRE(fake_host_open_design(g_design), "design file");
  *QORprimary = g_prim;
  *QORsecondary = g_sec;
  *QORp_to_s_dt = g_dt;
  std::memset(QORactive_file, 0, QOR_ACTIVE_FILE_SIZE);
  std::memcpy(QORactive_file, g_design.c_str(), g_design.size());
  TAB7K3_PF_init();
  put_file(g_archive, data, size);
  const auto before = settings();

  qor_status st = 0;
  QORread_archive(g_archive.c_str(), &st);
  QOR_FUZZ_REQUIRE(file_bytes(g_archive) == std::vector<char>(data, data + size),
                   "the reader changed the archive");
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(std::memcmp(QORprimary, &g_prim, sizeof g_prim) == 0 &&
                         std::memcmp(QORsecondary, &g_sec, sizeof g_sec) == 0 &&
                         std::memcmp(QORp_to_s_dt, &g_dt, sizeof g_dt) == 0,
                     "a failed read (0x%x) changed the live records", unsigned(st));
    QOR_FUZZ_REQUIRE(file_bytes(g_design) == g_design_bytes,
                     "a failed read (0x%x) changed the design file", unsigned(st));
    QOR_FUZZ_REQUIRE(settings() == before, "a failed read (0x%x) changed the settings",
                     unsigned(st));
    return 0;
  }
  // The design file holds what the live records hold.
  cs_rec prim = *QORprimary, sec = *QORsecondary;
  QORload_definitions(g_design.c_str(), &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "what was stored does not load (0x%x)", unsigned(st));
  QOR_FUZZ_REQUIRE(QORprimary->cs_type == prim.cs_type && QORprimary->lon0 == prim.lon0 &&
                       QORprimary->lat0 == prim.lat0 && QORsecondary->cs_type == sec.cs_type &&
                       QORsecondary->lon0 == sec.lon0,
                   "the design file holds other systems than the live records");
  // What was read can be archived and read back.
  std::remove(g_again.c_str());
  QORwrite_archive(g_again.c_str(), &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "what was read cannot be archived (0x%x)", unsigned(st));
  QORread_archive(g_again.c_str(), &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "an archive written from what was read does not read (0x%x)",
                   unsigned(st));
  return 0;
}
