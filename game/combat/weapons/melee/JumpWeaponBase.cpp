/*
 * Adds an area explosion to the melee swing: the relay's jump event calls JumpAttack, which
 * searches a sphere around the weapon and sorts what it finds by layer. Actors take damage and
 * knock-back, while breakable buildings and shatter parts are told the centre and a direction. The
 * jump listener is bound and released in the same InitEvent and DestroyEvent pair the base uses,
 * and the search writes into the member buffer result_colliders.
 */
#include "game/combat/weapons/melee/JumpWeaponBase.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/bullets/IBuilding.h"
#include "game/combat/bullets/IShatterPart.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<JumpWeaponBase>("JumpWeaponBase");
}

void JumpWeaponBase::InitEvent() {
  MeleeWeaponBase::InitEvent();
  if (MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get())
    relay->mJumpAttackEventCalled += {this, &JumpWeaponBase::JumpAttack};
}

// Takes off only this weapon's jump listener, while the base call before it clears the four swing
// chains whole.
void JumpWeaponBase::DestroyEvent() {
  MeleeWeaponBase::DestroyEvent();
  if (MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get())
    relay->mJumpAttackEventCalled -= {this, &JumpWeaponBase::JumpAttack};
}

void JumpWeaponBase::JumpAttack() { Explosion(transform().position(), engine::math::Identity()); }

void JumpWeaponBase::Explosion(const engine::Vec3& position, const engine::Quat& /*rotation*/) {
  if (!mJumpExplosionEffect.empty()) {
    const engine::Vec3 me = transform().position();
    // Places the effect only: without ExplosionParent it sits on the plane y = 0 at the weapon's x
    // and z, and the damage sphere stays at `position` in either case.
    const engine::Vec3 at = ExplosionParent ? ExplosionParent->position() : engine::Vec3(me.x, 0, me.z);
    if (engine::SceneObject* fx = world().Instantiate(mJumpExplosionEffect.path, at, engine::math::Identity()))
      fx->transform().SetLocalScale(fx->transform().localScale() * ExplosionRadius);
  }
  if (engine::ImpulseSource* shake = _impulseSource.Get()) shake->GenerateImpulse();

  const uint32_t mask = (UserType == game::UserType::Enemy ? mFromEnemyLayerMask : mFromPlayerLayerMask).value;
  const int n = engine::Physics::OverlapSphereNonAlloc(position, ExplosionRadius, result_colliders.data(), kMaxColliders, mask);
  const int playerLayer = GameConstant::LayerMask_Player(), enemyLayer = GameConstant::LayerMask_Enemy();
  engine::Transform* from = AnimatorTrans();
  engine::Ref<JumpWeaponBase> self(this);
  for (int i = 0; i < n && self; ++i) {
    engine::Collider* c = result_colliders[static_cast<size_t>(i)];
    result_colliders[static_cast<size_t>(i)] = nullptr;
    if (!c || c->destroyed()) continue;  // an earlier hit of this explosion took it away
    engine::SceneObject& o = c->object();
    const int layer = o.layer();
    // Points from the struck object to the centre: centre (0, 0, 0) and object (3, 0, 0) give (-1,
    // 0, 0). Buildings and parts receive this; actors get the level direction worked out below.
    const engine::Vec3 toPosition = engine::math::Normalized(position - o.transform().position());
    // Either layer is accepted, since the mask chosen above already decides what was searched.
    if (layer == playerLayer || layer == enemyLayer) {
      IHealth* health = IHealth::Find(*c);
      if (!health) continue;
      // Measured from the animated object when there is one, not from the centre, and without
      // height so the hit direction stays level: an offset of (3, 2, 4) becomes (0.6, 0, 0.8).
      engine::Vec3 flat = o.transform().position() - (from ? from->position() : position);
      flat.y = 0;
      HitBoxData hit;
      hit.dmg = ExplosionDamage;
      hit.hitPoint = position;
      hit.direction = engine::math::Normalized(flat);
      hit.hitBackDistance = HitBack();
      hit.damageType = DamageType::Explosion;
      hit.screenShake = Shake();
      health->TakeDamage(hit);
    } else if (layer == GameConstant::LayerMask_Breakable) {
      engine::Log::Info("Hit breakable");
      if (IBuilding* b = o.GetComponentInParent<IBuilding>(true))
        b->ChangeToPartBuildingWithRayCast(position, ExplosionRadius, toPosition, 20, engine::Vec3(20, 20, 20));
    } else if (layer == GameConstant::LayerMask_Shatter) {
      if (IShatterPart* part = o.GetComponent<IShatterPart>()) part->HitByRaycast(position, toPosition, 0);
    }
  }
  result_colliders.fill(nullptr);
}

}  // namespace game
