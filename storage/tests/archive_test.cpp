// Archive files: every definition of one design file written and read into
// another; the elements written by condition; an existing archive keeping
// its other elements; paths refused; an element that cannot be read left
// out; a model that cannot be completed refusing the read; writes failing
// at every I/O call or killed at any moment leaving the old or the new
// archive; reads failing at every design-file call leaving everything as
// it was.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "model/dt_params.h"
#include "model/mag_params.h"
#include "platform/cg/cg_cat.h"
#include "platform/host/tests/kill_child.h"
#include "platform/pf/pf_doc.h"
#include "qor/status_storage.h"
#include "storage/archive.h"
#include "storage/dt_load.h"
#include "storage/elem_scan.h"
#include "storage/tests/named_fixture.h"

namespace {

using namespace namedtest;

// The definition a user keyed: projection, origin, ellipsoid, display units,
// magnetic model, the design mapping's scale. (The design units follow the
// design file; a 2-D file keeps its own z settings.)
void expect_same_definition(const cs_rec& got, const cs_rec& want) {
  EXPECT_EQ(got.cs_type, want.cs_type);
  EXPECT_EQ(got.variant, want.variant);
  EXPECT_EQ(got.lon0, want.lon0);
  EXPECT_EQ(got.lat0, want.lat0);
  EXPECT_EQ(got.false_east, want.false_east);
  EXPECT_EQ(got.false_north, want.false_north);
  EXPECT_EQ(got.srf, want.srf);
  EXPECT_EQ(got.a, want.a);
  EXPECT_EQ(got.ecc, want.ecc);
  EXPECT_EQ(got.map_scale, want.map_scale);
  EXPECT_EQ(got.uor_per_m, want.uor_per_m);
  EXPECT_EQ(got.mag_model, want.mag_model);
  EXPECT_EQ(got.mag_date, want.mag_date);
  EXPECT_STREQ(got.description, want.description);
  for (int slot = 0; slot < 6; ++slot)
    EXPECT_STREQ(got.fmt.slot_name[slot], want.fmt.slot_name[slot]) << "display slot " << slot;
  EXPECT_EQ(got.fmt.geo_prec, want.fmt.geo_prec);
  EXPECT_EQ(got.fmt.proj_prec, want.fmt.proj_prec);
}

class Archive : public NamedTest {
 protected:
  std::string archive(const char* name = "all.pf") const { return (dir_ / name).string(); }
  qor_status write(const std::string& path) {
    qor_status st = 0;
    QORwrite_archive(path.c_str(), &st);
    return st;
  }
  qor_status read(const std::string& path) {
    qor_status st = 0;
    QORread_archive(path.c_str(), &st);
    return st;
  }
  // Another design file without a coordinate system (the UTM seed),
  // opened and loaded.
  std::string load_other(const char* fixture = "m_mm_2d.dgn") {
    const std::string dgn = copy(fixture);
    EXPECT_TRUE(fake_host_open_design(dgn));
    qor_status st = 0;
    QORload_definitions(dgn.c_str(), &st);
    EXPECT_TRUE(qor_ok(st)) << std::hex << st;
    return dgn;
  }
  // The pair's primary with a Bursa-Wolf transformation and a magnetic
  // model, stored.
  void enrich_pair() {
    const cs_rec utm32 = make_cs(false, false, 1, kSub, kUor, "32");
    std::memcpy(QORprimary, &utm32, sizeof utm32);
    dt_rec bw = keyed_dt("Bursa-Wolf");
    bw.prm.bw.delta_x = 87.5;
    bw.prm.bw.omega_z = 2e-6;
    qor_status st = 0;
    QORload_dt_model(&bw, &st);
    std::memcpy(QORp_to_s_dt, &bw, sizeof bw);
    char model[16] = "4";
    QORkey_in_mag_model(model, QORprimary, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    std::memcpy(QORprimary->dt_head, QORp_to_s_dt, CS_DT_HEAD_SIZE);
    QORwrite_primary_cs_elem(QORprimary, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
  }
};

TEST_F(Archive, EveryDefinitionTravelsToAnotherDesignFile) {
  load_pair();
  enrich_pair();
  const cs_rec prim = *QORprimary, sec = *QORsecondary;
  const dt_rec dt = *QORp_to_s_dt;
  ASSERT_EQ(write(archive()), QOR_S_SUCCESS);
  EXPECT_EQ(element_names(archive()),
            (std::vector<std::string>{"header", "primary", "working_units", "paper_units",
                                      "secondary", "prim_to_sec_dt", "magnetic_field_mdl"}));
  const std::string other = load_other();
  ASSERT_NE(QORprimary->lon0, prim.lon0);
  const std::string before = read_whole_file(archive());
  ASSERT_EQ(read(archive()), QOR_S_SUCCESS);
  EXPECT_EQ(read_whole_file(archive()), before) << "reading never changes the file";
  expect_same_definition(*QORprimary, prim);
  EXPECT_EQ(QORsecondary->cs_type, sec.cs_type);
  EXPECT_EQ(std::memcmp(QORp_to_s_dt, &dt, sizeof dt), 0);
  EXPECT_EQ(QORprimary->mag_model, 4);
  // The design file holds them.
  qor_status st = 0;
  QORload_definitions(other.c_str(), &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  expect_same_definition(*QORprimary, prim);
  EXPECT_EQ(QORsecondary->cs_type, sec.cs_type);
  EXPECT_EQ(std::memcmp(QORp_to_s_dt, &dt, CS_DT_HEAD_SIZE), 0);
}

// Elements by condition: a geographic primary has no paper units, no datum
// transformation without a model, no magnetic model without one; reading
// such an archive keeps the live datum transformation.
TEST_F(Archive, ElementsAreWrittenByTheirConditions) {
  load_pair();
  const cs_rec geo = *QORsecondary;
  std::memcpy(QORprimary, &geo, sizeof geo);
  ASSERT_EQ(write(archive()), QOR_S_SUCCESS);
  EXPECT_EQ(element_names(archive()),
            (std::vector<std::string>{"header", "primary", "working_units", "secondary"}));
  load_pair();
  enrich_pair();
  const dt_rec dt = *QORp_to_s_dt;
  ASSERT_EQ(read(archive()), QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC);
  EXPECT_EQ(QORprimary->mag_model, 0) << "an archive without the element has no model";
  EXPECT_EQ(std::memcmp(QORp_to_s_dt, &dt, sizeof dt), 0);
}

// An archive of a projected primary read while the live primary is
// geographic applies its paper units (the map scale).
TEST_F(Archive, PaperUnitsReachAGeographicPrimary) {
  load_pair();
  QORprimary->map_scale = 1.0 / 24000;
  qor_status st = 0;
  QORcalc_cs_constants(QORprimary, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  ASSERT_EQ(write(archive()), QOR_S_SUCCESS);
  const std::string other = load_other("dg_mn_2d.dgn");
  ASSERT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC);
  ASSERT_EQ(read(archive()), QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_UTM);
  EXPECT_DOUBLE_EQ(QORprimary->map_scale, 1.0 / 24000);
}

TEST_F(Archive, WritingIntoAnArchiveKeepsItsOtherElements) {
  load_pair();
  write_whole_file(archive(),
                   "qor-pf\t1\nelement\tnotes\tmine\nparam\ttext\tnote\t \tkeep me\nend\n"
                   "element\tprimary\told\nparam\ttext\tclass_name\t \tjunk\nend\nend-of-file\n");
  ASSERT_EQ(write(archive()), QOR_S_SUCCESS);
  const auto names = element_names(archive());
  EXPECT_EQ(names.front(), "notes");
  EXPECT_EQ(std::count(names.begin(), names.end(), "primary"), 1);
  ASSERT_EQ(read(archive()), QOR_S_SUCCESS);
  // A missing or foreign header reads like any other archive.
  std::string text = read_whole_file(archive());
  const auto a = text.find("element\theader");
  text.erase(a, text.find("end\n", a) + 4 - a);
  write_whole_file(archive(), text);
  EXPECT_EQ(read(archive()), QOR_S_SUCCESS);
}

// Paths: at most 259 characters, never the design file itself; a read-only
// file and a file that is not an archive refuse and write nothing.
TEST_F(Archive, RefusedPathsWriteNothing) {
  const std::string dgn = load_pair();
  const live_state s = live_state::now(dgn);
  EXPECT_EQ(write(dgn), QOR_E_ARCHIVE_IS_DESIGN);
  EXPECT_EQ(read(dgn), QOR_E_ARCHIVE_IS_DESIGN);
  const std::string via = (dir_ / "." / fs::path(dgn).filename()).string();
  EXPECT_EQ(write(via), QOR_E_ARCHIVE_IS_DESIGN) << "the same file by another path";
  expect_unchanged(s, dgn);
  const std::string longest = dir_.string() + "/" + std::string(259 - dir_.string().size() - 1, 'a');
  EXPECT_EQ(write(longest + "a"), QOR_E_ARCHIVE_PATH_LONG);
  EXPECT_FALSE(fs::exists(longest.substr(0, 255)));
  EXPECT_EQ(write(""), QOR_E_NAME_LENGTH);
  EXPECT_EQ(read(archive("absent.pf")), QOR_E_ARCHIVE_OPEN);
  EXPECT_FALSE(fs::exists(archive("absent.pf")));
  ASSERT_EQ(write(archive()), QOR_S_SUCCESS);
  const std::string before = read_whole_file(archive());
  PFio().access = [](const char*, int) { return errno = EACCES, -1; };
  EXPECT_EQ(write(archive()), QOR_E_ARCHIVE_READ_ONLY);
  PFio_reset();
  EXPECT_EQ(read_whole_file(archive()), before);
  write_whole_file(archive("text.pf"), "not an archive\n");
  EXPECT_EQ(write(archive("text.pf")), QOR_E_ARCHIVE_OPEN);
  EXPECT_EQ(read_whole_file(archive("text.pf")), "not an archive\n");
  expect_unchanged(s, dgn);
}

// A secondary element that cannot be read leaves the live secondary and
// its element, while everything else is restored.
TEST_F(Archive, AnUnreadableSecondaryIsLeftOut) {
  load_pair();
  const double lon0 = QORprimary->lon0;
  ASSERT_EQ(write(archive()), QOR_S_SUCCESS);
  std::string text = read_whole_file(archive());
  const auto at = text.find("element\tsecondary");
  const auto cls = text.find("class_name\t \t", at);
  text.insert(cls + std::strlen("class_name\t \t"), "no such class ");
  write_whole_file(archive(), text);
  const std::string other = load_other();
  const cs_rec sec = *QORsecondary;
  ASSERT_EQ(read(archive()), QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->lon0, lon0);
  EXPECT_EQ(std::memcmp(QORsecondary, &sec, sizeof sec), 0);
}

// A multiple-regression model whose coefficients are missing from the
// catalogue refuses the read; nothing changes.
TEST_F(Archive, AModelThatCannotBeCompletedRefusesTheRead) {
  load_pair();
  dt_rec mre = keyed_dt("Multiple Regression Equations");
  qor_status st = 0;
  QORkey_in_dt_mre_model("8", &mre, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  std::memcpy(QORp_to_s_dt, &mre, sizeof mre);
  ASSERT_EQ(write(archive()), QOR_S_SUCCESS);
  const std::string other = load_other();
  std::istringstream in(read_whole_file(std::string(QOR_TEST_QORDIR) + "/cfg/pf/mre.pf"));
  std::string line, cut;
  while (std::getline(in, line))
    if (line.rfind("row\tmre8_", 0) != 0) cut += line + "\n";
  put_catalogue("mre.pf", cut);
  const live_state s = live_state::now(other);
  EXPECT_EQ(read(archive()), CG_E_CAT_COEF);
  expect_unchanged(s, other);
}

// Each I/O call of the writer failing in turn, and the writer killed at
// random moments: the archive is the old one or the new one, whole.
TEST_F(Archive, AWriteFailingOrKilledLeavesTheOldOrTheNewArchive) {
  load_pair();
  write_whole_file(archive(), "qor-pf\t1\nelement\tnotes\tmine\nend\nend-of-file\n");
  const std::string before = read_whole_file(archive());
  const std::vector<std::string> all = {"notes", "header", "primary", "working_units",
                                        "paper_units", "secondary"};
  int failures = 0;
  io_faults::each_call([&] { return write(archive()) == QOR_S_SUCCESS; },
                       [&](bool ok) {
                         if (ok) {
                           EXPECT_EQ(element_names(archive()), all);
                         } else {
                           ++failures;
                           EXPECT_EQ(read_whole_file(archive()), before);
                         }
                         write_whole_file(archive(), before);
                       });
  EXPECT_GT(failures, 10);

  const auto op = [&] { return write(archive()) == QOR_S_SUCCESS; };
  bool ok = false;
  const long took = std::max(killtest::time_of(op, &ok), 50L);
  ASSERT_TRUE(ok);
  write_whole_file(archive(), before);
  std::mt19937 rng(116);
  std::uniform_int_distribution<long> at(0, took * 3 / 2);
  int old_seen = 0, new_seen = 0;
  for (int run = 0; run < 200; ++run) {
    ASSERT_TRUE(killtest::run_killed_after(op, at(rng)));
    const auto names = element_names(archive());
    if (names == std::vector<std::string>{"notes"}) {
      ++old_seen;
      EXPECT_EQ(read_whole_file(archive()), before);
    } else {
      ASSERT_EQ(names, all) << "run " << run;
      ++new_seen;
      write_whole_file(archive(), before);
    }
  }
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

// Each I/O call the host makes on the design file failing in turn while an
// archive is read: a read that fails leaves the live records, the host's
// unit settings and the design file's header as they were, and the file
// loads the old definitions; in a file that holds its definitions a failed
// read leaves every byte.
TEST_F(Archive, AReadFailingAtAnyDesignFileCallChangesNothing) {
  load_pair();
  enrich_pair();
  ASSERT_EQ(write(archive()), QOR_S_SUCCESS);
  const std::string other = load_other();
  const live_state before = live_state::now(other);
  int failed = 0;
  const int calls = design_faults::each_call(
      [&] {
        before.restore(other);
        const qor_status st = read(archive());
        EXPECT_NE(st, QOR_E_NOT_PUT_BACK);
        return qor_ok(st);
      },
      [&](bool ok) {
        cs_rec stored{};
        qor_status st = 0;
        QORload_primary_cs(other.c_str(), &stored, &st);
        if (ok) {
          EXPECT_EQ(stored.lon0, QORprimary->lon0) << "the element holds the archive's primary";
          return;
        }
        // The records, settings and header as they were; the file holds no
        // element, or one of the old primary, whose definition it loads.
        ++failed;
        EXPECT_EQ(std::memcmp(&before.prim, QORprimary, sizeof before.prim), 0);
        EXPECT_EQ(std::memcmp(&before.sec, QORsecondary, sizeof before.sec), 0);
        EXPECT_EQ(std::memcmp(&before.dt, QORp_to_s_dt, sizeof before.dt), 0);
        EXPECT_TRUE(before.settings == host_unit_settings());
        const auto now = read_bytes(other);
        EXPECT_TRUE(std::equal(now.begin(), now.begin() + 1536, before.design.begin()));
        EXPECT_EQ(stored.lon0, before.prim.lon0);
        EXPECT_EQ(stored.cs_type, before.prim.cs_type);
      });
  EXPECT_GT(calls, 20);
  EXPECT_GT(failed, 10);

  // The pair again, reading an archive of other definitions.
  const std::string pair = load_pair();
  const live_state held = live_state::now(pair);
  design_faults::each_call(
      [&] {
        held.restore(pair);
        return qor_ok(read(archive()));
      },
      [&](bool ok) {
        if (!ok) {
          EXPECT_TRUE(held.same(pair));
        }
      });
}

}  // namespace
