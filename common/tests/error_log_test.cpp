// The error log and the message boxes: paging over 29-line boxes, the cut
// of long lines, the log file's content and its replacement, OK/Cancel.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/orv_internal.h"
#include "common/tests/orv_test_support.h"
#include "platform/host/tests/kill_child.h"

namespace {

namespace fs = std::filesystem;
using orv_test::answers;
using orv_test::boxes;
using orv_test::drain;
using orv_test::OrvTest;
using orv_test::text_of;
using Strings = std::vector<std::string>;

std::string numbered(int from, int to, const char* sep = "\n") {
  std::string s;
  for (int i = from; i <= to; ++i) {
    if (i > from) s += sep;
    s += "line " + std::to_string(i);
  }
  return s;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class OrvBoxTest : public OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    dir_ = fs::temp_directory_path() / ("qor_orvtmp_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("ORVTMP", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORVTMP");
    fs::remove_all(dir_);
    OrvTest::TearDown();
  }
  std::string question() const { return text_of(ORV_T_MORE_QUESTION); }
  std::string note() const { return text_of(ORV_T_LINE_CUT_NOTE, (dir_ / "error.log").c_str()); }
  fs::path dir_;
};

TEST_F(OrvBoxTest, TwentyNineLinesFitOneOkBox) {
  const std::string text = numbered(1, 29);
  EXPECT_EQ(ORVshow_msg_box(nullptr, text.c_str(), nullptr), ORV_S_SUCCESS);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].buttons, HOST_BOX_OK);
  EXPECT_EQ(boxes()[0].text, text);
  EXPECT_EQ(boxes()[0].caption, "Message");
}

TEST_F(OrvBoxTest, TwentyNineLinesWithFinalNewlineStillOneBox) {
  const std::string text = numbered(1, 29) + "\n";
  ORVshow_msg_box(nullptr, text.c_str(), nullptr);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].buttons, HOST_BOX_OK);
  EXPECT_EQ(boxes()[0].text, text);
}

TEST_F(OrvBoxTest, ThirtyLinesAskThenShowTheLast) {
  const std::string text = numbered(1, 30);
  ORVshow_msg_box(nullptr, text.c_str(), nullptr);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].buttons, HOST_BOX_YES_NO);
  EXPECT_EQ(boxes()[0].text, numbered(1, 29) + "\n" + question());
  EXPECT_EQ(boxes()[1].buttons, HOST_BOX_OK);
  EXPECT_EQ(boxes()[1].text, "line 30");
}

TEST_F(OrvBoxTest, NoInTheFirstOfThreeBoxesShowsNothingMore) {
  answers() = {HOST_ANSWER_NO};
  qor_status st = 0;
  EXPECT_EQ(ORVshow_msg_box(nullptr, numbered(1, 70).c_str(), &st), ORV_S_SUCCESS);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(st, ORV_S_SUCCESS);
}

TEST_F(OrvBoxTest, YesGoesOnThroughEveryBox) {
  ORVshow_msg_box(nullptr, numbered(1, 70).c_str(), nullptr);
  ASSERT_EQ(boxes().size(), 3u);
  EXPECT_EQ(boxes()[1].text, numbered(30, 58) + "\n" + question());
  EXPECT_EQ(boxes()[2].text, numbered(59, 70));
}

TEST_F(OrvBoxTest, LongLineIsCutBelowOneNotePerBox) {
  const std::string long1(600, 'x'), long2(700, 'y');
  const std::string text = "short\n" + long1 + "\n" + long2;
  ORVshow_msg_box(nullptr, text.c_str(), nullptr);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text,
            note() + "\nshort\n" + std::string(500, 'x') + "\n" + std::string(500, 'y'));
}

TEST_F(OrvBoxTest, CutNeverSplitsACharacter) {
  const std::string line = std::string(499, 'a') + "ß" + "zzz";
  ORVshow_msg_box(nullptr, line.c_str(), nullptr);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, note() + "\n" + std::string(499, 'a'));
}

