/*  The units forms "defmup.frm", "defpu.frm" and "defwu.frm" (see
 *  units_forms.h).
 *
 *  Source: the program's own forms.
 *  Deviations:
 *    - A working unit whose name has more than two characters is refused
 *      (QOR_E_WU_UNIT, the old label shown again): the record's labels hold
 *      two, and the original copied the name found into them whole. The
 *      unit fields hold a whole unit name, so a longer name reaches the
 *      check instead of being cut into another unit's ("mile" into "mi").
 *    - A minimum, origin or maximum whose global origin would not be a
 *      finite number is refused with QOR_E_BAD_TEXT (the record keeps a
 *      plane it can store).
 *    - The z fields, the z texts and the height-storage group start hidden
 *      in the form file and are shown in a 3-D design file with the other
 *      gadgets of the z part; a geocentric primary hides the group again.
 *    - The paper plane's fields are review only (nothing keys them).
 *    - A display unit whose area or volume index names no row of its table
 *      shows the slot's stored name with no row selected; so do the
 *      distance and angle lists when the slot's name matches no unit.
 */
#include "forms/units_forms.h"

#include <cstdio>
#include <cstring>

#include "forms/unit_lists.h"
#include "model/coord_text.h"
#include "model/fmt_unit.h"
#include "model/live_records.h"
#include "model/unit_ops.h"
#include "model/uom_rec.h"

