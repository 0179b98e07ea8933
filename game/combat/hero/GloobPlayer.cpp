/*
 * Drives the slime hero through a cycle of aiming, swallowing, being replaced by an enemy body and
 * coming back out. Update picks a target while the stick is held and calls Swallow on release;
 * Swallow starts the jump and schedules SwallowFinish, which hands over to the enemy and switches
 * the hero's object off until ReturnControl switches it on again. IsControl marks whether the hero
 * itself is being played, and mCurrentSwallowTarget must survive from the pick to SwallowFinish,
 * which reads the enemy from there. Revival takes the same handover without the jump. Steps that
 * freeze the body, hide the tip or slow time are each undone on the way back, so a new exit path
 * has to restore them too.
 */
#include "game/combat/hero/GloobPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/FootTarget.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/SwallowTip.h"
#include "game/data/props/PlayerPropManager.h"
#include "game/data/props/PropHolder.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/hud/world/IHudUI.h"

#include <cmath>
#include <string>

namespace game {

static const bool kGloobPlayerReg = engine::RegisterComponent<GloobPlayer>("GloobPlayer");

void GloobPlayer::Fields(engine::FieldList<GloobPlayer>& f) {
  PlayerBase::Fields(f);
  f.Field("swallowAudioSource", &GloobPlayer::swallowAudioSource)
      .Field("moveAudioSource", &GloobPlayer::moveAudioSource)
      .Field("_swallowTip", &GloobPlayer::_swallowTip)
      .Field("mFirstCamera", &GloobPlayer::mFirstCamera);
}

namespace {

// A missing joystick counts as a released one, so the hero stands still and does not aim.
bool Dragged(const JoystickControl* js) { return js && js->IsDrag(); }

bool Paused() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsGamePause;
}

// Under the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
// ReadProperties and UpdateProp both round this way, so the comparison with MaxHp() in UpdateProp
// sees real changes only.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// A key without a table row is shown as it is, so a missing text stays visible and does not come
// out blank.
std::string Text(std::string_view key) {
  const StringTemplate* row = StringTemplate::Tem(key);
  return row ? row->text : std::string(key);
}

}  // namespace

bool GloobPlayer::Exists(const IEnemy* enemy) {
  const ActorBase* actor = enemy ? enemy->AsActor() : nullptr;
  return actor && !actor->destroyed();
}

bool GloobPlayer::CanSwallow(const IEnemy* enemy) {
  // Exists has to come first: the other two calls are made on the enemy and need one that is still
  // there.
  return Exists(enemy) && !enemy->IsDead() && !enemy->IsControlled();
}

// --- creation ---------------------------------------------------------------------------

void GloobPlayer::Awake() {
  PlayerBase::Awake();
  IsControl = true;
  if (PlayerContainer* pc = _playerContainer.Get()) pc->MasterPlayer = this;
  EventManager::StartListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &GloobPlayer::LevelUp));
  EventManager::StartListening(EventNames::EVENT_PROP_LEVEL_UP, Callback<>(this, &GloobPlayer::UpdateProp));
}

void GloobPlayer::OnDestroy() {
  // The callbacks are built anew from the same object and method as in Awake, so each pair must
  // stay identical in both places. A listener left behind would be called on a destroyed hero.
  EventManager::StopListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &GloobPlayer::LevelUp));
  EventManager::StopListening(EventNames::EVENT_PROP_LEVEL_UP, Callback<>(this, &GloobPlayer::UpdateProp));
  PlayerBase::OnDestroy();
}

// --- properties -------------------------------------------------------------------------

void GloobPlayer::ReadProperties() {
  const game::PropHolder* holder = PropHolder.Get();
  AttachRange = holder ? holder->GetPropValueF(PropType::AttachRange, CurrentLevel(), kDefaultAttachRange) : kDefaultAttachRange;
  PlayerPropManager* props = PlayerPropManager::Instance();
  DamageBonus = props->GetCurrentProp(PropType::DamageBonus);
  SetMaxHp(RoundHalfEven(props->GetCurrentProp(PropType::Hp)));
}

void GloobPlayer::InitProperty() {
  PlayerBase::InitProperty();
  ReadProperties();
  // ReadProperties has just set the maximum, so full health has to be taken after it.
  SetCurrentHp(MaxHp());
}

