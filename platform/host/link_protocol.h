/*  The link between the program and the qorhost console: frames and codes.
 *
 *  A frame is a 32-bit little-endian payload length followed by the payload;
 *  the payload starts with a 16-bit kind. Values are little-endian; a text is
 *  a 32-bit length and its bytes (no terminator); a blob likewise.
 *  See docs/host-link.md for every request and its reply.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qorlink {

inline constexpr std::uint32_t FRAME_MAX = 64 * 1024;

// Requests, program to host. Each is answered by one REPLY.
enum Op : std::uint16_t {
  OP_ATTACH = 1,
  OP_DETACH = 2,
  OP_END_INPUT = 3,
  OP_SET_TASK_ID = 4,
  OP_GET_TCB_VAR = 5,
  OP_SET_TCB_VAR = 6,
  OP_LOAD_COMMAND_TABLE = 7,
  OP_SET_KEY_IN_FILTER = 8,
  OP_SET_EXIT_HANDLER = 9,
  OP_SET_NEW_DESIGN_HANDLER = 10,
  OP_SET_COMMAND_CLASS_MASK = 11,
  OP_ENABLE_INPUT_DELIVERY = 12,
  OP_SET_INPUT_WAKE_MASK = 13,
  OP_WAIT_TOP_LEVEL_INPUT = 14,
  OP_WAIT_COMMAND_INPUT = 15,
  OP_BEGIN_COMMAND = 16,
  OP_FINISH_COMMAND = 17,
  OP_START_COMMAND = 18,
  OP_END_COMMAND = 19,
  OP_QUEUE_INPUT = 20,
  OP_SEND_KEY_IN = 21,
  OP_SHOW_MESSAGE = 22,
  OP_SHOW_MSG_BOX = 23,
  // 40..59: element scan, read and write of the design file.
  OP_START_ELEMENT_SCAN = 40,
  OP_READ_NEXT_ELEMENT = 41,
  OP_END_ELEMENT_SCAN = 42,
  OP_READ_DESIGN_ELEMENT = 43,
  OP_WRITE_DESIGN_ELEMENT = 44,
  // 60..79: display, colour table, notifications, resources, file search.
  OP_RESET_INPUT_STATE = 60,
  OP_GET_COLOR_TABLE = 61,
  OP_SET_NOTIFY_HANDLER = 62,
  OP_FILE_DIALOG = 63,
  OP_GET_SCREEN_METRICS = 64,
  // 80..99: forms: window messages.
  OP_PEEK_WINDOW_MESSAGE = 80,
};

// Other frame kinds.
enum Kind : std::uint16_t {
  REPLY = 200,          // the answer to the request in progress
  CB_KEY_IN_FILTER = 301,  // host to program, only inside a wait: text
  CB_EXIT = 302,           // the host ends the program
  CB_NEW_DESIGN = 303,     // another design file is open
  CB_IDLE = 304,           // window input woke a wait that has the idle hook
  CB_NOTIFY = 305,         // a host notification the program subscribed to
  CB_REPLY = 400,          // program to host: a callback's answer
};

class Writer {
 public:
  explicit Writer(std::uint16_t kind) { u16(kind); }
  Writer& u16(std::uint16_t v) { return raw(&v, 2); }
  Writer& i16(std::int16_t v) { return raw(&v, 2); }
  Writer& i32(std::int32_t v) { return raw(&v, 4); }
  Writer& u32(std::uint32_t v) { return raw(&v, 4); }
  Writer& f64(double v) { return raw(&v, 8); }
  Writer& text(const std::string& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    return raw(s.data(), s.size());
  }
  Writer& blob(const void* p, std::size_t n) {
    u32(static_cast<std::uint32_t>(n));
    return raw(p, n);
  }
  const std::vector<unsigned char>& bytes() const { return b_; }

 private:
  Writer& raw(const void* p, std::size_t n) {
    if (n == 0) return *this;
    const std::size_t at = b_.size();
    b_.resize(at + n);
    std::memcpy(b_.data() + at, p, n);
    return *this;
  }
  std::vector<unsigned char> b_;
};

// Reads a payload; a read past its end sets failed() and yields zeros.
class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& b) : b_(b) {}
  std::uint16_t u16() { std::uint16_t v = 0; raw(&v, 2); return v; }
  std::int16_t i16() { std::int16_t v = 0; raw(&v, 2); return v; }
  std::int32_t i32() { std::int32_t v = 0; raw(&v, 4); return v; }
  std::uint32_t u32() { std::uint32_t v = 0; raw(&v, 4); return v; }
  double f64() { double v = 0; raw(&v, 8); return v; }
  std::string text() {
    const std::uint32_t n = u32();
    if (failed_ || n > b_.size() - pos_) { failed_ = true; return {}; }
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  std::vector<unsigned char> blob() {
    const std::uint32_t n = u32();
    if (failed_ || n > b_.size() - pos_) { failed_ = true; return {}; }
    std::vector<unsigned char> v(b_.begin() + static_cast<long>(pos_),
                                 b_.begin() + static_cast<long>(pos_ + n));
    pos_ += n;
    return v;
  }
  bool failed() const { return failed_; }

 private:
  void raw(void* p, std::size_t n) {
    if (failed_ || n > b_.size() - pos_) { failed_ = true; return; }
    std::memcpy(p, b_.data() + pos_, n);
    pos_ += n;
  }
  const std::vector<unsigned char>& b_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Whole frames over a stream socket. False on end of stream or error.
bool send_frame(int fd, const std::vector<unsigned char>& payload);
bool recv_frame(int fd, std::vector<unsigned char>& payload);

}  // namespace qorlink