namespace {

constexpr std::int32_t kTextMax = 80;         // characters read from a field
constexpr std::size_t kTextSize = 400;        // room for any number the key-ins write back
constexpr std::size_t kShortUnitChars = 2;    // unit names the unit lists offer
constexpr std::int16_t kTypeGeocentric = 17;
constexpr std::int16_t kTypeGeographic = 18;

struct field_text {
  char text[kTextSize] = {};
};

field_text read_field(forms_form form, std::int32_t gadget) {
  field_text t;
  forms_get_field_text(form, gadget, 0, 0, kTextMax, t.text, nullptr, nullptr);
  return t;
}

void show_status(forms_form form, qor_status st) {
  qor_status shown = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
}

// ---- "defmup.frm" -----------------------------------------------------------------------

struct display_slot {
  std::int32_t unit;  // the unit's field with its list
  std::int32_t prec;  // the decimals' field
  std::int16_t slot;
  qor_unit_table table;
};
constexpr display_slot kDisplaySlots[] = {
    {83, 82, FMT_SLOT_DIS, qor_unit_table::linear},
    {81, 80, FMT_SLOT_ANG, qor_unit_table::angular},
    {25, 24, FMT_SLOT_AREA, qor_unit_table::area},
    {20, 19, FMT_SLOT_VOL, qor_unit_table::volume},
};

void show_display_slot(forms_form form, const display_slot& d, const cs_fmt_rec& fmt) {
  char name[UOM_NAME_SIZE] = {};
  std::strncpy(name, QORfmt_slot_name(&fmt, d.slot), UOM_NAME_SIZE - 1);
  std::int16_t index = -1;  // area and volume: the row of the format's index
  if (d.slot == FMT_SLOT_AREA) index = fmt.area_index;
  if (d.slot == FMT_SLOT_VOL) index = fmt.vol_index;
  qor_status st = QOR_S_SUCCESS;
  if (index >= 0) {
    char indexed[UOM_NAME_SIZE] = {};
    QORunit_name(d.table, index, indexed, &st);
    if (qor_ok(st)) std::memcpy(name, indexed, sizeof name);
  }
  forms_set_field_text(form, d.unit, 0, 0, name, 0);
  QORfill_unit_list(form, d.unit, d.table, 0);
  if (index >= 0 && qor_ok(st))
    forms_set_list_select(form, d.unit, index, 0, 1);
  else
    QORselect_list_row(form, d.unit, name, &st);
  char prec[16];
  std::snprintf(prec, sizeof prec, "%d", *QORfmt_slot_prec(&fmt, d.slot));
  forms_set_field_text(form, d.prec, 0, 0, prec, 0);
}

// ---- "defpu.frm" ---------------------------------------------------------------------------

constexpr std::int32_t kPuResolution = 20;
constexpr std::int32_t kPuUnit = 21;
constexpr std::int32_t kPuScale = 15;

using pu_format = void (*)(const pu_rec*, char*, std::size_t, qor_status*);

void show_pu(forms_form form, std::int32_t gadget, pu_format format, const pu_rec* pu,
             qor_status* status) {
  field_text t;
  format(pu, t.text, sizeof t.text, status);
  if (qor_ok(*status)) forms_set_field_text(form, gadget, 0, 0, t.text, 0);
}

// The paper plane's pairs: 28 / 31, 17 / 18, 29 / 30.
void show_pu_plane(forms_form form, const pu_rec* pu) {
  const struct {
    std::int32_t a, b;
    pu_format format;
  } pairs[] = {{28, 31, QORformat_pu_plane_min},
               {17, 18, QORformat_pu_plane_centre},
               {29, 30, QORformat_pu_plane_max}};
  for (const auto& p : pairs) {
    field_text t;
    qor_status st = QOR_S_SUCCESS;
    p.format(pu, t.text, sizeof t.text, &st);
    forms_set_field_text(form, p.a, 0, 0, t.text, 0);
    forms_set_field_text(form, p.b, 0, 0, t.text, 0);
  }
}

// ---- "defwu.frm" ---------------------------------------------------------------------------

constexpr std::int32_t kWuXyUnit = 21;
constexpr std::int32_t kWuXyLabel = 49;
constexpr std::int32_t kWuXyRes = 20;
constexpr std::int32_t kWuZUnit = 12;
constexpr std::int32_t kWuZRes = 22;
constexpr std::int32_t kWuOrtho = 44;
constexpr std::int32_t kWuEllip = 55;
constexpr std::int32_t kWuNoZ = 11;

struct range_field {
  std::int32_t gadget;
  std::int16_t axis;
  qor_wu_point point;
};
constexpr range_field kRanges[] = {
    {28, 0, qor_wu_point::minimum}, {31, 1, qor_wu_point::minimum},
    {17, 0, qor_wu_point::origin},  {18, 1, qor_wu_point::origin},
    {29, 0, qor_wu_point::maximum}, {30, 1, qor_wu_point::maximum},
    {34, 2, qor_wu_point::minimum}, {23, 2, qor_wu_point::origin},
    {32, 2, qor_wu_point::maximum},
};

bool geographic_primary() { return QORprimary != nullptr && QORprimary->cs_type == kTypeGeographic; }

// Display slot of an axis: x and y in the primary's own kind, z a height.
std::int16_t slot_of(std::int16_t axis) {
  if (axis == 2) return FMT_SLOT_HGT;
  return geographic_primary() ? FMT_SLOT_ANG : FMT_SLOT_PROJ;
}

double range_value(const wu_rec& wu, const range_field& r) {
  const double mins[] = {wu.min_x, wu.min_y, wu.min_z};
  const double orgs[] = {wu.org_x, wu.org_y, wu.org_z};
  const double maxs[] = {wu.max_x, wu.max_y, wu.max_z};
  switch (r.point) {
    case qor_wu_point::minimum: return mins[r.axis];
    case qor_wu_point::origin: return orgs[r.axis];
    case qor_wu_point::maximum: break;
  }
  return maxs[r.axis];
}

// The minimum, origin and maximum of the axes from first to last.
void show_ranges(forms_form form, const wu_rec& wu, std::int16_t first, std::int16_t last) {
  for (const range_field& r : kRanges)
    if (r.axis >= first && r.axis <= last) {
      qor_status st = QOR_S_SUCCESS;
      QORput_value_field(form, r.gadget, range_value(wu, r), slot_of(r.axis), &wu.fmt, &st);
    }
}

void show_wu_res(forms_form form, std::int32_t gadget, const wu_rec& wu, qor_status* status) {
  field_text t;
  (gadget == kWuXyRes ? QORformat_wu_xy_res : QORformat_wu_z_res)(&wu, t.text, sizeof t.text,
                                                                 status);
  if (qor_ok(*status)) forms_set_field_text(form, gadget, 0, 0, t.text, 0);
}

void show_unit_list(forms_form form, std::int32_t gadget, const char* label) {
  char name[WU_LABEL_SIZE] = {};
  std::memcpy(name, label, ::strnlen(label, WU_LABEL_SIZE - 1));
  forms_set_field_text(form, gadget, 0, 0, name, 0);
  QORfill_unit_list(form, gadget, qor_unit_table::linear, kShortUnitChars);
  qor_status st = QOR_S_SUCCESS;
  QORselect_list_row(form, gadget, name, &st);
}

// A unit entry (21 or 12): on success the resolution (its number stays)
// and the axes' ranges shown again; the field and its row show the label
// now stored.
void key_wu_unit(forms_form form, std::int32_t gadget, wu_rec* wu) {
  field_text t = read_field(form, gadget);
  qor_status st = QOR_S_SUCCESS;
  const bool xy = gadget == kWuXyUnit;
  (xy ? QORset_wu_xy_unit : QORset_wu_z_unit)(t.text, sizeof t.text, wu, &st);
  if (!qor_ok(st)) show_status(form, st);
  char label[WU_LABEL_SIZE] = {};
  std::memcpy(label, xy ? wu->xy_label : wu->z_label, WU_LABEL_SIZE - 1);
  qor_status shown = QOR_S_SUCCESS;
  QORshow_list_value(form, gadget, label, &shown);
  if (!qor_ok(st)) return;
  show_wu_res(form, xy ? kWuXyRes : kWuZRes, *wu, &shown);
  show_ranges(form, *wu, xy ? 0 : 2, xy ? 1 : 2);
}

void key_wu_res(forms_form form, std::int32_t gadget, wu_rec* wu) {
  field_text t = read_field(form, gadget);
  qor_status st = QOR_S_SUCCESS;
  const bool xy = gadget == kWuXyRes;
  (xy ? QORkey_in_wu_xy_res : QORkey_in_wu_z_res)(t.text, sizeof t.text, wu, &st);
  if (!qor_ok(st)) show_status(form, st);
  forms_set_field_text(form, gadget, 0, 0, t.text, 0);
  if (qor_ok(st)) show_ranges(form, *wu, xy ? 0 : 2, xy ? 1 : 2);
}

void key_wu_range(forms_form form, const range_field& r, wu_rec* wu) {
  double value = 0.0;
  qor_status st = QOR_S_SUCCESS;
  QORget_value_field(form, r.gadget, slot_of(r.axis), &wu->fmt, &value, &st);
  if (qor_ok(st)) QORset_wu_range(r.axis, r.point, value, wu, &st);
  if (!qor_ok(st)) show_status(form, st);
  show_ranges(form, *wu, r.axis, r.axis);  // the field shows the stored value
  // In a 3-D design the cursor goes on to the z field of the row.
  std::int32_t next = 0;
  if (r.gadget == 18) next = 23;
  if (r.gadget == 31) next = 34;
  if (r.gadget == 30) next = 32;
  if (next != 0 && QORis_3d_design() != 0) forms_set_field_focus(form, next, 0, 0, 0, 0, 0, 0);
}

}  // namespace

