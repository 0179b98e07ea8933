/*
 * Turns a body towards its target and feeds its animator from shared static helpers that keep no
 * state of their own; everything is read from and written to the PlayerBase passed in. Step chains
 * them in order: facing first, because the strafe blend needs to know whether the body faced, then
 * the animator values. The fire tests build on each other, with WideAim adding an angle check to
 * InRange.
 */
#include "game/combat/bodies/BodyFacing.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/data/types/EnumNames.h"
#include "game/data/types/GameConstant.h"

#include <cmath>

namespace game {

bool BodyFacing::Step(PlayerBase& body, bool rule, bool strafe) {
  // When rule is false, Face is not called at all, so TargetRotate keeps its earlier value.
  const bool faced = rule && Face(body);
  if (strafe) StrafeBlend(body, faced);
  AnimatorTrio(body);
  return faced;
}

bool BodyFacing::Face(PlayerBase& body) {
  engine::Transform* target = body.TargetTrans();
  if (!target) return false;
  FaceTowards(body, target->position());
  return true;
}

void BodyFacing::FaceTowards(PlayerBase& body, const engine::Vec3& point) {
  // Level: a target standing higher never tips the body over.
  engine::Vec3 d = point - body.transform().position();
  d.y = 0;
  // A point straight above, below or at the body gives no level direction to look along, so the
  // previous TargetRotate is kept.
  if (engine::math::SqrMagnitude(d) < 1e-10f) return;
  body.TargetRotate = engine::math::LookRotation(d, engine::math::Up());
}

void BodyFacing::StrafeBlend(PlayerBase& body, bool faced) {
  engine::Animator* a = body.mAnimator.Get();
  if (!a) return;
  const JoystickControl* js = body.JoystickControl.Get();
  if (!faced) {
    a->SetFloat(GameConstant::AniHashMoveX, 0);
    a->SetFloat(GameConstant::AniHashMoveY, js ? js->mValue : 0);
    return;
  }
  const engine::Vec2 stick = js ? js->mDirection : engine::Vec2(0);
  const float yaw = engine::math::ToEuler(body.transform().rotation()).y;
  const engine::Vec3 turned = engine::math::AngleAxis(yaw, engine::math::Up()) * engine::Vec3(stick.x, stick.y, 0);
  a->SetFloat(GameConstant::AniHashMoveX, turned.x);
  a->SetFloat(GameConstant::AniHashMoveY, turned.y);
}

void BodyFacing::AnimatorTrio(PlayerBase& body) {
  engine::Animator* a = body.mAnimator.Get();
  if (!a) return;
  // A body that moves without being steered does not show as moving.
  a->SetBool(GameConstant::AniHashMoving, body.IsMoving && body.IsControl);
  const engine::Rigidbody* rb = body.mMoveRb.Get();
  a->SetFloat(GameConstant::AniHashMoveSpeed, rb ? engine::math::Magnitude(rb->velocity()) : 0);
  a->SetBool(GameConstant::AniHashHaveTarget, body.HaveTarget());
}

bool BodyFacing::Dragged(const PlayerBase& body) {
  const JoystickControl* js = body.JoystickControl.Get();
  return js && js->IsDrag();
}

bool BodyFacing::InRange(PlayerBase& body) {
  engine::Transform* target = body.TargetTrans();
  // HaveTarget and the target transform are checked separately, because the flag may still be set
  // when no transform is available.
  if (!body.HaveTarget() || !target || !body.CanFireByReleaseConfig()) return false;
  return IEnemyContainer::AttackRangeCheck(target->position(), body.transform().position(), body.AttackRange);
}

bool BodyFacing::WideAim(PlayerBase& body) {
  if (!InRange(body)) return false;
  engine::Transform* aim = body.mWeaponAimTrans.Get();
  // InRange has already established that the target exists. Without a weapon aim point, the angle
  // is measured from the body itself.
  return ISearchTarget::CheckAimAngle(aim ? aim : &body.transform(), body.TargetTrans(), kWideAimAngle);
}

// Only logs. The caller must hold back its own firing, as PlayerDoubleGunMan does with
// hasAimPoints_.
void BodyFacing::MissingPart(const PlayerBase& body, std::string_view part) {
  engine::Log::Error("Player_{} has no {}: it will not fire", EnumName(body.roleType), part);
}

}  // namespace game
