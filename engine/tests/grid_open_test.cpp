// Opening of the grid models: once per process on first use, retried after
// a failed opening, never closed. Each test uses its own grid, so the tests
// hold in any order and in one process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/datum_apply.h"
#include "engine/tests/datum_test_util.h"
#include "platform/cg/cg_grid.h"
#include "qor/status_services.h"
#include "services/services.h"

namespace {

using namespace dttest;
namespace fs = std::filesystem;

struct Grid {
  const char* folder;   // under cfg/
  const char* head;     // of the reference rows
  const char* rows;     // reference file
  std::int16_t model;   // 0: the geoid, by the height routine
};

// Applies the grid's computation to the first forward reference point.
qor_status use(const Grid& g, point_rec* p) {
  qor_status st = 0;
  if (g.model == 0) {
    cs_rec cs;
    std::memset(&cs, 0, sizeof cs);
    cs.cs_type = cs.proj_alg = 18;
    cs.undul_model = QOR_UNDL_GEOID;
    QORortho_to_ellip(&cs, QOR_HGT_GEOGRAPHIC, 1, p, p, &st);
  } else {
    dt_rec dt = blank_dt(g.model);
    QORapply_dt(&dt, 1, p, p, &st);
  }
  return st;
}

void copy_grid(const Grid& g, const fs::path& to, bool truncate) {
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(fs::path(test_qordir()) / "cfg" / g.folder)) {
    const fs::path dst = to / e.path().filename();
    fs::copy_file(e.path(), dst, fs::copy_options::overwrite_existing);
    if (truncate) fs::resize_file(dst, 100);
  }
}

void retry_then_keep_open(const Grid& g) {
  Row ref;
  for (const auto& r : read_rows(g.rows))
    if (r.head == g.head && !r.inverse) {
      ref = r;
      break;
    }
  ASSERT_EQ(ref.in.size(), 3u);
  const fs::path root = fs::temp_directory_path() /
                        ("qor_grid_open_" + std::to_string(::getpid()) + "_" + g.folder);
  fs::remove_all(root);
  fs::create_directories(root / "cfg");
  const fs::path dir = root / "cfg" / g.folder;

  // No QORDIR: the folder cannot be built.
  ::unsetenv("QORDIR");
  point_rec p = deg(ref.in);
  EXPECT_EQ(use(g, &p), QOR_E_NO_QORDIR);

  // The folder is missing: the library's refusal.
  ::setenv("QORDIR", root.c_str(), 1);
  p = deg(ref.in);
  EXPECT_EQ(use(g, &p), CG_E_GRID_OPEN);

  // A damaged grid file is refused, and tried again next time.
  copy_grid(g, dir, true);
  p = deg(ref.in);
  EXPECT_EQ(use(g, &p), CG_E_GRID_FORMAT);

  // A good file now: the next use opens it.
  copy_grid(g, dir, false);
  p = deg(ref.in);
  ASSERT_TRUE(qor_ok(use(g, &p)));
  const point_rec first = p;
  EXPECT_NEAR(first.x / kDeg, ref.out[0], 2e-11);
  EXPECT_NEAR(first.y / kDeg, ref.out[1], 2e-11);
  EXPECT_NEAR(first.z, ref.out[2], 1e-8);

  // Once open, the grid stays: neither the files nor QORDIR are needed again.
  fs::remove_all(root);
  ::unsetenv("QORDIR");
  p = deg(ref.in);
  ASSERT_TRUE(qor_ok(use(g, &p)));
  EXPECT_EQ(p.x, first.x);
  EXPECT_EQ(p.y, first.y);
  EXPECT_EQ(p.z, first.z);
}

TEST(GridOpening, NadconRetriedUntilOpenThenKept) {
  retry_then_keep_open({"nadcon", "nadcon", "grids.txt", DT_NADCON});
}
TEST(GridOpening, HarnRetriedUntilOpenThenKept) {
  retry_then_keep_open({"harn", "harn", "grids.txt", DT_HARN});
}
TEST(GridOpening, CanadianGridRetriedUntilOpenThenKept) {
  retry_then_keep_open({"canada", "canada", "grids.txt", DT_CANADA_GRID});
}
TEST(GridOpening, GeoidRetriedUntilOpenThenKept) {
  retry_then_keep_open({"geoid93", "geoid", "geoid.txt", 0});
}

TEST(GridOpening, FoldersUnderTheConfigurationFolder) {
  const char* saved = std::getenv("QORDIR");
  const std::string keep = saved != nullptr ? saved : "";
  ::setenv("QORDIR", "/opt/qor", 1);
  struct Case {
    const char* source;
    void (*fn)(char*, qor_status*);
    const char* want;
  };
  const Case kCases[] = {
      {"geoid", QORget_geoid_grid_dir, "/opt/qor/cfg/geoid93/"},
      {"NADCON", QORget_nadcon_grid_dir, "/opt/qor/cfg/nadcon/"},
      {"HARN", QORget_harn_grid_dir, "/opt/qor/cfg/harn/"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    char dir[QOR_PATH_MAX] = "untouched";
    qor_status st = 0;
    c.fn(dir, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    EXPECT_STREQ(dir, c.want);
    ::unsetenv("QORDIR");
    std::strcpy(dir, "untouched");
    c.fn(dir, &st);
    EXPECT_EQ(st, QOR_E_NO_QORDIR);
    EXPECT_STREQ(dir, "untouched");
    ::setenv("QORDIR", "/opt/qor", 1);
  }
  if (saved != nullptr) ::setenv("QORDIR", keep.c_str(), 1);
  else ::unsetenv("QORDIR");
}

}  // namespace