// ---- "defmup.frm" -------------------------------------------------------------------------

void QORdefmup_init(forms_form form, fmt_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_form_init(form, state, 0, "qordmuf0", false);
  for (const display_slot& d : kDisplaySlots) show_display_slot(form, d, state->fmt);
  *status = QOR_S_SUCCESS;
  QORfinish_form_init(form, hooks, status);
}

void QORdefmup_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* state = static_cast<fmt_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return;
  if (gadget == GADGET_ACCEPT || gadget == GADGET_CANCEL) {
    if (gadget == GADGET_ACCEPT) state->accepted = 1;
    QORclose_form(form);
    return;
  }
  for (const display_slot& d : kDisplaySlots) {
    if (gadget != d.unit && gadget != d.prec) continue;
    field_text t = read_field(form, gadget);
    qor_status st = QOR_S_SUCCESS;
    qor_status shown = QOR_S_SUCCESS;
    if (gadget == d.prec) {
      QORkey_in_fmt_prec(d.slot, t.text, sizeof t.text, &state->fmt, &st);
      show_status(form, st);
      forms_set_field_text(form, gadget, 0, 0, t.text, 0);
    } else {
      // A refused name is replaced by the slot's stored one.
      QORset_fmt_unit(d.slot, t.text, sizeof t.text, &state->fmt, &st);
      show_status(form, st);
      QORshow_list_value(form, gadget, t.text, &shown);
    }
    return;
  }
}

// ---- "defpu.frm" ---------------------------------------------------------------------------

void QORdefpu_init(forms_form form, pu_rec* pu, qor_status* status) {
  const bool hooks = QORbegin_form_init(form, pu, 0, "qordpwu0", false);
  *status = QOR_S_SUCCESS;
  show_pu(form, kPuResolution, QORformat_pu_resolution, pu, status);
  if (!qor_ok(*status)) return;
  char name[PU_UNIT_NAME_SIZE] = {};
  std::memcpy(name, pu->unit_name, ::strnlen(pu->unit_name, PU_UNIT_NAME_SIZE - 1));
  forms_set_field_text(form, kPuUnit, 0, 0, name, 0);
  qor_status st = QOR_S_SUCCESS;
  show_pu(form, kPuScale, QORformat_pu_scale, pu, &st);
  QORfill_unit_list(form, kPuUnit, qor_unit_table::linear, kShortUnitChars);
  QORselect_list_row(form, kPuUnit, name, &st);
  show_pu_plane(form, pu);
  QORfinish_form_init(form, hooks, status);
}

