// Named definitions: saves and recalls of every kind on a loaded design file,
// names at their limit and beyond, replacing a saved name, recalls that fail
// at each step leaving the live definitions and the design file as they
// were, and saves that fail at any I/O call or are killed at any moment
// leaving the old file or the new one, whole.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>

#include <random>
#include <sstream>
#include <string>

#include "model/cs_types.h"
#include "model/dt_params.h"
#include "platform/cg/cg_cat.h"
#include "platform/host/tests/kill_child.h"
#include "platform/msgfile/msgfile.h"
#include "platform/pf/pf_doc.h"
#include "qor/status_shell.h"
#include "storage/dt_load.h"
#include "storage/elem_scan.h"
#include "storage/named_defs.h"
#include "storage/tests/named_fixture.h"

namespace {

using namespace namedtest;

dt_rec bursa_wolf(double dx) {
  dt_rec r = keyed_dt("Bursa-Wolf");
  r.prm.bw.delta_x = dx;
  r.prm.bw.delta_y = -12.5;
  r.prm.bw.omega_z = 1e-6;
  r.prm.bw.scale_diff = 2e-6;
  std::snprintf(r.description, sizeof r.description, "shift %g", dx);
  qor_status st = 0;
  QORload_dt_model(&r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  return r;
}

dt_rec regression(const char* number) {
  dt_rec r = keyed_dt("Multiple Regression Equations");
  char num[QOR_DT_TEXT_SIZE];
  std::snprintf(num, sizeof num, "%s", number);
  qor_status st = 0;
  QORkey_in_dt_mre_model(num, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  QORload_dt_model(&r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  return r;
}

class NamedDefs : public NamedTest {
 protected:
  qor_named_result save_dt(const char* name, const dt_rec& dt) {
    std::memcpy(QORp_to_s_dt, &dt, sizeof dt);
    qor_named_result r;
    QORsave_named_dt(name, &r);
    return r;
  }
  qor_named_result recall_dt(const char* name) {
    qor_named_result r;
    QORrecall_named_dt(name, &r);
    return r;
  }
};

TEST_F(NamedDefs, ADatumTransformationSavedByNameIsRecalledAndStored) {
  const std::string dgn = load_pair();
  const dt_rec first = bursa_wolf(100.25);
  auto r = save_dt("first", first);
  EXPECT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(r.close, QOR_S_SUCCESS);
  const dt_rec none = keyed_dt("None");
  std::memcpy(QORp_to_s_dt, &none, sizeof none);
  r = recall_dt("first");
  EXPECT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(r.close, QOR_S_SUCCESS);
  EXPECT_EQ(std::memcmp(QORp_to_s_dt, &first, sizeof first), 0) << "completed, rotation matrix too";
  EXPECT_EQ(std::memcmp(QORprimary->dt_head, &first, CS_DT_HEAD_SIZE), 0);
  // The design file holds it: a load brings it back.
  qor_status st = 0;
  QORload_definitions(dgn.c_str(), &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(std::memcmp(QORp_to_s_dt, &first, sizeof first), 0);
  // Nothing of the repository's installation folder was written.
  EXPECT_TRUE(fs::is_regular_file(named_path(qor_named_kind::dt)));
  EXPECT_FALSE(fs::is_symlink(named_path(qor_named_kind::dt)));
}

TEST_F(NamedDefs, SavingUnderANameThatExistsReplacesItAlone) {
  load_pair();
  ASSERT_EQ(save_dt("a", bursa_wolf(1)).status, QOR_S_SUCCESS);
  ASSERT_EQ(save_dt("b", bursa_wolf(2)).status, QOR_S_SUCCESS);
  ASSERT_EQ(save_dt("c", bursa_wolf(3)).status, QOR_S_SUCCESS);
  ASSERT_EQ(save_dt("b", bursa_wolf(20)).status, QOR_S_SUCCESS);
  const auto names = element_names(named_path(qor_named_kind::dt));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b"}));
  for (const auto& [name, dx] : {std::pair{"a", 1.0}, {"b", 20.0}, {"c", 3.0}}) {
    ASSERT_EQ(recall_dt(name).status, QOR_S_SUCCESS) << name;
    EXPECT_EQ(QORp_to_s_dt->prm.bw.delta_x, dx) << name;
  }
}

TEST_F(NamedDefs, NamesAreOneTo39CharactersAndNeverCut) {
  const std::string dgn = load_pair();
  const std::string n39(39, 'n'), n40(40, 'n');
  EXPECT_EQ(save_dt(n39.c_str(), bursa_wolf(39)).status, QOR_S_SUCCESS);
  const std::string before = read_whole_file(named_path(qor_named_kind::dt));
  for (const std::string& bad : {n40, std::string(300, 'x'), std::string()}) {
    SCOPED_TRACE(bad.size());
    EXPECT_EQ(save_dt(bad.c_str(), bursa_wolf(40)).status, QOR_E_NAME_LENGTH);
    EXPECT_EQ(read_whole_file(named_path(qor_named_kind::dt)), before);
    const live_state s = live_state::now(dgn);
    EXPECT_EQ(recall_dt(bad.c_str()).status, QOR_E_NAME_LENGTH);
    expect_unchanged(s, dgn);
  }
  // A name is an element name, never a path: it names no file.
  const std::string path_like = "../../escape";
  EXPECT_EQ(save_dt(path_like.c_str(), bursa_wolf(7)).status, QOR_S_SUCCESS);
  EXPECT_FALSE(fs::exists(qordir_ / "escape"));
  EXPECT_EQ(element_names(named_path(qor_named_kind::dt)),
            (std::vector<std::string>{n39, path_like}));
  ASSERT_EQ(recall_dt(path_like.c_str()).status, QOR_S_SUCCESS);
  EXPECT_EQ(QORp_to_s_dt->prm.bw.delta_x, 7.0);
}

// A system saved from the primary is recalled into the secondary (the two
// share one file), which the design file then holds.
TEST_F(NamedDefs, APrimarySavedByNameIsRecalledIntoTheSecondary) {
  const std::string dgn = load_pair();
  ASSERT_EQ(QORsecondary->cs_type, CS_TYPE_GEOGRAPHIC);
  const cs_rec utm32 = make_cs(false, false, 1, kSub, kUor, "32");
  std::memcpy(QORprimary, &utm32, sizeof utm32);
  std::strcpy(QORprimary->description, "UTM 32 by name");
  qor_named_result r;
  QORsave_named_cs("utm32", QORprimary, &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  ASSERT_EQ(r.close, QOR_S_SUCCESS);
  QORrecall_named_secondary("utm32", &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(QORsecondary->cs_type, utm32.cs_type);
  EXPECT_EQ(QORsecondary->lon0, utm32.lon0);
  EXPECT_STREQ(QORsecondary->description, "UTM 32 by name");
  const cs_rec sec = *QORsecondary;
  qor_status st = 0;
  QORload_definitions(dgn.c_str(), &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  // The element holds it (the secondary's design units are the file's).
  EXPECT_EQ(QORsecondary->cs_type, sec.cs_type);
  EXPECT_EQ(QORsecondary->lon0, sec.lon0);
  EXPECT_EQ(QORsecondary->srf, sec.srf);
  EXPECT_EQ(QORsecondary->false_east, sec.false_east);
  EXPECT_EQ(QORsecondary->a, sec.a);
  EXPECT_STREQ(QORsecondary->description, "UTM 32 by name");
  // A saved secondary under the same name replaces the primary's.
  QORsave_named_cs("utm32", QORprimary, &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(element_names(named_path(qor_named_kind::cs)), std::vector<std::string>{"utm32"});
}

// Recalling into the secondary while the primary's element is still an old
// 254-word element stores the primary first, so the secondary is second.
TEST_F(NamedDefs, ASecondaryRecalledBehindAnOldPrimaryStoresThePrimaryFirst) {
  const std::string dgn = copy("m_mm_2d.dgn");
  ASSERT_TRUE(fake_host_open_design(dgn));
  cs_elem old = elem_of(make_cs(false, false, 1, kSub, kUor, "33"));
  old.bytes[2] = CS_ELEM_OLD_WORDS;
  old.bytes[3] = 0;
  std::int16_t host = -1;
  host_write_design_element(0, 0, 0, old.bytes, &host);
  ASSERT_EQ(host, 0);
  qor_status st = 0;
  QORinit_definitions(dgn.c_str(), &st);
  ASSERT_TRUE(qor_ok(st)) << std::hex << st;
  ASSERT_EQ(QORprimary->elem_words, CS_ELEM_OLD_WORDS);
  const cs_rec geo = make_cs(true, false, 1, kSub, kUor);
  qor_named_result r;
  QORsave_named_cs("geo", &geo, &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  QORrecall_named_secondary("geo", &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->elem_words, CS_ELEM_WORDS);
  unsigned char e[CS_ELEM_SIZE];
  QORfind_primary_elem(dgn.c_str(), e, nullptr, nullptr, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(e[2] | e[3] << 8, CS_ELEM_WORDS);
  QORfind_secondary_elem(dgn.c_str(), e, nullptr, nullptr, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  QORload_definitions(dgn.c_str(), &st);
  ASSERT_TRUE(qor_ok(st)) << std::hex << st;
  EXPECT_EQ(QORsecondary->cs_type, CS_TYPE_GEOGRAPHIC);
  EXPECT_NEAR(QORprimary->lon0, 15 * 3.14159265358979323846 / 180, 1e-12);
}

// A coordinate system whose writer fails (its type has no class in
// "system.pf") leaves the file as it was, the old element of that name
// included; a recall that fails leaves the secondary and the design file.
TEST_F(NamedDefs, FailedSavesAndRecallsOfSystemsChangeNothing) {
  const std::string dgn = load_pair();
  qor_named_result r;
  QORsave_named_cs("same", QORprimary, &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  const std::string before = read_whole_file(named_path(qor_named_kind::cs));
  cs_rec bad = *QORprimary;
  bad.cs_type = 50;
  QORsave_named_cs("same", &bad, &r);
  EXPECT_FALSE(qor_ok(r.status));
  EXPECT_EQ(r.close, QOR_S_SUCCESS);
  EXPECT_EQ(read_whole_file(named_path(qor_named_kind::cs)), before);
  const live_state s = live_state::now(dgn);
  QORrecall_named_secondary("absent", &r);
  EXPECT_EQ(r.status, QOR_E_PF_NO_ELEMENT);
  expect_unchanged(s, dgn);
  std::strcpy(QORactive_file, "/elsewhere.dgn");
  const live_state t = live_state::now(dgn);
  QORrecall_named_secondary("same", &r);
  EXPECT_EQ(r.status, QOR_E_NOT_LOADED_FROM);
  expect_unchanged(t, dgn);
}

// A recall that fails at any step leaves the live definitions and the
// design file as they were.
TEST_F(NamedDefs, AFailedRecallChangesNothing) {
  const std::string dgn = load_pair();
  ASSERT_EQ(save_dt("mre", regression("8")).status, QOR_S_SUCCESS);
  ASSERT_EQ(save_dt("kept", bursa_wolf(5)).status, QOR_S_SUCCESS);
  const live_state s = live_state::now(dgn);

  // A name that is not in the file.
  EXPECT_EQ(recall_dt("absent").status, QOR_E_PF_NO_ELEMENT);
  expect_unchanged(s, dgn);

  // A file that does not parse is not opened.
  const std::string good = read_whole_file(named_path(qor_named_kind::dt));
  write_whole_file(named_path(qor_named_kind::dt), good.substr(0, good.size() / 2));
  EXPECT_EQ(recall_dt("kept").status, QOR_E_NAMED_DT_OPEN);
  expect_unchanged(s, dgn);
  write_whole_file(named_path(qor_named_kind::dt), good);

  // The model's coefficients are missing from the catalogue: the model
  // would be used without them.
  std::string mre = read_whole_file(std::string(QOR_TEST_QORDIR) + "/cfg/pf/mre.pf");
  std::istringstream in(mre);
  std::string line, cut;
  while (std::getline(in, line))
    if (line.rfind("row\tmre8_", 0) != 0) cut += line + "\n";
  put_catalogue("mre.pf", cut);
  EXPECT_EQ(recall_dt("mre").status, CG_E_CAT_COEF);
  expect_unchanged(s, dgn);

  // The element cannot be stored: the design file is not the one loaded.
  std::strcpy(QORactive_file, "/elsewhere.dgn");
  const live_state t = live_state::now(dgn);
  EXPECT_EQ(recall_dt("kept").status, QOR_E_NOT_LOADED_FROM);
  expect_unchanged(t, dgn);

  // No folder.
  unsetenv("QORDIR");
  EXPECT_EQ(recall_dt("kept").status, QOR_E_NO_QORDIR);
  qor_named_result r;
  QORsave_named_dt("x", &r);
  EXPECT_EQ(r.status, QOR_E_NO_QORDIR);
  expect_unchanged(t, dgn);
}

TEST_F(NamedDefs, WithoutLiveRecordsNothingRuns) {
  load_pair();
  dt_rec* dt = QORp_to_s_dt;
  QORp_to_s_dt = nullptr;
  qor_named_result r;
  QORsave_named_dt("x", &r);
  EXPECT_EQ(r.status, QOR_E_NO_LIVE_DEFINITION);
  QORrecall_named_dt("x", &r);
  EXPECT_EQ(r.status, QOR_E_NO_LIVE_DEFINITION);
  QORp_to_s_dt = dt;
  EXPECT_FALSE(fs::exists(named_path(qor_named_kind::dt)));
}

// A save whose writer fails leaves the file as it was, the old element of
// that name included.
TEST_F(NamedDefs, ASaveWhoseWriterFailsLeavesTheFile) {
  load_pair();
  ASSERT_EQ(save_dt("same", bursa_wolf(1)).status, QOR_S_SUCCESS);
  const std::string before = read_whole_file(named_path(qor_named_kind::dt));
  dt_rec bad = bursa_wolf(2);
  bad.model = 77;  // no class in "dt.pf"
  const auto r = save_dt("same", bad);
  EXPECT_FALSE(qor_ok(r.status));
  EXPECT_EQ(r.close, QOR_S_SUCCESS);
  EXPECT_EQ(read_whole_file(named_path(qor_named_kind::dt)), before);
  // A refused create is reported and commits nothing.
  const auto c = save_dt(std::string(40, 'z').c_str(), bursa_wolf(3));
  EXPECT_EQ(c.status, QOR_E_NAME_LENGTH);
  EXPECT_EQ(read_whole_file(named_path(qor_named_kind::dt)), before);
}

// Each I/O call of a save failing in turn: a save that reports success has
// put the new file in place, every other leaves the old file byte for byte.
TEST_F(NamedDefs, ASaveFailingAtAnyIOCallLeavesTheOldFileOrReportsTheNew) {
  load_pair();
  ASSERT_EQ(save_dt("old", bursa_wolf(1)).status, QOR_S_SUCCESS);
  const std::string before = read_whole_file(named_path(qor_named_kind::dt));
  const dt_rec next = bursa_wolf(2);
  std::memcpy(QORp_to_s_dt, &next, sizeof next);
  int failures = 0;
  const int calls = io_faults::each_call(
      [&] {
        qor_named_result r;
        QORsave_named_dt("new", &r);
        return qor_ok(r.status) && qor_ok(r.close);
      },
      [&](bool ok) {
        const std::string now = read_whole_file(named_path(qor_named_kind::dt));
        const auto names = element_names(named_path(qor_named_kind::dt));
        if (ok) {
          EXPECT_EQ(names, (std::vector<std::string>{"old", "new"}));
        } else {
          ++failures;
          EXPECT_EQ(now, before);
        }
        write_whole_file(named_path(qor_named_kind::dt), before);
      });
  EXPECT_GT(calls, 5);
  EXPECT_GT(failures, 3);
}

// SIGKILL at random moments of saves: the file is always the old one or the
// new one, whole (it parses, and holds both names or the old one alone).
TEST_F(NamedDefs, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  load_pair();
  ASSERT_EQ(save_dt("old", bursa_wolf(1)).status, QOR_S_SUCCESS);
  const std::string before = read_whole_file(named_path(qor_named_kind::dt));
  const dt_rec next = bursa_wolf(2);
  std::memcpy(QORp_to_s_dt, &next, sizeof next);
  const auto save = [] {
    qor_named_result r;
    QORsave_named_dt("new", &r);
    return qor_ok(r.status) && qor_ok(r.close);
  };
  bool ok = false;
  long took = killtest::time_of(save, &ok);
  ASSERT_TRUE(ok);
  write_whole_file(named_path(qor_named_kind::dt), before);
  took = std::max(took, 50L);
  std::mt19937 rng(20);
  std::uniform_int_distribution<long> at(0, took * 3 / 2);
  int old_seen = 0, new_seen = 0;
  for (int run = 0; run < 300; ++run) {
    ASSERT_TRUE(killtest::run_killed_after(save, at(rng)));
    const auto names = element_names(named_path(qor_named_kind::dt));
    if (names == std::vector<std::string>{"old"}) {
      ++old_seen;
      EXPECT_EQ(read_whole_file(named_path(qor_named_kind::dt)), before);
    } else {
      ASSERT_EQ(names, (std::vector<std::string>{"old", "new"})) << "run " << run;
      ++new_seen;
      write_whole_file(named_path(qor_named_kind::dt), before);
    }
  }
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

}  // namespace

namespace {

// Every status of the named definitions and archives has a text that fits
// a message field (the host refuses more than 60 characters), and so do
// the titles and prompts of the commands.
TEST(NamedMessages, EveryCodeHasATextThatFitsAField) {
  const std::string cfg = std::string(QOR_TEST_QORDIR) + "/cfg/";
  for (const char* f : {"qormsg.msg", "qorrc.msg"})
    ASSERT_EQ(msgfile_open((cfg + f).c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr qor_status codes[] = {
      QOR_E_NAMED_CS_OPEN,  QOR_E_NAMED_DT_OPEN,     QOR_E_NAMED_WU_OPEN,
      QOR_E_NAMED_PU_OPEN,  QOR_E_NAMED_CS_CLOSE,    QOR_E_NAMED_DT_CLOSE,
      QOR_E_NAMED_WU_CLOSE, QOR_E_NAMED_PU_CLOSE,    QOR_E_CREATE_ELEM,
      QOR_E_COMMIT_REFUSED, QOR_E_ARCHIVE_OPEN,      QOR_E_ARCHIVE_READ_ONLY,
      QOR_E_ARCHIVE_CLOSE,  QOR_E_NAME_LENGTH,       QOR_E_ARCHIVE_PATH_LONG,
      QOR_E_ARCHIVE_IS_DESIGN, QOR_E_NOT_PUT_BACK,   QOR_E_NO_LIVE_DEFINITION,
      QOR_T_DESC_CS,        QOR_T_DESC_DT,           QOR_T_DESC_WU,
      QOR_T_DESC_PU,        QOR_T_SAVE_PRIMARY,      QOR_T_SAVE_SECONDARY,
      QOR_T_SAVE_DT,        QOR_T_SAVE_WU,           QOR_T_SAVE_PU,
      QOR_T_SAVE_ARCHIVE,   QOR_T_RECALL_PRIMARY,    QOR_T_RECALL_SECONDARY,
      QOR_T_RECALL_DT,      QOR_T_RECALL_WU,         QOR_T_RECALL_PU,
      QOR_T_RECALL_ARCHIVE, QOR_T_PROMPT_CS_NAME,    QOR_T_PROMPT_DT_NAME,
      QOR_T_PROMPT_WU_NAME, QOR_T_PROMPT_PU_NAME,    QOR_T_PROMPT_ARCHIVE,
  };
  for (const qor_status c : codes) {
    char text[MSGFILE_TEXT_MAX] = {};
    EXPECT_TRUE(msgfile_check_code(text, c, 0, 0, 0, 0) & 1) << std::hex << c;
    EXPECT_NE(text[0], '\0') << std::hex << c;
    EXPECT_LE(std::strlen(text), 60u) << std::hex << c << ": " << text;
  }
  for (const char* f : {"qormsg.msg", "qorrc.msg"}) msgfile_close((cfg + f).c_str());
}

}  // namespace
