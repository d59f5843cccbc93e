/*  The coordinate-system element (cs_elem.h): the writer, the reader with
 *  the upgrades of older versions, the display units of old readers and
 *  the old multiple-regression codes.
 *
 *  Divisions: 1. slots and byte access; 2. the 16-bit slots 54 and 58;
 *  3. the legacy display units; 4. the writer; 5. the reader.
 *
 *  Versions (v = the element's version): 1 and lower an old design mapping
 *  and parameters of types 2-4 in other slots; below 3 no z resolution,
 *  heights or display units of their own (254-word elements keep their
 *  display units in compat_disp_code and compat_proj_unit); below 4 no
 *  Gaussian sphere and old multiple-regression codes; below 5 no vertical
 *  datum; 6 kept slot 54 out of the double conversion; 7 is written now.
 *  Old codes 997, 998 and 999 are now 16, 17 and 18.
 */
#include "storage/cs_elem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "model/cs_types.h"
#include "model/dt_rec.h"
#include "model/fmt_unit.h"
#include "model/live_records.h"
#include "model/sphere_params.h"
#include "model/uom.h"
#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/cg/cg_zone.h"
#include "services/services.h"
#include "storage/dgn_bytes.h"
#include "storage/dt_load.h"

using namespace qor_dgn;

namespace {

// ---- 1. slots and byte access ------------------------------------------------------

constexpr std::size_t slot_off(int i) { return CS_ELEM_SLOT_FIRST + 8 * static_cast<std::size_t>(i); }
constexpr bool is_field_slot(int i) { return i == CS_ELEM_SLOT_Z_UNIT || i == CS_ELEM_SLOT_NHIGH; }

// Offsets inside the record and element (the dt_head fields at 800 + their dt_rec offset).
constexpr std::size_t kDtHead = offsetof(cs_rec, dt_head);
constexpr std::size_t kDtModel = kDtHead + offsetof(dt_rec, model);
constexpr std::size_t kDtDescription = kDtHead + offsetof(dt_rec, description);
constexpr std::size_t kDtMreCode = kDtHead + 96 + offsetof(dt_prm_mre, mre_code);
constexpr std::size_t kDtMreModel = kDtHead + 96 + offsetof(dt_prm_mre, model_num);
constexpr std::size_t kDtMreDirection = kDtHead + 96 + offsetof(dt_prm_mre, direction);
static_assert(kDtMreCode == 896 && kDtMreModel == 898 && kDtMreDirection == 900);
static_assert(kDtDescription + DT_DESCRIPTION_SIZE <= kDtHead + CS_DT_HEAD_SIZE);

// The exchanged pairs of type 20.
constexpr std::size_t kPairs20[3][2] = {{360, 376}, {368, 400}, {392, 408}};

std::int16_t get_i16(std::span<const unsigned char> b, std::size_t off) {
  return static_cast<std::int16_t>(load_le16(b, off));
}
void set_i16(std::span<unsigned char> b, std::size_t off, std::int16_t v) {
  store_le16(b, off, static_cast<std::uint16_t>(v));
}

void exchange_pairs_20(std::span<unsigned char> b) {
  for (const auto& p : kPairs20) std::swap_ranges(&b[p[0]], &b[p[0]] + 8, &b[p[1]]);
}

void convert_slots(std::span<unsigned char> b, bool to_vax) {
  qor_status st = 0;
  for (int i = 0; i < CS_ELEM_SLOT_COUNT; ++i) {
    if (is_field_slot(i)) continue;
    if (to_vax)
      QORieee_to_vax(&b[slot_off(i)], &st);
    else
      QORvax_to_ieee(&b[slot_off(i)], &st);
  }
}

// A NUL in the last byte of every text of the element image.
void terminate_texts(cs_rec* rec) {
  auto b = QORcs_bytes(*rec);
  rec->description[CS_DESCRIPTION_SIZE - 1] = '\0';
  b[kDtDescription + DT_DESCRIPTION_SIZE - 1] = 0;
  for (int s = 0; s < 6; ++s) rec->fmt_image[FMT_UNIT_NAME_SIZE * s + FMT_UNIT_NAME_SIZE - 1] = 0;
}

// ---- 2. the 16-bit slots 54 and 58 ---------------------------------------------------

// A catalogue answers "no such number" only when it could be read; a
// catalogue that cannot be read vouches for nothing and refuses nothing.
bool catalogue_knows(const char* file,
                     void (*lookup)(const char*, std::int16_t, char*, qor_status*),
                     std::int16_t number) {
  std::string path;
  qor_status found = 0;
  if (!QORget_pf_path(file, &path, &found)) return true;
  char name[CG_CAT_NAME_SIZE] = {};
  qor_status st = 0;
  lookup(path.c_str(), number, name, &st);
  return st != CG_E_CAT_NO_ENTRY;
}
bool vd_known(std::int16_t number) { return catalogue_knows("vertdatm.pf", CGnum_to_vd, number); }
// Without its catalogue a magnetic model number must at least fit the four
// bits older versions kept.
bool mag_model_known(std::int16_t number) {
  return catalogue_knows("mag_mdl.pf", CGmm_num_t_nam, number) && number >= 0 && number <= 15;
}

// Which fields of slot 54 the reader keeps for version v (the upgrades
// below replace the others), and whether the older writers converted it.
struct slot54_rule {
  bool z_unit, spher, v_datum;
  bool converted;  // the writer of version v passed slot 54 through the conversion
  bool masked;     // mag_model is cut to its low four bits
};
slot54_rule rule_for(std::int16_t v) {
  return {v >= 3, v >= 4, v >= 5, v != 6 && v <= 7, v < 6 || v == 7};
}

bool slot54_valid(const unsigned char* s, const slot54_rule& r) {
  const std::span<const unsigned char> b(s, 8);
  const std::int16_t z = get_i16(b, 0), sm = get_i16(b, 2), vd = get_i16(b, 4), mm = get_i16(b, 6);
  if (r.z_unit && QORunits && (z < 1 || z > QORunits->lin_count)) return false;
  if (r.spher && (sm < 0 || sm > 4)) return false;
  if (!mag_model_known(mm)) return false;
  if (r.v_datum && !vd_known(vd)) return false;
  return true;
}

bool slot58_valid(const unsigned char* s) {
  const std::span<const unsigned char> b(s, 8);
  const std::int16_t nhigh = get_i16(b, 0), max = get_i16(b, 2);
  return max >= 0 && max <= CS_MAG_DEGREE_MAX && nhigh >= 0 && nhigh <= max;
}

// A slot an older writer converted is eight zero bytes or a D-float with an
// exponent: a word 0 with exponent 0 and other bits set was never written.
bool could_be_converted(const unsigned char* s) {
  static constexpr unsigned char kZero[8] = {};
  return std::memcmp(s, kZero, 8) == 0 || (load_le16(std::span<const unsigned char>(s, 2), 0) & 0x7f80) != 0;
}

void mask_mag_model(unsigned char* s) {
  const std::span<unsigned char> b(s, 8);
  set_i16(b, 6, static_cast<std::int16_t>(get_i16(b, 6) & 15));
}

// Picks the raw slot when its fields are valid, else the slot as an older
// writer converted it, else the defaults. False when defaults were taken.
bool read_slot54(const unsigned char* stored, std::int16_t v, std::int16_t unit_code,
                 unsigned char* out) {
  const slot54_rule r = rule_for(v);
  unsigned char raw[8], conv[8];
  std::memcpy(raw, stored, 8);
  std::memcpy(conv, stored, 8);
  qor_status st = 0;
  QORvax_to_ieee(conv, &st);
  if (r.masked) {
    mask_mag_model(raw);
    mask_mag_model(conv);
  }
  if (slot54_valid(raw, r)) {
    std::memcpy(out, raw, 8);
    return true;
  }
  if (r.converted && could_be_converted(stored) && slot54_valid(conv, r)) {
    std::memcpy(out, conv, 8);
    return true;
  }
  std::memset(out, 0, 8);  // sphere model 0, vertical datum 0, no magnetic model
  const bool linear = unit_code >= 1 && (!QORunits || unit_code <= QORunits->lin_count);
  set_i16(std::span<unsigned char>(out, 8), 0, linear ? unit_code : 1);
  return false;
}

bool read_slot58(const unsigned char* stored, unsigned char* out) {
  unsigned char conv[8];
  std::memcpy(conv, stored, 8);
  qor_status st = 0;
  QORvax_to_ieee(conv, &st);
  if (slot58_valid(stored)) {
    std::memcpy(out, stored, 8);
    return true;
  }
  if (could_be_converted(stored) && slot58_valid(conv)) {
    std::memcpy(out, conv, 8);
    return true;
  }
  std::memcpy(out, stored, 8);
  set_i16(std::span<unsigned char>(out, 8), 0, 0);  // Nhigh, mag_max_degree 0
  set_i16(std::span<unsigned char>(out, 8), 2, 0);
  return false;
}

// ---- 3. the legacy display units -------------------------------------------------------

void bounded_name(const char* src, char* dest) {
  const std::size_t n = strnlen(src, FMT_UNIT_NAME_SIZE - 1);
  std::memcpy(dest, src, n);
  std::memset(dest + n, 0, FMT_UNIT_NAME_SIZE - n);
}

void set_slot(cs_fmt_rec* f, int slot, const char* name, double factor) {
  bounded_name(name, f->slot_name[slot]);
  f->slot_factor[slot] = factor;
}

// ---- 5. the reader's steps ----------------------------------------------------------------

// The projection algorithm of the element's cs_type and zone.
qor_status rebuild_proj_alg(cs_rec* rec) {
  const cs_type_row* row = QORcs_type_row(rec->cs_type);
  if (!row) return QOR_E_NO_PROJECTION;
  if (row->proj_alg != 0) {
    rec->proj_alg = row->proj_alg;
    return QOR_S_SUCCESS;
  }
  // State plane: the zone's projection; when the catalogue cannot tell,
  // the stored algorithm stands if it is one a zone can have.
  std::string path;
  qor_status st = 0;
  QORget_pf_path("spcs.pf", &path, &st);
  cg_spcs_prm prm{};
  if (qor_ok(st))
    CGspcs_zone_prm(path.c_str(), rec->cs_type == CS_TYPE_SPCS27 ? 0 : 1, rec->variant, &prm, &st);
  if (qor_ok(st)) {
    rec->proj_alg = prm.kind == CG_SPCS_LAMBERT ? CS_TYPE_LAMBERT
                    : prm.kind == CG_SPCS_TM    ? CS_TYPE_TRANSV_MERCATOR
                                                : CS_TYPE_OBLIQUE_MERCATOR;
    return QOR_S_SUCCESS;
  }
  const std::int16_t a = rec->proj_alg;
  return a == CS_TYPE_LAMBERT || a == CS_TYPE_TRANSV_MERCATOR || a == CS_TYPE_OBLIQUE_MERCATOR
             ? QOR_S_SUCCESS
             : QOR_E_ZONE;
}

// Step 4: the upgrades by cs_type, the old codes mapped to the new ones.
void upgrade_by_type(cs_rec* rec, std::int16_t v) {
  switch (rec->cs_type) {
    case CS_TYPE_LAMBERT:
    case CS_TYPE_POLAR_STEREO_N:
    case CS_TYPE_POLAR_STEREO_S:
      if (v < 2) {
        if (QORcs_f64<320>(*rec) < 0.0) {
          QORcs_set_f64<344>(*rec, -QORcs_f64<344>(*rec));
          QORcs_set_f64<352>(*rec, -QORcs_f64<352>(*rec));
        }
        // An old sine beyond +-1 (rounding, damage) would give NaN.
        QORcs_set_f64<400>(*rec, std::asin(std::clamp(QORcs_f64<344>(*rec), -1.0, 1.0)));
      } else {
        QORcs_set_f64<400>(*rec, rec->lat0);
      }
      break;
    case CS_TYPE_SPCS27: rec->datum_num = 9; break;
    case CS_TYPE_NZ_MAP_GRID: rec->datum_num = 6; break;
    case CS_TYPE_SPCS83: rec->datum_num = 10; break;
    case CS_TYPE_ORTHOGRAPHIC: exchange_pairs_20(QORcs_bytes(*rec)); break;
    case 997: {
      rec->cs_type = rec->proj_alg = CS_TYPE_RESERVED_16;
      rec->lon0 = QORcs_f64<320>(*rec);
      rec->lat0 = QORcs_f64<328>(*rec);
      const double old336 = QORcs_f64<336>(*rec);
      QORcs_set_f64<320>(*rec, QORcs_f64<296>(*rec));
      QORcs_set_f64<328>(*rec, QORcs_f64<304>(*rec));
      QORcs_set_f64<336>(*rec, QORcs_f64<312>(*rec));
      QORcs_set_f64<312>(*rec, old336);
      break;
    }
    case 998: rec->cs_type = rec->proj_alg = CS_TYPE_GEOCENTRIC; break;
    case 999: rec->cs_type = rec->proj_alg = CS_TYPE_GEOGRAPHIC; break;
    default: break;
  }
}

// The head of the datum transformation of an old 254-word element: no
// model, completed through the catalogues like every transformation. The
// completion writes a whole dt_rec, so it runs on a copy of the head and
// only the head comes back.
qor_status reset_dt_head(cs_rec* rec) {
  dt_rec dt{};
  std::memcpy(&dt, rec->dt_head, CS_DT_HEAD_SIZE);
  dt.model = DT_NONE;
  dt.space = 0;
  dt.direction = 0;
  std::memset(dt.description, 0, sizeof dt.description);
  dt.description[0] = ' ';
  qor_status st = 0;
  QORload_dt_model(&dt, &st);
  if (qor_ok(st)) std::memcpy(rec->dt_head, &dt, CS_DT_HEAD_SIZE);
  return st;
}

// Step 13: records older than version 3.
qor_status upgrade_before_3(cs_rec* rec, std::int16_t unit_code, double old_uor_per_m) {
  const bool geocentric = rec->cs_type == CS_TYPE_GEOCENTRIC;
  if (rec->elem_words == CS_ELEM_OLD_WORDS) {
    qor_status st = 0;
    QORunpack_legacy_units(rec, rec->fmt_image, &st);
    if (!qor_ok(st)) return st;
    rec->heights_type = 1;
    rec->dgn_hgt_ortho = geocentric ? 0 : 1;
    rec->undul_inp_type = 4;
    rec->undul_model = 1;
    rec->undulation = 0.0;
    rec->reserved_712 = 0.0;
    st = reset_dt_head(rec);
    if (!qor_ok(st)) return st;
  } else {
    rec->dgn_hgt_ortho = geocentric ? 0 : 1;
    rec->undul_inp_type = 4;
    rec->undul_model = 1;
  }
  switch (rec->cs_type) {
    case CS_TYPE_GEOGRAPHIC:
      rec->uor_per_m_z = old_uor_per_m;
      rec->dgn_matrix[0] = rec->dgn_matrix[3] = rec->uor_per_m;
      rec->dgn_matrix[1] = rec->dgn_matrix[2] = 0.0;
      rec->dgn_z_unit_code = 1;
      break;
    case CS_TYPE_GEOCENTRIC: {
      const double m = rec->map_scale * rec->uor_per_m;
      rec->uor_per_m_z = rec->uor_per_m;
      rec->dgn_matrix[0] = rec->dgn_matrix[3] = m;
      rec->dgn_matrix[1] = rec->dgn_matrix[2] = 0.0;
      rec->dgn_z_unit_code = unit_code;
      break;
    }
    default:
      rec->uor_per_m_z = rec->uor_per_m;
      rec->dgn_z_unit_code = unit_code;
      break;
  }
  rec->dgn_z0 = 0.0;
  cs_fmt_rec f;
  std::memcpy(&f, rec->fmt_image, FMT_IMAGE_SIZE);
  f.area_index = f.vol_index = 0;
  f.area_prec = f.vol_prec = 3;
  std::memcpy(rec->fmt_image, &f, FMT_IMAGE_SIZE);
  return QOR_S_SUCCESS;
}

// Step 10: UORs per metre (per radian in a geographic design) from the
// header's working units.
qor_status design_units(cs_rec* rec, std::int32_t sub, std::int32_t uor, std::int16_t unit_code) {
  if (sub <= 0 || uor <= 0) return QOR_E_DGN_WORKING_UNITS;
  const std::uint64_t product = static_cast<std::uint64_t>(sub) * static_cast<std::uint64_t>(uor);
  if (product > 0xffffffffu) return QOR_E_DGN_UOR_RANGE;
  double f = 0.0;
  qor_status st = 0;
  if (rec->cs_type == CS_TYPE_GEOGRAPHIC) {
    std::int16_t deg = 2;
    QORfind_ang_unit(UOM_BY_INDEX, &deg, nullptr, &f, &st);
  } else {
    if (rec->cs_type != CS_TYPE_GEOCENTRIC && unit_code == 0) return QOR_E_DGN_UNIT_DEGREES;
    std::int16_t code = unit_code;
    QORfind_lin_unit(UOM_BY_INDEX, &code, nullptr, &f, &st);
  }
  if (!qor_ok(st)) return st;
  if (!(f > 0.0) || !std::isfinite(f)) return QOR_E_DGN_UNIT_FACTOR;
  rec->uor_per_m = static_cast<double>(product) / f;
  return QOR_S_SUCCESS;
}

// Step 17: the display slots the element does not keep.
qor_status display_slots(cs_rec* rec, std::int16_t unit_code) {
  cs_fmt_rec& f = rec->fmt;
  char name[UOM_NAME_SIZE] = {};
  double factor = 0.0;
  qor_status st = 0;
  QORfind_area_unit(UOM_BY_INDEX, &f.area_index, name, &factor, &st);
  if (!qor_ok(st)) return st;
  bounded_name(name, f.slot_name_x[FMT_SLOT_AREA - 6]);
  f.slot_factor_x[FMT_SLOT_AREA - 6] = factor;
  QORfind_vol_unit(UOM_BY_INDEX, &f.vol_index, name, &factor, &st);
  if (!qor_ok(st)) return st;
  bounded_name(name, f.slot_name_x[FMT_SLOT_VOL - 6]);
  f.slot_factor_x[FMT_SLOT_VOL - 6] = factor;
  if (rec->cs_type != CS_TYPE_GEOCENTRIC && rec->cs_type != CS_TYPE_GEOGRAPHIC) {
    std::int16_t code = unit_code;
    QORfind_lin_unit(UOM_BY_INDEX, &code, name, &factor, &st);
    if (!qor_ok(st)) return st;
    bounded_name(name, f.slot_name_x[FMT_SLOT_PAP_DIS - 6]);
    f.slot_factor_x[FMT_SLOT_PAP_DIS - 6] = factor;
    f.pap_dis_prec = 6;
  }
  struct fixed_slot {
    std::int16_t slot;
    const char* unit;
    const char* prec;
  };
  static constexpr fixed_slot kFixed[] = {{9, "cm", "2"},  {10, "cm", "2"},   {11, "m", "3"},
                                          {12, "deg", "4"}, {13, "sq_m", "2"}, {14, "m3", "2"}};
  for (const fixed_slot& s : kFixed) {
    char unit[FMT_UNIT_NAME_SIZE] = {};
    char prec[8] = {};
    std::strncpy(unit, s.unit, sizeof unit - 1);
    std::strncpy(prec, s.prec, sizeof prec - 1);
    QORset_fmt_unit(s.slot, unit, sizeof unit, &f, &st);
    if (!qor_ok(st)) return st;
    QORkey_in_fmt_prec(s.slot, prec, sizeof prec, &f, &st);
    if (!qor_ok(st)) return st;
  }
  return QOR_S_SUCCESS;
}

qor_status som_constants(cs_rec* rec) {
  cs_tp_som& m = rec->type_prm.som;
  double* k = rec->som_consts;
  double(*t)[50] = rec->som_tables;
  qor_status st = 0;
  CGsom_c(rec->ecc, m.i, m.P2byP1, m.e_orbit, m.arg_perig, m.fourier, m.simpson, &k[0], &k[1],
          &k[2], &k[3], &k[4], t[0], t[1], t[2], t[3], t[4], t[5], &k[5], &k[6], &k[7], &k[8],
          &k[9], &k[10], &k[11], &k[12], &st);
  return st;
}

}  // namespace

