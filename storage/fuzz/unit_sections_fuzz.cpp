// Fuzz target: the coordinate-system section reader on an arbitrary
// parameter file, and the writer on what it read; the working and paper
// units section readers.
//
// Input: the text of a parameter file; its element "cs" is read as a
// coordinate-system section into a fixed starting record (a 3-D design, so
// every type can be selected), "wu" and "pu" as working and paper units of
// a transverse Mercator primary in metres.
// Contracts: a refused section leaves the record as it was; one read whole
// has a cs_type 1..49, a terminated description and precisions 0..16;
// written again it reads back, and that record written and read once more
// is the same (the perspective's centre and attitude, which pass through
// frame conversions, within 1e-8 m (or rad) and 1e-12 relative). The units
// readers leave their records as they were when they refuse, and otherwise
// give positive finite resolutions and scales, a finite origin, and an
// invertible plane transformation when they take one.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "model/fuzz/fuzz_units.h"
#include "fuzz/fuzz_util.h"
#include "model/catalogues.h"
#include "model/cs_types.h"
#include "model/fmt_unit.h"
#include "model/live_records.h"
#include "model/uom.h"
#include "platform/pf/pf.h"
#include "model/param_pattern.h"
#include "model/projection_select.h"
#include "model/pu_rec.h"
#include "model/wu_rec.h"
#include "storage/cs_section.h"
#include "storage/units.h"

namespace {


cs_rec start_record() {
  cs_rec r{};
  r.dgn_hdr_info.is_3d = 1;
  r.map_scale = 1.0;
  const struct {
    std::int16_t slot;
    const char* name;
  } units[] = {{FMT_SLOT_GEO, "deg"}, {FMT_SLOT_PROJ, "m"},  {FMT_SLOT_HGT, "m"},
               {FMT_SLOT_XYZ, "m"},   {FMT_SLOT_DIS, "m"},   {FMT_SLOT_ANG, "deg"},
               {FMT_SLOT_AREA, "sq_m"}, {FMT_SLOT_VOL, "m3"}};
  for (const auto& u : units) {
    char t[FMT_UNIT_NAME_SIZE] = {};
    std::strcpy(t, u.name);
    qor_status st = 0;
    QORset_fmt_unit(u.slot, t, sizeof t, &r.fmt, &st);
  }
  char ell[QOR_CAT_ROW_NAME_SIZE] = "10";
  qor_status st = 0;
  QORkey_in_ellipsoid(ell, &r, &st);
  return r;
}

bool close_doubles(double u, double v) {
  if (u == v || (std::isnan(u) && std::isnan(v))) return true;
  if (std::fabs(u - v) <= 1e-8 + 1e-12 * std::fabs(u)) return true;
  return std::fabs(std::remainder(u - v, 2 * std::numbers::pi)) <= 1e-12;
}

// The offset of the first 8 bytes in which two records differ (beyond
// closeness, with `close`), or -1.
long first_difference(const cs_rec& a, const cs_rec& b, bool close, double* u, double* v) {
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t off = 0; off < sizeof a; off += 8) {
    if (std::memcmp(x + off, y + off, 8) == 0) continue;
    std::memcpy(u, x + off, 8);
    std::memcpy(v, y + off, 8);
    if (!close || !close_doubles(*u, *v)) return static_cast<long>(off);
  }
  return -1;
}

// Writes rec as a section and reads it into *back (a copy of start); false
// when the writer refused. A written section must read.
bool write_and_read(const cs_rec& rec, const cs_rec& start, cs_rec* back) {
  const std::string out = qor_fuzz_dir() + "/again.pf";
  QOR_FUZZ_REQUIRE(qor_ok(TAB7K3_PF_open(out.c_str())), "scratch file");
  TAB7K3_PF_delete_list("cs");
  TAB7K3_PF_create_elem("cs", "again", PF_ELEM_PARAMS);
  qor_status st = 0;
  QORwrite_cs_section("cs", &rec, &st);
  if (!qor_ok(st)) {
    TAB7K3_PF_close(0);
    return false;
  }
  *back = start;
  QORread_cs_section("cs", back, &st);
  TAB7K3_PF_close(0);
  QOR_FUZZ_REQUIRE(qor_ok(st), "a written section of type %d does not read back (0x%x)",
                   rec.cs_type, unsigned(st));
  return true;
}

