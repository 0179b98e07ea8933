#pragma once
// A melee weapon whose swing ends in a jump: the clip's jump event sets off an explosion
// around the weapon that hits every collider of the other side within ExplosionRadius (an
// actor with several colliders in range takes one hit per collider) and breaks buildings.
#include "engine/camera/ImpulseSource.h"
#include "engine/core/LayerMask.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class JumpWeaponBase : public MeleeWeaponBase {
 public:
  static constexpr int kMaxColliders = 100;

  engine::PrefabRef mJumpExplosionEffect;              // optional
  engine::Ref<engine::ImpulseSource> _impulseSource;    // optional screen shake
  engine::LayerMask mFromPlayerLayerMask;  // what a player-side explosion searches
  engine::LayerMask mFromEnemyLayerMask;   // what an enemy-side explosion searches
  engine::Ref<engine::Transform> ExplosionParent;       // optional: where the effect appears
  std::array<engine::Collider*, kMaxColliders> result_colliders{};
  std::vector<engine::Ref<engine::SceneObject>> explosionGoList;  // nothing uses it

  void InitEvent() override;
  void DestroyEvent() override;

  void JumpAttack();
  void Explosion(const engine::Vec3& position, const engine::Quat& rotation);

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MeleeWeaponBase::Fields(f);
    f.Field("mJumpExplosionEffect", &JumpWeaponBase::mJumpExplosionEffect)
        .Field("_impulseSource", &JumpWeaponBase::_impulseSource)
        .Field("mFromPlayerLayerMask", &JumpWeaponBase::mFromPlayerLayerMask)
        .Field("mFromEnemyLayerMask", &JumpWeaponBase::mFromEnemyLayerMask)
        .Field("ExplosionParent", &JumpWeaponBase::ExplosionParent);
  }
};

}  // namespace game
