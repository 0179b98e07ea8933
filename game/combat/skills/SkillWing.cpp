/*
 * Runs a drone that follows the player, turns toward a target and fires volleys. SkillUpdate()
 * counts down the cooldown, turns the drone toward the target already held, then lets
 * CanUseSkill() pick a new one and UseSkill() start the volley coroutine. FixedUpdate() handles
 * the movement and supplies the heading while there is no target. The two updates meet in
 * targetRotation and enemyTarget.
 */
#include "game/combat/skills/SkillWing.h"

#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/combat/skills/SkillWingConfig.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

static const bool kSkillWingReg = engine::RegisterComponent<SkillWing>("SkillWing");

void SkillWing::Fields(engine::FieldList<SkillWing>& f) {
  BaseFields(f);
  f.Field("mMuzzleGo", &SkillWing::mMuzzleGo)
      .Field("mBulletGo", &SkillWing::mBulletGo)
      .Field("coolDown", &SkillWing::coolDown)
      .Field("dmg", &SkillWing::dmg)
      .Field("bulletDelay", &SkillWing::bulletDelay)
      .Field("bulletNumber", &SkillWing::bulletNumber)
      .Field("bulletSpeed", &SkillWing::bulletSpeed)
      .Field("searchRange", &SkillWing::searchRange)
      .Field("rotationSpeed", &SkillWing::rotationSpeed);
}

namespace {
// Drops the height difference so that headings built from the result turn the drone without
// tilting it.
engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0;
  return v;
}
}  // namespace

void SkillWing::InitSkill() {
  if (const auto* config = dynamic_cast<const SkillWingConfig*>(baseSkillConfig)) {
    if (const SkillWingConfig::WingProp* prop = config->PropOfLevel(skillLevel)) {
      coolDown = prop->cooldown;
      dmg = prop->damage;
      bulletDelay = prop->bulletDelay;
      bulletNumber = prop->bulletNumber;
      bulletSpeed = prop->bulletSpeed;
    }
  }
  // Following starts from where the drone stands; otherwise the first move would begin at the
  // origin.
  currentPos = transform().position();
}

void SkillWing::SkillUpdate() {
  leftCoolDownTime -= world().time().deltaTime();
  LockEnemy();
  RotateTowardsEnemy();
  if (CanUseSkill()) UseSkill();
}

// Only refreshes the heading to the enemy that CanUseSkill() chose; without one, targetRotation
// keeps its last value.
void SkillWing::LockEnemy() {
  IEnemy* enemy = enemyTarget.Get();
  engine::Transform* t = enemy ? enemy->Trans() : nullptr;
  if (!t) return;
  const engine::Vec3 d = Flat(t->position() - transform().position());
  // A zero vector has no direction, so an enemy straight above or below leaves the heading alone.
  if (engine::math::SqrMagnitude(d) > 0) targetRotation = engine::math::LookRotation(d);
}

void SkillWing::RotateTowardsEnemy() {
  transform().SetRotation(
      engine::math::RotateTowards(transform().rotation(), targetRotation, rotationSpeed * world().time().deltaTime()));
}

void SkillWing::FixedUpdate() {
  if (IsSkillShowOnly) return;
  PlayerContainer* pc = PlayerContainer::Instance();
  if (!pc) return;
  const engine::Vec3 f = pc->GetSkillFollowPos();
  const float d = engine::math::Distance(currentPos, f);
  // Inside 0.1 units the drone rests, which also keeps its heading from following tiny offsets.
  if (d < 0.1f) return;
  if (!enemyTarget) {
    const engine::Vec3 offset = Flat(f - currentPos);
    if (engine::math::SqrMagnitude(offset) > 0) targetRotation = engine::math::LookRotation(offset);
  }
  // The fraction grows with distance: at 5 units and a 0.02 s step it is 5 * 2 * 0.02 = 0.2, a
  // move of 1 unit. The clamp stops it from overshooting when far behind.
  currentPos = engine::math::Lerp(currentPos, f, engine::math::Clamp01(d * 2 * world().time().fixedDeltaTime()));
  transform().SetPosition(currentPos);
}

bool SkillWing::CanUseSkill() {
  if (leftCoolDownTime > 0) return false;
  IEnemyContainer* container = IEnemyContainer::Instance();
  if (!container) return false;
  // The query has a side effect: once the cooldown is over, each call replaces enemyTarget, with
  // nothing if no enemy is in range.
  enemyTarget = container->GetNearestTarget(transform().position(), searchRange, nullptr);
  return enemyTarget.Get() != nullptr;
}

void SkillWing::UseSkill() {
  StartSequence(CoCreateBullet());
  // Set at once, because the coroutine sets it only at its end and SkillUpdate() could otherwise
  // start another volley on the next frame.
  leftCoolDownTime = coolDown;
}

engine::Co SkillWing::CoCreateBullet() {
  co_await engine::Wait::Frame();
  // The target may have gone during the frame's wait; the volley then ends with the cooldown from
  // UseSkill() still running.
  IEnemy* enemy = enemyTarget.Get();
  engine::Transform* t = enemy ? enemy->Trans() : nullptr;
  if (!t) co_return;
  const engine::Vec3 aimPoint = t->position() + engine::Vec3(0, 1, 0);
  for (int i = 0; i < bulletNumber; ++i) {
    CreateOneBullet(aimPoint);
    // The wait also follows the last bullet: 3 bullets at 0.05 s restart the cooldown about 0.15 s
    // after the first shot.
    co_await engine::Wait::Seconds(bulletDelay);
  }
  leftCoolDownTime = coolDown;
}

void SkillWing::CreateOneBullet(const engine::Vec3& aimPoint) {
  engine::SceneObject* muzzle = mMuzzleGo.Get();
  // Read again for each bullet, so a moving drone fires from its current place at the same fixed
  // aim point.
  const engine::Vec3 from = muzzle ? muzzle->transform().position() : transform().position();
  engine::Vec3 dir = aimPoint - from;
  const engine::Quat rot = engine::math::SqrMagnitude(dir) > 0 ? engine::math::LookRotation(dir) : transform().rotation();
  BulletBase* bullet = BulletPool::Spawn(mBulletGo, from, rot);
  if (!bullet) return;
  BulletData data;
  data.damage = dmg;
  data.startSpeed = bulletSpeed;
  data.isSmallWeapon = true;
  bullet->InitBullet(UserType::Player, bullet->transform().forward(), data);
}

}  // namespace game
