// NADCON and HARN grids: pairs of .las/.los files.
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/cg/grid/grid_internal.h"

namespace {

constexpr std::size_t kHeaderBytes = 96;

struct LasHeader {
  std::int32_t nc, nr;
  float xmin, dx, ymin, dy;
};

// Reads and checks one header against the file's size.
bool header_of(const std::vector<unsigned char>& b, LasHeader* h) {
  if (b.size() < kHeaderBytes) return false;
  h->nc = cggrid::get_i32(&b[64], false);
  h->nr = cggrid::get_i32(&b[68], false);
  h->xmin = cggrid::get_f32(&b[76], false);
  h->dx = cggrid::get_f32(&b[80], false);
  h->ymin = cggrid::get_f32(&b[84], false);
  h->dy = cggrid::get_f32(&b[88], false);
  if (h->nc < 2 || h->nr < 2 || h->nc > cggrid::kMaxNodes || h->nr > cggrid::kMaxNodes) return false;
  if (!(std::isfinite(h->dx) && h->dx > 0 && std::isfinite(h->dy) && h->dy > 0)) return false;
  if (!(std::isfinite(h->xmin) && std::isfinite(h->ymin))) return false;
  if (h->ymin < -90 || h->ymin + (h->nr - 1) * static_cast<double>(h->dy) > 90 + 1e-6) return false;
  if (static_cast<double>(h->nc - 1) * h->dx > 360 + 1e-6) return false;
  const std::uint64_t rec = 4 * (static_cast<std::uint64_t>(h->nc) + 1);
  if (rec < kHeaderBytes) return false;  // the header must fit its record
  return b.size() == rec * (static_cast<std::uint64_t>(h->nr) + 1);
}

bool same_grid(const LasHeader& a, const LasHeader& b) {
  return a.nc == b.nc && a.nr == b.nr && a.xmin == b.xmin && a.dx == b.dx && a.ymin == b.ymin &&
         a.dy == b.dy;
}

}  // namespace

void CGnadcon_c(const char* folder, grid_handle* handle, qor_status* status) {
  if (status == nullptr) return;
  if (handle == nullptr || folder == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::vector<std::string> las;
  if (!cggrid::list_files(folder, ".las", &las) || las.empty()) {
    *status = CG_E_GRID_OPEN;
    return;
  }
  auto set = std::make_shared<cg_grid_set>();
  set->kind = cg_grid_kind::nadcon;
  for (const auto& lp : las) {
    std::filesystem::path op(lp);
    // The partner has the same name with .los (in the same letter case).
    const std::string ext = op.extension().string();
    op.replace_extension(ext == ".LAS" ? ".LOS" : ".los");
    std::vector<unsigned char> bl, bo;
    if (!cggrid::read_file(lp, &bl) || !cggrid::read_file(op.string(), &bo)) {
      *status = CG_E_GRID_OPEN;
      return;
    }
    LasHeader hl{}, ho{};
    if (!header_of(bl, &hl) || !header_of(bo, &ho) || !same_grid(hl, ho)) {
      *status = CG_E_GRID_FORMAT;
      return;
    }
    cg_grid g;
    g.name = std::filesystem::path(lp).stem().string();
    g.lon_min = hl.xmin;
    g.lat_min = hl.ymin;
    g.dlon = hl.dx;
    g.dlat = hl.dy;
    g.ncols = hl.nc;
    g.nrows = hl.nr;
    const std::size_t n = static_cast<std::size_t>(hl.nc) * static_cast<std::size_t>(hl.nr);
    g.v1.resize(n);
    g.v2.resize(n);
    const std::size_t rec = 4 * (static_cast<std::size_t>(hl.nc) + 1);
    for (std::int32_t r = 0; r < hl.nr; ++r) {
      const std::size_t base = rec * (static_cast<std::size_t>(r) + 1) + 4;
      for (std::int32_t c = 0; c < hl.nc; ++c) {
        const std::size_t off = base + 4 * static_cast<std::size_t>(c);
        const std::size_t k = static_cast<std::size_t>(r) * hl.nc + c;
        const float dlat = cggrid::get_f32(&bl[off], false);
        const float dlon_west = cggrid::get_f32(&bo[off], false);
        g.v1[k] = std::isfinite(dlat) ? dlat : NAN;
        g.v2[k] = std::isfinite(dlon_west) ? -dlon_west : NAN;
      }
    }
    set->grids.push_back(std::move(g));
  }
  handle->grids = std::move(set);
  *status = CG_S_SUCCESS;
}

void CGnadcon_f(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
                qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GRID_OUTSIDE, status);
  cggrid::shift_points(handle, cg_grid_kind::nadcon, false, count, in, out, status);
}

void CGnadcon_i(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
                qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GRID_OUTSIDE, status);
  cggrid::shift_points(handle, cg_grid_kind::nadcon, true, count, in, out, status);
}
