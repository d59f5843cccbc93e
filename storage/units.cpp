/*  Working and paper units: the records, their sections and the geographic
 *  rebuild (units.h).
 *
 *  Deviations:
 *   - The header's UORs per master unit are a 64-bit product, refused when
 *     it leaves 1..4294967295; unit names that do not fit a record's label
 *     are refused, not cut.
 *   - Writers build every key before the first add, so a record that cannot
 *     be built, or a map scale or resolution that is not a positive finite
 *     number, adds nothing.
 *   - Readers need all 16 matrix keys, refuse scales that are not positive
 *     finite numbers, write the scale denominator with "%.17g" (bounded),
 *     and change the caller's records only when the whole section was read.
 */
#include "storage/units.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/geodesy.h"
#include "engine/transform.h"
#include "model/coord_text.h"
#include "model/cs_types.h"
#include "model/param_pattern.h"
#include "model/fmt_unit.h"
#include "model/live_records.h"
#include "model/unit_ops.h"
#include "model/uom.h"
#include "platform/cg/cg_text.h"
#include "storage/dgn_header.h"
#include "storage/pf_section.h"
#include "storage/units_dgn.h"

namespace {

constexpr std::int16_t kGeoDesignAngRow = 2;  // the third angular unit: the geographic design unit
constexpr double kUorPerMasterMax = 4294967295.0;
constexpr double kInf = HUGE_VAL;
constexpr std::size_t kClassSize = 64;  // class_name buffers

// The system type of the sections: 2 geocentric, 0 geographic, 1 other.
std::int16_t system_type(std::int16_t cs_type) {
  if (cs_type == CS_TYPE_GEOCENTRIC) return 2;
  if (cs_type == CS_TYPE_GEOGRAPHIC) return 0;
  return 1;
}

bool positive_finite(double v) { return std::isfinite(v) && v > 0.0; }

// The UORs per master unit of the active design file (64-bit product).
bool active_units(std::int16_t* code, double* uor_per_master, qor_status* status) {
  std::int32_t sub = 0, uor = 0;
  QORget_active_dgn_units(code, &sub, &uor, status);
  if (!qor_ok(*status)) return false;
  const long long product = static_cast<long long>(sub) * static_cast<long long>(uor);
  if (sub <= 0 || uor <= 0 || product <= 0) {
    *status = QOR_E_DGN_WORKING_UNITS;
    return false;
  }
  if (static_cast<double>(product) > kUorPerMasterMax) {
    *status = QOR_E_DGN_UOR_RANGE;
    return false;
  }
  *uor_per_master = static_cast<double>(product);
  return true;
}

// The name and factor of a linear unit by 1-based index, the name within
// `room` bytes (with its NUL): else `too_long`.
bool lin_unit(std::int16_t index, char* name, std::size_t room, double* factor,
              qor_status too_long, qor_status* status) {
  char n[UOM_NAME_SIZE] = {};
  QORfind_lin_unit(UOM_BY_INDEX, &index, n, factor, status);
  if (!qor_ok(*status)) return false;
  const std::size_t len = strnlen(n, sizeof n);
  if (len >= room) {
    *status = too_long;
    return false;
  }
  if (!positive_finite(*factor)) {
    *status = QOR_E_DGN_UNIT_FACTOR;
    return false;
  }
  std::memset(name, 0, room);
  std::memcpy(name, n, len);
  return true;
}

// The name and factor of the geographic design unit (the third angular unit).
bool geo_design_unit(char* name, double* factor, qor_status* status) {
  std::int16_t row = kGeoDesignAngRow;
  char n[UOM_NAME_SIZE] = {};
  QORfind_ang_unit(UOM_BY_INDEX, &row, n, factor, status);
  if (!qor_ok(*status)) return false;
  if (!positive_finite(*factor)) {
    *status = QOR_E_NOT_APPLICABLE;
    return false;
  }
  if (name) std::memcpy(name, n, sizeof n);
  return true;
}

bool set_slot(cs_fmt_rec* fmt, std::int16_t slot, const char* unit, qor_status* status) {
  char name[UOM_NAME_SIZE] = {};
  std::memcpy(name, unit, strnlen(unit, sizeof name - 1));
  QORset_fmt_unit(slot, name, sizeof name, fmt, status);
  return qor_ok(*status);
}

void plane_limits(double g, double res, double* min, double* org, double* max) {
  *min = (-QOR_DGN_LIMIT - g) / res;
  *org = -g / res;
  *max = (QOR_DGN_LIMIT - g) / res;
}

bool ready(qor_status* status) {
  if (QORprimary && QORunits) return true;
  *status = QOR_E_NOT_APPLICABLE;
  return false;
}

// ---- the matrices ------------------------------------------------------------------

constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

void pu_matrix(const pu_rec& pu, double m[16], qor_status* status) {
  QORmake_gencs_matrix(0.0, 0.0, 0.0, pu.uor_per_m, pu.uor_per_m, pu.uor_per_m, kIdentity, m,
                       status);
}

void wu_matrix(const wu_rec& wu, const cs_rec& prim, double m[16], qor_status* status) {
  if (prim.dgn_matrix_frozen == 1) {
    const double c = prim.srf * prim.a;
    for (int i = 0; i < 16; ++i) m[i] = 0.0;
    m[0] = prim.dgn_matrix[0] / c;  // m00
    m[1] = prim.dgn_matrix[2] / c;  // m01
    m[4] = prim.dgn_matrix[1] / c;  // m10
    m[5] = prim.dgn_matrix[3] / c;  // m11
    m[3] = prim.dgn_x0;
    m[7] = prim.dgn_y0;
    m[10] = wu.z_res;
    m[11] = wu.global_origin[2];
    m[15] = 1.0;
    *status = QOR_S_SUCCESS;
    return;
  }
  QORmake_gencs_matrix(wu.global_origin[0], wu.global_origin[1], wu.global_origin[2], wu.x_res,
                       wu.y_res, wu.z_res, kIdentity, m, status);
}

std::string matrix_key(std::int16_t t, int i) {
  char key[24];
  std::snprintf(key, sizeof key, "GRgencs_matrix_%hd_%d", t, i);
  return key;
}

void matrix_keys(qor_section_keys& keys, std::int16_t t, const double m[16]) {
  for (int i = 0; i < 16; ++i) {
    keys.texts.push_back(matrix_key(t, i));  // the key's name lives with the list
    QORsection_f64(keys, keys.texts.back().c_str(), " ", m[i], kInf, -kInf);
  }
}

// All 16 matrix keys; false (QOR_E_PF_NO_KEY for a missing one) otherwise.
bool read_matrix(const char* elem, std::int16_t t, double m[16], qor_status* status) {
  for (int i = 0; i < 16; ++i) {
    QORget_pf_f64(elem, matrix_key(t, i).c_str(), &m[i], status);
    if (!qor_ok(*status)) return false;
  }
  return true;
}

// class_name and system_type, both needed.
bool read_head(const char* elem, std::int16_t* t, qor_status* status) {
  char cls[kClassSize] = {};
  QORget_pf_text(elem, "class_name", cls, sizeof cls, status);
  if (qor_ok(*status)) QORget_pf_i16(elem, "system_type", t, status);
  return qor_ok(*status);
}

bool add_keys(const char* elem, const qor_section_keys& keys, qor_status* status) {
  *status = QOR_S_SUCCESS;
  return QORsection_add_all(elem, keys, status);
}

}  // namespace

