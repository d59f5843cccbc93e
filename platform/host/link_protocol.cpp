/*  Frames over the link's stream socket (see link_protocol.h). */
#include "platform/host/link_protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace qorlink {
namespace {

bool write_all(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool read_all(int fd, unsigned char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

}  // namespace

bool send_frame(int fd, const std::vector<unsigned char>& payload) {
  if (payload.size() > FRAME_MAX) return false;
  const auto n = static_cast<std::uint32_t>(payload.size());
  unsigned char head[4];
  std::memcpy(head, &n, 4);
  return write_all(fd, head, 4) && write_all(fd, payload.data(), payload.size());
}

bool recv_frame(int fd, std::vector<unsigned char>& payload) {
  unsigned char head[4];
  if (!read_all(fd, head, 4)) return false;
  std::uint32_t n = 0;
  std::memcpy(&n, head, 4);
  if (n < 2 || n > FRAME_MAX) return false;
  payload.resize(n);
  return read_all(fd, payload.data(), n);
}

}  // namespace qorlink
