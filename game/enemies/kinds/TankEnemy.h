#pragma once
// A tank that keeps its distance and aims a separately turning turret. It chases to attack
// range, backs off (LeavingTarget) when the player comes nearer than AttackMinRange while it
// is not aiming, and returns to the chase once the retreat point is reached and the player
// is no longer too close. Weapons aim and fire along the turret (MyTrans). Its knock-backs
// run twice as fast.
//
// The turret turns towards the aim point (in the ground plane) at paotaRotateSpeed degrees a
// second, 0.3 of that while aiming, and swings back to the hull ten times as fast once the
// tank has no target. Without an aim point it turns towards the target's position.
#include "engine/core/Math.h"
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class TankEnemy : public MovableEnemyBase {
 public:
  float paotaRotateSpeed = 10;  // degrees per second
  engine::Ref<engine::Transform> mPaotaTrans;  // the turret
  float loseTargetTime = 0;
  engine::Quat mPaotaCurrentRotation{1, 0, 0, 0};
  engine::Quat mPaotaTargetRotation{1, 0, 0, 0};
  engine::Vec3 saveAimTargetPos{0};
  float AttackMinRange = 0;

  engine::Transform& MyTrans() const override;
  // A target, the turret less than 5 degrees off it, and AttackMinRange < distance <
  // AttackRange (both strict; only while Playing).
  bool CanFire() override;
  void InitProperty() override;
  void UpdateProperty() override;

  void Awake() override;
  void Update() override;

  void OnEnterHavingTarget(int prev) override;
  void OnUpdateHavingTarget(float dt, float timeInState) override;
  void OnEnterLeavingTarget(int prev) override;
  void OnUpdateLeavingTarget(float dt, float timeInState) override;
  void OnEnterLoseTarget(int prev) override;
  void OnEnterControlled(int prev) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MovableEnemyBase::Fields(f);
    f.Field("paotaRotateSpeed", &TankEnemy::paotaRotateSpeed).Field("mPaotaTrans", &TankEnemy::mPaotaTrans);
  }

 private:
  void UpdateTurret(float dt);
  void HeadAway();
  void ReadMinRange();
};

}  // namespace game
