#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "services/services.h"

namespace {

// Sets an environment variable for one scope and restores it afterwards.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvGuard() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Folders, BuiltFromQordir) {
  struct Case {
    const char* source;
    const char* qordir;  // null: unset
    qor_status status;
    const char* cfg;
    const char* pf;
  };
  const std::string max_dir(QOR_QORDIR_MAX, 'd');
  const std::string long_dir(QOR_QORDIR_MAX + 1, 'd');
  const std::string huge_dir(5000, 'd');
  const Case cases[] = {
      {"plain", "/opt/qor", QOR_S_SUCCESS, "/opt/qor/cfg/", "/opt/qor/cfg/pf/"},
      {"trailing separator kept", "/opt/qor/", QOR_S_SUCCESS, "/opt/qor//cfg/", "/opt/qor//cfg/pf/"},
      {"relative", "qordir", QOR_S_SUCCESS, "qordir/cfg/", "qordir/cfg/pf/"},
      {"unset", nullptr, QOR_E_NO_QORDIR, nullptr, nullptr},
      {"empty counts as unset", "", QOR_E_NO_QORDIR, nullptr, nullptr},
      {"longest accepted", max_dir.c_str(), QOR_S_SUCCESS, nullptr, nullptr},
      {"one too long", long_dir.c_str(), QOR_E_QORDIR_TOO_LONG, nullptr, nullptr},
      {"longer than the environment buffer", huge_dir.c_str(), QOR_E_QORDIR_TOO_LONG, nullptr,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EnvGuard env("QORDIR", c.qordir);
    char cfg[QOR_PATH_MAX] = "untouched";
    char pf[QOR_PATH_MAX] = "untouched";
    qor_status st1 = 0, st2 = 0;
    QORget_cfg_dir(cfg, &st1);
    QORget_pf_dir(pf, &st2);
    EXPECT_EQ(st1, c.status);
    EXPECT_EQ(st2, c.status);
    if (c.status != QOR_S_SUCCESS) {
      EXPECT_STREQ(cfg, "untouched");
      EXPECT_STREQ(pf, "untouched");
    } else if (c.cfg != nullptr) {
      EXPECT_STREQ(cfg, c.cfg);
      EXPECT_STREQ(pf, c.pf);
    } else {
      EXPECT_EQ(std::string(cfg), std::string(c.qordir) + "/cfg/");
      EXPECT_EQ(std::string(pf), std::string(c.qordir) + "/cfg/pf/");
      // Room is left for a file name in a path buffer.
      EXPECT_LT(std::strlen(pf) + 140, QOR_PATH_MAX);
    }
  }
}

TEST(EnvVar, SetEmptyUnsetAndTooLong) {
  struct Case {
    const char* source;
    const char* value;
    std::size_t dest_size;
    qor_status status;
  };
  const std::string v999(999, 'v');
  const std::string v1000(1000, 'v');
  const Case cases[] = {
      {"set", "/tmp/x", 64, QOR_S_SUCCESS},
      {"unset", nullptr, 64, QOR_E_NOT_APPLICABLE},
      {"empty counts as unset", "", 64, QOR_E_NOT_APPLICABLE},
      {"exactly fills the destination", "abc", 4, QOR_S_SUCCESS},
      {"does not fit the destination", "abcd", 4, QOR_E_NOT_APPLICABLE},
      {"999 characters fit the 1000-byte buffer", v999.c_str(), 1000, QOR_S_SUCCESS},
      {"1000 characters do not", v1000.c_str(), 2000, QOR_E_NOT_APPLICABLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EnvGuard env("QOR_TEST_VAR", c.value);
    std::string dest(c.dest_size, '#');
    dest[dest.size() - 1] = '\0';
    const std::string before = dest;
    qor_status st = 0;
    QORget_env_var("QOR_TEST_VAR", dest.data(), c.dest_size, &st);
    EXPECT_EQ(st, c.status);
    if (c.status == QOR_S_SUCCESS) EXPECT_STREQ(dest.c_str(), c.value);
    else EXPECT_EQ(dest, before);
  }
}

}  // namespace
