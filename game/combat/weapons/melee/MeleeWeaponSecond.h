#pragma once
// A second hit box driven by the same swing: it never swings by itself; the clip's second
// event opens it (as it closes the first box) and the end event closes it.
#include "game/combat/weapons/melee/MeleeWeaponBase.h"

namespace game {

class MeleeWeaponSecond : public MeleeWeaponBase {
 public:
  void Update() override {}
  void InitEvent() override;
  void DestroyEvent() override;
};

}  // namespace game
