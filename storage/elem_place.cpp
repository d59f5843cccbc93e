/*  Placement of the primary and secondary elements in the active design
 *  file through the host (see elem_scan.h).
 *
 *  Source: the program's own storage layer.
 *  Deviations: the host's DGNNAM read is checked and the name must be the
 *    one in the active-file record, so no writer stores into a file the
 *    live records were not loaded from; marking an element deleted writes
 *    its first word only; a failed delete stops the store before anything is
 *    appended and is reported; the delete-all branch of the primary appends
 *    the live secondary again when it deleted a 766-word secondary; a second
 *    element of another size is marked deleted (with any further type-56
 *    element) and the secondary appended, never written over the elements
 *    behind it.
 *    A scan the host cannot read on (an I/O failure, not the design's end)
 *    fails the store: the element is never appended behind elements the
 *    scan did not see.
 *  The writers do not undo elements already marked deleted when a later
 *  write fails.
 */
#include <cstring>

#include "model/live_records.h"
#include "platform/host/host.h"
#include "storage/active_file.h"
#include "storage/elem_scan.h"

namespace {

constexpr int kDesignNameWords = 130;  // DGNNAM: 260 bytes
constexpr int kElemWords = static_cast<int>(CS_ELEM_SIZE / 2);

struct Found {
  bool any = false;
  std::uint16_t block = 0, word_offset = 0;
  std::int32_t words = 0;
  unsigned char bytes[CS_ELEM_SIZE] = {};
};

// DGNNAM, checked against the active-file record.
qor_status active_design(char* name) {
  std::memset(name, 0, QOR_ACTIVE_FILE_SIZE);
  std::int16_t host = -1;
  QORhost_get_tcb_var("DGNNAM", kDesignNameWords, name, &host);
  if (host != 0 || name[0] == '\0' || std::memchr(name, '\0', QOR_ACTIVE_FILE_SIZE) == nullptr)
    return QOR_E_NO_DGNNAM;
  char active[QOR_ACTIVE_FILE_SIZE];
  qor_status st = QOR_S_SUCCESS;
  QORget_active_file(active, &st);
  if (!qor_ok(st) || std::strcmp(active, name) != 0) return QOR_E_NOT_LOADED_FROM;
  return QOR_S_SUCCESS;
}

// A scan of the active design file for type-56 elements, ended on every path.
class Scan {
 public:
  explicit Scan(const char* path) {
    static constexpr std::uint16_t kStart[2] = {0, 0};
    std::int16_t host = -1;
    QORhost_start_element_scan(kStart, 0, CS_ELEM_TYPE_MASK, nullptr, nullptr, nullptr, nullptr,
                               path, &host, nullptr);
    started_ = host == 0;
  }
  ~Scan() { end(); }
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;
  bool started() const { return started_; }
  void end() {
    if (started_) QORhost_end_element_scan();
    started_ = false;
  }
  // The next element; false when there is none, or when the host could
  // not read on (failed() then: the design's end is not known, so nothing
  // may be appended).
  bool next(Found& f) {
    f = Found{};
    std::int16_t host = -1;
    QORhost_read_next_element(f.bytes, kElemWords, &host, &f.block, &f.word_offset, &f.words);
    f.any = host == HOST_ELEM_DONE;
    if (!f.any && host != HOST_ELEM_END) failed_ = true;
    return f.any;
  }
  bool failed() const { return failed_; }

