/*  Parameter routines: the common algorithm of setter, key-in, getter and
 *  formatter on a qor_param row, the text kinds, and the geographic-angle
 *  and geocentric-distance parsers.
 *
 *  Source:     the program's own conventions for editable values.
 *  Deviations: whole numbers and plain numbers must fill the text (blanks
 *              around them allowed); trailing characters are refused rather
 *              than ignored, so "12abc" is a bad entry, not 12.
 *  Accuracy:   values pass unchanged; text is that of the text routines.
 *  Domain:     cs_type 1..49; texts of at most CG_TEXT_SIZE - 1 characters.
 */
#include "model/param_pattern.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/proj_engine.h"
#include "model/uom.h"
#include "platform/cg/cg_text.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Splits a text into at most two blank-separated words of fewer than
// word_size characters. Returns the word count, or -1 when the text is too
// long, has more words or a longer word.
int split2(const char* text, std::size_t word_size, std::string_view* w0, std::string_view* w1) {
  const std::string_view s(text, strnlen(text, CG_TEXT_SIZE));
  if (s.size() >= CG_TEXT_SIZE) return -1;
  std::string_view words[2];
  int n = 0;
  std::size_t i = 0;
  for (;;) {
    while (i < s.size() && blank(s[i])) ++i;
    if (i == s.size()) break;
    std::size_t j = i;
    while (j < s.size() && !blank(s[j])) ++j;
    if (n == 2 || j - i >= word_size) return -1;
    words[n++] = s.substr(i, j - i);
    i = j;
  }
  *w0 = words[0];
  *w1 = words[1];
  return n;
}

struct word {
  char c[CG_TEXT_SIZE] = {};
  explicit word(std::string_view w) {
    const std::size_t n = w.size() < sizeof c - 1 ? w.size() : sizeof c - 1;
    std::memcpy(c, w.data(), n);
    c[n] = '\0';
  }
};

void write_text(char* text, const char* src) {
  const std::size_t n = strnlen(src, QOR_PARAM_TEXT_SIZE - 1);
  std::memcpy(text, src, n);
  text[n] = '\0';
}

}  // namespace

bool QORparse_whole(const char* text, long lo, long hi, long* value) {
  if (!text) return false;
  const std::string_view s(text, strnlen(text, CG_TEXT_SIZE));
  if (s.size() >= CG_TEXT_SIZE) return false;
  std::size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  const std::size_t first = i;
  long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (v > 100000000000L) return false;  // far beyond every range asked for
    v = v * 10 + (s[i++] - '0');
  }
  if (i == first) return false;
  while (i < s.size() && blank(s[i])) ++i;
  if (i != s.size()) return false;
  if (neg) v = -v;
  if (v < lo || v > hi) return false;
  *value = v;
  return true;
}

bool QORparse_plain(const char* text, double* value) {
  if (!text) return false;
  std::string_view w0, w1;
  if (split2(text, CG_TEXT_SIZE, &w0, &w1) != 1) return false;
  const word w(w0);
  double v = 0.0;
  qor_status st = 0;
  CGascii_to_met(w.c, 1.0, &v, &st);
  if (!qor_ok(st)) return false;
  *value = v;
  return true;
}

void QORparse_geo_angle(const char* text, const cs_fmt_rec* fmt, std::int16_t axis,
                        double* radians, qor_status* status) {
  *status = QOR_S_SUCCESS;
  ang_fmt_rec ang{};
  QORmake_geo_ang_fmt(fmt, &ang);
  std::string_view w0, w1;
  const int n = text ? split2(text, 80, &w0, &w1) : -1;
  if (n == 2) {
    const word unit(w1);
    std::int16_t index = 0;
    double factor = 0.0;
    qor_status st = 0;
    char name[UOM_NAME_SIZE] = {};
    if (std::strlen(unit.c) >= sizeof name) {
      *status = QOR_E_FMT_GEO_UNIT;
      return;
    }
    std::memcpy(name, unit.c, std::strlen(unit.c) + 1);
    QORfind_ang_unit(UOM_BY_NAME, &index, name, &factor, &st);
    if (!qor_ok(st)) {
      *status = QOR_E_FMT_GEO_UNIT;
      return;
    }
    std::snprintf(ang.unit_name, sizeof ang.unit_name, "%s", name);
    ang.factor = factor;
  } else if (n != 1) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  const word value(w0);
  double v = 0.0;
  qor_status st = 0;
  CGascii_to_rad(value.c, &ang, axis, &v, &st);
  if (!qor_ok(st)) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  *radians = v;
}