TEST_F(OrvBoxTest, NoteMakingTheTwentyNinthLineShowsTheBoxAtOnce) {
  // 28 lines, then a long line: the note is line 29, the box goes at once;
  // the long line opens the next box below a note of its own.
  const std::string text = numbered(1, 28) + "\n" + std::string(501, 'L') + "\nend";
  ORVshow_msg_box(nullptr, text.c_str(), nullptr);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].buttons, HOST_BOX_YES_NO);
  EXPECT_EQ(boxes()[0].text, note() + "\n" + numbered(1, 28) + "\n" + question());
  EXPECT_EQ(boxes()[1].text, note() + "\n" + std::string(500, 'L') + "\nend");
}

TEST_F(OrvBoxTest, LogPathInTheNoteHasOneSlashBeforeTheName) {
  for (const std::string suffix : {"/", "///"}) {
    boxes().clear();
    setenv("ORVTMP", (dir_.string() + suffix).c_str(), 1);
    ORVshow_msg_box(nullptr, std::string(501, 'n').c_str(), nullptr);
    ASSERT_EQ(boxes().size(), 1u) << suffix;
    EXPECT_EQ(boxes()[0].text.substr(0, note().size()), note()) << suffix;
  }
}

TEST_F(OrvBoxTest, CaptionOfTheOptionsOrTheDefault) {
  msg_disp_opts_rec opts;
  ORVinit_disp_opts(&opts, nullptr);
  EXPECT_EQ(opts.x, -1);
  EXPECT_EQ(opts.placement, -1);
  EXPECT_EQ(opts.caption[0], '\0');
  EXPECT_EQ(opts.flag, 0);
  ORVshow_msg_box(&opts, "a", nullptr);
  std::snprintf(opts.caption, sizeof opts.caption, "Control points");
  ORVshow_msg_box(&opts, "b", nullptr);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].caption, "Message");
  EXPECT_EQ(boxes()[1].caption, "Control points");
}

TEST_F(OrvBoxTest, EmptyTextStillShowsAnOkBox) {
  ORVshow_msg_box(nullptr, "", nullptr);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "");
}

TEST_F(OrvBoxTest, WithoutOrvtmpNothingIsShown) {
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    if (value) setenv("ORVTMP", value, 1); else unsetenv("ORVTMP");
    qor_status st = 0;
    EXPECT_EQ(ORVshow_msg_box(nullptr, "x", &st), ORV_E_ENV_NOT_SET);
    EXPECT_EQ(st, ORV_E_ENV_NOT_SET);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(drain(), (Strings{text_of(ORV_E_ENV_NOT_SET, "ORVTMP")}));
  }
}

TEST_F(OrvBoxTest, BoxThatFailsToShowIsAFailure) {
  answers() = {HOST_ANSWER_FAILED};
  EXPECT_EQ(ORVshow_msg_box(nullptr, "x", nullptr), ORV_E_BOX_FAILED);
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_BOX_FAILED)}));
}

TEST_F(OrvBoxTest, MissingOwnTextIsPosted) {
  ASSERT_TRUE(msgfile_close(orv_test::orv_msg_file().c_str()) & 1);
  EXPECT_EQ(ORVshow_msg_box(nullptr, numbered(1, 40).c_str(), nullptr), ORV_E_OWN_TEXT_MISSING);
  EXPECT_TRUE(boxes().empty());
  ORVpush_msg_lines("x");
  EXPECT_EQ(ORVflush_error_log(0, nullptr), ORV_E_OWN_TEXT_MISSING);
  EXPECT_FALSE(fs::exists(dir_ / "error.log"));
}

TEST_F(OrvBoxTest, FlushWritesNewestFirstWithoutFinalNewlineAndShowsIt) {
  ORVpush_msg_lines("oldest");
  ORVpost_msg(orv_test::T_ONE, "%s", "middle");
  ORVpush_msg_lines("newest\nsecond");
  qor_status st = 0;
  EXPECT_EQ(ORVflush_error_log(0, &st), ORV_S_SUCCESS);
  EXPECT_EQ(st, ORV_S_SUCCESS);
  const std::string expected = "newest\nsecond\none <middle>\noldest";
  EXPECT_EQ(read_file(dir_ / "error.log"), expected);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, expected);
  EXPECT_EQ(boxes()[0].caption, text_of(ORV_T_LOG_CAPTION));
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

