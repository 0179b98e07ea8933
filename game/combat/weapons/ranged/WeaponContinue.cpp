/*
 * Runs a stream from a tank level kept between 0 and 1. Each update checks for a start, then for a
 * stop, and then drains or refills the tank according to the resulting isFiring. The start and
 * stop methods keep that flag, the holder's shooting animation and the stream in step, and do
 * nothing if already in the wanted state.
 */
#include "game/combat/weapons/ranged/WeaponContinue.h"

#include "engine/core/World.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/framework/app/GameManager.h"

#include <algorithm>

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponContinue>("WeaponContinue");
}

bool WeaponContinue::CheckReferences() {
  if (!continueBullet) {
    MissingReference("stream (continueBullet)");
    return false;
  }
  if (!holderAnimator()) {
    MissingReference("holder animator");
    return false;
  }
  return true;
}

void WeaponContinue::Start() {
  if (!linked() || !CheckReferences()) return;
  Weapon::Start();
  // The stream is set up once with no direction and default data, then stopped to match isFiring
  // being false. The real damage, range and knock-back reach it through StartFire.
  continueBullet->InitBullet(UserType, engine::Vec3(0), BulletData{});
  continueBullet->StopFire();
}

void WeaponContinue::Update() {
  CheckStart();
  CheckStop();
  const float dt = world().time().deltaTime();
  // With a DurationTime of 2, a frame of 0.1 seconds drains 0.05 of the tank; the clamp then stops
  // any overshoot at either end.
  leftTimeRatio += isFiring ? -Rate(dt, DurationTime) : Rate(dt, AttackCooldown);
  leftTimeRatio = std::clamp(leftTimeRatio, 0.0f, 1.0f);
}

float WeaponContinue::Rate(float dt, float seconds) {
  // 0/0 in a pause would make the tank NaN, and a NaN tank never fires again.
  if (seconds > 0) return dt / seconds;
  return dt > 0 ? 1.0f : 0.0f;
}

void WeaponContinue::CheckStart() {
  ISearchTarget* h = holder();
  // Starting needs half a tank while stopping waits for an empty one. Without that gap an emptied
  // weapon would flicker on and off with each sliver of refill.
  if (isFiring || GameManager::mGameState() != GameState::Playing || leftTimeRatio < 0.5f || !h || !h->CanFire()) return;
  BulletData data;
  data.damage = Damage;
  data.attackRange = AttackRange;
  data.knockBack = KnockBack;
  data.screenShake = ScreenShake;
  StartContinueShoot(data);
}

void WeaponContinue::CheckStop() {
  if (!isFiring) return;
  ISearchTarget* h = holder();
  if (GameManager::mGameState() != GameState::Playing || leftTimeRatio <= 0 || !h || !h->CanFire()) StopContinueShoot();
}

void WeaponContinue::StartContinueShoot(const BulletData& data) {
  if (isFiring) return;
  isFiring = true;
  if (engine::Animator* a = holderAnimator()) a->SetBool(AniShooting, true);
  if (BulletContinueBase* stream = continueBullet.Get()) stream->StartFire(data);
}

void WeaponContinue::StopContinueShoot() {
  if (!isFiring) return;
  isFiring = false;
  if (engine::Animator* a = holderAnimator()) a->SetBool(AniShooting, false);
  if (BulletContinueBase* stream = continueBullet.Get()) stream->StopFire();
}

}  // namespace game
