/*  Geodetic catalogues: ellipsoid and datum rows of "datumell.pf" through
 *  the parameter-file library.
 *
 *  Source:     e and e^2 from the flattening (e^2 = 2f - f^2).
 *  Deviations: a catalogue that does not exist is reported as one that
 *              could not be opened, not as an empty table.
 *  Accuracy:   the catalogue's doubles pass unchanged.
 *  Domain:     ellipsoid and datum numbers within 16 bits.
 */
#include "model/catalogues.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/pf/pf.h"
#include "services/services.h"

namespace {

enum class which { ellipsoid, datum };

constexpr const char* table_name(which w) { return w == which::ellipsoid ? "ellipsoid" : "datum"; }
constexpr const char* name_column(which w) {
  return w == which::ellipsoid ? "ellip_name" : "datum_name";
}
constexpr const char* num_column(which w) {
  return w == which::ellipsoid ? "ellip_num" : "datum_num";
}

// Opens the catalogue, selects the table, runs body (which returns the
// lookup's status), closes without commit. A failed close wins.
template <class Body>
qor_status with_table(which w, Body&& body) {
  std::string path;
  qor_status st = 0;
  if (!QORget_pf_path(QOR_DATUMELL_FILE, &path, &st)) return st;
  const bool ell = w == which::ellipsoid;
  const qor_status opened = TAB7K3_PF_open(path.c_str());
  if (opened != PF_S_SUCCESS) {
    // A file the library created empty (it was missing) is closed unwritten.
    if (qor_ok(opened)) TAB7K3_PF_close(0);
    return ell ? QOR_E_ELLIP_CAT_OPEN : QOR_E_DATUM_CAT_OPEN;
  }
  qor_status result = QOR_S_SUCCESS;
  if (!qor_ok(TAB7K3_PF_reset_table(table_name(w))))
    result = QOR_E_CAT_TABLE;
  else
    result = body();
  if (!qor_ok(TAB7K3_PF_close(0))) result = ell ? QOR_E_ELLIP_CAT_CLOSE : QOR_E_DATUM_CAT_CLOSE;
  return result;
}

template <class Row>
qor_status row_by_num(which w, std::int16_t number, Row* row, qor_status not_found) {
  return with_table(w, [&] {
    const std::int32_t v = number;
    const qor_status s =
        TAB7K3_PF_get_row_by_value(table_name(w), 0, num_column(w), &v, row, sizeof *row);
    return s == PF_S_SUCCESS ? QOR_S_SUCCESS : not_found;
  });
}

template <class Row>
qor_status row_by_name(which w, const char* name, Row* row, qor_status not_found) {
  if (!name) return not_found;
  return with_table(w, [&] {
    const qor_status s =
        TAB7K3_PF_get_row_by_value(table_name(w), 0, name_column(w), name, row, sizeof *row);
    return s == PF_S_SUCCESS ? QOR_S_SUCCESS : not_found;
  });
}

qor_status count_rows(which w, std::int32_t* count) {
  return with_table(w, [&] {
    std::int32_t n = 0;
    if (!qor_ok(TAB7K3_PF_inq_num_rows(table_name(w), &n))) return QOR_E_CAT_SEARCH;
    *count = n;
    return QOR_S_SUCCESS;
  });
}

template <class Row>
qor_status list_rows(which w, Row* rows, std::int32_t room) {
  if (!rows || room < 0) return QOR_E_CAT_SEARCH;
  return with_table(w, [&] {
    std::int32_t n = 0;
    if (!qor_ok(TAB7K3_PF_inq_num_rows(table_name(w), &n)) || n > room) return QOR_E_CAT_SEARCH;
    if (!qor_ok(TAB7K3_PF_define_table_search(table_name(w), name_column(w))))
      return QOR_E_CAT_SEARCH;
    for (std::int32_t i = 0;; ++i) {
      Row row{};
      const qor_status s = TAB7K3_PF_get_next_row(table_name(w), &row, sizeof row);
      if (s == PF_S_NO_MORE_ROWS) return QOR_S_SUCCESS;
      if (!qor_ok(s) || i >= n) return QOR_E_CAT_SEARCH;
      rows[i] = row;
    }
  });
}

void copy_name(char* out, const char* name) {
  const std::size_t n = strnlen(name, QOR_CAT_ROW_NAME_SIZE - 1);
  std::memcpy(out, name, n);
  out[n] = '\0';
}

}  // namespace

