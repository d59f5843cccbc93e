/*  Paper units as text: the scale denominator and the design-plane extent.
 *
 *  Source: the program's paper-units rules; numbers through the
 *    coordinate-geometry library's text routines.
 *  Deviations: texts carry their buffer size; a text that does not fit is
 *    refused (the library's status) and nothing is written.
 */
#include <cstring>
#include <string>

#include "model/unit_ops.h"
#include "platform/cg/cg_text.h"

namespace {

// Copies src into text when it fits (with its terminator).
bool put_text(const char* src, char* text, std::size_t text_size, qor_status* status) {
  std::size_t n = std::strlen(src);
  if (text == nullptr || n + 1 > text_size) {
    *status = CG_E_TEXT_TOO_LONG;
    return false;
  }
  std::memcpy(text, src, n + 1);
  return true;
}

// A length in the projection slot (1) of fmt: number, one blank, unit name,
// as QORformat_proj_distance writes it. Composed here from the library call
// so the units layer does not pull in the message lookups of the coordinate
// text family.
void format_proj_distance(double value, const cs_fmt_rec& fmt, char* text, std::size_t text_size,
                          qor_status* status) {
  char buf[CG_TEXT_SIZE];
  qor_status st = QOR_S_SUCCESS;
  CGmet_to_ascii(value, fmt.proj_prec, fmt.slot_factor[FMT_SLOT_PROJ], buf, &st);
  if (!qor_ok(st)) {
    *status = st;
    return;
  }
  std::string out = buf;
  out += ' ';
  out.append(fmt.slot_name[FMT_SLOT_PROJ], ::strnlen(fmt.slot_name[FMT_SLOT_PROJ],
                                                     FMT_UNIT_NAME_SIZE - 1));
  if (put_text(out.c_str(), text, text_size, status)) *status = QOR_S_SUCCESS;
}

}  // namespace

void QORformat_pu_scale(const pu_rec* pu, char* text, std::size_t text_size, qor_status* status) {
  if (pu == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const double denominator = pu->scale > 0.0 ? 1.0 / pu->scale : 1.0;
  char buf[CG_TEXT_SIZE];
  qor_status st = QOR_S_SUCCESS;
  CGscalr_to_asc(denominator, 2, buf, &st);
  if (!qor_ok(st)) {
    *status = st;
    return;
  }
  if (put_text(buf, text, text_size, status)) *status = QOR_S_SUCCESS;
}

void QORformat_pu_plane_min(const pu_rec* pu, char* text, std::size_t text_size,
                            qor_status* status) {
  if (pu == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  format_proj_distance(pu->plane_min, pu->fmt, text, text_size, status);
}

void QORformat_pu_plane_centre(const pu_rec* pu, char* text, std::size_t text_size,
                               qor_status* status) {
  if (pu == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  format_proj_distance(pu->plane_centre, pu->fmt, text, text_size, status);
}

void QORformat_pu_plane_max(const pu_rec* pu, char* text, std::size_t text_size,
                            qor_status* status) {
  if (pu == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  format_proj_distance(pu->plane_max, pu->fmt, text, text_size, status);
}
