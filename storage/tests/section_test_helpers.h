// Test helpers of the section tests: key-ins and display slots of a
// record, and hand edits of a saved element's param lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/cs_rec.h"
#include "model/fmt_unit.h"
#include "model/param_pattern.h"

// Keys text into rec; the key-in's status.
inline qor_status key(void (*fn)(char*, cs_rec*, qor_status*), const char* text, cs_rec* rec) {
  char t[QOR_PARAM_TEXT_SIZE] = {};
  std::snprintf(t, sizeof t, "%s", text);
  qor_status st = 0;
  fn(t, rec, &st);
  return st;
}

// Sets a display slot's unit by name.
inline void slot_unit(cs_fmt_rec& f, std::int16_t slot, const char* name) {
  char t[FMT_UNIT_NAME_SIZE] = {};
  std::snprintf(t, sizeof t, "%s", name);
  qor_status st = 0;
  QORset_fmt_unit(slot, t, sizeof t, &f, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << name;
}

// The param lines of the element in the saved file.
inline std::string param_lines(const std::string& file) {
  std::string out;
  std::size_t pos = 0;
  while (pos < file.size()) {
    const std::size_t nl = file.find('\n', pos);
    const std::string line = file.substr(pos, nl - pos + 1);
    if (line.rfind("param\t", 0) == 0) out += line;
    pos = nl + 1;
  }
  return out;
}
// The lines without the key's line, and with `line` in its place when given.
inline std::string edited(const std::string& lines, const std::string& key, const std::string& line = "") {
  std::string out;
  std::size_t pos = 0;
  while (pos < lines.size()) {
    const std::size_t nl = lines.find('\n', pos);
    const std::string l = lines.substr(pos, nl - pos + 1);
    const std::size_t k = l.find('\t', 6);
    if (l.compare(k + 1, key.size() + 1, key + "\t") == 0)
      out += line.empty() ? "" : line + "\n";
    else
      out += l;
    pos = nl + 1;
  }
  return out;
}
inline std::string reversed(const std::string& lines) {
  std::vector<std::string> v;
  std::size_t pos = 0;
  while (pos < lines.size()) {
    const std::size_t nl = lines.find('\n', pos);
    v.push_back(lines.substr(pos, nl - pos + 1));
    pos = nl + 1;
  }
  std::string out;
  for (auto it = v.rbegin(); it != v.rend(); ++it) out += *it;
  return out;
}
inline std::string text_line(const char* key, const char* value) {
  return std::string("param\ttext\t") + key + "\t \t" + value;
}
inline std::string i16_line(const char* key, int value, int upper, int lower) {
  return std::string("param\ti16\t") + key + "\t \t" + std::to_string(value) + "\t" +
         std::to_string(upper) + "\t" + std::to_string(lower);
}
inline std::string f64_line(const char* key, const char* value, const char* upper = "9999999",
                            const char* lower = "0") {
  return std::string("param\tf64\t") + key + "\t \t" + value + "\t" + upper + "\t" + lower;
}
