#pragma once
// Relays a thrower's clip to its weapon and held object: "AttackStartEvent" (wind-up),
// "AttackThrowEvent" (the projectile leaves the hand) and "AttackFinishEvent" each raise
// their chain of listeners.
#include "engine/core/Component.h"
#include "game/framework/core/MulticastCallback.h"

#include <string_view>
#include <vector>

namespace game {

class ThrowAttackAnimationEvent : public engine::Component {
 public:
  ED_Void mAttackStartEventCalled;
  ED_Void mAttackThrowEventCalled;
  ED_Void mAttackFinishEventCalled;

  void Awake() override;

  void AttackStartEvent() { mAttackStartEventCalled.Invoke(); }
  void AttackThrowEvent() { mAttackThrowEventCalled.Invoke(); }
  void AttackFinishEvent() { mAttackFinishEventCalled.Invoke(); }

  static const std::vector<std::string_view>& OperationNames();
};

}  // namespace game