void GloobPlayer::UpdateProperty() {
  PlayerBase::UpdateProperty();
  ReadProperties();
  SetCurrentHp(MaxHp());  // a level-up heals fully
  if (IHudUI* bar = HudUI()) bar->UpdateHealth(false);
  if (PlayerContainer* pc = _playerContainer.Get())
    if (PlayerBase* body = pc->SlavePlayer.Get()) body->UpdateProperty();
}

void GloobPlayer::LevelUp(RoleClass roleClass) {
  if (roleClass == RoleClass::Master) UpdateProperty();
}

void GloobPlayer::UpdateProp() {
  PlayerPropManager* props = PlayerPropManager::Instance();
  PlayerContainer* pc = _playerContainer.Get();
  const int m = RoundHalfEven(props->GetCurrentProp(PropType::Hp));
  if (m != MaxHp()) {
    // Damage already taken is kept, not healed: at 60 of 100 health, a new maximum of 120 gives 80
    // of 120. The difference needs the old MaxHp(), so this line must stay ahead of SetMaxHp.
    SetCurrentHp(CurrentHp() + m - MaxHp());
    SetMaxHp(m);
    if (IHudUI* bar = HudUI()) bar->UpdateHealth(false);
    if (pc)
      if (PlayerBase* body = pc->SlavePlayer.Get()) body->UpdateProperty();
  }
  DamageBonus = props->GetCurrentProp(PropType::DamageBonus);
  engine::Transform* at = pc ? pc->ControlledPlayerTrans() : nullptr;
  if (!at) return;
  if (engine::SceneObject* fx = QuindleUtils::InstantiatePrefab(kLevelUpEffect, at)) {
    // The effect is created on the controlled body, which may be an enemy's, and then detached, so
    // it stays in place when that body walks on.
    fx->transform().SetParent(nullptr, true);
    fx->transform().SetRotation(engine::math::Identity());
  }
}

// --- per frame --------------------------------------------------------------------------

void GloobPlayer::Update() {
  const bool dragged = Dragged(JoystickControl.Get());
  // The first drag starts the stage.
  if (dragged && GameManager::mGameState() == GameState::Prepare) {
    if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Playing);
    if (engine::SceneObject* cam = mFirstCamera.Get()) cam->SetActive(false);
  }
  PlayerBase::Update();
  IEnemyContainer* container = IEnemyContainer::Instance();
  // A dead return hops out with no health left: the landing ends the run, so no new swallow.
  if (IsControl && CurrentHp() > 0) {
    // Release is not the only way in: a cleared stage, a missing container and the crazy stage
    // also end aiming while the stick is held. A target set by outside code is swallowed from this
    // branch too.
    if (!dragged || !container || container->IsClear() || GameData::Instance().CurrentGameType == GameType::CrazyStage) {
      if (SwallowTip* tip = _swallowTip.Get()) tip->HideTip();
      StopTimeSlow();
      if (SwallowTip* tip = _swallowTip.Get()) tip->HideLine();
      if (mCurrentSwallowTarget) {
        Swallow();
      } else {
        _currentSwallowTargets.clear();
        mCurrentSwallowTarget.Reset();
      }
    } else {
      SwallowCheckNew();
      if (SwallowTip* tip = _swallowTip.Get()) tip->ShowTip();
    }
  }
  // Outside the control check, so the target enemy is also refreshed while the swallow jump is
  // running.
  if (container) container->RefreshTargetEnemy(transform(), AttachRange);
}

void GloobPlayer::StopTimeSlow() {
  // The flag limits the reset to slow motion that aiming started; without it, each idle frame
  // would overwrite a time scale set elsewhere.
  if (!isTimeSlow) return;
  isTimeSlow = false;
  // A pause begun meanwhile keeps its time scale; resuming restores 1.
  if (!Paused()) QuindleUtils::TimeScale(1);
}

