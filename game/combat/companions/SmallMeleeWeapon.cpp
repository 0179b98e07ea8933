/*
 * Turns each trigger contact with an enemy into one melee hit, built on the spot and passed to
 * that enemy's health.
 */
#include "game/combat/companions/SmallMeleeWeapon.h"

#include "game/combat/actor/IHealth.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/sound/FeedbackPlayer.h"

#include "engine/anim/Animator.h"

#include "engine/physics/Collider.h"

namespace game {

static const bool kSmallMeleeWeaponReg = engine::RegisterComponent<SmallMeleeWeapon>("SmallMeleeWeapon");

void SmallMeleeWeapon::Fields(engine::FieldList<SmallMeleeWeapon>& f) {
  BaseFields(f);
}

void SmallMeleeWeapon::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() != GameConstant::LayerMask_Enemy()) return;
  IHealth* health = IHealth::Find(other);
  if (!health) return;
  const engine::Vec3 from = transform().position();
  engine::Vec3 direction = other.transform().position() - from;
  const float length = engine::math::Magnitude(direction);
  // An enemy at the weapon's own position has no direction; zero is sent rather than dividing by
  // zero.
  direction = length < 0.00001f ? engine::Vec3(0) : direction / length;
  HitBoxData hit;
  hit.dmg = BonusDamage(dmg);
  // The point on the enemy's collider nearest the weapon, not the enemy's centre.
  hit.hitPoint = other.ClosestPoint(from);
  hit.direction = direction;
  // The blade deals damage without pushing the enemy.
  hit.hitBackDistance = 0;
  hit.damageType = DamageType::Melee;
  hit.screenShake = 0;
  hit.isSmallWeapon = true;
  hit.killSlowMotion = false;
  health->TakeDamage(hit);
}

}  // namespace game
