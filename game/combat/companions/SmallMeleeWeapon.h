#pragma once
// A small weapon with a blade: a trigger on the weapon that the "Attack" swing moves. Every
// time an enemy's collider enters it, that enemy is hit; there is no list per swing.
#include "game/combat/companions/SmallWeaponBase.h"

#include "engine/physics/IPhysicsListener.h"

namespace game {

class SmallMeleeWeapon : public SmallWeaponBase, public engine::IPhysicsListener {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList<SmallMeleeWeapon>& f);
};

}  // namespace game
