/*  The seed definitions and their files (see seed_records.h).
 *
 *  Display formats of a seed: latitude and longitude in degrees with 6
 *  decimals, eastings, northings, heights, geocentric coordinates and
 *  distances in metres with 3, angles in degrees with 4, areas in square
 *  metres and volumes in cubic metres with 2, paper distances in
 *  centimetres with 2; heights shown in a 3-D design.
 */
#include "storage/seeds/seed_records.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/proj_engine.h"
#include "model/catalogues.h"
#include "model/cs_types.h"
#include "model/fmt_unit.h"
#include "model/origin_params.h"
#include "model/projection_select.h"
#include "model/uom.h"
#include "platform/host/design_file.h"
#include "platform/host/host.h"
#include "storage/cs_elem.h"
#include "storage/dgn_header.h"

namespace {

constexpr std::int16_t kDatumWgs84 = 1;  // "datumell.pf", table datum
constexpr std::int16_t kAngDegree = 2;   // the third angular unit: the geographic design unit

struct SlotFormat {
  std::int16_t slot;
  const char* unit;
  const char* prec;
};
constexpr SlotFormat kFormats[] = {
    {FMT_SLOT_GEO, "deg", "6"}, {FMT_SLOT_PROJ, "m", "3"},    {FMT_SLOT_HGT, "m", "3"},
    {FMT_SLOT_XYZ, "m", "3"},   {FMT_SLOT_DIS, "m", "3"},     {FMT_SLOT_ANG, "deg", "4"},
    {FMT_SLOT_AREA, "sq_m", "2"}, {FMT_SLOT_VOL, "m3", "2"}, {FMT_SLOT_PAP_DIS, "cm", "2"},
};

bool step(qor_status s, qor_status* status) {
  *status = s;
  return qor_ok(s);
}

}  // namespace

void QORmake_seed_cs(bool geographic, bool is_3d, std::int16_t unit_code,
                     std::int32_t sub_per_master, std::int32_t uor_per_sub, const char* zone,
                     cs_rec* rec, qor_status* status) {
  std::memset(rec, 0, sizeof *rec);
  qor_status st = QOR_S_SUCCESS;
  for (const auto& f : kFormats) {
    char name[FMT_UNIT_NAME_SIZE] = {};
    std::strncpy(name, f.unit, sizeof name - 1);
    QORset_fmt_unit(f.slot, name, sizeof name, &rec->fmt, &st);
    if (!step(st, status)) return;
    char prec[8] = {};
    std::strncpy(prec, f.prec, sizeof prec - 1);
    QORkey_in_fmt_prec(f.slot, prec, sizeof prec, &rec->fmt, &st);
    if (!step(st, status)) return;
  }
  rec->fmt.dsply_hgt = is_3d ? 1 : 0;
  rec->dgn_hdr_info.is_3d = is_3d ? 1 : 0;
  rec->map_scale = 1.0;
  // Geographic first, as the datum's dependents follow the cs_type; then
  // the datum, whose ellipsoid the UTM defaults need.
  QORselect_projection(CS_TYPE_GEOGRAPHIC, rec, &st);
  if (!step(st, status)) return;
  QORset_datum(kDatumWgs84, rec, &st);
  if (!step(st, status)) return;
  if (!geographic) {
    QORselect_projection(CS_TYPE_UTM, rec, &st);
    if (!step(st, status)) return;
  }
  if (zone != nullptr) {
    char text[16] = {};
    std::strncpy(text, zone, sizeof text - 1);
    QORkey_in_zone(text, rec, &st);
    if (!step(st, status)) return;
  }

  // Its design: the units of the design the seed file is made for.
  double factor = 0.0;
  std::int16_t index = geographic ? kAngDegree : unit_code;
  if (geographic)
    QORfind_ang_unit(0, &index, nullptr, &factor, &st);
  else
    QORfind_lin_unit(0, &index, nullptr, &factor, &st);
  if (!step(st, status)) return;
  rec->dgn_unit_code = unit_code;
  rec->dgn_z_unit_code = geographic ? 1 : unit_code;
  rec->sub_per_master = sub_per_master;
  rec->uor_per_sub = uor_per_sub;
  rec->uor_per_m = static_cast<double>(sub_per_master) * uor_per_sub / factor;
  rec->uor_per_m_z = geographic ? static_cast<double>(sub_per_master) * uor_per_sub : rec->uor_per_m;
  rec->dgn_hgt_ortho = 1;
  rec->heights_type = 1;
  QORcalc_cs_constants(rec, QOR_CONST_PRIMARY, &st);
  step(st, status);
}

