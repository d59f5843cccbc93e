/*  Text family: numbers, angles and points to text and back; the precision
 *  probe; the latitude and longitude checks. The text conventions are in
 *  platform/cg/cg_text.h.
 *
 *  Divisions, in order: bounded input; number scanning; fixed-point writing;
 *  angle writing and reading; points; entry points.
 *
 *  Numbers are written with std::to_chars and read with std::from_chars, so
 *  neither depends on the C locale's decimal point, and both round
 *  correctly: a written text reads back as the double nearest to it.
 */
#include "platform/cg/cg_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// ---- Bounded input -------------------------------------------------------

// The caller's text as a view, looking at no byte past its terminator nor
// past the first CG_TEXT_SIZE bytes.
bool bounded_text(const char* text, std::string_view* out, qor_status* status) {
  const std::size_t n = strnlen(text, CG_TEXT_SIZE);
  if (n >= CG_TEXT_SIZE) {
    *status = CG_E_TEXT_TOO_LONG;
    return false;
  }
  *out = std::string_view(text, n);
  return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits a point text into its values: separators are runs of blanks with at
// most one comma. An empty value (two commas, a leading or trailing comma)
// makes the text malformed. Returns the number of values, or -1.
int split_values(std::string_view s, std::string_view* words, int max_words) {
  s = trim(s);
  int n = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    while (j < s.size() && !is_blank(s[j]) && s[j] != ',') ++j;
    if (j == i) return -1;  // a comma where a value should be
    if (n == max_words) return -1;
    words[n++] = s.substr(i, j - i);
    bool comma = false;
    while (j < s.size() && (is_blank(s[j]) || s[j] == ',')) {
      if (s[j] == ',') {
        if (comma) return -1;
        comma = true;
      }
      ++j;
    }
    if (j == s.size() && comma) return -1;
    i = j;
  }
  return n;
}

// ---- Number scanning -----------------------------------------------------

// Reads an unsigned decimal number that must fill `s` exactly: digits with an
// optional fraction (".5" and "5." are numbers), then, when allowed, an
// exponent. The syntax is checked here so that from_chars never meets hex,
// "nan" or "inf".
bool read_unsigned(std::string_view s, bool allow_exponent, double* value, bool* fractional,
                   qor_status* status) {
  std::size_t i = 0, digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  bool frac = false;
  if (i < s.size() && s[i] == '.') {
    frac = true;
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) {
    *status = CG_E_TEXT_SYNTAX;
    return false;
  }
  if (allow_exponent && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) {
      *status = CG_E_TEXT_SYNTAX;
      return false;
    }
    frac = true;
  }
  if (i != s.size()) {
    *status = CG_E_TEXT_SYNTAX;
    return false;
  }
  double v = 0.0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range || !std::isfinite(v)) {
    *status = CG_E_TEXT_RANGE;
    return false;
  }
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    *status = CG_E_TEXT_SYNTAX;
    return false;
  }
  *value = v;
  if (fractional) *fractional = frac;
  return true;
}

// A signed number with optional exponent filling the (trimmed) word.
bool read_signed(std::string_view s, double* value, qor_status* status) {
  s = trim(s);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  double v = 0.0;
  if (!read_unsigned(s, true, &v, nullptr, status)) return false;
  *value = neg ? -v : v;
  return true;
}

bool valid_factor(double f) { return std::isfinite(f) && f > 0.0; }
bool valid_prec(std::int16_t p) { return p >= 0 && p <= CG_MAX_PREC; }

// A length or scalar word times its factor; the product must stay finite.
bool read_scaled(std::string_view word, double factor, double* value, qor_status* status) {
  double v = 0.0;
  if (!read_signed(word, &v, status)) return false;
  const double m = v * factor;
  if (!std::isfinite(m)) {
    *status = CG_E_TEXT_RANGE;
    return false;
  }
  *value = m;
  return true;
}

// ---- Fixed-point writing -------------------------------------------------

