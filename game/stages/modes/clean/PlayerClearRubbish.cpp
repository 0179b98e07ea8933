/*
 * Reads the stick in Update and moves the rigid body in FixedUpdate, with targetDirection,
 * TargetRotate and SpeedValue carrying the input from one to the other. DropHight picks between
 * two sets of turn and move methods. Touch callbacks set IsMoving, and in push mode a release
 * starts a stroke during which IsAttacking blocks driving. IsDie stops both updates once the robot
 * has fallen.
 */
#include "game/stages/modes/clean/PlayerClearRubbish.h"

#include "engine/anim/Animator.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/modes/clean/CleanStageGenerator.h"
#include "game/stages/modes/clean/Rubbish.h"

#include <algorithm>
#include <cmath>

namespace game {

static const bool kPlayerClearRubbishReg = engine::RegisterComponent<PlayerClearRubbish>("PlayerClearRubbish");

namespace {
// The rubbish layer has to stay equal to ClearRubbishControl::kRubbishLayer, or the robot and the
// goal would react to different pieces.
constexpr int kRubbishLayer = 8, kObstacleLayer = 9;
}  // namespace

void PlayerClearRubbish::Fields(engine::FieldList<PlayerClearRubbish>& f) {
  f.Field("RotateSpeed", &PlayerClearRubbish::RotateSpeed)
      .Field("MoveSpeed", &PlayerClearRubbish::MoveSpeed)
      .Field("AddForce", &PlayerClearRubbish::AddForce)
      .Field("tran_Canvas", &PlayerClearRubbish::tran_Canvas)
      .Field("img_Fill", &PlayerClearRubbish::img_Fill)
      .Field("go_collider", &PlayerClearRubbish::go_collider)
      .Field("rig_push", &PlayerClearRubbish::rig_push)
      .Field("tran_collider", &PlayerClearRubbish::tran_collider)
      .Field("CameraBase", &PlayerClearRubbish::CameraBase)
      .Field("mMoveRb", &PlayerClearRubbish::mMoveRb)
      .Field("DropHight", &PlayerClearRubbish::DropHight)
      .Field("an_Robot", &PlayerClearRubbish::an_Robot)
      .Field("PushEndTime", &PlayerClearRubbish::PushEndTime)
      .Field("maxAngularVelocity", &PlayerClearRubbish::maxAngularVelocity)
      .Field("lostAngularVelocity", &PlayerClearRubbish::lostAngularVelocity)
      .Field("levelClearSpeedRatio", &PlayerClearRubbish::levelClearSpeedRatio);
}

void PlayerClearRubbish::Awake() {
  cleanStageGenerator = GetComponentInParent<CleanStageGenerator>();
  JoystickControl = JoystickControl::Instance();
  // StickDirection reads only x and y, so this start value counts as no direction until the first
  // real drag.
  targetDirection = {0, 0, 1};
  if (!mMoveRb) mMoveRb = GetComponent<engine::Rigidbody>();
  engine::Transform* parent = transform().parent();
  if (!CameraBase && parent) CameraBase = parent->object().GetComponentInChildren<engine::VirtualCamera>(true);
  // Only plan mode points the camera at the robot here; in push mode the camera keeps the targets
  // it already has.
  if (!DropHight)
    if (engine::VirtualCamera* cam = CameraBase.Get()) cam->follow = cam->lookAt = &transform();
  // The pusher and the gauge follow the robot by code, not by hierarchy.
  if (engine::Rigidbody* push = rig_push.Get()) push->transform().SetParent(parent, true);
  if (engine::Transform* canvas = tran_Canvas.Get()) canvas->SetParent(parent, true);
  LastRotate = TargetRotate = transform().localRotation();
  ImpulseSource = GetComponent<engine::ImpulseSource>();
  // Adds a source with a short bump when the object does not bring its own.
  if (!ImpulseSource) {
    engine::ImpulseSource* source = object().AddComponent<engine::ImpulseSource>();
    source->shape = engine::ImpulseShape::Bump;
    source->duration = 0.2f;
    ImpulseSource = source;
  }
}

void PlayerClearRubbish::Start() {
  IsControl = true;
  IsDie = false;
  // A stick listed after the stage in its scene did not exist yet when the robot woke.
  if (!JoystickControl) {
    JoystickControl = JoystickControl::Instance();
    BindJoystick();
  }
}

// Called from OnEnable and, for a stick found late, from Start. bound_ makes sure the touch events
// are subscribed only once, since a double subscription would run each handler twice.
void PlayerClearRubbish::BindJoystick() {
  if (bound_) return;
  if (game::JoystickControl* js = JoystickControl.Get()) {
    // Kept as members so that OnDisable can remove the very same callbacks.
    startMoving_ = Callback<>(this, &PlayerClearRubbish::StartMoving);
    endMoving_ = Callback<>(this, &PlayerClearRubbish::EndMoving);
    js->OnTouchDown += startMoving_;
    js->OnTouchUp += endMoving_;
    bound_ = true;
  }
}

void PlayerClearRubbish::OnEnable() { BindJoystick(); }

void PlayerClearRubbish::OnDisable() {
  if (!bound_) return;
  if (game::JoystickControl* js = JoystickControl.Get()) {
    js->OnTouchDown -= startMoving_;
    js->OnTouchUp -= endMoving_;
  }
  // Cleared even when the stick is already gone, so that the next OnEnable can bind again.
  bound_ = false;
}

void PlayerClearRubbish::Update() {
  if (IsDie || GameManager::mGameState() != GameState::Playing) return;
  if (game::JoystickControl* js = JoystickControl.Get(); js && js->IsDrag()) {
    IsControl = true;
    const engine::Vec2 d = js->mDirection;
    // The limit is on the squared length, so it stands for a length of 1e-5. Below it the last
    // heading is kept, while SpeedValue still follows the stick.
    if (d.x * d.x + d.y * d.y >= 1e-10f) {
      targetDirection = {d.x, d.y, 0};
      // The angle is measured from world z toward x: a stick of (0, 1) gives 0 degrees and (1, 0)
      // gives 90.
      TargetRotate = engine::math::AngleAxis(glm::degrees(std::atan2(d.x, d.y)), engine::Vec3(0, 1, 0));
      IsRotateWithJoyStick = true;
    }
    SpeedValue = js->mValue;
  } else {
    IsControl = false;
  }
  // Reached only while playing, so a robot that drops after a win does not turn it into a fail.
  if (transform().position().y < kFallHeight) Fall();
}

// Stops the steering, lets the camera go and leaves the body to physics. The sideways speed is
// cleared but the falling speed kept, and lifting the constraints lets the robot tumble.
void PlayerClearRubbish::Fall() {
  IsDie = true;
  if (engine::VirtualCamera* cam = CameraBase.Get()) cam->follow = cam->lookAt = nullptr;
  if (engine::Rigidbody* rb = mMoveRb.Get()) {
    rb->SetAngularVelocity(engine::Vec3(0));
    rb->SetVelocity({0, rb->velocity().y, 0});
    rb->SetConstraints(engine::kConstraintsNone);
  }
  if (engine::SceneObject* go = go_collider.Get()) go->SetActive(true);
  if (game::JoystickControl* js = JoystickControl.Get()) js->CancelTouch();
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Fail);
}

