#pragma once
// What the farm's popups ask of the farm and of the stage loot, which are built later: the
// buying price of a slime of a level, and throwing farm loot. Their components register
// through SeamSlot; without them the price is 0 and nothing is thrown (both logged).
#include "engine/core/Math.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/SeamSlot.h"

namespace game {

class IMergeResCreate {
 public:
  virtual ~IMergeResCreate() = default;
  virtual int GetSlimePrice(int slimeLevel) const = 0;
};

class ILootThrow {
 public:
  virtual ~ILootThrow() = default;
  // Throws `n` pieces of `type` as farm loot at `position`, at half scale when `isSmall`.
  virtual void ThrowResMerge(ResType type, const engine::Vec3& position, int n, bool isSmall) = 0;
};

}  // namespace game