// Half-way points. A value that reached us through radians and a unit
// factor carries a few units in the last place of noise, so a text that was
// exactly half-way (59.9999995" at 6 decimals) may sit just below the half.
// Every magnitude is raised by kHalfNudgeUlps units in its last place before
// it is rounded, so such values round away from zero, as typed values would.
// The written text is then within half a unit of its last decimal plus that
// nudge of the value. Where the nudge would reach a thousandth of the last
// decimal (precisions near the resolution of a double) it is left out:
// 0.9996 at 15 decimals must stay 0.999600000000000.
constexpr double kHalfNudgeUlps = 8.0;
constexpr double kNudgeMaxOfUnit = 1e-3;

double half_nudge(double magnitude) {
  return kHalfNudgeUlps * (std::nextafter(magnitude, HUGE_VAL) - magnitude);
}

// Appends the magnitude `mag` (>= 0) raised by `nudge`, with `prec`
// decimals. Returns false when the digits would not fit a text buffer.
bool append_digits(std::string& out, double mag, double nudge, int prec) {
  if (nudge > kNudgeMaxOfUnit * std::pow(10.0, -prec)) nudge = 0.0;
  char buf[CG_TEXT_SIZE];
  const auto r = std::to_chars(buf, buf + sizeof buf, mag + nudge, std::chars_format::fixed, prec);
  if (r.ec != std::errc()) return false;
  out.append(buf, r.ptr);
  return true;
}

bool append_fixed_abs(std::string& out, double v, int prec) {
  const double mag = std::fabs(v);
  return append_digits(out, mag, half_nudge(mag), prec);
}

bool all_zero_digits(std::string_view s) {
  for (char c : s)
    if (is_digit(c) && c != '0') return false;
  return true;
}

// Appends v with `prec` decimals; a text that rounds to zero has no sign, so
// -0.0 and -0.0001 at 3 decimals both read "0.000".
bool append_fixed(std::string& out, double v, int prec) {
  std::string digits;
  if (!append_fixed_abs(digits, v, prec)) return false;
  if (std::signbit(v) && !all_zero_digits(digits)) out += '-';
  out += digits;
  return true;
}

// Value in display units (value / factor), checked finite.
bool to_units(double value, double factor, double* u, qor_status* status) {
  if (!valid_factor(factor)) {
    *status = CG_E_BAD_FACTOR;
    return false;
  }
  if (!std::isfinite(value) || !std::isfinite(value / factor)) {
    *status = CG_E_NOT_FINITE;
    return false;
  }
  *u = value / factor;
  return true;
}

bool append_length(std::string& out, double value, std::int16_t prec, double factor,
                   qor_status* status) {
  if (!valid_prec(prec)) {
    *status = CG_E_BAD_PREC;
    return false;
  }
  double u = 0.0;
  if (!to_units(value, factor, &u, status)) return false;
  if (!append_fixed(out, u, prec)) {
    *status = CG_E_TEXT_TOO_LONG;
    return false;
  }
  return true;
}

// Copies a composed text into the caller's buffer when it fits.
void deliver(const std::string& s, char* text, qor_status* status) {
  if (s.size() >= CG_TEXT_SIZE) {
    *status = CG_E_TEXT_TOO_LONG;
    return;
  }
  std::memcpy(text, s.data(), s.size());
  text[s.size()] = '\0';
  *status = CG_S_SUCCESS;
}

// ---- Angles --------------------------------------------------------------

bool valid_axis(std::int16_t axis) { return axis == CG_AXIS_LON || axis == CG_AXIS_LAT; }

bool check_ang_fmt(const ang_fmt_rec* fmt, qor_status* status) {
  if (!valid_prec(fmt->precision)) {
    *status = CG_E_BAD_PREC;
    return false;
  }
  if (fmt->style < 0 || fmt->style >= CG_ANG_STYLE_COUNT) {
    *status = CG_E_BAD_STYLE;
    return false;
  }
  if (!valid_factor(fmt->factor)) {
    *status = CG_E_BAD_FACTOR;
    return false;
  }
  return true;
}

