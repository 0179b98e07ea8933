/*
 * Runs a steerable body from the moment it wakes until control of it ends. Update turns the
 * joystick reading into a direction, a target rotation and a speed; FixedUpdate applies these to
 * the body and adds any hit-back last. StartControl puts the body in an enemy's place, and
 * EndControl, reached here when time runs out or health is gone, releases that enemy and hands
 * position and health to the hero found through the PlayerContainer. IsControl gates damage,
 * movement and the countdown, while IsLosingControl suspends the last two.
 */
#include "game/combat/actor/PlayerBase.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/combat/skills/ISkillControl.h"
#include "game/combat/weapons/IWeaponMuzzle.h"
#include "game/data/config/GameConfig.h"
#include "game/data/props/PlayerPropManager.h"
#include "game/data/props/PropHolder.h"
#include "game/data/save/GameData.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/framework/sound/Haptics.h"
#include "game/stages/ILevelPart.h"
#include "game/ui/hud/control/IControlPanel.h"
#include "game/ui/hud/world/IHudUI.h"

#include <array>
#include <cmath>
#include <string>

namespace game {

namespace {
bool Playing() { return GameManager::mGameState() == GameState::Playing; }

// Replaces the height instead of projecting, so the same helper puts a point on the ground (y = 0)
// or slightly above it, as the shake attack does with 0.01.
engine::Vec3 Flat(engine::Vec3 v, float y = 0) {
  v.y = y;
  return v;
}
}  // namespace

// EndControl and ChangeControlSlave destroy whatever this returns, so it must not hand back the
// shared container: a body directly under it counts as its own root.
engine::SceneObject& PlayerBase::Root() const {
  engine::Transform* parent = transform().parent();
  // The hero may sit straight under the player container, which is no body root.
  if (!parent || parent->object().GetComponent<PlayerContainer>()) return object();
  return parent->object();
}

// Prefers the container found in Awake and falls back to the global instance. Called on the hero
// it returns the hero itself, which is why callers also test hero != this.
PlayerBase* PlayerBase::Master() const {
  PlayerContainer* pc = _playerContainer ? _playerContainer.Get() : PlayerContainer::Instance();
  return pc ? pc->MasterPlayer.Get() : nullptr;
}

// --- creation and binding ---------------------------------------------------------------

void PlayerBase::Awake() {
  // 1. The scene's player hub; the hero is the body that is a slime hero.
  _playerContainer = GetComponentInParent<PlayerContainer>(true);
  // The type of the body decides this, not a setting. It has to be known before InitProperty runs,
  // because that picks the source of health and starts the countdown by it.
  IsMaster = dynamic_cast<IGloobPlayer*>(this) != nullptr;
  if (IsMaster && _playerContainer) _playerContainer->MasterPlayer = this;
  // 2. Health bar beside the body under its root; own hurt effect.
  engine::SceneObject& root = Root();
  HudUI_ = root.GetComponentInChildren<IHudUI>(true);
  _hurtEffect = GetComponent<HurtEffect>();
  // 3. Aim from the first weapon's muzzle.
  mWeaponAimTrans = &transform();
  // A body without a weapon or muzzle keeps its own transform as the aim, so mWeaponAimTrans is
  // set either way.
  if (IWeaponMuzzle* weapon = object().GetComponentInChildren<IWeaponMuzzle>(true))
    if (engine::Transform* muzzle = weapon->MuzzleTrans()) mWeaponAimTrans = muzzle;
  // 4.
  if (engine::Transform* marker = mAimTargetGo.Get()) mAimTargetSavePos = marker->localPosition();
  // 5.
  JoystickControl = JoystickControl::Instance();
  // UpdateMove reads only x and y of this vector, so the start value gives no movement until
  // Update has stored a stick direction.
  targetDirection = {0, 0, 1};
  // A rigidbody assigned through the registered fields wins; the lookup only fills an empty
  // reference.
  if (!mMoveRb) mMoveRb = GetComponent<engine::Rigidbody>();
  // Both rotations start from the present pose, so the first UpdateRotate has nothing to turn and
  // does not swing the body round from identity.
  LastRotate = TargetRotate = transform().localRotation();
  // 6.
  InitProperty();
  // 7, 8.
  QuindleUtils::InstantiatePrefab(kFinishDoorIndicator, &root.transform());
  if (engine::SceneObject* trail = QuindleUtils::InstantiatePrefab(kPassLevelTrail, &transform())) {
    trail->transform().SetLocalPosition({0, 0.02f, 0});
    _passLevelTrail = trail->GetComponentInChildren<engine::TrailRenderer>(true);
    // Has to agree with _isEnablePassLevelTrail, which starts false: SetPasslevelTrail returns
    // early when the flag does not change, so a trail left emitting here could not be switched off
    // by passing false.
    if (engine::TrailRenderer* t = _passLevelTrail.Get()) t->emitting = false;
  }
  // 9. The body's own camera frames it through a group (the hub keeps its own camera).
  if (world().scenes().activeSceneName() != "Mainbase") {
    // Created under the root so that the group goes away together with the body when the root is
    // destroyed.
    engine::SceneObject* groupGo = world().CreateObject("targetGroup", &root.transform());
    _targetGroup = groupGo->AddComponent<engine::CameraTargetGroup>();
    _targetGroup->AddMember(&transform(), 3, 0);
    // The group is updated by hand: once here before the camera is given it, then on every physics
    // step from FixedUpdate.
    _targetGroup->DoUpdate();
    playerCamera = root.GetComponentInChildren<engine::VirtualCamera>(true);
    if (engine::VirtualCamera* cam = playerCamera.Get()) {
      cam->follow = &groupGo->transform();
      cam->lookAt = &groupGo->transform();
    }
  }
  // 10.
  ImpulseSource = GetComponent<engine::ImpulseSource>();
  // A source already on the body keeps its own shape and duration; the defaults below apply only
  // to one added here.
  if (!ImpulseSource) {
    auto* source = object().AddComponent<engine::ImpulseSource>();
    source->shape = engine::ImpulseShape::Bump;
    source->duration = 0.2f;
    ImpulseSource = source;
  }
  // 11.
  if (engine::SceneObject* fb = QuindleUtils::InstantiatePrefab(kHitFeedback, &transform()))
    hitFeedback = fb->GetComponentInChildren<FeedbackPlayer>(true);
  // 12. Heals, the level part, and positional sound heard from the steered body.
  EventManager::StartListening(EventNames::EVENT_RESTORE_HP_FULL, Callback<>(this, &PlayerBase::OnRestoreHpFull));
  // These listeners last from Awake to OnDestroy, unlike the joystick callbacks, which follow
  // enabling and disabling. RestoreHp therefore changes health on a body that is not steered too,
  // and only leaves out the heal effect.
  EventManager::StartListening(EventNames::EVENT_RESTORE_HP, Callback<float>(this, &PlayerBase::OnRestoreHp));
  QuindleUtils::AddMissingComponent<engine::AudioListener>(&object());
  EventManager::StartListening(EventNames::EVENT_LEVELPART_ACTIVE, Callback<>(this, &PlayerBase::OnLevelPartActive));
}

// Called from both OnEnable and Start, so bound_ keeps the callbacks from being added twice. With
// no joystick yet it stays false, and a later call can try again.
void PlayerBase::BindJoystick() {
  if (bound_) return;
  if (game::JoystickControl* js = JoystickControl.Get()) {
    // Kept as members so that OnDisable removes the very callbacks that were added.
    startMoving_ = Callback<>(this, &PlayerBase::StartMoving);
    endMoving_ = Callback<>(this, &PlayerBase::EndMoving);
    js->OnTouchDown += startMoving_;
    js->OnTouchUp += endMoving_;
    bound_ = true;
  }
}

void PlayerBase::Start() {
  // A stick listed after the body in its scene did not exist yet when the body woke.
  if (!JoystickControl) {
    JoystickControl = JoystickControl::Instance();
    // OnEnable has already run without a stick at this point, so the binding it skipped is made up
    // here.
    BindJoystick();
  }
}

void PlayerBase::OnEnable() {
  BindJoystick();
  if (PlayerContainer* pc = _playerContainer.Get()) {
    // The body enabled last becomes the container's controlled one; OnDisable leaves these two
    // references as they are.
    pc->SetControlledPlayerTrans(&transform());
    pc->ControlledPlayerBase = this;
  }
}

void PlayerBase::OnDisable() {
  if (!bound_) return;
  if (game::JoystickControl* js = JoystickControl.Get()) {
    js->OnTouchDown -= startMoving_;
    js->OnTouchUp -= endMoving_;
  }
  // Cleared even if the joystick is already gone, so the next OnEnable binds afresh.
  bound_ = false;
}

void PlayerBase::OnDestroy() {
  // Does nothing if the body was already disabled, since bound_ is false by then.
  OnDisable();
  // The callbacks are built anew here, so removal relies on the same object and method pairs that
  // Awake registered.
  EventManager::StopListening(EventNames::EVENT_RESTORE_HP_FULL, Callback<>(this, &PlayerBase::OnRestoreHpFull));
  EventManager::StopListening(EventNames::EVENT_RESTORE_HP, Callback<float>(this, &PlayerBase::OnRestoreHp));
  EventManager::StopListening(EventNames::EVENT_LEVELPART_ACTIVE, Callback<>(this, &PlayerBase::OnLevelPartActive));
}

// --- properties -------------------------------------------------------------------------

void PlayerBase::InitProperty() {
  // The level comes first because the property lookups below read CurrentLevel().
  SetCurrentLevel(GameData::Instance().GetRoleLevel(roleType));
  PropHolder = GetComponent<game::PropHolder>();
  const game::PropHolder* holder = PropHolder.Get();
  MoveSpeed = holder ? holder->GetPropValueF(PropType::MoveSpeed, CurrentLevel(), 1) : 1;
  if (IsMaster) {
    // nearbyint rounds halves to the even number in the default rounding mode, so 100.5 becomes
    // 100, not 101.
    SetMaxHp(static_cast<int>(std::nearbyint(PlayerPropManager::Instance()->GetCurrentProp(PropType::Hp))));
    SetCurrentHp(MaxHp());
  } else if (PlayerBase* hero = Master()) {
    SetMaxHp(hero->MaxHp());
    SetCurrentHp(hero->CurrentHp());
  }
  AttackRange = holder ? holder->GetPropValueF(PropType::AttackRange, CurrentLevel(), 0) : 0;
  AttackDamage = holder ? holder->GetPropValueF(PropType::AttackDamage, CurrentLevel(), 0) : 0;
  const int skill = ISkillControl::Instance().GetSkillLevel(SkillType::AttachDuration);
  // The table is read one level above the skill: skill level 0 uses row level 1.
  AttachDuration = PlayerPropManager::Instance()->GetPropByLevel(PropType::AttachDuration, skill + 1);
  // Only taken-over bodies run on borrowed time; the hero keeps NeedUpdateAttachDuration false,
  // and UpdateAttachDuration then returns at once.
  if (!IsMaster) {
    NeedUpdateAttachDuration = true;
    LeftAttachDuration = AttachDuration;
    IControlPanel::Instance().InitTime(LeftAttachDuration);
  }
}

// Unlike InitProperty this keeps the time already used up and leaves the hero's own health alone.
// StartControl also calls it, to fetch the hero's present health at the moment of takeover.
void PlayerBase::UpdateProperty() {
  SetCurrentLevel(GameData::Instance().GetRoleLevel(roleType));
  PropHolder = GetComponent<game::PropHolder>();
  const game::PropHolder* holder = PropHolder.Get();
  MoveSpeed = holder ? holder->GetPropValueF(PropType::MoveSpeed, CurrentLevel(), 1) : 1;
  AttackRange = holder ? holder->GetPropValueF(PropType::AttackRange, CurrentLevel(), 0) : 0;
  AttackDamage = holder ? holder->GetPropValueF(PropType::AttackDamage, CurrentLevel(), 0) : 0;
  const int skill = ISkillControl::Instance().GetSkillLevel(SkillType::AttachDuration);
  const float old = AttachDuration;
  AttachDuration = PlayerPropManager::Instance()->GetPropByLevel(PropType::AttachDuration, skill + 1);
  // Shifts the time left by the change in full time instead of refilling it: with 8 of 20 seconds
  // left, a rise to 25 gives 13.
  LeftAttachDuration += AttachDuration - old;
  if (PlayerBase* hero = Master(); hero && hero != this) {
    SetMaxHp(hero->MaxHp());
    SetCurrentHp(hero->CurrentHp());
  }
  if (IHudUI* bar = HudUI()) bar->UpdateHealth(false);
  EventManager::TriggerEvent<game::PropHolder*>(EventNames::EVENT_LEVELUP_CHECK, PropHolder.Get());
}

// --- per frame and physics step ---------------------------------------------------------

void PlayerBase::Update() {
  if (!Playing()) return;
  if (game::JoystickControl* js = JoystickControl.Get(); js && js->IsDrag()) {
    const engine::Vec2 d = js->mDirection;
    // Compares squared lengths, so a stick vector shorter than 0.00001 keeps the last direction
    // and rotation. The speed below is still updated.
    if (glm::dot(d, d) >= 1e-10f) {
      targetDirection = {d.x, d.y, 0};
      // With x first, the angle is a heading measured from stick-up: up (0, 1) gives 0 degrees and
      // right (1, 0) gives 90.
      TargetRotate = engine::math::AngleAxis(std::atan2(d.x, d.y) * engine::math::kRad2Deg, engine::math::Up());
      IsRotateWithJoyStick = true;
    }
    SpeedValue = js->mValue;
  }
  // This may end control in the middle of the frame. EndControl destroys the root only after a
  // delay, so the lines below still have a live body to work on.
  if (IsControl) UpdateAttachDuration();
  if (!IsMaster)
    if (IEnemyContainer* container = IEnemyContainer::Instance()) container->RefreshTargetEnemy(transform(), AttackRange);
}

void PlayerBase::FixedUpdate() {
  if (_targetGroup) _targetGroup->DoUpdate();
  if (IsLosingControl) {
    UpdateHitBack();
    return;
  }
  // Velocity is rebuilt from zero each step. Without this the body would coast after the stick is
  // released, and UpdateHitBack, which adds to the current velocity, would pile up its push step
  // after step.
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetVelocity(engine::Vec3(0));
  if (IsMoving && IsControl) {
    UpdateRotate();
    // An attack that pins the body: it turns, but neither moves nor is pushed this step.
    if (IsAttacking() && !CanMoveAttack) return;
    // Must come before UpdateHitBack: it overwrites the velocity, so in the other order the push
    // would be lost.
    UpdateMove();
    UpdateHitBack();
  } else if (HaveTarget()) {
    UpdateRotate();
    UpdateHitBack();
  } else {
    UpdateHitBack();
  }
}

void PlayerBase::UpdateRotate() {
  // Following the stick with no target allows 180 degrees, enough for any turn in one step.
  // Otherwise the turn is gradual: 180 degrees per second over a 0.02 second step allows 3.6
  // degrees.
  const float maxDegrees = (IsRotateWithJoyStick && !TargetTrans()) ? 180.f : RotateSpeed * world().time().deltaTime();
  // A quaternion and its negative are the same rotation, so abs picks the shorter way round; min
  // keeps rounding error from pushing the value outside the range of acos.
  const float q = std::min(std::abs(glm::dot(LastRotate, TargetRotate)), 1.f);
  // Almost aligned rotations snap together, which avoids dividing by an angle near zero below.
  if (q > 0.999999f) {
    LastRotate = TargetRotate;
  } else {
    const float angle = 2 * std::acos(q) * engine::math::kRad2Deg;
    // The share of the remaining angle that may be covered now: 3.6 of 90 degrees gives 0.04. The
    // cap at 1 prevents overshooting.
    LastRotate = engine::math::Slerp(LastRotate, TargetRotate, std::min(1.f, maxDegrees / angle));
  }
  transform().SetLocalRotation(LastRotate);
}

void PlayerBase::UpdateMove() {
  engine::Rigidbody* rb = mMoveRb.Get();
  if (!rb) return;
  game::JoystickControl* js = JoystickControl.Get();
  const bool released = !js || !js->IsDrag();
  // A target slows the body to its plain speed, except when the release-attack setting is on and
  // the stick is let go. With MoveSpeed 4, SpeedValue 0.5 and the default ratio 1.5, that is 2
  // with a held target and 3 without.
  const bool heldTarget = HaveTarget() && !(GameConfig::Instance().isReleaseAttack && released);
  const float factor = heldTarget ? 1.f : levelClearSpeedRatio;
  engine::Vec3 dir(targetDirection.x, 0, targetDirection.y);
  const float len = glm::length(dir);
  // Only the heading is kept here, since the deflection is already in SpeedValue; a vector too
  // short to normalize gives no movement instead of a division by zero.
  dir = len > 1e-5f ? dir / len : engine::Vec3(0);
  rb->SetVelocity(dir * MoveSpeed * SpeedValue * factor);
}

// A new hit replaces a push still running and restarts its timer; pushes do not add up.
void PlayerBase::HitBack(const engine::Vec3& force) {
  thisHitbackForce = force;
  leftHitBackTime = hitbackTime;
}

void PlayerBase::ClearHitBack() { leftHitBackTime = 0; }

void PlayerBase::UpdateHitBack() {
  if (leftHitBackTime <= 0) return;
  leftHitBackTime -= world().time().deltaTime();
  // The force is really a distance, spread over hitbackTime: 3 over 0.1 seconds adds a speed of 30
  // for about 0.1 seconds, which carries the body about 3 units.
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetVelocity(rb->velocity() + thisHitbackForce / hitbackTime);
}

void PlayerBase::StartMoving() { IsMoving = true; }
void PlayerBase::EndMoving() { IsMoving = false; }

// --- control time -----------------------------------------------------------------------

void PlayerBase::UpdateAttachDuration() {
  // Returning here also skips UpdateDuration, so the displays, the warning and the end of control
  // all stand still with the clock.
  if (!NeedUpdateAttachDuration || IsLosingControl || isInRest) return;
  if (PlayerContainer* pc = _playerContainer.Get(); pc && pc->IsPlayerDebug) return;
  if (GameData::Instance().CurrentGameType == GameType::CrazyStage) return;
  LeftAttachDuration -= world().time().deltaTime();
  UpdateDuration();
}

void PlayerBase::UpdateDuration() {
  // A missing table row leaves no full time: the fills read empty rather than divide by 0.
  const float ratio = AttachDuration > 0 ? LeftAttachDuration / AttachDuration : 0;
  const float left = LeftAttachDuration;
  IControlPanel::Instance().UpdateTime(ratio, left);
  IHudUI* bar = HudUI();
  if (bar) bar->UpdateTime(ratio, left);
  // isLeavingWarning makes this fire once on the way down, not every frame. It is set even when
  // the HurtEffect is missing, so the error is not logged each frame.
  if (left <= kWarningSeconds && !isLeavingWarning) {
    if (HurtEffect* hurt = _hurtEffect.Get()) {
      hurt->LeaveWarning();
      if (bar) bar->ShowTime(ratio, left);
    } else {
      engine::Log::Error("Player Need Add HurtEffect!!!{}", EnumName(roleType));
    }
    isLeavingWarning = true;
  }
  // Time can rise again, for instance when UpdateProperty lengthens it; the warning is then
  // withdrawn and can start anew later.
  if (isLeavingWarning && left > kWarningSeconds) {
    if (HurtEffect* hurt = _hurtEffect.Get()) {
      isLeavingWarning = false;
      hurt->StopLevelWarning();
      if (bar) bar->HideTime();
    }
  }
  // Comes last, so the displays have already been given the final values before the body is given
  // up.
  if (left <= 0) EndControl(false);
}

void PlayerBase::UpdateAttachDurationForLearning(float t) {
  // Setting both values makes the fill full again; the displays follow at the next UpdateDuration.
  AttachDuration = t;
  LeftAttachDuration = t;
}

void PlayerBase::OnLevelPartActive() {
  if (!IsControl || IsMaster || IsLearning) return;
  ILevelPart* part = IStageControl::Instance().CurrentLevelPart();
  if (part && part->IsRestPart()) {
    isInRest = true;
    // The warning is taken down for the rest. Clearing the flag lets UpdateDuration raise it again
    // if 5 seconds or less remain once the clock resumes.
    if (isLeavingWarning) {
      if (HurtEffect* hurt = _hurtEffect.Get()) {
        hurt->StopLevelWarning();
        if (IHudUI* bar = HudUI()) bar->HideTime();
      }
      isLeavingWarning = false;
    }
  } else {
    isInRest = false;
  }
}

// --- damage -----------------------------------------------------------------------------

void PlayerBase::TakeDamage(const HitBoxData& hit) {
  if (!IsControl) return;
  PlayerContainer* pc = _playerContainer.Get();
  // Counted before the shield check, so a hit that the shield absorbs still adds to the total.
  if (pc) pc->playerHitCount += 1;
  // An absorbed hit ends here: no health loss, no feedback, no number and no push.
  if (ISkillControl::Instance().UseShield()) return;
  // In debug mode only the health loss is skipped; the reactions below still play.
  if (!(pc && pc->IsPlayerDebug)) {
    SetCurrentHp(CurrentHp() - hit.dmg);
    if (CurrentHp() < 0) SetCurrentHp(0);
  }
  if (IHudUI* bar = HudUI()) bar->UpdateHealth(true);
  // Damage over time skips the hurt effect and the feedback but still shows its number.
  if (hit.damageType != DamageType::Dot) {
    if (HurtEffect* hurt = _hurtEffect.Get()) hurt->Hurt();
    if (FeedbackPlayer* fb = hitFeedback.Get()) fb->PlayFeedbacks();
  }
  if (FeedbackPlayer* fb = hitFeedback.Get())
    fb->PlayFloatingText(std::to_string(hit.dmg), transform().position(), engine::math::Up(), 1, 0);
  // Tested after the subtraction and the clamp; the killing hit goes straight to Dead and gives no
  // push.
  if (CurrentHp() <= 0) Dead();
  else Hurt(hit);
}

void PlayerBase::Hurt(const HitBoxData& hit) {
  // Height is dropped before normalizing, so a slanted hit still pushes the full distance along
  // the ground: (3, 4, 0) becomes (1, 0, 0). A purely vertical hit pushes by zero.
  engine::Vec3 dir = Flat(hit.direction);
  const float len = glm::length(dir);
  dir = len > 1e-5f ? dir / len : engine::Vec3(0);
  HitBack(dir * hit.hitBackDistance);
}

void PlayerBase::Dead() { EndControl(true); }

void PlayerBase::Reborn(engine::SceneObject*) {}

void PlayerBase::AttackEvent(TargetType) { NotImplemented("AttackEvent"); }

void PlayerBase::RestoreFullHp() {
  SetCurrentHp(MaxHp());
  if (IHudUI* bar = HudUI()) bar->UpdateHealth(true);
  if (IsControl)
    QuindleUtils::InstantiatePrefab(kHealEffect, transform().position(), engine::math::Identity(), &transform());
}

void PlayerBase::RestoreHp(float ratio) {
  // Halves round to the even number here too: a quarter of 90 is 22.5 and heals 22. The sum is
  // then capped at the maximum.
  const int gain = static_cast<int>(std::nearbyint(static_cast<float>(MaxHp()) * ratio));
  SetCurrentHp(std::min(CurrentHp() + gain, MaxHp()));
  if (IHudUI* bar = HudUI()) bar->UpdateHealth(true);
  if (IsControl)
    QuindleUtils::InstantiatePrefab(kHealEffect, transform().position(), engine::math::Identity(), &transform());
}

// --- control ----------------------------------------------------------------------------

void PlayerBase::StartControl(IEnemy* enemy) {
  ActorBase* actor = enemy ? enemy->AsActor() : nullptr;
  if (!actor) {
    engine::Log::Error("StartControl: {} has no enemy to take over", object().name());
    return;
  }
  const engine::Transform& et = actor->transform();
  transform().SetPositionAndRotation(Flat(et.position()), et.rotation());
  // Both are reset to the enemy's pose; otherwise the next UpdateRotate would turn the body back
  // towards its old rotation.
  LastRotate = TargetRotate = transform().localRotation();
  if (IEnemyContainer* container = IEnemyContainer::Instance()) container->RemoveEnemy(enemy);
  _controlledEnemy = enemy;
  PlayerContainer* pc = _playerContainer.Get();
  if (pc) pc->SlavePlayer = this;
  // The enemy is only switched off, not destroyed, because EndControl or ChangeControlSlave later
  // moves it to the body's place and calls CancelControl on it.
  actor->object().SetActive(false);
  GameData::Instance().AddRoleTypeToPrepareUnlock(actor->roleType);
  IControlPanel::Instance().ShowQuitButton();
  IsControl = true;
  // The stick may already be held at takeover, in which case its touch-down came before this body
  // could react, so the state is read directly.
  IsMoving = JoystickControl && JoystickControl->IsDrag();
  if (world().scenes().activeSceneName() == "LearningScene") IsLearning = true;
  if (IHudUI* bar = HudUI()) bar->Show();
  UpdateProperty();
}

void PlayerBase::EndControl(bool isDeadEnd) {
  // Cleared first, so that any hit arriving during the handover is ignored by TakeDamage.
  IsControl = false;
  // The enemy gets the body's pose before CancelControl, so it is released where the body stood
  // and not where it was taken.
  if (IEnemy* enemy = _controlledEnemy.Get()) {
    if (ActorBase* actor = enemy->AsActor()) actor->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    enemy->CancelControl();
  }
  if (isDeadEnd)
    if (IEnemyContainer* container = IEnemyContainer::Instance()) container->SetDeadRoleType(roleType);
  engine::SceneObject& root = Root();
  // Cleared only while it still points to this body, so a successor already registered there is
  // left alone.
  if (PlayerContainer* pc = _playerContainer.Get(); pc && pc->SlavePlayer.Get() == this) pc->SlavePlayer.Reset();
  // The delay keeps the object alive for the rest of this method and for callers further up;
  // SetActive(false) below switches it off at once.
  world().Destroy(&root, kRootDestroyDelay);
  if (PlayerBase* hero = Master(); hero && hero != this) {
    hero->transform().SetPositionAndRotation(Flat(transform().position()), transform().rotation());
    // Health is handed over before ReturnControl, so the hero resumes with the right value; after
    // a death that value is 0.
    hero->SetCurrentHp(CurrentHp());
    if (auto* slime = dynamic_cast<IGloobPlayer*>(hero)) slime->ReturnControl(isDeadEnd);
  }
  root.SetActive(false);
  IControlPanel::Instance().HideQuitButton();
  if (IHudUI* bar = HudUI()) bar->Hide(false);
}

void PlayerBase::ChangeControlSlave(IEnemy* newEnemy) {
  // A new body that cannot be taken over leaves this one steered.
  if (!newEnemy || !newEnemy->AsActor() || newEnemy->IsDead() || newEnemy->IsControlled()) {
    engine::Log::Error("ChangeControlSlave: {} cannot take over that enemy", object().name());
    return;
  }
  // The new body is prepared while this one is still steered. If none appears, the attempt is
  // cancelled and nothing here has changed yet.
  newEnemy->PrepareControl(nullptr);
  if (!newEnemy->InstancePlayerGo()) {
    engine::Log::Error("ChangeControlSlave: the enemy built no body for {}", object().name());
    newEnemy->CancelControl();
    return;
  }
  // From here on there is no way back. EndControl is not used, because it would bring the hero out
  // between the two bodies.
  IsControl = false;
  if (IEnemy* old = _controlledEnemy.Get()) {
    if (ActorBase* actor = old->AsActor()) actor->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    old->CancelControl();
  }
  if (IHudUI* bar = HudUI()) bar->Hide(false);
  newEnemy->Control();
  // Still centred on the old body's position, so it has to run before the root is destroyed.
  ControlShakeAttack();
  world().Destroy(&Root());
}

void PlayerBase::ControlShakeAttack() {
  const engine::Vec3 c = Flat(transform().position(), 0.01f);
  std::array<engine::Collider*, kShakeAttackMaxColliders> found{};
  const int n = engine::Physics::OverlapSphereNonAlloc(c, kShakeAttackRadius, found.data(), kShakeAttackMaxColliders,
                                                       1u << GameConstant::LayerMask_Enemy());
  Haptics::Haptic(HapticTypes::HeavyImpact);
  for (int i = 0; i < n; ++i) {
    engine::Collider* col = found[static_cast<size_t>(i)];
    // Damage dealt earlier in this loop may have destroyed a collider that is still listed in the
    // buffer.
    if (!col || col->destroyed()) continue;
    IHealth* health = IHealth::Find(*col);
    if (!health) continue;
    HitBoxData hit;
    hit.dmg = 1;
    hit.hitPoint = c;
    const engine::Vec3 off = col->transform().position() - c;
    const float len = glm::length(off);
    // Points outward from the body; a collider right at the centre has no direction and gets zero
    // instead of a division by zero.
    hit.direction = len < 1e-5f ? engine::Vec3(0) : off / len;
    hit.hitBackDistance = 3;
    hit.damageType = DamageType::None;
    health->TakeDamage(hit);
  }
  // Has no parent, because ChangeControlSlave destroys this body's root right after the attack and
  // would take a child effect with it.
  QuindleUtils::InstantiatePrefab(kShakeAttackEffect, c, engine::math::Identity(), nullptr);
}

// --- targeting --------------------------------------------------------------------------

bool PlayerBase::CanFireByReleaseConfig() const {
  // A missing joystick counts as released, so firing stays allowed.
  return !(GameConfig::Instance().isReleaseAttack && JoystickControl && JoystickControl->IsDrag());
}

// While firing is barred the search is skipped and mTargetEnemy keeps its last value; only the
// target transform and the have-target flag are cleared, which is what CanFire looks at.
void PlayerBase::SearchTarget() {
  const bool canFire = CanFireByReleaseConfig();
  if (canFire)
    if (IEnemyContainer* container = IEnemyContainer::Instance())
      mTargetEnemy = GameData::Instance().CurrentGameType == GameType::Race
                         ? container->GetNearestTargetWithRace(transform(), AttackRange)
                         : container->GetNearestTarget(transform().position(), AttackRange, nullptr);
  IEnemy* target = mTargetEnemy.Get();
  engine::Transform* targetT = target ? target->Trans() : nullptr;
  if (canFire && targetT) {
    SetTargetTrans(targetT);
    if (engine::Transform* marker = mAimTargetGo.Get()) marker->SetPosition(targetT->position() + engine::Vec3(0, 1.5f, 0));
    SetHaveTarget(true);
  } else {
    SetTargetTrans(nullptr);
    if (engine::Transform* marker = mAimTargetGo.Get()) marker->SetLocalPosition(mAimTargetSavePos);
    SetHaveTarget(false);
  }
}

bool PlayerBase::CanFire() {
  engine::Transform* target = TargetTrans();
  if (!HaveTarget() || !target || !CanFireByReleaseConfig()) return false;
  // Measured again because the target or the body may have moved since the last search.
  if (glm::length(target->position() - transform().position()) > AttackRange) return false;
  return ISearchTarget::CheckAimAngle(&transform(), target, kFireAngle);
}

// --- looks ------------------------------------------------------------------------------

void PlayerBase::HideScale(bool withAni) {
  // Stops a scale tween still running, which would otherwise keep changing the size against this
  // one. It is found through the SetTarget tag given to each tween.
  engine::Tween::KillTarget(&transform());
  if (withAni) engine::Tween::Scale(&transform(), 0.f, 0.3f).SetTarget(&transform());
  else transform().SetLocalScale(engine::Vec3(0));
  if (IHudUI* bar = HudUI()) bar->Hide(false);
}

void PlayerBase::ShowScale(bool withAni) {
  engine::Tween::KillTarget(&transform());
  if (withAni) engine::Tween::Scale(&transform(), 1.f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(&transform());
  else transform().SetLocalScale(engine::Vec3(1));
  if (IHudUI* bar = HudUI()) bar->Show();
}

void PlayerBase::WalkShake() {
  if (engine::ImpulseSource* s = ImpulseSource.Get()) s->GenerateImpulse();
}

void PlayerBase::ShootShake() {
  if (engine::ImpulseSource* s = ImpulseSource.Get()) s->GenerateImpulse();
}

void PlayerBase::SetPasslevelTrail(bool enable) {
  if (enable == _isEnablePassLevelTrail) return;
  _isEnablePassLevelTrail = enable;
  if (engine::TrailRenderer* t = _passLevelTrail.Get()) t->emitting = enable;
}

// Sets IsLosingControl, which stops steering and the countdown until ThrowOut has finished and
// clears it.
void PlayerBase::Eating() {
  IsLosingControl = true;
  engine::Tween::Scale(&transform(), 0.1f, 0.5f).SetTarget(&transform());
}

void PlayerBase::ThrowOut(const HitBoxData& hit) {
  engine::Transform* t = &transform();
  engine::Tween::Scale(t, 1.f, 0.5f).SetTarget(t);
  const engine::Vec3 start = t->position();
  // Only x and z of the offset are used; the height follows its own two tweens below.
  const engine::Vec3 off = QuindleUtils::RandomOnSphere(10, true);
  auto seq = engine::Tween::NewSequence();
  seq.Insert(0, engine::Tween::MoveX(t, start.x + off.x, 1).SetEase(engine::Ease::Linear));
  seq.Insert(0, engine::Tween::MoveZ(t, start.z + off.z, 1).SetEase(engine::Ease::Linear));
  seq.Insert(0, engine::Tween::MoveY(t, 20, 0.7f).SetEase(engine::Ease::OutCirc));
  // The fall starts at 0.6 seconds, just before the rise ends at 0.7, and reaches the ground at
  // 0.9. The sideways moves end at 1, which completes the sequence.
  seq.Insert(0.6f, engine::Tween::MoveY(t, 0, 0.3f).SetEase(engine::Ease::InCirc));
  // The hit is captured by value, since the callback runs about a second later, when the caller's
  // reference may no longer be valid.
  seq.SetTarget(t).OnComplete([this, hit] {
    if (engine::ImpulseSource* s = ImpulseSource.Get()) s->GenerateImpulseWithVelocity({0, -1, 0});
    // Cleared before the damage is applied, so the push from the hit runs in a normal physics
    // step, where velocity is reset first.
    IsLosingControl = false;
    TakeDamage(hit);
  });
}

}  // namespace game
