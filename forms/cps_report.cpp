/*  The control-point report and review (see cps_report.h).
 *
 *  Source: the program's own forms.
 *  Deviations (each mends a fault of the original):
 *    - The report was appended line by line, a failure ended it there, write
 *      and close errors were not checked and the "written" box was shown
 *      anyway. Now the whole report is formatted first, the old content and
 *      the new report go into a new file that is synced and renamed into
 *      place (invariants in cps_report.h), and any failure is a status in the
 *      message line without the box.
 *    - A report path of 80 characters or more is refused and the old one
 *      kept: the original copied up to 260 characters into the 80-byte path.
 *    - Field 13 shows the stored path after every entry, also after a
 *      refusal (the original left the refused text, while a report would go
 *      to the old path); a blank field changes nothing and shows no error; a
 *      cancelled dialog is not an error.
 *    - The review's slider checks its index against the point set.
 *    - A review whose initialiser fails is deleted and button 16 set off (it
 *      was left loaded and hidden).
 *    - The folder text of the dialog's options is "<QORDIR>/forms/15/CFform"
 *      ('/' separators); it is not read by the dialog.
 */
#include "forms/cps_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "common/orv.h"
#include "forms/cps_form.h"
#include "model/coord_text.h"
#include "qor/dead_temp_files.h"
#include "qor/status_orv.h"
#include "services/services.h"

namespace {

int sys_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr cps_report_io_table kSystemIo = {sys_open, ::read,  ::write, ::fsync,
                                           ::close,  ::rename, ::unlink};
cps_report_io_table g_io = kSystemIo;

void show_msg(forms_form form, qor_status code) {
  qor_status st = QOR_S_SUCCESS;
  QORshow_form_msg(form, GADGET_MESSAGE, code, &st);
}

bool blank(const char* s) {
  for (; *s != '\0'; ++s)
    if (*s != ' ' && *s != '\t') return false;
  return true;
}

}  // namespace

cps_report_io_table& QORcps_report_io() { return g_io; }
void QORcps_report_io_reset() { g_io = kSystemIo; }

// ---- choosing the report file ---------------------------------------------------------------

void QORvalid_file(const char* path, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (std::FILE* f = std::fopen(path, "r")) {
    std::fclose(f);
    std::FILE* a = std::fopen(path, "a");
    if (a == nullptr) {
      *status = QOR_E_CPS_OPEN_WRITE;
      return;
    }
    std::fclose(a);
    return;
  }
  if (errno == ENOENT) {
    std::FILE* w = std::fopen(path, "w");
    if (w == nullptr) {
      *status = QOR_E_CPS_OPEN_WRITE;
      return;
    }
    std::fclose(w);
    std::remove(path);
    return;
  }
  std::perror("QORvalid_file system error on fopen");
  *status = QOR_E_NOT_APPLICABLE;
}

void QORchoose_cps_report_file(char* path, std::size_t size, qor_status* status) {
  msg_disp_opts_rec opts;
  ORVinit_disp_opts(&opts, status);
  if (!qor_ok(*status)) return;
  char forms_dir[QOR_PATH_MAX];
  QORget_forms_dir(forms_dir, status);
  if (!qor_ok(*status)) return;
  opts.x = 72;
  opts.y = 138;
  // Kept for the caller, not read by the dialog: cut when the folder is long.
  const std::string text = std::string(forms_dir) + "CFform";
  const std::size_t n = std::min(text.size(), sizeof opts.text - 1);
  std::memcpy(opts.text, text.data(), n);
  opts.text[n] = '\0';
  opts.flag = 1;
  ORVfile_dialog(&opts, "rpt", "*.txt", ".txt", nullptr, 0, nullptr, path, size, status);
}