// Writes the number of sixtieths `frac60` (0 <= frac60 < 60 up to rounding)
// with `prec` decimals and two integer digits; returns true when rounding
// made it 60, which the caller carries into the next field.
bool sixtieths_text(double frac60, double nudge, int prec, std::string* out) {
  std::string t;
  append_digits(t, frac60, nudge, prec);  // below 61: always fits
  double back = 0.0;
  std::from_chars(t.data(), t.data() + t.size(), back);
  if (back >= 60.0) return true;
  if (back < 10.0) t.insert(t.begin(), '0');
  *out = std::move(t);
  return false;
}

std::string two_digits(double m) {
  const int v = static_cast<int>(m);
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + v / 10);
  s[1] = static_cast<char>('0' + v % 10);
  return s;
}

// Angle text of `u` (in the format's unit) in one style.
bool angle_text(double u, std::int16_t style, int prec, std::int16_t axis, std::string* out) {
  const bool hemi = style == CG_ANG_DEC_HEMI || style == CG_ANG_DMS_HEMI || style == CG_ANG_DM_HEMI;
  double a = std::fabs(u);
  std::string body;
  switch (style) {
    case CG_ANG_DEC:
    case CG_ANG_DEC_HEMI:
      if (!append_fixed_abs(body, a, prec)) return false;
      break;
    case CG_ANG_DMS:
    case CG_ANG_DMS_HEMI: {
      double d = std::floor(a);
      double r = (a - d) * 60.0;  // a - d is exact
      double m = std::floor(r);
      if (m >= 60.0) m = 59.0;    // (1 - ulp) * 60 may round to 60
      std::string sec;
      if (sixtieths_text((r - m) * 60.0, half_nudge(a) * 3600.0, prec, &sec)) {
        sixtieths_text(0.0, 0.0, prec, &sec);
        m += 1.0;
      }
      if (m >= 60.0) {
        m = 0.0;
        d += 1.0;
      }
      if (!append_fixed_abs(body, d, 0)) return false;
      body += ':';
      body += two_digits(m);
      body += ':';
      body += sec;
      break;
    }
    case CG_ANG_DM:
    case CG_ANG_DM_HEMI: {
      double d = std::floor(a);
      std::string min;
      if (sixtieths_text((a - d) * 60.0, half_nudge(a) * 60.0, prec, &min)) {
        sixtieths_text(0.0, 0.0, prec, &min);
        d += 1.0;
      }
      if (!append_fixed_abs(body, d, 0)) return false;
      body += ':';
      body += min;
      break;
    }
    default:
      return false;
  }
  const bool negative = std::signbit(u) && !all_zero_digits(body);
  out->clear();
  if (hemi) {
    *out = body;
    if (axis == CG_AXIS_LAT)
      *out += negative ? 'S' : 'N';
    else
      *out += negative ? 'W' : 'E';
  } else {
    if (negative) *out += '-';
    *out += body;
  }
  return out->size() < CG_TEXT_SIZE;
}

bool append_angle(std::string& out, double value, const ang_fmt_rec* fmt, std::int16_t axis,
                  qor_status* status) {
  if (!valid_axis(axis)) {
    *status = CG_E_BAD_ARGUMENT;
    return false;
  }
  if (!check_ang_fmt(fmt, status)) return false;
  double u = 0.0;
  if (!to_units(value, fmt->factor, &u, status)) return false;
  std::string t;
  if (!angle_text(u, fmt->style, fmt->precision, axis, &t)) {
    *status = CG_E_TEXT_TOO_LONG;
    return false;
  }
  out += t;
  return true;
}

