#include "game/combat/bullets/thrown/BulletThrowEnemy.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IHealth.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletThrowEnemy>("BulletThrowEnemy");
}

void BulletThrowEnemy::InitBullet(UserType from, const engine::Vec3& lookAt, const BulletData& bulletData) {
  SetUserType(from);
  SetActiveLayerMask(from == UserType::Enemy ? mFromEnemyLayerMask.value : mFromPlayerLayerMask.value);
  mBulletData = bulletData;
  damage = bulletData.damage;
  // A life timer would destroy the enemy without it leaving its container.
  maxLifeTime = 0;
  startVelocity = ThrowVelocity(lookAt);
  InitSub();
}

void BulletThrowEnemy::InitSub() {
  _enemyBase = GetComponentInChildren<IEnemy>(true);
  agent_ = GetComponent<engine::NavMeshAgent>();
  HoldAgent();
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  ownBody_ = body != nullptr;
  if (ownBody_) {
    ownDrag_ = body->drag();
    ownAngularDrag_ = body->angularDrag();
    ownKinematic_ = body->isKinematic();
    ownGravity_ = body->useGravity();
    body->SetIsKinematic(false);
    ownConstraints_ = body->constraints();
    // An enemy's own body floats (its agent carries it); a thrown one must fall, and land on
    // its feet to walk on from there.
    body->SetUseGravity(true);
    body->SetConstraints(engine::kFreezeRotationX | engine::kFreezeRotationZ);
  } else {
    body = object().AddComponent<engine::Rigidbody>();
  }
  body->SetDrag(0.8f);
  body->SetAngularDrag(0.1f);
  body->AddForce(startVelocity, engine::ForceMode::VelocityChange);
  rb = body;
}

// The enemy's agent would hold the body on the mesh while it flies, and the enemy's own states
// switch it on as they start: it stays off until the body lands.
void BulletThrowEnemy::HoldAgent() {
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent || !agent->enabled()) return;
  agentWasOn_ = true;
  agent->SetEnabled(false);
}

void BulletThrowEnemy::FixedUpdate() {
  if (released_) return;
  HoldAgent();
  time += world().time().deltaTime();
  engine::Rigidbody* body = rb.Get();
  if (body) impactSpeed_ = body->speed();
  // At rest: asleep, or as good as still for half a second (a body the physics keeps awake,
  // such as one that landed on its agent's mesh, would otherwise never wake as an enemy).
  restTime_ = body && body->speed() < kRestSpeed ? restTime_ + world().time().deltaTime() : 0;
  if (body && (body->IsSleeping() || restTime_ >= kRestSeconds) && time > 1) ActiveEnemy();
}

void BulletThrowEnemy::OnCollisionEnter(const engine::Collision& collision) {
  if (released_) return;
  engine::SceneObject& other = collision.gameObject();
  if (other.layer() != GameConstant::LayerMask_Player()) return;
  IHealth* target = IHealth::Find(other);
  if (target) {
    if (AlreadyHit(*target)) return;
    RememberHit(*target);
  }
  const float speed = impactSpeed_;
  if (speed > kHurtSpeed) {
    engine::Log::Info("velocity:{}", speed);
    if (target) {
      HitBoxData hit;
      hit.dmg = mBulletData.damage;
      hit.hitPoint = collision.contact.point;
      hit.direction = collision.contact.normal;
      hit.hitBackDistance = mBulletData.knockBack;
      hit.damageType = DamageType::Bullet;
      target->TakeDamage(hit);
    }
  }
  ActiveEnemy();
}

void BulletThrowEnemy::ActiveEnemy() {
  if (released_) return;
  released_ = true;
  engine::Rigidbody* body = rb.Get();
  if (body) body->SetIsKinematic(true);
  if (engine::NavMeshAgent* agent = agent_.Get(); agent && agentWasOn_) agent->SetEnabled(true);
  if (IEnemy* enemy = _enemyBase.Get()) enemy->SpawnEnemyActive();
  if (body && ownBody_) {
    body->SetDrag(ownDrag_);
    body->SetAngularDrag(ownAngularDrag_);
    body->SetIsKinematic(ownKinematic_);
    body->SetUseGravity(ownGravity_);
    body->SetConstraints(ownConstraints_);
  } else if (body) {
    world().Destroy(body);
  }
  world().Destroy(this);
}

}  // namespace game
