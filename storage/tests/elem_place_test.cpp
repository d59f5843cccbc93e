// Element scan and placement: the direct scan on the fixtures and on
// damaged ends, and the two writers' placements through the fake host
// (replace, append, delete-all, no primary), with the active-file check and
// refused host writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/design_io.h"
#include "platform/host/fake_host.h"
#include "storage/active_file.h"
#include "storage/elem_scan.h"
#include "storage/tests/dgn_fixtures.h"

namespace {

namespace fs = std::filesystem;

// The label sits at byte 720 and is read for at most 16 bytes, so a label without a NUL cannot run
// on. An all-zero buffer gives "".
std::string label_of(const unsigned char* e) {
  return std::string(reinterpret_cast<const char*>(e + 720), strnlen(reinterpret_cast<const char*>(e + 720), 16));
}

// Builds the least an element needs to be found by the scan: type byte, word count and version,
// with zeros everywhere else.
cs_elem labelled(const char* label, std::uint16_t words = CS_ELEM_WORDS) {
  cs_elem e{};
  e.bytes[1] = 0x38;
  // The word count is stored low byte first: 766 is 0x02FE, so bytes 2 and 3 become fe 02, and 254
  // becomes fe 00.
  e.bytes[2] = static_cast<unsigned char>(words & 0xff);
  e.bytes[3] = static_cast<unsigned char>(words >> 8);
  // Low byte of the version. It lies inside the first 512 bytes, so an old 254-word element
  // carries it too.
  e.bytes[510] = 7;
  // An old element ends at byte 512, before the label field, so only the full size gets a label.
  // Copying at most 15 characters leaves the last byte of the 16 as the NUL.
  if (words == CS_ELEM_WORDS) std::strncpy(reinterpret_cast<char*>(e.bytes + 720), label, 15);
  return e;
}

TEST(ElemScan, FindsTheFirstAndSecondLiveElement) {
  struct Case {
    const char* fixture;
    std::int16_t mode;
    qor_status status;
    const char* label;
    std::uint16_t words;
  };
  const Case cases[] = {
      {"cs56_pair_2d.dgn", CS_FIND_FIRST, QOR_S_SUCCESS, "first", 766},
      {"cs56_pair_2d.dgn", CS_FIND_SECOND, QOR_S_SUCCESS, "second", 766},
      {"cs56_deleted_old_2d.dgn", CS_FIND_FIRST, QOR_S_SUCCESS, "live", 766},  // deleted one passed
      {"cs56_deleted_old_2d.dgn", CS_FIND_SECOND, QOR_S_SUCCESS, "", 254},     // the old element
      {"cs56_single_3d.dgn", CS_FIND_FIRST, QOR_S_SUCCESS, "only", 766},       // no end marker
      {"cs56_single_3d.dgn", CS_FIND_SECOND, QOR_E_NO_CS_ELEM, "", 0},
      {"seed_3d.dgn", CS_FIND_FIRST, QOR_E_NO_CS_ELEM, "", 0},
      {"seed_2d.dgn", CS_FIND_FIRST, QOR_E_NO_CS_ELEM, "", 0},
      {"absent.dgn", CS_FIND_FIRST, QOR_E_DGN_OPEN, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " mode " + std::to_string(c.mode));
    unsigned char e[CS_ELEM_SIZE];
    // Filled with a non-zero pattern so that the zero check below proves the scan cleared the
    // buffer itself, also when it found nothing.
    std::memset(e, 0xAA, sizeof e);
    qor_status st = 0;
    QORfind_cs_elem(dgn_fixture(c.fixture).c_str(), c.mode, e, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(label_of(e), c.label);
    EXPECT_EQ(e[2] | (e[3] << 8), c.words);
    // Only the element's own bytes: an old element's 512 bytes, zero behind.
    const std::size_t own = c.words == 0 ? 0 : 2 * static_cast<std::size_t>(c.words) + 4;
    // With 766 words own is 2 * 766 + 4 = 1536 and nothing is left to check; with 254 it is 512,
    // so the tail must be zero; with no element the whole buffer must be. ASSERT stops at the
    // first wrong byte instead of reporting each one.
    for (std::size_t i = own; i < CS_ELEM_SIZE; ++i) ASSERT_EQ(e[i], 0) << i;
  }
  unsigned char e[CS_ELEM_SIZE];
  qor_status st = 0;
  QORfind_primary_elem(dgn_fixture("cs56_pair_2d.dgn").c_str(), e, nullptr, nullptr, &st);
  EXPECT_EQ(label_of(e), "first");
  QORfind_secondary_elem(dgn_fixture("cs56_pair_2d.dgn").c_str(), e, nullptr, nullptr, &st);
  EXPECT_EQ(label_of(e), "second");
}

TEST(ElemScan, ADamagedEndIsTheEndNotAnElement) {
  const auto bytes = read_bytes(dgn_fixture("cs56_single_3d.dgn"));  // "only" at 2108, 1536 bytes
  struct Case {
    const char* source;
    std::vector<unsigned char> file;
  };
  // Keeps the first n bytes. Cutting at 2108 drops the element entirely, while 2108 + 1535 leaves
  // it one byte short of its 1536.
  auto cut = [&](std::size_t n) { return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(n)); };
  // Takes the file by value, so the shared prefix stays unchanged from case to case.
  auto with = [&](std::vector<unsigned char> b, std::vector<unsigned char> tail) {
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  const std::vector<unsigned char> before = cut(2108);
  // The tails break off at different depths: inside the word count, after an end word with nothing
  // behind it, and at a count of 0xFFFF, which would claim 2 * 65535 + 4 = 131074 bytes where only
  // 8 exist.
  const Case cases[] = {
      {"element cut off by the end of the file", cut(2108 + 1000)},
      {"one byte short", cut(2108 + 1535)},
      {"three bytes at the end", with(before, {0x00, 0x38, 0xfe})},
      {"a lone end word", with(before, {0xff, 0xff})},
      {"word 1 of 0xFFFF", with(before, {0x00, 0x38, 0xff, 0xff, 0, 0, 0, 0})},
  };
  const fs::path path = fs::temp_directory_path() / ("qor_scan_cut_" + std::to_string(::getpid()) + ".dgn");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the scan opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
    unsigned char e[CS_ELEM_SIZE];
    qor_status st = 0;
    QORfind_cs_elem(path.c_str(), CS_FIND_FIRST, e, &st);
    // Damage reads as "no element", the same status as for an intact file without one, and not as
    // an open error.
    EXPECT_EQ(st, QOR_E_NO_CS_ELEM);
  }
  fs::remove(path);
}

// The placements on a copy of a fixture opened by the fake host, with the
// active-file record naming it.
class ElemPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    // The process id keeps parallel runs apart, and the counter keeps the tests of one process
    // apart.
    dir_ = fs::temp_directory_path() / ("qor_elem_place_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    fs::create_directories(dir_);
    fake_host_reset();
    saved_active_ = QORactive_file;
    std::memset(active_, 0, sizeof active_);
    // The global now points into this fixture object, so a test can change the active-file record
    // without mapping shared memory.
    QORactive_file = active_;
  }
  void TearDown() override {
    // Must be put back before the fixture is destroyed, or the global would point at a dead
    // buffer.
    QORactive_file = saved_active_;
    // Done here as well, so that a replaced host call does not leak into the next test if a test
    // ends early.
    qorhost::design_io_reset();
    fs::remove_all(dir_);
  }
  // Opens a copy of the fixture; the live records were loaded from it.
  std::string open(const char* fixture) {
    const fs::path to = dir_ / fixture;
    // Overwriting lets one test open the same fixture again and start from fresh bytes.
    fs::copy_file(dgn_fixture(fixture), to, fs::copy_options::overwrite_existing);
    // The copy takes over the fixture's permissions, which may be read-only, while the placements
    // need to write.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fake_host_open_design(to.string()));
    const auto name = fake_host_setting("DGNNAM");
    // The record gets the host's own DGNNAM rather than the path passed in, so both sides of the
    // active-file check start out equal.
    std::memcpy(active_, name->data(), name->size());
    return active_;
  }
  // Labels of the first and second live element, "-" for none.
  std::pair<std::string, std::string> stored() {
    // Scans the file named by active_ directly, so the result shows what reached the disk. Each
    // entry is label/words: "P/766" for a full element, "/254" for an old one, whose label area
    // comes back as zeros.
    unsigned char e[CS_ELEM_SIZE];
    qor_status st = 0;
    QORfind_cs_elem(active_, CS_FIND_FIRST, e, &st);
    std::string a = qor_ok(st) ? label_of(e) + "/" + std::to_string(e[2] | (e[3] << 8)) : "-";
    QORfind_cs_elem(active_, CS_FIND_SECOND, e, &st);
    std::string b = qor_ok(st) ? label_of(e) + "/" + std::to_string(e[2] | (e[3] << 8)) : "-";
    return {a, b};
  }
  // Stands for the secondary held in memory. Its own label tells a secondary rebuilt through this
  // callback from one that was already in the file.
  static void live_secondary(cs_elem* e, qor_status* st) {
    *e = labelled("live sec");
    *st = QOR_S_SUCCESS;
  }
  fs::path dir_;
  char active_[QOR_ACTIVE_FILE_SIZE];
  char* saved_active_ = nullptr;
};