// Reads one angle word in any style (see the header): the result is radians.
bool read_angle(std::string_view s, const ang_fmt_rec* fmt, std::int16_t axis, double* value,
                qor_status* status) {
  s = trim(s);
  bool neg = false, sign = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    sign = true;
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // A trailing letter is taken off first and judged once the number is
  // known to be well formed, so "nan" is a syntax error, not a hemisphere.
  char letter = '\0';
  if (!s.empty() && ((s.back() >= 'A' && s.back() <= 'Z') || (s.back() >= 'a' && s.back() <= 'z'))) {
    letter = s.back();
    s.remove_suffix(1);
  }
  // Up to three fields d[:m[:s]]; only the last may have a fraction.
  std::string_view field[3];
  int n = 0;
  for (;;) {
    const std::size_t c = s.find(':');
    if (n == 2 && c != std::string_view::npos) {
      *status = CG_E_TEXT_SYNTAX;
      return false;
    }
    field[n++] = s.substr(0, c);
    if (c == std::string_view::npos) break;
    s.remove_prefix(c + 1);
  }
  double v[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < n; ++i) {
    bool frac = false;
    if (!read_unsigned(field[i], false, &v[i], &frac, status)) return false;
    if (frac && i + 1 < n) {
      *status = CG_E_TEXT_SYNTAX;
      return false;
    }
  }
  if (n >= 2 && v[1] >= 60.0) {
    *status = CG_E_MINUTES;
    return false;
  }
  if (n == 3 && v[2] >= 60.0) {
    *status = CG_E_SECONDS;
    return false;
  }
  if (letter != '\0') {
    int letter_sign = 0;  // +1 north or east, -1 south or west
    switch (letter) {
      case 'N': case 'n': letter_sign = axis == CG_AXIS_LAT ? 1 : 0; break;
      case 'S': case 's': letter_sign = axis == CG_AXIS_LAT ? -1 : 0; break;
      case 'E': case 'e': letter_sign = axis == CG_AXIS_LON ? 1 : 0; break;
      case 'W': case 'w': letter_sign = axis == CG_AXIS_LON ? -1 : 0; break;
      default:
        *status = CG_E_TEXT_SYNTAX;
        return false;
    }
    if (letter_sign == 0 || sign) {
      *status = CG_E_HEMISPHERE;
      return false;
    }
    neg = letter_sign < 0;
  }
  // Whole units and minutes are integers, so d * 60 + m is exact; the value
  // then takes two roundings (adding the seconds, dividing).
  double u = v[0];
  if (n == 2) u = (v[0] * 60.0 + v[1]) / 60.0;
  if (n == 3) u = ((v[0] * 60.0 + v[1]) * 60.0 + v[2]) / 3600.0;
  const double r = u * fmt->factor;
  if (!std::isfinite(r)) {
    *status = CG_E_TEXT_RANGE;
    return false;
  }
  *value = neg ? -r : r;
  return true;
}

bool check_angle_reader(const ang_fmt_rec* fmt, std::int16_t axis, qor_status* status) {
  if (!valid_axis(axis)) {
    *status = CG_E_BAD_ARGUMENT;
    return false;
  }
  if (!valid_factor(fmt->factor)) {
    *status = CG_E_BAD_FACTOR;
    return false;
  }
  return true;
}

constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.28318530717958647692;
// Slack at the range limits: an angle keyed as exactly 90 or 180 degrees in
// some unit may land a few units in the last place beyond pi/2 or pi.
// 1e-12 rad is about 6 micrometres on the Earth.
constexpr double kLimitSlack = 1e-12;

}  // namespace

// ---- Entry points --------------------------------------------------------

void CGrad_to_ascii(double value, const ang_fmt_rec* fmt, std::int16_t flag, char* text,
                    qor_status* status) {
  if (!status) return;
  if (!fmt || !text) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string s;
  if (!append_angle(s, value, fmt, flag, status)) return;
  deliver(s, text, status);
}

void CGascii_to_rad(const char* text, const ang_fmt_rec* fmt, std::int16_t axis, double* value,
                    qor_status* status) {
  if (!status) return;
  if (!text || !fmt || !value) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string_view s;
  if (!bounded_text(text, &s, status) || !check_angle_reader(fmt, axis, status)) return;
  double v = 0.0;
  if (!read_angle(s, fmt, axis, &v, status)) return;
  *value = v;
  *status = CG_S_SUCCESS;
}

void CGmet_to_ascii(double value, std::int16_t prec, double factor, char* text,
                    qor_status* status) {
  if (!status) return;
  if (!text) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string s;
  if (!append_length(s, value, prec, factor, status)) return;
  deliver(s, text, status);
}

