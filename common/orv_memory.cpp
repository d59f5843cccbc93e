/*  Memory: the four allocation functions the whole process uses.
 *
 *  Null rules: a zero size (or count) gives null; ORVrealloc of a null block
 *  or to zero bytes gives null and leaves the block as it was (it does not
 *  free it, unlike realloc); ORVfree of null does nothing. Exhaustion shows
 *  only as a null result, and a failed ORVrealloc keeps the old block valid.
 */
#include <cstdint>
#include <cstdlib>

#include "common/orv.h"

extern "C" {

void* ORVmalloc(std::size_t size) {
  if (size == 0) return nullptr;
  return std::malloc(size);
}

void* ORVcalloc(std::size_t count, std::size_t size) {
  if (count == 0 || size == 0) return nullptr;
  if (count > SIZE_MAX / size) return nullptr;  // count * size does not fit: exhausted
  return std::calloc(count, size);
}

void* ORVrealloc(void* block, std::size_t size) {
  if (block == nullptr || size == 0) return nullptr;
  return std::realloc(block, size);
}

void ORVfree(void* block) {
  if (block != nullptr) std::free(block);
}

}  // extern "C"
