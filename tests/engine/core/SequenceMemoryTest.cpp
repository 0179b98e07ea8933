#include "engine/core/BlockPool.h"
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
std::atomic<long> gMade{0};
}
void* operator new(std::size_t n) {
  if (void* p = std::malloc(n ? n : 1)) {
    ++gLive;
    ++gMade;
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
  Co Inner(int frames) {
    for (int i = 0; i < frames; ++i) co_await Wait::Frame();
  }
  Co Shot(int frames) {
    co_await Inner(frames);
    co_await Wait::EndOfFrame();
  }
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

// A hit flash or a shot every frame, on an owner that keeps its handle: once the first few
// have run, the frames, states and lists of later ones are the earlier ones' (AddressSanitizer
// builds take every block from the heap instead).
TEST(SequenceMemory, SequencesStartedEveryFrameReuseTheBlocksOfFinishedOnes) {
  if (!BlockPool::Enabled()) GTEST_SKIP() << "block pool off in this build";
  TestWorld w;
  auto* f = w.Create("f")->AddComponent<Flasher>();
  SequenceHandle last;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      last = f->StartSequence(f->Shot(1 + i % 3));
      w.Step();
    }
  };
  run(50);
  const long before = gMade.load();
  run(500);
  EXPECT_EQ(gMade.load() - before, 0);
  f->SetEnabled(false);  // stopping them all keeps the owner's list for the next ones
  f->SetEnabled(true);
  const long after = gMade.load();
  run(50);
  EXPECT_EQ(gMade.load() - after, 0);
}

TEST(SequenceMemory, AFreedBlockServesTheNextRequestOfItsSize) {
  if (!BlockPool::Enabled()) GTEST_SKIP() << "block pool off in this build";
  void* a = BlockPool::Allocate(100);
  BlockPool::Free(a, 100);
  void* b = BlockPool::Allocate(120);  // same size class
  EXPECT_EQ(a, b);
  void* c = BlockPool::Allocate(100);
  EXPECT_NE(c, b);
  BlockPool::Free(b, 120);
  BlockPool::Free(c, 100);
  void* big = BlockPool::Allocate(1 << 16);  // beyond the pool: the heap's
  BlockPool::Free(big, 1 << 16);
}

}  // namespace