void CGascii_to_met(const char* text, double factor, double* value, qor_status* status) {
  if (!status) return;
  if (!text || !value) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string_view s;
  if (!bounded_text(text, &s, status)) return;
  if (!valid_factor(factor)) {
    *status = CG_E_BAD_FACTOR;
    return;
  }
  double v = 0.0;
  if (!read_scaled(s, factor, &v, status)) return;
  *value = v;
  *status = CG_S_SUCCESS;
}

void CGscalr_to_asc(double value, std::int16_t prec, char* text, qor_status* status) {
  if (!status) return;
  if (!text) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string s;
  if (!append_length(s, value, prec, 1.0, status)) return;
  deliver(s, text, status);
}

void CGget_prec(const double* value, std::int16_t* prec, qor_status* status) {
  if (!status) return;
  if (!value || !prec) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!std::isfinite(*value)) {
    *status = CG_E_NOT_FINITE;
    return;
  }
  // The shortest fixed text of a double is at most ~330 characters (1e308,
  // or 1e-308 with its leading zeros).
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, *value, std::chars_format::fixed);
  const std::string_view t(buf, r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buf) : 0);
  const std::size_t dot = t.find('.');
  const std::size_t decimals = dot == std::string_view::npos ? 0 : t.size() - dot - 1;
  if (decimals > static_cast<std::size_t>(CG_MAX_PREC)) {
    *prec = CG_MAX_PREC;
    *status = CG_W_PREC_CAPPED;
    return;
  }
  *prec = static_cast<std::int16_t>(decimals);
  *status = CG_S_SUCCESS;
}

void CGllh_to_ascii(const point_rec* point, const ang_fmt_rec* fmt, std::int16_t order,
                    std::int16_t dsply_hgt, std::int16_t hgt_prec, double hgt_factor, char* text,
                    qor_status* status) {
  if (!status) return;
  if (!point || !fmt || !text) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string s;
  const bool lon_first = order != 0;
  if (!append_angle(s, lon_first ? point->x : point->y, fmt, lon_first ? CG_AXIS_LON : CG_AXIS_LAT,
                    status))
    return;
  s += ", ";
  if (!append_angle(s, lon_first ? point->y : point->x, fmt, lon_first ? CG_AXIS_LAT : CG_AXIS_LON,
                    status))
    return;
  if (dsply_hgt != 0) {
    s += ", ";
    if (!append_length(s, point->z, hgt_prec, hgt_factor, status)) return;
  }
  deliver(s, text, status);
}

void CGascii_to_llh(const char* text, const ang_fmt_rec* fmt, std::int16_t order,
                    double hgt_factor, point_rec* point, qor_status* status) {
  if (!status) return;
  if (!text || !fmt || !point) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string_view s;
  if (!bounded_text(text, &s, status) || !check_angle_reader(fmt, CG_AXIS_LAT, status)) return;
  if (!valid_factor(hgt_factor)) {
    *status = CG_E_BAD_FACTOR;
    return;
  }
  std::string_view w[3];
  const int n = split_values(s, w, 3);
  if (n != 2 && n != 3) {
    *status = CG_E_TEXT_SYNTAX;
    return;
  }
  const bool lon_first = order != 0;
  point_rec p{0.0, 0.0, 0.0};
  if (!read_angle(w[0], fmt, lon_first ? CG_AXIS_LON : CG_AXIS_LAT, lon_first ? &p.x : &p.y,
                  status) ||
      !read_angle(w[1], fmt, lon_first ? CG_AXIS_LAT : CG_AXIS_LON, lon_first ? &p.y : &p.x,
                  status))
    return;
  if (n == 3 && !read_scaled(w[2], hgt_factor, &p.z, status)) return;
  if (std::fabs(p.y) > kHalfPi + kLimitSlack) {
    *status = CG_E_LAT_RANGE;
    return;
  }
  *point = p;
  *status = CG_S_SUCCESS;
}

