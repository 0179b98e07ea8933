#pragma once
// The bystander of the cleaning floors: she wanders (walks four times in five, else stands),
// flees the robot when it comes close, turns back toward her centre at rubbish and
// obstacles, and dies when she has had no floor under her for more than 0.5 s (she fell
// through the hole or off the edge). With b_drop off she cannot fall and keeps to her area.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class CleanGirl : public engine::Component, public engine::IPhysicsListener {
 public:
  static constexpr int kFloorMask = 1 << 6;
  static constexpr float kDieAfter = 0.5f;  // seconds without floor

  engine::Ref<engine::Animator> an_Girl;
  engine::Ref<engine::Rigidbody> rig;
  float f_WalkSpeed = 1, f_RunSpeed = 2, f_speedUnit = 5, f_RotateSpeed = 10;
  float f_Rad = 15;  // radius of her area
  engine::Ref<engine::Transform> tran_Center, tranPlayer;
  float fleeingTime = 1;  // not used
  engine::Vec2 dazeTime{1, 2}, moveTime{1, 3};  // ranges of standing and walking, s
  float f_FleeDistance = 4;
  float Fleeangle = 20;  // degrees
  bool b_drop = true;
  engine::Quat qu_forward{1, 0, 0, 0};
  bool b_Fleeing = false;
  float f_timeDown = 0;
  float f_moveSpeed = 0;
  float dieTime = 0;
  bool b_die = false;

  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Fields(engine::FieldList<CleanGirl>& f);

 private:
  void Die();
  void TurnToCenter();
  void SetSpeed(float speed);
  engine::Vec3 Center() const;
};

}  // namespace game
