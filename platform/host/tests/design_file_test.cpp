// The host's element operations on a design file: the scan, raw reads, and
// the writes with their invariants (design_io.h), under injected I/O
// failures and a process killed at every I/O call and at random moments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/design_file.h"
#include "platform/host/design_io.h"
#include "platform/host/host.h"
#include "platform/host/host_core.h"
#include "platform/host/tests/kill_child.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const std::string kData = std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/";
constexpr std::uint16_t kMask56[4] = {0, 0, 0, 0x0080};

Bytes read_file(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void write_file(const std::string& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
std::uint16_t le16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// The design as a reader sees it: each element's offset and bytes up to the
// end marker or the end of the file (this walk is the test's own).
struct Elem {
  std::size_t at;
  Bytes bytes;
  bool operator==(const Elem&) const = default;
};
void PrintTo(const Elem& e, std::ostream* os) {
  unsigned sum = 0;
  for (unsigned char c : e.bytes) sum = sum * 31 + c;
  *os << "{at " << e.at << ", " << e.bytes.size() << " bytes, sum " << sum << "}";
}
std::vector<Elem> design_of(const Bytes& b) {
  std::vector<Elem> out;
  std::size_t off = 0;
  while (off + 2 <= b.size() && le16(b, off) != 0xFFFF && off + 4 <= b.size()) {
    const std::size_t len = 2 * static_cast<std::size_t>(le16(b, off + 2)) + 4;
    if (le16(b, off + 2) == 0xFFFF || off + len > b.size()) break;
    out.push_back({off, Bytes(b.begin() + static_cast<long>(off),
                              b.begin() + static_cast<long>(off + len))});
    off += len;
  }
  return out;
}

// A type-56 element of `words` words to follow whose bytes carry a mark.
Bytes cs_element(std::uint16_t words, unsigned char mark) {
  Bytes e(2 * static_cast<std::size_t>(words) + 4, mark);
  e[0] = 0x00;
  e[1] = 0x38;
  e[2] = static_cast<unsigned char>(words & 0xff);
  e[3] = static_cast<unsigned char>(words >> 8);
  return e;
}

class DesignFile : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir_ = fs::temp_directory_path() /
           ("qor_design_file_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    qorhost::design_io_reset();
    fs::remove_all(dir_);
  }
  std::string copy(const char* fixture) {
    const std::string to = (dir_ / fixture).string();
    fs::copy_file(kData + fixture, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
    return to;
  }
  // New files a rewrite left beside the design file.
  std::size_t strays(const std::string& design) {
    std::size_t k = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().string().rfind(design + ".tmp.", 0) == 0) ++k;
    return k;
  }
  void remove_strays(const std::string& design) {
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().string().rfind(design + ".tmp.", 0) == 0) fs::remove(e.path());
  }
  fs::path dir_;
};

