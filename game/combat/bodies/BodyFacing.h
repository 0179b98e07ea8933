#pragma once
// The rules most body kinds share: how they turn to face their target, what they tell their
// animator each frame, and the two common fire tests. A kind composes these in its own
// per-frame step and fire test.
//
//   PlayerBase::Update();
//   SearchTarget();
//   BodyFacing::Step(*this, !IsMoving, /*strafe=*/false);   // facing when not moving
#include "engine/core/Math.h"

#include <string_view>

namespace engine {
class Transform;
}

namespace game {

class PlayerBase;

struct BodyFacing {
  static constexpr float kWideAimAngle = 90;  // degrees

  // The facing family's steps after the search: facing when `rule` holds, the strafe blend
  // (shooters), the animator trio. Answers whether the body faced its target.
  static bool Step(PlayerBase& body, bool rule, bool strafe);
  // Stores in TargetRotate the rotation that looks from the body to its target, on the
  // ground plane; the body keeps its own rotation (its physics step turns it). False, and
  // nothing stored, without a target.
  static bool Face(PlayerBase& body);
  // Looks at a point the same way.
  static void FaceTowards(PlayerBase& body, const engine::Vec3& point);
  // "MoveX" / "MoveY": the stick direction turned by the body's yaw while it faces a target,
  // else 0 and the stick strength.
  static void StrafeBlend(PlayerBase& body, bool faced);
  // "Moving" (moving and steered), "MoveSpeed" (speed of the rigid body), "HaveTarget".
  static void AnimatorTrio(PlayerBase& body);
  // The stick is held.
  static bool Dragged(const PlayerBase& body);
  // A target, the release rule, and the target at most AttackRange away (in 3D).
  static bool InRange(PlayerBase& body);
  // In range, and the weapon's aim point faces the target within 90 degrees.
  static bool WideAim(PlayerBase& body);
  // A body template that lacks a part its kind cannot work without: one error naming the
  // body's role type and the part.
  static void MissingPart(const PlayerBase& body, std::string_view part);
};

}  // namespace game
