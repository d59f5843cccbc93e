// Fuzz target: the host's element operations on arbitrary design-file bytes:
// the scan by type, the append of an element, and the deleted bit.
//
// Input: a selector byte, a type byte, then the bytes of the file.
// Contracts: the scan stays inside the file, reports only live elements of
// the mask at element boundaries in increasing order, and copies at most
// the buffer; an append either leaves the file byte for byte as it was (and
// answers a failure) or adds the element at the old end of the design with
// an end marker behind it where there was one, everything before it and
// behind the new marker unchanged; a one-word write changes that word only.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "platform/host/design_file.h"
#include "platform/host/host.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::uint16_t le16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor_fuzz_input in(data, size);
  const std::uint8_t sel = in.take<std::uint8_t>();
  const int type = in.take<std::uint8_t>() % 66;
  const std::string text = in.rest();
  const std::string path = qor_fuzz_write("design.dgn", text.data(), text.size());
  const Bytes before(text.begin(), text.end());

  std::uint16_t mask[4] = {0, 0, 0, 0};
  if (type >= 1 && type <= 64) mask[(type - 1) / 16] = static_cast<std::uint16_t>(1u << ((type - 1) % 16));
  std::uint64_t from = 0, last = 0;
  bool any = false;
  for (int k = 0; k < 4096; ++k) {
    unsigned char buf[64];
    qorhost::ElementFound f;
    const std::int16_t st = qorhost::design_next_element(path, from, mask, buf, sizeof buf, f);
    if (st != HOST_ELEM_DONE) break;
    const std::uint64_t len = 2 * static_cast<std::uint64_t>(f.w1) + 4;
    QOR_FUZZ_REQUIRE(f.offset + len <= before.size(), "element at %llu runs past the file",
                     static_cast<unsigned long long>(f.offset));
    QOR_FUZZ_REQUIRE(!any || f.offset > last, "scan went back");
    QOR_FUZZ_REQUIRE(((f.w0 >> 8) & 0x7f) == type && (f.w0 & 0x8000) == 0, "wrong element");
    QOR_FUZZ_REQUIRE(f.copied <= sizeof buf && std::memcmp(buf, before.data() + f.offset, f.copied) == 0,
                     "copy differs");
    any = true;
    last = f.offset;
    from = f.offset + len;
  }

  if (sel & 1) {
    // The deleted bit of the first element found.
    if (!any) return 0;
    const unsigned char word[2] = {before[last], static_cast<unsigned char>(before[last + 1] | 0x80)};
    const std::int16_t st = qorhost::design_overwrite(path, last, word, 2);
    const Bytes after = read_all(path);
    Bytes want = before;
    if (st == HOST_ELEM_DONE) want[last + 1] = word[1];
    QOR_FUZZ_REQUIRE(after == want, "one-word write (status %d) changed other bytes", st);
    return 0;
  }
  const std::uint16_t words = static_cast<std::uint16_t>(sel >> 1);
  Bytes e(2 * static_cast<std::size_t>(words) + 4, 0x5a);
  e[0] = 0;
  e[1] = 0x38;
  e[2] = static_cast<unsigned char>(words);
  e[3] = 0;
  const std::int16_t st = qorhost::design_append(path, e.data(), e.size());
  const Bytes after = read_all(path);
  if (st != HOST_ELEM_DONE) {
    QOR_FUZZ_REQUIRE(after == before, "failed append (status %d) changed the file", st);
    return 0;
  }
  // Where the design ended: walk as a reader does.
  std::size_t end = 0;
  while (end + 2 <= before.size() && le16(before, end) != 0xFFFF) {
    QOR_FUZZ_REQUIRE(end + 4 <= before.size(), "append behind a damaged end");
    end += 2 * static_cast<std::size_t>(le16(before, end + 2)) + 4;
  }
  const bool marker = end < before.size();
  QOR_FUZZ_REQUIRE(std::equal(before.begin(), before.begin() + static_cast<long>(end), after.begin()),
                   "bytes before the end changed");
  QOR_FUZZ_REQUIRE(after.size() >= end + e.size() &&
                       std::equal(e.begin(), e.end(), after.begin() + static_cast<long>(end)),
                   "element not at the end");
  if (marker) {
    QOR_FUZZ_REQUIRE(le16(after, end + e.size()) == 0xFFFF, "no marker behind the element");
    for (std::size_t i = end + e.size() + 2; i < before.size(); ++i)
      QOR_FUZZ_REQUIRE(after[i] == before[i], "byte %zu behind the marker changed", i);
  } else {
    QOR_FUZZ_REQUIRE(after.size() == end + e.size(), "file of %zu bytes", after.size());
  }
  return 0;
}