void QORcps_choose_report(forms_form form, cps_form_rec* state, bool browse) {
  char path[CPS_PATH_INPUT_MAX + 1] = "";
  qor_status st = QOR_S_SUCCESS;
  bool chosen = false;
  if (browse) {
    QORchoose_cps_report_file(path, sizeof path, &st);
    if (st != ORV_E_CANCELLED && !qor_ok(st)) show_msg(form, st);
    chosen = qor_ok(st) && !blank(path);
  } else {
    forms_get_field_text(form, CPS_REPORT_PATH, 0, 0, CPS_PATH_INPUT_MAX, path, nullptr, nullptr);
    if (!blank(path)) {
      if (ORVresolve_out_file(path, sizeof path, "rpt", ".txt", &st) == nullptr || !qor_ok(st))
        show_msg(form, st);
      else
        chosen = !blank(path);
    }
  }
  if (chosen) {
    if (std::strlen(path) >= CPS_REPORT_PATH_SIZE) {
      show_msg(form, QOR_E_CPS_PATH_LONG);
    } else {
      QORvalid_file(path, &st);
      if (qor_ok(st)) {
        std::memcpy(state->report_path, path, std::strlen(path) + 1);
        state->report_chosen = 1;
      } else {
        show_msg(form, st);
      }
    }
  }
  forms_set_field_text(form, CPS_REPORT_PATH, 0, 0, state->report_path, 0);
  const auto len = static_cast<std::int32_t>(std::strlen(state->report_path));
  std::int32_t visible = 0;
  if (len > 0 && forms_get_field_visible_chars(form, CPS_REPORT_PATH, 0, &visible) == FORMS_OK)
    forms_scroll_field(form, CPS_REPORT_PATH, 0, len - 1, visible);
  if (browse) forms_set_gadget_off(form, CPS_BROWSE);
}

// ---- the report -----------------------------------------------------------------------------

namespace {

void appendf(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::string piece(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(piece.data(), piece.size(), format, again);
    piece.resize(static_cast<std::size_t>(n));
    out += piece;
  }
  va_end(again);
}

std::string text_of(qor_status code) {
  char text[QOR_MSG_TEXT_MAX] = "";
  qor_status st = QOR_S_SUCCESS;
  QORget_msg_text(code, text, &st);
  return qor_ok(st) ? std::string(text) : std::string();
}

bool distance_text(double v, const cs_fmt_rec& fmt, std::string* out, qor_status* status) {
  char text[QOR_VALUE_TEXT_SIZE] = "";
  QORformat_proj_distance(v, &fmt, text, status);
  *out = text;
  return qor_ok(*status);
}

// The report's new file beside the report (invariant 2): removed unless
// committed.
class report_writer {
 public:
  explicit report_writer(std::string path) : path_(std::move(path)) {}
  report_writer(const report_writer&) = delete;
  report_writer& operator=(const report_writer&) = delete;
  ~report_writer() { abandon(); }

  bool open(mode_t mode) {
    const auto slash = path_.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash);
    const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    qor_temp::remove_dead_temp_files(dir, base + ".",
                                     [](const char* p) { QORcps_report_io().unlink(p); });
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
      temp_ = path_ + "." + std::to_string(::getpid()) + "." + std::to_string(serial++);
      fd_ = QORcps_report_io().open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        if (::fchmod(fd_, mode) != 0) return false;  // the old file's bits, whatever the umask
        return true;
      }
      if (errno != EEXIST) break;
    }
    temp_.clear();
    return false;
  }

  bool commit(const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      const ssize_t w = QORcps_report_io().write(fd_, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      p += w;
      left -= static_cast<std::size_t>(w);
    }
    if (QORcps_report_io().fsync(fd_) != 0) return false;
    const int fd = fd_;
    fd_ = -1;
    if (QORcps_report_io().close(fd) != 0) return false;
    if (QORcps_report_io().rename(temp_.c_str(), path_.c_str()) != 0) return false;
    temp_.clear();
    // The rename itself to disk; the new report is in place whatever this says.
    const auto slash = path_.find_last_of('/');
    const int dir = ::open(slash == std::string::npos ? "." : path_.substr(0, slash).c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }

  void abandon() {
    if (fd_ >= 0) QORcps_report_io().close(fd_);
    fd_ = -1;
    if (!temp_.empty()) QORcps_report_io().unlink(temp_.c_str());
    temp_.clear();
  }

 private:
  std::string path_;
  std::string temp_;
  int fd_ = -1;
};

// The old report's content; false when it exists but cannot be read whole.
bool read_old(const std::string& path, std::string* out) {
  out->clear();
  const int fd = QORcps_report_io().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return errno == ENOENT;
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t r = QORcps_report_io().read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    out->append(buf, static_cast<std::size_t>(r));
  }
  if (QORcps_report_io().close(fd) != 0) ok = false;
  return ok;
}

}  // namespace

