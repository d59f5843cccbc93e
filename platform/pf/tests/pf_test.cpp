#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pf/pf.h"
#include "platform/pf/pf_doc.h"
#include "platform/pf/pf_io.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}
std::vector<std::string> dir_entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    ::closedir(d);
  }
  return names;
}
std::uint64_t bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Each test gets an empty folder and a library with no current file and the
// system's I/O.
class PfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qor_pf_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/named_cs.pf";
    TAB7K3_PF_init();
    PFio_reset();
  }
  void TearDown() override {
    TAB7K3_PF_init();
    PFio_reset();
    for (const auto& n : dir_entries(dir_)) ::unlink((dir_ + "/" + n).c_str());
    ::rmdir(dir_.c_str());
  }
  // A committed file with two elements, the second one of every type.
  void make_file() {
    ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_CREATED);
    ASSERT_EQ(TAB7K3_PF_create_elem("first", "one", 1), PF_S_SUCCESS);
    auto d = prm_desc_text("class_name", "utm");
    TAB7K3_PF_add_param("first", &d, PF_APPEND);
    ASSERT_EQ(TAB7K3_PF_create_elem("second", "two", 1), PF_S_SUCCESS);
    d = prm_desc_i16("cs_number", " ", 8, 60, -1);
    TAB7K3_PF_add_param("second", &d, PF_APPEND);
    ASSERT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);
  }
  std::string dir_, path_;
};

TEST_F(PfTest, EveryTypeRoundTripsThroughTheFile) {
  struct Double {
    const char* key;
    double value;
    const char* source;
  };
  const Double doubles[] = {
      {"a", 6378206.4, "Clarke 1866 axis"},
      {"tenth", 0.1, "not exact in binary"},
      {"f_inv", 294.97869821390583, "17 significant digits"},
      {"tiny", 4.9406564584124654e-324, "smallest subnormal"},
      {"huge", std::numeric_limits<double>::max(), "largest finite"},
      {"negzero", -0.0, "sign of zero"},
      {"inf", HUGE_VAL, "unbounded limit value"},
      {"third", 1.0 / 3.0, "repeating fraction"},
  };
  const std::string text = "tab\there, newline\nthere, back\\slash, é, \"quotes\"";
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_CREATED);
  ASSERT_EQ(TAB7K3_PF_create_elem("my cs\tname", "description text", 1), PF_S_SUCCESS);
  auto d = prm_desc_text("description", text.c_str());
  ASSERT_EQ(TAB7K3_PF_add_param("my cs\tname", &d, PF_APPEND), PF_S_SUCCESS);
  d = prm_desc_i16("geo_order", " ", -32768, 32767, -32768);
  ASSERT_EQ(TAB7K3_PF_add_param("my cs\tname", &d, PF_APPEND), PF_S_SUCCESS);
  d = prm_desc_i32("o_lam_in_type", " ", 2147483647, 1, 0);
  ASSERT_EQ(TAB7K3_PF_add_param("my cs\tname", &d, PF_APPEND), PF_S_SUCCESS);
  for (const auto& c : doubles) {
    d = prm_desc_f64(c.key, "m", c.value, HUGE_VAL, -HUGE_VAL);
    ASSERT_EQ(TAB7K3_PF_add_param("my cs\tname", &d, PF_APPEND), PF_S_SUCCESS) << c.source;
  }
  ASSERT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);

  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  char buf[128];
  ASSERT_EQ(TAB7K3_PF_get_param_value("my cs\tname", "description", buf, sizeof buf),
            PF_S_SUCCESS);
  EXPECT_EQ(std::string(buf), text);
  std::int16_t i16 = 0;
  ASSERT_EQ(TAB7K3_PF_get_param_value("my cs\tname", "geo_order", &i16, sizeof i16),
            PF_S_SUCCESS);
  EXPECT_EQ(i16, -32768);
  std::int32_t i32 = 0;
  ASSERT_EQ(TAB7K3_PF_get_param_value("my cs\tname", "o_lam_in_type", &i32, sizeof i32),
            PF_S_SUCCESS);
  EXPECT_EQ(i32, 2147483647);
  for (const auto& c : doubles) {
    double v = 0;
    ASSERT_EQ(TAB7K3_PF_get_param_value("my cs\tname", c.key, &v, sizeof v), PF_S_SUCCESS)
        << c.source;
    EXPECT_EQ(bits(v), bits(c.value)) << c.source;
  }
  std::int32_t type = 0, size = 0, pos = -1;
  ASSERT_EQ(TAB7K3_PF_inq_param_size("my cs\tname", "description", &type, &size, &pos),
            PF_S_SUCCESS);
  EXPECT_EQ(type, PF_TYPE_TEXT);
  EXPECT_EQ(size, static_cast<std::int32_t>(text.size() + 1));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);

  // The file is text a person can read: one line per parameter, type named.
  const std::string file = read_file(path_);
  EXPECT_NE(file.find("param\tf64\ta\tm\t6378206.4000000004\tinf\t-inf\n"), std::string::npos)
      << file;
  EXPECT_NE(file.find("param\ti16\tgeo_order\t \t-32768\t32767\t-32768\n"), std::string::npos);
  EXPECT_NE(file.find("element\tmy cs\\tname\tdescription text\n"), std::string::npos);
}