void QORget_ellipsoid_params(std::int16_t number, double* a, double* f_inv, qor_status* status) {
  ellip_row row{};
  *status = row_by_num(which::ellipsoid, number, &row, QOR_E_NO_ELLIPSOID);
  if (!qor_ok(*status)) return;
  *a = row.a;
  *f_inv = row.f_inv;
}

void QORfinv_to_ecc(double f_inv, double* e, double* e_sq, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (f_inv == 0.0 || f_inv == 1.0) {
    *e = 0.0;
    *e_sq = 0.0;
    return;
  }
  const double f = 1.0 / f_inv;
  *e_sq = 2.0 * f - f * f;
  *e = std::sqrt(*e_sq);
}

void QORget_ellipsoid_axes(std::int16_t number, double* a, double* e, double* e_sq,
                           qor_status* status) {
  double axis = 0.0, f_inv = 0.0;
  qor_status st = QOR_E_NO_ELLIPSOID;
  if (number != ELLIPSOID_USER) QORget_ellipsoid_params(number, &axis, &f_inv, &st);
  double ecc = 0.0, ecc_sq = 0.0;
  if (qor_ok(st)) QORfinv_to_ecc(f_inv, &ecc, &ecc_sq, &st);
  if (!qor_ok(st) || !(std::isfinite(ecc_sq) && ecc_sq >= 0.0 && ecc_sq < 1.0)) {
    *a = *e = *e_sq = 0.0;
    *status = QOR_E_NO_ELLIPSOID;
    return;
  }
  *a = axis;
  *e = ecc;
  *e_sq = ecc_sq;
  *status = QOR_S_SUCCESS;
}

void QORget_ellipsoid_name(std::int16_t number, char* name, qor_status* status) {
  ellip_row row{};
  *status = row_by_num(which::ellipsoid, number, &row, QOR_E_NO_ELLIPSOID);
  if (qor_ok(*status)) copy_name(name, row.ellip_name);
}

void QORget_ellipsoid_num(const char* name, std::int16_t* number, qor_status* status) {
  ellip_row row{};
  *status = row_by_name(which::ellipsoid, name, &row, QOR_E_NO_ELLIPSOID);
  if (qor_ok(*status)) *number = static_cast<std::int16_t>(row.ellip_num);
}

void QORget_datum_name(std::int16_t number, char* name, qor_status* status) {
  datum_row row{};
  *status = row_by_num(which::datum, number, &row, QOR_E_NO_DATUM);
  if (qor_ok(*status)) copy_name(name, row.datum_name);
}

void QORget_datum_num(const char* name, std::int16_t* number, qor_status* status) {
  datum_row row{};
  *status = row_by_name(which::datum, name, &row, QOR_E_NO_DATUM);
  if (qor_ok(*status)) *number = static_cast<std::int16_t>(row.datum_num);
}

void QORget_datum_ellipsoid(std::int16_t number, std::int16_t* ellip_num, qor_status* status) {
  datum_row row{};
  *status = row_by_num(which::datum, number, &row, QOR_E_NO_DATUM);
  if (qor_ok(*status)) *ellip_num = row.ellip_num;
}

void QORlist_ellipsoids(ellip_row* rows, std::int32_t room, qor_status* status) {
  *status = list_rows(which::ellipsoid, rows, room);
}
void QORcount_ellipsoids(std::int32_t* count, qor_status* status) {
  *status = count_rows(which::ellipsoid, count);
}
void QORlist_datums(datum_row* rows, std::int32_t room, qor_status* status) {
  *status = list_rows(which::datum, rows, room);
}
void QORcount_datums(std::int32_t* count, qor_status* status) {
  *status = count_rows(which::datum, count);
}

void QORget_cs_ellipsoid(const cs_rec* rec, std::int16_t* number, qor_status* status) {
  *status = QOR_S_SUCCESS;
  *number = rec->ellip_num;
}
void QORget_cs_datum(const cs_rec* rec, std::int16_t* number, qor_status* status) {
  *status = QOR_S_SUCCESS;
  *number = rec->datum_num;
}

void QORformat_cs_ellipsoid(const cs_rec* rec, char* text, qor_status* status) {
  QORget_ellipsoid_name(rec->ellip_num, text, status);
  if (!qor_ok(*status)) QORget_ellipsoid_name(ELLIPSOID_USER, text, status);
}

void QORformat_cs_datum(const cs_rec* rec, char* text, qor_status* status) {
  QORget_datum_name(rec->datum_num, text, status);
  if (!qor_ok(*status)) QORget_datum_name(DATUM_NONE, text, status);
}
