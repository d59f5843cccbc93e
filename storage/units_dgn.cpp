/*  Working and paper units into the host's settings, the header element and
 *  the live primary (units_dgn.h).
 *
 *  Deviations:
 *   - B, the UORs per master unit, is checked before anything is written:
 *     a B outside 1..2147483647 would divide by zero, overflow or write 0
 *     sub-units into the header; a B that is not whole would be rounded and
 *     change the design's scale. A master-unit name longer than the label's
 *     two characters is refused rather than cut into another unit's label.
 *   - The statuses of the host settings are tested: the first refusal is
 *     answered and the settings written before it are put back.
 *   - The apply operations work on a copy of the primary, which replaces
 *     the live one only when its element was written, so a failure never
 *     leaves new units without their constants or element. The paper
 *     units' design scale is compared relatively (map_scale x uor_per_m is
 *     of the order of 1e3..1e5).
 *   - The store operations carry a record to the settings, the header and
 *     the primary, or put back what they wrote.
 */
#include "storage/units_dgn.h"

#include <cmath>
#include <cstring>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "model/unit_ops.h"
#include "model/uom.h"
#include "storage/cs_elem.h"
#include "storage/elem_scan.h"
#include "storage/live_swap.h"

namespace {

constexpr std::int16_t kGeoDesignAngRow = 2;  // the third angular unit: the geographic design unit
constexpr double kUorPerMasterMax = 2147483647.0;
constexpr double kDfloatMax = 1.7e38;  // below the largest D-float

// The header element as the host reads it raw: design-file bytes 2..1535.
constexpr std::uint16_t kHeaderBlock = 0, kHeaderByte = 2;
constexpr int kHeaderWords = 767;
constexpr std::size_t kHeaderBytes = 1534;
constexpr std::size_t at(std::size_t file_offset) { return file_offset - kHeaderByte; }

// What a record writes into the settings and the header.
struct unit_values {
  char label[2];  // the master-unit label as the header holds it
  char su[2];     // "SU" or "MN"
  std::uint32_t mu_df, sub_per_master, uor_per_sub;
  bool working;   // the global origin too
  double origin[3];
  bool with_z;    // the origin's Z (a 3-D design)
};

std::uint32_t round_u32(double x) { return static_cast<std::uint32_t>(std::trunc(x + 0.5)); }

bool take_label(const char* name, std::size_t size, unit_values* v, qor_status* status) {
  const std::size_t n = strnlen(name, size);
  if (n > 2) {
    *status = QOR_E_MASTER_LABEL;
    return false;
  }
  v->label[0] = n > 0 ? name[0] : '\0';
  v->label[1] = n > 1 ? name[1] : '\0';
  return true;
}

// B and its derived values; the sub-unit of a geographic design may be the minute.
bool take_b(double b, bool minutes_allowed, unit_values* v, qor_status* status) {
  const double whole = std::round(b);
  if (!std::isfinite(b) || whole < 1.0 || whole > kUorPerMasterMax) {
    *status = QOR_E_UOR_PER_MASTER;
    return false;
  }
  if (std::fabs(b - whole) > 1e-6 * b) {
    *status = QOR_E_UOR_NOT_WHOLE;
    return false;
  }
  v->mu_df = static_cast<std::uint32_t>(std::trunc(4294967295.0 / b));
  const auto truncated = static_cast<std::uint32_t>(std::trunc(b));
  if (minutes_allowed && truncated % 60u == 0u) {
    v->sub_per_master = 60;
    v->uor_per_sub = round_u32(b / 60.0);
    std::memcpy(v->su, "MN", 2);
  } else {
    v->sub_per_master = round_u32(b);
    v->uor_per_sub = 1;
    std::memcpy(v->su, "SU", 2);
  }
  return true;
}

bool pu_values(const pu_rec* pu, unit_values* v, qor_status* status) {
  *v = unit_values{};
  if (!pu) {
    *status = QOR_E_NOT_APPLICABLE;
    return false;
  }
  if (!take_label(pu->unit_name, PU_UNIT_NAME_SIZE, v, status)) return false;
  return take_b(pu->fmt.slot_factor[FMT_SLOT_PROJ] * pu->uor_per_m, false, v, status);
}

bool wu_values(const wu_rec* wu, unit_values* v, qor_status* status) {
  *v = unit_values{};
  const cs_rec* prim = QORprimary;
  if (!wu || !prim) {
    *status = QOR_E_NOT_APPLICABLE;
    return false;
  }
  if (!take_label(wu->xy_label, WU_LABEL_SIZE, v, status)) return false;
  double b = 0.0;
  const bool geographic = prim->cs_type == CS_TYPE_GEOGRAPHIC;
  if (geographic) {
    std::int16_t row = kGeoDesignAngRow;
    double deg = 0.0;
    QORfind_ang_unit(UOM_BY_INDEX, &row, nullptr, &deg, status);
    if (!qor_ok(*status)) return false;
    b = deg * wu->x_res;
  } else {
    if (!(std::isfinite(prim->map_scale) && prim->map_scale > 0.0)) {
      *status = QOR_E_UNITS_SCALE;
      return false;
    }
    b = wu->fmt.slot_factor[FMT_SLOT_PROJ] * wu->x_res / prim->map_scale;
  }
  if (!take_b(b, geographic, v, status)) return false;
  v->working = true;
  v->with_z = prim->dgn_hdr_info.is_3d != 0;
  for (int k = 0; k < 3; ++k) {
    v->origin[k] = wu->global_origin[k];
    if (!std::isfinite(v->origin[k]) || std::fabs(v->origin[k]) > kDfloatMax) {
      *status = QOR_E_GLOBAL_ORIGIN;
      return false;
    }
  }
  return true;
}

// ---- host settings ----------------------------------------------------------------------

struct setting {
  const char* name;
  int words;
  unsigned char value[8];
  unsigned char old[8];
  bool had_old;
};

struct settings_list {
  setting s[8];
  int n = 0;
  void add(const char* name, const void* value, int words) {
    setting& e = s[n++];
    e = setting{};
    e.name = name;
    e.words = words;
    std::memcpy(e.value, value, static_cast<std::size_t>(words) * 2);
  }
};

settings_list settings_of(const unit_values& v) {
  settings_list l;
  char mu[2] = {v.label[0], v.label[1] == '\0' ? ' ' : v.label[1]};
  l.add("MU.CHR", mu, 1);
  l.add("SU.CHR", v.su, 1);
  l.add("MU.DF", &v.mu_df, 2);
  l.add("EU.MU", &v.sub_per_master, 2);
  l.add("EU.UOR", &v.uor_per_sub, 2);
  if (v.working) {
    l.add("GOXUOR", &v.origin[0], 4);
    l.add("GOYUOR", &v.origin[1], 4);
    if (v.with_z) l.add("GOZUOR", &v.origin[2], 4);
  }
  return l;
}

// Puts back the settings before index `upto` that were read before they
// were written.
void restore_settings(const settings_list& l, int upto) {
  for (int i = 0; i < upto; ++i) {
    if (!l.s[i].had_old) continue;
    std::int16_t hs = 0;
    QORhost_set_tcb_var(l.s[i].name, l.s[i].words, l.s[i].old, &hs);
  }
}

bool write_settings(settings_list& l, qor_status* status) {
  for (int i = 0; i < l.n; ++i) {
    setting& e = l.s[i];
    std::int16_t hs = 0;
    QORhost_get_tcb_var(e.name, e.words, e.old, &hs);
    e.had_old = hs == 0;
    QORhost_set_tcb_var(e.name, e.words, e.value, &hs);
    if (hs != 0) {
      restore_settings(l, i);
      *status = QOR_E_HOST_SETTING;
      return false;
    }
  }
  return true;
}

// ---- the header element -----------------------------------------------------------------

void put_me32(unsigned char* h, std::size_t file_offset, std::uint32_t v) {
  unsigned char* p = h + at(file_offset);
  p[0] = static_cast<unsigned char>((v >> 16) & 0xff);
  p[1] = static_cast<unsigned char>(v >> 24);
  p[2] = static_cast<unsigned char>(v & 0xff);
  p[3] = static_cast<unsigned char>((v >> 8) & 0xff);
}

bool read_header(unsigned char* h, qor_status* status) {
  std::int16_t hs = 0;
  QORhost_read_design_element(kHeaderBlock, kHeaderByte, kHeaderWords, h, &hs);
  if (hs == 0) return true;
  *status = QOR_E_DGN_HEADER_WRITE;
  return false;
}

bool write_header(const unsigned char* h, qor_status* status) {
  std::int16_t hs = 0;
  QORhost_write_design_element(kHeaderBlock, kHeaderByte, static_cast<int>(kHeaderBytes), h, &hs);
  if (hs == 0) return true;
  *status = QOR_E_DGN_HEADER_WRITE;
  return false;
}

void patch_header(unsigned char* h, const unit_values& v) {
  put_me32(h, 1108, v.mu_df);
  put_me32(h, 1112, v.sub_per_master);
  put_me32(h, 1116, v.uor_per_sub);
  std::memcpy(h + at(1120), v.label, 2);
  std::memcpy(h + at(1122), v.su, 2);
  if (!v.working) return;
  for (int k = 0; k < (v.with_z ? 3 : 2); ++k) {
    unsigned char slot[8];
    std::memcpy(slot, &v.origin[k], 8);
    qor_status st = 0;
    QORieee_to_vax(slot, &st);
    std::memcpy(h + at(1240 + 8 * static_cast<std::size_t>(k)), slot, 8);
  }
}

// Reads the header into old, writes the patched one.
bool rewrite_header(const unit_values& v, unsigned char* old, qor_status* status) {
  if (!read_header(old, status)) return false;
  unsigned char h[kHeaderBytes];
  std::memcpy(h, old, sizeof h);
  patch_header(h, v);
  return write_header(h, status);
}

// ---- the primary ------------------------------------------------------------------------

// A working copy of the live primary, which QORprimary names while it lives
// (qor_live_swap); commit() makes it the live primary.
class primary_copy {
 public:
  primary_copy()
      : live_(QORprimary), copy_(*QORprimary), swap_(&copy_, QORsecondary, QORp_to_s_dt) {}
  cs_rec* get() { return &copy_; }
  void commit() { *live_ = copy_; }

