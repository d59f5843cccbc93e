// Fuzz target: the coordinate-system element reader on arbitrary element
// bytes and header values, and the writer on what it read.
//
// Input: mode (1 byte), unit code (1 byte), sub-units per master and UORs
// per sub-unit (4 bytes each, little-endian), 3-D flag (1 byte), then the
// element bytes as read from a file.
// Contracts: a refused size leaves the record untouched; an accepted element
// gives a system code 1..49 with the projection algorithm of its code, a
// sphere model 0..4, a z unit of the tables, magnetic degrees in order,
// positive finite design units and terminated texts; an element of version 5
// or later read, written and read again gives the same record.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_util.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "storage/cs_elem.h"
#include "model/fuzz/fuzz_units.h"

namespace {

bool same_outside_compat(const cs_rec& a, const cs_rec& b) {
  const unsigned char* p = QORcs_bytes(a).data();
  const unsigned char* q = QORcs_bytes(b).data();
  for (std::size_t i = 0; i < CS_ELEM_SIZE; ++i) {
    const bool compat = i < 2 || (i >= 12 && i < 14) || (i >= 18 && i < 20) || (i >= 432 && i < 440);
    if (!compat && p[i] != q[i]) return false;
  }
  return std::memcmp(&a.fmt, &b.fmt, sizeof a.fmt) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor_fuzz_shipped_units();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const std::int16_t mode = in.take<std::uint8_t>() & 1;
  const auto code = static_cast<std::int16_t>(in.take<std::uint8_t>() % (QORunits->lin_count + 2));
  const auto sub = in.take<std::int32_t>();
  const auto uor = in.take<std::int32_t>();
  dgn_hdr_info hdr{};
  hdr.is_3d = in.take<std::uint8_t>() & 1;
  hdr.global_origin[2] = -50000.0;
  const std::string elem = in.rest();
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(elem.data()),
                                             elem.size());

  static cs_rec rec, before, again;
  std::memset(&rec, 0x5a, sizeof rec);
  before = rec;
  qor_status st = 0;
  QORelem_to_cs(bytes, mode, &hdr, sub, uor, "m", code, &rec, &st);
  if (st == QOR_E_CS_ELEM_SIZE) {
    QOR_FUZZ_REQUIRE(std::memcmp(&rec, &before, sizeof rec) == 0, "size refusal changed the record");
    return 0;
  }
  if (!qor_ok(st)) return 0;

  const cs_type_row* row = QORcs_type_row(rec.cs_type);
  QOR_FUZZ_REQUIRE(row, "cs_type %d accepted", rec.cs_type);
  if (row->proj_alg != 0)
    QOR_FUZZ_REQUIRE(rec.proj_alg == row->proj_alg, "cs_type %d with proj_alg %d", rec.cs_type,
                     rec.proj_alg);
  else
    QOR_FUZZ_REQUIRE(rec.proj_alg == 2 || rec.proj_alg == 6 || rec.proj_alg == 13,
                     "state plane proj_alg %d", rec.proj_alg);
  QOR_FUZZ_REQUIRE(rec.spher_model >= 0 && rec.spher_model <= 4, "sphere model %d", rec.spher_model);
  QOR_FUZZ_REQUIRE(rec.dgn_z_unit_code >= 1 && rec.dgn_z_unit_code <= QORunits->lin_count,
                   "z unit %d", rec.dgn_z_unit_code);
  QOR_FUZZ_REQUIRE(rec.mag_max_degree >= 0 && rec.mag_max_degree <= CS_MAG_DEGREE_MAX &&
                       rec.Nhigh >= 0 && rec.Nhigh <= rec.mag_max_degree,
                   "degrees %d of %d", rec.Nhigh, rec.mag_max_degree);
  QOR_FUZZ_REQUIRE(std::isfinite(rec.uor_per_m) && rec.uor_per_m > 0, "uor_per_m %.17g",
                   rec.uor_per_m);
  QOR_FUZZ_REQUIRE(rec.description[CS_DESCRIPTION_SIZE - 1] == '\0', "description not terminated");
  for (int s = 0; s < 6; ++s)
    QOR_FUZZ_REQUIRE(rec.fmt.slot_name[s][FMT_UNIT_NAME_SIZE - 1] == '\0', "slot %d name", s);
  if (rec.version < 5) return 0;

  cs_elem out{};
  QORcs_to_elem(&rec, &out, &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "writer 0x%x", unsigned(st));
  std::memset(&again, 0x5a, sizeof again);
  QORelem_to_cs(std::span<const unsigned char>(out.bytes), mode, &hdr, sub, uor, "m", code, &again,
                &st);
  QOR_FUZZ_REQUIRE(st == QOR_S_SUCCESS, "written element read back with 0x%x", unsigned(st));
  QOR_FUZZ_REQUIRE(same_outside_compat(rec, again), "read, write, read differ (cs_type %d)",
                   rec.cs_type);
  return 0;
}
