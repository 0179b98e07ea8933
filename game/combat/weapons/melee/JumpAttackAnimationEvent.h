#pragma once
// A one-event relay: the clip event "JumpAttackEvent" raises mJumpAttackEventCalled.
#include "engine/core/Component.h"
#include "game/framework/core/MulticastCallback.h"

namespace game {

class JumpAttackAnimationEvent : public engine::Component {
 public:
  ED_Void mJumpAttackEventCalled;

  void Awake() override;
  void JumpAttackEvent() { mJumpAttackEventCalled.Invoke(); }
};

}  // namespace game
