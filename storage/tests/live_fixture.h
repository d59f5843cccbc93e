// Test helpers of the live definitions: a TCBKEY of the test's own (its
// shared records removed at the end), a scratch folder of design files,
// the units tables, real coordinate-system elements written over the
// placeholder elements of the cs56 fixtures, and the fake host on a copy.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/live_records.h"
#include "model/origin_params.h"
#include "model/uom.h"
#include "platform/host/design_io.h"
#include "platform/host/fake_host.h"
#include "platform/pf/pf.h"
#include "storage/active_file.h"
#include "storage/cs_elem.h"
#include "storage/live_load.h"
#include "storage/seeds/seed_records.h"
#include "storage/shared_records.h"
#include "storage/tests/dgn_fixtures.h"

namespace livetest {

namespace fs = std::filesystem;

inline const char* const kSuffixes[] = {"-prim_cs",     "-sec_cs",      "-p_to_s_dt",
                                        "-uom_tables",  "-active_file", "-load_gen"};

inline void unlink_records(const std::string& key) {
  for (const char* s : kSuffixes) ::shm_unlink(("/QOR_" + key + s).c_str());
}

// Sets an environment variable (or unsets it, for null) for one scope.
class env_scope {
 public:
  env_scope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) had_ = true, old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~env_scope() {
    if (had_)
      ::setenv(name_.c_str(), old_.c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  env_scope(const env_scope&) = delete;
  env_scope& operator=(const env_scope&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

// A UTM or geographic record of the system (the seed definitions), for a
// design of the given units; UTM zones other than the default through the
// zone key-in.
inline cs_rec make_cs(bool geographic, bool is_3d, std::int16_t code, std::int32_t sub,
                      std::int32_t uor, const char* zone = nullptr) {
  cs_rec r;
  qor_status st = 0;
  QORmake_seed_cs(geographic, is_3d, code, sub, uor, zone, &r, &st);
  EXPECT_TRUE(qor_ok(st)) << std::hex << st;
  return r;
}

inline cs_elem elem_of(cs_rec r) {
  cs_elem e{};
  qor_status st = 0;
  QORcs_to_elem(&r, &e, &st);
  EXPECT_TRUE(qor_ok(st));
  return e;
}

// Writes e over the 766-word element at byte `at`, keeping its first word
// (so a deleted element stays deleted).
inline void put_elem(const std::string& path, std::size_t at, const cs_elem& e) {
  auto b = read_bytes(path);
  ASSERT_GE(b.size(), at + CS_ELEM_SIZE);
  std::memcpy(b.data() + at + 2, e.bytes + 2, CS_ELEM_SIZE - 2);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// The shared records of a key of this test, the units tables, a scratch
// folder and the fake host.
// The cs56 fixtures' elements are at these offsets (fixtures.tsv).
inline constexpr std::size_t kPairFirst = 9182, kPairSecond = 10718;
inline constexpr std::size_t kDeletedOldLive = 10718;
inline constexpr std::size_t kSingle3d = 2108;
// Their design: "m" NUL, 1000 sub-units of 10 UORs.
inline constexpr std::int32_t kSub = 1000, kUor = 10;

class LiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    key_ = "t" + std::to_string(::getpid()) + "_" + std::to_string(++n);
    unlink_records(key_);
    key_env_ = std::make_unique<env_scope>("TCBKEY", key_.c_str());
    seed_env_ = std::make_unique<env_scope>("TULM_SEED_FILE_DIR", nullptr);
    qordir_env_ = std::make_unique<env_scope>("QORDIR", QOR_TEST_QORDIR);
    dir_ = fs::temp_directory_path() / ("qor_live_" + key_);
    fs::create_directories(dir_);
    fake_host_reset();
    QORreset_definitions_for_test();
    TAB7K3_PF_init();
    map();
    qor_status st = 0;
    QORload_uom_tables_from((std::string(QOR_TEST_QORDIR) + "/cfg").c_str(), QORunits, &st);
    ASSERT_TRUE(qor_ok(st)) << QORuom_load_error();
  }
  void TearDown() override {
    qor_status st = 0;
    QORrelease_definitions(&st);
    qorhost::design_io_reset();
    unlink_records(key_);
    fs::remove_all(dir_);
  }
  // A copy of a fixture of storage/tests/data/dgn in the scratch folder.
  std::string copy(const char* fixture, const char* as = nullptr) {
    const fs::path to = dir_ / (as != nullptr ? as : fixture);
    fs::copy_file(dgn_fixture(fixture), to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
    return to.string();
  }
  // The cs56 pair fixture with a UTM zone 15 primary and a geographic
  // secondary, opened by the fake host and loaded; its DGNNAM.
  std::string load_pair() {
    const std::string dgn = copy("cs56_pair_2d.dgn");
    put_elem(dgn, kPairFirst, elem_of(make_cs(false, false, 1, kSub, kUor)));
    put_elem(dgn, kPairSecond, elem_of(make_cs(true, false, 1, kSub, kUor)));
    EXPECT_TRUE(fake_host_open_design(dgn));
    const auto name = fake_host_setting("DGNNAM");
    const std::string dgnnam(reinterpret_cast<const char*>(name->data()));
    qor_status st = 0;
    QORinit_definitions(dgnnam.c_str(), &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    return dgnnam;
  }
  // The records mapped under this test's key.
  void map() {
    bool created = false;
    qor_status st = 0;
    QORmap_shared_records(&created, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
  }
  std::string key_;
  fs::path dir_;
  std::unique_ptr<env_scope> key_env_, seed_env_, qordir_env_;
};

}  // namespace livetest
