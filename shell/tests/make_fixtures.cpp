// Writes the design files of the command transcripts: a copy of a 2-D seed
// design file with working units of metres and centimetres (100 design
// units a metre, global origin 0) that stores coordinate-system elements
// made from the program's own records (test_systems.h), so the files follow
// the record format whenever it changes.
//
//   qor_make_cmd_fixtures QORDIR SEED_DGN OUT_DIR
//
// Files:
//   cmd_utm_2d.dgn    primary UTM 15 on GRS 80 (with the Bursa-Wolf datum
//                     transformation), secondary UTM 15 on Clarke 1866
//   cmd_local_2d.dgn  primary a local plane system (cs_type 34), secondary
//                     UTM 15 on Clarke 1866, no datum transformation
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/live_records.h"
#include "model/uom.h"
#include "shell/tests/test_systems.h"
#include "storage/cs_elem.h"

namespace {

constexpr double kUorPerM = 100.0;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "qor_make_cmd_fixtures: %s\n", why.c_str());
  std::exit(1);
}

std::uint16_t word(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// A 32-bit integer of the settings element: two little-endian words, high first.
void put_middle_i32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
  const std::uint16_t hi = v >> 16, lo = v & 0xffff;
  b[at] = hi & 0xff;
  b[at + 1] = hi >> 8;
  b[at + 2] = lo & 0xff;
  b[at + 3] = lo >> 8;
}

// Where the design ends: the 0xFFFF word after the last element, or the end
// of the file.
std::size_t end_of_design(const std::vector<unsigned char>& b) {
  std::size_t at = 0;
  while (at + 4 <= b.size()) {
    if (word(b, at) == 0xffff) return at;
    at += 2 * static_cast<std::size_t>(word(b, at + 2)) + 4;
  }
  if (at + 2 <= b.size() && word(b, at) == 0xffff) return at;
  return b.size();
}

std::vector<unsigned char> element_of(cs_rec rec) {
  cs_elem e;
  qor_status st = 0;
  QORcs_to_elem(&rec, &e, &st);
  if (!qor_ok(st)) fail("element of cs_type " + std::to_string(rec.cs_type));
  return std::vector<unsigned char>(e.bytes, e.bytes + sizeof e.bytes);
}

void write(const std::filesystem::path& path, std::vector<unsigned char> seed,
           const std::vector<std::vector<unsigned char>>& elements) {
  // Working units: "m" / "cm", 100 sub-units a master unit, 1 UOR each.
  put_middle_i32(seed, 1108, 4294967295u / 100u);
  put_middle_i32(seed, 1112, 100);
  put_middle_i32(seed, 1116, 1);
  seed[1120] = 'm';
  seed[1121] = 0;
  seed[1122] = 'c';
  seed[1123] = 'm';
  for (int i = 0; i < 24; ++i) seed[1240 + i] = 0;  // global origin 0, 0, 0
  const std::size_t at = end_of_design(seed);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    seed.insert(seed.begin() + static_cast<std::ptrdiff_t>(at), it->begin(), it->end());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  if (!out) fail("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: qor_make_cmd_fixtures QORDIR SEED_DGN OUT_DIR");
  setenv("QORDIR", argv[1], 1);
  static uom_rec units{};
  qor_status st = 0;
  QORload_uom_tables_from((std::string(argv[1]) + "/cfg").c_str(), &units, &st);
  if (!qor_ok(st)) fail(std::string("units tables: ") + QORuom_load_error());
  QORunits = &units;

  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<unsigned char> seed((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (seed.size() < 1536 || ((word(seed, 0) >> 8) & 0x7f) != 9) fail("not a design file: " + std::string(argv[2]));
  std::filesystem::create_directories(argv[3]);
  const std::filesystem::path dir(argv[3]);

  cs_rec prim = cmdsys::utm15(cmdsys::kGrs80A, cmdsys::kGrs80B, kUorPerM, QOR_CONST_PRIMARY, &st);
  if (!qor_ok(st)) fail("primary");
  const dt_rec dt = cmdsys::bursa_wolf();
  std::memcpy(prim.dt_head, &dt, sizeof prim.dt_head);
  cs_rec sec =
      cmdsys::utm15(cmdsys::kClarke66A, cmdsys::kClarke66B, kUorPerM, QOR_CONST_SECONDARY, &st);
  if (!qor_ok(st)) fail("secondary");
  write(dir / "cmd_utm_2d.dgn", seed, {element_of(prim), element_of(sec)});

  cs_rec local = prim;
  QORselect_projection(CS_TYPE_LOCAL_PLANE, &local, &st);
  if (!qor_ok(st)) fail("local plane");
  std::memset(local.dt_head, 0, sizeof local.dt_head);
  QORcalc_cs_constants(&local, QOR_CONST_PRIMARY, &st);
  write(dir / "cmd_local_2d.dgn", seed, {element_of(local), element_of(sec)});
  return 0;
}