void CGenh_to_ascii(const point_rec* point, std::int16_t order, std::int16_t prec, double factor,
                    std::int16_t dsply_hgt, std::int16_t hgt_prec, double hgt_factor, char* text,
                    qor_status* status) {
  if (!status) return;
  if (!point || !text) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string s;
  const bool north_first = order != 0;
  if (!append_length(s, north_first ? point->y : point->x, prec, factor, status)) return;
  s += ", ";
  if (!append_length(s, north_first ? point->x : point->y, prec, factor, status)) return;
  if (dsply_hgt != 0) {
    s += ", ";
    if (!append_length(s, point->z, hgt_prec, hgt_factor, status)) return;
  }
  deliver(s, text, status);
}

void CGascii_to_enh(const char* text, std::int16_t order, double factor, double hgt_factor,
                    point_rec* point, qor_status* status) {
  if (!status) return;
  if (!text || !point) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string_view s;
  if (!bounded_text(text, &s, status)) return;
  if (!valid_factor(factor) || !valid_factor(hgt_factor)) {
    *status = CG_E_BAD_FACTOR;
    return;
  }
  std::string_view w[3];
  const int n = split_values(s, w, 3);
  if (n != 2 && n != 3) {
    *status = CG_E_TEXT_SYNTAX;
    return;
  }
  const bool north_first = order != 0;
  point_rec p{0.0, 0.0, 0.0};
  if (!read_scaled(w[0], factor, north_first ? &p.y : &p.x, status) ||
      !read_scaled(w[1], factor, north_first ? &p.x : &p.y, status))
    return;
  if (n == 3 && !read_scaled(w[2], hgt_factor, &p.z, status)) return;
  *point = p;
  *status = CG_S_SUCCESS;
}

void CGxyz_to_ascii(const point_rec* point, std::int16_t prec, double factor, char* text,
                    qor_status* status) {
  if (!status) return;
  if (!point || !text) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string s;
  if (!append_length(s, point->x, prec, factor, status)) return;
  s += ", ";
  if (!append_length(s, point->y, prec, factor, status)) return;
  s += ", ";
  if (!append_length(s, point->z, prec, factor, status)) return;
  deliver(s, text, status);
}

void CGascii_to_xyz(const char* text, double factor, point_rec* point, qor_status* status) {
  if (!status) return;
  if (!text || !point) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string_view s;
  if (!bounded_text(text, &s, status)) return;
  if (!valid_factor(factor)) {
    *status = CG_E_BAD_FACTOR;
    return;
  }
  std::string_view w[3];
  if (split_values(s, w, 3) != 3) {
    *status = CG_E_TEXT_SYNTAX;
    return;
  }
  point_rec p{0.0, 0.0, 0.0};
  if (!read_scaled(w[0], factor, &p.x, status) || !read_scaled(w[1], factor, &p.y, status) ||
      !read_scaled(w[2], factor, &p.z, status))
    return;
  *point = p;
  *status = CG_S_SUCCESS;
}

void CGverify_lat(double lat, double* checked, qor_status* status) {
  if (!status) return;
  if (!checked) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!std::isfinite(lat)) {
    *status = CG_E_NOT_FINITE;
    return;
  }
  if (std::fabs(lat) > kHalfPi + kLimitSlack) {
    *status = CG_E_LAT_RANGE;
    return;
  }
  if (lat > kHalfPi) lat = kHalfPi;
  if (lat < -kHalfPi) lat = -kHalfPi;
  *checked = lat;
  *status = CG_S_SUCCESS;
}

void CGverify_lon(double lon, double* checked, qor_status* status) {
  if (!status) return;
  if (!checked) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  if (!std::isfinite(lon)) {
    *status = CG_E_NOT_FINITE;
    return;
  }
  if (std::fabs(lon) > kTwoPi + kLimitSlack) {
    *status = CG_E_LON_RANGE;
    return;
  }
  // +-180 degrees stay as keyed (within the slack they become exactly +-pi);
  // beyond, the longitude turns once.
  if (lon > kPi + kLimitSlack)
    lon -= kTwoPi;
  else if (lon < -kPi - kLimitSlack)
    lon += kTwoPi;
  if (lon > kPi) lon = kPi;
  if (lon < -kPi) lon = -kPi;
  *checked = lon;
  *status = CG_S_SUCCESS;
}
