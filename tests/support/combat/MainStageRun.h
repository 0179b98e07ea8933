#pragma once
// The main stage as a player enters it: a fresh install (GameHarness) with the saved
// "StageLevel", the scene "MainStage" loaded from content and its stage built on the first
// frame. Land() steps until the rocket has set the hero down and the stick takes drags.
//
//   MainStageRun s(3);            // stage 3
//   s.Land();
//   s.PlaceHero({0, 0, 25});
//   game::LevelPart* p = s.Part("Battle_S_1");
#include "engine/core/Math.h"
#include "game/stages/MainStageManager.h"
#include "game/stages/parts/LevelPart.h"
#include "tests/support/GameHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace game {
class PlayerBase;
class PlayerContainer;
}  // namespace game

namespace testing_support {

class MainStageRun {
 public:
  // `level` <= 0 leaves "StageLevel" unset.
  explicit MainStageRun(int level = 1, TestWorldOptions options = {});

  GameHarness game;
  std::unique_ptr<TestWorld> run;

  TestWorld& world() { return *run; }
  game::MainStageManager* manager() const { return game::MainStageManager::Instance(); }
  game::PlayerContainer* players() const;
  game::PlayerBase* hero() const;
  // The part of the built stage named so ("Start", "Battle_S_1", "Boss", ...).
  game::LevelPart* Part(const std::string& name) const;
  std::vector<game::LevelPart*> Parts() const;

  // Steps until the stick takes drags (the landing is over); false after 10 s.
  bool Land();
  // Puts the steered body at `position` (transform and rigid body).
  void PlaceHero(const engine::Vec3& position);
};

}  // namespace testing_support
