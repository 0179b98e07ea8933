#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

struct FixedCounter : Component {
  int steps = 0;
  double seenDelta = 0;
  void FixedUpdate() override {
    ++steps;
    seenDelta = world().time().deltaTime();
  }
};

TEST(Time, FixedStepsPerRealSecond) {
  struct Case {
    float timeScale;
    float fixedStep;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0f, 0.02f, 50},
      {0.2f, 0.02f * 0.2f, 50},  // slow motion keeps the step rate: the step shrinks with the scale
      {0.0f, 0.0f, 0},
      {0.0f, 0.02f, 0},          // paused: no step even with a step length
      {1.0f, 0.0f, 0},
      {2.0f, 0.02f, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " step " << c.fixedStep);
    TestWorld w;
    w->time().SetTimeScale(c.timeScale);
    w->time().SetFixedDeltaTime(c.fixedStep);
    auto* f = w.Create("F")->AddComponent<FixedCounter>();
    w.StepSeconds(1.0);
    EXPECT_EQ(f->steps, c.expectedSteps);
    if (c.expectedSteps) {
      EXPECT_FLOAT_EQ(static_cast<float>(f->seenDelta), c.fixedStep);
    }
  }
}

TEST(Time, ClocksAndCap) {
  TestWorld w;
  w->time().SetTimeScale(0.5f);
  w.StepFrame(0.1);
  EXPECT_EQ(w->time().frameCount(), 1u);
  EXPECT_NEAR(w->time().deltaTime(), 0.05, 1e-6);
  EXPECT_NEAR(w->time().unscaledDeltaTime(), 0.1, 1e-6);
  EXPECT_NEAR(w->time().time(), 0.05, 1e-9);
  EXPECT_NEAR(w->time().realtimeSinceStartup(), 0.1, 1e-9);
  // A long frame runs at most the capped number of fixed steps.
  w->time().SetTimeScale(1);
  auto* f = w.Create("F")->AddComponent<FixedCounter>();
  w->time().SetMaxFixedStepsPerFrame(5);
  w.StepFrame(2.5);
  EXPECT_EQ(f->steps, 5);
  EXPECT_NEAR(w->time().unscaledDeltaTime(), 2.5, 1e-9);  // the frame time itself is not capped
}

}  // namespace