// ---- the records ----------------------------------------------------------------------

void QORinit_pu_rec(pu_rec* pu, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!ready(status)) return;
  const cs_rec& prim = *QORprimary;
  pu_rec r{};
  std::int16_t code = 0;
  double uor_per_master = 0.0, f = 0.0;
  if (!active_units(&code, &uor_per_master, status)) return;
  if (!lin_unit(code, r.unit_name, sizeof r.unit_name, &f, QOR_E_PU_UNIT, status)) return;
  r.unit_code = code;
  r.scale = prim.map_scale;
  r.fmt = prim.fmt;
  r.uor_per_m = uor_per_master / f;
  if (!set_slot(&r.fmt, FMT_SLOT_PROJ, r.unit_name, status)) return;
  r.plane_min = -QOR_DGN_LIMIT / r.uor_per_m;
  r.plane_centre = 0.0;
  r.plane_max = QOR_DGN_LIMIT / r.uor_per_m;
  *pu = r;
}

void QORinit_wu_rec(wu_rec* wu, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!ready(status)) return;
  const cs_rec& prim = *QORprimary;
  wu_rec r{};
  QORget_dgn_global_origin(&r.global_origin[0], &r.global_origin[1], &r.global_origin[2], status);
  if (!qor_ok(*status)) return;
  if (QORis_3d_design() == 0) r.global_origin[2] = 0.0;
  std::int16_t code = 0;
  double uor_per_master = 0.0, f = 0.0;
  if (!active_units(&code, &uor_per_master, status)) return;
  const bool geographic = prim.cs_type == CS_TYPE_GEOGRAPHIC;
  char geo_unit[UOM_NAME_SIZE] = {};
  if (geographic) {
    if (!geo_design_unit(geo_unit, &f, status)) return;
    std::memcpy(r.xy_label, "DG", 3);
    code = 0;
  } else {
    if (!lin_unit(code, r.xy_label, sizeof r.xy_label, &f, QOR_E_WU_UNIT, status)) return;
  }
  r.xy_unit_code = code;
  const double res = uor_per_master / f;  // UORs per metre (per radian)
  r.fmt = prim.fmt;
  if (geographic) {
    r.x_res = res;
    if (!set_slot(&r.fmt, FMT_SLOT_ANG, geo_unit, status)) return;
  } else {
    if (!positive_finite(prim.map_scale)) {
      *status = QOR_E_UNITS_SCALE;
      return;
    }
    r.x_res = prim.map_scale * res;
    if (!set_slot(&r.fmt, FMT_SLOT_PROJ, r.xy_label, status)) return;
  }
  r.y_res = r.x_res;
  double z_factor = 0.0;
  if (!lin_unit(prim.dgn_z_unit_code, r.z_label, sizeof r.z_label, &z_factor, QOR_E_WU_UNIT,
                status))
    return;
  r.z_unit_code = prim.dgn_z_unit_code;
  if (!set_slot(&r.fmt, FMT_SLOT_HGT, r.z_label, status)) return;
  r.z_res = prim.cs_type == CS_TYPE_GEOCENTRIC ? prim.map_scale * prim.uor_per_m_z
                                               : prim.uor_per_m_z;
  if (prim.dgn_matrix_frozen == 1) {
    // A fitted plane transformation: the design plane's corners through it.
    const point_rec corners[3] = {{-QOR_DGN_LIMIT, -QOR_DGN_LIMIT, -QOR_DGN_LIMIT},
                                  {0.0, 0.0, 0.0},
                                  {QOR_DGN_LIMIT, QOR_DGN_LIMIT, QOR_DGN_LIMIT}};
    point_rec out[3];
    QORdgn_to_space(corners, 3, COORD_SPACE_PRIM_EN, out, status);
    if (!qor_ok(*status)) return;
    r.min_x = out[0].x, r.min_y = out[0].y, r.min_z = out[0].z;
    r.org_x = out[1].x, r.org_y = out[1].y, r.org_z = out[1].z;
    r.max_x = out[2].x, r.max_y = out[2].y, r.max_z = out[2].z;
  } else {
    if (!positive_finite(r.x_res) || !positive_finite(r.z_res)) {
      *status = QOR_E_UNITS_RESOLUTION;
      return;
    }
    plane_limits(r.global_origin[0], r.x_res, &r.min_x, &r.org_x, &r.max_x);
    plane_limits(r.global_origin[1], r.y_res, &r.min_y, &r.org_y, &r.max_y);
    plane_limits(r.global_origin[2], r.z_res, &r.min_z, &r.org_z, &r.max_z);
  }
  r.hgt_store = prim.dgn_hgt_ortho;
  *status = QOR_S_SUCCESS;
  *wu = r;
}

