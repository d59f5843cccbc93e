// Every status and text code of the definition forms has a text in the
// message files; those shown in a message field fit its 60 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/msgfile/msgfile.h"
#include "qor/status_forms.h"
#include "qor/status_live.h"
#include "qor/status_pforms.h"

namespace {

TEST(FormsMessages, EveryCodeHasAText) {
  const std::string dir = std::string(QOR_TEST_QORDIR) + "/cfg/";
  for (const char* f : {"qormsg.msg", "qorrc.msg"})
    ASSERT_EQ(msgfile_open((dir + f).c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr qor_status codes[] = {
      QOR_E_NO_CS_FORM,      QOR_E_NO_DT_FORM,     QOR_E_NO_CPS_FORM,     QOR_E_NO_DISPLAY_FORM,
      QOR_E_NO_PRM_FORM,     QOR_E_NO_VD_HGT_FORM, QOR_E_NO_E_PRM_FORM,   QOR_E_NO_UNIT_F_FORM,
      QOR_E_NO_GRNOFF_FORM,  QOR_E_NO_CSDESC_FORM, QOR_E_NO_SPHMDL_FORM,  QOR_E_LIST_MEMORY,
      QOR_T_FORM_TITLE,      QOR_T_NO_PRM_FORM,    QOR_T_DEFINE_PRIMARY,  QOR_T_DEFINE_SECONDARY,
      QOR_T_DEFINE_DT,       QOR_T_DEFINE_CPS,     QOR_T_DEFINE_WU,       QOR_T_DEFINE_PU,
      QOR_T_DEFINE_DISPLAY,  QOR_E_NO_WU_FORM,     QOR_E_NO_PU_FORM,      QOR_E_DGN_UNIT_UNKNOWN,
      QOR_E_STALE_COPY,
      // The detail and projection-parameter sub-forms.
      QOR_E_ELLIP_A, QOR_E_ELLIP_B, QOR_E_ELLIP_E, QOR_E_ELLIP_F, QOR_E_ELLIP_INV_F,
      QOR_E_SAT_CATALOGUE, QOR_T_INV_F_SPHERE, QOR_T_ORDER_LAT_LON, QOR_T_ORDER_LON_LAT,
      QOR_T_ORDER_E_N, QOR_T_ORDER_N_E, QOR_T_STYLE_0, QOR_T_STYLE_0 + 8, QOR_T_STYLE_0 + 16,
      QOR_T_STYLE_0 + 24, QOR_T_STYLE_0 + 32, QOR_T_STYLE_0 + 40,
  };
  for (const qor_status c : codes) {
    char text[MSGFILE_TEXT_MAX] = {};
    EXPECT_TRUE(msgfile_check_code(text, c, 0, 0, 0, 0) & 1) << std::hex << c;
    EXPECT_NE(text[0], '\0') << std::hex << c;
    EXPECT_LE(std::strlen(text), 60u) << std::hex << c << ": " << text;
  }
  for (const char* f : {"qormsg.msg", "qorrc.msg"}) msgfile_close((dir + f).c_str());
}

}  // namespace
