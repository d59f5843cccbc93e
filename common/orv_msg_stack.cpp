/*  The message stack: a process-wide bounded stack of lines.
 *
 *  Slots 1..511 hold allocated lines (slot 0 is never used), slot 1 the
 *  oldest. A push on a full stack releases the oldest line and moves every
 *  line down by one, so the stack keeps the 511 newest lines and never
 *  overflows. A text pushed as several lines ends with its first line on top.
 *
 *  Also here: printing the stack, the wait for RETURN and the display mode.
 */
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "platform/msgfile/msgfile.h"

namespace orv {
volatile std::sig_atomic_t stack_busy = 0;
}

namespace {

constexpr int kSlots = ORV_MSG_STACK_LINES + 1;
char* g_slots[kSlots] = {};
int g_top = 0;  // newest slot in use; 0 = empty
int g_disp_mode = ORV_DISP_PRINT;

// The fences keep the compiler from moving slot changes outside the marked
// stretch, which is all a handler on the same thread needs.
struct busy_guard {
  busy_guard() {
    orv::stack_busy = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~busy_guard() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    orv::stack_busy = 0;
  }
};

void push_owned(char* line) {
  busy_guard busy;
  if (g_top == ORV_MSG_STACK_LINES) {
    ORVfree(g_slots[1]);
    std::memmove(&g_slots[1], &g_slots[2], sizeof(char*) * (ORV_MSG_STACK_LINES - 1));
    g_top = ORV_MSG_STACK_LINES - 1;
  }
  g_slots[++g_top] = line;
}

char* copy_line(const char* s, std::size_t n) {
  auto* p = static_cast<char*>(ORVmalloc(n + 1));
  if (p == nullptr) return nullptr;
  std::memcpy(p, s, n);
  p[n] = '\0';
  return p;
}

// Printed to standard output when the stack itself cannot take a line.
void print_stack_failure(qor_status code, const char* arg) {
  std::string text;
  if (orv::code_text(code, text, arg))
    std::printf("%s\n", text.c_str());
  else
    std::printf("Error code %ld was not found in RQM\n", static_cast<long>(code));
}

// Splits text at newlines (a newline at the very end ends the last line).
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::string body = text;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  for (;;) {
    const std::size_t nl = body.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(body.substr(start));
      break;
    }
    lines.push_back(body.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

std::vector<std::wstring> split_lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  std::wstring body = text;
  if (!body.empty() && body.back() == L'\n') body.pop_back();
  for (;;) {
    const std::size_t nl = body.find(L'\n', start);
    if (nl == std::wstring::npos) {
      lines.push_back(body.substr(start));
      break;
    }
    lines.push_back(body.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

}  // namespace

namespace orv {
char* const* stack_slots() { return g_slots; }
int stack_top() { return g_top; }
}  // namespace orv

void ORVclear_msg_stack() {
  busy_guard busy;
  for (int i = 1; i <= g_top; ++i) {
    ORVfree(g_slots[i]);
    g_slots[i] = nullptr;
  }
  g_top = 0;
}

int ORVcount_msg_stack() { return g_top; }

const char* ORVtop_msg() { return g_top == 0 ? nullptr : g_slots[g_top]; }

int ORVpop_msg(char* buffer) {
  if (g_top == 0) {
    if (buffer) buffer[0] = '\0';
    return 0;
  }
  busy_guard busy;
  char* line = g_slots[g_top];
  if (buffer) std::strcpy(buffer, line);
  ORVfree(line);
  g_slots[g_top--] = nullptr;
  return g_top;
}

int ORVpush_msg_lines(const char* text) {
  wchar_t wc = 1;
  std::mbstate_t state{};
  if (std::mbrtowc(&wc, "", 1, &state) != 0) {
    print_stack_failure(ORV_E_NOT_CONVERTIBLE, "\\0");
    return 0;
  }
  if (std::btowc('\n') != L'\n') {
    print_stack_failure(ORV_E_NOT_CONVERTIBLE, "\\n");
    return 0;
  }
  if (text == nullptr) return 0;
  bool failed = false;
  try {
    // Lines go through wide characters, so a newline is only ever a whole
    // character. A text that does not convert is split at its newline bytes
    // as it stands rather than lost.
    std::vector<std::string> lines;
    std::wstring wide;
    std::size_t len = std::strlen(text);
    bool converts = true;
    {
      std::mbstate_t st{};
      std::size_t i = 0;
      while (i < len) {
        wchar_t c = 0;
        const std::size_t r = std::mbrtowc(&c, text + i, len - i, &st);
        if (r == static_cast<std::size_t>(-1) || r == static_cast<std::size_t>(-2) || r == 0) {
          converts = false;
          break;
        }
        wide.push_back(c);
        i += r;
      }
    }
    if (converts) {
      for (const std::wstring& w : split_lines(wide)) {
        std::string m;
        std::mbstate_t st{};
        char buf[MB_LEN_MAX];
        for (wchar_t c : w) {
          const std::size_t r = std::wcrtomb(buf, c, &st);
          m.append(buf, r == static_cast<std::size_t>(-1) ? 0 : r);
        }
        lines.push_back(std::move(m));
      }
    } else {
      lines = split_lines(std::string(text, len));
    }
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      char* copy = copy_line(it->data(), it->size());
      if (copy == nullptr) {
        print_stack_failure(ORV_E_NO_MEMORY, nullptr);
        failed = true;
        continue;
      }
      push_owned(copy);
    }
  } catch (...) {
    print_stack_failure(ORV_E_NO_MEMORY, nullptr);
    return 0;
  }
  return failed ? 0 : g_top;
}

qor_status ORVprint_msg_stack(qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  while (g_top > 0) {
    auto* line = static_cast<char*>(ORVmalloc(std::strlen(g_slots[g_top]) + 1));
    if (line == nullptr) {
      ORVpost_msg(ORV_E_NO_MEMORY, "");
      s = ORV_E_NO_MEMORY;
      break;
    }
    ORVpop_msg(line);
    if (orv::line_prefix() && line[0] != '\0' && line[0] != '*')
      std::fprintf(stderr, "%s: %s\n", orv::prog_name(), line);
    else
      std::fprintf(stderr, "%s\n", line);
    ORVfree(line);
  }
  if (st) *st = s;
  return s;
}

qor_status ORVwait_for_return(const char* prompt, qor_status* st) {
  if (prompt == nullptr) prompt = "Press RETURN to continue";
  const int width = (73 - static_cast<int>(std::strlen(prompt))) / 2 + 1;
  std::fprintf(stdout, "\n\n%*s%s", width, " ", prompt);
  std::fflush(stdout);
  qor_status s = ORV_S_SUCCESS;
  for (;;) {
    errno = 0;
    const int c = std::fgetc(stdin);
    if (c == '\n') break;
    if (c != EOF) continue;
    if (errno == EINTR) {
      std::clearerr(stdin);
      continue;
    }
    if (std::ferror(stdin) || !std::feof(stdin)) {
      ORVpost_msg(ORV_E_STDIN_READ, "");
      s = ORV_E_STDIN_READ;
    }
    // End of input counts as the line's end.
    break;
  }
  if (st) *st = s;
  return s;
}

qor_status ORVmsg_disp_func_mgr(int operation, int* value, qor_status* st) {
  qor_status s = ORV_S_SUCCESS;
  if (value == nullptr) {
    ORVpost_msg(ORV_E_NULL_ARG, "%d%s", 2, "ORVmsg_disp_func_mgr");
    s = ORV_E_NULL_ARG;
  } else {
    switch (operation) {
      case 1:
        *value = g_disp_mode;
        break;
      case 2:
        if (*value == ORV_DISP_PRINT || *value == ORV_DISP_LOG_BOX) {
          g_disp_mode = *value;
        } else {
          ORVpost_msg(ORV_E_BAD_DISP_MODE, "");
          s = ORV_E_BAD_DISP_MODE;
        }
        break;
      default:
        ORVpost_msg(ORV_E_BAD_DISP_OPERATION, "");
        s = ORV_E_BAD_DISP_OPERATION;
        break;
    }
  }
  if (st) *st = s;
  return s;
}

qor_status ORVget_msg_disp_mode(int* value, qor_status* st) {
  qor_status s = ORVmsg_disp_func_mgr(1, value, nullptr);
  if (!qor_ok(s)) {
    ORVpost_msg(ORV_E_DISP_MODE_READ, "");
    s = ORV_E_DISP_MODE_READ;
  }
  if (st) *st = s;
  return s;
}