// ---- the sections -----------------------------------------------------------------------

void QORwrite_pu_section(const char* elem, qor_status* status) {
  try {
    pu_rec pu{};
    QORinit_pu_rec(&pu, status);
    if (!qor_ok(*status)) return;
    if (!positive_finite(pu.scale) || !std::isfinite(1.0 / pu.scale)) {
      *status = QOR_E_UNITS_SCALE;
      return;
    }
    double m[16];
    pu_matrix(pu, m, status);
    if (!qor_ok(*status)) return;
    qor_section_keys keys;
    QORsection_text(keys, "class_name", "CGpu");
    if (!QORsection_platform(keys, QOR_SOURCE_PLATFORM, status)) return;
    QORsection_i16(keys, "system_type", 1, 3, 0);
    QORsection_f64(keys, "map_scale_v", " ", 1.0 / pu.scale, kInf, -kInf);
    QORsection_text(keys, "default_paper_unit",
                    std::string(pu.unit_name, strnlen(pu.unit_name, sizeof pu.unit_name)));
    matrix_keys(keys, 1, m);
    add_keys(elem, keys, status);
  } catch (const std::bad_alloc&) {
    *status = QOR_E_SECTION_ADD;
  }
}

void QORwrite_wu_section(const char* elem, qor_status* status) {
  try {
    wu_rec wu{};
    QORinit_wu_rec(&wu, status);
    if (!qor_ok(*status)) return;
    const cs_rec& prim = *QORprimary;
    double m[16];
    wu_matrix(wu, prim, m, status);
    if (!qor_ok(*status)) return;
    for (double v : m)
      if (!std::isfinite(v)) {
        *status = QOR_E_UNITS_RESOLUTION;
        return;
      }
    const std::int16_t t = system_type(prim.cs_type);
    static constexpr const char* kSuffix[3] = {"geog", "proj", "geoc"};
    const std::string xy_key = std::string("xyres_un_") + kSuffix[t];
    const std::string z_key = std::string("zres_un_") + kSuffix[t];
    qor_section_keys keys;
    QORsection_text(keys, "class_name", "CGwu");
    if (!QORsection_platform(keys, QOR_SOURCE_PLATFORM, status)) return;
    QORsection_text(keys, "description", "");
    QORsection_i16(keys, "system_type", t, 3, 0);
    QORsection_text(keys, xy_key.c_str(),
                    t == 0 ? "deg" : std::string(wu.xy_label, strnlen(wu.xy_label, WU_LABEL_SIZE)));
    QORsection_text(keys, z_key.c_str(), std::string(wu.z_label, strnlen(wu.z_label, WU_LABEL_SIZE)));
    matrix_keys(keys, t, m);
    if (t != 2) QORsection_i16(keys, "hgt_store", wu.hgt_store, 1, 0);
    add_keys(elem, keys, status);
  } catch (const std::bad_alloc&) {
    *status = QOR_E_SECTION_ADD;
  }
}

