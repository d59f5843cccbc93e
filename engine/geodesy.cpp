/*  Geodesics through the coordinate-geometry library; splitting and
 *  composing the general matrix.
 *
 *  Accuracy: that of the library's geodesics; the matrix routines are exact
 *  up to rounding (a split of a composed matrix gives its parts back to a
 *  few units in the last place).
 *  Domain: any matrix; a column of zeros splits into a zero scale and a
 *  zero rotation column (nothing is divided by zero).
 */
#include "engine/geodesy.h"

#include <cmath>

#include "platform/cg/cg_geod.h"
#include "qor/status_services.h"

void QORgeodesic_inv(const cs_rec* rec, point_rec p1, point_rec p2, double* az1, double* az2,
                     double* dist, qor_status* status) {
  *status = QOR_S_SUCCESS;
  CGgeodesic_inv(p1, p2, rec->a, rec->ecc, az1, az2, dist, status);
}

void QORgeodesic_dir(const cs_rec* rec, point_rec p1, double az1, double dist, point_rec* p2,
                     double* az2, qor_status* status) {
  *status = QOR_S_SUCCESS;
  CGgeodesic_dir(p1, az1, dist, rec->a, rec->ecc, p2, az2, status);
}

void QORgeodesic_inv_pts(const cs_rec* rec, const point_rec* p1, const point_rec* p2,
                         double* az1, double* az2, double* dist, qor_status* status) {
  QORgeodesic_inv(rec, *p1, *p2, az1, az2, dist, status);
}

void QORgeodesic_dir_pt(const cs_rec* rec, const point_rec* p1, double az1, double dist,
                        point_rec* p2, double* az2, qor_status* status) {
  QORgeodesic_dir(rec, *p1, az1, dist, p2, az2, status);
}

void QORsplit_gencs_matrix(const double* m, double* tx, double* ty, double* tz, double* sx,
                           double* sy, double* sz, double* rotation, qor_status* status) {
  *tx = m[3];
  *ty = m[7];
  *tz = m[11];
  double s[3];
  for (int j = 0; j < 3; ++j)
    s[j] = std::sqrt(m[j] * m[j] + m[4 + j] * m[4 + j] + m[8 + j] * m[8 + j]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rotation[3 * i + j] = s[j] != 0.0 ? m[4 * i + j] / s[j] : 0.0;
  *sx = s[0];
  *sy = s[1];
  *sz = s[2];
  *status = QOR_S_SUCCESS;
}

void QORmake_gencs_matrix(double tx, double ty, double tz, double sx, double sy, double sz,
                          const double* rotation, double* m, qor_status* status) {
  const double s[3] = {sx, sy, sz};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[4 * i + j] = rotation[3 * i + j] * s[j];
  m[3] = tx;
  m[7] = ty;
  m[11] = tz;
  m[12] = m[13] = m[14] = 0.0;
  m[15] = 1.0;
  *status = QOR_S_SUCCESS;
}