 private:
  cs_rec* live_;
  cs_rec copy_;
  qor_live_swap swap_;
};

// The record's units into the copy (QORprimary), with constants for APPLY.
bool pu_into(cs_rec* copy, const pu_rec* pu, qor_units_into into, qor_status* status) {
  const double before = copy->map_scale * copy->uor_per_m;
  QORset_primary_units_from_pu(pu, status);
  if (!qor_ok(*status) || into != QOR_UNITS_APPLY) return qor_ok(*status);
  const double after = copy->map_scale * copy->uor_per_m;
  if (std::fabs(after - before) > 1e-12 * std::fmax(std::fabs(before), std::fabs(after))) {
    copy->dgn_matrix_frozen = 0;
    QORcalc_cs_constants(copy, QOR_CONST_PRIMARY, status);
  }
  return qor_ok(*status);
}

bool wu_into(cs_rec* copy, const wu_rec* wu, qor_units_into into, qor_status* status) {
  QORset_primary_units_from_wu(wu, status);
  if (qor_ok(*status) && into == QOR_UNITS_APPLY)
    QORcalc_cs_constants(copy, QOR_CONST_PRIMARY, status);
  return qor_ok(*status);
}

bool write_element(cs_rec* copy, qor_status* status) {
  if (QORp_to_s_dt) std::memcpy(copy->dt_head, QORp_to_s_dt, CS_DT_HEAD_SIZE);
  QORwrite_primary_cs_elem(copy, status);
  return qor_ok(*status);
}

template <class Rec, class Into>
void apply(const Rec* rec, Into into, qor_status* status) {
  if (!QORprimary || !rec) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  primary_copy p;
  if (!into(p.get(), rec, QOR_UNITS_APPLY, status)) return;
  if (!write_element(p.get(), status)) return;
  p.commit();
  *status = QOR_S_SUCCESS;
}

template <class Rec, class Values, class Into>
void store(const Rec* rec, Values values, Into into_primary, qor_units_into into,
           qor_status* status) {
  unit_values v;
  if (!values(rec, &v, status)) return;
  primary_copy p;
  if (!into_primary(p.get(), rec, into, status)) return;
  settings_list l = settings_of(v);
  if (!write_settings(l, status)) return;
  unsigned char old[kHeaderBytes];
  if (!rewrite_header(v, old, status)) {
    restore_settings(l, l.n);
    return;
  }
  if (into == QOR_UNITS_APPLY && !write_element(p.get(), status)) {
    qor_status ignored = 0;
    write_header(old, &ignored);
    restore_settings(l, l.n);
    return;
  }
  p.commit();
  *status = QOR_S_SUCCESS;
}

template <class Rec, class Values>
void settings(const Rec* rec, Values values, qor_status* status) {
  unit_values v;
  if (!values(rec, &v, status)) return;
  settings_list l = settings_of(v);
  if (write_settings(l, status)) *status = QOR_S_SUCCESS;
}

template <class Rec, class Values>
void header(const Rec* rec, Values values, qor_status* status) {
  unit_values v;
  if (!values(rec, &v, status)) return;
  unsigned char old[kHeaderBytes];
  if (rewrite_header(v, old, status)) *status = QOR_S_SUCCESS;
}

}  // namespace

void QORset_pu_design_settings(const pu_rec* pu, qor_status* status) {
  settings(pu, pu_values, status);
}
void QORset_wu_design_settings(const wu_rec* wu, qor_status* status) {
  settings(wu, wu_values, status);
}
void QORwrite_pu_to_dgn_header(const pu_rec* pu, qor_status* status) {
  header(pu, pu_values, status);
}
void QORwrite_wu_to_dgn_header(const wu_rec* wu, qor_status* status) {
  header(wu, wu_values, status);
}
void QORapply_pu(const pu_rec* pu, qor_status* status) { apply(pu, pu_into, status); }
void QORapply_wu(const wu_rec* wu, qor_status* status) { apply(wu, wu_into, status); }
void QORstore_pu_units(const pu_rec* pu, qor_units_into into, qor_status* status) {
  if (!QORprimary) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  store(pu, pu_values, pu_into, into, status);
}
void QORstore_wu_units(const wu_rec* wu, qor_units_into into, qor_status* status) {
  if (!QORprimary) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  store(wu, wu_values, wu_into, into, status);
}
