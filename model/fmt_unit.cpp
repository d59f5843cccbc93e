/*  Display formats: unit and precision of a slot.
 *
 *  Source: the program's display-format rules.
 *  Deviations: texts carry their buffer size, so a rewrite never runs past
 *    the caller's buffer; a precision text must be one whole number with
 *    nothing but blanks around it ("5x" is refused, where "%hd" would read
 *    5), and numbers beyond 16 bits are refused, not wrapped.
 */
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "model/fmt_unit.h"
#include "model/key_text.h"
#include "model/uom.h"

namespace {

using qor_key_text::rewrite;
using qor_key_text::terminated;

enum class unit_table { lin, ang, area, vol };

struct slot_def {
  unit_table table;
  qor_status bad_name;
};

constexpr slot_def kSlots[FMT_SLOT_COUNT] = {
    {unit_table::ang, QOR_E_FMT_GEO_UNIT},     // 0
    {unit_table::lin, QOR_E_FMT_PROJ_UNIT},    // 1
    {unit_table::lin, QOR_E_FMT_HGT_UNIT},     // 2
    {unit_table::lin, QOR_E_FMT_XYZ_UNIT},     // 3
    {unit_table::lin, QOR_E_FMT_DIS_UNIT},     // 4
    {unit_table::ang, QOR_E_FMT_ANG_UNIT},     // 5
    {unit_table::area, QOR_E_FMT_AREA_UNIT},   // 6
    {unit_table::vol, QOR_E_FMT_VOL_UNIT},     // 7
    {unit_table::lin, QOR_E_FMT_DIS_UNIT},     // 8
    {unit_table::lin, QOR_E_FMT_OTHER_UNIT},   // 9
    {unit_table::lin, QOR_E_FMT_OTHER_UNIT},   // 10
    {unit_table::lin, QOR_E_FMT_OTHER_UNIT},   // 11
    {unit_table::ang, QOR_E_FMT_OTHER_UNIT},   // 12
    {unit_table::area, QOR_E_FMT_AREA_UNIT},   // 13
    {unit_table::vol, QOR_E_FMT_VOL_UNIT},     // 14
};

bool valid_slot(std::int16_t slot) { return slot >= 0 && slot < FMT_SLOT_COUNT; }

}  // namespace

char* QORfmt_slot_name(cs_fmt_rec* fmt, std::int16_t slot) {
  if (fmt == nullptr || !valid_slot(slot)) return nullptr;
  return slot < 6 ? fmt->slot_name[slot] : fmt->slot_name_x[slot - 6];
}
double* QORfmt_slot_factor(cs_fmt_rec* fmt, std::int16_t slot) {
  if (fmt == nullptr || !valid_slot(slot)) return nullptr;
  return slot < 6 ? &fmt->slot_factor[slot] : &fmt->slot_factor_x[slot - 6];
}
std::int16_t* QORfmt_slot_prec(cs_fmt_rec* fmt, std::int16_t slot) {
  if (fmt == nullptr) return nullptr;
  switch (slot) {
    case 0: return &fmt->geo_prec;
    case 1: return &fmt->proj_prec;
    case 2: return &fmt->hgt_prec;
    case 3: return &fmt->xyz_prec;
    case 4: return &fmt->dis_prec;
    case 5: return &fmt->ang_prec;
    case 6: return &fmt->area_prec;
    case 7: return &fmt->vol_prec;
    case 8: return &fmt->pap_dis_prec;
    case 9: case 10: case 11: case 12: case 13: case 14: return &fmt->slot_prec_x[slot - 9];
    default: return nullptr;
  }
}
const char* QORfmt_slot_name(const cs_fmt_rec* fmt, std::int16_t slot) {
  return QORfmt_slot_name(const_cast<cs_fmt_rec*>(fmt), slot);
}
const double* QORfmt_slot_factor(const cs_fmt_rec* fmt, std::int16_t slot) {
  return QORfmt_slot_factor(const_cast<cs_fmt_rec*>(fmt), slot);
}
const std::int16_t* QORfmt_slot_prec(const cs_fmt_rec* fmt, std::int16_t slot) {
  return QORfmt_slot_prec(const_cast<cs_fmt_rec*>(fmt), slot);
}

void QORset_fmt_unit(std::int16_t slot, char* name, std::size_t name_size, cs_fmt_rec* fmt,
                     qor_status* status) {
  if (fmt == nullptr || !valid_slot(slot)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const slot_def& def = kSlots[slot];
  char* slot_name = QORfmt_slot_name(fmt, slot);
  qor_status st = QOR_E_NOT_APPLICABLE;
  std::int16_t index = 0;
  double factor = 0.0;
  if (terminated(name, name_size) && std::strlen(name) < FMT_UNIT_NAME_SIZE) {
    switch (def.table) {
      case unit_table::lin: QORfind_lin_unit(UOM_BY_NAME, &index, name, &factor, &st); break;
      case unit_table::ang: QORfind_ang_unit(UOM_BY_NAME, &index, name, &factor, &st); break;
      case unit_table::area: QORfind_area_unit(UOM_BY_NAME, &index, name, &factor, &st); break;
      case unit_table::vol: QORfind_vol_unit(UOM_BY_NAME, &index, name, &factor, &st); break;
    }
  }
  if (!qor_ok(st)) {
    rewrite(name, name_size, slot_name, FMT_UNIT_NAME_SIZE);
    *status = def.bad_name;
    return;
  }
  std::memset(slot_name, 0, FMT_UNIT_NAME_SIZE);
  std::memcpy(slot_name, name, std::strlen(name));
  *QORfmt_slot_factor(fmt, slot) = factor;
  if (slot == FMT_SLOT_AREA) fmt->area_index = index;
  if (slot == FMT_SLOT_VOL) fmt->vol_index = index;
  *status = QOR_S_SUCCESS;
}

void QORkey_in_fmt_prec(std::int16_t slot, char* text, std::size_t text_size, cs_fmt_rec* fmt,
                        qor_status* status) {
  if (fmt == nullptr || !valid_slot(slot)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  std::int16_t* prec = QORfmt_slot_prec(fmt, slot);
  *status = QOR_E_FMT_PREC;
  if (terminated(text, text_size)) {
    const std::string_view w = qor_key_text::number_word(text);
    const char* first = w.data();
    const char* last = w.data() + w.size();
    long v = -1;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc() && end == last && first < last && v >= 0 && v <= FMT_PREC_MAX) {
      *prec = static_cast<std::int16_t>(v);
      *status = QOR_S_SUCCESS;
    }
  }
  if (text != nullptr && text_size > 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%hd", *prec);
    rewrite(text, text_size, buf, sizeof buf);
  }
}