void QORwrite_seed_file(const char* design_template, bool geographic, const char* out,
                        qor_status* status) {
  std::int32_t sub = 0, uor = 0;
  char label[DGN_LABEL_SIZE] = {};
  std::int16_t code = 0;
  dgn_hdr_info hdr{};
  QORget_dgn_units(design_template, &sub, &uor, label, &code, &hdr, status);
  if (!qor_ok(*status)) return;
  if (geographic) {
    code = 0;
    sub = 60;
    uor = 60000;
  }
  cs_rec rec;
  QORmake_seed_cs(geographic, hdr.is_3d != 0, code, sub, uor, nullptr, &rec, status);
  if (!qor_ok(*status)) return;
  cs_elem e{};
  QORcs_to_elem(&rec, &e, status);
  if (!qor_ok(*status)) return;
  std::error_code ec;
  std::filesystem::copy_file(design_template, out, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (qorhost::design_append(out, e.bytes, sizeof e.bytes) != HOST_ELEM_DONE)
    *status = QOR_E_NOT_APPLICABLE;
}

namespace {

struct Placed {
  std::size_t at;
  bool geographic;
  const char* zone;
};

// A copy of `from` at `to` with each placed element written over the
// 766-word element at its offset, its first word kept.
qor_status place_elements(const std::string& from, const std::string& to, bool is_3d,
                          std::initializer_list<Placed> placed) {
  std::ifstream in(from, std::ios::binary);
  std::vector<unsigned char> b(std::istreambuf_iterator<char>(in), {});
  for (const Placed& p : placed) {
    cs_rec rec;
    qor_status st = QOR_S_SUCCESS;
    QORmake_seed_cs(p.geographic, is_3d, 1, 1000, 10, p.zone, &rec, &st);
    if (!qor_ok(st)) return st;
    cs_elem e{};
    QORcs_to_elem(&rec, &e, &st);
    if (!qor_ok(st)) return st;
    if (b.size() < p.at + CS_ELEM_SIZE || b[p.at + 2] != 0xfe || b[p.at + 3] != 0x02)
      return QOR_E_NOT_APPLICABLE;  // not a 766-word placeholder there
    std::memcpy(b.data() + p.at + 2, e.bytes + 2, CS_ELEM_SIZE - 2);
  }
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return out ? QOR_S_SUCCESS : QOR_E_NOT_APPLICABLE;
}

}  // namespace

void QORwrite_live_fixtures(const char* fixture_dir, const char* out_dir, qor_status* status) {
  const std::string in = std::string(fixture_dir) + "/", out = std::string(out_dir) + "/";
  *status = place_elements(in + "cs56_pair_2d.dgn", out + "cs56_pair_2d.dgn", false,
                           {{9182, false, "32"}, {10718, true, nullptr}});
  if (!qor_ok(*status)) return;
  *status = place_elements(in + "cs56_deleted_old_2d.dgn", out + "cs56_deleted_old_2d.dgn", false,
                           {{9182, false, "16"}, {10718, false, "33"}});
  if (!qor_ok(*status)) return;
  *status = place_elements(in + "cs56_single_3d.dgn", out + "cs56_single_3d.dgn", true,
                           {{2108, false, "31"}});
}
