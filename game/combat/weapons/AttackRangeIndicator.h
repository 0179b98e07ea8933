#pragma once
// A ring under a player body showing its attack range on the ground. Its size is taken once,
// when it starts; it keeps lying flat whatever the body's turn. Not shown in the Crazy mode.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class AttackRangeIndicator : public engine::Component {
 public:
  engine::Quat rot{1, 0, 0, 0};  // the ring's fixed world rotation

  void Start() override;
  void Update() override;
};

}  // namespace game
