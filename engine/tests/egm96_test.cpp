// Undulation model 3, the EGM96 grid, read from its own folder cfg/egm96 of
// the installation, against cct vgridshift on the same grid file
// (tests/data/egm96.txt). The grid is Debian proj-data's egm96_15.gtx,
// linked into a folder of this test; without it the tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/datum_apply.h"
#include "engine/tests/datum_test_util.h"
#include "engine/tests/engine_fixture.h"
#include "platform/cg/cg_grid.h"
#include "services/services.h"

namespace {

namespace fs = std::filesystem;
using namespace dttest;

const fs::path kGrid = "/usr/share/proj/egm96_15.gtx";

// An installation folder with the EGM96 grid in cfg/egm96 and the small
// test grid in cfg/geoid93 (which model 3 must not read).
class Egm96Qordir : public ::testing::Environment {
 public:
  void SetUp() override {
    // One folder per process: ctest runs the tests of this program at once.
    root = fs::path(::testing::TempDir()) / ("qor_egm96_qordir_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "cfg" / "egm96");
    fs::create_directories(root / "cfg" / "geoid93");
    fs::copy_file(test_qordir() + "/cfg/geoid93/small.gtx", root / "cfg" / "geoid93" / "small.gtx");
    if (fs::exists(kGrid)) fs::create_symlink(kGrid, root / "cfg" / "egm96" / "egm96_15.gtx");
    ::setenv("QORDIR", root.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new Egm96Qordir);

#define SKIP_WITHOUT_GRID()                                                                  \
  if (!fs::exists(kGrid))                                                                    \
  GTEST_SKIP() << kGrid << " is not installed (Debian package proj-data); the EGM96 grid " \
                          "is read from cfg/egm96 of the installation"

cs_rec utm32_egm96() {
  cs_rec cs = etest::make_rec(8, etest::WGS84, 9, 0, 0.9996, 500000, 0);
  qor_status st = 0;
  QORcalc_cs_constants(&cs, QOR_CONST_SECONDARY, &st);
  EXPECT_TRUE(qor_ok(st));
  cs.undul_model = QOR_UNDL_EGM96;
  return cs;
}

// Geographic and projected points, both ways, copying and in place.
TEST(Egm96, HeightsMatchProj) {
  SKIP_WITHOUT_GRID();
  const auto rows = read_rows("egm96.txt");
  ASSERT_EQ(rows.size(), 16u);
  cs_rec cs = utm32_egm96();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const bool geo = r.head == "geographic";
    const point_rec in = geo ? deg(r.in) : point_rec{r.in[0], r.in[1], r.in[2]};
    const std::int16_t flag = geo ? QOR_HGT_GEOGRAPHIC : QOR_HGT_PROJECTED;
    auto* fn = r.inverse ? QORellip_to_ortho : QORortho_to_ellip;
    point_rec out{}, inplace = in;
    qor_status st = 0, st2 = 0;
    fn(&cs, flag, 1, &in, &out, &st);
    fn(&cs, flag, 1, &inplace, &inplace, &st2);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    ASSERT_EQ(st2, QOR_S_SUCCESS);
    EXPECT_NEAR(out.z, r.out[2], 2e-6);
    if (geo) {
      EXPECT_EQ(out.x, in.x);
      EXPECT_EQ(out.y, in.y);
    } else {
      EXPECT_NEAR(out.x, r.out[0], 1e-6);
      EXPECT_NEAR(out.y, r.out[1], 1e-6);
    }
    EXPECT_EQ(inplace.z, out.z);
  }
}

// Through the chain: ellipsoidal heights of one system to orthometric
// heights of another whose undulation model is the EGM96 grid; the GEOID93
// slot (model 2) keeps reading its own folder.
TEST(Egm96, ChainToOrthometricHeights) {
  SKIP_WITHOUT_GRID();
  const auto rows = read_rows("egm96.txt");
  cs_rec from = utm32_egm96(), to = utm32_egm96();
  from.undul_model = QOR_UNDL_NONE;
  to.heights_type = 1;
  for (const auto& r : rows) {
    if (r.head != "geographic" || !r.inverse) continue;
    SCOPED_TRACE(r.line);
    const point_rec in = deg(r.in);
    point_rec out{};
    qor_status st = 0;
    QORtransform_points(&from, &to, nullptr, 1, QOR_SEL_GEOGRAPHIC, &in, QOR_SEL_GEOGRAPHIC, &out,
                        &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    EXPECT_NEAR(out.z, r.out[2], 2e-6);
  }
  // Model 2 at a point of the small test grid: its own value, not EGM96's.
  to.undul_model = QOR_UNDL_GEOID;
  const point_rec in = deg({5.3, 44.1, 10});
  point_rec out{};
  qor_status st = 0;
  QORortho_to_ellip(&to, QOR_HGT_GEOGRAPHIC, 1, &in, &out, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NEAR(out.z, 57.746659851, 2e-6);  // tests/data/geoid.txt
}

TEST(Egm96, FolderIsItsOwn) {
  char folder[QOR_PATH_MAX] = {};
  qor_status st = 0;
  QORget_egm96_grid_dir(folder, &st);
  ASSERT_TRUE(qor_ok(st));
  EXPECT_EQ(std::string(folder), std::string(std::getenv("QORDIR")) + "/cfg/egm96/");
}

}  // namespace
