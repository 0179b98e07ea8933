#pragma once
// The support-enemy spawner of a level part: when only enemies the hero cannot take over are
// left, the part's enemy container hands it a template; it shows the spawn effect at its next
// point (round robin) and brings the enemy in there 1 s later, at level 1. Clearing the part
// cancels an enemy still on its way.
//
//   EnemySpawn               (its parent receives the support enemies)
//     Point1  SpawnPoint     (points on itself and its active children, hierarchy order)
//     Point2  SpawnPoint
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/enemies/IEnemySpawn.h"

#include <string_view>
#include <vector>

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class SpawnPoint;

class EnemySpawn : public engine::Component, public IEnemySpawn {
 public:
  static constexpr std::string_view kSpawnEffect = "Effect/Prefabs/Enemy_Spawn_Hit_once";
  static constexpr double kArriveDelay = 1;  // seconds of game time from the effect to the enemy

  // The spawner's parent, taken on creation (it outlives the spawner, which is its child).
  engine::Transform* mEnemyBornParent = nullptr;
  std::vector<engine::Ref<SpawnPoint>> spawnPoints;

  void Awake() override;

  // Effect now at the next point, the enemy 1 s later. Without a point nothing comes.
  void SpawnSupportEnemy(const engine::PrefabRef& enemyTemplate) override;
  // The support enemy on its way is never made.
  void ClearAllWave();
  void ClearAllWaves() override { ClearAllWave(); }

  bool HasPendingSupport() const { return pending_.IsRunning(); }

 private:
  engine::Co CoSpawnSupportEnemy(engine::PrefabRef enemyTemplate, engine::Vec3 position);

  engine::SequenceHandle pending_;
};

}  // namespace game
