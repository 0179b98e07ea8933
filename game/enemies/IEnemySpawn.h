#pragma once
// What an enemy container needs of the support-enemy spawner among its children (the
// spawner implements it): clearing the part stops its waves.
namespace game {

class IEnemySpawn {
 public:
  virtual ~IEnemySpawn() = default;
  virtual void ClearAllWaves() {}
};

}  // namespace game
