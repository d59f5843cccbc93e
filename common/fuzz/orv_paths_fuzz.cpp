// Fuzz target: path normalisation with variable expansion, and the file-name
// checks on what it gives.
//
// Input: a type byte, a buffer-size byte, three variable values (QF0, QF1,
// QF2, each up to a newline; empty: unset), then the path.
// Contracts: a refused path leaves the caller's buffer as it was; an accepted
// one fits the buffer, holds at most 128 characters and no run of
// separators, and for the types that translate no backslash outside a
// reference that stayed as written; the checks answer 0 or 1 with a status
// that says the same.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/orv.h"
#include "fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const int type = static_cast<int>(in.take<std::uint8_t>() % 8);
  const std::size_t room = 1 + in.take<std::uint8_t>() % 200;
  const char* names[] = {"QF0", "QF1", "QF2"};
  for (const char* name : names) {
    const std::string value = in.take_until('\n');
    if (value.empty() || value.find('\0') != std::string::npos)
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  }
  const std::string path = in.rest();

  char out[256];
  std::memset(out, '#', sizeof out);
  qor_status st = 0;
  char* r = ORVnormalize_path(type, path.c_str(), out, room, &st);
  if (r == nullptr) {
    QOR_FUZZ_REQUIRE(!qor_ok(st), "refused with status 0x%x", unsigned(st));
    for (std::size_t i = 0; i < sizeof out; ++i)
      QOR_FUZZ_REQUIRE(out[i] == '#', "refused path wrote byte %zu", i);
  } else {
    QOR_FUZZ_REQUIRE(r == out && st == ORV_S_SUCCESS, "status 0x%x", unsigned(st));
    const std::size_t n = strnlen(out, room);
    QOR_FUZZ_REQUIRE(n < room, "result does not fit its %zu bytes", room);
    QOR_FUZZ_REQUIRE(std::mbstowcs(nullptr, out, 0) <= ORV_PATH_MAX, "over 128 characters: %s", out);
    const bool translates = type == 0 || type == 1 || type == 2 || type == 4 || type == 5;
    QOR_FUZZ_REQUIRE(std::strstr(out, "//") == nullptr, "a run of separators: %s", out);
    if (translates && std::strpbrk(out, "$%") == nullptr)
      QOR_FUZZ_REQUIRE(std::strchr(out, '\\') == nullptr, "a backslash left: %s", out);
    qor_status st2 = 0;
    const int ok = ORVcheck_file_name(out, &st2);
    QOR_FUZZ_REQUIRE(ok == 0 || ok == 1, "check answered %d", ok);
    QOR_FUZZ_REQUIRE(ok == qor_ok(st2), "check %d with status 0x%x", ok, unsigned(st2));
  }
  ORVcheck_name_length(path.c_str(), "FAT", 12, &st);
  ORVclear_msg_stack();
  return 0;
}
