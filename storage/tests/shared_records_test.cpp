// The live records in shared memory: their names, creation and sharing
// between processes, objects of a wrong size, pid-named sets, the release
// and the load generation. Every test uses its own TCBKEY.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/live_records.h"
#include "storage/shared_records.h"

namespace {

// Runs the shared-memory mapping calls against real shared objects and checks names, statuses,
// pointers and bytes. A scoped_key holds TCBKEY for a test and unlinks the objects of that key by
// these suffixes before and after it, so a suffix missing here would leave an object behind. Keys
// built by unique_key carry the process id, which keeps parallel runs apart. Tests of pid-named
// sets use the scoped_key just to restore the variable and then unset it. Sharing is proved with a
// forked child, whose verdict comes back as its exit code.
const char* kSuffixes[] = {"-prim_cs", "-sec_cs", "-p_to_s_dt", "-uom_tables", "-active_file",
                           "-load_gen"};

// TCBKEY set to a key of this test for the life of the object; the
// records of that key are removed at the end, and the old value restored.
struct scoped_key {
  explicit scoped_key(const std::string& k) : key(k) {
    if (const char* old = std::getenv("TCBKEY")) {
      had = true;
      saved = old;
    }
    ::setenv("TCBKEY", key.c_str(), 1);
    // Objects left under the same key by an earlier run would be joined instead of created, and
    // created would come back false.
    unlink_all();
  }
  ~scoped_key() {
    unlink_all();
    if (had)
      ::setenv("TCBKEY", saved.c_str(), 1);
    else
      ::unsetenv("TCBKEY");
  }
  // Works from the stored key, not from TCBKEY, so a test may change the variable in between.
  // Unlinking an absent name just fails and is ignored.
  void unlink_all() const {
    for (const char* s : kSuffixes) ::shm_unlink(("/QOR_" + key + s).c_str());
  }
  std::string key, saved;
  bool had = false;
};

std::string unique_key(const char* what) {
  return std::string("t") + std::to_string(::getpid()) + "_" + what;
}

// Makes a shared object of n bytes under a name, as another build would.
void make_object(const std::string& name, off_t n) {
  // O_EXCL makes a leftover object fail here instead of being reused with its old size.
  const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0) << name;
  ASSERT_EQ(::ftruncate(fd, n), 0);
  ::close(fd);
}
// Without O_CREAT the probe cannot create the object it asks about.
bool object_exists(const std::string& name) {
  const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

TEST(SharedRecords, BaseNameFromTheKeyOrTheProcessId) {
  char pid_name[16];
  // Process id 4660 gives QOR_00001234: 12 characters and the NUL.
  std::snprintf(pid_name, sizeof pid_name, "QOR_%08x", static_cast<unsigned>(::getpid()));
  struct Case {
    const char* source;
    const char* key;  // null: unset
    std::string base;
    qor_status status;
  };
  // The longest key is 35 characters, which makes a base name of 39 with the prefix.
  const Case cases[] = {
      {"unset", nullptr, pid_name, QOR_S_SUCCESS},
      {"empty counts as unset", "", pid_name, QOR_S_SUCCESS},
      {"a key", "host7", "QOR_host7", QOR_S_SUCCESS},
      {"35 characters", "abcdefghijklmnopqrstuvwxyz012345678", "QOR_abcdefghijklmnopqrstuvwxyz012345678",
       QOR_S_SUCCESS},
      {"36 characters", "abcdefghijklmnopqrstuvwxyz0123456789", "", QOR_E_TCBKEY_LONG},
      {"longer than the environment reader", nullptr, "", QOR_E_TCBKEY_LONG},
      {"a slash", "a/b", "", QOR_E_TCBKEY_SLASH},
  };
  scoped_key restore("unused");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    if (std::string(c.source) == "longer than the environment reader")
      ::setenv("TCBKEY", std::string(2000, 'k').c_str(), 1);
    else if (c.key == nullptr)
      ::unsetenv("TCBKEY");
    else
      ::setenv("TCBKEY", c.key, 1);
    // The starting "x" shows that a refused key leaves an empty name, not an untouched buffer.
    char base[QOR_SHARED_BASE_SIZE] = "x";
    qor_status st = 0;
    QORmake_shared_prefix(base, sizeof base, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(std::string(base), c.base);
  }
  // TCBKEY is still "a/b" from the last case, so this status also shows that the buffer size is
  // judged before the key.
  char small[8];
  qor_status st = 0;
  QORmake_shared_prefix(small, sizeof small, &st);
  EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
}

TEST(SharedRecords, ASecondProcessUnderTheKeySharesTheRecords) {
  scoped_key key(unique_key("share"));
  bool created = false;
  qor_status st = 0;
  QORmap_shared_records(&created, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_TRUE(created);
  ASSERT_NE(QORprimary, nullptr);
  ASSERT_NE(QORsecondary, nullptr);
  ASSERT_NE(QORp_to_s_dt, nullptr);
  ASSERT_NE(QORunits, nullptr);
  ASSERT_NE(QORactive_file, nullptr);
  QORprimary->cs_type = 18;
  const std::uint64_t gen = QORload_generation();

  // Another process maps the same names: not created, sees and changes the
  // same bytes.
  const pid_t pid = ::fork();
  if (pid == 0) {
    bool made = true;
    qor_status s = 0;
    QORmap_shared_records(&made, &s);
    const bool ok = s == QOR_S_SUCCESS && !made && QORprimary->cs_type == 18;
    QORsecondary->cs_type = 16;
    std::snprintf(QORactive_file, QOR_ACTIVE_FILE_SIZE, "/tmp/other.dgn");
    QORraise_load_generation();
    // _exit skips the destructor of key, which would unlink the names while the parent still tests
    // them, and the exit handlers inherited from the parent.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(QORsecondary->cs_type, 16);
  EXPECT_STREQ(QORactive_file, "/tmp/other.dgn");
  // The child raised the counter, so the parent sees it move only because it lies in shared
  // memory.
  EXPECT_EQ(QORload_generation(), gen + 1);
  QORcheck_load_generation(gen, &st);
  EXPECT_EQ(st, QOR_E_STALE_COPY);
  QORcheck_load_generation(gen + 1, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);

  QORrelease_definitions(&st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary, nullptr);
  EXPECT_EQ(QORsecondary, nullptr);
  EXPECT_EQ(QORp_to_s_dt, nullptr);
  EXPECT_EQ(QORunits, nullptr);
  EXPECT_EQ(QORactive_file, nullptr);
  // With nothing mapped the generation reads 0, and even the last valid number counts as stale.
  EXPECT_EQ(QORload_generation(), 0u);
  QORcheck_load_generation(gen + 1, &st);
  EXPECT_EQ(st, QOR_E_STALE_COPY);
}

TEST(SharedRecords, AnObjectOfAnotherSizeIsRefused) {
  struct Case {
    const char* source;
    const char* suffix;
    off_t size;
  };
  const Case cases[] = {
      {"another layout's primary", "-prim_cs", 4000},
      {"a units record of another size", "-uom_tables", 2657},
      {"never sized by its creator", "-p_to_s_dt", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // Made anew for each case, so its destructor removes the wrongly sized object before the next
    // one.
    scoped_key key(unique_key("size"));
    make_object("/QOR_" + key.key + c.suffix, c.size);
    bool created = true;
    qor_status st = 0;
    QORmap_shared_records(&created, &st);
    EXPECT_EQ(st, QOR_E_SHARED_SIZE);
    QORrelease_definitions(&st);
  }
}

TEST(SharedRecords, APidNamedSetIsMadeAfreshAndRemovedAtExit) {
  scoped_key restore("unused");
  ::unsetenv("TCBKEY");
  char base[QOR_SHARED_BASE_SIZE];
  qor_status st = 0;
  QORmake_shared_prefix(base, sizeof base, &st);
  const std::string prim = std::string("/") + base + "-prim_cs";
  ::shm_unlink(prim.c_str());
  // Under a TCBKEY a wrong size is refused; under a pid name the old object must be replaced.
  make_object(prim, 10);  // left by a dead process with this id
  bool created = false;
  QORmap_shared_records(&created, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_TRUE(created);
  QORprimary->cs_type = 3;  // the whole record is mapped
  QORprimary->fmt.dsply_hgt = 1;  // far into the record
  EXPECT_TRUE(object_exists(prim));
  // Unlinking takes away the names only; existing mappings stay valid.
  QORremove_private_records();
  for (const char* s : kSuffixes) EXPECT_FALSE(object_exists(std::string("/") + base + s)) << s;
  // The views stay usable until the process ends.
  EXPECT_EQ(QORprimary->cs_type, 3);
  // A second call finds no names left and must do no harm.
  QORremove_private_records();
  QORrelease_definitions(&st);
}

TEST(SharedRecords, AKeyThatCannotNameARecordMapsNothing) {
  scoped_key key("a/b");
  bool created = true;
  qor_status st = 0;
  QORmap_shared_records(&created, &st);
  EXPECT_EQ(st, QOR_E_TCBKEY_SLASH);
  EXPECT_FALSE(created);
  EXPECT_EQ(QORprimary, nullptr);
}

}  // namespace
