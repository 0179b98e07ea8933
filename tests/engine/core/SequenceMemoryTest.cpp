#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace engine;
using testing_support::TestWorld;

// Counts live heap blocks, to show that finished sequences leave nothing behind on their
// owner. The replaced operators pair malloc with free; g++ cannot see that through the
// inlining and warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gLive{0};
}
void* operator new(std::size_t n) {
  if (void* p = std::malloc(n ? n : 1)) {
    ++gLive;
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p) --gLive;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  if (p) --gLive;
  std::free(p);
}

namespace {

struct Flasher : Component {
  Co Flash() { co_await Wait::Frame(); }
};

TEST(SequenceMemory, FinishedSequencesDoNotPileUpOnALongLivedOwner) {
  TestWorld w;
  auto* f = w.Create("f")->AddComponent<Flasher>();
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      f->StartSequence(f->Flash());
      w.Step();
    }
  };
  run(50);  // warm up every pool and cache
  const long before = gLive.load();
  run(2000);
  EXPECT_LT(gLive.load() - before, 100);
}

}  // namespace
