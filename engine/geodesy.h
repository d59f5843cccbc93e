/*  Geodesics on the ellipsoid of a coordinate system, and the 4x4 general
 *  matrix of the working and paper units.
 *
 *  Geodesic points are (longitude, latitude, height) in radians and metres;
 *  azimuths radians, distances metres; the ellipsoid is the record's a and
 *  ecc. The library's status is returned.
 *
 *  gencs_matrix: 16 doubles, row by row (m[i][j] at 4 i + j), mapping
 *  working coordinates (x, y, z, 1) to design coordinates: the upper-left
 *  3x3 part is a rotation whose column j is scaled by the scale of axis j,
 *  the last column the translation, the last row (0, 0, 0, 1). A rotation
 *  is 9 doubles row by row.
 */
#pragma once

#include "model/cs_rec.h"
#include "qor/point_rec.h"
#include "qor/status.h"

void QORgeodesic_inv(const cs_rec* rec, point_rec p1, point_rec p2, double* az1, double* az2,
                     double* dist, qor_status* status);
void QORgeodesic_dir(const cs_rec* rec, point_rec p1, double az1, double dist, point_rec* p2,
                     double* az2, qor_status* status);
void QORgeodesic_inv_pts(const cs_rec* rec, const point_rec* p1, const point_rec* p2,
                         double* az1, double* az2, double* dist, qor_status* status);
void QORgeodesic_dir_pt(const cs_rec* rec, const point_rec* p1, double az1, double dist,
                        point_rec* p2, double* az2, qor_status* status);

// Splits a general matrix into translation, axis scales and rotation. A
// zero column gives a zero scale and a zero rotation column.
void QORsplit_gencs_matrix(const double* matrix, double* tx, double* ty, double* tz, double* sx,
                           double* sy, double* sz, double* rotation, qor_status* status);
void QORmake_gencs_matrix(double tx, double ty, double tz, double sx, double sy, double sz,
                          const double* rotation, double* matrix, qor_status* status);