// ---- slots ----------------------------------------------------------------------------------

void QORmre_code_to_model(std::int16_t code, std::int16_t* model, std::int16_t* direction,
                          qor_status* status) {
  static constexpr std::int16_t kModel[8] = {6, 7, 8, 2, 3, 1, 4, 5};
  *status = QOR_S_SUCCESS;
  if (code >= 0 && code <= 7) {
    *model = kModel[code];
    *direction = 1;
  } else if (code >= 8 && code <= 15) {
    *model = kModel[code - 8];
    *direction = 0;
  } else {
    *model = 0;
  }
}

// ---- 3. the legacy display units -----------------------------------------------------------

void QORpack_legacy_units(cs_elem* elem, const unsigned char* image, qor_status* status) {
  *status = QOR_S_SUCCESS;
  cs_fmt_rec f{};
  std::memcpy(&f, image, FMT_IMAGE_SIZE);
  char name[FMT_UNIT_NAME_SIZE];
  qor_status st = 0;

  bounded_name(f.slot_name[FMT_SLOT_GEO], name);
  std::int16_t ang = 0;
  QORfind_ang_unit(UOM_BY_NAME, &ang, name, nullptr, &st);
  if (!qor_ok(st) || ang > 1) ang = 0;

  bounded_name(f.slot_name[FMT_SLOT_PROJ], name);
  std::int16_t lin = 0;
  double factor = 1.0;
  QORfind_lin_unit(UOM_BY_NAME, &lin, name, &factor, &st);
  if (!qor_ok(st) || lin > 11) {
    lin = 1;
    factor = 1.0;
  }

  const std::span<unsigned char> b(elem->bytes);
  const int c = get_i16(b, offsetof(cs_rec, compat_disp_code));
  const int packed = c % 10 + c / 1000 * 1000 + 100 * ang + 10 * (f.geo_order & 1);
  set_i16(b, offsetof(cs_rec, compat_disp_code), static_cast<std::int16_t>(packed));
  set_i16(b, offsetof(cs_rec, compat_proj_unit), lin);
  std::memcpy(&b[offsetof(cs_rec, compat_proj_factor)], &factor, 8);
}