TEST_F(PfTest, LimitsAndUnitWordsAreStoredAsHanded) {
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_CREATED);
  ASSERT_EQ(TAB7K3_PF_create_elem("e", "", 1), PF_S_SUCCESS);
  // Values outside their limits are kept: the library never enforces limits.
  auto d = prm_desc_i16("utm_zone", " ", 99, 60, 1);
  TAB7K3_PF_add_param("e", &d, PF_APPEND);
  d = prm_desc_i32("count", "yr", -5, 7, 3);
  TAB7K3_PF_add_param("e", &d, PF_APPEND);
  d = prm_desc_f64("R", "radians", 1.5, 9999999.0, 0.0);
  TAB7K3_PF_add_param("e", &d, PF_APPEND);
  ASSERT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);

  pf_doc doc;
  ASSERT_EQ(PFload_doc(path_.c_str(), doc, nullptr, nullptr), PF_S_SUCCESS);
  ASSERT_EQ(doc.elements.size(), 1u);
  const auto& p = doc.elements[0].params;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].type, PF_TYPE_I16);
  EXPECT_EQ(p[0].i_value, 99);
  EXPECT_EQ(p[0].i_upper, 60);
  EXPECT_EQ(p[0].i_lower, 1);
  EXPECT_EQ(p[1].unit, "yr");
  EXPECT_EQ(p[1].i_upper, 7);
  EXPECT_EQ(p[1].i_lower, 3);
  EXPECT_EQ(p[2].unit, "radians");
  EXPECT_EQ(p[2].d_upper, 9999999.0);
  EXPECT_EQ(p[2].d_lower, 0.0);
}

TEST_F(PfTest, DescriptorsOutsideTheRulesAreRefused) {
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_CREATED);
  ASSERT_EQ(TAB7K3_PF_create_elem("e", "", 1), PF_S_SUCCESS);
  prm_desc d = prm_desc_i16("k", " ", 1, 1, 0);
  std::memset(d.key, 'k', sizeof d.key);  // 20 characters, no NUL
  EXPECT_EQ(TAB7K3_PF_add_param("e", &d, PF_APPEND), PF_E_BAD_NAME);
  d = prm_desc_i16("", " ", 1, 1, 0);
  EXPECT_EQ(TAB7K3_PF_add_param("e", &d, PF_APPEND), PF_E_BAD_NAME);
  d = prm_desc_i16("k", " ", 1, 1, 0);
  std::memset(d.unit, 'u', sizeof d.unit);  // 8 characters, no NUL
  EXPECT_EQ(TAB7K3_PF_add_param("e", &d, PF_APPEND), PF_E_BAD_NAME);
  d = prm_desc_i16("k", " ", 1, 1, 0);
  d.type = 12;
  EXPECT_EQ(TAB7K3_PF_add_param("e", &d, PF_APPEND), PF_E_BAD_TYPE);
  d = prm_desc_text("t", nullptr);
  EXPECT_EQ(TAB7K3_PF_add_param("e", &d, PF_APPEND), PF_E_BAD_ARGUMENT);
  d = prm_desc_i16("k", " ", 1, 1, 0);
  EXPECT_EQ(TAB7K3_PF_add_param("e", &d, PF_APPEND), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_add_param("e", &d, PF_APPEND), PF_E_EXISTS);
  EXPECT_EQ(TAB7K3_PF_add_param("nope", &d, PF_APPEND), PF_E_NO_ELEMENT);
  EXPECT_EQ(TAB7K3_PF_create_elem("e", "", 1), PF_E_EXISTS);
  EXPECT_EQ(TAB7K3_PF_create_elem("", "", 1), PF_E_BAD_NAME);
  EXPECT_EQ(TAB7K3_PF_create_elem(std::string(256, 'n').c_str(), "", 1), PF_E_BAD_NAME);
  // What was refused never reaches the file, so the file still parses.
  EXPECT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);
  pf_doc doc;
  EXPECT_EQ(PFload_doc(path_.c_str(), doc, nullptr, nullptr), PF_S_SUCCESS);
}

