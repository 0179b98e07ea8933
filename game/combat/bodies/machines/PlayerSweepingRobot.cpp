/*
 * Searches each frame, then gives the animator the same HaveTarget answer that CanFire returns, so
 * animation and firing go by one test. A moving body is not turned to its target.
 */
#include "game/combat/bodies/machines/PlayerSweepingRobot.h"

#include "engine/anim/Animator.h"
#include "game/combat/bodies/BodyFacing.h"
#include "game/data/types/GameConstant.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerSweepingRobot>("PlayerSweepingRobot");
}

void PlayerSweepingRobot::Update() {
  PlayerBase::Update();
  SearchTarget();
  if (!IsMoving) BodyFacing::Face(*this);
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(GameConstant::AniHashHaveTarget, HaveTarget());
}

}  // namespace game
