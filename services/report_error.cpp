/*  The error report: a text, or the text of a code, in the common runtime
 *  library's message box (no display options: caption "Message").
 *
 *  Source: the program's own services.
 *  Deviations: none. The box needs ORVTMP (the runtime library's rule);
 *    without it nothing is shown and the status says so.
 */
#include <cstring>

#include "common/orv.h"
#include "services/services.h"

void QORreport_error(const char* text, qor_status code, qor_status* status) {
  *status = QOR_S_SUCCESS;
  char buf[QOR_MSG_TEXT_MAX] = "";
  if (text != nullptr) {
    std::strncpy(buf, text, sizeof buf - 1);
    buf[sizeof buf - 1] = '\0';
  } else {
    qor_status lookup = QOR_S_SUCCESS;
    QORget_msg_text(code, buf, &lookup);  // a code without text leaves the box empty
  }
  ORVshow_msg_box(nullptr, buf, status);
}
