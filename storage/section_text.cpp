/*  Exact value texts for the section readers and writers.
 */
#include "storage/section_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/coord_text.h"
#include "model/fmt_unit.h"
#include "model/uom.h"

namespace {

// Neighbours of value / factor tried on each side. The product q * factor
// of consecutive doubles q steps by at most one unit in the last place of
// the value when factor < 1 (and by more when factor > 1, where some values
// have no q at all); the rounding of the division is within one step.
constexpr int kNeighbours = 4;

bool write_number(double q, bool exponent, char* text, std::size_t size) {
  char buf[QOR_VALUE_WORD_SIZE + 40];
  const auto r = exponent ? std::to_chars(buf, buf + sizeof buf, q)
                          : std::to_chars(buf, buf + sizeof buf, q, std::chars_format::fixed);
  if (r.ec != std::errc()) return false;
  const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
  if (n >= QOR_VALUE_WORD_SIZE || n >= size) return false;
  std::memcpy(text, buf, n);
  text[n] = '\0';
  return true;
}

void copy_text(const char* src, char* text, std::size_t size) {
  const std::size_t n = strnlen(src, size - 1);
  std::memcpy(text, src, n);
  text[n] = '\0';
}

// The base unit of the linear or angular table: the first row of factor 1.
bool base_unit(bool angular, char* name) {
  for (std::int16_t i = angular ? 0 : 1; i < 120; ++i) {
    std::int16_t index = i;
    double factor = 0.0;
    qor_status st = 0;
    char n[UOM_NAME_SIZE] = {};
    (angular ? QORfind_ang_unit : QORfind_lin_unit)(UOM_BY_INDEX, &index, n, &factor, &st);
    if (!qor_ok(st)) return false;
    if (factor == 1.0) {
      std::memcpy(name, n, sizeof n);
      return true;
    }
  }
  return false;
}

}  // namespace

bool QORexact_value_text(double value, double factor, bool exponent, char* text,
                         std::size_t size) {
  if (!std::isfinite(value) || !std::isfinite(factor) || !(factor > 0.0)) {
    copy_text(std::isnan(value) ? "nan" : "inf", text, size);
    return false;
  }
  const double q0 = value / factor;
  double up = q0, down = q0;
  for (int k = 0; k <= kNeighbours; ++k) {
    for (double q : {up, down}) {
      if (q * factor == value && write_number(q, exponent, text, size)) return true;
    }
    up = std::nextafter(up, HUGE_VAL);
    down = std::nextafter(down, -HUGE_VAL);
  }
  if (write_number(q0, exponent, text, size)) return false;
  // Too long for a value word even as the nearest (an angle far below a
  // nanoradian in fixed notation): the most decimals that fit.
  for (int decimals = static_cast<int>(QOR_VALUE_WORD_SIZE); decimals >= 0; --decimals) {
    char buf[2 * QOR_VALUE_WORD_SIZE + 320];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, q0);
    if (n > 0 && static_cast<std::size_t>(n) < QOR_VALUE_WORD_SIZE) {
      copy_text(buf, text, size);
      return false;
    }
  }
  copy_text("0", text, size);
  return false;
}

namespace {

bool angular_slot(std::int16_t slot) {
  return slot == FMT_SLOT_GEO || slot == FMT_SLOT_ANG || slot == 12;
}

// The text in the base unit with its name; false when that is not exact.
bool base_unit_text(double value, bool angular, char* text, std::size_t size) {
  char number[QOR_SECTION_TEXT_SIZE];
  char unit[UOM_NAME_SIZE];
  if (!std::isfinite(value) || !base_unit(angular, unit) ||
      !QORexact_value_text(value, 1.0, !angular, number, sizeof number))
    return false;
  const std::size_t a = std::strlen(number), b = std::strlen(unit);
  if (a + 1 + b >= size) return false;
  std::memcpy(text, number, a);
  text[a] = ' ';
  std::memcpy(text + a + 1, unit, b + 1);
  return true;
}

}  // namespace

bool QORexact_slot_text(double value, const cs_fmt_rec* fmt, std::int16_t slot, char* text,
                        std::size_t size) {
  const bool angular = angular_slot(slot);
  const double* f = QORfmt_slot_factor(fmt, slot);
  const double factor = f ? *f : 0.0;
  char shown[QOR_SECTION_TEXT_SIZE];
  if (QORexact_value_text(value, factor, !angular, shown, sizeof shown)) {
    copy_text(shown, text, size);
    return true;
  }
  if (base_unit_text(value, angular, text, size)) return true;
  copy_text(shown, text, size);
  return false;
}

bool QORexact_unit_text(double value, const cs_fmt_rec* fmt, std::int16_t slot, char* text,
                        std::size_t size) {
  const bool angular = angular_slot(slot);
  const double* f = QORfmt_slot_factor(fmt, slot);
  const char* name = QORfmt_slot_name(fmt, slot);
  const std::size_t name_len = name ? strnlen(name, FMT_UNIT_NAME_SIZE - 1) : 0;
  char shown[QOR_SECTION_TEXT_SIZE];
  if (name_len > 0 && QORexact_value_text(value, f ? *f : 0.0, !angular, shown, sizeof shown)) {
    const std::size_t a = std::strlen(shown);
    if (a + 1 + name_len < size) {
      std::memcpy(text, shown, a);
      text[a] = ' ';
      std::memcpy(text + a + 1, name, name_len);
      text[a + 1 + name_len] = '\0';
      return true;
    }
  }
  if (base_unit_text(value, angular, text, size)) return true;
  copy_text(shown, text, size);
  return false;
}
