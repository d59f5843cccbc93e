// Fuzz target: the four units-of-measure files and the lookups on what
// they load.
//
// Input: the texts of uom_lin, uom_ang, uom_area and uom_vol, separated by
// NUL bytes (a missing part is an empty file).
// Contracts: with all four files there the load succeeds (a full table
// with its warning), whatever their lines: a line that is no unit is
// skipped with a "file:line" notice; every table holds at most its maximum,
// names of 1..15 characters and factors that are finite numbers above zero;
// each row's name finds a row of that name (the first of a repeated name),
// and each index gives its row back.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_util.h"
#include "model/live_records.h"
#include "model/uom.h"

namespace {

using find_fn = void (*)(std::int16_t, std::int16_t*, char*, double*, qor_status*);

void check_table(const char* what, const uom_entry* rows, std::int32_t count, std::int32_t max,
                 std::int16_t first, find_fn find) {
  QOR_FUZZ_REQUIRE(count >= 0 && count <= max, "%s: %d rows", what, int(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const uom_entry& e = rows[i];
    const std::size_t n = ::strnlen(e.name, UOM_NAME_SIZE);
    QOR_FUZZ_REQUIRE(n >= 1 && n < UOM_NAME_SIZE, "%s row %d: name of %zu bytes", what, int(i), n);
    QOR_FUZZ_REQUIRE(std::isfinite(e.factor) && e.factor > 0, "%s row %d (%s): factor %.17g", what,
                     int(i), e.name, e.factor);
    char name[UOM_NAME_SIZE];
    std::memcpy(name, e.name, UOM_NAME_SIZE);
    std::int16_t index = -1;
    double factor = 0;
    qor_status st = 0;
    find(UOM_BY_NAME, &index, name, &factor, &st);
    QOR_FUZZ_REQUIRE(qor_ok(st), "%s: '%s' not found", what, e.name);
    const std::int32_t row = index - first;
    QOR_FUZZ_REQUIRE(row >= 0 && row < count && std::strcmp(rows[row].name, e.name) == 0 &&
                         factor == rows[row].factor,
                     "%s: '%s' found as index %d", what, e.name, int(index));
    std::int16_t k = static_cast<std::int16_t>(i + first);
    char back[UOM_NAME_SIZE] = {};
    find(UOM_BY_INDEX, &k, back, &factor, &st);
    QOR_FUZZ_REQUIRE(qor_ok(st) && std::strcmp(back, e.name) == 0, "%s: index %d", what, int(k));
  }
  std::int16_t beyond = static_cast<std::int16_t>(count + first);
  char back[UOM_NAME_SIZE] = {};
  double factor = 0;
  qor_status st = 0;
  find(UOM_BY_INDEX, &beyond, back, &factor, &st);
  QOR_FUZZ_REQUIRE(!qor_ok(st), "%s: index %d beyond the table answered", what, int(beyond));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const std::string folder = qor_fuzz_fresh_folder("cfg");
  for (const char* name : {UOM_FILE_LIN, UOM_FILE_ANG, UOM_FILE_AREA, UOM_FILE_VOL}) {
    const std::string text = in.take_until('\0');
    qor_fuzz_write(std::string("cfg/") + name, text.data(), text.size());
  }
  uom_rec rec;
  std::memset(&rec, 0x5a, sizeof rec);
  qor_status st = 0;
  QORload_uom_tables_from(folder.c_str(), &rec, &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "files that are there were refused (0x%x): %s", unsigned(st),
                   QORuom_load_error());
  const std::string notices = QORuom_load_error();
  QOR_FUZZ_REQUIRE(notices.empty() || notices.back() == '\n', "a notice without its end of line");
  uom_rec* saved = QORunits;
  QORunits = &rec;
  check_table("linear", rec.lin, rec.lin_count, UOM_LIN_MAX, 1, QORfind_lin_unit);
  check_table("angular", rec.ang, rec.ang_count, UOM_ANG_MAX, 0, QORfind_ang_unit);
  check_table("area", rec.area, rec.area_count, UOM_AREA_MAX, 0, QORfind_area_unit);
  check_table("volume", rec.vol, rec.vol_count, UOM_VOL_MAX, 0, QORfind_vol_unit);
  QORunits = saved;
  return 0;
}