TEST_F(DesignFile, ScanFindsLiveElementsOfTheMaskWithTheirPositions) {
  struct Hit {
    std::uint16_t block, word;
    std::int32_t words;
  };
  struct Case {
    const char* fixture;
    std::vector<Hit> hits;  // offsets from the fixtures' table: 9182 = block 17 + 478 bytes
  };
  const Case cases[] = {
      {"cs56_pair_2d.dgn", {{17, 239, 766}, {20, 239, 766}}},
      {"cs56_deleted_old_2d.dgn", {{20, 239, 766}, {23, 239, 254}}},  // the deleted one is passed
      {"cs56_single_3d.dgn", {{4, 30, 766}}},                         // no end marker
      {"seed_2d.dgn", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    qorhost::HostCore core([](const std::string&) {}, [](std::string&) { return false; },
                           [](const std::string&) {});
    std::string err;
    const std::string path = kData + c.fixture;
    ASSERT_TRUE(core.open_design(path, err)) << err;
    ASSERT_EQ(core.start_element_scan(0, 0, kMask56, core.design().path), HOST_ELEM_DONE);
    for (const auto& h : c.hits) {
      unsigned char buf[1536] = {};
      qorhost::HostCore::ElementRead r;
      ASSERT_EQ(core.read_next_element(buf, 768, r), HOST_ELEM_DONE);
      EXPECT_EQ(r.block, h.block);
      EXPECT_EQ(r.word_offset, h.word);
      EXPECT_EQ(r.words_to_follow, h.words);
      EXPECT_EQ(r.copied, 2u * static_cast<std::size_t>(h.words) + 4);
      EXPECT_EQ(buf[1], 0x38);
    }
    unsigned char buf[1536];
    qorhost::HostCore::ElementRead r;
    EXPECT_EQ(core.read_next_element(buf, 768, r), HOST_ELEM_END);
    core.end_element_scan();
    EXPECT_EQ(core.read_next_element(buf, 768, r), HOST_ELEM_NO_SCAN);
  }
}

TEST_F(DesignFile, ScanRefusalsAndCutCopies) {
  qorhost::HostCore core([](const std::string&) {}, [](std::string&) { return false; },
                         [](const std::string&) {});
  std::string err;
  ASSERT_TRUE(core.open_design(kData + "cs56_pair_2d.dgn", err)) << err;
  const std::string open = core.design().path;
  EXPECT_EQ(core.start_element_scan(0, 0, kMask56, kData + "seed_2d.dgn"), HOST_ELEM_NOT_OPEN);
  // A start inside the settings element is not a position of an element.
  EXPECT_EQ(core.start_element_scan(0, 2, kMask56, open), HOST_ELEM_NO_ELEMENT);
  // The second element's own position starts the scan there.
  ASSERT_EQ(core.start_element_scan(20, 478, kMask56, open), HOST_ELEM_DONE);
  unsigned char buf[64];
  qorhost::HostCore::ElementRead r;
  ASSERT_EQ(core.read_next_element(buf, 32, r), HOST_ELEM_DONE);
  EXPECT_EQ(r.block, 20);
  EXPECT_EQ(r.copied, 64u);  // cut at the buffer
  EXPECT_EQ(r.words_to_follow, 766);
  EXPECT_EQ(core.read_next_element(buf, 0, r), HOST_ELEM_BAD_LENGTH);
  // The probe line (type 3) is found by its own mask.
  const std::uint16_t mask3[4] = {0x0004, 0, 0, 0};
  ASSERT_EQ(core.start_element_scan(0, 0, mask3, open), HOST_ELEM_DONE);
  ASSERT_EQ(core.read_next_element(buf, 32, r), HOST_ELEM_DONE);
  EXPECT_EQ((buf[1] & 0x7f), 3);
  // Raw reads stay inside the file.
  unsigned char head[1534];
  EXPECT_EQ(core.read_design_element(0, 2, 767, head), HOST_ELEM_DONE);
  EXPECT_EQ(head[0] | (head[1] << 8), 766);  // byte 2 of the file: the settings' word 1
  EXPECT_EQ(core.read_design_element(24, 0, 767, head), HOST_ELEM_NO_ELEMENT);
}

TEST_F(DesignFile, AppendGoesBeforeTheMarkerOrAtTheEnd) {
  struct Case {
    const char* fixture;
    std::uint16_t words;
    std::size_t end;  // where the design ended
    bool marker;
  };
  const Case cases[] = {
      {"cs56_pair_2d.dgn", 766, 12254, true},
      {"cs56_single_3d.dgn", 766, 3644, false},
      {"seed_2d.dgn", 8, 9130, true},  // a short element: the seed's tail behind stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string path = copy(c.fixture);
    const Bytes before = read_file(path);
    const Bytes e = cs_element(c.words, 0x5a);
    ASSERT_EQ(qorhost::design_append(path, e.data(), e.size()), HOST_ELEM_DONE);
    const Bytes after = read_file(path);
    ASSERT_GE(after.size(), c.end + e.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<long>(c.end), after.begin()));
    EXPECT_TRUE(std::equal(e.begin(), e.end(), after.begin() + static_cast<long>(c.end)));
    if (c.marker) {
      EXPECT_EQ(le16(after, c.end + e.size()), 0xFFFF);
      // Nothing behind the new marker changed.
      for (std::size_t i = c.end + e.size() + 2; i < before.size(); ++i) ASSERT_EQ(after[i], before[i]);
    } else {
      EXPECT_EQ(after.size(), c.end + e.size());
    }
    auto want = design_of(before);
    want.push_back({c.end, e});
    EXPECT_EQ(design_of(after), want);
  }
}

// Found by the link_requests fuzz target: a whole-element write of fewer
// bytes than the element's two header words read past them.
TEST_F(DesignFile, AWholeElementShorterThanItsHeaderIsRefused) {
  const std::string path = copy("cs56_pair_2d.dgn");
  const Bytes before = read_file(path);
  qorhost::HostCore core([](const std::string&) {}, [](std::string&) { return false; },
                         [](const std::string&) {});
  std::string err;
  ASSERT_TRUE(core.open_design(path, err)) << err;
  const unsigned char e[3] = {0x00, 0x38, 0x02};
  for (int raw : {1, 2, 3})
    EXPECT_EQ(core.write_design_element(0, 0, raw, e), HOST_ELEM_BAD_LENGTH) << raw;
  EXPECT_EQ(read_file(path), before);
}