TEST_F(PfTest, KeysKeepTheirOrderAndAPositionInserts) {
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_CREATED);
  ASSERT_EQ(TAB7K3_PF_create_elem("e", "", 1), PF_S_SUCCESS);
  for (const char* k : {"a", "c", "d"}) {
    auto d = prm_desc_text(k, k);
    TAB7K3_PF_add_param("e", &d, PF_APPEND);
  }
  auto d = prm_desc_text("b", "b");
  TAB7K3_PF_add_param("e", &d, 1);
  std::int32_t pos = -1;
  for (const char* k : {"a", "b", "c", "d"}) {
    ASSERT_EQ(TAB7K3_PF_inq_param_size("e", k, nullptr, nullptr, &pos), PF_S_SUCCESS);
    EXPECT_EQ(pos, *k - 'a') << k;
  }
  TAB7K3_PF_close(0);
}

TEST_F(PfTest, ReadsNeverOverrunOrTouchOnFailure) {
  make_file();
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  // "utm" needs 4 bytes: 3 is refused and the buffer keeps its canary.
  char small[8];
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(TAB7K3_PF_get_param_value("first", "class_name", small, 3), PF_E_SIZE);
  EXPECT_EQ(std::string(small, 8), "########");
  EXPECT_EQ(TAB7K3_PF_get_param_value("first", "class_name", small, 4), PF_S_SUCCESS);
  EXPECT_STREQ(small, "utm");
  // A number read into a destination of another width is refused.
  std::int32_t wide = 77;
  EXPECT_EQ(TAB7K3_PF_get_param_value("second", "cs_number", &wide, sizeof wide), PF_E_SIZE);
  EXPECT_EQ(wide, 77);
  std::int16_t v = 5;
  EXPECT_EQ(TAB7K3_PF_get_param_value("second", "missing", &v, sizeof v), PF_E_NO_KEY);
  EXPECT_EQ(TAB7K3_PF_get_param_value("third", "cs_number", &v, sizeof v), PF_E_NO_ELEMENT);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);
}

TEST_F(PfTest, WithoutCommitNothingIsWritten) {
  make_file();
  const std::string before = read_file(path_);
  struct stat st0;
  ASSERT_EQ(::stat(path_.c_str(), &st0), 0);

  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_delete_list("first"), PF_S_SUCCESS);
  ASSERT_EQ(TAB7K3_PF_create_elem("third", "", 1), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);
  EXPECT_EQ(read_file(path_), before);

  // A commit with nothing changed does not rewrite the file either.
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);
  struct stat st1;
  ASSERT_EQ(::stat(path_.c_str(), &st1), 0);
  EXPECT_EQ(st1.st_ino, st0.st_ino);

  // A new file that is never committed never appears.
  const std::string fresh = dir_ + "/archive.pf";
  ASSERT_EQ(TAB7K3_PF_open(fresh.c_str()), PF_S_CREATED);
  ASSERT_EQ(TAB7K3_PF_create_elem("header", "", 1), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);
  EXPECT_FALSE(exists(fresh));
  EXPECT_EQ(dir_entries(dir_).size(), 1u);
}

