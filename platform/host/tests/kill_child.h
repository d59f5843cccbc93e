// Test helpers of the kill tests: a writer run in a child process that is
// killed with SIGKILL at a chosen moment.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace killtest {

// How long op takes in this process, in microseconds.
inline long time_of(const std::function<bool()>& op, bool* ok) {
  const auto t0 = std::chrono::steady_clock::now();
  *ok = op();
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - t0)
                               .count());
}

// Runs op in a child process and kills it `delay_us` microseconds after the
// child reported that it starts op; waits for the child's end. False when
// the child could not be started.
inline bool run_killed_after(const std::function<bool()>& op, long delay_us) {
  int ready[2];
  if (::pipe(ready) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::close(ready[0]);
    const char go = 1;
    if (::write(ready[1], &go, 1) != 1) _exit(2);
    _exit(op() ? 0 : 1);
  }
  ::close(ready[1]);
  char go = 0;
  const bool started = ::read(ready[0], &go, 1) == 1;
  ::close(ready[0]);
  if (started) std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return started;
}

}  // namespace killtest