void QORread_pu_section(const char* elem, pu_rec* pu, qor_status* status) {
  std::int16_t t = 0;
  if (!read_head(elem, &t, status)) return;
  if (t != 1) {
    *status = QOR_E_PU_SYSTEM_TYPE;
    return;
  }
  double denominator = 0.0;
  QORget_pf_f64(elem, "map_scale_v", &denominator, status);
  if (!qor_ok(*status)) return;
  if (!positive_finite(denominator)) {
    *status = QOR_E_UNITS_SCALE;
    return;
  }
  pu_rec work = *pu;
  char text[QOR_PARAM_TEXT_SIZE] = {};
  std::snprintf(text, sizeof text, "%.17g", denominator);
  QORkey_in_pu_scale(text, sizeof text, &work, status);
  if (!qor_ok(*status)) return;
  char unit[QOR_PARAM_TEXT_SIZE] = {};
  qor_status st = 0;
  QORget_pf_text(elem, "default_paper_unit", unit, sizeof unit, &st);
  // A unit these tables lack leaves the paper unit as it was.
  if (qor_ok(st)) QORkey_in_pu_unit(unit, sizeof unit, &work, &st);
  double m[16];
  if (!read_matrix(elem, 1, m, status)) return;
  double tx, ty, tz, sx, sy, sz, rot[9];
  QORsplit_gencs_matrix(m, &tx, &ty, &tz, &sx, &sy, &sz, rot, status);
  if (!qor_ok(*status)) return;
  const double per_unit = sx * work.fmt.slot_factor[FMT_SLOT_PROJ];
  if (!positive_finite(per_unit)) {
    *status = QOR_E_UNITS_RESOLUTION;
    return;
  }
  std::int16_t prec = 0;
  CGget_prec(&per_unit, &prec, &st);
  CGscalr_to_asc(per_unit, prec, text, &st);
  if (!qor_ok(st)) {
    *status = QOR_E_UNITS_RESOLUTION;
    return;
  }
  QORkey_in_pu_resolution(text, sizeof text, &work, status);
  if (qor_ok(*status)) *pu = work;
}

