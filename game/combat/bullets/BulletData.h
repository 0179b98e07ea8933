#pragma once
// What a weapon hands each bullet it launches: a plain value, copied whenever it is handed on;
// each bullet keeps its own copy.
//
//   BulletData data;
//   data.damage = 12;
//   data.knockBack = 1.5f;
//   bullet->InitBullet(UserType::Player, muzzle.forward(), data);
#include "engine/core/Math.h"
#include "game/data/props/ValueCurve.h"
#include "game/data/types/DamageType.h"

#include <cstdint>
#include <memory>

namespace game {

struct BulletData {
  // Overwritten at launch with the bullet's own side mask (a ground effect inherits it).
  uint32_t ActiveLayerMask = 0;
  int damage = 0;                    // direct hit
  float explosionRadius = 0;         // metres
  int explosionDamage = 0;           // to each collider in the splash
  float startSpeed = 0;              // m/s; 0 keeps the template's speed
  float groundEffectRange = 0;       // scale of the ground effect (and of the explosion effect)
  bool isForceToTarget = false;      // ballistic kinds come down on targetPoint
  engine::Vec3 targetPoint{0};       // the aimed ground point
  float attackRange = 0;             // streams: forward speed of the particles, m/s
  float continueTime = 0;            // seconds of burning of the ground effect
  DamageType damageType = DamageType::None;  // carried only: each kind sets its hits' type
  float knockBack = 0;               // hit-back distance handed to struck targets
  float screenShake = 0;
  int PierceTime = 0;                // targets a piercing kind may pass through
  int BouncingTime = 0;              // carried; nothing bounces
  bool IsFollow = false;             // homing on
  // Homing strength by the bullet's age in seconds; shared with the weapon that made it.
  std::shared_ptr<const ValueCurve> followCurve;
  bool isSmallWeapon = false;        // a companion's small weapon or the drone fired it
};

}  // namespace game