TEST_F(OrvBoxTest, FlushCaptionByFlags) {
  const struct {
    std::uint32_t flags;
    qor_status caption;
  } rows[] = {{0, ORV_T_LOG_CAPTION},       {2, ORV_T_LOG_CAPTION},
              {1, ORV_T_LOG_CAPTION_FLAGS}, {3, ORV_T_LOG_CAPTION_FLAGS},
              {23, ORV_T_LOG_CAPTION_FLAGS}};
  for (const auto& r : rows) {
    boxes().clear();
    ORVpush_msg_lines("x");
    ORVflush_error_log(r.flags, nullptr);
    ASSERT_EQ(boxes().size(), 1u) << r.flags;
    EXPECT_EQ(boxes()[0].caption, text_of(r.caption)) << r.flags;
  }
}

TEST_F(OrvBoxTest, FlushReplacesTheLogWhole) {
  std::ofstream(dir_ / "error.log") << "an older and much longer log than the new one\nsecond";
  ORVpush_msg_lines("new");
  ORVflush_error_log(0, nullptr);
  EXPECT_EQ(read_file(dir_ / "error.log"), "new");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1) << "no new file is left beside the log";
}

// A writer killed before its rename leaves its new file; the next flush,
// by any process, removes it once its process is gone, and leaves every
// other file alone.
ssize_t write_half_then_die(int fd, const void* buf, size_t n) {
  (void)::write(fd, buf, n / 2);
  ::kill(::getpid(), SIGKILL);
  return -1;
}

TEST_F(OrvBoxTest, TheNextFlushRemovesTheNewFilesOfKilledWriters) {
  std::ofstream(dir_ / "error.log") << "the previous log";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    orv::log_io().write = write_half_then_die;
    ORVpush_msg_lines("the killed writer's text");
    ORVflush_error_log(0, nullptr);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(read_file(dir_ / "error.log"), "the previous log");
  const Strings kept = {"error.log." + std::to_string(::getppid()) + ".0", "error.log.x.1",
                        "error.log.12.", "error.log.12.3.4", "other.log.999999999.0"};
  for (const auto& n : kept) std::ofstream(dir_ / n) << "x";
  Strings before;
  for (const auto& e : fs::directory_iterator(dir_)) before.push_back(e.path().filename());
  EXPECT_EQ(before.size(), kept.size() + 2) << "the log, the killed writer's file, the others";

  ORVpush_msg_lines("new");
  ORVflush_error_log(0, nullptr);
  EXPECT_EQ(read_file(dir_ / "error.log"), "new");
  Strings left, expected = kept;
  for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename());
  expected.push_back("error.log");
  std::sort(left.begin(), left.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// A writer killed with SIGKILL at random moments of its flush: the log is
// always the old one or the new one, whole; what the killed writers left
// beside it goes at the next flush.
TEST_F(OrvBoxTest, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewLog) {
  const std::string old_log = numbered(1, 150, " of the previous log\n");
  std::string lines;
  for (int i = 0; i < 28; ++i) lines += (i ? "\n" : "") + std::string(120, 'a' + i % 26);
  const auto flush = [&] {
    ORVpush_msg_lines(lines.c_str());
    return ORVflush_error_log(2, nullptr) == ORV_S_SUCCESS;
  };
  const fs::path log = dir_ / "error.log";
  bool done = false;
  const long took = killtest::time_of(flush, &done);
  ASSERT_TRUE(done);
  const std::string new_log = read_file(log);
  ASSERT_EQ(new_log, lines);
  std::mt19937 rng(20250117);
  std::uniform_int_distribution<long> delay(0, took + took / 2 + 1);
  int old_seen = 0, new_seen = 0;
  for (int run = 0; run < 300; ++run) {
    std::ofstream(log, std::ios::binary | std::ios::trunc) << old_log;
    ASSERT_TRUE(killtest::run_killed_after(flush, delay(rng)));
    const std::string now = read_file(log);
    ASSERT_TRUE(now == old_log || now == new_log) << "run " << run << ": " << now.size() << " bytes";
    old_seen += now == old_log;
    new_seen += now == new_log;
  }
  RecordProperty("old_logs", old_seen);
  RecordProperty("new_logs", new_seen);
  ASSERT_TRUE(flush());
  Strings left;
  for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename());
  EXPECT_EQ(left, Strings{"error.log"});
}

