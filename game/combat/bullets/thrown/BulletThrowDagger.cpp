/*
 * Makes a thrown blade stick on contact and attaches a blood effect to the actors it damages.
 * CheckHit replaces the base's choice between exploding and sticking, then reaches the shared
 * direct-hit code through Hit; AfterActorHit adds the bleeding for a struck target.
 */
#include "game/combat/bullets/thrown/BulletThrowDagger.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/bullets/effects/DotBase.h"
#include "game/data/config/RoleTypeSO.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletThrowDagger>("BulletThrowDagger");
}

// IsExplosion is not consulted, so setting it on a dagger has no effect.
void BulletThrowDagger::CheckHit(float moveDistance) {
  const int n = Sweep(bulletRadius, transform().forward(), moveDistance);
  if (n == 0) return;
  isHitDestory = true;
  OnHitDestroy(2);
  StickToFirstResult();
  Hit(n);
}

void BulletThrowDagger::Hit(int hitNumber) { BulletThrowBase::Hit(hitNumber); }

void BulletThrowDagger::AfterActorHit(const engine::RaycastHit& result, IHealth& target, const HitBoxData& hit) {
  engine::Transform* owner = target.Owner();
  auto* actor = owner ? owner->object().GetComponent<ActorBase>() : nullptr;
  if (!actor) return;  // damaged, but nothing to bleed
  engine::Transform& struck = result.collider->transform();
  // The damage has already been dealt and may have destroyed the struck object, which could then
  // no longer serve as a parent.
  if (struck.object().destroyed()) return;  // the hit took it away
  const engine::PrefabRef blood = RoleTypeSO::Instance().GetBlood(actor->roleType);
  // Parented to the struck collider's transform, the effect moves with that body part rather than
  // with the actor's root.
  engine::SceneObject* effect = world().Instantiate(blood.path, &struck);
  if (!effect) return;
  effect->transform().SetPositionAndRotation(hit.hitPoint, engine::math::Euler(hit.direction));
  if (auto* dot = effect->GetComponent<DotBase>()) dot->StartEffect(&target);
}

}  // namespace game
