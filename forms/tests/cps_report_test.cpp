// The control-point report: the choice of its file (typed, browsed,
// refused), its layout, reports appended to an existing one, and the old
// report left whole by every failing file call and by writers killed with
// SIGKILL at random moments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "forms/tests/cps_fixture.h"
#include "model/coord_text.h"
#include "platform/host/tests/kill_child.h"
#include "platform/msgfile/msgfile.h"
#include "qor/status_orv.h"

namespace {

using namespace cpstest;
namespace fs = std::filesystem;

// Checks the control-point report through the form's path field, dialog and buttons, and directly
// through its formatter and writer. The usual path is a fit from CpsTest, a path entered or
// chosen, a press of the write button, and then a comparison of message, boxes, file bytes and
// folder contents. The table of file calls that QORcps_report_io returns is shared by the whole
// process, so the fixture resets it before and after each test. The last two tests replace calls
// in that table or kill the writer, and compare the file with known old contents.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorted, because a directory is listed in no fixed order. Comparing the whole list shows that a
// write left no helper file beside the report.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> n;
  for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
  std::sort(n.begin(), n.end());
  return n;
}

class CpsReport : public CpsTest {
 protected:
  void SetUp() override {
    CpsTest::SetUp();
    reports_ = dir_ / "reports";
    fs::create_directories(reports_);
    tmp_ = std::make_unique<livetest::env_scope>("ORVTMP", dir_.c_str());  // the boxes
    // The runtime library's texts, as its start-up loads them (the dialog's).
    ASSERT_TRUE(msgfile_open((std::string(QOR_TEST_QORDIR) + "/cfg/orvdpmsg.msg").c_str(),
                             MSGFILE_OPT_SKIP_LOADED) & 1);
    // A test that stopped halfway may have left replaced calls in the table; resetting here and in
    // TearDown keeps them from the next test.
    QORcps_report_io_reset();
  }
  void TearDown() override {
    QORcps_report_io_reset();
    // Ended by hand so that the environment variable is back before the base class takes its own
    // setting down.
    tmp_.reset();
    CpsTest::TearDown();
  }
  // Field 13 entered with text.
  void enter_path(const std::string& text) {
    // Sent as a field event, so the entry passes the form's own check and sets the message and the
    // stored path as typing would.
    act(WINDOW_MSG_FIELD, CPS_FORM_LABEL, CPS_REPORT_PATH, text.c_str());
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> t;
    for (const auto& b : fake_host_boxes()) t.push_back(b.text);
    return t;
  }
  fs::path reports_;
  std::unique_ptr<livetest::env_scope> tmp_;
};