 private:
  bool started_ = false;
  bool failed_ = false;
};

std::uint16_t byte_offset(const Found& f) { return static_cast<std::uint16_t>(2 * f.word_offset); }

bool write_at(const Found& f, const cs_elem& e) {
  std::int16_t host = -1;
  QORhost_write_design_element(f.block, byte_offset(f), 0, e.bytes, &host);
  return host == 0;
}
bool append(const cs_elem& e) {
  std::int16_t host = -1;
  QORhost_write_design_element(0, 0, 0, e.bytes, &host);
  return host == 0;
}
// Sets the deleted bit: the first word only goes back.
bool mark_deleted(Found& f) {
  f.bytes[1] |= 0x80;
  std::int16_t host = -1;
  QORhost_write_design_element(f.block, byte_offset(f), 2, f.bytes, &host);
  return host == 0;
}

// Marks every further element of the scan deleted. second_was_cs: the first
// of them (the second type-56 element of the file) had 766 words.
bool delete_rest(Scan& scan, bool* second_was_cs) {
  Found f;
  bool first = true;
  while (scan.next(f)) {
    if (first && second_was_cs != nullptr) *second_was_cs = f.words == CS_ELEM_WORDS;
    first = false;
    if (!mark_deleted(f)) return false;
  }
  return !scan.failed();
}

}  // namespace

void QORplace_primary_elem(const cs_elem* elem, cs_elem_builder build_secondary,
                           qor_status* status) {
  char name[QOR_ACTIVE_FILE_SIZE];
  *status = active_design(name);
  if (!qor_ok(*status)) return;
  Scan scan(name);
  if (!scan.started()) {
    *status = QOR_E_ELEM_WRITE;
    return;
  }
  Found first;
  if (scan.next(first) && first.words == CS_ELEM_WORDS) {
    *status = write_at(first, *elem) ? QOR_S_SUCCESS : QOR_E_ELEM_WRITE;
    return;
  }
  if (scan.failed()) {
    *status = QOR_E_ELEM_WRITE;
    return;
  }
  bool secondary_deleted = false;
  if (first.any && (!mark_deleted(first) || !delete_rest(scan, &secondary_deleted))) {
    *status = QOR_E_ELEM_WRITE;
    return;
  }
  scan.end();
  if (!append(*elem)) {
    *status = QOR_E_ELEM_WRITE;
    return;
  }
  if (secondary_deleted && build_secondary != nullptr) {
    cs_elem sec{};
    qor_status built = QOR_S_SUCCESS;
    build_secondary(&sec, &built);
    if (qor_ok(built) && !append(sec)) {
      *status = QOR_E_ELEM_WRITE;
      return;
    }
  }
  *status = QOR_S_SUCCESS;
}

void QORplace_secondary_elem(const cs_elem* elem, qor_status* status) {
  char name[QOR_ACTIVE_FILE_SIZE];
  *status = active_design(name);
  if (!qor_ok(*status)) return;
  Scan scan(name);
  Found first, second;
  if (!scan.started() || !scan.next(first)) {
    *status = QOR_E_ELEM_WRITE;
    return;
  }
  if (scan.next(second) && second.words == CS_ELEM_WORDS) {
    scan.end();
    *status = write_at(second, *elem) ? QOR_S_SUCCESS : QOR_E_ELEM_WRITE;
    return;
  }
  if (scan.failed()) {
    *status = QOR_E_ELEM_WRITE;
    return;
  }
  if (second.any && (!mark_deleted(second) || !delete_rest(scan, nullptr))) {
    *status = QOR_E_ELEM_WRITE;
    return;
  }
  scan.end();
  *status = append(*elem) ? QOR_S_SUCCESS : QOR_E_ELEM_WRITE;
}

void QORwrite_primary_cs_elem(cs_rec* rec, qor_status* status) {
  cs_elem e{};
  QORcs_to_elem(rec, &e, status);
  if (!qor_ok(*status)) return;
  QORplace_primary_elem(
      &e,
      [](cs_elem* sec, qor_status* st) {
        if (QORsecondary == nullptr) {
          *st = QOR_E_NOT_APPLICABLE;
          return;
        }
        QORcs_to_elem(QORsecondary, sec, st);
      },
      status);
}

void QORwrite_secondary_cs_elem(cs_rec* rec, qor_status* status) {
  cs_elem e{};
  QORcs_to_elem(rec, &e, status);
  if (!qor_ok(*status)) return;
  QORplace_secondary_elem(&e, status);
}