TEST_F(ElemPlace, PrimaryReplacesAppendsOrDeletesAll) {
  using P = std::pair<std::string, std::string>;
  struct Case {
    const char* source;
    const char* fixture;
    P want;
  };
  // In none of these cases is "live sec" expected: a 766-word first element is replaced in place
  // and what follows it stays, even an old element, and appending to an empty file adds the
  // primary alone.
  const Case cases[] = {
      {"replace the first", "cs56_pair_2d.dgn", P{"P/766", "second/766"}},
      {"replace past a deleted one", "cs56_deleted_old_2d.dgn", P{"P/766", "/254"}},
      {"append into a file without one", "seed_3d.dgn", P{"P/766", "-"}},
      {"replace the only one (no end marker)", "cs56_single_3d.dgn", P{"P/766", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    open(c.fixture);
    const cs_elem e = labelled("P");
    qor_status st = 0;
    QORplace_primary_elem(&e, live_secondary, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    EXPECT_EQ(stored(), c.want);
  }
}

TEST_F(ElemPlace, AnOldFirstElementDeletesAllAndTheLiveSecondaryComesBack) {
  // An old 254-word primary, then a 766-word secondary ("S"), then the old
  // secondary of such a file; the primary store deletes them all.
  const std::string dgn = open("seed_2d.dgn");
  // Starts at -1 so that the 0 expected below must have been set by the host.
  std::int16_t host = -1;
  const cs_elem old_primary = labelled("", CS_ELEM_OLD_WORDS), sec = labelled("S");
  host_write_design_element(0, 0, 0, old_primary.bytes, &host);
  ASSERT_EQ(host, 0);
  host_write_design_element(0, 0, 0, sec.bytes, &host);
  ASSERT_EQ(host, 0);
  const cs_elem e = labelled("P");
  qor_status st = 0;
  QORplace_primary_elem(&e, live_secondary, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // "S" was deleted with the rest, so the secondary now in the file must have come from the
  // callback.
  EXPECT_EQ(stored(), std::make_pair(std::string("P/766"), std::string("live sec/766")));

  // With an old second element no secondary is appended; the secondary
  // store then appends behind the primary.
  open("seed_2d.dgn");
  host_write_design_element(0, 0, 0, old_primary.bytes, &host);
  host_write_design_element(0, 0, 0, old_primary.bytes, &host);
  QORplace_primary_elem(&e, live_secondary, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(stored(), std::make_pair(std::string("P/766"), std::string("-")));
  // A label different from "live sec" shows that this element came from the secondary store and
  // not from the callback.
  const cs_elem s2 = labelled("S2");
  QORplace_secondary_elem(&s2, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(stored(), std::make_pair(std::string("P/766"), std::string("S2/766")));
}

TEST_F(ElemPlace, SecondaryReplacesAppendsOrNeedsAPrimary) {
  using P = std::pair<std::string, std::string>;
  struct Case {
    const char* source;
    const char* fixture;
    qor_status status;
    P want;
  };
  const Case cases[] = {
      {"replace the second", "cs56_pair_2d.dgn", QOR_S_SUCCESS, P{"first/766", "S/766"}},
      {"append behind the only one", "cs56_single_3d.dgn", QOR_S_SUCCESS, P{"only/766", "S/766"}},
      // The old second element is marked deleted, never written over what follows.
      {"an old second element", "cs56_deleted_old_2d.dgn", QOR_S_SUCCESS, P{"live/766", "S/766"}},
      {"no primary", "seed_2d.dgn", QOR_E_ELEM_WRITE, P{"-", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string dgn = open(c.fixture);
    const auto before = read_bytes(dgn);
    const cs_elem e = labelled("S");
    qor_status st = 0;
    QORplace_secondary_elem(&e, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(stored(), c.want);
    // A refused store must leave the file byte for byte as it was, not merely without a new
    // element.
    if (!qor_ok(c.status)) {
      EXPECT_EQ(read_bytes(dgn), before);
    }
  }
}

TEST_F(ElemPlace, NothingIsStoredIntoAFileTheRecordsWereNotLoadedFrom) {
  struct Case {
    const char* source;
    std::function<void()> setup;
    qor_status status;
  };
  // Each setup breaks a different part of the comparison between DGNNAM and the active-file
  // record. A missing DGNNAM has its own status, since there is then no name to compare with.
  const Case cases[] = {
      {"another file", [this] { std::strcpy(active_, "/tmp/other.dgn"); }, QOR_E_NOT_LOADED_FROM},
      {"empty active-file record", [this] { active_[0] = '\0'; }, QOR_E_NOT_LOADED_FROM},
      {"no shared records", [] { QORactive_file = nullptr; }, QOR_E_NOT_LOADED_FROM},
      {"no DGNNAM", [] { fake_host_remove_setting("DGNNAM"); }, QOR_E_NO_DGNNAM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string dgn = open("cs56_pair_2d.dgn");
    const auto before = read_bytes(dgn);
    // Has to run after open(), which fills in the record that the setup spoils.
    c.setup();
    const cs_elem e = labelled("X");
    qor_status st = 0;
    QORplace_primary_elem(&e, live_secondary, &st);
    EXPECT_EQ(st, c.status);
    QORplace_secondary_elem(&e, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(read_bytes(dgn), before);
    // open() refills active_ but does not touch the pointer, so the case that nulls it is undone
    // here.
    QORactive_file = active_;
  }
}

// Fails the way pwrite does, with -1 and errno set, and writes nothing.
ssize_t refuse_pwrite(int, const void*, size_t, off_t) {
  errno = EIO;
  return -1;
}

TEST_F(ElemPlace, ARefusedDeleteStopsTheStoreBeforeTheAppend) {
  const std::string dgn = open("cs56_deleted_old_2d.dgn");
  const auto before = read_bytes(dgn);
  // Replaced only after the design is open, and only for writing, so elements can still be found
  // and the failure comes from the write.
  qorhost::design_io().pwrite = refuse_pwrite;
  const cs_elem e = labelled("S");
  qor_status st = 0;
  QORplace_secondary_elem(&e, &st);  // the old second element cannot be marked
  EXPECT_EQ(st, QOR_E_ELEM_WRITE);
  QORplace_primary_elem(&e, live_secondary, &st);  // a replace that the host refuses
  EXPECT_EQ(st, QOR_E_ELEM_WRITE);
  // With the real write back in place, the failure expected further down can't come from the
  // refused pwrite.
  qorhost::design_io_reset();
  EXPECT_EQ(read_bytes(dgn), before);
  // A scan the host refuses: the design file it names is not the open one.
  std::strcpy(active_, "/tmp/other.dgn");
  // Both names change together so that the active-file check passes. Changing active_ alone would
  // end in QOR_E_NOT_LOADED_FROM before any scan.
  fake_host_set_setting_text("DGNNAM", "/tmp/other.dgn");
  QORplace_primary_elem(&e, live_secondary, &st);
  EXPECT_EQ(st, QOR_E_ELEM_WRITE);
}

}  // namespace
