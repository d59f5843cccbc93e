/*  The host's element operations on a design file (see design_file.h); the
 *  write invariants are listed in design_io.h. Every system call goes
 *  through design_io() so tests can make it fail.
 *
 *  Divisions: the I/O table; descriptors and whole reads and writes; the
 *  walk; the scan and raw reads; the append; the rewrite beside the file;
 *  the VAX D-float of a double.
 */
#include "platform/host/design_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/host/design_io.h"
#include "platform/host/host.h"
#include "qor/dead_temp_files.h"

namespace qorhost {
namespace {

// ---- the I/O table -------------------------------------------------------

int sys_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr design_io_table kSystemIo = {
    sys_open, ::pread, ::pwrite, ::fdatasync, ::fsync, ::ftruncate, ::fstat, ::close, ::rename,
    ::unlink,
};

design_io_table g_io = kSystemIo;
std::atomic<unsigned> g_tmp_counter{0};

// A design file larger than this is not read whole (the rewrite and the
// append refuse it); positions reach only the first 32 MiB anyway.
constexpr std::uint64_t kWholeFileMax = 256u << 20;

}  // namespace

design_io_table& design_io() { return g_io; }
void design_io_reset() { g_io = kSystemIo; }

namespace {

// ---- descriptors and whole reads and writes --------------------------------

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) design_io().close(fd);
  }
  // Closes now and reports the outcome.
  bool close() {
    const int f = fd;
    fd = -1;
    return design_io().close(f) == 0;
  }
};

