// The define commands through the fake host on live records of the test's
// own: what each commit stores in the live records and the design file,
// what a cancel, a failed step or a reload in between leaves, and what a
// command whose form is not part of the program yet shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/proj_engine.h"
#include "forms/defcs_form.h"
#include "forms/define_commands.h"
#include "forms/tests/forms_fixture.h"
#include "model/cs_types.h"
#include "qor/status_live.h"
#include "qor/status_storage.h"
#include "services/services.h"
#include "storage/elem_scan.h"
#include "storage/shared_records.h"
#include "storage/tests/design_faults.h"
#include "storage/units.h"

namespace {

using namespace formstest;

class DefineCommands : public FormsTest {
 protected:
  using handler = int (*)(input_rec*, host_idle_fn, qor_status*);
  // Runs a command on input lines (which must close its form).
  int run(handler h, std::vector<std::string> lines) {
    for (const auto& l : lines) fake_host_input(l);
    input_rec rec{};
    status_ = 0;
    return h(&rec, pump, &status_);
  }
  // The live records as they are now.
  struct snapshot {
    cs_rec prim, sec;
    dt_rec dt;
  };
  static snapshot live() { return {*QORprimary, *QORsecondary, *QORp_to_s_dt}; }
  static bool same(const snapshot& a, const snapshot& b) {
    return std::memcmp(&a.prim, &b.prim, sizeof a.prim) == 0 &&
           std::memcmp(&a.sec, &b.sec, sizeof a.sec) == 0 &&
           std::memcmp(&a.dt, &b.dt, sizeof a.dt) == 0;
  }
  // The primary (mode 0) or secondary the design file holds now.
  cs_rec stored(bool secondary) {
    cs_rec r{};
    qor_status st = 0;
    if (secondary)
      QORload_secondary_cs(design_.c_str(), QORprimary, &r, &st);
    else
      QORload_primary_cs(design_.c_str(), &r, &st);
    EXPECT_TRUE(qor_ok(st)) << std::hex << st;
    return r;
  }
  qor_status status_ = 0;
};

TEST_F(DefineCommands, ThePrimaryIsStoredOnAccept) {
  const int r = run(QORcmd_define_primary_cs,
                    {":field 101 21 Lambert Conformal Conic", ":field 101 24 NAD27",
                     ":press 101 1"});
  EXPECT_EQ(r, INPUT_IDLE) << "the last wait answered the window message";
  EXPECT_EQ(status_, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_LAMBERT);
  EXPECT_EQ(fake_host_field(3), "") << "the title goes";
  EXPECT_EQ(fake_host_field(6), "");
  const cs_rec back = stored(false);
  EXPECT_EQ(back.cs_type, CS_TYPE_LAMBERT);
  EXPECT_EQ(back.datum_num, QORprimary->datum_num);
  EXPECT_EQ(std::memcmp(back.dt_head, QORp_to_s_dt, CS_DT_HEAD_SIZE), 0);
  EXPECT_EQ(forms_any_displayed(), 0);
  EXPECT_TRUE(notes().empty()) << notes().front();
}

TEST_F(DefineCommands, CancelLeavesTheLiveRecordsAndTheDesignFile) {
  const snapshot before = live();
  const auto file = bytes_of(design_);
  run(QORcmd_define_primary_cs, {":field 101 21 Lambert Conformal Conic", ":press 101 4"});
  EXPECT_TRUE(same(before, live()));
  EXPECT_EQ(bytes_of(design_), file);
  run(QORcmd_define_secondary_cs, {":field 101 24 NAD27", ":press 101 4"});
  EXPECT_TRUE(same(before, live()));
  EXPECT_EQ(bytes_of(design_), file);
  EXPECT_EQ(fake_host_field(3), "");
  EXPECT_EQ(fake_host_field(6), "");
}

TEST_F(DefineCommands, DataPointsAndKeyInsWhileTheFormIsUpAreConsumed) {
  const snapshot before = live();
  run(QORcmd_define_primary_cs, {":point 10 20", "some key-in", ":reset", ":press 101 4"});
  EXPECT_TRUE(fake_host_queued().empty());
  EXPECT_TRUE(same(before, live()));
}

TEST_F(DefineCommands, TheSecondaryIsStoredBehindThePrimary) {
  run(QORcmd_define_secondary_cs, {":field 101 24 NAD27", ":press 101 1"});
  EXPECT_EQ(status_, QOR_S_SUCCESS);
  const cs_rec back = stored(true);
  EXPECT_EQ(back.datum_num, QORsecondary->datum_num);
  EXPECT_NE(QORsecondary->datum_num, QORprimary->datum_num);
}

TEST_F(DefineCommands, InADesignWithoutElementsTheSecondaryWritesThePrimaryFirst) {
  open_design(std::string(QOR_TEST_QORDIR) + "/../storage/tests/data/dgn/seed_2d.dgn");
  unsigned char elem[CS_ELEM_SIZE];
  qor_status st = 0;
  QORfind_primary_elem(design_.c_str(), elem, nullptr, nullptr, &st);
  ASSERT_EQ(st, QOR_E_NO_CS_ELEM) << "a design without coordinate systems";
  run(QORcmd_define_secondary_cs, {":field 101 24 NAD27", ":press 101 1"});
  EXPECT_EQ(status_, QOR_S_SUCCESS) << std::hex << status_ << " " << fake_host_field(6);
  QORfind_primary_elem(design_.c_str(), elem, nullptr, nullptr, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(stored(true).datum_num, QORsecondary->datum_num);
}

TEST_F(DefineCommands, AReloadWhileTheFormIsUpRefusesTheAccept) {
  host_set_new_design_handler([] {
    QORraise_load_generation();
    return 0;
  });
  const snapshot before = live();
  const auto file = bytes_of(design_);
  run(QORcmd_define_primary_cs,
      {":field 101 21 Lambert Conformal Conic", ":design " + design_, ":press 101 1"});
  EXPECT_EQ(status_, QOR_E_STALE_COPY);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_STALE_COPY));
  EXPECT_TRUE(same(before, live()));
  EXPECT_EQ(bytes_of(design_), file);
}