TEST_F(DesignFile, ReplaceAndOverwriteStayInsideTheirElement) {
  const std::string path = copy("cs56_pair_2d.dgn");
  const Bytes before = read_file(path);
  const Bytes e = cs_element(766, 0x77);
  // Another size at the second element's place: refused, file as it was.
  const Bytes shorter = cs_element(254, 0x77);
  EXPECT_EQ(qorhost::design_replace(path, 10718, shorter.data(), shorter.size()),
            HOST_ELEM_BAD_LENGTH);
  EXPECT_EQ(qorhost::design_replace(path, 10720, e.data(), e.size()), HOST_ELEM_NO_ELEMENT);
  EXPECT_EQ(read_file(path), before);
  ASSERT_EQ(qorhost::design_replace(path, 10718, e.data(), e.size()), HOST_ELEM_DONE);
  Bytes want = before;
  std::copy(e.begin(), e.end(), want.begin() + 10718);
  EXPECT_EQ(read_file(path), want);

  // The deleted bit: one word in place.
  const unsigned char del[2] = {0x00, 0xB8};
  ASSERT_EQ(qorhost::design_overwrite(path, 9182, del, 2), HOST_ELEM_DONE);
  want[9183] = 0xB8;
  EXPECT_EQ(read_file(path), want);

  struct Refused {
    const char* source;
    std::uint64_t at;
    Bytes bytes;
    std::int16_t status;
  };
  Bytes header(1534);
  std::copy(want.begin() + 2, want.begin() + 1536, header.begin());
  Bytes bad_len = header;
  bad_len[0] = 0x10;  // the settings element's word 1
  const Refused refused[] = {
      {"length word changed", 2, bad_len, HOST_ELEM_BAD_LENGTH},
      {"end marker as word 0", 9182, {0xff, 0xff}, HOST_ELEM_BAD_LENGTH},
      {"across two elements", 10716, {1, 2, 3, 4}, HOST_ELEM_NO_ELEMENT},
      {"behind the design", 12300, {1, 2}, HOST_ELEM_NO_ELEMENT},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.source);
    EXPECT_EQ(qorhost::design_overwrite(path, r.at, r.bytes.data(), r.bytes.size()), r.status);
    EXPECT_EQ(read_file(path), want);
  }
  // The header's bytes 2..1535 with its length word kept.
  header[1120 - 2] = 'f';
  header[1121 - 2] = 't';
  ASSERT_EQ(qorhost::design_overwrite(path, 2, header.data(), header.size()), HOST_ELEM_DONE);
  want[1120] = 'f';
  want[1121] = 't';
  EXPECT_EQ(read_file(path), want);
  EXPECT_EQ(strays(path), 0u);
}

TEST_F(DesignFile, NothingIsAppendedBehindADamagedEnd) {
  const std::string path = (dir_ / "cut.dgn").string();
  Bytes b = read_file(kData + "cs56_single_3d.dgn");
  b.resize(b.size() - 100);  // the last element runs past the end
  write_file(path, b);
  const Bytes e = cs_element(766, 1);
  EXPECT_EQ(qorhost::design_append(path, e.data(), e.size()), HOST_ELEM_DAMAGED);
  EXPECT_EQ(read_file(path), b);
  // The scan stops before the cut element.
  unsigned char buf[1536];
  qorhost::ElementFound f;
  EXPECT_EQ(qorhost::design_next_element(path, 0, kMask56, buf, sizeof buf, f), HOST_ELEM_END);
}

// ---- injected failures and kills -------------------------------------------

// Counts the I/O calls of the operation under test; the failing call (and,
// when `sticky`, every later one) answers an I/O error, or the process
// ends there (kill_before / kill_after: before or after the call's effect).
struct Injector {
  int call = 0;
  int fail_at = -1;
  bool sticky = false;
  int kill_at = -1;
  bool kill_after = false;
};
Injector g_inj;