TEST_F(OrvBoxTest, FlushOfAnEmptyStackWritesAndShowsNothing) {
  EXPECT_EQ(ORVflush_error_log(0, nullptr), ORV_S_SUCCESS);
  EXPECT_FALSE(fs::exists(dir_ / "error.log"));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(OrvBoxTest, FlushWithoutOrvtmpPostsTwoLinesThenEmptiesTheStack) {
  unsetenv("ORVTMP");
  ORVpush_msg_lines("lost");
  EXPECT_EQ(ORVflush_error_log(0, nullptr), ORV_S_SUCCESS);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(ORVcount_msg_stack(), 1) << "only the box's own complaint is left";
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_ENV_NOT_SET, "ORVTMP")}));
}

TEST_F(OrvBoxTest, LogThatCannotBeOpenedIsNamedFirstInTheBox) {
  // ORVTMP names a plain file: no log can be created below it.
  const fs::path not_a_folder = dir_ / "plain";
  std::ofstream(not_a_folder) << "x";
  setenv("ORVTMP", not_a_folder.c_str(), 1);
  ORVpush_msg_lines("the failure");
  EXPECT_EQ(ORVflush_error_log(0, nullptr), ORV_S_SUCCESS);
  ASSERT_EQ(boxes().size(), 1u);
  const std::string path = (not_a_folder / "error.log").string();
  EXPECT_EQ(boxes()[0].text, text_of(ORV_E_LOG_OPEN, path.c_str()) + "\n" +
                                 text_of(ORV_E_LOG_NOT_WRITTEN) + "\nthe failure");
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

// Which call of the log's writer fails; each leaves the old log as it was.
enum class log_fault { open_new, write, short_write_then_fail, fsync, close, rename };
log_fault g_fault;
int g_writes;
int failing_open(const char* path, int flags, mode_t mode) {
  if (g_fault == log_fault::open_new && (flags & O_CREAT)) {
    errno = EACCES;
    return -1;
  }
  return ::open(path, flags, mode);
}
ssize_t failing_write(int fd, const void* buf, size_t n) {
  if (g_fault == log_fault::write) {
    errno = ENOSPC;
    return -1;
  }
  if (g_fault == log_fault::short_write_then_fail) {
    if (g_writes++ == 0) return ::write(fd, buf, n / 2);
    errno = EIO;
    return -1;
  }
  return ::write(fd, buf, n);
}
int failing_fsync(int fd) {
  if (g_fault == log_fault::fsync) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}
int failing_close(int fd) {
  const int r = ::close(fd);
  if (g_fault == log_fault::close) {
    errno = EIO;
    return -1;
  }
  return r;
}
int failing_rename(const char* a, const char* b) {
  if (g_fault == log_fault::rename) {
    errno = EXDEV;
    return -1;
  }
  return ::rename(a, b);
}

// Each call of the writer failing in turn: the old log stays byte for byte,
// no new file is left beside it, and the box names the log that was not
// written before the text, which is not lost.
TEST_F(OrvBoxTest, AFailedWriteLeavesTheOldLogAndSaysSo) {
  struct Case {
    log_fault f;
    const char* source;
  };
  constexpr Case kCases[] = {
      {log_fault::open_new, "the new file cannot be created"},
      {log_fault::write, "disk full at the first write"},
      {log_fault::short_write_then_fail, "a short write, then an I/O error"},
      {log_fault::fsync, "the sync fails"},
      {log_fault::close, "closing the new file fails"},
      {log_fault::rename, "the rename fails"},
  };
  const std::string old_log = "the previous log\nits second line";
  const std::string path = (dir_ / "error.log").string();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    std::ofstream(dir_ / "error.log", std::ios::binary) << old_log;
    boxes().clear();
    g_fault = c.f;
    g_writes = 0;
    orv::log_io().open = failing_open;
    orv::log_io().write = failing_write;
    orv::log_io().fsync = failing_fsync;
    orv::log_io().close = failing_close;
    orv::log_io().rename = failing_rename;
    ORVpush_msg_lines("the failure");
    const qor_status st = ORVflush_error_log(0, nullptr);
    orv::log_io_reset();
    EXPECT_EQ(st, ORV_S_SUCCESS);
    EXPECT_EQ(read_file(dir_ / "error.log"), old_log);
    Strings entries;
    for (const auto& e : fs::directory_iterator(dir_)) entries.push_back(e.path().filename());
    EXPECT_EQ(entries, Strings{"error.log"});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, text_of(ORV_E_LOG_OPEN, path.c_str()) + "\n" +
                                   text_of(ORV_E_LOG_NOT_WRITTEN) + "\nthe failure");
    EXPECT_EQ(ORVcount_msg_stack(), 0);
  }
  // With the calls back the log is replaced.
  ORVpush_msg_lines("new");
  ORVflush_error_log(0, nullptr);
  EXPECT_EQ(read_file(dir_ / "error.log"), "new");
}

