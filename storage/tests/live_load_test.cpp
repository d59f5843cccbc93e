// The load of the live definitions: the design file's own primary and
// secondary, the fallbacks (seed files, a copy of the primary), the notices,
// a failure that keeps the previous set, the start-up's trust in a found set,
// the units read once, and stores that come back through a load.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/cs_types.h"
#include "model/dt_rec.h"
#include "storage/elem_scan.h"
#include "storage/tests/live_fixture.h"

namespace {

using namespace livetest;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

class LiveLoad : public LiveTest {};

TEST_F(LiveLoad, TheDesignFilesOwnDefinitionsOrTheirFallbacks) {
  struct Case {
    const char* source;
    const char* fixture;
    std::int16_t primary, secondary;  // cs_type
    bool secondary_is_copy;           // of the primary, with map_scale 1
    qor_status status;
  };
  const Case cases[] = {
      {"first and second element", "cs56_pair_2d.dgn", CS_TYPE_UTM, CS_TYPE_GEOGRAPHIC, false,
       QOR_S_SUCCESS},
      {"deleted element passed; old second element", "cs56_deleted_old_2d.dgn", CS_TYPE_UTM,
       CS_TYPE_UTM, true, QOR_S_SUCCESS},
      {"no end marker, no second element", "cs56_single_3d.dgn", CS_TYPE_UTM, CS_TYPE_UTM, true,
       QOR_S_SUCCESS},
      {"no element, 3-D in metres: seedz.prj", "seed_3d.dgn", CS_TYPE_UTM, CS_TYPE_UTM, true,
       QOR_W_FROM_SEED},
      {"no element, 2-D in feet: seed.prj", "seed_2d.dgn", CS_TYPE_UTM, CS_TYPE_UTM, true,
       QOR_W_FROM_SEED},
      {"no element, 2-D in degrees: seed.npj", "dg_mn_2d.dgn", CS_TYPE_GEOGRAPHIC,
       CS_TYPE_GEOGRAPHIC, true, QOR_W_FROM_SEED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string dgn = copy(c.fixture);
    const bool is_3d = std::string(c.fixture).find("3d") != std::string::npos;
    if (std::string(c.fixture) == "cs56_pair_2d.dgn") {
      put_elem(dgn, kPairFirst, elem_of(make_cs(false, false, 1, kSub, kUor)));
      put_elem(dgn, kPairSecond, elem_of(make_cs(true, false, 1, kSub, kUor)));
    } else if (std::string(c.fixture) == "cs56_deleted_old_2d.dgn") {
      put_elem(dgn, kDeletedOldLive, elem_of(make_cs(false, false, 1, kSub, kUor)));
    } else if (std::string(c.fixture) == "cs56_single_3d.dgn") {
      put_elem(dgn, kSingle3d, elem_of(make_cs(false, true, 1, kSub, kUor)));
    }
    const std::uint64_t gen = QORload_generation();
    qor_status st = 0;
    QORload_definitions(dgn.c_str(), &st);
    EXPECT_EQ(st, c.status) << std::hex << st;
    EXPECT_EQ(QORprimary->cs_type, c.primary);
    EXPECT_EQ(QORsecondary->cs_type, c.secondary);
    EXPECT_EQ(QORprimary->dgn_hdr_info.is_3d, is_3d ? 1 : 0);
    EXPECT_EQ(QORprimary->datum_num, 1);  // WGS 84
    if (c.secondary_is_copy) {
      cs_rec want;
      std::memcpy(&want, QORprimary, sizeof want);
      want.map_scale = 1.0;
      EXPECT_EQ(std::memcmp(&want, QORsecondary, sizeof want), 0);
    }
    EXPECT_STREQ(QORactive_file, dgn.c_str());
    EXPECT_EQ(QORload_generation(), gen + 1);
    // The datum transformation is the primary's head.
    EXPECT_EQ(std::memcmp(QORp_to_s_dt, QORprimary->dt_head, CS_DT_HEAD_SIZE), 0);
  }
}

TEST_F(LiveLoad, TheSeedFolderComesFromTheEnvironmentWithNoSeparatorAdded) {
  // "<folder>/my-" + "seedz.prj": a geographic seed under the projected name.
  const std::string prefix = (dir_ / "my-").string();
  qor_status st = 0;
  QORwrite_seed_file(dgn_fixture("seed_3d.dgn").c_str(), true, (prefix + "seedz.prj").c_str(), &st);
  ASSERT_TRUE(qor_ok(st));
  const std::string dgn = copy("seed_3d.dgn", "empty_3d.dgn");
  {
    env_scope seeds("TULM_SEED_FILE_DIR", prefix.c_str());
    QORload_definitions(dgn.c_str(), &st);
    EXPECT_EQ(st, QOR_W_FROM_SEED);
    EXPECT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC);
  }
  struct Case {
    const char* source;
    std::string folder;
    qor_status status;
  };
  const Case cases[] = {
      {"no seed file there", (dir_ / "none-").string(), QOR_E_DGN_OPEN},
      {"folder and name over 259 characters", std::string(255, 'd'), QOR_E_SEED_PATH_LONG},
      {"longer than the environment reader", std::string(2000, 'd'), QOR_E_SEED_PATH_LONG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    env_scope seeds("TULM_SEED_FILE_DIR", c.folder.c_str());
    QORload_definitions(dgn.c_str(), &st);
    EXPECT_EQ(st, c.status);
  }
  // An empty value counts as unset: the configuration folder's seeds.
  env_scope seeds("TULM_SEED_FILE_DIR", "");
  QORload_definitions(dgn.c_str(), &st);
  EXPECT_EQ(st, QOR_W_FROM_SEED);
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_UTM);
}

TEST_F(LiveLoad, AFailedLoadKeepsThePreviousSetAndEmptiesTheActiveFile) {
  const std::string good = copy("cs56_pair_2d.dgn");
  put_elem(good, kPairFirst, elem_of(make_cs(false, false, 1, kSub, kUor)));
  put_elem(good, kPairSecond, elem_of(make_cs(true, false, 1, kSub, kUor)));
  qor_status st = 0;
  QORload_definitions(good.c_str(), &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  cs_rec prim, sec;
  dt_rec dt;
  std::memcpy(&prim, QORprimary, sizeof prim);
  std::memcpy(&sec, QORsecondary, sizeof sec);
  std::memcpy(&dt, QORp_to_s_dt, sizeof dt);

  // Another file whose primary is no element of a known version (the
  // placeholder's version set to 0), one whose primary's cs_type is 0, a
  // name too long for the active-file record, a file that is not there.
  const std::string v0 = copy("cs56_pair_2d.dgn", "v0.dgn");
  {
    cs_elem e = elem_of(make_cs(false, false, 1, kSub, kUor));
    e.bytes[510] = 0;
    e.bytes[511] = 0;
    put_elem(v0, kPairFirst, e);
  }
  const std::string type0 = copy("cs56_pair_2d.dgn", "type0.dgn");
  {
    cs_elem e = elem_of(make_cs(false, false, 1, kSub, kUor));
    e.bytes[4] = 0;
    e.bytes[5] = 0;
    put_elem(type0, kPairFirst, e);
  }
  struct Case {
    const char* source;
    std::string design;
    qor_status status;
  };
  const Case cases[] = {
      {"element of version 0", v0, QOR_E_NO_CS_ELEM},
      {"cs_type 0", type0, QOR_E_NO_PROJECTION},
      {"name over 259 characters", "/" + std::string(260, 'n'), QOR_E_DGN_NAME_LONG},
      {"no such file", (dir_ / "absent.dgn").string(), QOR_E_DGN_READ},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::strcpy(QORactive_file, good.c_str());
    const std::uint64_t gen = QORload_generation();
    QORload_definitions(c.design.c_str(), &st);
    EXPECT_EQ(st, c.status) << std::hex << st;
    EXPECT_EQ(std::memcmp(&prim, QORprimary, sizeof prim), 0);
    EXPECT_EQ(std::memcmp(&sec, QORsecondary, sizeof sec), 0);
    EXPECT_EQ(std::memcmp(&dt, QORp_to_s_dt, sizeof dt), 0);
    EXPECT_STREQ(QORactive_file, "");
    EXPECT_EQ(QORload_generation(), gen + 1);
  }
}

TEST_F(LiveLoad, NoticesOfAnUnreadableSecondaryAndAnIncompleteDatumModel) {
  // A 766-word secondary that does not convert: a copy of the primary, told.
  const std::string bad_sec = copy("cs56_pair_2d.dgn", "bad_sec.dgn");
  put_elem(bad_sec, kPairFirst, elem_of(make_cs(false, false, 1, kSub, kUor, "32")));
  cs_elem sec = elem_of(make_cs(true, false, 1, kSub, kUor));
  sec.bytes[4] = 0;  // cs_type 0
  put_elem(bad_sec, kPairSecond, sec);
  qor_status st = 0;
  QORload_definitions(bad_sec.c_str(), &st);
  EXPECT_EQ(st, QOR_W_SEC_FROM_PRIMARY);
  EXPECT_EQ(QORsecondary->cs_type, CS_TYPE_UTM);
  EXPECT_EQ(QORsecondary->map_scale, 1.0);
  EXPECT_NEAR(QORsecondary->lon0, 9 * kDeg, 1e-12);
  EXPECT_STREQ(QORactive_file, bad_sec.c_str());

  // A multiple-regression transformation of a model the catalogue lacks:
  // the definitions load, the notice says the model could not be completed.
  const std::string bad_dt = copy("cs56_pair_2d.dgn", "bad_dt.dgn");
  cs_rec p = make_cs(false, false, 1, kSub, kUor);
  dt_rec head{};
  head.model = DT_MRE;
  head.prm.mre.model_num = 999;
  head.prm.mre.direction = 1;
  std::memcpy(p.dt_head, &head, CS_DT_HEAD_SIZE);
  put_elem(bad_dt, kPairFirst, elem_of(p));
  put_elem(bad_dt, kPairSecond, elem_of(make_cs(true, false, 1, kSub, kUor)));
  QORload_definitions(bad_dt.c_str(), &st);
  EXPECT_EQ(st, QOR_W_DT_MODEL);
  EXPECT_EQ(QORp_to_s_dt->model, DT_MRE);
  EXPECT_EQ(QORsecondary->cs_type, CS_TYPE_GEOGRAPHIC);
  EXPECT_STREQ(QORactive_file, bad_dt.c_str());
}

TEST_F(LiveLoad, StartUpLoadsWhatItMadeOrWhatWasNotLoadedFromThisFile) {
  const std::string a = copy("seed_3d.dgn", "a.dgn");
  const std::string b = copy("seed_2d.dgn", "b.dgn");
  qor_status st = 0;
  EXPECT_EQ((QORinit_definitions(nullptr, &st), st), QOR_E_DGN_OPEN);
  QORinit_definitions(a.c_str(), &st);
  EXPECT_EQ(st, QOR_W_FROM_SEED);
  EXPECT_STREQ(QORactive_file, a.c_str());
  std::strcpy(QORprimary->description, "marked by the first");

  // Another process beside the same host (same TCBKEY).
  const auto child = [](const std::string& design, const char* want_description) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      QORreset_definitions_for_test();
      qor_status s = 0;
      QORinit_definitions(design.c_str(), &s);
      const bool ok = std::strcmp(QORprimary->description, want_description) == 0 &&
                      std::strcmp(QORactive_file, design.c_str()) == 0;
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  // Loaded from the same design file: trusted, nothing loaded.
  EXPECT_TRUE(child(a, "marked by the first"));
  // Loaded from another one: loaded, not trusted.
  EXPECT_TRUE(child(b, ""));
  EXPECT_STREQ(QORactive_file, b.c_str());
  // An empty active-file record: loaded.
  QORactive_file[0] = '\0';
  std::strcpy(QORprimary->description, "stale");
  EXPECT_TRUE(child(a, ""));
}

TEST_F(LiveLoad, TheUnitsTablesAreReadOncePerProcess) {
  const std::string a = copy("seed_3d.dgn", "a.dgn");
  qor_status st = 0;
  QORinit_definitions(a.c_str(), &st);
  ASSERT_TRUE(qor_ok(st));
  ASSERT_GT(QORunits->lin_count, 0);
  QORunits->lin[0].factor = 1.5;  // not what the file says
  QORload_definitions(a.c_str(), &st);
  EXPECT_TRUE(qor_ok(st));
  EXPECT_EQ(QORunits->lin[0].factor, 1.5);
}

TEST_F(LiveLoad, ADefinitionStoredForOtherUnitsMapsTheDesignFilesUnits) {
  // seed.prj was made in a design of feet (120 UORs a foot); these designs
  // hold 10000 UORs a metre. And a primary stored for 1000 UORs a metre.
  const std::string seeded = copy("m_mm_2d.dgn");
  const std::string changed = copy("cs56_single_3d.dgn");
  put_elem(changed, kSingle3d, elem_of(make_cs(false, true, 1, 1000, 1)));
  struct Case {
    const char* source;
    std::string design;
    qor_status status;
  };
  const Case cases[] = {
      {"from the seed file", seeded, QOR_W_FROM_SEED},
      {"units changed since stored", changed, QOR_W_DGN_UNITS_CHANGED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    qor_status st = 0;
    QORload_definitions(c.design.c_str(), &st);
    EXPECT_EQ(st, c.status) << std::hex << st;
    EXPECT_EQ(QORprimary->uor_per_m, 10000.0);
    // The false origin lies at its design position in this file's units.
    EXPECT_DOUBLE_EQ(QORprimary->dgn_x0, 10000.0 * QORprimary->false_east);
    // Plane coordinates (of the unit sphere) scale by UORs a metre times the radius.
    EXPECT_DOUBLE_EQ(QORprimary->dgn_matrix[0] * QORprimary->dgn_matrix_inv[0], 1.0);
    EXPECT_NEAR(QORprimary->dgn_matrix[0] / 10000.0, QORprimary->a, 1e-3 * QORprimary->a);
  }
}

}  // namespace
