#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/host/fake_host.h"
#include "platform/msgfile/msgfile.h"
#include "qor/status_orv.h"
#include "qor/status_pf.h"
#include "services/services.h"

namespace fs = std::filesystem;

namespace {

// A QORDIR of its own with the program's three message files.
class MsgText : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_host_reset();
    root_ = fs::temp_directory_path() /
            ("qor_msgtext_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "cfg");
    write("qorrc.msg", "0x8e88306 Banner text\n");
    write("qormsg.msg", "0x8848009 Success\n0x8848092 Unexpected input\n");
    write("pnvtrc.msg", "# none\n");
    old_ = std::getenv("QORDIR");
    setenv("QORDIR", root_.c_str(), 1);
  }
  void TearDown() override {
    qor_status st;
    QORclose_message_files(&st);
    if (!old_.empty()) setenv("QORDIR", old_.c_str(), 1);
    fs::remove_all(root_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "cfg" / name, std::ios::binary) << text;
  }
  static std::string lookup(qor_status code, qor_status& st) {
    char buf[QOR_MSG_TEXT_MAX] = "untouched";
    QORget_msg_text(code, buf, &st);
    return buf;
  }
  fs::path root_;
  std::string old_;
};

TEST_F(MsgText, FirstLookupLoadsTheFilesOnce) {
  qor_status st = 0;
  EXPECT_EQ(lookup(0x8e88306, st), "Banner text");
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // A later lookup loads nothing: a changed file on disk is not seen.
  write("qorrc.msg", "0x8e88306 Changed\n");
  EXPECT_EQ(lookup(0x8e88306, st), "Banner text");
  EXPECT_EQ(lookup(0x8848092, st), "Unexpected input");
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

TEST_F(MsgText, MissingFileFailsEveryLookupAndRetriesTheLoad) {
  fs::remove(root_ / "cfg" / "qormsg.msg");
  qor_status st = 0;
  EXPECT_EQ(lookup(0x8e88306, st), "untouched");
  EXPECT_EQ(st, QOR_E_MSG_FILES);
  // qorrc.msg is loaded again at the next lookup: its new text shows.
  write("qorrc.msg", "0x8e88306 Second\n");
  EXPECT_EQ(lookup(0x8e88306, st), "untouched");
  EXPECT_EQ(st, QOR_E_MSG_FILES);
  char raw[MSGFILE_TEXT_MAX];
  ASSERT_EQ(msgfile_get_text(raw, 0x8e88306, nullptr), MSGFILE_LOADED);
  EXPECT_STREQ(raw, "Second");
  // Once the file is there, the lookup succeeds.
  write("qormsg.msg", "0x8848009 Success\n");
  EXPECT_EQ(lookup(0x8e88306, st), "Second");
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

TEST_F(MsgText, MalformedFileCountsAsNotLoaded) {
  write("pnvtrc.msg", "0x9a48009 %n\n");
  qor_status st = 0;
  EXPECT_EQ(lookup(0x8e88306, st), "untouched");
  EXPECT_EQ(st, QOR_E_MSG_FILES);
}

TEST_F(MsgText, NoQordirNoTextAndLongText) {
  unsetenv("QORDIR");
  qor_status st = 0;
  EXPECT_EQ(lookup(0x8e88306, st), "untouched");
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  setenv("QORDIR", root_.c_str(), 1);

  EXPECT_EQ(lookup(0x8848011, st), "untouched");
  EXPECT_EQ(st, QOR_E_NO_TEXT);

  qor_status closed = 0;
  QORclose_message_files(&closed);
  const std::string t255(255, 'w');
  write("qorrc.msg", "0x8e88306 " + t255 + "\n0x8e8830e Value %s of %d\n");
  EXPECT_EQ(lookup(0x8e88306, st), t255);
  // A text that asks for arguments is given as stored: none are read.
  EXPECT_EQ(lookup(0x8e8830e, st), "Value %s of %d");
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

TEST_F(MsgText, CloseWithoutQordirUnloadsNothing) {
  qor_status st = 0;
  lookup(0x8e88306, st);
  unsetenv("QORDIR");
  QORclose_message_files(&st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  char raw[MSGFILE_TEXT_MAX];
  EXPECT_EQ(msgfile_get_text(raw, 0x8e88306, nullptr), MSGFILE_LOADED);
  setenv("QORDIR", root_.c_str(), 1);
  QORclose_message_files(&st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NE(msgfile_get_text(raw, 0x8e88306, nullptr), MSGFILE_LOADED);
}

TEST(ReportError, ShowsTextOrTheCodesText) {
  fake_host_reset();
  setenv("QORDIR", QOR_TEST_QORDIR, 1);
  const fs::path tmp = fs::temp_directory_path() / ("qor_report_" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  setenv("ORVTMP", tmp.c_str(), 1);
  qor_status st = 0;
  QORreport_error("Plain words", 0, &st);
  EXPECT_EQ(st, 0x8c88009u) << "as the runtime library's box leaves it";
  QORreport_error(nullptr, QOR_E_UNEXPECTED_INPUT, &st);
  QORreport_error(nullptr, 0x884fff2u, &st);  // no text: an empty box
  const auto boxes = fake_host_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Plain words");
  EXPECT_EQ(boxes[0].caption, "Message");
  EXPECT_EQ(boxes[1].text, "Unexpected input");
  EXPECT_EQ(boxes[2].text, "");
  EXPECT_EQ(boxes[0].buttons, HOST_BOX_OK);
  const std::string long_text(300, 'L');
  QORreport_error(long_text.c_str(), 0, &st);
  EXPECT_EQ(fake_host_boxes().back().text, std::string(255, 'L'));
  EXPECT_FALSE(fs::exists(tmp / "error.log")) << "a box alone writes no log";

  // Without ORVTMP the runtime library shows nothing and says why.
  unsetenv("ORVTMP");
  QORreport_error("Not shown", 0, &st);
  EXPECT_EQ(st, 0x8c891a2u);
  EXPECT_EQ(fake_host_boxes().size(), 4u);
  qor_status closed;
  QORclose_message_files(&closed);
  fs::remove_all(tmp);
}

// The installed message files load and hold the texts the program shows.
TEST(InstalledMessageFiles, LoadAndHoldTheProgramsTexts) {
  for (const char* name : {"qorrc.msg", "qormsg.msg", "pnvtrc.msg", "orvdpmsg.msg"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(QOR_TEST_QORDIR) + "/cfg/" + name;
    ASSERT_EQ(msgfile_open(path.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  }
  const qor_status codes[] = {0x8e88306u, QOR_S_SUCCESS, QOR_E_NOT_APPLICABLE,
                              QOR_E_UNEXPECTED_INPUT, QOR_E_NO_QORDIR, QOR_E_MSG_FILES,
                              QOR_E_NO_TEXT, QOR_E_QORDIR_TOO_LONG, QOR_E_NO_DGNNAM};
  for (const qor_status c : codes) {
    SCOPED_TRACE(c);
    char buf[MSGFILE_TEXT_MAX];
    ASSERT_EQ(msgfile_get_text(buf, c, ""), MSGFILE_LOADED);
  }
  for (const char* name : {"qorrc.msg", "qormsg.msg", "pnvtrc.msg", "orvdpmsg.msg"})
    msgfile_close((std::string(QOR_TEST_QORDIR) + "/cfg/" + name).c_str());
}

// The shipped message files, with each message line's code and text.
struct MessageLine {
  std::string where;  // "file:line"
  std::uint32_t code;
  std::string text;   // as stored, escapes not decoded
};

std::vector<MessageLine> shipped_message_lines() {
  std::vector<MessageLine> lines;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(QOR_TEST_QORDIR) / "cfg"))
    if (e.path().extension() == ".msg") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      char* end = nullptr;
      const unsigned long code = std::strtoul(line.c_str() + first, &end, 16);
      const auto text = line.find_first_not_of(" \t", static_cast<std::size_t>(end - line.c_str()));
      lines.push_back({f.filename().string() + ":" + std::to_string(n),
                       static_cast<std::uint32_t>(code),
                       text == std::string::npos ? std::string() : line.substr(text)});
    }
  }
  return lines;
}

// Message files merge by union, so lines added on two branches can meet: no
// code may be held twice, in one file or in two (the library refuses a file
// that gives a code two texts, and of two files the first loaded wins).
TEST(InstalledMessageFiles, HoldEachCodeOnce) {
  const auto lines = shipped_message_lines();
  ASSERT_GT(lines.size(), 300u);
  std::map<std::uint32_t, std::string> first;
  for (const auto& l : lines) {
    const auto [at, fresh] = first.emplace(l.code, l.where);
    EXPECT_TRUE(fresh) << std::hex << "0x" << l.code << " at " << l.where << " and " << at->second;
  }
}

// The length of a text once formatted with typical arguments: a string of
// 12 characters, a number of 6 digits (or the conversion's width if wider).
std::size_t formatted_length(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      ++n;
      continue;
    }
    if (++i < text.size() && text[i] == '%') {
      ++n;
      continue;
    }
    while (i < text.size() && std::strchr("-+ #0", text[i]) != nullptr) ++i;
    std::size_t width = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      width = width * 10 + static_cast<std::size_t>(text[i++] - '0');
    while (i < text.size() && std::strchr(".0123456789*hlLzjt", text[i]) != nullptr) ++i;
    const std::size_t typical = i < text.size() && text[i] == 's' ? 12 : i < text.size() && text[i] == 'c' ? 1 : 6;
    n += std::max(width, typical);
  }
  return n;
}

// A message field holds 60 characters and the host refuses a longer text, so
// every text that can be shown in a field fits one: the program's statuses,
// prompts and titles, the coordinate-geometry and catalogue libraries'
// statuses (shown in the error field), and of the runtime library's texts,
// which go to the message stack and message boxes, those of the statuses
// its start-up and display start can answer: the start-up shows a failing
// one in the error field.
TEST(InstalledMessageFiles, TextsShownInAFieldFitIt) {
  const std::set<std::uint32_t> shown_facilities = {QOR_FAC_PROGRAM, QOR_FAC_TEXTS, QOR_FAC_CG,
                                                    0xfcf /* catalogue lookups */};
  const std::set<qor_status> runtime_start = {
      ORV_E_LOCALE,       ORV_E_NULL_ARG,    ORV_E_NO_MEMORY,   ORV_E_MSG_FILE_LOAD,
      ORV_E_PRODUCT_FILE, ORV_E_NO_PROJECT,  ORV_E_PRJ_FILE,    ORV_E_ADMIN_SCHEMA,
      ORV_E_PRJ_TABLE2,   ORV_E_PRJ_TABLE3,  ORV_E_OWN_TEXT_MISSING,
      ORV_E_DISPLAY_TYPE, ORV_E_PALETTE,     ORV_E_HOST_COLORS};
  std::set<qor_status> seen;
  for (const auto& l : shipped_message_lines()) {
    const bool runtime = runtime_start.count(l.code) != 0;
    if (!runtime && shown_facilities.count((l.code >> 16) & 0xfffu) == 0) continue;
    if (runtime) seen.insert(l.code);
    EXPECT_LE(formatted_length(l.text), QOR_MSG_FIELD_MAX) << l.where << ": " << l.text;
  }
  EXPECT_EQ(seen, runtime_start) << "each start-up status has a text";
}

// Every status constant the program and the coordinate-geometry library
// name, read from their headers (include/qor/status_*.h, platform/cg/cg_*.h)
// as "inline constexpr qor_status NAME = 0x...u;", "= qor_make_code(FACILITY,
// NUMBER, KIND);" or another constant's name, has a text in the installed
// message files. The parameter-file library's statuses (status_pf.h) are
// left out: its callers test them and answer codes of the program's own,
// so none is ever shown.
TEST(InstalledMessageFiles, GiveEveryStatusConstantAText) {
  const fs::path root = fs::path(QOR_TEST_QORDIR) / "..";
  std::vector<fs::path> headers;
  for (const auto& [dir, prefix] : {std::pair{"include/qor", "status_"}, {"platform/cg", "cg_"}})
    for (const auto& e : fs::directory_iterator(root / dir))
      if (e.path().extension() == ".h" && e.path().filename().string().rfind(prefix, 0) == 0)
        headers.push_back(e.path());
  std::sort(headers.begin(), headers.end());
  ASSERT_GT(headers.size(), 15u);

  const std::map<std::string, std::uint32_t> facilities = {
      {"QOR_FAC_PROGRAM", QOR_FAC_PROGRAM}, {"QOR_FAC_TEXTS", QOR_FAC_TEXTS},
      {"QOR_FAC_ORV", QOR_FAC_ORV},         {"QOR_FAC_PF", QOR_FAC_PF},
      {"QOR_FAC_CG", QOR_FAC_CG}};
  const std::regex decl(R"(^\s*inline\s+constexpr\s+qor_status\s+(\w+)\s*=\s*(.*?);)");
  const std::regex hex(R"(0x([0-9a-fA-F]+)u?)");
  const std::regex made(R"(qor_make_code\(\s*(\w+)\s*,\s*(0x[0-9a-fA-F]+|\d+)\s*,\s*(\d)\s*\))");
  std::map<std::string, std::uint32_t> value;
  std::vector<std::pair<std::string, std::string>> named;  // (constant, where)
  for (const auto& h : headers) {
    std::ifstream in(h);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const std::string where = h.filename().string() + ":" + std::to_string(n);
      std::smatch m, v;
      if (!std::regex_search(line, m, decl)) {
        EXPECT_EQ(line.find("constexpr qor_status"), std::string::npos)
            << where << ": a status constant of a form this test does not read";
        continue;
      }
      const std::string name = m[1], expr = m[2];
      if (std::regex_match(expr, v, hex)) {
        value[name] = static_cast<std::uint32_t>(std::stoul(v[1].str(), nullptr, 16));
      } else if (std::regex_match(expr, v, made) && facilities.count(v[1].str()) != 0) {
        value[name] = qor_make_code(facilities.at(v[1].str()),
                                    static_cast<std::uint32_t>(std::stoul(v[2].str(), nullptr, 0)),
                                    static_cast<std::uint32_t>(std::stoul(v[3].str())));
      } else if (value.count(expr) != 0) {
        value[name] = value[expr];  // another name of a constant above
      } else {
        ADD_FAILURE() << where << ": cannot read the value " << expr;
        continue;
      }
      named.emplace_back(name, where);
    }
  }
  ASSERT_GT(named.size(), 350u);

  std::set<std::uint32_t> texts;
  for (const auto& l : shipped_message_lines()) texts.insert(l.code);
  int checked = 0;
  for (const auto& [name, where] : named) {
    const std::uint32_t code = value.at(name);
    if (qor_facility(code) == QOR_FAC_PF) continue;
    ++checked;
    EXPECT_EQ(texts.count(code), 1u) << std::hex << where << ": " << name << " 0x" << code
                                     << " has no text";
  }
  EXPECT_GT(checked, 350);
  EXPECT_EQ(value.at("PF_E_NO_KEY"), PF_E_NO_KEY) << "the values are read right";
  EXPECT_EQ(value.at("ORV_E_HOST_COLORS"), ORV_E_HOST_COLORS);
}

}  // namespace
