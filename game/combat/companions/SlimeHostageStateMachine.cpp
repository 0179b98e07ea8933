/*
 * Gives the animator a fresh random "Idle" value on each entry to the state, drawn from the
 * world's own random source.
 */
#include "game/combat/companions/SlimeHostageStateMachine.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

namespace {
const bool kReg = engine::RegisterStateBehaviour<SlimeHostageStateMachine>("SlimeHostageStateMachine");
}

void SlimeHostageStateMachine::OnStateEnter(engine::Animator& animator, const engine::AnimStateInfo&) {
  animator.SetFloat(kIdle, animator.world().random().Value());
}

}  // namespace game
