/*  Working and paper units into the primary, and their unit fields.
 *
 *  Source: the program's design-unit rules (UORs per metre, sub-units per
 *    master unit, UORs per sub-unit derived from the working or paper units).
 *  Deviations: sub-units per master and UORs per sub-unit are held as
 *    unsigned 32-bit values in their i32 fields (the paper resolution allows
 *    up to 4294966240 UORs per unit) and are clamped to that range, never
 *    converted out of range. A non-geographic primary with a map scale that
 *    is not positive refuses the working units instead of dividing by it.
 *    Unit names that do not fit a record's label are refused, not cut.
 *    Number texts must be one number with only blanks around it.
 *  Accuracy: a paper scale or unit whose UORs per paper unit are within a
 *    relative 1e-12 of a whole number is taken as it is; otherwise the UORs
 *    per paper unit are rounded to the nearest whole number.
 */
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "model/fmt_unit.h"
#include "model/key_text.h"
#include "model/live_records.h"
#include "model/unit_ops.h"
#include "model/uom.h"

namespace {

using qor_key_text::rewrite;
using qor_key_text::terminated;

constexpr std::int16_t kTypeGeocentric = 17;
constexpr std::int16_t kTypeGeographic = 18;
constexpr std::int16_t kGeoDesignAngRow = 2;  // angular row of a geographic design's master unit

// Rounds half away from zero and truncates into the unsigned 32-bit range,
// stored in an i32 field with the same bits.
std::int32_t round_u32_bits(double x) {
  double r = std::trunc(QORround_half_away(x));
  if (!(r > 0.0)) return 0;
  if (r > 4294967295.0) r = 4294967295.0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(r));
}

void set_label(char* label, std::size_t size, const char* name) {
  std::memset(label, 0, size);
  std::memcpy(label, name, std::strlen(name));
}

// One number, blanks around it allowed; a leading '+' accepted.
bool parse_number(const char* text, std::size_t text_size, double* value) {
  if (!terminated(text, text_size)) return false;
  const std::string_view w = qor_key_text::number_word(text);
  const char* first = w.data();
  const char* last = w.data() + w.size();
  double v = 0.0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc() || end != last || first == last || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// The factor of the record's paper unit.
bool pu_factor(const pu_rec& pu, double* factor) {
  char name[UOM_NAME_SIZE] = {};
  std::memcpy(name, pu.unit_name, ::strnlen(pu.unit_name, PU_UNIT_NAME_SIZE - 1));
  qor_status st = QOR_S_SUCCESS;
  std::int16_t index = 0;
  QORfind_lin_unit(UOM_BY_NAME, &index, name, factor, &st);
  return qor_ok(st) && *factor > 0.0;
}

void set_plane_limits(pu_rec& pu) {
  pu.plane_min = -QOR_DGN_LIMIT / pu.uor_per_m;
  pu.plane_centre = 0.0 / pu.uor_per_m;
  pu.plane_max = QOR_DGN_LIMIT / pu.uor_per_m;
}

void set_wu_limits(double g, double res, double* min, double* org, double* max) {
  *min = (-g - QOR_DGN_LIMIT) / res;
  *org = -g / res;
  *max = (QOR_DGN_LIMIT - g) / res;
}

bool off_whole(double c) { return std::fabs(c - QORround_half_away(c)) / c > 1e-12; }

}  // namespace

