/*
 * Turns one stick reading into a velocity and a spin for the rigid body. Steer overwrites both on
 * each call, so nothing builds up between steps. The bodies choose between Steer and Halt, and
 * call Upright after steering.
 */
#include "game/combat/bodies/machines/VehicleSteering.h"

#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// Rotation noise: an input dead ahead or behind has no side.
constexpr float kNoSide = 1e-5f;
}  // namespace

void VehicleSteering::Steer(PlayerBase& body, engine::Rigidbody& rb) {
  const JoystickControl* js = body.JoystickControl.Get();
  const engine::Vec2 stick = js ? js->mDirection : engine::Vec2(0);
  const float strength = js ? js->mValue : 0;
  const engine::Transform& t = body.transform();
  const engine::Vec3 v(stick.x, 0, stick.y);
  engine::Vec3 local = t.InverseTransformDirection(v);
  // Noise here would pick a side: with the stick dead behind the angle is 180, so the body would
  // spin at full rate instead of backing up straight.
  if (std::abs(local.x) < kNoSide) local.x = 0;
  if (std::abs(local.y) < kNoSide) local.y = 0;
  const engine::Vec3 heading = t.forward();
  offsetAngle = engine::math::SqrMagnitude(v) > 0 && engine::math::SqrMagnitude(heading) > 0 ? engine::math::Angle(v, heading) : 0;
  // On a level body local.y is 0, so this gives only the side: π/2, -π/2, or 0 when local.x is 0
  // too. How sharply to turn comes from offsetAngle.
  m_TurnAmount = std::atan2(local.x, local.y);
  forward = {0, m_TurnAmount, 0};
  rb.SetVelocity(heading * body.MoveSpeed * local.z);
  // At RotateSpeed 3, MAX_ANGLE 40 and full strength, a stick 20 degrees off gives π/2 × 3 × 0.5,
  // about 2.4 rad/s.
  rb.SetAngularVelocity(forward * body.RotateSpeed * std::clamp(offsetAngle / MAX_ANGLE, -1.f, 1.f) * strength);
}

void VehicleSteering::Halt(engine::Rigidbody& rb, bool grounded) {
  rb.SetVelocity(engine::Vec3(0));
  rb.SetAngularVelocity(engine::Vec3(0));
  if (!grounded) return;
  engine::Vec3 p = rb.position();
  p.y = 0;
  rb.SetPosition(p);
}

void VehicleSteering::Upright(engine::Rigidbody& rb) {
  const engine::Vec3 e = engine::math::ToEuler(rb.rotation());
  auto tilted = [](float deg) {
    // A tilt of -2 wraps to 358 and still counts, while noise within 0.001 of level leaves the
    // rotation unwritten.
    const float a = engine::math::Repeat(deg, 360);
    return a > 1e-3f && a < 360 - 1e-3f;
  };
  if (tilted(e.x) || tilted(e.z)) rb.SetRotation(engine::math::Euler(0, e.y, 0));
}

}  // namespace game
