// Every status the storage sections and the magnetic model can show has a
// text in the message files.
#include <gtest/gtest.h>

#include <string>

#include "platform/cg/cg_cat.h"
#include "platform/msgfile/msgfile.h"
#include "qor/status_storage.h"
#include "qor/texts_model.h"

namespace {

// Opens three message files, looks up each status of a table and expects a successful lookup with
// a text that is not empty. The files stay open together during the lookups, so a code may have
// its text in any of them, and are closed at the end.
TEST(StorageMessages, EveryCodeHasAText) {
  const std::string cfg = std::string(QOR_TEST_QORDIR) + "/cfg/";
  const char* files[] = {"qormsg.msg", "pnvtrc.msg", "qorrc.msg"};
  for (const char* f : files)
    ASSERT_EQ(msgfile_open((cfg + f).c_str(), 0), MSGFILE_LOADED) << f << msgfile_last_error();
  // The source text names the situation a code stands for and identifies the failing row.
  constexpr struct {
    const char* source;
    qor_status code;
  } cases[] = {
      {"element missing", QOR_E_PF_NO_ELEMENT},
      {"value does not fit", QOR_E_PF_SIZE},
      {"key missing", QOR_E_PF_NO_KEY},
      {"other read failure, other type", QOR_E_NOT_APPLICABLE},
      {"no QORDIR", QOR_E_NO_QORDIR},
      {"unknown transformation class", 0x88481fau},
      {"no memory for the epochs", QOR_E_MAG_MEMORY},
      {"epoch outside the model", QOR_E_MAG_EPOCH},
      {"epoch without a model", QOR_E_MAG_NO_MODEL},
      {"degree outside the model's", QOR_E_MAG_DEGREE},
      {"the word for years", QOR_TXT_YEARS},
      {"local time", QOR_E_LOCAL_TIME},
      {"failed add", QOR_E_SECTION_ADD},
      {"coefficient count", QOR_E_DT_COEF_COUNT},
      {"user ellipsoid values", QOR_E_DT_USER_ELLIPSOID},
      {"model without epochs", QOR_E_MAG_NO_EPOCHS},
      {"coefficient set", CG_E_CAT_COEF},
      {"no such catalogue entry", CG_E_CAT_NO_ENTRY},
  };
  for (const auto& c : cases) {
    // Zeroed for each code, so a text left by the previous lookup cannot pass for this one.
    char text[MSGFILE_TEXT_MAX] = {};
    // The low bit of the returned status marks success.
    EXPECT_TRUE(msgfile_check_code(text, c.code, 0, 0, 0, 0) & 1) << c.source;
    EXPECT_NE(text[0], '\0') << c.source;
  }
  for (const char* f : files) msgfile_close((cfg + f).c_str());
}

}  // namespace
