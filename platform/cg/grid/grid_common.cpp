// Grid files, interpolation and the application of horizontal shifts.
#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <system_error>

#include "platform/cg/grid/grid_internal.h"

namespace cggrid {

namespace fs = std::filesystem;

namespace {
constexpr double kRad = std::numbers::pi / 180;
constexpr double kArcsec = kRad / 3600;
constexpr int kMaxIter = 20;
constexpr double kStepTol = 1e-12 * kRad;     // iteration step below 1e-12 degrees
constexpr double kClosureTol = 1e-10 * kRad;  // residual allowed for the inverse

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::uint32_t load32(const unsigned char* p, bool big) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{p[big ? 3 - i : i]} << (8 * i);
  return v;
}
std::uint64_t load64(const unsigned char* p, bool big) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= std::uint64_t{p[big ? 7 - i : i]} << (8 * i);
  return v;
}
}  // namespace

bool read_file(const std::string& path, std::vector<unsigned char>* bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kMaxFileSize) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  bytes->resize(static_cast<std::size_t>(size));
  if (size > 0 && !f.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size)))
    return false;
  // The file must not have grown or shrunk while it was read.
  return f.gcount() == static_cast<std::streamsize>(size) && f.peek() == std::char_traits<char>::eof();
}

bool list_files(const char* folder, const char* ext, std::vector<std::string>* paths) {
  paths->clear();
  if (folder == nullptr || *folder == '\0') return false;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) return false;
  const std::string want = lower(ext);
  for (; it != end; it.increment(ec)) {
    if (ec) return false;
    std::error_code ec2;
    if (!it->is_regular_file(ec2)) continue;
    if (lower(it->path().extension().string()) == want) paths->push_back(it->path().string());
  }
  std::sort(paths->begin(), paths->end());
  return true;
}

std::int32_t get_i32(const unsigned char* p, bool big) { return static_cast<std::int32_t>(load32(p, big)); }
float get_f32(const unsigned char* p, bool big) { return std::bit_cast<float>(load32(p, big)); }
double get_f64(const unsigned char* p, bool big) { return std::bit_cast<double>(load64(p, big)); }

namespace {
// Grid coordinates (column, row) of a point; false when outside by more than
// slack cells (a point within the slack is taken at the nearest edge).
bool cell_coords(const cg_grid& g, double lon, double lat, double* x, double* y, double slack) {
  double dl = std::fmod(lon - g.lon_min, 360.0);
  if (dl < 0) dl += 360.0;
  const double xc = dl / g.dlon;
  const double yc = (lat - g.lat_min) / g.dlat;
  if (!(yc >= -slack && yc <= g.nrows - 1 + slack)) return false;
  if (!g.wrap) {
    // A point just west of the grid comes out near 360 degrees.
    double xw = xc;
    if (xw > g.ncols - 1 + slack && (dl - 360.0) / g.dlon >= -slack) xw = (dl - 360.0) / g.dlon;
    if (!(xw >= -slack && xw <= g.ncols - 1 + slack)) return false;
    *x = std::clamp(xw, 0.0, static_cast<double>(g.ncols - 1));
  } else {
    *x = xc;
  }
  *y = std::clamp(yc, 0.0, static_cast<double>(g.nrows - 1));
  return true;
}
}  // namespace

bool contains(const cg_grid& g, double lon, double lat, double slack) {
  double x, y;
  return cell_coords(g, lon, lat, &x, &y, slack);
}

bool interpolate(const cg_grid& g, double lon, double lat, double* a, double* b, double slack) {
  double x, y;
  if (!cell_coords(g, lon, lat, &x, &y, slack)) return false;
  const double fi = std::floor(x);
  std::int64_t i = static_cast<std::int64_t>(fi);
  std::int64_t j = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(y)), g.nrows - 2);
  std::int64_t i1;
  double fx;
  if (g.wrap) {
    fx = x - fi;
    i %= g.ncols;
    i1 = (i + 1) % g.ncols;
  } else {
    i = std::min<std::int64_t>(i, g.ncols - 2);  // the last column is in the cell before it
    fx = x - static_cast<double>(i);
    i1 = i + 1;
  }
  const double fy = y - static_cast<double>(j);
  const std::int64_t n00 = j * g.ncols + i, n10 = j * g.ncols + i1;
  const std::int64_t n01 = (j + 1) * g.ncols + i, n11 = (j + 1) * g.ncols + i1;
  auto bil = [&](const std::vector<float>& v, double* out) {
    const double v00 = v[n00], v10 = v[n10], v01 = v[n01], v11 = v[n11];
    if (std::isnan(v00) || std::isnan(v10) || std::isnan(v01) || std::isnan(v11)) return false;
    *out = (1 - fy) * ((1 - fx) * v00 + fx * v10) + fy * ((1 - fx) * v01 + fx * v11);
    return true;
  };
  if (!bil(g.v1, a)) return false;
  if (b != nullptr && !bil(g.v2, b)) return false;
  return true;
}

