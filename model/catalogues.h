/*  Geodetic catalogues: the ellipsoids and datums of "datumell.pf" in the
 *  parameter-file folder, read through the parameter-file library (tables
 *  "ellipsoid" and "datum"), and the ellipsoid and datum of a cs_rec.
 *
 *  Every lookup opens the catalogue, works on one table and closes it
 *  without commit, also after a failure; a failed close has its own status
 *  whatever the lookup gave. The catalogue is the parameter-file library's
 *  current file only from that open to that close: a file the caller holds
 *  open (a section being written or read) is current again afterwards.
 *  A catalogue file that is missing counts as one that could not be opened.
 *
 *  Statuses (status_model.h): QOR_E_NO_QORDIR before anything is opened;
 *  QOR_E_ELLIP_CAT_OPEN / QOR_E_DATUM_CAT_OPEN, QOR_E_CAT_TABLE,
 *  QOR_E_CAT_SEARCH, QOR_E_ELLIP_CAT_CLOSE / QOR_E_DATUM_CAT_CLOSE;
 *  QOR_E_NO_ELLIPSOID (no such ellipsoid, or 21 asked for its axes);
 *  QOR_E_NO_DATUM (no such datum). Outputs are written only on success
 *  unless said otherwise.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/cs_rec.h"
#include "qor/status_model.h"

inline constexpr const char* QOR_DATUMELL_FILE = "datumell.pf";
inline constexpr std::size_t QOR_CAT_ROW_NAME_SIZE = 44;  // names of both tables, with the NUL
inline constexpr std::int16_t ELLIPSOID_MOLODENSKY = 22;  // default of the Molodensky model
inline constexpr std::int16_t DATUM_NONE = 0;

struct ellip_row {
  std::int32_t ellip_num;                  // 0
  char ellip_name[QOR_CAT_ROW_NAME_SIZE];  // 4
  double a;                                // 48: semi-major axis, metres
  double f_inv;                            // 56: inverse flattening, 0 = sphere
};
static_assert(sizeof(ellip_row) == 64);
static_assert(offsetof(ellip_row, ellip_name) == 4 && offsetof(ellip_row, a) == 48 &&
              offsetof(ellip_row, f_inv) == 56);

struct datum_row {
  std::int32_t datum_num;                  // 0
  char datum_name[QOR_CAT_ROW_NAME_SIZE];  // 4
  std::int16_t ellip_num;                  // 48
  unsigned char reserved_50[2];
};
static_assert(sizeof(datum_row) == 52);
static_assert(offsetof(datum_row, datum_name) == 4 && offsetof(datum_row, ellip_num) == 48);

// Lookups.
void QORget_ellipsoid_params(std::int16_t number, double* a, double* f_inv, qor_status* status);
// f = 1/x, e^2 = 2f - f^2, e = sqrt(e^2); x of 0 or 1 gives e = e^2 = 0.
void QORfinv_to_ecc(double f_inv, double* e, double* e_sq, qor_status* status);
// Refuses 21; on any failure a, e and e^2 are 0 and the status QOR_E_NO_ELLIPSOID.
void QORget_ellipsoid_axes(std::int16_t number, double* a, double* e, double* e_sq,
                           qor_status* status);
// name: QOR_CAT_ROW_NAME_SIZE bytes. Names compare exactly.
void QORget_ellipsoid_name(std::int16_t number, char* name, qor_status* status);
void QORget_ellipsoid_num(const char* name, std::int16_t* number, qor_status* status);
void QORget_datum_name(std::int16_t number, char* name, qor_status* status);
void QORget_datum_num(const char* name, std::int16_t* number, qor_status* status);
void QORget_datum_ellipsoid(std::int16_t number, std::int16_t* ellip_num, qor_status* status);

// Lists in name order. The caller gives room for `room` rows (sized by the
// count); a table with more rows fills nothing and answers QOR_E_CAT_SEARCH.
void QORlist_ellipsoids(ellip_row* rows, std::int32_t room, qor_status* status);
void QORcount_ellipsoids(std::int32_t* count, qor_status* status);
void QORlist_datums(datum_row* rows, std::int32_t room, qor_status* status);
void QORcount_datums(std::int32_t* count, qor_status* status);

// The ellipsoid and datum of a record.
void QORget_cs_ellipsoid(const cs_rec* rec, std::int16_t* number, qor_status* status);
void QORget_cs_datum(const cs_rec* rec, std::int16_t* number, qor_status* status);
// The name of the record's ellipsoid (of 21 when the number has no row) and
// of its datum (of datum 0 when it has none); the status of the last lookup.
// text: QOR_CAT_ROW_NAME_SIZE bytes at least.
void QORformat_cs_ellipsoid(const cs_rec* rec, char* text, qor_status* status);
void QORformat_cs_datum(const cs_rec* rec, char* text, qor_status* status);

// Setting the ellipsoid or the datum of a record; each recomputes the
// dependent parameters (recalc_params.h). Texts: QOR_PARAM_TEXT_SIZE bytes.
// QORset_ellipsoid: refused while a datum is set (QOR_E_ELLIP_WITH_DATUM);
// types 14 and 30 keep theirs (QOR_I_FIXED); 21 keeps the keyed axes.
void QORset_ellipsoid(std::int16_t number, cs_rec* rec, qor_status* status);
// A number, else an ellipsoid name; the text ends as the record's ellipsoid.
void QORkey_in_ellipsoid(char* text, cs_rec* rec, qor_status* status);
// QORset_datum: types 10, 14, 21 and 30 keep theirs (QOR_I_FIXED); then as
// QORset_datum_num: 0 or less removes the datum (the ellipsoid stays); a
// number the catalogue lacks removes it too and answers QOR_E_NO_DATUM;
// otherwise the datum with its ellipsoid and axes. A catalogue that cannot
// be read changes nothing.
void QORset_datum(std::int16_t number, cs_rec* rec, qor_status* status);
void QORset_datum_num(std::int16_t number, cs_rec* rec, qor_status* status);
// A number, else a datum name; the text ends as the record's datum.
void QORkey_in_datum(char* text, cs_rec* rec, qor_status* status);
