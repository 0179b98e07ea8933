#pragma once
// Every fighting body (the slime hero, each body it takes over, every enemy) is an actor.
// Weapons, bullets, damage effects and health bars hold actors only through the three
// contracts it implements.
//
// Health and the four levels are always read and written through the accessors below,
// which kinds may override; every level write is clamped to 1..999. The operations a kind
// must supply log a "not implemented" error and answer a neutral value when it does not,
// so a missing override never stops the frame loop.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/actor/IProp.h"
#include "game/combat/actor/ISearchTarget.h"
#include "engine/core/FieldRegistry.h"
#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/types/GameConstant.h"

#include <string_view>

namespace game {

class IHudUI;

class ActorBase : public engine::Component, public ISearchTarget, public IProp, public IHealth {
 public:
  static constexpr int kMinLevel = 1;
  static constexpr int kMaxLevel = 999;

  RoleType roleType = RoleType::None;  // configured on the scene object
  engine::Ref<IHudUI> HudUI_;          // in-world health bar; set by the kind, may stay none
  bool CanMoveAttack = true;           // may keep moving while its weapon attacks

  // --- contracts --------------------------------------------------------------------
  engine::Transform& MyTrans() const override { return transform(); }
  engine::Transform* Owner() const override { return &transform(); }
  engine::Transform* TargetTrans() const override { return targetTrans.Get(); }
  virtual void SetTargetTrans(engine::Transform* t) { targetTrans = t; }
  bool HaveTarget() const override { return haveTarget; }
  virtual void SetHaveTarget(bool v) { haveTarget = v; }
  virtual bool IsAiming() const { return isAiming; }
  void SetIsAiming(bool v) override { isAiming = v; }
  virtual bool IsAttacking() const { return isAttacking; }
  void SetIsAttacking(bool v) override { isAttacking = v; }
  bool IsReleaseAttacking() const override { return isReleaseAttacking; }
  virtual void SetIsReleaseAttacking(bool v) { isReleaseAttacking = v; }

  virtual IHudUI* HudUI() const { return HudUI_.Get(); }
  int MaxHp() const override { return maxHp; }
  virtual void SetMaxHp(int v) { maxHp = v; }
  int CurrentHp() const override { return currentHp; }
  virtual void SetCurrentHp(int v) { currentHp = v; }

  int CurrentLevel() const override { return level; }
  virtual void SetCurrentLevel(int v) { level = ClampLevel(v); }
  virtual int HpLevel() const { return hpLevel; }
  virtual void SetHpLevel(int v) { hpLevel = ClampLevel(v); }
  int AtkLevel() const override { return atkLevel; }
  virtual void SetAtkLevel(int v) { atkLevel = ClampLevel(v); }
  virtual int ResLevel() const { return resLevel; }
  virtual void SetResLevel(int v) { resLevel = ClampLevel(v); }

  // --- what a kind supplies -----------------------------------------------------------
  virtual SearchStyle TheSearchStyle() const = 0;
  void TakeDamage(const HitBoxData& hit) override;
  virtual void InitProperty();
  virtual void UpdateProperty();
  bool CanFire() override;
  virtual void SearchTarget();
  virtual bool UpdateTarget();
  bool CanFireToTarget(TargetType side) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    f.Field("roleType", &ActorBase::roleType).Field("CanMoveAttack", &ActorBase::CanMoveAttack);
  }

  // 1..999.
  static int ClampLevel(int v) { return v >= kMaxLevel ? kMaxLevel : (v <= kMinLevel ? kMinLevel : v); }

 protected:
  // Logs that this kind reached an operation it does not supply.
  void NotImplemented(std::string_view operation) const;

  int maxHp = 0;
  int currentHp = 0;
  int level = 1;
  int hpLevel = 1;
  int atkLevel = 1;
  int resLevel = 1;
  engine::Ref<engine::Transform> targetTrans;
  bool haveTarget = false;
  bool isAiming = false;
  bool isAttacking = false;
  bool isReleaseAttacking = false;
};

}  // namespace game
