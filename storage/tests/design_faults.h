// Test helpers of the steps that change the host's unit settings, the
// design file and the live records together: the state of all three to
// compare before and after, and the fault injection at every I/O call the
// host makes on the design file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/live_records.h"
#include "platform/host/design_io.h"
#include "platform/host/fake_host.h"
#include "storage/tests/dgn_fixtures.h"

namespace livetest {

// The host's unit settings.
inline std::vector<std::vector<unsigned char>> host_unit_settings() {
  std::vector<std::vector<unsigned char>> v;
  for (const char* n : {"MU.CHR", "SU.CHR", "MU.DF", "EU.MU", "EU.UOR", "GOXUOR", "GOYUOR", "GOZUOR"})
    v.push_back(fake_host_setting(n).value_or(std::vector<unsigned char>{}));
  return v;
}

// The live records, the host's unit settings and the design file, to
// compare before and after.
struct live_state {
  cs_rec prim{}, sec{};
  dt_rec dt{};
  std::vector<unsigned char> design;
  std::vector<std::vector<unsigned char>> settings;
  static live_state now(const std::string& dgn) {
    live_state s;
    std::memcpy(&s.prim, QORprimary, sizeof s.prim);
    std::memcpy(&s.sec, QORsecondary, sizeof s.sec);
    std::memcpy(&s.dt, QORp_to_s_dt, sizeof s.dt);
    s.design = read_bytes(dgn);
    s.settings = host_unit_settings();
    return s;
  }
  // Back to this state: the records, the design file's bytes, and the
  // design file opened again (the host's settings follow its header).
  void restore(const std::string& dgn) const {
    std::memcpy(QORprimary, &prim, sizeof prim);
    std::memcpy(QORsecondary, &sec, sizeof sec);
    std::memcpy(QORp_to_s_dt, &dt, sizeof dt);
    FILE* f = std::fopen(dgn.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(design.data(), 1, design.size(), f);
    std::fclose(f);
    ASSERT_TRUE(fake_host_open_design(dgn));
    ASSERT_TRUE(settings == host_unit_settings());
  }
  bool same(const std::string& dgn) const {
    return std::memcmp(&prim, QORprimary, sizeof prim) == 0 &&
           std::memcmp(&sec, QORsecondary, sizeof sec) == 0 &&
           std::memcmp(&dt, QORp_to_s_dt, sizeof dt) == 0 && design == read_bytes(dgn) &&
           settings == host_unit_settings();
  }
};
inline void expect_unchanged(const live_state& before, const std::string& dgn) {
  EXPECT_EQ(std::memcmp(&before.prim, QORprimary, sizeof before.prim), 0) << "primary";
  EXPECT_EQ(std::memcmp(&before.sec, QORsecondary, sizeof before.sec), 0) << "secondary";
  EXPECT_EQ(std::memcmp(&before.dt, QORp_to_s_dt, sizeof before.dt), 0) << "datum transformation";
  EXPECT_TRUE(before.design == read_bytes(dgn)) << "design file";
  EXPECT_TRUE(before.settings == host_unit_settings()) << "host settings";
}

/*  Every I/O call the host makes on the design file failing in turn, as
 *  io_faults below does for the parameter files: call k of op fails (EIO)
 *  for k = 0, 1, ... until a run meets no failing call; check(ok) after
 *  each run. Returns the number of calls of a run without failure.
 */
struct design_faults {
  static inline int fail_at = -1;
  static inline int seen = 0;
  static bool fails(const char* = "") { return seen++ == fail_at; }
  static void install() {
    qorhost::design_io_table& io = qorhost::design_io();
    io.open = [](const char* p, int f, mode_t m) {
      if (fails("open")) return errno = EIO, -1;
      return ::open(p, f, m);
    };
    io.pread = [](int fd, void* b, size_t n, off_t at) -> ssize_t {
      if (fails("pread")) return errno = EIO, -1;
      return ::pread(fd, b, n, at);
    };
    io.pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
      if (fails("pwrite")) return errno = ENOSPC, -1;
      return ::pwrite(fd, b, n, at);
    };
    io.fdatasync = [](int fd) {
      if (fails("fdatasync")) return errno = EIO, -1;
      return ::fdatasync(fd);
    };
    io.fsync = [](int fd) {
      if (fails("fsync")) return errno = EIO, -1;
      return ::fsync(fd);
    };
    io.ftruncate = [](int fd, off_t n) {
      if (fails("ftruncate")) return errno = EIO, -1;
      return ::ftruncate(fd, n);
    };
    io.fstat = [](int fd, struct stat* st) {
      if (fails("fstat")) return errno = EIO, -1;
      return ::fstat(fd, st);
    };
    io.close = [](int fd) {
      const int r = ::close(fd);
      if (fails("close")) return errno = EIO, -1;
      return r;
    };
    io.rename = [](const char* a, const char* b) {
      if (fails("rename")) return errno = EIO, -1;
      return ::rename(a, b);
    };
    io.unlink = [](const char* p) {
      if (fails("unlink")) return errno = EIO, -1;
      return ::unlink(p);
    };
  }
  static int each_call(const std::function<bool()>& op, const std::function<void(bool)>& check) {
    for (int k = 0;; ++k) {
      SCOPED_TRACE("design-file I/O call " + std::to_string(k) + " fails");
      fail_at = k;
      seen = 0;
      install();
      const bool ok = op();
      qorhost::design_io_reset();
      check(ok);
      if (seen <= k) return seen;
      if (k > 500) {
        ADD_FAILURE() << "no end of I/O calls";
        return seen;
      }
    }
  }
};

}  // namespace livetest
