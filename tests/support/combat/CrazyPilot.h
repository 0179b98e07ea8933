#pragma once
// Plays the parts of a Crazy run a scenario does not fight out: the first stick drag that
// starts the arena, and the Crazy boss let out and killed at once (a stand-in for beating
// it), after which the victory follows on real time.
//
//   CrazyPilot pilot(*run);
//   pilot.FirstDrag();
//   ASSERT_TRUE(pilot.KillTheCrazyBoss());
#include "tests/support/TestWorld.h"

namespace testing_support {

class CrazyPilot {
 public:
  explicit CrazyPilot(TestWorld& world) : world_(world) {}

  // Drags forward for 1.5 s from the stick's rest (into the arena's wave trigger), lets go.
  void FirstDrag();
  // The arena's boss spawner let out at once, its Crazy boss killed; true once the game
  // state is Success.
  bool KillTheCrazyBoss();

 private:
  TestWorld& world_;
};

}  // namespace testing_support
