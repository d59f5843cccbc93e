/*  Design-file header values (dgn_header.h).
 *
 *  The file is read with the C library's stdio; the whole header block is
 *  read (short reads are retried by fread) before anything is decoded, and
 *  the caller's outputs are written only when every check passed.
 */
#include "storage/dgn_header.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/uom.h"
#include "storage/active_file.h"
#include "storage/cs_elem.h"
#include "storage/dgn_bytes.h"

using namespace qor_dgn;

namespace {

// Turns the first block of a design file into checked values. QORread_dgn_header fetches the bytes
// and hands them to QORparse_dgn_header, which checks and decodes them; the getters, for a given
// path or for the active file, go through that pair and then copy out what they need. The label
// lookup and the number helpers at the end do no reading of their own.
constexpr std::size_t kOffWordsToFollow = 2;
constexpr std::size_t kOffSubPerMaster = 1112;
constexpr std::size_t kOffUorPerSub = 1116;
constexpr std::size_t kOffLabel = 1120;
constexpr std::size_t kOffWord1188 = 1188;
constexpr std::size_t kOffOrigin = 1240;
constexpr std::size_t kOffWord1286 = 1286;
constexpr std::uint16_t kTypeSettings = 9;

struct label_row {
  char label[3];
  std::int16_t code;
};
// The fixed list, compared with the label and its terminator.
constexpr label_row kLabels[] = {
    {"M ", 1}, {"m ", 1}, {"CM", 2}, {"cm", 2}, {"KM", 3}, {"km", 3}, {"IN", 4}, {"in", 4},
    {"FT", 5}, {"ft", 5}, {"KF", 6}, {"kf", 6}, {"MI", 7}, {"mi", 7}, {"NM", 8}, {"nm", 8},
    {"SI", 9}, {"si", 9}, {"SF", 10}, {"sf", 10}, {"SK", 11}, {"sk", 11}, {"DG", 0}, {"dg", 0},
};
static_assert(sizeof kLabels / sizeof kLabels[0] == 24);

// Such a label has a NUL as its second byte, while the fixed list holds "M " and "m " with a
// space, so the list never matches it. When the unit table has no such name either, the lookup
// reports it as unknown, and this test is what keeps the notice away.
bool one_letter_metre(const char label[2]) {
  return (label[0] == 'M' || label[0] == 'm') && label[1] == '\0';
}

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void fill_info(const dgn_hdr_values& v, dgn_hdr_info* info) {
  info->is_3d = v.dim_code == DGN_DIM_3D ? 1 : 0;
  info->hdr_word_1188 = v.word_1188;
  info->hdr_word_1286 = v.word_1286;
  for (int i = 0; i < 3; ++i) info->global_origin[i] = v.global_origin[i];
}

void active_header(dgn_hdr_values* v, qor_status* status) {
  char path[QOR_ACTIVE_FILE_SIZE];
  QORget_active_file(path, status);
  if (qor_ok(*status)) QORread_dgn_header(path, v, status);
}

}  // namespace

void QORparse_dgn_header(std::span<const unsigned char> block, dgn_hdr_values* values,
                         qor_status* status) {
  // The loads below do not check bounds, so this test covers them all: the last byte read is 1287,
  // well inside 1560.
  if (block.size() < DGN_HEADER_BLOCK_SIZE) {
    *status = QOR_E_DGN_SHORT;
    return;
  }
  const std::uint16_t w0 = load_le16(block, 0);
  // The mask drops bit 15, leaving the seven type bits. A first word of 0x09C8 gives type 9 here
  // and dimension code 3 below.
  if (((w0 >> 8) & 0x7f) != kTypeSettings || load_le16(block, kOffWordsToFollow) < DGN_SETTINGS_WORDS) {
    *status = QOR_E_DGN_NO_SETTINGS;
    return;
  }
  dgn_hdr_values v{};
  v.dim_code = static_cast<std::int16_t>((w0 >> 6) & 3);
  v.sub_per_master = load_me32(block, kOffSubPerMaster);
  v.uor_per_sub = load_me32(block, kOffUorPerSub);
  // The values load as signed, so one stored with its top bit set comes out negative and is
  // refused along with zero.
  if (v.sub_per_master <= 0 || v.uor_per_sub <= 0) {
    *status = QOR_E_DGN_WORKING_UNITS;
    return;
  }
  v.master_label[0] = static_cast<char>(block[kOffLabel]);
  v.master_label[1] = static_cast<char>(block[kOffLabel + 1]);
  v.word_1188 = static_cast<std::int16_t>(load_le16(block, kOffWord1188));
  v.word_1286 = static_cast<std::int16_t>(load_le16(block, kOffWord1286));
  for (int i = 0; i < 3; ++i) {
    unsigned char slot[8];
    // The block is const and the conversion works in place, so each origin value is converted in a
    // local copy.
    std::memcpy(slot, block.data() + kOffOrigin + 8 * i, 8);
    qor_status st = 0;
    QORvax_to_ieee(slot, &st);
    std::memcpy(&v.global_origin[i], slot, 8);
  }
  *values = v;
  *status = QOR_S_SUCCESS;
}