TEST_F(PfTest, ReplacingAnElementKeepsTheOthers) {
  make_file();
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  TAB7K3_PF_delete_list("first");
  ASSERT_EQ(TAB7K3_PF_create_elem("first", "one again", 1), PF_S_SUCCESS);
  auto d = prm_desc_text("class_name", "lambert");
  TAB7K3_PF_add_param("first", &d, PF_APPEND);
  ASSERT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  char buf[32];
  EXPECT_EQ(TAB7K3_PF_get_param_value("first", "class_name", buf, sizeof buf), PF_S_SUCCESS);
  EXPECT_STREQ(buf, "lambert");
  std::int16_t n = 0;
  EXPECT_EQ(TAB7K3_PF_get_param_value("second", "cs_number", &n, sizeof n), PF_S_SUCCESS);
  EXPECT_EQ(n, 8);
  TAB7K3_PF_close(0);
}

// Which call of the save fails; each leaves the old file as it was.
enum class fault { open_new, write, short_write_then_fail, fsync, close, rename };
fault g_fault;
int g_writes;
int failing_open(const char* path, int flags, mode_t mode) {
  if (g_fault == fault::open_new && (flags & O_CREAT)) {
    errno = EACCES;
    return -1;
  }
  return ::open(path, flags, mode);
}
ssize_t failing_write(int fd, const void* buf, size_t n) {
  if (g_fault == fault::write) {
    errno = ENOSPC;
    return -1;
  }
  if (g_fault == fault::short_write_then_fail) {
    if (g_writes++ == 0) return ::write(fd, buf, n / 2);
    errno = EIO;
    return -1;
  }
  return ::write(fd, buf, n);
}
int failing_fsync(int fd) {
  if (g_fault == fault::fsync) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}
int failing_close(int fd) {
  int r = ::close(fd);
  if (g_fault == fault::close) {
    errno = EIO;
    return -1;
  }
  return r;
}
int failing_rename(const char* a, const char* b) {
  if (g_fault == fault::rename) {
    errno = EXDEV;
    return -1;
  }
  return ::rename(a, b);
}

TEST_F(PfTest, AFailedSaveLeavesTheOldFileIntact) {
  struct Case {
    fault f;
    const char* source;
  };
  constexpr Case cases[] = {
      {fault::open_new, "the new file cannot be created"},
      {fault::write, "disk full at the first write"},
      {fault::short_write_then_fail, "a short write, then an I/O error"},
      {fault::fsync, "the sync fails"},
      {fault::close, "closing the new file fails"},
      {fault::rename, "the rename fails"},
  };
  make_file();
  const std::string before = read_file(path_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    g_fault = c.f;
    g_writes = 0;
    PFio().open = failing_open;
    PFio().write = failing_write;
    PFio().fsync = failing_fsync;
    PFio().close = failing_close;
    PFio().rename = failing_rename;
    // Opening reads through the same table; only the save's calls fail.
    if (c.f == fault::close) PFio().close = ::close;
    ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
    if (c.f == fault::close) PFio().close = failing_close;
    TAB7K3_PF_delete_list("first");
    ASSERT_EQ(TAB7K3_PF_create_elem("third", "", 1), PF_S_SUCCESS);
    EXPECT_EQ(TAB7K3_PF_close(1), PF_E_COMMIT);
    PFio_reset();
    EXPECT_EQ(read_file(path_), before);
    EXPECT_EQ(dir_entries(dir_), std::vector<std::string>{"named_cs.pf"});
    // The failed close still ended the file: the next open works.
    ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
    TAB7K3_PF_close(0);
  }
}

// A save killed between creating its new file and the rename leaves that
// file behind (the old file stays whole); the next save, by any process,
// removes it once its process is gone, and leaves every other file alone.
ssize_t write_half_then_die(int fd, const void* buf, size_t n) {
  (void)::write(fd, buf, n / 2);
  ::kill(::getpid(), SIGKILL);
  return -1;
}

