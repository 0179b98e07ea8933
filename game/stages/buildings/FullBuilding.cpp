/*
 * Turns physical contact with the intact model into a swap to its fragments. Trigger and collision
 * callbacks both pass the other object to Touched, which accepts the player's layer at once and
 * weapons only by the side of their user. The swap itself is left to the Building that Awake
 * looked up among the parents.
 */
#include "game/stages/buildings/FullBuilding.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/data/types/GameConstant.h"
#include "game/stages/buildings/Building.h"

namespace game {

static const bool kFullBuildingReg = engine::RegisterComponent<FullBuilding>("FullBuilding");

void FullBuilding::Fields(engine::FieldList<FullBuilding>& f) { f.Field("EasyBreak", &FullBuilding::EasyBreak); }

void FullBuilding::Awake() { building = object().GetComponentInParent<Building>(true); }

void FullBuilding::OnTriggerEnter(engine::Collider& other) { Touched(other.object()); }

void FullBuilding::OnCollisionEnter(const engine::Collision& collision) { Touched(collision.gameObject()); }

void FullBuilding::Touched(const engine::SceneObject& other) {
  if (!EasyBreak) return;
  bool byPlayer = other.layer() == GameConstant::LayerMask_Player();
  if (!byPlayer && other.layer() == GameConstant::LayerMask_Weapon()) {
    // The bullet is tried first; an object on the weapon layer with neither component doesn't
    // count as the player's.
    if (const BulletBase* bullet = other.GetComponent<BulletBase>())
      byPlayer = bullet->GetUserType() == UserType::Player;
    else if (const MeleeWeaponBase* melee = other.GetComponent<MeleeWeaponBase>())
      byPlayer = melee->UserType == GameConstant::UserType::Player;
  }
  if (!byPlayer) return;
  if (Building* b = building.Get()) b->ChangeToPartBuilding();
}

}  // namespace game