void QORunpack_legacy_units(const cs_rec* rec, unsigned char* image, qor_status* status) {
  cs_fmt_rec f{};
  std::memcpy(&f, image, FMT_IMAGE_SIZE);
  const int c = rec->compat_disp_code;
  char name[UOM_NAME_SIZE] = {};
  double factor = 0.0;

  std::int16_t index = static_cast<std::int16_t>((c / 100) % 10);
  QORfind_ang_unit(UOM_BY_INDEX, &index, name, &factor, status);
  if (!qor_ok(*status)) return;
  set_slot(&f, FMT_SLOT_GEO, name, factor);
  f.geo_prec = 4;
  // The tens digit is the axis order; old writers also stored 2 for 1.
  f.geo_order = static_cast<std::int16_t>((f.geo_order & ~1) | ((c / 10) % 10 != 0 ? 1 : 0));

  index = rec->compat_proj_unit;
  QORfind_lin_unit(UOM_BY_INDEX, &index, name, &factor, status);
  if (!qor_ok(*status)) return;
  set_slot(&f, FMT_SLOT_PROJ, name, factor);
  set_slot(&f, FMT_SLOT_HGT, name, factor);
  set_slot(&f, FMT_SLOT_DIS, name, factor);
  f.proj_prec = f.hgt_prec = f.dis_prec = 3;
  f.proj_order = 0;

  index = 1;
  QORfind_lin_unit(UOM_BY_INDEX, &index, name, &factor, status);
  if (!qor_ok(*status)) return;
  set_slot(&f, FMT_SLOT_XYZ, name, factor);
  f.xyz_prec = 3;

  index = 2;
  QORfind_ang_unit(UOM_BY_INDEX, &index, name, &factor, status);
  if (!qor_ok(*status)) return;
  set_slot(&f, FMT_SLOT_ANG, name, factor);
  f.ang_prec = 6;

  f.dsply_hgt = rec->dgn_hdr_info.is_3d ? 1 : 0;
  std::memcpy(image, &f, FMT_IMAGE_SIZE);
  *status = QOR_S_SUCCESS;
}

