#pragma once
// The generated city defence on a floor of its own, on a fresh install: the defence prefab as
// the hub holds it (its ground, points, rings and batch entries), stand-in towers when a test
// needs rounds, and helpers that kill attackers as the towers would.
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/base/defence/EnemyMainBase.h"
#include "game/base/defence/MainSceneChestTrigger.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/base/defence/MainSceneGril.h"
#include "tests/game/base/defence/DefenceFixture.h"

namespace defence_test {

class DefenceWorldTest : public DefenceTest {
 protected:
  static constexpr const char* kPrefab = "Prefabs/MainBase/MainEnemyContainer";
  game::EnemyMainBase* waves = nullptr;

  // The hub opens at campaign level `stageLevel`; `beforeActive` sees the defence before it
  // starts (to add stand-in towers).
  game::MainEnemyContainer* OpenDefence(int stageLevel = 1, const std::function<void(engine::SceneObject&)>& beforeActive = {}) {
    run.reset();
    run = game.NewRun();
    game.store().SetInt("StageLevel", stageLevel);
    (*run)->CreateObject("NavMesh")->AddComponent<engine::NavMeshSurface>();
    engine::World::InstantiateOptions o;
    o.active = false;
    engine::SceneObject* root = (*run)->Instantiate(kPrefab, o);
    EXPECT_NE(root, nullptr);
    if (!root) return nullptr;
    if (beforeActive) beforeActive(*root);
    root->SetActive(true);
    engine::NavMesh::Build();
    defence = root->GetComponent<game::MainEnemyContainer>();
    waves = root->GetComponentInChildren<game::EnemyMainBase>(true);
    drop = root->transform().Find("DropPoint") ? &root->transform().Find("DropPoint")->object() : nullptr;
    return defence;
  }
  // A tower with rounds, for the girls.
  static void WithTower(engine::SceneObject& root, int ammo) {
    auto* t = root.world().CreateObject("Tower", &root.transform())->AddComponent<FakeTower>();
    t->ammo = ammo;
  }

  std::vector<game::MainSceneEnemy*> Alive() {
    std::vector<game::MainSceneEnemy*> out;
    for (const auto& r : waves->_aliveEnemy)
      if (game::MainSceneEnemy* e = r.Get(); e && !e->b_die) out.push_back(e);
    return out;
  }
  game::MainSceneEnemy* Boss() {
    for (game::MainSceneEnemy* e : Alive())
      if (e->b_Boss) return e;
    return nullptr;
  }
  static void Kill(game::MainSceneEnemy* e) {
    game::HitBoxData hit;
    hit.dmg = e->Hp;
    hit.damageType = game::DamageType::Bullet;
    hit.direction = {0, 0, 1};
    e->TakeDamage(hit, game::GradesType::TowerA, 1);
  }
  // Steps until the spawner has sent `n` ordinary attackers alive (or `seconds` pass).
  bool UntilAlive(int n, double seconds = 30) {
    return run->StepUntil([&] { return waves->_totalSpawnCount >= n; }, static_cast<int>(seconds * 60));
  }
  std::vector<game::MainSceneChestTrigger*> Chests() {
    return (*run)->FindObjectsOfType<game::MainSceneChestTrigger>();
  }
  int Stored(std::string_view key, int def = 0) { return game.store().GetInt(key, def); }
};

}  // namespace defence_test