bool tick() {
  ++g_inj.call;
  if (g_inj.call == g_inj.kill_at && !g_inj.kill_after) _exit(9);
  return g_inj.call == g_inj.fail_at || (g_inj.sticky && g_inj.fail_at > 0 && g_inj.call > g_inj.fail_at);
}
void after() {
  if (g_inj.call == g_inj.kill_at && g_inj.kill_after) _exit(9);
}
int i_open(const char* p, int fl, mode_t m) {
  if (tick()) { errno = EIO; return -1; }
  const int r = ::open(p, fl, m);
  after();
  return r;
}
ssize_t i_pread(int fd, void* b, size_t n, off_t at) {
  if (tick()) { errno = EIO; return -1; }
  const ssize_t r = ::pread(fd, b, n, at);
  after();
  return r;
}
ssize_t i_pwrite(int fd, const void* b, size_t n, off_t at) {
  if (tick()) { errno = EIO; return -1; }
  const ssize_t r = ::pwrite(fd, b, n, at);
  after();
  return r;
}
int i_fdatasync(int fd) {
  if (tick()) { errno = EIO; return -1; }
  const int r = ::fdatasync(fd);
  after();
  return r;
}
int i_fsync(int fd) {
  if (tick()) { errno = EIO; return -1; }
  const int r = ::fsync(fd);
  after();
  return r;
}
int i_ftruncate(int fd, off_t n) {
  if (tick()) { errno = EIO; return -1; }
  const int r = ::ftruncate(fd, n);
  after();
  return r;
}
int i_fstat(int fd, struct stat* st) {
  if (tick()) { errno = EIO; return -1; }
  return ::fstat(fd, st);
}
int i_close(int fd) {
  // A failed close still ends the descriptor.
  const bool f = tick();
  ::close(fd);
  after();
  if (f) { errno = EIO; return -1; }
  return 0;
}
int i_rename(const char* a, const char* b) {
  if (tick()) { errno = EIO; return -1; }
  const int r = ::rename(a, b);
  after();
  return r;
}
int i_unlink(const char* p) {
  if (tick()) { errno = EIO; return -1; }
  const int r = ::unlink(p);
  after();
  return r;
}
void install(const Injector& inj) {
  g_inj = inj;
  qorhost::design_io() = {i_open, i_pread, i_pwrite, i_fdatasync, i_fsync, i_ftruncate,
                          i_fstat, i_close, i_rename, i_unlink};
}

struct WriteCase {
  const char* source;
  const char* fixture;
  std::function<std::int16_t(const std::string&)> op;
};
std::vector<WriteCase> write_cases() {
  static const Bytes e766 = cs_element(766, 0x33);
  static const Bytes e8 = cs_element(8, 0x44);
  static const unsigned char del[2] = {0x00, 0xB8};
  static const Bytes labels = {'k', 'm', 'c', 'm'};
  return {
      {"append before a marker", "cs56_pair_2d.dgn",
       [](const std::string& p) { return qorhost::design_append(p, e766.data(), e766.size()); }},
      {"append at the end of a file without one", "cs56_single_3d.dgn",
       [](const std::string& p) { return qorhost::design_append(p, e766.data(), e766.size()); }},
      {"short append into the seed's tail", "seed_2d.dgn",
       [](const std::string& p) { return qorhost::design_append(p, e8.data(), e8.size()); }},
      {"replace", "cs56_pair_2d.dgn",
       [](const std::string& p) { return qorhost::design_replace(p, 9182, e766.data(), e766.size()); }},
      {"deleted bit", "cs56_pair_2d.dgn",
       [](const std::string& p) { return qorhost::design_overwrite(p, 10718, del, 2); }},
      {"header bytes", "cs56_pair_2d.dgn",
       [](const std::string& p) { return qorhost::design_overwrite(p, 1120, labels.data(), labels.size()); }},
  };
}

TEST_F(DesignFile, AFailedWriteIsAStatusAndLeavesTheDesignAsItWas) {
  for (const auto& c : write_cases()) {
    for (const bool sticky : {false, true}) {
      const std::string path = copy(c.fixture);
      const Bytes before = read_file(path);
      ASSERT_EQ(c.op(path), HOST_ELEM_DONE);
      const auto after_design = design_of(read_file(path));
      for (int k = 1;; ++k) {
        SCOPED_TRACE(std::string(c.source) + (sticky ? ", every call from " : ", call ") +
                     std::to_string(k));
        write_file(path, before);
        install({0, k, sticky, -1, false});
        const std::int16_t st = c.op(path);
        const int calls = g_inj.call;
        qorhost::design_io_reset();
        const Bytes now = read_file(path);
        if (st == HOST_ELEM_DONE) {
          // Only a call after the write was durable may fail unnoticed
          // (closing a synced file, syncing the folder after the rename).
          EXPECT_EQ(design_of(now), after_design);
        } else {
          // One failing call: the restore puts every byte back. Every call
          // failing (the restore too): the design reads as before or as
          // after, and the status says it failed.
          if (!sticky) {
            EXPECT_EQ(now, before);
            EXPECT_EQ(strays(path), 0u);
          } else {
            EXPECT_TRUE(design_of(now) == design_of(before) || design_of(now) == after_design);
          }
        }
        if (k > calls) {
          EXPECT_EQ(st, HOST_ELEM_DONE);
          break;
        }
      }
      remove_strays(path);
    }
  }
}

