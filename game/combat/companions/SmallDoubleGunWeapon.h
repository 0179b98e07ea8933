#pragma once
// A small gun with two barrels; the template turns the second barrel on.
#include "game/combat/companions/SmallRangeWeapon.h"

namespace game {

class SmallDoubleGunWeapon : public SmallRangeWeapon {
 public:
  static void Fields(engine::FieldList<SmallDoubleGunWeapon>& f);
};

}  // namespace game
