#pragma once
// The cleaning robot the player drives in the Clean and Sweeping scenes. Not a playable body:
// it reads the joystick itself and moves its rigid body. Push mode (DropHight, Sweeping)
// turns by torque toward the stick and drives forward; lifting the finger makes a pushing
// stroke that throws the rubbish in front of it. Plan mode (Clean) turns at once and slides
// along the stick, pressing down the rubbish inside its trigger. The first touch starts the
// stage's countdown; falling below y -0.5 fails the run. It carries the gauge that shows the
// progress toward the next goal level.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"
#include "game/framework/core/Callback.h"

namespace engine {
class Animator;
class Image;
class ImpulseSource;
class Rigidbody;
class SceneObject;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace game {

class CleanStageGenerator;
class JoystickControl;

class PlayerClearRubbish : public engine::Component, public engine::IPhysicsListener {
 public:
  static constexpr float kFallHeight = -0.5f;
  static constexpr float kStrokeRest = 0.4f;  // real seconds after the end animation
  static constexpr const char* kAttackId = "CleanDoAttack";

  float RotateSpeed = 10;
  float SpeedValue = 1;
  float MoveSpeed = 0;
  float AddForce = 30;  // not read: each piece carries its own push strength
  engine::Ref<engine::Transform> tran_Canvas;
  engine::Ref<engine::Image> img_Fill;
  engine::Ref<engine::SceneObject> go_collider;
  engine::Ref<engine::Rigidbody> rig_push;
  engine::Ref<engine::Transform> tran_collider;
  engine::Ref<engine::VirtualCamera> CameraBase;
  engine::Ref<engine::ImpulseSource> ImpulseSource;
  engine::Vec3 targetDirection{0, 0, 1};  // the stick as (x, y, 0): world x and z
  engine::Ref<engine::Rigidbody> mMoveRb;
  engine::Ref<game::JoystickControl> JoystickControl;
  bool DropHight = true;
  bool IsMoving = false, IsControl = false, IsDie = false, IsAttacking = false;
  engine::Quat LastRotate{1, 0, 0, 0}, TargetRotate{1, 0, 0, 0};
  engine::Ref<CleanStageGenerator> cleanStageGenerator;
  engine::Ref<engine::Animator> an_Robot;
  float PushEndTime = 0.5f;
  bool IsRotateWithJoyStick = false;
  float maxAngularVelocity = 1;
  float lostAngularVelocity = 1;
  float levelClearSpeedRatio = 1.5f;

  // The gauge: fill and a uniform scale.
  void SetFill(float value, float size);
  void DoAttack();

  virtual void StartMoving();
  virtual void EndMoving();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

  static void Fields(engine::FieldList<PlayerClearRubbish>& f);

 protected:
  virtual void UpdateRotate();
  virtual void UpdateMove();
  virtual void UpdateRotatePlan();
  virtual void UpdateMovePlan();

 private:
  void Fall();
  void BindJoystick();
  // (dx, 0, dy) normalised; zero for a vanishing stick.
  engine::Vec3 StickDirection() const;
  float SpeedRatio() const;

  Callback<> startMoving_, endMoving_;
  bool bound_ = false;
};

}  // namespace game