// Reads up to n bytes at `at`; the count read, or -1.
ssize_t read_at(int fd, void* buf, std::size_t n, std::uint64_t at) {
  std::size_t done = 0;
  auto* p = static_cast<unsigned char*>(buf);
  while (done < n) {
    const ssize_t r = design_io().pread(fd, p + done, n - done, static_cast<off_t>(at + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<ssize_t>(done);
}

bool write_at(int fd, const void* buf, std::size_t n, std::uint64_t at) {
  std::size_t done = 0;
  const auto* p = static_cast<const unsigned char*>(buf);
  while (done < n) {
    const ssize_t w = design_io().pwrite(fd, p + done, n - done, static_cast<off_t>(at + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// One durable in-place write: written, then synced.
bool write_synced(int fd, const void* buf, std::size_t n, std::uint64_t at) {
  return write_at(fd, buf, n, at) && design_io().fdatasync(fd) == 0;
}

bool file_size(int fd, std::uint64_t& size) {
  struct stat st;
  if (design_io().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool read_whole(int fd, std::uint64_t size, std::vector<unsigned char>& image) {
  if (size > kWholeFileMax) return false;
  image.resize(size);
  return read_at(fd, image.data(), image.size(), 0) == static_cast<ssize_t>(size);
}

std::uint16_t le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// ---- the walk ------------------------------------------------------------

enum class Kind { element, end_marker, end_of_file, damaged, io };

struct At {
  Kind kind = Kind::io;
  std::uint16_t w0 = 0, w1 = 0;
  std::uint64_t len = 0;  // bytes of the element
};

// What starts at `off` of a file of `size` bytes, read through `rd`.
template <class Read>
At element_at(const Read& rd, std::uint64_t size, std::uint64_t off) {
  At a;
  if (off >= size) {
    a.kind = Kind::end_of_file;
    return a;
  }
  unsigned char h[4] = {0, 0, 0, 0};
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(4, size - off));
  if (rd(h, want, off) != static_cast<ssize_t>(want)) return a;
  a.w0 = le16(h);
  if (want >= 2 && a.w0 == DESIGN_END_WORD) {
    a.kind = Kind::end_marker;
    return a;
  }
  if (want < 4) {
    a.kind = Kind::damaged;
    return a;
  }
  a.w1 = le16(h + 2);
  a.len = 2 * static_cast<std::uint64_t>(a.w1) + 4;
  a.kind = a.w1 == DESIGN_END_WORD || off + a.len > size ? Kind::damaged : Kind::element;
  return a;
}

struct Image {
  std::vector<unsigned char> bytes;
  ssize_t operator()(void* buf, std::size_t n, std::uint64_t at) const {
    if (at > bytes.size()) return 0;
    const std::size_t k = std::min<std::size_t>(n, bytes.size() - static_cast<std::size_t>(at));
    std::memcpy(buf, bytes.data() + at, k);
    return static_cast<ssize_t>(k);
  }
};

struct FileReader {
  int fd;
  ssize_t operator()(void* buf, std::size_t n, std::uint64_t at) const {
    return read_at(fd, buf, n, at);
  }
};

// The element of the design that holds byte `at`, with its offset; the end
// of the walk when none does.
template <class Read>
At element_holding(const Read& rd, std::uint64_t size, std::uint64_t at, std::uint64_t& start) {
  std::uint64_t off = 0;
  for (;;) {
    const At a = element_at(rd, size, off);
    if (a.kind != Kind::element) return a;
    if (at < off + a.len) {
      start = off;
      return a;
    }
    off += a.len;
  }
}

// Where the design ends (the end marker, the end of the file, or a damaged end).
template <class Read>
At design_end(const Read& rd, std::uint64_t size, std::uint64_t& end) {
  std::uint64_t off = 0;
  for (;;) {
    const At a = element_at(rd, size, off);
    if (a.kind != Kind::element) {
      end = off;
      return a;
    }
    off += a.len;
  }
}

std::int16_t open_read(const std::string& path, int& fd, std::uint64_t& size) {
  fd = design_io().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return HOST_ELEM_IO;
  if (!file_size(fd, size)) {
    design_io().close(fd);
    fd = -1;
    return HOST_ELEM_IO;
  }
  return HOST_ELEM_DONE;
}

// ---- the rewrite beside the file -------------------------------------------

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes the image as the new content of the file: a new file beside it,
// synced and closed, renamed over it, then the folder synced.
std::int16_t rewrite(const std::string& path, const std::vector<unsigned char>& image,
                     mode_t mode) {
  std::error_code ec;
  std::string target = path;
  if (std::filesystem::is_symlink(path, ec)) {
    const auto resolved = std::filesystem::canonical(path, ec);
    if (ec) return HOST_ELEM_IO;
    target = resolved.string();
  }
  design_io_table& io = design_io();
  // Invariant 5: the new files of killed rewrites of this file.
  const std::string folder = folder_of(target);
  qor_temp::remove_dead_temp_files(folder, target.substr(target.find_last_of('/') + 1) + ".tmp.",
                                   [&](const char* p) { io.unlink(p); });
  const std::string tmp = target + ".tmp." + std::to_string(::getpid()) + "." +
                          std::to_string(g_tmp_counter.fetch_add(1));
  Fd out(io.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777));
  if (out.fd < 0) return HOST_ELEM_IO;
  const bool written = write_at(out.fd, image.data(), image.size(), 0) && io.fsync(out.fd) == 0;
  const bool closed = out.close();
  if (!written || !closed || io.rename(tmp.c_str(), target.c_str()) != 0) {
    io.unlink(tmp.c_str());
    return HOST_ELEM_IO;
  }
  // The rename itself survives a crash once the folder is synced; the new
  // content is in place either way, so a failure here is not reported.
  const int dir = io.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir >= 0) {
    io.fsync(dir);
    io.close(dir);
  }
  return HOST_ELEM_DONE;
}

// Reads the whole file for a rewrite.
std::int16_t load_image(const std::string& path, Image& img, mode_t& mode) {
  Fd f(design_io().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0));
  if (f.fd < 0) return HOST_ELEM_IO;
  struct stat st;
  if (design_io().fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return HOST_ELEM_IO;
  mode = st.st_mode;
  if (!read_whole(f.fd, static_cast<std::uint64_t>(st.st_size), img.bytes)) return HOST_ELEM_IO;
  return HOST_ELEM_DONE;
}

}  // namespace

// ---- the scan and raw reads ------------------------------------------------

std::int16_t design_next_element(const std::string& path, std::uint64_t from,
                                 const std::uint16_t mask[4], void* buffer, std::size_t capacity,
                                 ElementFound& found) {
  int raw = -1;
  std::uint64_t size = 0;
  if (const std::int16_t st = open_read(path, raw, size); st != HOST_ELEM_DONE) return st;
  Fd f(raw);
  const FileReader rd{f.fd};
  for (std::uint64_t off = from;;) {
    const At a = element_at(rd, size, off);
    if (a.kind == Kind::io) return HOST_ELEM_IO;
    if (a.kind != Kind::element) return HOST_ELEM_END;
    const int type = (a.w0 >> 8) & 0x7f;
    const bool deleted = (a.w0 & 0x8000) != 0;
    if (!deleted && type >= 1 && type <= 64 &&
        (mask[(type - 1) / 16] & (1u << ((type - 1) % 16))) != 0) {
      if (off >= DESIGN_ADDRESSABLE) return HOST_ELEM_RANGE;
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(a.len, capacity));
      if (read_at(f.fd, buffer, n, off) != static_cast<ssize_t>(n)) return HOST_ELEM_IO;
      found.offset = off;
      found.w0 = a.w0;
      found.w1 = a.w1;
      found.copied = n;
      return HOST_ELEM_DONE;
    }
    off += a.len;
  }
}

std::int16_t design_element_starts(const std::string& path, std::uint64_t at) {
  int raw = -1;
  std::uint64_t size = 0;
  if (const std::int16_t st = open_read(path, raw, size); st != HOST_ELEM_DONE) return st;
  Fd f(raw);
  std::uint64_t start = 0;
  const At a = element_holding(FileReader{f.fd}, size, at, start);
  if (a.kind == Kind::io) return HOST_ELEM_IO;
  return a.kind == Kind::element && start == at ? HOST_ELEM_DONE : HOST_ELEM_NO_ELEMENT;
}

std::int16_t design_read_raw(const std::string& path, std::uint64_t at, std::size_t n,
                             void* buffer) {
  int raw = -1;
  std::uint64_t size = 0;
  if (const std::int16_t st = open_read(path, raw, size); st != HOST_ELEM_DONE) return st;
  Fd f(raw);
  if (at > size || n > size - at) return HOST_ELEM_NO_ELEMENT;
  return read_at(f.fd, buffer, n, at) == static_cast<ssize_t>(n) ? HOST_ELEM_DONE : HOST_ELEM_IO;
}

// ---- the append ------------------------------------------------------------

std::int16_t design_append(const std::string& path, const unsigned char* element, std::size_t n) {
  if (n < 4 || le16(element) == DESIGN_END_WORD || le16(element + 2) == DESIGN_END_WORD ||
      n != 2 * static_cast<std::size_t>(le16(element + 2)) + 4)
    return HOST_ELEM_BAD_LENGTH;
  design_io_table& io = design_io();
  Fd f(io.open(path.c_str(), O_RDWR | O_CLOEXEC, 0));
  std::uint64_t size = 0;
  if (f.fd < 0 || !file_size(f.fd, size)) return HOST_ELEM_IO;
  std::uint64_t end = 0;
  const At a = design_end(FileReader{f.fd}, size, end);
  if (a.kind == Kind::io) return HOST_ELEM_IO;
  if (a.kind == Kind::damaged) return HOST_ELEM_DAMAGED;
  if (end >= DESIGN_ADDRESSABLE) return HOST_ELEM_RANGE;
  const bool marker = a.kind == Kind::end_marker;

  // The bytes behind the old end that the append covers, to put back when
  // a step fails.
  std::vector<unsigned char> old(static_cast<std::size_t>(
      std::min<std::uint64_t>(size - end, n + 2)));
  if (read_at(f.fd, old.data(), old.size(), end) != static_cast<ssize_t>(old.size()))
    return HOST_ELEM_IO;

  static constexpr unsigned char kEnd[2] = {0xff, 0xff};
  // With a marker, the new one goes behind the element; without one, a
  // marker at the old end keeps the design ending there until the last step.
  const std::uint64_t new_end = marker ? end + n : end;
  bool first_word_written = false;
  const bool ok = write_synced(f.fd, kEnd, 2, new_end) &&
                  write_synced(f.fd, element + 2, n - 2, end + 2) &&
                  (first_word_written = write_at(f.fd, element, 2, end)) &&
                  io.fdatasync(f.fd) == 0;
  if (ok) return HOST_ELEM_DONE;
  // Put the old end back first, then what lay behind it.
  if (first_word_written) write_at(f.fd, kEnd, 2, end);
  if (!old.empty()) write_at(f.fd, old.data(), old.size(), end);
  if (end + n + 2 > size) io.ftruncate(f.fd, static_cast<off_t>(size));
  io.fdatasync(f.fd);
  return HOST_ELEM_IO;
}

// ---- replace and overwrite -------------------------------------------------

std::int16_t design_replace(const std::string& path, std::uint64_t at,
                            const unsigned char* element, std::size_t n) {
  if (n < 4 || le16(element) == DESIGN_END_WORD ||
      n != 2 * static_cast<std::size_t>(le16(element + 2)) + 4)
    return HOST_ELEM_BAD_LENGTH;
  Image img;
  mode_t mode = 0;
  if (const std::int16_t st = load_image(path, img, mode); st != HOST_ELEM_DONE) return st;
  std::uint64_t start = 0;
  const At a = element_holding(img, img.bytes.size(), at, start);
  if (a.kind != Kind::element || start != at) return HOST_ELEM_NO_ELEMENT;
  if (a.len != n) return HOST_ELEM_BAD_LENGTH;
  std::memcpy(img.bytes.data() + at, element, n);
  return rewrite(path, img.bytes, mode);
}

std::int16_t design_overwrite(const std::string& path, std::uint64_t at,
                              const unsigned char* bytes, std::size_t n) {
  if (n == 0) return HOST_ELEM_BAD_LENGTH;
  Image img;
  mode_t mode = 0;
  if (const std::int16_t st = load_image(path, img, mode); st != HOST_ELEM_DONE) return st;
  std::uint64_t start = 0;
  const At a = element_holding(img, img.bytes.size(), at, start);
  if (a.kind != Kind::element || n > start + a.len - at) return HOST_ELEM_NO_ELEMENT;
  // The element's own two words: its length stays, it never becomes the end.
  unsigned char head[4];
  std::memcpy(head, img.bytes.data() + start, 4);
  for (std::size_t i = 0; i < n; ++i)
    if (at + i < start + 4) head[at + i - start] = bytes[i];
  if (le16(head) == DESIGN_END_WORD || le16(head + 2) != a.w1) return HOST_ELEM_BAD_LENGTH;

  if (n == 2 && at % 2 == 0) {
    // One word (the deleted bit): a write that cannot tear, in place. When
    // it does not reach the disk the old word goes back.
    Fd f(design_io().open(path.c_str(), O_WRONLY | O_CLOEXEC, 0));
    if (f.fd < 0) return HOST_ELEM_IO;
    bool written = false;
    if ((written = write_at(f.fd, bytes, 2, at)) && design_io().fdatasync(f.fd) == 0)
      return HOST_ELEM_DONE;
    if (written && write_at(f.fd, img.bytes.data() + at, 2, at)) design_io().fdatasync(f.fd);
    return HOST_ELEM_IO;
  }
  std::memcpy(img.bytes.data() + at, bytes, n);
  return rewrite(path, img.bytes, mode);
}

// ---- the VAX D-float of a double ---------------------------------------------

bool double_to_vax_d(double v, unsigned char* b) {
  std::memset(b, 0, 8);
  if (!std::isfinite(v)) return false;
  if (v == 0.0) return true;
  int x = 0;
  const double m = std::frexp(std::fabs(v), &x);  // |v| = m 2^x, m in [0.5, 1)
  const int e = x + 128;                          // D-float: 0.1f x 2^(e-128)
  if (e < 1 || e > 255) return false;
  // m 2^56 is a whole number in [2^55, 2^56): the hidden bit and 55 fraction bits.
  const auto frac = static_cast<std::uint64_t>(std::ldexp(m, 56)) & ((std::uint64_t{1} << 55) - 1);
  const std::uint16_t w[4] = {
      static_cast<std::uint16_t>((v < 0 ? 0x8000u : 0u) | (static_cast<unsigned>(e) << 7) |
                                 static_cast<unsigned>((frac >> 48) & 0x7f)),
      static_cast<std::uint16_t>((frac >> 32) & 0xffff),
      static_cast<std::uint16_t>((frac >> 16) & 0xffff),
      static_cast<std::uint16_t>(frac & 0xffff),
  };
  for (int i = 0; i < 4; ++i) {
    b[2 * i] = static_cast<unsigned char>(w[i] & 0xff);
    b[2 * i + 1] = static_cast<unsigned char>(w[i] >> 8);
  }
  return true;
}

}  // namespace qorhost