TEST_F(CpsReport, TheReportHasItsLinesInOrder) {
  fit_points(3);
  // The heading prints local time, so the zone is fixed to make the expected text the same on each
  // machine.
  const livetest::env_scope utc("TZ", "UTC");
  ::tzset();
  std::string report;
  qor_status st = 0;
  // 86400 * 365 seconds is exactly one year after the start of 1970, which had no leap day, hence
  // 1 January 1971 at midnight in the heading.
  QORformat_cps_report(state_.get(), 86400 * 365, &report, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  const cps_points_rec& p = state_->points;
  // Expected distances use the formatter and the fitted system's own format. The test thus checks
  // order, labels and the choice of values, not the digits of a distance.
  auto dist = [&](double v) {
    char t[QOR_VALUE_TEXT_SIZE];
    qor_status s = 0;
    QORformat_proj_distance(v, &cs().fmt, t, &s);
    return std::string(t);
  };
  char scale[QOR_VALUE_TEXT_SIZE];
  QORformat_inv_map_scale(&cs(), scale, &st);
  std::string want = "Control-point report Fri Jan  1 00:00:00 1971\n\n";
  want += "Map scale 1: " + std::string(scale) + "\n\n";
  want += "Number of points:  3\n\n";
  want += "Control points\n\n";
  for (int i = 0; i < 3; ++i) {
    char design[96];
    std::snprintf(design, sizeof design, "   Design position  x:  %.0f  y:  %.0f\n\n",
                  p.dgn_pts[i].x, p.dgn_pts[i].y);
    want += "Point " + std::to_string(i + 1) + "\n\n";
    want += "   Name:  " + std::string(p.names[i]) + "\n\n";
    want += design;
    want += "   Residuals (keyed less fitted):\n";
    want += "      Easting:   " + dist(p.residuals[i].dx) + "\n";
    want += "      Northing:  " + dist(p.residuals[i].dy) + "\n";
    want += "      Norm:      " + dist(p.residuals[i].norm) + "\n\n";
  }
  EXPECT_EQ(report, want);
  ::unsetenv("TZ");
  ::tzset();
}

TEST_F(CpsReport, EachReportIsAppendedToTheFile) {
  fit_points(4);
  const fs::path file = reports_ / "fit.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // form looks at the file.
  std::ofstream(file) << "an older report\n";
  enter_path((reports_ / "fit").string());  // ".txt" is added
  ASSERT_EQ(message(), "") << "the path passed its check";
  EXPECT_EQ(std::string(state_->report_path), file.string());
  EXPECT_EQ(text(form_, CPS_REPORT_PATH), file.string());
  press(CPS_FORM_LABEL, CPS_WRITE_REPORT);
  press(CPS_FORM_LABEL, CPS_WRITE_REPORT);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{text_of(QOR_T_CPS_WRITTEN),
                                                   text_of(QOR_T_CPS_WRITTEN)}));
  const std::string now = read_file(file);
  std::string one;
  qor_status st = 0;
  QORformat_cps_report(state_.get(), std::time(nullptr), &one, &st);
  // A report made now has the length of the two written earlier, because the time in the heading
  // has a fixed width.
  ASSERT_EQ(now.size(), std::string("an older report\n").size() + 2 * one.size());
  EXPECT_EQ(now.substr(0, 16), "an older report\n");
  // Skips the heading line and the blank line after it. The heading may differ by a second between
  // writes, so both copies are compared from here on; 16 is the length of "an older report" with
  // its newline.
  const std::size_t heading = one.find('\n') + 2;
  EXPECT_EQ(now.substr(16 + heading, one.size() - heading), one.substr(heading));
  EXPECT_EQ(now.substr(16 + one.size() + heading), one.substr(heading));
  EXPECT_EQ(names_in(reports_), std::vector<std::string>{"fit.txt"}) << "no new file is left";
}

TEST_F(CpsReport, ABareNameGoesIntoTheProjectsReportFolder) {
  fit_points(3);
  const fs::path project = dir_ / "proj";
  // The rpt folder is not made here, so the write below also shows that the program creates it.
  fs::create_directories(project);
  const livetest::env_scope active("ACTIVEPROJECT", project.c_str());
  enter_path("survey");
  EXPECT_EQ(std::string(state_->report_path), (project / "rpt" / "survey.txt").string());
  EXPECT_FALSE(fs::exists(project / "rpt" / "survey.txt")) << "the check leaves no file";
  press(CPS_FORM_LABEL, CPS_WRITE_REPORT);
  EXPECT_TRUE(fs::exists(project / "rpt" / "survey.txt"));
}

TEST_F(CpsReport, RefusedPathsKeepTheOldOne) {
  open();
  // There is neither a file nor a fit yet, and the box names the file: the path is checked first.
  // With a path set, the same press below names the missing fit.
  press(CPS_FORM_LABEL, CPS_WRITE_REPORT);
  EXPECT_EQ(box_texts(), std::vector<std::string>{text_of(QOR_T_CPS_NO_REPORT_FILE)});
  const std::string good = (reports_ / "good.txt").string();
  enter_path(good);
  ASSERT_EQ(std::string(state_->report_path), good);
  EXPECT_EQ(state_->report_chosen, 1);
  press(CPS_FORM_LABEL, CPS_WRITE_REPORT);
  EXPECT_EQ(box_texts().back(), text_of(QOR_T_CPS_NO_FIT_REPORT));
  // 80 characters and more do not fit the stored path.
  const fs::path deep = reports_ / std::string(60, 'd');
  // The folder is created so that length is the one reason for refusal. Its name and "/r.txt" add
  // 67 characters to reports_, so 13 there are enough to reach 80.
  fs::create_directories(deep);
  const std::string longer = (deep / "r.txt").string();
  ASSERT_GE(longer.size(), 80u);
  enter_path(longer);
  EXPECT_EQ(message(), text_of(QOR_E_CPS_PATH_LONG));
  EXPECT_EQ(std::string(state_->report_path), good);
  EXPECT_EQ(text(form_, CPS_REPORT_PATH), good) << "the field shows the path in use";
  // A folder that does not exist cannot hold the file.
  enter_path((reports_ / "none" / "r.txt").string());
  EXPECT_NE(message(), "");
  EXPECT_EQ(std::string(state_->report_path), good);
  qor_status st = 0;
  // The form's message is only checked for not being empty, so the check is called directly to pin
  // down its status.
  QORvalid_file((reports_ / "none" / "r.txt").c_str(), &st);
  EXPECT_EQ(st, QOR_E_CPS_OPEN_WRITE);
  // A blank entry changes nothing and says nothing.
  enter_path("   ");
  // The message of the refused path above is gone too: a blank entry clears it.
  EXPECT_EQ(message(), "");
  EXPECT_EQ(std::string(state_->report_path), good);
}

