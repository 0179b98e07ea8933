#pragma once
// The water stream: a particle stream like any other.
#include "game/combat/bullets/kinds/BulletContinueBase.h"

namespace game {

class BulletWater : public BulletContinueBase {
 public:
  static void Fields(engine::FieldList<BulletWater>& f) { BulletContinueBase::Fields(f); }
};

}  // namespace game
