/*  Text of coordinates and values in a display format (see coord_text.h).
 *
 *  Divisions, in order: angle formats and unit lookups; values to text;
 *  points to text; text to values; text to points; map scale and design
 *  kind; column headings.
 */
#include "model/coord_text.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "model/live_records.h"
#include "model/uom.h"
#include "qor/texts_model.h"
#include "services/services.h"

namespace {

// ---- Angle formats and unit lookups ---------------------------------------

void copy_name(char* dest, std::size_t size, const char* src) {
  const std::size_t n = strnlen(src, size - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

// The format of other angles: slot 5's name and factor, ang_prec, style 0.
ang_fmt_rec angle_fmt(const cs_fmt_rec* fmt) {
  ang_fmt_rec a{};
  copy_name(a.unit_name, sizeof a.unit_name, fmt->slot_name[FMT_SLOT_ANG]);
  a.precision = fmt->ang_prec;
  a.style = 0;
  a.factor = fmt->slot_factor[FMT_SLOT_ANG];
  return a;
}

enum class unit_table { linear, angular };

// A unit word looked up by name in the live units tables (exact,
// case-sensitive).
bool find_unit(unit_table table, std::string_view word, double* factor) {
  char name[QOR_VALUE_WORD_SIZE];
  const std::size_t n = word.size() < sizeof name ? word.size() : sizeof name - 1;
  std::memcpy(name, word.data(), n);
  name[n] = '\0';
  std::int16_t index = 0;
  qor_status st = 0;
  if (table == unit_table::linear)
    QORfind_lin_unit(UOM_BY_NAME, &index, name, factor, &st);
  else
    QORfind_ang_unit(UOM_BY_NAME, &index, name, factor, &st);
  return qor_ok(st);
}

// ---- Values to text ---------------------------------------------------------

// Appends one blank and the unit name to the library's number text. The
// number fits CG_TEXT_SIZE and the name 15 characters, so the whole fits
// QOR_VALUE_TEXT_SIZE.
void append_unit(char* text, const char* unit) {
  const std::size_t n = strnlen(text, CG_TEXT_SIZE - 1);
  text[n] = ' ';
  copy_name(text + n + 1, FMT_UNIT_NAME_SIZE, unit);
}

// Runs a library writer into a local buffer; on success the caller's text
// becomes the number, a blank and the unit, and the status plain success.
template <typename Writer>
void format_with_unit(Writer write, const char* unit, char* text, qor_status* status) {
  char number[CG_TEXT_SIZE];
  qor_status st = 0;
  write(number, &st);
  if (!qor_ok(st)) {
    *status = st;
    return;
  }
  std::memcpy(text, number, strnlen(number, CG_TEXT_SIZE - 1) + 1);
  append_unit(text, unit);
  *status = QOR_S_SUCCESS;
}

// ---- Text to values ---------------------------------------------------------

// The text's words as "%s %s" would find them, bounded: 0, 1 or 2 words, or
// -1 when there are more than two or one is longer than a word buffer.
int split_words(const char* text, std::string_view* value, std::string_view* unit) {
  const std::string_view s(text, strnlen(text, CG_TEXT_SIZE));
  if (s.size() >= CG_TEXT_SIZE) return -1;
  std::string_view words[2];
  int n = 0;
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  for (;;) {
    while (i < s.size() && blank(s[i])) ++i;
    if (i == s.size()) break;
    std::size_t j = i;
    while (j < s.size() && !blank(s[j])) ++j;
    if (n == 2 || j - i >= QOR_VALUE_WORD_SIZE) return -1;
    words[n++] = s.substr(i, j - i);
    i = j;
  }
  *value = words[0];
  *unit = words[1];
  return n;
}

// A word as a NUL-terminated string for the library.
struct word_buf {
  char c[QOR_VALUE_WORD_SIZE];
  explicit word_buf(std::string_view w) {
    std::memcpy(c, w.data(), w.size());  // split_words bounds w below the buffer
    c[w.size()] = '\0';
  }
};

// A linear value of one slot: the slot's unit, or the unit word's.
void parse_linear(const char* text, const cs_fmt_rec* fmt, std::int16_t slot,
                  qor_status unknown_unit, double* value, qor_status* status) {
  std::string_view word, unit;
  const int n = split_words(text, &word, &unit);
  double factor = fmt->slot_factor[slot];
  if (n == 2 && !find_unit(unit_table::linear, unit, &factor)) {
    *status = unknown_unit;
    return;
  }
  if (n != 1 && n != 2) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  const word_buf w(word);
  double v = 0.0;
  qor_status st = 0;
  // One word: the library reads the whole text, blanks and all.
  CGascii_to_met(n == 1 ? text : w.c, factor, &v, &st);
  if (!qor_ok(st)) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  *value = v;
  *status = QOR_S_SUCCESS;
}

// ---- Column headings --------------------------------------------------------

// Builds a heading piece by piece into a bounded string.
struct heading {
  std::string s;
  void add(std::string_view piece) { s.append(piece); }
  void word(qor_status code) {
    char t[QOR_MSG_TEXT_MAX] = "";
    qor_status st = 0;
    QORget_msg_text(code, t, &st);  // a code without a text leaves t empty
    s.append(t, strnlen(t, sizeof t));
  }
  void unit(const char* name) {
    add(" (");
    s.append(name, strnlen(name, FMT_UNIT_NAME_SIZE));
    add(")");
  }
  // Copies the heading, cut at a UTF-8 character boundary to fit.
  void deliver(char* text) const {
    std::size_t n = s.size();
    if (n > QOR_HEADING_SIZE - 1) {
      n = QOR_HEADING_SIZE - 1;
      while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(text, s.data(), n);
    text[n] = '\0';
  }
};

void geo_heading(heading& h, const cs_rec& cs, bool with_height) {
  const bool lon_first = (cs.fmt.geo_order & 1) != 0;
  h.word(lon_first ? QOR_TXT_AXIS_GEO_B : QOR_TXT_AXIS_GEO_A);
  h.add(", ");
  h.word(lon_first ? QOR_TXT_AXIS_GEO_A : QOR_TXT_AXIS_GEO_B);
  h.unit(cs.fmt.slot_name[FMT_SLOT_GEO]);
  if (with_height) {
    h.add(", ");
    h.word(QOR_TXT_HEIGHT);
    h.unit(cs.fmt.slot_name[FMT_SLOT_HGT]);
  }
}

void proj_heading(heading& h, const cs_rec& cs, bool with_height) {
  const bool north_first = cs.fmt.proj_order != 0;
  h.word(north_first ? QOR_TXT_AXIS_PROJ_B : QOR_TXT_AXIS_PROJ_A);
  h.add(", ");
  h.word(north_first ? QOR_TXT_AXIS_PROJ_A : QOR_TXT_AXIS_PROJ_B);
  h.unit(cs.fmt.slot_name[FMT_SLOT_PROJ]);
  if (with_height) {
    h.add(", ");
    h.word(QOR_TXT_HEIGHT);
    h.unit(cs.fmt.slot_name[FMT_SLOT_HGT]);
  }
}

void xyz_heading(heading& h, const cs_rec& cs) {
  h.word(QOR_TXT_GEOCENTRIC);
  h.add(" ");
  h.word(QOR_TXT_GEOCENTRIC_AXES);
  h.unit(cs.fmt.slot_name[FMT_SLOT_XYZ]);
}

// A missing argument: QOR_E_NOT_APPLICABLE (nothing to report to without a
// status word).
bool arguments_ok(bool present, qor_status* status) {
  if (!status) return false;
  if (!present) *status = QOR_E_NOT_APPLICABLE;
  return present;
}

}  // namespace

// ---- Entry points -------------------------------------------------------------

void QORmake_geo_ang_fmt(const cs_fmt_rec* fmt, ang_fmt_rec* ang) {
  if (!fmt || !ang) return;
  *ang = ang_fmt_rec{};
  copy_name(ang->unit_name, sizeof ang->unit_name, fmt->slot_name[FMT_SLOT_GEO]);
  ang->precision = fmt->geo_prec;
  ang->style = static_cast<std::int16_t>((fmt->geo_order >> 1) & 15);
  ang->factor = fmt->slot_factor[FMT_SLOT_GEO];
}

void QORformat_angle(double value, const cs_fmt_rec* fmt, char* text, qor_status* status) {
  if (!arguments_ok(fmt && text, status)) return;
  const ang_fmt_rec a = angle_fmt(fmt);
  format_with_unit([&](char* t, qor_status* st) { CGrad_to_ascii(value, &a, 0, t, st); },
                   fmt->slot_name[FMT_SLOT_ANG], text, status);
}

void QORformat_geo_angle(double value, std::int16_t flag, const cs_fmt_rec* fmt, char* text,
                         qor_status* status) {
  if (!arguments_ok(fmt && text, status)) return;
  ang_fmt_rec a;
  QORmake_geo_ang_fmt(fmt, &a);
  format_with_unit([&](char* t, qor_status* st) { CGrad_to_ascii(value, &a, flag, t, st); },
                   fmt->slot_name[FMT_SLOT_GEO], text, status);
}

void QORformat_distance(double value, const cs_fmt_rec* fmt, char* text, qor_status* status) {
  if (!arguments_ok(fmt && text, status)) return;
  format_with_unit(
      [&](char* t, qor_status* st) {
        CGmet_to_ascii(value, fmt->dis_prec, fmt->slot_factor[FMT_SLOT_DIS], t, st);
      },
      fmt->slot_name[FMT_SLOT_DIS], text, status);
}

void QORformat_height(double value, const cs_fmt_rec* fmt, char* text, qor_status* status) {
  if (!arguments_ok(fmt && text, status)) return;
  format_with_unit(
      [&](char* t, qor_status* st) {
        CGmet_to_ascii(value, fmt->hgt_prec, fmt->slot_factor[FMT_SLOT_HGT], t, st);
      },
      fmt->slot_name[FMT_SLOT_HGT], text, status);
}

void QORformat_proj_distance(double value, const cs_fmt_rec* fmt, char* text,
                             qor_status* status) {
  if (!arguments_ok(fmt && text, status)) return;
  format_with_unit(
      [&](char* t, qor_status* st) {
        CGmet_to_ascii(value, fmt->proj_prec, fmt->slot_factor[FMT_SLOT_PROJ], t, st);
      },
      fmt->slot_name[FMT_SLOT_PROJ], text, status);
}

void QORformat_xyz(const point_rec* point, const cs_fmt_rec* fmt, char* text,
                   qor_status* status) {
  if (!arguments_ok(point && fmt && text, status)) return;
  CGxyz_to_ascii(point, fmt->xyz_prec, fmt->slot_factor[FMT_SLOT_XYZ], text, status);
}

void QORformat_enh(const point_rec* point, const cs_fmt_rec* fmt, char* text,
                   qor_status* status) {
  if (!arguments_ok(point && fmt && text, status)) return;
  CGenh_to_ascii(point, fmt->proj_order, fmt->proj_prec, fmt->slot_factor[FMT_SLOT_PROJ],
                 fmt->dsply_hgt, fmt->hgt_prec, fmt->slot_factor[FMT_SLOT_HGT], text, status);
}

void QORformat_llh(const point_rec* point, const cs_fmt_rec* fmt, char* text,
                   qor_status* status) {
  if (!arguments_ok(point && fmt && text, status)) return;
  ang_fmt_rec a;
  QORmake_geo_ang_fmt(fmt, &a);
  CGllh_to_ascii(point, &a, static_cast<std::int16_t>(fmt->geo_order & 1), fmt->dsply_hgt,
                 fmt->hgt_prec, fmt->slot_factor[FMT_SLOT_HGT], text, status);
}

void QORparse_angle(const char* text, const cs_fmt_rec* fmt, double* value, qor_status* status) {
  if (!arguments_ok(text && fmt && value, status)) return;
  std::string_view word, unit;
  const int n = split_words(text, &word, &unit);
  ang_fmt_rec a = angle_fmt(fmt);
  if (n == 2) {
    double factor = 0.0;
    if (!find_unit(unit_table::angular, unit, &factor)) {
      *status = QOR_E_FMT_ANG_UNIT;
      return;
    }
    // The unit's name and factor; slot 5's precision and style stay.
    const word_buf name(unit);
    copy_name(a.unit_name, sizeof a.unit_name, name.c);
    a.factor = factor;
  }
  if (n != 1 && n != 2) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  const word_buf w(word);
  double v = 0.0;
  qor_status st = 0;
  CGascii_to_rad(w.c, &a, 0, &v, &st);
  if (!qor_ok(st)) {
    *status = QOR_E_BAD_TEXT;
    return;
  }
  *value = v;
  *status = QOR_S_SUCCESS;
}

void QORparse_distance(const char* text, const cs_fmt_rec* fmt, double* value,
                       qor_status* status) {
  if (!arguments_ok(text && fmt && value, status)) return;
  parse_linear(text, fmt, FMT_SLOT_DIS, QOR_E_FMT_DIS_UNIT, value, status);
}

void QORparse_height(const char* text, const cs_fmt_rec* fmt, double* value, qor_status* status) {
  if (!arguments_ok(text && fmt && value, status)) return;
  parse_linear(text, fmt, FMT_SLOT_HGT, QOR_E_FMT_HGT_UNIT, value, status);
}

void QORparse_proj_distance(const char* text, const cs_fmt_rec* fmt, double* value,
                            qor_status* status) {
  if (!arguments_ok(text && fmt && value, status)) return;
  parse_linear(text, fmt, FMT_SLOT_PROJ, QOR_E_FMT_PROJ_UNIT, value, status);
}

void QORparse_xyz(const char* text, const cs_fmt_rec* fmt, point_rec* point, qor_status* status) {
  if (!arguments_ok(text && fmt && point, status)) return;
  CGascii_to_xyz(text, fmt->slot_factor[FMT_SLOT_XYZ], point, status);
}

void QORparse_enh(const char* text, const cs_fmt_rec* fmt, point_rec* point, qor_status* status) {
  if (!arguments_ok(text && fmt && point, status)) return;
  CGascii_to_enh(text, fmt->proj_order, fmt->slot_factor[FMT_SLOT_PROJ],
                 fmt->slot_factor[FMT_SLOT_HGT], point, status);
}

void QORparse_llh(const char* text, const cs_fmt_rec* fmt, point_rec* point, qor_status* status) {
  if (!arguments_ok(text && fmt && point, status)) return;
  ang_fmt_rec a;
  QORmake_geo_ang_fmt(fmt, &a);
  CGascii_to_llh(text, &a, static_cast<std::int16_t>(fmt->geo_order & 1),
                 fmt->slot_factor[FMT_SLOT_HGT], point, status);
}

void QORget_inv_map_scale(const cs_rec* rec, double* value, qor_status* status) {
  if (!arguments_ok(rec && value, status)) return;
  // A scale that is not a positive number has no inverse to show.
  if (!(rec->map_scale > 0.0) || !std::isfinite(1.0 / rec->map_scale)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  *value = 1.0 / rec->map_scale;
  *status = QOR_S_SUCCESS;
}

void QORformat_inv_map_scale(const cs_rec* rec, char* text, qor_status* status) {
  if (!arguments_ok(rec && text, status)) return;
  double v = 0.0;
  QORget_inv_map_scale(rec, &v, status);
  if (!qor_ok(*status)) return;
  CGscalr_to_asc(v, 6, text, status);
}

std::int16_t QORis_3d_design() { return QORprimary ? QORprimary->dgn_hdr_info.is_3d : 0; }

void QORbuild_coord_heading(std::int16_t with_height, std::int16_t space, char* text,
                            qor_status* status) {
  if (!arguments_ok(text, status)) return;
  const cs_rec* cs = nullptr;
  switch (space) {
    case COORD_SPACE_PRIM_LL:
    case COORD_SPACE_PRIM_EN:
    case COORD_SPACE_PRIM_XYZ:
    case COORD_SPACE_PAPER:
      cs = QORprimary;
      break;
    case COORD_SPACE_SEC_LL:
    case COORD_SPACE_SEC_EN:
    case COORD_SPACE_SEC_XYZ:
      cs = QORsecondary;
      break;
    case COORD_SPACE_DESIGN:
      break;
    default:
      *status = QOR_E_NOT_APPLICABLE;
      return;
  }
  if (!cs && space != COORD_SPACE_DESIGN) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  heading h;
  switch (space) {
    case COORD_SPACE_PRIM_LL:
      geo_heading(h, *cs, with_height != 0 || cs->fmt.dsply_hgt != 0);
      break;
    case COORD_SPACE_PRIM_EN:
      proj_heading(h, *cs, with_height != 0 || cs->fmt.dsply_hgt != 0);
      break;
    case COORD_SPACE_PRIM_XYZ:
      xyz_heading(h, *cs);
      break;
    case COORD_SPACE_SEC_LL:
      h.word(QOR_TXT_SECONDARY);
      h.add(" ");
      geo_heading(h, *cs, with_height != 0 || cs->fmt.dsply_hgt != 0);
      break;
    case COORD_SPACE_SEC_EN:
      h.word(QOR_TXT_SECONDARY);
      h.add(" ");
      proj_heading(h, *cs, with_height != 0 || cs->fmt.dsply_hgt != 0);
      break;
    case COORD_SPACE_SEC_XYZ:
      h.word(QOR_TXT_SECONDARY);
      h.add(" ");
      xyz_heading(h, *cs);
      break;
    case COORD_SPACE_PAPER: {
      h.word(QOR_TXT_PAPER);
      h.add(" ");
      h.word(QOR_TXT_PAPER_AXES);
      const std::int16_t code = cs->dgn_unit_code;  // 1-based linear row; 0 is degrees
      if (QORunits && code >= 1 && code <= QORunits->lin_count && code <= UOM_LIN_MAX)
        h.unit(QORunits->lin[code - 1].name);
      break;
    }
    case COORD_SPACE_DESIGN:
      h.word(QOR_TXT_DESIGN);
      h.add(" ");
      h.word(QOR_TXT_DESIGN_AXES);
      break;
  }
  h.deliver(text);
  *status = QOR_S_SUCCESS;
}