// Every step first resets the velocity and brakes the spin, and only then drives. Without that
// reset the robot would keep sliding after the finger lifts.
void PlayerClearRubbish::FixedUpdate() {
  if (IsDie) return;
  engine::Rigidbody* rb = mMoveRb.Get();
  if (DropHight) {
    // This downward speed holds while the robot is not driven; UpdateMove replaces it later in the
    // same step.
    if (rb) rb->SetVelocity({0, -10, 0});
    engine::Rigidbody* push = rig_push.Get();
    // The pusher is moved in every step, also during a stroke, because it is no longer a child of
    // the robot.
    if (engine::Transform* at = tran_collider.Get(); push && at) {
      push->MovePosition(at->position());
      push->MoveRotation(at->rotation());
    }
  } else {
    if (rb) rb->SetVelocity(engine::Vec3(0));
    if (engine::Transform* canvas = tran_Canvas.Get()) canvas->SetPosition(transform().position());
  }
  const float dt = world().time().fixedDeltaTime();
  // Takes off a share of the spin per step: with a step of 0.02 s and a loss of 1, 98% remains.
  // The clamp keeps a large loss from reversing the spin.
  if (rb) rb->SetAngularVelocity(rb->angularVelocity() * (1 - std::clamp(dt * lostAngularVelocity, 0.f, 1.f)));
  if (!IsMoving || !IsControl || IsAttacking) return;
  if (DropHight) {
    UpdateRotate();
    UpdateMove();
  } else {
    UpdateRotatePlan();
    UpdateMovePlan();
  }
}

// The stick's y becomes world z, so (3, 4) gives (0.6, 0, 0.8).
engine::Vec3 PlayerClearRubbish::StickDirection() const {
  const engine::Vec3 n(targetDirection.x, 0, targetDirection.y);
  const float len = glm::length(n);
  return len > 1e-5f ? n / len : engine::Vec3(0);
}

// The boost applies only while an enemy container exists and reports itself clear; otherwise the
// factor is 1.
float PlayerClearRubbish::SpeedRatio() const {
  IEnemyContainer* container = IEnemyContainer::Instance();
  return container && container->IsClear() ? levelClearSpeedRatio : 1.f;
}

