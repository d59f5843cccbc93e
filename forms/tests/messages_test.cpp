// Every status and text code of the definition forms has a text in the
// message files; those shown in a message field fit its 60 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/msgfile/msgfile.h"
#include "qor/status_cps.h"
#include "qor/status_forms.h"
#include "qor/status_live.h"
#include "qor/status_pforms.h"

namespace {

// Loads the two message files, looks up the text of each listed code and checks that the lookup
// succeeds and that the text is neither empty nor too long. The files have to be open before the
// loop starts, so a file that does not load ends the test at once with the loader's own error.
TEST(FormsMessages, EveryCodeHasAText) {
  const std::string dir = std::string(QOR_TEST_QORDIR) + "/cfg/";
  for (const char* f : {"qormsg.msg", "qorrc.msg"})
    ASSERT_EQ(msgfile_open((dir + f).c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  // The list is kept by hand: a new code is checked only after it is added here. The style texts
  // are written as offsets from QOR_T_STYLE_0 in steps of 8, from 0 to 40.
  constexpr qor_status codes[] = {
      QOR_E_NO_CS_FORM,      QOR_E_NO_DT_FORM,     QOR_E_NO_CPS_FORM,     QOR_E_NO_DISPLAY_FORM,
      QOR_E_NO_PRM_FORM,     QOR_E_NO_VD_HGT_FORM, QOR_E_NO_E_PRM_FORM,   QOR_E_NO_UNIT_F_FORM,
      QOR_E_NO_GRNOFF_FORM,  QOR_E_NO_CSDESC_FORM, QOR_E_NO_SPHMDL_FORM,  QOR_E_LIST_MEMORY,
      QOR_T_FORM_TITLE,      QOR_T_NO_PRM_FORM,    QOR_T_DEFINE_PRIMARY,  QOR_T_DEFINE_SECONDARY,
      QOR_T_DEFINE_DT,       QOR_T_DEFINE_CPS,     QOR_T_DEFINE_WU,       QOR_T_DEFINE_PU,
      QOR_T_DEFINE_DISPLAY,  QOR_E_NO_WU_FORM,     QOR_E_NO_PU_FORM,      QOR_E_DGN_UNIT_UNKNOWN,
      QOR_E_STALE_COPY,
      QOR_E_CPS_TOO_FEW,       QOR_E_CPS_MEMORY,         QOR_E_CPS_FIT,
      QOR_E_CPS_OPEN_WRITE,    QOR_E_NO_CPSRVW_FORM,     QOR_T_CPS_DATA_POINT,
      QOR_T_CPS_KNOWN,         QOR_T_CPS_VALUE,          QOR_T_CPS_NO_FIT_ACCEPT,
      QOR_T_CPS_WRITTEN,       QOR_T_CPS_NO_FIT_REPORT,  QOR_T_CPS_NO_REPORT_FILE,
      QOR_T_CPS_NO_FIT_REVIEW, QOR_T_RPT_HEADING,        QOR_T_RPT_MAP_SCALE,
      QOR_T_RPT_COUNT,         QOR_T_RPT_LIST,           QOR_T_RPT_POINT,
      QOR_T_RPT_NAME,          QOR_T_RPT_DESIGN,         QOR_T_RPT_DESIGN_X,
      QOR_T_RPT_DESIGN_Y,      QOR_T_RPT_RESIDUALS,      QOR_T_RPT_RESIDUAL_X,
      QOR_T_RPT_RESIDUAL_Y,    QOR_E_CPS_TYPE,           QOR_E_CPS_DEFCS_OPEN,
      QOR_E_CPS_COLLINEAR,     QOR_E_CPS_MIRRORED,       QOR_E_CPS_SINGULAR,
      QOR_E_CPS_NOT_FINITE,    QOR_W_CPS_NO_REDUNDANCY,  QOR_E_CPS_DGN_UNITS,
      QOR_E_CPS_WEIGHT,        QOR_E_CPS_DATUM,          QOR_E_CPS_PATH_LONG,
      QOR_E_CPS_REPORT_WRITE,  QOR_E_CPS_TOO_MANY,
      // The detail and projection-parameter sub-forms.
      QOR_E_ELLIP_A, QOR_E_ELLIP_B, QOR_E_ELLIP_E, QOR_E_ELLIP_F, QOR_E_ELLIP_INV_F,
      QOR_E_SAT_CATALOGUE, QOR_T_INV_F_SPHERE, QOR_T_ORDER_LAT_LON, QOR_T_ORDER_LON_LAT,
      QOR_T_ORDER_E_N, QOR_T_ORDER_N_E, QOR_T_STYLE_0, QOR_T_STYLE_0 + 8, QOR_T_STYLE_0 + 16,
      QOR_T_STYLE_0 + 24, QOR_T_STYLE_0 + 32, QOR_T_STYLE_0 + 40,
  };
  for (const qor_status c : codes) {
    // Cleared for each code, so a lookup that writes nothing shows up as an empty text and not as
    // the text of the code before.
    char text[MSGFILE_TEXT_MAX] = {};
    // The low bit of the result marks success. EXPECT lets the loop go on, so one run reports all
    // the failing codes, in hex.
    EXPECT_TRUE(msgfile_check_code(text, c, 0, 0, 0, 0) & 1) << std::hex << c;
    EXPECT_NE(text[0], '\0') << std::hex << c;
    // The length is counted without the terminator: 60 characters pass, 61 fail.
    EXPECT_LE(std::strlen(text), 60u) << std::hex << c << ": " << text;
  }
  for (const char* f : {"qormsg.msg", "qorrc.msg"}) msgfile_close((dir + f).c_str());
}

}  // namespace
