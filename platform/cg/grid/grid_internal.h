// Shared parts of the grid models: the in-memory grid, file reading, the
// bilinear interpolation and the forward and inverse application of shifts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cg/cg_grid.h"

enum class cg_grid_kind { nadcon, ntv2, geoid };

// One grid: nodes row by row from the south, each row from the west.
struct cg_grid {
  std::string name;
  double lon_min = 0, lat_min = 0;  // south-west node, degrees (east positive)
  double dlon = 0, dlat = 0;        // node spacing, degrees
  std::int32_t ncols = 0, nrows = 0;
  bool wrap = false;        // columns span the whole circle
  int parent = -1;          // enclosing sub-grid (NTv2), -1 for none
  std::vector<float> v1;    // latitude shift (arc seconds) or height (metres); NaN = no value
  std::vector<float> v2;    // longitude shift (arc seconds, east positive); empty for heights
};

struct cg_grid_set {
  cg_grid_kind kind = cg_grid_kind::nadcon;
  std::vector<cg_grid> grids;
  std::string from, to;  // datum texts (NTv2)
};

namespace cggrid {

// Largest grid file read.
inline constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 31;
// Largest node count along one axis.
inline constexpr std::int64_t kMaxNodes = 1000000;

// Reads a whole file; false when it cannot be read or is too large.
bool read_file(const std::string& path, std::vector<unsigned char>* bytes);
// Regular files of the folder whose extension equals ext (case-insensitive,
// with the dot), sorted by name.
bool list_files(const char* folder, const char* ext, std::vector<std::string>* paths);

// Little- and big-endian fields of a byte buffer; the caller has checked
// the bounds.
std::int32_t get_i32(const unsigned char* p, bool big);
float get_f32(const unsigned char* p, bool big);
double get_f64(const unsigned char* p, bool big);

// Points this many cells beyond a grid's edge still belong to it (rounding).
inline constexpr double kEdge = 1e-9;

// Bilinear value(s) of a grid at (lon, lat) in degrees; false when the point
// is more than slack cells outside the grid or a node of its cell has no
// value. Within the slack the nearest edge point is taken.
bool interpolate(const cg_grid& g, double lon, double lat, double* a, double* b,
                 double slack = kEdge);
// Whether the grid holds the point, within slack cells.
bool contains(const cg_grid& g, double lon, double lat, double slack = kEdge);

// Latitude and longitude shifts (radians) at a point (radians) from the set:
// the first grid that holds it, or for NTv2 the densest sub-grid.
bool shift_at(const cg_grid_set& set, double lon, double lat, double* dlat, double* dlon);

// Applies a horizontal shift set to an array, forward or inverse.
void shift_points(const grid_handle* handle, cg_grid_kind kind, bool inverse, std::int32_t count,
                  const point_rec* in, point_rec* out, qor_status* status);

// Parses one NTv2 file into set; status CG_E_GRID_FORMAT on a malformed one.
bool parse_ntv2(const std::vector<unsigned char>& bytes, cg_grid_set* set);

}  // namespace cggrid