bool shift_at(const cg_grid_set& set, double lon, double lat, double* dlat, double* dlon) {
  const double slack = kEdge;
  const double lond = lon / kRad, latd = lat / kRad;
  double a = 0, b = 0;
  if (set.kind == cg_grid_kind::ntv2) {
    // The densest sub-grid: a root that holds the point, then its children.
    int cur = -1;
    for (std::size_t k = 0; k < set.grids.size(); ++k)
      if (set.grids[k].parent < 0 && contains(set.grids[k], lond, latd, slack)) {
        cur = static_cast<int>(k);
        break;
      }
    if (cur < 0) return false;
    for (std::size_t depth = 0; depth < set.grids.size(); ++depth) {
      int next = -1;
      for (std::size_t k = 0; k < set.grids.size(); ++k)
        if (set.grids[k].parent == cur && contains(set.grids[k], lond, latd, kEdge)) {
          next = static_cast<int>(k);
          break;
        }
      if (next < 0) break;
      cur = next;
    }
    if (!interpolate(set.grids[static_cast<std::size_t>(cur)], lond, latd, &a, &b, slack)) return false;
  } else {
    bool found = false;
    for (const auto& g : set.grids)
      if (interpolate(g, lond, latd, &a, &b, slack)) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  *dlat = a * kArcsec;
  *dlon = b * kArcsec;
  return true;
}

namespace {
// Grids within a cell of a point (radians), densest first.
std::vector<int> candidates(const cg_grid_set& set, double lon, double lat) {
  std::vector<int> c;
  for (std::size_t k = 0; k < set.grids.size(); ++k)
    if (contains(set.grids[k], lon / kRad, lat / kRad, 1.0)) c.push_back(static_cast<int>(k));
  std::stable_sort(c.begin(), c.end(), [&](int a, int b) {
    const auto& ga = set.grids[static_cast<std::size_t>(a)];
    const auto& gb = set.grids[static_cast<std::size_t>(b)];
    return ga.dlon * ga.dlat < gb.dlon * gb.dlat;
  });
  return c;
}
}  // namespace

void shift_points(const grid_handle* handle, cg_grid_kind kind, bool inverse, std::int32_t count,
                  const point_rec* in, point_rec* out, qor_status* status) {
  if (status == nullptr) return;
  if (count < 0 || (count > 0 && (in == nullptr || out == nullptr))) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_S_SUCCESS;
  const bool open = handle != nullptr && handle->grids && handle->grids->kind == kind;
  auto fail = [&](std::int32_t i, const point_rec& p, qor_status code) {
    out[i].x = out[i].y = HUGE_VAL;
    out[i].z = p.z;
    if (qor_ok(*status)) *status = code;
  };
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    if (!open) {
      fail(i, p, CG_E_GRID_NOT_OPEN);
      continue;
    }
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.y) > std::numbers::pi / 2) {
      fail(i, p, CG_E_GRID_OUTSIDE);
      continue;
    }
    const cg_grid_set& set = *handle->grids;
    double dlat, dlon;
    if (!inverse) {
      if (!shift_at(set, p.x, p.y, &dlat, &dlon)) {
        fail(i, p, CG_E_GRID_OUTSIDE);
        continue;
      }
      out[i] = {p.x + dlon, p.y + dlat, p.z};
      continue;
    }
    // Inverse: q + shift(q) = p, by fixed-point iteration from p, within one
    // grid at a time (the shift jumps where a sub-grid ends, and an iteration
    // across that edge would not settle). Grids near p are tried densest
    // first; an iterate may stray up to a cell beyond its grid on the way to
    // a point on the edge and then takes the nearest edge point's shift. The
    // answer must lie in the set and its forward close on p.
    double qx = p.x, qy = p.y;
    qor_status code = CG_E_GRID_OUTSIDE;
    for (const int gi : candidates(set, p.x, p.y)) {
      const cg_grid& g = set.grids[static_cast<std::size_t>(gi)];
      double x = p.x, y = p.y;
      bool settled = false;
      for (int it = 0; it < kMaxIter; ++it) {
        double a, b;
        if (!interpolate(g, x / kRad, y / kRad, &a, &b, 1.0)) break;
        const double nx = p.x - b * kArcsec, ny = p.y - a * kArcsec;
        const double step = std::fmax(std::fabs(nx - x), std::fabs(ny - y));
        x = nx;
        y = ny;
        if (step < kStepTol) {
          settled = true;
          break;
        }
      }
      if (!settled) {
        code = CG_E_GRID_NO_CONVERGENCE;
        continue;
      }
      if (!shift_at(set, x, y, &dlat, &dlon)) continue;
      if (std::fabs(x + dlon - p.x) > kClosureTol || std::fabs(y + dlat - p.y) > kClosureTol) {
        code = CG_E_GRID_NO_CONVERGENCE;
        continue;
      }
      qx = x;
      qy = y;
      code = CG_S_SUCCESS;
      break;
    }
    if (code != CG_S_SUCCESS) {
      fail(i, p, code);
      continue;
    }
    out[i] = {qx, qy, p.z};
  }
}

}  // namespace cggrid