TEST_F(OrvBoxTest, ExitHandlerInLogModeFlushesWithItsArgumentAsFlags) {
  for (const auto& [sig, caption] : {std::pair{0, ORV_T_LOG_CAPTION},
                                     std::pair{23, ORV_T_LOG_CAPTION_FLAGS}}) {
    int mode = ORV_DISP_LOG_BOX;
    ASSERT_EQ(ORVmsg_disp_func_mgr(2, &mode, nullptr), ORV_S_SUCCESS);
    boxes().clear();
    ORVpush_msg_lines("pending at exit");
    EXPECT_EQ(ORVexit_handler(sig), sig);
    ASSERT_EQ(boxes().size(), 1u) << sig;
    EXPECT_EQ(boxes()[0].caption, text_of(caption)) << sig;
    EXPECT_EQ(boxes()[0].text, "pending at exit");
    EXPECT_EQ(read_file(dir_ / "error.log"), "pending at exit");
  }
  int mode = ORV_DISP_PRINT;
  ORVmsg_disp_func_mgr(2, &mode, nullptr);
}

struct ask_case {
  const char* source;
  int answer;
  qor_status status;
  int posted;
};
constexpr ask_case kAskCases[] = {
    {"OK", HOST_ANSWER_OK, ORV_S_SUCCESS, 0},
    {"Cancel, not posted", HOST_ANSWER_CANCEL, ORV_E_CANCELLED, 0},
    {"box failed", HOST_ANSWER_FAILED, ORV_E_BOX_FAILED, 1},
};

TEST_F(OrvBoxTest, AskOkCancel) {
  for (const auto& c : kAskCases) {
    boxes().clear();
    answers() = {c.answer};
    qor_status st = 0;
    EXPECT_EQ(ORVask_ok_cancel(nullptr, "Replace the file?", &st), c.status) << c.source;
    EXPECT_EQ(st, c.status) << c.source;
    EXPECT_EQ(ORVcount_msg_stack(), c.posted) << c.source;
    ORVclear_msg_stack();
    ASSERT_EQ(boxes().size(), 1u) << c.source;
    EXPECT_EQ(boxes()[0].buttons, HOST_BOX_OK_CANCEL);
    EXPECT_EQ(boxes()[0].caption, text_of(ORV_T_ASK_CAPTION));
    EXPECT_EQ(boxes()[0].text, "Replace the file?");
  }
  msg_disp_opts_rec opts;
  ORVinit_disp_opts(&opts, nullptr);
  std::snprintf(opts.caption, sizeof opts.caption, "Save report");
  boxes().clear();
  ORVask_ok_cancel(&opts, "x", nullptr);
  EXPECT_EQ(boxes().at(0).caption, "Save report");
}

}  // namespace
