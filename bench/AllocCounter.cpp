/*
 * Replaces the global operator new and delete with malloc and free, so that each allocation
 * through them raises one atomic counter, which AllocCount reads; frees do not lower it.
 */
#include "bench/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations (malloc/free pairs; g++ cannot see that through the inlining).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocs{0};
}
void* operator new(std::size_t n) {
  ++gAllocs;
  // malloc(0) may return null, which would throw here, so a size of zero asks for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++gAllocs;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bench {
long AllocCount() { return gAllocs.load(); }
}  // namespace bench
