#pragma once
// A Race run as a player enters it: a fresh install (GameHarness) with the saved
// "RaceStageLevel", the scene "Race" loaded from content and its track built before the first
// frame. TakeCar() walks the hero forward with the stick into the offered car's trigger and
// steps until the car is steered.
//
//   RaceRun r(3);                 // race level 3
//   ASSERT_TRUE(r.TakeCar());
//   r.car()->f_NowSpeed;  r.manager()->StageScore;
#include "engine/core/Math.h"
#include "game/stages/modes/race/RacePlayer.h"
#include "game/stages/modes/race/RaceStageGenerator.h"
#include "game/stages/modes/race/RaceStageManager.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <memory>
#include <string>

namespace game {
class PlayerContainer;
class PlayerBase;
class RacingPanel;
class LevelPart;
}  // namespace game

namespace testing_support {

class RaceRun {
 public:
  // `level` <= 0 leaves "RaceStageLevel" unset; `beforeLoad` runs in the new world before the
  // scene loads (tables of a test's own).
  explicit RaceRun(int level = 1, TestWorldOptions options = {}, const std::function<void()>& beforeLoad = {});

  GameHarness game;
  std::unique_ptr<TestWorld> run;

  TestWorld& world() { return *run; }
  game::RaceStageManager* manager() const { return game::RaceStageManager::Instance(); }
  game::RaceStageGenerator* generator() const { return game::RaceStageGenerator::Instance(); }
  game::PlayerContainer* players() const;
  game::PlayerBase* hero() const;
  // The steered race car, or none.
  game::RacePlayer* car() const;
  game::RacingPanel* panel() const;
  // The track's part named so ("Start", "Battle", "Race_1", ..., "Finish").
  game::LevelPart* Part(const std::string& name) const;

  // Walks the hero into the car's trigger and steps until the car is steered; false after 20 s.
  bool TakeCar();
  // Steps until the car has passed world z `z`; false after `maxSeconds`.
  bool DriveTo(float z, double maxSeconds = 60);
};

}  // namespace testing_support
