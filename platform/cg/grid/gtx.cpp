// Geoid heights from GTX grids.
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

#include "platform/cg/grid/grid_internal.h"

namespace {

constexpr std::size_t kHeaderBytes = 40;
constexpr float kNoValue = -88.8888f;

bool parse_gtx(const std::vector<unsigned char>& b, const std::string& name, cg_grid* g) {
  if (b.size() < kHeaderBytes) return false;
  const double lat0 = cggrid::get_f64(&b[0], true), lon0 = cggrid::get_f64(&b[8], true);
  const double dlat = cggrid::get_f64(&b[16], true), dlon = cggrid::get_f64(&b[24], true);
  const std::int64_t rows = cggrid::get_i32(&b[32], true), cols = cggrid::get_i32(&b[36], true);
  if (rows < 2 || cols < 2 || rows > cggrid::kMaxNodes || cols > cggrid::kMaxNodes) return false;
  if (!(std::isfinite(lat0) && std::isfinite(lon0) && std::isfinite(dlat) && std::isfinite(dlon) &&
        dlat > 0 && dlon > 0))
    return false;
  if (lat0 < -90 - 1e-9 || lat0 + (rows - 1) * dlat > 90 + 1e-9) return false;
  if ((cols - 1) * dlon > 360 + 1e-9) return false;
  if (b.size() != kHeaderBytes + 4 * static_cast<std::uint64_t>(rows * cols)) return false;
  g->name = name;
  g->lat_min = lat0;
  g->lon_min = lon0 > 180 ? lon0 - 360 : lon0;
  g->dlat = dlat;
  g->dlon = dlon;
  g->nrows = static_cast<std::int32_t>(rows);
  g->ncols = static_cast<std::int32_t>(cols);
  g->wrap = std::fabs(cols * dlon - 360) < 1e-9;
  g->v1.resize(static_cast<std::size_t>(rows * cols));
  for (std::size_t k = 0; k < g->v1.size(); ++k) {
    const float v = cggrid::get_f32(&b[kHeaderBytes + 4 * k], true);
    g->v1[k] = (!std::isfinite(v) || std::fabs(v - kNoValue) < 1e-3f) ? NAN : v;
  }
  g->v2.clear();
  return true;
}

void heights(bool add, std::int32_t count, const point_rec* in, const grid_handle* handle,
             point_rec* out, qor_status* status) {
  if (status == nullptr) return;
  if (count < 0 || (count > 0 && (in == nullptr || out == nullptr))) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  *status = CG_S_SUCCESS;
  const bool open = handle != nullptr && handle->grids && handle->grids->kind == cg_grid_kind::geoid;
  constexpr double kDeg = 180 / std::numbers::pi;
  for (std::int32_t i = 0; i < count; ++i) {
    const point_rec p = in[i];
    double n = 0;
    bool found = false;
    if (open && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
        std::fabs(p.y) <= std::numbers::pi / 2) {
      for (const auto& g : handle->grids->grids)
        if (cggrid::interpolate(g, p.x * kDeg, p.y * kDeg, &n, nullptr)) {
          found = true;
          break;
        }
    }
    if (!found) {
      out[i].x = out[i].y = out[i].z = HUGE_VAL;
      if (qor_ok(*status)) *status = open ? CG_E_GRID_OUTSIDE : CG_E_GRID_NOT_OPEN;
      continue;
    }
    out[i] = {p.x, p.y, add ? p.z + n : p.z - n};
  }
}

}  // namespace

void CGgeo90_c(const char* folder, grid_handle* handle, qor_status* status) {
  if (status == nullptr) return;
  if (handle == nullptr || folder == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::vector<std::string> files;
  if (!cggrid::list_files(folder, ".gtx", &files) || files.empty()) {
    *status = CG_E_GRID_OPEN;
    return;
  }
  auto set = std::make_shared<cg_grid_set>();
  set->kind = cg_grid_kind::geoid;
  for (const auto& f : files) {
    std::vector<unsigned char> bytes;
    if (!cggrid::read_file(f, &bytes)) {
      *status = CG_E_GRID_OPEN;
      return;
    }
    cg_grid g;
    if (!parse_gtx(bytes, std::filesystem::path(f).stem().string(), &g)) {
      *status = CG_E_GRID_FORMAT;
      return;
    }
    set->grids.push_back(std::move(g));
  }
  handle->grids = std::move(set);
  *status = CG_S_SUCCESS;
}

void CGgeo90_f(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GRID_OUTSIDE, status, true);
  heights(true, count, in, handle, out, status);
}

void CGgeo90_i(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
               qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GRID_OUTSIDE, status, true);
  heights(false, count, in, handle, out, status);
}