TEST_F(CpsReport, TheFileDialogChoosesTheFile) {
  open();
  const std::string chosen = (reports_ / "picked.txt").string();
  // The answer is queued before the press, because the press does not return until the dialog has
  // ended.
  fake_host_input(":file " + chosen);
  press(CPS_FORM_LABEL, CPS_BROWSE);
  EXPECT_EQ(message(), "");
  EXPECT_EQ(std::string(state_->report_path), chosen);
  ASSERT_EQ(fake_host_dialogs().size(), 1u);
  const fake_host_dialog d = fake_host_dialogs()[0];  // a copy: the list is a temporary
  EXPECT_EQ(d.ext, ".txt");
  // A cancelled dialog changes nothing and is no error.
  fake_host_input(":cancel");
  press(CPS_FORM_LABEL, CPS_BROWSE);
  EXPECT_EQ(message(), "");
  EXPECT_EQ(std::string(state_->report_path), chosen);
  // Without QORDIR the dialog is not asked.
  const livetest::env_scope none("QORDIR", nullptr);
  press(CPS_FORM_LABEL, CPS_BROWSE);
  EXPECT_EQ(message(), text_of(QOR_E_NO_QORDIR));
  // Still the chosen and the cancelled dialog: the missing folder is found before a third one
  // opens.
  EXPECT_EQ(fake_host_dialogs().size(), 2u);
}

// Every file call of the writer, failed in turn: the old report stays byte
// for byte, nothing is left beside it, the status says so and no box.
TEST_F(CpsReport, AFailingFileCallLeavesTheOldReportWhole) {
  fit_points(4);
  const fs::path file = reports_ / "fit.txt";
  const std::string old = "the old report\n";
  enter_path(file.string());
  ASSERT_EQ(std::string(state_->report_path), file.string());
  // Static, because the replacements below are plain function pointers and their lambdas cannot
  // capture locals.
  static int calls_left;
  static const char* failing;
  const auto fail_now = [](const char* name) {
    if (std::strcmp(name, failing) != 0) return false;
    return calls_left-- == 0;
  };
  (void)fail_now;
  struct failure {
    const char* call;
    int after;  // calls of that kind that succeed first
    qor_status want;
  };
  const failure cases[] = {
      {"open", 0, QOR_E_CPS_REPORT_WRITE},  // the old report's read
      {"open", 1, QOR_E_CPS_OPEN_WRITE},    // the new file
      {"read", 0, QOR_E_CPS_REPORT_WRITE},  {"write", 0, QOR_E_CPS_REPORT_WRITE},
      {"write", 1, QOR_E_CPS_REPORT_WRITE}, {"fsync", 0, QOR_E_CPS_REPORT_WRITE},
      {"close", 1, QOR_E_CPS_REPORT_WRITE},  // the new file's (the first is the old's)
      {"rename", 0, QOR_E_CPS_REPORT_WRITE},
  };
  for (const failure& f : cases) {
    SCOPED_TRACE(std::string(f.call) + " after " + std::to_string(f.after));
    // Each case starts from the same old file and a table of real calls, so just one kind of call
    // is replaced at a time.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
    QORcps_report_io_reset();
    failing = f.call;
    // The counter lets that many calls through and fails the next one once. With 1, the first call
    // sees 1 and passes, the second sees 0 and fails, and later calls see negative numbers and
    // pass.
    calls_left = f.after;
    cps_report_io_table& io = QORcps_report_io();
    if (std::strcmp(f.call, "open") == 0)
      io.open = [](const char* p, int fl, mode_t m) {
        if (calls_left-- == 0) return errno = EIO, -1;
        return ::open(p, fl, m);
      };
    if (std::strcmp(f.call, "read") == 0)
      io.read = [](int fd, void* b, size_t n) -> ssize_t {
        if (calls_left-- == 0) return errno = EIO, -1;
        return ::read(fd, b, n);
      };
    if (std::strcmp(f.call, "write") == 0)
      io.write = [](int fd, const void* b, size_t n) -> ssize_t {
        if (calls_left-- == 0) return errno = ENOSPC, -1;
        // Five bytes at most are taken per call, so the writer has to loop. In the case "write
        // after 1" the failure therefore comes with part of the text already written.
        return ::write(fd, b, n < 5 ? n : 5);  // short writes first
      };
    if (std::strcmp(f.call, "fsync") == 0)
      io.fsync = [](int fd) {
        if (calls_left-- == 0) return errno = EIO, -1;
        return ::fsync(fd);
      };
    if (std::strcmp(f.call, "close") == 0)
      io.close = [](int fd) {
        // The descriptor is really closed before the failure is reported, so the test itself leaks
        // none.
        const int r = ::close(fd);
        if (calls_left-- == 0) return errno = EIO, -1;
        return r;
      };
    // Fails at each call and does not use the counter.
    if (std::strcmp(f.call, "rename") == 0)
      io.rename = [](const char*, const char*) { return errno = EXDEV, -1; };
    const std::size_t boxes = fake_host_boxes().size();
    press(CPS_FORM_LABEL, CPS_WRITE_REPORT);
    EXPECT_EQ(message(), text_of(f.want));
    EXPECT_EQ(read_file(file), old);
    EXPECT_EQ(names_in(reports_), std::vector<std::string>{"fit.txt"});
    EXPECT_EQ(fake_host_boxes().size(), boxes) << "no box";
  }
  QORcps_report_io_reset();
  // With the real calls back the same form writes at once, so the failures left no state that
  // blocks it.
  press(CPS_FORM_LABEL, CPS_WRITE_REPORT);
  EXPECT_EQ(read_file(file).substr(0, old.size()), old);
  EXPECT_GT(read_file(file).size(), old.size());
}

