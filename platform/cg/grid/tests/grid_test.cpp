#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cg/cg_grid.h"
#include "platform/cg/tests/refdata.h"

namespace {

namespace fs = std::filesystem;
using cgtest::kDeg;
constexpr double kArcsec = kDeg / 3600;

// ---- writers of small grid files -------------------------------------------

struct Bytes {
  std::vector<unsigned char> b;
  bool big = false;
  void raw(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    if (big)
      for (std::size_t i = n; i-- > 0;) b.push_back(c[i]);
    else
      b.insert(b.end(), c, c + n);
  }
  void i32(std::int32_t v) { raw(&v, 4); }
  void f32(float v) { raw(&v, 4); }
  void f64(double v) { raw(&v, 8); }
  void text(const char* s, std::size_t n) {
    std::string t(s);
    t.resize(n, ' ');
    b.insert(b.end(), t.begin(), t.end());
  }
  void key_i32(const char* k, std::int32_t v) {
    text(k, 8);
    i32(v);
    i32(0);
  }
  void key_f64(const char* k, double v) {
    text(k, 8);
    f64(v);
  }
  void key_text(const char* k, const char* v) {
    text(k, 8);
    text(v, 8);
  }
};

void write(const fs::path& p, const std::vector<unsigned char>& b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Shifts of the NADCON test grid at node (c, r): values exact in float, and
// a bilinear function of c and r, so that the interpolated shift anywhere is
// the same formula with fractional c and r.
double las_at(double c, double r) { return 0.5 + 0.125 * c + 0.25 * r + 0.0625 * c * r; }
double east_at(double c, double r) { return 1.0 + 0.25 * c - 0.125 * r; }

struct LasGrid {
  std::int32_t nc = 25, nr = 5;
  float xmin = -100, dx = 0.25f, ymin = 40, dy = 0.25f;
};

// One of the pair: lat true for .las, false for .los (positive west).
std::vector<unsigned char> las_file(const LasGrid& g, bool lat, std::int32_t hdr_nc = 0) {
  Bytes o;
  o.text("NADCON test grid", 56);
  o.text("NADGRD", 8);
  o.i32(hdr_nc != 0 ? hdr_nc : g.nc);
  o.i32(g.nr);
  o.i32(1);
  o.f32(g.xmin);
  o.f32(g.dx);
  o.f32(g.ymin);
  o.f32(g.dy);
  o.f32(0);
  o.b.resize(4 * static_cast<std::size_t>(g.nc + 1), 0);
  for (int r = 0; r < g.nr; ++r) {
    o.i32(r + 1);
    for (int c = 0; c < g.nc; ++c)
      o.f32(static_cast<float>(lat ? las_at(c, r) : -east_at(c, r)));
  }
  return o.b;
}

// NTv2: a parent grid over lon -100..-99, lat 40..41 at 0.25 degrees with
// the NADCON functions, and a child over lon -99.75..-99.5, lat 40.25..40.5
// at 1/16 degree with constant shifts (2", east -3").
struct SubGrid {
  const char* name;
  const char* parent;
  double s, n, e, w, inc;  // seconds, west positive
  std::int32_t count_override = 0;
};

std::vector<unsigned char> gsb_file(bool big, std::vector<SubGrid> subs, const char* gs_type = "SECONDS",
                                    std::int32_t orec = 11, const char* key_f = "SYSTEM_F",
                                    const char* key_t = "SYSTEM_T") {
  Bytes o;
  o.big = big;
  o.key_i32("NUM_OREC", orec);
  o.key_i32("NUM_SREC", 11);
  o.key_i32("NUM_FILE", static_cast<std::int32_t>(subs.size()));
  o.key_text("GS_TYPE", gs_type);
  o.key_text("VERSION", "NTv2.0");
  o.key_text(key_f, "NAD27");
  o.key_text(key_t, "NAD83");
  o.key_f64("MAJOR_F", 6378206.4);
  o.key_f64("MINOR_F", 6356583.8);
  o.key_f64("MAJOR_T", 6378137.0);
  o.key_f64("MINOR_T", 6356752.314);
  for (const auto& sg : subs) {
    o.key_text("SUB_NAME", sg.name);
    o.key_text("PARENT", sg.parent);
    o.key_text("CREATED", "20260101");
    o.key_text("UPDATED", "20260101");
    o.key_f64("S_LAT", sg.s);
    o.key_f64("N_LAT", sg.n);
    o.key_f64("E_LONG", sg.e);
    o.key_f64("W_LONG", sg.w);
    o.key_f64("LAT_INC", sg.inc);
    o.key_f64("LONG_INC", sg.inc);
    const int nr = sg.inc > 0 ? static_cast<int>(std::lround((sg.n - sg.s) / sg.inc)) + 1 : 0;
    const int nc = sg.inc > 0 ? static_cast<int>(std::lround((sg.w - sg.e) / sg.inc)) + 1 : 0;
    o.key_i32("GS_COUNT", sg.count_override != 0 ? sg.count_override : nr * nc);
    const bool parent = std::strcmp(sg.parent, "NONE") == 0;
    for (int r = 0; r < nr; ++r)
      for (int k = 0; k < nc; ++k) {
        // k counts from the east; c from the west of the parent grid.
        const double c = (100 * 3600.0 - (sg.e + k * sg.inc)) / 900;
        const double rr = (sg.s + r * sg.inc - 40 * 3600.0) / 900;
        o.f32(static_cast<float>(parent ? las_at(c, rr) : 2.0));
        o.f32(static_cast<float>(parent ? -east_at(c, rr) : 3.0));
        o.f32(0.01f);
        o.f32(0.01f);
      }
  }
  o.key_i32("END", 0);
  return o.b;
}

const SubGrid kParent{"PARENT", "NONE", 40 * 3600.0, 41 * 3600.0, 99 * 3600.0, 100 * 3600.0, 900};
const SubGrid kChild{"CHILD", "PARENT", 40.25 * 3600, 40.5 * 3600, 99.5 * 3600, 99.75 * 3600, 225};

// GTX: lat 10..11.5, lon 20..22.5 at 0.5 degrees, N = 10 + 0.5c - 0.25r + 0.125cr.
double n_at(double c, double r) { return 10 + 0.5 * c - 0.25 * r + 0.125 * c * r; }

std::vector<unsigned char> gtx_file(double lat0, double lon0, double dlat, double dlon, std::int32_t rows,
                                    std::int32_t cols, bool hole = false, std::int32_t hdr_rows = 0) {
  Bytes o;
  o.big = true;
  o.f64(lat0);
  o.f64(lon0);
  o.f64(dlat);
  o.f64(dlon);
  o.i32(hdr_rows != 0 ? hdr_rows : rows);
  o.i32(cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      o.f32(hole && r == rows - 1 && c == cols - 1 ? -88.8888f : static_cast<float>(n_at(c, r)));
  return o.b;
}

class GridFiles : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    static int serial = 0;
    dir = fs::temp_directory_path() /
          ("cg_grid_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string folder() const { return dir.string() + "/"; }
};

point_rec deg(double lon, double lat, double h = 0) { return {lon * kDeg, lat * kDeg, h}; }
std::string data(const char* name) { return std::string(QOR_TEST_SOURCE_DIR) + "/testdata/" + name; }

// ---- NADCON and HARN --------------------------------------------------------

TEST_F(GridFiles, NadconShiftsAreTheBilinearValues) {
  const LasGrid g;
  write(dir / "test.las", las_file(g, true));
  write(dir / "test.los", las_file(g, false));
  grid_handle h;
  qor_status st = 0;
  CGnadcon_c(folder().c_str(), &h, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  struct Case {
    const char* source;
    double lon, lat;
  };
  constexpr Case cases[] = {
      {"inside a cell", -98.4, 40.3},
      {"on a node", -99.0, 40.5},
      {"south-west corner", -100.0, 40.0},
      {"north-east corner", -94.0, 41.0},
      {"east edge", -94.0, 40.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const double cc = (c.lon + 100) / 0.25, rr = (c.lat - 40) / 0.25;
    const point_rec in = deg(c.lon, c.lat, 7);
    point_rec out{};
    CGnadcon_f(1, &in, &h, &out, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(out.y, in.y + las_at(cc, rr) * kArcsec, 1e-15);
    EXPECT_NEAR(out.x, in.x + east_at(cc, rr) * kArcsec, 1e-15);
    EXPECT_EQ(out.z, 7);
    // The inverse closes on the forward (below 1e-12 degrees).
    point_rec back = out;
    CGnadcon_i(1, &back, &h, &back, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(back.x, in.x, 1e-12 * kDeg);
    EXPECT_NEAR(back.y, in.y, 1e-12 * kDeg);
  }
}

TEST_F(GridFiles, NadconPointOutsideFailsAlone) {
  const LasGrid g;
  write(dir / "a.las", las_file(g, true));
  write(dir / "a.los", las_file(g, false));
  grid_handle h;
  qor_status st = 0;
  CGnadcon_c(folder().c_str(), &h, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  const point_rec in[] = {deg(-98, 40.5, 1), deg(-93.9, 40.5, 2), deg(-98, 39.99, 3), deg(-100.01, 40.5, 4),
                          deg(80, 40.5, 5)};
  point_rec out[5];
  CGnadcon_f(5, in, &h, out, &st);
  EXPECT_EQ(st, CG_E_GRID_OUTSIDE);
  EXPECT_TRUE(std::isfinite(out[0].x));
  for (int i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[i].x, HUGE_VAL);
    EXPECT_EQ(out[i].y, HUGE_VAL);
    EXPECT_EQ(out[i].z, in[i].z);
  }
  // The inverse of a point whose source lies outside fails as well.
  point_rec p = deg(-100.0, 40.0);
  CGnadcon_i(1, &p, &h, &p, &st);
  EXPECT_EQ(st, CG_E_GRID_OUTSIDE);
}

TEST_F(GridFiles, NadconRefusesMalformedFiles) {
  const LasGrid good;
  LasGrid zero_dx = good;
  zero_dx.dx = 0;
  LasGrid neg_dy = good;
  neg_dy.dy = -0.25f;
  LasGrid narrow = good;
  narrow.nc = 10;  // a 44-byte record cannot hold the 96-byte header
  LasGrid other = good;
  other.ymin = 41;
  struct Case {
    const char* source;
    std::vector<unsigned char> las, los;
    qor_status expect;
  };
  auto truncated = las_file(good, false);
  truncated.resize(truncated.size() - 4);
  auto longer = las_file(good, true);
  longer.resize(longer.size() + 4, 0);
  const Case cases[] = {
      {"truncated .los", las_file(good, true), truncated, CG_E_GRID_FORMAT},
      {"extra bytes after the last row", longer, las_file(good, false), CG_E_GRID_FORMAT},
      {"column count beyond the file", las_file(good, true, 26), las_file(good, false, 26), CG_E_GRID_FORMAT},
      {"zero spacing", las_file(zero_dx, true), las_file(zero_dx, false), CG_E_GRID_FORMAT},
      {"negative spacing", las_file(neg_dy, true), las_file(neg_dy, false), CG_E_GRID_FORMAT},
      {"header wider than its record", las_file(narrow, true), las_file(narrow, false), CG_E_GRID_FORMAT},
      {"the pair disagrees", las_file(good, true), las_file(other, false), CG_E_GRID_FORMAT},
      {"header only", std::vector<unsigned char>(50, 0), las_file(good, false), CG_E_GRID_FORMAT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    write(dir / "bad.las", c.las);
    write(dir / "bad.los", c.los);
    grid_handle h;
    qor_status st = 0;
    CGnadcon_c(folder().c_str(), &h, &st);
    EXPECT_EQ(st, c.expect);
    EXPECT_FALSE(h.grids);
    point_rec p = deg(-98, 40.5);
    CGnadcon_f(1, &p, &h, &p, &st);
    EXPECT_EQ(st, CG_E_GRID_NOT_OPEN);
  }
}

// A HARN folder holds several state grids: a point takes the first grid in
// name order that holds it.
TEST_F(GridFiles, HarnFolderOfSeveralGrids) {
  LasGrid west;  // lon -100 .. -94
  LasGrid east = west;
  east.xmin = -94.5f;  // lon -94.5 .. -88.5, overlapping the first by 0.5 degree
  write(dir / "a_west.las", las_file(west, true));
  write(dir / "a_west.los", las_file(west, false));
  write(dir / "b_east.las", las_file(east, true));
  write(dir / "b_east.los", las_file(east, false));
  grid_handle h;
  qor_status st = 0;
  CGnadcon_c(folder().c_str(), &h, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  struct Case {
    const char* source;
    double lon, lat, grid_xmin;
  };
  constexpr Case cases[] = {
      {"west grid only", -97.3, 40.2, -100},
      {"overlap: the first by name", -94.2, 40.7, -100},
      {"east grid only", -90.1, 40.9, -94.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const double cc = (c.lon - c.grid_xmin) / 0.25, rr = (c.lat - 40) / 0.25;
    point_rec p = deg(c.lon, c.lat);
    const point_rec in = p;
    CGnadcon_f(1, &p, &h, &p, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(p.y, in.y + las_at(cc, rr) * kArcsec, 1e-15);
    EXPECT_NEAR(p.x, in.x + east_at(cc, rr) * kArcsec, 1e-15);
  }
}

TEST_F(GridFiles, NadconFolderErrors) {
  grid_handle h;
  qor_status st = 0;
  CGnadcon_c((dir / "missing/").string().c_str(), &h, &st);
  EXPECT_EQ(st, CG_E_GRID_OPEN);
  CGnadcon_c(folder().c_str(), &h, &st);  // empty folder
  EXPECT_EQ(st, CG_E_GRID_OPEN);
  write(dir / "lonely.las", las_file(LasGrid{}, true));  // no .los partner
  CGnadcon_c(folder().c_str(), &h, &st);
  EXPECT_EQ(st, CG_E_GRID_OPEN);
  EXPECT_FALSE(h.grids);
}

// ---- NTv2 -------------------------------------------------------------------

TEST_F(GridFiles, Ntv2DensestSubGridAndBothByteOrders) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    write(dir / "ntv2_0.gsb", gsb_file(big, {kParent, kChild}));
    grid_handle h;
    qor_status st = 0;
    CGcnt_c(dir.string().c_str(), &h, &st);  // folder without its final '/'
    ASSERT_EQ(st, CG_S_SUCCESS);
    struct Case {
      const char* source;
      double lon, lat;
      bool in_child;
    };
    constexpr Case cases[] = {
        {"parent only", -99.9, 40.1, false},
        {"inside the child", -99.6, 40.3, true},
        {"on the child's edge", -99.5, 40.4, true},
        {"parent's north-east corner", -99.0, 41.0, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.source);
      const double cc = (c.lon + 100) / 0.25, rr = (c.lat - 40) / 0.25;
      const point_rec in = deg(c.lon, c.lat, 3);
      point_rec out{};
      CGcnt_f(1, &in, &h, &out, &st);
      ASSERT_EQ(st, CG_S_SUCCESS);
      const double dlat = c.in_child ? 2.0 : las_at(cc, rr);
      const double deast = c.in_child ? -3.0 : east_at(cc, rr);
      EXPECT_NEAR(out.y, in.y + dlat * kArcsec, 1e-15);
      EXPECT_NEAR(out.x, in.x + deast * kArcsec, 1e-15);
      point_rec back{};
      CGcnt_i(1, &out, &h, &back, &st);
      ASSERT_EQ(st, CG_S_SUCCESS);
      EXPECT_NEAR(back.x, in.x, 1e-12 * kDeg);
      EXPECT_NEAR(back.y, in.y, 1e-12 * kDeg);
    }
    point_rec p = deg(-98.9, 40.5);
    CGcnt_f(1, &p, &h, &p, &st);
    EXPECT_EQ(st, CG_E_GRID_OUTSIDE);
    EXPECT_EQ(p.x, HUGE_VAL);
  }
}

// The datums under either spelling of their keys; the grid reads alike.
TEST_F(GridFiles, Ntv2DatumKeysOfBothSpellings) {
  const char* const kKeys[][2] = {{"SYSTEM_F", "SYSTEM_T"}, {"DATUM_F", "DATUM_T"},
                                  {"DATUM_F", "SYSTEM_T"}};
  for (const auto& k : kKeys) {
    SCOPED_TRACE(k[0]);
    write(dir / "ntv2_0.gsb", gsb_file(false, {kParent}, "SECONDS", 11, k[0], k[1]));
    char from[16], to[16];
    qor_status st = 0;
    CGcnt_to_from((dir / "ntv2_0.gsb").string().c_str(), from, sizeof from, to, sizeof to, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_STREQ(from, "NAD27");
    EXPECT_STREQ(to, "NAD83");
    grid_handle h;
    CGcnt_c(folder().c_str(), &h, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    point_rec p = deg(-99.6, 40.6, 0);
    CGcnt_f(1, &p, &h, &p, &st);
    EXPECT_EQ(st, CG_S_SUCCESS);
  }
  write(dir / "ntv2_0.gsb", gsb_file(false, {kParent}, "SECONDS", 11, "DATUM_X", "DATUM_T"));
  grid_handle h;
  qor_status st = 0;
  CGcnt_c(folder().c_str(), &h, &st);
  EXPECT_EQ(st, CG_E_GRID_FORMAT);
}

TEST_F(GridFiles, Ntv2NamesAndDatums) {
  write(dir / "ntv2_0.gsb", gsb_file(false, {kParent}));
  char name[16], from[16], to[16];
  qor_status st = 0;
  CGget_cnt_fnam(folder().c_str(), name, sizeof name, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_STREQ(name, "ntv2_0");
  char tiny[4];
  CGget_cnt_fnam(folder().c_str(), tiny, sizeof tiny, &st);
  EXPECT_EQ(st, CG_E_GRID_NAME_SIZE);
  // The program names the file with ".dac"; the grid read is the .gsb.
  const std::string path = folder() + name + ".dac";
  CGcnt_to_from(path.c_str(), from, sizeof from, to, sizeof to, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_STREQ(from, "NAD27");
  EXPECT_STREQ(to, "NAD83");
  CGcnt_to_from(path.c_str(), from, 3, to, sizeof to, &st);
  EXPECT_EQ(st, CG_E_GRID_NAME_SIZE);
  CGcnt_to_from((folder() + "other.dac").c_str(), from, sizeof from, to, sizeof to, &st);
  EXPECT_EQ(st, CG_E_GRID_OPEN);
  CGget_cnt_fnam((dir / "none").string().c_str(), name, sizeof name, &st);
  EXPECT_EQ(st, CG_E_GRID_OPEN);
}

TEST_F(GridFiles, Ntv2RefusesMalformedFiles) {
  SubGrid over = kParent;
  over.count_override = 26;  // one node more than the extent holds
  SubGrid zero = kParent;
  zero.inc = 0;
  SubGrid neg = kParent;
  neg.inc = -900;
  SubGrid orphan = kChild;
  orphan.parent = "NOBODY";
  SubGrid ragged = kParent;
  ragged.n = 40 * 3600.0 + 1000;  // not a whole number of steps
  auto truncated = gsb_file(false, {kParent, kChild});
  truncated.resize(truncated.size() - 16 - 40);  // END record and part of the last node
  auto header_only = gsb_file(false, {kParent});
  header_only.resize(11 * 16 + 5 * 16);
  struct Case {
    const char* source;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {"node count beyond the extent", gsb_file(false, {over})},
      {"zero spacing", gsb_file(false, {zero})},
      {"negative spacing", gsb_file(false, {neg})},
      {"parent that does not exist", gsb_file(false, {kParent, orphan})},
      {"extent not a whole number of steps", gsb_file(false, {ragged})},
      {"truncated nodes", truncated},
      {"truncated sub-grid header", header_only},
      {"unknown header length", gsb_file(false, {kParent}, "SECONDS", 12)},
      {"shifts not in seconds", gsb_file(false, {kParent}, "MINUTES")},
      {"empty file", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    write(dir / "bad.gsb", c.bytes);
    grid_handle h;
    qor_status st = 0;
    CGcnt_c(folder().c_str(), &h, &st);
    EXPECT_EQ(st, CG_E_GRID_FORMAT);
    EXPECT_FALSE(h.grids);
    char from[16], to[16];
    CGcnt_to_from((dir / "bad.gsb").string().c_str(), from, sizeof from, to, sizeof to, &st);
    EXPECT_EQ(st, CG_E_GRID_FORMAT);
  }
}

TEST(GridHandles, WrongKindIsNotOpen) {
  grid_handle none;
  point_rec p{0.1, 0.2, 3};
  qor_status st = 0;
  CGcnt_f(1, &p, &none, &p, &st);
  EXPECT_EQ(st, CG_E_GRID_NOT_OPEN);
  CGgeo90_f(1, &p, nullptr, &p, &st);
  EXPECT_EQ(st, CG_E_GRID_NOT_OPEN);
  EXPECT_EQ(p.z, HUGE_VAL);
}

// ---- GTX geoid heights --------------------------------------------------------

TEST_F(GridFiles, GeoidHeightsAreTheBilinearValues) {
  write(dir / "geoid.gtx", gtx_file(10, 20, 0.5, 0.5, 4, 6, true));
  grid_handle h;
  qor_status st = 0;
  CGgeo90_c(folder().c_str(), &h, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  struct Case {
    const char* source;
    double lon, lat;
  };
  constexpr Case cases[] = {
      {"inside", 20.3, 10.7},
      {"on a node", 21.0, 10.5},
      {"south-west corner", 20.0, 10.0},
      {"west of the hole", 21.6, 11.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const double n = n_at((c.lon - 20) / 0.5, (c.lat - 10) / 0.5);
    point_rec p = deg(c.lon, c.lat, 100);
    CGgeo90_f(1, &p, &h, &p, &st);  // orthometric -> ellipsoidal
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(p.z, 100 + n, 1e-12);
    CGgeo90_i(1, &p, &h, &p, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(p.z, 100, 1e-12);
  }
  // A cell with a node without a value, and a point off the grid.
  const point_rec bad[] = {deg(22.3, 11.3, 5), deg(19.9, 10.5, 5)};
  for (const auto& b : bad) {
    point_rec p = b;
    CGgeo90_f(1, &p, &h, &p, &st);
    EXPECT_EQ(st, CG_E_GRID_OUTSIDE);
    EXPECT_EQ(p.z, HUGE_VAL);
    EXPECT_EQ(p.x, HUGE_VAL);
  }
}

TEST_F(GridFiles, GlobalGeoidWrapsInLongitude) {
  // Columns at 0, 90, 180, 270 degrees east with N = 10 + 0.5 c (row 0).
  write(dir / "world.gtx", gtx_file(-90, 0, 90, 90, 3, 4));
  grid_handle h;
  qor_status st = 0;
  CGgeo90_c(folder().c_str(), &h, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  // Between column 3 (270) and column 0 (360): halfway, at -45 east.
  point_rec p = deg(-45, -90, 0);
  CGgeo90_f(1, &p, &h, &p, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_NEAR(p.z, 0.5 * n_at(3, 0) + 0.5 * n_at(0, 0), 1e-12);
  p = deg(180, -90, 0);
  CGgeo90_f(1, &p, &h, &p, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_NEAR(p.z, n_at(2, 0), 1e-12);
}

TEST_F(GridFiles, GeoidRefusesMalformedFiles) {
  auto truncated = gtx_file(10, 20, 0.5, 0.5, 4, 6);
  truncated.pop_back();
  struct Case {
    const char* source;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {"truncated", truncated},
      {"rows beyond the file", gtx_file(10, 20, 0.5, 0.5, 4, 6, false, 5)},
      {"zero spacing", gtx_file(10, 20, 0.0, 0.5, 4, 6)},
      {"negative spacing", gtx_file(10, 20, 0.5, -0.5, 4, 6)},
      {"beyond the pole", gtx_file(89, 20, 0.5, 0.5, 4, 6)},
      {"short header", std::vector<unsigned char>(39, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    write(dir / "bad.gtx", c.bytes);
    grid_handle h;
    qor_status st = 0;
    CGgeo90_c(folder().c_str(), &h, &st);
    EXPECT_EQ(st, CG_E_GRID_FORMAT);
    EXPECT_FALSE(h.grids);
  }
}

// ---- real grids of proj-data, against recorded cct output ---------------------

constexpr const char* kProjData = "/usr/share/proj/";

// One recorded cct row of an NTv2 grid: the forward against it and the
// inverse back onto the input. cct prints 1e-12 degrees; PROJ keeps the
// shifts as float radians, which rounds them by up to 1.2e-7 of their size
// (a few micrometres).
void expect_ntv2_row(const cgtest::RefRow& r, const point_rec& in, const grid_handle& h) {
  point_rec out{};
  qor_status st = 0;
  CGcnt_f(1, &in, &h, &out, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_NEAR(out.x / kDeg, r.out[0], 2e-12 + 1.2e-7 * std::fabs(r.out[0] - r.in[0]));
  EXPECT_NEAR(out.y / kDeg, r.out[1], 2e-12 + 1.2e-7 * std::fabs(r.out[1] - r.in[1]));
  point_rec back{};
  CGcnt_i(1, &out, &h, &back, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  EXPECT_NEAR(back.x, in.x, 1e-12 * kDeg);
  EXPECT_NEAR(back.y, in.y, 1e-12 * kDeg);
}

// Small grids committed with the output cct gave for them (their nodes are
// not a bilinear function, so the interpolation itself is checked; the NTv2
// file has a denser child sub-grid).
TEST(SmallGrids, MatchPROJ) {
  const auto rows = cgtest::read_rows(data("small_grids.txt"));
  ASSERT_GT(rows.size(), 10u);
  grid_handle ntv2, geoid;
  qor_status st = 0;
  CGcnt_c(data("ntv2").c_str(), &ntv2, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  CGgeo90_c(data("gtx/").c_str(), &geoid, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const point_rec in = deg(r.in[0], r.in[1], r.in[2]);
    if (r.line.rfind("ntv2/", 0) == 0) {
      ASSERT_NO_FATAL_FAILURE(expect_ntv2_row(r, in, ntv2));
    } else {
      point_rec out{};
      CGgeo90_f(1, &in, &geoid, &out, &st);
      ASSERT_EQ(st, CG_S_SUCCESS);
      EXPECT_NEAR(out.z, r.out[2], 5e-6);
    }
  }
}

TEST_F(GridFiles, RealEgm96MatchesPROJ) {
  const fs::path real = fs::path(kProjData) / "egm96_15.gtx";
  if (!fs::exists(real)) GTEST_SKIP() << real << " is not installed";
  fs::create_symlink(real, dir / "egm96_15.gtx");
  grid_handle h;
  qor_status st = 0;
  CGgeo90_c(folder().c_str(), &h, &st);
  ASSERT_EQ(st, CG_S_SUCCESS);
  const auto rows = cgtest::read_rows(data("egm96_15.txt"));
  ASSERT_GT(rows.size(), 5u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    point_rec p = deg(r.in[0], r.in[1], r.in[2]);
    CGgeo90_f(1, &p, &h, &p, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    EXPECT_NEAR(p.z, r.out[2], 2e-6);
  }
}

TEST_F(GridFiles, RealNtv2MatchesPROJ) {
  const auto rows = cgtest::read_rows(data("ntv2_real.txt"));
  ASSERT_GT(rows.size(), 10u);
  int used = 0;
  for (const char* file : {"ntf_r93.gsb", "nzgd2kgrid0005.gsb", "BETA2007.gsb", "CHENYX06a.gsb"}) {
    SCOPED_TRACE(file);
    const fs::path real = fs::path(kProjData) / file;
    if (!fs::exists(real)) continue;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_symlink(real, dir / file);
    grid_handle h;
    qor_status st = 0;
    CGcnt_c(folder().c_str(), &h, &st);
    ASSERT_EQ(st, CG_S_SUCCESS);
    for (const auto& r : rows) {
      if (r.line.rfind(file, 0) != 0) continue;
      SCOPED_TRACE(r.line);
      ++used;
      ASSERT_NO_FATAL_FAILURE(expect_ntv2_row(r, deg(r.in[0], r.in[1], 0), h));
    }
  }
  if (used == 0) GTEST_SKIP() << "no NTv2 grid of proj-data is installed";
}

}  // namespace
