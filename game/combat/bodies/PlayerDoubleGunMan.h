#pragma once
// The two-gun shooter's body: one gun per side. Each side looks for the nearest target
// within searchAngle degrees on its side (within AttackRange); each gun's aim point glides
// at targetMoveSpeed toward its target (aimOffset above its origin), or back to where it
// rests, and the gun fires once its aim point is on the target. A shot of either gun holds
// both back for sharedShootCooldown. The body faces the middle of its targets and strafes.
//
// Both aim points are required: a body without them logs once and never fires.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class PlayerDoubleGunMan : public PlayerBase {
 public:
  static constexpr float kOnTargetDistance = 0.1f;

  engine::Ref<engine::Transform> leftAimTrans, rightAimTrans;  // children of the body
  float targetMoveSpeed = 20;  // units per second
  engine::Vec3 _originLeftTargetPos{0}, _originRightTargetPos{0};  // local rest places
  engine::Ref<engine::Transform> leftTargetTrans, rightTargetTrans;
  float searchAngle = 120;  // degrees
  engine::Vec3 aimOffset{0, 1.5f, 0};
  float sharedShootCooldown = 0.05f;  // seconds
  float tempCooldown = 0;             // seconds since the last shot

  void Awake() override;
  void Update() override;
  void SearchTarget() override;
  bool CanFireToTarget(TargetType targetType) override;
  void AttackEvent(TargetType targetType) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
    f.Field("leftAimTrans", &PlayerDoubleGunMan::leftAimTrans)
        .Field("rightAimTrans", &PlayerDoubleGunMan::rightAimTrans)
        .Field("targetMoveSpeed", &PlayerDoubleGunMan::targetMoveSpeed)
        .Field("searchAngle", &PlayerDoubleGunMan::searchAngle)
        .Field("aimOffset", &PlayerDoubleGunMan::aimOffset)
        .Field("sharedShootCooldown", &PlayerDoubleGunMan::sharedShootCooldown);
  }

 private:
  void MoveAim(engine::Transform& aim, const engine::Transform* target, const engine::Vec3& restLocal, float step) const;
  bool hasAimPoints_ = false;
};

}  // namespace game
