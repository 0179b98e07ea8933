#pragma once
// A playable body: the slime hero and every enemy body the hero takes over derive from it.
// A taken-over body lives in its own root object (built hidden by its enemy), which also
// holds its health bar and its own virtual camera. What all bodies share: turning and moving
// with the joystick on the physics step, the control-time countdown and its warning, taking
// damage and hit-back, starting and ending control of an enemy body or switching straight
// to another, the shake attack, properties and nearest-target search.
//
// Per-frame work (reading the stick, counting control time) runs only while Playing; the
// physics step (velocity, turning, hit-back) runs in every state. A taken-over body has no
// health of its own: it copies the hero's when it starts and hands what is left back.
//
//   body->StartControl(enemy);        // from the enemy's Control()
//   body->EndControl(false);          // quit or time up: the hero hops back out
#include "engine/core/Math.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/HitBoxData.h"
#include "game/framework/core/Callback.h"

#include <string_view>

namespace engine {
class Animator;
class CameraTargetGroup;
class ImpulseSource;
class Rigidbody;
class SceneObject;
class TrailRenderer;
class VirtualCamera;
}  // namespace engine

namespace game {

class FeedbackPlayer;
class HurtEffect;
class IEnemy;
class JoystickControl;
class PlayerContainer;
class PropHolder;

class PlayerBase : public ActorBase {
 public:
  static constexpr float kWarningSeconds = 5;       // control time left when the warning starts
  static constexpr float kShakeAttackRadius = 3;
  static constexpr int kShakeAttackMaxColliders = 100;
  static constexpr float kRootDestroyDelay = 2;     // seconds after EndControl
  static constexpr float kFireAngle = 5;            // degrees
  static constexpr std::string_view kFinishDoorIndicator = "UI/Prefabs/HUD/FinishDoorIndicator";
  static constexpr std::string_view kPassLevelTrail = "Effect/Prefabs/passlevel_trail";
  static constexpr std::string_view kHitFeedback = "Prefabs/AllItem/Feedback/PlayerHitFeedback";
  static constexpr std::string_view kHealEffect = "Effect/Prefabs/Healthy_swallow_once";
  static constexpr std::string_view kShakeAttackEffect = "Effect/Prefabs/qiliu_once";

  engine::Ref<engine::Animator> mAnimator;
  float RotateSpeed = 180;  // degrees per second when turning gradually
  engine::Vec3 targetDirection{0, 0, 1};  // last stick direction as (x, y, 0); movement uses (x, 0, y)
  engine::Ref<engine::Rigidbody> mMoveRb;
  float SpeedValue = 1;  // stick deflection 0..1
  engine::Ref<engine::ImpulseSource> ImpulseSource;
  engine::Ref<IEnemy> _controlledEnemy;
  engine::Ref<game::HurtEffect> _hurtEffect;
  engine::Ref<game::PlayerContainer> _playerContainer;
  engine::Ref<game::JoystickControl> JoystickControl;
  engine::Quat LastRotate{1, 0, 0, 0};
  engine::Quat TargetRotate{1, 0, 0, 0};
  engine::Ref<engine::Transform> mWeaponAimTrans;
  engine::Ref<game::PropHolder> PropHolder;
  engine::Ref<FeedbackPlayer> hitFeedback;
  bool IsMoving = false;
  bool IsControl = false;         // the body the player steers
  bool IsLosingControl = false;   // frozen by a cut-scene or by being eaten
  bool IsLearning = false;        // steered in the tutorial scene
  bool IsMaster = false;          // the hero
  bool NeedUpdateAttachDuration = false;  // control time counts down (taken-over bodies)
  bool isLeavingWarning = false;
  bool isInRest = false;          // in a rest part: the control time pauses
  bool IsRotateWithJoyStick = true;
  bool IsAdPlayer = false;        // a body offered through an advertisement (set by its enemy)
  float levelClearSpeedRatio = 1.5f;  // speed factor while no target is held
  float MoveSpeed = 0;
  float AttackRange = 0;
  float AttackDamage = 0;
  float AttachDuration = 0;      // full control time, seconds
  float LeftAttachDuration = 0;  // seconds left
  engine::Ref<IEnemy> mTargetEnemy;
  engine::Ref<engine::Transform> mAimTargetGo;  // aim marker, may be none
  engine::Vec3 mAimTargetSavePos{0};
  float leftHitBackTime = 0;
  engine::Vec3 thisHitbackForce{0};
  float hitbackTime = 0.1f;
  engine::Ref<engine::TrailRenderer> _passLevelTrail;
  bool _isEnablePassLevelTrail = false;
  engine::Ref<engine::CameraTargetGroup> _targetGroup;
  engine::Ref<engine::VirtualCamera> playerCamera;

