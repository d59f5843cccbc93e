// Stores of the live definitions through the host and back through a load:
// round trips of the two writers, the delete-all branch keeping the live
// secondary, the stale-copy check, and a host killed while it stores (at
// every I/O call and at random moments): the file then loads the old or the
// new primary, never neither.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "platform/host/tests/kill_child.h"
#include "storage/elem_scan.h"
#include "storage/tests/live_fixture.h"

namespace {

using namespace livetest;

// Round trips go from the live records through the writers into a design file the fixture copied,
// and back through a load that the checks compare with what was stored. The kill test repeats one
// store in forked children, either with the k_ wrappers in the host's I/O table or under a random
// kill. The parent then judges the file by the central meridian it loads. Zone n has its meridian
// at 6n - 183 degrees, and kDeg turns that into the radians the records hold.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

class LiveStore : public LiveTest {
 protected:
  // The central meridian of the primary the file loads now, or NaN.
  double stored_lon0(const std::string& dgn) {
    // Loads into a local record, so the answer comes from the file and not from QORprimary. A
    // failed load gives NaN, which makes every "<" comparison false, so an unreadable file counts
    // as neither old nor new.
    cs_rec r{};
    qor_status st = 0;
    QORload_primary_cs(dgn.c_str(), &r, &st);
    return qor_ok(st) ? r.lon0 : std::nan("");
  }
};

TEST_F(LiveStore, WhatTheWritersStoreLoadsBack) {
  const std::string dgn = load_pair();
  char zone[8] = "32";
  qor_status st = 0;
  QORkey_in_zone(zone, QORprimary, &st);
  ASSERT_TRUE(qor_ok(st));
  QORcalc_cs_constants(QORprimary, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  std::strcpy(QORsecondary->description, "secondary stored");
  QORwrite_primary_cs_elem(QORprimary, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  QORwrite_secondary_cs_elem(QORsecondary, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // Copied after both writes, so the comparison below also covers anything the writers changed in
  // the live records.
  cs_rec prim, sec;
  std::memcpy(&prim, QORprimary, sizeof prim);
  std::memcpy(&sec, QORsecondary, sizeof sec);
  QORload_definitions(dgn.c_str(), &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // Zone 32: 6 * 32 - 183 = 9 degrees.
  EXPECT_NEAR(QORprimary->lon0, 9 * kDeg, 1e-12);
  // Only the first CS_ELEM_SIZE bytes are compared, the part of the record that has the size of an
  // element.
  EXPECT_EQ(std::memcmp(&prim, QORprimary, CS_ELEM_SIZE), 0);
  EXPECT_STREQ(QORsecondary->description, "secondary stored");
  EXPECT_EQ(std::memcmp(&sec, QORsecondary, CS_ELEM_SIZE), 0);
}

TEST_F(LiveStore, ADeleteAllStoreKeepsTheLiveSecondary) {
  // An old 254-word first element, then a 766-word secondary.
  const std::string dgn = copy("m_mm_2d.dgn");
  ASSERT_TRUE(fake_host_open_design(dgn));
  const auto name = fake_host_setting("DGNNAM");
  const std::string dgnnam(reinterpret_cast<const char*>(name->data()));
  cs_elem old = elem_of(make_cs(false, false, 1, kSub, kUor));
  // The word count sits in bytes 2 and 3, low byte first; 254 fits the low byte, so the high one
  // is zero.
  old.bytes[2] = CS_ELEM_OLD_WORDS;
  old.bytes[3] = 0;
  std::int16_t host = -1;
  host_write_design_element(0, 0, 0, old.bytes, &host);
  ASSERT_EQ(host, 0);
  cs_rec sec = make_cs(true, false, 1, kSub, kUor);
  std::strcpy(sec.description, "the secondary");
  const cs_elem se = elem_of(sec);
  host_write_design_element(0, 0, 0, se.bytes, &host);
  ASSERT_EQ(host, 0);
  // No load runs before this store, so the name of the loaded file and the live secondary are set
  // by hand.
  std::strcpy(QORactive_file, dgnnam.c_str());
  std::memcpy(QORsecondary, &sec, sizeof sec);
  cs_rec prim = make_cs(false, false, 1, kSub, kUor, "33");
  qor_status st = 0;
  QORwrite_primary_cs_elem(&prim, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  QORload_definitions(dgnnam.c_str(), &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // Zone 33: 6 * 33 - 183 = 15 degrees, so the new primary replaced the old one.
  EXPECT_NEAR(QORprimary->lon0, 15 * kDeg, 1e-12);
  EXPECT_EQ(QORsecondary->cs_type, CS_TYPE_GEOGRAPHIC);
  EXPECT_STREQ(QORsecondary->description, "the secondary");
}

TEST_F(LiveStore, ACopyTakenBeforeAReloadIsRefused) {
  const std::string dgn = load_pair();
  const std::uint64_t taken = QORload_generation();
  qor_status st = 0;
  QORcheck_load_generation(taken, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // Even a reload of the same, unchanged file makes the earlier generation stale.
  QORload_definitions(dgn.c_str(), &st);
  QORcheck_load_generation(taken, &st);
  EXPECT_EQ(st, QOR_E_STALE_COPY);
}

// The store of a new primary (zone 32 in place of 15) in a child process
// that ends at I/O call k of the host.
int g_call = 0, g_end_at = -1;
bool g_after = false;
// Counts every wrapped call from 1. _exit runs no exit handlers and flushes no streams, so the
// process stops much as if killed, while data already handed to the kernel stays.
void tick_before() {
  if (++g_call == g_end_at && !g_after) _exit(9);
}
// Does not count, so it sees the number tick_before gave this call. The call's effect is then in
// place, but the host never gets its result.
void tick_after() {
  if (g_call == g_end_at && g_after) _exit(9);
}
int k_open(const char* p, int fl, mode_t m) { tick_before(); const int r = ::open(p, fl, m); tick_after(); return r; }
ssize_t k_pread(int fd, void* b, size_t n, off_t at) { tick_before(); const ssize_t r = ::pread(fd, b, n, at); tick_after(); return r; }
ssize_t k_pwrite(int fd, const void* b, size_t n, off_t at) { tick_before(); const ssize_t r = ::pwrite(fd, b, n, at); tick_after(); return r; }
int k_fdatasync(int fd) { tick_before(); const int r = ::fdatasync(fd); tick_after(); return r; }
int k_fsync(int fd) { tick_before(); const int r = ::fsync(fd); tick_after(); return r; }
int k_ftruncate(int fd, off_t n) { tick_before(); const int r = ::ftruncate(fd, n); tick_after(); return r; }
int k_fstat(int fd, struct stat* s) { tick_before(); const int r = ::fstat(fd, s); tick_after(); return r; }
int k_close(int fd) { tick_before(); const int r = ::close(fd); tick_after(); return r; }
int k_rename(const char* a, const char* b) { tick_before(); const int r = ::rename(a, b); tick_after(); return r; }
int k_unlink(const char* p) { tick_before(); const int r = ::unlink(p); tick_after(); return r; }

TEST_F(LiveStore, AHostKilledWhileItStoresLeavesTheOldOrTheNewPrimary) {
  const std::string dgn = load_pair();
  const auto original = read_bytes(dgn);
  cs_rec next;
  // The new zone goes into a copy; the live primary keeps zone 15, at 6 * 15 - 183 = -93 degrees.
  std::memcpy(&next, QORprimary, sizeof next);
  char zone[8] = "32";
  qor_status st = 0;
  QORkey_in_zone(zone, &next, &st);
  ASSERT_TRUE(qor_ok(st));
  QORcalc_cs_constants(&next, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  const double old_lon0 = -93 * kDeg, new_lon0 = 9 * kDeg;
  // Puts the loaded bytes back, so each run starts from the old primary whatever the run before
  // left.
  const auto restore = [&] {
    FILE* f = std::fopen(dgn.c_str(), "wb");
    std::fwrite(original.data(), 1, original.size(), f);
    std::fclose(f);
  };
  const auto store = [&] {
    qor_status s = 0;
    QORwrite_primary_cs_elem(&next, &s);
    return qor_ok(s);
  };
  const auto old_or_new = [&] {
    const double lon0 = stored_lon0(dgn);
    return std::fabs(lon0 - old_lon0) < 1e-12 || std::fabs(lon0 - new_lon0) < 1e-12;
  };

  // Ended at each I/O call of the store, before and after the call's effect.
  for (const bool after : {false, true}) {
    // No count of calls is needed: if the store makes 12, then k = 13 matches none, the child
    // exits with 0 and the loop ends.
    for (int k = 1;; ++k) {
      SCOPED_TRACE(std::string(after ? "after" : "at") + " call " + std::to_string(k));
      restore();
      // The child inherits the loaded definitions; its counters and I/O table are its own copies,
      // so the parent's need no reset.
      const pid_t pid = ::fork();
      if (pid == 0) {
        g_call = 0;
        g_end_at = k;
        g_after = after;
        // The entries are positional and must keep the order of the table's members.
        qorhost::design_io() = {k_open,  k_pread, k_pwrite, k_fdatasync, k_fsync,
                                k_ftruncate, k_fstat, k_close, k_rename, k_unlink};
        // Exit code 0 is a finished store, 1 a refused one and 9 an end at call k. _exit also
        // keeps the child out of the rest of the test run.
        _exit(store() ? 0 : 1);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(old_or_new()) << stored_lon0(dgn) / kDeg;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        EXPECT_NEAR(stored_lon0(dgn), new_lon0, 1e-12);
        break;
      }
      // Stops the loop if no child ever finishes its store.
      ASSERT_LT(k, 200);
    }
  }

  // Killed at random moments of the store.
  restore();
  bool done = false;
  const long took = killtest::time_of(store, &done);
  ASSERT_TRUE(done);
  // A fixed seed gives the same generator sequence in each test run.
  std::mt19937 rng(16);
  int olds = 0, news = 0;
  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    restore();
    // Delays run to one and a half times the measured store, so a kill can also come after its
    // end: a time of 1000 gives 0 to 1500.
    ASSERT_TRUE(killtest::run_killed_after(
        store, std::uniform_int_distribution<long>(0, took + took / 2)(rng)));
    const double lon0 = stored_lon0(dgn);
    EXPECT_TRUE(old_or_new()) << lon0 / kDeg;
    olds += std::fabs(lon0 - old_lon0) < 1e-12;
    news += std::fabs(lon0 - new_lon0) < 1e-12;
  }
  // Recorded, not checked, because the split depends on timing.
  RecordProperty("old/new", std::to_string(olds) + "/" + std::to_string(news));
  // A killed child cannot remove its own temporary files, so they are cleared here.
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().string().find(".tmp.") != std::string::npos) fs::remove(e.path());
}

}  // namespace
