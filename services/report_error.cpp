/*  The error report: a text, or the text of a code, in a message box.
 *
 *  Source: the program's own services.
 *  Deviations: until the common runtime library's message boxes are built
 *    the box is shown with the host's message box directly, caption
 *    "Message"; the status then ends as a shown box leaves it (the runtime
 *    library's plain success).
 */
#include <cstring>

#include "platform/host/host.h"
#include "services/services.h"

namespace {

constexpr qor_status kBoxShown = 0x8c88009u;  // the runtime library's plain success

}  // namespace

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
  const int answer = host_show_msg_box("Message", buf, HOST_BOX_OK);
  *status = answer == HOST_ANSWER_FAILED ? QOR_E_NOT_APPLICABLE : kBoxShown;
}
