// The file dialog through the fake host: the filter list, the initial
// folder, the placement, the OK checks and what a refusal shows, cancel
// versus failure, the settings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "platform/forms/forms_log.h"
#include "platform/host/fake_host.h"
#include "common/tests/orv_test_support.h"
#include "platform/msgfile/msgfile.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

using orv_test::drain;
using orv_test::text_of;

int refuse_all(orv_path_block) { return 0; }
int accept_none(const char*, qor_status*) { return 0; }

class FileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(msgfile_open((std::string(QOR_TEST_QORDIR) + "/cfg/orvdpmsg.msg").c_str(),
                             MSGFILE_OPT_SKIP_LOADED) & 1);
    fake_host_reset();
    forms_log_reset();
    ORVclear_msg_stack();
    dir_ = fs::temp_directory_path() / ("qor_dialog_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "proj/rpt");
    fs::create_directories(dir_ / "tmp");
    setenv("ACTIVEPROJECT", at("proj").c_str(), 1);
    setenv("ORVTMP", at("tmp").c_str(), 1);  // the refusals are shown in message boxes
  }
  void TearDown() override {
    unsetenv("ACTIVEPROJECT");
    unsetenv("ORVTMP");
    fs::remove_all(dir_);
    ORVclear_msg_stack();
  }
  std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
  // A Save dialog for the report: "*.txt", folder "rpt", ".txt", at 72, 138.
  qor_status save(std::string& result, orv_check_fn check = nullptr) {
    msg_disp_opts_rec o;
    ORVinit_disp_opts(&o, nullptr);
    o.x = 72;
    o.y = 138;
    char out[200] = "";
    qor_status st = 0;
    const qor_status r = ORVfile_dialog(&o, "rpt", "*.txt", ".txt", check, 0, nullptr, out, sizeof out, &st);
    EXPECT_EQ(r, st);
    result = out;
    return r;
  }
  qor_status open(const char* filter, std::string& result) {
    char out[200] = "";
    qor_status st = 0;
    const qor_status r =
        ORVfile_dialog(nullptr, nullptr, filter, nullptr, nullptr, ORV_DIALOG_OPEN, nullptr, out,
                       sizeof out, &st);
    result = out;
    return r;
  }
  // The texts of the message boxes shown so far.
  static Strings box_texts() {
    Strings t;
    for (const auto& b : fake_host_boxes()) t.push_back(b.text);
    return t;
  }
  fs::path dir_;
};

TEST(FileDialogFilters, FromTheFilterText) {
  struct Case {
    const char* filter;
    Pairs want;
  } cases[] = {
      {"Text#*.txt;Data#*.dat *.bin", {{"Text (*.txt)", "*.txt"}, {"Data (*.dat;*.bin)", "*.dat;*.bin"}}},
      {"*.txt", {{"Files (*.txt)", "*.txt"}}},
      {"", {{"All files (*.*)", "*.*"}}},
      {nullptr, {{"All files (*.*)", "*.*"}}},
      {"Empty#;Text#*.txt  ", {{"Text (*.txt)", "*.txt"}}},
      {"Hash#in#*.a", {{"Hash (in#*.a)", "in#*.a"}}},
      {";;", {{"All files (*.*)", "*.*"}}},
  };
  for (const auto& c : cases) {
    Pairs got;
    for (const auto& f : orv::build_filter_list(c.filter, "All files", "Files"))
      got.emplace_back(f.display, f.patterns);
    EXPECT_EQ(got, c.want) << (c.filter != nullptr ? c.filter : "(null)");
  }
}

