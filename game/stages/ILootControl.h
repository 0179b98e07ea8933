#pragma once
// What the enemies and the player side ask of the scene's loot thrower (LootControl implements
// it and registers through SeamSlot<ILootControl>): resources, items, small weapons and the
// weapon box, each thrown from a world position, and the pick-up range. Without one nothing
// drops.
#include "engine/core/Math.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/SeamSlot.h"

namespace game {

class ILootControl {
 public:
  virtual ~ILootControl() = default;

  virtual void ThrowRes(LootObject /*lootObject*/, const engine::Vec3& /*pos*/, int /*number*/) {}
  virtual void ThrowItem(LootObject /*lootObject*/, const engine::Vec3& /*pos*/) {}
  virtual void ThrowWeapon(LootObject /*weapon*/, const engine::Vec3& /*pos*/) {}
  virtual void ThrowWeaponBox(const engine::Vec3& /*pos*/) {}
  // How far from the player loot is picked up (the hero's tower form scales by it).
  virtual float collectRange() const { return 0; }

  static ILootControl& Instance() {
    static ILootControl none;
    return SeamSlot<ILootControl>::GetOr(none);
  }
};

}  // namespace game
