/*
 * Turns the open state of the hit box into a stream of projectiles. Each update runs the base
 * weapon first and then, while the box is enabled, spawns a fixed batch, with direction, speed and
 * damage rolled separately for each projectile. The box's state is only read here, never changed.
 */
#include "game/combat/weapons/melee/MeleeWeaponKeyboard.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/framework/core/GameMath.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<MeleeWeaponKeyboard>("MeleeWeaponKeyboard");
}

void MeleeWeaponKeyboard::Update() {
  // The base update goes first, so any change it makes to the box already counts in this frame.
  MeleeWeaponBase::Update();
  engine::Collider* box = mHitBox.Get();
  if (!box || !box->enabled()) return;
  for (int i = 0; i < kKeysPerFrame; ++i) ShootKeyBoardBullet();
}

void MeleeWeaponKeyboard::ShootKeyBoardBullet() {
  if (mBulletGo.empty()) return;
  ISearchTarget* h = holder();
  const engine::Vec3 facing = h ? h->MyTrans().forward() : transform().forward();
  engine::Random& rng = world().random();
  const engine::Quat rot =
      engine::math::LookRotation(facing) * engine::math::Euler(0, rng.Range(-kSpreadDegrees, kSpreadDegrees), 0);
  BulletBase* bullet = BulletPool::Spawn(mBulletGo, transform().position(), rot);
  if (!bullet) return;
  bullet->startSpeed = rng.Range(20.0f, 40.0f);
  // The bonus applies on either side.
  const int roll = rng.Range(static_cast<int>(keyBoardDamage.x), static_cast<int>(keyBoardDamage.y));
  BulletData data;
  // Rounding comes after the bonus, so a fractional bonus still counts: a roll of 3 with a bonus
  // of 1 gives (1 + 1) * 3 = 6.
  data.damage = GameMath::RoundToInt((1 + MasterDamageBonus()) * static_cast<float>(roll));
  data.PierceTime = kPierce;
  bullet->InitBullet(UserType, bullet->transform().forward(), data);
}

}  // namespace game