TEST(FileDialogPlacement, BesideAGadgetOrAtAPosition) {
  forms_log_reset();
  const fs::path dir = fs::temp_directory_path() / ("qor_dialog_forms_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "place.frm") << "qorform 1 950 \"Placement\"\n"
                                      "12 button \"Report\" x=300 y=20 w=40 h=30\n";
  forms_add_form_path(dir.c_str());
  forms_form f7 = 0, f8 = 0;
  ASSERT_EQ(forms_new_form(950, "place.frm", nullptr, &f7), FORMS_OK);
  ASSERT_EQ(forms_new_form(950, "place.frm", nullptr, &f8), FORMS_OK);
  forms_set_form_location(f7, 100, 200);
  forms_set_form_location(f8, 0, 900);
  fs::remove_all(dir);
  struct Case {
    const char* what;
    forms_form form;
    int gadget, placement, x, y;
    bool placed;
    int want_x, want_y;
  } cases[] = {
      {"below the gadget", f7, 12, 0, -1, -1, true, 100 + 300 + 20 - 240, 200 + 20 + 30 + 2},
      {"above it, kept on the desktop", f7, 12, 1, -1, -1, true, 180, 0},
      {"below, near the bottom: moved up", f8, 12, 0, -1, -1, true, 80, 1024 - 360},
      {"no such gadget: the position, from the form", f7, 99, 0, 72, 138, true, 172, 338},
      {"a form at x 0: x as given; y from the form, kept on the desktop", f8, 99, 0, 72, 138, true,
       72, 1024 - 360},
      {"no form", 0, -1, -1, 72, 138, true, 72, 138},
      {"nothing given", 0, -1, -1, -1, -1, false, 0, 0},
      {"off the right edge", 0, -1, -1, 1200, 10, true, 1280 - 480, 10},
  };
  for (const auto& c : cases) {
    msg_disp_opts_rec o;
    ORVinit_disp_opts(&o, nullptr);
    o.form = reinterpret_cast<void*>(static_cast<std::intptr_t>(c.form));
    o.gadget = c.gadget;
    o.placement = c.placement;
    o.x = c.x;
    o.y = c.y;
    int x = -5, y = -5;
    EXPECT_EQ(orv::place_dialog(&o, 480, 360, &x, &y), c.placed) << c.what;
    if (!c.placed) continue;
    EXPECT_EQ(x, c.want_x) << c.what;
    EXPECT_EQ(y, c.want_y) << c.what;
  }
  int x = -3, y = 2000;
  ORVclamp_to_desktop(2000, 100, &x, &y, nullptr);
  EXPECT_EQ(x, 0) << "wider than the desktop";
  EXPECT_EQ(y, 1024 - 100);
  forms_delete_form(f7);
  forms_delete_form(f8);
}

TEST_F(FileDialog, SaveInTheProjectsReportFolder) {
  fake_host_input(":file report");
  std::string result;
  EXPECT_EQ(save(result), ORV_S_SUCCESS) << drain()[0];
  EXPECT_EQ(result, at("proj/rpt/report.txt")) << "the default extension added";
  EXPECT_FALSE(fs::exists(result)) << "the probe removed the file it made";
  const auto d = fake_host_dialogs();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].kind, HOST_DIALOG_SAVE);
  EXPECT_EQ(d[0].title, "Choose a file");
  EXPECT_EQ(d[0].folder, at("proj/rpt"));
  EXPECT_EQ(d[0].filters, (Pairs{{"Files (*.txt)", "*.txt"}}));
  EXPECT_EQ(d[0].ext, ".txt");
  EXPECT_EQ(d[0].x, 72);
  EXPECT_EQ(d[0].y, 138);
  EXPECT_EQ(fake_host_lines()[0], "file dialog: save \"Choose a file\" at 72,138");

  // An absolute name is taken as given; "report." keeps its dot.
  fake_host_input(":file " + at("tmp") + "/abs.log");
  EXPECT_EQ(save(result), ORV_S_SUCCESS);
  EXPECT_EQ(result, at("tmp/abs.log"));
  fake_host_input(":file report.");
  EXPECT_EQ(save(result), ORV_S_SUCCESS);
  EXPECT_EQ(result, at("proj/rpt/report."));
}