void GloobPlayer::SwallowCheckNew() {
  IEnemyContainer* container = IEnemyContainer::Instance();
  if (!container) return;
  const std::vector<SwallowTarget>& found = container->GetAllTargetInRange(transform(), AttachRange, kQueryMaxAngle);
  _currentSwallowTargets.assign(found.begin(), found.end());
  // Cleared before the search, so a frame without a match leaves no old pick for the release to
  // act on.
  mCurrentSwallowTarget.Reset();
  IEnemy* pick = nullptr;
  // Enemies almost straight ahead are preferred, and within a pass the first in the container's
  // order wins. Angles 25 and 8 pick the second enemy, because it alone passes the 10 degree
  // limit; angles 25 and 35 fail the first pass, and the second pass takes the first enemy.
  for (const SwallowTarget& c : _currentSwallowTargets)
    if (c.Angle < kPickAngle && Exists(c.EnemyBase)) {
      pick = c.EnemyBase;
      break;
    }
  if (!pick)
    for (const SwallowTarget& c : _currentSwallowTargets)
      if (c.Angle < kWidePickAngle && Exists(c.EnemyBase)) {
        pick = c.EnemyBase;
        break;
      }
  SwallowTip* tip = _swallowTip.Get();
  if (pick) {
    if (QuindleUtils::CanClick(kLiftFingerKey, kReleaseTipSeconds)) FlyTipPanel::ShowFlyTipSmall(Text(kReleaseTipKey));
    mCurrentSwallowTarget = pick;
    if (tip) tip->ShowLine(pick->Trans(), true);
    // AsActor() cannot be null here, since Exists has checked it for each pick.
    if (IHudUI* bar = pick->AsActor()->HudUI()) bar->Show();
    // Repeated on each aiming frame, so slow motion comes back by itself when a pause ends in the
    // middle of aiming. The flag is set even while paused, so that a later StopTimeSlow still
    // clears the aiming state.
    if (!Paused()) QuindleUtils::TimeScale(kAimTimeScale);
    isTimeSlow = true;
  } else {
    if (tip) tip->HideLine();
    StopTimeSlow();
  }
}

// --- moving -----------------------------------------------------------------------------

void GloobPlayer::UpdateMove() {
  engine::Rigidbody* rb = mMoveRb.Get();
  if (!rb) return;
  if (!Dragged(JoystickControl.Get())) {
    // Without this the body would keep its last velocity and slide on after the stick is released.
    rb->SetVelocity(engine::Vec3(0));
    return;
  }
  // With no target around, and outside the tutorial, levelClearSpeedRatio scales the walk.
  const float factor = (HaveTarget() || IsLearning) ? 1.f : levelClearSpeedRatio;
  engine::Vec3 dir(targetDirection.x, 0, targetDirection.y);
  const float len = glm::length(dir);
  // Only the stick's direction counts, not how far it is pushed: (0.3, 0.4) has length 0.5 and
  // becomes (0.6, 0, 0.8). Near zero the division is skipped, as it would give a meaningless
  // direction or NaN.
  dir = len > 1e-5f ? dir / len : engine::Vec3(0);
  rb->SetVelocity(dir * MoveSpeed * SpeedValue * factor);
}

void GloobPlayer::SetAnimatorBool(std::string_view name, bool v) {
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(name, v);
}

void GloobPlayer::StartMoving() {
  IsMoving = true;
  SetAnimatorBool(GameConstant::AniHashMoving, IsControl);
  if (engine::AudioSource* s = moveAudioSource.Get()) s->Play();
}

void GloobPlayer::EndMoving() {
  IsMoving = false;
  SetAnimatorBool(GameConstant::AniHashMoving, false);
  if (engine::AudioSource* s = moveAudioSource.Get()) s->Stop();
}

// --- the swallow ------------------------------------------------------------------------

void GloobPlayer::HideFootTargets() {
  for (FootTarget* foot : object().GetComponentsInChildren<FootTarget>(true)) foot->Hide();
}

void GloobPlayer::PlaySwallowSound() {
  if (engine::AudioSource* s = swallowAudioSource.Get()) s->Play();
}

