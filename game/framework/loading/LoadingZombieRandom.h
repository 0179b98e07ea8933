#pragma once
// Decoration of a loading screen: a figure that walks left, from where it was placed to a
// random x between -1500 and -1000, over a random 3 to 8 s, again and again.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

namespace game {

class LoadingZombieRandom : public engine::Component {
 public:
  engine::Vec2 savePos{0, 0};  // anchored position at creation

  static void Fields(engine::FieldList<LoadingZombieRandom>&) {}

  void Awake() override;
  void Start() override;
};

}  // namespace game