void QORread_wu_section(const char* elem, wu_rec* wu, cs_rec* cs, qor_status* status) {
  std::int16_t t = 0;
  if (!read_head(elem, &t, status)) return;
  if (t != system_type(cs->cs_type)) {
    *status = QOR_E_WU_SYSTEM_TYPE;
    return;
  }
  static constexpr const char* kSuffix[3] = {"geog", "proj", "geoc"};
  wu_rec work = *wu;
  cs_rec* plane = nullptr;  // the copy of cs, when the section holds a plane transformation
  {
    char name[QOR_PARAM_TEXT_SIZE] = {};
    qor_status st = 0;
    QORget_pf_text(elem, (std::string("xyres_un_") + kSuffix[t]).c_str(), name, sizeof name, &st);
    if (qor_ok(st)) QORset_wu_xy_unit(name, sizeof name, &work, &st);  // a refusal keeps the unit
    std::memset(name, 0, sizeof name);
    QORget_pf_text(elem, (std::string("zres_un_") + kSuffix[t]).c_str(), name, sizeof name, &st);
    if (qor_ok(st)) QORset_wu_z_unit(name, sizeof name, &work, &st);
  }
  double m[16];
  if (!read_matrix(elem, t, m, status)) return;
  double tx, ty, tz, sx, sy, sz, r[9];
  QORsplit_gencs_matrix(m, &tx, &ty, &tz, &sx, &sy, &sz, r, status);
  if (!qor_ok(*status)) return;
  if (!positive_finite(sx) || !positive_finite(sy) || !positive_finite(sz) || !std::isfinite(tx) ||
      !std::isfinite(ty) || !std::isfinite(tz)) {
    *status = QOR_E_UNITS_RESOLUTION;
    return;
  }
  work.global_origin[0] = tx;
  work.global_origin[1] = ty;
  work.global_origin[2] = tz;
  work.x_res = sx;
  work.y_res = sy;
  work.z_res = sz;
  cs_rec fitted;
  if (r[1] != 0.0 || r[2] != 0.0 || r[3] != 0.0 || r[5] != 0.0 || r[6] != 0.0 || r[7] != 0.0) {
    // A plane transformation: the fitted design mapping of cs.
    fitted = *cs;
    const double c = fitted.srf * fitted.a;
    const double m00 = c * m[0], m10 = c * m[4], m01 = c * m[1], m11 = c * m[5];
    const double d = m11 * m00 - m10 * m01;
    if (d == 0.0 || !std::isfinite(d)) {
      *status = QOR_E_NOT_APPLICABLE;
      return;
    }
    fitted.dgn_matrix[0] = m00;
    fitted.dgn_matrix[1] = m10;
    fitted.dgn_matrix[2] = m01;
    fitted.dgn_matrix[3] = m11;
    fitted.dgn_matrix_inv[0] = m11 / d;
    fitted.dgn_matrix_inv[1] = -m10 / d;
    fitted.dgn_matrix_inv[2] = -m01 / d;
    fitted.dgn_matrix_inv[3] = m00 / d;
    fitted.dgn_x0 = m[3];
    fitted.dgn_y0 = m[7];
    fitted.dgn_z0 = m[11];
    fitted.dgn_matrix_frozen = 1;
    plane = &fitted;
  }
  if (cs->cs_type != CS_TYPE_GEOCENTRIC) {
    std::int16_t h = 0;
    qor_status st = 0;
    QORget_pf_i16(elem, "hgt_store", &h, &st);
    if (qor_ok(st)) {
      if (h != 0 && h != 1) {
        *status = QOR_E_WU_HGT_STORE;
        return;
      }
      work.hgt_store = h;
    } else if (st != QOR_E_PF_NO_KEY) {
      *status = st;
      return;
    }
  }
  *wu = work;
  if (plane) *cs = *plane;
  *status = QOR_S_SUCCESS;
}