void GloobPlayer::Swallow() {
  IEnemy* target = mCurrentSwallowTarget.Get();
  // A pick can die between the last aiming frame and the release, and outside callers may
  // hand in anything: a swallow starts only on a live enemy that is nobody's body yet.
  if (!CanSwallow(target) || CurrentHp() <= 0 || !IsControl) {
    mCurrentSwallowTarget.Reset();
    _currentSwallowTargets.clear();
    return;
  }
  // An outside swallow may come while the stick holds the aiming slow motion.
  StopTimeSlow();
  HideFootTargets();
  IsMoving = false;
  IsControl = false;
  // The tweens move the body from here on; a kinematic body is not pushed off their path by forces
  // or collisions.
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetIsKinematic(true);
  if (engine::Animator* a = mAnimator.Get()) {
    a->SetBool(GameConstant::AniHashMoving, false);
    a->SetTrigger(AniSwallow);
    a->SetInteger(AniChangeType, static_cast<int>(target->AsActor()->roleType));
  }
  if (SwallowTip* tip = _swallowTip.Get()) tip->object().SetActive(false);
  PlaySwallowSound();
  if (engine::AudioSource* s = moveAudioSource.Get()) s->Stop();

  target->PrepareControl(this);

  if (engine::Animator* a = mAnimator.Get()) a->SetTrigger(AniChange);
  engine::Transform* t = &transform();
  const engine::Transform& et = *target->Trans();
  // Turn and jump run side by side for 0.3 s and aim at where the enemy stands now; they do not
  // follow it afterwards. They are bound to the transform, while the delayed calls below are bound
  // to the hero component, so the two groups can be stopped separately.
  engine::Tween::RotateQuat(t, et.rotation(), kTurnSeconds).SetTarget(t);
  engine::Tween::Jump(t, et.position(), kJumpHeight, 1, kJumpSeconds)
      .SetEase(engine::Ease::OutBounce)
      .SetClock(engine::TweenClock::PhysicsStep)
      .SetTarget(t);

  engine::Tween::DelayedCall(kImpulseAt, [this] {
    if (engine::ImpulseSource* s = ImpulseSource.Get()) s->GenerateImpulse();
  }).SetTarget(this);
  engine::Tween::DelayedCall(kShakeAttackAt, [this] { ControlShakeAttack(); }).SetTarget(this);
  // This has to be the last of the timed steps, since it switches the hero's object off: the jump
  // ends at 0.3 s, the impulse comes at 0.45 s, the shake attack at 0.5 s and the handover at 1.1
  // s.
  engine::Tween::DelayedCall(kFinishAt, [this] { SwallowFinish(); }).SetTarget(this);

  if (IHudUI* bar = HudUI()) bar->Hide(false);
  // Only the candidates go. mCurrentSwallowTarget stays set, because SwallowFinish reads it when
  // the delay is over.
  _currentSwallowTargets.clear();
}

void GloobPlayer::SwallowFinish() {
  IEnemy* target = mCurrentSwallowTarget.Get();
  if (!target || !target->InstancePlayerGo()) {
    // The enemy went in the meantime, or no body could be built for it: the hero comes back
    // out where it stands, and an enemy left behind is released as a left body is.
    if (target) {
      engine::Log::Error("SwallowFinish: {} has no body to take over", EnumName(target->AsActor()->roleType));
      // Undoes the PrepareControl made when the swallow began; a dead enemy is left as it is.
      if (!target->IsDead()) target->CancelControl();
    } else {
      engine::Log::Info("SwallowFinish: the swallowed enemy is gone");
    }
    mCurrentSwallowTarget.Reset();
    ReturnControl(false);
    return;
  }
  // Reached only when InstancePlayerGo reported a body, so the hero does not vanish without a
  // replacement.
  target->Control();
  object().SetActive(false);
}

void GloobPlayer::ReturnControl(bool isDeadReturn) {
  // Zero health during the hop is what keeps Update from starting a new swallow before Dead runs
  // on landing.
  if (isDeadReturn) SetCurrentHp(0);
  engine::Transform* t = &transform();
  engine::Vec3 ground = t->position();
  ground.y = 0;
  // When there is a rigidbody the position goes through it, so that physics and the hop start from
  // the same place.
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetPosition(ground);
  else t->SetPosition(ground);
  if (IHudUI* bar = HudUI()) bar->UpdateHealth(false);

  auto hop = engine::Tween::NewSequence();
  // Up to 5 and down to 0 again, 0.2 s each, so the shake attack and a possible death come 0.4 s
  // after the return.
  hop.Append(engine::Tween::LocalMoveY(t, kHopHeight, kHopSeconds))
      .Append(engine::Tween::LocalMoveY(t, 0, kHopSeconds))
      .SetTarget(t)
      .OnComplete([this, isDeadReturn] {
        ControlShakeAttack();
        if (isDeadReturn) Dead();
      });

  object().SetActive(true);
  PlaySwallowSound();
  mCurrentSwallowTarget.Reset();
  // Control is back at the start of the hop, not at the landing, so a hero with health left can
  // already aim in the air.
  IsControl = true;
  const bool dragged = Dragged(JoystickControl.Get());
  // The stick may still be held from steering the other body; taking the state from it lets the
  // walk go on without a new drag.
  IsMoving = dragged;
  if (engine::Rigidbody* rb = mMoveRb.Get()) {
    rb->SetVelocity(engine::Vec3(0));
    rb->SetIsKinematic(false);
  }
  if (IHudUI* bar = HudUI()) bar->Show();
  if (SwallowTip* tip = _swallowTip.Get()) tip->object().SetActive(true);
  if (dragged) SetAnimatorBool(GameConstant::AniHashMoving, true);
}