void QORset_primary_units_from_pu(const pu_rec* pu, qor_status* status) {
  cs_rec* prim = QORprimary;
  if (pu == nullptr || prim == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  prim->dgn_unit_code = pu->unit_code;
  prim->uor_per_m = pu->uor_per_m;
  prim->sub_per_master = round_u32_bits(pu->fmt.slot_factor[FMT_SLOT_PROJ] * pu->uor_per_m);
  prim->uor_per_sub = 1;
  prim->map_scale = pu->scale;
  *status = QOR_S_SUCCESS;
}

void QORset_primary_units_from_wu(const wu_rec* wu, qor_status* status) {
  cs_rec* prim = QORprimary;
  if (wu == nullptr || prim == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const bool geographic = prim->cs_type == kTypeGeographic;
  double uor_per_m = 0.0;
  std::int32_t sub_per_master = 0;
  std::int32_t uor_per_sub = 1;
  if (geographic) {
    std::int16_t row = kGeoDesignAngRow;
    double deg = 0.0;
    qor_status st = QOR_S_SUCCESS;
    QORfind_ang_unit(UOM_BY_INDEX, &row, nullptr, &deg, &st);
    if (!qor_ok(st)) {
      *status = st;
      return;
    }
    uor_per_m = wu->x_res;
    const double b = deg * wu->x_res;  // UORs per degree
    const double whole = std::trunc(b);
    if (whole >= 60.0 && whole <= 4294967295.0 &&
        static_cast<std::uint32_t>(whole) % 60u == 0u) {
      sub_per_master = 60;  // the sub-unit is the minute
      uor_per_sub = round_u32_bits(b / 60.0);
    } else {
      sub_per_master = round_u32_bits(b);
      uor_per_sub = 1;
    }
  } else {
    if (!(prim->map_scale > 0.0) || !std::isfinite(prim->map_scale)) {
      *status = QOR_E_NOT_APPLICABLE;
      return;
    }
    uor_per_m = wu->x_res / prim->map_scale;
    sub_per_master =
        round_u32_bits(wu->x_res * wu->fmt.slot_factor[FMT_SLOT_PROJ] / prim->map_scale);
    uor_per_sub = 1;
  }
  prim->dgn_hdr_info.global_origin[0] = wu->global_origin[0];
  prim->dgn_hdr_info.global_origin[1] = wu->global_origin[1];
  prim->dgn_unit_code = wu->xy_unit_code;
  prim->uor_per_m = uor_per_m;
  prim->sub_per_master = sub_per_master;
  prim->uor_per_sub = uor_per_sub;
  if (prim->dgn_hdr_info.is_3d != 0) {
    prim->dgn_hdr_info.global_origin[2] = wu->global_origin[2];
    prim->dgn_z_unit_code = wu->z_unit_code;
    prim->dgn_hgt_ortho = wu->hgt_store;
    prim->uor_per_m_z = prim->cs_type == kTypeGeocentric ? wu->z_res / prim->map_scale : wu->z_res;
  }
  *status = QOR_S_SUCCESS;
}

void QORset_wu_xy_unit(char* name, std::size_t name_size, wu_rec* wu, qor_status* status) {
  const cs_rec* prim = QORprimary;
  if (wu == nullptr || prim == nullptr || !terminated(name, name_size)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  std::int16_t index = 0;
  if (prim->proj_alg == kTypeGeographic) {
    for (char* p = name; *p != '\0'; ++p)
      *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (std::strcmp(name, "DG") != 0) {
      *status = QOR_E_WU_UNIT;
      return;
    }
    index = 0;
  } else {
    double factor = 0.0;
    qor_status st = QOR_E_NOT_APPLICABLE;
    if (std::strlen(name) < WU_LABEL_SIZE)
      QORfind_lin_unit(UOM_BY_NAME, &index, name, &factor, &st);
    if (!qor_ok(st)) {
      rewrite(name, name_size, wu->xy_label, WU_LABEL_SIZE);
      *status = QOR_E_WU_UNIT;
      return;
    }
    const double old_factor = wu->fmt.slot_factor[FMT_SLOT_PROJ];
    QORset_fmt_unit(FMT_SLOT_PROJ, name, name_size, &wu->fmt, &st);
    if (!qor_ok(st)) {
      *status = st;
      return;
    }
    wu->x_res = wu->x_res * old_factor / factor;
    wu->y_res = wu->x_res;
  }
  set_label(wu->xy_label, WU_LABEL_SIZE, name);
  wu->xy_unit_code = index;
  set_wu_limits(wu->global_origin[0], wu->x_res, &wu->min_x, &wu->org_x, &wu->max_x);
  set_wu_limits(wu->global_origin[1], wu->y_res, &wu->min_y, &wu->org_y, &wu->max_y);
  *status = QOR_S_SUCCESS;
}

void QORset_wu_z_unit(char* name, std::size_t name_size, wu_rec* wu, qor_status* status) {
  if (wu == nullptr || !terminated(name, name_size)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  std::int16_t index = 0;
  double factor = 0.0;
  qor_status st = QOR_E_NOT_APPLICABLE;
  if (std::strlen(name) < WU_LABEL_SIZE) QORfind_lin_unit(UOM_BY_NAME, &index, name, &factor, &st);
  if (!qor_ok(st)) {
    *status = QOR_E_WU_UNIT;
    return;
  }
  const double old_factor = wu->fmt.slot_factor[FMT_SLOT_HGT];
  QORset_fmt_unit(FMT_SLOT_HGT, name, name_size, &wu->fmt, &st);
  if (!qor_ok(st)) {
    *status = st;
    return;
  }
  set_label(wu->z_label, WU_LABEL_SIZE, name);
  wu->z_unit_code = index;
  wu->z_res = wu->z_res * old_factor / factor;
  set_wu_limits(wu->global_origin[2], wu->z_res, &wu->min_z, &wu->org_z, &wu->max_z);
  *status = st;
}

void QORformat_pu_resolution(const pu_rec* pu, char* text, std::size_t text_size,
                             qor_status* status) {
  double factor = 0.0;
  if (pu == nullptr || !pu_factor(*pu, &factor)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  char buf[400];  // "%.0lf" of any finite double fits
  std::snprintf(buf, sizeof buf, "%.0lf", pu->uor_per_m * factor);
  rewrite(text, text_size, buf, sizeof buf);
  *status = QOR_S_SUCCESS;
}

void QORkey_in_pu_scale(char* text, std::size_t text_size, pu_rec* pu, qor_status* status) {
  if (pu == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  double x = 0.0;
  double factor = 0.0;
  if (!parse_number(text, text_size, &x) || !(x > 0.0)) {
    *status = QOR_E_PU_SCALE;
  } else if (!pu_factor(*pu, &factor)) {
    *status = QOR_E_PU_UNIT;
  } else {
    const double s = 1.0 / x;
    const double u = pu->uor_per_m * pu->scale / s;  // UORs per ground metre stay
    const double c = u * factor;                     // UORs per paper unit
    if (!(c >= 1.0 && c <= QOR_UOR_PER_UNIT_MAX)) {
      *status = QOR_E_PU_SCALE_RANGE;
    } else {
      if (off_whole(c)) {
        pu->uor_per_m = QORround_half_away(c) / factor;
        pu->scale = u * s / pu->uor_per_m;
      } else {
        pu->scale = s;
        pu->uor_per_m = u;
      }
      set_plane_limits(*pu);
      *status = QOR_S_SUCCESS;
    }
  }
  qor_status fst = QOR_S_SUCCESS;
  QORformat_pu_scale(pu, text, text_size, &fst);
}

void QORkey_in_pu_resolution(char* text, std::size_t text_size, pu_rec* pu, qor_status* status) {
  if (pu == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  double x = 0.0;
  double factor = 0.0;
  if (!parse_number(text, text_size, &x) || !(x >= 1.0 && x <= QOR_UOR_PER_UNIT_MAX)) {
    *status = QOR_E_PU_RESOLUTION;
  } else if (!pu_factor(*pu, &factor)) {
    *status = QOR_E_PU_UNIT;
  } else {
    pu->uor_per_m = x / factor;
    set_plane_limits(*pu);
    *status = QOR_S_SUCCESS;
  }
  qor_status fst = QOR_S_SUCCESS;
  QORformat_pu_resolution(pu, text, text_size, &fst);
}

void QORkey_in_pu_unit(char* text, std::size_t text_size, pu_rec* pu, qor_status* status) {
  const cs_rec* prim = QORprimary;
  if (pu == nullptr || prim == nullptr || prim->proj_alg == kTypeGeocentric ||
      prim->proj_alg == kTypeGeographic) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  std::int16_t index = 0;
  double factor = 0.0;
  qor_status st = QOR_E_NOT_APPLICABLE;
  if (terminated(text, text_size) && std::strlen(text) < PU_UNIT_NAME_SIZE)
    QORfind_lin_unit(UOM_BY_NAME, &index, text, &factor, &st);
  if (!qor_ok(st) || !(factor > 0.0)) {
    rewrite(text, text_size, pu->unit_name, PU_UNIT_NAME_SIZE);
    *status = QOR_E_PU_UNIT;
    return;
  }
  const double c = pu->uor_per_m * factor;
  if (!(c >= 1.0 && c <= QOR_UOR_PER_UNIT_MAX)) {
    rewrite(text, text_size, pu->unit_name, PU_UNIT_NAME_SIZE);
    *status = QOR_E_PU_UNIT_RANGE;
    return;
  }
  pu_rec next = *pu;
  if (off_whole(c)) {
    const double old = next.uor_per_m;
    next.uor_per_m = QORround_half_away(c) / factor;
    next.scale = next.scale * old / next.uor_per_m;
    set_plane_limits(next);
  }
  QORset_fmt_unit(FMT_SLOT_PROJ, text, text_size, &next.fmt, &st);
  if (!qor_ok(st)) {
    *status = st;
    return;
  }
  set_label(next.unit_name, PU_UNIT_NAME_SIZE, text);
  next.unit_code = index;
  *pu = next;
  *status = QOR_S_SUCCESS;
}

namespace {

// The factor of the working units' x/y resolution, see unit_ops.h.
bool wu_xy_factor(const wu_rec& wu, double* factor) {
  const cs_rec* prim = QORprimary;
  if (prim == nullptr) return false;
  if (prim->cs_type == kTypeGeographic) {
    std::int16_t row = kGeoDesignAngRow;
    qor_status st = QOR_S_SUCCESS;
    QORfind_ang_unit(UOM_BY_INDEX, &row, nullptr, factor, &st);
    return qor_ok(st) && *factor > 0.0;
  }
  *factor = wu.fmt.slot_factor[FMT_SLOT_PROJ];
  return *factor > 0.0 && std::isfinite(*factor);
}

bool wu_z_factor(const wu_rec& wu, double* factor) {
  *factor = wu.fmt.slot_factor[FMT_SLOT_HGT];
  return *factor > 0.0 && std::isfinite(*factor);
}

void format_res(double value, char* text, std::size_t text_size) {
  char buf[400];  // "%4.10f" of any finite double fits
  std::snprintf(buf, sizeof buf, "%4.10f", value);
  rewrite(text, text_size, buf, sizeof buf);
}

void set_axis_limits(wu_rec* wu, int axis) {
  double* mins[] = {&wu->min_x, &wu->min_y, &wu->min_z};
  double* orgs[] = {&wu->org_x, &wu->org_y, &wu->org_z};
  double* maxs[] = {&wu->max_x, &wu->max_y, &wu->max_z};
  const double res[] = {wu->x_res, wu->y_res, wu->z_res};
  set_wu_limits(wu->global_origin[axis], res[axis], mins[axis], orgs[axis], maxs[axis]);
}

}  // namespace

void QORformat_wu_xy_res(const wu_rec* wu, char* text, std::size_t text_size, qor_status* status) {
  double factor = 0.0;
  if (wu == nullptr || !wu_xy_factor(*wu, &factor)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  format_res(factor * wu->x_res, text, text_size);
  *status = QOR_S_SUCCESS;
}

void QORformat_wu_z_res(const wu_rec* wu, char* text, std::size_t text_size, qor_status* status) {
  double factor = 0.0;
  if (wu == nullptr || !wu_z_factor(*wu, &factor)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  format_res(factor * wu->z_res, text, text_size);
  *status = QOR_S_SUCCESS;
}

void QORkey_in_wu_xy_res(char* text, std::size_t text_size, wu_rec* wu, qor_status* status) {
  double factor = 0.0;
  if (wu == nullptr || !wu_xy_factor(*wu, &factor)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const double scale = QORprimary->map_scale;
  double v = 0.0;
  if (!parse_number(text, text_size, &v) || v == 0.0 || !(v / scale >= 1.0) ||
      !(v / scale <= QOR_UOR_PER_UNIT_MAX)) {
    *status = QOR_E_BAD_TEXT;
  } else {
    wu->x_res = v / factor;
    wu->y_res = wu->x_res;
    set_axis_limits(wu, 0);
    set_axis_limits(wu, 1);
    *status = QOR_S_SUCCESS;
  }
  format_res(factor * wu->x_res, text, text_size);
}

void QORkey_in_wu_z_res(char* text, std::size_t text_size, wu_rec* wu, qor_status* status) {
  double factor = 0.0;
  if (wu == nullptr || !wu_z_factor(*wu, &factor)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  double v = 0.0;
  if (!parse_number(text, text_size, &v) || v == 0.0) {
    *status = QOR_E_BAD_TEXT;
  } else {
    wu->z_res = std::fabs(v) / factor;
    set_axis_limits(wu, 2);
    *status = QOR_S_SUCCESS;
  }
  format_res(factor * wu->z_res, text, text_size);
}

void QORset_wu_range(std::int16_t axis, qor_wu_point point, double value, wu_rec* wu,
                     qor_status* status) {
  if (wu == nullptr || axis < 0 || axis > 2) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const double res = axis == 0 ? wu->x_res : axis == 1 ? wu->y_res : wu->z_res;
  double go = -value * res;
  if (point == qor_wu_point::minimum) go = -QOR_DGN_LIMIT - value * res;
  if (point == qor_wu_point::maximum) go = QOR_DGN_LIMIT - value * res;
  if (!std::isfinite(value) || !std::isfinite(go)) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  wu->global_origin[axis] = go;
  set_axis_limits(wu, axis);
  *status = QOR_S_SUCCESS;
}
