/*
 * Opens the contact box whenever the object is enabled, with the hit list emptied so no entry
 * carries over between activations.
 */
#include "game/combat/weapons/melee/RammingWeapon.h"

#include "engine/physics/Collider.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<RammingWeapon>("RammingWeapon");
}

void RammingWeapon::OnEnable() {
  hittedGoList.clear();
  if (engine::Collider* box = mHitBox.Get()) box->SetEnabled(true);
  KnockBack = knockBack;
}

void RammingWeapon::OnDisable() { hittedGoList.clear(); }

}  // namespace game
