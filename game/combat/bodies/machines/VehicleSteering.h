#pragma once
// How the car bodies and the coffin steer in their physics step: from the stick laid on the
// ground they drive along their own forward by how much the stick points ahead (backward when
// it points behind), and turn toward the stick's side at a rate that grows with the angle
// between the stick and their heading, full at MAX_ANGLE or more.
//
//   rate = ±π/2 × RotateSpeed × clamp(angle / MAX_ANGLE, 0, 1) × stick strength   (rad/s)
//
// The rigid body's angular cap (7 rad/s) applies after; vehicle bodies carry RotateSpeed 3
// so that full lock (about 4.7 rad/s) stays below it.
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PlayerBase;

// Mixed into the vehicle kinds, whose fields these are.
struct VehicleSteering {
  float MAX_ANGLE = 40;          // degrees
  engine::Vec3 forward{0};       // (0, turn amount, 0) of the last step
  float m_TurnAmount = 0;        // radians
  float offsetAngle = 0;         // degrees between the stick and the heading

  // Steers `body` by its stick (steps a to e); the stick must be held.
  void Steer(PlayerBase& body, engine::Rigidbody& rb);
  // Velocity and spin zero; `grounded` also sets the body's height to 0.
  static void Halt(engine::Rigidbody& rb, bool grounded);
  // Any tilt about X or Z is dropped, keeping the heading.
  static void Upright(engine::Rigidbody& rb);
};

}  // namespace game
