/*
 * Drives the car from the physics step: camera, exhaust, then either a halt or a steer. The first
 * two come before the early returns, so the exhaust also stops when control is lost. The wheels
 * turn only after a steer, so a halted car keeps their last angle.
 */
#include "game/combat/bodies/machines/CarPlayer.h"

#include "engine/camera/CameraTargetGroup.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/bodies/BodyFacing.h"
#include "game/combat/bodies/machines/PlayerIceCar.h"
#include "game/combat/bodies/machines/TruckPlayer.h"

#include <algorithm>

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<CarPlayer>("CarPlayer");
const bool kRegTruck = engine::RegisterComponent<TruckPlayer>("TruckPlayer");
const bool kRegIce = engine::RegisterComponent<PlayerIceCar>("PlayerIceCar");
}  // namespace

void CarPlayer::FixedUpdate() {
  // The camera keeps framing the car (the walking step it replaces did this).
  if (engine::CameraTargetGroup* group = _targetGroup.Get()) group->DoUpdate();
  UpdateParticles();
  engine::Rigidbody* rb = mMoveRb.Get();
  if (!rb) return;
  if (!IsControl) {
    // Without control the car keeps its height; only letting go of the stick puts it on the
    // ground.
    Halt(*rb, false);
    return;
  }
  if (!BodyFacing::Dragged(*this) || !IsMoving) {
    Halt(*rb, true);
    return;
  }
  Steer(*this, *rb);
  TurnWheels(rb->angularVelocity().y);
  Upright(*rb);
}

void CarPlayer::UpdateParticles() {
  const bool driving = IsControl && IsMoving;
  if (isParticlePlay == driving) return;
  for (const auto& ref : mMoveParticles)
    if (engine::ParticleSystem* p = ref.Get()) driving ? p->Play() : p->Stop();
  isParticlePlay = driving;
}

void CarPlayer::TurnWheels(float yawRate) {
  engine::Transform* left = leftFontWheelTrans.Get();
  // The right wheel copies the left, so without a left wheel neither turns.
  if (!left) return;
  // Half of MAX_ANGLE for each rad/s: with 40, a yaw rate of 1 gives 20 degrees, and 2 or more
  // gives the full 40.
  const float yaw = std::clamp(yawRate * MAX_ANGLE * 0.5f, -MAX_ANGLE, MAX_ANGLE);
  left->SetLocalEulerAngles({0, yaw, 0});
  if (engine::Transform* right = rightFronWheelTrans.Get()) right->SetLocalEulerAngles(left->localEulerAngles());
}

}  // namespace game
