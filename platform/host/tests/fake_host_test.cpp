/*
 * Drives the fake host through the same host_* calls a program would make and checks what comes
 * back. Tests script input lines with fake_host_input, drain them with host_wait_top_level_input
 * or host_wait_command_input, and then look at the delivered records, the settings and the log
 * from fake_host_lines. Scripted lines take effect when a wait reaches them, not when they are
 * added, so state is checked after the wait; a wait that runs out of input returns FAKE_HOST_END.
 * The fake's state is global to the process, so both fixtures reset it first and then open a
 * design file. The last tests work on copied design files, because they write to them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/fake_host.h"
#include "platform/host/host_core.h"

namespace {

// The trailing slash matters, since the tests append bare file names.
const std::string kData = std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/";

// A key-in filter in the program's manner: "ll=" becomes a class-12 record.
int test_filter(void* rec, const char* text) {
  // A nonzero return declines the key-in, which then goes on to the command table. The prefix is
  // compared with its case.
  if (std::strncmp(text, "ll=", 3) != 0) return -1;
  auto* b = static_cast<unsigned char*>(rec);
  std::strcpy(reinterpret_cast<char*>(b + 56), text + 3);
  rec_set_i16(b, 0, 550);
  // The length word is 60 plus the text length: 56 bytes before the text, then the text, then four
  // more that cover its terminator. "47.5,7.5" has 8 characters and gives 68; the longest accepted
  // key-in leaves 337 after "ll=" and gives 397, still within the 400 bytes that host_queue_input
  // takes.
  rec_set_i16(b, 2, static_cast<std::int16_t>(60 + std::strlen(text + 3)));
  rec_set_i32(b, 28, 12);
  rec_set_i32(b, 36, 0x02010000);
  return 0;
}

// A global, because the handler is a plain function without a context argument. A test must zero
// it before counting.
int new_design_calls = 0;
int count_new_design() {
  ++new_design_calls;
  return 0;
}

class FakeHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, so that nothing an earlier test left in this process, such as parseall switched
    // off, reaches this one.
    fake_host_reset();
    ASSERT_TRUE(fake_host_open_design(kData + "seed_2d.dgn"));
    // The process id in the name keeps test processes that run side by side from overwriting or
    // removing each other's table.
    table_ = (std::filesystem::temp_directory_path() / ("qor_fake_cmds_" + std::to_string(::getpid()) + ".rsc")).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // host_load_command_table reads the file. Each table line is a command number followed by the
    // words that select it.
    std::ofstream(table_) << "0x01010000 qor readout ll\n0x04010110 qor save primary\n";
    host_set_task_id("QOR132");
    host_load_command_table(table_.c_str());
  }
  void TearDown() override { std::filesystem::remove(table_); }
  // Reads up to the first zero byte, so the field at the offset must be terminated.
  static std::string text_at(const input_rec& r, std::size_t off) {
    return reinterpret_cast<const char*>(r.bytes + off);
  }
  std::string table_;
};

// Four key-ins take four routes: the filter claims the first, the table matches the second, the
// host runs the third itself, and the fourth matches nothing. Three waits therefore return input,
// and the fourth reports the end.
TEST_F(FakeHost, KeyInGoesToFilterThenTableThenHost) {
  host_set_key_in_filter(test_filter);
  fake_host_input("ll=47.5,7.5");
  // Mixed case and the double space are deliberate: matching ignores case, and the spaces before
  // the remaining words are not part of the delivered text.
  fake_host_input("Qor Readout LL  extra words");
  fake_host_input("set parseall off");
  fake_host_input("no such thing");
  input_rec rec{};
  char sender[16];

  ASSERT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_COMMAND);
  // 12 is the value test_filter wrote, so this is the filter's own record.
  EXPECT_EQ(rec_get_i32(rec.bytes, 28), 12);
  EXPECT_EQ(text_at(rec, 56), "47.5,7.5");
  EXPECT_STREQ(sender, "USER");

  ASSERT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_COMMAND);
  EXPECT_EQ(rec_get_i16(rec.bytes, 0), 550);
  // "extra words" has 11 characters, so the length is 71, by the same rule as in test_filter.
  EXPECT_EQ(rec_get_i16(rec.bytes, 2), 60 + 11);
  EXPECT_EQ(rec_get_i16(rec.bytes, 6), 1);
  EXPECT_EQ(text_at(rec, 12), "QOR132");  // addressed to the program
  // Shows that the table, not the filter, built this record.
  EXPECT_NE(rec_get_i32(rec.bytes, 28), 12);
  EXPECT_EQ(rec_get_i32(rec.bytes, 36), 0x01010000);
  EXPECT_EQ(text_at(rec, 40), "QOR132");
  EXPECT_EQ(text_at(rec, 56), "extra words");

  // The host's own key-in runs without reaching the program; the unknown
  // one arrives as unexpected input with its text.
  ASSERT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_OTHER);
  // Can be checked only now: the key-in ran during the wait above, on the way to the next line.
  EXPECT_FALSE(fake_host_parseall());
  EXPECT_EQ(text_at(rec, INPUT_REC_TEXT_OFFSET), "no such thing");
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), FAKE_HOST_END);
}

// While a command is waiting, plain text arrives as INPUT_KEY_IN, and points are handed over
// instead of being taken by the host. Script lines that start with a colon stand for events rather
// than typed text.
TEST_F(FakeHost, CommandWaitDeliversKeyInsPointsResetsAndCommands) {
  fake_host_input("12.5");
  fake_host_input(":point 100 -200 7");  // 2-D file: Z is 0
  fake_host_input(":point-mu 1.5 -2");    // 120 UORs per foot
  fake_host_input(":reset");
  fake_host_input("qor save primary Bern");
  input_rec rec{};
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_KEY_IN);
  EXPECT_EQ(text_at(rec, INPUT_REC_TEXT_OFFSET), "12.5");
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_DATA_POINT);
  EXPECT_EQ(rec_get_i16(rec.bytes, 0), 512);
  EXPECT_EQ(rec_get_i16(rec.bytes, 2), 140);
  EXPECT_EQ(rec_get_i32(rec.bytes, 56), 100);
  EXPECT_EQ(rec_get_i32(rec.bytes, 60), -200);
  EXPECT_EQ(rec_get_i32(rec.bytes, 64), 0);
  // X is present a second time at offset 44, and Y again as a double at offset 98.
  EXPECT_EQ(rec_get_i32(rec.bytes, 44), 100);
  double d;
  // Offset 98 is not a multiple of 8, so the double is copied out rather than read through a
  // pointer.
  std::memcpy(&d, rec.bytes + 98, 8);
  EXPECT_EQ(d, -200.0);
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_DATA_POINT);
  // 1.5 x 120 = 180 and -2 x 120 = -240.
  EXPECT_EQ(rec_get_i32(rec.bytes, 56), 180);
  EXPECT_EQ(rec_get_i32(rec.bytes, 60), -240);
  EXPECT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_RESET);
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_COMMAND);
  EXPECT_EQ(rec_get_i32(rec.bytes, 36), 0x04010110);
  EXPECT_EQ(text_at(rec, 56), "Bern");
}

TEST_F(FakeHost, QueuedPointReachesWaitingCommandAndTopLevelPointSetsLastPoint) {
  // A data point built by hand with the layout checked in the previous test: 512 and 140 in the
  // first two words, X at 56, Y at 60. Z stays zero from the initialiser, which is the last number
  // in the "point:" lines below.
  input_rec p{};
  rec_set_i16(p.bytes, 0, 512);
  rec_set_i16(p.bytes, 2, 140);
  rec_set_i32(p.bytes, 56, 11);
  rec_set_i32(p.bytes, 60, 22);
  ASSERT_EQ(host_queue_input(p.bytes, 140), 0);
  EXPECT_NE(host_queue_input(p.bytes, 401), 0);  // over 400 bytes
  input_rec rec{};
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_DATA_POINT);
  EXPECT_EQ(rec_get_i32(rec.bytes, 60), 22);
  // Still one after the record has been delivered, so this list is a history of accepted records,
  // not of pending ones. The 401-byte call added nothing to it.
  ASSERT_EQ(fake_host_queued().size(), 1u);

  // At the top level the host takes the point itself.
  host_queue_input(p.bytes, 140);
  fake_host_input(":point 5 6");
  char sender[16];
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), FAKE_HOST_END);
  std::int32_t x = 0, y = 0;
  std::int16_t st = -1;
  host_get_tcb_var("LSTXOR", 4, &x, &st);
  EXPECT_EQ(st, 0);
  host_get_tcb_var("LSTYOR", 4, &y, &st);
  // The queued record is taken before the scripted line, so the scripted point is the last one and
  // the one that stays.
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  const auto lines = fake_host_lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "point: 11 22 0");
  EXPECT_EQ(lines.back(), "point: 5 6 0");
}

// With parseall off, key-ins skip both the filter and the table. "set parseall on" must still be
// recognised in that state, in any case of letters, or the setting could not be turned back on
// from the keyboard.
TEST_F(FakeHost, ParseallOffDeliversKeyInsAsTyped) {
  host_set_key_in_filter(test_filter);
  fake_host_input("set parseall off");
  fake_host_input("ll=47.5,7.5");
  fake_host_input("qor readout ll");
  fake_host_input("SET PARSEALL ON");
  fake_host_input("ll=1,2");
  fake_host_input("qor readout ll");
  input_rec rec{};
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_KEY_IN);
  EXPECT_EQ(text_at(rec, INPUT_REC_TEXT_OFFSET), "ll=47.5,7.5");  // not the filter's
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_KEY_IN);
  EXPECT_EQ(text_at(rec, INPUT_REC_TEXT_OFFSET), "qor readout ll");  // not the table's
  char sender[16];
  ASSERT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_COMMAND);
  EXPECT_TRUE(fake_host_parseall());
  EXPECT_EQ(rec_get_i32(rec.bytes, 28), 12);
  ASSERT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_COMMAND);
  EXPECT_EQ(rec_get_i32(rec.bytes, 36), 0x01010000);
  // Sent by the program: the same.
  char task[16] = {};
  host_send_key_in(task, "set parseall off");
  fake_host_input("ll=3,4");
  // The same text that the filter claimed above now arrives as unexpected input, because this wait
  // is at the top level.
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_OTHER);
}

TEST_F(FakeHost, LastDataPointFollowsEveryDeliveredPointAndANewDesign) {
  const auto last = [] {
    // Starts at -1 so that a read that stores nothing cannot pass for the expected zeros.
    std::int32_t v[3] = {-1, -1, -1};
    std::int16_t st = -1;
    host_get_tcb_var("LSTXOR", 2, &v[0], &st);
    EXPECT_EQ(st, 0);
    host_get_tcb_var("LSTYOR", 2, &v[1], &st);
    host_get_tcb_var("LSTZOR", 2, &v[2], &st);
    return std::vector<std::int32_t>(v, v + 3);
  };
  fake_host_input(":point 100 -200");
  input_rec rec{};
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_DATA_POINT);
  EXPECT_EQ(last(), (std::vector<std::int32_t>{100, -200, 0}));  // delivered to a command
  input_rec p{};
  rec_set_i16(p.bytes, 0, 512);
  rec_set_i16(p.bytes, 2, 140);
  rec_set_i32(p.bytes, 56, 7);
  rec_set_i32(p.bytes, 60, 8);
  host_queue_input(p.bytes, 140);
  ASSERT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_DATA_POINT);
  EXPECT_EQ(last(), (std::vector<std::int32_t>{7, 8, 0}));  // queued, to a command
  fake_host_input(":design " + kData + "seed_3d.dgn");
  // Opening a design gives the wait nothing to return; the reset ends it once the new design is in
  // place.
  fake_host_input(":reset");
  EXPECT_EQ(host_wait_command_input(&rec, 0, nullptr), INPUT_RESET);
  EXPECT_EQ(last(), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(FakeHost, FinishWithInputCommandQueuesTheRecordFirst) {
  fake_host_input("typed later");
  input_rec c{};
  rec_set_i16(c.bytes, 0, 550);
  rec_set_i16(c.bytes, 2, 64);
  rec_set_i32(c.bytes, 36, 0x01020000);
  // With CMD_DONE the record is ignored. Had it been queued, the second wait below would return
  // another INPUT_COMMAND instead of the typed text.
  host_finish_command(CMD_DONE, c.bytes);  // nothing queued
  host_finish_command(INPUT_COMMAND, c.bytes);
  input_rec rec{};
  char sender[16];
  ASSERT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_COMMAND);
  // The queued record overtakes "typed later", although that line was scripted first.
  EXPECT_EQ(rec_get_i32(rec.bytes, 36), 0x01020000);
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_OTHER);
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), FAKE_HOST_END);
}

TEST_F(FakeHost, FieldsPrintChangesAndRefuseLongTexts) {
  std::int16_t st = -1;
  EXPECT_EQ(host_show_message(1, nullptr, "Banner", &st), 0);
  EXPECT_EQ(st, 0);
  host_show_message(1, nullptr, "Banner", &st);  // no change, no line
  // Both sides of the limit: 60 characters are accepted, 61 are refused.
  const std::string t60(60, 'x'), t61(61, 'y');
  EXPECT_EQ(host_show_message(6, nullptr, t60.c_str(), &st), 0);
  EXPECT_NE(host_show_message(6, nullptr, t61.c_str(), &st), 0);
  EXPECT_NE(st, 0);
  // Fields 7 and 0 lie just outside the range; 1 and 6 are accepted in this test.
  EXPECT_NE(host_show_message(7, nullptr, "bad field", &st), 0);
  EXPECT_NE(host_show_message(0, nullptr, "bad field", &st), 0);
  host_show_message(1, nullptr, "", &st);
  // The refused 61-character text left the field's earlier contents in place.
  EXPECT_EQ(fake_host_field(6), t60);
  // The full log: the repeated banner and the refused calls add no line, and an emptied field
  // prints its number without a trailing space.
  const std::vector<std::string> want = {"[1] Banner", "[6] " + t60, "[1]"};
  EXPECT_EQ(fake_host_lines(), want);
}

// An answer comes from fake_host_box_answer if one is queued, then from an ":answer" line next in
// the script, otherwise from the default button.
TEST_F(FakeHost, MessageBoxAnswersFromQueueScriptOrDefault) {
  fake_host_box_answer(HOST_ANSWER_NO);
  EXPECT_EQ(host_show_msg_box("Question", "Go on?", HOST_BOX_YES_NO), HOST_ANSWER_NO);
  // Comment and blank lines are skipped in the search for the answer.
  fake_host_input("# a comment and a blank line before the answer");
  fake_host_input("");
  fake_host_input(":answer cancel");
  EXPECT_EQ(host_show_msg_box("Cap", "Text", HOST_BOX_OK_CANCEL), HOST_ANSWER_CANCEL);
  // The next line is not an answer: default button, and the line stays input.
  fake_host_input("a key-in");
  EXPECT_EQ(host_show_msg_box("Cap", "Text", HOST_BOX_YES_NO), HOST_ANSWER_YES);
  EXPECT_EQ(host_show_msg_box("Error", "line one\nline two", HOST_BOX_OK), HOST_ANSWER_OK);
  input_rec rec{};
  char sender[16];
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_OTHER);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec.bytes + 32)), "a key-in");
  const auto boxes = fake_host_boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].text, "line one\nline two");
  const auto lines = fake_host_lines();
  // The last five lines belong to the fourth box. Its text is split at the newline, one "box|"
  // line for each part.
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  const std::vector<std::string> want = {"box: Error", "box| line one", "box| line two",
                                         "box buttons: OK", "box answer: OK"};
  EXPECT_EQ(tail, want);
}

TEST_F(FakeHost, SettingsFollowTheDesignAndRefuseSmallBuffers) {
  // Buffer sizes are passed in 16-bit words: 130 stands for these 260 bytes, 2 for a 32-bit
  // integer, 4 for a double and 1 for a two-character label.
  char name[260];
  std::int16_t st = -1;
  host_get_tcb_var("DGNNAM", 130, name, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(std::filesystem::path(name).filename(), "seed_2d.dgn");
  host_get_tcb_var("DGNNAM", 2, name, &st);
  EXPECT_NE(st, 0);
  host_get_tcb_var("NOSUCH", 4, name, &st);
  EXPECT_NE(st, 0);
  std::int32_t v = 0;
  host_get_tcb_var("EU.UOR", 2, &v, &st);
  EXPECT_EQ(v, 12);
  char su[2];
  host_get_tcb_var("SU.CHR", 1, su, &st);
  // The label has no terminator, so the string is built with an explicit length of 2.
  EXPECT_EQ(std::string(su, 2), "tf");
  double go = 0;
  host_get_tcb_var("GOXUOR", 4, &go, &st);
  EXPECT_EQ(go, -249879416.0);
  const std::int32_t nv = 1000;
  host_set_tcb_var("EU.MU", 2, &nv, &st);
  EXPECT_EQ(st, 0);
  host_get_tcb_var("EU.MU", 2, &v, &st);
  EXPECT_EQ(v, 1000);

  // Switching the design file: the settings follow and the hook runs.
  host_set_new_design_handler(count_new_design);
  // Zeroed after the handler is set, so that the count covers just the switch below.
  new_design_calls = 0;
  fake_host_input(":design " + kData + "seed_3d.dgn");
  input_rec rec{};
  char sender[16];
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), FAKE_HOST_END);
  EXPECT_EQ(new_design_calls, 1);
  host_get_tcb_var("DGNNAM", 130, name, &st);
  EXPECT_EQ(std::filesystem::path(name).filename(), "seed_3d.dgn");
  EXPECT_EQ(fake_host_lines().back(), "design: seed_3d.dgn (3-D)");
}

// Sent key-ins run during the call itself, with no wait needed. The result is zero when the host
// ran the text and nonzero when it refused it.
TEST_F(FakeHost, SentKeyInsAreRunOrRefused) {
  char task[16] = {};
  EXPECT_EQ(host_send_key_in(task, "set parseall off"), 0);
  EXPECT_FALSE(fake_host_parseall());
  EXPECT_EQ(host_send_key_in(task, "SET PARSEALL ON"), 0);
  EXPECT_TRUE(fake_host_parseall());
  EXPECT_EQ(host_send_key_in(task, "file design"), 0);
  EXPECT_NE(host_send_key_in(task, "delete everything"), 0);
  // Refused key-ins are recorded too, in order and with their case as sent.
  const std::vector<std::string> want = {"set parseall off", "SET PARSEALL ON", "file design",
                                         "delete everything"};
  EXPECT_EQ(fake_host_key_ins(), want);
}

TEST_F(FakeHost, OverlongKeyInIsNotHandedToTheProgram) {
  host_set_key_in_filter(test_filter);
  fake_host_input("ll=" + std::string(338, '1'));  // 341 characters
  fake_host_input("ll=" + std::string(337, '2'));  // 340: accepted
  input_rec rec{};
  char sender[16];
  // The first wait already returns the second key-in: the 341-character one was dropped with a
  // message and produced no input.
  ASSERT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_COMMAND);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec.bytes + 56)), std::string(337, '2'));
  EXPECT_EQ(rec_get_i16(rec.bytes, 2), 60 + 337);
  ASSERT_FALSE(fake_host_lines().empty());
  EXPECT_NE(fake_host_lines().back().find("longer than 340"), std::string::npos);
}

}  // namespace

namespace {

int palette_calls = 0;
std::uint32_t last_entry5 = 0;
// Keeps entry 5 because that is the one the script changes. The checks in here run at each
// notification.
int count_palette(int kind, std::int32_t, const std::uint32_t* values, int count) {
  EXPECT_EQ(kind, HOST_NOTIFY_PALETTE);
  EXPECT_EQ(count, 256);
  ++palette_calls;
  last_entry5 = values[5];
  return 0;
}

TEST_F(FakeHost, ColourTableChangesAndNotifies) {
  // Three bytes per colour in rgb and four in palette, for 256 colours, so colour 11 starts at 33
  // in one and at 44 in the other.
  unsigned char rgb[768], palette[1024];
  std::int32_t index[256];
  ASSERT_EQ(host_get_color_table(0, rgb, index, palette), 0);
  EXPECT_EQ(rgb[3 * 11], 254) << "the default table";
  EXPECT_EQ(index[200], 200);
  EXPECT_EQ(palette[4 * 11 + 2], 96);
  EXPECT_EQ(host_get_color_table(1, rgb, index, palette), 1) << "one screen";
  EXPECT_EQ(host_get_color_table(0, nullptr, index, palette), 1);

  // Records queued for the program are forgotten by the reset.
  input_rec command{};
  rec_set_i16(command.bytes, 0, 550);
  // If this record survived the reset, the wait below would return INPUT_COMMAND rather than the
  // unknown words.
  host_queue_input(command.bytes, 60);
  host_reset_input_state();
  fake_host_input("unknown words");
  input_rec rec{};
  char sender[16];
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_OTHER);

  palette_calls = 0;
  host_set_notify_handler(HOST_NOTIFY_PALETTE, count_palette);
  fake_host_input(":color 5 1 2 3");
  fake_host_input(":color 5 4 5 6");
  fake_host_input(":design " + kData + "seed_3d.dgn");  // same colours as seed_2d
  fake_host_input(":design " + kData + "../../../../samples/sample_2d_color.dgn");
  // This single wait works through all four script lines.
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), FAKE_HOST_END);
  // Both changes, seed_3d.dgn's colours (the defaults again) and those of
  // the last design file.
  EXPECT_EQ(palette_calls, 4);
  // The components are packed from the low byte up: 5, 250, 185. The middle one is read again from
  // rgb[16] below.
  EXPECT_EQ(last_entry5, 5u | (250u << 8) | (185u << 16));
  host_get_color_table(0, rgb, index, palette);
  EXPECT_EQ(rgb[3 * 5 + 1], 250);
  // A null handler unregisters the callback, so it is not left behind for later tests.
  host_set_notify_handler(HOST_NOTIFY_PALETTE, nullptr);
  EXPECT_EQ(fake_host_notify_handler(HOST_NOTIFY_PALETTE), nullptr);
}

// The element operations through host.h, on a copy of a fixture.
class FakeHostElements : public ::testing::Test {
 protected:
  // Opens no design; each test chooses its fixture through open_copy. The tests write to the file,
  // so the copies go into a directory of this process's own.
  void SetUp() override {
    fake_host_reset();
    dir_ = std::filesystem::temp_directory_path() /
           ("qor_fake_elements_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Copies a fixture, opens the copy and returns its name as the host reports it in DGNNAM. The
  // scans take that name, since a file other than the open design is refused.
  std::string open_copy(const char* fixture) {
    const auto to = dir_ / fixture;
    std::filesystem::copy_file(kData + fixture, to,
                               std::filesystem::copy_options::overwrite_existing);
    // copy_file carries the permissions over, so a copy of a read-only fixture could not be
    // written without this.
    std::filesystem::permissions(to, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write);
    EXPECT_TRUE(fake_host_open_design(to.string()));
    char name[260] = {};
    std::int16_t st = -1;
    host_get_tcb_var("DGNNAM", 130, name, &st);
    return name;
  }
  std::filesystem::path dir_;
};

TEST_F(FakeHostElements, ScanReplaceDeleteAndAppendThroughTheHost) {
  const std::string dgn = open_copy("cs56_pair_2d.dgn");
  const std::uint16_t start[2] = {0, 0}, mask[4] = {0, 0, 0, 0x0080};
  std::int16_t st = -1;
  host_start_element_scan(start, 0, mask, nullptr, nullptr, nullptr, nullptr, dgn.c_str(), &st,
                          nullptr);
  ASSERT_EQ(st, HOST_ELEM_DONE);
  unsigned char first[1536], second[1536];
  std::uint16_t b1 = 0, w1 = 0, b2 = 0, w2 = 0;
  std::int32_t words = 0;
  // The block and word position returned here are kept, because the writes below use them to
  // address the same element.
  host_read_next_element(first, 768, &st, &b1, &w1, &words);
  ASSERT_EQ(st, HOST_ELEM_DONE);
  EXPECT_EQ(words, 766);
  EXPECT_STREQ(reinterpret_cast<const char*>(first + 720), "first");
  host_read_next_element(second, 768, &st, &b2, &w2, nullptr);
  ASSERT_EQ(st, HOST_ELEM_DONE);
  EXPECT_STREQ(reinterpret_cast<const char*>(second + 720), "second");
  // The replacement below is built from the contents of second, so a read that meets the end must
  // leave the buffer as it was.
  host_read_next_element(second, 768, &st, nullptr, nullptr, nullptr);
  EXPECT_EQ(st, HOST_ELEM_END);
  host_end_element_scan();

  // Replace the second at its position (the word offset doubled), mark the
  // first deleted by its first word, append a third.
  std::strcpy(reinterpret_cast<char*>(second + 720), "new second");
  host_write_design_element(b2, static_cast<std::uint16_t>(2 * w2), 0, second, &st);
  EXPECT_EQ(st, HOST_ELEM_DONE);
  // The top bit of the element's first word, which lies in its second byte, marks it deleted.
  first[1] |= 0x80;
  host_write_design_element(b1, static_cast<std::uint16_t>(2 * w1), 2, first, &st);
  EXPECT_EQ(st, HOST_ELEM_DONE);
  std::strcpy(reinterpret_cast<char*>(first + 720), "third");
  // The buffer still carries the deleted mark; without clearing it the appended element would not
  // show up in the scan below.
  first[1] &= 0x7f;
  // Block 0 with offset 0 asks for an append, not for a write at the start of the file.
  host_write_design_element(0, 0, 0, first, &st);
  EXPECT_EQ(st, HOST_ELEM_DONE);
  // A whole element of another size than the one at the position is refused.
  unsigned char small[8] = {0x00, 0x38, 0x02, 0x00, 0, 0, 0, 0};
  host_write_design_element(b2, static_cast<std::uint16_t>(2 * w2), 0, small, &st);
  EXPECT_EQ(st, HOST_ELEM_BAD_LENGTH);

  host_start_element_scan(start, 0, mask, nullptr, nullptr, nullptr, nullptr, dgn.c_str(), &st,
                          nullptr);
  // "first" is missing because it was marked deleted. "new second" is still there, so the refused
  // write changed nothing at that position.
  const char* want[] = {"new second", "third"};
  for (const char* w : want) {
    unsigned char buf[1536];
    host_read_next_element(buf, 768, &st, nullptr, nullptr, nullptr);
    ASSERT_EQ(st, HOST_ELEM_DONE);
    EXPECT_STREQ(reinterpret_cast<const char*>(buf + 720), w);
  }
  host_end_element_scan();
  // This file exists, but it is not the open design, and the scan does not open it.
  host_start_element_scan(start, 0, mask, nullptr, nullptr, nullptr, nullptr,
                          (kData + "seed_2d.dgn").c_str(), &st, nullptr);
  EXPECT_EQ(st, HOST_ELEM_NOT_OPEN);
}

TEST_F(FakeHostElements, FileDesignWritesTheUnitSettingsIntoTheHeader) {
  for (const char* fixture : {"seed_2d.dgn", "seed_3d.dgn"}) {
    SCOPED_TRACE(fixture);
    const std::string dgn = open_copy(fixture);
    const bool is_3d = std::string(fixture) == "seed_3d.dgn";
    std::int16_t st = -1;
    const std::int32_t mu = 1000, uor = 1, df = 4294967;
    // Whole numbers that a double holds exactly, so the header values can be compared for
    // equality.
    const double gx = -1234567890.0, gy = 987654321.0, gz = -50000.0;
    host_set_tcb_var("MU.CHR", 1, "km", &st);
    host_set_tcb_var("SU.CHR", 1, "SU", &st);
    host_set_tcb_var("MU.DF", 2, &df, &st);
    host_set_tcb_var("EU.MU", 2, &mu, &st);
    host_set_tcb_var("EU.UOR", 2, &uor, &st);
    host_set_tcb_var("GOXUOR", 4, &gx, &st);
    host_set_tcb_var("GOYUOR", 4, &gy, &st);
    host_set_tcb_var("GOZUOR", 4, &gz, &st);
    char task[16] = {};
    ASSERT_EQ(host_send_key_in(task, "file design"), 0);
    qorhost::DesignInfo d;
    std::string err;
    // Reads the file itself rather than asking the host, so the checks see what "file design"
    // really wrote.
    ASSERT_TRUE(qorhost::read_design_header(dgn, d, err)) << err;
    // Compares exactly two bytes, as the labels were passed as one word without a terminator.
    EXPECT_EQ(std::memcmp(d.mu_label, "km", 2), 0);
    EXPECT_EQ(std::memcmp(d.su_label, "SU", 2), 0);
    EXPECT_EQ(d.sub_per_master, mu);
    EXPECT_EQ(d.uor_per_sub, uor);
    EXPECT_EQ(d.mu_df, static_cast<std::uint32_t>(df));
    EXPECT_EQ(d.origin[0], gx);
    EXPECT_EQ(d.origin[1], gy);
    // A 2-D file keeps its Z bytes.
    EXPECT_EQ(d.origin[2], is_3d ? gz : 0.0);
    EXPECT_EQ(d.is_3d, is_3d);
  }
}

}  // namespace
