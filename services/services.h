/*  The program's runtime services: texts of message codes, the host message
 *  fields, the configuration folders and environment lookups.
 */
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "qor/status_services.h"

inline constexpr std::int16_t MSG_FIELD_INFO = 1;
inline constexpr std::int16_t MSG_FIELD_COMMAND = 3;
inline constexpr std::int16_t MSG_FIELD_PROMPT = 4;
inline constexpr std::int16_t MSG_FIELD_ERROR = 6;
// A field holds one line of at most this many bytes; the host refuses longer.
inline constexpr std::size_t QOR_MSG_FIELD_MAX = 60;

inline constexpr std::size_t QOR_PATH_MAX = 260;    // path buffers
inline constexpr std::size_t QOR_ENV_MAX = 1000;    // environment values are read through this
inline constexpr std::size_t QOR_MSG_TEXT_MAX = 256;
// Longest QORDIR value accepted: the family message-file path
// "<QORDIR>/cfg/orvdpmsg.msg" must fit a 128-byte slot, and every other path
// (catalogue folder plus a file name of up to 140 characters) 260 bytes.
inline constexpr std::size_t QOR_QORDIR_MAX = 110;

// Message texts. text: a buffer of at least QOR_MSG_TEXT_MAX bytes.
void QORget_msg_text(qor_status code, char* text, qor_status* status);
void QORclose_message_files(qor_status* status);
// Shows text (or, when text is null, the text of code) in a message box.
void QORreport_error(const char* text, qor_status code, qor_status* status);

// Message fields.
void QORshow_info_text(const char* text, qor_status* status);
void QORshow_command_text(const char* text, qor_status* status);
void QORshow_prompt_text(const char* text, qor_status* status);
void QORshow_error_text(const char* text, qor_status* status);
void QORclear_info_field();
void QORclear_command_field();
void QORclear_prompt_field();
void QORshow_info_code(qor_status code, qor_status* status);
void QORshow_command_code(qor_status code, qor_status* status);
void QORshow_prompt_code(qor_status code, qor_status* status);
void QORshow_error_code(qor_status code, qor_status* status);

// Coded writers: compose the code's text with its arguments and show it,
// cut to QOR_MSG_FIELD_MAX bytes on a character boundary (the code writers
// above likewise). Return 1 when shown, else the message library's answer.
int QORshow_coded_msg(std::int16_t field, qor_status code, int zero, va_list args);
int QORshow_coded_msg1(qor_status code, int zero, ...);
int QORshow_coded_msg2(qor_status code, int zero, ...);
int QORshow_coded_msg3(qor_status code, int zero, ...);
int QORshow_coded_msg4(qor_status code, int zero, ...);
int QORshow_coded_msg5(qor_status code, int zero, ...);
int QORshow_coded_msg6(qor_status code, int zero, ...);

// Folders (buffers of QOR_PATH_MAX bytes): "<QORDIR>/cfg/" and "<QORDIR>/cfg/pf/".
// QOR_E_NO_QORDIR when QORDIR is unset or empty, QOR_E_QORDIR_TOO_LONG when it
// is longer than QOR_QORDIR_MAX; the buffer is untouched then.
void QORget_cfg_dir(char* buffer, qor_status* status);
void QORget_pf_dir(char* buffer, qor_status* status);
// The path of a file of "<QORDIR>/cfg/pf/": true, or false with
// QORget_pf_dir's status (path untouched).
bool QORget_pf_path(const char* file, std::string* path, qor_status* status);
// Environment: copies the value into dest (dest_size bytes); a variable that is
// unset or empty, or whose value does not fit, gives QOR_E_NOT_APPLICABLE and
// leaves dest untouched.
void QORget_env_var(const char* name, char* dest, std::size_t dest_size, qor_status* status);
// Help-topic hook of commands and forms: no effect.
void QORset_help_topic(const char* topic, qor_status* status);
