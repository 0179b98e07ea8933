#pragma once
// The race cars' body. Taken over on the track, it drives along +z by itself with a speed
// that ramps up to f_MoveSpeed, follows the stick's horizontal drag to a lane within
// ±f_MaxPosX (yawing into the lane change), and never runs out of control time. Strikes from
// its ramming contact and its turret bullets score with a combo bonus, start a boost (speed
// pads) or slow it (buildings marked to slow down). The armoured race car turns its turret
// toward the nearest target ahead. Past the finish line (b_GameEnd) it coasts to a stop.
//
// Boost rise and decay run on scaled time; the boost's end and the combo's end on real time,
// so in slow motion a combo window closes sooner in game time. Every timer is tied to the car:
// a car destroyed mid-boost leaves nothing running.
//
//   car->Strike(RacePlayer::StrikeType::Enemy, score->Score(), &target.transform());
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/bullets/IRacePlayer.h"

#include <vector>

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class RacePlayer : public PlayerBase, public IRacePlayer {
 public:
  using StrikeType = IRacePlayer::StrikeType;
  static constexpr float kEndlessControl = 9999999;

  engine::Ref<engine::Transform> leftFontWheelTrans, rightFronWheelTrans;
  std::vector<engine::Ref<engine::ParticleSystem>> mMoveParticles;
  engine::Ref<engine::ParticleSystem> mFuelEmptyEffect;
  float f_MoveSpeed = 0;       // top speed, m/s
  float f_AddForce = 30;       // rate of the speed ramp
  float f_MaxAngle = 45;       // largest yaw while changing lane, degrees
  float f_MaxPosX = 10;        // lateral half-width of the road
  float f_Drifting = 10;
  float f_MaxDrifting = 0.5f;
  float f_NowSpeed = 0;        // speed factor 0..1
  float f_AddSpeedUp = 2;      // boost added to the speed factor
  float f_addSpeed = 0;        // current boost
  engine::Vec3 forward{0, 0, 1};
  engine::Vec3 velocityForward{0, 0, 1};  // the direction rammed enemies are knocked
  bool isParticlePlay = false;
  float MaxFuelCapacity = 0;
  bool b_GameEnd = false;      // past the finish line
  engine::Ref<engine::Transform> mPaotaTrans;  // the turret (armoured car)
  float paotaRotateSpeed = 10;                 // degrees per frame
  engine::Quat mPaotaCurrentRotation{1, 0, 0, 0};
  engine::Quat mPaotaTargetRotation{1, 0, 0, 0};
  float f_ComboTime = 0.2f;    // real seconds a combo waits for the next scoring strike
  bool b_combo = false;
  int i_combo = 0;
  engine::Tween tween;               // the combo's end
  engine::Tween tween_speedup;       // the boost's end (real time)
  engine::Tween tween_addspeed;      // the boost's rise
  engine::Tween tween_downspeedup;   // the boost's decay (its wait, then the decay itself)
  float f_SpeedUpTime = 5;           // seconds a boost lasts before it decays
  engine::Ref<engine::ParticleSystem> ps_SpeedUpEffect;
  std::vector<engine::Ref<engine::ParticleSystem>> lis_smoke;
  int i_smokeIndex = 0;
  bool b_speedUp = false;            // boosted: immune to slow-downs
  float joy_start = 0, joy_offset = 0;
  float f_xSpeed = 20;               // lateral speed, m/s
  float f_xAddSpeed = 20;            // its easing rate
  float f_RotP = 1;                  // metres of lateral gap for the full yaw
  float f_MinRotP = 4;               // smallest yaw while changing lane, degrees
  float f_JoyMove = 1;               // stick drag scale
  float joy_restSpeed = 2;           // current signed lateral speed
  float now_offset = 0;              // lateral target as a fraction of f_MaxPosX

  // IRacePlayer
  float NowSpeed() const override { return f_NowSpeed; }
  engine::Vec3 VelocityForward() const override { return velocityForward; }
  void Strike(StrikeType strikeType, int score, engine::Transform* point) override;
  void EndCombo();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void InitProperty() override;
  void UpdateAttachDuration() override;
  void StartMoving() override;
  void EndMoving() override;
  void UpdateMove() override {}

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
    f.Field("leftFontWheelTrans", &RacePlayer::leftFontWheelTrans)
        .Field("rightFronWheelTrans", &RacePlayer::rightFronWheelTrans)
        .Field("mMoveParticles", &RacePlayer::mMoveParticles)
        .Field("mFuelEmptyEffect", &RacePlayer::mFuelEmptyEffect)
        .Field("f_MoveSpeed", &RacePlayer::f_MoveSpeed)
        .Field("f_AddForce", &RacePlayer::f_AddForce)
        .Field("f_MaxAngle", &RacePlayer::f_MaxAngle)
        .Field("f_MaxPosX", &RacePlayer::f_MaxPosX)
        .Field("f_Drifting", &RacePlayer::f_Drifting)
        .Field("f_MaxDrifting", &RacePlayer::f_MaxDrifting)
        .Field("f_AddSpeedUp", &RacePlayer::f_AddSpeedUp)
        .Field("mPaotaTrans", &RacePlayer::mPaotaTrans)
        .Field("paotaRotateSpeed", &RacePlayer::paotaRotateSpeed)
        .Field("f_ComboTime", &RacePlayer::f_ComboTime)
        .Field("f_SpeedUpTime", &RacePlayer::f_SpeedUpTime)
        .Field("ps_SpeedUpEffect", &RacePlayer::ps_SpeedUpEffect)
        .Field("lis_smoke", &RacePlayer::lis_smoke)
        .Field("f_xSpeed", &RacePlayer::f_xSpeed)
        .Field("f_xAddSpeed", &RacePlayer::f_xAddSpeed)
        .Field("f_RotP", &RacePlayer::f_RotP)
        .Field("f_MinRotP", &RacePlayer::f_MinRotP)
        .Field("f_JoyMove", &RacePlayer::f_JoyMove);
  }

 private:
  void UpdateParticles();
  void TurnTurret();
  // Lateral target from the stick, lane change with its yaw, and the advance along +z.
  void RaceUpdateRotate(float s);
  void KillSpeedTweens();
};

}  // namespace game