void QORparse_xyz_distance(const char* text, const cs_fmt_rec* fmt, double* metres,
                           qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::string_view w0, w1;
  const int n = text ? split2(text, 40, &w0, &w1) : -1;
  double factor = fmt->slot_factor[FMT_SLOT_XYZ];
  if (n == 2) {
    const word unit(w1);
    char name[UOM_NAME_SIZE] = {};
    std::int16_t index = 0;
    qor_status st = 0;
    if (std::strlen(unit.c) >= sizeof name) {
      *status = QOR_E_FMT_XYZ_UNIT;
      return;
    }
    std::memcpy(name, unit.c, std::strlen(unit.c) + 1);
    QORfind_lin_unit(UOM_BY_NAME, &index, name, &factor, &st);
    if (!qor_ok(st)) {
      *status = QOR_E_FMT_XYZ_UNIT;
      return;
    }
  } else if (n != 1) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  const word value(w0);
  double v = 0.0;
  qor_status st = 0;
  CGascii_to_met(value.c, factor, &v, &st);
  if (!qor_ok(st)) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  *metres = v;
}

void QORparse_text_kind(qor_text_kind kind, const char* text, const cs_fmt_rec* fmt,
                        double* value, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!text) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  switch (kind) {
    case qor_text_kind::longitude:
      QORparse_geo_angle(text, fmt, CG_AXIS_LON, value, status);
      return;
    case qor_text_kind::latitude:
      QORparse_geo_angle(text, fmt, CG_AXIS_LAT, value, status);
      return;
    case qor_text_kind::angle:
      QORparse_angle(text, fmt, value, status);
      return;
    case qor_text_kind::distance:
      QORparse_distance(text, fmt, value, status);
      return;
    case qor_text_kind::proj_distance:
      QORparse_proj_distance(text, fmt, value, status);
      return;
    case qor_text_kind::height:
      QORparse_height(text, fmt, value, status);
      return;
    case qor_text_kind::geocentric:
      QORparse_xyz_distance(text, fmt, value, status);
      return;
    case qor_text_kind::integer16:
    case qor_text_kind::integer32: {
      const bool narrow = kind == qor_text_kind::integer16;
      long v = 0;
      if (!QORparse_whole(text, narrow ? INT16_MIN : INT32_MIN, narrow ? INT16_MAX : INT32_MAX,
                          &v)) {
        *status = QOR_E_BAD_TEXT;
        return;
      }
      *value = static_cast<double>(v);
      return;
    }
    case qor_text_kind::scale_factor:
    case qor_text_kind::real:
    case qor_text_kind::real10:
      if (!QORparse_plain(text, value)) *status = QOR_E_BAD_TEXT;
      return;
  }
  *status = QOR_E_BAD_TEXT;
}

void QORformat_text_kind(qor_text_kind kind, double value, const cs_fmt_rec* fmt, char* text,
                         qor_status* status) {
  *status = QOR_S_SUCCESS;
  char buf[QOR_PARAM_TEXT_SIZE] = {};
  switch (kind) {
    case qor_text_kind::longitude:
      QORformat_geo_angle(value, CG_AXIS_LON, fmt, buf, status);
      break;
    case qor_text_kind::latitude:
      QORformat_geo_angle(value, CG_AXIS_LAT, fmt, buf, status);
      break;
    case qor_text_kind::angle:
      QORformat_angle(value, fmt, buf, status);
      break;
    case qor_text_kind::distance:
    case qor_text_kind::geocentric:  // shown in the distance slot, not the xyz slot
      QORformat_distance(value, fmt, buf, status);
      break;
    case qor_text_kind::proj_distance:
      QORformat_proj_distance(value, fmt, buf, status);
      break;
    case qor_text_kind::height:
      QORformat_height(value, fmt, buf, status);
      break;
    case qor_text_kind::scale_factor:
      CGscalr_to_asc(value, 15, buf, status);
      break;
    case qor_text_kind::integer16:
    case qor_text_kind::integer32:
      std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(value));
      break;
    case qor_text_kind::real:
    case qor_text_kind::real10:
      if (!std::isfinite(value) || std::fabs(value) >= 1e100) {
        *status = QOR_E_BAD_TEXT;  // would not fit the caller's buffer
        break;
      }
      std::snprintf(buf, sizeof buf, kind == qor_text_kind::real ? "%f" : "%.10f", value);
      break;
  }
  if (qor_ok(*status)) write_text(text, buf);
}

double QORparam_field(const qor_param& p, const cs_rec* rec) {
  const auto* base = reinterpret_cast<const unsigned char*>(rec) + p.offset;
  if (p.field == qor_field::i16) {
    std::int16_t v;
    std::memcpy(&v, base, sizeof v);
    return v;
  }
  double v;
  std::memcpy(&v, base, sizeof v);
  return v;
}

void QORparam_store_field(const qor_param& p, double value, cs_rec* rec) {
  auto* base = reinterpret_cast<unsigned char*>(rec) + p.offset;
  if (p.field == qor_field::i16) {
    const auto v = static_cast<std::int16_t>(value);
    std::memcpy(base, &v, sizeof v);
    return;
  }
  std::memcpy(base, &value, sizeof value);
}

