#pragma once
// One hit, copied with every call to IHealth::TakeDamage.
#include "engine/core/Math.h"
#include "game/data/types/DamageType.h"

namespace game {

struct HitBoxData {
  int dmg = 0;                          // health points to take off
  engine::Vec3 hitPoint{0};             // where it landed; hit effects go there
  engine::Vec3 direction{0};            // push direction; receivers use its ground-plane part
  float hitBackDistance = 0;            // how far the struck actor is pushed along direction
  DamageType damageType = DamageType::None;  // Dot: no hurt flash, no hit feedback
  float screenShake = 0;                // strength of the camera impulse it makes
  bool isSmallWeapon = false;           // dealt by a companion's small weapon (quieter sound)
  bool killSlowMotion = false;          // a kill by it slows time to 0.2 for 0.5 s of real time
};

}  // namespace game