TEST_F(PfTest, TheNextSaveRemovesTheNewFilesOfKilledSaves) {
  make_file();
  const std::string before = read_file(path_);
  for (int k = 0; k < 3; ++k) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PFio().write = write_half_then_die;
      if (TAB7K3_PF_open(path_.c_str()) != PF_S_SUCCESS) ::_exit(2);
      TAB7K3_PF_delete_list("first");
      TAB7K3_PF_close(1);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  }
  // Each killed save removed the one before it: the last one's is left.
  EXPECT_EQ(read_file(path_), before);
  EXPECT_EQ(dir_entries(dir_).size(), 2u) << "the file and the last killed save's new file";

  // Not debris of a gone process: a running process's new file, names of
  // another form, another file's new file.
  const std::vector<std::string> kept = {
      "named_cs.pf.tmp." + std::to_string(::getppid()) + ".0",
      "named_cs.pf.tmp.x.1",
      "named_cs.pf.tmp.12.",
      "named_cs.pf.tmp.12.3.4",
      "other.pf.tmp.999999999.0",
  };
  for (const auto& n : kept) write_file(dir_ + "/" + n, "x");
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  TAB7K3_PF_delete_list("first");
  ASSERT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);
  std::vector<std::string> left = dir_entries(dir_), expected = kept;
  expected.push_back("named_cs.pf");
  std::sort(left.begin(), left.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(read_file(path_).find("element\tfirst"), std::string::npos);
}

TEST_F(PfTest, ASymbolicLinkStaysALink) {
  make_file();
  const std::string link = dir_ + "/link.pf";
  ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
  ASSERT_EQ(TAB7K3_PF_open(link.c_str()), PF_S_SUCCESS);
  TAB7K3_PF_delete_list("first");
  ASSERT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read_file(path_).find("element\tfirst"), std::string::npos);
  EXPECT_NE(read_file(path_).find("element\tsecond"), std::string::npos);
}

ssize_t one_byte_write(int fd, const void* buf, size_t n) { return ::write(fd, buf, n ? 1 : 0); }

TEST_F(PfTest, ShortWritesAreContinued) {
  PFio().write = one_byte_write;
  make_file();
  PFio_reset();
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  std::int16_t n = 0;
  EXPECT_EQ(TAB7K3_PF_get_param_value("second", "cs_number", &n, sizeof n), PF_S_SUCCESS);
  EXPECT_EQ(n, 8);
  TAB7K3_PF_close(0);
}

int deny_access(const char*, int) {
  errno = EACCES;
  return -1;
}

TEST_F(PfTest, AFileThatMayNotBeWrittenRefusesTheCommit) {
  make_file();
  const std::string before = read_file(path_);
  PFio().access = deny_access;
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  std::int32_t access = 7;
  EXPECT_EQ(TAB7K3_PF_inq_file_access(&access), PF_S_SUCCESS);
  EXPECT_EQ(access, 0);
  TAB7K3_PF_delete_list("first");
  EXPECT_EQ(TAB7K3_PF_close(1), PF_E_COMMIT);
  EXPECT_EQ(read_file(path_), before);
  PFio_reset();
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_inq_file_access(&access), PF_S_SUCCESS);
  EXPECT_EQ(access, 1);
  TAB7K3_PF_close(0);
}

TEST_F(PfTest, OneFileAtATime) {
  make_file();
  EXPECT_EQ(TAB7K3_PF_close(0), PF_E_NOT_OPEN);
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_open(path_.c_str()), PF_E_ALREADY_OPEN) << "one file twice";
  // A file opened meanwhile is current until it is closed; then the first is
  // current again, its changes kept.
  TAB7K3_PF_delete_list("second");
  ASSERT_EQ(TAB7K3_PF_open((dir_ + "/other.pf").c_str()), PF_S_CREATED);
  EXPECT_EQ(TAB7K3_PF_delete_list("first"), PF_E_NO_ELEMENT);
  ASSERT_EQ(TAB7K3_PF_open((dir_ + "/third.pf").c_str()), PF_S_CREATED);
  ASSERT_EQ(TAB7K3_PF_open((dir_ + "/fourth.pf").c_str()), PF_S_CREATED);
  EXPECT_EQ(TAB7K3_PF_open((dir_ + "/fifth.pf").c_str()), PF_E_ALREADY_OPEN) << "four at most";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_delete_list("second"), PF_E_NO_ELEMENT) << "deleted before";
  EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_close(0), PF_E_NOT_OPEN);
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  // init drops the current file without writing it.
  TAB7K3_PF_delete_list("first");
  TAB7K3_PF_init();
  EXPECT_EQ(TAB7K3_PF_delete_list("second"), PF_E_NOT_OPEN);
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_delete_list("first"), PF_S_SUCCESS);
  TAB7K3_PF_close(0);
  // A folder that does not exist cannot hold a new file.
  EXPECT_EQ(TAB7K3_PF_open((dir_ + "/no/such.pf").c_str()), PF_E_OPEN_FAILED);
  EXPECT_EQ(TAB7K3_PF_open(dir_.c_str()), PF_E_OPEN_FAILED);  // a folder, not a file
}

