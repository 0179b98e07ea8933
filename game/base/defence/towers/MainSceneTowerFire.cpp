/*
 * Runs the gun as a chain of early returns: the cool-down first, then a burst in progress, and
 * only then the check that arms it. Because firing is tested before the target, an armed gun with
 * rounds finishes its burst even if the turret loses its target. The turret supplies the target
 * and the aim flags; the container supplies rounds and damage and takes back the reduced count.
 * b_CanShot is set by arming and cleared by the last volley of a burst, or by a lost target while
 * the tower is empty.
 */
#include "game/base/defence/towers/MainSceneTowerFire.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/base/defence/towers/BulletTower.h"
#include "game/base/defence/towers/MainEnemyPool.h"
#include "game/base/defence/towers/MainSceneTower.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "game/framework/sound/FeedbackPlayer.h"

namespace game {

static const bool kMainSceneTowerFireReg = engine::RegisterComponent<MainSceneTowerFire>("MainSceneTowerFire");

namespace {
// The attackers alone.
uint32_t AttackerMask() {
  static const uint32_t mask = engine::Layers::Bit(engine::Layers::NameToLayer("HubAttacker"));
  return mask;
}
}  // namespace

void MainSceneTowerFire::MuzzleData::Fields(engine::FieldList<MuzzleData>& f) {
  f.Field("tran_muzzle", &MuzzleData::tran_muzzle).Field("mMF_Fire", &MuzzleData::mMF_Fire);
}

void MainSceneTowerFire::Fields(engine::FieldList<MainSceneTowerFire>& f) {
  f.Field("f_velocity", &MainSceneTowerFire::f_velocity)
      .Field("f_Cooling", &MainSceneTowerFire::f_Cooling)
      .Field("f_Interval", &MainSceneTowerFire::f_Interval)
      .Field("i_OnceCount", &MainSceneTowerFire::i_OnceCount)
      .Field("bulletTower", &MainSceneTowerFire::bulletTower)
      .Field("muzzleDatas", &MainSceneTowerFire::muzzleDatas);
}

void MainSceneTowerFire::Start() {
  if (!mainSceneTower) mainSceneTower = GetComponentInParent<MainSceneTower>(true);
  if (!mainSceneTowerContainer) mainSceneTowerContainer = GetComponentInParent<MainSceneTowerContainer>(true);
}

void MainSceneTowerFire::Update() {
  const float dt = world().time().deltaTime();
  // The frame that brings the timer to zero or below still returns, so the gun acts again one
  // frame later at the earliest.
  if (_cooling > 0) {
    _cooling -= dt;
    return;
  }
  // Refilled only when used up, so a burst cut short keeps its rest: with i_OnceCount 3 and two
  // rounds held, one volley remains for when rounds arrive.
  if (_onceCount <= 0) _onceCount = static_cast<float>(i_OnceCount);
  MainSceneTowerContainer* tower = mainSceneTowerContainer.Get();
  MainSceneTower* turret = mainSceneTower.Get();
  if (b_CanShot && tower && tower->AmmoCount() >= 1) {
    if (_interval > 0) {
      _interval -= dt;
      return;
    }
    _onceCount -= 1;
    for (const MuzzleData& m : muzzleDatas) Shot(m);
    tower->SetAmmoCount(tower->AmmoCount() - 1);
    if (_onceCount <= 0) {
      _cooling = f_Cooling;
      b_CanShot = false;
    } else {
      _interval = f_Interval;
    }
    return;
  }
  if (turret && turret->tran_Target) {
    if (b_CanShot) return;  // armed, waiting for rounds
    if (turret->b_X_OK && turret->b_Y_OK) {
      b_CanShot = true;
    } else {
      // Both axes need not be settled: an attacker already on the barrel's line within
      // kArmRayLength is enough to arm.
      const engine::Transform& t = transform();
      b_CanShot = engine::Physics::Raycast(t.position(), t.forward(), kArmRayLength, AttackerMask());
    }
    return;
  }
  b_CanShot = false;
}

void MainSceneTowerFire::Shot(const MuzzleData& muzzle) {
  if (MainSceneTower* turret = mainSceneTower.Get()) turret->DoShot();
  MainEnemyPool* pool = MainEnemyPool::Instance();
  engine::Transform* at = muzzle.tran_muzzle.Get();
  if (!pool || !at) return;
  engine::SceneObject* go = pool->CreatPool(bulletTower);
  BulletTower* bullet = go ? go->GetComponent<BulletTower>() : nullptr;
  if (!bullet) return;
  // Set on every shot, so a bullet from the pool carries the damage of the tower's present level.
  if (MainSceneTowerContainer* tower = mainSceneTowerContainer.Get()) bullet->i_damge = tower->GetDamge();
  if (!go->activeSelf()) go->SetActive(true);
  go->transform().SetPositionAndRotation(at->position(), at->rotation());
  bullet->Fire(f_velocity);
  if (FeedbackPlayer* fx = muzzle.mMF_Fire.Get()) fx->PlayFeedbacks();
}

}  // namespace game
