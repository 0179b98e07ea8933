#pragma once
// A companion's small weapon: one of the 21 loot kinds at a level, held by a companion slime
// (SonSlime) that picks the target, walks into reach and calls Attack. The weapon keeps its
// own cooldown on real time, so slow motion does not stretch it; its hits always count for
// the player's side and as small-weapon hits.
//
//   weapon->SetHolder(slime);
//   weapon->enemyTrans = target;
//   weapon->Attack();   // refused while paused or within `cooldown` real seconds
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Animator;
}

namespace game {

class FeedbackPlayer;
class SonSlime;

class SmallWeaponBase : public engine::Component {
 public:
  static constexpr std::string_view AniHashAttack = "Attack";

  engine::Ref<engine::Animator> weaponAnimator;
  engine::Ref<FeedbackPlayer> attackFeedback;
  float dmg = 5;
  float cooldown = 2;  // seconds of real time between attacks
  // Copied by the companion when it equips the weapon.
  float searchRange = 2;
  float attackRange = 2;
  float moveRange = 1;
  bool needChangeSpeed = false;
  float moveSpeed = 9;
  float acceleration = 2;
  bool RotateWithPlayer = false;
  engine::Ref<engine::Transform> enemyTrans;
  int WeaponLevel = 1;
  double LastAttackTime = 0;  // real time since start-up of the last attack
  engine::Ref<SonSlime> _hostageSlime;

  void SetHolder(SonSlime* slime);
  void SetTarget(engine::Transform* target) { enemyTrans = target; }
  void Attack();
  virtual void RealAttack() {}

  // `base` + `base` × the hero's damage bonus, to the nearest whole number, halves to even.
  static int BonusDamage(float base);

  static void Fields(engine::FieldList<SmallWeaponBase>& f);

 protected:
  template <class T>
  static void BaseFields(engine::FieldList<T>& f) {
    f.Field("weaponAnimator", &SmallWeaponBase::weaponAnimator)
        .Field("attackFeedback", &SmallWeaponBase::attackFeedback)
        .Field("dmg", &SmallWeaponBase::dmg)
        .Field("cooldown", &SmallWeaponBase::cooldown)
        .Field("searchRange", &SmallWeaponBase::searchRange)
        .Field("attackRange", &SmallWeaponBase::attackRange)
        .Field("moveRange", &SmallWeaponBase::moveRange)
        .Field("needChangeSpeed", &SmallWeaponBase::needChangeSpeed)
        .Field("moveSpeed", &SmallWeaponBase::moveSpeed)
        .Field("acceleration", &SmallWeaponBase::acceleration)
        .Field("RotateWithPlayer", &SmallWeaponBase::RotateWithPlayer)
        .Field("WeaponLevel", &SmallWeaponBase::WeaponLevel);
  }
};

}  // namespace game