void QORread_dgn_header(const char* path, dgn_hdr_values* values, qor_status* status) {
  *status = QOR_E_DGN_READ;
  // The read error set above stands for each return before the parse: no path, a failed open or a
  // stream error.
  if (!path || !path[0]) return;
  std::unique_ptr<std::FILE, file_closer> f(std::fopen(path, "rb"));
  if (!f) return;
  unsigned char block[DGN_HEADER_BLOCK_SIZE];
  const std::size_t n = std::fread(block, 1, sizeof block, f.get());
  // A short count without a stream error is just a small file; it goes on with n bytes so that the
  // parser can answer QOR_E_DGN_SHORT.
  if (n < sizeof block && std::ferror(f.get())) return;
  QORparse_dgn_header(std::span<const unsigned char>(block, n), values, status);
}

void QORdgn_label_to_code(const char label[2], std::int16_t* code, bool* known) {
  char name[DGN_LABEL_SIZE] = {label[0], label[1], '\0'};
  std::int16_t index = 0;
  qor_status st = 0;
  QORfind_lin_unit(UOM_BY_NAME, &index, name, nullptr, &st);
  *known = true;
  // The unit table is asked first, so its index wins over the code in the fixed list when both
  // hold the label.
  if (qor_ok(st)) {
    *code = index;
    return;
  }
  for (const label_row& r : kLabels) {
    if (r.label[0] == label[0] && r.label[1] == label[1]) {
      *code = r.code;
      return;
    }
  }
  *code = 1;
  *known = false;
}

void QORget_dgn_units(const char* path, std::int32_t* sub_per_master, std::int32_t* uor_per_sub,
                      char* label, std::int16_t* code, dgn_hdr_info* info, qor_status* status) {
  // Stays uninitialised when the read fails, so the status test must come before any use of it.
  dgn_hdr_values v;
  QORread_dgn_header(path, &v, status);
  if (!qor_ok(*status)) return;
  *sub_per_master = v.sub_per_master;
  *uor_per_sub = v.uor_per_sub;
  label[0] = v.master_label[0];
  label[1] = v.master_label[1];
  label[2] = '\0';
  bool known = true;
  QORdgn_label_to_code(v.master_label, code, &known);
  fill_info(v, info);
  // Set last, after all outputs are filled, so a caller that gets the notice still has usable
  // values.
  if (!known && !one_letter_metre(v.master_label)) *status = QOR_W_DGN_LABEL_UNKNOWN;
}

void QORget_active_dgn_units(std::int16_t* code, std::int32_t* sub_per_master,
                             std::int32_t* uor_per_sub, qor_status* status) {
  dgn_hdr_values v;
  active_header(&v, status);
  if (!qor_ok(*status)) return;
  bool known = true;
  QORdgn_label_to_code(v.master_label, code, &known);
  *sub_per_master = v.sub_per_master;
  *uor_per_sub = v.uor_per_sub;
}

void QORget_dgn_global_origin(double* x, double* y, double* z, qor_status* status) {
  dgn_hdr_values v;
  active_header(&v, status);
  if (!qor_ok(*status)) return;
  *x = v.global_origin[0];
  *y = v.global_origin[1];
  *z = v.global_origin[2];
}

// The work is done unsigned so that shifting a negative value is no concern. 1 becomes 65536, and
// a second call restores it.
void QORswap_words(std::int32_t* value) {
  *value = static_cast<std::int32_t>(swap_halves(static_cast<std::uint32_t>(*value)));
}

double QORround_clamp_u32(double value) {
  // Not written as value <= 0.0, because that is false for NaN and would let it through.
  if (!(value > 0.0)) return 0.0;  // negative, zero and NaN
  const double r = QORround_half_away(value);  // half up: the value is positive here
  // Capped after rounding: 4294967294.6 rounds up to 4294967295 and comes back as 4294967294, as
  // does infinity.
  return r > 4294967294.0 ? 4294967294.0 : r;
}