TEST_F(FileDialog, ReadOnlyExistingFileOnSaveIsRefusedAndAskedAgain) {
  std::ofstream(at("proj/rpt/old.txt")) << "kept\n";
  fs::permissions(at("proj/rpt/old.txt"), fs::perms::owner_read | fs::perms::group_read);
  fake_host_input(":file old");
  fake_host_input(":file new");
  std::string result;
  EXPECT_EQ(save(result), ORV_S_SUCCESS);
  EXPECT_EQ(result, at("proj/rpt/new.txt"));
  EXPECT_EQ(fake_host_dialogs().size(), 2u) << "asked again after the refusal";
  EXPECT_EQ(box_texts(), Strings{text_of(ORV_E_NO_ACCESS)});
  std::ifstream in(at("proj/rpt/old.txt"));
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "kept");
}

TEST_F(FileDialog, ExistingFileOnSaveAsksTheQuestion) {
  std::ofstream(at("proj/rpt/old.txt")) << "x";
  fake_host_input(":file old.txt");
  fake_host_box_answer(HOST_ANSWER_OK);
  std::string result;
  EXPECT_EQ(save(result), ORV_S_FILE_EXISTS);
  EXPECT_EQ(result, at("proj/rpt/old.txt"));
  EXPECT_EQ(box_texts(), Strings{text_of(ORV_S_FILE_EXISTS, at("proj/rpt/old.txt").c_str()) + "\n" +
                                 text_of(ORV_T_EXISTS_PROMPT)});
  // Cancel keeps the dialog open without a message.
  fake_host_reset();
  fake_host_input(":file old.txt");
  fake_host_box_answer(HOST_ANSWER_CANCEL);
  fake_host_input(":file fresh");
  EXPECT_EQ(save(result), ORV_S_SUCCESS);
  EXPECT_EQ(result, at("proj/rpt/fresh.txt"));
  EXPECT_EQ(fake_host_boxes().size(), 1u) << "only the question";

  // The settings: no question at all, or a question without a prompt line.
  file_dialog_settings_rec s{ORV_T_EXISTS_NO_QUESTION, nullptr};
  ASSERT_EQ(ORVfile_dialog_settings(2, &s, nullptr), ORV_S_SUCCESS);
  fake_host_reset();
  fake_host_input(":file old.txt");
  EXPECT_EQ(save(result), ORV_S_FILE_EXISTS);
  EXPECT_TRUE(fake_host_boxes().empty());
  s.exists_prompt = ORV_T_EXISTS_NO_PROMPT;
  ORVfile_dialog_settings(2, &s, nullptr);
  fake_host_reset();
  fake_host_input(":file old.txt");
  EXPECT_EQ(save(result), ORV_S_FILE_EXISTS);
  EXPECT_EQ(box_texts(), Strings{text_of(ORV_S_FILE_EXISTS, at("proj/rpt/old.txt").c_str())});
  s.exists_prompt = ORV_T_EXISTS_PROMPT;
  ORVfile_dialog_settings(2, &s, nullptr);
}

TEST_F(FileDialog, CancelIsSilentAFailureIsPosted) {
  fake_host_input(":cancel");
  std::string result = "?";
  EXPECT_EQ(save(result), ORV_E_CANCELLED);
  EXPECT_EQ(result, "");
  EXPECT_EQ(ORVcount_msg_stack(), 0);
  fake_host_input("not an answer");  // a script without an answer cancels
  EXPECT_EQ(save(result), ORV_E_CANCELLED);

  fake_host_file_dialog_status(HOST_DIALOG_FAILED);
  EXPECT_EQ(save(result), ORV_E_DIALOG_FAILED);
  EXPECT_EQ(drain(), Strings{text_of(ORV_E_DIALOG_FAILED, "2")});
}

