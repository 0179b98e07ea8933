#pragma once
// What an enemy container needs of the support-enemy spawner among its children (the
// spawner implements it): a support enemy brought in from a template, and clearing the
// part stops its waves.
namespace engine {
struct PrefabRef;
}  // namespace engine

namespace game {

class IEnemySpawn {
 public:
  virtual ~IEnemySpawn() = default;
  virtual void SpawnSupportEnemy(const engine::PrefabRef& /*enemyTemplate*/) {}
  virtual void ClearAllWaves() {}
};

}  // namespace game
