// The key-in filter, the preconditions of every command number, the help
// keys and the two dispatchers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qor/status_dgn.h"
#include "shell/tests/command_fixture.h"

using namespace cmdtest;

namespace {

// ---- key-in filter --------------------------------------------------------------

TEST(KeyInFilter, EveryPrefixMakesItsClass12Record) {
  struct Case {
    const char* key_in;
    std::int32_t number;
    const char* text;
  };
  constexpr Case kCases[] = {
      {"ll=47.5,7.5", CMD_KEY_IN_LL, "47.5,7.5"},
      {"en=1,2", CMD_KEY_IN_EN, "1,2"},
      {"xyz=1 2 3", CMD_KEY_IN_XYZ, "1 2 3"},
      {"sll=", CMD_KEY_IN_SLL, ""},
      {"sen=10 20", CMD_KEY_IN_SEN, "10 20"},
      {"sxyz=1, 2, 3", CMD_KEY_IN_SXYZ, "1, 2, 3"},
      {"pu=1.5,2", CMD_KEY_IN_PU, "1.5,2"},
      {"gda=100,45", CMD_KEY_IN_GDA, "100,45"},
      {"ll=a=b", CMD_KEY_IN_LL, "a=b"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key_in);
    command_rec r;
    std::memset(&r, 0x5a, sizeof r);
    ASSERT_EQ(QORfilter_key_in(&r, c.key_in), 0);
    EXPECT_EQ(r.type, 550);
    EXPECT_EQ(r.length, static_cast<std::int16_t>(60 + std::strlen(c.text)));
    EXPECT_EQ(r.one, 1);
    EXPECT_EQ(r.dest_task[0], '\0');
    EXPECT_EQ(r.cmd_class, 12);
    EXPECT_EQ(r.zero, 0);
    EXPECT_EQ(r.number, c.number);
    EXPECT_STREQ(r.task_id, "QOR132");
    EXPECT_STREQ(r.text, c.text);
    EXPECT_EQ(r.unset_4[0], 0x5a);  // bytes the filter does not set stay
  }
}

TEST(KeyInFilter, OtherTextsAreLeftToTheHost) {
  for (const char* k : {"LL=1,2", "Sll=1,2", "qor readout ll", "ll", " ll=1,2", "l=1", ""}) {
    SCOPED_TRACE(k);
    command_rec r;
    std::memset(&r, 0x33, sizeof r);
    EXPECT_EQ(QORfilter_key_in(&r, k), -1);
    for (std::size_t i = 0; i < sizeof r; ++i)
      ASSERT_EQ(reinterpret_cast<const unsigned char*>(&r)[i], 0x33) << i;
  }
  command_rec r{};
  EXPECT_EQ(QORfilter_key_in(&r, nullptr), -1);
  EXPECT_EQ(QORfilter_key_in(nullptr, "ll=1,2"), -1);
}

TEST(KeyInFilter, KeyInsBeyond340CharactersAreRefused) {
  fake_host_reset();
  setenv("QORDIR", QOR_TEST_QORDIR, 1);
  load_message_files();
  command_rec r{};
  const std::string longest = "ll=" + std::string(337, '1');
  ASSERT_EQ(QORfilter_key_in(&r, longest.c_str()), 0);
  EXPECT_EQ(r.length, 397);  // fits the host's 400-byte queue
  EXPECT_EQ(std::strlen(r.text), 337u);
  command_rec untouched{};
  EXPECT_EQ(QORfilter_key_in(&untouched, (longest + "1").c_str()), -1);
  EXPECT_EQ(untouched.type, 0);
  EXPECT_EQ(fake_host_field(6), "A key-in of more than 340 characters is refused");
  qor_status st;
  QORclose_message_files(&st);
}

// ---- preconditions ------------------------------------------------------------------

class Preconditions : public Commands {};

TEST_F(Preconditions, TablesOfBothDispatchers) {
  constexpr std::int32_t kLocal[] = {CMD_READOUT_LL, CMD_READOUT_XYZ, CMD_READOUT_GEODESIC,
                                     CMD_READOUT_SCALE_FACTORS, CMD_KEY_IN_LL, CMD_KEY_IN_XYZ,
                                     CMD_KEY_IN_GDA};
  constexpr std::int32_t kGeo[] = {CMD_READOUT_EN, CMD_READOUT_PU, CMD_DEFINE_PU, CMD_SAVE_PU,
                                   CMD_RECALL_PU, CMD_KEY_IN_EN, CMD_KEY_IN_PU,
                                   CMD_DEFINE_CS_FROM_CONTROL_POINTS};
  constexpr std::int32_t kSecLl[] = {CMD_READOUT_SLL, CMD_READOUT_SXYZ, CMD_KEY_IN_SLL,
                                     CMD_KEY_IN_SXYZ};
  constexpr std::int32_t kSecEn[] = {CMD_READOUT_SEN, CMD_KEY_IN_SEN};
  constexpr std::int32_t kNever[] = {CMD_DEFINE_PRIMARY_CS, CMD_DEFINE_SECONDARY_CS, CMD_DEFINE_DT,
                                     CMD_DEFINE_WU, CMD_DEFINE_DISPLAY_FORMAT, CMD_SAVE_PRIMARY_CS,
                                     CMD_SAVE_SECONDARY_CS, CMD_SAVE_DT, CMD_SAVE_WU,
                                     CMD_SAVE_ARCHIVE, CMD_RECALL_PRIMARY_CS,
                                     CMD_RECALL_SECONDARY_CS, CMD_RECALL_DT, CMD_RECALL_WU,
                                     CMD_RECALL_ARCHIVE, 0x01990000, 0};
  struct Case {
    std::int16_t p, s, d;
  };
  // P, S and D over the values the tests tell apart.
  for (std::int16_t p : {8, 17, 18, 34})
    for (std::int16_t s : {8, 17, 18, 34})
      for (std::int16_t d : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "P " << p << " S " << s << " D " << d);
        prim_.cs_type = p;
        sec_.cs_type = s;
        dt_.space = d;
        const auto expect = [](std::int32_t n, bool refused) {
          qor_status st = 0;
          QORcheck_command_allowed(n, &st);
          EXPECT_EQ(st, refused ? QOR_E_CMD_NOT_ALLOWED : QOR_S_SUCCESS) << std::hex << n;
        };
        const bool pgeo = p == 17 || p == 18, sgeo = s == 17 || s == 18;
        for (auto n : kLocal) expect(n, p == 34);
        for (auto n : kGeo) expect(n, pgeo);
        for (auto n : kSecLl) expect(n, s == 34 || (p == 34 && d != 1));
        for (auto n : kSecEn) expect(n, sgeo || ((p == 34 || s == 34) && d != 1));
        for (auto n : kNever) expect(n, false);
      }
}

