// Fuzz target: the direct scan for the first and second live type-56
// element on arbitrary design-file bytes.
//
// Input: the bytes of the file.
// Contracts: a found element is a live type-56 element that lies whole in
// the file, at an element boundary of the walk, and the destination holds
// exactly its own bytes (at most 1536) with zeros behind; the second one
// lies behind the first; a refusal leaves the destination all zero.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "storage/elem_scan.h"

namespace {

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The offset of the n-th (0 or 1) live type-56 element, by the test's own walk; -1 if none.
long nth(const std::uint8_t* d, std::size_t n, int which) {
  std::size_t off = 0;
  int seen = 0;
  while (off + 4 <= n && le16(d + off) != 0xFFFF && le16(d + off + 2) != 0xFFFF) {
    const std::size_t len = 2 * static_cast<std::size_t>(le16(d + off + 2)) + 4;
    if (off + len > n) break;
    if ((le16(d + off) & 0x8000) == 0 && ((le16(d + off) >> 8) & 0x7f) == 56 && seen++ == which)
      return static_cast<long>(off);
    off += len;
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qor_fuzz_write("scan.dgn", data, size);
  for (int mode = 0; mode < 2; ++mode) {
    unsigned char dest[CS_ELEM_SIZE];
    std::memset(dest, 0xAA, sizeof dest);
    qor_status st = 0;
    QORfind_cs_elem(path.c_str(), static_cast<std::int16_t>(mode), dest, &st);
    const long at = nth(data, size, mode);
    if (!qor_ok(st)) {
      QOR_FUZZ_REQUIRE(st == QOR_E_NO_CS_ELEM && at < 0, "status 0x%x, walk found %ld",
                       unsigned(st), at);
      for (unsigned char c : dest) QOR_FUZZ_REQUIRE(c == 0, "refusal left bytes");
      continue;
    }
    QOR_FUZZ_REQUIRE(at >= 0, "found an element the walk does not see");
    const std::size_t len = 2 * static_cast<std::size_t>(le16(data + at + 2)) + 4;
    const std::size_t own = len < CS_ELEM_SIZE ? len : CS_ELEM_SIZE;
    QOR_FUZZ_REQUIRE(std::memcmp(dest, data + at, own) == 0, "not the element's bytes");
    for (std::size_t i = own; i < CS_ELEM_SIZE; ++i) QOR_FUZZ_REQUIRE(dest[i] == 0, "byte %zu", i);
  }
  return 0;
}