  // --- lifecycle --------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // --- overridable steps, in the order kinds override them -----------------------------
  virtual void UpdateAttachDuration();
  virtual void StartMoving();
  virtual void EndMoving();
  virtual void UpdateRotate();
  virtual void UpdateMove();
  virtual void StartControl(IEnemy* enemy);
  virtual void EndControl(bool isDeadEnd);
  virtual void Hurt(const HitBoxData& hit);
  virtual void Dead();
  // Revival in a copy of `enemy`; the hero supplies it.
  virtual void Reborn(engine::SceneObject* enemy);
  void AttackEvent(TargetType side) override;
  virtual void ShootShake();
  virtual void HitBack(const engine::Vec3& force);
  virtual void ClearHitBack();
  virtual void UpdateHitBack();

  void TakeDamage(const HitBoxData& hit) override;
  void InitProperty() override;
  void UpdateProperty() override;
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
  bool CanFire() override;
  void SearchTarget() override;
  bool UpdateTarget() override { return false; }

  // --- called by other code -------------------------------------------------------------
  // Switches straight to another enemy's body while this one is steered.
  void ChangeControlSlave(IEnemy* newEnemy);
  // Hits every enemy collider within 3 of the body once (damage 1, pushed 3 away).
  void ControlShakeAttack();
  void RestoreFullHp();
  void RestoreHp(float ratio);
  void HideScale(bool withAni);
  void ShowScale(bool withAni);
  void UpdateAttachDurationForLearning(float t);
  // Refreshes the time displays and the warning, and ends control at 0.
  void UpdateDuration();
  // False while the release-attack setting is on and the stick is held.
  bool CanFireByReleaseConfig() const;
  bool IsDead() const { return CurrentHp() <= 0; }
  void WalkShake();
  void SetPasslevelTrail(bool enable);
  void Eating();
  void ThrowOut(const HitBoxData& hit);
  void TestUpdateProperty() { UpdateProperty(); }
  void OnLevelPartActive();

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    ActorBase::Fields(f);
    f.Field("mAnimator", &PlayerBase::mAnimator)
        .Field("RotateSpeed", &PlayerBase::RotateSpeed)
        .Field("mMoveRb", &PlayerBase::mMoveRb)
        .Field("mAimTargetGo", &PlayerBase::mAimTargetGo)
        .Field("IsRotateWithJoyStick", &PlayerBase::IsRotateWithJoyStick)
        .Field("levelClearSpeedRatio", &PlayerBase::levelClearSpeedRatio)
        .Field("hitbackTime", &PlayerBase::hitbackTime);
  }

  // The root object of this body (its parent, or itself at the top).
  engine::SceneObject& Root() const;

 protected:
  // The scene's hero, when there is one.
  PlayerBase* Master() const;
  void OnRestoreHpFull() { RestoreFullHp(); }
  void OnRestoreHp(float ratio) { RestoreHp(ratio); }

 private:
  void BindJoystick();
  bool bound_ = false;  // joystick callbacks added
  Callback<> startMoving_, endMoving_;
};

}  // namespace game
