/*  The live records in named POSIX shared memory (invariants in
 *  shared_records.h).
 *
 *  Source: the program's own storage layer; named file mappings backed by
 *  the paging file become POSIX shared-memory objects.
 *  Deviations: objects are created exclusively and sized by their creator
 *  only; an opener waits for the full size and refuses another; pid-named
 *  sets are made afresh when found and removed at exit; an empty TCBKEY is
 *  unset, and one longer than 35 characters or holding '/' is refused; a
 *  sixth record carries the load generation.
 */
#include "storage/shared_records.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "model/live_records.h"
#include "services/services.h"
#include "storage/active_file.h"

namespace {

struct Record {
  const char* suffix;
  std::size_t size;
  void** word;
};

std::uint64_t* g_gen = nullptr;

// The table of the records, in the order they are made.
Record* records() {
  static Record r[] = {
      {"-prim_cs", sizeof(cs_rec), reinterpret_cast<void**>(&QORprimary)},
      {"-sec_cs", sizeof(cs_rec), reinterpret_cast<void**>(&QORsecondary)},
      {"-p_to_s_dt", sizeof(dt_rec), reinterpret_cast<void**>(&QORp_to_s_dt)},
      {"-uom_tables", sizeof(uom_rec), reinterpret_cast<void**>(&QORunits)},
      {"-active_file", QOR_ACTIVE_FILE_SIZE, reinterpret_cast<void**>(&QORactive_file)},
      {"-load_gen", sizeof(std::uint64_t), reinterpret_cast<void**>(&g_gen)},
  };
  return r;
}
constexpr std::size_t kRecords = 6;
static_assert(sizeof(cs_rec) == 4512 && sizeof(dt_rec) == 2184 && sizeof(uom_rec) == 2656,
              "the shared records' sizes bind");

// How long an opener waits for the creator to size an object.
constexpr int kSizeWaitMs = 2000;

// The names this process made for its own pid-named set ("" for a TCBKEY set).
char g_private_base[QOR_SHARED_BASE_SIZE] = "";

void name_of(char* out, const char* base, const char* suffix) {
  std::snprintf(out, QOR_SHARED_NAME_MAX + 2, "/%s%s", base, suffix);
}

// Waits until the object has a size other than 0; its size, or -1.
long long wait_for_size(int fd) {
  for (int ms = 0;; ++ms) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    if (st.st_size != 0 || ms >= kSizeWaitMs) return static_cast<long long>(st.st_size);
    const timespec pause{0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
}

// Creates or opens one object and maps it. made: this process created it.
qor_status map_one(const char* name, std::size_t size, bool pid_named, void** view, bool* made) {
  *made = false;
  int fd = ::shm_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST && pid_named) {
    // A leftover of a dead process with this id: nobody else uses the name.
    ::shm_unlink(name);
    fd = ::shm_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (fd >= 0) {
    *made = true;
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
      ::close(fd);
      ::shm_unlink(name);
      return QOR_E_SHARED_MAP;
    }
  } else {
    if (errno != EEXIST) return QOR_E_SHARED_MAP;
    fd = ::shm_open(name, O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return QOR_E_SHARED_MAP;
    if (wait_for_size(fd) != static_cast<long long>(size)) {
      ::close(fd);
      return QOR_E_SHARED_SIZE;
    }
  }
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) return QOR_E_SHARED_MAP;
  *view = p;
  return QOR_S_SUCCESS;
}

}  // namespace

void QORmake_shared_prefix(char* buffer, std::size_t size, qor_status* status) {
  if (buffer == nullptr || size < QOR_SHARED_BASE_SIZE) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  buffer[0] = '\0';
  // An empty value counts as unset; one too long for the reader's buffer is
  // too long for a name as well.
  char key[QOR_ENV_MAX];
  qor_status env = QOR_S_SUCCESS;
  QORget_env_var("TCBKEY", key, sizeof key, &env);
  if (!qor_ok(env)) {
    const char* raw = std::getenv("TCBKEY");
    if (raw != nullptr && *raw != '\0') {
      *status = QOR_E_TCBKEY_LONG;
      return;
    }
    std::snprintf(buffer, size, "QOR_%08x", static_cast<unsigned>(::getpid()));
    *status = QOR_S_SUCCESS;
    return;
  }
  if (std::strlen(key) > QOR_TCBKEY_MAX) {
    *status = QOR_E_TCBKEY_LONG;
    return;
  }
  if (std::strchr(key, '/') != nullptr) {
    *status = QOR_E_TCBKEY_SLASH;
    return;
  }
  std::snprintf(buffer, size, "QOR_%s", key);
  *status = QOR_S_SUCCESS;
}

void QORmap_shared_records(bool* created, qor_status* status) {
  *created = false;
  char base[QOR_SHARED_BASE_SIZE];
  QORmake_shared_prefix(base, sizeof base, status);
  if (!qor_ok(*status)) return;
  const char* key = std::getenv("TCBKEY");
  const bool pid_named = key == nullptr || *key == '\0';
  if (pid_named) {
    std::memcpy(g_private_base, base, sizeof base);
    // Paths that end the process through exit() remove the names too.
    static const bool registered = std::atexit(QORremove_private_records) == 0;
    (void)registered;
  }
  for (std::size_t i = 0; i < kRecords; ++i) {
    Record& r = records()[i];
    char name[QOR_SHARED_NAME_MAX + 2];
    name_of(name, base, r.suffix);
    bool made = false;
    void* view = nullptr;
    *status = map_one(name, r.size, pid_named, &view, &made);
    if (!qor_ok(*status)) return;
    *r.word = view;
    if (i == 0) *created = made;
  }
  *status = QOR_S_SUCCESS;
}

void QORrelease_definitions(qor_status* status) {
  for (std::size_t i = 0; i < kRecords; ++i) *records()[i].word = nullptr;
  *status = QOR_S_SUCCESS;
}

void QORremove_private_records() {
  if (g_private_base[0] == '\0') return;
  for (std::size_t i = 0; i < kRecords; ++i) {
    char name[QOR_SHARED_NAME_MAX + 2];
    name_of(name, g_private_base, records()[i].suffix);
    ::shm_unlink(name);
  }
  g_private_base[0] = '\0';
}

std::uint64_t QORload_generation() {
  if (g_gen == nullptr) return 0;
  return std::atomic_ref<std::uint64_t>(*g_gen).load();
}

void QORcheck_load_generation(std::uint64_t gen, qor_status* status) {
  *status = g_gen != nullptr && QORload_generation() == gen ? QOR_S_SUCCESS : QOR_E_STALE_COPY;
}

void QORraise_load_generation() {
  if (g_gen != nullptr) std::atomic_ref<std::uint64_t>(*g_gen).fetch_add(1);
}