// ---- the geographic rebuild ---------------------------------------------------------------

namespace {

bool fresh_wu(std::int16_t cs_type, wu_rec* wu, qor_status* status) {
  wu_rec r{};
  std::int16_t metre = 0;
  char m[UOM_NAME_SIZE] = "m";
  double f = 0.0;
  QORfind_lin_unit(UOM_BY_NAME, &metre, m, &f, status);
  if (!qor_ok(*status)) return false;
  if (cs_type == CS_TYPE_GEOGRAPHIC) {
    char geo[UOM_NAME_SIZE] = {};
    if (!geo_design_unit(geo, &f, status)) return false;
    std::memcpy(r.xy_label, "DG", 3);
    std::memcpy(r.z_label, "m", 2);
    r.xy_unit_code = 0;
    r.z_unit_code = metre;
    r.hgt_store = 1;
    r.x_res = r.y_res = QOR_GEO_UOR_PER_RAD;
    r.z_res = QOR_UOR_PER_M_DEFAULT;
    if (!set_slot(&r.fmt, FMT_SLOT_ANG, geo, status)) return false;
  } else {
    std::memcpy(r.xy_label, "m", 2);
    std::memcpy(r.z_label, "m", 2);
    r.xy_unit_code = r.z_unit_code = metre;
    r.hgt_store = cs_type == CS_TYPE_GEOCENTRIC ? 0 : 1;
    r.x_res = r.y_res = r.z_res = QOR_UOR_PER_M_DEFAULT;
    if (!set_slot(&r.fmt, FMT_SLOT_PROJ, "m", status)) return false;
  }
  *wu = r;
  *status = QOR_S_SUCCESS;
  return true;
}

}  // namespace

bool QORfresh_wu_for_cs_type(std::int16_t old_type, wu_rec* wu, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!ready(status)) return false;
  const std::int16_t now = QORprimary->cs_type;
  if ((old_type == CS_TYPE_GEOGRAPHIC) == (now == CS_TYPE_GEOGRAPHIC)) return false;
  return fresh_wu(now, wu, status);
}

void QORreset_wu_for_cs_type(std::int16_t old_type, qor_status* status) {
  wu_rec wu{};
  if (QORfresh_wu_for_cs_type(old_type, &wu, status))
    QORstore_wu_units(&wu, QOR_UNITS_INTO_PRIMARY, status);
}
