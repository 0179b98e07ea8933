/*
 * Turns three named messages into calls of the component's three callbacks, so listeners subscribe
 * to callbacks and need not know the message names.
 */
#include "game/combat/weapons/thrown/ThrowAttackAnimationEvent.h"

#include "engine/core/FieldRegistry.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<ThrowAttackAnimationEvent>("ThrowAttackAnimationEvent");
}

void ThrowAttackAnimationEvent::Awake() {
  RegisterMessage("AttackStartEvent", [this](const engine::MessageArg&) { AttackStartEvent(); });
  RegisterMessage("AttackThrowEvent", [this](const engine::MessageArg&) { AttackThrowEvent(); });
  RegisterMessage("AttackFinishEvent", [this](const engine::MessageArg&) { AttackFinishEvent(); });
}

// These strings must stay equal to those registered in Awake, or a listed operation would have no
// handler.
const std::vector<std::string_view>& ThrowAttackAnimationEvent::OperationNames() {
  static const std::vector<std::string_view> names = {"AttackStartEvent", "AttackThrowEvent", "AttackFinishEvent"};
  return names;
}

}  // namespace game
