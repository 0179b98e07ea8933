#pragma once
// One per Crazy scene: when the scene starts it has the Crazy manager build the run's level
// under its own object, lays the navigation mesh over it and stands the hero on the level's
// stand point.
#include "engine/core/Component.h"

namespace game {

class CrazyStageGenerator : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