void QORformat_cps_report(const cps_form_rec* state, time_t t, std::string* text,
                          qor_status* status) {
  *status = QOR_S_SUCCESS;
  text->clear();
  char when[64];
  if (::ctime_r(&t, when) == nullptr) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  const cs_rec& cs = state->cs_state.cs;
  char scale[QOR_VALUE_TEXT_SIZE] = "";
  QORformat_inv_map_scale(&cs, scale, status);
  if (!qor_ok(*status)) return;
  std::string out;
  appendf(out, "%s\n", (text_of(QOR_T_RPT_HEADING) + " " + when).c_str());
  appendf(out, "%s %s\n\n", text_of(QOR_T_RPT_MAP_SCALE).c_str(), scale);
  const cps_points_rec& p = state->points;
  appendf(out, "%s  %d\n\n", text_of(QOR_T_RPT_COUNT).c_str(), p.count);
  appendf(out, "%s\n\n", text_of(QOR_T_RPT_LIST).c_str());
  const std::string point = text_of(QOR_T_RPT_POINT), name = text_of(QOR_T_RPT_NAME),
                    design = text_of(QOR_T_RPT_DESIGN), dx_label = text_of(QOR_T_RPT_DESIGN_X),
                    dy_label = text_of(QOR_T_RPT_DESIGN_Y),
                    residuals = text_of(QOR_T_RPT_RESIDUALS),
                    rx = text_of(QOR_T_RPT_RESIDUAL_X), ry = text_of(QOR_T_RPT_RESIDUAL_Y);
  for (std::int32_t i = 0; i < p.count; ++i) {
    std::string dx, dy, norm;
    const cps_residual& r = p.residuals[i];
    if (!distance_text(r.dx, cs.fmt, &dx, status) || !distance_text(r.dy, cs.fmt, &dy, status) ||
        !distance_text(r.norm, cs.fmt, &norm, status))
      return;
    appendf(out, "%s %d\n\n", point.c_str(), i + 1);
    appendf(out, "   %s  %s\n\n", name.c_str(), p.names[i]);
    appendf(out, "   %s  %s  %.0f  %s  %.0f\n\n", design.c_str(), dx_label.c_str(), p.dgn_pts[i].x,
            dy_label.c_str(), p.dgn_pts[i].y);
    appendf(out, "   %s\n", residuals.c_str());
    appendf(out, "      %s   %s\n", rx.c_str(), dx.c_str());
    appendf(out, "      %s  %s\n", ry.c_str(), dy.c_str());
    appendf(out, "      Norm:      %s\n\n", norm.c_str());
  }
  *text = std::move(out);
}

void QORwrite_cps_report(const cps_form_rec* state, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const time_t now = std::time(nullptr);
  if (now == static_cast<time_t>(-1)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  std::string report;
  QORformat_cps_report(state, now, &report, status);
  if (!qor_ok(*status)) return;
  // A symbolic link stays: the file it names is replaced.
  std::string path = state->report_path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
      *status = QOR_E_CPS_OPEN_WRITE;
      return;
    }
    path = real;
    std::free(real);
  }
  mode_t mode = 0;
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0) {
      *status = QOR_E_CPS_OPEN_WRITE;
      return;
    }
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::string old;
  if (!read_old(path, &old)) {
    *status = QOR_E_CPS_REPORT_WRITE;
    return;
  }
  report_writer writer(path);
  if (!writer.open(mode)) {
    *status = QOR_E_CPS_OPEN_WRITE;
    return;
  }
  if (!writer.commit(old + report)) *status = QOR_E_CPS_REPORT_WRITE;
}

void QORcps_write_report_button(forms_form form, cps_form_rec* state) {
  qor_status st = QOR_S_SUCCESS;
  if (state->report_chosen == 1 && state->solved == 1) {
    QORwrite_cps_report(state, &st);
    if (qor_ok(st))
      QORreport_error(nullptr, QOR_T_CPS_WRITTEN, &st);
    else
      show_msg(form, st);
  } else {
    QORreport_error(nullptr,
                    state->report_chosen == 1 ? QOR_T_CPS_NO_FIT_REPORT : QOR_T_CPS_NO_REPORT_FILE,
                    &st);
  }
  forms_set_gadget_off(form, CPS_WRITE_REPORT);
}

// ---- the review -----------------------------------------------------------------------------

