#pragma once
// Spawners on EnemyStage's level part, built as a level lays them out, with two small
// in-memory templates: "Test/Spawn/One" (one enemy of 1 hp under its EnemyRoot) and
// "Test/Spawn/Three" (three under one root). Frames are 1/64 s, so times add up exactly.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/spawners/EnemyNewSpawner.h"
#include "game/enemies/spawners/EnemySpawn.h"
#include "game/enemies/spawners/NewSpawnPoint.h"
#include "game/enemies/spawners/SpawnPoint.h"
#include "tests/support/combat/EnemyStage.h"

#include <functional>
#include <string>
#include <vector>

namespace spawner_test {

inline constexpr const char* kOne = "Test/Spawn/One";
inline constexpr const char* kThree = "Test/Spawn/Three";
inline constexpr int kFramesPerSecond = 64;

inline testing_support::EnemyStage::Options StageOptions(testing_support::EnemyStage::Options o = {}) {
  o.frameSeconds = 1.0 / kFramesPerSecond;
  return o;
}

class SpawnerRig {
 public:
  explicit SpawnerRig(testing_support::EnemyStage::Options o = {}) : stage(StageOptions(o)) { AddTemplates(); }

  using SetUp = std::function<void(game::EnemyNewSpawner&)>;
  // A spawner under `parent` (default: the container) with a point at each position; with
  // `withNodes` false it has neither "SpawnPoints" nor "Child". Build the children of a
  // spawner before it wakes (`wake` false, then Wake): it collects them on creation.
  game::EnemyNewSpawner* AddSpawner(const std::vector<engine::Vec3>& points, const SetUp& setUp = {},
                                    engine::Transform* parent = nullptr, bool withNodes = true, bool wake = true) {
    engine::World& w = stage.engineWorld();
    engine::SceneObject* go = w.CreateObjectInactive("Spawner", parent ? parent : &stage.container->transform());
    if (withNodes) {
      engine::SceneObject* node = w.CreateObject("SpawnPoints", &go->transform());
      for (size_t i = 0; i < points.size(); ++i) {
        engine::SceneObject* p = w.CreateObject("Point" + std::to_string(i), &node->transform());
        p->transform().SetPosition(points[i]);
        p->AddComponent<game::NewSpawnPoint>();
      }
      w.CreateObject("Child", &go->transform());
    }
    auto* s = go->AddComponent<game::EnemyNewSpawner>();
    s->enemyData = {game::EnemyData{{kOne}, 2}};
    if (setUp) setUp(*s);
    if (wake) go->SetActive(true);
    return s;
  }
  static void Wake(game::EnemyNewSpawner& s) { s.object().SetActive(true); }
  // A spawner under `parent`'s "Child" node.
  game::EnemyNewSpawner* AddChild(game::EnemyNewSpawner& parent, const std::vector<engine::Vec3>& points,
                                  const SetUp& setUp = {}) {
    return AddSpawner(points, setUp, &parent.object().FindChild("Child")->transform());
  }
  // A support spawner under the container with a SpawnPoint of that radius at each position.
  game::EnemySpawn* AddSupportSpawner(const std::vector<engine::Vec3>& points, float radius = 0) {
    engine::World& w = stage.engineWorld();
    engine::SceneObject* go = w.CreateObjectInactive("EnemySpawn", &stage.container->transform());
    for (size_t i = 0; i < points.size(); ++i) {
      engine::SceneObject* p = w.CreateObject("Point" + std::to_string(i), &go->transform());
      p->transform().SetPosition(points[i]);
      p->AddComponent<game::SpawnPoint>()->radius = radius;
    }
    auto* s = go->AddComponent<game::EnemySpawn>();
    go->SetActive(true);
    return s;
  }

  // The spawned enemies, in registration order (switched-off ones included).
  std::vector<game::EnemyBase*> Enemies() const {
    std::vector<game::EnemyBase*> out;
    for (const auto& r : stage.container->aliveEnemyList)
      if (r) out.push_back(r.Get());
    return out;
  }
  void Step(int frames = 1) { stage.world().Step(frames); }
  void StepSeconds(double s) { Step(static_cast<int>(s * kFramesPerSecond + 0.5)); }
  static void Kill(game::EnemyBase* e) { e->TakeDamage(testing_support::EnemyStage::Hit(100)); }

  testing_support::EnemyStage stage;

 private:
  static std::string Body(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "layer": "Enemy", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [
      {"type": "PropHolder", "PropList": [
        {"propType": "Hp", "baseValue": 1, "addValue": 0, "maxLevel": 999, "IsNormalSumFormula": true},
        {"propType": "MoveSpeed", "baseValue": 2, "addValue": 0, "maxLevel": 999, "IsNormalSumFormula": true},
        {"propType": "SearchRange", "baseValue": 5, "addValue": 0, "maxLevel": 999, "IsNormalSumFormula": true},
        {"propType": "AttackRange", "baseValue": 2, "addValue": 0, "maxLevel": 999, "IsNormalSumFormula": true}]},
      {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1]},
      {"type": "EnemyBase", "roleType": "Soldier"}]})";
  }
  void AddTemplates() {
    engine::Resources& r = stage.engineWorld().resources();
    r.AddText(kOne, R"({"name": "One", "components": [{"type": "EnemyRoot"}], "children": [)" + Body("Body", 0) + "]}");
    r.AddText(kThree, R"({"name": "Three", "components": [{"type": "EnemyRoot"}], "children": [)" + Body("A", -1) + "," +
                          Body("B", 0) + "," + Body("C", 1) + "]}");
  }
};

}  // namespace spawner_test
