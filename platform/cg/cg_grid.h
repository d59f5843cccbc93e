/*  Coordinate-geometry library: datum shifts and geoid heights from grid
 *  files (NADCON and HARN, the Canadian national transformation, geoid
 *  heights).
 *
 *  Source: the publishers' file formats and their bilinear interpolation.
 *   - NADCON and HARN (US NGS): pairs of binary files <name>.las (latitude
 *     shifts) and <name>.los (longitude shifts, positive west), little-endian.
 *     Each record is 4 (nc + 1) bytes; the first record holds the header
 *     (56-byte identification, 8-byte program name, int32 nc, nr, nz, float32
 *     xmin, dx, ymin, dy, angle; degrees), then nr rows from south to north,
 *     each a 4-byte word followed by nc float32 shifts in arc seconds from
 *     west to east. The two files of a pair must describe the same grid.
 *   - Canadian national transformation, NTv2 (.gsb): 16-byte records of an
 *     8-character key and an 8-byte value; an overview header of NUM_OREC
 *     (11) records (the datums under SYSTEM_F and SYSTEM_T, or DATUM_F and
 *     DATUM_T), then NUM_FILE sub-grids, each a header of NUM_SREC (11)
 *     records (SUB_NAME, PARENT, ..., S_LAT, N_LAT, E_LONG, W_LONG, LAT_INC,
 *     LONG_INC in seconds, longitudes positive west; GS_COUNT) and GS_COUNT
 *     nodes of four float32 (latitude and longitude shift in seconds, their
 *     accuracies), from the south-east corner westwards, row by row to the
 *     north. Little- or big-endian, told by NUM_OREC. A point takes the
 *     densest sub-grid that holds it (a child before its parent).
 *   - Geoid heights, GTX (NOAA VDatum): a 40-byte big-endian header of four
 *     doubles (south-west latitude and longitude, latitude and longitude
 *     spacing, degrees) and two int32 (rows, columns), then rows x columns
 *     float32 heights in metres, row by row from the south, each from the
 *     west; -88.8888 marks a node without a value. A grid whose columns span
 *     the full circle wraps in longitude.
 *  All three interpolate bilinearly between the four nodes of the cell that
 *  holds the point.
 *
 *  Argument lists (the program's calls):
 *   CGnadcon_c(folder, &handle, status)  every .las/.los pair of the folder
 *                                         (NADCON or HARN), in name order
 *   CGnadcon_f / CGnadcon_i(count, in, &handle, out, status)
 *   CGcnt_c(folder, &handle, status)      the first .gsb of the folder
 *   CGcnt_f / CGcnt_i(count, in, &handle, out, status)
 *   CGget_cnt_fnam(folder, name, name_size, status)
 *         that file's name without its extension
 *   CGcnt_to_from(path, from, from_size, to, to_size, status)
 *         the from and to datum texts of a grid file, trailing blanks cut;
 *         a path ending in ".dac" that does not exist is read as the same
 *         name with ".gsb" (or ".GSB")
 *   CGgeo90_c(folder, &handle, status)    every .gtx of the folder, in name order
 *   CGgeo90_f(count, in, &handle, out, status)  z := z + N (orthometric to
 *                                         ellipsoidal); CGgeo90_i: z := z - N
 *  Points are longitude, latitude (radians), height. The forward shifts add
 *  the grid's latitude and longitude shifts (NAD 27 -> NAD 83, NAD 83 ->
 *  HARN, the NTv2 file's from -> to); each inverse iterates the forward until
 *  it closes on the input below 1e-12 degrees (refused above 1e-10 degrees),
 *  within one grid at a time, densest first, since the shift may jump where
 *  a sub-grid ends; a point that no source point maps onto (such a jump
 *  leaves a gap) fails with CG_E_GRID_NO_CONVERGENCE.
 *  A folder is a path with or without its final '/'. A handle holds the
 *  grids it read for as long as it lives; opening again replaces them.
 *
 *  Deviations: NTv1 files are not read. Grid files are untrusted: a header
 *  whose counts, spacings or sizes disagree with the file is refused and the
 *  whole opening fails (CG_E_GRID_FORMAT), so a damaged file is never half
 *  used.
 *
 *  Accuracy: the interpolated value to float precision of the file (shifts of
 *  a few seconds to about 1e-7 arc second, heights to about 1e-5 m).
 *
 *  Domain: points inside a grid; a point outside every grid, or in a cell
 *  with a node without a value, fails with CG_E_GRID_OUTSIDE (never an
 *  extrapolated value) and gets HUGE_VAL in x and y (and z for geoid heights).
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/cg/cg_common.h"

// The folder or file cannot be read, or holds no grid file.
inline constexpr qor_status CG_E_GRID_OPEN = qor_make_code(QOR_FAC_CG, 330, 2);
// A grid file is malformed: header and file disagree, bad counts or spacing.
inline constexpr qor_status CG_E_GRID_FORMAT = qor_make_code(QOR_FAC_CG, 331, 2);
// A point lies outside every grid, or next to a node without a value.
inline constexpr qor_status CG_E_GRID_OUTSIDE = qor_make_code(QOR_FAC_CG, 332, 2);
// The handle has not been opened for this kind of grid.
inline constexpr qor_status CG_E_GRID_NOT_OPEN = qor_make_code(QOR_FAC_CG, 333, 2);
// An inverse shift did not close on its forward.
inline constexpr qor_status CG_E_GRID_NO_CONVERGENCE = qor_make_code(QOR_FAC_CG, 334, 2);
// A name does not fit the caller's buffer.
inline constexpr qor_status CG_E_GRID_NAME_SIZE = qor_make_code(QOR_FAC_CG, 335, 2);

struct cg_grid_set;  // the grids one opening read

// The grid-handle area the program keeps for each grid model.
struct grid_handle {
  std::shared_ptr<const cg_grid_set> grids;
};

void CGnadcon_c(const char* folder, grid_handle* handle, qor_status* status);
void CGnadcon_f(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
                qor_status* status);
void CGnadcon_i(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
                qor_status* status);

void CGcnt_c(const char* folder, grid_handle* handle, qor_status* status);
void CGcnt_f(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
             qor_status* status);
void CGcnt_i(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
             qor_status* status);
void CGget_cnt_fnam(const char* folder, char* name, std::size_t name_size, qor_status* status);
void CGcnt_to_from(const char* path, char* from, std::size_t from_size, char* to,
                   std::size_t to_size, qor_status* status);

void CGgeo90_c(const char* folder, grid_handle* handle, qor_status* status);
void CGgeo90_f(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
               qor_status* status);
void CGgeo90_i(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
               qor_status* status);
