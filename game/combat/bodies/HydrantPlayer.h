#pragma once
// The plainest player body: no weapon of its own. It looks for its nearest target every
// frame, in every game state, and shows walking through the animator's "Moving".
#include "engine/core/FieldRegistry.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class HydrantPlayer : public PlayerBase {
 public:
  void Update() override;
  void StartMoving() override;
  void EndMoving() override;

  static void Fields(engine::FieldList<HydrantPlayer>& f);
};

}  // namespace game