constexpr const char* kGoodTable =
    "qor-pf\t1\n"
    "table\tellipsoid\n"
    "column\tellip_num\ti32\n"
    "column\tellip_name\ttext\t44\n"
    "column\ta\tf64\n"
    "column\tf_inv\tf64\n"
    "row\t1\tWGS 84\t6378137\t298.25722356300003\n"
    "row\t4\tClarke 1866\t6378206.4000000004\t294.97869821390583\n"
    "row\t2\tAiry 1830\t6377563.3959999997\t299.32496459999999\n"
    "end\n"
    "end-of-file\n";

TEST(PfParse, MalformedFilesAreRefusedWhole) {
  struct Case {
    const char* text;
    const char* source;
  };
  const std::vector<Case> cases = {
      {"", "empty file"},
      {"qor-pf\t2\nend-of-file\n", "unknown version"},
      {"qorpf\t1\nend-of-file\n", "not a parameter file"},
      {"qor-pf\t1\nelement\te\td\nparam\ti16\tk\t \t1\t2\t0\nend\n", "truncated: no trailer"},
      {"qor-pf\t1\nelement\te\td\nparam\ti16\tk\t \t1\t2\t0\nend\nend-of-file",
       "truncated: last line without its newline"},
      {"qor-pf\t1\nelement\te\td\nparam\ti16\tk\t \t1\t2\t0\n", "truncated inside an element"},
      {"qor-pf\t1\nelement\te\td\nparam\ti16\tk\t \t1\t2\t", "truncated inside a line"},
      {"qor-pf\t1\nelement\te\td\nparam\ti8\tk\t \t1\t2\t0\nend\nend-of-file\n", "bad type"},
      {"qor-pf\t1\nelement\te\td\nparam\t15\tk\t \t1\t2\t0\nend\nend-of-file\n",
       "type given by number"},
      {"qor-pf\t1\nelement\te\td\nend\nelement\te\tagain\nend\nend-of-file\n",
       "duplicate element"},
      {"qor-pf\t1\nelement\te\td\nparam\ttext\tk\t \tx\nparam\ttext\tk\t \ty\nend\nend-of-file\n",
       "duplicate key"},
      {"qor-pf\t1\nelement\te\td\nparam\ttext\tkkkkkkkkkkkkkkkkkkkk\t \tx\nend\nend-of-file\n",
       "key of 20 characters"},
      {"qor-pf\t1\nelement\te\td\nparam\ttext\tk\tuuuuuuuu\tx\nend\nend-of-file\n",
       "unit word of 8 characters"},
      {"qor-pf\t1\nelement\te\td\nparam\ttext\t\t \tx\nend\nend-of-file\n", "empty key"},
      {"qor-pf\t1\nelement\te\td\nparam\ti16\tk\t \t32768\t1\t0\nend\nend-of-file\n",
       "i16 out of range"},
      {"qor-pf\t1\nelement\te\td\nparam\ti32\tk\t \t12x\t1\t0\nend\nend-of-file\n",
       "trailing junk in an integer"},
      {"qor-pf\t1\nelement\te\td\nparam\tf64\tk\tm\t1.5.2\t1\t0\nend\nend-of-file\n",
       "bad double"},
      {"qor-pf\t1\nelement\te\td\nparam\tf64\tk\tm\t1.5\t1\nend\nend-of-file\n",
       "missing limit"},
      {"qor-pf\t1\nelement\te\td\nparam\ttext\tk\t \ta\\qb\nend\nend-of-file\n", "bad escape"},
      {"qor-pf\t1\nparam\ttext\tk\t \tx\nend-of-file\n", "param outside an element"},
      {"qor-pf\t1\nelement\te\td\nend\nend-of-file\nelement\tf\td\nend\n",
       "text after the trailer"},
      {"qor-pf\t1\nelement\te\td\nelement\tf\td\nend\nend-of-file\n", "element not closed"},
      {"qor-pf\t1\ntable\tt\ncolumn\tc\ti32\nrow\t1\t2\nend\nend-of-file\n",
       "row with too many cells"},
      {"qor-pf\t1\ntable\tt\ncolumn\tc\ttext\t4\nrow\tabcd\nend\nend-of-file\n",
       "text cell longer than its column"},
      {"qor-pf\t1\ntable\tt\ncolumn\tc\ttext\nend\nend-of-file\n", "text column without width"},
      {"qor-pf\t1\ntable\tt\ncolumn\tc\ti32\nrow\t1\ncolumn\td\ti32\nend\nend-of-file\n",
       "column after a row"},
      {"qor-pf\t1\ntable\tt\ncolumn\tc\ti32\ncolumn\tc\ti16\nend\nend-of-file\n",
       "duplicate column"},
      {"qor-pf\t1\ntable\tt\nend\nend-of-file\n", "table without columns"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::to_string(i) + ": " + cases[i].source);
    pf_doc doc;
    doc.elements.emplace_back();  // must be emptied, never partly filled
    std::string diag;
    EXPECT_EQ(PFparse_doc(cases[i].text, doc, &diag), PF_E_BAD_FILE);
    EXPECT_TRUE(doc.elements.empty() && doc.tables.empty());
    EXPECT_FALSE(diag.empty());
  }
  // The neighbours of those cases parse: comments, blank lines, CRLF, limits.
  pf_doc doc;
  EXPECT_EQ(PFparse_doc("# catalogue\n\nqor-pf\t1\r\nelement\te\t\r\n"
                        "param\ttext\tkkkkkkkkkkkkkkkkkkk\tuuuuuuu\ta\\tb\r\n"
                        "param\ti16\tk\t \t-32768\t32767\t0\nend\r\nend-of-file\r\n",
                        doc, nullptr),
            PF_S_SUCCESS);
  ASSERT_EQ(doc.elements.size(), 1u);
  EXPECT_EQ(doc.elements[0].params[0].text, "a\tb");
  EXPECT_EQ(PFparse_doc(kGoodTable, doc, nullptr), PF_S_SUCCESS);
}

