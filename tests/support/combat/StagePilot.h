#pragma once
// Plays a main stage headless with the on-screen stick, steering by what it reads of the
// scene, as a player would: forward into each part, swallows the nearest enemy and leaves the
// body at once while the part's quota is still open (each swallow is a kill), keeps a body to
// fight the boss, then takes the key, opens the reward and walks into the exit door. Before a
// boss it keeps out of its fists and from under its leaps: a shooting body fires from a
// distance, anything else takes on only the enemies away from the boss.
//
//   StagePilot pilot(*run);                          // "MainStage" loaded
//   ASSERT_TRUE(pilot.PlayUntil([] { return game::GameManager::mGameState() == Success; }, 240));
//   pilot.log;                                       // what it went for, for failure messages
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <memory>
#include <string>

namespace game {
class EnemyBase;
}
namespace engine {
class Transform;
}

namespace testing_support {

class StickDriver;

class StagePilot {
 public:
  explicit StagePilot(TestWorld& world);
  ~StagePilot();

  // One decision and the frames it takes (one, or a few for a button).
  void Step();
  // Steps until `done` holds or `maxSeconds` of game time passed; true when done.
  bool PlayUntil(const std::function<bool()>& done, double maxSeconds);

  // Where things stand (for failure messages): the body, the current part and its container.
  std::string Describe() const;

  std::string log;   // the goals it took, in order, each once
  std::string goal;  // the current one

 private:
  engine::Vec3 ChooseGoal(bool& fight, bool& hold);
  engine::Vec3 Kite(const game::EnemyBase& boss, const engine::Transform& body, float keep, bool& hold);
  void SteerTo(const engine::Vec3& from, const engine::Vec3& to);
  void LetGo();
  void SetGoal(const std::string& g);

  TestWorld& world_;
  std::unique_ptr<StickDriver> stick_;
  const void* stickFor_ = nullptr;  // the stick it was made for
  bool holding_ = false;
  double waitUntil_ = 0;  // game time: a swallow or a quit under way
};

}  // namespace testing_support
