// The four exported allocation functions and their null rules.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>

#include "common/orv.h"

namespace {

struct null_case {
  const char* source;
  std::size_t count;  // ORVcalloc only
  std::size_t size;
  int fn;  // 0 malloc, 1 calloc
};
constexpr null_case kNullCases[] = {
    {"malloc of 0 bytes", 0, 0, 0},
    {"calloc of 0 times 8 bytes", 0, 8, 1},
    {"calloc of 8 times 0 bytes", 8, 0, 1},
    {"calloc whose product overflows", SIZE_MAX / 2, 4, 1},
};

TEST(OrvMemory, ZeroSizesGiveNull) {
  for (const auto& c : kNullCases) {
    void* p = c.fn == 0 ? ORVmalloc(c.size) : ORVcalloc(c.count, c.size);
    EXPECT_EQ(p, nullptr) << c.source;
    ORVfree(p);
  }
}

TEST(OrvMemory, CallocZeroFillsAndReallocKeepsContent) {
  auto* p = static_cast<unsigned char*>(ORVcalloc(16, 4));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0) << i;
  std::memcpy(p, "survey", 7);
  auto* q = static_cast<char*>(ORVrealloc(p, 4096));
  ASSERT_NE(q, nullptr);
  EXPECT_STREQ(q, "survey");
  ORVfree(q);
}

TEST(OrvMemory, ReallocOfNullOrToZeroGivesNullAndKeepsTheBlock) {
  EXPECT_EQ(ORVrealloc(nullptr, 8), nullptr);
  auto* p = static_cast<char*>(ORVmalloc(8));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "kept", 5);
  EXPECT_EQ(ORVrealloc(p, 0), nullptr);
  // The block is still ours (ASan reports a use after free otherwise).
  EXPECT_STREQ(p, "kept");
  ORVfree(p);
  ORVfree(nullptr);
}

TEST(OrvMemory, ExportedUnderTheirPlainNames) {
  // Other images of the process find the functions by these exact names.
  for (const char* name : {"ORVmalloc", "ORVcalloc", "ORVrealloc", "ORVfree"})
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

}  // namespace
