// Fuzz target: the console's side of the link, decoding and serving the
// program's frames (requests, and answers to its callbacks) while input
// lines drive its waits.
//
// Input: a mode byte, the input lines up to the first NUL, then the raw
// byte stream the program sends (32-bit little-endian lengths and
// payloads, as send_frame writes them).
// Contracts: no frame, however malformed, makes the console read or write
// outside its buffers or misbehave (AddressSanitizer and UBSan); it ends
// when the stream ends.
//
// The console's request handling lives in its main file; it is compiled
// here with its main renamed, so the target serves frames exactly as
// qorhost does.
#include <sys/wait.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "platform/host/fuzz/console_fuzz.h"
#include "platform/host/fuzz/link_fuzz.h"
#include "platform/host/host_core.h"
#include "platform/host/link_protocol.h"

#define main qorhost_console_main
#include "platform/host/console/qorhost.cpp"
#undef main

namespace {

std::string g_design;
std::string g_design_bytes;  // the sample, written afresh for every input

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::signal(SIGPIPE, SIG_IGN);
  g_design_bytes = console_fuzz::sample_design_bytes();
  g_design = qor_fuzz_write("design.dgn", g_design_bytes.data(), g_design_bytes.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The element operations write into the design file: each input starts
  // from the sample again.
  qor_fuzz_write("design.dgn", g_design_bytes.data(), g_design_bytes.size());
  qor_fuzz_input in(data, size);
  const auto mode = in.take<std::uint8_t>();
  const std::string line_text = in.take_until('\0');
  const std::string stream = in.rest();

  const std::vector<std::string> lines = console_fuzz::split_lines(line_text, 100);

  link_fuzz::stream_peer peer(stream);

  std::size_t next = 0;
  qorhost::HostCore core([](const std::string&) {},
                         console_fuzz::line_source(lines, next, g_design),
                         [](const std::string&) {});
  core.interactive = (mode & 1) != 0;
  std::string error;
  QOR_FUZZ_REQUIRE(core.open_design(g_design, error), "sample design: %s", error.c_str());
  Session s;
  s.fd = peer.fd();
  s.core = &core;
  s.filter = (mode & 2) != 0;
  s.on_exit = (mode & 4) != 0;
  s.on_new_design = (mode & 8) != 0;

  std::vector<unsigned char> frame;
  while (!s.gone && qorlink::recv_frame(s.fd, frame)) {
    Reader r(frame);
    const std::uint16_t op = r.u16();
    if (!handle_request(s, op, r)) break;
  }
  return 0;
}
