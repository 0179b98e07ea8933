/*
 * The work is split between two callbacks: the frame update turns the turret, while the physics
 * step ramps the speed, picks the lateral target and writes the car's pose. Strikes feed into the
 * same step through f_NowSpeed and f_addSpeed, whose sum times f_MoveSpeed gives both the speed
 * shown and the advance along z. The stick acts through now_offset, a fraction of the road's
 * half-width that the lane change steers to. Once b_GameEnd is set, the physics step only damps
 * the body's velocity, so ramp, steering and advance all stop.
 */
#include "game/stages/modes/race/RacePlayer.h"

#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/ui/hud/world/IHudUI.h"
#include "game/stages/modes/race/RaceStageGenerator.h"
#include "game/stages/modes/race/RacingTitlePanel.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

namespace {
const bool kReg = engine::RegisterComponent<RacePlayer>("RacePlayer");

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

void RacePlayer::Awake() {
  PlayerBase::Awake();
  // Starts the lateral target at the car's own lane: x = 5 with a half-width of 10 gives 0.5. A
  // half-width of 0 gives 0 instead of a division by zero.
  now_offset = f_MaxPosX != 0 ? transform().position().x / f_MaxPosX : 0;
}

void RacePlayer::InitProperty() {
  PlayerBase::InitProperty();
  AttachDuration = LeftAttachDuration = kEndlessControl;
  velocityForward = transform().forward();
}

void RacePlayer::UpdateAttachDuration() { AttachDuration = LeftAttachDuration = kEndlessControl; }

void RacePlayer::StartMoving() {
  PlayerBase::StartMoving();
  const game::JoystickControl* js = JoystickControl.Get();
  const engine::RectTransform* knob = js ? js->joystickRectTrans.Get() : nullptr;
  // The knob's present x becomes the drag's origin and joy_offset starts from the current lane, so
  // touching the stick moves nothing by itself; only later knob movement counts.
  joy_start = knob ? knob->anchoredPosition().x : 0;
  joy_offset = now_offset;
}

void RacePlayer::EndMoving() { PlayerBase::EndMoving(); }

// --- per frame: the turret ------------------------------------------------------------------

void RacePlayer::Update() {
  PlayerBase::Update();
  if (mPaotaTrans && roleType == RoleType::RaceArmoredCar) TurnTurret();
}

void RacePlayer::TurnTurret() {
  engine::Transform* turret = mPaotaTrans.Get();
  SearchTarget();
  IEnemy* enemy = mTargetEnemy.Get();
  engine::Transform* at = enemy ? enemy->Trans() : nullptr;
  if (at) {
    const engine::Vec3 from = turret->position();
    const engine::Vec3 d(at->position().x - from.x, 0, at->position().z - from.z);
    // The height difference was dropped above, so the turret aims level. A target straight above
    // or below leaves no direction to look along, and the present rotation is kept.
    mPaotaTargetRotation = engine::math::SqrMagnitude(d) > 1e-10f ? engine::math::LookRotation(d) : mPaotaCurrentRotation;
  } else {
    mPaotaTargetRotation = transform().rotation();
  }
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps rounding from pushing acos out of its domain.
  const float dot = std::min(std::abs(glm::dot(mPaotaCurrentRotation, mPaotaTargetRotation)), 1.f);
  // Under about 0.16 degrees of difference the turret snaps to its target, which also avoids
  // dividing by a tiny angle.
  if (dot > 0.999999f) {
    mPaotaCurrentRotation = mPaotaTargetRotation;
  } else {
    const float angle = 2 * std::acos(dot) * engine::math::kRad2Deg;
    // The blend fraction limits the turn to paotaRotateSpeed degrees a frame: with 40 degrees to
    // go and a speed of 10 it is 0.25; with 10 or less it is 1.
    if (angle != 0)
      mPaotaCurrentRotation = engine::math::Slerp(mPaotaCurrentRotation, mPaotaTargetRotation, std::min(1.f, paotaRotateSpeed / angle));
  }
  turret->SetRotation(mPaotaCurrentRotation);
}

// --- the physics step ---------------------------------------------------------------------

void RacePlayer::FixedUpdate() {
  // The body's camera keeps framing the car (the walking step it replaces did this).
  if (_targetGroup) _targetGroup->DoUpdate();
  engine::Rigidbody* rb = mMoveRb.Get();
  const float s = world().time().deltaTime();
  if (b_GameEnd) {
    // Each step removes a share of the velocity equal to the step's seconds, 2% at 0.02 s, so the
    // car slows gradually instead of halting.
    if (rb) rb->SetVelocity(rb->velocity() + (engine::Vec3(0) - rb->velocity()) * Clamp01(s));
    return;
  }
  UpdateParticles();
  // Closes a share of the gap to full speed: at rate 30 and a 0.02 s step the share is 0.6, so 0
  // becomes 0.6, then 0.84. The same line wins back the speed lost to a slowing strike.
  f_NowSpeed += (1 - f_NowSpeed) * Clamp01(f_AddForce * s);
  if (RaceStageGenerator* g = RaceStageGenerator::Instance()) g->UpdateSpeed(f_MoveSpeed * (f_NowSpeed + f_addSpeed));
  // The slower the car, the faster velocityForward swings to +z: acos gives about 1.57 at
  // standstill and falls to 0 at full speed, where the floor f_MaxDrifting takes over.
  const float drift = std::max(f_MaxDrifting, std::acos(std::clamp(f_NowSpeed, -1.f, 1.f)));
  velocityForward += (engine::Vec3(0, 0, 1) - velocityForward) * Clamp01(s * f_Drifting * drift);
  RaceUpdateRotate(s);
}

void RacePlayer::UpdateParticles() {
  const bool driving = IsControl && IsMoving;
  // Acts only when the driving state changes, so running effects are not restarted every step.
  if (isParticlePlay == driving) return;
  for (const auto& ref : mMoveParticles)
    if (engine::ParticleSystem* p = ref.Get()) driving ? p->Play() : p->Stop();
  isParticlePlay = driving;
}

void RacePlayer::RaceUpdateRotate(float s) {
  engine::Rigidbody* rb = mMoveRb.Get();
  engine::Vec3 pos = rb ? rb->position() : transform().position();
  // 1. The lateral target: a drag of half the canvas moves it from the middle to the edge.
  const game::JoystickControl* js = JoystickControl.Get();
  if (js && js->IsDrag()) {
    const engine::RectTransform* knob = js->joystickRectTrans.Get();
    const float knobX = knob ? knob->anchoredPosition().x : joy_start;
    const float width = js->CanvasSize().x;
    // Knob movement is added up step by step: on a canvas 1080 wide with f_JoyMove 1, moving 270
    // adds 0.5. Since joy_start follows the knob, a drag pushed past the edge answers at once when
    // it reverses.
    if (width > 0) joy_offset = std::clamp(joy_offset + (knobX - joy_start) / (width / (2 * f_JoyMove)), -1.f, 1.f);
    joy_start = knobX;
    now_offset += (joy_offset - now_offset) * Clamp01(10 * s);
  } else if (f_MaxPosX != 0) {
    // Without a drag the target is wherever the car is, so it holds its lane and no lane change
    // starts.
    now_offset = pos.x / f_MaxPosX;
  }
  // 2.
  if (rb) rb->SetAngularVelocity(engine::Vec3(0));
  // 3.-6. Lane change.
  const float x = pos.x, target = now_offset * f_MaxPosX, d = std::abs(x - target);
  float newX = x, yaw = 0;
  // The yaw shrinks with the gap left: with the defaults, 0.5 m gives 22.5 degrees, and 0.05 m
  // gives 2.25, raised to the minimum of 4.
  auto yawFor = [&](float nx) { return std::max(f_MinRotP, f_MaxAngle * std::min(std::abs(nx - target) / f_RotP, 1.f)); };
  // The 1 cm dead zone keeps the car from hunting around its target.
  if (x > target && d > 0.01f) {
    joy_restSpeed += (-f_xSpeed - joy_restSpeed) * Clamp01(s * f_xAddSpeed);
    // When one step would reach or pass the target, the car lands exactly on it; at 20 m/s and
    // 0.02 s that is within 0.4 m.
    newX = d <= std::abs(s * joy_restSpeed) ? target : x + s * joy_restSpeed;
    yaw = -yawFor(newX);
  } else if (x < target && d > 0.01f) {
    joy_restSpeed += (f_xSpeed - joy_restSpeed) * Clamp01(s * f_xAddSpeed);
    newX = d <= std::abs(s * joy_restSpeed) ? target : x + s * joy_restSpeed;
    yaw = yawFor(newX);
  } else {
    joy_restSpeed += (0 - joy_restSpeed) * Clamp01(s * f_xAddSpeed);
  }
  // 7. Yaw toward the target by at most RotateSpeed degrees a step, about the vertical only.
  const float current = engine::math::ToEuler(transform().rotation()).y;
  // The signed shortest difference handles the wrap: from 350 to 0 it is +10, not -350.
  const float e = engine::math::DeltaAngle(current, yaw);
  const float newYaw = std::abs(e) < RotateSpeed ? yaw : current + (e > 0 ? RotateSpeed : -RotateSpeed);
  const engine::Quat rotation = engine::math::AngleAxis(newYaw, engine::Vec3(0, 1, 0));
  // 8. The car advances by its position, not by velocity.
  pos = {newX, pos.y, pos.z + s * f_MoveSpeed * (f_NowSpeed + f_addSpeed)};
  if (rb) {
    rb->SetRotation(rotation);
    rb->SetPosition(pos);
  } else {
    transform().SetRotation(rotation);
    transform().SetPosition(pos);
  }
}

// --- strikes ------------------------------------------------------------------------------

void RacePlayer::KillSpeedTweens() {
  // Every speed tween must go before a new boost starts, or the old boost's pending decay would
  // begin in the middle of the new one.
  tween_addspeed.Kill();
  tween_downspeedup.Kill();
  tween_speedup.Kill();
  tween_addspeed = tween_downspeedup = tween_speedup = engine::Tween();
}

void RacePlayer::Strike(StrikeType strikeType, int score, engine::Transform* point) {
  if (strikeType == StrikeType::AddSpeed) {
    KillSpeedTweens();
    if (engine::ParticleSystem* fx = ps_SpeedUpEffect.Get()) fx->Play();
    // The callbacks hold a Ref and resolve it when they fire, so they do nothing once the car is
    // gone.
    const engine::Ref<RacePlayer> self(this);
    auto setBoost = [self](float v) {
      if (RacePlayer* car = self.Get()) car->f_addSpeed = v;
    };
    // The rise starts from the current boost, so a second pad hit during a boost does not drop it
    // to 0 first.
    tween_addspeed = engine::Tween::Float(f_addSpeed, f_AddSpeedUp, 0.3f, setBoost).SetClock(engine::TweenClock::Scaled).SetTarget(this);
    // The decay starts from wherever the boost stands when its wait is over.
    tween_downspeedup = engine::Tween::DelayedCall(f_SpeedUpTime, [self, setBoost] {
                          RacePlayer* car = self.Get();
                          if (!car) return;
                          car->tween_downspeedup = engine::Tween::Float(car->f_addSpeed, 0, 1.3f, setBoost)
                                                       .SetClock(engine::TweenClock::Scaled)
                                                       .SetTarget(car);
                        }, engine::TweenClock::Scaled).SetTarget(this);
    // This flag clears when the wait ends, not when the boost reaches 0, so a breakable can slow
    // the car again during the 1.3 s decay.
    b_speedUp = true;
    tween_speedup = engine::Tween::DelayedCall(f_SpeedUpTime, [self] {
                      if (RacePlayer* car = self.Get()) car->b_speedUp = false;
                    }).SetTarget(this);
  } else if (strikeType == StrikeType::Breakable && !b_speedUp) {
    if (RaceStageGenerator* g = RaceStageGenerator::Instance())
      if (RacingTitlePanel* panel = g->racingTitlePanel.Get()) panel->Tips();
    // Only the ramped factor is halved; a boost still decaying is untouched.
    f_NowSpeed *= 0.5f;
    // Each slowing strike lights the next smoke effect until the list runs out.
    if (i_smokeIndex < static_cast<int>(lis_smoke.size())) {
      if (engine::ParticleSystem* smoke = lis_smoke[static_cast<size_t>(i_smokeIndex)].Get()) smoke->Play();
      ++i_smokeIndex;
    }
  }
  // A strike worth nothing neither counts toward the combo nor extends its window.
  if (score <= 0) return;

  b_combo = true;
  const int c = ++i_combo;
  tween.Kill();
  int p = score;
  // The product as an integer, divided as a float, truncated.
  if (c >= 3) p = static_cast<int>(static_cast<float>(c * score * (c + 5)) / 100 + static_cast<float>(score));
  if (RaceStageGenerator* g = RaceStageGenerator::Instance()) g->AddScore(p);
  if (c >= 3)
    if (IHudUI* bar = HudUI()) bar->ShowCombo(c);
  if (point)
    if (FeedbackPlayer* fb = hitFeedback.Get())
      fb->PlayFloatingText(fmt::format("+{}", p), point->position() + engine::Vec3(0, 2, 0), engine::Vec3(0, 1, 0), 1, 1);
  const engine::Ref<RacePlayer> self(this);
  tween = engine::Tween::DelayedCall(f_ComboTime, [self] {
            if (RacePlayer* car = self.Get()) car->EndCombo();
          }).SetTarget(this);
}

void RacePlayer::EndCombo() {
  if (b_combo)
    if (IHudUI* bar = HudUI()) bar->HideCombo();
  b_combo = false;
  i_combo = 0;
}

}  // namespace game