// A writer killed with SIGKILL at random moments: the report file is always
// the old one or the old one with the new report, whole; what the killed
// writers left beside it goes at the next write.
TEST_F(CpsReport, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewReport) {
  fit_points(6);
  const fs::path file = reports_ / "fit.txt";
  std::string old;
  // About 570 kilobytes of old text, so that copying it takes long enough for a kill to land in
  // the middle.
  for (int i = 0; i < 20000; ++i) old += "line " + std::to_string(i) + " of the old report\n";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
  enter_path(file.string());
  ASSERT_EQ(std::string(state_->report_path), file.string());
  const auto write = [&] {
    qor_status st = 0;
    QORwrite_cps_report(state_.get(), &st);
    return st == QOR_S_SUCCESS;
  };
  bool done = false;
  // One undisturbed run gives both the time that scales the delays and the complete file that
  // later runs are compared with.
  const long took = killtest::time_of(write, &done);
  ASSERT_TRUE(done);
  const std::string with_new = read_file(file);
  ASSERT_GT(with_new.size(), old.size());
  const std::size_t report_size = with_new.size() - old.size();
  // The new report without its heading line (which carries the time).
  const std::size_t heading = with_new.find('\n', old.size()) + 2;
  const std::string tail = with_new.substr(heading);
  std::mt19937 rng(20250125);
  // Delays reach one and a half times the measured run, so kills can fall before, during and after
  // the write.
  std::uniform_int_distribution<long> delay(0, took + took / 2 + 1);
  int old_seen = 0, new_seen = 0;
  for (int run = 0; run < 200; ++run) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
    ASSERT_TRUE(killtest::run_killed_after(write, delay(rng)));
    const std::string now = read_file(file);
    const bool is_old = now == old;
    // The heading's time differs from run to run, so the new report is recognised by its size, the
    // untouched old text before it and the text after the heading.
    const bool is_new = now.size() == old.size() + report_size &&
                        now.compare(0, old.size(), old) == 0 &&
                        now.compare(heading, std::string::npos, tail) == 0;
    ASSERT_TRUE(is_old || is_new) << "run " << run << ": " << now.size() << " bytes";
    old_seen += is_old;
    new_seen += is_new;
  }
  // The counts are recorded and not asserted, since how the kills fall depends on the machine.
  RecordProperty("old_reports", old_seen);
  RecordProperty("new_reports", new_seen);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
  // Earlier runs may have left partial files; one completed write must leave the report alone in
  // the folder.
  ASSERT_TRUE(write());
  EXPECT_EQ(names_in(reports_), std::vector<std::string>{"fit.txt"});
}

}  // namespace
