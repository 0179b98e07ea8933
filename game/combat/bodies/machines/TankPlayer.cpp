/*
 * Keeps the turret's heading apart from the hull's. Update searches, steps mPaotaCurrentRotation
 * toward this frame's goal and writes it to the turret; CanFire measures aim from the turret, so
 * the hull may point elsewhere. Animation and rumble share one test of the stick.
 */
#include "game/combat/bodies/machines/TankPlayer.h"

#include "engine/anim/Animator.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/bodies/BodyFacing.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/sound/FeedbackPlayer.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<TankPlayer>("TankPlayer");
}

void TankPlayer::Awake() {
  PlayerBase::Awake();
  // Starting from the turret's real rotation keeps the first frame from swinging it out of the
  // identity default.
  if (engine::Transform* turret = mPaotaTrans.Get())
    mPaotaCurrentRotation = turret->rotation();
  else
    BodyFacing::MissingPart(*this, "turret (mPaotaTrans)");
}

void TankPlayer::Update() {
  PlayerBase::Update();
  SearchTarget();
  TurnTurret();
  const game::JoystickControl* js = JoystickControl.Get();
  const bool moving = js && js->mValue > 0;
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(GameConstant::AniHashMoving, moving);
  UpdateFeedback(moving);
}

void TankPlayer::TurnTurret() {
  engine::Transform* turret = mPaotaTrans.Get();
  if (!turret) return;
  IEnemy* enemy = mTargetEnemy.Get();
  engine::Transform* at = enemy ? enemy->Trans() : nullptr;
  if (at) {
    engine::Vec3 d = at->position() - turret->position();
    d.y = 0;
    // A target straight above or below leaves no level direction to look along, so the turret
    // holds its heading.
    mPaotaTargetRotation = engine::math::SqrMagnitude(d) > 1e-10f ? engine::math::LookRotation(d, engine::math::Up()) : mPaotaCurrentRotation;
  } else {
    mPaotaTargetRotation = transform().rotation();
  }
  // At 10 degrees a call, a turn of 90 takes 9 frames. The result is a world rotation set every
  // frame, so a turning hull does not carry the turret with it.
  mPaotaCurrentRotation = engine::math::RotateTowards(mPaotaCurrentRotation, mPaotaTargetRotation, paotaRotateSpeed);
  turret->SetRotation(mPaotaCurrentRotation);
}

void TankPlayer::UpdateFeedback(bool moving) {
  FeedbackPlayer* fb = moveFeedback.Get();
  if (!fb) return;
  if (moving && !isTankMoveFeedbackPlaying) {
    fb->PlayFeedbacks();
    isTankMoveFeedbackPlaying = true;
  } else if (!moving && isTankMoveFeedbackPlaying) {
    fb->StopFeedbacks();
    isTankMoveFeedbackPlaying = false;
  }
}

bool TankPlayer::CanFire() {
  engine::Transform* turret = mPaotaTrans.Get();
  engine::Transform* target = TargetTrans();
  if (!turret || !HaveTarget() || !target || !CanFireByReleaseConfig()) return false;
  return ISearchTarget::CheckAimAngle(turret, target, PlayerBase::kFireAngle);
}

}  // namespace game
