// Every status of the live definitions, the load and the writers has a text
// in the message files (that it fits a message field, as the new-design hook
// shows it in field 6, is checked for every shown text with the installed
// message files).
#include <gtest/gtest.h>

#include <string>

#include "platform/msgfile/msgfile.h"
#include "qor/status_dgn.h"
#include "qor/status_live.h"
#include "qor/status_model.h"

namespace {

TEST(LiveMessages, EveryCodeHasAText) {
  const std::string file = std::string(QOR_TEST_QORDIR) + "/cfg/qormsg.msg";
  ASSERT_EQ(msgfile_open(file.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr qor_status codes[] = {
      QOR_E_DGN_OPEN,        QOR_E_ELEM_WRITE,      QOR_W_FROM_SEED,     QOR_E_SHARED_MAP,
      QOR_E_TCBKEY_LONG,     QOR_E_TCBKEY_SLASH,    QOR_E_SHARED_SIZE,   QOR_E_SEED_PATH_LONG,
      QOR_E_DGN_NAME_LONG,   QOR_W_SEC_FROM_PRIMARY, QOR_W_DT_MODEL,     QOR_E_NOT_LOADED_FROM,
      QOR_E_STALE_COPY,      QOR_E_NO_QORDIR,       QOR_E_NO_DGNNAM,     QOR_E_QORDIR_TOO_LONG,
      // What the element and header readers give the load.
      QOR_E_NO_CS_ELEM,      QOR_W_DGN_UNITS_CHANGED, QOR_W_DGN_LABEL_UNKNOWN, QOR_E_DGN_UNIT_DEGREES,
      QOR_E_NO_PROJECTION,   QOR_E_DGN_READ,        QOR_E_DGN_SHORT,     QOR_E_DGN_NO_SETTINGS,
      QOR_E_DGN_WORKING_UNITS, QOR_E_DGN_UOR_RANGE, QOR_E_DGN_UNIT_FACTOR, QOR_E_NO_ACTIVE_FILE,
      QOR_E_CS_ELEM_SIZE,    QOR_W_CS_ELEM_FIELDS,
  };
  for (const qor_status c : codes) {
    char text[MSGFILE_TEXT_MAX] = {};
    EXPECT_TRUE(msgfile_check_code(text, c, 0, 0, 0, 0) & 1) << std::hex << c;
    EXPECT_NE(text[0], '\0') << std::hex << c;
  }
  msgfile_close(file.c_str());
}

}  // namespace