// --- death and revival ------------------------------------------------------------------

void GloobPlayer::Dead() {
  // Several causes may report the same death; the guard lets only the first one change the game
  // state to Fail.
  if (isDead) return;
  if (IsLearning) {
    // The tutorial cannot be lost.
    RestoreFullHp();
    FlyTipPanel::ShowFlyTip(std::string(kLearningDeadTip));
    return;
  }
  isDead = true;
  if (IEnemyContainer* container = IEnemyContainer::Instance())
    if (container->deadRoleType() == RoleType::None) container->SetDeadRoleType(RoleType::Gooler);
  IsControl = false;
  SetAnimatorBool(AniDie, true);
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetIsKinematic(true);
  if (SwallowTip* tip = _swallowTip.Get()) tip->HideTip();
  // With IsControl now false, Update no longer reaches its own StopTimeSlow, and dying while
  // aiming would leave the game at a fifth of its speed.
  StopTimeSlow();
  if (SwallowTip* tip = _swallowTip.Get()) tip->HideLine();
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Fail);
}

void GloobPlayer::Reborn(engine::SceneObject* enemy) {
  // Dead records a role only when none is set, so the old one must be cleared or the next death
  // would keep it.
  if (IEnemyContainer* container = IEnemyContainer::Instance()) container->SetDeadRoleType(RoleType::None);
  RebornAndSwallow(enemy);
}

void GloobPlayer::RebornAndSwallow(engine::SceneObject* enemy) {
  isDead = false;
  SetAnimatorBool(AniDie, false);
  IsControl = true;
  SetCurrentHp(MaxHp());
  engine::Transform* t = &transform();
  // Ends movement still running on the transform, such as an unfinished hop, whose completion
  // could otherwise call Dead again after the revival.
  engine::Tween::KillTarget(t);
  t->SetLocalScale(engine::Vec3(1));
  if (IHudUI* bar = HudUI()) bar->UpdateHealth(false);

  IEnemyContainer* container = IEnemyContainer::Instance();
  IEnemy* reborn = (container && enemy) ? container->AddRebornEnemy(*enemy, t->position()) : nullptr;
  if (!reborn) {
    // Nothing to revive into: the slime stands up in its own body.
    engine::Log::Error("Reborn: no {} to revive into", container ? "enemy" : "enemy container");
    mCurrentSwallowTarget.Reset();
    // Dead made the body kinematic; in its own body the hero has to be moved by velocity again.
    if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetIsKinematic(false);
    if (IHudUI* bar = HudUI()) bar->Show();
    if (SwallowTip* tip = _swallowTip.Get()) tip->object().SetActive(true);
  } else {
    // SwallowFinish takes no argument and reads the enemy from here, so this must be set before
    // the call below.
    mCurrentSwallowTarget = reborn;
    HideFootTargets();
    IsMoving = false;
    IsControl = false;
    if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetIsKinematic(true);
    SetAnimatorBool(GameConstant::AniHashMoving, false);
    if (SwallowTip* tip = _swallowTip.Get()) tip->object().SetActive(false);
    // The same order as in Swallow, PrepareControl and then SwallowFinish, but at once: the enemy
    // was placed at the hero's position, so there is no jump to wait for.
    reborn->PrepareControl(this);
    SwallowFinish();
    if (IHudUI* bar = HudUI()) bar->Hide(false);
    ControlShakeAttack();
    _currentSwallowTargets.clear();
  }
  // Both outcomes end the Fail state this way, 0.2 s after the revival.
  engine::Tween::DelayedCall(kRebornPlayingDelay, [] {
    if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Playing);
  }).SetTarget(this);
}

}  // namespace game
