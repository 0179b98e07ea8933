/*
 * Drives coroutine sequences through a stepped TestWorld and checks when they resume, what stops
 * them and how nested ones hand control back. The tests put a Seq component on an object, start
 * one of its coroutines with StartSequence, advance the clock with Step or StepSeconds and read
 * what the body left in a counter, in log or in levels. Counters are locals passed by pointer, so
 * they must outlive every step that can resume the body.
 */
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Seq : Component {
  std::vector<std::string> log;
  // Loops without an end, so a handle that was running and later is not shows that something
  // stopped the sequence, not that it finished.
  Co Body(int* counter) {
    log.push_back("begin");
    for (;;) {
      co_await Wait::Seconds(0.5);
      ++*counter;
    }
  }
  Co Child() {
    log.push_back("child begin");
    co_await Wait::Frame();
    log.push_back("child end");
  }
  Co Parent() {
    log.push_back("parent begin");
    co_await Child();
    log.push_back("parent end");
  }
  Co Real(int* counter) {
    co_await Wait::RealSeconds(1.0);
    ++*counter;
  }
  // Deeper than a sequence's own room for nested frames; `mine` lives across the waits.
  Co Level(int depth, int tag) {
    const int mine = tag * 10 + depth;
    // The level below is awaited before this level's own frame wait, so the deepest one finishes
    // first and one level ends per frame: Level(6, 1) pushes 10 after the first frame and 16 after
    // the seventh.
    if (depth > 0) co_await Level(depth - 1, tag);
    co_await Wait::Frame();
    levels.push_back(mine);
  }
  std::vector<int> levels;
  Co FixedSteps(int* counter) {
    for (;;) {
      co_await Wait::FixedStep();
      ++*counter;
    }
  }
};

TEST(Sequences, BodyRunsSynchronouslyToItsFirstWait) {
  TestWorld w;
  auto* s = w.Create("S")->AddComponent<Seq>();
  int n = 0;
  s->StartSequence(s->Body(&n));
  EXPECT_EQ(s->log, std::vector<std::string>{"begin"});
  w.StepSeconds(1.0);
  EXPECT_EQ(n, 2);
}

TEST(Sequences, NestedSequenceRunsToTheEndBeforeTheParentGoesOn) {
  TestWorld w;
  auto* s = w.Create("S")->AddComponent<Seq>();
  s->StartSequence(s->Parent());
  EXPECT_EQ(s->log, (std::vector<std::string>{"parent begin", "child begin"}));
  w.Step();
  // One step is enough for both ends: the parent goes on in the same frame in which the child
  // finishes.
  EXPECT_EQ(s->log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST(Sequences, StopWithOwnerDisableDestroyAndHandle) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&, Seq*, SequenceHandle&)> stop;
  };
  const Case cases[] = {
      {"handle", [](TestWorld&, Seq*, SequenceHandle& h) { h.Stop(); }},
      {"component disabled", [](TestWorld&, Seq* s, SequenceHandle&) { s->SetEnabled(false); }},
      {"object deactivated", [](TestWorld&, Seq* s, SequenceHandle&) { s->object().SetActive(false); }},
      {"parent deactivated", [](TestWorld&, Seq* s, SequenceHandle&) { s->transform().parent()->object().SetActive(false); }},
      {"object destroyed", [](TestWorld& w, Seq* s, SequenceHandle&) { w->Destroy(&s->object()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    auto* parent = w.Create("P");
    auto* s = w.Create("S", &parent->transform())->AddComponent<Seq>();
    int n = 0;
    SequenceHandle h = s->StartSequence(s->Body(&n));
    // 0.6 s lies past the tick at 0.5 s and short of the one at 1.0 s. A body left running would
    // have counted 5 by 2.6 s, so n staying at 1 proves the stop.
    w.StepSeconds(0.6);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(h.IsRunning());
    c.stop(w, s, h);
    w.StepSeconds(2.0);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(h.IsRunning());
  }
}

TEST(Sequences, ScaledWaitStandsStillWhenPausedRealWaitDoesNot) {
  TestWorld w;
  auto* s = w.Create("S")->AddComponent<Seq>();
  int scaled = 0, real = 0;
  s->StartSequence(s->Body(&scaled));
  s->StartSequence(s->Real(&real));
  // At scale 0 the two seconds pass in real time only, so Body's 0.5 s wait stays pending while
  // Real's 1 s wait ends.
  w->time().SetTimeScale(0);
  w.StepSeconds(2.0);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
}

TEST(Sequences, FixedStepWaitsResumeOncePerStep) {
  TestWorld w;
  auto* s = w.Create("S")->AddComponent<Seq>();
  int n = 0;
  s->StartSequence(s->FixedSteps(&n));
  w.StepSeconds(1.0);
  EXPECT_EQ(n, 50);
}

TEST(Sequences, StartingOnAnInactiveComponentIsRefused) {
  TestWorld w;
  auto* o = w->CreateObjectInactive("S");
  auto* s = o->AddComponent<Seq>();
  int n = 0;
  SequenceHandle h = s->StartSequence(s->Body(&n));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(w.log().ContainsError("cannot start a sequence"));
}

// Finished sequences hand their frames and states on to new ones: a new one runs with its own
// values, and an old handle neither reports it running nor stops it.
TEST(Sequences, ANewSequenceInRecycledFramesRunsAsAFreshOne) {
  TestWorld w;
  auto* s = w.Create("S")->AddComponent<Seq>();
  SequenceHandle first = s->StartSequence(s->Level(6, 1));
  w.Step(7);
  EXPECT_EQ(s->levels, (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
  EXPECT_FALSE(first.IsRunning());

  // Stopped deep inside its nesting: every frame goes, the next one starts clean.
  s->levels.clear();
  SequenceHandle stopped = s->StartSequence(s->Level(6, 2));
  // Two frames finish depths 0 and 1 and leave depths 2 to 6 suspended when the stop comes.
  w.Step(2);
  stopped.Stop();
  EXPECT_EQ(s->levels, (std::vector<int>{20, 21}));

  s->levels.clear();
  SequenceHandle third = s->StartSequence(s->Level(6, 3));
  EXPECT_FALSE(third == first);
  EXPECT_FALSE(third == stopped);
  first.Stop();
  stopped.Stop();
  EXPECT_TRUE(third.IsRunning());
  EXPECT_FALSE(first.IsRunning());
  w.Step(7);
  EXPECT_EQ(s->levels, (std::vector<int>{30, 31, 32, 33, 34, 35, 36}));
  EXPECT_FALSE(third.IsRunning());
}

}  // namespace
