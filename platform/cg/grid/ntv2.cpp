// The Canadian national transformation: NTv2 grid shift files (.gsb).
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/cg/grid/grid_internal.h"

namespace {

constexpr std::size_t kRec = 16;
constexpr std::int32_t kMaxSubgrids = 10000;

bool key_is(const unsigned char* p, const char* key) {
  const std::size_t n = std::strlen(key);
  if (std::memcmp(p, key, n) != 0) return false;
  for (std::size_t i = n; i < 8; ++i)
    if (p[i] != ' ' && p[i] != '\0') return false;
  return true;
}

std::string text8(const unsigned char* p) {
  std::string s(reinterpret_cast<const char*>(p), 8);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Node count along an axis from its extent and spacing; 0 when they disagree.
std::int64_t nodes(double lo, double hi, double inc) {
  if (!(std::isfinite(lo) && std::isfinite(hi) && std::isfinite(inc) && inc > 0 && hi > lo)) return 0;
  const double steps = (hi - lo) / inc;
  const double r = std::round(steps);
  if (std::fabs(steps - r) > 1e-6 * std::fmax(1.0, r) || r + 1 > cggrid::kMaxNodes) return 0;
  return static_cast<std::int64_t>(r) + 1;
}

bool first_gsb(const char* folder, std::string* path) {
  std::vector<std::string> files;
  if (!cggrid::list_files(folder, ".gsb", &files) || files.empty()) return false;
  *path = files.front();
  return true;
}

bool ends_with_dac(const std::string& s) {
  if (s.size() < 4) return false;
  std::string e = s.substr(s.size() - 4);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return e == ".dac";
}

bool copy_text(const std::string& s, char* out, std::size_t size) {
  if (out == nullptr || s.size() + 1 > size) return false;
  std::memcpy(out, s.c_str(), s.size() + 1);
  return true;
}

}  // namespace

namespace cggrid {

bool parse_ntv2(const std::vector<unsigned char>& b, cg_grid_set* set) {
  if (b.size() < 11 * kRec) return false;
  bool big;
  if (get_i32(&b[8], false) == 11)
    big = false;
  else if (get_i32(&b[8], true) == 11)
    big = true;
  else
    return false;
  // The datums are named SYSTEM_F / SYSTEM_T or, in some publishers' files
  // (the Swiss CHENYX06), DATUM_F / DATUM_T.
  if (!key_is(&b[0], "NUM_OREC") || !key_is(&b[16], "NUM_SREC") || !key_is(&b[32], "NUM_FILE") ||
      !key_is(&b[48], "GS_TYPE") || !(key_is(&b[80], "SYSTEM_F") || key_is(&b[80], "DATUM_F")) ||
      !(key_is(&b[96], "SYSTEM_T") || key_is(&b[96], "DATUM_T")))
    return false;
  if (get_i32(&b[24], big) != 11) return false;
  const std::int32_t nfile = get_i32(&b[40], big);
  if (nfile < 1 || nfile > kMaxSubgrids) return false;
  // Shifts and limits in seconds only.
  if (text8(&b[56]) != "SECONDS") return false;
  set->kind = cg_grid_kind::ntv2;
  set->from = text8(&b[88]);
  set->to = text8(&b[104]);
  set->grids.clear();
  std::vector<std::string> parents;
  std::size_t off = 11 * kRec;
  for (std::int32_t f = 0; f < nfile; ++f) {
    if (b.size() - off < 11 * kRec) return false;
    const unsigned char* h = &b[off];
    const char* keys[] = {"SUB_NAME", "PARENT", "CREATED", "UPDATED", "S_LAT",   "N_LAT",
                          "E_LONG",   "W_LONG", "LAT_INC", "LONG_INC", "GS_COUNT"};
    for (int k = 0; k < 11; ++k)
      if (!key_is(h + kRec * k, keys[k])) return false;
    const double s_lat = get_f64(h + 72, big), n_lat = get_f64(h + 88, big);
    const double e_lon = get_f64(h + 104, big), w_lon = get_f64(h + 120, big);
    const double lat_inc = get_f64(h + 136, big), lon_inc = get_f64(h + 152, big);
    const std::int64_t gs_count = get_i32(h + 168, big);
    const std::int64_t nr = nodes(s_lat, n_lat, lat_inc), nc = nodes(e_lon, w_lon, lon_inc);
    if (nr < 2 || nc < 2 || gs_count != nr * nc) return false;
    if (s_lat < -90 * 3600.0 || n_lat > 90 * 3600.0 || w_lon - e_lon > 360 * 3600.0) return false;
    off += 11 * kRec;
    const std::uint64_t data = static_cast<std::uint64_t>(gs_count) * kRec;
    if (data > b.size() - off) return false;
    cg_grid g;
    g.name = text8(h + 8);
    parents.push_back(text8(h + 24));
    // Longitudes are positive west: the westernmost node is -W_LONG east.
    g.lon_min = -w_lon / 3600;
    g.lat_min = s_lat / 3600;
    g.dlon = lon_inc / 3600;
    g.dlat = lat_inc / 3600;
    g.ncols = static_cast<std::int32_t>(nc);
    g.nrows = static_cast<std::int32_t>(nr);
    g.v1.resize(static_cast<std::size_t>(gs_count));
    g.v2.resize(static_cast<std::size_t>(gs_count));
    for (std::int64_t r = 0; r < nr; ++r)
      for (std::int64_t c = 0; c < nc; ++c) {
        // Stored from the east; kept from the west.
        const unsigned char* node = &b[off + static_cast<std::size_t>((r * nc + c) * 16)];
        const std::size_t k = static_cast<std::size_t>(r * nc + (nc - 1 - c));
        const float dlat = get_f32(node, big), dlon_west = get_f32(node + 4, big);
        g.v1[k] = std::isfinite(dlat) ? dlat : NAN;
        g.v2[k] = std::isfinite(dlon_west) ? -dlon_west : NAN;
      }
    off += static_cast<std::size_t>(data);
    set->grids.push_back(std::move(g));
  }
  // Link each sub-grid to its parent by name.
  for (std::size_t k = 0; k < set->grids.size(); ++k) {
    const std::string& p = parents[k];
    if (p == "NONE") continue;
    int found = -1;
    for (std::size_t m = 0; m < set->grids.size(); ++m)
      if (m != k && set->grids[m].name == p) found = static_cast<int>(m);
    if (found < 0) return false;
    set->grids[k].parent = found;
  }
  return true;
}

}  // namespace cggrid

void CGcnt_c(const char* folder, grid_handle* handle, qor_status* status) {
  if (status == nullptr) return;
  if (handle == nullptr || folder == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string path;
  std::vector<unsigned char> bytes;
  if (!first_gsb(folder, &path) || !cggrid::read_file(path, &bytes)) {
    *status = CG_E_GRID_OPEN;
    return;
  }
  auto set = std::make_shared<cg_grid_set>();
  if (!cggrid::parse_ntv2(bytes, set.get())) {
    *status = CG_E_GRID_FORMAT;
    return;
  }
  handle->grids = std::move(set);
  *status = CG_S_SUCCESS;
}

void CGcnt_f(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
             qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GRID_OUTSIDE, status);
  cggrid::shift_points(handle, cg_grid_kind::ntv2, false, count, in, out, status);
}

void CGcnt_i(std::int32_t count, const point_rec* in, const grid_handle* handle, point_rec* out,
             qor_status* status) {
  cg_finite_exit finite_exit(count, out, CG_E_GRID_OUTSIDE, status);
  cggrid::shift_points(handle, cg_grid_kind::ntv2, true, count, in, out, status);
}

void CGget_cnt_fnam(const char* folder, char* name, std::size_t name_size, qor_status* status) {
  if (status == nullptr) return;
  if (folder == nullptr || name == nullptr || name_size == 0) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string path;
  if (!first_gsb(folder, &path)) {
    *status = CG_E_GRID_OPEN;
    return;
  }
  *status = copy_text(std::filesystem::path(path).stem().string(), name, name_size) ? CG_S_SUCCESS
                                                                                      : CG_E_GRID_NAME_SIZE;
}

void CGcnt_to_from(const char* path, char* from, std::size_t from_size, char* to,
                   std::size_t to_size, qor_status* status) {
  if (status == nullptr) return;
  if (path == nullptr || from == nullptr || to == nullptr) {
    *status = CG_E_BAD_ARGUMENT;
    return;
  }
  std::string p(path);
  std::error_code ec;
  if (!std::filesystem::exists(p, ec) && ends_with_dac(p)) {
    const std::string base = p.substr(0, p.size() - 4);
    p = std::filesystem::exists(base + ".gsb", ec) ? base + ".gsb" : base + ".GSB";
  }
  std::vector<unsigned char> bytes;
  if (!cggrid::read_file(p, &bytes)) {
    *status = CG_E_GRID_OPEN;
    return;
  }
  cg_grid_set set;
  if (!cggrid::parse_ntv2(bytes, &set)) {
    *status = CG_E_GRID_FORMAT;
    return;
  }
  if (set.from.size() + 1 > from_size || set.to.size() + 1 > to_size) {
    *status = CG_E_GRID_NAME_SIZE;
    return;
  }
  copy_text(set.from, from, from_size);
  copy_text(set.to, to, to_size);
  *status = CG_S_SUCCESS;
}
