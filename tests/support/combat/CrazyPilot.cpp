/*
 * Takes a Crazy run past its fights by driving the stick and the boss spawner directly. Both steps
 * advance the world themselves, so game time has moved on when they return.
 */
#include "tests/support/combat/CrazyPilot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/spawners/EnemyNewSpawner.h"
#include "game/framework/app/GameManager.h"
#include "tests/support/combat/StickDriver.h"

#include <gtest/gtest.h>

namespace testing_support {

void CrazyPilot::FirstDrag() {
  game::JoystickControl* js = game::JoystickControl::Instance();
  // A missing stick records a test failure and leaves only this method; the caller carries on.
  ASSERT_NE(js, nullptr);
  StickDriver stick(world_, *js);
  stick.Hold({0, 80});
  world_.StepSeconds(1.5);
  stick.LetGo();
  world_.Step();
}

bool CrazyPilot::KillTheCrazyBoss() {
  game::EnemyNewSpawner* last = nullptr;
  // If several spawners are marked as boss spawners, the last one found is used.
  for (game::EnemyNewSpawner* s : world_->FindObjectsOfType<game::EnemyNewSpawner>(true))
    if (s->IsBossSpawner) last = s;
  if (!last) return false;
  last->Active();
  game::EnemyBase* boss = nullptr;
  const bool out = world_.StepUntil([&] {
    for (game::EnemyBase* e : world_->FindObjectsOfType<game::EnemyBase>())
      if (e->IsCrazyStageBoss() && !e->IsDead()) boss = e;
    return boss && boss->object().activeInHierarchy();
  }, 60 * 10);
  if (!out) return false;
  world_.StepSeconds(1.2);
  // Dead is called directly with an empty hit, so the boss's health plays no part.
  boss->Dead(game::HitBoxData{});
  if (!world_.StepUntil([] { return game::GameManager::mGameState() == game::GameState::Success; }, 60 * 5)) return false;
  world_.StepSeconds(0.2);
  return true;
}

}  // namespace testing_support
