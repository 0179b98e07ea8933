#pragma once
// The generated city defence with its four towers, on a quiet field: no waves and no girls
// unless a test wants them, upgrade levels and stocks stored before the hub opens, and
// attackers placed by hand and held still.
#include "engine/core/Transform.h"
#include "game/base/defence/RunGirlMainBase.h"
#include "game/base/defence/towers/BulletTower.h"
#include "game/base/defence/towers/MainEnemyPool.h"
#include "game/base/defence/towers/MainSceneTower.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "game/base/defence/towers/MainSceneTowerFire.h"
#include "tests/game/base/defence/DefenceWorld.h"

#include <map>

namespace defence_test {

class TowerWorldTest : public DefenceWorldTest {
 protected:
  using Tower = game::MainSceneTowerContainer;

  // The hub at campaign level `stageLevel`, tower levels and stocks stored first (by type name).
  game::MainEnemyContainer* OpenTowers(int stageLevel, const std::map<std::string, int>& levels = {},
                                       const std::map<std::string, int>& stocks = {}, bool quiet = true) {
    for (const auto& [type, level] : levels) game.store().SetInt("AmmoUpGrade" + type, level);
    for (const auto& [type, n] : stocks) game.store().SetInt("TowerAmmo" + type, n);
    game::MainEnemyContainer* d = OpenDefence(stageLevel);
    if (d && quiet) {
      waves->InActive();
      if (auto* girls = (*run)->FindObjectOfType<game::RunGirlMainBase>()) girls->InActive();
    }
    return d;
  }
  Tower* TowerOf(game::GradesType type) {
    for (Tower* t : (*run)->FindObjectsOfType<Tower>(true))
      if (t->en_GradesType == type) return t;
    return nullptr;
  }
  static game::MainSceneTowerFire* Gun(Tower* t) {
    return t && t->mainSceneTower ? t->mainSceneTower->GetComponentInChildren<game::MainSceneTowerFire>(true) : nullptr;
  }
  // An attacker standing still at `at` (its feet), listed with the defence.
  game::MainSceneEnemy* Attacker(const engine::Vec3& at, int hp = 1000) {
    engine::SceneObject* root = (*run)->Instantiate("Prefabs/MainBase/Enemy/MainEnemy_Zombie", at, engine::math::Identity());
    EXPECT_NE(root, nullptr);
    game::MainSceneEnemy* e = root ? root->GetComponentInChildren<game::MainSceneEnemy>(true) : nullptr;
    if (!e) return nullptr;
    e->SetHp(hp, 1);
    if (e->NavMesh) e->NavMesh->SetEnabled(false);
    defence->AddEnemy(e);
    return e;
  }
  // Pooled bullets in flight (active, still hitting).
  int Flying() {
    int n = 0;
    for (game::BulletTower* b : (*run)->FindObjectsOfType<game::BulletTower>()) n += b->b_CanHit && b->startSpeed > 0;
    return n;
  }
};

}  // namespace defence_test