void QORdefpu_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* pu = static_cast<pu_rec*>(QORbegin_notify(form));
  if (pu == nullptr) return;
  if (gadget == GADGET_ACCEPT || gadget == GADGET_CANCEL) {
    pu->accepted = gadget == GADGET_ACCEPT ? 1 : 0;
    QORclose_form(form);
    return;
  }
  if (gadget != kPuScale && gadget != kPuResolution && gadget != kPuUnit) return;
  field_text t = read_field(form, gadget);
  qor_status st = QOR_S_SUCCESS;
  qor_status shown = QOR_S_SUCCESS;
  switch (gadget) {
    case kPuScale:
      QORkey_in_pu_scale(t.text, sizeof t.text, pu, &st);
      show_status(form, st);
      forms_set_field_text(form, gadget, 0, 0, t.text, 0);
      show_pu(form, kPuResolution, QORformat_pu_resolution, pu, &shown);
      break;
    case kPuResolution:
      QORkey_in_pu_resolution(t.text, sizeof t.text, pu, &st);
      show_status(form, st);
      forms_set_field_text(form, gadget, 0, 0, t.text, 0);
      break;
    default:
      QORkey_in_pu_unit(t.text, sizeof t.text, pu, &st);
      show_status(form, st);
      QORshow_list_value(form, gadget, t.text, &shown);
      show_pu(form, kPuResolution, QORformat_pu_resolution, pu, &shown);
      show_pu(form, kPuScale, QORformat_pu_scale, pu, &shown);
      break;
  }
  show_pu_plane(form, pu);
}

// ---- "defwu.frm" ---------------------------------------------------------------------------

void QORdefwu_init(forms_form form, wu_rec* wu, qor_status* status) {
  const bool hooks = QORbegin_form_init(form, wu, 0, "qordmwu0", false);
  *status = QOR_S_SUCCESS;
  const bool is_3d = QORis_3d_design() != 0;
  const bool geocentric = QORprimary != nullptr && QORprimary->cs_type == kTypeGeocentric;
  // A fitted plane transformation: shown, not changed.
  if (QORprimary != nullptr && QORprimary->dgn_matrix_frozen == 1) {
    for (const std::int32_t g : {20, 21, 28, 31, 17, 18, 29, 30})
      forms_set_field_mode(form, g, 0, FORMS_MODE_REVIEW);
    forms_disable_gadget(form, GADGET_ACCEPT);
    if (is_3d) {
      for (const std::int32_t g : {34, 32, 23}) forms_set_field_mode(form, g, 0, FORMS_MODE_REVIEW);
      forms_disable_gadget(form, kWuOrtho);
      forms_disable_gadget(form, kWuEllip);
    }
  }
  show_wu_res(form, kWuXyRes, *wu, status);
  if (!qor_ok(*status)) return;
  if (geographic_primary()) {
    char label[WU_LABEL_SIZE] = {};
    std::memcpy(label, wu->xy_label, WU_LABEL_SIZE - 1);
    forms_erase_gadget(form, kWuXyUnit);
    forms_set_gadget_text(form, kWuXyLabel, label);
    forms_display_gadget(form, kWuXyLabel);
  } else {
    show_unit_list(form, kWuXyUnit, wu->xy_label);
  }
  show_ranges(form, *wu, 0, 1);
  if (is_3d) {
    for (const std::int32_t g : {42, 48, 12, 22, 34, 23, 32, 56, 57, 58, 63, 64, 43, 44, 55})
      forms_display_gadget(form, g);
    forms_erase_gadget(form, kWuNoZ);
    show_ranges(form, *wu, 2, 2);
    show_wu_res(form, kWuZRes, *wu, status);
    if (!qor_ok(*status)) return;
    show_unit_list(form, kWuZUnit, wu->z_label);
    if (geocentric) {
      for (const std::int32_t g : {44, 55, 43, 56, 57, 58, 63, 64}) forms_erase_gadget(form, g);
    } else {
      forms_set_gadget_on(form, wu->hgt_store != 0 ? kWuOrtho : kWuEllip);
    }
  }
  QORfinish_form_init(form, hooks, status);
}

void QORdefwu_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* wu = static_cast<wu_rec*>(QORbegin_notify(form));
  if (wu == nullptr) return;
  switch (gadget) {
    case GADGET_ACCEPT:
    case GADGET_CANCEL:
      wu->accepted = gadget == GADGET_ACCEPT ? 1 : 0;
      QORclose_form(form);
      return;
    case kWuXyUnit:
    case kWuZUnit:
      key_wu_unit(form, gadget, wu);
      return;
    case kWuXyRes:
    case kWuZRes:
      key_wu_res(form, gadget, wu);
      return;
    case kWuOrtho:
    case kWuEllip:
      wu->hgt_store = gadget == kWuOrtho ? 1 : 0;
      return;
    default:
      for (const range_field& r : kRanges)
        if (r.gadget == gadget) key_wu_range(form, r, wu);
      return;
  }
}
