// Fuzz target: the message-file loader and the formatting of its texts.
//
// Input: the file text.
// Contracts: a refused file loads none of its codes and says why; from a
// loaded file every code's text, formatted with any argument list, fits
// MSGFILE_TEXT_MAX bytes (or the call refuses the arguments); closing the
// file removes its codes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "platform/msgfile/msgfile.h"

namespace {

// The codes the lines of the text name (as the format writes them), at most 32.
std::vector<std::uint32_t> codes_of(const std::string& text) {
  std::vector<std::uint32_t> codes;
  std::size_t at = 0;
  while (at < text.size() && codes.size() < 32) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.size() > 2 && line[0] == '0' && (line[1] == 'x' || line[1] == 'X')) {
      char* stop = nullptr;
      const unsigned long v = std::strtoul(line.c_str() + 2, &stop, 16);
      if (stop != line.c_str() + 2) codes.push_back(static_cast<std::uint32_t>(v));
    }
    at = end + 1;
  }
  return codes;
}

constexpr std::size_t kGuard = 64;

void check_bounded(const std::vector<char>& buf, const char* what, std::uint32_t code) {
  QOR_FUZZ_REQUIRE(std::memchr(buf.data(), 0, MSGFILE_TEXT_MAX) != nullptr,
                   "%s of 0x%x not terminated within %zu bytes", what, unsigned(code), MSGFILE_TEXT_MAX);
  for (std::size_t i = MSGFILE_TEXT_MAX; i < buf.size(); ++i)
    QOR_FUZZ_REQUIRE(buf[i] == 'Z', "%s of 0x%x wrote past %zu bytes", what, unsigned(code),
                     MSGFILE_TEXT_MAX);
}

void format_all(std::uint32_t code) {
  std::vector<char> buf(MSGFILE_TEXT_MAX + kGuard, 'Z');
  const char* raw = nullptr;
  int len = -1;
  if (msgfile_get_raw_text(&raw, &len, code) & 1)
    QOR_FUZZ_REQUIRE(raw != nullptr && len >= 0 && std::strlen(raw) == std::size_t(len),
                     "raw text of 0x%x", unsigned(code));
  const char* long_text =
      "a long argument text that is longer than any message buffer of the library: "
      "0123456789012345678901234567890123456789012345678901234567890123456789012345678901"
      "0123456789012345678901234567890123456789012345678901234567890123456789012345678901";
  int r = msgfile_get_text(buf.data(), code, "%s%s%s%s", "x", long_text, static_cast<const char*>(nullptr), "");
  if (r == MSGFILE_LOADED) check_bounded(buf, "text (strings)", code);
  std::fill(buf.begin(), buf.end(), 'Z');
  r = msgfile_get_text(buf.data(), code, "%d%d%d%d", -2147483647 - 1, 0, 7, 2147483647);
  if (r == MSGFILE_LOADED) check_bounded(buf, "text (ints)", code);
  std::fill(buf.begin(), buf.end(), 'Z');
  r = msgfile_get_text(buf.data(), code, "%f%f%f", 1e308, -1e-300, 0.5);
  if (r == MSGFILE_LOADED) check_bounded(buf, "text (doubles)", code);
  std::fill(buf.begin(), buf.end(), 'Z');
  r = msgfile_get_text(buf.data(), code, "%s%d%f%c%x", "s", 12, 3.25, 'c', 255u);
  if (r == MSGFILE_LOADED) check_bounded(buf, "text (mixed)", code);
  std::fill(buf.begin(), buf.end(), 'Z');
  r = msgfile_get_text(buf.data(), code, "");
  if (r == MSGFILE_LOADED) check_bounded(buf, "text (no arguments)", code);
  std::fill(buf.begin(), buf.end(), 'Z');
  if (msgfile_check_code(buf.data(), code, 0, 0, 0, 0) & 1) check_bounded(buf, "identification", code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = qor_fuzz_write("fuzz.msg", data, size);
  const std::vector<std::uint32_t> codes = codes_of(text);
  const int r = msgfile_open(path.c_str(), 0);
  if (r != MSGFILE_LOADED) {
    QOR_FUZZ_REQUIRE(r == MSGFILE_MALFORMED, "open answered %d", r);
    QOR_FUZZ_REQUIRE(msgfile_last_error() != nullptr && *msgfile_last_error() != '\0', "no reason");
    for (std::uint32_t c : codes) {
      const char* raw = nullptr;
      int len = 0;
      QOR_FUZZ_REQUIRE(!(msgfile_get_raw_text(&raw, &len, c) & 1),
                       "code 0x%x of a refused file has a text", unsigned(c));
    }
    return 0;
  }
  for (std::uint32_t c : codes) format_all(c);
  QOR_FUZZ_REQUIRE(msgfile_close(path.c_str()) == 1, "close of a loaded file");
  for (std::uint32_t c : codes) {
    const char* raw = nullptr;
    int len = 0;
    QOR_FUZZ_REQUIRE(!(msgfile_get_raw_text(&raw, &len, c) & 1), "code 0x%x kept after close",
                     unsigned(c));
  }
  return 0;
}