TEST_F(Preconditions, ReadOnlyInstallationRefusesTheControlPointFit) {
  struct Case {
    const char* source;
    const char* value;  // null: unset
    qor_status status;
  };
  const std::string long_value(2000, 'y');
  const Case kCases[] = {
      {"unset", nullptr, QOR_S_SUCCESS},
      {"empty", "", QOR_S_SUCCESS},
      {"set", "1", QOR_E_CMD_READ_ONLY},
      {"longer than any buffer", long_value.c_str(), QOR_E_CMD_READ_ONLY},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    if (c.value != nullptr) setenv("ORVREADONLY", c.value, 1);
    else unsetenv("ORVREADONLY");
    qor_status st = 0;
    QORcheck_command_allowed(CMD_DEFINE_CS_FROM_CONTROL_POINTS, &st);
    EXPECT_EQ(st, c.status);
  }
  // Set wins over the geographic-primary refusal.
  prim_.cs_type = CS_TYPE_GEOGRAPHIC;
  qor_status st = 0;
  QORcheck_command_allowed(CMD_DEFINE_CS_FROM_CONTROL_POINTS, &st);
  EXPECT_EQ(st, QOR_E_CMD_READ_ONLY);
}

TEST_F(Preconditions, MissingLiveRecordsAreRefusedNotRead) {
  QORp_to_s_dt = nullptr;
  qor_status st = 0;
  QORcheck_command_allowed(CMD_READOUT_SLL, &st);
  EXPECT_EQ(st, QOR_E_NO_LIVE_DEFINITION);
  QORcheck_command_allowed(CMD_READOUT_LL, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  QORprimary = nullptr;
  QORcheck_command_allowed(CMD_KEY_IN_LL, &st);
  EXPECT_EQ(st, QOR_E_NO_LIVE_DEFINITION);
  QORcheck_command_allowed(CMD_DEFINE_PRIMARY_CS, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

TEST(HelpKeys, KeysOfTheNumbers) {
  struct Case {
    std::int32_t number;
    const char* key;
  };
  constexpr Case kCases[] = {
      {CMD_READOUT_LL, "qorllr0"},      {CMD_READOUT_EN, "qorenr0"},
      {CMD_READOUT_XYZ, "qorgr0"},      {CMD_READOUT_SLL, "qorsllr0"},
      {CMD_READOUT_SEN, "qorsenr0"},    {CMD_READOUT_SXYZ, "qorsgr0"},
      {CMD_READOUT_GEODESIC, "qorgr1"}, {CMD_READOUT_SCALE_FACTORS, "qorsfr0"},
      {CMD_READOUT_PU, "qorpwur0"},     {CMD_DEFINE_PRIMARY_CS, "qordpcs0"},
      {CMD_DEFINE_SECONDARY_CS, "qordscs0"},
      {CMD_KEY_IN_LL, "qorllpk0"},      {CMD_KEY_IN_EN, "qorenpk0"},
      {CMD_KEY_IN_XYZ, "qorgpk0"},      {CMD_KEY_IN_SLL, "qorsllpk0"},
      {CMD_KEY_IN_SEN, "qorsenpk0"},    {CMD_KEY_IN_SXYZ, "qorsgpk0"},
      {CMD_KEY_IN_PU, "qorpwupk0"},     {CMD_KEY_IN_GDA, "qorgdapk0"},
      {CMD_DEFINE_DT, nullptr},         {CMD_SAVE_PRIMARY_CS, nullptr},
      {0x7f000000, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.number);
    const char* key = QORcommand_help_key(c.number);
    if (c.key == nullptr) EXPECT_EQ(key, nullptr);
    else EXPECT_STREQ(key, c.key);
    qor_status st = 0;
    QORset_command_help(c.number, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
  }
}

// ---- dispatchers ----------------------------------------------------------------------

class Dispatch : public Commands {};

TEST_F(Dispatch, RefusalShowsItsTextAndRunsNothing) {
  prim_.cs_type = CS_TYPE_LOCAL_PLANE;
  EXPECT_EQ(run_command(CMD_READOUT_LL, {":point 1 2"}), CMD_DONE);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_CMD_NOT_ALLOWED));
  EXPECT_TRUE(field_lines(3).empty());  // the readout never started
  command_rec c{};
  qor_status st = 0;
  int result = 0;
  ASSERT_EQ(QORfilter_key_in(&c, "gda=10,20"), 0);
  QORdispatch_point_key_in(&c, &result, &st);
  EXPECT_EQ(result, CMD_DONE);
  EXPECT_EQ(st, QOR_E_CMD_NOT_ALLOWED);
  EXPECT_EQ(c.number, CMD_KEY_IN_GDA);  // no data point was made
}

TEST_F(Dispatch, KeyInNumberFromTheTableEndsAfterItsCheck) {
  command_rec c = table_record(CMD_KEY_IN_LL, "47,7");
  int result = 0;
  qor_status st = 0;
  QORdispatch_command(&c, &result, &st);
  EXPECT_EQ(result, CMD_DONE);
  EXPECT_EQ(c.type, COMMAND_REC_TYPE);  // not run: no data point
  prim_.cs_type = CS_TYPE_LOCAL_PLANE;
  QORdispatch_command(&c, &result, &st);
  EXPECT_EQ(st, QOR_E_CMD_NOT_ALLOWED);  // the check comes first
  // And a command-table number is not a key-in.
  command_rec t = table_record(CMD_READOUT_LL);
  QORdispatch_point_key_in(&t, &result, &st);
  EXPECT_EQ(result, CMD_DONE);
  EXPECT_TRUE(field_lines(3).empty());
}

TEST_F(Dispatch, ControlPointCommandIsBracketedByParseall) {
  EXPECT_EQ(run_command(CMD_DEFINE_CS_FROM_CONTROL_POINTS, {}), CMD_DONE);
  const std::vector<std::string> sent = {"set parseall off", "set parseall on"};
  EXPECT_EQ(fake_host_key_ins(), sent);
  EXPECT_TRUE(fake_host_parseall());
  // Refused: nothing is sent.
  setenv("ORVREADONLY", "yes", 1);
  EXPECT_EQ(run_command(CMD_DEFINE_CS_FROM_CONTROL_POINTS, {}), CMD_DONE);
  EXPECT_EQ(fake_host_key_ins(), sent);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_CMD_READ_ONLY));
}

