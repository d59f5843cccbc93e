/*  The program's Robinson tables and the Robinson constant.
 *
 *  Nineteen nodes, the latitudes 0 to 90 degrees every 5 degrees in radians;
 *  a Y table (distance of the parallel from the equator, 1 at the pole) and
 *  an X table (length of the parallel, 1 at the equator) of 19 rows of four
 *  doubles: Robinson's published value at the node, then the b, c, d of the
 *  cubic piece value + b t + c t^2 + d t^3 starting there (t = latitude past
 *  the node, radians); the last rows end the tables with c = d = 0. These
 *  are handed to every Robinson routine of the coordinate-geometry library.
 */
#pragma once

#include <cstdint>

#include "qor/status.h"

inline constexpr std::int32_t QOR_ROBINSON_NODES = 19;

extern const double QORrobinson_nodes[QOR_ROBINSON_NODES];
extern const double QORrobinson_y_table[QOR_ROBINSON_NODES * 4];
extern const double QORrobinson_x_table[QOR_ROBINSON_NODES * 4];

// Plane y (over the sphere radius) of latitude lat on the central meridian:
// 1.3523319842835606 Y(|lat|), negative south of the equator. The X table
// is not used. Status 0x8848009.
void QORcalc_robinson_const(const double* nodes, const double* y_table, const double* x_table,
                            double lat, double* value, qor_status* status);
