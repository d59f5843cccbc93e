/*  Parameter-file I/O: whole-file load and the atomic save whose invariants
 *  are listed in pf_io.h. Every system call goes through PFio() so tests can
 *  make it fail.
 */
#include "platform/pf/pf_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/pf/pf.h"
#include "platform/pf/pf_doc.h"
#include "qor/dead_temp_files.h"

namespace {

int sys_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr pf_io_table kSystemIo = {
    sys_open, ::read, ::write, ::fstat, ::stat, ::fsync, ::close, ::rename, ::unlink, ::access,
    nullptr,
};

pf_io_table g_io = kSystemIo;
std::atomic<unsigned> g_tmp_counter{0};

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = PFio().write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file-name part of a path.
std::string name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

pf_io_table& PFio() { return g_io; }
void PFio_reset() { g_io = kSystemIo; }

qor_status PFload_doc(const char* path, pf_doc& doc, bool* missing, std::string* diag) {
  if (missing) *missing = false;
  doc = pf_doc{};
  if (!path || !*path) return PF_E_BAD_ARGUMENT;
  pf_io_table& io = PFio();
  int fd = io.open(path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) {
      // Missing file: tell the caller only when its folder exists, so a
      // later save has somewhere to go.
      struct stat st;
      std::string dir = folder_of(path);
      if (missing && io.stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) *missing = true;
    }
    if (diag) *diag = "cannot open";
    return PF_E_OPEN_FAILED;
  }
  struct stat st;
  if (io.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) > PF_MAX_FILE_BYTES) {
    io.close(fd);
    if (diag) *diag = "not a regular file of a readable size";
    return PF_E_OPEN_FAILED;
  }
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = io.read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text.size() + static_cast<std::size_t>(n) > PF_MAX_FILE_BYTES) {
      io.close(fd);
      if (diag) *diag = "read failed";
      return PF_E_OPEN_FAILED;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  io.close(fd);
  return PFparse_doc(text, doc, diag);
}

qor_status PFsave_doc(const char* path, const pf_doc& doc) {
  if (!path || !*path) return PF_E_BAD_ARGUMENT;
  pf_io_table& io = PFio();
  std::string text;
  try {
    text = PFformat_doc(doc);
  } catch (const std::bad_alloc&) {
    return PF_E_NO_MEMORY;
  }
  // A symbolic link is followed, so the link stays and its file is replaced.
  std::string target = path;
  if (char* real = ::realpath(path, nullptr)) {
    target = real;
    std::free(real);
  }
  // Invariant 6: the new files of killed saves of this file.
  qor_temp::remove_dead_temp_files(folder_of(target), name_of(target) + ".tmp.",
                                   [&](const char* p) { io.unlink(p); });
  const std::string tmp = target + ".tmp." + std::to_string(::getpid()) + "." +
                          std::to_string(g_tmp_counter.fetch_add(1));
  // The new file takes the old one's permissions; a new file gets 0666 less
  // the umask, as any file the user creates.
  mode_t mode = 0666;
  struct stat old;
  if (io.stat(target.c_str(), &old) == 0) mode = old.st_mode & 07777;
  int fd = io.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return PF_E_COMMIT;
  bool ok = write_all(fd, text) && io.fsync(fd) == 0;
  if (io.close(fd) != 0) ok = false;
  if (!ok || io.rename(tmp.c_str(), target.c_str()) != 0) {
    io.unlink(tmp.c_str());
    return PF_E_COMMIT;
  }
  const std::string dir = folder_of(target);
  int dfd = io.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dfd >= 0) {
    io.fsync(dfd);  // best effort: the new file is already in place
    io.close(dfd);
  }
  return PF_S_SUCCESS;
}
