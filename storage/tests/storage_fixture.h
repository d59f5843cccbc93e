// Test helpers of the storage tests: a scratch folder with one parameter
// file, a scratch QORDIR for catalogue fixtures, and a German locale.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/pf/pf.h"
#include "platform/pf/pf_doc.h"
#include "platform/pf/pf_io.h"

inline std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
inline void write_whole_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}
inline void remove_tree(const std::string& dir) {
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
      const std::string p = dir + "/" + e->d_name;
      struct stat st;
      if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        remove_tree(p);
      else
        ::unlink(p.c_str());
    }
    ::closedir(d);
  }
  ::rmdir(dir.c_str());
}
inline std::string make_temp_dir() {
  char tmpl[] = "/tmp/qor_storage_XXXXXX";
  return ::mkdtemp(tmpl) ? std::string(tmpl) : std::string();
}

// A scratch folder and "sections.pf" in it; the library starts with no
// current file and the system's I/O, and is left so.
class pf_file_test : public testing::Test {
 protected:
  static constexpr const char* kElem = "saved";
  void SetUp() override {
    dir_ = make_temp_dir();
    ASSERT_FALSE(dir_.empty());
    path_ = dir_ + "/sections.pf";
    TAB7K3_PF_init();
    PFio_reset();
  }
  void TearDown() override {
    TAB7K3_PF_init();
    PFio_reset();
    remove_tree(dir_);
  }
  // The file opened new, with the element kElem created.
  void open_new() {
    ASSERT_EQ(TAB7K3_PF_open(path_.c_str()), PF_S_CREATED);
    ASSERT_EQ(TAB7K3_PF_create_elem(kElem, "test", PF_ELEM_PARAMS), PF_S_SUCCESS);
  }
  void add(const prm_desc& d) {
    ASSERT_EQ(TAB7K3_PF_add_param(kElem, &d, PF_APPEND), PF_S_SUCCESS) << d.key;
  }
  // The caller's part of a save: open, replace the element, write the
  // section, commit only a whole section.
  template <class Rec>
  qor_status save_section(void (*writer)(const char*, const Rec*, qor_status*), const Rec& rec) {
    TAB7K3_PF_open(path_.c_str());
    TAB7K3_PF_delete_list(kElem);
    TAB7K3_PF_create_elem(kElem, "section", PF_ELEM_PARAMS);
    qor_status st = 0;
    writer(kElem, &rec, &st);
    EXPECT_EQ(TAB7K3_PF_close(qor_ok(st) ? 1 : 0), PF_S_SUCCESS);
    return st;
  }
  // The caller's part of a recall: open, read, close without commit.
  template <class Rec>
  qor_status recall_section(void (*reader)(const char*, Rec*, qor_status*), const char* elem,
                            Rec* rec) {
    EXPECT_TRUE(qor_ok(TAB7K3_PF_open(path_.c_str())));
    qor_status st = 0;
    reader(elem, rec, &st);
    EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS);
    return st;
  }
  // A hand-written file: the given parameter lines as element kElem.
  void hand_file(const std::string& params) {
    write_whole_file(path_, "qor-pf\t1\nelement\t" + std::string(kElem) + "\tby hand\n" +
                                params + "end\nend-of-file\n");
  }
  // The element as the committed file holds it.
  pf_element element_on_disk(const char* name) {
    pf_doc doc;
    EXPECT_EQ(PFload_doc(path_.c_str(), doc, nullptr, nullptr), PF_S_SUCCESS);
    pf_element* e = PFfind_element(doc, name);
    EXPECT_NE(e, nullptr) << name;
    return e ? *e : pf_element{};
  }
  std::string dir_, path_;
};

// QORDIR pointed at a scratch installation folder (with cfg/pf/) for the
// life of the object; the old value is restored.
struct scratch_qordir {
  scratch_qordir() {
    const char* old = std::getenv("QORDIR");
    had = old != nullptr;
    if (old) saved = old;
    root = make_temp_dir();
    ::mkdir((root + "/cfg").c_str(), 0755);
    ::mkdir((root + "/cfg/pf").c_str(), 0755);
    setenv("QORDIR", root.c_str(), 1);
  }
  ~scratch_qordir() {
    if (had)
      setenv("QORDIR", saved.c_str(), 1);
    else
      unsetenv("QORDIR");
    remove_tree(root);
  }
  scratch_qordir(const scratch_qordir&) = delete;
  scratch_qordir& operator=(const scratch_qordir&) = delete;
  void put(const char* file, const std::string& text) const {
    write_whole_file(root + "/cfg/pf/" + file, text);
  }
  std::string root, saved;
  bool had = false;
};

// Builds the de_DE.UTF-8 locale into a scratch folder (for LOCPATH); empty
// when localedef is not there or fails. The folder goes at the end of the
// process.
inline std::string make_german_locale() {
  struct built {
    std::string dir;
    built() {
      dir = make_temp_dir();
      if (dir.empty()) return;
      const std::string cmd =
          "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
      if (std::system(cmd.c_str()) != 0) {
        remove_tree(dir);
        dir.clear();
      }
    }
    ~built() {
      if (!dir.empty()) remove_tree(dir);
    }
  };
  static const built locale;
  return locale.dir;
}
