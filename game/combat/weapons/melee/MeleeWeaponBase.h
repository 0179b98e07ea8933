#pragma once
// A weapon that hits with a hit box (a trigger collider) which the body's attack clip opens
// and closes through the relay's events. It decides when to swing (cooldown, the holder's
// permission), starts the swing animation, and while the box is open hits every struck
// target at most once per opening.
//
// Swing: Ready -> Swinging (Attack: trigger "MeleeAttack") -> Open (start event: box on)
// -> Closed (end or second event) -> Ready (finish event, the marked attack state left, or
// 3 s after the cooldown counter was last reset). The counter restarts at the swing, the
// opening and the closing.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/IPhysicsListener.h"
#include "game/combat/weapons/Weapon.h"

#include <string_view>
#include <vector>

namespace game {

class IHealth;
class MeleeAttackAnimationEvent;

class MeleeWeaponBase : public Weapon, public engine::IPhysicsListener {
 public:
  static constexpr std::string_view AniMeleeAttack = "MeleeAttack";
  static constexpr std::string_view kDebounceKey = "MeleeAttack";
  static constexpr float kDebounceSeconds = 0.1f;  // real time, shared by every melee weapon
  static constexpr float kStuckSwingSeconds = 3;

  engine::Ref<engine::Collider> mHitBox;
  engine::Ref<MeleeAttackAnimationEvent> _meleeAttackAnimationEvent;
  std::vector<engine::Ref<IHealth>> hittedGoList;  // struck in the current opening
  float tempColdTime = 9999;                        // scaled seconds since the last reset
  engine::Ref<engine::TrailRenderer> weaponTrail;   // optional
  engine::PrefabRef mEffectHitBody;                 // optional
  bool KillSlowMotion = false;
  bool IsAttacking = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

  virtual void InitEvent();
  virtual void DestroyEvent();
  virtual void Hit(const engine::Vec3& /*hitPoint*/, const engine::Vec3& /*forward*/) {}
  virtual void AttackStartEvent();
  virtual void AttackEndEvent();
  virtual void AttackFinishEvent();

  bool CheckCanAttack();
  void Attack();

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    Weapon::Fields(f);
    f.Field("mHitBox", &MeleeWeaponBase::mHitBox)
        .Field("weaponTrail", &MeleeWeaponBase::weaponTrail)
        .Field("mEffectHitBody", &MeleeWeaponBase::mEffectHitBody)
        .Field("KillSlowMotion", &MeleeWeaponBase::KillSlowMotion);
  }

 protected:
  // The holder's animated object (hit directions start there), else the holder itself.
  engine::Transform* AnimatorTrans() const;
  // The name of the holder's role type, for template faults.
  std::string HolderRoleName() const;
  // Hit values that grow while the holder is release-attacking.
  float HitBack() const;
  float Shake() const;
};

}  // namespace game
