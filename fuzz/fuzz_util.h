/*  Helpers of the fuzz targets (docs/FUZZING.md).
 *
 *  - QOR_FUZZ_REQUIRE(cond, ...): a contract of the code under test; when it
 *    does not hold the target prints the message and aborts, which libFuzzer
 *    reports as a crash and the replay build as a failed test (a property
 *    test may record it instead: qor_fuzz_on_fail()).
 *  - qor_fuzz_input: takes typed values off the front of the input and the
 *    rest as bytes or text, so one input drives a whole call sequence.
 *    Taking past the end yields zeros and empty texts, never an error.
 *  - qor_fuzz_dir(): a private folder of this process for parsers that read
 *    files; qor_fuzz_write() puts an input there under a name.
 *  - qor_fuzz_finite_or_failed(): the contract of every point routine: each
 *    result is finite with a success or warning status, or the call failed.
 */
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "qor/point_rec.h"
#include "qor/status.h"

// What a broken contract does: by default print the message and abort (a
// crash to libFuzzer). A test that drives the same checks (a property test)
// installs its own handler, which records the message and returns.
using qor_fuzz_fail_fn = void (*)(const char* message);
inline void qor_fuzz_abort(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}
inline qor_fuzz_fail_fn& qor_fuzz_on_fail() {
  static qor_fuzz_fail_fn f = qor_fuzz_abort;
  return f;
}

#define QOR_FUZZ_REQUIRE(cond, ...)                                                          \
  do {                                                                                       \
    if (!(cond)) {                                                                           \
      char qor_fuzz_head_[256], qor_fuzz_what_[768];                                         \
      std::snprintf(qor_fuzz_head_, sizeof qor_fuzz_head_, "contract broken at %s:%d: %s", \
                    __FILE__, __LINE__, #cond);                                              \
      std::snprintf(qor_fuzz_what_, sizeof qor_fuzz_what_, __VA_ARGS__);                     \
      std::string qor_fuzz_msg_ = std::string(qor_fuzz_head_) + "\n  " + qor_fuzz_what_;     \
      qor_fuzz_on_fail()(qor_fuzz_msg_.c_str());                                            \
    }                                                                                        \
  } while (0)

class qor_fuzz_input {
 public:
  qor_fuzz_input(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}

  std::size_t left() const { return n_; }

  template <typename T>
  T take() {
    T v{};
    const std::size_t k = n_ < sizeof v ? n_ : sizeof v;
    if (k > 0) std::memcpy(&v, p_, k);
    p_ += k;
    n_ -= k;
    return v;
  }
  // A whole number in [lo, hi].
  long take_in(long lo, long hi) {
    const std::uint32_t v = take<std::uint32_t>();
    const unsigned long span = static_cast<unsigned long>(hi - lo) + 1;
    return lo + static_cast<long>(v % span);
  }
  bool take_bool() { return (take<std::uint8_t>() & 1) != 0; }
  // A double from a selector byte: most often an ordinary value in
  // [-scale, scale], sometimes a hostile one (huge, tiny, NaN, infinity, a
  // pole, raw bits).
  double take_double(double scale) {
    const std::uint8_t sel = take<std::uint8_t>();
    const std::uint32_t u = take<std::uint32_t>();
    const double unit = (static_cast<double>(u) / 4294967295.0) * 2.0 - 1.0;  // [-1, 1]
    switch (sel % 16) {
      case 0: return take<double>();  // raw bits: NaN, infinities, subnormals
      case 1: return unit * 1e308;
      case 2: return unit * 1e-300;
      case 3: return 0.0;
      case 4: return (sel & 16) ? 1.5707963267948966 : -1.5707963267948966;
      case 5: return unit * 1.5707963267948966 + ((sel & 16) ? 1e-10 : -1e-10);
      case 6: return unit * 1e12;
      case 7: return std::nan("");
      default: return unit * scale;
    }
  }
  // At most max bytes as text (NULs kept as they came).
  std::string take_text(std::size_t max) {
    const std::size_t k = n_ < max ? n_ : max;
    std::string s(reinterpret_cast<const char*>(p_), k);
    p_ += k;
    n_ -= k;
    return s;
  }
  // The text up to the next byte `sep` (consumed) or the end.
  std::string take_until(char sep) {
    const void* at = n_ > 0 ? std::memchr(p_, sep, n_) : nullptr;
    const std::size_t k = at ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - p_) : n_;
    std::string s(reinterpret_cast<const char*>(p_), k);
    p_ += k;
    n_ -= k;
    if (at) {
      ++p_;
      --n_;
    }
    return s;
  }
  std::string rest() { return take_text(n_); }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
};

// A NUL-terminated copy of text cut to fit a buffer of `size` bytes.
inline void qor_fuzz_copy(char* dst, std::size_t size, std::string_view text) {
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(dst, text.data(), n);
  dst[n] = '\0';
}

// A folder of this process, removed when it ends.
inline const std::string& qor_fuzz_dir() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string t = std::string(base && *base ? base : "/tmp") + "/qor-fuzz-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
      std::perror("qor_fuzz_dir: mkdtemp");
      std::abort();
    }
    static std::string made(buf.data());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return made;
  }();
  return dir;
}

// Writes bytes to <qor_fuzz_dir()>/<name> (sub-folders created) and returns the path.
inline std::string qor_fuzz_write(const std::string& name, const void* data, std::size_t size) {
  const std::filesystem::path path = std::filesystem::path(qor_fuzz_dir()) / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::fprintf(stderr, "qor_fuzz_write: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path.string();
}

// Empties a sub-folder of qor_fuzz_dir() and returns its path with a final '/'.
inline std::string qor_fuzz_fresh_folder(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(qor_fuzz_dir()) / name;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  std::filesystem::create_directories(path, ec);
  return path.string() + "/";
}

inline bool qor_fuzz_point_finite(const point_rec& p, bool with_z) {
  return std::isfinite(p.x) && std::isfinite(p.y) && (!with_z || std::isfinite(p.z));
}

// The contract of a point routine's result: a success (or warning) gives
// finite coordinates for every point; a failed point carries HUGE_VAL (or
// is otherwise not finite) only with a failure status.
inline void qor_fuzz_finite_or_failed(const char* what, qor_status status, std::int32_t count,
                                      const point_rec* out, bool with_z) {
  if (!qor_ok(status)) return;
  for (std::int32_t i = 0; i < count; ++i)
    QOR_FUZZ_REQUIRE(qor_fuzz_point_finite(out[i], with_z),
                     "%s: status 0x%x with point %d = (%.17g, %.17g, %.17g)", what,
                     static_cast<unsigned>(status), int(i), out[i].x, out[i].y, out[i].z);
}
