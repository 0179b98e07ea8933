/*
 * Raises the relay's finish chain when the animator leaves a marked state, in addition to the
 * clip's own finish event, so listeners must accept two finishes for one swing.
 */
#include "game/combat/weapons/melee/MeleeAttackAnimatorState.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"

namespace game {
namespace {
const bool kReg = engine::RegisterStateBehaviour<MeleeAttackAnimatorState>("MeleeAttackAnimatorState");
}

void MeleeAttackAnimatorState::OnStateExit(engine::Animator& animator, const engine::AnimStateInfo&) {
  if (auto* relay = animator.GetComponent<MeleeAttackAnimationEvent>()) relay->mAttackFinishEventCalled.Invoke();
}

}  // namespace game
