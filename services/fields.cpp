/*  Writers of the host's message fields: plain texts, texts of codes, and
 *  the clearing of fields 1, 3 and 4.
 *
 *  Source: the program's own services, on the host and the message library.
 *  Deviations: the code writers, which pass no arguments, compose the text
 *    with an empty argument list (a text that asks for arguments is shown as
 *    stored) instead of letting it read arguments that were never passed.
 *    The code and coded writers cut a composed text longer than a field to
 *    its first 60 bytes on a character boundary: the host would refuse it and
 *    these writers report success all the same, so the user would see
 *    nothing. The plain-text writers still hand the host what they are given
 *    and report its refusal.
 *  Domain: a field holds one line of at most 60 characters; the host refuses
 *    longer texts.
 */
#include <cstdarg>
#include <cstring>

#include "platform/host/host.h"
#include "platform/msgfile/msgfile.h"
#include "services/services.h"
#include "services/services_internal.h"

namespace {

void show_text(std::int16_t field, const char* text, qor_status* status) {
  std::int16_t host = 0;
  host_show_message(field, nullptr, text != nullptr ? text : "", &host);
  *status = host == 0 ? QOR_S_SUCCESS : QOR_E_NOT_APPLICABLE;
}

void clear_field(std::int16_t field) {
  std::int16_t host = 0;
  host_show_message(field, nullptr, "", &host);
}

int coded(std::int16_t field, qor_status code, int zero, va_list args) {
  return QORshow_coded_msg(field, code, zero, args);
}

// Shows a composed text, cut to what a field holds without splitting a UTF-8
// character; the host's answer is not reported.
void show_composed(std::int16_t field, char* text) {
  std::size_t n = std::strlen(text);
  if (n > QOR_MSG_FIELD_MAX) {
    n = QOR_MSG_FIELD_MAX;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xc0u) == 0x80u) --n;
    text[n] = '\0';
  }
  std::int16_t host = 0;
  host_show_message(field, nullptr, text, &host);
}

}  // namespace

void QORshow_info_text(const char* text, qor_status* status) { show_text(1, text, status); }
void QORshow_command_text(const char* text, qor_status* status) { show_text(3, text, status); }
void QORshow_prompt_text(const char* text, qor_status* status) { show_text(4, text, status); }
void QORshow_error_text(const char* text, qor_status* status) { show_text(6, text, status); }

void QORclear_info_field() { clear_field(MSG_FIELD_INFO); }
void QORclear_command_field() { clear_field(MSG_FIELD_COMMAND); }
void QORclear_prompt_field() { clear_field(MSG_FIELD_PROMPT); }

int QORshow_coded_msg(std::int16_t field, qor_status code, int, va_list args) {
  char buf[512];
  const int r = msgfile_get_text_va(buf, code, nullptr, args);
  if (r != MSGFILE_LOADED) return r;
  show_composed(field, buf);
  return 1;
}

#define QOR_CODED_WRITER(n)                                \
  int QORshow_coded_msg##n(qor_status code, int zero, ...) { \
    va_list args;                                          \
    va_start(args, zero);                                  \
    const int r = coded(n, code, zero, args);              \
    va_end(args);                                          \
    return r;                                              \
  }
QOR_CODED_WRITER(1)
QOR_CODED_WRITER(2)
QOR_CODED_WRITER(3)
QOR_CODED_WRITER(4)
QOR_CODED_WRITER(5)
QOR_CODED_WRITER(6)
#undef QOR_CODED_WRITER

namespace {

// The code writers pass no arguments: the text is composed without any.
void show_code(std::int16_t field, qor_status code, qor_status* status) {
  char buf[512];
  if (qor_services::text_without_args(buf, code) != MSGFILE_LOADED) {
    *status = QOR_E_NO_TEXT;
    return;
  }
  show_composed(field, buf);
  *status = QOR_S_SUCCESS;
}

}  // namespace

void QORshow_info_code(qor_status code, qor_status* status) { show_code(1, code, status); }
void QORshow_command_code(qor_status code, qor_status* status) { show_code(3, code, status); }
void QORshow_prompt_code(qor_status code, qor_status* status) { show_code(4, code, status); }
void QORshow_error_code(qor_status code, qor_status* status) { show_code(6, code, status); }