// Runs op in a child process that ends at I/O call k (before or after the
// call's effect) and answers whether it ran to its end.
bool run_killed_at(const std::function<std::int16_t()>& op, int k, bool kill_after) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    install({0, -1, false, k, kill_after});
    _exit(op() == HOST_ELEM_DONE ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DesignFile, AWriterEndedAtAnyCallLeavesTheOldOrTheNewDesign) {
  for (const auto& c : write_cases()) {
    const std::string path = copy(c.fixture);
    const Bytes before = read_file(path);
    ASSERT_EQ(c.op(path), HOST_ELEM_DONE);
    const auto new_design = design_of(read_file(path));
    const auto old_design = design_of(before);
    for (const bool kill_after : {false, true}) {
      for (int k = 1;; ++k) {
        SCOPED_TRACE(std::string(c.source) + (kill_after ? ", ended after call " : ", ended at call ") +
                     std::to_string(k));
        write_file(path, before);
        const bool finished = run_killed_at([&] { return c.op(path); }, k, kill_after);
        const auto now = design_of(read_file(path));
        EXPECT_TRUE(now == old_design || now == new_design);
        // Each rewrite removes the new files of the rewrites ended before
        // it: at most the last one's stays.
        EXPECT_LE(strays(path), 1u);
        if (finished) {
          EXPECT_EQ(now, new_design);
          break;
        }
        ASSERT_LT(k, 100);
      }
    }
    remove_strays(path);
  }
}

TEST_F(DesignFile, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewDesign) {
  std::mt19937 rng(20240611);
  for (const auto& c : write_cases()) {
    if (std::string(c.source) == "header bytes") continue;  // a rewrite like "replace"
    const std::string path = copy(c.fixture);
    const Bytes before = read_file(path);
    const auto op = [&] { return c.op(path) == HOST_ELEM_DONE; };
    bool done = false;
    const long took = killtest::time_of(op, &done);
    ASSERT_TRUE(done);
    const auto new_design = design_of(read_file(path));
    const auto old_design = design_of(before);
    int old_seen = 0, new_seen = 0;
    for (int run = 0; run < 60; ++run) {
      SCOPED_TRACE(std::string(c.source) + ", run " + std::to_string(run));
      write_file(path, before);
      std::uniform_int_distribution<long> delay(0, took + took / 2 + 1);
      ASSERT_TRUE(killtest::run_killed_after(op, delay(rng)));
      const auto now = design_of(read_file(path));
      EXPECT_TRUE(now == old_design || now == new_design);
      old_seen += now == old_design;
      new_seen += now == new_design;
    }
    RecordProperty(std::string(c.source) + " old/new", std::to_string(old_seen) + "/" + std::to_string(new_seen));
    remove_strays(path);
  }
}

TEST(VaxDouble, RoundTripsAndRefusesWhatDoesNotFit) {
  for (const double v : {1.0, -50000.0, 10000.0, -1234567890.0, 0.1, 123456789.125, 0.0, 1e38}) {
    SCOPED_TRACE(v);
    unsigned char b[8];
    ASSERT_TRUE(qorhost::double_to_vax_d(v, b));
    EXPECT_EQ(qorhost::vax_d_to_double(b), v);
  }
  const unsigned char one[8] = {0x80, 0x40, 0, 0, 0, 0, 0, 0};
  unsigned char b[8];
  ASSERT_TRUE(qorhost::double_to_vax_d(1.0, b));
  EXPECT_EQ(std::memcmp(b, one, 8), 0);
  EXPECT_FALSE(qorhost::double_to_vax_d(1e39, b));
  EXPECT_FALSE(qorhost::double_to_vax_d(1e-40, b));
  EXPECT_FALSE(qorhost::double_to_vax_d(std::numeric_limits<double>::quiet_NaN(), b));
}

}  // namespace
