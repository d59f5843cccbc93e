// Fuzz target: the key-in filter and the coordinate key-ins on its records,
// with live records of a UTM primary and secondary and a Bursa-Wolf datum
// transformation, on the fake host with no further input.
//
// Input: a key-in text (bytes up to the first NUL).
// Contracts: the filter takes a text beginning with one of the eight
// prefixes and of at most 340 characters, and then writes a class-12
// record whose length word is 60 plus its terminated argument text; it
// leaves every other record untouched. A key-in ends with CMD_DONE, a
// data point or a reset (its prompt meets the end of the input); a data
// point is a 140-byte record of type 512 whose integers and doubles agree,
// with Z 0 in the 2-D design file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/proj_engine.h"
#include "model/fuzz/fuzz_units.h"
#include "fuzz/fuzz_util.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "model/projection_select.h"
#include "model/uom.h"
#include "platform/host/fake_host.h"
#include "services/services.h"
#include "shell/commands.h"
#include "shell/tests/test_systems.h"
#include "storage/active_file.h"

namespace {

cs_rec g_prim{}, g_sec{};
dt_rec g_dt{};
char g_active[QOR_ACTIVE_FILE_SIZE];
const std::string kDesign = std::string(QOR_TEST_SOURCE_DIR) + "/../samples/sample_2d.dgn";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor_fuzz_shipped_units();
  qor_status st = 0;
  char text[QOR_MSG_TEXT_MAX];
  QORget_msg_text(QOR_S_SUCCESS, text, &st);  // loads the message files
  QOR_FUZZ_REQUIRE(qor_ok(st), "message files 0x%x", unsigned(st));
  g_prim = cmdsys::utm15(cmdsys::kGrs80A, cmdsys::kGrs80B, 100.0, QOR_CONST_PRIMARY, &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "primary 0x%x", unsigned(st));
  g_sec = cmdsys::utm15(cmdsys::kClarke66A, cmdsys::kClarke66B, 100.0, QOR_CONST_SECONDARY, &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "secondary 0x%x", unsigned(st));
  g_dt = cmdsys::bursa_wolf();
  std::strncpy(g_active, kDesign.c_str(), sizeof g_active - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), ::strnlen(reinterpret_cast<const char*>(data), size));
  fake_host_reset();
  QOR_FUZZ_REQUIRE(fake_host_open_design(kDesign), "sample design file");
  QORprimary = &g_prim;
  QORsecondary = &g_sec;
  QORp_to_s_dt = &g_dt;
  QORactive_file = g_active;

  command_rec rec;
  std::memset(&rec, 0xa5, sizeof rec);
  const int r = QORfilter_key_in(&rec, text.c_str());
  const char* prefixes[] = {"ll=", "en=", "xyz=", "sll=", "sen=", "sxyz=", "pu=", "gda="};
  bool ours = false;
  for (const char* p : prefixes) ours = ours || text.rfind(p, 0) == 0;
  ours = ours && text.size() <= QOR_KEY_IN_MAX;
  QOR_FUZZ_REQUIRE((r == 0) == ours, "filter answered %d for a text of %zu", r, text.size());
  if (r != 0) {
    for (std::size_t i = 0; i < sizeof rec; ++i)
      QOR_FUZZ_REQUIRE(reinterpret_cast<const unsigned char*>(&rec)[i] == 0xa5,
                       "refused text wrote byte %zu", i);
    return 0;
  }
  const std::size_t n = ::strnlen(rec.text, sizeof rec.text);
  QOR_FUZZ_REQUIRE(n < sizeof rec.text, "argument text not terminated");
  QOR_FUZZ_REQUIRE(rec.length == static_cast<std::int16_t>(60 + n) && rec.length <= 400,
                   "length %d for a text of %zu", rec.length, n);
  QOR_FUZZ_REQUIRE(rec.type == 550 && rec.cmd_class == 12 && std::strcmp(rec.task_id, "QOR132") == 0,
                   "record fields");

  int result = 0;
  qor_status st = 0;
  QORdispatch_point_key_in(&rec, &result, &st);
  QOR_FUZZ_REQUIRE(result == CMD_DONE || result == INPUT_DATA_POINT || result == INPUT_RESET,
                   "result %d", result);
  if (result == INPUT_DATA_POINT) {
    QOR_FUZZ_REQUIRE(rec_get_i16(&rec, 0) == 512 && rec_get_i16(&rec, 2) == 140, "point record");
    for (int i = 0; i < 3; ++i) {
      double d = 0;
      std::memcpy(&d, reinterpret_cast<const unsigned char*>(&rec) + 90 + 8 * i, 8);
      QOR_FUZZ_REQUIRE(d == rec_get_i32(&rec, 56 + 4 * i) && d == rec_get_i32(&rec, 44 + 4 * i),
                       "coordinate %d disagrees", i);
    }
    QOR_FUZZ_REQUIRE(rec_get_i32(&rec, 64) == 0, "Z in a 2-D design file");
  }
  QORprimary = nullptr;
  QORsecondary = nullptr;
  QORp_to_s_dt = nullptr;
  QORactive_file = nullptr;
  return 0;
}
