#pragma once
// What the player side asks of an enemy (EnemyBase implements it, next to ActorBase): its
// flags, and the three steps of being taken over. The player body holds enemies only
// through this interface; the defaults answer "an ordinary, live enemy" and do nothing.
//
//   enemy->PrepareControl(hero);  // invincible and controlled; builds its hidden body
//   enemy->Control();             // activates that body, which takes over (StartControl)
//   enemy->CancelControl();       // back in the scene, and it dies
#include "game/data/types/GameConstant.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class ActorBase;
class PlayerBase;

class IEnemy {
 public:
  virtual ~IEnemy() = default;

  // The enemy as an actor (its role type, levels, health, transform).
  ActorBase* AsActor();
  const ActorBase* AsActor() const;
  engine::Transform* Trans() const;

  virtual bool IsActive() const { return true; }
  virtual bool IsControlled() const { return false; }
  virtual bool IsInvincible() const { return false; }
  virtual bool IsBoss() const { return false; }
  virtual bool IsAdEnemy() const { return false; }
  virtual bool IsDead() const { return false; }
  // The hidden player body built by PrepareControl; nullptr before (or when it could not
  // be built).
  virtual engine::SceneObject* InstancePlayerGo() const { return nullptr; }

  // `player` may be none.
  virtual void PrepareControl(PlayerBase* /*player*/) {}
  virtual void Control() {}
  virtual void CancelControl() {}
  // Wakes the enemy where it stands, as its container's activation does.
  virtual void SpawnEnemyActive() {}
};

}  // namespace game
