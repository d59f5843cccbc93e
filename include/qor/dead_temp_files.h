/*  The new files a writer leaves when it is killed between creating its new
 *  file and renaming it over the old one: "<prefix><pid>.<n>" beside the
 *  target (the parameter-file library's "<path>.tmp.<pid>.<n>", the error
 *  log's "error.log.<pid>.<n>"). The next writer of the same file removes
 *  those whose process no longer exists, so they do not pile up.
 *
 *  A file is removed only when its name is exactly the prefix, a decimal
 *  pid, a dot and a decimal serial, the pid is not this process, and
 *  kill(pid, 0) answers ESRCH: a pid in use, by whatever process and
 *  whoever owns it, keeps its file.
 */
#pragma once

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace qor_temp {

inline bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The dead writers' new files in folder dir whose names start with prefix;
// unlink(path) is called for each (the caller's I/O table, so tests see it).
template <typename Unlink>
void remove_dead_temp_files(const std::string& dir, std::string_view prefix, Unlink unlink) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> dead;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n(e->d_name);
    if (n.size() <= prefix.size() || n.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = n.substr(prefix.size());
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot > 9 || !all_digits(rest.substr(0, dot)) ||
        !all_digits(rest.substr(dot + 1)))
      continue;
    const long pid = std::strtol(std::string(rest.substr(0, dot)).c_str(), nullptr, 10);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) dead.emplace_back(n);
  }
  ::closedir(d);
  for (const std::string& n : dead) unlink((dir + "/" + n).c_str());
}

}  // namespace qor_temp