namespace {

void set_text(forms_form form, std::int32_t gadget, const char* text) {
  forms_set_field_text(form, gadget, 0, 0, text, 0);
}

// The gadgets of point i; a formatting failure leaves the rest unshown.
void show_point(forms_form form, const cps_form_rec* state, std::int32_t i, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const cps_points_rec& p = state->points;
  char text[QOR_VALUE_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%.0f", p.dgn_pts[i].x);
  set_text(form, CPSRVW_DESIGN_X, text);
  std::snprintf(text, sizeof text, "%.0f", p.dgn_pts[i].y);
  set_text(form, CPSRVW_DESIGN_Y, text);
  const cs_fmt_rec& fmt = state->cs_state.cs.fmt;
  const std::pair<std::int32_t, double> values[] = {
      {CPSRVW_DX, p.residuals[i].dx}, {CPSRVW_DY, p.residuals[i].dy},
      {CPSRVW_NORM, p.residuals[i].norm}};
  for (const auto& [gadget, value] : values) {
    std::string t;
    if (!distance_text(value, fmt, &t, status)) return;
    set_text(form, gadget, t.c_str());
  }
  set_text(form, CPSRVW_NAME, p.names[i]);
}

}  // namespace

void QORcpsrvw_init(forms_form form, cps_form_rec* state, qor_status* status) {
  *status = QOR_S_SUCCESS;
  const bool hooks = QORbegin_form_init(form, state, state->cps_form, "qorrcpst0", true);
  char scale[QOR_VALUE_TEXT_SIZE] = "";
  QORformat_inv_map_scale(&state->cs_state.cs, scale, status);
  if (!qor_ok(*status)) return;
  set_text(form, CPSRVW_MAP_SCALE, scale);
  char count[16];
  std::snprintf(count, sizeof count, "%d", state->points.count);
  set_text(form, CPSRVW_COUNT, count);
  if (state->points.count < 1) {
    *status = QOR_T_CPS_NO_FIT_REVIEW;
    return;
  }
  // The upper end first: the lower end must stay below it.
  forms_set_gadget_high(form, CPSRVW_SLIDER, static_cast<double>(state->points.count));
  forms_set_gadget_low(form, CPSRVW_SLIDER, 1.0);
  forms_set_gadget_value(form, CPSRVW_SLIDER, 1.0);
  show_point(form, state, 0, status);
  if (!qor_ok(*status)) return;
  QORfinish_form_init(form, hooks, status);
}

void QORcpsrvw_notify(std::int32_t, std::int32_t gadget, double value, forms_form form) {
  auto* state = static_cast<cps_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return;
  switch (gadget) {
    case GADGET_ACCEPT:
      QORcps_close_review(state);
      break;
    case CPSRVW_SLIDER: {
      // Value 1 is the first point.
      const double index = std::trunc(value - 0.5);
      if (!(index >= 0.0) || !(index < static_cast<double>(state->points.count))) break;
      qor_status st = QOR_S_SUCCESS;
      show_point(form, state, static_cast<std::int32_t>(index), &st);
      if (!qor_ok(st)) show_msg(form, st);
      break;
    }
    default:
      break;
  }
}

void QORcps_open_review(forms_form form, cps_form_rec* state) {
  if (state->review_form != 0) return;  // it is up already
  if (state->solved == 0) {
    show_msg(form, QOR_T_CPS_NO_FIT_REVIEW);
    forms_set_gadget_off(form, CPS_REVIEW);
    return;
  }
  state->cps_form = form;
  forms_form review = 0;
  if (forms_new_form(CPSRVW_FORM_LABEL, CPSRVW_FORM_FILE, QORcpsrvw_notify, &review) != FORMS_OK) {
    show_msg(form, QOR_E_NO_CPSRVW_FORM);
    forms_set_gadget_off(form, CPS_REVIEW);
    return;
  }
  qor_status st = QOR_S_SUCCESS;
  QORcpsrvw_init(review, state, &st);
  if (!qor_ok(st)) {
    show_msg(form, st);
    forms_delete_form(review);
    forms_set_gadget_off(form, CPS_REVIEW);
    return;
  }
  state->review_form = review;
  QORshow_form_near(review, form);  // button 16 stays set until the review closes
}

void QORcps_close_review(cps_form_rec* state) {
  if (state->review_form == 0) return;
  QORclose_form(state->review_form);
  state->review_form = 0;
  forms_set_gadget_off(state->cps_form, CPS_REVIEW);
}
