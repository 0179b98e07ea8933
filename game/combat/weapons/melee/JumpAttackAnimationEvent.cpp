/*
 * Binds the message "JumpAttackEvent" to mJumpAttackEventCalled in Awake; the name must match the
 * clip's event.
 */
#include "game/combat/weapons/melee/JumpAttackAnimationEvent.h"

#include "engine/core/FieldRegistry.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<JumpAttackAnimationEvent>("JumpAttackAnimationEvent");
}

void JumpAttackAnimationEvent::Awake() {
  RegisterMessage("JumpAttackEvent", [this](const engine::MessageArg&) { JumpAttackEvent(); });
}

}  // namespace game
