/*  Helpers shared by the service files. */
#pragma once

#include <cstring>

#include "platform/msgfile/msgfile.h"

namespace qor_services {

// The text of a code that is shown without arguments, into buf
// (MSGFILE_TEXT_MAX bytes). The empty type list keeps the message library
// from reading arguments that were never passed; a text that asks for
// arguments is given as it is stored. Answers the message library's result.
inline int text_without_args(char* buf, std::uint32_t code) {
  const int r = msgfile_get_text(buf, code, "");
  if (r != MSGFILE_BAD_ARGS) return r;
  const char* raw = nullptr;
  int len = 0;
  const int rr = msgfile_get_raw_text(&raw, &len, code);
  if (rr != MSGFILE_LOADED) return rr;
  const auto n = static_cast<std::size_t>(len) < MSGFILE_TEXT_MAX ? static_cast<std::size_t>(len)
                                                                   : MSGFILE_TEXT_MAX - 1;
  std::memcpy(buf, raw, n);
  buf[n] = '\0';
  return MSGFILE_LOADED;
}

}  // namespace qor_services
