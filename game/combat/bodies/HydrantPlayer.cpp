/*
 * Sets the animator's moving flag when walking starts and ends, each time after the base class has
 * handled the change, rather than writing it every frame as BodyFacing::AnimatorTrio does; a body
 * without an animator skips it.
 */
#include "game/combat/bodies/HydrantPlayer.h"

#include "engine/anim/Animator.h"
#include "game/data/types/GameConstant.h"

namespace game {

static const bool kHydrantPlayerReg = engine::RegisterComponent<HydrantPlayer>("HydrantPlayer");

void HydrantPlayer::Fields(engine::FieldList<HydrantPlayer>& f) { PlayerBase::Fields(f); }

void HydrantPlayer::Update() {
  PlayerBase::Update();
  SearchTarget();
}

void HydrantPlayer::StartMoving() {
  PlayerBase::StartMoving();
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(GameConstant::AniHashMoving, true);
}

void HydrantPlayer::EndMoving() {
  PlayerBase::EndMoving();
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(GameConstant::AniHashMoving, false);
}

}  // namespace game