TEST_F(DefineCommands, AFailedStoreChangesNothingAndIsShown) {
  // The live records were loaded from another file: nothing may be stored.
  const std::string loaded_from = QORactive_file;
  std::strcpy(QORactive_file, "/elsewhere/other.dgn");
  const snapshot before = live();
  const auto file = bytes_of(design_);
  // The primary stops at the units of that file.
  run(QORcmd_define_primary_cs, {":field 101 21 Lambert Conformal Conic", ":press 101 1"});
  EXPECT_FALSE(qor_ok(status_));
  EXPECT_EQ(fake_host_field(6), text_of(status_));
  EXPECT_EQ(fake_host_field(3), text_of(QOR_T_DEFINE_PRIMARY)) << "the primary keeps its title";
  EXPECT_TRUE(same(before, live()));
  EXPECT_EQ(bytes_of(design_), file);
  run(QORcmd_define_secondary_cs, {":field 101 24 NAD27", ":press 101 1"});
  EXPECT_EQ(status_, QOR_E_NOT_LOADED_FROM);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_NOT_LOADED_FROM));
  EXPECT_EQ(fake_host_field(3), "");
  EXPECT_TRUE(same(before, live()));
  std::strcpy(QORactive_file, loaded_from.c_str());
}

TEST_F(DefineCommands, ASecondaryWhoseConstantsFailIsNotTakenOver) {
  QORsecondary->a = std::nan("");  // the constants cannot be computed
  const snapshot before = live();
  const auto file = bytes_of(design_);
  run(QORcmd_define_secondary_cs, {":press 101 1"});
  EXPECT_FALSE(qor_ok(status_));
  EXPECT_EQ(fake_host_field(6), text_of(status_));
  EXPECT_TRUE(same(before, live()));
  EXPECT_EQ(bytes_of(design_), file);
}

TEST_F(DefineCommands, AFrozenDesignMatrixIsKeptAndTheConstantsComputed) {
  QORprimary->dgn_matrix_frozen = 1;
  const double matrix[4] = {0.5, 0.1, -0.1, 0.5};
  std::memcpy(QORprimary->dgn_matrix, matrix, sizeof matrix);
  QORprimary->dgn_x0 = 12345.0;
  QORprimary->dgn_y0 = -678.0;
  QORprimary->dgn_z0 = 9.0;
  const double lon0 = QORprimary->lon0_copy;
  QORprimary->lon0_copy = 99.0;  // a stale derived constant
  run(QORcmd_define_primary_cs, {":press 101 1"});
  ASSERT_EQ(status_, QOR_S_SUCCESS);
  EXPECT_EQ(std::memcmp(QORprimary->dgn_matrix, matrix, sizeof matrix), 0);
  EXPECT_EQ(QORprimary->dgn_x0, 12345.0);
  EXPECT_EQ(QORprimary->dgn_y0, -678.0);
  EXPECT_EQ(QORprimary->dgn_z0, 9.0);
  EXPECT_EQ(QORprimary->lon0_copy, lon0) << "the constants are computed again";
}