TEST_F(PfTest, AFileThatDoesNotParseIsNotOpened) {
  write_file(path_, "qor-pf\t1\nelement\te\td\nend\nelement\te\td\nend\nend-of-file\n");
  const std::string before = read_file(path_);
  EXPECT_EQ(TAB7K3_PF_open(path_.c_str()), PF_E_BAD_FILE);
  // Nothing is current, so nothing can be written over the damaged file.
  EXPECT_EQ(TAB7K3_PF_create_elem("x", "", 1), PF_E_NOT_OPEN);
  EXPECT_EQ(TAB7K3_PF_close(1), PF_E_NOT_OPEN);
  EXPECT_EQ(read_file(path_), before);
}

TEST(PfFormat, FormatParsesBackToTheSameText) {
  pf_doc doc;
  ASSERT_EQ(PFparse_doc(kGoodTable, doc, nullptr), PF_S_SUCCESS);
  EXPECT_EQ(PFformat_doc(doc), kGoodTable);
}

// The packed row of the ellipsoid table is the program's 64-byte row.
struct test_ellip_row {
  std::int32_t ellip_num;
  char ellip_name[44];
  double a;
  double f_inv;
};
static_assert(sizeof(test_ellip_row) == 64);

TEST_F(PfTest, TableSearchesWalkSortAndMatch) {
  write_file(path_, kGoodTable);
  ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_SUCCESS);
  test_ellip_row row;
  EXPECT_EQ(TAB7K3_PF_get_next_row("ellipsoid", &row, sizeof row), PF_E_NO_TABLE);  // not reset
  EXPECT_EQ(TAB7K3_PF_reset_table("datum"), PF_E_NO_TABLE);
  ASSERT_EQ(TAB7K3_PF_reset_table("ellipsoid"), PF_S_SUCCESS);
  std::int32_t count = 0;
  ASSERT_EQ(TAB7K3_PF_inq_num_rows("ellipsoid", &count), PF_S_SUCCESS);
  EXPECT_EQ(count, 3);

  // File order after reset; name order after a search on the name.
  std::vector<std::int32_t> order;
  while (TAB7K3_PF_get_next_row("ellipsoid", &row, sizeof row) == PF_S_SUCCESS)
    order.push_back(row.ellip_num);
  EXPECT_EQ(order, (std::vector<std::int32_t>{1, 4, 2}));
  EXPECT_EQ(TAB7K3_PF_get_next_row("ellipsoid", &row, sizeof row), PF_S_NO_MORE_ROWS);
  ASSERT_EQ(TAB7K3_PF_define_table_search("ellipsoid", "ellip_name"), PF_S_SUCCESS);
  std::vector<std::string> names;
  while (TAB7K3_PF_get_next_row("ellipsoid", &row, sizeof row) == PF_S_SUCCESS)
    names.push_back(row.ellip_name);
  EXPECT_EQ(names, (std::vector<std::string>{"Airy 1830", "Clarke 1866", "WGS 84"}));
  EXPECT_EQ(TAB7K3_PF_define_table_search("ellipsoid", "nope"), PF_E_NO_COLUMN);

  std::int32_t num = 4;
  std::memset(&row, 0x55, sizeof row);
  ASSERT_EQ(TAB7K3_PF_get_row_by_value("ellipsoid", 0, "ellip_num", &num, &row, sizeof row),
            PF_S_SUCCESS);
  EXPECT_STREQ(row.ellip_name, "Clarke 1866");
  EXPECT_EQ(row.a, 6378206.4);
  EXPECT_EQ(row.f_inv, 294.97869821390583);
  // The name is NUL-padded to its width: no byte of the earlier fill remains.
  for (std::size_t i = std::strlen(row.ellip_name); i < sizeof row.ellip_name; ++i)
    EXPECT_EQ(row.ellip_name[i], '\0');
  ASSERT_EQ(TAB7K3_PF_get_row_by_value("ellipsoid", 0, "ellip_name", "Airy 1830", &row,
                                       sizeof row),
            PF_S_SUCCESS);
  EXPECT_EQ(row.ellip_num, 2);
  EXPECT_EQ(TAB7K3_PF_get_row_by_value("ellipsoid", 0, "ellip_name", "airy 1830", &row,
                                       sizeof row),
            PF_S_NO_MATCH);
  num = 1;
  EXPECT_EQ(TAB7K3_PF_get_row_by_value("ellipsoid", 1, "ellip_num", &num, &row, sizeof row),
            PF_S_NO_MATCH);  // search starts at row 1
  // A buffer of another size than the table's row is refused.
  char small[52];
  EXPECT_EQ(TAB7K3_PF_get_row_by_value("ellipsoid", 0, "ellip_num", &num, small, sizeof small),
            PF_E_SIZE);
  EXPECT_EQ(TAB7K3_PF_get_next_row("ellipsoid", small, sizeof small), PF_E_SIZE);
  EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);
}

