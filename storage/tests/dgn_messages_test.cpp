// Every status of the header values and the element has a text.
#include <gtest/gtest.h>

#include <string>

#include "platform/msgfile/msgfile.h"
#include "qor/status_dgn.h"

namespace {

TEST(DgnMessages, EveryCodeHasAText) {
  const std::string path = std::string(QOR_TEST_QORDIR) + "/cfg/qormsg.msg";
  // Stops here if the message file does not load, since the lookups below need it.
  ASSERT_EQ(msgfile_open(path.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr qor_status codes[] = {
      QOR_E_NO_CS_ELEM,        QOR_W_DGN_UNITS_CHANGED, QOR_W_DGN_LABEL_UNKNOWN,
      QOR_E_DGN_UNIT_DEGREES,  QOR_E_DGN_READ,          QOR_E_DGN_SHORT,
      QOR_E_DGN_NO_SETTINGS,   QOR_E_DGN_WORKING_UNITS, QOR_E_DGN_UOR_RANGE,
      QOR_E_DGN_UNIT_FACTOR,   QOR_E_NO_ACTIVE_FILE,    QOR_E_CS_ELEM_SIZE,
      QOR_W_CS_ELEM_FIELDS,
  };
  for (qor_status code : codes) {
    // Cleared for each code, so a lookup that writes nothing leaves an empty text and fails the
    // second check.
    char text[MSGFILE_TEXT_MAX] = {};
    // The low bit of the return value marks a lookup that succeeded.
    EXPECT_TRUE(msgfile_check_code(text, code, 0, 0, 0, 0) & 1) << std::hex << code;
    EXPECT_NE(text[0], '\0') << std::hex << code;
  }
  msgfile_close(path.c_str());
}

}  // namespace
