#pragma once
// Recycled small blocks for what the frame loop makes and drops all the time (sequence frames
// and their states): a freed block waits in a per-size list for the next request of its size
// instead of going back to the heap.
//
//   void* p = BlockPool::Allocate(n);   // ... BlockPool::Free(p, n);
//   std::allocate_shared<T>(PoolAllocator<T>{});
//
// Blocks are kept per thread, at most a few hundred of each size. Under AddressSanitizer the
// pool is off (every block comes from and goes back to the heap), so that a use after free is
// still caught.
#include <cstddef>
#include <new>

namespace engine {

class BlockPool {
 public:
  static void* Allocate(std::size_t bytes);
  // `bytes` must be the size the block was allocated with.
  static void Free(void* block, std::size_t bytes) noexcept;
  static bool Enabled();
};

template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace engine
