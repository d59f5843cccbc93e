/*  The direct scan for the first or second live type-56 element, and the
 *  host wrappers (see elem_scan.h).
 *
 *  Source: the program's own storage layer.
 *  Deviations: a read of fewer than 4 bytes at the end of the file, and an
 *    element that runs past the end of the file, end the design (not an
 *    element); only the element's own bytes are copied, the rest of the
 *    destination is zero.
 */
#include "storage/elem_scan.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/host/host.h"

namespace {

// Each step reads the two header words and up to a whole 766-word element.
constexpr std::size_t kStepBytes = 1560;
constexpr std::uint16_t kEndWord = 0xFFFF;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::uint16_t le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void QORfind_cs_elem(const char* path, std::int16_t mode, unsigned char* dest, qor_status* status) {
  std::memset(dest, 0, CS_ELEM_SIZE);
  *status = QOR_S_SUCCESS;
  if (path == nullptr || *path == '\0') {
    *status = QOR_E_DGN_OPEN;
    return;
  }
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "rb"));
  if (!f) {
    *status = QOR_E_DGN_OPEN;
    return;
  }
  bool seen = false;
  unsigned char buf[kStepBytes];
  for (long offset = 0;;) {
    if (std::fseek(f.get(), offset, SEEK_SET) != 0) break;
    const std::size_t got = std::fread(buf, 1, sizeof buf, f.get());
    if (got < 4) break;  // the end of the file, or a lone end word
    const std::uint16_t w0 = le16(buf), w1 = le16(buf + 2);
    if (w0 == kEndWord || w1 == kEndWord) break;
    const std::size_t len = 2 * static_cast<std::size_t>(w1) + 4;
    const std::size_t own = len < CS_ELEM_SIZE ? len : CS_ELEM_SIZE;
    // An element cut off by the end of the file ends the design as well.
    if (got < own) break;
    if (own == CS_ELEM_SIZE && len > CS_ELEM_SIZE) {
      // The element goes on behind what was read: its end must be in the file.
      if (std::fseek(f.get(), offset + static_cast<long>(len) - 1, SEEK_SET) != 0 ||
          std::fgetc(f.get()) == EOF)
        break;
    }
    const bool deleted = (w0 & 0x8000) != 0;
    const int type = (w0 >> 8) & 0x7f;
    if (!deleted && type == CS_ELEM_TYPE) {
      if (mode == CS_FIND_FIRST || seen) {
        std::memcpy(dest, buf, own);
        return;
      }
      seen = true;
    }
    offset += static_cast<long>(len);
  }
  *status = QOR_E_NO_CS_ELEM;
}

void QORfind_primary_elem(const char* path, unsigned char* dest, const void*, const void*,
                          qor_status* status) {
  QORfind_cs_elem(path, CS_FIND_FIRST, dest, status);
}

void QORfind_secondary_elem(const char* path, unsigned char* dest, const void*, const void*,
                            qor_status* status) {
  QORfind_cs_elem(path, CS_FIND_SECOND, dest, status);
}

// ---- host wrappers ---------------------------------------------------------------

void QORhost_start_element_scan(const std::uint16_t start[2], int zero,
                                const std::uint16_t type_mask[4], const void* none1,
                                const void* none2, const void* none3, const void* none4,
                                const char* path, std::int16_t* status, const void* none5) {
  host_start_element_scan(start, zero, type_mask, none1, none2, none3, none4, path, status, none5);
}
void QORhost_read_next_element(void* buffer, int max_words, std::int16_t* status,
                               std::uint16_t* block, std::uint16_t* word_offset,
                               std::int32_t* words_to_follow) {
  host_read_next_element(buffer, max_words, status, block, word_offset, words_to_follow);
}
void QORhost_end_element_scan() { host_end_element_scan(); }
void QORhost_write_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_bytes,
                                  const void* element, std::int16_t* status) {
  host_write_design_element(block, byte_offset, raw_bytes, element, status);
}
void QORhost_read_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_words,
                                 void* buffer, std::int16_t* status) {
  host_read_design_element(block, byte_offset, raw_words, buffer, status);
}
void QORhost_get_tcb_var(const char* name, int max_words, void* value, std::int16_t* status) {
  host_get_tcb_var(name, max_words, value, status);
}
void QORhost_set_tcb_var(const char* name, int max_words, const void* value,
                         std::int16_t* status) {
  host_set_tcb_var(name, max_words, value, status);
}