// Turns by torque, weaker the closer the robot already faces the stick. At a RotateSpeed of 10, a
// stick 90 degrees off gives 10, one 60 degrees off gives 10 * (1 - 0.5) = 5, and beyond 90
// degrees it stays at 10.
void PlayerClearRubbish::UpdateRotate() {
  engine::Rigidbody* rb = mMoveRb.Get();
  if (!rb) return;
  rb->SetMaxAngularVelocity(maxAngularVelocity);
  // No two rotations are more than 180 degrees apart, so a step of 360 reaches the target at once.
  // Here it only keeps LastRotate current; the body turns by the torque below.
  LastRotate = engine::math::RotateTowards(LastRotate, TargetRotate, 360);
  const engine::Vec3 f = transform().forward();
  const engine::Vec3 n = StickDirection();
  const float c = glm::dot(f, n);
  // This is the y part of forward cross stick. Only its sign is used, so the stick need not be
  // normalised: facing +z with the stick at +x gives a positive value and a positive torque.
  const float s = f.z * targetDirection.x - f.x * targetDirection.y;
  const float m = c > 0 ? RotateSpeed * (1 - c) : RotateSpeed;
  if (s < 0) rb->AddTorque({0, -m, 0}, engine::ForceMode::VelocityChange);
  else if (s > 0) rb->AddTorque({0, m, 0}, engine::ForceMode::VelocityChange);
}

void PlayerClearRubbish::UpdateRotatePlan() {
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetMaxAngularVelocity(maxAngularVelocity);
  LastRotate = engine::math::RotateTowards(LastRotate, TargetRotate, 360);
  // The rotation is set outright, so plan mode has no turning phase; the transform is used when
  // there is no body.
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetRotation(LastRotate);
  else transform().SetRotation(LastRotate);
}

// Drives along the robot's own forward and not along the stick, so a turn bends the path. A
// MoveSpeed of 6 at half stick with the 1.5 boost gives 4.5.
void PlayerClearRubbish::UpdateMove() {
  engine::Rigidbody* rb = mMoveRb.Get();
  if (!rb) return;
  const engine::Vec3 f = transform().forward();
  const float v = MoveSpeed * SpeedValue * SpeedRatio();
  rb->SetVelocity({f.x * v, -5, f.z * v});
}

// Moves along the stick itself, whatever way the robot faces, and with no vertical speed.
void PlayerClearRubbish::UpdateMovePlan() {
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetVelocity(StickDirection() * (MoveSpeed * SpeedValue * SpeedRatio()));
}

void PlayerClearRubbish::StartMoving() {
  IsMoving = true;
  // The first touch starts the countdown; later touches do not.
  if (CleanStageGenerator* g = cleanStageGenerator.Get()) {
    // Cleared before the call, so that a touch raised from within StartGame could not start the
    // stage twice.
    cleanStageGenerator = nullptr;
    g->StartGame();
  }
}

void PlayerClearRubbish::EndMoving() {
  IsMoving = false;
  if (DropHight && !IsAttacking) DoAttack();
}

// Plays the push and schedules its end. With the default PushEndTime the end animation is
// triggered after 0.5 s and driving is allowed again after 0.9 s. The callbacks hold a weak
// reference, as the robot may be gone by then.
void PlayerClearRubbish::DoAttack() {
  IsAttacking = true;
  if (engine::Animator* a = an_Robot.Get()) a->SetTrigger("t_shot");
  Sound2D::PlayEffect("Audio/push");
  const engine::Ref<PlayerClearRubbish> self(this);
  engine::Tween::DelayedCall(PushEndTime, [self] {
    if (PlayerClearRubbish* r = self.Get())
      if (engine::Animator* a = r->an_Robot.Get()) a->SetTrigger("t_end");
  }).SetId(kAttackId).SetTarget(this);
  engine::Tween::DelayedCall(PushEndTime + kStrokeRest, [self] {
    if (PlayerClearRubbish* r = self.Get()) r->IsAttacking = false;
  }).SetId(kAttackId).SetTarget(this);
}

void PlayerClearRubbish::SetFill(float value, float size) {
  if (engine::Image* fill = img_Fill.Get()) fill->SetFillAmount(value);
  if (engine::Transform* canvas = tran_Canvas.Get()) canvas->SetLocalScale(engine::Vec3(size));
}

// Pieces are thrown only if they enter the trigger during a stroke, each with its own strength
// along the robot's forward.
void PlayerClearRubbish::OnTriggerEnter(engine::Collider& other) {
  if (!DropHight || !IsAttacking) return;
  const int layer = other.layer();
  if (layer == kRubbishLayer) {
    if (Rubbish* piece = other.object().GetComponent<Rubbish>())
      if (engine::Rigidbody* body = piece->rig.Get())
        body->AddForce(transform().forward() * piece->AddForce, engine::ForceMode::VelocityChange);
  } else if (layer == kObstacleLayer) {
    // An obstacle ends the animation early, but IsAttacking stays set until its timer runs out.
    if (engine::Animator* a = an_Robot.Get()) a->SetTrigger("t_end");
  }
}

// Plan mode only: the pull is applied again for as long as the piece stays inside the trigger.
void PlayerClearRubbish::OnTriggerStay(engine::Collider& other) {
  if (DropHight || other.layer() != kRubbishLayer) return;
  if (engine::Rigidbody* body = other.attachedRigidbody()) body->AddForce({0, -300, 0});
}

}  // namespace game