void cs_section(const cs_rec& start) {
  cs_rec r = start;
  qor_status st = 0;
  QORread_cs_section("cs", &r, &st);
  TAB7K3_PF_close(0);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(std::memcmp(&r, &start, sizeof r) == 0,
                     "a refused section (0x%x) changed the record", unsigned(st));
    return;
  }
  QOR_FUZZ_REQUIRE(r.cs_type >= CS_TYPE_FIRST && r.cs_type <= CS_TYPE_LAST, "cs_type %d",
                   r.cs_type);
  QOR_FUZZ_REQUIRE(std::memchr(r.description, 0, sizeof r.description) != nullptr,
                   "description not terminated");
  for (std::int16_t slot = 0; slot <= FMT_SLOT_PAP_DIS; ++slot) {
    const std::int16_t p = *QORfmt_slot_prec(&r.fmt, slot);
    QOR_FUZZ_REQUIRE(p >= 0 && p <= FMT_PREC_MAX, "precision %d of slot %d", p, slot);
  }

  // Written and read back it reads; written and read once more it stays
  // the same record (the first reading may have started from defaults the
  // section did not replace, which a full section then does).
  cs_rec back = start;
  if (!write_and_read(r, start, &back)) return;
  cs_rec again = start;
  QOR_FUZZ_REQUIRE(write_and_read(back, start, &again), "a written section did not write again");
  double u = 0, v = 0;
  const long off = first_difference(again, back, back.cs_type == CS_TYPE_PERSPECTIVE, &u, &v);
  QOR_FUZZ_REQUIRE(off < 0, "type %d changed on its way: at %ld %.17g, was %.17g", back.cs_type,
                   off, u, v);
}

cs_rec g_primary{};

bool positive_finite(double v) { return std::isfinite(v) && v > 0.0; }

void units_sections(const std::string& path) {
  if (!qor_ok(TAB7K3_PF_open(path.c_str()))) return;
  QORprimary = &g_primary;
  wu_rec wu{};
  std::memcpy(wu.xy_label, "m", 2);
  std::memcpy(wu.z_label, "m", 2);
  wu.xy_unit_code = wu.z_unit_code = 1;
  wu.x_res = wu.y_res = wu.z_res = 1000.0;
  wu.fmt = g_primary.fmt;
  const wu_rec wu_start = wu;
  cs_rec cs = g_primary;
  qor_status st = 0;
  QORread_wu_section("wu", &wu, &cs, &st);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(std::memcmp(&wu, &wu_start, sizeof wu) == 0 &&
                         std::memcmp(&cs, &g_primary, sizeof cs) == 0,
                     "a refused working-units section (0x%x) changed a record", unsigned(st));
  } else {
    QOR_FUZZ_REQUIRE(positive_finite(wu.x_res) && positive_finite(wu.y_res) &&
                         positive_finite(wu.z_res) && std::isfinite(wu.global_origin[0]) &&
                         std::isfinite(wu.global_origin[1]) && std::isfinite(wu.global_origin[2]),
                     "working units %.17g %.17g %.17g", wu.x_res, wu.y_res, wu.z_res);
    if (cs.dgn_matrix_frozen == 1 && g_primary.dgn_matrix_frozen == 0) {
      const double* m = cs.dgn_matrix;
      const double* n = cs.dgn_matrix_inv;
      QOR_FUZZ_REQUIRE(m[3] * m[0] - m[1] * m[2] != 0.0 && std::isfinite(n[0]) &&
                           std::isfinite(n[1]) && std::isfinite(n[2]) && std::isfinite(n[3]),
                       "a plane transformation that cannot be inverted");
    }
  }
  pu_rec pu{};
  std::memcpy(pu.unit_name, "m", 2);
  pu.unit_code = 1;
  pu.scale = 1.0;
  pu.uor_per_m = 1000.0;
  pu.fmt = g_primary.fmt;
  const pu_rec pu_start = pu;
  QORread_pu_section("pu", &pu, &st);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(std::memcmp(&pu, &pu_start, sizeof pu) == 0,
                     "a refused paper-units section (0x%x) changed the record", unsigned(st));
  } else {
    QOR_FUZZ_REQUIRE(positive_finite(pu.scale) && positive_finite(pu.uor_per_m),
                     "paper units %.17g %.17g", pu.scale, pu.uor_per_m);
  }
  TAB7K3_PF_close(0);
  QORprimary = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor_fuzz_shipped_units();
  qor_status st = 0;
  g_primary = start_record();
  char tm[QOR_PARAM_TEXT_SIZE] = "6";
  QORkey_in_projection(tm, &g_primary, &st);
  g_primary.map_scale = 1.0;
  g_primary.uor_per_m = g_primary.uor_per_m_z = 1000.0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const cs_rec start = start_record();
  TAB7K3_PF_init();
  const std::string path = qor_fuzz_write("sections.pf", data, size);
  if (!qor_ok(TAB7K3_PF_open(path.c_str()))) return 0;
  cs_section(start);
  units_sections(path);
  return 0;
}