// ---- 4. the writer ----------------------------------------------------------------------------

void QORcs_to_elem(cs_rec* rec, cs_elem* elem, qor_status* status) {
  *status = QOR_S_SUCCESS;
  rec->elem_words = CS_ELEM_WORDS;

  cs_fmt_rec& f = rec->fmt;
  char name[FMT_UNIT_NAME_SIZE];
  qor_status st = 0;
  std::int16_t index = 0;
  bounded_name(f.slot_name_x[FMT_SLOT_AREA - 6], name);
  QORfind_area_unit(UOM_BY_NAME, &index, name, nullptr, &st);
  if (qor_ok(st)) f.area_index = index;
  bounded_name(f.slot_name_x[FMT_SLOT_VOL - 6], name);
  QORfind_vol_unit(UOM_BY_NAME, &index, name, nullptr, &st);
  if (qor_ok(st)) f.vol_index = index;
  std::memcpy(rec->fmt_image, &f, FMT_IMAGE_SIZE);

  const std::span<unsigned char> b(elem->bytes);
  std::memcpy(b.data(), QORcs_bytes(*rec).data(), CS_ELEM_SIZE);
  store_le16(b, 0, static_cast<std::uint16_t>((rec->elem_hdr & 0x3f) | (CS_ELEM_TYPE << 8)));
  QORpack_legacy_units(elem, &b[offsetof(cs_rec, fmt_image)], &st);
  convert_slots(b, true);
  if (rec->cs_type == CS_TYPE_ORTHOGRAPHIC) exchange_pairs_20(b);
}

