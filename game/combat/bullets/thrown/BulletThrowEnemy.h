#pragma once
// Wraps an enemy that a boss or an enemy weapon hurls: added to the enemy's own object, it
// flies as a rigid body, hurts the player body it runs into (above 2 m/s) and lets the enemy
// wake where it lands. It runs no life timer: the enemy must leave only through its own
// container.
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/bullets/BulletBase.h"

namespace game {

class BulletThrowEnemy : public BulletBase, public engine::IPhysicsListener {
 public:
  engine::Ref<IEnemy> _enemyBase;      // the enemy carried
  engine::Ref<engine::Rigidbody> rb;   // added at launch
  float time = 0;                      // physics seconds since launch

  static constexpr float kHurtSpeed = 2;  // m/s
  static constexpr float kRestSpeed = 0.1f;   // m/s: slower counts as still
  static constexpr float kRestSeconds = 0.5f;

  // Own launch: side, mask, data (its mask entry left as handed over), damage; the throw's
  // velocity from `lookAt`.
  void InitBullet(UserType from, const engine::Vec3& lookAt, const BulletData& bulletData) override;
  void InitSub() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  // Lets the enemy go: the body and this carrier are removed, the enemy wakes.
  void ActiveEnemy();

  bool released() const { return released_; }

 protected:
  virtual engine::Vec3 ThrowVelocity(const engine::Vec3& lookAt) const { return lookAt * 30.0f + engine::Vec3(0, 5, 0); }
  bool released_ = false;
  // The body's speed as it entered this physics step: what it struck with (after the step the
  // solver has already stopped it against what it hit).
  float impactSpeed_ = 0;
  float restTime_ = 0;  // physics seconds spent still

 private:
  // The enemy's own body, when it had one: used for the throw, then given back as it was.
  bool ownBody_ = false;
  float ownDrag_ = 0, ownAngularDrag_ = 0;
  bool ownKinematic_ = false;
  bool ownGravity_ = true;
  uint32_t ownConstraints_ = 0;
  void HoldAgent();
  engine::Ref<engine::NavMeshAgent> agent_;
  bool agentWasOn_ = false;
};

}  // namespace game
