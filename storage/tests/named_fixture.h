// Test helpers of the named definitions and archives: the live definitions
// loaded from a copy of a design file (live_fixture.h), a scratch
// installation folder whose cfg/ and cfg/pf/ hold links to the shipped
// files (so the named-definition files the tests write land in the scratch
// folder, never in the repository's qordir/), and the fault injection at
// every I/O call of the parameter-file library (design_faults.h has the
// design file's).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "model/dt_params.h"
#include "platform/pf/pf_doc.h"
#include "platform/pf/pf_io.h"
#include "services/services.h"
#include "storage/named_defs.h"
#include "storage/tests/design_faults.h"
#include "storage/tests/live_fixture.h"
#include "storage/tests/storage_fixture.h"

namespace namedtest {

namespace fs = std::filesystem;
using namespace livetest;

// The names of the elements of a parameter file, in file order.
inline std::vector<std::string> element_names(const std::string& path) {
  pf_doc doc;
  std::vector<std::string> v;
  if (PFload_doc(path.c_str(), doc, nullptr, nullptr) != PF_S_SUCCESS) return v;
  for (const auto& e : doc.elements) v.push_back(e.name);
  return v;
}

// A datum transformation of the model named (its defaults).
inline dt_rec keyed_dt(const char* model) {
  dt_rec r{};
  char text[QOR_DT_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s", model);
  qor_status st = 0;
  QORkey_in_dt_type(text, &r, &st);
  EXPECT_TRUE(qor_ok(st)) << model;
  return r;
}

// root/cfg and root/cfg/pf with a link to every shipped file.
inline void make_linked_qordir(const fs::path& root) {
  const fs::path shipped = fs::path(QOR_TEST_QORDIR) / "cfg";
  fs::create_directories(root / "cfg" / "pf");
  for (const auto& e : fs::directory_iterator(shipped))
    if (e.is_regular_file()) fs::create_symlink(e.path(), root / "cfg" / e.path().filename());
  for (const auto& e : fs::directory_iterator(shipped / "pf"))
    if (e.is_regular_file())
      fs::create_symlink(e.path(), root / "cfg" / "pf" / e.path().filename());
}

class NamedTest : public LiveTest {
 protected:
  void SetUp() override {
    LiveTest::SetUp();
    qordir_ = dir_ / "qordir";
    make_linked_qordir(qordir_);
    scratch_env_ = std::make_unique<env_scope>("QORDIR", qordir_.c_str());
    PFio_reset();
  }
  void TearDown() override {
    PFio_reset();
    TAB7K3_PF_init();
    scratch_env_.reset();
    LiveTest::TearDown();
  }
  // The kind's file in the scratch catalogue folder.
  std::string named_path(qor_named_kind kind) const {
    return (qordir_ / "cfg" / "pf" / QORnamed_file(kind).file).string();
  }
  // A catalogue of the scratch folder replaced by a file of its own.
  void put_catalogue(const char* name, const std::string& text) {
    const fs::path p = qordir_ / "cfg" / "pf" / name;
    fs::remove(p);
    write_whole_file(p.string(), text);
  }
  fs::path qordir_;
  std::unique_ptr<env_scope> scratch_env_;
};

/*  Every I/O call of the parameter-file library made to fail in turn: the
 *  calls are counted from the start of op, and call number k (k = 0, 1, ...)
 *  fails with EIO, until a run of op meets no failing call. For each k,
 *  check(ok) is called with op's answer: whether it reported success.
 */
struct io_faults {
  static inline int fail_at = -1;
  static inline int seen = 0;
  static bool fails() { return seen++ == fail_at; }
  static void install() {
    pf_io_table& io = PFio();
    io.open = [](const char* p, int f, mode_t m) {
      if (fails()) return errno = EIO, -1;
      return ::open(p, f, m);
    };
    io.read = [](int fd, void* b, size_t n) -> ssize_t {
      if (fails()) return errno = EIO, -1;
      return ::read(fd, b, n);
    };
    io.write = [](int fd, const void* b, size_t n) -> ssize_t {
      if (fails()) return errno = ENOSPC, -1;
      return ::write(fd, b, n);
    };
    io.fstat = [](int fd, struct stat* st) {
      if (fails()) return errno = EIO, -1;
      return ::fstat(fd, st);
    };
    io.stat = [](const char* p, struct stat* st) {
      if (fails()) return errno = EIO, -1;
      return ::stat(p, st);
    };
    io.fsync = [](int fd) {
      if (fails()) return errno = EIO, -1;
      return ::fsync(fd);
    };
    io.close = [](int fd) {
      const int r = ::close(fd);
      if (fails()) return errno = EIO, -1;
      return r;
    };
    io.rename = [](const char* a, const char* b) {
      if (fails()) return errno = EIO, -1;
      return ::rename(a, b);
    };
    io.unlink = [](const char* p) {
      if (fails()) return errno = EIO, -1;
      return ::unlink(p);
    };
    io.access = [](const char* p, int m) {
      if (fails()) return errno = EACCES, -1;
      return ::access(p, m);
    };
  }
  // Runs op with call k failing for k = 0, 1, ... until no call failed;
  // returns how many calls op made when none failed.
  static int each_call(const std::function<bool()>& op, const std::function<void(bool)>& check) {
    for (int k = 0;; ++k) {
      SCOPED_TRACE("I/O call " + std::to_string(k) + " fails");
      fail_at = k;
      seen = 0;
      install();
      const bool ok = op();
      PFio_reset();
      TAB7K3_PF_init();
      check(ok);
      if (seen <= k) return seen;
      if (k > 500) {
        ADD_FAILURE() << "no end of I/O calls";
        return seen;
      }
    }
  }
};

}  // namespace namedtest