namespace {
// Set while the constants of a trial copy are computed: that computation
// re-applies the sphere model through this pattern, which is then stored
// without a trial of its own.
thread_local bool g_in_trial = false;

// True when the set left a definition value non-finite that was finite
// before it: a finite entry whose conversion into the stored values (a sum
// or difference of two large heights, a frame conversion) overflowed. The
// constants cannot be relied on to say so, since they may fail on such a
// definition for another reason first.
bool made_non_finite(const cs_rec& now, const cs_rec& before) {
  const auto a = QORdefinition_doubles(now), b = QORdefinition_doubles(before);
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!std::isfinite(a[i]) && std::isfinite(b[i])) return true;
  for (std::size_t i = 0; i < CS_PRJ_DOUBLES; ++i)
    if (!std::isfinite(now.prj.d[i]) && std::isfinite(before.prj.d[i])) return true;
  return false;
}
}  // namespace

qor_status QORparam_check_constants(cs_rec* rec, const cs_rec& before, qor_status refusal) {
  if (g_in_trial) return QOR_S_SUCCESS;
  if (made_non_finite(*rec, before)) {
    *rec = before;
    return refusal;
  }
  cs_rec trial = *rec;
  qor_status st = QOR_S_SUCCESS;
  // The design mapping is tried too when the record has design units to
  // build it from.
  const bool mapping = std::isfinite(rec->uor_per_m) && rec->uor_per_m > 0 &&
                       std::isfinite(rec->map_scale) && rec->map_scale > 0;
  g_in_trial = true;
  QORcalc_cs_constants(&trial, mapping ? QOR_CONST_PRIMARY : QOR_CONST_SECONDARY, &st);
  g_in_trial = false;
  if (st != QOR_E_CONSTANTS_NOT_FINITE) return QOR_S_SUCCESS;
  *rec = before;
  return refusal;
}

void QORparam_set(const qor_param& p, double value, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!qor_type_in(p.uses, rec->cs_type)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (qor_type_in(p.fixed, rec->cs_type)) {
    *status = QOR_I_FIXED;
    return;
  }
  if (p.gate) {
    const qor_status g = p.gate(rec);
    if (!qor_ok(g)) {
      *status = g;
      return;
    }
  }
  const qor_status refusal = p.bad_entry ? p.bad_entry : QOR_E_VALUE_NOT_FINITE;
  if (!std::isfinite(value)) {
    *status = refusal;
    return;
  }
  if (p.check) {
    const qor_status c = p.check(&value, rec);
    if (!qor_ok(c)) {
      *status = c;
      return;
    }
  }
  const cs_rec before = *rec;
  if (p.store) {
    *status = p.store(value, rec);
  } else {
    QORparam_store_field(p, value, rec);
  }
  if (qor_ok(*status)) {
    const qor_status c = QORparam_check_constants(rec, before, p.bad_entry ? p.bad_entry : QOR_E_CONSTANTS_NOT_FINITE);
    if (!qor_ok(c)) *status = c;
  }
}

void QORparam_get(const qor_param& p, const cs_rec* rec, double* value, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!qor_type_in(p.get_uses, rec->cs_type)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (p.gate) {
    const qor_status g = p.gate(rec);
    if (!qor_ok(g)) {
      *status = g;
      return;
    }
  }
  *value = QORparam_field(p, rec);
}

void QORparam_format(const qor_param& p, const cs_rec* rec, char* text, qor_status* status) {
  double v = 0.0;
  QORparam_get(p, rec, &v, status);
  if (!qor_ok(*status)) return;
  QORformat_text_kind(p.kind, v, &rec->fmt, text, status);
}

void QORparam_key_in(const qor_param& p, char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  double v = 0.0;
  qor_status parsed = 0;
  QORparse_text_kind(p.kind, text, &rec->fmt, &v, &parsed);
  if (!qor_ok(parsed)) {
    // A value the record cannot take is refused as such, whatever the text.
    const qor_status gate = p.gate ? p.gate(rec) : QOR_S_SUCCESS;
    if (!qor_type_in(p.uses, rec->cs_type))
      *status = QOR_E_NOT_APPLICABLE;
    else if (!qor_ok(gate))
      *status = gate;
    else
      *status = p.bad_entry ? p.bad_entry : parsed;
  } else {
    QORparam_set(p, v, rec, status);
    if (p.plain_success && qor_ok(*status)) *status = QOR_S_SUCCESS;
  }
  // A type that does not use the value leaves the text as typed.
  if (!text || !qor_type_in(p.uses, rec->cs_type)) return;
  qor_status own = 0;
  QORparam_format(p, rec, text, &own);
}
