/*  The error log and the message boxes.
 *
 *  ORVflush_error_log drains the message stack into "error.log" in the
 *  folder ORVTMP names and shows the same text in message boxes;
 *  ORVshow_msg_box pages a text over boxes of at most 29 lines;
 *  ORVask_ok_cancel asks an OK/Cancel question. The boxes are shown by the
 *  host console (host_show_msg_box), which returns the button pressed.
 *
 *  Writing the log (invariants):
 *    1. The log is never written in place: the text goes to a new file
 *       beside it ("error.log.<pid>.<n>", created exclusively), is flushed
 *       and synced, and only then renamed over "error.log". A crash or a
 *       full disk leaves the previous log whole, never half a log.
 *    2. A new file that cannot be written whole is removed; the user is told
 *       in the boxes with the same two lines as for a log that cannot be
 *       opened.
 *    3. Every file call goes through orv::log_io() (orv_internal.h), so tests
 *       fail each in turn and check that the old log stays byte for byte.
 *    4. The file is created with mode 0666 under the process's file-creation
 *       mask. (Clearing the mask, so that any user could write the file,
 *       is not needed: a later writer replaces the log by renaming, which the
 *       folder's permissions govern; a world-writable log in a shared folder
 *       could be altered by anyone.)
 *    5. A writer killed before its rename leaves its new file behind; the
 *       next write of the log, by any process, removes the new files of
 *       that name form whose process no longer exists (kill(pid, 0)
 *       answers ESRCH), so they do not pile up.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "platform/host/host.h"
#include "qor/dead_temp_files.h"

namespace {

int sys_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr orv::log_io_table kSystemLogIo = {sys_open, ::write, ::fsync, ::close, ::rename,
                                            ::unlink};
orv::log_io_table g_log_io = kSystemLogIo;

}  // namespace

orv::log_io_table& orv::log_io() { return g_log_io; }
void orv::log_io_reset() { g_log_io = kSystemLogIo; }

namespace {

constexpr std::int16_t kLogBoxFlag = 1;  // never changed in this system
constexpr const char* kLogName = "error.log";
constexpr const char* kDefaultCaption = "Message";

qor_status post_own_text_missing() {
  ORVpost_msg(ORV_E_OWN_TEXT_MISSING, "");
  return ORV_E_OWN_TEXT_MISSING;
}

void cut_caption(std::string& caption) {
  if (caption.size() > ORV_CAPTION_MAX) {
    ORVcut_mb_string(caption.data(), static_cast<int>(ORV_CAPTION_MAX), nullptr);
    caption.resize(std::strlen(caption.c_str()));
  }
}

// The value of ORVTMP, or null when it is unset or empty.
const char* orvtmp() {
  const char* v = std::getenv("ORVTMP");
  return (v == nullptr || v[0] == '\0') ? nullptr : v;
}

// The new file of invariant 1; removed unless committed.
class log_writer {
 public:
  explicit log_writer(std::string path) : path_(std::move(path)) {}
  log_writer(const log_writer&) = delete;
  log_writer& operator=(const log_writer&) = delete;
  ~log_writer() { abandon(); }

  bool open() {
    // Invariant 5.
    const auto slash = path_.find_last_of('/');
    qor_temp::remove_dead_temp_files(
        slash == std::string::npos ? "." : path_.substr(0, slash),
        (slash == std::string::npos ? path_ : path_.substr(slash + 1)) + ".",
        [](const char* p) { orv::log_io().unlink(p); });
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
      temp_ = path_ + "." + std::to_string(::getpid()) + "." + std::to_string(serial++);
      fd_ = orv::log_io().open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) return true;
      if (errno != EEXIST) break;
    }
    temp_.clear();
    return false;
  }

  // Writes the whole text, syncs it and renames it into place.
  bool commit(std::string_view text) {
    if (fd_ < 0) return false;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      const ssize_t w = orv::log_io().write(fd_, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      p += w;
      left -= static_cast<std::size_t>(w);
    }
    if (orv::log_io().fsync(fd_) != 0) return false;
    const int fd = fd_;
    fd_ = -1;
    if (orv::log_io().close(fd) != 0) return false;
    if (orv::log_io().rename(temp_.c_str(), path_.c_str()) != 0) return false;
    temp_.clear();
    return true;
  }

  void abandon() {
    if (fd_ >= 0) orv::log_io().close(fd_);
    fd_ = -1;
    if (!temp_.empty()) orv::log_io().unlink(temp_.c_str());
    temp_.clear();
  }

  bool is_open() const { return fd_ >= 0; }

 private:
  std::string path_;
  std::string temp_;
  int fd_ = -1;
};

// Pops every line, newest first, joined by newlines.
std::string drain_stack() {
  std::string text;
  bool first = true;
  while (ORVcount_msg_stack() > 0) {
    const char* top = ORVtop_msg();
    if (!first) text.push_back('\n');
    text.append(top);
    ORVpop_msg(nullptr);
    first = false;
  }
  return text;
}

int show_box(const char* caption, const std::string& text, int buttons) {
  return host_show_msg_box(caption, text.c_str(), buttons);
}

}  // namespace

qor_status ORVinit_disp_opts(msg_disp_opts_rec* opts, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  if (opts == nullptr) {
    ORVpost_msg(ORV_E_NULL_ARG, "%d%s", 1, "ORVinit_disp_opts");
    s = ORV_E_NULL_ARG;
  } else {
    *opts = msg_disp_opts_rec{};
    opts->x = opts->y = opts->gadget = opts->placement = -1;
    opts->word1 = opts->word2 = -1;
  }
  if (st) *st = s;
  return s;
}

std::int16_t ORVget_log_box_flag() { return kLogBoxFlag; }

qor_status ORVflush_error_log(std::uint32_t flags, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  try {
    std::string caption;
    const qor_status caption_code =
        (flags & ~2u) != 0 ? ORV_T_LOG_CAPTION_FLAGS : ORV_T_LOG_CAPTION;
    if (!orv::code_text(caption_code, caption)) {
      s = post_own_text_missing();
    } else if (ORVcount_msg_stack() > 0) {
      cut_caption(caption);
      const char* tmp = orvtmp();
      std::string path;
      if (tmp != nullptr) path = std::string(tmp) + '/' + kLogName;
      log_writer log(path);
      if (tmp == nullptr) {
        ORVpost_msg(ORV_E_LOG_NOT_WRITTEN, "");
        ORVpost_msg(ORV_E_ENV_NOT_SET, "%s", "ORVTMP");
      } else if (!log.open()) {
        ORVpost_msg(ORV_E_LOG_NOT_WRITTEN, "");
        ORVpost_msg(ORV_E_LOG_OPEN, "%s", path.c_str());
      }
      std::string text = drain_stack();
      if (log.is_open() && !log.commit(text)) {
        log.abandon();
        // Same two lines as for a log that cannot be opened, newest first.
        std::string reason, heading;
        std::string prefix;
        if (orv::post_line(ORV_E_LOG_OPEN, reason, "%s", path.c_str())) prefix += reason + '\n';
        if (orv::post_line(ORV_E_LOG_NOT_WRITTEN, heading, "")) prefix += heading + '\n';
        text = prefix + text;
      }
      msg_disp_opts_rec opts;
      ORVinit_disp_opts(&opts, nullptr);
      std::snprintf(opts.caption, sizeof opts.caption, "%s", caption.c_str());
      if ((flags & 2u) == 0 && ORVget_log_box_flag() != 0) opts.flag = 1;
      ORVshow_msg_box(&opts, text.c_str(), nullptr);
    }
  } catch (...) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    s = ORV_E_NO_MEMORY;
  }
  if (st) *st = s;
  return s;
}

qor_status ORVshow_msg_box(const msg_disp_opts_rec* opts, const char* text, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  try {
    const char* tmp = orvtmp();
    if (tmp == nullptr) {
      ORVpost_msg(ORV_E_ENV_NOT_SET, "%s", "ORVTMP");
      s = ORV_E_ENV_NOT_SET;
    } else {
      std::string log_path(tmp);
      while (!log_path.empty() && log_path.back() == '/') log_path.pop_back();
      log_path += '/';
      log_path += kLogName;
      const std::string caption = (opts != nullptr && opts->caption[0] != '\0')
                                      ? std::string(opts->caption, strnlen(opts->caption,
                                                                           ORV_CAPTION_MAX))
                                      : std::string(kDefaultCaption);

      const std::string all = text == nullptr ? std::string() : std::string(text);
      std::string box;
      int count = 0;
      bool noted = false;
      bool stop = false;

      // Shows a full box with the question; false when the walk ends here.
      auto ask_more = [&]() -> bool {
        std::string question;
        if (!orv::code_text(ORV_T_MORE_QUESTION, question)) {
          s = post_own_text_missing();
          return false;
        }
        const int answer = show_box(caption.c_str(), box + question, HOST_BOX_YES_NO);
        box.clear();
        count = 0;
        noted = false;
        if (answer == HOST_ANSWER_FAILED) {
          ORVpost_msg(ORV_E_BOX_FAILED, "");
          s = ORV_E_BOX_FAILED;
          return false;
        }
        if (answer == HOST_ANSWER_NO) stop = true;
        return !stop;
      };

      // Adds one line (counted: it was followed by a newline). False when
      // the walk ends (No, or a failure).
      auto add_line = [&](std::string_view line, bool counted, bool more_follows) -> bool {
        const bool too_long = line.size() > ORV_BOX_LINE_BYTES;
        if (too_long) line = line.substr(0, ORV_BOX_LINE_BYTES);
        while (too_long && !noted) {
          std::string note;
          if (!orv::code_text(ORV_T_LINE_CUT_NOTE, note, log_path.c_str())) {
            s = post_own_text_missing();
            return false;
          }
          noted = true;
          box = note + '\n' + box;
          if (++count < ORV_BOX_LINES) break;
          // The note made the box full: shown at once, the note again in the next.
          if (!ask_more()) return false;
        }
        box.append(line);
        ORVcut_mb_string(box.data(), static_cast<int>(box.size()), nullptr);
        box.resize(std::strlen(box.c_str()));
        if (!counted) return true;
        box.push_back('\n');
        ++count;
        if (count == ORV_BOX_LINES && more_follows) return ask_more();
        return true;
      };

      std::size_t pos = 0;
      bool go_on = true;
      for (;;) {
        const std::size_t nl = all.find('\n', pos);
        if (nl == std::string::npos) break;
        go_on = add_line(std::string_view(all).substr(pos, nl - pos), true, nl + 1 < all.size());
        pos = nl + 1;
        if (!go_on) break;
      }
      if (go_on && add_line(std::string_view(all).substr(pos), false, false)) {
        if (show_box(caption.c_str(), box, HOST_BOX_OK) == HOST_ANSWER_FAILED) {
          ORVpost_msg(ORV_E_BOX_FAILED, "");
          s = ORV_E_BOX_FAILED;
        }
      }
    }
  } catch (...) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    s = ORV_E_NO_MEMORY;
  }
  if (st) *st = s;
  return s;
}

qor_status ORVask_ok_cancel(const msg_disp_opts_rec* opts, const char* text, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  try {
    std::string caption;
    if (opts != nullptr && opts->caption[0] != '\0') {
      caption.assign(opts->caption, strnlen(opts->caption, ORV_CAPTION_MAX));
    } else if (!orv::code_text(ORV_T_ASK_CAPTION, caption)) {
      s = post_own_text_missing();
    } else {
      cut_caption(caption);
    }
    if (qor_ok(s)) {
      switch (host_show_msg_box(caption.c_str(), text == nullptr ? "" : text,
                                HOST_BOX_OK_CANCEL)) {
        case HOST_ANSWER_OK:
          break;
        case HOST_ANSWER_CANCEL:
          s = ORV_E_CANCELLED;
          break;
        default:
          ORVpost_msg(ORV_E_BOX_FAILED, "");
          s = ORV_E_BOX_FAILED;
          break;
      }
    }
  } catch (...) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    s = ORV_E_NO_MEMORY;
  }
  if (st) *st = s;
  return s;
}