TEST_F(FileDialog, OpenChecksAndATypedFilter) {
  std::ofstream(at("proj/data.dat")) << "d";
  fake_host_input(":file gone.dat");
  fake_host_input(":file *.dat");
  fake_host_input(":file data.dat");
  std::string result;
  EXPECT_EQ(open("Text#*.txt", result), ORV_S_SUCCESS);
  EXPECT_EQ(result, at("proj/data.dat"));
  const auto d = fake_host_dialogs();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].kind, HOST_DIALOG_OPEN);
  EXPECT_EQ(d[0].folder, at("proj")) << "no folder given: the project folder";
  EXPECT_EQ(d[1].filters, (Pairs{{"Text (*.txt)", "*.txt"}}));
  EXPECT_EQ(d[2].filters, (Pairs{{"*.dat", "*.dat"}})) << "the typed filter";
  EXPECT_EQ(box_texts(), Strings{text_of(ORV_E_NOT_FOUND, "gone.dat")});

  unsetenv("ACTIVEPROJECT");
  fake_host_reset();
  fake_host_input(":cancel");
  EXPECT_EQ(open(nullptr, result), ORV_E_CANCELLED);
  EXPECT_EQ(fake_host_dialogs()[0].folder, fs::current_path().string()) << "without a project";
}

TEST_F(FileDialog, NamesRefusedByTheLibrarysRules) {
  const std::string deep = "d/" + std::string(130, 'n');
  fake_host_input(":file " + deep);
  fake_host_input(":file a?b");
  fake_host_input(":file no/such/folder/x.txt");
  fake_host_input(":cancel");
  std::string result;
  EXPECT_EQ(save(result), ORV_E_CANCELLED);
  EXPECT_EQ(box_texts(), (Strings{text_of(ORV_E_NAME_TOO_LONG, "128"), text_of(ORV_E_BAD_NAME),
                                  text_of(ORV_E_BAD_NAME)}));
  // A check function and an OK function may refuse too.
  std::ofstream(at("proj/rpt/old.txt")) << "x";
  fake_host_reset();
  fake_host_input(":file old.txt");
  fake_host_input(":cancel");
  EXPECT_EQ(save(result, accept_none), ORV_E_CANCELLED);
  EXPECT_EQ(box_texts(), Strings{text_of(ORV_E_BAD_NAME)});
  file_dialog_settings_rec s{ORV_T_EXISTS_PROMPT, refuse_all};
  ORVfile_dialog_settings(4, &s, nullptr);
  fake_host_reset();
  fake_host_input(":file new");
  fake_host_input(":cancel");
  EXPECT_EQ(save(result), ORV_E_CANCELLED);
  EXPECT_EQ(fake_host_dialogs().size(), 2u);
  s.ok_function = nullptr;
  ORVfile_dialog_settings(4, &s, nullptr);
}

TEST(FileDialogSettings, OperationsAndNullArguments) {
  ORVclear_msg_stack();
  file_dialog_settings_rec s{};
  EXPECT_EQ(ORVfile_dialog_settings(5, &s, nullptr), ORV_E_SETTINGS_OP);
  const qor_status null_codes[] = {ORV_E_SETTINGS_1, ORV_E_SETTINGS_2, ORV_E_SETTINGS_3,
                                   ORV_E_SETTINGS_4};
  for (int op = 1; op <= 4; ++op)
    EXPECT_EQ(ORVfile_dialog_settings(op, nullptr, nullptr), null_codes[op - 1]);
  EXPECT_EQ(ORVfile_dialog_settings(1, &s, nullptr), ORV_S_SUCCESS);
  EXPECT_EQ(s.exists_prompt, ORV_T_EXISTS_PROMPT) << "the default";
  EXPECT_EQ(ORVget_ok_function(nullptr, nullptr), ORV_E_NULL_ARG);
  EXPECT_EQ(ORVget_file_exists_prompt(nullptr, nullptr), ORV_E_NULL_ARG);
  EXPECT_EQ(drain().size(), 7u);
}

}  // namespace
