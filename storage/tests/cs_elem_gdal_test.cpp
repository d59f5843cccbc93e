// Every element the writer makes, put into a design file, is read by an
// independent design-file reader (GDAL's ogrinfo) without an error, and the
// file's probe line is still read behind it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/tests/test_units.h"
#include "storage/cs_elem.h"
#include "storage/tests/dgn_fixtures.h"

namespace {

// Byte offset of the end of the design: the 0xFFFF word, or the end of the file.
std::size_t design_end(const std::vector<unsigned char>& f) {
  std::size_t at = 0;
  while (at + 4 <= f.size()) {
    // Words are little-endian: the low byte comes first.
    const unsigned w0 = f[at] | (f[at + 1] << 8), w1 = f[at + 2] | (f[at + 3] << 8);
    // Either word can hold the end mark. Testing both also stops a 0xFFFF length from being taken
    // as a step of 131074 bytes.
    if (w0 == 0xffff || w1 == 0xffff) return at;
    // The second word counts the 16-bit words after the first two, so 766 gives 2 * 766 + 4 = 1536
    // bytes.
    at += 2 * w1 + 4;
  }
  // A last element that claims more bytes than the file has also ends here, so the result is a
  // valid insert position.
  return f.size();
}

std::string run(const std::string& command, int* exit_code) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    *exit_code = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The output is read to its end first, so the command can't block on a full pipe while pclose
  // waits for it. A command ended by a signal gives -1.
  const int st = ::pclose(p);
  *exit_code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

TEST(CsElemGdal, OgrinfoReadsEveryWrittenElement) {
  if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed: the written elements were not checked";
  shipped_units units;
  // mkdtemp writes the final name into this array, so it can't be a string literal.
  char dir_template[] = "/tmp/qor-elem-gdal-XXXXXX";
  ASSERT_NE(::mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  const auto seed2 = read_bytes(dgn_fixture("m_mm_2d.dgn"));
  const auto seed3 = read_bytes(dgn_fixture("m_mm_3d.dgn"));
  const auto rows = read_bytes(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/elem/roundtrip.bin");
  // One case: record, 32 header bytes, display units, then two elements that this test skips.
  constexpr std::size_t kCase = CS_ELEM_SIZE + 32 + sizeof(cs_fmt_rec) + 2 * CS_ELEM_SIZE;
  ASSERT_EQ(rows.size(), 49 * kCase);
  for (int t = 1; t <= 49; ++t) {
    const unsigned char* p = rows.data() + (t - 1) * kCase;
    cs_rec rec{};
    std::memcpy(QORcs_bytes(rec).data(), p, CS_ELEM_SIZE);
    std::memcpy(&rec.fmt, p + CS_ELEM_SIZE + 32, sizeof(cs_fmt_rec));
    rec.elem_hdr |= 0x8000;  // a deleted bit in the record is not written
    cs_elem elem{};
    qor_status st = 0;
    QORcs_to_elem(&rec, &elem, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    // Odd cases go into the 2-D seed and even ones into the 3-D seed.
    const bool is_3d = t % 2 == 0;
    std::vector<unsigned char> file = is_3d ? seed3 : seed2;
    file.insert(file.begin() + static_cast<long>(design_end(file)), elem.bytes,
                elem.bytes + CS_ELEM_SIZE);
    const std::string path = dir + "/cs" + std::to_string(t) + ".dgn";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // ogrinfo opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                 static_cast<std::streamsize>(file.size()));
    int code = 0;
    const std::string out = run("ogrinfo -ro -al -q '" + path + "' 2>&1", &code);
    EXPECT_EQ(code, 0) << "cs_type " << t << ":\n" << out;
    // An error that ogrinfo prints while still exiting with 0 fails here; 2>&1 brings stderr into
    // the text.
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << "cs_type " << t << ":\n" << out;
    EXPECT_NE(out.find(is_3d ? "LINESTRING Z (0 0 0,1.5 2.25 3)" : "LINESTRING (0 0,1.5 2.25)"),
              std::string::npos)
        << "cs_type " << t << ":\n" << out;
    // rmdir only removes an empty directory.
    std::remove(path.c_str());
  }
  ::rmdir(dir.c_str());
}

}  // namespace