TEST_F(Dispatch, CommandsNotBuiltYetEndAtOnce) {
  for (std::int32_t n : {CMD_DEFINE_PRIMARY_CS, 0x04990000, 0x01990000}) {
    EXPECT_EQ(run_command(n, {":point 1 2"}), CMD_DONE) << std::hex << n;
  }
  EXPECT_TRUE(fake_host_key_ins().empty());
}

}  // namespace

namespace {

// Every code the command layer shows has a text; field texts fit the 60
// characters of a message field (prompts leave room for their headings).
TEST(CommandMessages, EveryCodeHasAFittingText) {
  setenv("QORDIR", QOR_TEST_QORDIR, 1);
  struct Case {
    qor_status code;
    std::size_t max;
  };
  constexpr Case kCases[] = {
      {QOR_E_CMD_NOT_ALLOWED, 60},   {QOR_E_CMD_READ_ONLY, 60},  {QOR_E_OUTSIDE_DESIGN, 60},
      {QOR_E_RESULT_TOO_LONG, 60},   {QOR_E_KEY_IN_TOO_LONG, 60}, {QOR_E_NO_LIVE_DEFINITION, 60},
      {QOR_E_DGN_WORKING_UNITS, 60}, {QOR_E_UNEXPECTED_INPUT, 60}, {QOR_E_NOT_APPLICABLE, 60},
      {QOR_E_NO_ACTIVE_FILE, 60},
      {QOR_T_GEODESIC_TITLE, 60},    {QOR_T_SCALE_TITLE, 60},    {QOR_T_PROMPT_POINT, 60},
      {QOR_T_PROMPT_SECOND, 60},     {QOR_T_KEY_IN_PROMPT, 8},   {QOR_T_UNITS_LINE, 8},
      {QOR_T_DISTANCE, 10},          {QOR_T_AZIMUTH, 10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    char text[QOR_MSG_TEXT_MAX] = "";
    qor_status st = 0;
    QORget_msg_text(c.code, text, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
    EXPECT_GT(std::strlen(text), 0u);
    EXPECT_LE(std::strlen(text), c.max) << text;
  }
  char units[QOR_MSG_TEXT_MAX] = "";
  qor_status st = 0;
  QORget_msg_text(QOR_T_UNITS_LINE, units, &st);
  EXPECT_EQ(units[std::strlen(units) - 1], ' ');  // the heading follows directly
  QORclose_message_files(&st);
}

}  // namespace
