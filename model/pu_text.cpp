/*  Paper units as text: the scale denominator and the design-plane extent.
 *
 *  Source: the program's paper-units rules; numbers through the
 *    coordinate-geometry library's text routines.
 *  Deviations: texts carry their buffer size; a text that does not fit is
 *    refused (the library's status) and nothing is written.
 */
#include <cstring>

#include "model/coord_text.h"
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

// A length as a projection distance of fmt (number, one blank, slot 1's
// unit), copied into the caller's buffer when it fits.
void format_proj_distance(double value, const cs_fmt_rec& fmt, char* text, std::size_t text_size,
                          qor_status* status) {
  char buf[QOR_VALUE_TEXT_SIZE];
  qor_status st = QOR_S_SUCCESS;
  QORformat_proj_distance(value, &fmt, buf, &st);
  if (!qor_ok(st)) {
    *status = st;
    return;
  }
  if (put_text(buf, text, text_size, status)) *status = st;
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
