// Every status of the live definitions has a text in the message files.
#include <gtest/gtest.h>

#include <string>

#include "platform/msgfile/msgfile.h"
#include "qor/status_live.h"

namespace {

TEST(LiveMessages, EveryCodeHasAText) {
  const std::string file = std::string(QOR_TEST_QORDIR) + "/cfg/qormsg.msg";
  ASSERT_EQ(msgfile_open(file.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr qor_status codes[] = {
      QOR_E_DGN_OPEN,        QOR_E_ELEM_WRITE,      QOR_W_FROM_SEED,     QOR_E_SHARED_MAP,
      QOR_E_TCBKEY_LONG,     QOR_E_TCBKEY_SLASH,    QOR_E_SHARED_SIZE,   QOR_E_SEED_PATH_LONG,
      QOR_E_DGN_NAME_LONG,   QOR_W_SEC_FROM_PRIMARY, QOR_W_DT_MODEL,     QOR_E_NOT_LOADED_FROM,
      QOR_E_STALE_COPY,      QOR_E_NO_QORDIR,       QOR_E_NO_DGNNAM,
  };
  for (const qor_status c : codes) {
    char text[MSGFILE_TEXT_MAX] = {};
    EXPECT_TRUE(msgfile_check_code(text, c, 0, 0, 0, 0) & 1) << std::hex << c;
    EXPECT_NE(text[0], '\0') << std::hex << c;
  }
  msgfile_close(file.c_str());
}

}  // namespace
