/*  The ellipsoid and the datum of a cs_rec: setters and key-ins.
 *
 *  Source:     the catalogue "datumell.pf" (catalogues.cpp).
 *  Deviations: a datum lookup that fails for any reason other than "no such
 *              datum" (a catalogue that cannot be opened or read) leaves the
 *              record as it was instead of removing its datum, so a damaged
 *              installation never drops a user's datum.
 *  Accuracy:   the catalogue's axes pass unchanged.
 *  Domain:     every cs_type.
 */
#include <cstring>

#include "model/catalogues.h"
#include "model/param_pattern.h"
#include "model/recalc_params.h"

namespace {

constexpr qor_type_set kEllipsoidFixed = qor_types({14, 30});
constexpr qor_type_set kDatumFixed = qor_types({10, 14, 21, 30});

void rewrite(char* text, const char* name) {
  const std::size_t n = strnlen(name, QOR_PARAM_TEXT_SIZE - 1);
  std::memcpy(text, name, n);
  text[n] = '\0';
}

}  // namespace

void QORset_ellipsoid(std::int16_t number, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (rec->datum_num != 0) {
    *status = QOR_E_ELLIP_WITH_DATUM;
    return;
  }
  if (qor_type_in(kEllipsoidFixed, rec->cs_type)) {
    *status = QOR_I_FIXED;
    return;
  }
  double a = rec->a, e = rec->ecc, e_sq = rec->ecc_sq;
  if (number != ELLIPSOID_USER) {
    QORget_ellipsoid_axes(number, &a, &e, &e_sq, status);
    if (!qor_ok(*status)) return;
  }
  rec->ellip_num = number;
  rec->a = a;
  rec->ecc = e;
  rec->ecc_sq = e_sq;
  qor_status dropped = 0;
  QORrecalc_dependent_params(rec, &dropped);
  *status = QOR_S_SUCCESS;
}

void QORkey_in_ellipsoid(char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  long v = 0;
  std::int16_t n = 0;
  if (text && QORparse_whole(text, INT16_MIN, INT16_MAX, &v))
    n = static_cast<std::int16_t>(v);
  else
    QORget_ellipsoid_num(text, &n, status);
  if (qor_ok(*status)) QORset_ellipsoid(n, rec, status);
  if (!text) return;
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  qor_status own = 0;
  QORformat_cs_ellipsoid(rec, name, &own);
  if (qor_ok(own)) rewrite(text, name);
}

void QORset_datum(std::int16_t number, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (qor_type_in(kDatumFixed, rec->cs_type)) {
    *status = QOR_I_FIXED;
    return;
  }
  QORset_datum_num(number, rec, status);
}

void QORset_datum_num(std::int16_t number, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (number <= 0) {
    rec->datum_num = DATUM_NONE;
    return;
  }
  std::int16_t ell = 0;
  QORget_datum_ellipsoid(number, &ell, status);
  if (*status == QOR_E_NO_DATUM) {
    rec->datum_num = DATUM_NONE;
    return;
  }
  if (!qor_ok(*status)) return;
  double a = 0, e = 0, e_sq = 0;
  QORget_ellipsoid_axes(ell, &a, &e, &e_sq, status);
  if (!qor_ok(*status)) {
    *status = QOR_E_NO_ELLIPSOID;
    return;
  }
  rec->datum_num = number;
  rec->ellip_num = ell;
  rec->a = a;
  rec->ecc = e;
  rec->ecc_sq = e_sq;
  QORrecalc_dependent_params(rec, status);
}

void QORkey_in_datum(char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  long v = 0;
  std::int16_t n = 0;
  if (text && QORparse_whole(text, INT16_MIN, INT16_MAX, &v))
    n = static_cast<std::int16_t>(v);
  else
    QORget_datum_num(text, &n, status);
  if (qor_ok(*status)) QORset_datum(n, rec, status);
  if (!text) return;
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  qor_status own = 0;
  QORformat_cs_datum(rec, name, &own);
  if (qor_ok(own)) rewrite(text, name);
}
