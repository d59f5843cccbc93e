// Fuzz target: the section readers on an arbitrary parameter file, and the
// writers on what they read.
//
// Input: the text of a parameter file; its element "dt" is read as a
// datum-transformation section, its element "mag" as a magnetic-model
// section.
// Contracts: a file the library refuses reaches no reader; a section read
// whole gives a model 0..9 and a terminated description, or a magnetic
// model with a finite epoch and a degree within its maximum; written again
// and read into the same starting record it gives the same record (models 6
// and 7 in units other than the metre may differ by the key-in's one
// rounding and are left out).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/fuzz/fuzz_units.h"
#include "fuzz/fuzz_util.h"
#include "model/dt_params.h"
#include "model/mag_params.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "platform/pf/pf.h"
#include "storage/dt_section.h"
#include "storage/mag_section.h"

namespace {


dt_rec start_record() {
  dt_rec r{};
  char text[QOR_DT_TEXT_SIZE] = "NADCON";
  qor_status st = 0;
  QORkey_in_dt_type(text, &r, &st);
  return r;
}

bool metre_units(const dt_rec& r) {
  if (r.model == DT_CONFORMAL2) return r.prm.con2.datum_1_units == 1 && r.prm.con2.datum_2_units == 1;
  if (r.model == DT_POLY2) return r.datum_1_units == 1 && r.datum_2_units == 1;
  return true;
}

void mag_section(const std::string& path) {
  if (!qor_ok(TAB7K3_PF_open(path.c_str()))) return;
  cs_rec r{};
  qor_status st = 0;
  QORread_mag_section("mag", &r, &st);
  TAB7K3_PF_close(0);
  if (!qor_ok(st) || r.mag_model == 0) return;
  QOR_FUZZ_REQUIRE(std::isfinite(r.mag_date) && r.Nhigh >= 1 && r.Nhigh <= r.mag_max_degree,
                   "model %d epoch %.17g degree %d of %d", r.mag_model, r.mag_date, r.Nhigh,
                   r.mag_max_degree);
  const std::string out = qor_fuzz_dir() + "/again.pf";
  QOR_FUZZ_REQUIRE(qor_ok(TAB7K3_PF_open(out.c_str())), "scratch file");
  TAB7K3_PF_create_elem("mag", "again", PF_ELEM_PARAMS);
  QORwrite_mag_section("mag", &r, &st);
  if (qor_ok(st)) {
    cs_rec back{};
    QORread_mag_section("mag", &back, &st);
    QOR_FUZZ_REQUIRE(qor_ok(st), "a written section does not read back (0x%x)", unsigned(st));
    QOR_FUZZ_REQUIRE(back.mag_model == r.mag_model && back.mag_date == r.mag_date &&
                         back.Nhigh == r.Nhigh && back.mag_max_degree == r.mag_max_degree,
                     "magnetic model %d changed on its way", r.mag_model);
  }
  TAB7K3_PF_close(0);
}

void dt_section(const dt_rec& start) {
  dt_rec r = start;
  qor_status st = 0;
  QORread_dt_section("dt", &r, &st);
  TAB7K3_PF_close(0);
  if (!qor_ok(st)) return;
  QOR_FUZZ_REQUIRE(r.model >= 0 && r.model <= DT_MODEL_MAX, "model %d", r.model);
  QOR_FUZZ_REQUIRE(std::memchr(r.description, 0, sizeof r.description) != nullptr,
                   "description not terminated");

  const std::string out = qor_fuzz_dir() + "/again.pf";
  QOR_FUZZ_REQUIRE(qor_ok(TAB7K3_PF_open(out.c_str())), "scratch file");
  TAB7K3_PF_create_elem("dt", "again", PF_ELEM_PARAMS);
  QORwrite_dt_section("dt", &r, &st);
  if (qor_ok(st)) {
    dt_rec back = start;
    QORread_dt_section("dt", &back, &st);
    QOR_FUZZ_REQUIRE(qor_ok(st), "a written section does not read back (0x%x)", unsigned(st));
    if (metre_units(r))
      QOR_FUZZ_REQUIRE(std::memcmp(&back, &r, sizeof r) == 0, "model %d changed on its way",
                       r.model);
  }
  TAB7K3_PF_close(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor_fuzz_shipped_units();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const dt_rec start = start_record();
  TAB7K3_PF_init();
  const std::string path = qor_fuzz_write("sections.pf", data, size);
  if (!qor_ok(TAB7K3_PF_open(path.c_str()))) return 0;
  dt_section(start);
  mag_section(path);
  return 0;
}
