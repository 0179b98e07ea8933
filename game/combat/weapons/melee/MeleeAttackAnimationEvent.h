#pragma once
// Relays a body's attack clips to its weapons: the clip events call these operations by name
// on the animated object, and each raises its chain of listeners. A weapon that drops a chain
// (DestroyEvent) leaves the operation raising nothing.
//
//   relay->mAttackStartEventCalled += {this, &MeleeWeaponBase::AttackStartEvent};
//
// Clip event names: "AttackStartEvent", "AttackEndEvent", "AttackFinishEvent",
// "AttackSecondEvent", "JumpAttackEvent", "ThrowShowEvent", "ThrowEvent", "ShootLeft",
// "ShootRight".
#include "engine/core/Component.h"
#include "game/framework/core/MulticastCallback.h"

#include <string_view>
#include <vector>

namespace game {

class MeleeAttackAnimationEvent : public engine::Component {
 public:
  ED_Void mAttackStartEventCalled;   // hit box opens
  ED_Void mAttackEndEventCalled;     // hit box closes
  ED_Void mAttackFinishEventCalled;  // swing over
  ED_Void mAttackSecondEventCalled;  // first box closes, the second opens
  ED_Void mJumpAttackEventCalled;    // a jump lands
  ED_Void mThrowShowEventCalled;
  ED_Void mThrowEventCalled;
  ED_Void mShootLeftEventCalled;
  ED_Void mShootRightEventCalled;

  void Awake() override;

  void AttackStartEvent() { mAttackStartEventCalled.Invoke(); }
  void AttackEndEvent() { mAttackEndEventCalled.Invoke(); }
  void AttackFinishEvent() { mAttackFinishEventCalled.Invoke(); }
  void AttackSecondEvent() { mAttackSecondEventCalled.Invoke(); }
  void JumpAttackEvent() { mJumpAttackEventCalled.Invoke(); }
  void ThrowShowEvent() { mThrowShowEventCalled.Invoke(); }
  void ThrowEvent() { mThrowEventCalled.Invoke(); }
  void ShootLeft() { mShootLeftEventCalled.Invoke(); }
  void ShootRight() { mShootRightEventCalled.Invoke(); }

  // The clip event names this relay answers (the content test checks clips against them).
  static const std::vector<std::string_view>& OperationNames();
};

}  // namespace game
