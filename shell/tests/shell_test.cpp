/*
 * Drives the shell's start-up, input loop, new-design hook and shut-down against a fake host, then
 * compares what the host recorded: calls in order, message fields, message boxes and queued input.
 * The fixture resets the fake and sets the environment before each test, because both outlive a
 * single test, as do the runtime library's settings. A test passes one state record through
 * start-up, serving and shut-down, so the status left by one step is what the next one sees. The
 * tests that store definitions work on writable copies of design files, and the two hooks at the
 * end run without the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/fake_host.h"
#include "common/orv.h"
#include "platform/forms/forms_log.h"
#include "shell/commands.h"
#include "model/cs_types.h"
#include "model/live_records.h"
#include "shell/shell.h"
#include "storage/active_file.h"
#include "storage/elem_scan.h"
#include "storage/shared_records.h"

namespace fs = std::filesystem;

namespace {

const std::string kDesign = std::string(QOR_TEST_SOURCE_DIR) + "/../samples/sample_2d.dgn";

class Shell : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body but still run TearDown, so
  // TearDown has to cope with a partly finished set-up.
  void SetUp() override {
    fake_host_reset();
    ASSERT_TRUE(fake_host_open_design(kDesign));
    // The last argument makes setenv overwrite. That puts the folder back after a test that unset
    // QORDIR or pointed it at a folder of its own.
    setenv("QORDIR", QOR_TEST_QORDIR, 1);
    // The runtime library's message boxes need a folder for the error log.
    orvtmp_ = fs::temp_directory_path() / ("qor_shell_tmp_" + std::to_string(::getpid()));
    fs::create_directories(orvtmp_);
    setenv("ORVTMP", orvtmp_.c_str(), 1);
  }
  void TearDown() override {
    qor_status st;
    // Start-up opens the message files, and the next test may open them from another folder, so
    // they are closed after every test. The status is not looked at.
    QORclose_message_files(&st);
    fs::remove_all(orvtmp_);
  }
  // Lines the console would print, without the host's own notes.
  static std::vector<std::string> field_lines() {
    // Field lines begin with the field number in brackets, such as "[6] Unexpected input", so the
    // first character is enough to tell them from the host's notes.
    std::vector<std::string> out;
    for (const auto& l : fake_host_lines())
      if (!l.empty() && l[0] == '[') out.push_back(l);
    return out;
  }
  // Value-initialised, and the framework builds a new fixture object for each test, so no status
  // or design name carries over.
  qor_main_state st_{};
  fs::path orvtmp_;
};

TEST_F(Shell, StartUpShowsBannerThenClearsItAndRegistersInOrder) {
  ASSERT_TRUE(QORstart_up(&st_));
  // Start-up returns true while the status holds a warning: the return value says whether to go
  // on, the status says what to tell the user.
  EXPECT_EQ(st_.status, QOR_W_FROM_SEED);
  EXPECT_TRUE(st_.have_design_name);
  EXPECT_EQ(fs::path(st_.design_name).filename(), "sample_2d.dgn");
  // The second, bare "[1]" is the banner's field being written again with no text, which is how
  // the clearing shows up.
  const std::vector<std::string> fields = {"[1] QOR coordinate system manager 04.00.02.00", "[1]"};
  EXPECT_EQ(field_lines(), fields);
  // The whole list is compared, so order and repeats count: a host call added to, dropped from or
  // moved within start-up fails here. The wake mask is expected twice, before and after the notice
  // box.
  const std::vector<std::string> calls = {
      "host_attach TULM>",
      "host_get_tcb_var DGNNAM",
      "host_set_task_id QOR132",
      "host_reset_input_state",
      "host_set_input_wake_mask 255",
      "host_get_color_table 0",
      "host_set_notify_handler 3",
      "host_set_notify_handler 22",
      "host_set_input_wake_mask 255",
      "host_show_msg_box",  // the sample holds no coordinate system: the seed's notice
      "host_load_command_table " + std::string(QOR_TEST_QORDIR) + "/cfg/qorcmds.rsc",
      "host_set_exit_handler",
      "host_set_new_design_handler",
      "host_set_command_class_mask 0x00000000 0x00000000",
      "host_set_command_class_mask 0x02000002 0x00020000",
      "host_enable_input_delivery",
      "host_set_key_in_filter",
  };
  EXPECT_EQ(fake_host_calls(), calls);
  EXPECT_EQ(fake_host_task_id(), "QOR132");
  EXPECT_EQ(fake_host_exit_handler(), &QORon_host_exit);
  EXPECT_EQ(fake_host_new_design_handler(), &QORon_new_design);
  EXPECT_EQ(fake_host_key_in_filter(), &QORfilter_key_in);
  EXPECT_EQ(fake_host_boxes().size(), 1u);
  // The display start: forms folders, application folder and icon, colours.
  const forms_record& forms = forms_log();
  EXPECT_EQ(forms.starts, 1);
  EXPECT_EQ(forms.form_paths, std::vector<std::string>{std::string(QOR_TEST_QORDIR) + "/forms/15"});
  EXPECT_TRUE(forms.symbol_paths.empty()) << "the installation folder has no sym folder";
  EXPECT_EQ(std::string(ORVget_app_dir()), std::string(QOR_TEST_QORDIR) + "/");
  EXPECT_TRUE(forms.has_icon);
  EXPECT_EQ(forms.icon_width, 16);
  EXPECT_EQ(ORVget_display_type(), ORV_DISPLAY_HOST);
  // Forms colours are offset by 9000, so 9007 has to come back as palette entry 7.
  EXPECT_EQ(ORVmap_forms_color(0, 9000 + 7), 7) << "the console shows colour n with palette entry n";
}

TEST_F(Shell, MissingQordirStopsWithItsErrorLineAndText) {
  unsetenv("QORDIR");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(QORstart_up(&st_));
  // Shut-down also runs after a failed start-up. It must still end input and detach, in that
  // order, as the last two calls checked below.
  QORshut_down(&st_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "QOR: QORDIR environment variable is not defined\n");
  EXPECT_EQ(field_lines(), std::vector<std::string>{"[6] QOR: Error / QORDIR is not defined"});
  const auto calls = fake_host_calls();
  // Guards the index below: with fewer than two calls, the unsigned size() - 2 would wrap around.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "host_end_input");
  EXPECT_EQ(calls.back(), "host_detach 0");
  for (const auto& c : calls) EXPECT_EQ(c.find("host_load_command_table"), std::string::npos);
}

TEST_F(Shell, OverlongQordirStopsWithItsOwnErrorLineAndText) {
  // One character over the limit, the shortest value that must be refused.
  const std::string dir = std::string(QOR_QORDIR_MAX + 1, 'q');
  setenv("QORDIR", dir.c_str(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(QORstart_up(&st_));
  QORshut_down(&st_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "QOR: QORDIR environment variable is too long\n");
  EXPECT_EQ(st_.status, QOR_E_QORDIR_TOO_LONG);
  EXPECT_EQ(fake_host_field(6), "QOR: Error / QORDIR is too long");
}

TEST_F(Shell, BrokenMessageFilesStopTheStartUp) {
  const fs::path root = fs::temp_directory_path() / ("qor_shell_" + std::to_string(::getpid()));
  fs::create_directories(root / "cfg");
  // Each stream is a temporary, closed at the end of its statement, so the files are complete on
  // disk before start-up reads them.
  std::ofstream(root / "cfg" / "qorrc.msg") << "0x8e88306 Banner\n";
  std::ofstream(root / "cfg" / "qormsg.msg") << "not a message line\n";
  std::ofstream(root / "cfg" / "pnvtrc.msg") << "\n";
  // The runtime library's own files are copied intact, so the failure comes from the shell's
  // message files and not from the library.
  fs::copy_file(fs::path(QOR_TEST_QORDIR) / "cfg" / "orvdpmsg.msg", root / "cfg" / "orvdpmsg.msg");
  fs::copy_file(fs::path(QOR_TEST_QORDIR) / "cfg" / "orv.prd", root / "cfg" / "orv.prd");
  setenv("QORDIR", root.c_str(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(QORstart_up(&st_));
  QORshut_down(&st_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "QOR:  Error initializing message system\n");
  EXPECT_EQ(st_.status, QOR_E_MSG_FILES);
  EXPECT_EQ(field_lines(), std::vector<std::string>{"[6] QOR: Message System ERROR"});
  fs::remove_all(root);
}

TEST_F(Shell, RuntimeLibraryStartsWithTheFamilyMessageFile) {
  // Sets another number first, so the 943 seen below can only have been set by start-up.
  ORVset_app_num(1);
  ASSERT_TRUE(QORstart_up(&st_));
  EXPECT_EQ(ORVapp_num_is_943(), 1);
  // The family file is loaded: the library's own texts resolve.
  char* text = ORVget_msg_text(ORV_E_ENV_NOT_SET, "%s", "X");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "The environment variable X is not set");
  // The caller owns the returned text and gives it back through the library's own release
  // function.
  ORVfree(text);
}

TEST_F(Shell, RuntimeLibraryThatCannotStartStopsTheStartUp) {
  const fs::path root = fs::temp_directory_path() / ("qor_shell_orv_" + std::to_string(::getpid()));
  fs::create_directories(root / "cfg");
  // The reverse of the broken-message-files case: the shell's three files are good, while the
  // library's orvdpmsg.msg and orv.prd are left out.
  for (const char* name : {"qorrc.msg", "qormsg.msg", "pnvtrc.msg"})
    fs::copy_file(fs::path(QOR_TEST_QORDIR) / "cfg" / name, root / "cfg" / name,
                  fs::copy_options::overwrite_existing);
  setenv("QORDIR", root.c_str(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(QORstart_up(&st_));
  // The library's status code reaches the state record unchanged instead of being turned into one
  // of the shell's own.
  EXPECT_EQ(st_.status, ORV_E_MSG_FILE_LOAD);
  QORshut_down(&st_);
  // The library's failure waits on its message stack until the exit handler
  // prints it at shut-down.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error initializing message file '" + (root / "cfg" / "orvdpmsg.msg").string() + "'\n");
  const auto calls = fake_host_calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "host_end_input");
  fs::remove_all(root);
}

TEST_F(Shell, MissingDesignNameIsReportedAndStopsTheStartUp) {
  // This is the setting start-up asks for right after attaching, so the failure comes early.
  fake_host_remove_setting("DGNNAM");
  EXPECT_FALSE(QORstart_up(&st_));
  EXPECT_EQ(st_.status, QOR_E_NO_DGNNAM);
  EXPECT_FALSE(st_.have_design_name);
  EXPECT_EQ(st_.design_name[0], '\0');
  const auto boxes = fake_host_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The text is shown twice: in a box during start-up, and in field 6 once shut-down has run.
  EXPECT_EQ(boxes[0].text, "The host did not supply the active design file name");
  QORshut_down(&st_);
  EXPECT_EQ(fake_host_field(6), "The host did not supply the active design file name");
  EXPECT_EQ(fake_host_field(1), "");  // the banner went
}

TEST_F(Shell, InputLoopServesCommandsAndShowsUnexpectedInput) {
  ASSERT_TRUE(QORstart_up(&st_));
  // All four lines are queued before serving begins. The readout takes the point and the reset
  // itself while its command is being served, so four lines give only two kinds: the command and
  // the unexpected text.
  fake_host_input("qor readout ll");
  fake_host_input(":point 10 20");  // the readout's point (the sample's seed definitions)
  fake_host_input(":reset");        // ends the readout
  fake_host_input("gibberish");
  std::vector<int> kinds;
  for (int k = QORserve_input(&st_); k != FAKE_HOST_END; k = QORserve_input(&st_))
    kinds.push_back(k);
  EXPECT_EQ(kinds, (std::vector<int>{INPUT_COMMAND, INPUT_OTHER}));
  EXPECT_EQ(fake_host_field(6), "Unexpected input");
  const auto calls = fake_host_calls();
  // The command was bracketed and finished with the input kind that ended
  // its wait (the reset); nothing was queued back.
  const auto begin = std::find(calls.begin(), calls.end(), "host_begin_command USER");
  ASSERT_NE(begin, calls.end());
  // The finish call comes directly after the begin call, so the readout makes no other recorded
  // host call in between.
  EXPECT_EQ(*(begin + 1), "host_finish_command 5");
  EXPECT_TRUE(fake_host_queued().empty());
}

TEST_F(Shell, ConvertedKeyInIsBracketedAsAHostCommand) {
  ASSERT_TRUE(QORstart_up(&st_));
  // Must follow start-up, which installs the shell's own filter and would replace this one. The
  // filter returns -1 for text it does not take, and 0 once it has filled the record.
  host_set_key_in_filter([](void* rec, const char* text) {
    if (std::strncmp(text, "ll=", 3) != 0) return -1;
    rec_set_i16(rec, 0, 550);
    rec_set_i16(rec, 2, 60);
    rec_set_i32(rec, 28, 12);
    return 0;
  });
  fake_host_input("ll=1,2");
  EXPECT_EQ(QORserve_input(&st_), INPUT_COMMAND);
  const auto calls = fake_host_calls();
  ASSERT_GE(calls.size(), 2u);
  // A converted key-in gets the start and end pair, unlike the typed command above, which gets
  // begin and finish.
  EXPECT_EQ(calls[calls.size() - 2], "host_start_command");
  EXPECT_EQ(calls.back(), "host_end_command USER");
}

// The definitions through the start-up, the new-design hook and the
// shut-down, on copies of design files.
class ShellDefinitions : public Shell {
 protected:
  // The base set-up goes first because it resets the fake and opens the shared sample; opening the
  // copy afterwards makes the copy the active design.
  void SetUp() override {
    Shell::SetUp();
    dir_ = fs::temp_directory_path() / ("qor_shell_defs_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(fake_host_open_design(copy(kDesign, "sample.dgn")));
  }
  void TearDown() override {
    fs::remove_all(dir_);
    Shell::TearDown();
  }
  std::string copy(const std::string& from, const char* name) {
    const fs::path to = dir_ / name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    // copy_file carries the source's permissions over, so a read-only sample would give a copy
    // that the definitions could not be stored in.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
    return to.string();
  }
  fs::path dir_;
};

TEST_F(ShellDefinitions, StartUpLoadsTheDefinitionsAndShowsTheSeedNotice) {
  ASSERT_TRUE(QORstart_up(&st_));
  EXPECT_EQ(st_.status, QOR_W_FROM_SEED);
  ASSERT_NE(QORprimary, nullptr);
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_UTM);  // seed.prj: the design is in metres
  EXPECT_STREQ(QORactive_file, st_.design_name);
  const auto boxes = fake_host_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "No coordinate system stored; the primary is from a seed file");
}

// The hook returns 0 in all four cases, failures included; the outcome shows only in field 6 and
// in the loaded definitions.
TEST_F(ShellDefinitions, NewDesignHookLoadsTheDefinitionsAndShowsWhatIsNotPlainSuccess) {
  ASSERT_TRUE(QORstart_up(&st_));
  // The same file with its definitions stored: a plain load, nothing shown.
  qor_status st = 0;
  QORwrite_primary_cs_elem(QORprimary, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  QORwrite_secondary_cs_elem(QORsecondary, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  // Read after the two writes, so the difference of one counts the hook's load alone.
  const std::uint64_t gen = QORload_generation();
  EXPECT_EQ(QORon_new_design(), 0);
  EXPECT_EQ(fake_host_field(6), "");
  EXPECT_EQ(QORload_generation(), gen + 1);

  // A design in degrees without definitions: the geographic seed, told.
  const std::string dg = copy(std::string(QOR_TEST_SOURCE_DIR) + "/../storage/tests/data/dgn/dg_mn_2d.dgn", "dg.dgn");
  ASSERT_TRUE(fake_host_open_design(dg));
  EXPECT_EQ(QORon_new_design(), 0);
  EXPECT_EQ(fake_host_field(6), "No coordinate system stored; the primary is from a seed file");
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC);
  EXPECT_EQ(std::string(QORactive_file), dg);

  // A design whose element does not load: its text, the previous set kept,
  // and no active file, so nothing is stored into either file.
  const std::string bad = copy(std::string(QOR_TEST_SOURCE_DIR) + "/../storage/tests/data/dgn/cs56_pair_2d.dgn", "bad.dgn");
  ASSERT_TRUE(fake_host_open_design(bad));
  EXPECT_EQ(QORon_new_design(), 0);
  EXPECT_EQ(fake_host_field(6), "No such projection name, keyword or number");
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC);
  EXPECT_STREQ(QORactive_file, "");
  // With the active file name empty, the write is refused through its status, which protects both
  // the earlier design and the one that failed to load.
  QORwrite_primary_cs_elem(QORprimary, &st);
  EXPECT_EQ(st, QOR_E_NOT_LOADED_FROM);

  // No design-file name from the host: the name is not used.
  host_show_message(6, nullptr, "", nullptr);
  fake_host_remove_setting("DGNNAM");
  EXPECT_EQ(QORon_new_design(), 0);
  EXPECT_EQ(fake_host_field(6), "The host did not supply the active design file name");
}

TEST_F(ShellDefinitions, ShutDownReleasesTheDefinitions) {
  ASSERT_TRUE(QORstart_up(&st_));
  ASSERT_NE(QORprimary, nullptr);
  // Forces a failure status, to show that the release does not depend on start-up having
  // succeeded.
  st_.status = QOR_E_NO_DGNNAM;  // as after a failed start-up
  QORshut_down(&st_);
  EXPECT_EQ(QORprimary, nullptr);
  EXPECT_EQ(QORsecondary, nullptr);
  EXPECT_EQ(QORp_to_s_dt, nullptr);
  EXPECT_EQ(QORunits, nullptr);
  // Null here, unlike the empty string left by a failed load: after shut-down the name itself is
  // gone.
  EXPECT_EQ(QORactive_file, nullptr);
}

TEST(ShellHooks, IdleAnswersIdle) { EXPECT_EQ(QORon_idle(), INPUT_IDLE); }

TEST(ShellHooksDeathTest, HostExitEndsTheProcessWithStatusZero) {
  // The hook ends the process, so the framework runs it in a child process and checks that one's
  // exit status.
  EXPECT_EXIT(QORon_host_exit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