TEST(PfLayout, RowsArePackedAsCStructs) {
  struct Case {
    std::vector<std::pair<std::int32_t, std::uint32_t>> columns;  // type, text width
    std::vector<std::uint32_t> offsets;
    std::uint32_t size;
    const char* source;
  };
  const Case cases[] = {
      {{{PF_TYPE_I32, 0}, {PF_TYPE_TEXT, 44}, {PF_TYPE_F64, 0}, {PF_TYPE_F64, 0}},
       {0, 4, 48, 56}, 64, "ellip_row"},
      {{{PF_TYPE_I32, 0}, {PF_TYPE_TEXT, 44}, {PF_TYPE_I16, 0}}, {0, 4, 48}, 52, "datum_row"},
      {{{PF_TYPE_I16, 0}, {PF_TYPE_TEXT, 42}}, {0, 2}, 44, "zone row"},
      {{{PF_TYPE_TEXT, 3}, {PF_TYPE_F64, 0}, {PF_TYPE_I16, 0}}, {0, 8, 16}, 24, "padding"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    pf_table t;
    for (const auto& [type, width] : c.columns) {
      pf_column col;
      col.name = "c" + std::to_string(t.columns.size());
      col.type = type;
      col.width = width;
      t.columns.push_back(col);
    }
    ASSERT_TRUE(PFlayout_table(t));
    for (std::size_t i = 0; i < c.offsets.size(); ++i) EXPECT_EQ(t.columns[i].offset, c.offsets[i]);
    EXPECT_EQ(t.row_size, c.size);
  }
}

}  // namespace
