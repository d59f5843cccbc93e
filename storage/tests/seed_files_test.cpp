// The shipped seed files are what the program makes now from its own
// records (rebuild them with the target seed_files when this fails), and
// each holds one coordinate system of the kind its name says.
#include <gtest/gtest.h>

#include <string>

#include "model/cs_types.h"
#include "storage/elem_scan.h"
#include "storage/tests/live_fixture.h"

namespace {

using namespace livetest;

class SeedFiles : public LiveTest {};

TEST_F(SeedFiles, TheShippedFilesAreWhatTheProgramMakesNow) {
  struct Case {
    const char* name;
    const char* design;
    bool geographic, is_3d;
  };
  const Case cases[] = {
      {"seed.npj", "seed_2d.dgn", true, false},
      {"seed.prj", "seed_2d.dgn", false, false},
      {"seedz.npj", "seed_3d.dgn", true, true},
      {"seedz.prj", "seed_3d.dgn", false, true},
  };
  qor_status st = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string made = (dir_ / c.name).string();
    QORwrite_seed_file(dgn_fixture(c.design).c_str(), c.geographic, made.c_str(), &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    const std::string shipped = std::string(QOR_TEST_QORDIR) + "/cfg/" + c.name;
    EXPECT_TRUE(read_bytes(made) == read_bytes(shipped))
        << shipped << " is not what the program makes now: rebuild with the target seed_files";

    // One element, of the kind the name says, on WGS 84.
    unsigned char e[CS_ELEM_SIZE];
    QORfind_cs_elem(shipped.c_str(), CS_FIND_SECOND, e, &st);
    EXPECT_EQ(st, QOR_E_NO_CS_ELEM);
    cs_rec r{};
    QORload_primary_cs(shipped.c_str(), &r, &st);
    EXPECT_TRUE(qor_ok(st)) << std::hex << st;
    EXPECT_EQ(r.cs_type, c.geographic ? CS_TYPE_GEOGRAPHIC : CS_TYPE_UTM);
    EXPECT_EQ(r.datum_num, 1);
    EXPECT_EQ(r.dgn_hdr_info.is_3d, c.is_3d ? 1 : 0);
    EXPECT_EQ(r.version, 7);
  }
}

}  // namespace

namespace {

TEST_F(SeedFiles, TheStartUpTranscriptsDesignFilesAreWhatTheProgramMakesNow) {
  qor_status st = 0;
  QORwrite_live_fixtures(dgn_fixture("").c_str(), dir_.c_str(), &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  for (const char* name : {"cs56_pair_2d.dgn", "cs56_deleted_old_2d.dgn", "cs56_single_3d.dgn"}) {
    SCOPED_TRACE(name);
    const std::string shipped =
        std::string(QOR_TEST_SOURCE_DIR) + "/../shell/tests/data/dgn/" + name;
    EXPECT_TRUE(read_bytes((dir_ / name).string()) == read_bytes(shipped))
        << shipped << " is not what the program makes now: rebuild with the target live_fixtures";
  }
}

}  // namespace
