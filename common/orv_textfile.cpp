/*  Line-by-line reading of the library's text files (product file, project
 *  definition file, project tables): every line is bounded, and a line
 *  longer than its limit is passed over whole, so that its tail can never
 *  be read as a line of its own.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/orv.h"
#include "common/orv_internal.h"

namespace orv {

line_file::line_file(const char* path)
    : f_(path != nullptr ? std::fopen(path, "r") : nullptr), path_(path != nullptr ? path : "") {}

line_file::~line_file() {
  if (f_ != nullptr) std::fclose(f_);
}

bool line_file::next(std::string& line, std::size_t max) {
  for (;;) {
    line.clear();
    if (f_ == nullptr) return false;
    int c = std::fgetc(f_);
    if (c == EOF) return false;
    ++number_;
    bool too_long = false;
    for (; c != EOF && c != '\n'; c = std::fgetc(f_)) {
      if (line.size() < max)
        line.push_back(static_cast<char>(c));
      else
        too_long = true;
    }
    if (!too_long) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    ORVpost_msg(ORV_W_LINE_LONG, "%s%d%d", path_.c_str(), number_, static_cast<int>(max));
  }
}

bool line_file::close() {
  if (f_ == nullptr) return true;
  const bool closed = std::fclose(f_) == 0;
  f_ = nullptr;
  return closed;
}

std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string first_word(const std::string& s, std::string* rest) {
  std::size_t a = 0;
  while (a < s.size() && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  std::size_t b = a;
  while (b < s.size() && !std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  if (rest != nullptr) *rest = s.substr(b);
  return s.substr(a, b - a);
}

char* copy_text(const std::string& s) {
  auto* p = static_cast<char*>(ORVmalloc(s.size() + 1));
  if (p != nullptr) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

}  // namespace orv