// ---- 5. the reader ------------------------------------------------------------------------------

void QORelem_to_cs(std::span<const unsigned char> elem, std::int16_t mode,
                   const dgn_hdr_info* hdr, std::int32_t sub_per_master,
                   std::int32_t uor_per_sub, const char* /*label*/, std::int16_t unit_code,
                   cs_rec* rec, qor_status* status) {
  // Only the element's own bytes: an old element is followed by other
  // elements or the end of the file.
  *status = QOR_E_CS_ELEM_SIZE;
  if (!dgn_has(elem, 0, 4)) return;
  const std::uint16_t words = load_le16(elem, 2);
  std::size_t own = 0;
  if (words == CS_ELEM_OLD_WORDS)
    own = CS_ELEM_OLD_SIZE;
  else if (words >= CS_ELEM_WORDS)
    own = CS_ELEM_SIZE;
  if (own == 0 || !dgn_has(elem, 0, own)) return;

  // 1. The image, its doubles in IEEE.
  *status = QOR_S_SUCCESS;
  const auto b = QORcs_bytes(*rec);
  std::memcpy(b.data(), elem.data(), own);
  std::memset(b.data() + own, 0, CS_ELEM_SIZE - own);
  convert_slots(b, false);
  terminate_texts(rec);
  const std::int16_t v = rec->version;
  // 3. No coordinate-system element of a known version.
  if (v <= 0) {
    *status = QOR_E_NO_CS_ELEM;
    return;
  }
  // 2. The 16-bit fields, the magnetic model cut to four bits by version.
  bool fields_ok = read_slot54(&elem[slot_off(CS_ELEM_SLOT_Z_UNIT)], v, unit_code,
                               &b[slot_off(CS_ELEM_SLOT_Z_UNIT)]);
  fields_ok = read_slot58(&elem[slot_off(CS_ELEM_SLOT_NHIGH)], &b[slot_off(CS_ELEM_SLOT_NHIGH)]) &&
              fields_ok;

  // 4. By type; then the code must be a system code and proj_alg follows it.
  upgrade_by_type(rec, v);
  *status = rebuild_proj_alg(rec);
  if (!qor_ok(*status)) return;

  // 5. Old multiple-regression code of the datum transformation.
  if (get_i16(b, kDtModel) == DT_MRE && v < 4 && get_i16(b, kDtMreModel) == 0) {
    std::int16_t model = 0, direction = get_i16(b, kDtMreDirection);
    qor_status st = 0;
    QORmre_code_to_model(get_i16(b, kDtMreCode), &model, &direction, &st);
    set_i16(b, kDtMreModel, model);
    set_i16(b, kDtMreDirection, direction);
  }
  // 6-8.
  if (v < 4 && (rec->cs_type == CS_TYPE_MERCATOR || rec->cs_type == CS_TYPE_POLAR_STEREO_N ||
                rec->cs_type == CS_TYPE_POLAR_STEREO_S) &&
      rec->variant != 0 && rec->variant != 1)
    rec->variant = 0;
  if (v < 4) {
    rec->gauss_lat = 0.0;
    char text[QOR_PARAM_TEXT_SIZE] = "0";
    qor_status st = 0;
    QORkey_in_spher_model(text, rec, &st);
    if (!qor_ok(st)) {
      *status = st;
      return;
    }
  }
  if (v < 5) rec->v_datum = 0;

  // 9. A secondary's unit code follows its kind.
  if (mode == CS_ELEM_SECONDARY) {
    if (rec->cs_type != CS_TYPE_GEOGRAPHIC && unit_code == 0) unit_code = 1;
    if (rec->cs_type == CS_TYPE_GEOGRAPHIC && unit_code != 0) unit_code = 0;
  }
  // 10. Design units.
  const double old_uor_per_m = rec->uor_per_m;
  *status = design_units(rec, sub_per_master, uor_per_sub, unit_code);
  if (!qor_ok(*status)) return;
  // 11, 12. The file's working units replace the stored ones.
  const std::int64_t stored = static_cast<std::int64_t>(rec->sub_per_master) * rec->uor_per_sub;
  const std::int64_t header = static_cast<std::int64_t>(sub_per_master) * uor_per_sub;
  const bool units_changed =
      mode == CS_ELEM_PRIMARY && (stored != header || rec->dgn_unit_code != unit_code);
  rec->dgn_unit_code = unit_code;
  rec->sub_per_master = sub_per_master;
  rec->uor_per_sub = uor_per_sub;

  // 13. Records older than version 3; the z origin of newer ones (only a
  // 3-D design file has one).
  if (v < 3) {
    *status = upgrade_before_3(rec, unit_code, old_uor_per_m);
    if (!qor_ok(*status)) return;
  } else {
    rec->dgn_z0 = hdr->is_3d ? hdr->global_origin[2] : 0.0;
  }
  // 14-16.
  rec->dgn_hdr_info = *hdr;
  if (rec->proj_alg == CS_TYPE_SOM) {
    const qor_status st = som_constants(rec);
    if (!qor_ok(st)) {
      *status = st;
      return;
    }
  }
  std::memcpy(&rec->fmt, rec->fmt_image, FMT_IMAGE_SIZE);
  // 17.
  *status = display_slots(rec, unit_code);
  if (!qor_ok(*status)) return;
  // 18. Damaged fields outweigh changed units.
  if (!fields_ok)
    *status = QOR_W_CS_ELEM_FIELDS;
  else if (units_changed)
    *status = QOR_W_DGN_UNITS_CHANGED;
}
