#include "engine/core/BlockPool.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define GOOLER_BLOCK_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GOOLER_BLOCK_POOL 0
#endif
#endif
#ifndef GOOLER_BLOCK_POOL
#define GOOLER_BLOCK_POOL 1
#endif

namespace engine {

namespace {

constexpr std::size_t kStep = 32;      // size classes: 32, 64, ... bytes
constexpr std::size_t kLargest = 4096;  // larger blocks go straight to the heap
constexpr std::size_t kClasses = kLargest / kStep;
constexpr int kKeptPerClass = 512;

// A free block holds the link to the next one. Trivially destructible on purpose: blocks freed
// while statics are torn down must still find their list.
struct FreeBlock {
  FreeBlock* next;
};
struct SizeClass {
  FreeBlock* head;
  int count;
};
thread_local SizeClass tClasses[kClasses];

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }

}  // namespace

bool BlockPool::Enabled() { return GOOLER_BLOCK_POOL != 0; }

void* BlockPool::Allocate(std::size_t bytes) {
  if (GOOLER_BLOCK_POOL && bytes <= kLargest) {
    SizeClass& c = tClasses[ClassOf(bytes)];
    if (FreeBlock* b = c.head) {
      c.head = b->next;
      --c.count;
      return b;
    }
    // Round up so that any request of this class can take the block later.
    return ::operator new((ClassOf(bytes) + 1) * kStep);
  }
  return ::operator new(bytes);
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (GOOLER_BLOCK_POOL && bytes <= kLargest) {
    SizeClass& c = tClasses[ClassOf(bytes)];
    if (c.count < kKeptPerClass) {
      auto* b = static_cast<FreeBlock*>(block);
      b->next = c.head;
      c.head = b;
      ++c.count;
      return;
    }
  }
  ::operator delete(block);
}

}  // namespace engine
