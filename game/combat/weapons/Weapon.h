#pragma once
// The base of every body weapon, on the hero's bodies and on enemies alike. A weapon sits on
// its body's object or a child of it and owns no targeting: it reads its holder (target,
// permission to fire, levels, property curves, animator) from the contracts found on itself
// and its parents, and keeps the levelled values every shot or hit carries.
//
// The values are read from the holder's property holder 0.1 s (scaled) after the start and
// after every "EVENT_LEVELUP_CHECK" of that holder; until the first read Damage is 0.
//
//   struct MyGun : Weapon { ... };           // kinds derive from WeaponBase or MeleeWeaponBase
//   if (weapon->UserType == UserType::Player) ...
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/combat/weapons/IWeaponMuzzle.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/data/types/GameConstant.h"

namespace game {

class IHealth;
class IProp;
class ISearchTarget;
class PropHolder;

class Weapon : public engine::Component, public IWeaponMuzzle {
 public:
  using UserTypes = GameConstant::UserType;

  // --- holder links (found on creation) ---------------------------------------------
  engine::Ref<IHealth> _health;
  engine::Ref<engine::Animator> _holderAnimator;
  engine::Ref<IProp> _iProp;
  engine::Ref<PropHolder> _propHolder;
  engine::Ref<ISearchTarget> _searchTarget;
  UserTypes UserType = UserTypes::Enemy;  // Player when a PlayerBase is among the parents

  engine::Ref<FeedbackPlayer> attackFeedback;  // optional
  engine::Ref<FeedbackPlayer> hitFeedback;     // optional

  // --- levelled values ----------------------------------------------------------------
  int Damage = 0;
  float AttackCooldown = 0.5f;   // seconds
  float ExplosionRadius = 0;
  int ExplosionDamage = 0;
  int ShotNumber = 1;
  float AimTime = 0;             // seconds
  float AttackRange = 1;
  float AttackMinRange = 0;
  float DurationTime = 0;        // seconds
  float GroundEffectRange = 0;
  float KnockBack = 0;
  float SuperKnockBack = 0;
  float ScreenShake = 0;
  float SuperScreenShake = 0;
  float SpreadAngle = 60;        // degrees
  float AttackSpeed = 1;         // animation speed factor
  bool IsNeedAim = false;
  int tempLevel = -1;            // the level last applied

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  // Listener of "EVENT_LEVELUP_CHECK": every holder announces its checks on that one name,
  // so a weapon answers only its own holder's.
  virtual void UpdateProperty(PropHolder* holder);

  // False once the holder could not be linked (the weapon then stays inert).
  bool linked() const { return linked_; }

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    f.Field("attackFeedback", &Weapon::attackFeedback).Field("hitFeedback", &Weapon::hitFeedback);
  }

 protected:
  // Reads every levelled value 0.1 s (scaled) from now, at the holder's level of now.
  void ScheduleRefresh();
  // Reads every levelled value; `level` is the holder's level when the check came.
  void ApplyProperty(int level);
  // The master slime's damage bonus (0 without one).
  static float MasterDamageBonus();
  // Logs a required reference that the template lacks and leaves the weapon inert.
  void MissingReference(std::string_view what);

  // Plays an optional feedback sequence.
  static void PlayFeedback(const engine::Ref<FeedbackPlayer>& feedback);

  ISearchTarget* holder() const { return _searchTarget.Get(); }
  engine::Animator* holderAnimator() const { return _holderAnimator.Get(); }
  // Fires a trigger from scratch (a trigger still pending from an earlier frame counts once).
  void FireTrigger(std::string_view trigger) const;

 private:
  bool linked_ = false;
  bool listening_ = false;
};

}  // namespace game
