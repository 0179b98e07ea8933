#pragma once
// Walks the hero across the hub with the on-screen stick, as a finger would: presses at the
// stick's rest place and drags towards the goal each frame, lifting the finger on arrival.
// Waits (without touching) while the hub holds the player (the hero's return, an overview).
//
//   HubWalker walk(*run);
//   ASSERT_TRUE(walk.To(run->Find("RocketGate/Ring")->transform().position(), 0.4f, 20));
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

#include <memory>

namespace testing_support {

class StickDriver;

class HubWalker {
 public:
  explicit HubWalker(TestWorld& world);
  ~HubWalker();

  // Steers until the steered body is within `within` metres of `goal` (on the ground plane),
  // then lets go; false when `maxSeconds` of game time pass first.
  bool To(const engine::Vec3& goal, float within, double maxSeconds);
  // Steps (at least one frame) until the stick takes drags again; false after `maxSeconds`.
  bool UntilControl(double maxSeconds);

 private:
  void LetGo();
  TestWorld& world_;
  std::unique_ptr<StickDriver> stick_;
  const void* stickFor_ = nullptr;
  bool holding_ = false;
};

}  // namespace testing_support
