#pragma once
// Drives the actor demo scene: the game is playing from the start and the demo body is the
// one the player steers with the stick, without a time limit (there is no hero to return to).
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerBase;

class ActorDemo : public engine::Component {
 public:
  engine::Ref<PlayerBase> body;
  void Start() override;
  static void Fields(engine::FieldList<ActorDemo>& f) { f.Field("body", &ActorDemo::body); }
};

}  // namespace game
