// Fuzz target: the text family's readers (angles, lengths, points in every
// form) on arbitrary text, and the writers on what they read.
//
// Input: one selector byte (which reader), one format byte (angle style,
// precision, order, height shown), then the text.
// Contracts: no reader looks past its text; a reader that succeeds gives
// finite values (a latitude within +-90 degrees for geographic points);
// what a writer writes from a value read back reads again to within half a
// unit of its last decimal.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_util.h"
#include "platform/cg/cg_text.h"

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kFoot = 0.3048;

// Half a unit of the last decimal of a text written at prec decimals of a
// unit of `factor`, and the conversion slack of the text family.
double tolerance(double value, std::int16_t prec, double factor) {
  return 0.51 * std::pow(10.0, -prec) * factor + 64.0 * std::fabs(value) * 2.2e-16;
}

void angle(const std::string& text, std::int16_t style, std::int16_t prec, std::int16_t axis,
           double factor) {
  ang_fmt_rec fmt{};
  std::strcpy(fmt.unit_name, "deg");
  fmt.precision = prec;
  fmt.style = style;
  fmt.factor = factor;
  double v = -7.0;
  qor_status st = 0;
  CGascii_to_rad(text.c_str(), &fmt, axis, &v, &st);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(v == -7.0, "failed read wrote %.17g", v);
    return;
  }
  QOR_FUZZ_REQUIRE(std::isfinite(v), "angle '%s' read as %.17g", text.c_str(), v);
  char out[CG_TEXT_SIZE];
  CGrad_to_ascii(v, &fmt, axis, out, &st);
  if (!qor_ok(st)) return;
  QOR_FUZZ_REQUIRE(std::strlen(out) < CG_TEXT_SIZE, "overlong text");
  double back = 0;
  CGascii_to_rad(out, &fmt, axis, &back, &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "'%s' written from '%s' does not read back (0x%x)", out,
                   text.c_str(), unsigned(st));
  QOR_FUZZ_REQUIRE(std::fabs(back - v) <= tolerance(v, prec, factor),
                   "'%s' -> %.17g -> '%s' -> %.17g", text.c_str(), v, out, back);
}

void length(const std::string& text, std::int16_t prec, double factor) {
  double v = -7.0;
  qor_status st = 0;
  CGascii_to_met(text.c_str(), factor, &v, &st);
  if (!qor_ok(st)) {
    QOR_FUZZ_REQUIRE(v == -7.0, "failed read wrote %.17g", v);
    return;
  }
  QOR_FUZZ_REQUIRE(std::isfinite(v), "length '%s' read as %.17g", text.c_str(), v);
  char out[CG_TEXT_SIZE];
  CGmet_to_ascii(v, prec, factor, out, &st);
  if (!qor_ok(st)) return;
  double back = 0;
  CGascii_to_met(out, factor, &back, &st);
  QOR_FUZZ_REQUIRE(qor_ok(st), "'%s' does not read back", out);
  QOR_FUZZ_REQUIRE(std::fabs(back - v) <= tolerance(v, prec, factor), "'%s' -> %.17g -> '%s' -> %.17g",
                   text.c_str(), v, out, back);
  std::int16_t p = 0;
  CGget_prec(&v, &p, &st);
  QOR_FUZZ_REQUIRE(!qor_ok(st) || (p >= 0 && p <= CG_MAX_PREC), "precision %d", p);
  CGscalr_to_asc(v, prec, out, &st);
}

void points(const std::string& text, std::uint8_t sel, std::int16_t style, std::int16_t prec,
            std::int16_t order, std::int16_t hgt) {
  ang_fmt_rec fmt{};
  std::strcpy(fmt.unit_name, "deg");
  fmt.precision = prec;
  fmt.style = style;
  fmt.factor = kDeg;
  point_rec p{-7, -7, -7};
  qor_status st = 0;
  char out[CG_TEXT_SIZE];
  switch (sel % 3) {
    case 0:
      CGascii_to_llh(text.c_str(), &fmt, order, kFoot, &p, &st);
      if (!qor_ok(st)) break;
      QOR_FUZZ_REQUIRE(qor_fuzz_point_finite(p, true) && std::fabs(p.y) <= 1.5707963267948966 + 1e-12,
                       "llh '%s' read as %.17g %.17g %.17g", text.c_str(), p.x, p.y, p.z);
      CGllh_to_ascii(&p, &fmt, order, hgt, prec, kFoot, out, &st);
      if (qor_ok(st)) {
        point_rec q{};
        CGascii_to_llh(out, &fmt, order, kFoot, &q, &st);
        QOR_FUZZ_REQUIRE(qor_ok(st), "'%s' written from '%s' does not read back", out, text.c_str());
      }
      return;
    case 1:
      CGascii_to_enh(text.c_str(), order, kFoot, 1.0, &p, &st);
      if (!qor_ok(st)) break;
      QOR_FUZZ_REQUIRE(qor_fuzz_point_finite(p, true), "enh '%s' read as %.17g %.17g %.17g",
                       text.c_str(), p.x, p.y, p.z);
      CGenh_to_ascii(&p, order, prec, kFoot, hgt, prec, 1.0, out, &st);
      if (qor_ok(st)) {
        point_rec q{};
        CGascii_to_enh(out, order, kFoot, 1.0, &q, &st);
        QOR_FUZZ_REQUIRE(qor_ok(st), "'%s' does not read back", out);
      }
      return;
    default:
      CGascii_to_xyz(text.c_str(), 1.0, &p, &st);
      if (!qor_ok(st)) break;
      QOR_FUZZ_REQUIRE(qor_fuzz_point_finite(p, true), "xyz '%s' read as %.17g %.17g %.17g",
                       text.c_str(), p.x, p.y, p.z);
      CGxyz_to_ascii(&p, prec, 1.0, out, &st);
      if (qor_ok(st)) {
        point_rec q{};
        CGascii_to_xyz(out, 1.0, &q, &st);
        QOR_FUZZ_REQUIRE(qor_ok(st), "'%s' does not read back", out);
      }
      return;
  }
  QOR_FUZZ_REQUIRE(p.x == -7 && p.y == -7 && p.z == -7, "failed read wrote the point");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const auto sel = in.take<std::uint8_t>();
  const auto f = in.take<std::uint8_t>();
  const std::int16_t style = f % CG_ANG_STYLE_COUNT;
  const std::int16_t prec = static_cast<std::int16_t>((f >> 3) % (CG_MAX_PREC + 1));
  const std::int16_t axis = (f >> 7) & 1;
  const std::string text = in.rest();  // may hold NULs: the readers stop at the first
  switch (sel % 4) {
    case 0: angle(text, style, prec, axis, (sel & 0x80) ? kDeg : 1.0); break;
    case 1: length(text, prec, (sel & 0x80) ? kFoot : 1.0); break;
    default: points(text, sel >> 2, style, prec, axis, (sel >> 6) & 1); break;
  }
  return 0;
}