TEST_F(DefineCommands, UorsPerMetreFollowTheDesignUnitsUnlessGeographic) {
  QORprimary->uor_per_m = 1.0;
  run(QORcmd_define_primary_cs, {":press 101 1"});
  ASSERT_EQ(status_, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->uor_per_m, 10000.0) << "1000 mm of 10 UORs per metre";
  // Turning geographic builds working units afresh (degrees, one UOR a
  // thousandth of an arc second) into the host, the header and the primary.
  run(QORcmd_define_primary_cs, {":field 101 21 Geographic", ":press 101 1"});
  ASSERT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC) << std::hex << status_;
  EXPECT_DOUBLE_EQ(QORprimary->uor_per_m, QOR_GEO_UOR_PER_RAD);
  const auto mu = fake_host_setting("MU.CHR"), su = fake_host_setting("SU.CHR");
  ASSERT_TRUE(mu && su);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mu->data()), 2), "DG");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(su->data()), 2), "MN");
  // A geographic primary keeps its own UORs per unit.
  QORprimary->uor_per_m = QOR_GEO_UOR_PER_RAD * 2;
  run(QORcmd_define_primary_cs, {":press 101 1"});
  EXPECT_EQ(QORprimary->uor_per_m, QOR_GEO_UOR_PER_RAD * 2);
  // And back: metres at 1000 UORs.
  run(QORcmd_define_primary_cs, {":field 101 21 Transverse Mercator", ":press 101 1"});
  ASSERT_EQ(status_, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->uor_per_m, QOR_UOR_PER_M_DEFAULT);
  EXPECT_EQ(stored(false).uor_per_m, QOR_UOR_PER_M_DEFAULT);
}

// The header is rewritten beside the design file and renamed over it; the
// first write after that rename is the element's, and it fails (once: the
// header's put-back must land).
struct element_refusal {
  static inline bool header_written = false, refused = false;
  static bool refuse() { return header_written && !refused && (refused = true); }
  static void install() {
    header_written = refused = false;
    qorhost::design_io().rename = [](const char* from, const char* to) {
      if (refuse()) return errno = EIO, -1;
      header_written = true;
      return ::rename(from, to);
    };
    qorhost::design_io().pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
      if (refuse()) return errno = ENOSPC, -1;
      return ::pwrite(fd, b, n, at);
    };
  }
};

// A primary turning geographic writes new working units into the host's
// settings and the header before its element: when the element cannot be
// written, the settings and the header are as they were, and so is the
// live primary.
TEST_F(DefineCommands, TurningGeographicWithTheElementRefusedChangesNothing) {
  const livetest::live_state before = livetest::live_state::now(design_);
  element_refusal::install();
  run(QORcmd_define_primary_cs, {":field 101 21 Geographic", ":press 101 1"});
  qorhost::design_io_reset();
  ASSERT_TRUE(element_refusal::refused);
  EXPECT_EQ(status_, QOR_E_ELEM_WRITE) << std::hex << status_;
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_ELEM_WRITE));
  livetest::expect_unchanged(before, design_);

  // Whatever I/O call on the design file fails, the accept either stores
  // everything or leaves everything as it was.
  int failed = 0;
  const int calls = livetest::design_faults::each_call(
      [&] {
        before.restore(design_);
        run(QORcmd_define_primary_cs, {":field 101 21 Geographic", ":press 101 1"});
        return qor_ok(status_);
      },
      [&](bool ok) {
        if (!ok) {
          ++failed;
          livetest::expect_unchanged(before, design_);
          return;
        }
        EXPECT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC);
        EXPECT_EQ(stored(false).cs_type, CS_TYPE_GEOGRAPHIC);
        const auto su = fake_host_setting("SU.CHR");
        ASSERT_TRUE(su);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(su->data()), 2), "MN");
      });
  EXPECT_GT(calls, 5);
  EXPECT_GT(failed, 3);
}

TEST_F(DefineCommands, CommandsWithoutTheirFormShowTheirCode) {
  const snapshot before = live();
  // A form file that cannot be loaded: the primary keeps its title.
  forms_log_reset();
  EXPECT_EQ(run(QORcmd_define_primary_cs, {}), CMD_DONE);
  EXPECT_EQ(status_, QOR_E_NO_CS_FORM);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_NO_CS_FORM));
  EXPECT_EQ(fake_host_field(3), text_of(QOR_T_DEFINE_PRIMARY));
  EXPECT_EQ(run(QORcmd_define_secondary_cs, {}), CMD_DONE);
  EXPECT_EQ(fake_host_field(3), "");
  const struct {
    handler h;
    qor_status code;
  } missing[] = {{QORcmd_define_dt, QOR_E_NO_DT_FORM},
                 {QORcmd_define_wu, QOR_E_NO_WU_FORM},
                 {QORcmd_define_pu, QOR_E_NO_PU_FORM},
                 {QORcmd_define_display_format, QOR_E_NO_DISPLAY_FORM}};
  for (const auto& c : missing) {
    EXPECT_EQ(run(c.h, {}), CMD_DONE);
    EXPECT_EQ(status_, c.code);
    EXPECT_EQ(fake_host_field(6), text_of(c.code));
    EXPECT_EQ(fake_host_field(3), "");
  }
  // The control-point command leaves its fields to the dispatcher.
  EXPECT_EQ(run(QORcmd_define_cs_from_control_points, {}), CMD_DONE);
  EXPECT_EQ(status_, QOR_E_NO_CPS_FORM);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_NO_CPS_FORM));
  EXPECT_TRUE(same(before, live()));
}

}  // namespace
