/*
 * Validates and returns one local snapshot of the shared path, so later writes by other processes
 * cannot alter the checked text.
 */
#include "storage/active_file.h"

#include <cstring>

char* QORactive_file = nullptr;

void QORget_active_file(char* path, qor_status* status) {
  path[0] = '\0';
  *status = QOR_E_NO_ACTIVE_FILE;
  if (!QORactive_file) return;
  char copy[QOR_ACTIVE_FILE_SIZE];
  std::memcpy(copy, QORactive_file, sizeof copy);  // one read of the shared bytes
  const std::size_t n = strnlen(copy, sizeof copy);
  // A length of 260 means no terminator was found; 259 still fits with its zero.
  if (n == 0 || n == sizeof copy) return;
  std::memcpy(path, copy, n + 1);
  *status = QOR_S_SUCCESS;
}
