#pragma once
// A headless stage for companion and skill tests: a fresh install (GameHarness) with the farm
// at a chosen top level (so the slot skill gives the slot count), a scene on a walkable
// 80 x 80 plane with the event bus, the player container and a body stand-in it steers, the
// shipped companion container prefab (formation and slot bar), and enemy stand-ins (hit
// dummies with a 1 x 2 x 1 box) answered by the fake enemy container.
//
//   CompanionWorld w({.topLevel = 7});   // three slots
//   w.StepSeconds(1);                    // companions loaded and walking
//   HitDummy* e = w.AddEnemy({0, 0, 6});
//   w.Play();
//   w.sons->AddWeaponFollower(game::LootObject::BaseBall, 1);
#include "engine/core/Math.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/app/GameState.h"
#include "tests/support/combat/CombatFakes.h"
#include "tests/support/GameHarness.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {
class PlayerContainer;
class SonSlime;
class SonSlimeContainer;
}  // namespace game

namespace testing_support {

struct CompanionWorldOptions {
  std::string scene = "GameSceneReal";
  game::GameType mode = game::GameType::MainStage;
  int topLevel = 7;  // the shipped slime levels open a slot at 1, 4, 7, 10 and 14
  std::vector<std::pair<std::string, int>> stored;  // preferences the fresh install holds
  bool withContainer = true;
  bool withEnemyContainer = true;
  double frameSeconds = 1.0 / 60.0;
};

class CompanionWorld {
 public:
  explicit CompanionWorld(CompanionWorldOptions options = {});
  ~CompanionWorld();

  TestWorld& tw() { return *run_; }
  engine::World& world() { return run_->world(); }
  void Step(int frames = 1) { run_->Step(frames); }
  void StepSeconds(double s) { run_->StepSeconds(s); }
  void StepFrame(double s) { run_->StepFrame(s); }

  HitDummy* AddEnemy(const engine::Vec3& position);
  void SetState(game::GameState state);
  void Play() { SetState(game::GameState::Playing); }
  // The companions in slot order.
  std::vector<game::SonSlime*> Companions() const;
  game::SonSlime* Companion(int slot) const;

  GameHarness harness;
  game::PlayerContainer* player = nullptr;
  engine::SceneObject* body = nullptr;  // the steered body stand-in
  FakeEnemyContainer* enemies = nullptr;
  game::SonSlimeContainer* sons = nullptr;

 private:
  std::unique_ptr<TestWorld> run_;
};

}  // namespace testing_support
