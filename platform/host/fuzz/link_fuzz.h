// Helper of the link's fuzz targets: one end of the link that has already
// sent a whole byte stream, as the other side would.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "fuzz/fuzz_util.h"

namespace link_fuzz {

// A socket pair whose peer end writes the stream and then shuts its
// writing, so the side under test reads the end of the stream where the
// other process would close the link. What the side under test sends is
// read and dropped, so it never blocks. fd() is the end to serve.
class stream_peer {
 public:
  explicit stream_peer(const std::string& stream) {
    QOR_FUZZ_REQUIRE(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) == 0, "socketpair");
    for (std::size_t off = 0; off < stream.size();) {
      const ssize_t w = ::send(fds_[1], stream.data() + off, stream.size() - off, MSG_NOSIGNAL);
      QOR_FUZZ_REQUIRE(w > 0, "stream does not fit the socket");
      off += static_cast<std::size_t>(w);
    }
    ::shutdown(fds_[1], SHUT_WR);
    drain_ = std::thread([fd = fds_[1]] {
      char buf[4096];
      while (::read(fd, buf, sizeof buf) > 0) {
      }
    });
  }
  ~stream_peer() {
    ::shutdown(fds_[0], SHUT_RDWR);
    drain_.join();
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  stream_peer(const stream_peer&) = delete;
  stream_peer& operator=(const stream_peer&) = delete;

  int fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
  std::thread drain_;
};

}  // namespace link_fuzz
